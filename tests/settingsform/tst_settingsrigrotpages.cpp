// The Rigs and Rotators pages of the settings dialog on a real log: the rig form following the
// real driver lists and capabilities, its rules and refusals, the profiles from the form to the
// manager and back, rig sharing, the assigned keyer, the rotator and user-button editors, Cancel
// putting the profiles back, and the serial port check the port fields share.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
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
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "rotator/rotator.h"
#include "ui/component/serialportvalidator.h"
#include "ui/rigtypemodel.h"
#include "ui/rottypemodel.h"
#include "ui/settingsdialog.h"
#include "settingspagehelpers.h"

using namespace SettingsPages;

namespace {

// Hamlib model numbers that the tests pick as item data in the model combos. The checks below show
// the dummy rig (hamlibDummyRig) is the model a Hamlib rig form starts on. They show the NET
// rigctl model forces the Network port type and locks that combo, and that the IC-7300 model needs
// a CI-V address.
constexpr int hamlibDummyRig = 1;
// Network-only rig model: choosing it sets port type index 1, disables the combo and resets the
// network port to 4532.
constexpr int hamlibNetRigctl = 2;
// The one CI-V model here: its caps report needCIVAddr, so the CI-V address field and its label
// are shown for it.
constexpr int hamlibIC7300 = 3073;
// The rotator form starts on this model under the Hamlib interface, as rotatorInterfaces checks
// first.
constexpr int hamlibDummyRot = 1;
// Network-only rotator model: choosing it forces the Network port type and disables the combo
// until a serial-capable model is chosen again.
constexpr int hamlibNetRotctl = 2;

// Not hidden by the page (the dialog itself stays hidden in most tests).
bool shown(const SettingsDialog &dialog, const QString &name)
{
    // isVisible() would be false for every child while the dialog itself is hidden, so only the
    // widget's own hidden flag says whether the page would show it.
    return !child<QWidget>(dialog, name)->isHidden();
}

// What a serial bits combo shows after the form set it to a capability's value: the value when
// the combo lists it (Hamlib's dummies give 0, which it does not), else what it showed before.
QString bitsShown(QComboBox *combo, int capability, const QString &before)
{
    // Example: capability 8 with "8" listed returns "8". A dummy's capability 0 is not listed,
    // findText gives -1, and the previous text such as "6" is expected to stay.
    const QString text = QString::number(capability);
    return combo->findText(text) >= 0 ? text : before;
}

// Check box object names paired with the RigCaps flag that governs each box;
// featureBoxesFollowCaps reads a flag through the member pointer as caps.*capability.
// rigKeySpeedSyncCheckBox shares canGetKeySpeed with rigGetKeySpeedCheckBox, so one flag drives
// two boxes. The static local is built on the first call, and the returned reference stays valid
// for the whole run.
const QList<QPair<const char *, bool RigCaps::*>> &featureBoxes()
{
    // Boxes with no RigCaps flag of their own, such as rigQSYWipingCheckBox, are left out here;
    // their defaults are checked separately.
    static const QList<QPair<const char *, bool RigCaps::*>> boxes = {
        {"rigGetFreqCheckBox", &RigCaps::canGetFreq},     {"rigGetModeCheckBox", &RigCaps::canGetMode},
        {"rigGetVFOCheckBox", &RigCaps::canGetVFO},       {"rigGetPWRCheckBox", &RigCaps::canGetPWR},
        {"rigGetRITCheckBox", &RigCaps::canGetRIT},       {"rigGetXITCheckBox", &RigCaps::canGetXIT},
        {"rigGetPTTStateCheckBox", &RigCaps::canGetPTT},  {"rigGetKeySpeedCheckBox", &RigCaps::canGetKeySpeed},
        {"rigKeySpeedSyncCheckBox", &RigCaps::canGetKeySpeed},
        {"rigDXSpots2RigCheckBox", &RigCaps::canProcessDXSpot}, {"rigGetSplitCheckBox", &RigCaps::canGetSplit},
    };
    // The same list object on every call, so iterating it twice in one test walks the same pairs
    // in the same order.
    return boxes;
}

// A rig form with a complete, storable Hamlib dummy profile.
void fillStorableRig(const SettingsDialog &dialog, const QString &name)
{
    // Interface first: changing it refills the model list, so a model chosen before it would be
    // replaced.
    choose(combo(dialog, "rigInterfaceCombo"), Rig::HAMLIB_DRIVER);
    // The dummy model keeps the form on a serial port type with an empty port field, which the
    // validator accepts.
    choose(combo(dialog, "rigModelSelect"), hamlibDummyRig);
    // A non-empty name and a TX range whose maximum is neither 0 nor below the minimum avoid every
    // refusal that addRefusals lists.
    edit(dialog, "rigProfileNameEdit")->setText(name);
    dspin(dialog, "rigTXFreqMinSpinBox")->setValue(1.8);
    dspin(dialog, "rigTXFreqMaxSpinBox")->setValue(54);
}

} // namespace

// Each slot opens its own SettingsDialog against profile managers that init has emptied, so no
// slot depends on what an earlier one stored.
class TestSettingsRigRotPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void portValidator_data();
    void portValidator();
    void typeModels();

    void rigInterfaces_data();
    void rigInterfaces();
    void hamlibModels_data();
    void hamlibModels();
    void featureBoxesFollowCaps_data();
    void featureBoxesFollowCaps();
    void formRules();
    void pttPortField_data();
    void pttPortField();
    void portTypeSwitch();
    void sharing();
    void addRefusals_data();
    void addRefusals();
    void rigRoundTrip_data();
    void rigRoundTrip();
    void storedValuesLoad();
    void sameNameReplaces();
    void assignedKeyer();

    void rotatorInterfaces();
    void rotatorPortTypes();
    void rotatorRoundTrip();
    void rotatorButtons();

    void closingPutsProfilesBack_data();
    void closingPutsProfilesBack();
    void pictures_data();
    void pictures();

private:
    // The message boxes the answerer recorded since it was last cleared; addRefusals clears it
    // before each click so size() counts only that click's boxes.
    QList<DialogAnswerer::Answered> boxes() const { return messageBoxes(*m_answerer); }

    // One test database for the whole run: it is created before any dialog exists and is destroyed
    // last.
    std::unique_ptr<TestDatabase> m_db;
    // Answers every dialog a test opens modally; its handler is reset in init, since sharing
    // installs handlers of its own.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestSettingsRigRotPages::initTestCase()
{
    // The database must exist and be valid before the home station is stored in it and before any
    // manager reads from it.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(storeHomeStation());
    // Created after the database so its handler only ever meets dialogs that can reach the
    // profiles.
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestSettingsRigRotPages::init()
{
    // Forgets the boxes recorded by the previous slot, so counts in this slot start from zero.
    m_answerer->clear();
    // The settings dialog under test is left to the test; other dialogs are accepted.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        if (!qobject_cast<SettingsDialog *>(dialog))
            dialog->accept();
    });
    // The shared managers are emptied before each slot, so comparisons such as profileNameList()
    // == {"IC"} see only what this slot added.
    removeAll(RigProfilesManager::instance());
    removeAll(RotProfilesManager::instance());
    removeAll(RotUsrButtonsProfilesManager::instance());
    removeAll(CWKeyProfilesManager::instance());
}

void TestSettingsRigRotPages::cleanupTestCase()
{
    // Released in the reverse order of creation: the answerer goes before the database it was
    // created after.
    m_answerer.reset();
    m_db.reset();
}

void TestSettingsRigRotPages::portValidator_data()
{
    // comNames picks the naming rule of the validator, text is the input, and acceptable says
    // whether validate returns Acceptable (otherwise Intermediate).
    QTest::addColumn<bool>("comNames");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    // Empty is acceptable, so an unused port field does not block storing a profile.
    QTest::newRow("empty") << false << "" << true;
    // Device path naming: absolute paths under /dev are accepted, including nested by-id links and
    // callout names with dots and dashes.
    QTest::newRow("USB adapter") << false << "/dev/ttyUSB0" << true;
    QTest::newRow("pseudo-terminal") << false << "/dev/pts/3" << true;
    QTest::newRow("by-id link") << false << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0" << true;
    QTest::newRow("macOS callout") << false << "/dev/cu.usbserial-1420" << true;
    // A path needs a leading slash, at least one name after it, no empty component, no parent
    // component and no blank.
    QTest::newRow("name only") << false << "ttyUSB0" << false;
    QTest::newRow("relative path") << false << "dev/ttyUSB0" << false;
    QTest::newRow("directory") << false << "/dev/" << false;
    QTest::newRow("root") << false << "/" << false;
    QTest::newRow("double slash") << false << "/dev//ttyS0" << false;
    QTest::newRow("parent component") << false << "/dev/../etc/passwd" << false;
    QTest::newRow("blank inside") << false << "/dev/tty USB0" << false;
    // COM names are not accepted under device path naming; the last row shows the reverse.
    QTest::newRow("windows name here") << false << "COM3" << false;
    // COM naming: "COM" and a number, case-insensitive. COM256 is accepted while COM0, a bare
    // "COM" and a blank before the number are not.
    QTest::newRow("COM3") << true << "COM3" << true;
    QTest::newRow("com12 lower case") << true << "com12" << true;
    QTest::newRow("COM256") << true << "COM256" << true;
    QTest::newRow("COM0") << true << "COM0" << false;
    QTest::newRow("COM alone") << true << "COM" << false;
    QTest::newRow("COM with blank") << true << "COM 3" << false;
    QTest::newRow("device path on windows") << true << "/dev/ttyUSB0" << false;
}

void TestSettingsRigRotPages::portValidator()
{
    // The rows above are data-driven; QFETCH takes them by column name and type.
    QFETCH(bool, comNames);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    // Builds the validator directly with the naming of the row, independent of the platform the
    // test runs on.
    const auto naming = comNames ? SerialPortValidator::Naming::ComName : SerialPortValidator::Naming::DevicePath;
    SerialPortValidator validator(naming);
    int pos = 0;
    // A copy, since validate takes the text by reference and could change it; comparing afterwards
    // shows it does not.
    QString input = text;
    // Never invalid: what was typed or stored stays in the field to be corrected.
    QCOMPARE(validator.validate(input, pos), acceptable ? QValidator::Acceptable : QValidator::Intermediate);
    QCOMPARE(input, text);

    // Only the device path rows go through the dialog below, and their expectations must also hold
    // for the dialog's port fields.
    if (comNames)
        return;
    // The dialog's port fields: red while the text is not a port, and typing is never refused.
    SettingsDialog dialog;
    // The default text colour from the application palette, which an acceptable field must keep.
    const QColor normal = QApplication::palette().color(QPalette::Text);
    // Rig, rotator and keyer port fields share the same check; each is typed into key by key, so
    // every prefix of the text must also be let through.
    for (const char *name : {"rigPortEdit", "rotPortEdit", "cwPortEdit"}) {
        QLineEdit *field = edit(dialog, name);
        // Enabled first, since key clicks reach a disabled field without effect and the comparison
        // below would fail for that reason instead.
        field->setEnabled(true);
        field->clear();
        QTest::keyClicks(field, text);
        // Equal text proves no keystroke was refused, even for rows whose final text is not
        // acceptable.
        QCOMPARE(field->text(), text);
        QCOMPARE(field->hasAcceptableInput(), acceptable);
        // Red text marks an unacceptable field; an acceptable one keeps the palette colour.
        QCOMPARE(field->palette().color(QPalette::Text), acceptable ? normal : QColor(Qt::red));
    }
    // The PTT port field is set programmatically instead of typed, and its colour must follow the
    // text all the same.
    QLineEdit *ptt = edit(dialog, "rigPTTPortEdit");
    ptt->setText(text);
    QCOMPARE(ptt->palette().color(QPalette::Text), acceptable ? normal : QColor(Qt::red));
}

