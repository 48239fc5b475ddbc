// The chat room panel fed by its client from a scripted chat server on 127.0.0.1: which
// messages land in which list with which kind under the filters, the partner and the highlight
// rules; the signals the tabs count by; following the bottom; private messages; the user table
// with its delegates and column chooser; Prepare QSO into a real QSO form and Beam from the
// station's locator; the rotator's connect and disconnect; and the error box.

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <memory>

#include "chatserver.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "models/chatmessagemodel.h"
#include "rotator/rotator.h"
#include "service/vhcchat/chathighlightrule.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/newcontactwidget.h"
#include "ui/vhcchatwidget.h"
#include "ui/vhchighlightersettingdialog.h"

namespace {

// Runs each VHCChatWidget test through a real login. openRoom scripts the server's login answers
// for room 2, builds the panel and waits for its first user list. receive makes the server send
// one line, either a room message or the answer to an /info command, then waits for
// VHCChat::chatMsg. Most tests open their own panel and drop it when they return; the rows of
// messageKinds reuse one panel kept in m_kindsRoom, and their stored highlight rule stays between
// rows. Before every test, init sets the chat host and port to the server and makes the
// DialogAnswerer press Ok and accept every dialog, so boxes the panel opens do not block.
const QString user = QStringLiteral("ok1abc");
// Handed to the panel as its password; openRoom gives the same bytes to the server's login script.
const QByteArray password = "s3cr3t-pw";
// Name of the rule messageKinds stores; a row of kind 3 expects exactly this name in the message's
// highlightRules.
const QString ruleName = QStringLiteral("six metres");

// OK1AAA and DL1ABC with locators, G4XYZ with one that is none.
const QList<QByteArray> roomUsers = {"OK1AAA JN79AA Hi there", "DL1ABC JO62QM station", "G4XYZ XX no locator"};

// Bits of a messageKinds row's filters column, each driving one checkable action of the panel;
// rows combine them with |.
enum Filter
{
    AboutMeOnly = 1,
    Suppress = 2,
    Highlight = 4
};

// The model behind the named list view, cast to ChatMessageModel; the cast gives null for a model
// of any other type.
ChatMessageModel *modelOf(const VHCChatWidget &panel, const char *view)
{
    return qobject_cast<ChatMessageModel *>(FormTestSetup::child<QListView>(panel, view)->model());
}

// Searches all descendants of the panel by object name; null when no action has that name.
QAction *action(const VHCChatWidget &panel, const char *name)
{
    return panel.findChild<QAction *>(QString::fromLatin1(name));
}

// The row of a callsign in the user table, -1 when it is not listed.
int userRow(const QTableView *table, const QString &callsign)
{
    // Compares column 0's display text with the callsign exactly, so the match is case sensitive
    // and the first equal row wins.
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 0).data().toString() == callsign)
            return row;
    }
    return -1;
}

// Saves one enabled rule whose single condition is that the message contains the given text, with
// Any as operand; returns what save reports. messageKinds stores it with room id 0 and still sees
// it match in room 2.
bool storeRule(const QString &name, int roomId, const QString &contains)
{
    chatHighlightRule rule;
    rule.ruleName = name;
    rule.enabled = true;
    rule.roomId = roomId;
    rule.ruleOperand = chatHighlightRule::Any;
    rule.conditions.append({chatHighlightRule::Message, chatHighlightRule::Contains, contains});
    return rule.save();
}

} // namespace

// Each private slot is one Qt Test function; init and cleanup run around every one, and a _data
// slot supplies the rows of the test with the same name.
class TestVHCChatWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void messageKinds_data();
    void messageKinds();
    void listsFollowOnlyFromTheBottom();
    void ownLines_data();
    void ownLines();
    void partnerFromAMessageAndReset();
    void userListRefreshKeepsThePartner();
    void userColumns_data();
    void userColumns();
    void columnChooserHidesForThePanelsLife();
    void prepareQSOAndBeam();
    void beamFollowsTheRotator();
    void refusedChatShowsTheError();
    void rulesReloadWhenTheListCloses();

