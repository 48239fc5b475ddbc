// The CW Keyers page of the settings dialog on a real log: the key form following the keyer type,
// the fields each type stores, the checks against the rig profiles that use a key, the F1 to F7
// shortcut profiles, and Cancel putting the profiles back.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "ui/cwconsolewidget.h"
#include "ui/settingsdialog.h"
#include "settingspagehelpers.h"

using namespace SettingsPages;

namespace {

// Builds an in-memory rig profile whose assigned_cw_key names the key to test against. The caller
// passes it to RigProfilesManager::addProfile. The model and the upper TX frequency get fixed
// values so the profile has them filled in.
RigProfile rigUsing(const QString &name, int driver, const QString &key)
{
    RigProfile rig;
    rig.profile_name = name;
    rig.driver = driver;
    rig.model = 1;
    rig.txfreq_end = 30;
    rig.assigned_cw_key = key;
    return rig;
}

// Builds a key profile of the given type with default speed 25 and every other field left at
// CWKeyProfile's defaults. closingPutsProfilesBack reads that 25 back after Cancel to show that an
// edited speed was undone.
CWKeyProfile keyOf(const QString &name, CWKey::CWKeyTypeID type)
{
    CWKeyProfile key;
    key.profile_name = name;
    key.model = type;
    key.default_speed = 25;
    return key;
}

} // namespace

// Each private slot is a QTest case. initTestCase runs once, init runs before each test function,
// and cleanupTestCase runs once at the end. Every test builds its own SettingsDialog on the shared
// test database. The three profile managers are singletons, so init empties them rather than
// relying on a fresh process.
class TestSettingsCWKeyPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void keyTypes_data();
    void keyTypes();
    void singlePaddle();
    void storedFields_data();
    void storedFields();
    void unlistedSidetone();
    void addRefusals();
    void morseOverCatCheck_data();
    void morseOverCatCheck();
    void deleteChecksRigs();
    void shortcutProfiles();
    void closingPutsProfilesBack_data();
    void closingPutsProfilesBack();
    void picture();

private:
    // Reads the message boxes recorded by the shared answerer. They accumulate until
    // m_answerer->clear(), so a count covers only what happened since the last clear (init, or an
    // explicit clear inside a test).
    QList<DialogAnswerer::Answered> boxes() const { return messageBoxes(*m_answerer); }

    // Owns the test database for the whole run. It is reset last in cleanupTestCase, after the
    // answerer.
    std::unique_ptr<TestDatabase> m_db;
    // Shared by every test. It records each message box the dialog raises, so tests can check
    // titles and texts without a modal box blocking them.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestSettingsCWKeyPage::initTestCase()
{
    // A failing QVERIFY in initTestCase stops the run before any test function, so no test runs
    // without a usable database.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Stores the home station once; every test function then runs on top of that stored station.
    QVERIFY(storeHomeStation());
    m_answerer = std::make_unique<DialogAnswerer>();
    // The settings dialog under test is left to the test.
    m_answerer->setDialogHandler([](QDialog *) {});
}

void TestSettingsCWKeyPage::init()
{
    // Forgets the previous test's message boxes so that checks such as boxes().size() == 1 count
    // only this test's boxes.
    m_answerer->clear();
    // Empties the rig, key and shortcut profile singletons so each test starts with no profiles,
    // whatever the last test added or saved.
    removeAll(RigProfilesManager::instance());
    removeAll(CWKeyProfilesManager::instance());
    removeAll(CWShortcutProfilesManager::instance());
}

void TestSettingsCWKeyPage::cleanupTestCase()
{
    // Releases the answerer before the database, the reverse of the order initTestCase created
    // them in.
    m_answerer.reset();
    m_db.reset();
}

// Each row names a target keyer type and the form state expected after switching to it from each
// of the other types. The page column is the stacked widget index: 0 for the serial form, 1 for
// the network form.
void TestSettingsCWKeyPage::keyTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("baud");      // empty: left as it was
    QTest::addColumn<bool>("serial");       // port and baud rate enabled
    QTest::addColumn<bool>("keyMode");
    QTest::addColumn<int>("speed");         // 0: "N/A" and disabled
    QTest::addColumn<bool>("swapPaddles");
    QTest::addColumn<bool>("paddleOnlySidetone");
    QTest::addColumn<bool>("sidetone");
    QTest::addColumn<int>("netPort");       // 0: left as it was

    // Example: switching to Dummy shows page 0, forces baud 115200 over the 9600 typed by the
    // loop, enables port and baud, resets speed to 20, and leaves the net port at 5000.
    QTest::newRow("Dummy") << int(CWKey::DUMMY_KEYER) << 0 << "115200" << true << true << 20 << true << false << false
                           << 0;
    QTest::newRow("WinKey") << int(CWKey::WINKEY_KEYER) << 0 << "1200" << true << true << 20 << true << true << true
                            << 0;
    QTest::newRow("Morse over CAT") << int(CWKey::MORSEOVERCAT_KEYER) << 0 << "" << false << false << 20 << false
                                    << false << false << 0;
    // Example: switching to CWDaemon shows the network page, leaves baud at 9600 (empty column),
    // enables sidetone, and replaces the typed net port 5000 with 6789.
    QTest::newRow("CWDaemon") << int(CWKey::CWDAEMON_KEYER) << 1 << "" << false << false << 20 << false << false
                              << true << 6789;
    // FLDigi is the only row with speed 0. The spin box is disabled and shows "N/A" instead of a
    // number.
    QTest::newRow("FLDigi") << int(CWKey::FLDIGI_KEYER) << 1 << "" << false << false << 0 << false << false << false
                            << 7362;
}

