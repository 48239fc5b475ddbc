// The chat client against a scripted chat server on 127.0.0.1: the login dialogue, prompts of
// every kind of room name, the command queue, what goes over the wire (Latin-1, CRLF) and what
// comes back cut anywhere; the user list and the socket's keep-alive; socket errors; and the
// statuses and dupe counts of the users on a real log with a real QSO form.

#include <QLineEdit>

#include <cerrno>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <QTimeZone>
#include <QComboBox>
#include <QPointer>

#include <memory>

#include "chatserver.h"
#include "common/formtestsetup.h"
#include "common/logrecorder.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/tcpkeepalive.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/newcontactwidget.h"
#include "ui/vhcchatwidget.h"

namespace {

const QString user = QStringLiteral("ok1abc");
const QByteArray password = "s3cr3t-pw";
const QByteArray qraCommand = "/set qra JN89";

// The server's user list: extra spaces, parentheses round a callsign, HTML in a comment, a line
// "XX" that is no user, and a longer callsign that contains DL1ABC. The client keeps three users
// from it.
const QList<QByteArray> roomUsers = {"OK1AAA   JN79AA Hi there", "(DL1ABC) JO62QM <b>bold</b> station", "XX", "DL1ABCD JO62 second"};

// What a client did, in order, as short texts.
class Events : public QObject
{
public:
    // Records each signal as text in arrival order: "connected", "disconnected", "error:TEXT",
    // "msg:SENDER|TEXT" and "users:N", where N is the list size at that moment. The messages
    // themselves are kept too, for checks on their fields.
    explicit Events(VHCChat *chat)
    {
        connect(chat, &VHCChat::chatConnected, this, [this] { list << QStringLiteral("connected"); });
        connect(chat, &VHCChat::chatDisconnected, this, [this] { list << QStringLiteral("disconnected"); });
        connect(chat, &VHCChat::chatError, this, [this](const QString &text) { list << QStringLiteral("error:") + text; });
        connect(chat, &VHCChat::chatMsg, this, [this](const VHCChatMsg &msg) {
            messages << msg;
            list << QStringLiteral("msg:%1|%2").arg(msg.sender, msg.message);
        });
        connect(chat, &VHCChat::usersListUpdated, this, [this, chat] {
            list << QStringLiteral("users:%1").arg(chat->getUsersList().size());
        });
    }
    // Polls the event loop in 10 ms steps until at least count events are in or the time is up;
    // more than count may have arrived by then.
    bool waitFor(int count, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (list.size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return list.size() >= count;
    }
    QStringList list;
    QList<VHCChatMsg> messages;
};

QByteArray crlf(const QByteArray &line)
{
    return line + "\r\n";
}

// The lines every successful login sends.
QList<QByteArray> loginLines(const QString &name, const QByteArray &pw, int room)
{
    // The five lines a client sends to enter a room, in this order: name, password, room number,
    // the QRA command and the user-list request.
    return {crlf(name.toLatin1()), crlf(pw), crlf(QByteArray::number(room)), crlf("/set qra JN89"), crlf("/sh us")};
}

QStringList loginEvents(const QString &welcome = QStringLiteral("Hello ok1abc\nHave a nice day"))
{
    // The four events of a good login: connected, the welcome lines joined by "\n" into one
    // message, the answer to the QRA command, and a list of three users.
    return {QStringLiteral("connected"), QStringLiteral("msg:|") + welcome, QStringLiteral("msg:|QRA set"),
            QStringLiteral("users:3")};
}

} // namespace

using Steps = QList<QByteArray>;

class TestVHCChat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dialogue_data();
    void dialogue();
    void lineTypedDuringUserListWaitsForPrompt();
    void userList();
    void socketErrors_data();
    void socketErrors();
    void statusesFollowTheLog();
    void withoutFormNothingIsRecalculated();

private:
    // Connects a client to room 2 and waits for its first user list.
    bool enterRoom(VHCChat &chat, Events &events);

    std::unique_ptr<LogRecorder> m_log;   // made once the test framework has its message handler
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ChatServer> m_server;
};

