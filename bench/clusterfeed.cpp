/*
 * Starts a loopback cluster server on a free port and stores it as the only cluster server. Then
 * it has a panel connect to it and waits for the server's side of the connection and for the
 * panel's login state 2, with one 20-second limit over both waits.
 */
#include "clusterfeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

#include "common/stored.h"
#include "core/logparam.h"
#include "ui/dxwidget.h"

bool listenAsOnlyCluster(QTcpServer &server)
{
    // Port 0 lets the system pick a free port, which serverPort() then reads back for the stored
    // entry.
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot start the cluster server\n");
        return false;
    }
    TUVO_STORED(LogParam::setDXCServerList({QStringLiteral("bench@127.0.0.1:%1").arg(server.serverPort())}));
    return true;
}

QTcpSocket *connectPanel(DxWidget &panel, QTcpServer &server)
{
    panel.toggleConnect();
    QElapsedTimer connectWait;
    connectWait.start();
    while (!server.hasPendingConnections() && connectWait.elapsed() < 20000)
        server.waitForNewConnection(50);
    QTcpSocket *client = server.nextPendingConnection();
    // This shares the timer started before accepting, so the login wait only gets what the connect
    // wait left of the 20 seconds.
    while (client && panel.loginState() != 2 && connectWait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!client || panel.loginState() != 2) {
        std::fprintf(stderr, "the panel did not connect\n");
        return nullptr;
    }
    return client;
}
