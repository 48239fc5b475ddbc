#ifndef SERVICE_GENERICCALLBOOK_H
#define SERVICE_GENERICCALLBOOK_H

#include <QObject>
#include <QString>

#include "service/callbookresponsedata.h"

class QLoggingCategory;
class QNetworkAccessManager;
class QNetworkReply;

// A callbook client: looks one callsign up at a time in an online callbook and answers with
// one of the four signals. Every reply of its own network access manager reaches processReply.
//
// GUI thread only. A destroyed client aborts what it still has in flight and reports nothing
// more.
class GenericCallbook : public QObject
{
    Q_OBJECT
public:
    // The identifier stored as primary or secondary callbook for "no callbook".
    static const QString CALLBOOK_NAME;

    explicit GenericCallbook(QObject *parent = nullptr);
    ~GenericCallbook() override;

    // The service's name for messages.
    virtual QString getDisplayName() = 0;
    // The account: the user name in the settings (empty when none is set) and the credential
    // store's key its password is kept under. Without a user name, or without a password stored
    // for it, the client sends nothing and every lookup ends not found, so the callbook is not
    // set up. Neither reads the credential store.
    virtual QString accountUser() = 0;
    virtual QString accountStorageKey() const = 0;
    virtual void processReply(QNetworkReply *reply) = 0;

    // The given template, or when it is empty the stored one ("callbook/weblookupurl"), or the
    // built-in QRZ.com page; with replace, every "<DXCALL>" becomes the callsign as passed (the
    // caller encodes it for an address).
    static QString getWebLookupURL(const QString &callsign, const QString &urlTemplate = QString(),
                                   bool replace = true);
    // A callbook's field value as plain text: entities decoded, markup dropped with nothing in
    // its place, white space collapsed, trimmed (HtmlText::toPlainText).
    static QString htmlToPlainText(const QString &text);
    // A picture address of an answer as it is fetched: over HTTPS, whatever scheme was given.
    static QString securePictureUrl(const QString &url);

public slots:
    // Starts the lookup; the answer comes later as one of the signals.
    virtual void queryCallsign(const QString &callsign) = 0;
    // Cancels the request in flight, if any; a cancelled request reports nothing.
    virtual void abortQuery() = 0;
    void onNetworkReply(QNetworkReply *reply);

signals:
    // An answer whose call is not empty.
    void callsignResult(CallbookResponseData data);
    // The request failed or the service reported an error: the text says which, without any
    // secret.
    void lookupError(QString error);
    // The service refused the user name or password.
    void loginFailed();
    // The service does not know the callsign, or it was not asked (no account configured).
    void callsignNotFound(QString callsign);

protected:
    // For a client that logs in before it looks up. A refused password is not sent again while
    // it is unchanged, and nothing is sent without a user name and a password: the queued
    // callsign is then answered not found at once (and forgotten after a refusal), and false
    // comes back.
    bool mayLogIn(const QString &username, const QString &password, bool incorrectLogin,
                  const QString &lastSeenPassword, QString &queuedCallsign);
    // Aborts the request in flight as a cancel, which reports nothing, and forgets it with the
    // lookup queued behind a login.
    static void cancelRequest(QNetworkReply *&currentReply, QString &queuedCallsign);
    // True when the reply failed: logged under the category with the service's label, and told
    // as lookupError (secrets masked) unless it was cancelled.
    bool replyFailed(const QNetworkReply *reply, const QLoggingCategory &(*category)(), const QString &label);

    QNetworkAccessManager *m_nam;
};

#endif // SERVICE_GENERICCALLBOOK_H
