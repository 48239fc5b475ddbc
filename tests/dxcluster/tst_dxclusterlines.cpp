// The DX-cluster panel against a scripted loopback server: how the text of the connection is cut
// into lines, what each line becomes (spots, solar reports, announcements, listing answers),
// the commands the operator sends, and the reconnection after a lost connection.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "dxcluster/clusterserver.h"
#include "dxcluster/clustertesthelpers.h"
#include "models/dxtablemodel.h"

using namespace ClusterTest;

namespace {

// What the panel announced, in order.
struct Heard
{
    // Each entry records the kind of announcement and the row count of its table model at the
    // moment the signal arrived, so "spot JA1ABC rows 0" means the signal went out while the spot
    // table was still empty.
    QStringList order;
    QList<DxSpot> spots;
    QList<WCYSpot> wcy;
    QList<WWVSpot> wwv;
    QList<ToAllSpot> toAll;

    // Each of the four connections uses the widget as its context object, so it ends with the
    // widget. Each handler first keeps the announced value, then appends to order a line built
    // with rows() on the model that matches the kind.
    explicit Heard(DxWidget &widget)
    {
        QObject::connect(&widget, &DxWidget::newSpot, &widget, [this, &widget](const DxSpot &spot) {
            spots << spot;
            order << QStringLiteral("spot %1 rows %2").arg(spot.callsign).arg(rows(widget, "dxTableModel"));
        });
        QObject::connect(&widget, &DxWidget::newWCYSpot, &widget, [this, &widget](const WCYSpot &spot) {
            wcy << spot;
            order << QStringLiteral("wcy rows %1").arg(rows(widget, "wcyTableModel"));
        });
        QObject::connect(&widget, &DxWidget::newWWVSpot, &widget, [this, &widget](const WWVSpot &spot) {
            wwv << spot;
            order << QStringLiteral("wwv rows %1").arg(rows(widget, "wwvTableModel"));
        });
        QObject::connect(&widget, &DxWidget::newToAllSpot, &widget, [this, &widget](const ToAllSpot &spot) {
            toAll << spot;
            order << QStringLiteral("toall rows %1").arg(rows(widget, "toAllTableModel"));
        });
    }
};

// Builds a logged contact for prepareQSOSpot: start_time, callsign and freq always, and freq_rx
// only when freqRx is valid. A QVariant() therefore gives a record with no freq_rx at all, which
// is not the same as passing 0.0.
QSqlRecord contact(const QString &callsign, double freq, const QVariant &freqRx)
{
    QSqlRecord record;
    // All three fields are declared as strings, although freq is then given a double value.
    for (const char *name : {"start_time", "callsign", "freq"})
        record.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
    record.setValue(QStringLiteral("start_time"), QStringLiteral("2026-03-01T12:00:00Z"));
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("freq"), freq);
    if (freqRx.isValid()) {
        record.append(QSqlField(QStringLiteral("freq_rx"), QMetaType(QMetaType::Double)));
        record.setValue(QStringLiteral("freq_rx"), freqRx);
    }
    return record;
}

} // namespace

// Each test gets a fresh empty log, a fresh server and a fresh answerer from init(). Most tests
// build their panel through connectPanel(), while some first build an unconnected panel
// themselves.
class TestDxClusterLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Line splitting: separators, lines and characters split across writes, prompts without a line
    // end, the cap on an unfinished line, and TCP keepalive.
    void separators();
    void lineInTwoWrites();
    void characterSplitBetweenWrites();
    void promptWithoutLineEnd();
    void endlessLineStaysWithinCap();
    void keepAliveSet();

    // Data-driven: each row is one line from the server and what it should become.
    void classification_data();
    void classification();
    void signalBeforeRowNewestOnTop();
    void dxLineCompletesLogin();

    void commandsOnlyWhileConnected();
    void reportCommandsSwitchToConsole();
    void statisticsFollowClusterSoftware();
    void prepareQSOSpot();

    // Reconnection: which losses are retried, how many times, and when the operator is shown an
    // error box.
    void refusedFirstTryReportedOnce();
    void closedConnectionRetriedThreeTimes();
    void textResetsRetries();
    void connectCancelsPendingRetry();
    void closeDuringLoginNotRetried();

