#include "rig/rigctldversionquery.h"

#include <QProcess>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.rig.rigctldversionquery")

// Lives on the query's thread and runs one "--version" at a time there.
class RigctldVersionQuery::Runner : public QObject
{
public:
    explicit Runner(RigctldVersionQuery *query)
        : m_query(query)
    {
    }

    void run(quint64 generation, const QString &executable)
    {
        stop();
        if (!m_timeout) {
            m_timeout = new QTimer(this);
            m_timeout->setSingleShot(true);
            m_timeout->setInterval(RigctldManager::versionTimeoutMs);
            connect(m_timeout, &QTimer::timeout, this, [this] {
                qCDebug(lcRuntime) << "rigctld --version timed out";
                finish({});
            });
        }
        m_generation = generation;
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
            // A program that ran and then failed reports through finished.
            if (process == m_process && error == QProcess::FailedToStart) {
                qCDebug(lcRuntime) << "Cannot run" << m_executable << process->errorString();
                finish({});
            }
        });
        m_timeout->start();
        process->start(executable, {QStringLiteral("--version")});
    }

    // Ends the run under way without an answer.
    void stop()
    {
        if (m_timeout)
            m_timeout->stop();
        if (!m_process)
            return;
        QProcess *process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            // Killed, it ends at once; it is reaped when it does, without waiting here.
            process->kill();
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            return;
        }
        process->deleteLater();
    }

private:
    void finish(const RigctldVersion &version)
    {
        stop();
        // The query lives on: its destructor stops this thread before it goes.
        const quint64 generation = m_generation;
        const QString executable = m_executable;
        RigctldVersionQuery *query = m_query;
        QMetaObject::invokeMethod(
            query, [query, generation, executable, version] { query->deliver(generation, executable, version); },
            Qt::QueuedConnection);
    }

    RigctldVersionQuery *m_query;
    QProcess *m_process = nullptr;
    QTimer *m_timeout = nullptr;
    quint64 m_generation = 0;
    QString m_executable;
};

RigctldVersionQuery::RigctldVersionQuery(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_runner(new Runner(this))
{
    TUVO_TRACE_ENTRY;

    m_thread->setObjectName(QStringLiteral("rigctld version"));
    m_runner->moveToThread(m_thread);
    m_thread->start();
}

RigctldVersionQuery::~RigctldVersionQuery()
{
    TUVO_TRACE_ENTRY;

    // The runner ends its process on its own thread, which never waits for this one.
    Runner *runner = m_runner;
    QMetaObject::invokeMethod(runner, [runner] { delete runner; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void RigctldVersionQuery::start(const QString &executable)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << executable;

    const quint64 generation = ++m_generation;
    Runner *runner = m_runner;
    QMetaObject::invokeMethod(
        runner, [runner, generation, executable] { runner->run(generation, executable); }, Qt::QueuedConnection);
}

void RigctldVersionQuery::cancel()
{
    TUVO_TRACE_ENTRY;

    ++m_generation;
    Runner *runner = m_runner;
    QMetaObject::invokeMethod(runner, [runner] { runner->stop(); }, Qt::QueuedConnection);
}

void RigctldVersionQuery::deliver(quint64 generation, const QString &executable, const RigctldVersion &version)
{
    // An answer overtaken by a newer start or a cancel is dropped.
    if (generation == m_generation)
        emit finished(executable, version);
}

#include "moc_rigctldversionquery.cpp"