void TestSettingsRigRotPages::typeModels()
{
    // Without select the model has no rows; the tester checks the model's consistency on every
    // change it signals.
    RigTypeModel rigModels;
    QAbstractItemModelTester rigTester(&rigModels);
    QCOMPARE(rigModels.rowCount(), 0);
    rigModels.select(Rig::HAMLIB_DRIVER);
    const Rig::ModelList hamlib = Rig::instance()->getModelList(Rig::HAMLIB_DRIVER);
    // After select the rows mirror the driver's model list, one row per entry.
    QCOMPARE(rigModels.rowCount(), hamlib.size());
    // Rows are ordered by display text, using QString comparison, so each row is never below the
    // one before it.
    for (int row = 1; row < rigModels.rowCount(); ++row)
        QVERIFY(rigModels.index(row - 1, 0).data().toString() <= rigModels.index(row, 0).data().toString());
    // Every 97th row is sampled instead of all, keeping the loop short over a long Hamlib list.
    // Each sampled row must carry the model id both as internal id and as UserRole data, and the
    // pair of id and name must appear in the driver's list.
    for (int row = 0; row < rigModels.rowCount(); row += 97) {
        const QModelIndex index = rigModels.index(row, 0);
        QVERIFY(index.isValid());
        QCOMPARE(int(index.internalId()), index.data(Qt::UserRole).toInt());
        QVERIFY(hamlib.contains({index.data(Qt::UserRole).toInt(), index.data().toString()}));
    }
    // One column only; indexes past the last row or in column 1 are invalid.
    QVERIFY(!rigModels.index(rigModels.rowCount(), 0).isValid());
    QVERIFY(!rigModels.index(0, 1).isValid());
    // No tooltip data for the rows.
    QCOMPARE(rigModels.data(rigModels.index(0, 0), Qt::ToolTipRole), QVariant());
    // Selecting 0 leaves the model empty again.
    rigModels.select(0);
    QCOMPARE(rigModels.rowCount(), 0);

    RotTypeModel rotModels;
    QAbstractItemModelTester rotTester(&rotModels);
    // This rotator driver has a single model, with id 1.
    rotModels.select(Rotator::PSTROTATOR_DRIVER);
    QCOMPARE(rotModels.rowCount(), 1);
    QCOMPARE(rotModels.index(0, 0).data(Qt::UserRole).toInt(), 1);
    rotModels.select(Rotator::HAMLIB_DRIVER);
    QCOMPARE(rotModels.rowCount(), Rotator::instance()->getModelList(Rotator::HAMLIB_DRIVER).size());
}

void TestSettingsRigRotPages::rigInterfaces_data()
{
    // Columns: the driver to choose, the port type index it forces, the port type texts, whether
    // that combo stays editable, whether the PTT widgets show, the expected PTT-state tick and the
    // sharing tooltip.
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("portType");
    QTest::addColumn<QStringList>("portTypes");
    QTest::addColumn<bool>("portTypeEnabled");
    QTest::addColumn<bool>("pttWidgets");
    QTest::addColumn<bool>("pttState");
    QTest::addColumn<QString>("shareTip");

    // Only the OmniRig rows add a third port type entry and force index 2. TCI and FLRig force
    // Network (index 1), and only Hamlib leaves the combo editable.
    const QStringList two = {"Serial", "Network"};
    const QStringList three = {"Serial", "Network", "Special - Omnirig"};
    const QString onlyHamlib = QStringLiteral("Rig sharing is only available for Hamlib driver");
    QTest::newRow("Hamlib") << int(Rig::HAMLIB_DRIVER) << 0 << two << true << true << false
                            << "Start rigctld daemon to share rig with other applications (e.g. WSJT-X)";
    // Of the non-Hamlib drivers, only the FLRig row expects the PTT-state box unticked after the
    // change.
    QTest::newRow("Omnirig v1") << int(Rig::OMNIRIG_DRIVER) << 2 << three << false << false << true << onlyHamlib;
    QTest::newRow("Omnirig v2") << int(Rig::OMNIRIGV2_DRIVER) << 2 << three << false << false << true << onlyHamlib;
    QTest::newRow("TCI") << int(Rig::TCI_DRIVER) << 1 << two << false << false << true << onlyHamlib;
    QTest::newRow("FLRig") << int(Rig::FLRIG_DRIVER) << 1 << two << false << false << false << onlyHamlib;
}

void TestSettingsRigRotPages::rigInterfaces()
{
    QFETCH(int, driver);
    QFETCH(int, portType);
    QFETCH(QStringList, portTypes);
    QFETCH(bool, portTypeEnabled);
    QFETCH(bool, pttWidgets);
    QFETCH(bool, pttState);
    QFETCH(QString, shareTip);

    SettingsDialog dialog;
    QComboBox *interface = combo(dialog, "rigInterfaceCombo");
    QComboBox *models = combo(dialog, "rigModelSelect");
    QComboBox *portTypeCombo = combo(dialog, "rigPortTypeCombo");
    // The rig form opens on the Hamlib interface.
    QCOMPARE(interface->currentData().toInt(), int(Rig::HAMLIB_DRIVER));

    // From every other interface, so each change is a real one.
    for (int other = 0; other < interface->count(); ++other) {
        if (interface->itemData(other).toInt() == driver)
            continue;
        interface->setCurrentIndex(other);
        QVERIFY(choose(interface, driver));

        // The model combo is refilled from the driver's own list. Hamlib lands on the dummy model
        // and every other driver on its first row.
        QCOMPARE(models->count(), Rig::instance()->getModelList(Rig::DriverID(driver)).size());
        QVERIFY(models->count() > 0);
        if (driver == Rig::HAMLIB_DRIVER)
            QCOMPARE(models->currentData().toInt(), hamlibDummyRig);
        else
            QCOMPARE(models->currentIndex(), 0);

        // The stacked page follows the port type index: page 0 for serial, 1 for network.
        QCOMPARE(comboTexts(portTypeCombo), portTypes);
        QCOMPARE(portTypeCombo->currentIndex(), portType);
        QCOMPARE(portTypeCombo->isEnabled(), portTypeEnabled);
        QCOMPARE(child<QStackedWidget>(dialog, "rigStackedWidget")->currentIndex(), portType);

        // The RTS, DTR and PTT type widgets show only for Hamlib; QVERIFY2 names the failing
        // widget.
        for (const char *name : {"rigRTSCombo", "rigDTRCombo", "rigPTTTypeCombo", "rigPTTTypeLabel"})
            QVERIFY2(shown(dialog, name) == pttWidgets, name);
        QCOMPARE(box(dialog, "rigGetPTTStateCheckBox")->isChecked(), pttState);
        // Hamlib resets PTT to the "CAT" entry, whose item data is "RIG", and DTR and RTS to
        // "None"; other drivers leave the PTT type combo empty.
        if (driver == Rig::HAMLIB_DRIVER) {
            QCOMPARE(combo(dialog, "rigPTTTypeCombo")->currentText(), QStringLiteral("CAT"));
            QCOMPARE(combo(dialog, "rigPTTTypeCombo")->currentData().toString(), QStringLiteral("RIG"));
            QCOMPARE(combo(dialog, "rigDTRCombo")->currentText(), QStringLiteral("None"));
            QCOMPARE(combo(dialog, "rigRTSCombo")->currentText(), QStringLiteral("None"));
        } else {
            QCOMPARE(combo(dialog, "rigPTTTypeCombo")->count(), 0);
        }

        // Sharing is enabled only for Hamlib and is never left ticked by a change; the tooltip
        // explains why it is unavailable.
        QCheckBox *share = box(dialog, "rigShareCheckBox");
        QCOMPARE(share->isEnabled(), driver == Rig::HAMLIB_DRIVER);
        QVERIFY(!share->isChecked());
        QCOMPARE(share->toolTip(), shareTip);
    }

    // Another interface takes the OmniRig entry away again.
    QVERIFY(choose(interface, int(Rig::HAMLIB_DRIVER)));
    QCOMPARE(comboTexts(portTypeCombo), (QStringList{"Serial", "Network"}));
    QVERIFY(portTypeCombo->isEnabled());

    // No interface: no models.
    interface->setCurrentIndex(-1);
    QCOMPARE(models->count(), 0);
}

void TestSettingsRigRotPages::hamlibModels_data()
{
    // model is the Hamlib model to choose, portType the index it must force, and civ whether its
    // caps ask for a CI-V address.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("portType");
    QTest::addColumn<bool>("civ");

    QTest::newRow("dummy") << hamlibDummyRig << 0 << false;
    QTest::newRow("NET rigctl") << hamlibNetRigctl << 1 << false;
    QTest::newRow("IC-7300") << hamlibIC7300 << 0 << true;
}

