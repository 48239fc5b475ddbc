// The DX-cluster login against a scripted loopback server and a real Secret Service: the prompts
// and the user name sent, stored and asked passwords, the cluster software, the server list and
// the cluster secrets in the credential registry.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "dxcluster/clusterserver.h"
#include "dxcluster/clustertesthelpers.h"

using namespace ClusterTest;

namespace {

// The cluster's entries of the credential registry, as "key/user".
QStringList registeredClusterSecrets(quint16 port)
{
    // Collects the entries of one test server only: a storage key counts when it ends in ':' and
    // the port. For example, port 40123 keeps a key ending ':40123' whatever host precedes it.
    QStringList keys;
    const QList<CredentialDescriptor> all = CredentialRegistry::instance()->allDescriptors();
    for (const CredentialDescriptor &descriptor : all) {
        // usernameProvider is called here, so the user part is whatever the descriptor yields at
        // the time of the listing.
        if (descriptor.storageKey.endsWith(QLatin1Char(':') + QString::number(port)))
            keys << descriptor.storageKey + QLatin1Char('/') + descriptor.usernameProvider();
    }
    return keys;
}

} // namespace

// Each test function gets a fresh loopback server, station and dialog answerer from init(). The
// panel is built per test, by connectPanel() or directly, and cleanup() destroys it first; the log
// database is opened once and shared by all of them.
class TestDxClusterLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void prompts_data();
    void prompts();
    void userName_data();
    void userName();

    void storedPasswordSentWithoutDialog();
    void askedPasswordRemembered_data();
    void askedPasswordRemembered();
    void rejectedPasswordForgotten();
    void cancelledDialogDisconnects();
    void clusterSoftware_data();
    void clusterSoftware();

    void typedServerStoredOnceConnected();
    void controlDeleteRemovesServer();
    void plainDeleteNotHandled();
    void connectOnStartup();
    void secretsOfAPortableStation();

