// The main window as one: the panels wired in their order, the devices' reports from their
// threads, the handlers in place of slots, and what the window stores and releases at close.
// A real database file, the real form and logbook, the panel stand-ins' debug lines.

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QThread>

#include <memory>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "cwkey/cwkeyer.h"
#include "data/activityprofile.h"
#include "data/dxspot.h"
#include "data/mainlayoutprofile.h"
#include "logformat/adifrecoverymanager.h"
#include "wiredwindow.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "service/clublog/clubloguploader.h"
#include "ui/bandmapwidget.h"
#include "ui/chatwidget.h"
#include "ui/dxwidget.h"
#include "ui/logbookwidget.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"
#include "ui/shutdownawarewidget.h"

namespace {

using Marks = QList<std::pair<QString, QString>>;

// Suffixes joined to a module name through cat to pick either the debug category of a function's
// entry or the one carrying its parameter text; the order checks below match on these.
const QString entered = QStringLiteral(".function.entered");
const QString params = QStringLiteral(".function.parameters");

// Inserts one 20m CW contact through the default connection, then reads the whole row back by its
// new id, so the record carries every column as the table stored it. A failed insert returns an
// empty record, which callers test with isEmpty.
QSqlRecord insertContact(const QString &callsign, const QDateTime &start, const QString &contestId = QString())
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, dxcc, "
                                 "contest_id) VALUES (:start, :start, :callsign, '20m', 'CW', 14.025, 291, :contest)"));
    query.bindValue(QStringLiteral(":start"), start);
    query.bindValue(QStringLiteral(":callsign"), callsign);
    // An empty contestId binds a null instead of an empty string, so contacts outside a contest
    // keep the column unset.
    query.bindValue(QStringLiteral(":contest"), contestId.isEmpty() ? QVariant() : QVariant(contestId));
    if (!query.exec())
        return {};
    QSqlQuery read;
    read.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    read.bindValue(QStringLiteral(":id"), query.lastInsertId());
    read.exec();
    read.next();
    return read.record();
}

// Stands deep inside a panel and notes what it finds when the window tells it to save.
class ShutdownProbe : public QWidget, public ShutdownAwareWidget
{
public:
    using QWidget::QWidget;
    // Counts every call and captures, at that moment, whether a main window state was already
    // stored and whether the watched dock was still visible. It returns true on every call.
    bool finalizeBeforeAppExit() override
    {
        ++calls;
        stateStoredBefore = !LogParam::getMainWindowState().isEmpty();
        dockOpen = dockToWatch && dockToWatch->isVisible();
        return true;
    }
    int calls = 0;
    // Starts true so that a probe which is never called fails the later check that no state was
    // stored before it ran.
    bool stateStoredBefore = true;
    bool dockOpen = false;
    // Left null, the && short-circuits and dockOpen stays false.
    QDockWidget *dockToWatch = nullptr;
};

} // namespace

// QtTest runs initTestCase once, init before each test slot, and the slots in the order declared;
// every test shares the one window built in initTestCase.
class TestMainWindowWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void savedContactReachesReceiversInOrder();
    void deletionReachesReceiversInOrder();
    void settingsReachReceiversInOrder();
    void chatRequestsReachTheMapRotatorAndForm();
    void deviceReportsArriveFromTheirThreads();
    void pttAndFilteredSpotsReachTheRigThread();
    void startupAdiProblem_data();
    void startupAdiProblem();
    void clublogUploadError();

    void closeStoresBandmapsAndCleansOrphans_data();
    void closeStoresBandmapsAndCleansOrphans();
    void closeFinalizesNestedPanelsBeforeDocksClose();
    void destructorReleasesDevices();

private:
    // Finds a descendant of the shared window by object name; findChild gives null when no child
    // has that name or it is not a T.
    template<typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    WiredWindow m_wired;
    // References into m_wired, so whatever setUp places in those unique_ptrs is seen through these
    // names. Members initialise in declaration order, so m_wired exists before they bind.
    std::unique_ptr<LogRecorder> &m_log = m_wired.log;
    std::unique_ptr<DialogAnswerer> &m_answerer = m_wired.answerer;
    std::unique_ptr<MainWindow> &m_window = m_wired.window;
};