void TestVHCChat::initTestCase()
{
    m_log = std::make_unique<LogRecorder>();
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    QVERIFY(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
}

void TestVHCChat::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    m_server = std::make_unique<ChatServer>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    // Set again for every test, because the "nohost" row of socketErrors empties it.
    QVERIFY(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
    QVERIFY(LogParam::setVHCChatPort(m_server->port()));
    m_log->clear();
}

void TestVHCChat::cleanup()
{
    // Whatever happened, the password never reached the debug log.
    QVERIFY(m_log->showing(QString::fromLatin1(password)).isEmpty());
    // The password of the row with regex characters is checked as well.
    QVERIFY(m_log->showing(QStringLiteral("/pa$$(w)")).isEmpty());
    m_server.reset();
}

void TestVHCChat::cleanupTestCase()
{
    // The login traces were written: the check above looked at real lines.
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.vhcchat.runtime"), QStringLiteral("Sending:")).isEmpty());
    m_log.reset();
}

bool TestVHCChat::enterRoom(VHCChat &chat, Events &events)
{
    if (!m_server->playLogin(user, password, 2, roomUsers, qraCommand))
        return false;
    chat.connectChat();
    // Four events with a list of three users last, as loginEvents describes.
    return events.waitFor(4) && events.list.last() == QLatin1String("users:3");
}

void TestVHCChat::dialogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("pw");
    QTest::addColumn<int>("room");
    // Before "connect": the server's script beyond the usual login; after it: what happens.
    // "on LINE\tBYTES", "greet BYTES", "connect", "events N", "type TEXT", "send BYTES",
    // "split N BYTES", "wait LINE".
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<QByteArray>>("received");

    // The usual script: connect, then wait for the four login events.
    const Steps login{"connect", "events 4"};
    const QString room2 = VHCChat::chatRooms.at(1);

    QTest::newRow("login and room number") << user << password << 2 << login << loginEvents() << loginLines(user, password, 2);
    // Rooms 5, 10 and 11 have parentheses in their names, and their prompts must still be
    // recognised.
    for (int room : {5, 10, 11}) {
        QTest::addRow("room %d with parentheses in its name", room)
            << user << password << room << login << loginEvents() << loginLines(user, password, room);
    }
    // The server answers the name with "Unknown user": the client reports it and disconnects, and
    // the password is never sent.
    QTest::newRow("unknown user") << user << password << 2 << Steps{"on ok1abc\tUnknown user\r\n", "connect", "events 2"}
                                  << QStringList{"error:Unknown User", "disconnected"}
                                  << QList<QByteArray>{crlf(user.toLatin1())};
    QTest::newRow("wrong password") << user << password << 2
                                    << Steps{"on s3cr3t-pw\tWrong password!\r\n", "connect", "events 2"}
                                    << QStringList{"error:Invalid password", "disconnected"}
                                    << QList<QByteArray>{crlf(user.toLatin1()), crlf(password)};
    // The lines after "Login:" in the same read are dropped: the password goes only when asked.
    QTest::newRow("login prompt with more lines in one read")
        << user << password << 2
        << Steps{"greet Login:\r\nPassword:\r\nYour choice           :\r\n", "on s3cr3t-pw\tWrong password!\r\n", "connect",
                 "events 2"}
        << QStringList{"error:Invalid password", "disconnected"}
        << QList<QByteArray>{crlf(user.toLatin1()), crlf(password)};
    // Name and password hold regex characters; the name must match the prompt literally, and the
    // password is sent as it is.
    QTest::newRow("regex characters in the name, a command as password")
        << QStringLiteral("ok1+(x[") << QByteArray("/pa$$(w)") << 2 << login
        << loginEvents(QStringLiteral("Hello ok1+(x[\nHave a nice day"))
        << loginLines(QStringLiteral("ok1+(x["), "/pa$$(w)", 2);
    // A prompt showing the name in lower case is no prompt: it fits the chat-line form.
    QTest::newRow("lower-case name in the prompt")
        << user << password << 2
        << Steps{"on 2\tHello\r\n" + ChatServer::prompt(user, room2) + "still\r\n" + ChatServer::prompt(user.toUpper(), room2),
                 "connect", "events 5"}
        << QStringList{"msg:ok1abc 144/432 MHz chat|", "connected", "msg:|Hello\nstill", "msg:|QRA set", "users:3"}
        << loginLines(user, password, 2);
    // The answer to a typed command is collected up to the next prompt and given as one message,
    // its lines joined by "\n".
    QTest::newRow("user command answered as one message")
        << user << password << 2
        << Steps{"on /xyz\tUnknown command\r\nTry /help\r\n" + ChatServer::prompt(user.toUpper(), room2), "connect",
                 "events 4", "type /xyz", "events 5"}
        << loginEvents() + QStringList{"msg:|Unknown command\nTry /help"}
        << loginLines(user, password, 2) + QList<QByteArray>{"/xyz\r\n"};
    // "/CHAT 3" raises an error and sends nothing; the next command still goes out.
    QTest::newRow("changing the chat is refused, nothing sent")
        << user << password << 2
        << Steps{"on /xyz\tNo\r\n" + ChatServer::prompt(user.toUpper(), room2), "connect", "events 4", "type /CHAT 3",
                 "type /xyz", "events 6"}
        << loginEvents() + QStringList{"error:Changing chat is not supported", "msg:|No"}
        << loginLines(user, password, 2) + QList<QByteArray>{"/xyz\r\n"};
    // The typed text reaches sendMessage as UTF-8, and the wire must carry its Latin-1 bytes, as
    // the expected last line shows. "OK1AAA>a> b c" splits at the first "> ", and the empty line
    // yields no event: six events, not seven.
    QTest::newRow("chat lines in, Latin-1 out")
        << user << password << 2
        << Steps{"connect", "events 4", "send 1201Z DL1ABC>Hello all\r\n1202Z OK1AAA>a> b c\r\n\r\n", "events 6",
                 "type Gr\xc3\xbc\xc3\x9f" "e", "wait Gr\xfc\xdf" "e"}
        << loginEvents() + QStringList{"msg:DL1ABC|Hello all", "msg:OK1AAA>a| b c"}
        << loginLines(user, password, 2) + QList<QByteArray>{"Gr\xfc\xdf" "e\r\n"};
    // The sender ends at the first "> "; the text keeps every ">" of its own.
    const QList<QPair<QByteArray, QString>> greaterThanLines{
        {"0635Z DL1ABC Hans> 144.300 -> 144.310 > see you", "msg:DL1ABC Hans| 144.300 -> 144.310 > see you"},
        {"0636Z OK1AAA> QSY 144.310 ->", "msg:OK1AAA| QSY 144.310 ->"},
        {"0637Z OK1AAA> >", "msg:OK1AAA| >"},
        {"0638Z G4XYZ> a > b >> c", "msg:G4XYZ| a > b >> c"},
        {"0639Z G4XYZ Bob>> x", "msg:G4XYZ Bob>| x"},
    };
    // One row for each line. For example, "G4XYZ Bob>> x" has its first "> " at the second ">", so
    // the sender is "G4XYZ Bob>" and the text is " x".
    for (const auto &[line, event] : greaterThanLines) {
        QTest::addRow("'>' in the chat line %s", line.constData())
            << user << password << 2 << Steps{"connect", "events 4", "send " + line + "\r\n", "events 5"}
            << loginEvents() + QStringList{event} << loginLines(user, password, 2);
    }
    // A cut after 9 bytes falls inside the sender, because "1203Z " fills the first 6 bytes.
    QTest::newRow("line split over two writes")
        << user << password << 2
        << Steps{"connect", "events 4", "split 9 1203Z DL1ABC>Gr\xc3\xbc\xc3\x9f" "e aus Berlin\r\n", "events 5"}
        << loginEvents() + QStringList{QStringLiteral("msg:DL1ABC|Gr\u00fc\u00dfe aus Berlin")}
        << loginLines(user, password, 2);
    // A cut after 16 bytes falls between the two bytes of the first two-byte UTF-8 sequence, which
    // starts after 6 + 6 + 1 + 2 = 15 bytes; the client must keep the half character until the
    // rest comes.
    QTest::newRow("character split over two writes")
        << user << password << 2
        << Steps{"connect", "events 4", "split 16 1203Z DL1ABC>Gr\xc3\xbc\xc3\x9f" "e aus Berlin\r\n", "events 5"}
        << loginEvents() + QStringList{QStringLiteral("msg:DL1ABC|Gr\u00fc\u00dfe aus Berlin")}
        << loginLines(user, password, 2);
    // 20480 bytes with no line end answer /xyz. The client keeps at most maxPendingLineLength
    // characters pending, so the expected message is that many x's, a line break, and the
    // remaining 20480 minus that many.
    const QByteArray endless(20 * 1024, 'x');
    QTest::newRow("20 KiB without a line end")
        << user << password << 2
        << Steps{"on /xyz\t", "connect", "events 4", "type /xyz", "wait /xyz",
                 "split " + QByteArray::number(endless.size()) + ' ' + endless + "\r\n"
                     + ChatServer::prompt(user.toUpper(), room2),
                 "events 5"}
        << loginEvents()
               + QStringList{QStringLiteral("msg:|") + QString(VHCChat::maxPendingLineLength, QLatin1Char('x'))
                             + QLatin1Char('\n')
                             + QString(endless.size() - VHCChat::maxPendingLineLength, QLatin1Char('x'))}
        << loginLines(user, password, 2) + QList<QByteArray>{"/xyz\r\n"};
}