private:
    // Connects a new panel to the server and waits until the server has it.
    void connectPanel(const QString &user = QStringLiteral("ok1tst"));

    // The log database, opened once in initTestCase() and kept for the whole run.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ClusterServer> m_server;
    std::unique_ptr<DxWidget> m_widget;
    // Answers the boxes the panel raises and keeps their title and text, which the reconnection
    // tests read back.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestDxClusterLines::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

// The answerer is created before any panel exists, so a box raised while a panel connects is
// already answered.
void TestDxClusterLines::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    useStation(QStringLiteral("OK1TST"));
    m_server = startOnlyServer();
    QVERIFY(m_server);
    m_answerer = std::make_unique<DialogAnswerer>();
}

// The answerer is reset last, so it still exists while the panel and the server are torn down.
void TestDxClusterLines::cleanup()
{
    m_widget.reset();
    m_server.reset();
    m_answerer.reset();
}

// A 200 ms reconnect interval keeps the retry tests short. The server's connection count is
// cumulative, so waiting for one more than the current count catches this panel even after earlier
// connections. Login state 2 is the point at which each test starts sending.
void TestDxClusterLines::connectPanel(const QString &user)
{
    m_widget = std::make_unique<DxWidget>();
    m_widget->setReconnectInterval(200);
    connectTo(*m_widget, m_server->address(user));
    QVERIFY(m_server->waitForConnections(m_server->connections() + 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
}

// ---- Lines

void TestDxClusterLines::separators()
{
    // The text mixes CR LF, lone LF, lone CR, empty lines and BEL bytes. The console shows exactly
    // one, two, three and four, so empty lines are dropped and BEL separates too. The trailing
    // lone CR ends "four", which leaves nothing pending.
    connectPanel();
    QVERIFY(m_server->send("one\atwo\r\n\r\nthree\n\n\n\a\rfour\r"));
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).contains(QLatin1String("four")), 10000);
    QCOMPARE(console(*m_widget), QStringLiteral("one\ntwo\nthree\nfour"));
    QCOMPARE(m_widget->pendingLineBytes(), 0);
}

