// The chat dock's tabs with the password in a real Secret Service and rooms on a scripted chat
// server: the connect flow and the stored room, badges of background rooms, the user list that
// goes to the online map, rooms closed by the server, dragged tabs, teardown, and a screenshot
// of the dock with bubbles, users and a badge.

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

#include "chatserver.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "service/vhcchat/chathighlightrule.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/chatwidget.h"
#include "ui/newcontactwidget.h"
#include "ui/vhcchatwidget.h"

namespace {

// The login name the scripted server expects; connectRoom logs every room in with it and the
// password below.
const QString user = QStringLiteral("ok1abc");
const QByteArray password = "s3cr3t-pw";
// The room's user list as the server sends it: callsign, locator, comment. The dock reports three
// users from it, including the line whose locator is "XX".
const QList<QByteArray> roomUsers = {"OK1AAA JN79AA Hi there", "DL1ABC JO62QM station", "G4XYZ XX no locator"};

// Finds the dock's tab widget by object name: index 0 is the connect tab, named "New", and room
// tabs follow in the order they were opened.
QTabWidget *tabsOf(const ChatWidget &chat)
{
    return FormTestSetup::child<QTabWidget>(chat, "chatTabWidget");
}

// The badge of a tab: its text and object name, or "none".
QString badgeOf(const ChatWidget &chat, int index)
{
    // The badge is a QLabel set as the tab's left-side button, so it belongs to the tab rather
    // than to an index. Its object name gives the kind, chatUnread or chatValuableMsg once a
    // highlighted line came, and its text reads valuable/unread: one highlighted line among four
    // unread gives "chatValuableMsg 1/4".
    auto *label = qobject_cast<QLabel *>(tabsOf(chat)->tabBar()->tabButton(index, QTabBar::LeftSide));
    return label ? label->objectName() + QLatin1Char(' ') + label->text() : QStringLiteral("none");
}

} // namespace

// Each slot runs against a fresh scripted server made in init; the database, the dialog answerer
// and the log recorder live for the whole run.
class TestChatWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingCredentials_data();
    void missingCredentials();
    void connectOpensTheChosenRoom();
    void badgesCountBackgroundRooms();
    void userListOfTheRoomInFront();
    void roomClosedByTheServer();
    void draggedTabsKeepTheirCounts();
    void teardownClosesNoTab();
    void callsignGoesToTheRoomInFront();
    void broadcastsReachEveryRoom();
    void screenshotOfTheDock();

private:
    // Connects the chat to the room at combo index; the room panel once its users are listed.
    VHCChatWidget *connectRoom(ChatWidget &chat, int comboIndex);
    // Writes one chat line as the server delivers it: the time "1201Z", then SENDER>TEXT and CRLF.
    // It goes to the server's newest connection, so tests with two rooms reach the second one.
    bool sendLine(const QByteArray &sender, const QByteArray &text);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ChatServer> m_server;
    // Answers message boxes shown during a test and keeps their title and text for checks.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Collects debug output so that cleanup can search it for the password.
    std::unique_ptr<LogRecorder> m_log;
};

