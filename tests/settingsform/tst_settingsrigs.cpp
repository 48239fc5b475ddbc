// The Rigs page of the settings form as the operator uses it: what the fields let through, the
// feature boxes, the connection pages, the keyboard order and which changes reach the dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTest>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"

namespace {

// Reads either kind of spin box as a double, so one data column can drive both QDoubleSpinBox and
// QSpinBox rows. Anything that is not a QDoubleSpinBox is taken to be a QSpinBox.
double valueOf(QAbstractSpinBox *box)
{
    if (auto *decimal = qobject_cast<QDoubleSpinBox *>(box))
        return decimal->value();
    return qobject_cast<QSpinBox *>(box)->value();
}

// Sets the value through the concrete box type. For integer boxes int() truncates the value, so
// 65536.0 arrives as 65536 and the box itself then clamps it to its maximum.
void setValueOf(QAbstractSpinBox *box, double value)
{
    if (auto *decimal = qobject_cast<QDoubleSpinBox *>(box))
        decimal->setValue(value);
    else
        qobject_cast<QSpinBox *>(box)->setValue(int(value));
}

// Collects the item texts in index order so a whole combo list can be compared in one QCOMPARE. An
// empty combo gives an empty list.
QStringList entries(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// Each private slot is a Qt Test function. Every one with a _data partner runs once for each row
// that partner adds, and the same data column names are used on both sides.
class TestSettingsRigs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void spinBoxStarts_data();
    void spinBoxStarts();
    void spinBoxShows_data();
    void spinBoxShows();
    void spinBoxTyped_data();
    void spinBoxTyped();
    void nameLength_data();
    void nameLength();
    void comboEntries();
    void baudRateFocus();
    void featureBoxesStart();
    void connectionPages();

    void profileList();
    void doubleClickReachesTheDialog_data();
    void doubleClickReachesTheDialog();
    void connections_data();
    void connections();
    void twoReceiversInOrder_data();
    void twoReceiversInOrder();
    void typedPortReachesColourSlot();

    void focusSegment();
    void tabOnTheShownPage_data();
    void tabOnTheShownPage();

private:
    // Form host under test. init rebuilds it before every test function and every data row, and
    // cleanup destroys it, so focus, edited values and recorded calls never carry over from one
    // row into the next.
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsRigs::init()
{
    m_host = std::make_unique<SettingsFormHost>();
}

void TestSettingsRigs::cleanup()
{
    m_host.reset();
}

// Start values and their display text for every numeric box on the page, read before anything is
// touched. The expected text includes each box's prefix, suffix and decimal count: two decimals on
// the TX limits, five on the offsets, three on the power.
void TestSettingsRigs::spinBoxStarts_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("tx minimum") << "rigTXFreqMinSpinBox" << 0.0 << "0.00 MHz";
    QTest::newRow("tx maximum") << "rigTXFreqMaxSpinBox" << 0.0 << "0.00 MHz";
    QTest::newRow("rx offset") << "rigRXOffsetSpinBox" << 0.0 << "RX: 0.00000 MHz";
    QTest::newRow("tx offset") << "rigTXOffsetSpinBox" << 0.0 << "TX: 0.00000 MHz";
    QTest::newRow("default power") << "rigPWRDefaultSpinBox" << 100.0 << "100.000 W";
    QTest::newRow("poll interval") << "rigPollIntervalSpinBox" << 500.0 << "500 ms";
    QTest::newRow("sharing port") << "rigSharePortSpinBox" << 4532.0 << "4532";
    QTest::newRow("network port") << "rigNetPortSpin" << 4532.0 << "4532";
    QTest::newRow("ci-v address") << "rigCIVAddrSpinBox" << 0.0 << "0x0";
}

void TestSettingsRigs::spinBoxStarts()
{
    QFETCH(QString, spin);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // findChild searches the whole host by object name, so a renamed box fails at QVERIFY instead
    // of reaching valueOf with a null pointer.
    auto *box = m_host->findChild<QAbstractSpinBox *>(spin);
    QVERIFY(box);
    QCOMPARE(valueOf(box), value);
    QCOMPARE(box->text(), shown);
}

// Each row gives the value set, the value kept and the text shown. Values outside a box's range
// come back clamped, and extra decimals are rounded away: 14.074 on the two-decimal TX limits
// keeps 14.07.
void TestSettingsRigs::spinBoxShows_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("shown");