// The first write has no line end, so it waits whole in the pending buffer (its exact size) and no
// spot is announced. The second write finishes the line, and the comment is parsed from both parts
// together.
void TestDxClusterLines::lineInTwoWrites()
{
    connectPanel();
    Heard heard(*m_widget);
    const QByteArray first("DX de OK1XYZ:     14025.0  JA1ABC       CW 20 dB");
    QVERIFY(m_server->send(first));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->pendingLineBytes(), first.size(), 10000);
    QVERIFY(m_server->send(" 25 WPM CQ      1830Z\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(heard.spots.size(), 1, 10000);
    QCOMPARE(heard.spots.at(0).callsign, QStringLiteral("JA1ABC"));
    QCOMPARE(heard.spots.at(0).comment, QStringLiteral("CW 20 dB 25 WPM CQ"));
    QCOMPARE(console(*m_widget), QStringLiteral("DX de OK1XYZ:     14025.0  JA1ABC       CW 20 dB 25 WPM CQ      1830Z"));
}

void TestDxClusterLines::characterSplitBetweenWrites()
{
    connectPanel();
    const QByteArray text = QStringLiteral("To ALL de OK1XYZ: Grüße aus Praha\r\n").toUtf8();
    // The first write ends right after the 0xC3 lead byte of ü, so one character is split across
    // writes. The pending count equals cut, and the umlaut still decodes intact once the line is
    // complete.
    const qsizetype cut = text.indexOf("\xc3") + 1;   // inside the two bytes of the umlaut
    Heard heard(*m_widget);
    QVERIFY(m_server->send(text.left(cut)));
    QTRY_VERIFY_WITH_TIMEOUT(m_widget->pendingLineBytes() == cut, 10000);
    QVERIFY(m_server->send(text.mid(cut)));
    QTRY_COMPARE_WITH_TIMEOUT(heard.toAll.size(), 1, 10000);
    QCOMPARE(heard.toAll.at(0).message, QStringLiteral("Grüße aus Praha"));
    QVERIFY(console(*m_widget).endsWith(QStringLiteral("Grüße aus Praha")));
}

// "login: " has no line end but is taken as a prompt: the panel answers with the user name, moves
// to state 3, and leaves nothing pending. The prompt itself never reaches the console; only
// "Welcome" does.
void TestDxClusterLines::promptWithoutLineEnd()
{
    connectPanel(QStringLiteral("ok9abc"));
    QVERIFY(m_server->send("Welcome\r\nlogin: "));
    QVERIFY(m_server->waitForReceived("ok9abc\r\n"));
    QCOMPARE(m_widget->loginState(), 3);
    QCOMPARE(m_widget->pendingLineBytes(), 0);   // the prompt was taken
    QCOMPARE(console(*m_widget), QStringLiteral("Welcome"));
}

// Ten writes of 10 KiB make 100 KiB without a line end. The pending count is checked right after
// each send, before the panel may even have read it.
void TestDxClusterLines::endlessLineStaysWithinCap()
{
    connectPanel();
    const QByteArray chunk(10 * 1024, 'x');
    for (int i = 0; i < 10; ++i) {
        QVERIFY(m_server->send(chunk));
        QVERIFY(m_widget->pendingLineBytes() <= DxWidget::maxLineBytes);
    }
    // The 100 KiB never pile up: the start of the line is shown, cut, and the rest dropped.
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).contains(QLatin1String("was dropped")), 10000);
    QVERIFY(m_widget->pendingLineBytes() <= DxWidget::maxLineBytes);
    QVERIFY(m_server->send("\r\nDX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).endsWith(QLatin1String("1830Z")), 10000);
    // Exactly maxLineBytes of the x's are kept in the console, so the line was cut once and not
    // once per write.
    QCOMPARE(console(*m_widget).count(QLatin1Char('x')), qsizetype(DxWidget::maxLineBytes));
}

// The keepalive settings are read back from the socket descriptor with POSIX getsockopt: keepalive
// is on, the first probe comes after 10 s idle, and later probes follow every 5 s. The size stays
// sizeof(int) for all three reads.
void TestDxClusterLines::keepAliveSet()
{
    connectPanel();
    auto *socket = m_widget->findChild<QTcpSocket *>(QStringLiteral("clusterSocket"));
    QVERIFY(socket);
    const int fd = int(socket->socketDescriptor());
    int value = 0;
    socklen_t size = sizeof value;
    QCOMPARE(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, &size), 0);
    QCOMPARE(value, 1);
    QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &value, &size), 0);
    QCOMPARE(value, 10);
    QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &value, &size), 0);
    QCOMPARE(value, 5);
}

// ---- Classification

