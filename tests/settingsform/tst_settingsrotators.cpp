// The Rotators page of the settings form as the operator uses it: the rotator profiles with their
// connection pages, the user-button profiles, the keyboard order and which changes reach the
// dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTest>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"

// Each private slot is a Qt Test function, and every one with a _data partner runs once for each
// row that partner adds.
class TestSettingsRotators : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void comboEntries_data();
    void comboEntries();
    void networkPort_data();
    void networkPort();
    void azimuthShows_data();
    void azimuthShows();
    void azimuthTyped_data();
    void azimuthTyped();
    void typedLength_data();
    void typedLength();
    void startState();

    void profileLists_data();
    void profileLists();
    void doubleClickReachesTheDialog_data();
    void doubleClickReachesTheDialog();
    void connections_data();
    void connections();
    void networkChoiceLeavesThePageToTheDialog();
    void typedPortReachesColourSlot();

    void focusSegments();
    void tabOnTheShownPage_data();
    void tabOnTheShownPage();

private:
    // Form host rebuilt by init before each test function and data row and destroyed by cleanup.
    // Values, focus and recorded calls therefore start fresh every time.
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsRotators::init()
{
    m_host = std::make_unique<SettingsFormHost>();
}

void TestSettingsRotators::cleanup()
{
    m_host.reset();
}

// Four serial combos are filled by the form and four are left empty for the dialog. Port type has
// Serial at index 0 and Network at 1; networkChoiceLeavesThePageToTheDialog selects index 1.
void TestSettingsRotators::comboEntries_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("port type") << "rotPortTypeCombo" << QStringList{"Serial", "Network"};
    QTest::newRow("baud rate") << "rotBaudSelect"
                               << QStringList{"115200", "57600", "38400", "19200", "9600", "4800", "2400", "1200"};
    QTest::newRow("data bits") << "rotDataBitsSelect" << QStringList{"8", "7", "6", "5"};
    QTest::newRow("stop bits") << "rotStopBitsSelect" << QStringList{"1", "2"};
    // The dialog fills these.
    QTest::newRow("driver") << "rotInterfaceCombo" << QStringList();
    QTest::newRow("model") << "rotModelSelect" << QStringList();
    QTest::newRow("flow control") << "rotFlowControlSelect" << QStringList();
    QTest::newRow("parity") << "rotParitySelect" << QStringList();
}

// Plain texts that the dialog reads back as numbers, no item data, the first entry current.
void TestSettingsRotators::comboEntries()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, texts);
    auto *box = m_host->findChild<QComboBox *>(combo);
    QVERIFY(box);
    QStringList found;
    for (int i = 0; i < box->count(); ++i) {
        found << box->itemText(i);
        QVERIFY(!box->itemData(i).isValid());
    }
    QCOMPARE(found, texts);
    // An empty combo has current index -1, while a filled one must start on its first entry.
    QCOMPARE(box->currentIndex(), texts.isEmpty() ? -1 : 0);
    QVERIFY(!box->isEditable());
}

void TestSettingsRotators::networkPort_data()
{
    // A row either sets the value directly or types it. When typed is non-empty, the value column
    // is ignored.
    QTest::addColumn<QString>("typed");   // empty: set the value instead
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("kept");
    // setValue clamps to 1..65535, so 0 becomes 1 and 65536 becomes 65535.
    QTest::newRow("set 0") << QString() << 0 << 1;
    QTest::newRow("set 1") << QString() << 1 << 1;
    QTest::newRow("set 65535") << QString() << 65535 << 65535;
    QTest::newRow("set 65536") << QString() << 65536 << 65535;
    // A lone typed 0 is below the minimum of 1 and cannot be accepted, so on Enter the box falls
    // back to its start value 4533. In typed 65536 the last 6 is refused, leaving 6553.
    QTest::newRow("typed 0") << "0" << 0 << 4533;
    QTest::newRow("typed 1") << "1" << 0 << 1;
    QTest::newRow("typed 4533") << "4533" << 0 << 4533;
    QTest::newRow("typed 65535") << "65535" << 0 << 65535;
    QTest::newRow("typed 65536") << "65536" << 0 << 6553;
}