void TestSettingsCWKeyPage::keyTypes()
{
    QFETCH(int, type);
    QFETCH(int, page);
    QFETCH(QString, baud);
    QFETCH(bool, serial);
    QFETCH(bool, keyMode);
    QFETCH(int, speed);
    QFETCH(bool, swapPaddles);
    QFETCH(bool, paddleOnlySidetone);
    QFETCH(bool, sidetone);
    QFETCH(int, netPort);

    SettingsDialog dialog;
    // combo(), edit(), spin(), box() and button() look up children of the dialog by object name.
    QComboBox *types = combo(dialog, "cwModelSelect");
    // The dialog offers five types in this order, and the loop below walks them by index in the
    // same order.
    QCOMPARE(comboTexts(types), (QStringList{"Dummy", "Morse Over CAT", "WinKey", "CWDaemon", "FLDigi"}));
    // A fresh dialog starts on the Dummy type with IAMBIC B and 800 Hz selected, out of ten
    // sidetone entries.
    QCOMPARE(types->currentData().toInt(), int(CWKey::DUMMY_KEYER));
    QCOMPARE(combo(dialog, "cwKeyModeSelect")->currentText(), QStringLiteral("IAMBIC B"));
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentText(), QStringLiteral("800 Hz"));
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->count(), 10);

    // From every other type, with the fields filled in.
    for (int from = 0; from < types->count(); ++from) {
        // The target type itself is skipped because choosing it again would not change the combo's
        // index.
        if (types->itemData(from).toInt() == type)
            continue;
        // Switching by index first makes the source type's rules apply before its fields are
        // filled.
        types->setCurrentIndex(from);
        // The combo's item data is an int; intToTypeID turns it back into a type so isNetworkKey
        // can decide which address field the source type uses.
        const bool fromNetwork = CWKey::isNetworkKey(CWKey::intToTypeID(types->itemData(from).toInt()));
        // Network sources get a host and serial sources get a port, so the checks below can tell
        // whether the target type kept or cleared them.
        edit(dialog, fromNetwork ? "cwHostNameEdit" : "cwPortEdit")->setText(fromNetwork ? "10.0.0.2" : "/dev/ttyUSB0");
        // 9600, 5000 and 33 differ from every value a row expects (115200, 1200, 6789, 7362, 20,
        // 0). Each comparison therefore shows whether the switch kept the typed value or set its
        // own.
        combo(dialog, "cwBaudSelect")->setCurrentText(QStringLiteral("9600"));
        spin(dialog, "cwNetPortSpin")->setValue(5000);
        spin(dialog, "cwDefaulSpeed")->setValue(33);
        box(dialog, "cwSwapPaddlesCheckbox")->setChecked(true);

        // choose() selects the entry whose data equals the type and returns false if no entry
        // matches.
        QVERIFY(choose(types, type));
        QCOMPARE(child<QStackedWidget>(dialog, "cwStackedWidget")->currentIndex(), page);
        // Example: from FLDigi to WinKey the baud becomes 1200. From WinKey to CWDaemon it stays
        // at the 9600 just typed.
        QCOMPARE(combo(dialog, "cwBaudSelect")->currentText(), baud.isEmpty() ? QStringLiteral("9600") : baud);
        QCOMPARE(combo(dialog, "cwBaudSelect")->isEnabled(), serial);
        QCOMPARE(edit(dialog, "cwPortEdit")->isEnabled(), serial);
        // A page change or a type without a port leaves no port behind; the host goes with a page change.
        const bool portKept = serial && !fromNetwork;
        // Example for the Dummy row: coming from WinKey keeps /dev/ttyUSB0. Coming from CWDaemon
        // leaves the port empty, and so does every move to a type whose port is disabled.
        QCOMPARE(edit(dialog, "cwPortEdit")->text(), portKept ? QStringLiteral("/dev/ttyUSB0") : QString());
        // The host is compared only when the switch crosses between the serial and network pages;
        // within one page it is not checked.
        if (fromNetwork != (page == 1))
            QCOMPARE(edit(dialog, "cwHostNameEdit")->text(), QString());
        QCOMPARE(combo(dialog, "cwKeyModeSelect")->isEnabled(), keyMode);
        // Every row except FLDigi expects 20 even though 33 was typed, so each type switch resets
        // the default speed.
        QCOMPARE(spin(dialog, "cwDefaulSpeed")->value(), speed);
        QCOMPARE(spin(dialog, "cwDefaulSpeed")->isEnabled(), speed != 0);
        if (speed == 0)
            QCOMPARE(spin(dialog, "cwDefaulSpeed")->text(), QStringLiteral("N/A"));
        QCOMPARE(box(dialog, "cwSwapPaddlesCheckbox")->isEnabled(), swapPaddles);
        // The boxes keep their checked state.
        QVERIFY(box(dialog, "cwSwapPaddlesCheckbox")->isChecked());
        QCOMPARE(box(dialog, "cwPaddleOnlySidetoneCheckbox")->isEnabled(), paddleOnlySidetone);
        QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->isEnabled(), sidetone);
        // A zero in the netPort column means the 5000 typed above must survive the switch.
        QCOMPARE(spin(dialog, "cwNetPortSpin")->value(), netPort ? netPort : 5000);
    }
}