void TestDxClusterLines::classification_data()
{
    QTest::addColumn<QByteArray>("line");
    // The expected announcements in the form built by classification(), joined by "|", or an empty
    // string when the line must announce nothing.
    QTest::addColumn<QString>("heard");   // kind and fields, "" for nothing

    // The spotter "SK3W-#" is announced as "SK3W". A frequency of 14025.0 kHz becomes 14.025 MHz
    // in the spot, and 14.025 × 1e6 gives 14025000. "now" means the spot carries the receive time,
    // not the 1830Z of the line.
    QTest::newRow("spot of a skimmer") << QByteArray("DX de SK3W-#:     14025.0  JA1ABC       CW 20 dB 25 WPM CQ      1830Z")
                                       << "spot SK3W JA1ABC 14025000 [CW 20 dB 25 WPM CQ] now";
    QTest::newRow("spot with slashes") << QByteArray("DX de DL/OK1XYZ/P:  7025.5  W1AW/4  tnx   0912Z")
                                       << "spot DL/OK1XYZ/P W1AW/4 7025500 [tnx] now";
    // Lower-case "dx de" is not taken as a spot. It also fails as a listing, so nothing is
    // announced.
    QTest::newRow("lower-case dx de is tried as a listing") << QByteArray("dx de OK1XYZ:  14025.0  JA1ABC  cq  1830Z")
                                                            << "";
    QTest::newRow("DX line that is no spot") << QByteArray("DXSpider v1.57 build 612") << "";
    QTest::newRow("WCY") << QByteArray("WCY de DK0WCY-1 <18> : K=3 expK=2 A=10 R=56 SFI=140 SA=qui GMF=act Au=no")
                         << "wcy K3 expK2 A10 R56 SFI140 qui act no";
    // WCY fields are matched in a fixed order with the letter fields limited in length, so
    // swapping K and expK, or writing "quiet" for "qui", gives no announcement.
    QTest::newRow("WCY fields reordered") << QByteArray("WCY de DK0WCY-1 <18> : expK=2 K=3 A=10 R=56 SFI=140 SA=qui GMF=act Au=no")
                                          << "";
    QTest::newRow("WCY letter field too long") << QByteArray("WCY de DK0WCY-1 <18> : K=3 expK=2 A=10 R=56 SFI=140 SA=quiet GMF=act Au=no")
                                               << "";
    // The "->" of a WWV report is shown as an arrow in the model. A report without the arrow is
    // not taken at all.
    QTest::newRow("WWV") << QByteArray("WWV de W0MU <21Z> :   SFI=152, A=8, K=2, No Storms -> No Storms")
                         << "wwv SFI152 A8 K2 No Storms \u2192 No Storms";
    QTest::newRow("WWV without arrow") << QByteArray("WWV de W0MU <21Z> :   SFI=152, A=8, K=2, No Storms") << "";
    QTest::newRow("announcement") << QByteArray("To ALL de OK1XYZ <1830Z> : QRV on 6m tonight")
                                  << "toall OK1XYZ 503 [QRV on 6m tonight]";
    QTest::newRow("announcement without text") << QByteArray("To ALL de OK1XYZ:") << "toall OK1XYZ 503 []";
    // With mid(1) the listing starts with eight spaces and is parsed; the same line with nine is
    // not. "1-Mar-2026 1830Z" becomes the spot time, and the spotter comes from the angle
    // brackets.
    QTest::newRow("listing indented 8") << QByteArray("         14025.0 JA1ABC      1-Mar-2026 1830Z cw up 2       <OK1XYZ>").mid(1)
                                        << "spot OK1XYZ JA1ABC 14025000 [cw up 2] 2026-03-01T18:30:00Z";
    QTest::newRow("listing indented 9") << QByteArray("         14025.0 JA1ABC      1-Mar-2026 1830Z cw up 2       <OK1XYZ>")
                                        << "";
    // A date that does not parse does not drop the listing; the spot falls back to the receive
    // time.
    QTest::newRow("listing with a date that does not parse") << QByteArray("14025.0 JA1ABC      31-Foo-2026 1830Z cq  <OK1XYZ>")
                                                             << "spot OK1XYZ JA1ABC 14025000 [cq] now";
    QTest::newRow("plain text") << QByteArray("Hello OK1TST, this is a cluster") << "";
}

