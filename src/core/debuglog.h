#ifndef CORE_DEBUGLOG_H
#define CORE_DEBUGLOG_H

#include <QLoggingCategory>
#include <QString>

// Every source module declares its logging identity once, at file scope:
//
//     TUVO_LOGGING_MODULE("tuvo.core.logdatabase")
//
// which gives it lcParams ("<base>.function.parameters", argument values on entry),
// lcRuntime ("<base>.runtime", everything else) and the entry-trace category
// "<base>.function.entered" used by TUVO_TRACE_ENTRY. The entry category is registered once
// per module rather than built on every call: the filter rules reach registered categories
// just the same, and a disabled trace then costs one flag test.
#define TUVO_LOGGING_CATEGORY_FUNCTION(function, name)                          \
    [[maybe_unused]] const QLoggingCategory &function()                        \
    {                                                                           \
        static const QLoggingCategory category(name, QtDebugMsg);               \
        return category;                                                        \
    }

#define TUVO_LOGGING_MODULE(base)                                               \
    namespace {                                                                 \
    TUVO_LOGGING_CATEGORY_FUNCTION(lcParams, base ".function.parameters")       \
    TUVO_LOGGING_CATEGORY_FUNCTION(lcRuntime, base ".runtime")                  \
    TUVO_LOGGING_CATEGORY_FUNCTION(lcEntered, base ".function.entered")         \
    }

// Writes "***" under the module's entry category; the message context carries the full
// function signature, source file and line.
#define TUVO_TRACE_ENTRY qCDebug(lcEntered, "***")

class QMessageLogContext;

// The process-wide message handler: one formatted line per message to stderr and, while
// file logging is on, to the debug log file. Safe to call from any thread.
void debugMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Formats one log line exactly as the handler writes it (without writing it).
QString formatDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Replaces the logging filter rules by those of a verbosity level (0 most verbose .. 3, any
// other value suppresses every debug message).
void applyDebugLevel(int level);
QString debugLevelRules(int level);

void setDebugLogToFileEnabled(bool on);
bool isDebugLogToFileEnabled();
QString getDebugLogFileName();
// A new debug-log path in the data directory, stamped with the current local time
// (Data::debugFilename).
QString newDebugLogFileName();
void closeDebugLogFile();

#endif // CORE_DEBUGLOG_H