    // The TX limits take 0 to 250000 MHz with two decimals, so -1 clamps to 0 and 250000.01 clamps
    // to 250000.
    for (const char *spin : {"rigTXFreqMinSpinBox", "rigTXFreqMaxSpinBox"}) {
        const QString name = QString::fromLatin1(spin);
        QTest::newRow(qPrintable(name + " -1")) << name << -1.0 << 0.0 << "0.00 MHz";
        QTest::newRow(qPrintable(name + " 14.074")) << name << 14.074 << 14.07 << "14.07 MHz";
        QTest::newRow(qPrintable(name + " 249999.99")) << name << 249999.99 << 249999.99 << "249999.99 MHz";
        QTest::newRow(qPrintable(name + " 250000")) << name << 250000.0 << 250000.0 << "250000.00 MHz";
        QTest::newRow(qPrintable(name + " 250000.01")) << name << 250000.01 << 250000.0 << "250000.00 MHz";
    }
    // Pairs each offset box with its prefix. Both share the range ±9999999.99999 with five
    // decimals, so 0.000001 rounds to 0 while 0.00001 survives, and ±10000000 clamps to the
    // nearest limit.
    const QList<std::pair<const char *, const char *>> offsets = {{"rigRXOffsetSpinBox", "RX: "},
                                                                  {"rigTXOffsetSpinBox", "TX: "}};
    for (const auto &[spin, prefix] : offsets) {
        const QString name = QString::fromLatin1(spin);
        const QString p = QString::fromLatin1(prefix);
        QTest::newRow(qPrintable(name + " below")) << name << -10000000.0 << -9999999.99999
                                                   << p + "-9999999.99999 MHz";
        QTest::newRow(qPrintable(name + " lowest")) << name << -9999999.99999 << -9999999.99999
                                                    << p + "-9999999.99999 MHz";
        QTest::newRow(qPrintable(name + " transverter")) << name << -116.0 << -116.0 << p + "-116.00000 MHz";
        QTest::newRow(qPrintable(name + " 10 Hz")) << name << 0.00001 << 0.00001 << p + "0.00001 MHz";
        QTest::newRow(qPrintable(name + " 1 Hz")) << name << 0.000001 << 0.0 << p + "0.00000 MHz";
        QTest::newRow(qPrintable(name + " highest")) << name << 9999999.99999 << 9999999.99999
                                                     << p + "9999999.99999 MHz";
        QTest::newRow(qPrintable(name + " above")) << name << 10000000.0 << 9999999.99999 << p + "9999999.99999 MHz";
    }
    // At its minimum of 0 the power box shows "Blank" instead of a number, so -5 clamps to 0 and
    // shows Blank too. 12.3456 rounds to three decimals, 12.346.
    QTest::newRow("power 0") << "rigPWRDefaultSpinBox" << 0.0 << 0.0 << "Blank";
    QTest::newRow("power -5") << "rigPWRDefaultSpinBox" << -5.0 << 0.0 << "Blank";
    QTest::newRow("power 0.001") << "rigPWRDefaultSpinBox" << 0.001 << 0.001 << "0.001 W";
    QTest::newRow("power 12.3456") << "rigPWRDefaultSpinBox" << 12.3456 << 12.346 << "12.346 W";
    QTest::newRow("power 1000000") << "rigPWRDefaultSpinBox" << 1000000.0 << 1000000.0 << "1000000.000 W";
    QTest::newRow("power 1000001") << "rigPWRDefaultSpinBox" << 1000001.0 << 1000000.0 << "1000000.000 W";
    // Limits checked at both edges: poll interval 100 to 60000 ms, sharing port 1024 to 65535,
    // network port 1 to 65535. Each value just outside a limit comes back as that limit.
    QTest::newRow("poll 99") << "rigPollIntervalSpinBox" << 99.0 << 100.0 << "100 ms";
    QTest::newRow("poll 100") << "rigPollIntervalSpinBox" << 100.0 << 100.0 << "100 ms";
    QTest::newRow("poll 60000") << "rigPollIntervalSpinBox" << 60000.0 << 60000.0 << "60000 ms";
    QTest::newRow("poll 60001") << "rigPollIntervalSpinBox" << 60001.0 << 60000.0 << "60000 ms";
    QTest::newRow("sharing 1023") << "rigSharePortSpinBox" << 1023.0 << 1024.0 << "1024";
    QTest::newRow("sharing 1024") << "rigSharePortSpinBox" << 1024.0 << 1024.0 << "1024";
    QTest::newRow("sharing 65535") << "rigSharePortSpinBox" << 65535.0 << 65535.0 << "65535";
    QTest::newRow("sharing 65536") << "rigSharePortSpinBox" << 65536.0 << 65535.0 << "65535";
    QTest::newRow("network 0") << "rigNetPortSpin" << 0.0 << 1.0 << "1";
    QTest::newRow("network 1") << "rigNetPortSpin" << 1.0 << 1.0 << "1";
    QTest::newRow("network 12345") << "rigNetPortSpin" << 12345.0 << 12345.0 << "12345";
    QTest::newRow("network 65536") << "rigNetPortSpin" << 65536.0 << 65535.0 << "65535";
    // The CI-V box shows "Auto" at its minimum of -1 and otherwise lower-case hex with a 0x
    // prefix, so 148 shows 0x94 and 255 shows 0xff. -2 clamps to -1 and 256 clamps to 255.
    QTest::newRow("ci-v -2") << "rigCIVAddrSpinBox" << -2.0 << -1.0 << "Auto";
    QTest::newRow("ci-v -1") << "rigCIVAddrSpinBox" << -1.0 << -1.0 << "Auto";
    QTest::newRow("ci-v 0") << "rigCIVAddrSpinBox" << 0.0 << 0.0 << "0x0";
    QTest::newRow("ci-v 148") << "rigCIVAddrSpinBox" << 148.0 << 148.0 << "0x94";
    QTest::newRow("ci-v 255") << "rigCIVAddrSpinBox" << 255.0 << 255.0 << "0xff";
    QTest::newRow("ci-v 256") << "rigCIVAddrSpinBox" << 256.0 << 255.0 << "0xff";
}