void TestDxClusterLines::classification()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, heard);

    connectPanel();
    Heard seen(*m_widget);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // The trailing END line gives the test something to wait for: once END is on the console, the
    // line before it has been handled.
    QVERIFY(m_server->send(line + "\r\nEND\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).endsWith(QLatin1String("END")), 10000);
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // Every line reaches the console, whatever it became.
    QVERIFY(console(*m_widget).startsWith(QString::fromUtf8(line)));

    // Times are compared in whole seconds, so a time in the same second as before or after still
    // reads "now". It must also be UTC, otherwise its ISO form is shown.
    const auto when = [&](const QDateTime &time) {
        if (time.toSecsSinceEpoch() >= before.toSecsSinceEpoch() && time.toSecsSinceEpoch() <= after.toSecsSinceEpoch()
            && time.timeSpec() == Qt::UTC)
            return QStringLiteral("now");
        return time.toString(Qt::ISODate);
    };
    QStringList got;
    for (const DxSpot &spot : std::as_const(seen.spots))
        got << QStringLiteral("spot %1 %2 %3 [%4] %5")
                   .arg(spot.spotter, spot.callsign)
                   .arg(qRound64(spot.freq * 1e6))
                   .arg(spot.comment, when(spot.dateTime));
    for (const WCYSpot &spot : std::as_const(seen.wcy)) {
        got << QStringLiteral("wcy K%1 expK%2 A%3 R%4 SFI%5 %6 %7 %8")
                   .arg(spot.K).arg(spot.expK).arg(spot.A).arg(spot.R).arg(spot.SFI).arg(spot.SA, spot.GMF, spot.Au);
        QCOMPARE(when(spot.time), QStringLiteral("now"));
    }
    // The text of a WWV report is read from column 4 of the model's top row, where the arrow
    // replacement shows, not from the spot.
    for (const WWVSpot &spot : std::as_const(seen.wwv)) {
        got << QStringLiteral("wwv SFI%1 A%2 K%3 %4")
                   .arg(spot.SFI).arg(spot.A).arg(spot.K)
                   .arg(child<QAbstractItemModel>(*m_widget, "wwvTableModel")->index(0, 4).data().toString());
    }
    for (const ToAllSpot &spot : std::as_const(seen.toAll))
        got << QStringLiteral("toall %1 %2 [%3]").arg(spot.spotter).arg(spot.dxcc_spotter.dxcc).arg(spot.message);
    QCOMPARE(got.join(QLatin1Char('|')), heard);
}

// One write carries every kind of line. Each entry in order shows the row count before insertion:
// the second WCY saw 1 row, so the first was already added, but not its own.
void TestDxClusterLines::signalBeforeRowNewestOnTop()
{
    connectPanel();
    Heard heard(*m_widget);
    QVERIFY(m_server->send("WCY de DK0WCY-1 <18> : K=3 expK=2 A=10 R=56 SFI=140 SA=qui GMF=act Au=no\r\n"
                           "WCY de DK0WCY-1 <19> : K=4 expK=2 A=10 R=56 SFI=141 SA=qui GMF=act Au=no\r\n"
                           "WWV de W0MU <21Z> :   SFI=152, A=8, K=2, x -> y\r\n"
                           "To ALL de OK1XYZ: first\r\nTo ALL de OK1XYZ: second\r\n"
                           "DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\nEND\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).endsWith(QLatin1String("END")), 10000);
    // Each signal goes out before its row is added.
    QCOMPARE(heard.order, QStringList({"wcy rows 0", "wcy rows 1", "wwv rows 0", "toall rows 0", "toall rows 1",
                                       "spot JA1ABC rows 0"}));
    auto *wcy = child<QAbstractItemModel>(*m_widget, "wcyTableModel");
    QCOMPARE(wcy->columnCount(), 9);
    // Column 5 holds SFI; 141 from the later report is in row 0, so new rows go on top.
    QCOMPARE(wcy->index(0, 5).data().toInt(), 141);   // the newest on top
    QCOMPARE(wcy->index(1, 5).data().toInt(), 140);
    QCOMPARE(wcy->headerData(2, Qt::Horizontal).toString(), QStringLiteral("expK"));
    auto *wwv = child<QAbstractItemModel>(*m_widget, "wwvTableModel");
    QCOMPARE(wwv->columnCount(), 5);
    QCOMPARE(wwv->index(0, 4).data().toString(), QStringLiteral("x \u2192 y"));
    auto *toAll = child<QAbstractItemModel>(*m_widget, "toAllTableModel");
    QCOMPARE(toAll->columnCount(), 3);
    QCOMPARE(toAll->index(0, 2).data().toString(), QStringLiteral("second"));
    QCOMPARE(toAll->index(1, 1).data().toString(), QStringLiteral("OK1XYZ"));
    QCOMPARE(rows(*m_widget, "dxTableModel"), 1);
}

// After the login prompt (state 3), the next complete line moves the login to state 5, even one
// that begins with "DX" but is no spot. clusterType stays 0, the command button stays disabled,
// and no spot row is added.
void TestDxClusterLines::dxLineCompletesLogin()
{
    connectPanel();
    QVERIFY(m_server->send("login: "));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 3, 10000);
    QVERIFY(m_server->send("DX Cluster greets you\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 5, 10000);
    QCOMPARE(m_widget->clusterType(), 0);
    QVERIFY(!child<QToolButton>(*m_widget, "commandButton")->isEnabled());
    QCOMPARE(rows(*m_widget, "dxTableModel"), 0);
}

// ---- Commands

void TestDxClusterLines::commandsOnlyWhileConnected()
{
    // A panel that was never connected keeps its command edit disabled, and send() empties the
    // edit without sending anything.
    m_widget = std::make_unique<DxWidget>();
    auto *edit = child<QLineEdit>(*m_widget, "commandEdit");
    QVERIFY(!edit->isEnabled());
    edit->setText(QStringLiteral("sh/dx"));
    m_widget->send();   // not connected: nothing goes anywhere
    QCOMPARE(edit->text(), QString());

    m_widget.reset();
    connectPanel();
    edit = child<QLineEdit>(*m_widget, "commandEdit");
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->placeholderText(), QStringLiteral("DX Cluster Command"));
    edit->insert(QStringLiteral("sh/dx 5 Grüße"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(m_server->waitForReceived("\r\n"));
    // The command goes out in Latin-1: ü becomes 0xFC and ß becomes 0xDF. The literal is split
    // after \xdf so the following 'e' is not read as another hex digit.
    QCOMPARE(m_server->received(), QByteArray("sh/dx 5 Gr\xfc\xdf" "e\r\n"));   // Latin-1
    QCOMPARE(edit->text(), QString());
}

// A report action sends its command, switches the view combo to index 4 (the console page), and
// becomes the command button's default action.
void TestDxClusterLines::reportCommandsSwitchToConsole()
{
    connectPanel();
    auto *view = child<QComboBox>(*m_widget, "viewModeCombo");
    auto *button = child<QToolButton>(*m_widget, "commandButton");
    QCOMPARE(button->defaultAction()->objectName(), QStringLiteral("actionSpotQSO"));
    child<QAction>(*m_widget, "actionShowWCY")->trigger();
    QVERIFY(m_server->waitForReceived("sh/wcy\r\n"));
    QCOMPARE(view->currentIndex(), 4);
    QCOMPARE(button->defaultAction()->objectName(), QStringLiteral("actionShowWCY"));
    view->setCurrentIndex(0);
    child<QAction>(*m_widget, "actionShowWWV")->trigger();
    QVERIFY(m_server->waitForReceived("sh/wwv\r\n"));
    QCOMPARE(view->currentIndex(), 4);
    QCOMPARE(button->defaultAction()->objectName(), QStringLiteral("actionShowWWV"));

    // Not connected: the view still switches, nothing is sent.
    m_widget->toggleConnect();
    view->setCurrentIndex(0);
    child<QAction>(*m_widget, "actionShowWCY")->trigger();
    QCOMPARE(view->currentIndex(), 4);
}

// The HF and VHF statistics actions are in the commands menu only after a banner naming DXSpider
// (clusterType 1). A banner naming CC Cluster (clusterType 2) removes them again and resets the
// button to actionSpotQSO.
void TestDxClusterLines::statisticsFollowClusterSoftware()
{
    connectPanel();
    auto *menu = child<QMenu>(*m_widget, "commandsMenu");
    auto *hf = child<QAction>(*m_widget, "actionShowHFStats");
    auto *vhf = child<QAction>(*m_widget, "actionShowVHFStats");
    QVERIFY(!menu->actions().contains(hf) && !menu->actions().contains(vhf));

    QVERIFY(m_server->send("login: "));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 3, 10000);
    QVERIFY(m_server->send("Hello, this is DXSpider\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 5, 10000);
    QCOMPARE(m_widget->clusterType(), 1);
    QVERIFY(child<QToolButton>(*m_widget, "commandButton")->isEnabled());
    QVERIFY(menu->actions().contains(hf) && menu->actions().contains(vhf));
    hf->trigger();
    QVERIFY(m_server->waitForReceived("sh/hfstats\r\n"));
    QCOMPARE(child<QToolButton>(*m_widget, "commandButton")->defaultAction(), hf);

    // A CC Cluster takes them away again, and the button face goes back to the spot.
    m_widget->toggleConnect();
    connectTo(*m_widget, m_server->address(QStringLiteral("ok1tst")));
    QVERIFY(m_server->waitForConnections(m_server->connections() + 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    // Here the login prompt arrives with a line end and still moves the login to state 3.
    QVERIFY(m_server->send("Running CC Cluster software version 3\r\nlogin:\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 3, 10000);
    QCOMPARE(m_widget->clusterType(), 2);
    QVERIFY(!menu->actions().contains(hf) && !menu->actions().contains(vhf));
    QCOMPARE(child<QToolButton>(*m_widget, "commandButton")->defaultAction()->objectName(), QStringLiteral("actionSpotQSO"));
    QVERIFY(m_server->send("Welcome to the cluster\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 5, 10000);
    QVERIFY(child<QToolButton>(*m_widget, "commandButton")->isEnabled());
    QVERIFY(console(*m_widget).endsWith(QLatin1String("Welcome to the cluster")));
}

// While disconnected, prepareQSOSpot leaves the edit empty. While connected, a nonzero freq_rx
// wins over freq and the value is rounded to kHz: freq_rx 0.0 gives 14.0251 MHz → 14025, and
// freq_rx 7.0236 MHz → 7024.
void TestDxClusterLines::prepareQSOSpot()
{
    m_widget = std::make_unique<DxWidget>();
    m_widget->prepareQSOSpot(contact(QStringLiteral("JA1ABC"), 14.025, QVariant()));
    QCOMPARE(child<QLineEdit>(*m_widget, "commandEdit")->text(), QString());   // disconnected

    m_widget.reset();
    connectPanel();
    auto *edit = child<QLineEdit>(*m_widget, "commandEdit");
    m_widget->prepareQSOSpot(contact(QStringLiteral("JA1ABC"), 14.0251, 0.0));
    QCOMPARE(edit->text(), QStringLiteral("dx 14025 JA1ABC "));
    m_widget->prepareQSOSpot(contact(QStringLiteral("JA1ABC"), 14.025, 7.0236));
    QCOMPARE(edit->text(), QStringLiteral("dx 7024 JA1ABC "));

    // The last QSO through the command menu.
    m_widget->setLastQSO(contact(QStringLiteral("VK2ABC"), 21.074, QVariant()));
    child<QAction>(*m_widget, "actionSpotQSO")->trigger();
    QCOMPARE(edit->text(), QStringLiteral("dx 21074 VK2ABC "));
    // A record without a frequency changes nothing.
    QSqlRecord bare;
    bare.append(QSqlField(QStringLiteral("callsign"), QMetaType(QMetaType::QString)));
    m_widget->prepareQSOSpot(bare);
    QCOMPARE(edit->text(), QStringLiteral("dx 21074 VK2ABC "));
    // Nothing was sent.
    QVERIFY(m_server->received().isEmpty());
}

// ---- Reconnection

void TestDxClusterLines::refusedFirstTryReportedOnce()
{
    // The address is taken before the server is reset, so the panel connects to a port where
    // nothing listens.
    const QString closed = m_server->address();
    m_server->stopListening();
    m_server.reset();
    m_widget = std::make_unique<DxWidget>();
    m_widget->setReconnectInterval(100);
    connectTo(*m_widget, closed);
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("DXC Server Connection Error"));
    QVERIFY(m_answerer->answered().at(0).text.contains(QLatin1String("Connection Refused")));
    QCOMPARE(m_widget->loginState(), 0);
    QCOMPARE(child<QPushButton>(*m_widget, "connectButton")->text(), QStringLiteral("Connect"));
    QVERIFY(child<QComboBox>(*m_widget, "serverSelect")->styleSheet().contains(QLatin1String("red")));
    // No second try: still one box long after the retry interval.
    QVERIFY(!m_answerer->waitForAnswered(2, 1000));
}

// Each of three losses after login is retried without a box; the waited connection count is
// cumulative, 1 + retry. The fourth loss is reported, and no fifth connection comes within three
// 200 ms intervals.
void TestDxClusterLines::closedConnectionRetriedThreeTimes()
{
    connectPanel();
    auto *button = child<QPushButton>(*m_widget, "connectButton");
    auto *server = child<QComboBox>(*m_widget, "serverSelect");
    QVERIFY(server->styleSheet().contains(QLatin1String("green")));
    for (int retry = 1; retry <= 3; ++retry) {
        m_server->closeClient();
        QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 0, 10000);
        QCOMPARE(child<QLineEdit>(*m_widget, "commandEdit")->placeholderText(),
                 QStringLiteral("DX Cluster is temporarily unavailable"));
        QVERIFY(m_server->waitForConnections(1 + retry));
        QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
        QCOMPARE(m_answerer->answered().size(), 0);
    }
    m_server->closeClient();
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QVERIFY(m_answerer->answered().at(0).text.contains(QLatin1String("Host closed the connection")));
    QCOMPARE(button->text(), QStringLiteral("Connect"));
    QVERIFY(server->styleSheet().contains(QLatin1String("red")));
    QCOMPARE(m_widget->loginState(), 0);
    QVERIFY(!m_server->waitForConnections(5, 600));
}

// Five losses in a row stay silent because text arriving after each reconnect resets the retry
// count, which would otherwise run out after three.
void TestDxClusterLines::textResetsRetries()
{
    connectPanel();
    for (int round = 0; round < 5; ++round) {
        m_server->closeClient();
        QVERIFY(m_server->waitForConnections(2 + round));
        QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
        QVERIFY(m_server->send("hello\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(console(*m_widget).endsWith(QLatin1String("hello")), 10000);
    }
    // Five losses, each followed by text: never reported.
    QCOMPARE(m_answerer->answered().size(), 0);
}

// A 60 s interval leaves a retry pending. Clicking the button cancels it. Shortening the interval
// to 50 ms afterwards shows the retry is gone, not merely late.
void TestDxClusterLines::connectCancelsPendingRetry()
{
    connectPanel();
    m_widget->setReconnectInterval(60000);
    m_server->closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 0, 10000);
    auto *button = child<QPushButton>(*m_widget, "connectButton");
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Connect"));
    QVERIFY(child<QComboBox>(*m_widget, "serverSelect")->styleSheet().contains(QLatin1String("red")));
    m_widget->setReconnectInterval(50);
    QVERIFY(!m_server->waitForConnections(2, 500));
    QCOMPARE(m_answerer->answered().size(), 0);
}

// The server's error line during login raises one box and leaves the state at 3. The close that
// follows is neither retried nor reported again.
void TestDxClusterLines::closeDuringLoginNotRetried()
{
    connectPanel();
    QVERIFY(m_server->send("login: "));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 3, 10000);
    QVERIFY(m_server->send("OK1TST is an invalid callsign\r\n"));
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("DXC Server Error"));
    QCOMPARE(m_widget->loginState(), 3);
    m_server->closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 0, 10000);
    QCOMPARE(child<QPushButton>(*m_widget, "connectButton")->text(), QStringLiteral("Connect"));
    QVERIFY(!m_server->waitForConnections(2, 500));
    QCOMPARE(m_answerer->answered().size(), 1);
}

// The Q_OBJECT class is declared in this file, so its moc output is included below.
QTEST_MAIN(TestDxClusterLines)

#include "tst_dxclusterlines.moc"
