/*
 * Downloads propagation data from four fixed addresses on every update tick, and the DX trend of
 * each continent on every trend tick, all through one network manager whose finished signal lands
 * in processReply. processReply tells the answers apart by their URL, or for the trends by
 * membership in the pending-reply set, and hands each body to its parser, which stamps the value
 * with the schedule's clock. A failed reply is resent after a growing delay, at most three times
 * in a row, and a success resets that count. A trend cycle ends when its last pending reply has
 * parsed, or when the timeout aborts the rest and announces an empty result.
 */
#include "service/propconditions.h"

#include <QDir>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.conditions")

namespace {

// A value is current for 1200 s after it last parsed; isCurrent compares the age strictly, so a
// value exactly 1200 s old is already stale.
constexpr int validitySecs = 1200;

// A settings root with the path appended; a trailing slash of the root is not doubled.
QString endpoint(QString root, const QString &path)
{
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + path;
}

// The first child element of that name as a number. A missing element, or text that is no
// number, is no reading: value stays as it was.
bool readSolarValue(const QDomElement &data, const char *name, int &value)
{
    bool ok = false;
    // Base 10 and trimmed: " 08 " reads 8, while an empty element or "0x10" fails and the old
    // value stays.
    const int read = data.firstChildElement(QLatin1String(name)).text().trimmed().toInt(&ok, 10);
    if (ok)
        value = read;
    return ok;
}

bool readSolarValue(const QDomElement &data, const char *name, double &value)
{
    bool ok = false;
    const double read = data.firstChildElement(QLatin1String(name)).text().trimmed().toDouble(&ok);
    if (ok)
        value = read;
    return ok;
}

} // namespace

// The default schedule gives the program's intervals and the wall clock.
PropConditions::PropConditions(QObject *parent)
    : PropConditions(Schedule(), parent)
{
}

// The addresses are read from the settings once, here; a root changed later only reaches a new
// object.
PropConditions::PropConditions(const Schedule &schedule, QObject *parent)
    : QObject(parent)
    , m_schedule(schedule)
    , m_bannerUrl(endpoint(LogParam::getSolarBannerRootURL(), QStringLiteral("/solar101vhf.php")))
    , m_solarXmlUrl(endpoint(LogParam::getSolarDataRootURL(), QStringLiteral("/solarxml.php")))
    , m_auroraUrl(endpoint(LogParam::getAuroraForecastRootURL(), QStringLiteral("/json/ovation_aurora_latest.json")))
    , m_mufUrl(endpoint(LogParam::getMufStationsRootURL(), QStringLiteral("/api/stations.json?maxage=2700")))
    , m_dxTrendBaseUrl(endpoint(LogParam::getDxTrendRootURL(), QStringLiteral("/v2/heatmap")))
{
    TUVO_TRACE_ENTRY;

    userAgent = QStringLiteral("Tuvo/%1").arg(QStringLiteral(TUVO_VERSION)).toUtf8();

    nam = new ServiceNetworkManager(this);
    connect(nam, &QNetworkAccessManager::finished, this, &PropConditions::processReply);

    auto *updateTimer = new QTimer(this);
    connect(updateTimer, &QTimer::timeout, this, &PropConditions::update);
    // Both downloads run once at once, so the data does not wait a whole interval; the timers'
    // first ticks come only after their intervals.
    update();
    updateTimer->start(m_schedule.updateIntervalMs);

    auto *dxTrendTimer = new QTimer(this);
    connect(dxTrendTimer, &QTimer::timeout, this, &PropConditions::updateDxTrends);
    updateDxTrends();
    dxTrendTimer->start(m_schedule.dxTrendIntervalMs);

    // Connected once here; updateDxTrends arms this timer and processDxTrend and dxTrendTimeout
    // stop it.
    connect(&dxTrendTimeoutTimer, &QTimer::timeout, this, &PropConditions::dxTrendTimeout);
}

PropConditions::~PropConditions()
{
    TUVO_TRACE_ENTRY;

    // Aborted replies would come back through processReply and schedule resends of an object
    // that is going away; only the empty trend is still announced.
    disconnect(nam, nullptr, this, nullptr);
    dxTrendTimeout();
}

int PropConditions::getFlux()
{
    qCDebug(lcRuntime) << "Current Flux: " << flux << " last_update: " << fluxLastUpdate;
    return flux;
}

