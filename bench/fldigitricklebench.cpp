// tuvo-bench fldigitrickle [--connections N] [--header-bytes N] [--piece-bytes N] [--interval-ms N]:
// what clients that trickle their requests cost the fldigi logging server. N connections are
// opened at once; each sends a "system.listMethods" request whose headers are padded to the given
// size, a piece at a time, all connections one piece per interval, from a thread of their own.
// The server's thread time over the whole run is the figure (a server that searched the whole
// buffered request at every piece spent a core on it); connections beyond the server's limit are
// refused at once and counted.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchregistry.h"
#include "link/fldigitcpserver.h"

namespace {

// The request of one connection: listMethods with its headers padded to headerBytes.
QByteArray paddedRequest(int headerBytes)
{
    const QByteArray body = "<?xml version=\"1.0\"?><methodCall><methodName>system.listMethods</methodName>"
                            "</methodCall>";
    QByteArray head = "POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-length: "
                      + QByteArray::number(body.size()) + "\r\nX-Filler: ";
    head += QByteArray(std::max(0, headerBytes - int(head.size()) - 4), 'x');
    return head + "\r\n\r\n" + body;
}

// The clients, on their own thread: counts what each connection got back.
class Trickler : public QObject
{
    Q_OBJECT
public:
    Trickler(quint16 port, int connections, const QByteArray &request, int pieceBytes, int intervalMs)
        : m_port(port)
        , m_connections(connections)
        , m_request(request)
        , m_pieceBytes(pieceBytes)
        , m_intervalMs(intervalMs)
    {
    }

    int answered = 0;   // with the 200 answer
    int refused = 0;    // with the error line
    int other = 0;      // closed without either

public slots:
    void start()
    {
        for (int i = 0; i < m_connections; ++i) {
            auto client = std::make_unique<Client>();
            client->socket = new QTcpSocket(this);
            QTcpSocket *socket = client->socket;
            Client *state = client.get();
            connect(socket, &QTcpSocket::readyRead, this, [socket, state] { state->answer += socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, this, [this, state] { finish(state); });
            socket->connectToHost(QHostAddress::LocalHost, m_port);
            m_clients.push_back(std::move(client));
        }
        m_timer = new QTimer(this);
        m_timer->setInterval(m_intervalMs);
        connect(m_timer, &QTimer::timeout, this, &Trickler::sendPieces);
        m_timer->start();
    }

signals:
    void finished();

private:
    struct Client
    {
        QTcpSocket *socket = nullptr;
        QByteArray answer;
        qsizetype sent = 0;
        bool done = false;
    };

    void sendPieces()
    {
        for (const auto &client : m_clients) {
            if (client->done || client->socket->state() != QAbstractSocket::ConnectedState
                || client->sent >= m_request.size())
                continue;
            const QByteArray piece = m_request.mid(client->sent, m_pieceBytes);
            client->socket->write(piece);
            client->sent += piece.size();
        }
    }

    void finish(Client *client)
    {
        if (client->done)
            return;
        client->done = true;
        client->answer += client->socket->readAll();
        if (client->answer.startsWith("HTTP/1.1 200"))
            ++answered;
        else if (client->answer.startsWith("HTTP/1.1 400"))
            ++refused;
        else
            ++other;
        if (answered + refused + other == m_connections) {
            m_timer->stop();
            emit finished();
        }
    }

    quint16 m_port;
    int m_connections;
    QByteArray m_request;
    int m_pieceBytes;
    int m_intervalMs;
    QTimer *m_timer = nullptr;
    std::vector<std::unique_ptr<Client>> m_clients;
};

int runFldigiTrickleBench(const QStringList &args)
{
    const int connections = std::max(1, optionValue(args, QStringLiteral("--connections"), QStringLiteral("30")).toInt());
    const int headerBytes = std::max(64, optionValue(args, QStringLiteral("--header-bytes"), QStringLiteral("65536")).toInt());
    const int pieceBytes = std::max(1, optionValue(args, QStringLiteral("--piece-bytes"), QStringLiteral("128")).toInt());
    const int intervalMs = std::max(0, optionValue(args, QStringLiteral("--interval-ms"), QStringLiteral("1")).toInt());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ntuvo.*.warning=false"));

    // The server reads its listen address from the log.
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;
    FldigiTCPServer server(nullptr, 0);
    if (!server.isListening()) {
        std::fprintf(stderr, "the server does not listen: %s\n", qPrintable(server.listenError()));
        return 1;
    }

    const QByteArray request = paddedRequest(headerBytes);
    QThread clientThread;
    Trickler trickler(server.serverPort(), connections, request, pieceBytes, intervalMs);
    trickler.moveToThread(&clientThread);
    QEventLoop loop;
    QObject::connect(&trickler, &Trickler::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Well past the server's own time limit for a request.
    QTimer::singleShot(FldigiTCPServer::requestTimeoutMs * 3, &loop, &QEventLoop::quit);

    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds(true);
    wall.start();
    clientThread.start();
    QMetaObject::invokeMethod(&trickler, &Trickler::start, Qt::QueuedConnection);
    loop.exec();
    const double serverCpuMs = (cpuSeconds(true) - cpuBefore) * 1000.0;
    const qint64 wallMs = wall.elapsed();
    clientThread.quit();
    clientThread.wait();

    const double answeredMiB = double(trickler.answered) * double(request.size()) / (1024.0 * 1024.0);
    printJson({{QStringLiteral("mode"), QStringLiteral("fldigitrickle")},
               {QStringLiteral("connections"), connections},
               {QStringLiteral("request_bytes"), int(request.size())},
               {QStringLiteral("piece_bytes"), pieceBytes},
               {QStringLiteral("interval_ms"), intervalMs},
               {QStringLiteral("answered"), trickler.answered},
               {QStringLiteral("refused"), trickler.refused},
               {QStringLiteral("other"), trickler.other},
               {QStringLiteral("wall_ms"), double(wallMs)},
               {QStringLiteral("server_cpu_ms"), serverCpuMs},
               {QStringLiteral("server_cpu_ms_per_answered_mib"), answeredMiB > 0 ? serverCpuMs / answeredMiB : -1.0}});
    return trickler.answered > 0 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(fldigitrickle, runFldigiTrickleBench)
#include "fldigitricklebench.moc"