// Checks how the swap-paddles box follows the key mode: disabled but still ticked under
// SINGLE_PADDLE on WinKey, and left out of the stored profile.
void TestSettingsCWKeyPage::singlePaddle()
{
    SettingsDialog dialog;
    QVERIFY(choose(combo(dialog, "cwModelSelect"), int(CWKey::WINKEY_KEYER)));
    QCheckBox *swap = box(dialog, "cwSwapPaddlesCheckbox");
    swap->setChecked(true);
    QVERIFY(swap->isEnabled());

    // Disabling the box must not untick it. The next two checks show the tick comes back into use
    // when the mode changes to ULTIMATE.
    QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), int(CWKey::SINGLE_PADDLE)));
    QVERIFY(!swap->isEnabled());
    QVERIFY(swap->isChecked());
    QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), int(CWKey::ULTIMATE)));
    QVERIFY(swap->isEnabled());

    // Stored without the swap even though the box stayed ticked.
    QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), int(CWKey::SINGLE_PADDLE)));
    edit(dialog, "cwProfileNameEdit")->setText(QStringLiteral("single"));
    // Adding clears the form back to the Dummy type, which the checks after the store rely on.
    button(dialog, "cwAddProfileButton")->click();
    const CWKeyProfile stored = CWKeyProfilesManager::instance()->getProfile(QStringLiteral("single"));
    QCOMPARE(stored.key_mode, CWKey::SINGLE_PADDLE);
    // The box was still ticked when Add was pressed, yet paddle_swap is stored false because the
    // mode is SINGLE_PADDLE.
    QVERIFY(!stored.paddle_swap);

    // Dummy leaves the box enabled whatever the mode; the mode rule applies when the mode changes.
    QCOMPARE(combo(dialog, "cwModelSelect")->currentData().toInt(), int(CWKey::DUMMY_KEYER));
    QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), int(CWKey::SINGLE_PADDLE)));
    // Going to WinKey and back makes a type change, not a mode change, the last thing to set the
    // box's state before the check below.
    QVERIFY(choose(combo(dialog, "cwModelSelect"), int(CWKey::WINKEY_KEYER)));
    QVERIFY(choose(combo(dialog, "cwModelSelect"), int(CWKey::DUMMY_KEYER)));
    QVERIFY(swap->isEnabled());
    QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), int(CWKey::IAMBIC_A)));
    QVERIFY(!swap->isEnabled());
}

// sidetoneHz is the value expected in the stored profile and in the reloaded form. Only the WinKey
// and CWDaemon rows expect a chosen tone; the others expect the 800 Hz default.
void TestSettingsCWKeyPage::storedFields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("paddleSwap");
    QTest::addColumn<bool>("paddleOnlySidetone");
    QTest::addColumn<int>("sidetoneHz");

    QTest::newRow("Dummy") << int(CWKey::DUMMY_KEYER) << int(CWKey::IAMBIC_A) << false << false << 800;
    // WinKey with ULTIMATE is the only row that stores paddle_swap true. Both WinKey rows store
    // paddle_only_sidetone true, including the single-paddle row, which drops only the swap.
    QTest::newRow("WinKey") << int(CWKey::WINKEY_KEYER) << int(CWKey::ULTIMATE) << true << true << 571;
    QTest::newRow("WinKey, single paddle") << int(CWKey::WINKEY_KEYER) << int(CWKey::SINGLE_PADDLE) << false << true
                                           << 4000;
    QTest::newRow("Morse over CAT") << int(CWKey::MORSEOVERCAT_KEYER) << int(CWKey::IAMBIC_B) << false << false << 800;
    QTest::newRow("CWDaemon") << int(CWKey::CWDAEMON_KEYER) << int(CWKey::IAMBIC_B) << false << false << 400;
    QTest::newRow("FLDigi") << int(CWKey::FLDIGI_KEYER) << int(CWKey::IAMBIC_B) << false << false << 800;
}

