/*
 * Fetches eQSL confirmations and QSL card pictures, each in two requests. For confirmations,
 * receiveQSL asks for the inbox page, processInboxPage finds the link to the ADIF file,
 * downloadADIF fetches it into a file and processAdif merges it into the log. For a card,
 * getQSLImage first tries the QSLStorage cache; otherwise it asks for the card page,
 * processCardPage takes the picture address from it, downloadImage fetches the picture and
 * processImage saves it to disk and to the cache. Every request goes through send, which tags the
 * reply with its step so processReply can dispatch it, and keeps the newest reply in currentReply
 * for abortDownload.
 */
#include "service/eqsl/eqslqsldownloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "core/tempdir.h"
#include "data/qslstorage.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.eqsl")

namespace {

// Dynamic properties set on each reply: processReply receives only the reply, so they tell it
// which step the answer belongs to and, for card requests, where the picture goes and which
// contact it belongs to.
const char *const messageTypeProperty = "messageType";
const char *const onDiskFilenameProperty = "onDiskFilename";
const char *const qsoRecordIdProperty = "QSORecordID";

// Both the card file name and the card page query use this UTC time, so the cached name and the
// request agree on the date.
QDateTime utcStart(const QSqlRecord &qso)
{
    return qso.value(QStringLiteral("start_time")).toDateTime().toUTC();
}

} // namespace

// The addresses are built once from the root URL stored at construction; a later setRootURL only
// reaches downloaders constructed afterwards.
EQSLQSLDownloader::EQSLQSLDownloader(QObject *parent)
    : GenericQSLDownloader(parent)
    , inboxUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/qslcard/DownloadInBox.cfm")).toString())
    , downloadedFilesUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/downloadedfiles/")).toString())
    , cardPageUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/qslcard/GeteQSL.cfm")).toString())
    , siteRootUrl(OnlineService::siteUrl(getRootURL(), QString()).toString())
    , qslStorage(new QSLStorage(this))
{
    TUVO_TRACE_ENTRY;
}

EQSLQSLDownloader::~EQSLQSLDownloader()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abandonReplies(m_nam, this);
}

void EQSLQSLDownloader::addCredentials(QUrlQuery &query) const
{
    // Encoded in full, so that "&", "+", "=" and "#" reach eQSL as typed.
    query.addQueryItem(QStringLiteral("UserName"), OnlineService::percentEncoded(getUsername()));
    query.addQueryItem(QStringLiteral("Password"), OnlineService::percentEncoded(getPasswd()));
}