void TestChatWidget::initTestCase()
{
    m_log = std::make_unique<LogRecorder>();
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestChatWidget::init()
{
    // Each test starts from an empty log with the home station, no highlight rules and stored
    // credentials that read back unchanged, so a missing credential can only come from
    // missingCredentials.
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM chat_highlight_rules")));
    QVERIFY(VHCChat::saveUsernamePassword(user, QString::fromLatin1(password)));
    QCOMPARE(VHCChat::getPasswd(), QString::fromLatin1(password));
    // A new server for each test, on its own port; the client finds it through the host and port
    // stored in LogParam.
    m_server = std::make_unique<ChatServer>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    QVERIFY(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
    QVERIFY(LogParam::setVHCChatPort(m_server->port()));
    // Message boxes are answered with Ok, and earlier answers are dropped, so waitForAnswered(1)
    // sees only this test's box.
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    m_log->clear();
}

void TestChatWidget::cleanup()
{
    // Closing the server ends every room's connection before the log is searched, so traces of
    // that teardown are included in the check.
    m_server.reset();
    // Rooms get the password from the panel: it never reaches the debug log.
    QVERIFY(m_log->showing(QString::fromLatin1(password)).isEmpty());
}

VHCChatWidget *TestChatWidget::connectRoom(ChatWidget &chat, int comboIndex)
{
    // The combo index counts from 0 and room numbers from 1, so index 4 logs into room 5, which is
    // the line "5" that connectOpensTheChosenRoom waits for. The script must be in place before
    // the click starts the login.
    if (!m_server->playLogin(user, password, comboIndex + 1, roomUsers, "/set qra JN89"))
        return nullptr;
    FormTestSetup::child<QComboBox>(chat, "chatRoomCombo")->setCurrentIndex(comboIndex);
    // A successful click appends exactly one tab, so the new room sits at index before: 1 for the
    // first room and 2 for the second.
    const int before = tabsOf(chat)->count();
    QTest::mouseClick(FormTestSetup::child<QPushButton>(chat, "chatConnectButton"), Qt::LeftButton);
    if (tabsOf(chat)->count() != before + 1)
        return nullptr;
    auto *room = qobject_cast<VHCChatWidget *>(tabsOf(chat)->widget(before));
    if (!room)
        return nullptr;
    // The spy is made after the click, but the users only come after the network login, so the
    // first list is still caught; the wait is at most 5 s.
    QSignalSpy listed(room, &VHCChatWidget::userListUpdated);
    return listed.wait(5000) ? room : nullptr;
}

bool TestChatWidget::sendLine(const QByteArray &sender, const QByteArray &text)
{
    return m_server->send("1201Z " + sender + '>' + text + "\r\n");
}

void TestChatWidget::missingCredentials_data()
{
    // Each row leaves one of the two credentials empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");
    QTest::newRow("no password") << user << QString();
    QTest::newRow("no user name") << QString() << QString::fromLatin1(password);
}

void TestChatWidget::missingCredentials()
{
    QFETCH(QString, name);
    QFETCH(QString, secret);

    QVERIFY(VHCChat::saveUsernamePassword(name, secret));
    // The stored password is also removed from the credential store under the "VHC" service, and
    // the next check confirms that one of the two really reads back empty.
    if (secret.isEmpty())
        CredentialStore::instance()->deletePassword(QStringLiteral("VHC"), name);
    QVERIFY(VHCChat::getUsername().isEmpty() || VHCChat::getPasswd().isEmpty());
    // Room 7 is stored as the last choice. The combo must start there, and the failed connect
    // below, made with index 2, must not overwrite it.
    QVERIFY(LogParam::setChatSelectedRoom(7));

    ChatWidget chat;
    QCOMPARE(FormTestSetup::child<QComboBox>(chat, "chatRoomCombo")->currentIndex(), 7);
    FormTestSetup::child<QComboBox>(chat, "chatRoomCombo")->setCurrentIndex(2);
    QTest::mouseClick(FormTestSetup::child<QPushButton>(chat, "chatConnectButton"), Qt::LeftButton);

    // The client refuses before connecting and shows its warning, and the connect tab stays the
    // only tab.
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Tuvo Warning"));
    QVERIFY(m_answerer->answered().constFirst().text.startsWith(QStringLiteral("VHCNET Chat is not configured properly.")));
    QCOMPARE(tabsOf(chat)->count(), 1);
    QCOMPARE(LogParam::getChatSelectedRoom(), 7);
    // A short wait gives a stray connection time to reach the server before the check that none
    // did.
    QTest::qWait(100);
    QVERIFY(!m_server->isConnected());
}

void TestChatWidget::connectOpensTheChosenRoom()
{
    // Starting from room 0 makes the pick of index 4 a real change that has to be stored.
    QVERIFY(LogParam::setChatSelectedRoom(0));
    {
        ChatWidget chat;
        QTabWidget *tabs = tabsOf(chat);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("New"));
        // The connect tab has no right-side close button, or it is hidden.
        QVERIFY(!tabs->tabBar()->tabButton(0, QTabBar::RightSide)
                || tabs->tabBar()->tabButton(0, QTabBar::RightSide)->isHidden());
        auto *combo = FormTestSetup::child<QComboBox>(chat, "chatRoomCombo");
        QCOMPARE(combo->count(), VHCChat::chatRooms.size());

        QSignalSpy users(&chat, &ChatWidget::userListUpdated);
        VHCChatWidget *room = connectRoom(chat, 4);
        QVERIFY(room);
        // The server received the room number as its own line: combo index 4 is room 5.
        QVERIFY(m_server->waitForLine("5"));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(1), VHCChat::chatRooms.at(4));
        QCOMPARE(LogParam::getChatSelectedRoom(), 4);
        // Brought forward before its users came: an empty list, then the room's list.
        QVERIFY(users.size() >= 2);
        QCOMPARE(users.first().first().value<QList<VHCUsersInfo>>().size(), 0);
        QCOMPARE(users.last().first().value<QList<VHCUsersInfo>>().size(), 3);
    }
    // The next start selects that room again.
    ChatWidget again;
    QCOMPARE(FormTestSetup::child<QComboBox>(again, "chatRoomCombo")->currentIndex(), 4);
}