private:
    // A new panel connected to the server as user ("" for the station's callsign).
    void connectPanel(const QString &user);
    QString key() const { return m_server->address().section(QLatin1Char('@'), -1); }

    // Opened once in initTestCase and kept for the whole run; the three members below are made
    // anew for each test function.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ClusterServer> m_server;
    std::unique_ptr<DxWidget> m_widget;
    // Answers the dialogs the panel opens during a test and records what it answered, which the
    // tests read through answered() and waitForAnswered().
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestDxClusterLogin::initTestCase()
{
    // Set before the log is opened, so everything opened from here on runs under this application
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void TestDxClusterLogin::init()
{
    // Every test starts as a portable station; as the expectations show, its login name is the
    // base callsign in lower case, 'w1abc'.
    useStation(QStringLiteral("DL/W1ABC/P"));
    m_server = std::make_unique<ClusterServer>();
    QVERIFY(m_server->listen());
    // The server list holds only this test's server, with no last server and no connect on
    // startup, so a new panel neither picks another server nor connects by itself.
    QVERIFY(LogParam::setDXCServerList({m_server->address()}));
    QVERIFY(LogParam::setDXCLastServer(QString()));
    QVERIFY(LogParam::setDXCAutoconnect(false));
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestDxClusterLogin::cleanup()
{
    // The panel goes first, so it disconnects while its server still exists. The passwords are
    // then deleted under every user a test can store one for; key() needs m_server, so that server
    // is released only afterwards.
    m_widget.reset();
    for (const QString &user : {QStringLiteral("w1abc"), QStringLiteral("ok1abc"), QStringLiteral("dl/w1abc/p")})
        CredentialStore::instance()->deletePassword(key(), user);
    m_server.reset();
    m_answerer.reset();
}

void TestDxClusterLogin::connectPanel(const QString &user)
{
    m_widget = std::make_unique<DxWidget>();
    connectTo(*m_widget, m_server->address(user));
    // Waits for one connection more than the server has had so far, so the helper also works on a
    // server that already took earlier connections.
    QVERIFY(m_server->waitForConnections(m_server->connections() + 1));
    // In these tests login state 0 follows a disconnect, 2 a new connection, 3 a sent user name, 4
    // a sent password and 5 a recognised login. 2 is where every test starts talking to the panel.
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
}

// ---- User name

void TestDxClusterLogin::prompts_data()
{
    QTest::addColumn<QByteArray>("prompt");
    QTest::addColumn<bool>("answered");

    // The rows mark the accepted prompts: 'login' opening the text in any case, with or without a
    // colon or line end, and 'enter your call' in lower case followed somewhere by a colon. A
    // capital 'Enter', a missing colon or 'login' later in the line gets no answer.
    QTest::newRow("login: without line end") << QByteArray("login: ") << true;
    QTest::newRow("LOGIN: in capitals") << QByteArray("LOGIN:\r\n") << true;
    QTest::newRow("login in a sentence start") << QByteArray("Login please\r\n") << true;
    QTest::newRow("enter your call:") << QByteArray("Please enter your call:\r\n") << true;
    QTest::newRow("enter your callsign: without line end") << QByteArray("Please enter your callsign: ") << true;
    QTest::newRow("Enter your call: with a capital") << QByteArray("Enter your call:\r\n") << false;
    QTest::newRow("no colon") << QByteArray("please enter your call\r\n") << false;
    QTest::newRow("login later in the line") << QByteArray("please login:\r\n") << false;
}

void TestDxClusterLogin::prompts()
{
    QFETCH(QByteArray, prompt);
    QFETCH(bool, answered);

    // An empty user makes the panel log in with the station's callsign.
    connectPanel(QString());
    QVERIFY(m_server->send(prompt));
    if (answered) {
        QVERIFY(m_server->waitForReceived("\r\n"));
        // The first line end ends the wait, and the whole stream must then be just the user name,
        // so nothing was sent before it.
        QCOMPARE(m_server->received(), QByteArray("w1abc\r\n"));
        QCOMPARE(m_widget->loginState(), 3);
        // An answered prompt moves the state to 3 and is kept out of the console.
        QVERIFY(console(*m_widget).isEmpty());
    } else {
        // An ignored prompt shows up in the console instead; waiting for it proves the text was
        // processed before the state and the received bytes are checked.
        QTRY_VERIFY_WITH_TIMEOUT(!console(*m_widget).isEmpty(), 10000);
        QCOMPARE(m_widget->loginState(), 2);
        QVERIFY(m_server->received().isEmpty());
    }
}

void TestDxClusterLogin::userName_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("user");   // of the server string
    QTest::addColumn<QByteArray>("sent");

    // A user in the server string is sent as given. Otherwise the station callsign is sent in
    // lower case, reduced to its base call for a portable station; with no station callsign only
    // the line end goes out.
    QTest::newRow("user of the server string") << "DL/W1ABC/P" << "ok1abc" << QByteArray("ok1abc\r\n");
    QTest::newRow("portable station: base callsign") << "DL/W1ABC/P" << "" << QByteArray("w1abc\r\n");
    QTest::newRow("plain station in lower case") << "OK1XYZ" << "" << QByteArray("ok1xyz\r\n");
    QTest::newRow("no station callsign") << "" << "" << QByteArray("\r\n");
}

void TestDxClusterLogin::userName()
{
    QFETCH(QString, station);
    QFETCH(QString, user);
    QFETCH(QByteArray, sent);

    // Set before the panel is made, so the panel sees this station.
    useStation(station);
    connectPanel(user);
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("\r\n"));
    QCOMPARE(m_server->received(), sent);
}

// ---- Passwords

void TestDxClusterLogin::storedPasswordSentWithoutDialog()
{
    // A stored password for the station's user, which the panel should send at the password prompt
    // without asking.
    QCOMPARE(CredentialStore::instance()->savePassword(key(), QStringLiteral("w1abc"), QStringLiteral("s3cret")), 0);
    connectPanel(QString());
    auto *servers = child<QComboBox>(*m_widget, "serverSelect");
    // No login mark on the server's item until a password has been sent.
    QVERIFY(servers->itemIcon(servers->currentIndex()).isNull());
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    QVERIFY(m_server->send("password: "));
    QVERIFY(m_server->waitForReceived("s3cret\r\n"));
    // The bytes arrive in order, user name first, with nothing in between.
    QCOMPARE(m_server->received(), QByteArray("w1abc\r\ns3cret\r\n"));
    QCOMPARE(m_widget->loginState(), 4);
    // The stored password meant no dialog at all.
    QCOMPARE(m_answerer->answered().size(), 0);
    QVERIFY(!servers->itemIcon(servers->currentIndex()).isNull());

    // Every disconnect clears the mark, also one that retries.
    m_widget->setReconnectInterval(60000);
    m_server->closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 0, 10000);
    // Every item is checked, not only the current one.
    for (int i = 0; i < servers->count(); ++i)
        QVERIFY(servers->itemIcon(i).isNull());
}