void TestSettingsRigRotPages::hamlibModels()
{
    QFETCH(int, model);
    QFETCH(int, portType);
    QFETCH(bool, civ);

    SettingsDialog dialog;
    QComboBox *portTypeCombo = combo(dialog, "rigPortTypeCombo");
    QSpinBox *civAddr = spin(dialog, "rigCIVAddrSpinBox");
    // From a network-only model, from a CI-V model and from a plain serial one.
    for (int from : {hamlibNetRigctl, hamlibIC7300, hamlibDummyRig}) {
        if (from == model)
            continue;
        QVERIFY(choose(combo(dialog, "rigModelSelect"), from));
        // Values a model change must either overwrite or keep: a CI-V address, a network port, and
        // data and stop bits of 6 and 2.
        civAddr->setValue(0x94);
        spin(dialog, "rigNetPortSpin")->setValue(1234);
        combo(dialog, "rigDataBitsSelect")->setCurrentText(QStringLiteral("6"));
        combo(dialog, "rigStopBitsSelect")->setCurrentText(QStringLiteral("2"));
        // The texts just set, passed to bitsShown as what the combos showed before the change.
        const QString dataBitsBefore = QStringLiteral("6");
        const QString stopBitsBefore = QStringLiteral("2");
        QVERIFY(choose(combo(dialog, "rigModelSelect"), model));

        // The caps come from the rig layer itself, so the test follows whatever the installed
        // driver reports.
        const RigCaps caps = Rig::instance()->getRigCaps(Rig::HAMLIB_DRIVER, model);
        QCOMPARE(caps.needCIVAddr, civ);
        QCOMPARE(portTypeCombo->currentIndex(), portType);
        // Only a serial-capable model leaves the port type combo editable.
        QCOMPARE(portTypeCombo->isEnabled(), portType == 0);
        if (portType == 1) {
            // A network model resets the port to 4532 whatever was typed before, and sharing is
            // refused with its own tooltip.
            QCOMPARE(spin(dialog, "rigNetPortSpin")->value(), 4532);
            QVERIFY(!box(dialog, "rigShareCheckBox")->isEnabled());
            QCOMPARE(box(dialog, "rigShareCheckBox")->toolTip(),
                     QStringLiteral("Rig sharing is not available for network connection"));
        } else {
            // A serial model takes the caps' bit settings when the combos list them, else keeps 6
            // and 2.
            QCOMPARE(combo(dialog, "rigDataBitsSelect")->currentText(),
                     bitsShown(combo(dialog, "rigDataBitsSelect"), caps.serialDataBits, dataBitsBefore));
            QCOMPARE(combo(dialog, "rigStopBitsSelect")->currentText(),
                     bitsShown(combo(dialog, "rigStopBitsSelect"), caps.serialStopBits, stopBitsBefore));
            QVERIFY(box(dialog, "rigShareCheckBox")->isEnabled());
        }
        // The CI-V field and its label show only for models that need an address.
        QCOMPARE(shown(dialog, "rigCIVAddrSpinBox"), civ);
        QCOMPARE(shown(dialog, "rigCIVAddrLabel"), civ);
        if (!civ) {
            // For the other models the address is reset to -1, which the spin box shows as "Auto".
            QCOMPARE(civAddr->value(), -1);
            QCOMPARE(civAddr->text(), QStringLiteral("Auto"));
        }
        // Polling interval is editable only when the caps say the rig must be polled.
        QCOMPARE(child<QSpinBox>(dialog, "rigPollIntervalSpinBox")->isEnabled(), caps.needPolling);
    }
}

void TestSettingsRigRotPages::featureBoxesFollowCaps_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("model");

    // The Hamlib rows cover a plain, a network-only and a CI-V model; the other drivers are tried
    // with model 1.
    QTest::newRow("Hamlib dummy") << int(Rig::HAMLIB_DRIVER) << hamlibDummyRig;
    QTest::newRow("Hamlib NET rigctl") << int(Rig::HAMLIB_DRIVER) << hamlibNetRigctl;
    QTest::newRow("Hamlib IC-7300") << int(Rig::HAMLIB_DRIVER) << hamlibIC7300;
    QTest::newRow("Omnirig v1") << int(Rig::OMNIRIG_DRIVER) << 1;
    QTest::newRow("TCI") << int(Rig::TCI_DRIVER) << 1;
    QTest::newRow("FLRig") << int(Rig::FLRIG_DRIVER) << 1;
}

void TestSettingsRigRotPages::featureBoxesFollowCaps()
{
    QFETCH(int, driver);
    QFETCH(int, model);

    SettingsDialog dialog;
    QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), driver));
    // Not wrapped in QVERIFY; the next line checks the chosen model instead.
    choose(combo(dialog, "rigModelSelect"), model);
    QCOMPARE(combo(dialog, "rigModelSelect")->currentData().toInt(), model);
    const RigCaps caps = Rig::instance()->getRigCaps(Rig::DriverID(driver), model);

    // Whatever was ticked before: a model change sets the defaults again and takes away what the
    // rig cannot do.
    for (const auto &[name, capability] : featureBoxes())
        box(dialog, name)->setChecked(true);
    // Clearing the model first makes choosing the same model again a real change.
    combo(dialog, "rigModelSelect")->setCurrentIndex(-1);
    QVERIFY(choose(combo(dialog, "rigModelSelect"), model));
    for (const auto &[name, capability] : featureBoxes()) {
        QCheckBox *feature = box(dialog, name);
        // Boxes whose capability is missing must be both unticked and disabled; capable ones only
        // need to be enabled, since their ticks are the defaults checked below.
        if (!(caps.*capability)) {
            QVERIFY2(!feature->isChecked(), name);
            QVERIFY2(!feature->isEnabled(), name);
        } else {
            QVERIFY2(feature->isEnabled(), name);
        }
    }
    // The defaults of a capable rig.
    const QList<QPair<const char *, bool>> defaults = {
        {"rigGetFreqCheckBox", caps.canGetFreq}, {"rigGetModeCheckBox", caps.canGetMode},
        {"rigGetRITCheckBox", false},            {"rigGetXITCheckBox", false},
        {"rigKeySpeedSyncCheckBox", false},      {"rigDXSpots2RigCheckBox", false},
        {"rigQSYWipingCheckBox", caps.canGetFreq}, {"rigGetSplitCheckBox", caps.canGetSplit},
    };
    for (const auto &[name, checked] : defaults)
        QVERIFY2(box(dialog, name)->isChecked() == checked, name);
}

void TestSettingsRigRotPages::formRules()
{
    SettingsDialog dialog;
    // The NET rigctl model, whose freq box starts ticked and so ticks QSY wiping as well.
    QVERIFY(choose(combo(dialog, "rigModelSelect"), hamlibNetRigctl));
    QCheckBox *freq = box(dialog, "rigGetFreqCheckBox");
    QCheckBox *wiping = box(dialog, "rigQSYWipingCheckBox");

    // "Freq" drives "QSY Wiping".
    QVERIFY(freq->isChecked() && wiping->isChecked());
    // Unticking freq unticks and disables QSY wiping; ticking it again enables and re-ticks it.
    freq->setChecked(false);
    QVERIFY(!wiping->isChecked() && !wiping->isEnabled());
    freq->setChecked(true);
    QVERIFY(wiping->isChecked() && wiping->isEnabled());

    // A read RIT or XIT replaces the manual offset.
    const QList<QPair<const char *, const char *>> offsets = {{"rigGetRITCheckBox", "rigRXOffsetSpinBox"},
                                                              {"rigGetXITCheckBox", "rigTXOffsetSpinBox"}};
    for (const auto &[boxName, spinName] : offsets) {
        QDoubleSpinBox *offset = dspin(dialog, spinName);
        // -0.0025 is a non-zero offset that ticking the box must wipe: it becomes 0 and is
        // disabled, and unticking enables the spin again without bringing the value back.
        offset->setValue(-0.0025);
        box(dialog, boxName)->setChecked(true);
        QCOMPARE(offset->value(), 0.0);
        QVERIFY(!offset->isEnabled());
        box(dialog, boxName)->setChecked(false);
        QCOMPARE(offset->value(), 0.0);
        QVERIFY(offset->isEnabled());
    }

    // Hardware flow control takes RTS.
    QVERIFY(choose(combo(dialog, "rigModelSelect"), hamlibDummyRig));
    QComboBox *rts = combo(dialog, "rigRTSCombo");
    // RTS is chosen by item data: the items carry lower-case keys such as "high" and "none".
    rts->setCurrentIndex(rts->findData(QStringLiteral("high")));
    // Hardware flow control sets RTS to "none" and locks it; software flow control unlocks it but
    // leaves it at "none".
    QVERIFY(choose(combo(dialog, "rigFlowControlSelect"), QStringLiteral("hardware")));
    QCOMPARE(rts->currentData().toString(), QStringLiteral("none"));
    QVERIFY(!rts->isEnabled());
    QVERIFY(choose(combo(dialog, "rigFlowControlSelect"), QStringLiteral("software")));
    QCOMPARE(rts->currentData().toString(), QStringLiteral("none"));
    QVERIFY(rts->isEnabled());
}

void TestSettingsRigRotPages::pttPortField_data()
{
    // pttType is the item data to choose; "RIG" is the entry shown as "CAT".
    QTest::addColumn<QString>("pttType");
    QTest::addColumn<bool>("portShown");

    // Only DTR and RTS keying use a separate PTT port.
    QTest::newRow("None") << "None" << false;
    QTest::newRow("CAT") << "RIG" << false;
    QTest::newRow("DTR") << "DTR" << true;
    QTest::newRow("RTS") << "RTS" << true;
}

void TestSettingsRigRotPages::pttPortField()
{
    QFETCH(QString, pttType);
    QFETCH(bool, portShown);

    SettingsDialog dialog;
    QComboBox *types = combo(dialog, "rigPTTTypeCombo");
    QLineEdit *port = edit(dialog, "rigPTTPortEdit");
    // From a type with a port of its own, its port filled in.
    for (const QString &from : {QStringLiteral("DTR"), QStringLiteral("RTS"), QStringLiteral("None")}) {
        if (from == pttType)
            continue;
        QVERIFY(choose(types, from));
        port->setText(QStringLiteral("/dev/ttyUSB1"));
        // A type with a port keeps what was typed; a type without one hides the field and its
        // label and clears the text.
        QVERIFY(choose(types, pttType));
        QCOMPARE(shown(dialog, "rigPTTPortEdit"), portShown);
        QCOMPARE(shown(dialog, "rigPTTPortLabel"), portShown);
        QCOMPARE(port->text(), portShown ? QStringLiteral("/dev/ttyUSB1") : QString());
    }
}

void TestSettingsRigRotPages::portTypeSwitch()
{
    SettingsDialog dialog;
    // A CI-V model on a serial port, with its caps used below for the expected bits.
    QVERIFY(choose(combo(dialog, "rigModelSelect"), hamlibIC7300));
    const RigCaps caps = Rig::instance()->getRigCaps(Rig::HAMLIB_DRIVER, hamlibIC7300);
    QComboBox *portType = combo(dialog, "rigPortTypeCombo");
    QLineEdit *port = edit(dialog, "rigPortEdit");
    QLineEdit *host = edit(dialog, "rigHostNameEdit");
    QSpinBox *netPort = spin(dialog, "rigNetPortSpin");

    // Two rounds show the switch works again after the first change in each direction; the network
    // port typed differs per round (7000, then 7001).
    for (int round = 0; round < 2; ++round) {
        port->setText(QStringLiteral("/dev/ttyUSB0"));
        netPort->setValue(7000 + round);
        // To network: the serial port field is cleared and the network port is reset to 4532,
        // whatever was typed.
        portType->setCurrentIndex(1);
        QCOMPARE(child<QStackedWidget>(dialog, "rigStackedWidget")->currentIndex(), 1);
        QCOMPARE(port->text(), QString());
        QCOMPARE(netPort->value(), 4532);

        host->setText(QStringLiteral("rig.local"));
        combo(dialog, "rigDataBitsSelect")->setCurrentText(QStringLiteral("5"));
        combo(dialog, "rigStopBitsSelect")->setCurrentText(QStringLiteral("2"));
        // Back to serial: the host name is cleared and the bit combos return to the caps' values.
        // Unlike bitsShown, this compares directly, so these caps' values must be listed in the
        // combos.
        portType->setCurrentIndex(0);
        QCOMPARE(child<QStackedWidget>(dialog, "rigStackedWidget")->currentIndex(), 0);
        QCOMPARE(host->text(), QString());
        QCOMPARE(combo(dialog, "rigDataBitsSelect")->currentText(), QString::number(caps.serialDataBits));
        QCOMPARE(combo(dialog, "rigStopBitsSelect")->currentText(), QString::number(caps.serialStopBits));
    }
}

