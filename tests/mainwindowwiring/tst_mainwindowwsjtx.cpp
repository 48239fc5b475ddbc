// The WSJT-X panel inside the wired main window: what it puts out reaches the receiver, the maps
// and the form in their order, and a callsign picked on the map prepares the form for a station
// of the panel's table and answers its latest CQ. A real database file with the country file, the
// real form, the other panel stand-ins' debug lines.

#include <QApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <memory>

#include "app/startup.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "cwkey/cwkeyer.h"
#include "link/wsjtxentry.h"
#include "wiredwindow.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"
#include "ui/onlinemapwidget.h"
#include "ui/wsjtxwidget.h"

namespace {

// Suffixes that cat appends after the module name: the entered lines show that a slot ran, and the
// parameter lines carry what it was called with.
const QString entered = QStringLiteral(".function.entered");
const QString params = QStringLiteral(".function.parameters");

// The caller chooses only the message and the program id, so each data row can hear its CQs from
// an id of its own. Every other field is fixed.
WsjtxDecode cqDecode(const QString &message, const QString &id = QStringLiteral("WSJT-X"))
{
    WsjtxDecode decode;
    decode.id = id;
    decode.mode = QStringLiteral("~");
    decode.message = message;
    decode.isNew = true;
    decode.time = QTime(12, 0, 15);
    decode.snr = -7;
    decode.deltaFrequency = 1234;
    return decode;
}

// The entry's decode is a bare "CQ " plus the callsign, so the reply check can find "Message: CQ
// DL2XYZ" in the logged decode.
WsjtxEntry entryFor(const QString &callsign)
{
    WsjtxEntry entry;
    entry.callsign = callsign;
    entry.decode = cqDecode(QStringLiteral("CQ ") + callsign);
    return entry;
}

} // namespace

class TestMainWindowWsjtx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void spotSignalsReachReceiversInOrder();
    void frequencyAndModeReachReceiversInOrder();
    void settingsRefreshStatusColorsAfterDxPanel();
    void mapClickPreparesForm_data();
    void mapClickPreparesForm();

private:
    WiredWindow m_wired;
    // These references are bound to the unique_ptrs themselves, not to their targets, so they see
    // what setUp stores later.
    std::unique_ptr<LogRecorder> &m_log = m_wired.log;
    std::unique_ptr<DialogAnswerer> &m_answerer = m_wired.answerer;
    std::unique_ptr<MainWindow> &m_window = m_wired.window;
    // Owned by the window and looked up once in initTestCase, so it stays valid until tearDown
    // releases the window.
    WsjtxWidget *m_wsjtx = nullptr;
};

void TestMainWindowWsjtx::initTestCase()
{
    // Everything after this needs the window, so a failed database or device thread ends the test
    // case here.
    QVERIFY(m_wired.setUp());
    // Stations of a known entity pass the panel's filter into its table.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    m_wsjtx = m_window->findChild<WsjtxWidget *>(QStringLiteral("wsjtxWidget"));
    QVERIFY(m_wsjtx);
}

void TestMainWindowWsjtx::init()
{
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    // With the table emptied, each data row of mapClickPreparesForm sees only the CQs it feeds in
    // itself.
    m_wsjtx->clearTable();
    m_log->clear();
}

void TestMainWindowWsjtx::cleanupTestCase()
{
    // Releases the window before the answerer, database and recorder, so its destructor still has
    // them.
    m_wired.tearDown();
}

