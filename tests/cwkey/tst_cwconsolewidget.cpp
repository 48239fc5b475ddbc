// The CW console on a real QSO form, wired to the real keyer and rig workers as the main window
// wires them. What the key receives is read where it arrives: the dummy key's log line (the
// whole text, line feed included), a cwdaemon profile's UDP listener on 127.0.0.1, and Hamlib's
// dummy rig for the CAT key and the rig's key speed.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QUdpSocket>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/threadcall.h"
#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/stationprofile.h"
#include "fldigistub.h"
#include "keyevents.h"
#include "messagecapture.h"
#include "models/logbookmodel.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "ui/component/repeatbutton.h"
#include "ui/component/switchbutton.h"
#include "ui/cwconsolewidget.h"
#include "ui/newcontactwidget.h"

using FormTestSetup::child;

namespace {

// Key profile names. openKey checks for "connected:" plus the name, so each must match what the
// keyer reports on connecting.
const QString dummyKey = QStringLiteral("Dummy");
const QString listenerKey = QStringLiteral("Listener");
const QString catKey = QStringLiteral("CAT");
const QString fldigiKey = QStringLiteral("Fldigi");
// Default speed of the dummy and listener profiles. The CAT profile's speed differs, so a test can
// tell whose speed reached the rig.
constexpr int keySpeed = 20;
constexpr int catKeySpeed = 27;

// The combo lists Contest, Ragchew, Zulu. Decreasing from Contest wraps to Zulu, and increasing
// twice from Zulu goes through Contest to Ragchew.
const QString contestProfile = QStringLiteral("Contest");
const QString ragchewProfile = QStringLiteral("Ragchew");
const QString zuluProfile = QStringLiteral("Zulu");

// Shows name, QTH and both contest exchange fields, so the serial and exchange-text tokens have
// values. The macros test swaps in a layout without them for its hidden case.
const QList<int> contestRow = {LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_QTH_INTL,
                               LogbookModel::COLUMN_STX, LogbookModel::COLUMN_STX_STRING};

CWKeyer *keyer()
{
    return CWKeyer::instance();
}

CWKeyProfile keyProfile(const QString &name, CWKey::CWKeyTypeID model, int speed, quint16 port = 0)
{
    CWKeyProfile profile;
    profile.profile_name = name;
    profile.model = model;
    profile.default_speed = speed;
    profile.hostname = port ? QStringLiteral("127.0.0.1") : QString();
    profile.netport = port;
    profile.sidetone_frequency = 0;
    return profile;
}

// Fills only the first descs.size() and macros.size() slots. The rest stay as the profile starts
// them, which the label test sees as a bare "F5".
CWShortcutProfile shortcutProfile(const QString &name, const QStringList &descs, const QStringList &macros)
{
    CWShortcutProfile profile;
    profile.profile_name = name;
    for (int i = 0; i < descs.size(); ++i)
        profile.shortDescs[i] = descs.at(i);
    for (int i = 0; i < macros.size(); ++i)
        profile.macros[i] = macros.at(i);
    return profile;
}

StationProfile station()
{
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = QStringLiteral("JN89");
    profile.operator_name = QStringLiteral("Jana");
    profile.qth_name = QStringLiteral("Brno");
    profile.sig = QStringLiteral("CZSIG");
    profile.sig_info = QStringLiteral("42");
    profile.iota = QStringLiteral("EU-001");
    profile.sota = QStringLiteral("OK/JM-001");
    profile.wwff = QStringLiteral("OKFF-0001");
    profile.vucc = QStringLiteral("JN89,JN99");
    return profile;
}

// Counts child shortcuts whose key equals the sequence exactly, so a shortcut made twice counts 2.
int shortcutsFor(QWidget *button, const QKeySequence &key)
{
    int count = 0;
    const QList<QShortcut *> shortcuts = button->findChildren<QShortcut *>();
    for (const QShortcut *shortcut : shortcuts)
        count += shortcut->key() == key ? 1 : 0;
    return count;
}

} // namespace

// The keyer and rig workers and their threads live for the whole run. Each test makes its own form
// and console, and init closes key and rig, so every test starts with neither connected.
class TestCWConsoleWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sending_data();
    void sending();
    void hardwareButtons_data();
    void hardwareButtons();
    void macros_data();
    void macros();
    void macrosWithoutForm();
    void macroReachesCwdaemon();

    void anotherMacroStopsTheRepeat();
    void shiftRightAfterProfileChangeSendsOnce();
    void everyRepetitionStops_data();
    void everyRepetitionStops();
    void shortcutsMadeOnce();

    void shortcutProfileLabels();
    void shortcutComboWraps();
    void oneShortcutProfile();
    void speedSteps();
    void speedReportedByTheKeyer();

    void catKeyWaitsForTheRig();
    void keyWithoutRigOnlySyncs();
    void echoOnlyWhileTheKeyEchoes();
    void connectedNameShownChangesNothing();

private:
    // Everything the keyer was asked before has run and its signals have arrived here.
    void settleKeyer();
    bool openKey(const QString &name);
    // Hamlib's dummy rig, polled every 100 ms; without keySpeedSync the rig takes a speed only
    // from a CAT key.
    bool openRig(bool keySpeedSync = true);
    bool closeRig();
    // What the dummy key was given to send since the last clear, in order.
    QStringList dummyKeyed();
    // Datagrams the listener got, waiting up to timeoutMs for count of them.
    QByteArrayList datagrams(int count, int timeoutMs = 5000);
    void drainListener();
    // The console of the test case, on its form, shown, active and wired as the main window
    // wires it.
    void makeConsole();
    RepeatButton *macroButton(int n) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Recreated in init, so each test reads only its own messages. The dummy key's "Sending "
    // lines are taken from here.
    std::unique_ptr<MessageCapture> m_log;
    std::unique_ptr<NewContactWidget> m_form;
    std::unique_ptr<CWConsoleWidget> m_console;
    // Bound once to a free port on 127.0.0.1. The Listener profile's cwdaemon key sends its
    // datagrams here.
    QUdpSocket m_listener;
    QStringList m_events;
    // Every speed the rig reports, in order, whatever the VFO.
    QList<int> m_rigSpeeds;
};