void TestSettingsRotators::networkPort()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(int, kept);
    QSpinBox *port = m_host->form.rotNetPortSpin;
    // Every row first confirms the start value 4533 and an empty tool tip, before changing
    // anything.
    QCOMPARE(port->value(), 4533);
    QCOMPARE(port->toolTip(), QString());
    if (typed.isEmpty()) {
        port->setValue(value);
    } else {
        port->selectAll();
        QTest::keyClicks(port, typed);
        QTest::keyClick(port, Qt::Key_Enter);
    }
    QCOMPARE(port->value(), kept);
}

// The user-button azimuth boxes run from -1 to 359. They show "Blank" at -1 and a ° suffix
// otherwise, so -2 clamps to -1 and 360 clamps to 359.
void TestSettingsRotators::azimuthShows_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("shown");
    for (int button = 1; button <= 4; ++button) {
        const QString spin = QStringLiteral("rotUsrButtonSpinBox%1").arg(button);
        const QString row = QStringLiteral("button %1 ").arg(button);
        QTest::newRow(qPrintable(row + "-2")) << spin << -2 << -1 << "Blank";
        QTest::newRow(qPrintable(row + "-1")) << spin << -1 << -1 << "Blank";
        QTest::newRow(qPrintable(row + "0")) << spin << 0 << 0 << "0°";
        QTest::newRow(qPrintable(row + "90")) << spin << 90 << 90 << "90°";
        QTest::newRow(qPrintable(row + "359")) << spin << 359 << 359 << "359°";
        QTest::newRow(qPrintable(row + "360")) << spin << 360 << 359 << "359°";
    }
}

void TestSettingsRotators::azimuthShows()
{
    QFETCH(QString, spin);
    QFETCH(int, value);
    QFETCH(int, kept);
    QFETCH(QString, shown);
    auto *box = m_host->findChild<QSpinBox *>(spin);
    QVERIFY(box);
    box->setValue(value);
    QCOMPARE(box->value(), kept);
    QCOMPARE(box->text(), shown);
}

void TestSettingsRotators::azimuthTyped_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    for (int button = 1; button <= 4; ++button) {
        const QString spin = QStringLiteral("rotUsrButtonSpinBox%1").arg(button);
        const QString row = QStringLiteral("button %1 ").arg(button);
        QTest::newRow(qPrintable(row + "359")) << spin << "359" << 359;
        // In "360" the final 0 would make 360, above 359, so it is refused and 36 remains.
        QTest::newRow(qPrintable(row + "360")) << spin << "360" << 36;
        QTest::newRow(qPrintable(row + "0")) << spin << "0" << 0;
    }
}

// A typed azimuth past the last degree is refused key by key.
void TestSettingsRotators::azimuthTyped()
{
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(int, value);
    auto *box = m_host->findChild<QSpinBox *>(spin);
    QVERIFY(box);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(box->value(), value);
}

// Caps checked on both sides: 25 characters on both profile name edits, 7 on button 1's caption
// and 5 on buttons 2 to 4. qMin computes what is kept, so 9 keys typed on button 3 keep 5.
void TestSettingsRotators::typedLength_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    for (const char *name : {"rotProfileNameEdit", "rotUsrButtonProfileNameEdit"}) {
        for (int typed : {1, 24, 25, 26, 40})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name).arg(typed))) << name << typed << qMin(typed, 25);
    }
    for (int typed : {6, 7, 8})
        QTest::newRow(qPrintable(QStringLiteral("button 1 %1").arg(typed))) << "rotUsrButton1Edit" << typed
                                                                          << qMin(typed, 7);
    for (int button = 2; button <= 4; ++button) {
        for (int typed : {4, 5, 6, 9}) {
            QTest::newRow(qPrintable(QStringLiteral("button %1 %2").arg(button).arg(typed)))
                << QStringLiteral("rotUsrButton%1Edit").arg(button) << typed << qMin(typed, 5);
        }
    }
}

void TestSettingsRotators::typedLength()
{
    QFETCH(QString, edit);
    QFETCH(int, typed);
    QFETCH(int, kept);
    auto *field = m_host->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    // One key per character, so every key beyond the cap is dropped on its own.
    QTest::keyClicks(field, QString(typed, QLatin1Char('N')));
    QCOMPARE(field->text(), QString(kept, QLatin1Char('N')));
}