// Runs in three phases: add a profile in one dialog and save it; compare it through a separate
// manager object; then reopen it in a new dialog and store it again with Modify.
void TestSettingsCWKeyPage::storedFields()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(bool, paddleSwap);
    QFETCH(bool, paddleOnlySidetone);
    QFETCH(int, sidetoneHz);

    const CWKey::CWKeyTypeID keyType = CWKey::intToTypeID(type);
    const bool network = CWKey::isNetworkKey(keyType);
    CWKeyProfile expected;
    {
        SettingsDialog dialog;
        QVERIFY(choose(combo(dialog, "cwModelSelect"), type));
        QVERIFY(choose(combo(dialog, "cwKeyModeSelect"), mode));
        edit(dialog, "cwProfileNameEdit")->setText(QStringLiteral("key"));
        // The FLDigi speed box is disabled and shows N/A, so no speed is typed and 0 is expected.
        if (keyType != CWKey::FLDIGI_KEYER)
            spin(dialog, "cwDefaulSpeed")->setValue(28);
        if (network) {
            edit(dialog, "cwHostNameEdit")->setText(QStringLiteral("127.0.0.1"));
            spin(dialog, "cwNetPortSpin")->setValue(6800);
        } else if (keyType != CWKey::MORSEOVERCAT_KEYER) {
            edit(dialog, "cwPortEdit")->setText(QStringLiteral("/dev/ttyACM0"));
            combo(dialog, "cwBaudSelect")->setCurrentText(QStringLiteral("57600"));
        }
        // Ticked and chosen whatever the type: what is stored depends on the type.
        box(dialog, "cwSwapPaddlesCheckbox")->setChecked(true);
        box(dialog, "cwPaddleOnlySidetoneCheckbox")->setChecked(true);
        // Types that do not store a tone still get 571 chosen, so a stored 800 shows the choice
        // was ignored rather than never made.
        QVERIFY(choose(combo(dialog, "cwSidetoneFreqCombo"), keyType == CWKey::WINKEY_KEYER || keyType == CWKey::CWDAEMON_KEYER ? sidetoneHz : 571));
        button(dialog, "cwAddProfileButton")->click();
        // listNames() returns the names shown in the list view; exactly one profile exists because
        // init emptied the manager.
        QCOMPARE(listNames(dialog, "cwProfilesListView"), QStringList{"key"});
        // Cleared.
        QCOMPARE(edit(dialog, "cwProfileNameEdit")->text(), QString());
        QCOMPARE(combo(dialog, "cwModelSelect")->currentData().toInt(), int(CWKey::DUMMY_KEYER));
        // After Add the form returns to its defaults: net port 6789 and tone 800, whatever this
        // row typed.
        QCOMPARE(spin(dialog, "cwNetPortSpin")->value(), 6789);
        QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentData().toInt(), 800);

        expected.profile_name = QStringLiteral("key");
        expected.model = keyType;
        // Builds the expected profile field by field from the same rules the form applies, then
        // compares it with the manager's in-memory copy before anything is saved.
        expected.default_speed = keyType == CWKey::FLDIGI_KEYER ? 0 : 28;
        expected.key_mode = CWKey::intToModeID(mode);
        if (network) {
            expected.hostname = QStringLiteral("127.0.0.1");
            expected.netport = 6800;
        } else {
            expected.port_pathname = keyType == CWKey::MORSEOVERCAT_KEYER ? QString() : QStringLiteral("/dev/ttyACM0");
            expected.baudrate = keyType == CWKey::MORSEOVERCAT_KEYER ? 115200 : 57600;
        }
        expected.paddle_swap = paddleSwap;
        expected.paddle_only_sidetone = paddleOnlySidetone;
        expected.sidetone_frequency = sidetoneHz;
        QCOMPARE(CWKeyProfilesManager::instance()->getProfile(QStringLiteral("key")), expected);
        // save() accepts the dialog, which the next line checks through result().
        dialog.save();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // This is a separate CWKeyProfilesManager object, not the singleton, so the check does not
    // rest on the singleton's in-memory copy.
    CWKeyProfilesManager saved;
    QCOMPARE(saved.getProfile(QStringLiteral("key")), expected);

    SettingsDialog dialog;
    // rowNamed() gives the model index of the named row. Double-clicking it loads the profile into
    // the form and turns the Add button into Modify.
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", QStringLiteral("key")));
    QCOMPARE(button(dialog, "cwAddProfileButton")->text(), QStringLiteral("Modify"));
    QCOMPARE(edit(dialog, "cwProfileNameEdit")->text(), QStringLiteral("key"));
    QCOMPARE(combo(dialog, "cwModelSelect")->currentData().toInt(), type);
    QCOMPARE(combo(dialog, "cwKeyModeSelect")->currentData().toInt(), mode);
    QCOMPARE(spin(dialog, "cwDefaulSpeed")->value(), expected.default_speed);
    QCOMPARE(edit(dialog, "cwPortEdit")->text(), expected.port_pathname);
    QCOMPARE(edit(dialog, "cwHostNameEdit")->text(), expected.hostname);
    // Only the address field that the type uses is compared: the net port for network keys, the
    // baud for serial ones.
    if (network)
        QCOMPARE(spin(dialog, "cwNetPortSpin")->value(), 6800);
    else
        QCOMPARE(combo(dialog, "cwBaudSelect")->currentText(), QString::number(expected.baudrate));
    QCOMPARE(box(dialog, "cwSwapPaddlesCheckbox")->isChecked(), paddleSwap);
    QCOMPARE(box(dialog, "cwPaddleOnlySidetoneCheckbox")->isChecked(), paddleOnlySidetone);
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentData().toInt(), sidetoneHz);

    // Modify stores the same profile again.
    button(dialog, "cwAddProfileButton")->click();
    // Modify returns the button to Add after storing, and the stored profile matches the expected
    // one field for field.
    QCOMPARE(button(dialog, "cwAddProfileButton")->text(), QStringLiteral("Add"));
    QCOMPARE(CWKeyProfilesManager::instance()->getProfile(QStringLiteral("key")), expected);
}

// A stored tone that the combo does not list (733) is loaded as 800 Hz, while a listed one (444)
// is shown as is.
void TestSettingsCWKeyPage::unlistedSidetone()
{
    CWKeyProfile key = keyOf(QStringLiteral("odd tone"), CWKey::CWDAEMON_KEYER);
    key.sidetone_frequency = 733;
    CWKeyProfilesManager::instance()->addProfile(key.profile_name, key);
    CWKeyProfile listed = keyOf(QStringLiteral("listed tone"), CWKey::WINKEY_KEYER);
    listed.sidetone_frequency = 444;
    CWKeyProfilesManager::instance()->addProfile(listed.profile_name, listed);

    SettingsDialog dialog;
    // The listed profile is loaded first so the combo sits on 444 Hz. Seeing 800 Hz afterwards
    // then shows the unlisted value was replaced, not just left over.
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", listed.profile_name));
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentText(), QStringLiteral("444 Hz"));
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", key.profile_name));
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentText(), QStringLiteral("800 Hz"));
}

// Add is refused twice, first for an empty name and then for a port that is not a device path.
// Each refusal raises one warning and stores nothing; a valid port then succeeds.
void TestSettingsCWKeyPage::addRefusals()
{
    SettingsDialog dialog;
    // An empty name is flagged by a placeholder text in the name edit as well as by a message box.
    button(dialog, "cwAddProfileButton")->click();
    QCOMPARE(edit(dialog, "cwProfileNameEdit")->placeholderText(), QStringLiteral("Must not be empty"));
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().text, QStringLiteral("Profile Name must not be empty"));
    // Clearing here makes the next boxes().size() count only the port warning.
    m_answerer->clear();

    edit(dialog, "cwProfileNameEdit")->setText(QStringLiteral("WK"));
    QVERIFY(choose(combo(dialog, "cwModelSelect"), int(CWKey::WINKEY_KEYER)));
    edit(dialog, "cwPortEdit")->setText(QStringLiteral("ttyUSB0"));
    button(dialog, "cwAddProfileButton")->click();
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(boxes().first().text, QStringLiteral("CW Keyer port must be a valid COM port.<br>For Windows use COMxx, "
                                                  "for unix-like OS use a path to device"));
    QCOMPARE(CWKeyProfilesManager::instance()->profileNameList(), QStringList());
    // A refused Add keeps the form as typed, so the user can correct the port in place.
    QCOMPARE(edit(dialog, "cwPortEdit")->text(), QStringLiteral("ttyUSB0"));

    edit(dialog, "cwPortEdit")->setText(QStringLiteral("/dev/ttyUSB0"));
    button(dialog, "cwAddProfileButton")->click();
    QCOMPARE(CWKeyProfilesManager::instance()->profileNameList(), QStringList{"WK"});
    // A successful Add removes the "Must not be empty" placeholder again.
    QCOMPARE(edit(dialog, "cwProfileNameEdit")->placeholderText(), QString());
}