void TestMainWindowWiring::initTestCase()
{
    // A failure here makes QtTest skip every remaining test, since all of them use the window
    // built by setUp.
    QVERIFY(m_wired.setUp());
}

void TestMainWindowWiring::init()
{
    // Each test starts with no recorded dialogs, Ok as the button to press, and a freshly reopened
    // log.
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    QVERIFY(reopenLog());
    // Cleared after reopenLog, so lines written while reopening count against no test.
    m_log->clear();
}

void TestMainWindowWiring::cleanupTestCase()
{
    m_wired.tearDown();
}

void TestMainWindowWiring::savedContactReachesReceiversInOrder()
{
    auto *form = child<NewContactWidget>("newContactWidget");
    auto *table = m_window->findChild<QTableView *>(QStringLiteral("contactTable"));
    QVERIFY(form && table);
    // Taken before the insert; the table must end up exactly one row longer.
    const int rowsBefore = table->model()->rowCount();

    const QSqlRecord record = insertContact(QStringLiteral("OK1ABC"), QDateTime::currentDateTimeUtc());
    QVERIFY(!record.isEmpty());
    // Cleared after the insert, so only lines caused by the emit below are checked.
    m_log->clear();
    // Emitting the form's signal directly drives the same receivers as a real save, with a row
    // that truly exists in the database.
    emit form->contactAdded(record);

    QString why;
    QVERIFY2(m_log->inOrder({{cat("data.data", entered), "***"},
                             {cat("ui.logbookwidget", entered), "***"},
                             {cat("ui.logbookwidget", entered), "***"},
                             {cat("ui.networknotification", params), "Inserted"},
                             {cat("ui.bandmapwidget", params), "updateSpotsStatusWhenQSOAdded"},
                             {cat("ui.alertwidget", params), "updateSpotsStatusWhenQSOAdded"},
                             {cat("ui.chatwidget", params), "updateSpotsStatusWhenQSOAdded"},
                             {cat("ui.wsjtxswidget", params), "updateSpotsStatusWhenQSOAdded \"OK1ABC\""},
                             {cat("ui.dxwidget", params), "setLastQSO"},
                             {cat("core.clublog", params), "insertQSOImmediately"}},
                            &why),
             qPrintable(why));
    // The cache goes before the logbook looks at anything.
    const QList<LogRecorder::Line> lines = m_log->lines();
    // Both start at -1 for not found; each records only the first matching line.
    int firstData = -1, firstLogbook = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (firstData < 0 && lines.at(i).category == cat("data.data", entered))
            firstData = i;
        if (firstLogbook < 0 && lines.at(i).category.startsWith(QLatin1String("tuvo.ui.logbookwidget")))
            firstLogbook = i;
    }
    // Needs the data line to exist and to come before any logbook line. If no logbook line
    // appears, firstLogbook stays -1 and the check fails, because no firstData >= 0 is below -1.
    QVERIFY(firstData >= 0 && firstData < firstLogbook);
    // Polls for up to 5000 ms, since the table may pick up the new row later than the emit
    // returns.
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), rowsBefore + 1, 5000);
}

void TestMainWindowWiring::deletionReachesReceiversInOrder()
{
    auto *logbook = child<LogbookWidget>("logbookWidget");
    QSqlRecord record;
    // A record holding only a callsign field is all the deletion receivers here are given.
    record.append(QSqlField(QStringLiteral("callsign"), QMetaType(QMetaType::QString)));
    record.setValue(QStringLiteral("callsign"), QStringLiteral("DL1XYZ"));

    emit logbook->contactDeleted(record);
    QString why;
    QVERIFY2(m_log->inOrder({{cat("ui.networknotification", params), "Deleted"},
                             {cat("ui.bandmapwidget", params), "updateSpotsDupeWhenQSODeleted"},
                             {cat("ui.alertwidget", params), "updateSpotsDupeWhenQSODeleted"},
                             {cat("ui.chatwidget", params), "updateSpotsDupeWhenQSODeleted"}},
                            &why),
             qPrintable(why));

    // Cleared between the two emits, so the second order check sees only lines from the entity
    // deletion.
    m_log->clear();
    // Two entity ids as a list, as deletedEntities carries them.
    emit logbook->deletedEntities({230, 291});
    QVERIFY2(m_log->inOrder({{cat("data.data", entered), "***"},
                             {cat("ui.bandmapwidget", params), "updateSpotsDxccStatusWhenQSODeleted"},
                             {cat("ui.alertwidget", params), "updateSpotsDxccStatusWhenQSODeleted"},
                             {cat("ui.chatwidget", params), "updateSpotsDxccStatusWhenQSODeleted"}},
                            &why),
             qPrintable(why));
}