void TestChatWidget::badgesCountBackgroundRooms()
{
    // Rules are cleared again here so that this one rule is the only thing that can mark a
    // message.
    QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM chat_highlight_rules")));
    chatHighlightRule rule;
    rule.ruleName = QStringLiteral("tropo");
    rule.enabled = true;
    rule.roomId = 0;
    // One condition: the message text contains "tropo". "tropo is up" below matches it; the
    // ordinary lines do not.
    rule.conditions.append({chatHighlightRule::Message, chatHighlightRule::Contains, QStringLiteral("tropo")});
    QVERIFY(rule.save());

    ChatWidget chat;
    VHCChatWidget *room = connectRoom(chat, 1);
    QVERIFY(room);
    room->findChild<QAction *>(QStringLiteral("actionHighlight"))->setChecked(true);
    QTabWidget *tabs = tabsOf(chat);

    // In front: no count.
    QSignalSpy updated(room, &VHCChatWidget::chatUpdated);
    QVERIFY(sendLine("DL1ABC", "in front"));
    // One chatUpdated emission means the single line was handled while the room was in front.
    QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 1, 5000);
    QCOMPARE(badgeOf(chat, 1), QStringLiteral("none"));

    // With the connect tab in front, the room is in the background and starts counting.
    tabs->setCurrentIndex(0);
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(sendLine("DL1ABC", "ordinary " + QByteArray::number(i)));
        // Each line raises unreadMsg by one, to 1, 2 and 3.
        QTRY_COMPARE_WITH_TIMEOUT(room->property("unreadMsg").toInt(), i, 5000);
    }
    QCOMPARE(badgeOf(chat, 1), QStringLiteral("chatUnread 0/3"));
    // The counts live only in the badge; the tab text stays the room's plain name.
    QCOMPARE(tabs->tabText(1), VHCChat::chatRooms.at(1));

    QVERIFY(sendLine("OK1AAA", "tropo is up"));
    QTRY_COMPARE_WITH_TIMEOUT(room->property("unreadMsg").toInt(), 4, 5000);
    // The highlighted line counts in both numbers, unread 4 and valuable 1, and the badge switches
    // its object name.
    QCOMPARE(room->property("valuableMsg").toInt(), 1);
    QCOMPARE(badgeOf(chat, 1), QStringLiteral("chatValuableMsg 1/4"));

    // Forward again: counts and badge go.
    tabs->setCurrentIndex(1);
    QCOMPARE(room->property("unreadMsg").toInt(), 0);
    QCOMPARE(room->property("valuableMsg").toInt(), 0);
    QCOMPARE(badgeOf(chat, 1), QStringLiteral("none"));
}