void TestSettingsRigRotPages::sharing()
{
    // The default Hamlib serial form allows sharing, unticked; the port spin and advanced button
    // follow the tick.
    SettingsDialog dialog;
    QCheckBox *share = box(dialog, "rigShareCheckBox");
    QSpinBox *sharePort = spin(dialog, "rigSharePortSpinBox");
    QPushButton *advanced = button(dialog, "rigShareAdvancedButton");

    QVERIFY(share->isEnabled() && !share->isChecked());
    QVERIFY(!sharePort->isEnabled() && !advanced->isEnabled());
    share->setChecked(true);
    QVERIFY(sharePort->isEnabled() && advanced->isEnabled());

    // Over the network there is nothing to share.
    combo(dialog, "rigPortTypeCombo")->setCurrentIndex(1);
    QVERIFY(!share->isChecked() && !share->isEnabled());
    QVERIFY(!sharePort->isEnabled() && !advanced->isEnabled());
    QCOMPARE(share->toolTip(), QStringLiteral("Rig sharing is not available for network connection"));
    combo(dialog, "rigPortTypeCombo")->setCurrentIndex(0);
    QVERIFY(share->isEnabled() && !share->isChecked());
    QVERIFY(!sharePort->isEnabled() && !advanced->isEnabled());

    // The advanced dialog: cancelled changes nothing, accepted values go into the profile.
    share->setChecked(true);
    sharePort->setValue(4600);
    m_answerer->setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(QStringLiteral("/opt/hamlib/rigctld"));
        dialog->findChild<QLineEdit *>(QStringLiteral("argsEdit"))->setText(QStringLiteral("--set-conf=x "));
        dialog->reject();
    });
    advanced->click();
    // The second handler accepts values with surrounding blanks; the stored profile shows them
    // trimmed.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(QStringLiteral(" /usr/bin/rigctld "));
        dialog->findChild<QLineEdit *>(QStringLiteral("argsEdit"))->setText(QStringLiteral("-vvv "));
        dialog->accept();
    });
    advanced->click();
    // The form is filled after the advanced dialog, and the tick and port are then set again, so
    // the stored sharing values do not depend on whether filling the form touched them.
    fillStorableRig(dialog, QStringLiteral("shared"));
    share->setChecked(true);
    sharePort->setValue(4600);
    button(dialog, "rigAddProfileButton")->click();

    // The manager holds the profile as soon as Add is clicked, before the dialog saves anything.
    const RigProfile stored = RigProfilesManager::instance()->getProfile(QStringLiteral("shared"));
    QCOMPARE(stored.profile_name, QStringLiteral("shared"));
    QVERIFY(stored.share_rigctld);
    QCOMPARE(int(stored.rigctld_port), 4600);
    QCOMPARE(stored.rigctld_path, QStringLiteral("/usr/bin/rigctld"));
    QCOMPARE(stored.rigctld_args, QStringLiteral("-vvv"));

    // Loading shows the stored values; the advanced dialog starts from them.
    QString shownPath;
    m_answerer->setDialogHandler([&shownPath](QDialog *dialog) {
        shownPath = dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->text();
        dialog->reject();
    });
    // Double-clicking the row loads the stored profile into the form.
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("shared")));
    QVERIFY(share->isChecked());
    QCOMPARE(sharePort->value(), 4600);
    advanced->click();
    // The advanced dialog starts from the trimmed path that was stored, not from anything typed in
    // the rejected dialog.
    QCOMPARE(shownPath, QStringLiteral("/usr/bin/rigctld"));
}

void TestSettingsRigRotPages::addRefusals_data()
{
    // Each row gives what to type (name, PTT type, port, PTT port and the TX range), the field
    // that must show the placeholder, and the one message box expected.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pttType");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("pttPort");
    QTest::addColumn<double>("minMHz");
    QTest::addColumn<double>("maxMHz");
    QTest::addColumn<QString>("placeholderIn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Missing and malformed fields bring a warning, while a bad TX range brings an error.
    const QString warning = QStringLiteral("Tuvo Warning");
    const QString error = QStringLiteral("Tuvo Error");
    // An empty required field is marked and named in a warning.
    QTest::newRow("empty name") << "" << "RIG" << "" << "" << 1.8 << 54.0 << "rigProfileNameEdit" << warning
                                << "Profile Name must not be empty";
    // DTR keying requires its own PTT port.
    QTest::newRow("DTR without port") << "IC" << "DTR" << "/dev/ttyUSB0" << "" << 1.8 << 54.0 << "rigPTTPortEdit"
                                      << warning << "PTT Port must not be empty";
    QTest::newRow("invalid port") << "IC" << "RIG" << "ttyUSB0" << "" << 1.8 << 54.0 << "" << warning
                                  << "Rig port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS "
                                     "use a path to device";
    QTest::newRow("invalid PTT port") << "IC" << "RTS" << "/dev/ttyUSB0" << "ttyS1" << 1.8 << 54.0 << "" << warning
                                      << "Rig PTT port must be a valid COM port.<br>For Windows use COMxx, for "
                                         "unix-like OS use a path to device";
    // Both range ends at 0 hit the zero-maximum rule before the ordering rule.
    QTest::newRow("maximum 0") << "IC" << "RIG" << "" << "" << 0.0 << 0.0 << "" << error
                               << "<b>TX Range</b>: Max Frequency must not be 0.";
    // Equal ends are refused too: the maximum must be strictly above the minimum.
    QTest::newRow("minimum equals maximum") << "IC" << "RIG" << "" << "" << 14.0 << 14.0 << "" << error
                                            << "<b>TX Range</b>: Max Frequency must not be under Min Frequency.";
    QTest::newRow("minimum above maximum") << "IC" << "RIG" << "" << "" << 14.1 << 14.0 << "" << error
                                           << "<b>TX Range</b>: Max Frequency must not be under Min Frequency.";
}

void TestSettingsRigRotPages::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, pttType);
    QFETCH(QString, port);
    QFETCH(QString, pttPort);
    QFETCH(double, minMHz);
    QFETCH(double, maxMHz);
    QFETCH(QString, placeholderIn);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // A stored profile that no refusal may change; the profile list must stay exactly {"IC"}.
    RigProfile kept = RigProfile();
    kept.profile_name = QStringLiteral("IC");
    kept.driver = Rig::HAMLIB_DRIVER;
    kept.txfreq_end = 30;
    RigProfilesManager::instance()->addProfile(kept.profile_name, kept);

    SettingsDialog dialog;
    // Both with a loaded profile ("Modify") and with a new one ("Add").
    for (bool loaded : {true, false}) {
        if (loaded)
            dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("IC")));
        QPushButton *add = button(dialog, "rigAddProfileButton");
        const QString label = add->text();
        QCOMPARE(label, loaded ? QStringLiteral("Modify") : QStringLiteral("Add"));
        // The dummy model resets the model's dependent fields before each round's values are
        // typed.
        QVERIFY(choose(combo(dialog, "rigModelSelect"), hamlibDummyRig));
        edit(dialog, "rigProfileNameEdit")->setText(name);
        QVERIFY(choose(combo(dialog, "rigPTTTypeCombo"), pttType));
        edit(dialog, "rigPortEdit")->setText(port);
        edit(dialog, "rigPTTPortEdit")->setText(pttPort);
        dspin(dialog, "rigTXFreqMinSpinBox")->setValue(minMHz);
        dspin(dialog, "rigTXFreqMaxSpinBox")->setValue(maxMHz);

        // Only the box from this click is counted, so exactly one is expected.
        m_answerer->clear();
        add->click();
        // A refused click stores nothing, leaves the button label as it was, and keeps every typed
        // value in the form for correction.
        QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("IC")), kept);
        QCOMPARE(RigProfilesManager::instance()->profileNameList(), QStringList{"IC"});
        QCOMPARE(add->text(), label);
        QCOMPARE(edit(dialog, "rigProfileNameEdit")->text(), name);
        QCOMPARE(edit(dialog, "rigPortEdit")->text(), port);
        QCOMPARE(dspin(dialog, "rigTXFreqMaxSpinBox")->value(), maxMHz);
        // The named field shows the placeholder; this matters for an empty field, whose
        // placeholder is then what the user sees.
        if (!placeholderIn.isEmpty())
            QCOMPARE(edit(dialog, qPrintable(placeholderIn))->placeholderText(), QStringLiteral("Must not be empty"));
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().title, title);
        QCOMPARE(boxes().first().text, text);
        // The name is cleared and the label set by hand, so the second round runs with the "Add"
        // label the comparison expects.
        if (loaded) {
            // Cleared for the second round.
            edit(dialog, "rigProfileNameEdit")->clear();
            add->setText(QStringLiteral("Add"));
        }
    }
}

void TestSettingsRigRotPages::rigRoundTrip_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("portType");

    // One row per port type: serial with the CI-V model, network with the NET rigctl model, and
    // the OmniRig v2 driver's model 2, which forces the special port type 2.
    QTest::newRow("serial") << int(Rig::HAMLIB_DRIVER) << hamlibIC7300 << 0;
    QTest::newRow("network") << int(Rig::HAMLIB_DRIVER) << hamlibNetRigctl << 1;
    QTest::newRow("OmniRig") << int(Rig::OMNIRIGV2_DRIVER) << 2 << 2;
}