// The message type picks the answer kind: the ADIF file is a report, the picture is a picture,
// everything else is a page. currentReply is overwritten each time, so only the newest request can
// be aborted. The picture request passes false for warnOverlap because it is sent while the card
// page reply is still being handled.
QNetworkReply *EQSLQSLDownloader::send(const QUrl &url, const char *messageType, bool warnOverlap)
{
    qCDebug(lcRuntime) << OnlineService::maskedAddress(url);
    if (warnOverlap && currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    // The inbox file is a report, read into a file as it arrives; the rest are pages and
    // pictures.
    const QLatin1String type(messageType);
    const OnlineService::AnswerKind kind = type == QLatin1String("getADIF") ? OnlineService::AnswerKind::Report
                                           : type == QLatin1String("downloadQSLImage")
                                               ? OnlineService::AnswerKind::Picture
                                               : OnlineService::AnswerKind::Page;
    QNetworkReply *reply = m_nam->get(OnlineService::request(url, QStringLiteral("eQSL"), kind));
    reply->setProperty(messageTypeProperty, QString::fromLatin1(messageType));
    // Only the report is received into a file; processAdif gets it back later through
    // receivedFile.
    if (kind == OnlineService::AnswerKind::Report)
        receiveIntoFile(reply);
    currentReply = reply;
    return reply;
}

// With a valid start date, qsoSinceFlag asks for contacts dated from start to tomorrow (so today's
// are included), in month/day/year form. Otherwise it asks for confirmations received since start,
// in yyyyMMdd. An invalid date sets no date limit, and an empty text sends no QTH nickname.
void EQSLQSLDownloader::receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << start << qsoSinceFlag << text;

    QList<std::pair<QString, QString>> params;
    if (!text.isEmpty())
        params.append({QStringLiteral("QTHNickname"), text});
    if (start.isValid()) {
        if (qsoSinceFlag) {
            params.append({QStringLiteral("LimitDateLo"), start.toString(QStringLiteral("MM/dd/yyyy"))});
            params.append({QStringLiteral("LimitDateHi"),
                           QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"))});
        } else {
            params.append({QStringLiteral("RcvdSince"), start.toString(QStringLiteral("yyyyMMdd"))});
        }
    }
    get(params);
}

// The answer is an HTML page that links to the ADIF file, not the file itself. The credentials are
// added after the caller's items.
void EQSLQSLDownloader::get(const QList<std::pair<QString, QString>> &params)
{
    TUVO_TRACE_ENTRY;

    QUrlQuery query;
    for (const auto &[key, value] : params)
        query.addQueryItem(key, OnlineService::queryValue(value));
    addCredentials(query);
    QUrl url(inboxUrl);
    url.setQuery(query);
    send(url, "getADIFFileName", true);
}

void EQSLQSLDownloader::downloadADIF(const QString &filename)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filename;

    // filename is the name captured from the inbox page, appended to the downloaded files path as
    // it stands.
    send(QUrl(downloadedFilesUrl + filename), "getADIF", true);
}

// The name is made of the UTC start date, the contact id and the callsign, with every listed
// punctuation or control character turned into '_'. For example, id 42 and W1AW/P give
// yyyyMMdd_42_W1AW_P_eqsl.jpg. The same name is the key of the card in QSLStorage.
QString EQSLQSLDownloader::QSLImageFilename(const QSqlRecord &qso)
{
    TUVO_TRACE_ENTRY;

    static const QString replaced = QStringLiteral("-`~!@#$%^&*()_\u2014+=|:;<>\u00ab\u00bb,.?/{}'\"\\");
    QString callsign = qso.value(QStringLiteral("callsign")).toString();
    for (QChar &c : callsign) {
        if (replaced.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    const QString name = QStringLiteral("%1_%2_%3_eqsl.jpg")
                             .arg(utcStart(qso).toString(QStringLiteral("yyyyMMdd")),
                                  qso.value(QStringLiteral("id")).toString(), callsign);
    qCDebug(lcRuntime) << "EQSL Image Filename: " << name;
    return name;
}

// fullPath is set even on a miss; it is the temporary path that getQSLImage hands on as the
// download target. On a hit, the stored picture is written out there. The card counts as found
// only when every byte was written and flushed, so a partial write fetches the card again.
bool EQSLQSLDownloader::isQSLImageInCache(const QSqlRecord &qso, QString &fullPath)
{
    TUVO_TRACE_ENTRY;

    const QString name = QSLImageFilename(qso);
    const QSLObject card = qslStorage->getQSL(qso, QSLObject::EQSL, name);
    fullPath = tempDir().path() + QDir::separator() + name;
    qCDebug(lcRuntime) << "Using temp file" << fullPath;

    bool found = false;
    if (!card.data.isEmpty()) {
        QFile file(fullPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            found = file.write(card.data) == card.data.size() && file.flush();
            file.close();
        }
    }
    qCDebug(lcRuntime) << "In cache:" << found << fullPath;
    return found;
}

void EQSLQSLDownloader::getQSLImage(const QSqlRecord &qso)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qso.value(QStringLiteral("callsign"));

    QString path;
    if (isQSLImageInCache(qso, path)) {
        emit QSLImageFound(path);
        return;
    }
    qCDebug(lcRuntime) << "QSL is not in Cache";

    // The card page is looked up by the sender's callsign, the contact's UTC start down to the
    // minute, its band and its mode.
    const QDateTime start = utcStart(qso);
    QUrlQuery query;
    addCredentials(query);
    query.addQueryItem(QStringLiteral("CallsignFrom"), OnlineService::queryValue(qso.value(QStringLiteral("callsign")).toString()));
    query.addQueryItem(QStringLiteral("QSOYear"), start.toString(QStringLiteral("yyyy")));
    query.addQueryItem(QStringLiteral("QSOMonth"), start.toString(QStringLiteral("MM")));
    query.addQueryItem(QStringLiteral("QSODay"), start.toString(QStringLiteral("dd")));
    query.addQueryItem(QStringLiteral("QSOHour"), start.toString(QStringLiteral("hh")));
    query.addQueryItem(QStringLiteral("QSOMinute"), start.toString(QStringLiteral("mm")));
    query.addQueryItem(QStringLiteral("QSOBand"), OnlineService::queryValue(qso.value(QStringLiteral("band")).toString()));
    query.addQueryItem(QStringLiteral("QSOMode"), OnlineService::queryValue(qso.value(QStringLiteral("mode")).toString()));
    QUrl url(cardPageUrl);
    url.setQuery(query);

    // The target path and the contact id travel on the page reply, so processCardPage can pass
    // them on to downloadImage.
    QNetworkReply *reply = send(url, "getQSLImageFileName", true);
    reply->setProperty(onDiskFilenameProperty, path);
    reply->setProperty(qsoRecordIdProperty, qso.value(QStringLiteral("id")).toULongLong());
}

void EQSLQSLDownloader::downloadImage(const QString &url, const QString &filename, qulonglong qsoid)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url << filename << qsoid;

    // url is the img src taken from the card page, used as a path under the site root.
    QNetworkReply *reply = send(QUrl(siteRootUrl + url), "downloadQSLImage", false);
    reply->setProperty(onDiskFilenameProperty, filename);
    reply->setProperty(qsoRecordIdProperty, qsoid);
}

void EQSLQSLDownloader::abortDownload()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abortTracked(currentReply);
}