private:
    // A panel in room 2 whose first user list has arrived; null when the login failed.
    std::unique_ptr<VHCChatWidget> openRoom(const NewContactWidget *form = nullptr, quint16 refreshSeconds = 180);
    // The server sends a line of sender; an empty sender is the server's own answer to a command.
    bool receive(VHCChatWidget &panel, const QString &sender, const QString &text);

    // Opened once by initTestCase and held for the whole run.
    std::unique_ptr<TestDatabase> m_db;
    // One server for the whole run: each panel logs in anew, the newest connection gets the lines.
    std::unique_ptr<ChatServer> m_server;
    // Closes the message boxes and dialogs the panel opens; init clears its record and resets its
    // answers before every test.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // The rows of messageKinds share one room, whose filters and partner each row sets.
    std::unique_ptr<VHCChatWidget> m_kindsRoom;
};

// Runs once before all tests: a server that fails to start stops the run with its error text,
// since every init writes that server's port into the chat settings.
void TestVHCChatWidget::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_answerer = std::make_unique<DialogAnswerer>();
    m_server = std::make_unique<ChatServer>();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
}

void TestVHCChatWidget::init()
{
    // Any test other than messageKinds destroys the shared room, so a later messageKinds run opens
    // a fresh one.
    if (qstrcmp(QTest::currentTestFunction(), "messageKinds") != 0)
        m_kindsRoom.reset();
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    LogLocale().setUseMetricFormat(true);
    QVERIFY(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
    QVERIFY(LogParam::setVHCChatPort(m_server->port()));
    // Rules are wiped only while no shared room exists, so the rule stored by the first
    // messageKinds row survives its later rows.
    if (!m_kindsRoom)
        QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM chat_highlight_rules")));
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    // By default every dialog is accepted; tests that inspect a dialog replace this handler.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->accept(); });
}

void TestVHCChatWidget::cleanup()
{
    // The rooms of the test are gone; the server's lines stay for the next one to ignore.
}

// Arms the server's login script for this user and password, room 2, roomUsers and the '/set qra
// JN89' line, then builds the panel. Returns null when scripting fails or no userListUpdated comes
// within five seconds.
std::unique_ptr<VHCChatWidget> TestVHCChatWidget::openRoom(const NewContactWidget *form, quint16 refreshSeconds)
{
    if (!m_server->playLogin(user, password, 2, roomUsers, "/set qra JN89"))
        return nullptr;
    auto panel = std::make_unique<VHCChatWidget>(2, user, QString::fromLatin1(password), form);
    // Before the event loop runs: the first answer already arms the next request with it.
    panel->findChild<VHCChat *>()->setUserListRefreshInterval(refreshSeconds);
    QSignalSpy listed(panel.get(), &VHCChatWidget::userListUpdated);
    // A timeout gives null, which each caller's QVERIFY(panel) reports.
    if (!listed.wait(5000))
        return nullptr;
    return panel;
}

// True once chatMsg arrives; false when the server could not be scripted or five seconds pass.
bool TestVHCChatWidget::receive(VHCChatWidget &panel, const QString &sender, const QString &text)
{
    auto *chat = panel.findChild<VHCChat *>();
    QSignalSpy arrived(chat, &VHCChat::chatMsg);
    // With no sender, the server is told to answer /info with the text and then the room prompt.
    // The panel's chat sends /info, so the text comes back as a line without a sender.
    if (sender.isEmpty()) {
        if (!m_server->on("/info", text.toLatin1() + "\r\n" + ChatServer::prompt(user.toUpper(), VHCChat::chatRooms.at(1))))
            return false;
        chat->sendMessage(QStringLiteral("/info"));
    } else if (!m_server->send("1201Z " + sender.toLatin1() + '>' + text.toLatin1() + "\r\n")) {
        return false;
    }
    // The server's acknowledgement runs the event loop: the message may be in already.
    return !arrived.isEmpty() || arrived.wait(5000);
}

// Each row sets filters and partner, sends one line and names the kind of the added row: 1
// ordinary, 2 about the user or from the partner, 3 highlighted, -1 when no row is added.
void TestVHCChatWidget::messageKinds_data()
{
    QTest::addColumn<int>("filters");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");   // -1: dropped

    // Server lines show even with both filters on: kind 1 plain, 2 when naming the user, 3 when
    // the rule matches.
    const int both = AboutMeOnly | Suppress;
    QTest::newRow("server, both filters") << both << "" << "" << "Maintenance at 2200" << 1;
    QTest::newRow("server naming me, both filters") << both << "" << "" << "OK1ABC please check" << 2;
    QTest::newRow("server highlighted, both filters") << (both | Highlight) << "" << "" << "QRV 6m soon" << 3;
    QTest::newRow("ordinary, no filter") << 0 << "" << "DL1ABC" << "hello all" << 1;
    QTest::newRow("about me only drops others") << int(AboutMeOnly) << "" << "DL1ABC" << "hello all" << -1;
    // The user's callsign is matched in any case, as 'ok1abc' and 'Ok1AbC' both give 2 for user
    // ok1abc.
    QTest::newRow("about me only, name in lower case") << int(AboutMeOnly) << "" << "DL1ABC" << "hi ok1abc" << 2;
    QTest::newRow("name without filters") << 0 << "" << "DL1ABC" << "hi Ok1AbC" << 2;
    QTest::newRow("about me only keeps highlighted") << (AboutMeOnly | Highlight) << "" << "DL1ABC" << "QRV 6m" << 3;
    QTest::newRow("about me only keeps the partner") << int(AboutMeOnly) << "DL1ABC" << "DL1ABC" << "hello" << 2;
    // A text beginning with a blank and a parenthesised callsign counts as user to user. Suppress
    // drops it even when it names the user, yet a highlight or the partner keeps it.
    QTest::newRow("suppress drops user to user") << int(Suppress) << "" << "DL1ABC" << " (OK1AAA) hi" << -1;
    QTest::newRow("suppress drops user to user naming me") << int(Suppress) << "" << "DL1ABC" << " (OK1ABC) hi ok1abc" << -1;
    QTest::newRow("suppress keeps highlighted") << (Suppress | Highlight) << "" << "DL1ABC" << " (OK1AAA) QRV 6m" << 3;
    QTest::newRow("suppress keeps the partner") << int(Suppress) << "DL1ABC" << "DL1ABC" << " (OK1AAA) hi" << 2;
    QTest::newRow("user to user without the filter") << 0 << "" << "DL1ABC" << " (OK1AAA) hi" << 1;
    // Without the leading blank the same text is ordinary, so Suppress keeps it.
    QTest::newRow("no blank before the parenthesis") << int(Suppress) << "" << "DL1ABC" << "(OK1AAA) hi" << 1;
    QTest::newRow("highlight off evaluates no rule") << 0 << "" << "DL1ABC" << "QRV 6m" << 1;
    QTest::newRow("highlighted naming me is 3") << int(Highlight) << "" << "DL1ABC" << "QRV 6m ok1abc" << 3;
    // The partner must match the start of the sender case sensitively: 'DL1AB' and a sender with a
    // name after the callsign match, but 'dl1abc' and the suffix '1ABC' do not.
    QTest::newRow("partner is a prefix") << int(AboutMeOnly) << "DL1AB" << "DL1ABC" << "hello" << 2;
    QTest::newRow("partner with a name") << int(AboutMeOnly) << "DL1ABC" << "DL1ABC Peter" << "hello" << 2;
    QTest::newRow("partner in lower case") << int(AboutMeOnly) << "dl1abc" << "DL1ABC" << "hello" << -1;
    QTest::newRow("partner is not a suffix") << int(AboutMeOnly) << "1ABC" << "DL1ABC" << "hello" << -1;
    // Empty text is dropped in every case, even from the partner.
    QTest::newRow("empty text") << 0 << "" << "DL1ABC" << "" << -1;
    QTest::newRow("empty text from the partner") << 0 << "DL1ABC" << "DL1ABC" << "" << -1;
}

void TestVHCChatWidget::messageKinds()
{
    QFETCH(int, filters);
    QFETCH(QString, partner);
    QFETCH(QString, sender);
    QFETCH(QString, text);
    QFETCH(int, kind);

    // The first row stores a rule matching 'QRV 6m' and opens the shared room; later rows reuse
    // both.
    if (!m_kindsRoom) {
        QVERIFY(storeRule(ruleName, 0, QStringLiteral("QRV 6m")));
        m_kindsRoom = openRoom();
    }
    QVERIFY(m_kindsRoom);
    std::unique_ptr<VHCChatWidget> &panel = m_kindsRoom;
    action(*panel, "actionShowAboutMeOnly")->setChecked(filters & AboutMeOnly);
    action(*panel, "actionSuppressUser2User")->setChecked(filters & Suppress);
    action(*panel, "actionHighlight")->setChecked(filters & Highlight);
    panel->setPrivateChatCallsign(partner);   // an empty one resets

    ChatMessageModel *messages = modelOf(*panel, "messageListView");
    ChatMessageModel *valuable = modelOf(*panel, "valuableMessageListView");
    // Counts are taken before the line, since the shared room keeps the rows of earlier rows.
    const int messagesBefore = messages->rowCount();
    const int valuableBefore = valuable->rowCount();
    // rowContext owns both connections, so they are cut when this row ends and do not pile up on
    // the shared panel.
    QObject rowContext;
    QStringList signalled;
    // The lambdas record the order of the signals. A failing QCOMPARE inside returns only from the
    // lambda, but the test still fails.
    connect(panel.get(), &VHCChatWidget::chatUpdated, &rowContext, [&signalled, &panel](QWidget *widget) {
        QCOMPARE(widget, panel.get());
        signalled << QStringLiteral("chat");
    });
    connect(panel.get(), &VHCChatWidget::valuableMessageUpdated, &rowContext, [&signalled, &panel](QWidget *widget) {
        QCOMPARE(widget, panel.get());
        signalled << QStringLiteral("valuable");
    });

    QVERIFY(receive(*panel, sender, text));

    // A dropped line adds to neither list and emits neither signal.
    if (kind < 0) {
        QCOMPARE(messages->rowCount(), messagesBefore);
        QCOMPARE(valuable->rowCount(), valuableBefore);
        QVERIFY(signalled.isEmpty());
        return;
    }
    // Kinds 2 and 3 are copied to the valuable list as well.
    const bool isValuable = kind >= 2;
    QCOMPARE(messages->rowCount(), messagesBefore + 1);
    QCOMPARE(valuable->rowCount(), valuableBefore + (isValuable ? 1 : 0));
    const QModelIndex last = messages->index(messages->rowCount() - 1);
    QCOMPARE(last.data(Qt::UserRole).toInt(), kind);
    const VHCChatMsg shown = messages->getMessage(last);
    QCOMPARE(shown.message, text);
    // Only a kind 3 row lists the rule name; every other row lists no rule.
    QCOMPARE(shown.highlightRules, kind == 3 ? QStringList{ruleName} : QStringList());
    if (isValuable) {
        const QModelIndex copy = valuable->index(valuable->rowCount() - 1);
        QCOMPARE(copy.data(Qt::UserRole).toInt(), kind);
        QCOMPARE(valuable->getMessage(copy).message, text);
    }
    // valuableMessageUpdated must come before chatUpdated.
    const QStringList expected = isValuable ? QStringList{"valuable", "chat"} : QStringList{"chat"};
    QCOMPARE(signalled, expected);
}

// The panel is shown at a fixed size so that, after 40 lines, the list has a real height and its
// scroll bar a maximum above zero.
void TestVHCChatWidget::listsFollowOnlyFromTheBottom()
{
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    panel->resize(500, 400);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    auto *list = FormTestSetup::child<QListView>(*panel, "messageListView");
    QScrollBar *bar = list->verticalScrollBar();

    VHCChatMsg msg;
    msg.sender = QStringLiteral("DL1ABC");
    for (int i = 0; i < 40; ++i) {
        msg.message = QStringLiteral("line %1 of a busy evening").arg(i);
        panel->addChatMessage(msg);
        // While at the bottom, each added line scrolls to the new maximum at once.
        QCOMPARE(bar->value(), bar->maximum());
    }
    QVERIFY(bar->maximum() > 0);

    // Scrolled up: new lines leave the view where it is, at several heights.
    for (int position : {0, 1, bar->maximum() / 2, bar->maximum() - 1}) {
        bar->setValue(position);
        msg.message = QStringLiteral("while reading back");
        panel->addChatMessage(msg);
        // processEvents lets any queued scrolling run before the check.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), position);
        QVERIFY(bar->maximum() > position);
    }
    // Back at the bottom it follows again.
    bar->setValue(bar->maximum());
    panel->addChatMessage(msg);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
}

// shown is the text of the own row and sent the line the server must get. With a partner, 'hi
// Peter' is sent as '/cq DL1ABC hi Peter' and shown as '(DL1ABC) hi Peter'.
void TestVHCChatWidget::ownLines_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // empty: no row
    QTest::addColumn<QByteArray>("sent");  // empty: nothing sent

    QTest::newRow("to the room") << "" << "hello all" << "hello all" << QByteArray("hello all");
    QTest::newRow("a command") << "" << "/wx" << "/wx" << QByteArray("/wx");
    QTest::newRow("to the partner") << "DL1ABC" << "hi Peter" << "(DL1ABC) hi Peter" << QByteArray("/cq DL1ABC hi Peter");
    // Empty and blank-only lines add nothing and send nothing, with or without a partner.
    QTest::newRow("empty line") << "" << "" << "" << QByteArray();
    QTest::newRow("blanks only") << "" << "   " << "" << QByteArray();
    QTest::newRow("blanks only to the partner") << "DL1ABC" << "  " << "" << QByteArray();
}