void TestSettingsRigRotPages::rigRoundTrip()
{
    QFETCH(int, driver);
    QFETCH(int, model);
    QFETCH(int, portType);

    // A WinKey keyer is stored first so the assigned keyer combo lists it for every driver.
    CWKeyProfile key;
    key.profile_name = QStringLiteral("WinKey");
    key.model = CWKey::WINKEY_KEYER;
    CWKeyProfilesManager::instance()->addProfile(key.profile_name, key);

    // Built inside the block and compared after that dialog is gone, against both the table and a
    // later Modify.
    RigProfile expected;
    {
        SettingsDialog dialog;
        QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), driver));
        QVERIFY(choose(combo(dialog, "rigModelSelect"), model));
        QCOMPARE(combo(dialog, "rigPortTypeCombo")->currentIndex(), portType);
        edit(dialog, "rigProfileNameEdit")->setText(QStringLiteral("My rig"));
        dspin(dialog, "rigTXFreqMinSpinBox")->setValue(1.8);
        dspin(dialog, "rigTXFreqMaxSpinBox")->setValue(54.5);
        // RX offset 0.00125 and TX offset -116 are stored unchanged. A default power of 0 is the
        // value the spin shows as "Blank" once loaded.
        dspin(dialog, "rigRXOffsetSpinBox")->setValue(0.00125);
        dspin(dialog, "rigTXOffsetSpinBox")->setValue(-116);
        dspin(dialog, "rigPWRDefaultSpinBox")->setValue(0);
        // 750 ms is kept only for a rig that needs polling; otherwise 0 is stored.
        spin(dialog, "rigPollIntervalSpinBox")->setValue(750);
        // The keyer is chosen by text and checked at once, so a missing entry fails here and not
        // in the profile compare.
        combo(dialog, "rigAssignedCWKeyCombo")->setCurrentText(QStringLiteral("WinKey"));
        QCOMPARE(combo(dialog, "rigAssignedCWKeyCombo")->currentText(), QStringLiteral("WinKey"));
        if (portType == 0) {
            edit(dialog, "rigPortEdit")->setText(QStringLiteral("/dev/pts/3"));
            combo(dialog, "rigBaudSelect")->setCurrentText(QStringLiteral("19200"));
            combo(dialog, "rigDataBitsSelect")->setCurrentText(QStringLiteral("7"));
            combo(dialog, "rigStopBitsSelect")->setCurrentText(QStringLiteral("2"));
            QVERIFY(choose(combo(dialog, "rigFlowControlSelect"), QStringLiteral("software")));
            QVERIFY(choose(combo(dialog, "rigParitySelect"), QStringLiteral("odd")));
            QVERIFY(choose(combo(dialog, "rigPTTTypeCombo"), QStringLiteral("RTS")));
            edit(dialog, "rigPTTPortEdit")->setText(QStringLiteral("/dev/ttyUSB1"));
            QVERIFY(choose(combo(dialog, "rigDTRCombo"), QStringLiteral("low")));
            QVERIFY(choose(combo(dialog, "rigRTSCombo"), QStringLiteral("high")));
            spin(dialog, "rigCIVAddrSpinBox")->setValue(0x94);
        } else if (portType == 1) {
            edit(dialog, "rigHostNameEdit")->setText(QStringLiteral("192.168.1.20"));
            spin(dialog, "rigNetPortSpin")->setValue(4540);
        }
        // Two capable boxes are unticked to show that unticks are stored as well.
        box(dialog, "rigGetVFOCheckBox")->setChecked(false);
        box(dialog, "rigDXSpots2RigCheckBox")->setChecked(false);

        // Add writes the profile to the manager straight away, before save.
        button(dialog, "rigAddProfileButton")->click();
        QCOMPARE(listNames(dialog, "rigProfilesListView"), QStringList{"My rig"});
        // Cleared for the next profile; interface and model stay.
        QCOMPARE(edit(dialog, "rigProfileNameEdit")->text(), QString());
        QCOMPARE(combo(dialog, "rigInterfaceCombo")->currentData().toInt(), driver);
        QCOMPARE(combo(dialog, "rigModelSelect")->currentData().toInt(), model);

        const RigCaps caps = Rig::instance()->getRigCaps(Rig::DriverID(driver), model);
        expected.profile_name = QStringLiteral("My rig");
        expected.driver = driver;
        expected.model = model;
        expected.txfreq_start = 1.8f;
        expected.txfreq_end = 54.5f;
        expected.rit_offset = 0.00125;
        expected.xit_offset = -116;
        expected.default_pwr = 0;
        expected.assigned_cw_key = QStringLiteral("WinKey");
        // Poll interval is stored only when the caps ask for polling, matching the spin box that
        // is disabled otherwise.
        expected.pollinterval = caps.needPolling ? 750 : 0;
        if (portType == 0) {
            expected.port_pathname = QStringLiteral("/dev/pts/3");
            expected.baudrate = 19200;
            expected.databits = 7;
            expected.stopbits = 2;
            expected.flowcontrol = QStringLiteral("software");
            expected.parity = QStringLiteral("odd");
            expected.ptt_type = QStringLiteral("RTS");
            expected.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
            expected.dtr = QStringLiteral("low");
            expected.rts = QStringLiteral("high");
            expected.civaddr = 0x94;
        } else if (portType == 1) {
            expected.hostname = QStringLiteral("192.168.1.20");
            expected.netport = 4540;
        }
        expected.get_freq = caps.canGetFreq;
        expected.get_mode = caps.canGetMode;
        expected.get_vfo = false;
        expected.get_pwr = caps.canGetPWR;
        expected.get_rit = false;
        expected.get_xit = false;
        // PTT state is read only for the special port type and only when the rig can report it,
        // matching the pttState column of rigInterfaces.
        expected.get_ptt = portType == 2 && caps.canGetPTT;
        // QSY wiping follows the freq box, which follows canGetFreq.
        expected.qsy_wiping = caps.canGetFreq;
        expected.get_key_speed = caps.canGetKeySpeed;
        expected.key_speed_sync = false;
        expected.dxspot2rig = false;
        expected.get_split = caps.canGetSplit;
        // Sharing is off, with the default rigctld port 4532 stored.
        expected.share_rigctld = false;
        expected.rigctld_port = 4532;
        QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("My rig")), expected);
        // The port type derived from the profile agrees with the index the form showed.
        QCOMPARE(expected.getPortType(), RigProfile::rigPortType(portType));
        // Saving accepts the dialog and writes the managers' profiles to the table.
        dialog.save();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Saved in the table (which keeps no empty RTS or DTR: those read back as "none"); a new
    // dialog loads it into the form.
    RigProfile fromTable = expected;
    for (QString *signal : {&fromTable.rts, &fromTable.dtr}) {
        if (signal->isEmpty())
            *signal = QStringLiteral("none");
    }
    // A separate manager, not the shared instance, so the profile is compared as saved, as the
    // comment above says.
    RigProfilesManager saved;
    QCOMPARE(saved.getProfile(QStringLiteral("My rig")), fromTable);
    SettingsDialog dialog;
    // The form is moved off the stored driver first, to FLRig for the Hamlib rows or to the entry
    // with data 1 otherwise, so loading must switch the interface back.
    choose(combo(dialog, "rigInterfaceCombo"), driver == Rig::HAMLIB_DRIVER ? int(Rig::FLRIG_DRIVER) : 1);
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("My rig")));
    QCOMPARE(button(dialog, "rigAddProfileButton")->text(), QStringLiteral("Modify"));
    QCOMPARE(edit(dialog, "rigProfileNameEdit")->text(), QStringLiteral("My rig"));
    QCOMPARE(combo(dialog, "rigInterfaceCombo")->currentData().toInt(), driver);
    QCOMPARE(combo(dialog, "rigModelSelect")->currentData().toInt(), model);
    QCOMPARE(combo(dialog, "rigPortTypeCombo")->currentIndex(), portType);
    QCOMPARE(dspin(dialog, "rigTXFreqMaxSpinBox")->value(), 54.5);
    QCOMPARE(dspin(dialog, "rigTXOffsetSpinBox")->value(), -116.0);
    // The stored default power of 0 shows as "Blank".
    QCOMPARE(dspin(dialog, "rigPWRDefaultSpinBox")->text(), QStringLiteral("Blank"));
    QCOMPARE(combo(dialog, "rigAssignedCWKeyCombo")->currentText(), QStringLiteral("WinKey"));
    QVERIFY(!box(dialog, "rigGetVFOCheckBox")->isChecked());
    if (portType == 0) {
        QCOMPARE(edit(dialog, "rigPortEdit")->text(), QStringLiteral("/dev/pts/3"));
        QCOMPARE(combo(dialog, "rigBaudSelect")->currentText(), QStringLiteral("19200"));
        QCOMPARE(combo(dialog, "rigDataBitsSelect")->currentText(), QStringLiteral("7"));
        QCOMPARE(combo(dialog, "rigStopBitsSelect")->currentText(), QStringLiteral("2"));
        // Lower-case stored keys show as the combos' capitalised texts.
        QCOMPARE(combo(dialog, "rigFlowControlSelect")->currentText(), QStringLiteral("Software"));
        QCOMPARE(combo(dialog, "rigParitySelect")->currentText(), QStringLiteral("Odd"));
        QCOMPARE(combo(dialog, "rigPTTTypeCombo")->currentText(), QStringLiteral("RTS"));
        QCOMPARE(edit(dialog, "rigPTTPortEdit")->text(), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(combo(dialog, "rigDTRCombo")->currentText(), QStringLiteral("Low"));
        QCOMPARE(combo(dialog, "rigRTSCombo")->currentText(), QStringLiteral("High"));
        QCOMPARE(spin(dialog, "rigCIVAddrSpinBox")->value(), 0x94);
        QCOMPARE(spin(dialog, "rigPollIntervalSpinBox")->value(), 750);
    } else if (portType == 1) {
        QCOMPARE(edit(dialog, "rigHostNameEdit")->text(), QStringLiteral("192.168.1.20"));
        QCOMPARE(spin(dialog, "rigNetPortSpin")->value(), 4540);
    }

    // Modify without a change stores what the form first stored.
    button(dialog, "rigAddProfileButton")->click();
    QCOMPARE(button(dialog, "rigAddProfileButton")->text(), QStringLiteral("Add"));
    QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("My rig")), expected);
}

