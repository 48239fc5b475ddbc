#ifndef TESTS_COMMON_WARNINGRECORDER_H
#define TESTS_COMMON_WARNINGRECORDER_H

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps the warnings the program writes while it lives (they still reach the test's output), for
// a test that counts them. One at a time.
class WarningRecorder
{
public:
    WarningRecorder()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&WarningRecorder::handler);
    }
    ~WarningRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    // The warnings whose text contains every one of the parts.
    QStringList matching(const QStringList &parts) const
    {
        QMutexLocker locker(&m_mutex);
        QStringList found;
        for (const QString &line : m_lines) {
            bool all = true;
            for (const QString &part : parts)
                all = all && line.contains(part);
            if (all)
                found << line;
        }
        return found;
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningRecorder *self = s_current;
        if (self && type == QtWarningMsg) {
            QMutexLocker locker(&self->m_mutex);
            self->m_lines << message;
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline WarningRecorder *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

#endif // TESTS_COMMON_WARNINGRECORDER_H