void TestVHCChatWidget::ownLines()
{
    QFETCH(QString, partner);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, sent);

    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    if (!partner.isEmpty())
        panel->setPrivateChatCallsign(partner);
    ChatMessageModel *messages = modelOf(*panel, "messageListView");
    ChatMessageModel *valuable = modelOf(*panel, "valuableMessageListView");
    const int messagesBefore = messages->rowCount();
    const int valuableBefore = valuable->rowCount();
    // received() grows with each line the server gets, so its size here shows afterwards whether
    // anything was sent.
    const int receivedBefore = m_server->received().size();
    QSignalSpy chatUpdated(panel.get(), &VHCChatWidget::chatUpdated);
    QSignalSpy valuableUpdated(panel.get(), &VHCChatWidget::valuableMessageUpdated);

    auto *line = FormTestSetup::child<QLineEdit>(*panel, "msgLineEdit");
    line->setText(typed);
    QTest::keyClick(line, Qt::Key_Return);

    if (shown.isEmpty()) {
        QCOMPARE(messages->rowCount(), messagesBefore);
        QCOMPARE(valuable->rowCount(), valuableBefore);
        // The pause gives a line time to reach the server before the count is compared.
        QTest::qWait(100);
        QCOMPARE(m_server->received().size(), receivedBefore);
    } else {
        // An own line goes to both lists as kind 0, with 'You' as sender.
        for (ChatMessageModel *model : {messages, valuable}) {
            const QModelIndex last = model->index(model->rowCount() - 1);
            QCOMPARE(last.data(Qt::UserRole).toInt(), 0);
            QCOMPARE(model->getMessage(last).message, shown);
            QCOMPARE(model->getMessage(last).sender, QStringLiteral("You"));
        }
        QCOMPARE(messages->rowCount(), messagesBefore + 1);
        QCOMPARE(valuable->rowCount(), valuableBefore + 1);
        QVERIFY(m_server->waitForLine(sent));
        // The line edit is cleared once the line has gone out.
        QCOMPARE(line->text(), QString());
    }
    // Own lines emit neither signal, in every row.
    QCOMPARE(chatUpdated.size(), 0);
    QCOMPARE(valuableUpdated.size(), 0);
}