void TestChatWidget::userListOfTheRoomInFront()
{
    ChatWidget chat;
    VHCChatWidget *room = connectRoom(chat, 1);
    QVERIFY(room);
    QSignalSpy users(&chat, &ChatWidget::userListUpdated);

    // Bringing the connect tab forward emits exactly one list, and it is empty because no room is
    // in front.
    tabsOf(chat)->setCurrentIndex(0);
    QCOMPARE(users.size(), 1);
    QVERIFY(users.takeFirst().first().value<QList<VHCUsersInfo>>().isEmpty());

    // A room in the background sends nothing when its list changes.
    room->updateUserList();
    QCOMPARE(users.size(), 0);

    // Bringing the room forward sends its current list at once, in the server's order.
    tabsOf(chat)->setCurrentIndex(1);
    QCOMPARE(users.size(), 1);
    const QList<VHCUsersInfo> list = users.takeFirst().first().value<QList<VHCUsersInfo>>();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).callsign, QStringLiteral("OK1AAA"));

    // While the room is in front, refreshing it reaches the dock again.
    room->updateUserList();
    QCOMPARE(users.size(), 1);
    QCOMPARE(users.takeFirst().first().value<QList<VHCUsersInfo>>().size(), 3);
}

void TestChatWidget::roomClosedByTheServer()
{
    ChatWidget chat;
    VHCChatWidget *first = connectRoom(chat, 1);
    QVERIFY(first);
    // A QPointer, because the second room's panel is deleted when the server drops it.
    QPointer<VHCChatWidget> second = connectRoom(chat, 2);
    QVERIFY(second);
    QTabWidget *tabs = tabsOf(chat);
    QCOMPARE(tabs->count(), 3);

    // The connect tab in front; the server drops the second room (its newest connection).
    tabs->setCurrentIndex(0);
    m_answerer->clear();
    QVERIFY(m_server->close());
    // The dropped room's tab goes, and the first room's tab becomes current even though the
    // connect tab was in front.
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 2, 5000);
    QCOMPARE(tabs->widget(1), first);
    QCOMPARE(tabs->currentIndex(), 1);
    // The panel itself is deleted, not only taken out of the tab widget.
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 5000);
    // The client reported why.
    QVERIFY(m_answerer->waitForAnswered(1));
    // Compared exactly, including the double space after the colon.
    QCOMPARE(m_answerer->answered().constFirst().text, QStringLiteral("Chat Error:  Host closed the connection"));

    // A close button on a room tab works the same way.
    emit tabs->tabCloseRequested(1);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->currentIndex(), 0);
    // The connect tab stays whatever asks.
    emit tabs->tabCloseRequested(0);
    QCOMPARE(tabs->count(), 1);
}