void TestSettingsRigRotPages::storedValuesLoad()
{
    // Stored values the form must map onto its own entries: mixed-case flow control and parity, a
    // PTT type it does not list, an empty RTS, DTR "on" and a negative CI-V address.
    RigProfile stored;
    stored.profile_name = QStringLiteral("odd values");
    stored.driver = Rig::HAMLIB_DRIVER;
    stored.model = hamlibDummyRig;
    stored.port_pathname = QStringLiteral("/dev/ttyS0");
    stored.baudrate = 9600;
    stored.databits = 8;
    stored.stopbits = 1;
    stored.flowcontrol = QStringLiteral("Hardware");
    stored.parity = QStringLiteral("ODD");
    stored.ptt_type = QStringLiteral("GPIO");
    stored.rts = QString();
    stored.dtr = QStringLiteral("on");
    stored.civaddr = -7;
    stored.txfreq_end = 30;
    RigProfilesManager::instance()->addProfile(stored.profile_name, stored);
    // A second profile with an unknown flow control and an empty parity, both of which fall back
    // to the first entry.
    RigProfile plain = stored;
    plain.profile_name = QStringLiteral("plain");
    plain.flowcontrol = QStringLiteral("xon");
    plain.parity = QString();
    RigProfilesManager::instance()->addProfile(plain.profile_name, plain);

    SettingsDialog dialog;
    // Mapped on loading: "ODD" to "Odd", the unknown "GPIO" to "CAT", DTR "on" to "High", and CI-V
    // -7 to -1 (Auto).
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", stored.profile_name));
    QCOMPARE(combo(dialog, "rigFlowControlSelect")->currentText(), QStringLiteral("Hardware"));
    QCOMPARE(combo(dialog, "rigParitySelect")->currentText(), QStringLiteral("Odd"));
    QCOMPARE(combo(dialog, "rigPTTTypeCombo")->currentText(), QStringLiteral("CAT"));
    QCOMPARE(combo(dialog, "rigDTRCombo")->currentText(), QStringLiteral("High"));
    QCOMPARE(combo(dialog, "rigStopBitsSelect")->currentText(), QStringLiteral("1"));
    QCOMPARE(combo(dialog, "rigBaudSelect")->currentText(), QStringLiteral("9600"));
    QCOMPARE(spin(dialog, "rigCIVAddrSpinBox")->value(), -1);
    // An empty stored RTS shows "High".
    QCOMPARE(combo(dialog, "rigRTSCombo")->currentText(), QStringLiteral("High"));

    // Loading a second profile resets flow control and parity to index 0 instead of keeping the
    // previous profile's entries.
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", plain.profile_name));
    QCOMPARE(combo(dialog, "rigFlowControlSelect")->currentIndex(), 0);
    QCOMPARE(combo(dialog, "rigParitySelect")->currentIndex(), 0);
    QCOMPARE(combo(dialog, "rigRTSCombo")->currentText(), QStringLiteral("High"));

    // A stored tick the rig cannot support is cleared on loading.
    RigProfile flrig;
    flrig.profile_name = QStringLiteral("flrig");
    flrig.driver = Rig::FLRIG_DRIVER;
    flrig.hostname = QStringLiteral("localhost");
    flrig.netport = 12345;
    flrig.get_rit = true;
    flrig.dxspot2rig = true;
    flrig.txfreq_end = 30;
    RigProfilesManager::instance()->addProfile(flrig.profile_name, flrig);
    // A new dialog loads the profile that was added to the manager after the first dialog was
    // opened.
    SettingsDialog second;
    second.doubleClickRigProfile(rowNamed(second, "rigProfilesListView", flrig.profile_name));
    QVERIFY(!box(second, "rigGetRITCheckBox")->isChecked());
    QVERIFY(!box(second, "rigDXSpots2RigCheckBox")->isChecked());
    QCOMPARE(edit(second, "rigHostNameEdit")->text(), QStringLiteral("localhost"));
    QCOMPARE(spin(second, "rigNetPortSpin")->value(), 12345);
}

void TestSettingsRigRotPages::sameNameReplaces()
{
    // Adding under an existing name replaces that profile: one list entry, holding the later
    // maximum of 450.
    SettingsDialog dialog;
    fillStorableRig(dialog, QStringLiteral("FT-991"));
    button(dialog, "rigAddProfileButton")->click();
    fillStorableRig(dialog, QStringLiteral("FT-991"));
    dspin(dialog, "rigTXFreqMaxSpinBox")->setValue(450);
    button(dialog, "rigAddProfileButton")->click();
    QCOMPARE(listNames(dialog, "rigProfilesListView"), QStringList{"FT-991"});
    QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("FT-991")).txfreq_end, 450.0f);

    // Loaded and saved under a new name: a second profile, the first one kept.
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("FT-991")));
    edit(dialog, "rigProfileNameEdit")->setText(QStringLiteral("FT-991 portable"));
    button(dialog, "rigAddProfileButton")->click();
    QCOMPARE(listNames(dialog, "rigProfilesListView"), (QStringList{"FT-991", "FT-991 portable"}));
    QCOMPARE(RigProfilesManager::instance()->getProfile(QStringLiteral("FT-991 portable")).txfreq_end, 450.0f);

    // Deleting both clears the form.
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("FT-991")));
    // Both rows end up in the selection that the delete button removes.
    selectRow(dialog, "rigProfilesListView", QStringLiteral("FT-991"));
    selectRow(dialog, "rigProfilesListView", QStringLiteral("FT-991 portable"));
    button(dialog, "rigDelProfileButton")->click();
    // After deletion the list and the manager are empty, the button reads "Add", and the form
    // falls back to its defaults: no name, maximum 0, power 100.
    QCOMPARE(listNames(dialog, "rigProfilesListView"), QStringList());
    QCOMPARE(RigProfilesManager::instance()->profileNameList(), QStringList());
    QCOMPARE(button(dialog, "rigAddProfileButton")->text(), QStringLiteral("Add"));
    QCOMPARE(edit(dialog, "rigProfileNameEdit")->text(), QString());
    QCOMPARE(dspin(dialog, "rigTXFreqMaxSpinBox")->value(), 0.0);
    QCOMPARE(dspin(dialog, "rigPWRDefaultSpinBox")->value(), 100.0);
}

void TestSettingsRigRotPages::assignedKeyer()
{
    // Two keyers: a Morse-over-CAT one, which only a rig able to send Morse may use, and a WinKey,
    // which any rig may use.
    CWKeyProfile cat;
    cat.profile_name = QStringLiteral("CAT key");
    cat.model = CWKey::MORSEOVERCAT_KEYER;
    CWKeyProfilesManager::instance()->addProfile(cat.profile_name, cat);
    CWKeyProfile winKey;
    winKey.profile_name = QStringLiteral("WinKey");
    winKey.model = CWKey::WINKEY_KEYER;
    CWKeyProfilesManager::instance()->addProfile(winKey.profile_name, winKey);

    SettingsDialog dialog;
    QComboBox *keys = combo(dialog, "rigAssignedCWKeyCombo");
    QCheckBox *sync = box(dialog, "rigKeySpeedSyncCheckBox");

    // FLRig can send Morse, so both keyers are listed after the blank " " entry.
    QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), int(Rig::FLRIG_DRIVER)));
    QVERIFY(Rig::instance()->getRigCaps(Rig::FLRIG_DRIVER, 1).canSendMorse);
    QCOMPARE(comboTexts(keys), (QStringList{" ", "CAT key", "WinKey"}));

    // Key speed sync is enabled for WinKey; choosing the CAT keyer unticks it and disables it.
    keys->setCurrentText(QStringLiteral("WinKey"));
    QVERIFY(sync->isEnabled());
    sync->setChecked(true);
    keys->setCurrentText(QStringLiteral("CAT key"));
    QVERIFY(!sync->isChecked());
    QVERIFY(!sync->isEnabled());
    keys->setCurrentText(QStringLiteral("WinKey"));
    QVERIFY(sync->isEnabled());
    keys->setCurrentText(QStringLiteral("CAT key"));

    // OmniRig cannot send Morse, so the CAT keyer drops out of the list and the chosen CAT keyer
    // falls back to the blank entry.
    QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), int(Rig::OMNIRIG_DRIVER)));
    QVERIFY(!Rig::instance()->getRigCaps(Rig::OMNIRIG_DRIVER, 1).canSendMorse);
    QCOMPARE(comboTexts(keys), (QStringList{" ", "WinKey"}));
    QCOMPARE(keys->currentText(), QStringLiteral(" "));

    // A keyer that stays listed stays chosen.
    QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), int(Rig::FLRIG_DRIVER)));
    keys->setCurrentText(QStringLiteral("WinKey"));
    QVERIFY(choose(combo(dialog, "rigInterfaceCombo"), int(Rig::OMNIRIGV2_DRIVER)));
    QCOMPARE(keys->currentText(), QStringLiteral("WinKey"));
}

void TestSettingsRigRotPages::rotatorInterfaces()
{
    SettingsDialog dialog;
    QComboBox *interface = combo(dialog, "rotInterfaceCombo");
    QComboBox *models = combo(dialog, "rotModelSelect");
    QComboBox *portType = combo(dialog, "rotPortTypeCombo");
    QSpinBox *netPort = spin(dialog, "rotNetPortSpin");
    // The rotator form opens on the Hamlib interface, with the dummy model and network port 4533.
    QCOMPARE(interface->currentData().toInt(), int(Rotator::HAMLIB_DRIVER));
    QCOMPARE(models->currentData().toInt(), hamlibDummyRot);
    QCOMPARE(netPort->value(), 4533);

    // Two rounds show every switch works again after the first.
    for (int round = 0; round < 2; ++round) {
        // This driver offers one model, forces Network (locked) and sets its own default port,
        // 12000.
        QVERIFY(choose(interface, int(Rotator::PSTROTATOR_DRIVER)));
        QCOMPARE(models->count(), 1);
        QCOMPARE(models->currentIndex(), 0);
        QCOMPARE(portType->currentIndex(), 1);
        QVERIFY(!portType->isEnabled());
        QCOMPARE(netPort->value(), 12000);
        QCOMPARE(child<QStackedWidget>(dialog, "rotStackedWidget")->currentIndex(), 1);

        // Back to Hamlib: port 4533 and an unlocked combo that still reads "Network", reset to
        // serial by hand.
        QVERIFY(choose(interface, int(Rotator::HAMLIB_DRIVER)));
        QCOMPARE(models->currentData().toInt(), hamlibDummyRot);
        QCOMPARE(netPort->value(), 4533);
        // Not network-only: the combo is free again and keeps "Network".
        QVERIFY(portType->isEnabled());
        QCOMPARE(portType->currentIndex(), 1);
        portType->setCurrentIndex(0);

        // The network-only model locks the combo on Network; the dummy unlocks it without moving
        // it off Network.
        QVERIFY(choose(models, hamlibNetRotctl));
        QCOMPARE(portType->currentIndex(), 1);
        QVERIFY(!portType->isEnabled());
        QVERIFY(choose(models, hamlibDummyRot));
        QVERIFY(portType->isEnabled());
        QCOMPARE(portType->currentIndex(), 1);
        // Serial again, so the next round starts from the same state as the first.
        portType->setCurrentIndex(0);
    }

    // With no interface, the rotator model list is empty.
    interface->setCurrentIndex(-1);
    QCOMPARE(models->count(), 0);
}