void TestVHCChatWidget::partnerFromAMessageAndReset()
{
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    auto *toLabel = FormTestSetup::child<QLabel>(*panel, "toLabel");
    auto *reset = FormTestSetup::child<QPushButton>(*panel, "resetButton");
    auto *table = FormTestSetup::child<QTableView>(*panel, "usersTableView");
    auto *list = FormTestSetup::child<QListView>(*panel, "messageListView");
    auto *line = FormTestSetup::child<QLineEdit>(*panel, "msgLineEdit");
    QVERIFY(toLabel->isHidden() && reset->isHidden());

    // A callsign followed by a name; the double click must take only the callsign as partner.
    QVERIFY(receive(*panel, QStringLiteral("DL1ABC Peter"), QStringLiteral("anyone on 2m?")));
    const QModelIndex message = list->model()->index(list->model()->rowCount() - 1, 0);
    line->setText(QStringLiteral("half typed"));
    // The signal is emitted directly, so the view need not be shown.
    emit list->doubleClicked(message);

    QCOMPARE(toLabel->text(), QStringLiteral("DL1ABC"));
    QVERIFY(!toLabel->isHidden() && !reset->isHidden());
    // Choosing a partner makes the partner's row current in the user table and keeps the typed
    // text.
    QCOMPARE(table->currentIndex().row(), userRow(table, QStringLiteral("DL1ABC")));
    QCOMPARE(line->text(), QStringLiteral("half typed"));

    // A double click on a user row chooses that user.
    emit table->doubleClicked(table->model()->index(userRow(table, QStringLiteral("OK1AAA")), 3));
    QCOMPARE(toLabel->text(), QStringLiteral("OK1AAA"));

    // A selected row lets the check below show that reset also clears the selection, besides the
    // partner and the line.
    table->selectRow(userRow(table, QStringLiteral("OK1AAA")));
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(toLabel->text(), QString());
    QVERIFY(toLabel->isHidden() && reset->isHidden());
    QCOMPARE(line->text(), QString());
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());

    // A message of the server has no sender: it resets the partner too.
    panel->setPrivateChatCallsign(QStringLiteral("G4XYZ"));
    QVERIFY(receive(*panel, QString(), QStringLiteral("Maintenance at 2200")));
    emit list->doubleClicked(list->model()->index(list->model()->rowCount() - 1, 0));
    QVERIFY(toLabel->isHidden());
}