void TestChatWidget::draggedTabsKeepTheirCounts()
{
    ChatWidget chat;
    VHCChatWidget *first = connectRoom(chat, 1);
    QVERIFY(first);
    VHCChatWidget *second = connectRoom(chat, 2);
    QVERIFY(second);
    QTabWidget *tabs = tabsOf(chat);
    // The first room stays in front; the second room counts.
    tabs->setCurrentIndex(1);

    // The newest connection is the second room's: three lines for it in the background.
    for (int i = 1; i <= 3; ++i)
        QVERIFY(sendLine("DL1ABC", "line " + QByteArray::number(i)));
    QTRY_COMPARE_WITH_TIMEOUT(second->property("unreadMsg").toInt(), 3, 5000);
    // Badge index 2, since the tabs are connect, first, second.
    QCOMPARE(badgeOf(chat, 2), QStringLiteral("chatUnread 0/3"));

    // Moving the tab through the tab bar, as a drag does, puts the second room at index 0 and
    // shifts the others right.
    tabs->tabBar()->moveTab(2, 0);
    QCOMPARE(tabs->widget(0), second);
    QCOMPARE(tabs->tabText(0), VHCChat::chatRooms.at(2));
    // The badge is the tab's button, so it moved with the tab.
    QCOMPARE(badgeOf(chat, 0), QStringLiteral("chatUnread 0/3"));

    // Counting goes on at the new place.
    QVERIFY(sendLine("DL1ABC", "line 4"));
    QTRY_COMPARE_WITH_TIMEOUT(second->property("unreadMsg").toInt(), 4, 5000);
    // The count is found through the room and not through the old index 2, so the badge now at 0
    // shows 4.
    QCOMPARE(badgeOf(chat, 0), QStringLiteral("chatUnread 0/4"));
    QCOMPARE(tabs->tabText(0), VHCChat::chatRooms.at(2));
}

void TestChatWidget::teardownClosesNoTab()
{
    // Held in a unique_ptr so that it can be destroyed at a chosen point with two rooms open.
    auto chat = std::make_unique<ChatWidget>();
    QVERIFY(connectRoom(*chat, 1));
    QVERIFY(connectRoom(*chat, 2));
    m_log->clear();
    chat.reset();
    // Lets deferred deletions and socket closes run before the log is read.
    QCoreApplication::processEvents();
    // No message of this category may appear while the dock and its rooms go away.
    QVERIFY(m_log->matching(QStringLiteral("tuvo.ui.chatwidget.function.parameters")).isEmpty());
    // The server then sees its connections closed.
    QVERIFY(m_server->waitForClosed());
}

void TestChatWidget::callsignGoesToTheRoomInFront()
{
    ChatWidget chat;
    VHCChatWidget *room = connectRoom(chat, 1);
    QVERIFY(room);
    auto *toLabel = FormTestSetup::child<QLabel>(*room, "toLabel");

    // With the connect tab in front, the callsign reaches no room: the room's To label stays empty
    // and hidden.
    tabsOf(chat)->setCurrentIndex(0);
    chat.setChatCallsign(QStringLiteral("DL1ABC"));
    QCOMPARE(toLabel->text(), QString());
    QVERIFY(toLabel->isHidden());

    tabsOf(chat)->setCurrentIndex(1);
    // With the room in front, its To label shows the callsign and its users table selects that
    // user's row.
    chat.setChatCallsign(QStringLiteral("DL1ABC"));
    QCOMPARE(toLabel->text(), QStringLiteral("DL1ABC"));
    auto *table = FormTestSetup::child<QTableView>(*room, "usersTableView");
    QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("DL1ABC"));
}

void TestChatWidget::broadcastsReachEveryRoom()
{
    ChatWidget chat;
    VHCChatWidget *first = connectRoom(chat, 1);
    QVERIFY(first);
    VHCChatWidget *second = connectRoom(chat, 2);
    QVERIFY(second);
    // The spies are made after both connects, so only the reset's emissions are counted.
    QSignalSpy firstListed(first, &VHCChatWidget::userListUpdated);
    QSignalSpy secondListed(second, &VHCChatWidget::userListUpdated);

    // Resetting the dupes recomputes each room's users, in front or not.
    chat.resetDupe();
    QCOMPARE(firstListed.size(), 1);
    QCOMPARE(secondListed.size(), 1);
}