void TestVHCChat::dialogue()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, pw);
    QFETCH(int, room);
    QFETCH(Steps, steps);
    QFETCH(QStringList, events);
    QFETCH(QList<QByteArray>, received);

    QVERIFY(m_server->playLogin(name, pw, room, roomUsers, qraCommand));
    VHCChat chat(room, name, QString::fromLatin1(pw), nullptr);
    Events seen(&chat);

    // Runs the script in order; each step is a verb, followed by its argument after the first
    // space.
    for (const QByteArray &step : std::as_const(steps)) {
        const qsizetype space = step.indexOf(' ');
        const QByteArray verb = space < 0 ? step : step.left(space);
        const QByteArray arg = space < 0 ? QByteArray() : step.mid(space + 1);
        if (verb == "connect") {
            chat.connectChat();
        } else if (verb == "events") {
            QVERIFY2(seen.waitFor(arg.toInt()), qPrintable(seen.list.join(QLatin1String(" / "))));
        } else if (verb == "on") {
            // The trigger line and the answer bytes are separated by the tab.
            const qsizetype tab = arg.indexOf('\t');
            QVERIFY(m_server->on(arg.left(tab), arg.mid(tab + 1)));
        } else if (verb == "greet") {
            QVERIFY(m_server->greet(arg));
        } else if (verb == "type") {
            chat.sendMessage(QString::fromUtf8(arg));
        } else if (verb == "send") {
            QVERIFY(m_server->send(arg));
        } else if (verb == "split") {
            const qsizetype blank = arg.indexOf(' ');
            // "split N BYTES": the count comes first, and the bytes follow the first space.
            QVERIFY(m_server->split(arg.mid(blank + 1), arg.left(blank).toInt()));
        } else if (verb == "wait") {
            QVERIFY(m_server->waitForLine(arg));
        } else {
            // An unknown verb fails the row, so a typo in a script cannot pass silently.
            QFAIL(step.constData());
        }
    }

    // On a mismatch, the sizes of each event and of its lines are logged, which stays readable
    // where a 20 KiB event would not.
    if (seen.list != events) {
        for (const QString &event : std::as_const(seen.list))
            qWarning() << "event of" << event.size() << "characters, lines of" << [&event] {
                QList<qsizetype> sizes;
                for (const QString &line : event.split(QLatin1Char('\n')))
                    sizes << line.size();
                return sizes;
            }();
    }
    QCOMPARE(seen.list, events);
    // Everything the server read, in order, including lines it never answered.
    QCOMPARE(m_server->received(), received);
    for (const VHCChatMsg &msg : std::as_const(seen.messages)) {
        // Each message carries a four-character time and matched no highlight rule, and a message
        // without a sender has no valid locator.
        QCOMPARE(msg.time.size(), 4);
        QVERIFY(msg.highlightRules.isEmpty());
        if (msg.sender.isEmpty())
            QVERIFY(!msg.grid.isValid());
    }
}