// refusingRigs lists the rigs that cannot send Morse over CAT, named "Rig i" by their position i
// in rigDrivers and joined with ", ". Example: FLRIG_DRIVER at 0 and OMNIRIGV2_DRIVER at 1 gives
// "Rig 1".
void TestSettingsCWKeyPage::morseOverCatCheck_data()
{
    QTest::addColumn<QList<int>>("rigDrivers"); // drivers of the rigs that use the key
    QTest::addColumn<QString>("refusingRigs");   // empty: stored

    QTest::newRow("used by OmniRig") << QList<int>{Rig::OMNIRIG_DRIVER} << "Rig 0";
    QTest::newRow("used by OmniRig and FLRig") << QList<int>{Rig::FLRIG_DRIVER, Rig::OMNIRIGV2_DRIVER} << "Rig 1";
    QTest::newRow("used by two OmniRigs") << QList<int>{Rig::OMNIRIG_DRIVER, Rig::OMNIRIGV2_DRIVER} << "Rig 0, Rig 1";
    QTest::newRow("used by FLRig") << QList<int>{Rig::FLRIG_DRIVER} << "";
    QTest::newRow("used by no rig") << QList<int>{} << "";
}

// Tries to turn a WinKey key used by the listed rigs into a Morse over CAT key. The change is
// refused while any of those rigs uses an OMNIRIG or OMNIRIGV2 driver.
void TestSettingsCWKeyPage::morseOverCatCheck()
{
    QFETCH(QList<int>, rigDrivers);
    QFETCH(QString, refusingRigs);

    CWKeyProfilesManager::instance()->addProfile(QStringLiteral("paddle"),
                                                 keyOf(QStringLiteral("paddle"), CWKey::WINKEY_KEYER));
    // A rig of another key, which cannot send Morse either, does not count.
    RigProfilesManager::instance()->addProfile(QStringLiteral("Other"),
                                               rigUsing(QStringLiteral("Other"), Rig::OMNIRIG_DRIVER, "else"));

    SettingsDialog dialog;
    // The rigs as the rig page leaves them in memory, unsaved.
    for (int i = 0; i < rigDrivers.size(); ++i) {
        // Each rig is added through the rig page's own form, so the key check sees rigs the dialog
        // holds in memory but has not saved.
        QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), rigDrivers.at(i)));
        combo(dialog, "rigAssignedCWKeyCombo")->setCurrentText(QStringLiteral("paddle"));
        edit(dialog, "rigProfileNameEdit")->setText(QStringLiteral("Rig %1").arg(i));
        child<QDoubleSpinBox>(dialog, "rigTXFreqMaxSpinBox")->setValue(30);
        button(dialog, "rigAddProfileButton")->click();
        // Confirms the rig really got "paddle" assigned before the key is changed.
        QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("Rig %1").arg(i)).assigned_cw_key,
                 QStringLiteral("paddle"));
    }

    // Loading "paddle" puts the form in Modify mode, so the Add button below tries to change the
    // existing profile.
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", QStringLiteral("paddle")));
    QVERIFY(choose(combo(dialog, "cwModelSelect"), int(CWKey::MORSEOVERCAT_KEYER)));
    button(dialog, "cwAddProfileButton")->click();

    // The model is read back from the manager to see whether the change was stored or refused.
    const CWKey::CWKeyTypeID stored = CWKeyProfilesManager::instance()->getProfile(QStringLiteral("paddle")).model;
    if (refusingRigs.isEmpty()) {
        QCOMPARE(boxes().size(), 0);
        QCOMPARE(stored, CWKey::MORSEOVERCAT_KEYER);
        QCOMPARE(button(dialog, "cwAddProfileButton")->text(), QStringLiteral("Add"));
        QCOMPARE(edit(dialog, "cwProfileNameEdit")->text(), QString());
        // The rig page's list follows: an FLRig rig can send Morse and keeps the key listed, an
        // OmniRig one drops it.
        if (!rigDrivers.isEmpty()) {
            QVERIFY(comboTexts(combo(dialog, "rigAssignedCWKeyCombo")).contains(QStringLiteral("paddle")));
            // Switching the rig page's interface re-filters the assigned-key combo against the
            // key's new Morse over CAT type.
            QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), int(Rig::OMNIRIG_DRIVER)));
            QVERIFY(!comboTexts(combo(dialog, "rigAssignedCWKeyCombo")).contains(QStringLiteral("paddle")));
        }
        return;
    }
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(boxes().first().text,
             QStringLiteral("Cannot change the CW Keyer Model to <b>Morse over CAT</b><br>No Morse over CAT support "
                            "for Rig(s) <b>%1</b>")
                 .arg(refusingRigs));
    // On refusal the stored model stays WINKEY_KEYER, while the form stays in Modify mode with
    // Morse over CAT still selected.
    QCOMPARE(stored, CWKey::WINKEY_KEYER);
    QCOMPARE(button(dialog, "cwAddProfileButton")->text(), QStringLiteral("Modify"));
    QCOMPARE(edit(dialog, "cwProfileNameEdit")->text(), QStringLiteral("paddle"));
    QCOMPARE(combo(dialog, "cwModelSelect")->currentData().toInt(), int(CWKey::MORSEOVERCAT_KEYER));
}