int PropConditions::getAIndex()
{
    qCDebug(lcRuntime) << "Current A-Index: " << aIndex << " last_update: " << aIndexLastUpdate;
    return aIndex;
}

double PropConditions::getKIndex()
{
    qCDebug(lcRuntime) << "Current K-Index: " << kIndex << " last_update: " << kIndexLastUpdate;
    return kIndex;
}

QList<GenericValueMap<double>::MapPoint> PropConditions::getAuroraPoints() const
{
    return auroraMap.points;
}

QList<GenericValueMap<double>::MapPoint> PropConditions::getMufPoints()
{
    return mufMap.points;
}

bool PropConditions::isCurrent(const QDateTime &stamp, int points, const char *what) const
{
    // A points value of -1 marks a single value with no count; for a map, zero points is stale
    // even with a fresh stamp. Example: 1199 s old with 5 points gives true, 1200 s old gives
    // false, and a stamp in the future counts as current.
    const bool result = stamp.isValid() && stamp.secsTo(m_schedule.now()) < validitySecs && points != 0;
    qCDebug(lcRuntime) << what << "time stamp valid:" << stamp.isValid() << stamp
                       << (points >= 0 ? QStringLiteral("points: %1").arg(points) : QString()) << "Result: " << result;
    return result;
}

bool PropConditions::isFluxValid()
{
    return isCurrent(fluxLastUpdate, -1, "Flux");
}

bool PropConditions::isAIndexValid()
{
    return isCurrent(aIndexLastUpdate, -1, "A-Index");
}

bool PropConditions::isKIndexValid()
{
    return isCurrent(kIndexLastUpdate, -1, "K-Index");
}

bool PropConditions::isAuroraMapValid()
{
    return isCurrent(auroraLastUpdate, int(auroraMap.points.size()), "Aurora");
}

bool PropConditions::isMufMapValid()
{
    return isCurrent(mufLastUpdate, int(mufMap.points.size()), "MUF");
}

QString PropConditions::solarSummaryFile()
{
    return LogDatabase::dataDir().filePath(QStringLiteral("solar101vhf.gif"));
}

// A provider that stops sending, trickles or sends without end must neither hold a request open
// for ever nor fill the memory: the request carries the limits of propagation data.
QNetworkRequest PropConditions::prepareRequest(const QUrl &url) const
{
    QNetworkRequest request = OnlineService::request(url, url.host(), OnlineService::AnswerKind::Propagation);
    // setRawHeader replaces any User-Agent the shared request already carries.
    request.setRawHeader("User-Agent", userAgent);
    return request;
}

void PropConditions::update()
{
    TUVO_TRACE_ENTRY;

    // Four requests go out together; their answers come back in any order and processReply routes
    // each by its URL.
    for (const QUrl &url : {m_bannerUrl, m_solarXmlUrl, m_auroraUrl, m_mufUrl})
        nam->get(prepareRequest(url));
}

void PropConditions::updateDxTrends()
{
    TUVO_TRACE_ENTRY;

    // A new cycle starts from an empty result and a stopped timeout, so only this cycle's answers
    // fill it.
    dxTrendResult.clear();
    dxTrendTimeoutTimer.stop();
    // Replies of an earlier cycle still running are forgotten, not aborted.
    dxTrendPendingReplies.clear();
    for (const QString &continent : Data::getContinentList()) {
        // One request per continent: base ".../v2/heatmap" and continent X give
        // ".../v2/heatmap/X/15"; processDxTrend reads X back from the path.
        const QUrl url(m_dxTrendBaseUrl + QStringLiteral("/%0/15").arg(continent));
        dxTrendPendingReplies.insert(nam->get(prepareRequest(url)));
    }
    // Armed once every request is out; if it fires before the set has emptied, dxTrendTimeout ends
    // the cycle with an empty result.
    dxTrendTimeoutTimer.start(m_schedule.dxTrendTimeoutMs);
}