void TestChatWidget::screenshotOfTheDock()
{
    QFile style(QStringLiteral(":/res/stylesheet.css"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    // The application style sheet gives the bubbles and the badge the colours checked below; it is
    // removed at the end so it does not stay set.
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));

    NewContactWidget form;
    ChatWidget chat;
    // The dock is tied to a QSO form, as it is in the program.
    chat.registerContactWidget(&form);
    chat.resize(900, 500);
    chat.show();
    // The dock is shown and exposed so that grab() paints real widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    VHCChatWidget *first = connectRoom(chat, 1);
    QVERIFY(first);
    VHCChatWidget *second = connectRoom(chat, 2);
    QVERIFY(second);
    second->findChild<QAction *>(QStringLiteral("actionHighlight"))->setChecked(true);

    // The second room holds bubbles of each kind; the first one is in front with its own.
    QSignalSpy secondUpdated(second, &VHCChatWidget::chatUpdated);
    // Both lines go to the second room, which is current right after its connect, so they add no
    // unread count, as the next check shows.
    QVERIFY(sendLine("DL1ABC", "hello all, QRV on 144.300"));
    QVERIFY(sendLine("OK1AAA", "ok1abc pse QSY 144.310"));
    QTRY_COMPARE_WITH_TIMEOUT(secondUpdated.size(), 2, 5000);
    QCOMPARE(second->property("unreadMsg").toInt(), 0);
    // The first room comes forward, and its two messages are added directly; the second one names
    // ok1abc.
    tabsOf(chat)->setCurrentIndex(1);
    first->addChatMessage({QStringLiteral("1200"), QStringLiteral("G4XYZ"), QStringLiteral("anyone for EME tonight?")});
    first->addChatMessage({QStringLiteral("1201"), QStringLiteral("DL1ABC"), QStringLiteral("ok1abc sked at 2200?")});
    // The second room is now in the background, so one line gives it a badge.
    QVERIFY(sendLine("DL1ABC", "background line"));
    QTRY_COMPARE_WITH_TIMEOUT(second->property("unreadMsg").toInt(), 1, 5000);
    // Lets the badge and the bubbles repaint before the grab.
    QTest::qWait(100);

    Screenshot shot(QStringLiteral("chat_dock.png"), Screenshot::Keep::Always);
    const QImage image = chat.grab().toImage();
    QVERIFY(shot.save(image));

    // Bubbles of received messages (cyan, green), a badge (orange) and coloured users.
    const auto has = [&image](const QRect &area, const QColor &colour) {
        // Scans every pixel of the area for an exact colour match; the area must be in the grabbed
        // image's coordinates.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
            }
        }
        return false;
    };
    auto *list = FormTestSetup::child<QListView>(*first, "messageListView");
    // Viewport rectangles are mapped into the dock's coordinates, which is where grab() placed
    // them.
    const QRect listArea(list->viewport()->mapTo(&chat, QPoint(0, 0)), list->viewport()->size());
    // Cyan marks the ordinary message, green the one naming ok1abc.
    QVERIFY2(has(listArea, QColor(0x00, 0xff, 0xff)), "no bubble of an ordinary message");
    QVERIFY2(has(listArea, QColor(0x00, 0xff, 0x00)), "no bubble of a message about me");
    const QRect barArea(tabsOf(chat)->tabBar()->mapTo(&chat, QPoint(0, 0)), tabsOf(chat)->tabBar()->size());
    QVERIFY2(has(barArea, QColor(0xff, 0xa5, 0x00)), "no orange badge");

    auto *table = FormTestSetup::child<QTableView>(*first, "usersTableView");
    QVERIFY(table->isVisible());
    QVERIFY(table->width() > 50);
    QCOMPARE(table->model()->rowCount(), 3);
    const QRect userArea(table->viewport()->mapTo(&chat, QPoint(0, 0)), table->viewport()->size());
    const QColor callsignColour = table->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>();
    // The colour has to be opaque to show up unchanged in the pixels.
    QVERIFY(callsignColour.isValid() && callsignColour.alpha() == 255);
    QVERIFY2(has(userArea, callsignColour), "no coloured callsign");
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TestChatWidget)
#include "tst_chatwidget.moc"
