#ifndef TESTS_COMMON_LOGRECORDER_H
#define TESTS_COMMON_LOGRECORDER_H

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <utility>

class QThread;

// Records every message of the program's logging categories (debug level switched on) and every
// warning, with the thread that wrote it. One per test executable.
class LogRecorder
{
public:
    struct Line
    {
        QString category;
        QString message;
        QThread *thread = nullptr;
    };

    LogRecorder();
    ~LogRecorder();

    void clear();
    QList<Line> lines() const;
    // Lines of the category whose message starts with the text (empty text: any).
    QList<Line> matching(const QString &category, const QString &messageStart = QString()) const;

    // Lines in which the secret shows, plainly or percent-encoded (wholly or in part) as a query
    // or a form would carry it.
    QList<Line> showing(const QString &secret) const;

    // True when the (category, message start) pairs occur in this order; otherwise *why names
    // the first one missing after its predecessors.
    bool inOrder(const QList<std::pair<QString, QString>> &expected, QString *why) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QList<Line> m_lines;
};

#endif // TESTS_COMMON_LOGRECORDER_H