void TestCWConsoleWidget::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    // Bound before the profiles are made, because the Listener profile takes its port.
    QVERIFY(m_listener.bind(QHostAddress::LocalHost, 0));
    registerMetaTypes();
    createProfileManagers();

    CWKeyProfilesManager *keys = CWKeyProfilesManager::instance();
    keys->addProfile(dummyKey, keyProfile(dummyKey, CWKey::DUMMY_KEYER, keySpeed));
    keys->addProfile(listenerKey, keyProfile(listenerKey, CWKey::CWDAEMON_KEYER, keySpeed, m_listener.localPort()));
    keys->addProfile(catKey, keyProfile(catKey, CWKey::MORSEOVERCAT_KEYER, catKeySpeed));
    QVERIFY(keys->save());

    CWShortcutProfilesManager *shortcuts = CWShortcutProfilesManager::instance();
    // Only the three of the tests, without the one the log starts with.
    for (const QString &name : shortcuts->profileNameList())
        shortcuts->removeProfile(name);
    shortcuts->addProfile(contestProfile,
                          shortcutProfile(contestProfile, {"CQ", "Exch", "QRZ", "TU"},
                                          {"cq de <MYCALL> <++> k", "ur <rstn> <exchnrn>", "qrz?", "tu <mycall>"}));
    shortcuts->addProfile(ragchewProfile, shortcutProfile(ragchewProfile, {"Call", "Name"},
                                                          {"<dxcall> de <mycall>", "name <myname>"}));
    shortcuts->addProfile(zuluProfile, shortcutProfile(zuluProfile, {"Zulu"}, {"z"}));
    QVERIFY(shortcuts->save());

    recordKeyerEvents(keyer(), this, &m_events);
    // The VFO argument is dropped: a speed reported for any VFO counts.
    connect(Rig::instance(), &Rig::keySpeedChanged, this, [this](VFOID, unsigned int wpm) { m_rigSpeeds << int(wpm); });
    startRigThread();
    startCWKeyerThread();
    QVERIFY(rigThread && cwKeyerThread);
}

void TestCWConsoleWidget::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useStations({station()}, QStringLiteral("Home"));
    FormTestSetup::useLayout(contestRow);
    // Whole-line mode for every test. Only the sending test turns word mode on.
    QVERIFY(LogParam::setCWConsoleSendWord(false));
    QVERIFY(CWShortcutProfilesManager::instance()->setCurProfile1(contestProfile));
    m_answerer = std::make_unique<DialogAnswerer>();
    // The previous test's key and rig are closed, and the keyer is settled, before the lists are
    // cleared. The disconnect signals this causes therefore land before the clear and not in the
    // new test's events.
    keyer()->close();
    settleKeyer();
    QVERIFY(closeRig());
    // A fresh capture for this test, made only after the closing messages were logged.
    m_log = std::make_unique<MessageCapture>();
    m_events.clear();
    m_rigSpeeds.clear();
    // Drops datagrams an earlier test's key may still have sent.
    drainListener();
}

void TestCWConsoleWidget::cleanup()
{
    // The console goes before the form registered with it.
    m_console.reset();
    m_form.reset();
    m_log.reset();
    m_answerer.reset();
}