// The value a box keeps and how it shows it.
void TestSettingsRigs::spinBoxShows()
{
    QFETCH(QString, spin);
    QFETCH(double, value);
    QFETCH(double, kept);
    QFETCH(QString, shown);
    auto *box = m_host->findChild<QAbstractSpinBox *>(spin);
    QVERIFY(box);
    setValueOf(box, value);
    QCOMPARE(valueOf(box), kept);
    QCOMPARE(box->text(), shown);
}

// Typed text passes key by key through the box's validator. A key that would push the number out
// of range is refused while the earlier keys stay: "250001" stops at 25000 because 250001 exceeds
// 250000, and "60001" stops at 6000.
void TestSettingsRigs::spinBoxTyped_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");

    QTest::newRow("tx maximum 250000") << "rigTXFreqMaxSpinBox" << "250000" << 250000.0;
    QTest::newRow("tx maximum 250001") << "rigTXFreqMaxSpinBox" << "250001" << 25000.0;
    QTest::newRow("rx offset negative") << "rigRXOffsetSpinBox" << "-116.5" << -116.5;
    // With five decimals the sixth typed digit is refused, leaving 0.12345.
    QTest::newRow("rx offset six decimals") << "rigRXOffsetSpinBox" << "0.123456" << 0.12345;
    // The power box does not take a comma as the decimal sign, so "5,5" keeps only the two digits
    // and gives 55. The point gives 5.5.
    QTest::newRow("power comma") << "rigPWRDefaultSpinBox" << "5,5" << 55.0;
    QTest::newRow("power point") << "rigPWRDefaultSpinBox" << "5.5" << 5.5;
    // The CI-V box reads typed text as hex, so "94" is 0x94 = 148. In "100" the last 0 is refused
    // because 0x100 = 256 exceeds 255, leaving 0x10 = 16.
    QTest::newRow("ci-v 94") << "rigCIVAddrSpinBox" << "94" << 148.0;
    QTest::newRow("ci-v ff") << "rigCIVAddrSpinBox" << "ff" << 255.0;
    QTest::newRow("ci-v 100") << "rigCIVAddrSpinBox" << "100" << 16.0;
    // 65536 is above both port maximums, so the last 6 is refused and 6553 remains.
    QTest::newRow("sharing 65536") << "rigSharePortSpinBox" << "65536" << 6553.0;
    QTest::newRow("network 65536") << "rigNetPortSpin" << "65536" << 6553.0;
    QTest::newRow("poll 60001") << "rigPollIntervalSpinBox" << "60001" << 6000.0;
}