void TestMainWindowWiring::settingsReachReceiversInOrder()
{
    // Emitting the window's own signal reaches every settings receiver without opening a dialog.
    emit m_window->settingsChanged();
    QString why;
    QVERIFY2(m_log->inOrder({{cat("core.wsjtx", entered), "***"},
                             {cat("ui.adifrecoverymanager", entered), "***"},
                             {cat("ui.rotatorwidget", entered), "***"},
                             {cat("ui.rigwidget", entered), "***"},
                             {cat("ui.cwconsolewidget", params), "reloadSettings"},
                             {cat("ui.onlinemapwidget", params), "flyToMyQTH"},
                             {cat("ui.logbookwidget", entered), "***"},
                             {cat("ui.dxwidget", params), "reloadSetting"},
                             {cat("ui.dxwidget", params), "refreshStatusColors"},
                             {cat("ui.bandmapwidget", params), "recalculateDxccStatus"},
                             {cat("ui.alertwidget", params), "recalculateDxccStatus"},
                             {cat("ui.chatwidget", params), "recalculateDxccStatus"},
                             {cat("ui.newcontactwidget", entered), "***"}},
                            &why),
             qPrintable(why));
    // The form reads the settings last: nothing of the panels follows it.
    const QList<LogRecorder::Line> lines = m_log->lines();
    // Ends at the index of the last chat parameter line, or -1 if none, in which case the loop
    // below checks the whole record.
    int lastChat = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).category == cat("ui.chatwidget", params))
            lastChat = i;
    }
    // Any dxwidget or bandmapwidget line after the chat widget's last one would mean a panel
    // reacted after the form began reading.
    for (int i = lastChat + 1; i < lines.size(); ++i) {
        QVERIFY2(!lines.at(i).category.startsWith(QLatin1String("tuvo.ui.dxwidget"))
                     && !lines.at(i).category.startsWith(QLatin1String("tuvo.ui.bandmapwidget")),
                 qPrintable(lines.at(i).category));
    }
}

void TestMainWindowWiring::chatRequestsReachTheMapRotatorAndForm()
{
    auto *chat = child<ChatWidget>("chatWidget");
    auto *form = child<NewContactWidget>("newContactWidget");
    QVERIFY(chat && form);

    // One user with a grid; the expected map line ends in 1, matching the single user sent.
    VHCUsersInfo user;
    user.callsign = QStringLiteral("OK1AAA");
    user.grid = Gridsquare(QStringLiteral("JN79AA"));
    emit chat->userListUpdated({user});
    // The bearing 123.0 must reach the rotator panel as the text 123.
    emit chat->beamingRequested(123.0);
    QString why;
    QVERIFY2(m_log->inOrder({{cat("ui.onlinemapwidget", params), "drawChatUsers 1"},
                             {cat("ui.rotatorwidget", params), "123"}},
                            &why),
             qPrintable(why));

    emit chat->prepareQSOInfo(QStringLiteral("OK1AAA"), QStringLiteral("JN79AA"));
    // Callsign and grid arrive at the form quoted, in that order.
    QVERIFY2(m_log->inOrder({{cat("ui.newcontactwidget", params), "\"OK1AAA\" \"JN79AA\""}}, &why), qPrintable(why));
}