void TestVHCChat::lineTypedDuringUserListWaitsForPrompt()
{
    const QString room = VHCChat::chatRooms.at(1);
    VHCChat chat(2, user, QString::fromLatin1(password), nullptr);
    // A refresh interval of 1, so that the second user-list request comes soon.
    chat.setUserListRefreshInterval(1);
    Events events(&chat);
    QVERIFY(enterRoom(chat, events));

    // The next list comes without its prompt for now: the client is still collecting it.
    QVERIFY(m_server->on("/sh us", "OK1AAA JN79AA Hi\r\n"));
    // Waits until the second request has gone out; its answer is now being collected.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->received().count("/sh us\r\n"), 2, 5000);
    chat.sendMessage(QStringLiteral("hello all"));
    // The typed line is held back, and nothing arrives within 300 ms.
    QVERIFY(!m_server->waitForLine("hello all", 300));

    // The prompt ends the list: the list becomes the one user, and the held line goes out after
    // it.
    QVERIFY(m_server->send(ChatServer::prompt(user.toUpper(), room)));
    QVERIFY(m_server->waitForLine("hello all"));
    QCOMPARE(events.list.last(), QStringLiteral("users:1"));
    QCOMPARE(m_server->received().last(), QByteArray("hello all\r\n"));
}

void TestVHCChat::userList()
{
    const QString room = VHCChat::chatRooms.at(1);
    VHCChat chat(2, user, QString::fromLatin1(password), nullptr);
    chat.setUserListRefreshInterval(1);
    Events events(&chat);
    QVERIFY(enterRoom(chat, events));

    // A vanished server shows within seconds: keep-alive after 10 s of silence, probes every 5 s.
    auto *socket = chat.findChild<QTcpSocket *>();
    QVERIFY(socket);
    // The options are read straight from the socket's descriptor.
    const int fd = int(socket->socketDescriptor());
    int on = 0;
    int idle = 0;
    int interval = 0;
    socklen_t size = sizeof(int);
    QCOMPARE(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, &size), 0);
    QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &size), 0);
    QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, &size), 0);
    QCOMPARE(on, 1);
    QCOMPARE(idle, 10);
    QCOMPARE(interval, 5);
    int error = 0;
    QVERIFY(!enableTcpKeepAlive(-1, &error));   // refused, and said so
    QCOMPARE(error, EBADF);

    // Parsed from roomUsers, with "XX" dropped, so DL1ABCD is third.
    const QList<VHCUsersInfo> users = chat.getUsersList();
    QCOMPARE(users.size(), 3);
    QCOMPARE(users.at(0).callsign, QStringLiteral("OK1AAA"));
    QCOMPARE(users.at(0).grid.getGrid(), QStringLiteral("JN79AA"));
    QCOMPARE(users.at(0).stationComment, QStringLiteral("Hi there"));
    QCOMPARE(users.at(1).callsign, QStringLiteral("DL1ABC"));   // without its parentheses
    QCOMPARE(users.at(1).stationComment, QStringLiteral("<b>bold</b> station"));
    QCOMPARE(users.at(1).dxcc.dxcc, 230);
    QCOMPARE(users.at(2).callsign, QStringLiteral("DL1ABCD"));  // "XX" did not fit
    // Without a QSO form nothing is known of the log.
    for (const VHCUsersInfo &info : users) {
        QCOMPARE(info.status, DxccStatus::UnknownStatus);
        QCOMPARE(info.dupeCount, quint64(0));
    }

    // A sender of the list brings its locator; anyone else none.
    QVERIFY(m_server->send("1301Z DL1ABC>hi\r\n1302Z G4XYZ>hello\r\n"));
    QVERIFY(events.waitFor(6));
    QCOMPARE(events.messages.at(events.messages.size() - 2).grid.getGrid(), QStringLiteral("JO62QM"));
    QVERIFY(!events.messages.last().grid.isValid());
    // The lookup matches the callsign exactly, so the lower-case form finds nobody.
    QCOMPARE(chat.getUserInfo(QStringLiteral("dl1abc")).callsign, QString());

    // The refresh comes again; an empty answer empties the list and arms the next refresh.
    QVERIFY(m_server->on("/sh us", ChatServer::prompt(user.toUpper(), room)));
    QTRY_VERIFY_WITH_TIMEOUT(events.list.contains(QStringLiteral("users:0")), 5000);
    QVERIFY(chat.getUsersList().isEmpty());
    // The count of requests so far; a later request proves the refresh goes on after an empty
    // list.
    const int asked = m_server->received().count("/sh us\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(m_server->received().count("/sh us\r\n") > asked, 5000);
}