// Typed over the whole number and confirmed: what the box refuses never arrives.
void TestSettingsRigs::spinBoxTyped()
{
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(double, value);
    auto *box = m_host->findChild<QAbstractSpinBox *>(spin);
    QVERIFY(box);
    // selectAll makes the first typed key replace the current number instead of adding to it.
    // Enter then commits the text, so value() reflects what the validator let through.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(valueOf(box), value);
}

// Name lengths around the 25-character cap: one below, at and one above the cap, plus 1 and 40.
void TestSettingsRigs::nameLength_data()
{
    QTest::addColumn<int>("typed");
    for (int typed : {1, 24, 25, 26, 40})
        QTest::newRow(qPrintable(QString::number(typed))) << typed;
}

void TestSettingsRigs::nameLength()
{
    QFETCH(int, typed);
    QLineEdit *name = m_host->form.rigProfileNameEdit;
    // keyClicks sends one key per character, so the edit's maximum length drops every key after
    // the 25th: 40 R's leave 25.
    QTest::keyClicks(name, QString(typed, QLatin1Char('R')));
    QCOMPARE(name->text(), QString(qMin(typed, 25), QLatin1Char('R')));
}

// The serial entries are plain numbers that the dialog reads back; the first ones are current.
// Every other combo box is the dialog's to fill.
void TestSettingsRigs::comboEntries()
{
    const Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(entries(form.rigBaudSelect),
             (QStringList{"115200", "57600", "38400", "19200", "9600", "4800", "2400", "1200"}));
    QCOMPARE(entries(form.rigDataBitsSelect), (QStringList{"8", "7", "6", "5"}));
    QCOMPARE(entries(form.rigStopBitsSelect), (QStringList{"1", "2"}));
    // Each serial combo must also start on its first entry, refuse free typing and carry no item
    // data on any entry, so whoever reads these combos has only the text to go on.
    for (QComboBox *combo : {form.rigBaudSelect, form.rigDataBitsSelect, form.rigStopBitsSelect}) {
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!combo->isEditable());
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY(!combo->itemData(i).isValid());
    }
    // These nine combos must be empty as the form builds them. The combo's object name labels any
    // failure.
    for (QComboBox *combo : {form.rigInterfaceCombo, form.rigModelSelect, form.rigAssignedCWKeyCombo,
                             form.rigPortTypeCombo, form.rigFlowControlSelect, form.rigParitySelect, form.rigDTRCombo,
                             form.rigRTSCombo, form.rigPTTTypeCombo})
        QVERIFY2(combo->count() == 0, qPrintable(combo->objectName()));
}

