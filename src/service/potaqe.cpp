#include "service/potaqe.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <cmath>

#include "core/debuglog.h"
#include "data/callsign.h"

TUVO_LOGGING_MODULE("tuvo.core.potaqe")

namespace {

// Frequencies that differ by exactly the tolerance in kHz rarely do so in binary MHz.
constexpr double frequencySlackMHz = 1e-9;

// How long the application's end waits for the shared cache's worker. A download starting just
// then asks the system for its proxy, which answers in moments while the application exists;
// then the network access manager waits up to 5 s for its connections' thread to end.
constexpr int instanceStopTimeoutMs = 15000;

// Runs while the application object goes, before the process's exit handlers: the worker may
// still be starting its first download, and what that download uses (the proxy lookup's own
// thread among it) is torn down by the exit handlers, after which it would wait forever. The
// connections of the download run on a thread of the network access manager, which ends only
// when the manager goes: still running in the exit handlers, it crashes the end of the process
// when they take down what it is using.
void stopSharedInstance()
{
    if (!PotaQE::instance()->stop(instanceStopTimeoutMs))
        qCWarning(lcRuntime) << "POTA worker did not stop within" << instanceStopTimeoutMs
                             << "ms; left to the end of the process";
}

} // namespace

PotaQE::PotaQE(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;

    m_thread.setObjectName(QStringLiteral("potaThread"));
    m_timer.setInterval(m_refreshInterval);
    m_downloader.moveToThread(&m_thread);

    connect(&m_thread, &QThread::started,
            &m_downloader, &PotaAppActivatorDownloader::updateActivators);
    connect(&m_thread, &QThread::started, &m_timer, qOverload<>(&QTimer::start));
    // Runs on the worker thread after its event loop has stopped, so that no transfer, and no
    // thread of the network access manager, outlives the worker.
    connect(&m_thread, &QThread::finished,
            &m_downloader, &PotaAppActivatorDownloader::closeNetwork, Qt::DirectConnection);
    connect(&m_downloader, &PotaAppActivatorDownloader::activatorsUpdated,
            this, &PotaQE::updateSpot, Qt::QueuedConnection);
    connect(&m_timer, &QTimer::timeout,
            &m_downloader, &PotaAppActivatorDownloader::updateActivators, Qt::QueuedConnection);

    m_thread.start();
}

PotaQE::~PotaQE()
{
    TUVO_TRACE_ENTRY;

    stop(-1);
}

bool PotaQE::stop(int timeoutMs)
{
    TUVO_TRACE_ENTRY;

    m_timer.stop();
    if (!m_thread.isRunning())
        return true;
    m_thread.quit();
    return timeoutMs < 0 ? m_thread.wait() : m_thread.wait(QDeadlineTimer(timeoutMs));
}

PotaQE *PotaQE::instance()
{
    // Made on first use, which may be late, and stopped when the application object goes. Never
    // destroyed: a worker that did not stop in time must not meet the destructor's unbounded
    // wait in the exit handlers, and a late caller still finds the last list.
    static PotaQE *const made = [] {
        auto *qe = new PotaQE;
        qAddPostRoutine(stopSharedInstance);
        return qe;
    }();
    return made;
}

void PotaQE::setRefreshInterval(int intervalMs)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << intervalMs;

    m_refreshInterval = intervalMs;
    m_timer.setInterval(intervalMs);   // a running timer starts its new period now
}

void PotaQE::updateSpot()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_mutex);
    m_downloader.swapActivators(m_activators);
}

POTASpot PotaQE::findReferenceId(const Callsign &callsign, double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign.getBase() << freqMHz;

    const QString base = callsign.getBase();
    if (!callsign.isValid() || base.isEmpty())
        return POTASpot();

    QMutexLocker locker(&m_mutex);
    for (auto it = m_activators.constFind(base); it != m_activators.cend() && it.key() == base; ++it) {
        if (std::abs(it->frequency - freqMHz) <= m_frequencyTolerance + frequencySlackMHz)
            return *it;
    }
    return POTASpot();
}

#include "moc_potaqe.cpp"