void TestDxClusterLogin::askedPasswordRemembered_data()
{
    QTest::addColumn<bool>("remember");
    QTest::newRow("remembered") << true;
    QTest::newRow("not remembered") << false;
}

void TestDxClusterLogin::askedPasswordRemembered()
{
    QFETCH(bool, remember);

    QString text;
    // Runs when the password dialog opens. It keeps the explanation text for the checks below,
    // types a password, confirms the remember box starts ticked, then sets that box as the row
    // asks before accepting.
    m_answerer->setDialogHandler([&](QDialog *dialog) {
        text = dialog->findChild<QLabel *>(QStringLiteral("comment"))->text();
        dialog->findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"))->setText(QStringLiteral("typed"));
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("rememberCheckBox"))->isChecked());
        dialog->findChild<QCheckBox *>(QStringLiteral("rememberCheckBox"))->setChecked(remember);
        dialog->accept();
    });
    connectPanel(QString());
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    // A capital 'P' still counts as a password prompt.
    QVERIFY(m_server->send("Password: "));
    QVERIFY(m_server->waitForReceived("typed\r\n"));
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("DX Cluster Password"));
    // The dialog text warns about the unsecured channel and names the server's host and port,
    // ending in the user name.
    QVERIFY2(text.contains(QLatin1String("The password can be sent via an unsecured channel")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("127.0.0.1:%1").arg(m_server->port())), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String("w1abc")), qPrintable(text));
    // Only a ticked remember box stores the typed password; otherwise the store holds nothing for
    // the user and returns an empty string.
    QCOMPARE(CredentialStore::instance()->getPassword(key(), QStringLiteral("w1abc")),
             remember ? QStringLiteral("typed") : QString());
}

void TestDxClusterLogin::rejectedPasswordForgotten()
{
    // An old password is stored so that it is sent, then refused by the server's reply.
    QCOMPARE(CredentialStore::instance()->savePassword(key(), QStringLiteral("w1abc"), QStringLiteral("old")), 0);
    connectPanel(QString());
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    QVERIFY(m_server->send("password: "));
    QVERIFY(m_server->waitForReceived("old\r\n"));
    QVERIFY(m_server->send("Sorry, wrong password\r\n"));
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("DX Cluster Password"));
    // The refusal is reported in a box titled like the password dialog. The state stays at 4 and
    // the stored password is deleted, so the next login asks again.
    QCOMPARE(m_answerer->answered().at(0).text, QStringLiteral("Invalid Password"));
    QCOMPARE(m_widget->loginState(), 4);
    QCOMPARE(CredentialStore::instance()->getPassword(key(), QStringLiteral("w1abc")), QString());
}

void TestDxClusterLogin::cancelledDialogDisconnects()
{
    // Cancels the password dialog.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    connectPanel(QString());
    // A short retry interval would make any reconnection show well within the half-second wait
    // below.
    m_widget->setReconnectInterval(50);
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    // The prompt and a DX spot arrive in one read, so the checks below show what happens to text
    // after the prompt.
    QVERIFY(m_server->send("password: \r\nDX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\n"));
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 0, 10000);
    QCOMPARE(child<QPushButton>(*m_widget, "connectButton")->text(), QStringLiteral("Connect"));
    // No box, no retry, and the rest of that read was dropped.
    QVERIFY(!m_server->waitForConnections(2, 500));
    QCOMPARE(m_answerer->answered().size(), 1);
    // The only dialog was the password input; no further box followed the cancel.
    QCOMPARE(m_answerer->answered().at(0).className, QStringLiteral("InputPasswordDialog"));
    // The spot from the same read never reached the table, and nothing was sent after the user
    // name.
    QCOMPARE(rows(*m_widget, "dxTableModel"), 0);
    QCOMPARE(m_server->received(), QByteArray("w1abc\r\n"));
}