void TestVHCChat::socketErrors_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("connection refused") << "refused" << QStringList{"error:Connection Refused"};
    QTest::newRow("host not found") << "nohost" << QStringList{"error:Host not found"};
    QTest::newRow("server closes") << "close" << QStringList{"disconnected", "error:Host closed the connection"};
    QTest::newRow("network error") << "network" << QStringList{"disconnected", "error:Network Error"};
    QTest::newRow("time-out") << "timeout" << QStringList{"disconnected", "error:Timeout"};
    QTest::newRow("any other error") << "other" << QStringList{"disconnected", "error:Internal Error"};
}

void TestVHCChat::socketErrors()
{
    QFETCH(QString, how);
    QFETCH(QStringList, events);

    if (how == QLatin1String("refused"))
        QVERIFY(LogParam::setVHCChatPort(PeerProcess::freeTcpPort()));
    else if (how == QLatin1String("nohost"))
        QVERIFY(LogParam::setVHCChatHost(QString()));   // fails before any name is looked up

    // Made on the heap with this test as its parent and watched through a QPointer.
    auto *chat = new VHCChat(2, user, QString::fromLatin1(password), nullptr, this);
    QPointer<VHCChat> alive(chat);
    Events seen(chat);

    if (how == QLatin1String("refused") || how == QLatin1String("nohost")) {
        chat->connectChat();
        QVERIFY(seen.waitFor(1));
    } else {
        QVERIFY(enterRoom(*chat, seen));
        // Only the events after the login are compared.
        seen.list.clear();
        if (how == QLatin1String("close")) {
            QVERIFY(m_server->close());
        } else {
            const auto error = how == QLatin1String("network") ? QAbstractSocket::NetworkError
                               : how == QLatin1String("timeout") ? QAbstractSocket::SocketTimeoutError
                                                                 : QAbstractSocket::ProxyAuthenticationRequiredError;
            // The slot is called by name with the chosen code, as the socket would call it; the
            // third code is none of the named cases and maps to "Internal Error".
            QVERIFY(QMetaObject::invokeMethod(chat, "socketError", Q_ARG(QAbstractSocket::SocketError, error)));
        }
        QVERIFY(seen.waitFor(2));
    }
    // A short wait, so that a late extra event would show up in the comparison.
    QTest::qWait(50);
    QCOMPARE(seen.list, events);
    // The room panel decides what becomes of the object.
    TUVO_STORED(alive);
    // Cut off first, so nothing emitted while the client is destroyed lands in seen.
    QObject::disconnect(chat, nullptr, &seen, nullptr);
    delete chat;
    // The "nohost" row emptied the host; later tests need it back.
    QVERIFY(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
}

namespace {

QSqlRecord contactRecord(const QString &callsign, int dxcc, const QString &band, const QString &mode)
{
    // A record holding only callsign, dxcc, band and mode, the fields a contacts row gives the
    // update calls below.
    QSqlRecord record;
    for (const char *name : {"callsign", "dxcc", "band", "mode"})
        record.append(QSqlField(QString::fromLatin1(name)));
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("dxcc"), dxcc);
    record.setValue(QStringLiteral("band"), band);
    record.setValue(QStringLiteral("mode"), mode);
    return record;
}

} // namespace