// Deletes two selected keys at once: "free" (the current key, used by no rig) and "used" (assigned
// to two rigs). Only "free" is removed.
void TestSettingsCWKeyPage::deleteChecksRigs()
{
    auto *keys = CWKeyProfilesManager::instance();
    keys->addProfile(QStringLiteral("used"), keyOf(QStringLiteral("used"), CWKey::WINKEY_KEYER));
    keys->addProfile(QStringLiteral("free"), keyOf(QStringLiteral("free"), CWKey::CWDAEMON_KEYER));
    keys->addProfile(QStringLiteral("spare"), keyOf(QStringLiteral("spare"), CWKey::DUMMY_KEYER));
    // Saving first gives Cancel a stored state to restore the current key from at the end.
    QVERIFY(keys->save());
    QVERIFY(keys->setCurProfile1(QStringLiteral("free")));
    RigProfilesManager::instance()->addProfile(QStringLiteral("FT-991"),
                                               rigUsing(QStringLiteral("FT-991"), Rig::HAMLIB_DRIVER, "used"));
    RigProfilesManager::instance()->addProfile(QStringLiteral("IC-7300"),
                                               rigUsing(QStringLiteral("IC-7300"), Rig::HAMLIB_DRIVER, "used"));

    SettingsDialog dialog;
    // The rig page's key combo starts with a single-space entry, followed by the key names in this
    // order.
    QCOMPARE(comboTexts(combo(dialog, "rigAssignedCWKeyCombo")), (QStringList{" ", "free", "spare", "used"}));
    // Loading "used" into the form first shows that the form is cleared after the delete even
    // though one key was refused.
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", QStringLiteral("used")));
    // Both rows end up selected, as the outcome shows: one deletion and one refusal.
    selectRow(dialog, "cwProfilesListView", QStringLiteral("used"));
    selectRow(dialog, "cwProfilesListView", QStringLiteral("free"));
    button(dialog, "cwDelProfileButton")->click();

    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Warning"));
    // The refusal names every rig that uses the key, joined with ", ".
    QCOMPARE(boxes().first().text, QStringLiteral("Cannot delete the CW Keyer Profile<br>The CW Key Profile is used by "
                                                  "Rig(s): <b>FT-991, IC-7300</b>"));
    QCOMPARE(keys->profileNameList(), (QStringList{"spare", "used"}));
    QCOMPARE(listNames(dialog, "cwProfilesListView"), (QStringList{"spare", "used"}));
    // The current key went, and stopped being current.
    QCOMPARE(keys->getCurProfile1().profile_name, QString());
    // The rig page's combo drops the deleted key straight away.
    QCOMPARE(comboTexts(combo(dialog, "rigAssignedCWKeyCombo")), (QStringList{" ", "spare", "used"}));
    // Cleared either way.
    QCOMPARE(edit(dialog, "cwProfileNameEdit")->text(), QString());
    QCOMPARE(button(dialog, "cwAddProfileButton")->text(), QStringLiteral("Add"));
    QVERIFY(child<QListView>(dialog, "cwProfilesListView")->selectionModel()->selectedRows().isEmpty());
    // Cancel restores "free" as the current key even though the dialog had deleted it.
    dialog.cancelled();
    QCOMPARE(keys->getCurProfile1().profile_name, QStringLiteral("free"));
    // The current key is cleared so no later test starts with one set.
    QVERIFY(keys->setCurProfile1(QString()));
}