void TestVHCChatWidget::userListRefreshKeepsThePartner()
{
    // A one-second refresh lets a second user list arrive within the five-second wait.
    std::unique_ptr<VHCChatWidget> panel = openRoom(nullptr, 1);
    QVERIFY(panel);
    auto *table = FormTestSetup::child<QTableView>(*panel, "usersTableView");
    panel->setPrivateChatCallsign(QStringLiteral("DL1ABC"));
    QCOMPARE(table->currentIndex().row(), userRow(table, QStringLiteral("DL1ABC")));

    QSignalSpy listed(panel.get(), &VHCChatWidget::userListUpdated);
    QVERIFY(listed.wait(5000));
    // The signal carries the panel as a QWidget pointer.
    QCOMPARE(listed.first().first().value<QWidget *>(), panel.get());
    QVERIFY(table->currentIndex().isValid());
    QCOMPARE(table->currentIndex().row(), userRow(table, QStringLiteral("DL1ABC")));

    // The partner has left: no row is current.
    QVERIFY(m_server->on("/sh us", "OK1AAA JN79AA Hi there\r\n" + ChatServer::prompt(user.toUpper(), VHCChat::chatRooms.at(1))));
    // Polls until a refresh with the new answer has removed the row.
    QTRY_VERIFY_WITH_TIMEOUT(userRow(table, QStringLiteral("DL1ABC")) < 0, 5000);
    QVERIFY(!table->currentIndex().isValid());
}