// takeFinished pairs the reply with currentReply and reports how it ended. An aborted request
// reports nothing. Any other failure emits both error signals, because the step of the failed
// request is not checked. A successful reply of an unknown type is read and dropped.
void EQSLQSLDownloader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    if (status.failed) {
        qCDebug(lcRuntime) << "eQSL error URL " << status.address;
        qCDebug(lcRuntime) << "eQSL error" << status.error;
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        if (status.aborted)
            return;
        emit receiveQSLFailed(status.error);
        emit QSLImageError(status.error);
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    // The report was written to a file as it arrived, so its body is not read here.
    if (messageType == QLatin1String("getADIF")) {
        processAdif(reply);
        return;
    }
    const QByteArray body = reply->readAll();

    if (messageType == QLatin1String("getADIFFileName"))
        processInboxPage(body);
    else if (messageType == QLatin1String("getQSLImageFileName"))
        processCardPage(reply, body);
    else if (messageType == QLatin1String("downloadQSLImage"))
        processImage(reply, body);
}

void EQSLQSLDownloader::processInboxPage(const QByteArray &body)
{
    const QString page = QString::fromUtf8(body);
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(body);

    // eQSL reports bad credentials, or an unknown QTH nickname, as text in an ordinary page, so
    // the page is searched for that text.
    if (page.contains(QLatin1String("No such Username/Password found")) || page.contains(QLatin1String("No such Callsign found"))) {
        qCDebug(lcRuntime) << "Incorrect Password or QTHProfile Id";
        emit receiveQSLFailed(tr("Incorrect Password or QTHProfile Id"));
        return;
    }

    // The capture runs from after /downloadedfiles/ to the ADI link text on the same line. It is
    // greedy, so the last such link on that line wins.
    static const QRegularExpression link(QStringLiteral("/downloadedfiles/(.*.adi)\">.ADI file"));
    const QRegularExpressionMatch match = link.match(page);
    if (match.hasMatch()) {
        downloadADIF(match.captured(1));
        return;
    }
    // A page with no link that says the inbox is empty ends the download with empty merge
    // statistics, not an error.
    if (page.contains(QLatin1String("You have no log entries"))) {
        emit receiveQSLComplete(QSLMergeStat());
        return;
    }
    qCInfo(lcRuntime) << "File not found in HTTP reply ";
    emit receiveQSLFailed(tr("ADIF file not found in eQSL response"));
}

// receivedFile returns the file the report was written into, or null with fileError set. Only the
// first 1024 bytes are logged.
void EQSLQSLDownloader::processAdif(QNetworkReply *reply)
{
    QString fileError;
    QFile *inbox = receivedFile(reply, &fileError);
    if (!inbox) {
        emit receiveQSLFailed(fileError);
        return;
    }
    qCDebug(lcRuntime) << "Reply size: " << inbox->size();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(fileHead(*inbox, 1024));

    mergeConfirmations(*inbox, LogFormat::EQSL, QStringLiteral("eQSL"), false);
}

void EQSLQSLDownloader::processCardPage(QNetworkReply *reply, const QByteArray &body)
{
    const QString page = QString::fromUtf8(body);
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(body);

    if (page.contains(QLatin1String("No such Username/Password found"))) {
        emit QSLImageError(tr("Incorrect Username or password"));
        return;
    }

    // The patterns are tried in order (picture, Error, Warning) and the first match decides. Each
    // capture is greedy within one line, so the picture address runs up to the last "\" alt" on
    // its line.
    static const QRegularExpression picture(QStringLiteral("<img src=\"(.*)\" alt"));
    static const QRegularExpression error(QStringLiteral("Error: (.*)"));
    static const QRegularExpression warning(QStringLiteral("Warning: (.*) --"));

    QRegularExpressionMatch match = picture.match(page);
    if (match.hasMatch()) {
        downloadImage(match.captured(1), reply->property(onDiskFilenameProperty).toString(),
                      reply->property(qsoRecordIdProperty).toULongLong());
        return;
    }
    match = error.match(page);
    if (match.hasMatch()) {
        emit QSLImageError(match.captured(1).trimmed());
        return;
    }
    match = warning.match(page);
    if (match.hasMatch()) {
        emit QSLImageError(match.captured(1));
        return;
    }
    qCInfo(lcRuntime).noquote() << OnlineService::answerForLog(body);
    emit QSLImageError(tr("Unknown Error"));
}

// The path is the one chosen in getQSLImage. The picture is also stored in QSLStorage under its
// file name and contact id, where isQSLImageInCache finds it next time. A failed store is only
// logged, and QSLImageFound is still emitted.
void EQSLQSLDownloader::processImage(QNetworkReply *reply, const QByteArray &body)
{
    qCDebug(lcRuntime) << "Reply size: " << body.size();

    const QString path = reply->property(onDiskFilenameProperty).toString();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit QSLImageError(tr("Cannot save the image to file") + QLatin1Char(' ') + path);
        return;
    }
    file.write(body);
    file.flush();
    file.close();

    QSLObject card;
    card.contactId = reply->property(qsoRecordIdProperty).toULongLong();
    card.source = QSLObject::EQSL;
    card.name = QFileInfo(path).fileName();
    card.data = body;
    if (!qslStorage->add(card))
        qCWarning(lcRuntime) << "Cannot save the eQSL image to database cache";

    emit QSLImageFound(path);
}

#include "moc_eqslqsldownloader.cpp"
