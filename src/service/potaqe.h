#ifndef SERVICE_POTAQE_H
#define SERVICE_POTAQE_H

#include <QMultiHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include "service/potaapp/potaappactivatordownloader.h"
#include "service/potaapp/potaspot.h"

class Callsign;

// Which park an activator is on: the POTA service's spot list, refreshed in the background.
//
// The downloader runs on a worker thread owned by this object; the refresh timer, the
// takeover of each downloaded list and every query run on the GUI thread. The lock of this
// object is always taken before the downloader's. Until the first download has arrived, and
// while downloads fail, queries answer from the last good list (empty at first).
class PotaQE : public QObject
{
    Q_OBJECT
public:
    // Starts the worker thread, and with it the first download, at once.
    explicit PotaQE(QObject *parent = nullptr);
    // Stops as stop(-1) does.
    ~PotaQE() override;

    // The cache the windows share, from its first use to the end of the process; its worker
    // stops when the application object goes (one that does not stop in time is left running
    // to the end of the process).
    static PotaQE *instance();

    // Stops refreshing and ends the worker thread, aborting a download still running and
    // destroying the downloader's network access manager with its connections and their thread
    // on the way. Waits at most timeoutMs (negative: without a bound); true when the worker has
    // ended. The cache then answers from its last list for good.
    bool stop(int timeoutMs);

    // The spot of the callsign's base callsign within 5 kHz of freqMHz (the one the service
    // listed last when several are), or the default spot.
    POTASpot findReferenceId(const Callsign &callsign, double freqMHz);

    // The period of the downloads after the first one (60 s unless changed).
    void setRefreshInterval(int intervalMs);
    int refreshInterval() const { return m_refreshInterval; }

public slots:
    // Takes over the downloader's latest list.
    void updateSpot();

private:
    QThread m_thread;
    PotaAppActivatorDownloader m_downloader;   // lives on m_thread, destroyed after it stopped
    QTimer m_timer;
    QMutex m_mutex;                             // guards m_activators
    const double m_frequencyTolerance = 0.005;  // MHz
    int m_refreshInterval = 60000;
    QMultiHash<QString, POTASpot> m_activators; // base callsign -> spots, last listed first
};

#endif // SERVICE_POTAQE_H