void TestVHCChatWidget::userColumns_data()
{
    QTest::addColumn<bool>("metric");
    QTest::newRow("km") << true;
    QTest::newRow("miles") << false;
}

void TestVHCChatWidget::userColumns()
{
    QFETCH(bool, metric);
    // Set before the panel opens.
    LogLocale().setUseMetricFormat(metric);

    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    auto *table = FormTestSetup::child<QTableView>(*panel, "usersTableView");
    // Formats a cell through its column's delegate, as the table shows it. A column without a
    // styled delegate gives '<no delegate>', so the comparison fails.
    const auto cell = [table](const QString &callsign, int column) {
        const QModelIndex index = table->model()->index(userRow(table, callsign), column);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegateForColumn(column));
        return delegate ? delegate->displayText(index.data(), QLocale()) : QStringLiteral("<no delegate>");
    };

    double km = 0;
    double bearing = 0;
    // Expected texts use the same Gridsquare computation, from JN89 to DL1ABC's JO62QM. Miles are
    // km times 0.621371 with one decimal; the bearing is rounded and followed by ' °'.
    QVERIFY(Gridsquare(QStringLiteral("JN89")).distanceTo(Gridsquare(QStringLiteral("JO62QM")), km));
    QVERIFY(Gridsquare(QStringLiteral("JN89")).bearingTo(Gridsquare(QStringLiteral("JO62QM")), bearing));
    const QString distance = metric ? QString::number(km, 'f', 1) + QStringLiteral(" km")
                                    : QString::number(km * 0.621371, 'f', 1) + QStringLiteral(" miles");
    QCOMPARE(cell(QStringLiteral("DL1ABC"), 2), distance);
    QCOMPARE(cell(QStringLiteral("DL1ABC"), 3), QString::number(qRound(bearing)) + QStringLiteral(" \u00B0"));
    // G4XYZ's 'XX' is no locator, so both its cells are empty.
    QCOMPARE(cell(QStringLiteral("G4XYZ"), 2), QString());
    QCOMPARE(cell(QStringLiteral("G4XYZ"), 3), QString());

    // Sorted by callsign at first.
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("DL1ABC"));
    QCOMPARE(table->model()->index(2, 0).data().toString(), QStringLiteral("OK1AAA"));
    // Back to metric for later tests; init sets it too.
    LogLocale().setUseMetricFormat(true);
}

