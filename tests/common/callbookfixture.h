#ifndef TESTS_COMMON_CALLBOOKFIXTURE_H
#define TESTS_COMMON_CALLBOOKFIXTURE_H

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "common/httpfixtureserver.h"

// Plays the HamQTH and QRZ.com XML callbooks on one local HTTP server, as their documented
// interfaces answer: a login with the right user name and password gets a new session id (or
// key), a lookup with the current one gets the station's record or "not found", anything else
// the service's error. The program's callbook settings point at the server while the fixture
// lives; the client's passwords are the test's to store in the credential store.
//
// Replies can be scripted ahead of that (next request of a service: this reply), e.g. an HTTP
// error, a silent server or an answer the services never give.
class CallbookFixture
{
public:
    enum Service
    {
        HamQTH,
        QRZ,
    };
    // Element name and text, in the service's own element names, in document order.
    using Elements = QList<QPair<QString, QString>>;

    CallbookFixture();
    ~CallbookFixture();

    // Listens on 127.0.0.1 and points both callbooks' site roots at it.
    bool start();
    HttpFixtureServer &server() { return m_server; }

    // The account the service accepts.
    void setAccount(Service service, const QString &user, const QString &password);
    // A station the service knows; its record holds these elements.
    void addStation(Service service, const QString &callsign, const Elements &elements);
    // The next requests of the service get these replies, in order, before anything else.
    void script(Service service, const QList<HttpFixtureServer::Reply> &replies);
    // Ends every session handed out so far: the next lookup with one is told it expired.
    void expireSessions(Service service);

    // The requests the service received, in order.
    QList<HttpFixtureServer::Request> requests(Service service) const;
    // The decoded query (HamQTH) or form (QRZ.com) items of a request, in order.
    static QList<QPair<QString, QString>> items(Service service, const HttpFixtureServer::Request &request);
    // The session id or key the service handed out last; empty before any login.
    QString session(Service service) const { return m_state[service].session; }
    // Every session id or key handed out, for a test that looks for them where they must not be.
    QStringList sessions(Service service) const { return m_state[service].allSessions; }

    static QString path(Service service);

private:
    struct State
    {
        QString user;
        QString password;
        QMap<QString, Elements> stations;
        QList<HttpFixtureServer::Reply> scripted;
        QString session;
        QStringList allSessions;
    };

    HttpFixtureServer::Reply answer(Service service, const HttpFixtureServer::Request &request);
    HttpFixtureServer::Reply hamqth(const QList<QPair<QString, QString>> &query);
    HttpFixtureServer::Reply qrz(const QList<QPair<QString, QString>> &form);
    QString newSession(Service service);

    HttpFixtureServer m_server;
    State m_state[2];
    int m_sessionCount = 0;
};

#endif // TESTS_COMMON_CALLBOOKFIXTURE_H