// Covers the F1 to F7 shortcut form end to end: refusal on an empty name, label length limits,
// add, save, what the CW console shows, reload, and delete.
void TestSettingsCWKeyPage::shortcutProfiles()
{
    SettingsDialog dialog;
    QList<QLineEdit *> labels;
    QList<QLineEdit *> macros;
    // Index i of both lists holds the edits for key F(i+1).
    for (int f = 1; f <= 7; ++f) {
        labels << edit(dialog, QStringLiteral("cwShortcutF%1ShortEdit").arg(f));
        macros << edit(dialog, QStringLiteral("cwShortcutF%1MacroEdit").arg(f));
    }
    QPushButton *add = button(dialog, "cwShortcutAddProfileButton");

    // With no name, Add only sets the placeholder and stores nothing.
    add->click();
    QCOMPARE(edit(dialog, "cwShortcutProfileNameEdit")->placeholderText(), QStringLiteral("Must not be empty"));
    QCOMPARE(CWShortcutProfilesManager::instance()->profileNameList(), QStringList());

    // The label lengths the form allows: typing stops there.
    for (QLineEdit *label : labels) {
        QTest::keyClicks(label, QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(label->text(), QStringLiteral("ABCDEFGHIJ").left(label->maxLength()));
        // Example: a maxLength of 6 leaves "ABCDEF". The form's limits fall between 5 and 7.
        QVERIFY(label->maxLength() >= 5 && label->maxLength() <= 7);
    }

    edit(dialog, "cwShortcutProfileNameEdit")->setText(QStringLiteral("contest"));
    // Empty labels (F2, F5) and empty macros (F4, F5) show that blanks keep their positions in the
    // stored lists.
    const QStringList texts = {"CQ", "", "TU", "AGN", "", "QRZ", "73"};
    const QStringList words = {"CQ TEST <MYCALL>", "<DXCALL> 5NN", "TU <MYCALL>", "", "", "QRZ?", "73 <DXCALL> EE"};
    for (int i = 0; i < 7; ++i) {
        labels.at(i)->setText(texts.at(i));
        macros.at(i)->setText(words.at(i));
    }
    // After Add, every F-key edit is emptied along with the name.
    add->click();
    CWShortcutProfile stored = CWShortcutProfilesManager::instance()->getProfile(QStringLiteral("contest"));
    QCOMPARE(stored.shortDescs, texts);
    QCOMPARE(stored.macros, words);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(labels.at(i)->text(), QString());
        QCOMPARE(macros.at(i)->text(), QString());
    }
    QCOMPARE(edit(dialog, "cwShortcutProfileNameEdit")->placeholderText(), QString());

    // An empty profile is stored as empty strings.
    edit(dialog, "cwShortcutProfileNameEdit")->setText(QStringLiteral("empty"));
    add->click();
    stored = CWShortcutProfilesManager::instance()->getProfile(QStringLiteral("empty"));
    // A profile saved with nothing filled in still stores seven entries in each list.
    QCOMPARE(stored.shortDescs, QStringList(7, QString()));
    QCOMPARE(stored.macros, QStringList(7, QString()));
    QCOMPARE(listNames(dialog, "cwShortcutListView"), (QStringList{"contest", "empty"}));

    // save() writes the profiles. The separate manager below then reads "contest" back with the
    // same lists.
    dialog.save();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    CWShortcutProfilesManager saved;
    QCOMPARE(saved.getProfile(QStringLiteral("contest")).shortDescs, texts);
    QCOMPARE(saved.getProfile(QStringLiteral("contest")).macros, words);

    // The CW console's buttons show the current profile's labels and macros.
    QVERIFY(CWShortcutProfilesManager::instance()->setCurProfile1(QStringLiteral("contest")));
    {
        CWConsoleWidget console;
        for (int f = 1; f <= 7; ++f) {
            auto *macroButton = console.findChild<QAbstractButton *>(QStringLiteral("macroButton%1").arg(f));
            QVERIFY(macroButton);
            // Example: F1 reads "F1\nCQ"; F2, whose label is empty, reads "F2\n". The tooltip
            // holds the macro.
            QCOMPARE(macroButton->text(), QStringLiteral("F%1\n%2").arg(f).arg(texts.at(f - 1)));
            QCOMPARE(macroButton->toolTip(), words.at(f - 1));
        }
    }
    // The current shortcut profile is cleared again so the dialog below and later tests start
    // without one.
    QVERIFY(CWShortcutProfilesManager::instance()->setCurProfile1(QString()));

    // A second dialog is built so loading by double-click starts from a form that has never held
    // the profile.
    SettingsDialog second;
    QList<QLineEdit *> secondLabels;
    QList<QLineEdit *> secondMacros;
    for (int f = 1; f <= 7; ++f) {
        secondLabels << edit(second, QStringLiteral("cwShortcutF%1ShortEdit").arg(f));
        secondMacros << edit(second, QStringLiteral("cwShortcutF%1MacroEdit").arg(f));
    }
    second.doubleClickCWShortcutProfile(rowNamed(second, "cwShortcutListView", QStringLiteral("contest")));
    QCOMPARE(button(second, "cwShortcutAddProfileButton")->text(), QStringLiteral("Modify"));
    QCOMPARE(edit(second, "cwShortcutProfileNameEdit")->text(), QStringLiteral("contest"));
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(secondLabels.at(i)->text(), texts.at(i));
        QCOMPARE(secondMacros.at(i)->text(), words.at(i));
    }

    // Deleting the loaded profile removes it from the list and the manager, and also empties the
    // F-key edits the double-click filled.
    selectRow(second, "cwShortcutListView", QStringLiteral("contest"));
    button(second, "cwShortcutDelProfileButton")->click();
    QCOMPARE(listNames(second, "cwShortcutListView"), QStringList{"empty"});
    QCOMPARE(CWShortcutProfilesManager::instance()->profileNameList(), QStringList{"empty"});
    QCOMPARE(button(second, "cwShortcutAddProfileButton")->text(), QStringLiteral("Add"));
    QCOMPARE(edit(second, "cwShortcutProfileNameEdit")->text(), QString());
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(secondLabels.at(i)->text(), QString());
        QCOMPARE(secondMacros.at(i)->text(), QString());
    }
}

