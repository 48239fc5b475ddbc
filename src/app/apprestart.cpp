/*
 * Starts a detached copy of the program with the pending-import marker added to this copy's
 * arguments, then asks the event loop to quit.
 */
#include "app/apprestart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.apprestart")

namespace {
const QString importPendingOption = QStringLiteral("--import-pending");
}

QStringList AppRestart::restartArguments(const QStringList &applicationArguments)
{
    // Argument zero is the program path; removing then appending keeps one marker at the end, e.g.
    // [app, -v, --import-pending, -x] gives [-v, -x, --import-pending].
    QStringList args = applicationArguments.mid(1);
    args.removeAll(importPendingOption);
    args.append(importPendingOption);
    return args;
}

void AppRestart::restartApplication(const QString &program)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Restarting application for database import";
    QThread::msleep(500);
    const QString path = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    const QStringList args = restartArguments(QCoreApplication::arguments());
    if (!QProcess::startDetached(path, args))
        qCWarning(lcRuntime) << "Cannot start" << path;
    QCoreApplication::quit();
}
