#ifndef BENCH_CLUSTERFEED_H
#define BENCH_CLUSTERFEED_H

class DxWidget;
class QTcpServer;
class QTcpSocket;

// A loopback cluster server for the benchmarks that feed the DX-cluster panel through its
// connection.

// Listens on 127.0.0.1 and stores it as the only cluster server, for panels made afterwards.
// False, with a line on standard error, when it cannot listen.
bool listenAsOnlyCluster(QTcpServer &server);

// Lets the panel connect and waits until it waits for the login prompt; the server's side of
// the connection, or null (with a line on standard error) when the panel did not connect.
QTcpSocket *connectPanel(DxWidget &panel, QTcpServer &server);

#endif // BENCH_CLUSTERFEED_H
