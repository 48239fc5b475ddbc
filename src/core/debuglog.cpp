/*
 * Routes Qt log messages through one handler that formats each as a timestamped line and writes it
 * to stderr. When file logging is on, the line also goes to a log file in the data folder, opened
 * on the first message after switching on. A single function-local state object holds the file,
 * its stream, the last file name and the on/off flag, and its mutex serialises the handler, the
 * file name query and the close. Closing the file while logging stays on makes the next message
 * open a new, freshly named file. Fatal messages flush and close the file before aborting.
 */
#include "core/debuglog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QSslSocket>
#include <QSysInfo>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/logdatabase.h"

namespace {

struct DebugLogState
{
    QMutex mutex;               // guards the file, the stream and the whole handler
    QFile file;
    QTextStream stream;
    QString lastFileName;       // kept after a close
    // Atomic because the setter and getter touch it without taking the mutex.
    std::atomic_bool toFile{false};

    // Runs at static destruction and writes out whatever the stream still buffers.
    ~DebugLogState()
    {
        if (file.isOpen()) {
            stream.flush();
            file.close();
        }
    }
};

DebugLogState &state()
{
    // Function-local static: built on first use, with thread-safe construction, so even the first
    // message of the program finds a ready state.
    static DebugLogState s;
    return s;
}

// Every tag has the same width so the later columns of the log line up.
const char *levelTag(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "[DEBUG   ]";
    case QtWarningMsg:
        return "[WARNING ]";
    case QtCriticalMsg:
        return "[CRITICAL]";
    case QtFatalMsg:
        return "[FATAL   ]";
    case QtInfoMsg:
        return "[INFO    ]";
    }
    // Reached only for a value outside the listed message types.
    return "[UNKNOWN ]";
}

// Called with the mutex held.
void openLogFile(DebugLogState &s)
{
    const QString path = newDebugLogFileName();
    // On a first start the first messages come before the data folder is made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    s.file.setFileName(path);
    // Truncate starts the named file empty if it already exists.
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        // Must not go through the handler again: its mutex is held.
        std::fputs("Cannot open the file for log\n", stderr);
        // Turning the flag off stops the handler from retrying the open on every later message.
        s.toFile = false;
        return;
    }
    s.lastFileName = path;
    s.stream.setDevice(&s.file);
    s.stream << "App: " << QCoreApplication::applicationVersion() << "\n"
             << "QT: " << qVersion() << "\n"
             << "OS: "
             << QStringLiteral("%1 %2 (%3)").arg(QSysInfo::prettyProductName(),
                                                 QSysInfo::currentCpuArchitecture(),
                                                 QGuiApplication::platformName())
             << "\n"
             << "SSL: " << QSslSocket::sslLibraryVersionString() << "\n\n";
}

} // namespace

QString formatDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // The bracketed category is padded to 50 characters; longer names are not cut, so they push
    // the following columns right.
    const QString category = QStringLiteral("[%1]")
                                 .arg(QString::fromLatin1(context.category ? context.category : ""))
                                 .leftJustified(50, QLatin1Char(' '));
    const auto threadId = reinterpret_cast<quintptr>(QThread::currentThreadId());
    // Example: "12:00:01.234 [DEBUG   ] [0x1a2b] [tuvo.core.migration]... message
    // [function:file:42]".
    return QStringLiteral("%1 %2 [0x%3] %4 %5 [%6:%7:%8]\n")
        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
             QLatin1String(levelTag(type)),
             QString::number(threadId, 16),
             category,
             msg,
             context.function ? QString::fromUtf8(context.function) : QStringLiteral("unknown"),
             context.file ? QString::fromUtf8(context.file) : QStringLiteral("unknown"),
             QString::number(context.line));
}

void debugMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    DebugLogState &s = state();
    QMutexLocker locker(&s.mutex);

    // Lazy open: the file is made on the first message after switching on, or after a close.
    if (s.toFile && !s.file.isOpen())
        openLogFile(s);

    const QString line = formatDebugLine(type, context, msg);

    if (s.toFile && s.file.isOpen()) {
        s.stream << line;
        s.stream.flush();
    }

    // Every line reaches stderr whether or not file logging is on. stdio is used so that writing
    // does not pass back through this handler.
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fflush(stderr);

    // Flushing before abort keeps the fatal line itself in the file.
    if (type == QtFatalMsg) {
        if (s.file.isOpen()) {
            s.stream.flush();
            s.file.close();
        }
        std::abort();
    }
}

// Maps a level to logging filter rules: 0 enables all debug output plus the function parameter and
// entry categories, 1 only those two categories, 2 turns parameter logging off, 3 turns every
// function.* category off, and any other value turns all debug output off.
QString debugLevelRules(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("*.debug=true \n*.function.parameters=true \n*.function.entered=true\n");
    case 1:
        return QStringLiteral("*.function.parameters=true \n*.function.entered=true\n");
    case 2:
        return QStringLiteral("*.function.parameters=false\n");
    case 3:
        return QStringLiteral("*.function.*=false\n");
    default:
        return QStringLiteral("*.debug=false\n");
    }
}

void applyDebugLevel(int level)
{
    // Replaces any rules set earlier through setFilterRules.
    QLoggingCategory::setFilterRules(debugLevelRules(level));
}

void setDebugLogToFileEnabled(bool on)
{
    // Only the flag changes. The file opens on the next message; when switched off, an open file
    // stays open and unwritten until closeDebugLogFile.
    state().toFile = on;
}

bool isDebugLogToFileEnabled()
{
    return state().toFile;
}

QString getDebugLogFileName()
{
    DebugLogState &s = state();
    QMutexLocker locker(&s.mutex);
    // The path of the last opened file, still returned after a close; empty before any open.
    return s.lastFileName;
}

void closeDebugLogFile()
{
    DebugLogState &s = state();
    QMutexLocker locker(&s.mutex);
    if (s.file.isOpen()) {
        s.stream.flush();
        // The stream is detached first so it does not keep pointing at a closed device.
        s.stream.setDevice(nullptr);
        s.file.close();
    }
}

QString newDebugLogFileName()
{
    // Timestamped to the second in the data directory, so each open normally gets its own file.
    return LogDatabase::dataDir().filePath(
        QStringLiteral("tuvo_debug_%1.log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
}