void TestVHCChatWidget::columnChooserHidesForThePanelsLife()
{
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    auto *table = FormTestSetup::child<QTableView>(*panel, "usersTableView");
    // The header text of column 4 is also the text of its check box in the chooser.
    const QString commentHeader = table->model()->headerData(4, Qt::Horizontal).toString();
    QVERIFY(!commentHeader.isEmpty());

    int boxes = 0;
    // Counts the chooser's check boxes and clicks the one for column 4, which turns it off since
    // the column is shown, then accepts.
    m_answerer->setDialogHandler([&boxes, &commentHeader](QDialog *dialog) {
        const QList<QCheckBox *> checks = dialog->findChildren<QCheckBox *>();
        boxes = int(checks.size());
        for (QCheckBox *box : checks) {
            if (box->text() == commentHeader)
                box->click();
        }
        dialog->accept();
    });
    QVERIFY(!table->isColumnHidden(4));
    action(*panel, "actionDisplayedColumns")->trigger();
    // One box for each of the five columns.
    QCOMPARE(boxes, 5);
    QVERIFY(table->isColumnHidden(4));
    QVERIFY(!table->isColumnHidden(3));

    // A new user list keeps the choice; another panel starts with every column.
    panel->updateUserList();
    QVERIFY(table->isColumnHidden(4));
    // The first panel is destroyed before the second logs in.
    panel.reset();
    std::unique_ptr<VHCChatWidget> other = openRoom();
    QVERIFY(other);
    QVERIFY(!FormTestSetup::child<QTableView>(*other, "usersTableView")->isColumnHidden(4));
}

void TestVHCChatWidget::prepareQSOAndBeam()
{
    NewContactWidget form;
    std::unique_ptr<VHCChatWidget> panel = openRoom(&form);
    QVERIFY(panel);
    // prepareQSOInfo is wired to the form here, so the form's callsign and grid edits show what
    // was sent.
    connect(panel.get(), &VHCChatWidget::prepareQSOInfo, &form, &NewContactWidget::fillCallsignGrid);
    QSignalSpy prepared(panel.get(), &VHCChatWidget::prepareQSOInfo);
    QSignalSpy beamed(panel.get(), &VHCChatWidget::beamingRequested);
    auto *table = FormTestSetup::child<QTableView>(*panel, "usersTableView");
    auto *callsign = FormTestSetup::child<QLineEdit>(form, "callsignEdit");
    auto *grid = FormTestSetup::child<QLineEdit>(form, "gridEdit");

    // No current row: nothing at all.
    QVERIFY(!table->currentIndex().isValid());
    action(*panel, "actionPrefillQSO")->trigger();
    action(*panel, "actionBeam")->trigger();
    QCOMPARE(prepared.size(), 0);
    QCOMPARE(beamed.size(), 0);

    // Column 2 is made current; the actions take the user from the row.
    table->setCurrentIndex(table->model()->index(userRow(table, QStringLiteral("OK1AAA")), 2));
    action(*panel, "actionPrefillQSO")->trigger();
    QCOMPARE(prepared.size(), 1);
    QCOMPARE(callsign->text(), QStringLiteral("OK1AAA"));
    QCOMPARE(grid->text(), QStringLiteral("JN79AA"));

    action(*panel, "actionBeam")->trigger();
    QCOMPARE(beamed.size(), 1);
    double bearing = 0;
    QVERIFY(Gridsquare(QStringLiteral("JN89")).bearingTo(Gridsquare(QStringLiteral("JN79AA")), bearing));
    // beamingRequested carries the bearing from JN89 to the user's JN79AA, compared in whole
    // degrees.
    QCOMPARE(qRound(beamed.first().first().toDouble()), qRound(bearing));

    // A user without a locator: the form gets the callsign, the rotator nothing.
    table->setCurrentIndex(table->model()->index(userRow(table, QStringLiteral("G4XYZ")), 0));
    action(*panel, "actionPrefillQSO")->trigger();
    QCOMPARE(callsign->text(), QStringLiteral("G4XYZ"));
    action(*panel, "actionBeam")->trigger();
    QCOMPARE(beamed.size(), 1);

    // A station without a locator: nothing.
    FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Home"), QString())}, QStringLiteral("Home"));
    table->setCurrentIndex(table->model()->index(userRow(table, QStringLiteral("OK1AAA")), 0));
    action(*panel, "actionBeam")->trigger();
    QCOMPARE(beamed.size(), 1);
}

