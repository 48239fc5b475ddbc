#include "rig/rigctldversionquery.h"

#include <QProcess>
#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.rig.rigctldversionquery")

RigctldVersionQuery::RigctldVersionQuery(QObject *parent)
    : QObject(parent)
    , m_timeout(new QTimer(this))
{
    TUVO_TRACE_ENTRY;

    m_timeout->setSingleShot(true);
    m_timeout->setInterval(RigctldManager::versionTimeoutMs);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        qCDebug(lcRuntime) << "rigctld --version timed out";
        finish({});
    });
}

RigctldVersionQuery::~RigctldVersionQuery()
{
    dropProcess();
}

bool RigctldVersionQuery::isRunning() const
{
    return m_process != nullptr;
}

void RigctldVersionQuery::start(const QString &executable)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << executable;

    dropProcess();
    m_executable = executable;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard output holds the version; what else the program says is not kept.
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QProcess *process = m_process;
    connect(process, &QProcess::finished, this, [this, process] {
        if (process == m_process)
            finish(RigctldManager::parseVersion(process->readAllStandardOutput()));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A program that ran and then failed also reports through finished.
        if (process == m_process && error == QProcess::FailedToStart) {
            qCDebug(lcRuntime) << "Cannot run" << m_executable << process->errorString();
            finish({});
        }
    });
    m_timeout->start();
    m_process->start(executable, {QStringLiteral("--version")});
}

void RigctldVersionQuery::cancel()
{
    TUVO_TRACE_ENTRY;
    dropProcess();
}

void RigctldVersionQuery::finish(const RigctldVersion &version)
{
    dropProcess();
    emit finished(m_executable, version);
}

void RigctldVersionQuery::dropProcess()
{
    m_timeout->stop();
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        // Killed, it ends at once; it is reaped when it does, without anyone waiting here.
        process->kill();
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return;
    }
    process->deleteLater();
}