// Both ways of closing are checked: calling cancelled(), and sending Escape to the shown dialog.
void TestSettingsCWKeyPage::closingPutsProfilesBack_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// Saves two keys and two shortcut profiles with A and S current, then adds, modifies and deletes
// profiles on both lists, including the current ones. Closing without saving must bring back the
// saved lists, their fields and the current profiles.
void TestSettingsCWKeyPage::closingPutsProfilesBack()
{
    QFETCH(bool, escape);

    auto *keys = CWKeyProfilesManager::instance();
    auto *shortcuts = CWShortcutProfilesManager::instance();
    keys->addProfile(QStringLiteral("A"), keyOf(QStringLiteral("A"), CWKey::WINKEY_KEYER));
    keys->addProfile(QStringLiteral("B"), keyOf(QStringLiteral("B"), CWKey::DUMMY_KEYER));
    CWShortcutProfile s;
    s.profile_name = QStringLiteral("S");
    s.shortDescs[0] = QStringLiteral("CQ");
    shortcuts->addProfile(s.profile_name, s);
    CWShortcutProfile t = s;
    t.profile_name = QStringLiteral("T");
    shortcuts->addProfile(t.profile_name, t);
    // The save fixes the state that closing the dialog must return to.
    QVERIFY(keys->save() && shortcuts->save());
    QVERIFY(keys->setCurProfile1(QStringLiteral("A")));
    QVERIFY(shortcuts->setCurProfile1(QStringLiteral("S")));

    {
        SettingsDialog dialog;
        // The dialog is shown and exposed before any edit so the Escape key press reaches a
        // visible window.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        edit(dialog, "cwProfileNameEdit")->setText(QStringLiteral("C"));
        button(dialog, "cwAddProfileButton")->click();
        dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", QStringLiteral("B")));
        spin(dialog, "cwDefaulSpeed")->setValue(40);
        button(dialog, "cwAddProfileButton")->click();
        selectRow(dialog, "cwProfilesListView", QStringLiteral("A"));
        button(dialog, "cwDelProfileButton")->click();
        edit(dialog, "cwShortcutProfileNameEdit")->setText(QStringLiteral("U"));
        button(dialog, "cwShortcutAddProfileButton")->click();
        dialog.doubleClickCWShortcutProfile(rowNamed(dialog, "cwShortcutListView", QStringLiteral("T")));
        edit(dialog, "cwShortcutF1ShortEdit")->setText(QStringLiteral("TEST"));
        button(dialog, "cwShortcutAddProfileButton")->click();
        selectRow(dialog, "cwShortcutListView", QStringLiteral("S"));
        button(dialog, "cwShortcutDelProfileButton")->click();
        // The managers already hold the edits before the dialog closes, so the checks after
        // closing show a real restore.
        QCOMPARE(keys->profileNameList(), (QStringList{"B", "C"}));
        QCOMPARE(shortcuts->profileNameList(), (QStringList{"T", "U"}));

        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.cancelled();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    QCOMPARE(keys->profileNameList(), (QStringList{"A", "B"}));
    // B's speed is back at keyOf's 25, not the 40 set through Modify.
    QCOMPARE(keys->getProfile(QStringLiteral("B")).default_speed, 25);
    QCOMPARE(keys->getCurProfile1().profile_name, QStringLiteral("A"));
    QCOMPARE(shortcuts->profileNameList(), (QStringList{"S", "T"}));
    // T's F1 label is back to the "CQ" it was copied with from S.
    QCOMPARE(shortcuts->getProfile(QStringLiteral("T")).shortDescs.first(), QStringLiteral("CQ"));
    QCOMPARE(shortcuts->getCurProfile1().profile_name, QStringLiteral("S"));
    // A new dialog built after closing lists only the restored profiles, and so does the rig
    // page's key combo.
    SettingsDialog reopened;
    QCOMPARE(listNames(reopened, "cwProfilesListView"), (QStringList{"A", "B"}));
    QCOMPARE(listNames(reopened, "cwShortcutListView"), (QStringList{"S", "T"}));
    QCOMPARE(comboTexts(combo(reopened, "rigAssignedCWKeyCombo")), (QStringList{" ", "A", "B"}));
    // Both current profiles are cleared so later tests start with none.
    QVERIFY(keys->setCurProfile1(QString()));
    QVERIFY(shortcuts->setCurProfile1(QString()));
}

// Fills the CW page with a WinKey profile and a seven-key shortcut profile, saves a picture of it,
// and checks that the page drew and its main widgets are visible.
void TestSettingsCWKeyPage::picture()
{
    CWKeyProfile key = keyOf(QStringLiteral("WinKey USB"), CWKey::WINKEY_KEYER);
    key.port_pathname = QStringLiteral("/dev/ttyUSB0");
    key.baudrate = 1200;
    key.paddle_swap = true;
    // 666 is a listed tone, so the combo shows "666 Hz", unlike the unlisted 733 in
    // unlistedSidetone.
    key.sidetone_frequency = 666;
    CWKeyProfilesManager::instance()->addProfile(key.profile_name, key);
    CWShortcutProfile shortcuts;
    shortcuts.profile_name = QStringLiteral("Contest");
    shortcuts.shortDescs = {"CQ", "EXCH", "TU", "AGN", "MY", "QRZ", "73"};
    shortcuts.macros = {"CQ TEST <MYCALL>", "<DXCALL> 5NN", "TU", "AGN", "<MYCALL>", "QRZ?", "73"};
    CWShortcutProfilesManager::instance()->addProfile(shortcuts.profile_name, shortcuts);

    SettingsDialog dialog;
    // The size is fixed so the saved picture has the same dimensions on each run.
    dialog.resize(1100, 800);
    dialog.doubleClickCWKeyProfile(rowNamed(dialog, "cwProfilesListView", key.profile_name));
    dialog.doubleClickCWShortcutProfile(rowNamed(dialog, "cwShortcutListView", shortcuts.profile_name));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *page = child<QWidget>(dialog, QStringLiteral("cwTab"));
    // Top tab index 1 holds the equipment tabs, and the CW page is picked inside those.
    // QTRY_VERIFY then waits until the page is visible.
    child<QTabWidget>(dialog, QStringLiteral("tabWidget"))->setCurrentIndex(1);
    child<QTabWidget>(dialog, QStringLiteral("equipmentTabWidget"))->setCurrentWidget(page);
    QTRY_VERIFY(page->isVisible());

    Screenshot shot(QStringLiteral("settings-filled-cwTab.png"), Screenshot::Keep::Always);
    const QImage image = page->grab().toImage();
    QVERIFY(shot.save(image));
    // Every fourth pixel in each direction is sampled; for example, a 400 by 300 grab gives 100 by
    // 75 = 7500 samples. More than eight distinct colours counts as a drawn page.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, "blank page");
    // Each named widget must exist under the CW page, be visible and have a width above zero. A
    // failure reports the widget's name.
    for (const char *name : {"cwProfilesListView", "cwProfileNameEdit", "cwModelSelect", "cwPortEdit",
                             "cwSidetoneFreqCombo", "cwShortcutListView", "cwShortcutF1ShortEdit",
                             "cwShortcutF7MacroEdit", "cwAddProfileButton", "cwShortcutAddProfileButton"}) {
        auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(widget && widget->isVisible() && widget->width() > 0, name);
    }
    QCOMPARE(edit(dialog, "cwShortcutF7MacroEdit")->text(), QStringLiteral("73"));
    QCOMPARE(combo(dialog, "cwSidetoneFreqCombo")->currentText(), QStringLiteral("666 Hz"));
    // Closes the dialog through cancelled(), the same way closingPutsProfilesBack rejects it.
    dialog.cancelled();
}

// Creates the application object the widget tests need and runs every private slot in declaration
// order.
QTEST_MAIN(TestSettingsCWKeyPage)
#include "tst_settingscwkeypage.moc"
