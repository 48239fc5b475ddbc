/*
 * Collects the program's log messages through a process-wide Qt message handler into a list
 * guarded by a mutex, so a test can ask what was logged from any thread. The constructor turns the
 * debug and info levels of the "tuvo.*" categories on and installs the handler, keeping the one it
 * replaces; the destructor puts that handler back and turns the levels off again. The handler
 * records every line of a "tuvo." category and every message above debug level from any other
 * category, and passes only warnings and worse on to the previous handler. Each query first copies
 * the lines through lines() and then searches the copy without holding the lock.
 */
#include "common/logrecorder.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

namespace {

// The static handler has no object of its own and reaches the recorder through this pointer; while
// it is null, nothing is recorded.
LogRecorder *g_recorder = nullptr;
QtMessageHandler g_previous = nullptr;

// QDebug quotes the texts it is given: a line written as << "name" starts with a quote.
bool startsWith(const QString &message, const QString &start)
{
    return message.startsWith(start) || message.startsWith(QLatin1Char('"') + start);
}

} // namespace

LogRecorder::LogRecorder()
{
    g_recorder = this;
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=true\ntuvo.*.info=true"));
    g_previous = qInstallMessageHandler(&LogRecorder::handler);
}

LogRecorder::~LogRecorder()
{
    qInstallMessageHandler(g_previous);
    g_recorder = nullptr;
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false\ntuvo.*.info=false"));
}

void LogRecorder::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    if (g_recorder && (category.startsWith(QLatin1String("tuvo.")) || type != QtDebugMsg)) {
        QMutexLocker locker(&g_recorder->m_mutex);
        // The thread stored is the one that wrote the message, since the handler runs in the
        // logging thread.
        g_recorder->m_lines.append({category, message, QThread::currentThread()});
    }
    // Only what a failing test needs to show: the debug lines would drown it.
    if (type != QtDebugMsg && type != QtInfoMsg && g_previous)
        g_previous(type, context, message);
}

void LogRecorder::clear()
{
    // The program sets its own debug level as it starts: ours again.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=true\ntuvo.*.info=true"));
    QMutexLocker locker(&m_mutex);
    m_lines.clear();
}

QList<LogRecorder::Line> LogRecorder::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

QList<LogRecorder::Line> LogRecorder::matching(const QString &category, const QString &messageStart) const
{
    QList<Line> result;
    const QList<Line> all = lines();
    for (const Line &line : all) {
        if (line.category == category && startsWith(line.message, messageStart))
            result.append(line);
    }
    return result;
}

QList<LogRecorder::Line> LogRecorder::showing(const QString &secret) const
{
    // Four forms are searched: the plain secret, the secret fully encoded, the secret encoded with
    // "/" kept, and the secret encoded with blanks kept and then turned into "+", as a form body
    // carries them. For "a b/c" these are "a%20b%2Fc", "a%20b/c" and "a+b%2Fc"; a secret without
    // such signs collapses to a single form once the duplicates are removed.
    QStringList forms{secret, QString::fromLatin1(QUrl::toPercentEncoding(secret)),
                      QString::fromLatin1(QUrl::toPercentEncoding(secret, "/")),
                      QString::fromLatin1(QUrl::toPercentEncoding(secret, " ")).replace(QLatin1Char(' '), QLatin1Char('+'))};
    forms.removeDuplicates();
    QList<Line> result;
    const QList<Line> all = lines();
    for (const Line &line : all) {
        // Partly encoded forms too, such as a decoded blank beside escaped signs.
        const QString decoded = QUrl::fromPercentEncoding(line.message.toUtf8());
        const auto shows = [&](const QString &form) { return line.message.contains(form) || decoded.contains(form); };
        if (std::any_of(forms.cbegin(), forms.cend(), shows))
            result.append(line);
    }
    return result;
}

bool LogRecorder::inOrder(const QList<std::pair<QString, QString>> &expected, QString *why) const
{
    const QList<Line> all = lines();
    // Each search starts just after the previous match, so one line can never satisfy two pairs.
    // With the lines A, B, A, the pairs (A, B, A) succeed, while (B, A, B) fail and name the
    // second B.
    int from = 0;
    for (const auto &[category, start] : expected) {
        int found = -1;
        for (int i = from; i < all.size(); ++i) {
            if (all.at(i).category == category && startsWith(all.at(i).message, start)) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            if (why)
                *why = category + QLatin1Char(' ') + start;
            return false;
        }
        from = found + 1;
    }
    return true;
}
