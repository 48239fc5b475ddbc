#ifndef SERVICE_ONLINESERVICE_H
#define SERVICE_ONLINESERVICE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;
class QUrl;

// What every online-service client does the same way with its requests and replies: the
// transfer timeout, the most an answer of its kind may hold and the time it may take in all,
// the address built from a configurable site root, secrets percent-encoded for a query or form,
// a cancel told apart from a timeout, and failure texts and log lines in which no secret of the
// address or the answer shows, and no more of an answer than its head.
//
// Static only; the limits are set before any request (tests) and only read afterwards.
class OnlineService
{
    Q_DECLARE_TR_FUNCTIONS(OnlineService)

public:
    // What a finished reply came to.
    struct ReplyStatus
    {
        bool failed = false;    // network error or HTTP status outside 200..299
        bool aborted = false;   // ended by abort() below: the user's cancel, to be reported by nobody
        bool timedOut = false;  // the transfer timeout ended it
        bool limitExceeded = false;   // stopped past the size or overall time its kind allows
        int httpStatus = 0;     // 0 when no HTTP answer arrived
        QString error;          // for the user and the log: empty unless failed and not aborted
        QString address;        // the requested address, secrets masked
    };

    // What an answer is, for the most it may hold and the time it may take in all.
    enum class AnswerKind
    {
        Record,    // one callbook record, one short API answer: 64 KiB, 60 s
        Page,      // a web page or the answer to an upload: 4 MiB, 10 min
        Picture,   // a QSL card picture: 16 MiB, 5 min
        Report,    // a QSL or credit report, read into a file as it arrives: 1 GiB, 60 min
        ReferenceList,   // a reference list (country files, summits, parks): 128 MiB, 10 min
        MemberList,      // a club member list: 16 MiB, 5 min
        Propagation,     // solar data, the aurora grid, MUF stations, a DX trend: 8 MiB, 2 min
    };

    // Every request's transfer timeout (no data for that long); 60 s unless a test shortened it.
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int timeoutMs);
    // The most an answer of the kind may hold and the time a request of the kind may take from
    // its start to the answer's end; tests may shorten them.
    static qint64 answerLimitBytes(AnswerKind kind);
    static void setAnswerLimitBytes(AnswerKind kind, qint64 bytes);
    static int overallTimeoutMs(AnswerKind kind);
    static void setOverallTimeoutMs(AnswerKind kind, int timeoutMs);

    // A request to the address with the transfer timeout set, for the named service (as the
    // user knows it: its failures name it) and an answer of the kind. A ServiceNetworkManager
    // holds its reply to the kind's limits; a request without a service and a kind is held to
    // those of a page, under the host's name.
    static QNetworkRequest request(const QUrl &url, const QString &service, AnswerKind kind);
    static QNetworkRequest request(const QUrl &url);

    // Holds the reply to the limits of its request: past the kind's size (announced, received or
    // waiting to be read) or overall time it is stopped, and its status then fails with an error
    // that names the service. ServiceNetworkManager calls it for every reply it makes.
    static void guard(QNetworkReply *reply);
    // Ends the reply as a failure with this text (for the user, without secrets); nothing when
    // it has finished already.
    static void stopWithError(QNetworkReply *reply, const QString &error);

    // An answer for the debug log: its size and its first few hundred bytes, never all of it.
    static QString answerForLog(const QByteArray &body);

    // A service's site root stored under the key of the log's settings, or defaultRoot while none
    // is stored; for the roots kept with the service rather than among the general settings.
    static QString storedSiteRoot(const QString &key, const QString &defaultRoot);
    static void storeSiteRoot(const QString &key, const QString &root);

    // The service's site root (a setting, so that tests can point it at 127.0.0.1) with the
    // service's path appended; a slash ending the root is not doubled.
    static QUrl siteUrl(const QString &root, const QString &path);

    // The UTF-8 bytes of the text with every byte but letters, digits and "-._~" written as %XX,
    // for a user name or secret put into a query or a URL-encoded form: "&", "+", "=" and
    // blanks then reach the service as typed.
    static QString percentEncoded(const QString &text);
    // A value from outside (a callsign as typed, an id the service handed out) for a query or a
    // form: encoded like percentEncoded, but slashes stay readable.
    static QString queryValue(const QString &text);

    // Aborts the reply as a cancel: its status then reads aborted, not timed out. Null is fine.
    static void abort(QNetworkReply *reply);
    // For a service that tracks its request in flight: aborts it as a cancel and forgets it.
    static void abortTracked(QPointer<QNetworkReply> &current);
    // For the same: forgets the finished reply if it was the one in flight (an older one may
    // finish after a newer was sent), schedules its deletion and tells what it came to.
    static ReplyStatus takeFinished(QPointer<QNetworkReply> &current, QNetworkReply *reply);

    static ReplyStatus replyStatus(const QNetworkReply *reply);

    // For the destructor of a service object: its manager's replies no longer reach the
    // receiver, and those still running are aborted.
    static void abandonReplies(QNetworkAccessManager *nam, QObject *receiver);

    // The address with the values of secret query items and any password masked.
    static QString maskedAddress(const QUrl &url);
    // The text with every form of the address (or its query) replaced by the masked address.
    static QString maskedText(const QString &text, const QUrl &url);
    // An XML answer with the text of the named elements masked, for the debug log.
    static QByteArray maskedXml(const QByteArray &body, const QStringList &secretElements);
};

#endif // SERVICE_ONLINESERVICE_H