// Scrolling the page over the baud rate does not pull the focus into it; Tab and a click do.
void TestSettingsRigs::baudRateFocus()
{
    // The focus checks need a real, active window. Without it, setFocus and mouse clicks would not
    // move the focus at all.
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::showPage(m_host->form.rigsTab);
    QComboBox *baud = m_host->form.rigBaudSelect;
    // QTRY_VERIFY retries until the baud combo is visible, because the page switch may not take
    // effect at once.
    QTRY_VERIFY(baud->isVisible());
    QLineEdit *name = m_host->form.rigProfileNameEdit;

    // The wheel hands focus only to widgets whose policy asks for it.
    QCOMPARE(baud->focusPolicy(), Qt::StrongFocus);
    // WheelFocus is StrongFocus plus one more bit, so masking with it shows that bit is missing
    // from the combo's policy.
    QVERIFY((baud->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);

    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QTest::mouseClick(baud, Qt::LeftButton);
    // The click opens the list of rates, which holds the focus until it closes.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(baud->hasFocus());

    // Focus goes to the port edit first, so a single Tab from there must land on the baud combo.
    // This shows the baud rate directly follows the port in the chain.
    m_host->form.rigPortEdit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_host->form.rigPortEdit->hasFocus());
    QTest::keyClick(m_host->form.rigPortEdit, Qt::Key_Tab);
    QVERIFY(baud->hasFocus());
}

// Mode, VFO, Freq and Power are read unless the operator says otherwise; everything of the page
// starts usable.
void TestSettingsRigs::featureBoxesStart()
{
    // Visibility only means something once the host is shown and exposed, so the page is shown
    // before any check.
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::showPage(m_host->form.rigsTab);
    QTRY_VERIFY(m_host->form.rigProfileGroup->isVisible());

    const QStringList checkedAtStart = {"rigGetModeCheckBox", "rigGetVFOCheckBox", "rigGetFreqCheckBox",
                                        "rigGetPWRCheckBox"};
    // findChildren searches recursively, so every check box anywhere under the Rigs tab is
    // counted. Adding or removing one changes the expected 13.
    const QList<QCheckBox *> boxes = m_host->form.rigsTab->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 13);
    for (QCheckBox *box : boxes) {
        // A box must be checked exactly when its name is in the list. Both an unexpected checked
        // box and an unchecked listed one fail, labelled by name.
        QVERIFY2(box->isChecked() == checkedAtStart.contains(box->objectName()), qPrintable(box->objectName()));
        QVERIFY2(box->isEnabled() && box->isVisible(), qPrintable(box->objectName()));
    }
    // The serial page is the current stack page at start, so its inputs are expected visible. The
    // other stack pages are not checked here.
    for (QWidget *widget : SettingsForm::inputWidgets(m_host->form.rigSerialPage))
        QVERIFY2(widget->isEnabled() && widget->isVisible(), qPrintable(widget->objectName()));
}

void TestSettingsRigs::connectionPages()
{
    // Stack order matters: index 0 is serial, 1 is network and 2 is the special page.
    // tabOnTheShownPage picks pages by these indexes.
    QStackedWidget *stack = m_host->form.rigStackedWidget;
    QCOMPARE(stack->count(), 3);
    QCOMPARE(stack->currentWidget(), m_host->form.rigSerialPage);
    QCOMPARE(stack->widget(1), m_host->form.rigNetworkPage);
    QCOMPARE(stack->widget(2), m_host->form.rigSpecialOmni);
    // The special page has neither children nor a layout, so while it is shown nothing on it takes
    // a Tab stop, as the "special page" walk expects.
    QVERIFY(m_host->form.rigSpecialOmni->children().isEmpty());
    QVERIFY(!m_host->form.rigSpecialOmni->layout());
}