void TestSettingsRigRotPages::rotatorPortTypes()
{
    SettingsDialog dialog;
    QComboBox *portType = combo(dialog, "rotPortTypeCombo");
    QLineEdit *port = edit(dialog, "rotPortEdit");
    QLineEdit *host = edit(dialog, "rotHostNameEdit");
    // The dummy's caps, used through bitsShown, since a dummy's 0 bits are not listed in the
    // combos.
    const RotCaps caps = Rotator::instance()->getRotCaps(Rotator::HAMLIB_DRIVER, hamlibDummyRot);

    // As for rigs: switching to network clears the serial port and resets the network port to
    // 4533; switching back clears the host and sets the bits from the caps.
    for (int round = 0; round < 2; ++round) {
        port->setText(QStringLiteral("/dev/ttyUSB2"));
        spin(dialog, "rotNetPortSpin")->setValue(9000);
        portType->setCurrentIndex(1);
        QCOMPARE(port->text(), QString());
        QCOMPARE(spin(dialog, "rotNetPortSpin")->value(), 4533);
        QCOMPARE(child<QStackedWidget>(dialog, "rotStackedWidget")->currentIndex(), 1);

        host->setText(QStringLiteral("rotor.local"));
        combo(dialog, "rotDataBitsSelect")->setCurrentText(QStringLiteral("6"));
        combo(dialog, "rotStopBitsSelect")->setCurrentText(QStringLiteral("2"));
        portType->setCurrentIndex(0);
        QCOMPARE(host->text(), QString());
        QCOMPARE(combo(dialog, "rotDataBitsSelect")->currentText(),
                 bitsShown(combo(dialog, "rotDataBitsSelect"), caps.serialDataBits, QStringLiteral("6")));
        QCOMPARE(combo(dialog, "rotStopBitsSelect")->currentText(),
                 bitsShown(combo(dialog, "rotStopBitsSelect"), caps.serialStopBits, QStringLiteral("2")));
    }

    // Refusals.
    button(dialog, "rotAddProfileButton")->click();
    QCOMPARE(edit(dialog, "rotProfileNameEdit")->placeholderText(), QStringLiteral("Must not be empty"));
    edit(dialog, "rotProfileNameEdit")->setText(QStringLiteral("mast"));
    // Not an absolute device path, so the warning names the rotator port.
    port->setText(QStringLiteral("ttyUSB2"));
    m_answerer->clear();
    button(dialog, "rotAddProfileButton")->click();
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(boxes().first().text, QStringLiteral("Rotator port must be a valid COM port.<br>For Windows use COMxx, "
                                                  "for unix-like OS use a path to device"));
    // Nothing is stored, and the typed port stays in the field for correction.
    QCOMPARE(RotProfilesManager::instance()->profileNameList(), QStringList());
    QCOMPARE(port->text(), QStringLiteral("ttyUSB2"));
}

void TestSettingsRigRotPages::rotatorRoundTrip()
{
    // A stored profile with capitalised flow control and parity, which the form must find among
    // its entries.
    RotProfile upper;
    upper.profile_name = QStringLiteral("old");
    upper.driver = Rotator::HAMLIB_DRIVER;
    upper.model = hamlibDummyRot;
    upper.port_pathname = QStringLiteral("/dev/ttyUSB3");
    upper.baudrate = 4800;
    upper.databits = 8;
    upper.stopbits = 2;
    upper.flowcontrol = QStringLiteral("Hardware");
    upper.parity = QStringLiteral("Odd");
    RotProfilesManager::instance()->addProfile(upper.profile_name, upper);

    SettingsDialog dialog;
    dialog.doubleClickRotProfile(rowNamed(dialog, "rotProfilesListView", QStringLiteral("old")));
    QCOMPARE(button(dialog, "rotAddProfileButton")->text(), QStringLiteral("Modify"));
    QCOMPARE(combo(dialog, "rotFlowControlSelect")->currentText(), QStringLiteral("Hardware"));
    QCOMPARE(combo(dialog, "rotParitySelect")->currentText(), QStringLiteral("Odd"));
    QCOMPARE(combo(dialog, "rotStopBitsSelect")->currentText(), QStringLiteral("2"));
    QCOMPARE(combo(dialog, "rotBaudSelect")->currentText(), QStringLiteral("4800"));
    QCOMPARE(edit(dialog, "rotPortEdit")->text(), QStringLiteral("/dev/ttyUSB3"));
    QCOMPARE(combo(dialog, "rotPortTypeCombo")->currentIndex(), 0);

    // Stored again: the values lower-cased, the rest as it was.
    button(dialog, "rotAddProfileButton")->click();
    QCOMPARE(button(dialog, "rotAddProfileButton")->text(), QStringLiteral("Add"));
    RotProfile lowered = upper;
    lowered.flowcontrol = QStringLiteral("hardware");
    lowered.parity = QStringLiteral("odd");
    QCOMPARE(RotProfilesManager::instance()->getProfile(QStringLiteral("old")), lowered);
    // A successful Modify clears the form, and the button returns to "Add".
    QCOMPARE(edit(dialog, "rotProfileNameEdit")->text(), QString());
    QCOMPARE(combo(dialog, "rotFlowControlSelect")->currentIndex(), 0);

    // A network profile of PSTRotator.
    QVERIFY(choose(combo(dialog, "rotInterfaceCombo"), int(Rotator::PSTROTATOR_DRIVER)));
    edit(dialog, "rotProfileNameEdit")->setText(QStringLiteral("pst"));
    edit(dialog, "rotHostNameEdit")->setText(QStringLiteral("10.0.0.7"));
    spin(dialog, "rotNetPortSpin")->setValue(12001);
    button(dialog, "rotAddProfileButton")->click();
    // Every field not set here keeps its default, including model 1 and an empty serial port.
    RotProfile pst;
    pst.profile_name = QStringLiteral("pst");
    pst.driver = Rotator::PSTROTATOR_DRIVER;
    pst.model = 1;
    pst.hostname = QStringLiteral("10.0.0.7");
    pst.netport = 12001;
    QCOMPARE(RotProfilesManager::instance()->getProfile(QStringLiteral("pst")), pst);
    QCOMPARE(listNames(dialog, "rotProfilesListView"), (QStringList{"old", "pst"}));
    // Clearing keeps the interface, with its default network port.
    QCOMPARE(combo(dialog, "rotInterfaceCombo")->currentData().toInt(), int(Rotator::PSTROTATOR_DRIVER));
    QCOMPARE(spin(dialog, "rotNetPortSpin")->value(), 12000);

    // Saving accepts the dialog; a separate manager then finds both profiles as stored, lowered
    // values included.
    dialog.save();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    RotProfilesManager saved;
    QCOMPARE(saved.getProfile(QStringLiteral("pst")), pst);
    QCOMPARE(saved.getProfile(QStringLiteral("old")), lowered);

    SettingsDialog second;
    // A new dialog loads the network profile: interface, Network port type, host and port.
    second.doubleClickRotProfile(rowNamed(second, "rotProfilesListView", QStringLiteral("pst")));
    QCOMPARE(combo(second, "rotInterfaceCombo")->currentData().toInt(), int(Rotator::PSTROTATOR_DRIVER));
    QCOMPARE(combo(second, "rotPortTypeCombo")->currentIndex(), 1);
    QCOMPARE(edit(second, "rotHostNameEdit")->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(spin(second, "rotNetPortSpin")->value(), 12001);

    // Deleting a profile that is not loaded still clears the form's name and returns the button to
    // "Add".
    selectRow(second, "rotProfilesListView", QStringLiteral("old"));
    button(second, "rotDelProfileButton")->click();
    QCOMPARE(listNames(second, "rotProfilesListView"), QStringList{"pst"});
    QCOMPARE(RotProfilesManager::instance()->profileNameList(), QStringList{"pst"});
    QCOMPARE(edit(second, "rotProfileNameEdit")->text(), QString());
    QCOMPARE(button(second, "rotAddProfileButton")->text(), QStringLiteral("Add"));
}

void TestSettingsRigRotPages::rotatorButtons()
{
    SettingsDialog dialog;
    // The four buttons' label fields and bearing spins, indexed the same way, in button order.
    const QList<QLineEdit *> labels = {edit(dialog, "rotUsrButton1Edit"), edit(dialog, "rotUsrButton2Edit"),
                                       edit(dialog, "rotUsrButton3Edit"), edit(dialog, "rotUsrButton4Edit")};
    const QList<QSpinBox *> bearings = {spin(dialog, "rotUsrButtonSpinBox1"), spin(dialog, "rotUsrButtonSpinBox2"),
                                        spin(dialog, "rotUsrButtonSpinBox3"), spin(dialog, "rotUsrButtonSpinBox4")};
    QPushButton *add = button(dialog, "rotUsrButtonAddProfileButton");

    // An empty profile name is refused with the placeholder, and nothing is stored.
    add->click();
    QCOMPARE(edit(dialog, "rotUsrButtonProfileNameEdit")->placeholderText(), QStringLiteral("Must not be empty"));
    QCOMPARE(RotUsrButtonsProfilesManager::instance()->profileNameList(), QStringList());

    // All blank.
    edit(dialog, "rotUsrButtonProfileNameEdit")->setText(QStringLiteral("blank"));
    // With no bearings or labels set, each bearing is stored as -1 and each label as empty text.
    add->click();
    const RotUsrButtonsProfile blank = RotUsrButtonsProfilesManager::instance()->getProfile(QStringLiteral("blank"));
    QCOMPARE(blank.values, (QList<double>{-1, -1, -1, -1}));
    QCOMPARE(blank.shortDescs, (QStringList{"", "", "", ""}));
    // A successful add removes the placeholder again.
    QCOMPARE(edit(dialog, "rotUsrButtonProfileNameEdit")->placeholderText(), QString());

    // Labels and bearings at the ends of the range, in button order; a label without bearing.
    edit(dialog, "rotUsrButtonProfileNameEdit")->setText(QStringLiteral("contest"));
    const QStringList texts = {"EU", "JA", "W", "VK/ZL"};
    // 0 and 359 are the ends of the bearing range, and -1 leaves the fourth bearing blank while
    // its label "VK/ZL" is still stored.
    const QList<int> values = {0, 359, 1, -1};
    for (int i = 0; i < 4; ++i) {
        labels.at(i)->setText(texts.at(i));
        bearings.at(i)->setValue(values.at(i));
    }
    add->click();
    const RotUsrButtonsProfile contest = RotUsrButtonsProfilesManager::instance()->getProfile(QStringLiteral("contest"));
    QCOMPARE(contest.shortDescs, texts);
    QCOMPARE(contest.values, (QList<double>{0, 359, 1, -1}));
    // Listed in the order added; the form is then cleared, with every spin showing "Blank" for no
    // bearing.
    QCOMPARE(listNames(dialog, "rotUsrButtonListView"), (QStringList{"blank", "contest"}));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(labels.at(i)->text(), QString());
        QCOMPARE(bearings.at(i)->text(), QStringLiteral("Blank"));
    }

    // A fractional stored bearing loads cut to whole degrees.
    RotUsrButtonsProfile fraction = contest;
    fraction.profile_name = QStringLiteral("fraction");
    // Fractions are cut, not rounded: 45.9 loads as 45, 180.2 as 180 and 270.5 as 270, while -1
    // shows "Blank".
    fraction.values = {45.9, 180.2, -1, 270.5};
    RotUsrButtonsProfilesManager::instance()->addProfile(fraction.profile_name, fraction);
    // A new dialog, which lists the profile just added to the manager.
    SettingsDialog second;
    second.doubleClickRotUsrButtonsProfile(rowNamed(second, "rotUsrButtonListView", QStringLiteral("fraction")));
    QCOMPARE(spin(second, "rotUsrButtonSpinBox1")->value(), 45);
    QCOMPARE(spin(second, "rotUsrButtonSpinBox2")->value(), 180);
    QCOMPARE(spin(second, "rotUsrButtonSpinBox3")->text(), QStringLiteral("Blank"));
    QCOMPARE(spin(second, "rotUsrButtonSpinBox4")->value(), 270);

    // Loading the stored profile gives the "Modify" label and the exact labels and bearings typed
    // before.
    dialog.doubleClickRotUsrButtonsProfile(rowNamed(dialog, "rotUsrButtonListView", QStringLiteral("contest")));
    QCOMPARE(add->text(), QStringLiteral("Modify"));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(labels.at(i)->text(), texts.at(i));
        QCOMPARE(bearings.at(i)->value(), values.at(i));
    }
    // Loading the blank profile after a full one shows every bearing as "Blank", so loading
    // overwrites all four.
    dialog.doubleClickRotUsrButtonsProfile(rowNamed(dialog, "rotUsrButtonListView", QStringLiteral("blank")));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(bearings.at(i)->text(), QStringLiteral("Blank"));

    // Deleting returns the editor to "Add" with an empty name.
    selectRow(dialog, "rotUsrButtonListView", QStringLiteral("blank"));
    button(dialog, "rotUsrButtonDelProfileButton")->click();
    QCOMPARE(listNames(dialog, "rotUsrButtonListView"), QStringList{"contest"});
    QCOMPARE(add->text(), QStringLiteral("Add"));
    QCOMPARE(edit(dialog, "rotUsrButtonProfileNameEdit")->text(), QString());
}