void TestMainWindowWiring::deviceReportsArriveFromTheirThreads()
{
    Rig *rig = Rig::instance();
    Rotator *rot = Rotator::instance();
    CWKeyer *keyer = CWKeyer::instance();
    // The devices must live on their own threads, or the emits below would not cross a thread to
    // reach the window.
    QCOMPARE(rig->thread(), rigThread);
    QCOMPARE(rot->thread(), rotThread);
    QCOMPARE(keyer->thread(), cwKeyerThread);

    // invokeMethod with a functor runs it in the thread of its context object, so each group of
    // signals is emitted from the device's own thread.
    QMetaObject::invokeMethod(rig, [rig] {
        emit rig->frequencyChanged(VFO1, 14.074, 0.0, 0.0);
        emit rig->modeChanged(VFO1, QStringLiteral("USB"), QStringLiteral("SSB"), QStringLiteral("USB"), 2400);
        emit rig->powerChanged(VFO1, 100.0);
        emit rig->rigConnected();
        emit rig->rigStatusChanged(Rig::Status());
    });
    QMetaObject::invokeMethod(rot, [rot] { emit rot->positionChanged(123.0, 10.0); });
    QMetaObject::invokeMethod(keyer, [keyer] {
        emit keyer->cwKeyWPMChanged(27);
        emit keyer->cwKeyEchoText(QStringLiteral("CQ TEST"));
    });

    // Each pair is a category and the text a message starts with; one expected line per device
    // report.
    const QList<std::pair<QString, QString>> arrivals = {
        {cat("ui.dxwidget", params), "setTunedFrequency"},
        {cat("ui.onlinemapwidget", params), "setIBPBand"},
        {cat("ui.cwconsolewidget", params), "rigConnectHandler"},
        {cat("ui.rotatorwidget", params), "123 10"},
        {cat("ui.onlinemapwidget", params), "antPositionChanged"},
        {cat("ui.cwconsolewidget", params), "setWPM"},
        {cat("ui.cwconsolewidget", params), "appendCWEchoText"}};
    for (const auto &[category, start] : arrivals) {
        // Waits up to 10 s for each arrival, then requires its first line to have been written on
        // the GUI thread, which shows the report was delivered across threads.
        QTRY_VERIFY2_WITH_TIMEOUT(!m_log->matching(category, start).isEmpty(), qPrintable(start), 10000);
        QCOMPARE(m_log->matching(category, start).constFirst().thread, qApp->thread());
    }
    const QList<LogRecorder::Line> lines = m_log->lines();
    // Qt warns "Cannot queue arguments" when a queued signal carries a type it cannot copy between
    // threads; any such line fails the test.
    for (const LogRecorder::Line &line : lines)
        QVERIFY2(!line.message.contains(QLatin1String("Cannot queue arguments")), qPrintable(line.message));
}

void TestMainWindowWiring::pttAndFilteredSpotsReachTheRigThread()
{
    // The shortcut signal must end up as a rig call with true, run on the rig thread.
    emit m_window->altBackslash(true);
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(cat("rig.rig", params), QStringLiteral("true")).isEmpty(), 10000);
    QCOMPARE(m_log->matching(cat("rig.rig", params), QStringLiteral("true")).constFirst().thread, rigThread);

    DxSpot spot;
    spot.callsign = QStringLiteral("JA1XYZ");
    spot.freq = 14.020;
    // The filtered spot must reach the rig thread carrying its quoted callsign.
    emit child<DxWidget>("dxWidget")->newFilteredSpot(spot);
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(cat("rig.rig", params), QStringLiteral("\"JA1XYZ\"")).isEmpty(), 10000);
    QCOMPARE(m_log->matching(cat("rig.rig", params), QStringLiteral("\"JA1XYZ\"")).constFirst().thread, rigThread);
    // Checked without waiting: by the time the rig has logged the spot, the bandmap must already
    // have added it.
    QVERIFY(!m_log->matching(cat("ui.bandmapwidget", params), QStringLiteral("addSpot")).isEmpty());
}

void TestMainWindowWiring::startupAdiProblem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxes");
    // Empty text must show no box at all; text with markup must show exactly one.
    QTest::newRow("empty text shows nothing") << QString() << 0;
    QTest::newRow("a problem shows its box") << QStringLiteral("<b>bad</b> record at line 4") << 1;
}

void TestMainWindowWiring::startupAdiProblem()
{
    QFETCH(QString, text);
    QFETCH(int, boxes);

    auto *manager = m_window->findChild<AdifRecoveryManager *>();
    QVERIFY(manager);
    // Emitted with the row's text as given, markup included.
    emit manager->problem(text);
    // Queued: nothing opens inside the emitting call.
    QCOMPARE(m_answerer->answered().size(), 0);
    if (boxes == 0) {
        // Waits 200 ms so any box opened late would be counted before confirming there is none.
        QTest::qWait(200);
        QCOMPARE(m_answerer->answered().size(), 0);
        return;
    }
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Startup ADI"));
    // The box gets the problem text unchanged, tags included.
    QCOMPARE(m_answerer->answered().constFirst().text, text);
}