// Each signal separately: its receivers in the order the window connected them, and nothing of
// the next signal's.
void TestMainWindowWsjtx::spotSignalsReachReceiversInOrder()
{
    // For example "tuvo.core.wsjtx.function.entered", the category under which the receiver logs
    // that it was called.
    const QString receiver = cat("core.wsjtx", entered);
    const QString map = cat("ui.onlinemapwidget", params);
    QString why;

    emit m_wsjtx->filteredCQSpot(entryFor(QStringLiteral("K1ABC")));
    QVERIFY2(m_log->inOrder({{receiver, "***"}, {map, "drawWSJTXSpot \"K1ABC\""}}, &why), qPrintable(why));
    // A filtered spot must only draw; a clear here would belong to the next signal.
    QVERIFY(m_log->matching(map, QStringLiteral("clearWSJTXSpots")).isEmpty());

    m_log->clear();
    emit m_wsjtx->updatedCQSpot(entryFor(QStringLiteral("K1ABC")));
    QVERIFY(!m_log->matching(receiver).isEmpty());
    // An updated spot reaches the receiver but must not draw on the map again.
    QVERIFY(m_log->matching(map).isEmpty());

    m_log->clear();
    emit m_wsjtx->spotsCleared();
    QVERIFY2(m_log->inOrder({{receiver, "***"}, {map, "clearWSJTXSpots"}}, &why), qPrintable(why));
    QVERIFY(m_log->matching(map, QStringLiteral("drawWSJTXSpot")).isEmpty());

    m_log->clear();
    emit m_wsjtx->reply(entryFor(QStringLiteral("DL2XYZ")));
    // The reply is passed on to the receiver, whose parameter line carries the whole decode,
    // message included.
    QVERIFY2(m_log->inOrder({{receiver, "***"}, {cat("core.wsjtx", params), "WsjtxDecode"}}, &why), qPrintable(why));
    QVERIFY(m_log->matching(cat("core.wsjtx", params), QStringLiteral("WsjtxDecode")).constFirst().message.contains(
        QLatin1String("Message: CQ DL2XYZ")));
    // A reply goes to the receiver only; the map hears nothing.
    QVERIFY(m_log->matching(map).isEmpty());
}

void TestMainWindowWsjtx::frequencyAndModeReachReceiversInOrder()
{
    // All three frequencies are equal, so the check depends only on which receivers ran, not on
    // which value each one used.
    emit m_wsjtx->frequencyChanged(VFO1, 14.075234, 14.075234, 14.075234);
    QString why;
    QVERIFY2(m_log->inOrder({{cat("ui.onlinemapwidget", params), "setIBPBand"},
                             {cat("ui.bandmapwidget", params), ""},
                             {cat("ui.dxwidget", params), "setTunedFrequency"}},
                            &why),
             qPrintable(why));
    // Every receiver ran on the GUI thread, directly.
    for (const LogRecorder::Line &line : m_log->lines())
        QCOMPARE(line.thread, qApp->thread());

    m_log->clear();
    // A mode change reaches the form, which logs its entry and then the two mode strings.
    emit m_wsjtx->modeChanged(VFO1, QStringLiteral("FT8"), QStringLiteral("FT8"), QString(), 0);
    QVERIFY2(m_log->inOrder({{cat("ui.newcontactwidget", entered), "***"},
                             {cat("ui.newcontactwidget", params), "\"FT8\" \"FT8\""}},
                            &why),
             qPrintable(why));
    // The band map takes frequencies only, so the mode change must not reach it.
    QVERIFY(m_log->matching(cat("ui.bandmapwidget", params)).isEmpty());

    // The form's frequency slot writes nothing yet: its connection is looked at instead.
    auto *form = m_window->findChild<NewContactWidget *>(QStringLiteral("newContactWidget"));
    QVERIFY(form);
    // disconnect returns true only if this exact connection exists, which proves the window made
    // it.
    QVERIFY(QObject::disconnect(m_wsjtx, &WsjtxWidget::frequencyChanged, form, &NewContactWidget::changeFrequency));
    // Restores the connection for the later tests; Qt now calls it after the receivers that were
    // connected before it.
    connect(m_wsjtx, &WsjtxWidget::frequencyChanged, form, &NewContactWidget::changeFrequency);
}

void TestMainWindowWsjtx::settingsRefreshStatusColorsAfterDxPanel()
{
    // Emitted directly, as the settings dialog's close would.
    emit m_window->settingsChanged();
    QString why;
    QVERIFY2(m_log->inOrder({{cat("ui.dxwidget", params), "refreshStatusColors"},
                             {cat("ui.wsjtxswidget", params), "refreshStatusColors"},
                             {cat("ui.bandmapwidget", params), "recalculateDxccStatus"}},
                            &why),
             qPrintable(why));
    // Exactly one refresh: a second connection would repaint the panel twice.
    QCOMPARE(m_log->matching(cat("ui.wsjtxswidget", params), QStringLiteral("refreshStatusColors")).size(), 1);
}

