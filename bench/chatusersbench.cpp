// tuvo-bench chatusers [--contacts N] [--users U] [--runs R] [--cty FILE]: a chat room's user
// list on a contest log. A generated log of N contacts (default 100000) is imported, its last
// tenth becomes the running contest, and a QSO form stands on its default band in CW. A
// loopback server plays the chat service: the client logs in and asks for the user list again
// at once after every answer, R times (default 5); each answer lists U users (default 500),
// most of them callsigns of the log, with locators. Measured, as medians: an answer, from its
// write on the server to usersListUpdated (cutting, parsing, entities, statuses, dupe counts);
// updateSpotsStatusWhenQSOAdded over the list; and the user table sorted by distance through a
// sort proxy. One JSON line; the exit code is not 0 only when the mode could not run or a list
// came back short.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "models/userlistmodel.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/newcontactwidget.h"
#include "ui/vhcchatwidget.h"

namespace {


// Most users are stations of the log (contest dupes among them), the rest unknown callsigns.
QByteArray userListAnswer(int count)
{
    QStringList calls;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT callsign FROM contacts GROUP BY callsign ORDER BY MAX(id) DESC LIMIT :count"));
    query.bindValue(QStringLiteral(":count"), count * 4 / 5);
    if (query.exec()) {
        while (query.next())
            calls << query.value(0).toString();
    }
    // A name of fewer than three characters is no user line of the service.
    for (const QString &call : CtyFileLoader::variedCallsigns(2 * count, 19)) {
        if (calls.size() >= count)
            break;
        if (call.size() >= 3 && !call.contains(QLatin1Char(' ')))
            calls << call;
    }

    QRandomGenerator random(19);
    QByteArray answer;
    for (int i = 0; i < calls.size() && i < count; ++i) {
        const QString locator = QStringLiteral("%1%2%3%4%5%6")
                                    .arg(QChar(u'A' + random.bounded(18)))
                                    .arg(QChar(u'A' + random.bounded(18)))
                                    .arg(random.bounded(10))
                                    .arg(random.bounded(10))
                                    .arg(QChar(u'A' + random.bounded(24)))
                                    .arg(QChar(u'A' + random.bounded(24)));
        const QString call = i % 7 == 0 ? QLatin1Char('(') + calls.at(i) + QLatin1Char(')') : calls.at(i);
        answer += QStringLiteral("%1 %2 %3 op %4, 50W and a yagi\r\n").arg(call, locator).arg(i).toLatin1();
    }
    return answer;
}

QSqlRecord contactRecord(const QString &callsign, int dxcc, const QString &band)
{
    QSqlRecord record;
    const auto add = [&record](const QString &name, const QVariant &value) {
        record.append(QSqlField(name, value.metaType()));
        record.setValue(name, value);
    };
    add(QStringLiteral("callsign"), callsign);
    add(QStringLiteral("dxcc"), dxcc);
    add(QStringLiteral("band"), band);
    add(QStringLiteral("mode"), QStringLiteral("CW"));
    return record;
}


// The service's side of the dialogue; every "/sh us" is answered with the list at once and the
// moment of the write noted.
class ChatService : public QObject
{
public:
    ChatService(const QByteArray &users, const QString &user)
        : m_users(users),
          m_prompt(QStringLiteral("1200Z %1 %2 chat>\r\n").arg(user.toUpper(), VHCChat::chatRooms.at(1)).toLatin1())
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            connect(m_socket, &QTcpSocket::readyRead, this, [this] { answer(); });
            m_socket->write("Login:\r\n");
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QList<qint64> writtenAtNs;
    QElapsedTimer clock;

private:
    void answer()
    {
        m_pending += m_socket->readAll();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (line == "bench")
                m_socket->write("Password:\r\n");
            else if (line == "pw")
                m_socket->write("Your choice           :\r\n");
            else if (line == "2")
                m_socket->write("Welcome\r\n" + m_prompt);
            else if (line.startsWith("/set qra"))
                m_socket->write("QRA set\r\n" + m_prompt);
            else if (line == "/sh us") {
                writtenAtNs << clock.nsecsElapsed();
                m_socket->write(m_users + m_prompt);
            }
        }
    }

    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_pending;
    QByteArray m_users;
    QByteArray m_prompt;
};

int runChatUsersBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int userCount = optionValue(args, QStringLiteral("--users"), QStringLiteral("500")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    if (contacts < 1 || userCount < 1 || runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench chatusers [--contacts N] [--users U] [--runs R] [--cty FILE]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 stored = importGeneratedLog(dir, contacts, args);
    if (stored < 0)
        return 1;
    addBenchStationProfile();
    if (!startBenchContest()) {
        std::fprintf(stderr, "cannot start the contest\n");
        return 1;
    }

    NewContactWidget form;
    if (auto *mode = form.findChild<QComboBox *>(QStringLiteral("modeEdit")))
        mode->setCurrentText(QStringLiteral("CW"));

    ChatService service(userListAnswer(userCount), QStringLiteral("bench"));
    TUVO_STORED(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
    TUVO_STORED(LogParam::setVHCChatPort(service.port()));

    VHCChat chat(2, QStringLiteral("bench"), QStringLiteral("pw"), VHCChatWidget::formBandMode(&form));
    chat.setUserListRefreshInterval(0);
    QList<double> listMs;
    int shortLists = 0;
    QObject::connect(&chat, &VHCChat::usersListUpdated, &chat, [&] {
        if (service.writtenAtNs.size() > listMs.size()) {
            listMs << double(service.clock.nsecsElapsed() - service.writtenAtNs.at(listMs.size())) / 1e6;
            if (chat.getUsersList().size() != userCount)
                ++shortLists;
        }
    });
    service.clock.start();
    chat.connectChat();
    QElapsedTimer wait;
    wait.start();
    while (listMs.size() < runs && wait.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (listMs.size() < runs) {
        std::fprintf(stderr, "the user lists did not come\n");
        return 1;
    }
    chat.setUserListRefreshInterval(180);

    const QList<VHCUsersInfo> users = chat.getUsersList();
    const VHCUsersInfo first = users.value(0);
    const double addedMs = medianTimeMs(
        [&chat, &first, &form] { chat.updateSpotsStatusWhenQSOAdded(contactRecord(first.callsign, first.dxcc.dxcc, form.getBand())); },
        runs);

    UserListModel model;
    model.updateList(users);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSortRole(Qt::UserRole);
    int sorts = 0;
    const double sortMs = medianTimeMs(
        [&proxy, &sorts] { proxy.sort(UserListModel::ColumnDistance, sorts++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder); },
        runs);

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), stored);
    figures.insert(QStringLiteral("users"), int(users.size()));
    figures.insert(QStringLiteral("user_list_ms"), median(listMs));
    figures.insert(QStringLiteral("qso_added_ms"), addedMs);
    figures.insert(QStringLiteral("sort_distance_ms"), sortMs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return shortLists == 0 && users.size() == userCount ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(chatusers, runChatUsersBench)