void TestMainWindowWiring::clublogUploadError()
{
    auto *uploader = m_window->findChild<ClubLogUploader *>();
    QVERIFY(uploader);
    // Angle brackets in the message must come through to the box and to the log verbatim.
    emit uploader->uploadError(QStringLiteral("Invalid <API> key"));
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Clublog Immediately Upload Error"));
    QCOMPARE(m_answerer->answered().constFirst().text, QStringLiteral("Invalid <API> key"));
    // Exactly one runtime line for the error, prefixed as shown.
    QCOMPARE(m_log->matching(cat("ui.mainwindow", QStringLiteral(".runtime")),
                             QStringLiteral("Clublog RT Upload Error: Invalid <API> key"))
                 .size(),
             1);
}

void TestMainWindowWiring::closeStoresBandmapsAndCleansOrphans_data()
{
    QTest::addColumn<bool>("activity");
    QTest::newRow("no activity") << false;
    QTest::newRow("an activity is current") << true;
}

void TestMainWindowWiring::closeStoresBandmapsAndCleansOrphans()
{
    QFETCH(bool, activity);

    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    MainLayoutProfile layout;
    layout.profile_name = QStringLiteral("Field day layout");
    // The layout brings its own extra bandmap, bmlayout on 40m, whose configuration must outlive
    // the close.
    layout.addlbandmaps = {{QStringLiteral("bmlayout"), QStringLiteral("40m")}};
    layouts->addProfile(layout.profile_name, layout);
    ActivityProfile field;
    field.profile_name = QStringLiteral("Field day");
    activities->addProfile(field.profile_name, field);
    QVERIFY(activities->save());
    // An empty name makes no activity current; the field day name makes one current.
    QVERIFY(activities->setCurProfile1(activity ? field.profile_name : QString()));

    // A window of its own, so closing it leaves the shared window untouched.
    auto window = std::make_unique<MainWindow>();
    window->openNonVfoBandmap(QStringLiteral("bm1"), QStringLiteral("20m"));
    window->openNonVfoBandmap(QStringLiteral("bm2"), QStringLiteral("15m"));
    // bm10 and gone are never opened, so only their stored settings exist; bandmapWidget, bm1, bm2
    // and bmlayout belong to the window or the layout.
    const QStringList ids = {QStringLiteral("bandmapWidget"), QStringLiteral("bm1"), QStringLiteral("bm2"),
                             QStringLiteral("bm10"), QStringLiteral("bmlayout"), QStringLiteral("gone")};
    for (const QString &id : ids)
        QVERIFY(LogParam::setBandmapSpotAging(id, 15));
    // Stale values in advance, so the checks below see only what the close wrote.
    QVERIFY(LogParam::setMainWindowBandmapWidgets(QStringLiteral("stale")));
    QVERIFY(LogParam::setMainWindowGeometry({}));
    QVERIFY(LogParam::setMainWindowState({}));
    m_log->clear();

    window->close();

    QStringList kept = {QStringLiteral("bandmapWidget"), QStringLiteral("bmlayout")};
    QStringList removed = {QStringLiteral("bm10"), QStringLiteral("gone")};
    // With an activity current, the list of open bandmaps is stored empty and bm1 and bm2 count as
    // orphans. Without one, the list holds bm1 on 20m and bm2 on 15m, in the order they were
    // opened.
    if (activity) {
        QVERIFY(LogParam::getMainWindowBandmapWidgets().isEmpty());
        removed << QStringLiteral("bm1") << QStringLiteral("bm2");
    } else {
        const QList<std::pair<QString, QString>> stored =
            MainLayoutProfilesManager::toPairStringList(LogParam::getMainWindowBandmapWidgets());
        const QList<std::pair<QString, QString>> expected = {{QStringLiteral("bm1"), QStringLiteral("20m")},
                                                             {QStringLiteral("bm2"), QStringLiteral("15m")}};
        QCOMPARE(stored, expected);
        kept << QStringLiteral("bm1") << QStringLiteral("bm2");
    }
    const QStringList saved = LogParam::getBandmapWidgetIds();
    for (const QString &id : kept)
        QVERIFY2(saved.contains(id), qPrintable(id));
    for (const QString &id : removed) {
        QVERIFY2(!saved.contains(id), qPrintable(id));
        // Each removed id must produce exactly one runtime line naming it in quotes.
        QCOMPARE(m_log->matching(cat("ui.mainwindow", QStringLiteral(".runtime")),
                                 QStringLiteral("Removing orphan configuration \"") + id + QLatin1Char('"'))
                     .size(),
                 1);
    }

    // Geometry and state as Base64 text in the settings table.
    for (const char *key : {"mainwindow/geometry", "mainwindow/state"}) {
        // Reads the raw stored text, bypassing LogParam, to check the stored form itself.
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), QString::fromLatin1(key));
        QVERIFY(query.exec() && query.next());
        const QString text = query.value(0).toString();
        QVERIFY2(!text.isEmpty(), key);
        // AbortOnBase64DecodingErrors makes the result false on any bad character, so the check
        // demands valid Base64 that decodes to something.
        const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY2(decoded && !decoded.decoded.isEmpty(), key);
    }

    // Undoes the profiles and destroys the window before reopening the log, so later tests start
    // without them.
    QVERIFY(activities->setCurProfile1(QString()));
    activities->removeProfile(field.profile_name);
    QVERIFY(activities->save());
    layouts->removeProfile(layout.profile_name);
    window.reset();
    QVERIFY(reopenLog());
}