void TestVHCChatWidget::beamFollowsTheRotator()
{
    Rotator *rotator = Rotator::instance();
    // Rotator is one shared instance; it must be unconnected so that Beam starts hidden.
    QVERIFY(!rotator->isRotConnected());
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    QAction *beam = action(*panel, "actionBeam");
    QVERIFY(!beam->isVisible());

    // The menu of the user table, in its order.
    QStringList texts;
    // actions() returns the table's actions in the order they were added.
    for (QAction *item : FormTestSetup::child<QTableView>(*panel, "usersTableView")->actions())
        texts << item->text();
    QCOMPARE(texts, (QStringList{"Prepare QSO", "Beam", "Column Visibility"}));

    // Connect and disconnect are emitted twice each, alternating. Beam's visibility must follow
    // every change, and QTRY allows a queued update.
    for (bool connected : {true, false, true, false}) {
        if (connected)
            emit rotator->rotConnected();
        else
            emit rotator->rotDisconnected();
        QTRY_COMPARE(beam->isVisible(), connected);
    }
}

void TestVHCChatWidget::refusedChatShowsTheError()
{
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    auto *line = FormTestSetup::child<QLineEdit>(*panel, "msgLineEdit");
    // Changing rooms by command must open an error box and never reach the server.
    line->setText(QStringLiteral("/CHAT 3"));
    QTest::keyClick(line, Qt::Key_Return);
    // Waits until the answerer has closed one box.
    QVERIFY(m_answerer->waitForAnswered(1));
    const DialogAnswerer::Answered box = m_answerer->answered().constFirst();
    QCOMPARE(box.title, QStringLiteral("Tuvo Error"));
    QCOMPARE(box.text, QStringLiteral("Chat Error:  Changing chat is not supported"));
    // The line must still not reach the server within 200 ms.
    QVERIFY(!m_server->waitForLine("/CHAT 3", 200));
}

void TestVHCChatWidget::rulesReloadWhenTheListCloses()
{
    std::unique_ptr<VHCChatWidget> panel = openRoom();
    QVERIFY(panel);
    action(*panel, "actionHighlight")->setChecked(true);
    ChatMessageModel *messages = modelOf(*panel, "messageListView");

    // With Highlight on but no rule stored yet, 'EME tonight' stays kind 1.
    QVERIFY(receive(*panel, QStringLiteral("DL1ABC"), QStringLiteral("EME tonight")));
    QCOMPARE(messages->index(messages->rowCount() - 1).data(Qt::UserRole).toInt(), 1);

    // The menu of the message list, in its order; its last entry opens the rule list.
    QStringList texts;
    for (QAction *item : FormTestSetup::child<QListView>(*panel, "messageListView")->actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(texts, (QStringList{"Show About Me Only", "Suppress User To User", "Highlight", "-", "Highlight Rules"}));

    bool listOpened = false;
    // Stores a room 2 rule for 'EME' while the dialog is open, then rejects it; the panel must
    // reload its rules even after a reject.
    m_answerer->setDialogHandler([&listOpened](QDialog *dialog) {
        listOpened = qobject_cast<VHCHighlighterSettingDialog *>(dialog) != nullptr;
        // A rule of this room only, stored while the list is open.
        storeRule(QStringLiteral("eme"), 2, QStringLiteral("EME"));
        dialog->reject();
    });
    action(*panel, "actionHighlightRules")->trigger();
    QVERIFY(listOpened);

    QVERIFY(receive(*panel, QStringLiteral("DL1ABC"), QStringLiteral("EME again")));
    // The next line matches the new rule and is kind 3.
    QCOMPARE(messages->index(messages->rowCount() - 1).data(Qt::UserRole).toInt(), 3);
    // The message already shown keeps its kind.
    QCOMPARE(messages->index(messages->rowCount() - 2).data(Qt::UserRole).toInt(), 1);
}

// Creates the application object Qt Test needs and runs every test slot in declaration order.
QTEST_MAIN(TestVHCChatWidget)
#include "tst_vhcchatwidget.moc"
