#ifndef TESTS_PROPAGATION_PROPAGATIONFIXTURES_H
#define TESTS_PROPAGATION_PROPAGATIONFIXTURES_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include "common/httpfixtureserver.h"
#include "service/vhcchat/vhcchat.h"

// What the propagation tests share: the provider documents of tests/data/propagation and the
// replies the local server gives.
namespace PropagationFixtures {

// A document of tests/data/propagation; a missing one ends the test run.
inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/propagation/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

inline HttpFixtureServer::Reply ok(const QByteArray &body)
{
    return HttpFixtureServer::Reply{200, body, false, {}, false};
}

// Read and never answered: the request stays pending.
inline HttpFixtureServer::Reply silent()
{
    HttpFixtureServer::Reply reply;
    reply.silent = true;
    return reply;
}

inline VHCUsersInfo chatUser(const QString &callsign, const QString &locator)
{
    VHCUsersInfo user;
    user.callsign = callsign;
    user.grid = Gridsquare(locator);
    return user;
}

} // namespace PropagationFixtures

#endif // TESTS_PROPAGATION_PROPAGATIONFIXTURES_H