void TestCWConsoleWidget::cleanupTestCase()
{
    // Workers are shut down first, then their threads stopped, the keyer before the rig.
    keyer()->shutdown();
    Rig::instance()->shutdown();
    stopWorkerThread(cwKeyerThread, QStringLiteral("CWKeyer"));
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

void TestCWConsoleWidget::settleKeyer()
{
    // An empty call on the keyer's thread returns once everything queued there before it has run.
    // Sending posted events and processing them then delivers the signals that work emitted to
    // this thread's receivers.
    QVERIFY(invokeAndWait(keyer(), [] {}, 10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool TestCWConsoleWidget::openKey(const QString &name)
{
    // A name the manager does not hold fails here, and nothing is opened.
    if (!CWKeyProfilesManager::instance()->setCurProfile1(name))
        return false;
    keyer()->open();
    settleKeyer();
    // The speed the console sets on connecting has reached the key as well.
    settleKeyer();
    // Success means the keyer's connected signal named this very profile.
    return m_events.contains(QStringLiteral("connected:") + name);
}

bool TestCWConsoleWidget::openRig(bool keySpeedSync)
{
    RigProfile profile = RigTest::dummyProfile(QStringLiteral("Dummy rig"), 100);
    profile.key_speed_sync = keySpeedSync;
    RigTest::selectProfile(profile);
    Rig::instance()->open();
    QDeadlineTimer deadline(20000);
    // Polls for up to 20 s while serving events, because the rig connects on its own thread.
    while (!Rig::instance()->isRigConnected() && !deadline.hasExpired())
        QTest::qWait(20);
    return Rig::instance()->isRigConnected();
}

bool TestCWConsoleWidget::closeRig()
{
    Rig::instance()->close();
    // The empty call returns once the rig thread has run the close. processEvents then delivers
    // its disconnect signals before the state is read.
    if (!invokeAndWait(Rig::instance(), [] {}, 30000))
        return false;
    QCoreApplication::processEvents();
    return !Rig::instance()->isRigConnected();
}

QStringList TestCWConsoleWidget::dummyKeyed()
{
    // Settles first, so texts the keyer was given earlier have been logged.
    settleKeyer();
    QStringList keyed;
    const QStringList messages = m_log->messages(QtInfoMsg);
    for (const QString &message : messages) {
        // The dummy key logs each text as an info line starting "Sending ". Cutting those 8
        // characters leaves the text as keyed, line feed included.
        if (message.startsWith(QLatin1String("Sending ")))
            keyed << message.mid(8);
    }
    return keyed;
}

QByteArrayList TestCWConsoleWidget::datagrams(int count, int timeoutMs)
{
    QByteArrayList ret;
    QDeadlineTimer deadline(timeoutMs);
    // Stops at count datagrams or at the deadline, so fewer come back on a timeout. A test
    // expecting none passes a short timeout.
    while (ret.size() < count && !deadline.hasExpired()) {
        // Datagrams already pending are taken without waiting. Otherwise it waits at most 20 ms
        // per round, so the deadline is checked often.
        if (m_listener.hasPendingDatagrams() || m_listener.waitForReadyRead(20))
            ret << m_listener.receiveDatagram().data();
        // Serves events between reads, so queued signals keep reaching the console while the test
        // waits.
        QCoreApplication::processEvents();
    }
    return ret;
}

void TestCWConsoleWidget::drainListener()
{
    // Takes only what has already arrived, without waiting.
    while (m_listener.hasPendingDatagrams())
        m_listener.receiveDatagram();
}

void TestCWConsoleWidget::makeConsole()
{
    // The form comes first, because the console registers it for macro tokens.
    m_form = std::make_unique<NewContactWidget>();
    m_console = std::make_unique<CWConsoleWidget>();
    CWConsoleWidget *console = m_console.get();
    console->registerContactWidget(m_form.get());

    CWKeyer *key = keyer();
    // The keyer lives on its own thread, so these connections deliver to the console as queued
    // calls. settleKeyer is what brings them in.
    connect(key, &CWKeyer::cwKeyConnected, console, &CWConsoleWidget::cwKeyConnected);
    connect(key, &CWKeyer::cwKeyDisconnected, console, &CWConsoleWidget::cwKeyDisconnected);
    connect(key, &CWKeyer::cwKeyWPMChanged, console, &CWConsoleWidget::setWPM);
    connect(key, &CWKeyer::cwKeyEchoText, console, &CWConsoleWidget::appendCWEchoText);
    connect(key, &CWKeyer::cwKeyHWButton, console, &CWConsoleWidget::pressMacroButton);
    connect(key, &CWKeyer::cwKeyHWHaltPressed, console, &CWConsoleWidget::haltButtonPressed);
    connect(Rig::instance(), &Rig::rigConnected, console, &CWConsoleWidget::rigConnectHandler);
    connect(Rig::instance(), &Rig::rigDisconnected, console, &CWConsoleWidget::rigDisconnectHandler);
    // A callsign edit or a form reset ends a repeating macro.
    connect(m_form.get(), &NewContactWidget::callsignChanged, console, &CWConsoleWidget::stopRepeateButtons);
    connect(m_form.get(), &NewContactWidget::contactReset, console, &CWConsoleWidget::stopRepeateButtons);

    console->show();
    console->activateWindow();
    // The macro buttons' window shortcuts fire only while the window is active.
    QVERIFY(QTest::qWaitForWindowActive(console));
}

RepeatButton *TestCWConsoleWidget::macroButton(int n) const
{
    // Buttons are found by object name, macroButton1 to macroButton7.
    return child<RepeatButton>(*m_console, qPrintable(QStringLiteral("macroButton%1").arg(n)));
}

void TestCWConsoleWidget::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the console itself, so its window shortcuts decide what the key does.
    QTest::keyClick(m_console.get(), key, modifiers);
}

// ---------------------------------------------------------------------------------------------
// Sending

void TestCWConsoleWidget::sending_data()
{
    QTest::addColumn<bool>("wordMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("returnKey");
    QTest::addColumn<QStringList>("keyed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("left");   // the send line afterwards

    // Word mode sends each word, upper-cased, at its blank: "73 de " gives "73  " and "DE  " to
    // the key and "73 DE " on the console, leaving the line empty.
    QTest::newRow("word mode sends at each blank")
        << true << "73 de " << false << QStringList{"73  ", "DE  "} << "73 DE " << "";
    QTest::newRow("word mode waits for the blank") << true << "cq" << false << QStringList{} << "" << "cq";
    // Return sends what is left, with a line feed, and the console marks it with U+23CE.
    QTest::newRow("return in word mode sends the rest")
        << true << "tu" << true << QStringList{"TU \n"} << "TU\u23CE\n" << "";
    QTest::newRow("whole mode sends the line on return")
        << false << "tu" << true << QStringList{"TU \n"} << "TU\u23CE\n" << "";
    // Whole mode sends nothing before Return and keeps the typed blanks in the line.
    QTest::newRow("whole mode keeps the blanks") << false << "cq test " << false << QStringList{} << ""
                                                 << "cq test ";
    // Return on an empty line neither sends nor shows anything.
    QTest::newRow("empty line sends nothing") << false << "" << true << QStringList{} << "" << "";
}

void TestCWConsoleWidget::sending()
{
    QFETCH(bool, wordMode);
    QFETCH(QString, typed);
    QFETCH(bool, returnKey);
    QFETCH(QStringList, keyed);
    QFETCH(QString, shown);
    QFETCH(QString, left);

    // Set before makeConsole, whose mode label is checked next.
    QVERIFY(LogParam::setCWConsoleSendWord(wordMode));
    makeConsole();
    QCOMPARE(child<QLabel>(*m_console, "sendModeLabel")->text(), wordMode ? QString("Word") : QString("Whole"));
    QVERIFY(openKey(dummyKey));
    // Drops what the open logged, so only the typing's sends count.
    m_log->clear();

    auto *line = child<QLineEdit>(*m_console, "cwSendEdit");
    QVERIFY(line->isEnabled());
    QTest::keyClicks(line, typed);
    if (returnKey)
        QTest::keyClick(line, Qt::Key_Return);

    // dummyKeyed settles the keyer first, so every text the key was given is in the log.
    QCOMPARE(dummyKeyed(), keyed);
    QCOMPARE(child<QTextEdit>(*m_console, "cwConsoleText")->toPlainText(), shown);
    QCOMPARE(line->text(), left);
}

void TestCWConsoleWidget::hardwareButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("keyed");

    // Button n plays macro n of the Contest profile. The dummy key drops "<++>", which leaves two
    // blanks in its place.
    QTest::newRow("button 1") << 1 << QStringList{"CQ DE OK1TST  K \n"};
    QTest::newRow("button 3") << 3 << QStringList{"QRZ? \n"};
    QTest::newRow("button 4") << 4 << QStringList{"TU OK1TST \n"};
    // An empty macro still sends its blank and line feed.
    QTest::newRow("button 7, an empty macro") << 7 << QStringList{" \n"};
    // Numbers outside 1 to 7 send nothing.
    QTest::newRow("button 0") << 0 << QStringList{};
    QTest::newRow("button 8") << 8 << QStringList{};
    QTest::newRow("button -1") << -1 << QStringList{};
}

void TestCWConsoleWidget::hardwareButtons()
{
    QFETCH(int, button);
    QFETCH(QStringList, keyed);

    makeConsole();
    QVERIFY(openKey(dummyKey));
    m_log->clear();

    // As the keying hardware reports it, from the keyer thread.
    QMetaObject::invokeMethod(keyer(), [button] { emit keyer()->cwKeyHWButton(button); });
    settleKeyer();
    QCOMPARE(dummyKeyed(), keyed);
    // A hardware press plays its macro once and never starts a repetition.
    for (int n = 1; n <= 7; ++n)
        QVERIFY(!macroButton(n)->isRepeating());
}

// ---------------------------------------------------------------------------------------------
// Macro tokens

void TestCWConsoleWidget::macros_data()
{
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("serial");   // "hidden": no contest fields in the layout
    QTest::addColumn<QString>("report");
    QTest::addColumn<double>("watts");
    QTest::addColumn<QString>("qth");
    QTest::addColumn<QString>("expected");

    // <EXCHNR> pads the serial to three digits. <EXCHNRN> also writes 0 as T and 9 as N: 7 gives
    // 007 and TT7, 90 gives 090 and TNT, and 1234 stays as it is.
    QTest::newRow("serial 7") << "<EXCHNR> <EXCHNRN>" << "7" << "599" << 100.0 << "" << "007 TT7";
    QTest::newRow("serial 90") << "<EXCHNR> <EXCHNRN>" << "90" << "599" << 100.0 << "" << "090 TNT";
    QTest::newRow("serial 1234") << "<EXCHNR> <EXCHNRN>" << "1234" << "599" << 100.0 << "" << "1234 1234";
    // With the contest fields out of the layout the serial counts as 0, though the field holds 5.
    QTest::newRow("serial hidden") << "<EXCHNR> <EXCHNRN>" << "hidden" << "599" << 100.0 << "" << "000 TTT";
    // <RSTN> writes 9 as N: 599 gives 5NN and 579 gives 57N.
    QTest::newRow("report 599") << "<RST> <RSTN>" << "1" << "599" << 100.0 << "" << "599 5NN";
    QTest::newRow("report 579") << "<RST> <RSTN>" << "1" << "579" << 100.0 << "" << "579 57N";
    // The QTH keeps its case while the text around it is upper-cased.
    QTest::newRow("qth keeps its case") << "qth <qth>" << "1" << "599" << 100.0 << "Kraków" << "QTH Kraków";
    QTest::newRow("grid is the locator") << "<MYGRID> <MYLOCATOR>" << "1" << "599" << 100.0 << "" << "JN89 JN89";
    // Watts are written without trailing zeros: 0.5, 100 and 0.
    QTest::newRow("power 0.5 W") << "<MYPWR>W" << "1" << "599" << 0.5 << "" << "0.5W";
    QTest::newRow("power 100 W") << "<MYPWR>W" << "1" << "599" << 100.0 << "" << "100W";
    QTest::newRow("power 0 W") << "<MYPWR>W" << "1" << "599" << 0.0 << "" << "0W";
    QTest::newRow("token twice") << "<DXCALL> de <MYCALL> <DXCALL>" << "1" << "599" << 100.0 << ""
                                 << "DL1ABC DE OK1TST DL1ABC";
    // Tokens match in any case, and the text around them is upper-cased.
    QTest::newRow("lower-case tokens") << "tu <name> ur <rstn> <exchnr>" << "12" << "599" << 100.0 << ""
                                       << "TU HANS UR 5NN 012";
    // The expansion leaves speed macros alone. Only the key drops them.
    QTest::newRow("speed macros untouched") << "<++>cq<-->" << "1" << "599" << 100.0 << "" << "<++>CQ<-->";
    QTest::newRow("station tokens")
        << "<MYNAME> <MYQTH> <MYSIG> <MYSIGINFO> <MYIOTA> <MYSOTA> <MYWWFT> <MYVUCC>" << "1" << "599" << 100.0
        << "" << "JANA BRNO CZSIG 42 EU-001 OK/JM-001 OKFF-0001 JN89,JN99";
    QTest::newRow("exchange text") << "<EXCHSTR>" << "1" << "599" << 100.0 << "" << "15A";
    // An unknown token stays as written, upper-cased.
    QTest::newRow("no tokens") << "cq <test> k" << "1" << "599" << 100.0 << "" << "CQ <TEST> K";
}

void TestCWConsoleWidget::macros()
{
    QFETCH(QString, macro);
    QFETCH(QString, serial);
    QFETCH(QString, report);
    QFETCH(double, watts);
    QFETCH(QString, qth);
    QFETCH(QString, expected);

    // The hidden case needs its layout before the form is made.
    if (serial == QLatin1String("hidden"))
        FormTestSetup::useLayout({LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_QTH_INTL});
    makeConsole();
    QTest::keyClicks(child<QLineEdit>(*m_form, "callsignEdit"), QStringLiteral("dl1abc"));
    child<QLineEdit>(*m_form, "nameEdit")->setText(QStringLiteral("Hans"));
    child<QLineEdit>(*m_form, "qthEdit")->setText(qth);
    child<QLineEdit>(*m_form, "rstSentEdit")->setText(report);
    // The hidden case still puts 5 in the field, so the expected 000 shows the hidden field is not
    // read.
    child<QLineEdit>(*m_form, "stxEdit")->setText(serial == QLatin1String("hidden") ? QStringLiteral("5") : serial);
    child<QLineEdit>(*m_form, "stx_stringEdit")->setText(QStringLiteral("15a"));
    child<QDoubleSpinBox>(*m_form, "powerEdit")->setValue(watts);
    QVERIFY(openKey(dummyKey));
    m_log->clear();

    auto *line = child<QLineEdit>(*m_console, "cwSendEdit");
    line->setText(macro);
    QTest::keyClick(line, Qt::Key_Return);
    // The console shows the expanded text with U+23CE for the Return.
    QCOMPARE(child<QTextEdit>(*m_console, "cwConsoleText")->toPlainText(), expected + QStringLiteral("\u23CE\n"));
    // The dummy key drops speed macros, as every key that cannot change speed in a text.
    QCOMPARE(dummyKeyed(), QStringList{CWKey::removeSpeedMacros(expected) + QStringLiteral(" \n")});

    // The greeting follows the partner's clock, as the form tells it.
    QString text = QStringLiteral("<GREETING>");
    m_console->expandMacros(text);
    QCOMPARE(text, m_form->getGreeting().toUpper());
}

void TestCWConsoleWidget::macrosWithoutForm()
{
    makeConsole();
    // With no form registered, tokens that need the form stay as written, upper-cased.
    m_console->registerContactWidget(nullptr);
    QVERIFY(openKey(dummyKey));
    m_log->clear();

    auto *line = child<QLineEdit>(*m_console, "cwSendEdit");
    line->setText(QStringLiteral("<dxcall> de <mycall>"));
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(dummyKeyed(), QStringList{"<DXCALL> DE <MYCALL> \n"});

    // A form that is gone is no form.
    m_console->registerContactWidget(m_form.get());
    m_form.reset();
    QString text = QStringLiteral("<DXCALL>");
    m_console->expandMacros(text);
    // The form was destroyed while registered, and the token is left unexpanded.
    QCOMPARE(text, QStringLiteral("<DXCALL>"));
}

void TestCWConsoleWidget::macroReachesCwdaemon()
{
    makeConsole();
    QVERIFY(openKey(listenerKey));
    // The connected key's profile speed is shown in the box.
    QCOMPARE(child<QSpinBox>(*m_console, "cwKeySpeedSpinBox")->value(), keySpeed);
    drainListener();

    press(Qt::Key_F1);
    // <++> becomes a speed datagram for the current speed plus 10, 20 + 10 = 30, escape-prefixed
    // as the listener receives it.
    const QByteArray speed = QByteArray("\x1b") + "2" + QByteArray::number(keySpeed + 10);
    // The macro goes out as three datagrams: the text before the speed change, the speed, and the
    // rest.
    QCOMPARE(datagrams(3), (QByteArrayList{"CQ DE OK1TST ", speed, " K "}));
    // Waits 300 ms for a fourth datagram, to show nothing follows.
    QCOMPARE(datagrams(1, 300), QByteArrayList());
    QCOMPARE(child<QTextEdit>(*m_console, "cwConsoleText")->toPlainText(),
             QStringLiteral("CQ DE OK1TST <++> K\u23CE\n"));
    // The key's new speed is shown.
    QTRY_COMPARE(child<QSpinBox>(*m_console, "cwKeySpeedSpinBox")->value(), keySpeed + 10);
}

// ---------------------------------------------------------------------------------------------
// Repetition

void TestCWConsoleWidget::anotherMacroStopsTheRepeat()
{
    makeConsole();
    QVERIFY(openKey(dummyKey));
    m_log->clear();
    // The dummy key drops the speed macro.
    const QString cq = QStringLiteral("CQ DE OK1TST  K \n");
    // Report 599 and serial 9 give 5NN and TTN, serial 9 being padded to 009.
    const QString exchange = QStringLiteral("UR 5NN TTN \n");
    // Set on the form the console was made with, so the macros read these values.
    child<QLineEdit>(*m_form, "stxEdit")->setText(QStringLiteral("9"));
    child<QLineEdit>(*m_form, "rstSentEdit")->setText(QStringLiteral("599"));

    // The operator's rhythm: a plain F1, then Shift+F1 a little later.
    press(Qt::Key_F1);
    QTest::qWait(300);
    press(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(macroButton(1)->isRepeating());
    // Right after Shift+F1 at least two CQs are keyed: the plain F1's and at least one more.
    QVERIFY(dummyKeyed().count(cq) >= 2);
    // It repeats by itself.
    QTRY_VERIFY_WITH_TIMEOUT(dummyKeyed().count(cq) >= 3, 10000);

    // F2 stops F1 and sends its own macro once.
    press(Qt::Key_F2);
    QVERIFY(!macroButton(1)->isRepeating());
    QVERIFY(!macroButton(2)->isRepeating());
    const QStringList keyed = dummyKeyed();
    // The exchange goes out exactly once and last, so no F1 repetition slipped in after it.
    QCOMPARE(keyed.count(exchange), 1);
    QCOMPARE(keyed.constLast(), exchange);

    // Repeating again; a plain F1 only stops it.
    press(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(macroButton(1)->isRepeating());
    // Settles before the clear, so sends from the Shift+F1 are not counted against the plain F1.
    settleKeyer();
    m_log->clear();
    press(Qt::Key_F1);
    QVERIFY(!macroButton(1)->isRepeating());
    // A plain F1 that stops a repetition sends nothing.
    QCOMPARE(dummyKeyed(), QStringList());
}

void TestCWConsoleWidget::shiftRightAfterProfileChangeSendsOnce()
{
    makeConsole();
    QVERIFY(openKey(dummyKey));
    // A plain F1 under Contest, then a switch to Ragchew. Shift+F1 must then send Ragchew's macro
    // 1 once without repeating.
    press(Qt::Key_F1);
    QTest::qWait(200);
    child<QComboBox>(*m_console, "cwShortcutProfileCombo")->setCurrentText(ragchewProfile);
    settleKeyer();
    m_log->clear();

    press(Qt::Key_F1, Qt::ShiftModifier);
    // No callsign in the form yet.
    QCOMPARE(dummyKeyed(), QStringList{" DE OK1TST \n"});
    QVERIFY(!macroButton(1)->isRepeating());
}

void TestCWConsoleWidget::everyRepetitionStops_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArrayList>("stop");   // what reaches the key besides

    // The three halts also send this escape datagram to cwdaemon. A callsign change or a reset
    // only stops the repetition.
    QTest::newRow("halt button") << "halt button" << QByteArrayList{"\x1b" "4"};
    QTest::newRow("halt shortcut") << "alt+t" << QByteArrayList{"\x1b" "4"};
    QTest::newRow("halt of the keying hardware") << "hardware halt" << QByteArrayList{"\x1b" "4"};
    QTest::newRow("callsign change") << "callsign" << QByteArrayList{};
    QTest::newRow("form reset") << "reset" << QByteArrayList{};
}

void TestCWConsoleWidget::everyRepetitionStops()
{
    QFETCH(QString, how);
    QFETCH(QByteArrayList, stop);

    makeConsole();
    // The listener key, so that what a halt sends can be read as datagrams.
    QVERIFY(openKey(listenerKey));
    press(Qt::Key_F3);
    QTest::qWait(100);
    press(Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(macroButton(3)->isRepeating());
    settleKeyer();
    // Drops what the repetition sent so far, so only the stop's datagrams are compared.
    drainListener();

    if (how == QLatin1String("halt button"))
        QTest::mouseClick(child<QPushButton>(*m_console, "haltButton"), Qt::LeftButton);
    else if (how == QLatin1String("alt+t"))
        QTest::keyClick(m_console.get(), Qt::Key_T, Qt::AltModifier);
    else if (how == QLatin1String("hardware halt"))
        QMetaObject::invokeMethod(keyer(), [] { emit keyer()->cwKeyHWHaltPressed(); });
    else if (how == QLatin1String("callsign"))
        QTest::keyClicks(child<QLineEdit>(*m_form, "callsignEdit"), QStringLiteral("k"));
    else
        m_form->resetContact();

    // Retried, because the hardware halt arrives through the keyer thread.
    QTRY_VERIFY(!macroButton(3)->isRepeating());
    for (int n = 1; n <= 7; ++n)
        QVERIFY2(!macroButton(n)->isRepeating(), qPrintable(QString::number(n)));
    settleKeyer();
    // Asks for one datagram more than expected, waiting up to 500 ms, to show nothing else
    // follows.
    QByteArrayList arrived = datagrams(stop.size() + 1, 500);
    // A repeat that fired just before the stop may still be on its way.
    arrived.removeIf([](const QByteArray &d) { return !d.startsWith('\x1b'); });
    QCOMPARE(arrived, stop);
}

void TestCWConsoleWidget::shortcutsMadeOnce()
{
    makeConsole();
    auto *combo = child<QComboBox>(*m_console, "cwShortcutProfileCombo");
    // Five profile switches and a reload, each of which could add shortcuts again.
    for (int i = 0; i < 5; ++i)
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    m_console->reloadSettings();
    for (int n = 1; n <= 7; ++n) {
        // Button n has key F<n>: Key_F1 + 2 is F3 for button 3.
        const auto fn = Qt::Key(Qt::Key_F1 + n - 1);
        // Each button holds exactly one F-key shortcut and one Shift+F-key shortcut, not one per
        // reload.
        QCOMPARE(shortcutsFor(macroButton(n), QKeySequence(fn)), 1);
        QCOMPARE(shortcutsFor(macroButton(n), QKeySequence(Qt::SHIFT | fn)), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Profiles and speed

void TestCWConsoleWidget::shortcutProfileLabels()
{
    makeConsole();
    QCOMPARE(child<QComboBox>(*m_console, "cwShortcutProfileCombo")->currentText(), contestProfile);
    // The label is the F-key and the description on two lines. The tooltip is the raw macro.
    QCOMPARE(macroButton(1)->text(), QStringLiteral("F1\nCQ"));
    QCOMPARE(macroButton(1)->toolTip(), QStringLiteral("cq de <MYCALL> <++> k"));
    // Contest has no description or macro for button 5.
    QCOMPARE(macroButton(5)->text(), QStringLiteral("F5\n"));
    QCOMPARE(macroButton(5)->toolTip(), QString());
    // Buttons stay 50 pixels wide at most.
    QVERIFY(macroButton(1)->width() <= 50);
}

void TestCWConsoleWidget::shortcutComboWraps()
{
    makeConsole();
    auto *combo = child<QComboBox>(*m_console, "cwShortcutProfileCombo");
    QCOMPARE(combo->count(), 3);
    // Three steps below, so three applied changes.
    QSignalSpy applied(m_console.get(), &CWConsoleWidget::cwShortcutProfileChanged);

    m_console->cwShortcutProfileDecrease();
    QCOMPARE(combo->currentText(), zuluProfile);
    QCOMPARE(CWShortcutProfilesManager::instance()->getCurProfile1().profile_name, zuluProfile);
    QCOMPARE(macroButton(1)->text(), QStringLiteral("F1\nZulu"));
    m_console->cwShortcutProfileIncrease();
    QCOMPARE(combo->currentText(), contestProfile);
    m_console->cwShortcutProfileIncrease();
    QCOMPARE(combo->currentText(), ragchewProfile);
    QCOMPARE(macroButton(2)->text(), QStringLiteral("F2\nName"));
    QCOMPARE(applied.count(), 3);
}

void TestCWConsoleWidget::oneShortcutProfile()
{
    CWShortcutProfilesManager *manager = CWShortcutProfilesManager::instance();
    const CWShortcutProfile ragchew = manager->getProfile(ragchewProfile);
    const CWShortcutProfile zulu = manager->getProfile(zuluProfile);
    manager->removeProfile(ragchewProfile);
    manager->removeProfile(zuluProfile);
    // Puts both profiles back however the test ends, because the other tests expect three.
    const auto restore = qScopeGuard([&] {
        manager->addProfile(ragchewProfile, ragchew);
        manager->addProfile(zuluProfile, zulu);
    });

    makeConsole();
    auto *combo = child<QComboBox>(*m_console, "cwShortcutProfileCombo");
    QCOMPARE(combo->count(), 1);
    QSignalSpy applied(m_console.get(), &CWConsoleWidget::cwShortcutProfileChanged);
    m_console->cwShortcutProfileIncrease();
    m_console->cwShortcutProfileDecrease();
    QCOMPARE(combo->currentText(), contestProfile);
    // With a single profile, stepping either way stays on it and signals nothing.
    QCOMPARE(applied.count(), 0);
}

void TestCWConsoleWidget::speedSteps()
{
    makeConsole();
    auto *speed = child<QSpinBox>(*m_console, "cwKeySpeedSpinBox");

    // No key: nothing can set a speed.
    QVERIFY(!speed->isEnabled());
    // Without a key the step calls leave the box as it was.
    const int before = speed->value();
    m_console->cwKeySpeedIncrease();
    m_console->cwKeySpeedDecrease();
    QCOMPARE(speed->value(), before);

    QVERIFY(openKey(dummyKey));
    QVERIFY(speed->isEnabled());
    // At 98, one step reaches the box's top, 99. A second step stays there and sends the key no
    // other speed.
    speed->setValue(98);
    settleKeyer();
    m_log->clear();
    m_console->cwKeySpeedIncrease();
    QCOMPARE(speed->value(), 99);
    QCOMPARE(speed->text(), QStringLiteral("99 WPM"));
    settleKeyer();
    // Exactly one "Setting Speed" line, for the step from 98 to 99.
    QCOMPARE(m_log->messages(QtInfoMsg).filter(QStringLiteral("Setting Speed")).size(), 1);
    m_console->cwKeySpeedIncrease();
    QCOMPARE(speed->value(), 99);
    settleKeyer();
    QCOMPARE(m_log->messages(QtInfoMsg).filter(QStringLiteral("Setting Speed")).size(), 1);

    speed->setValue(1);
    m_console->cwKeySpeedDecrease();
    // Down from 1 reaches 0, which the box shows as "N/A".
    QCOMPARE(speed->value(), 0);
    QCOMPARE(speed->text(), QStringLiteral("N/A"));

    // The key closes: the keys stop stepping.
    keyer()->close();
    settleKeyer();
    speed->setValue(40);
    m_console->cwKeySpeedIncrease();
    // Once the key has closed, a step leaves even a hand-set value alone.
    QCOMPARE(speed->value(), 40);
}

void TestCWConsoleWidget::speedReportedByTheKeyer()
{
    makeConsole();
    QVERIFY(openRig());
    QVERIFY(openKey(dummyKey));
    m_log->clear();
    m_rigSpeeds.clear();

    // As if the key itself reported 30, emitted from the keyer thread.
    QMetaObject::invokeMethod(keyer(), [] { emit keyer()->cwKeyWPMChanged(30); });
    settleKeyer();
    QCOMPARE(child<QSpinBox>(*m_console, "cwKeySpeedSpinBox")->value(), 30);
    // Synced to the rig, which reads it back.
    QTRY_VERIFY_WITH_TIMEOUT(m_rigSpeeds.contains(30), 10000);
    // Not sent back to the key.
    settleKeyer();
    QCOMPARE(m_log->messages(QtInfoMsg).filter(QStringLiteral("Setting Speed")), QStringList());
}

// ---------------------------------------------------------------------------------------------
// Key and rig state

void TestCWConsoleWidget::catKeyWaitsForTheRig()
{
    makeConsole();
    auto *line = child<QLineEdit>(*m_console, "cwSendEdit");
    auto *speed = child<QSpinBox>(*m_console, "cwKeySpeedSpinBox");
    // Sync is off, so a speed the rig shows can only have come through the CAT key.
    QVERIFY(openRig(false));
    QVERIFY(openKey(catKey));
    QVERIFY(line->isEnabled());
    QVERIFY(macroButton(1)->isEnabled());
    QVERIFY(child<QPushButton>(*m_console, "haltButton")->isEnabled());
    // The combo's text is green while the key is connected.
    QCOMPARE(child<QComboBox>(*m_console, "cwKeyProfileCombo")->styleSheet(), QStringLiteral("QComboBox {color: green}"));
    // The profile's speed went to the rig, which reports it back.
    QTRY_COMPARE_WITH_TIMEOUT(speed->value(), catKeySpeed, 10000);

    QVERIFY(closeRig());
    // The rig's disconnect reaches the console as a queued signal, so the check is retried.
    QTRY_VERIFY(!line->isEnabled());
    QVERIFY(!macroButton(1)->isEnabled());
    QVERIFY(!speed->isEnabled());
    QCOMPARE(line->placeholderText(), QStringLiteral("Rig must be connected"));
    // The key stays connected.
    QCOMPARE(child<QComboBox>(*m_console, "cwKeyProfileCombo")->styleSheet(), QStringLiteral("QComboBox {color: green}"));

    // Cleared, so only speeds after the reopen count.
    m_rigSpeeds.clear();
    QVERIFY(openRig(false));
    QTRY_VERIFY(line->isEnabled());
    QVERIFY(macroButton(1)->isEnabled());
    QCOMPARE(line->placeholderText(), QString());
    // The box's speed reached the new rig through the key.
    QTRY_VERIFY_WITH_TIMEOUT(m_rigSpeeds.contains(catKeySpeed), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(speed->value(), catKeySpeed, 10000);
    // Neither the rig's close nor its reopen made the keyer report an error.
    QVERIFY2(m_events.filter(QStringLiteral("error:")).isEmpty(), qPrintable(m_events.join(' ')));
}

void TestCWConsoleWidget::keyWithoutRigOnlySyncs()
{
    makeConsole();
    auto *line = child<QLineEdit>(*m_console, "cwSendEdit");
    QVERIFY(openKey(dummyKey));
    // A speed set in the box while no rig is open.
    child<QSpinBox>(*m_console, "cwKeySpeedSpinBox")->setValue(23);
    settleKeyer();
    m_log->clear();

    QVERIFY(openRig());
    // The rig learns the box's speed.
    QTRY_VERIFY_WITH_TIMEOUT(m_rigSpeeds.contains(23), 10000);
    settleKeyer();
    // No "Setting Speed" line: opening the rig sends the box's speed to the rig only, not back to
    // the key.
    QCOMPARE(m_log->messages(QtInfoMsg).filter(QStringLiteral("Setting Speed")), QStringList());
    QVERIFY(line->isEnabled());

    QVERIFY(closeRig());
    // The dummy key does not depend on the rig, so the send line stays usable and without a
    // placeholder after the rig closes.
    QVERIFY(line->isEnabled());
    QCOMPARE(line->placeholderText(), QString());
}

void TestCWConsoleWidget::echoOnlyWhileTheKeyEchoes()
{
    makeConsole();
    auto *echo = child<QTextEdit>(*m_console, "cwEchoConsoleText");

    // No key, then a key that cannot echo.
    m_console->appendCWEchoText(QStringLiteral("CQ"));
    QVERIFY(openKey(dummyKey));
    QVERIFY(!keyer()->canEchoChar());
    QMetaObject::invokeMethod(keyer(), [] { emit keyer()->cwKeyEchoText(QStringLiteral("DE")); });
    settleKeyer();
    QCOMPARE(echo->toPlainText(), QString());
    QVERIFY(!echo->isEnabled());

    // fldigi reports what it keyed: that is shown.
    FldigiStub stub;
    QVERIFY2(stub.start(), qPrintable(stub.errorString()));
    // A fldigi profile aimed at the stub's port, added during the test.
    CWKeyProfilesManager::instance()->addProfile(fldigiKey,
                                                 keyProfile(fldigiKey, CWKey::FLDIGI_KEYER, keySpeed, stub.port()));
    QVERIFY(CWKeyProfilesManager::instance()->save());
    QVERIFY(openKey(fldigiKey));
    QVERIFY(keyer()->canEchoChar());
    QVERIFY(echo->isEnabled());
    // The stub is given the text as Base64, and the echo box must show it decoded.
    QVERIFY(stub.command(QStringLiteral("echo ") + QString::fromLatin1(QByteArray("CQ TEST").toBase64())));
    QTRY_COMPARE_WITH_TIMEOUT(echo->toPlainText(), QStringLiteral("CQ TEST"), 10000);
    keyer()->close();
    settleKeyer();
    // Closing the key empties the echo box.
    QCOMPARE(echo->toPlainText(), QString());
}

void TestCWConsoleWidget::connectedNameShownChangesNothing()
{
    // Current before makeConsole, so the combo starts on it.
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(dummyKey));
    makeConsole();
    auto *combo = child<QComboBox>(*m_console, "cwKeyProfileCombo");
    QCOMPARE(combo->currentText(), dummyKey);
    // The console's and the manager's profile-change signals are both watched, and neither may
    // fire.
    QSignalSpy panel(m_console.get(), &CWConsoleWidget::cwKeyProfileChanged);
    QSignalSpy manager(CWKeyProfilesManager::instance(), &ProfileSignalSlot::profileChanged);

    keyer()->open();
    settleKeyer();
    QVERIFY(m_events.contains(QStringLiteral("connected:") + dummyKey));
    QCOMPARE(combo->currentText(), dummyKey);
    QCOMPARE(panel.count(), 0);
    QCOMPARE(manager.count(), 0);

    // Another name is shown without choosing that profile again.
    m_console->cwKeyConnected(listenerKey);
    QCOMPARE(combo->currentText(), listenerKey);
    QCOMPARE(panel.count(), 0);
    QCOMPARE(manager.count(), 0);
    // The manager's current profile is still the one chosen before.
    QCOMPARE(CWKeyProfilesManager::instance()->getCurProfile1().profile_name, dummyKey);
}

// A full QApplication, because the console and form are widgets that must be shown and made
// active.
QTEST_MAIN(TestCWConsoleWidget)
#include "tst_cwconsolewidget.moc"
