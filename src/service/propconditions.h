#ifndef SERVICE_PROPCONDITIONS_H
#define SERVICE_PROPCONDITIONS_H

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "service/genericvaluemap.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The station's view of radio propagation: solar flux, A and K index, the aurora oval, the MUF
// stations and the DX trends, downloaded on a fixed schedule from the hosts the settings name.
// Values and their time stamps change only when a reply parses; a value is current for 20 min
// after that. Each download is held to the size and overall time of propagation data
// (OnlineService::AnswerKind::Propagation). GUI thread only; every signal is emitted from the
// event loop.
class PropConditions : public QObject
{
    Q_OBJECT
public:
    using DxTrend = QHash<QString, QHash<QString, QHash<QString, int>>>;

    // The rhythm of the downloads and the clock behind the validity checks; the defaults are
    // the program's, tests shorten them.
    struct Schedule
    {
        int updateIntervalMs = 900000;
        int dxTrendIntervalMs = 300000;
        int dxTrendTimeoutMs = 60000;
        int retryStepMs = 5000;   // the n-th consecutive failure is resent after n steps
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    explicit PropConditions(QObject *parent = nullptr);
    PropConditions(const Schedule &schedule, QObject *parent = nullptr);
    ~PropConditions() override;

    int getFlux();
    int getAIndex();
    double getKIndex();
    QList<GenericValueMap<double>::MapPoint> getAuroraPoints() const;
    QList<GenericValueMap<double>::MapPoint> getMufPoints();

    bool isFluxValid();
    bool isAIndexValid();
    bool isKIndexValid();
    bool isAuroraMapValid();
    bool isMufMapValid();

    // The last solar banner image, "solar101vhf.gif" beside the log database.
    static QString solarSummaryFile();

public slots:
    void update();
    void updateDxTrends();
    void processReply(QNetworkReply *reply);
    void dxTrendTimeout();

signals:
    void conditionsUpdated();
    void fluxUpdated();
    void KIndexUpdated();
    void AIndexUpdated();
    void auroraMapUpdated();
    void mufMapUpdated();
    void dxTrendFinalized(QHash<QString, QHash<QString, QHash<QString, int>>> trend);
    // A download was stopped past its size or time limit, told once for an address until it
    // answers again: the operator's status line, not a box at every update.
    void errorOccurred(const QString &error);

private:
    QNetworkRequest prepareRequest(const QUrl &url) const;
    void repeateRequest(const QUrl &url);
    bool isCurrent(const QDateTime &stamp, int points, const char *what) const;
    void processAurora(const QByteArray &body);
    void processMuf(const QByteArray &body);
    void processDxTrend(QNetworkReply *reply, const QByteArray &body);
    static void writeBanner(const QByteArray &body);

    QDateTime fluxLastUpdate;
    QDateTime kIndexLastUpdate;
    QDateTime aIndexLastUpdate;
    QDateTime auroraLastUpdate;
    QDateTime mufLastUpdate;
    int flux = 0;
    int aIndex = 0;
    double kIndex = 0.0;
    GenericValueMap<double> auroraMap;
    GenericValueMap<double> mufMap;
    QHash<QUrl, int> failedRequestCounter;
    QSet<QUrl> reportedLimitFailures;   // addresses whose answer past a limit was told, until one succeeds
    QSet<QNetworkReply *> dxTrendPendingReplies;
    QTimer dxTrendTimeoutTimer;
    DxTrend dxTrendResult;
    QByteArray userAgent;
    QNetworkAccessManager *nam = nullptr;

    const Schedule m_schedule;
    const QUrl m_bannerUrl;
    const QUrl m_solarXmlUrl;
    const QUrl m_auroraUrl;
    const QUrl m_mufUrl;
    const QString m_dxTrendBaseUrl;
};

#endif // SERVICE_PROPCONDITIONS_H