void PropConditions::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // An aborted reply is closed and has nothing to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    qCDebug(lcRuntime) << body;
    // A reply that never got an HTTP status gives 0, which also falls outside 200..299.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qCDebug(lcRuntime) << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()) << status
                       << reply->url();

    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcRuntime) << "HTTP Status Code" << status;
        const OnlineService::ReplyStatus replyStatus = OnlineService::replyStatus(reply);
        // Told once per address: the address stays in the set until a successful answer from it
        // takes it out again.
        if (replyStatus.limitExceeded && !reportedLimitFailures.contains(reply->url())) {
            reportedLimitFailures.insert(reply->url());
            qCWarning(lcRuntime).noquote() << replyStatus.error;
            emit errorOccurred(tr("Propagation data not updated: %1").arg(replyStatus.error));
        }
        // A failed trend reply leaves the pending set, so the cycle can still end on the remaining
        // replies; a resend joins the set again when it goes out.
        dxTrendPendingReplies.remove(reply);
        repeateRequest(reply->url());
        reply->deleteLater();
        return;
    }

    // Success resets the consecutive count, so the next failure waits one retry step again.
    failedRequestCounter[reply->url()] = 0;
    reportedLimitFailures.remove(reply->url());

    const QUrl url = reply->url();
    // The fixed addresses are checked first; a trend reply is known only through the pending set,
    // so one that a new cycle forgot parses nowhere yet still emits conditionsUpdated.
    if (url == m_bannerUrl) {
        writeBanner(body);
    } else if (url == m_solarXmlUrl) {
        QDomDocument doc;
        // A parse failure returns before conditionsUpdated and keeps all three values and their
        // stamps.
        if (!doc.setContent(body)) {
            qCWarning(lcRuntime) << "Cannot parse response from " << m_solarXmlUrl.toString();
            reply->deleteLater();
            return;
        }
        const QDomNodeList solarData = doc.elementsByTagName(QStringLiteral("solardata"));
        if (solarData.isEmpty()) {
            qCWarning(lcRuntime) << "Cannot find solardata in " << m_solarXmlUrl.toString();
            reply->deleteLater();
            return;
        }
        // Only the first solardata element is read; each value is stamped and announced on its
        // own, so one missing element does not hold back the others.
        const QDomElement data = solarData.at(0).toElement();
        if (readSolarValue(data, "aindex", aIndex)) {
            qCDebug(lcRuntime) << "A-Index: " << aIndex;
            aIndexLastUpdate = m_schedule.now();
            emit AIndexUpdated();
        }
        if (readSolarValue(data, "kindex", kIndex)) {
            qCDebug(lcRuntime) << "K-Index: " << kIndex;
            kIndexLastUpdate = m_schedule.now();
            emit KIndexUpdated();
        }
        if (readSolarValue(data, "solarflux", flux)) {
            qCDebug(lcRuntime) << "Flux: " << flux;
            fluxLastUpdate = m_schedule.now();
            emit fluxUpdated();
        }
    } else if (url == m_auroraUrl) {
        processAurora(body);
    } else if (url == m_mufUrl) {
        processMuf(body);
    } else if (dxTrendPendingReplies.contains(reply)) {
        processDxTrend(reply, body);
    }

    reply->deleteLater();
    emit conditionsUpdated();
}

void PropConditions::writeBanner(const QByteArray &body)
{
    // Through a temporary file: a failed write leaves the previous banner whole.
    QDir().mkpath(LogDatabase::dataDir().path());
    QSaveFile file(solarSummaryFile());
    // Unbuffered: a short write (a full disk) shows in write's count, which a buffered flush
    // would let pass.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    if (file.write(body) != body.size()) {
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        qCDebug(lcRuntime) << "Cannot store the solar banner" << file.errorString();
}

void PropConditions::processAurora(const QByteArray &body)
{
    // Cleared before parsing: a body that is no JSON leaves an empty map under the old stamp,
    // which isAuroraMapValid then reports as stale.
    auroraMap.points.clear();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isNull())
        return;
    qCDebug(lcRuntime) << "Aurora forecast Time:" << doc.object().value(QStringLiteral("Forecast Time")).toString();
    const double ignored = 0.0;
    const QJsonArray coordinates = doc.object().value(QStringLiteral("coordinates")).toArray();
    for (const QJsonValue &cell : coordinates) {
        const QJsonArray item = cell.toArray();
        if (item.size() != 3)
            continue;
        // Each cell is a three-element array passed in the order processMuf uses for longitude,
        // latitude and value; a cell of another length is skipped, not fatal.
        auroraMap.addPoint(item.at(0).toDouble(), item.at(1).toDouble(), item.at(2).toDouble(), &ignored);
    }
    auroraLastUpdate = m_schedule.now();
    emit auroraMapUpdated();
}