// The CQs the panel heard, then the callsign the operator picks on the map.
void TestMainWindowWsjtx::mapClickPreparesForm_data()
{
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("clicked");
    // Empty means no reply, and the form must keep its text.
    QTest::addColumn<QString>("callsign");   // in the form afterwards; empty: no reply, form untouched
    QTest::addColumn<QString>("grid");

    QTest::newRow("plain CQ with grid") << QStringList{"CQ K1ABC FN42"} << "K1ABC" << "K1ABC" << "FN42";
    QTest::newRow("CQ with modifier") << QStringList{"CQ DX JA1XYZ PM95"} << "JA1XYZ" << "JA1XYZ" << "PM95";
    QTest::newRow("CQ without grid") << QStringList{"CQ VK2ABC"} << "VK2ABC" << "VK2ABC" << "";
    // Only the second, later CQ counts, so the expected grid is FN32.
    QTest::newRow("latest CQ of the station") << QStringList{"CQ W1AW FN31", "CQ POTA W1AW FN32"} << "W1AW"
                                              << "W1AW" << "FN32";
    QTest::newRow("other station picked") << QStringList{"CQ K1ABC FN42", "CQ G4XYZ IO91"} << "G4XYZ" << "G4XYZ"
                                          << "IO91";
    // The latest CQ has no grid, so the expected grid is FN31, from the earlier CQ of the same
    // station.
    QTest::newRow("heard again without grid") << QStringList{"CQ W1AW FN31", "CQ DX W1AW"} << "W1AW" << "W1AW"
                                              << "FN31";
    // OK1AA appears in the message but sent no CQ, so the click gets no reply.
    QTest::newRow("not a CQ") << QStringList{"K1ABC OK1AA JN79"} << "OK1AA" << "" << "";
    QTest::newRow("never heard") << QStringList{"CQ K1ABC FN42"} << "ZL1ZZZ" << "" << "";
    // Q1ABC matches no entity of the country file, so the panel's filter keeps it out of the
    // table.
    QTest::newRow("no entity, not listed") << QStringList{"CQ Q1ABC FN42"} << "Q1ABC" << "" << "";
    QTest::newRow("empty callsign") << QStringList{"CQ K1ABC FN42"} << "" << "" << "";
}

void TestMainWindowWsjtx::mapClickPreparesForm()
{
    QFETCH(QStringList, heard);
    QFETCH(QString, clicked);
    QFETCH(QString, callsign);
    QFETCH(QString, grid);

    auto *map = m_window->findChild<OnlineMapWidget *>(QStringLiteral("onlineMapWidget"));
    auto *form = m_window->findChild<NewContactWidget *>(QStringLiteral("newContactWidget"));
    QVERIFY(map && form);
    auto *callsignEdit = form->findChild<QLineEdit *>(QStringLiteral("callsignEdit"));
    QVERIFY(callsignEdit);
    // A marker text, so that a click with no reply can be told apart from one that cleared the
    // form.
    callsignEdit->setText(QStringLiteral("OK1BEFORE"));

    // Each row hears its CQs from a program of its own, into a table emptied before it.
    const QString programId = QStringLiteral("WSJT-X ") + QString::fromLatin1(QTest::currentDataTag());
    for (const QString &message : heard)
        m_wsjtx->decodeReceived(cqDecode(message, programId));
    // Cleared after the decodes, so only the lines caused by the click are checked.
    m_log->clear();

    emit map->wsjtxCallsignPressed(clicked);

    const QList<LogRecorder::Line> replies = m_log->matching(cat("core.wsjtx", params), QStringLiteral("WsjtxDecode"));
    if (callsign.isEmpty()) {
        QVERIFY(replies.isEmpty());
        QCOMPARE(callsignEdit->text(), QStringLiteral("OK1BEFORE"));
        return;
    }
    // The form is prepared for the station, then WSJT-X is asked to answer its latest CQ.
    QCOMPARE(replies.size(), 1);
    // For example "Message: CQ POTA W1AW FN32": the reply answers the last CQ heard, not the
    // first.
    QVERIFY2(replies.constFirst().message.contains(QStringLiteral("Message: ") + heard.constLast()),
             qPrintable(replies.constFirst().message));
    QString why;
    // The form is filled before WSJT-X is asked to answer; the expected line reads, for example,
    // "W1AW" "FN32" "WSJT-X latest CQ of the station".
    QVERIFY2(m_log->inOrder({{cat("ui.newcontactwidget", params),
                              QStringLiteral("\"%1\" \"%2\" \"%3\"").arg(callsign, grid, programId)},
                             {cat("core.wsjtx", params), "WsjtxDecode"}},
                            &why),
             qPrintable(why));
    QCOMPARE(callsignEdit->text(), callsign);
}

QTEST_MAIN(TestMainWindowWsjtx)
#include "tst_mainwindowwsjtx.moc"