void TestVHCChat::statusesFollowTheLog()
{
    NewContactWidget form;
    // CW on the form; its band and mode group decide every status below.
    FormTestSetup::child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
    const QString band = form.getBand();
    QVERIFY(!band.isEmpty());
    const QString group = BandPlan::modeToDXCCModeGroup(form.getMode());
    QCOMPARE(group, QStringLiteral("CW"));

    // A running contest with DL1ABC worked once on the form's band in CW.
    QVERIFY(FormTestSetup::exec(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, band, mode, dxcc, contest_id, freq) VALUES "
        "('DL1ABC', '2026-12-01 10:00:00', '2026-12-01 10:01:00', '%1', 'CW', 230, 'TEST', 3.520)").arg(band)));
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestDupeType(3));
    QVERIFY(LogParam::setContestDupeDate(QDateTime(QDate(2026, 11, 30), QTime(0, 0), QTimeZone::utc())));

    // The form's band and mode reach the client through formBandMode; with nullptr instead,
    // nothing is recalculated, as the last test shows.
    VHCChat chat(2, user, QString::fromLatin1(password), VHCChatWidget::formBandMode(&form));
    Events events(&chat);
    QVERIFY(enterRoom(chat, events));

    QList<VHCUsersInfo> users = chat.getUsersList();
    QCOMPARE(users.size(), 3);
    QCOMPARE(users.at(1).callsign, QStringLiteral("DL1ABC"));
    // One contact in the log, so DL1ABC counts 1, while DL1ABCD is not matched by prefix.
    QCOMPARE(users.at(1).dupeCount, quint64(1));
    QCOMPARE(users.at(2).dupeCount, quint64(0));   // DL1ABCD is another station
    for (const VHCUsersInfo &info : users)
        QCOMPARE(info.status, Data::instance()->dxccStatus(info.dxcc.dxcc, band, group));

    // A contact with OK1AAA: every status follows, only OK1AAA's dupe count.
    QSignalSpy updated(&chat, &VHCChat::usersListUpdated);
    const QSqlRecord added = contactRecord(QStringLiteral("OK1AAA"), users.at(0).dxcc.dxcc, band, QStringLiteral("CW"));
    // The new contact is handed over directly; the database is not touched.
    chat.updateSpotsStatusWhenQSOAdded(added);
    // One signal for the whole list.
    QCOMPARE(updated.size(), 1);
    const QList<VHCUsersInfo> after = chat.getUsersList();
    // Each user's status is what dxccNewStatusWhenQSOAdded gives for that user's entity against
    // the added one.
    for (int i = 0; i < users.size(); ++i) {
        QCOMPARE(after.at(i).status,
                 Data::dxccNewStatusWhenQSOAdded(users.at(i).status, users.at(i).dxcc.dxcc, band, group,
                                                 users.at(0).dxcc.dxcc, band, group));
    }
    QCOMPARE(after.at(0).status, DxccStatus::Worked);
    // OK1AAA counts 1 from the added record alone, and the others keep their counts.
    QCOMPARE(after.at(0).dupeCount, quint64(1));
    QCOMPARE(after.at(1).dupeCount, quint64(1));
    QCOMPARE(after.at(2).dupeCount, quint64(0));
    // Lower case is another callsign.
    chat.updateSpotsStatusWhenQSOAdded(contactRecord(QStringLiteral("dl1abcd"), 230, band, QStringLiteral("CW")));
    QCOMPARE(chat.getUsersList().at(2).dupeCount, quint64(0));

    // A deletion lowers the dupe count without a signal.
    updated.clear();
    // DL1ABC falls from 1 to 0, although its log row is still there.
    chat.updateSpotsStatusWhenQSODeleted(contactRecord(QStringLiteral("DL1ABC"), 230, band, QStringLiteral("CW")));
    QCOMPARE(chat.getUsersList().at(1).dupeCount, quint64(0));
    QCOMPARE(updated.size(), 0);

    // Deleted entities: none emits nothing, some recompute their users.
    chat.updateSpotsDxccStatusWhenQSODeleted({});
    QCOMPARE(updated.size(), 0);
    // DL1ABC's entity is recomputed from the log, and one signal goes out.
    chat.updateSpotsDxccStatusWhenQSODeleted({230});
    QCOMPARE(updated.size(), 1);
    QCOMPARE(chat.getUsersList().at(1).status, Data::instance()->dxccStatus(230, band, group));

    // Reset and recalculation each emit once, making 1 + 2 = 3 signals. Recalculation reads the
    // log again, where DL1ABC still has its contact, so its count is back to 1.
    chat.resetDupe();
    chat.recalculateDupe();
    QCOMPARE(chat.getUsersList().at(1).dupeCount, quint64(1));
    QCOMPARE(updated.size(), 3);

    // No contest is left running for later tests.
    QVERIFY(LogParam::setContestId(QString()));
}