void PropConditions::processMuf(const QByteArray &body)
{
    // A body that is a JSON object rather than an array yields no points; the stamp is still set,
    // but isMufMapValid stays false while the map is empty.
    mufMap.points.clear();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isNull())
        return;
    const double ignored = 0.0;
    const QJsonArray stations = doc.array();
    for (const QJsonValue &entry : stations) {
        const QJsonObject object = entry.toObject();
        const QJsonObject station = object.value(QStringLiteral("station")).toObject();
        // The service gives the coordinates as text; a number here is not understood.
        const double longitude = station.value(QStringLiteral("longitude")).toString().toDouble();
        const double latitude = station.value(QStringLiteral("latitude")).toString().toDouble();
        const double muf = object.value(QStringLiteral("mufd")).toDouble();
        mufMap.addPoint(longitude, latitude, muf, &ignored);
    }
    mufLastUpdate = m_schedule.now();
    emit mufMapUpdated();
}

void PropConditions::processDxTrend(QNetworkReply *reply, const QByteArray &body)
{
    dxTrendPendingReplies.remove(reply);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // The continent is the section before the last: path "/v2/heatmap/X/15" splits into "", "v2",
    // "heatmap", "X", "15" and gives X.
    const QStringList sections = reply->url().path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    const QString continent = sections.size() >= 2 ? sections.at(sections.size() - 2) : QString();
    if (!doc.isNull()) {
        const QJsonObject top = doc.object();
        for (auto first = top.begin(); first != top.end(); ++first) {
            const QJsonObject inner = first.value().toObject();
            // Two levels of objects; each inner key gets an "m" appended, so "20" becomes "20m",
            // and a value that is not number text stores 0.
            for (auto second = inner.begin(); second != inner.end(); ++second)
                dxTrendResult[continent][first.key()][second.key() + QLatin1Char('m')] =
                    second.value().toString().toInt(nullptr, 10);
        }
    }
    // Finalized only once the set is empty; stopping the timer keeps dxTrendTimeout from clearing
    // the result afterwards.
    if (dxTrendPendingReplies.isEmpty()) {
        dxTrendTimeoutTimer.stop();
        qCDebug(lcRuntime) << "DXTrend finalized";
        emit dxTrendFinalized(dxTrendResult);
    }
}

void PropConditions::repeateRequest(const QUrl &url)
{
    TUVO_TRACE_ENTRY;

    // Counted per address: the first failure is resent after one retry step (5000 ms by default),
    // the second after two, the third after three; from the fourth in a row nothing is resent, the
    // regular updates still ask, and the first success sets the count back to zero.
    const int failures = ++failedRequestCounter[url];
    if (failures > 3) {
        qCDebug(lcRuntime) << "Propagation - detected consecutive errors from" << url;
        return;
    }
    const int delayMs = failures * m_schedule.retryStepMs;
    qCDebug(lcRuntime) << "Scheduled URL request resend" << failures * 5 << "; URL:" << url;
    // The single shot is bound to this object, so a resend still pending when it is destroyed
    // never runs.
    QTimer::singleShot(delayMs, this, [this, url] {
        qCDebug(lcRuntime) << "Resending request" << url;
        QNetworkReply *reply = nam->get(prepareRequest(url));
        // A trend address is known by containing the trend base; its reply joins whatever cycle is
        // pending when the resend goes out.
        if (url.toString().contains(m_dxTrendBaseUrl))
            dxTrendPendingReplies.insert(reply);
    });
}

void PropConditions::dxTrendTimeout()
{
    TUVO_TRACE_ENTRY;

    dxTrendTimeoutTimer.stop();
    // Aborting reports the reply as finished at once, which takes it out of the set: iterate
    // over a copy.
    const QSet<QNetworkReply *> pending = dxTrendPendingReplies;
    dxTrendPendingReplies.clear();
    for (QNetworkReply *reply : pending) {
        reply->abort();
        reply->deleteLater();
    }
    // The partial result is dropped: listeners get an empty trend, never a half-filled one.
    dxTrendResult.clear();
    emit dxTrendFinalized(dxTrendResult);
}

#include "moc_propconditions.cpp"
