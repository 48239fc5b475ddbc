/*
 * Logs every translation lookup under a mutex, so lookups() and clear() can run beside
 * translate(). Only the SettingsDialog context is answered, with its source wrapped by marked().
 */
#include "markertranslator.h"

#include <QMutexLocker>

QString MarkerTranslator::marked(const QString &source)
{
    return QStringLiteral("«") + source + QStringLiteral("»");
}

QString MarkerTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                    int n) const
{
    const QString contextText = QString::fromUtf8(context);
    const QString source = QString::fromUtf8(sourceText);
    {
        QMutexLocker locker(&m_lock);
        // A null disambiguation pointer becomes a null QString, so it stays distinguishable from
        // an empty one.
        m_lookups.append({contextText, source, disambiguation ? QString::fromUtf8(disambiguation) : QString(), n});
    }
    if (contextText == QLatin1String("SettingsDialog"))
        return marked(source);
    return QString();
}

QList<MarkerTranslator::Lookup> MarkerTranslator::lookups() const
{
    QMutexLocker locker(&m_lock);
    return m_lookups;
}

void MarkerTranslator::clear()
{
    QMutexLocker locker(&m_lock);
    m_lookups.clear();
}