void TestSettingsRotators::startState()
{
    const Ui_SettingsDialog &form = m_host->form;
    // Two stack pages, serial at 0 and current, network at 1; the rotator page has no special
    // page.
    QCOMPARE(form.rotStackedWidget->count(), 2);
    QCOMPARE(form.rotStackedWidget->currentWidget(), form.rotSerialPage);
    QCOMPARE(form.rotStackedWidget->widget(1), form.rotNetworkPage);
    for (QSpinBox *spin : {form.rotUsrButtonSpinBox1, form.rotUsrButtonSpinBox2, form.rotUsrButtonSpinBox3,
                           form.rotUsrButtonSpinBox4}) {
        QCOMPARE(spin->value(), -1);
        QCOMPARE(spin->text(), QStringLiteral("Blank"));
        QCOMPARE(spin->singleStep(), 1);
        // One step up from -1 lands on 0, which shows "0°". This shows Blank is only the minimum
        // value and not a separate state.
        spin->stepUp();
        QCOMPARE(spin->text(), QStringLiteral("0°"));
    }
    // findChildren also returns the line edits Qt builds inside spin boxes, whose names start with
    // qt_. Those edits hold box texts such as "Blank", so they are skipped.
    for (QLineEdit *edit : m_host->form.rotsTab->findChildren<QLineEdit *>()) {
        if (!edit->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
}

void TestSettingsRotators::profileLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("rotators") << "rotProfilesListView";
    QTest::newRow("user buttons") << "rotUsrButtonListView";
}

// A list takes no focus from a click, offers no context menu and is never edited in place.
void TestSettingsRotators::profileLists()
{
    QFETCH(QString, list);
    SettingsForm::checkProfileList(*m_host, m_host->findChild<QListView *>(list), m_host->form.rotProfileNameEdit);
}

// Rows 0 and 2 of each list, each list paired with its own double-click slot.
void TestSettingsRotators::doubleClickReachesTheDialog_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("row");
    const QList<std::pair<const char *, const char *>> lists = {
        {"rotProfilesListView", "doubleClickRotProfile(QModelIndex)"},
        {"rotUsrButtonListView", "doubleClickRotUsrButtonsProfile(QModelIndex)"},
    };
    for (const auto &[list, slot] : lists) {
        for (int row : {0, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1 row %2").arg(list).arg(row))) << list << slot << row;
    }
}

void TestSettingsRotators::doubleClickReachesTheDialog()
{
    QFETCH(QString, list);
    QFETCH(QString, slot);
    QFETCH(int, row);
    SettingsForm::checkDoubleClick(*m_host, m_host->findChild<QListView *>(list), slot, row);
}

void TestSettingsRotators::connections_data()
{
    // Every other widget that the operator can change on the page reaches nothing, and no
    // change reaches two slots.
    SettingsForm::addConnectionRows({"rotsTab"},
                                    {
                                        {"rotStackedWidget", {"rotStackWidgetChanged(int)"}},
                                        {"rotModelSelect", {"rotChanged(int)"}},
                                        {"rotPortTypeCombo", {"rotPortTypeChanged(int)"}},
                                        {"rotInterfaceCombo", {"rotInterfaceChanged(int)"}},
                                        {"rotPortEdit", {"adjustRotCOMPortTextColor()"}},
                                        {"rotAddProfileButton", {"addRotProfile()"}},
                                        {"rotDelProfileButton", {"delRotProfile()"}},
                                        {"rotProfilesListView", {"doubleClickRotProfile(QModelIndex)"}},
                                        {"rotUsrButtonAddProfileButton", {"addRotUsrButtonsProfile()"}},
                                        {"rotUsrButtonDelProfileButton", {"delRotUsrButtonsProfile()"}},
                                        {"rotUsrButtonListView", {"doubleClickRotUsrButtonsProfile(QModelIndex)"}},
                                    });
}

void TestSettingsRotators::connections()
{
    QFETCH(QString, widget);
    QFETCH(QStringList, reached);
    SettingsForm::checkConnection(*m_host, widget, reached);
}

// The page follows the port type only through the dialog's slot; the form links nothing else.
void TestSettingsRotators::networkChoiceLeavesThePageToTheDialog()
{
    // Selecting Network records exactly one call, carrying index 1, and the stack stays on the
    // serial page at index 0.
    m_host->form.rotPortTypeCombo->setCurrentIndex(1);
    QCOMPARE(m_host->calls().size(), 1);
    QCOMPARE(m_host->calls().first().slot, QStringLiteral("rotPortTypeChanged(int)"));
    QCOMPARE(m_host->calls().first().argument.toInt(), 1);
    QCOMPARE(m_host->form.rotStackedWidget->currentIndex(), 0);

    // Turning the page is the dialog's own move, and reaches the page's slot only.
    m_host->clearCalls();
    // Turning the stack directly records only the stack's slot and leaves the port type on
    // Network, so the form does not link the two in either direction.
    m_host->form.rotStackedWidget->setCurrentIndex(1);
    QCOMPARE(m_host->calledSlots(), QStringList{"rotStackWidgetChanged(int)"});
    QCOMPARE(m_host->form.rotPortTypeCombo->currentIndex(), 1);
}

void TestSettingsRotators::typedPortReachesColourSlot()
{
    // Each of the five keys in "COM12" changes the text, giving five calls to the colour slot.
    QTest::keyClicks(m_host->form.rotPortEdit, QStringLiteral("COM12"));
    QCOMPARE(m_host->calledSlots(), QStringList(5, QStringLiteral("adjustRotCOMPortTextColor()")));
    m_host->clearCalls();
    // A text set from code reaches the slot once, just as typed keys do.
    m_host->form.rotPortEdit->setText(QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(m_host->calledSlots(), QStringList{"adjustRotCOMPortTextColor()"});
}

// After the Rigs page the chain runs through the rotator profile, serial fields before network
// fields, and then pairs each user button's caption with its azimuth.
void TestSettingsRotators::focusSegments()
{
    // The segment is 14 + 11 = 25 names. The first 14 cover the rotator profile and end at its
    // Delete button, at index 13, and the next 11 cover the user-button profile. Walking 25 Tab
    // steps from the rig Delete button must give the same list.
    const QStringList expected = SettingsForm::chainSegment(QStringLiteral("rotProfileNameEdit"), 14 + 11);
    QCOMPARE(expected.at(13), QStringLiteral("rotDelProfileButton"));
    QCOMPARE(expected.last(), QStringLiteral("rotUsrButtonDelProfileButton"));
    // Serial fields before network fields, each caption before its azimuth.
    QCOMPARE(expected.indexOf(QStringLiteral("rotHostNameEdit")), expected.indexOf(QStringLiteral("rotParitySelect")) + 1);
    // For button n, the azimuth box must sit one place after its caption edit: caption at k,
    // azimuth at k+1.
    for (int button = 1; button <= 4; ++button)
        QCOMPARE(expected.indexOf(QStringLiteral("rotUsrButtonSpinBox%1").arg(button)),
                 expected.indexOf(QStringLiteral("rotUsrButton%1Edit").arg(button)) + 1);
    QCOMPARE(SettingsForm::tabSegment(m_host->form.rigDelProfileButton, 25), expected);
}

void TestSettingsRotators::tabOnTheShownPage_data()
{
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<QStringList>("walk");   // from the first, Tab by Tab
    // On the serial page the port edit follows the port type. After parity, Tab runs through Add
    // and Delete and into the user-button profile, reaching button 1's caption before its azimuth.
    QTest::newRow("serial page")
        << 0 << QStringList{"rotPortTypeCombo", "rotPortEdit", "rotBaudSelect", "rotDataBitsSelect"};
    QTest::newRow("serial page end")
        << 0 << QStringList{"rotFlowControlSelect", "rotParitySelect", "rotAddProfileButton", "rotDelProfileButton",
                            "rotUsrButtonProfileNameEdit", "rotUsrButton1Edit", "rotUsrButtonSpinBox1"};
    // On the network page the host name and network port follow the port type, and the hidden
    // serial fields are skipped on the way to Add.
    QTest::newRow("network page") << 1
                                  << QStringList{"rotPortTypeCombo", "rotHostNameEdit", "rotNetPortSpin",
                                                 "rotAddProfileButton"};
}

// Tab skips the fields of the hidden connection page.
void TestSettingsRotators::tabOnTheShownPage()
{
    QFETCH(int, stackPage);
    QFETCH(QStringList, walk);
    SettingsForm::checkTabWalk(*m_host, m_host->form.rotsTab, m_host->form.rotStackedWidget, stackPage, walk);
}

QTEST_MAIN(TestSettingsRotators)
#include "tst_settingsrotators.moc"