void TestDxClusterLogin::clusterSoftware_data()
{
    // Each row sends an optional banner before the prompt and one line after the user name, then
    // checks the login state, the cluster type and the command button. The first row's greeting
    // after login gives type 1, and the second row's banner before the prompt gives type 2. 'DX
    // cluster ready' reaches state 5 with type 0 and no commands, and plain text leaves the state
    // at 3.
    QTest::addColumn<QByteArray>("banner");     // before the login prompt
    QTest::addColumn<QByteArray>("afterLogin");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("commands");

    QTest::newRow("DXSpider") << QByteArray() << QByteArray("Hello, this is DXSpider cluster\r\n") << 5 << 1 << true;
    QTest::newRow("CC Cluster on the next line") << QByteArray("Running CC Cluster software\r\n")
                                                 << QByteArray("Welcome\r\n") << 5 << 2 << true;
    QTest::newRow("a DX line completes any login") << QByteArray() << QByteArray("DX cluster ready\r\n") << 5 << 0 << false;
    QTest::newRow("other text keeps waiting") << QByteArray() << QByteArray("Welcome\r\n") << 3 << 0 << false;
}

void TestDxClusterLogin::clusterSoftware()
{
    QFETCH(QByteArray, banner);
    QFETCH(QByteArray, afterLogin);
    QFETCH(int, state);
    QFETCH(int, type);
    QFETCH(bool, commands);

    connectPanel(QString());
    QVERIFY(m_server->send(banner + "login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    // 'END' goes last: once the console ends with it, every earlier line has been handled, so the
    // checks do not race the reading.
    QVERIFY(m_server->send(afterLogin + "END\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).endsWith(QLatin1String("END")), 10000);
    QCOMPARE(m_widget->loginState(), state);
    QCOMPARE(m_widget->clusterType(), type);
    QCOMPARE(child<QToolButton>(*m_widget, "commandButton")->isEnabled(), commands);
    // The second row's banner never shows in the console, not even in the row that sent it.
    QVERIFY(!console(*m_widget).contains(QLatin1String("CC Cluster")));
}

// ---- Server list

void TestDxClusterLogin::typedServerStoredOnceConnected()
{
    // The stored list starts with one other entry, on a port no test server listens on.
    QVERIFY(LogParam::setDXCServerList({QStringLiteral("127.0.0.1:1")}));
    m_widget = std::make_unique<DxWidget>();
    auto *servers = child<QComboBox>(*m_widget, "serverSelect");
    QCOMPARE(servers->count(), 1);

    // A server string as typed into the combo, with a user part.
    const QString typed = m_server->address(QStringLiteral("OK1ABC"));
    connectTo(*m_widget, typed);
    // Typing alone stores nothing.
    QCOMPARE(LogParam::getDXCServerList(), QStringList({"127.0.0.1:1"}));   // not before it is connected
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    // Once connected, the typed text becomes the first item, the current one, the head of the
    // stored list and the last server.
    QCOMPARE(servers->itemText(0), typed);
    QCOMPARE(servers->currentIndex(), 0);
    QCOMPARE(LogParam::getDXCServerList(), QStringList({typed, "127.0.0.1:1"}));
    QCOMPARE(LogParam::getDXCLastServer(), typed);
    // Becoming an item is no choice of another server: the connection stays as it is.
    QVERIFY(m_server->send("hello\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(console(*m_widget), QStringLiteral("hello"), 10000);
    QVERIFY(!m_server->waitForConnections(2, 500));
    QCOMPARE(m_widget->loginState(), 2);

    // Again: no second entry. A variant in other letters is a server of its own.
    m_widget->toggleConnect();
    connectTo(*m_widget, typed);
    QVERIFY(m_server->waitForConnections(2));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    QCOMPARE(servers->count(), 2);
    const QString variant = m_server->address(QStringLiteral("ok1abc"));
    m_widget->toggleConnect();
    connectTo(*m_widget, variant);
    QVERIFY(m_server->waitForConnections(3));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    QCOMPARE(LogParam::getDXCServerList(), QStringList({variant, typed, "127.0.0.1:1"}));

    // A text that is no server is refused with its box.
    m_widget->toggleConnect();
    // Text that is not a server address is refused with a box, and the panel stays disconnected.
    connectTo(*m_widget, QStringLiteral("no server"));
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("DXC Server Name Error"));
    QCOMPARE(m_widget->loginState(), 0);
}

void TestDxClusterLogin::controlDeleteRemovesServer()
{
    // A second server on its own port, listed after the first.
    ClusterServer second;
    QVERIFY(second.listen());
    QVERIFY(LogParam::setDXCServerList({m_server->address(), second.address()}));
    // A password for the first server, which the removal must also delete.
    QCOMPARE(CredentialStore::instance()->savePassword(key(), QStringLiteral("w1abc"), QStringLiteral("gone")), 0);
    connectPanel(QString());
    auto *servers = child<QComboBox>(*m_widget, "serverSelect");
    QCOMPARE(servers->currentText(), m_server->address());

    // Ctrl+Delete on the combo removes the current item and makes the next one current. The stored
    // list loses the entry, and its password goes too.
    QTest::keyClick(servers, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(servers->count(), 1);
    QCOMPARE(servers->currentText(), second.address());
    QCOMPARE(LogParam::getDXCServerList(), QStringList({second.address()}));
    QCOMPARE(CredentialStore::instance()->getPassword(key(), QStringLiteral("w1abc")), QString());
    // Connected, so the panel goes on with the server that became current.
    QVERIFY(second.waitForConnections(1));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    // The panel goes before 'second' leaves scope at the end of the function, so it never holds a
    // link to a destroyed server.
    m_widget.reset();
}

void TestDxClusterLogin::plainDeleteNotHandled()
{
    // Two entries, so any removal would be visible.
    QVERIFY(LogParam::setDXCServerList({m_server->address(), QStringLiteral("127.0.0.1:1")}));
    m_widget = std::make_unique<DxWidget>();
    auto *servers = child<QComboBox>(*m_widget, "serverSelect");
    // Focus on the combo so the key presses reach it.
    servers->setFocus();
    // Only Ctrl+Delete removes: plain Delete, Ctrl+Shift+Delete and Ctrl+Backspace leave the items
    // and the stored list as they were.
    QTest::keyClick(servers, Qt::Key_Delete);
    QTest::keyClick(servers, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(servers, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(servers->count(), 2);
    QCOMPARE(LogParam::getDXCServerList(), QStringList({m_server->address(), "127.0.0.1:1"}));
}

void TestDxClusterLogin::connectOnStartup()
{
    // A second server, later stored as the last server, so the two startup choices can be told
    // apart.
    ClusterServer last;
    QVERIFY(last.listen());
    QVERIFY(LogParam::setDXCServerList({m_server->address(), last.address()}));
    m_widget = std::make_unique<DxWidget>();
    auto *startup = child<QAction>(*m_widget, "actionConnectOnStartup");
    // init() turned connect on startup off, so the new panel starts unticked and unconnected.
    QVERIFY(!startup->isChecked());
    QCOMPARE(m_server->connections(), 0);

    // Ticked while disconnected: connects at once, to the current item.
    startup->trigger();
    QVERIFY(LogParam::getDXCAutoconnect());
    QVERIFY(m_server->waitForConnections(1));
    // Destroying the panel ends that connection before the next panel starts.
    m_widget.reset();

    // The next start connects to the last server.
    QVERIFY(LogParam::setDXCLastServer(last.address()));
    // The stored flag ticks the action on the new panel. That panel connects to the stored last
    // server, not the first item, and makes it current.
    m_widget = std::make_unique<DxWidget>();
    QVERIFY(child<QAction>(*m_widget, "actionConnectOnStartup")->isChecked());
    QVERIFY(last.waitForConnections(1));
    QCOMPARE(child<QComboBox>(*m_widget, "serverSelect")->currentText(), last.address());
    m_widget.reset();
    QVERIFY(LogParam::setDXCAutoconnect(false));
}

void TestDxClusterLogin::secretsOfAPortableStation()
{
    // Types a password without touching the remember box, which starts ticked, so the password is
    // stored.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"))->setText(QStringLiteral("portable"));
        dialog->accept();
    });
    connectPanel(QString());
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("w1abc\r\n"));
    QVERIFY(m_server->send("password: "));
    QVERIFY(m_server->waitForReceived("portable\r\n"));

    // Stored, listed and cleared under the one user the login used.
    QCOMPARE(CredentialStore::instance()->getPassword(key(), QStringLiteral("w1abc")), QStringLiteral("portable"));
    // The registry holds exactly one entry for this server, under 'w1abc', so none under the full
    // portable callsign.
    QCOMPARE(registeredClusterSecrets(m_server->port()), QStringList({key() + QStringLiteral("/w1abc")}));
    // Forget Password deletes the stored password and takes the login mark off the current item.
    child<QAction>(*m_widget, "actionForgetPassword")->trigger();
    QCOMPARE(CredentialStore::instance()->getPassword(key(), QStringLiteral("w1abc")), QString());
    auto *servers = child<QComboBox>(*m_widget, "serverSelect");
    QVERIFY(servers->itemIcon(servers->currentIndex()).isNull());
}

QTEST_MAIN(TestDxClusterLogin)

#include "tst_dxclusterlogin.moc"
