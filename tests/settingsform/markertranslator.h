#ifndef TESTS_SETTINGSFORM_MARKERTRANSLATOR_H
#define TESTS_SETTINGSFORM_MARKERTRANSLATOR_H

#include <QList>
#include <QMutex>
#include <QString>
#include <QTranslator>

// A translator that answers every lookup in the settings form's context with the source text in
// guillemets ("Station" becomes "«Station»") and records every lookup of any context, so a test
// sees which texts passed through the catalogues and under which key. Other contexts get no
// translation and keep the toolkit's own texts.
class MarkerTranslator : public QTranslator
{
    Q_OBJECT
public:
    struct Lookup
    {
        QString context;
        QString source;
        QString disambiguation;   // null when none was given
        int n = -1;
    };

    static QString marked(const QString &source);

    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    QList<Lookup> lookups() const;
    void clear();

private:
    mutable QMutex m_lock;
    mutable QList<Lookup> m_lookups;
};

#endif // TESTS_SETTINGSFORM_MARKERTRANSLATOR_H