void TestSettingsRigRotPages::closingPutsProfilesBack_data()
{
    // Two ways to close without saving: the cancelled() slot, and the Escape key on the shown
    // dialog.
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestSettingsRigRotPages::closingPutsProfilesBack()
{
    QFETCH(bool, escape);

    // Minimal rig and rotator profiles that differ only in the field each checks afterwards.
    const auto rig = [](const QString &name, float maxMHz) {
        RigProfile profile;
        profile.profile_name = name;
        profile.driver = Rig::HAMLIB_DRIVER;
        profile.txfreq_end = maxMHz;
        return profile;
    };
    const auto rot = [](const QString &name, const QString &port) {
        RotProfile profile;
        profile.profile_name = name;
        profile.driver = Rotator::HAMLIB_DRIVER;
        profile.port_pathname = port;
        return profile;
    };
    auto *rigs = RigProfilesManager::instance();
    auto *rots = RotProfilesManager::instance();
    auto *buttons = RotUsrButtonsProfilesManager::instance();
    rigs->addProfile(QStringLiteral("A"), rig(QStringLiteral("A"), 30));
    rigs->addProfile(QStringLiteral("B"), rig(QStringLiteral("B"), 54));
    rots->addProfile(QStringLiteral("R"), rot(QStringLiteral("R"), QStringLiteral("/dev/ttyUSB0")));
    rots->addProfile(QStringLiteral("S"), rot(QStringLiteral("S"), QStringLiteral("/dev/ttyUSB1")));
    RotUsrButtonsProfile usr;
    usr.profile_name = QStringLiteral("U");
    usr.values = {10, 20, 30, 40};
    buttons->addProfile(usr.profile_name, usr);
    // Saved to the table first, so the state Cancel must restore is the stored one; A and R are
    // made current, and both are deleted below.
    QVERIFY(rigs->save() && rots->save() && buttons->save());
    QVERIFY(rigs->setCurProfile1(QStringLiteral("A")));
    QVERIFY(rots->setCurProfile1(QStringLiteral("R")));

    {
        SettingsDialog dialog;
        // Shown and exposed so the Escape key press reaches the dialog.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Added, edited and deleted on both pages.
        fillStorableRig(dialog, QStringLiteral("C"));
        button(dialog, "rigAddProfileButton")->click();
        dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", QStringLiteral("B")));
        dspin(dialog, "rigTXFreqMaxSpinBox")->setValue(148);
        button(dialog, "rigAddProfileButton")->click();
        selectRow(dialog, "rigProfilesListView", QStringLiteral("A"));
        button(dialog, "rigDelProfileButton")->click();
        // A rotator added with only a name, on the form's default Hamlib dummy with an empty port.
        edit(dialog, "rotProfileNameEdit")->setText(QStringLiteral("T"));
        button(dialog, "rotAddProfileButton")->click();
        dialog.doubleClickRotProfile(rowNamed(dialog, "rotProfilesListView", QStringLiteral("S")));
        edit(dialog, "rotPortEdit")->setText(QStringLiteral("/dev/ttyACM0"));
        button(dialog, "rotAddProfileButton")->click();
        selectRow(dialog, "rotProfilesListView", QStringLiteral("R"));
        button(dialog, "rotDelProfileButton")->click();
        selectRow(dialog, "rotUsrButtonListView", QStringLiteral("U"));
        button(dialog, "rotUsrButtonDelProfileButton")->click();
        // The managers already reflect the edits before closing, which is what Cancel has to undo.
        QCOMPARE(rigs->profileNameList(), (QStringList{"B", "C"}));
        QCOMPARE(rots->profileNameList(), (QStringList{"S", "T"}));
        QCOMPARE(buttons->profileNameList(), QStringList());

        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.cancelled();
        // Both paths reject the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Names, edited values and current profiles are all back as saved, including the deleted A and
    // R.
    QCOMPARE(rigs->profileNameList(), (QStringList{"A", "B"}));
    QCOMPARE(rigs->getProfile(QStringLiteral("B")).txfreq_end, 54.0f);
    QCOMPARE(rigs->getCurProfile1().profile_name, QStringLiteral("A"));
    QCOMPARE(rots->profileNameList(), (QStringList{"R", "S"}));
    QCOMPARE(rots->getProfile(QStringLiteral("S")).port_pathname, QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(rots->getCurProfile1().profile_name, QStringLiteral("R"));
    QCOMPARE(buttons->profileNameList(), QStringList{"U"});
    // A new dialog lists the restored profiles, not the edited ones.
    SettingsDialog reopened;
    QCOMPARE(listNames(reopened, "rigProfilesListView"), (QStringList{"A", "B"}));
    QCOMPARE(listNames(reopened, "rotProfilesListView"), (QStringList{"R", "S"}));
    QCOMPARE(listNames(reopened, "rotUsrButtonListView"), QStringList{"U"});
    // The current profiles are cleared so later slots do not start with them set.
    QVERIFY(rigs->setCurProfile1(QString()));
    QVERIFY(rots->setCurProfile1(QString()));
}

void TestSettingsRigRotPages::pictures_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("content");

    // Each row gives a page's object name and the widgets that must be visible with a real size
    // once the page is shown.
    QTest::newRow("Rigs") << "rigsTab"
                          << QStringList{"rigProfilesListView", "rigProfileNameEdit", "rigInterfaceCombo",
                                         "rigModelSelect", "rigPortEdit", "rigPTTTypeCombo", "rigCIVAddrSpinBox",
                                         "rigGetFreqCheckBox", "rigShareCheckBox", "rigAddProfileButton"};
    QTest::newRow("Rotators") << "rotsTab"
                              << QStringList{"rotProfilesListView", "rotProfileNameEdit", "rotInterfaceCombo",
                                             "rotModelSelect", "rotPortEdit", "rotUsrButtonListView",
                                             "rotUsrButton1Edit", "rotUsrButtonSpinBox1"};
}

void TestSettingsRigRotPages::pictures()
{
    QFETCH(QString, page);
    QFETCH(QStringList, content);

    // One profile per list, loaded below, so the picture shows filled forms instead of defaults.
    RigProfile rig;
    rig.profile_name = QStringLiteral("IC-7300");
    rig.driver = Rig::HAMLIB_DRIVER;
    rig.model = hamlibIC7300;
    rig.port_pathname = QStringLiteral("/dev/ttyUSB0");
    rig.baudrate = 19200;
    rig.civaddr = 0x94;
    rig.ptt_type = QStringLiteral("RIG");
    rig.txfreq_start = 1.8f;
    rig.txfreq_end = 54;
    RigProfilesManager::instance()->addProfile(rig.profile_name, rig);
    RotProfile rot;
    rot.profile_name = QStringLiteral("Mast");
    rot.driver = Rotator::HAMLIB_DRIVER;
    rot.port_pathname = QStringLiteral("/dev/ttyUSB1");
    rot.baudrate = 9600;
    RotProfilesManager::instance()->addProfile(rot.profile_name, rot);
    RotUsrButtonsProfile usr;
    usr.profile_name = QStringLiteral("Contest");
    usr.shortDescs = {"EU", "JA", "W", "VK"};
    usr.values = {45, 30, 310, 75};
    RotUsrButtonsProfilesManager::instance()->addProfile(usr.profile_name, usr);

    SettingsDialog dialog;
    // A fixed size, so the page lays out the same way every run.
    dialog.resize(1100, 800);
    dialog.doubleClickRigProfile(rowNamed(dialog, "rigProfilesListView", rig.profile_name));
    dialog.doubleClickRotProfile(rowNamed(dialog, "rotProfilesListView", rot.profile_name));
    dialog.doubleClickRotUsrButtonsProfile(rowNamed(dialog, "rotUsrButtonListView", usr.profile_name));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *pageWidget = dialog.findChild<QWidget *>(page);
    // The outer tab at index 1 and then the page's own tab are made current; QTRY_VERIFY waits
    // until the page is actually visible.
    child<QTabWidget>(dialog, "tabWidget")->setCurrentIndex(1);
    child<QTabWidget>(dialog, "equipmentTabWidget")->setCurrentWidget(pageWidget);
    QTRY_VERIFY(pageWidget->isVisible());

    // The file name carries the page's object name, for example settings-filled-rigsTab.png.
    Screenshot shot(QStringLiteral("settings-filled-%1.png").arg(page), Screenshot::Keep::Always);
    const QImage image = pageWidget->grab().toImage();
    QVERIFY(shot.save(image));
    // Every fourth pixel in both directions (one in sixteen) is sampled. More than 8 distinct
    // colours show the page drew real content instead of a uniform area.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, "blank page");
    // If a widget is missing, the first check fails and ends the slot before the size check uses
    // it.
    for (const QString &name : content) {
        auto *widget = pageWidget->findChild<QWidget *>(name);
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        QVERIFY2(widget->width() > 0 && widget->height() > 0, qPrintable(name));
    }
    // The loaded values are in the fields, so the picture shows loaded forms.
    QCOMPARE(edit(dialog, "rigProfileNameEdit")->text(), rig.profile_name);
    QCOMPARE(edit(dialog, "rotUsrButton1Edit")->text(), QStringLiteral("EU"));
    // Closed without saving, so the managers go back to what they held before the dialog opened.
    dialog.cancelled();
}

// Builds the QApplication that widgets need and runs the slots in declaration order, with init
// before each one.
QTEST_MAIN(TestSettingsRigRotPages)
#include "tst_settingsrigrotpages.moc"