// The list takes no focus from a click, offers no context menu and is never edited in place.
void TestSettingsRigs::profileList()
{
    SettingsForm::checkProfileList(*m_host, m_host->form.rigProfilesListView, m_host->form.rigProfileNameEdit);
}

void TestSettingsRigs::doubleClickReachesTheDialog_data()
{
    // Rows 0, 1 and 3 give the shared double-click check more than one position, including one
    // that is not next to the others.
    QTest::addColumn<int>("row");
    for (int row : {0, 1, 3})
        QTest::newRow(qPrintable(QStringLiteral("row %1").arg(row))) << row;
}

void TestSettingsRigs::doubleClickReachesTheDialog()
{
    QFETCH(int, row);
    SettingsForm::checkDoubleClick(*m_host, m_host->form.rigProfilesListView,
                                   QStringLiteral("doubleClickRigProfile(QModelIndex)"), row);
}

void TestSettingsRigs::connections_data()
{
    // Every other widget that the operator can change on the page reaches nothing.
    SettingsForm::addConnectionRows({"rigsTab"},
                                    {
                                        {"rigAddProfileButton", {"addRigProfile()"}},
                                        {"rigDelProfileButton", {"delRigProfile()"}},
                                        {"rigProfilesListView", {"doubleClickRigProfile(QModelIndex)"}},
                                        {"rigModelSelect", {"rigChanged(int)"}},
                                        {"rigAssignedCWKeyCombo", {"assignedKeyChanged(int)"}},
                                        {"rigInterfaceCombo", {"rigInterfaceChanged(int)", "rigShareChanged(int)"}},
                                        {"rigPortTypeCombo", {"rigPortTypeChanged(int)", "rigShareChanged(int)"}},
                                        {"rigGetXITCheckBox", {"rigTXOffsetChanged(int)"}},
                                        {"rigGetRITCheckBox", {"rigRXOffsetChanged(int)"}},
                                        {"rigGetFreqCheckBox", {"rigGetFreqChanged(int)"}},
                                        {"rigShareCheckBox", {"rigShareChanged(int)"}},
                                        {"rigShareAdvancedButton", {"showRigctldAdvanced()"}},
                                        {"rigStackedWidget", {"rigStackWidgetChanged(int)"}},
                                        {"rigPortEdit", {"adjustRigCOMPortTextColor()"}},
                                        {"rigPTTTypeCombo", {"rigPTTTypeChanged(int)"}},
                                        {"rigFlowControlSelect", {"rigFlowControlChanged(int)"}},
                                    });
}

void TestSettingsRigs::connections()
{
    QFETCH(QString, widget);
    QFETCH(QStringList, reached);
    SettingsForm::checkConnection(*m_host, widget, reached);
}

void TestSettingsRigs::twoReceiversInOrder_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("first");
    QTest::newRow("driver") << "rigInterfaceCombo" << "rigInterfaceChanged(int)";
    QTest::newRow("port type") << "rigPortTypeCombo" << "rigPortTypeChanged(int)";
}

// The dialog fills the combo box after the set-up: its first entry already reaches both slots,
// the combo box's own one before the sharing state, which depends on it.
void TestSettingsRigs::twoReceiversInOrder()
{
    QFETCH(QString, combo);
    QFETCH(QString, first);
    auto *box = m_host->findChild<QComboBox *>(combo);
    QVERIFY(box);
    // The first addItem on an empty combo moves the current index from -1 to 0, and that change
    // alone produces the two recorded calls.
    box->addItem(QStringLiteral("Hamlib"), 1);
    QCOMPARE(m_host->calledSlots(), (QStringList{first, "rigShareChanged(int)"}));
    box->addItem(QStringLiteral("Omnirig"), 2);
    box->addItem(QStringLiteral("TCI"), 3);
    // Clearing here leaves only what setCurrentIndex causes. The two addItem calls before it do
    // not move the index away from 0.
    m_host->clearCalls();
    box->setCurrentIndex(2);
    QCOMPARE(m_host->calledSlots(), (QStringList{first, "rigShareChanged(int)"}));
    // Every recorded call must carry 2, the new index, and not 3, the item data of that entry.
    for (const SettingsFormHost::Call &call : m_host->calls())
        QCOMPARE(call.argument.toInt(), 2);
}