void TestVHCChat::withoutFormNothingIsRecalculated()
{
    VHCChat chat(2, user, QString::fromLatin1(password), nullptr);
    Events events(&chat);
    QVERIFY(enterRoom(chat, events));
    QSignalSpy updated(&chat, &VHCChat::usersListUpdated);

    // Without a form, each of these calls leaves the status unknown and the counts at zero, and
    // none emits a signal.
    chat.recalculateDupe();
    chat.recalculateDxccStatus();
    chat.updateSpotsStatusWhenQSOAdded(contactRecord(QStringLiteral("DL1ABC"), 230, QStringLiteral("80m"), QStringLiteral("CW")));
    chat.updateSpotsStatusWhenQSODeleted(contactRecord(QStringLiteral("DL1ABC"), 230, QStringLiteral("80m"), QStringLiteral("CW")));
    chat.updateSpotsDxccStatusWhenQSODeleted({230});
    QCOMPARE(updated.size(), 0);
    for (const VHCUsersInfo &info : chat.getUsersList()) {
        QCOMPARE(info.status, DxccStatus::UnknownStatus);
        QCOMPARE(info.dupeCount, quint64(0));
    }
    // Resetting needs no form.
    chat.resetDupe();
    QCOMPARE(updated.size(), 1);
}

QTEST_MAIN(TestVHCChat)
#include "tst_vhcchat.moc"
