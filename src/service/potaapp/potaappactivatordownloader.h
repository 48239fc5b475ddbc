#ifndef SERVICE_POTAAPP_POTAAPPACTIVATORDOWNLOADER_H
#define SERVICE_POTAAPP_POTAAPPACTIVATORDOWNLOADER_H

#include <QMultiHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include "service/potaapp/potaspot.h"

class QNetworkAccessManager;
class QNetworkReply;

// Downloads the POTA service's list of current activator spots and keeps the last complete
// list, keyed by the activator's base callsign.
//
// Lives on its owner's worker thread: updateActivators, processReply and closeNetwork run there.
// Only swapActivators is called from another thread; it and the storing of a new list share one
// lock, which is never held while waiting for another. A failed download (network error,
// HTTP status outside 200..299, empty body, malformed JSON) keeps the last list and emits
// nothing; only the debug log tells why.
class PotaAppActivatorDownloader : public QObject
{
    Q_OBJECT
public:
    // Takes the service address from the settings, so it must be constructed on the GUI thread.
    explicit PotaAppActivatorDownloader(QObject *parent = nullptr);
    ~PotaAppActivatorDownloader() override;

    // Exchanges the caller's hash with the last downloaded list, without copying spots.
    void swapActivators(QMultiHash<QString, POTASpot> &other);

public slots:
    // Starts one download; a download still running is aborted first and reports nothing.
    void updateActivators();
    // Aborts the download in progress, if any; it then reports nothing.
    void abortRequest();
    // Aborts the download in progress and destroys the network access manager, and with it its
    // connections and the thread they run on (which the manager keeps until it goes). No
    // download starts afterwards; the last list stays.
    void closeNetwork();
    void processReply(QNetworkReply *reply);

signals:
    // A new complete list is stored and waits for swapActivators.
    void activatorsUpdated();

private:
    QNetworkAccessManager *m_nam;   // a child; null once closeNetwork has run
    QNetworkReply *m_currentReply = nullptr;
    QMutex m_activatorsMutex;
    QMultiHash<QString, POTASpot> m_activators;
    QString m_apiUrl;
};

#endif // SERVICE_POTAAPP_POTAAPPACTIVATORDOWNLOADER_H