void TestSettingsRigs::typedPortReachesColourSlot()
{
    // Each of the four keys in "COM4" changes the text, so the colour slot is reached four times.
    QTest::keyClicks(m_host->form.rigPortEdit, QStringLiteral("COM4"));
    QCOMPARE(m_host->calledSlots(), QStringList(4, QStringLiteral("adjustRigCOMPortTextColor()")));
    m_host->clearCalls();
    // setText from code reaches the slot too, once for the whole string, so the connection follows
    // any change of the text and not only typed keys.
    m_host->form.rigPortEdit->setText(QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(m_host->calledSlots(), QStringList{"adjustRigCOMPortTextColor()"});
}

// From the CW shortcut buttons the chain runs through the whole rig editor, the keyer's
// network port between the poll interval and the rig port, and on to the Add and Delete buttons.
void TestSettingsRigs::focusSegment()
{
    // The expected segment is 42 names starting at the rig profile name edit. Walking 42 Tab steps
    // from the CW shortcut Delete button must give the same list, which ties the start of this
    // page to the end of the CW page.
    const QStringList expected = SettingsForm::chainSegment(QStringLiteral("rigProfileNameEdit"), 42);
    QCOMPARE(expected.last(), QStringLiteral("rigDelProfileButton"));
    // With the poll interval at index i, the keyer port must be at i+1 and the rig port at i+2.
    QCOMPARE(expected.indexOf(QStringLiteral("cwNetPortSpin")),
             expected.indexOf(QStringLiteral("rigPollIntervalSpinBox")) + 1);
    QCOMPARE(expected.indexOf(QStringLiteral("rigPortEdit")), expected.indexOf(QStringLiteral("cwNetPortSpin")) + 1);
    // The profile list has no Tab stop; it is reached only by clicking.
    QVERIFY(!expected.contains(QStringLiteral("rigProfilesListView")));
    QCOMPARE(SettingsForm::tabSegment(m_host->form.cwShortcutDelProfileButton, 42), expected);
}

void TestSettingsRigs::tabOnTheShownPage_data()
{
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<QStringList>("walk");   // from the first, Tab by Tab
    // Each walk is a slice of the Tab order with the given stack page shown. On the serial page
    // the rig port follows the poll interval, on the network page the host name follows it, and on
    // the empty special page Tab goes straight to Add.
    QTest::newRow("serial page") << 0 << QStringList{"rigPollIntervalSpinBox", "rigPortEdit", "rigBaudSelect"};
    // After the PTT port the next stop is Add, so the network page's fields are skipped while the
    // serial page is shown.
    QTest::newRow("serial page end") << 0 << QStringList{"rigPTTTypeCombo", "rigPTTPortEdit", "rigAddProfileButton"};
    QTest::newRow("network page") << 1
                                  << QStringList{"rigPollIntervalSpinBox", "rigHostNameEdit", "rigNetPortSpin",
                                                 "rigAddProfileButton", "rigDelProfileButton"};
    QTest::newRow("special page") << 2 << QStringList{"rigPollIntervalSpinBox", "rigAddProfileButton"};
}

// Tab skips the fields of the hidden connection pages and the keyer's port on its own page.
void TestSettingsRigs::tabOnTheShownPage()
{
    QFETCH(int, stackPage);
    QFETCH(QStringList, walk);
    SettingsForm::checkTabWalk(*m_host, m_host->form.rigsTab, m_host->form.rigStackedWidget, stackPage, walk);
}

QTEST_MAIN(TestSettingsRigs)
#include "tst_settingsrigs.moc"