void TestMainWindowWiring::closeFinalizesNestedPanelsBeforeDocksClose()
{
    auto window = std::make_unique<MainWindow>();
    auto *rigDock = window->findChild<QDockWidget *>(QStringLiteral("rigDockWidget"));
    QVERIFY(rigDock);
    window->show();
    // The dock is shown and the window exposed, so the probe sees real visibility at close.
    rigDock->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Deep inside a panel inside a dock.
    auto *probe = new ShutdownProbe(window->findChild<QWidget *>(QStringLiteral("rigWidget")));
    probe->dockToWatch = rigDock;
    // An empty stored state, so a false stateStoredBefore proves the probe ran before the window
    // stored its state.
    QVERIFY(LogParam::setMainWindowState({}));

    window->close();

    // Exactly one call, made while the dock was still visible; after close every dock is hidden.
    QCOMPARE(probe->calls, 1);
    QVERIFY(!probe->stateStoredBefore);
    QVERIFY(probe->dockOpen);
    const QList<QDockWidget *> docks = window->findChildren<QDockWidget *>();
    for (QDockWidget *dock : docks)
        QVERIFY2(!dock->isVisible(), qPrintable(dock->objectName()));

    // The stored arrangement still has the dock open.
    const QByteArray state = LogParam::getMainWindowState();
    window.reset();
    QVERIFY(reopenLog());
    MainWindow next;
    QVERIFY(next.restoreState(state, 0));
    QVERIFY(!next.findChild<QDockWidget *>(QStringLiteral("rigDockWidget"))->isHidden());
}

void TestMainWindowWiring::destructorReleasesDevices()
{
    auto window = std::make_unique<MainWindow>();
    int heard = 0;
    // A listener outside the window; DirectConnection makes its lambda run inside the emit, so
    // heard changes at once if it is still connected.
    QObject listener;
    // Not one of the window's: the destructor removes every receiver of the devices.
    connect(Rig::instance(), &Rig::rigConnected, &listener, [&heard] { ++heard; }, Qt::DirectConnection);
    m_log->clear();

    window.reset();

    QString why;
    // The devices are released keyer first, then rotator, then rig.
    QVERIFY2(m_log->inOrder({{cat("cwkey.cwkeyer", entered), "***"},
                             {cat("rotator.rotator", entered), "***"},
                             {cat("rig.rig", entered), "***"}},
                            &why),
             qPrintable(why));
    // false asks only for the existing default connection without opening it; the destructor must
    // have closed it.
    QVERIFY(!QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen());
    // Emitted from the test thread; with the direct connection, a heard of 0 shows the destructor
    // removed every receiver, the listener included.
    emit Rig::instance()->rigConnected();
    QCOMPARE(heard, 0);
    // Reopens the log so the shared window's tests that follow still have a database.
    QVERIFY(reopenLog());
}

// QTEST_MAIN supplies main and runs the slots; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestMainWindowWiring)
#include "tst_mainwindowwiring.moc"
