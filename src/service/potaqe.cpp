#include "service/potaqe.h"

#include <QMutexLocker>

#include <cmath>

#include "core/debuglog.h"
#include "data/callsign.h"

TUVO_LOGGING_MODULE("tuvo.core.potaqe")

namespace {

// Frequencies that differ by exactly the tolerance in kHz rarely do so in binary MHz.
constexpr double frequencySlackMHz = 1e-9;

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
    // Runs on the worker thread after its event loop has stopped, so that no transfer is left
    // behind when the downloader is destroyed.
    connect(&m_thread, &QThread::finished,
            &m_downloader, &PotaAppActivatorDownloader::abortRequest, Qt::DirectConnection);
    connect(&m_downloader, &PotaAppActivatorDownloader::activatorsUpdated,
            this, &PotaQE::updateSpot, Qt::QueuedConnection);
    connect(&m_timer, &QTimer::timeout,
            &m_downloader, &PotaAppActivatorDownloader::updateActivators, Qt::QueuedConnection);

    m_thread.start();
}

PotaQE::~PotaQE()
{
    TUVO_TRACE_ENTRY;

    m_timer.stop();
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
}

PotaQE *PotaQE::instance()
{
    static PotaQE instance;
    return &instance;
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
