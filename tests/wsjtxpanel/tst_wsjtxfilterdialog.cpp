// The WSJT-X filter dialog on a real log: what it reads into its boxes, what OK stores and
// Cancel does not, the club boxes of the enabled lists, and the limits of its spin boxes.

#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/loglocale.h"
#include "ui/wsjtxfilterdialog.h"

namespace {

// The order of these names fixes the order of the lists that checked() returns. The statusBits
// rows give each box its bit: New Entity 1, New Band 2, New Slot 8, Worked 16. The stored 15 ticks
// the first four boxes, so New Mode is 4. Confirmed is 32, because 15 plus Confirmed saves as 47.
const QStringList statusBoxes{"newEntityCheckBox", "newBandCheckBox", "newModeCheckBox",
                              "newSlotCheckBox",   "workedCheckBox",  "confirmedCheckBox"};
// This is the same order in which the saved string lists the codes after NOTHING.
const QStringList continentBoxes{"afCheckBox", "anCheckBox", "asCheckBox", "euCheckBox",
                                 "naCheckBox", "ocCheckBox", "saCheckBox"};

} // namespace

class TestWsjtxFilterDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void form();
    void statusBits_data();
    void statusBits();
    void continents_data();
    void continents();
    void distanceAndSnr_data();
    void distanceAndSnr();
    void clubs_data();
    void clubs();
    void clubBoxesThreeToARow();
    void cancelStoresNothing();

private:
    template<typename T>
    T *child(const QString &name) const
    {
        // findChild searches all descendants, not only direct children.
        T *widget = m_dialog->findChild<T *>(name);
        // qFatal stops the whole run, so a renamed widget fails loudly instead of leading to a
        // null dereference later.
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }
    WsjtxFilterDialog *makeDialog()
    {
        // Assigning a new dialog destroys the previous one. Each test therefore sets LogParam
        // first and builds the dialog after, because the boxes are filled from what is stored when
        // the dialog is made.
        m_dialog = std::make_unique<WsjtxFilterDialog>();
        return m_dialog.get();
    }
    QStringList checked(const QStringList &names) const
    {
        // Names come out in the order of the names argument, not in the order they were ticked, so
        // expected lists must follow statusBoxes or continentBoxes order.
        QStringList result;
        for (const QString &name : names) {
            if (child<QCheckBox>(name)->isChecked())
                result << name;
        }
        return result;
    }
    // The club boxes by text, in the order made.
    QList<QCheckBox *> clubBoxes() const
    {
        QList<QCheckBox *> boxes;
        QGridLayout *grid = child<QGridLayout>(QStringLiteral("dxMemberGrid"));
        for (int i = 0; i < grid->count(); ++i) {
            // Layout items that are not check boxes, such as spacers or labels, are skipped.
            if (auto *box = qobject_cast<QCheckBox *>(grid->itemAt(i)->widget()))
                boxes << box;
        }
        return boxes;
    }

    // The database is made once for the test case. The dialog is made fresh for each test and each
    // data row.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<WsjtxFilterDialog> m_dialog;
};

void TestWsjtxFilterDialog::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestWsjtxFilterDialog::init()
{
    // Any dialog left from the previous test is destroyed before the settings are reset.
    m_dialog.reset();
    // init runs before every test function and every data row, so no row sees the settings that an
    // earlier row saved. 63 is all six status bits (1+2+4+8+16+32), and -41 is the SNR box's
    // minimum.
    QVERIFY(LogParam::setWsjtxFilterContRegExp(QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA")));
    QVERIFY(LogParam::setWsjtxFilterDxccStatus(63));
    QVERIFY(LogParam::setWsjtxFilterDistance(0));
    QVERIFY(LogParam::setWsjtxFilterSNR(-41));
    QVERIFY(LogParam::setWsjtxFilterMemberLists({}));
    QVERIFY(LogParam::setEnabledMemberlists({}));
    // The metric default gives the distance box its " km" suffix unless a row changes it.
    LogLocale().setUseMetricFormat(true);
}

void TestWsjtxFilterDialog::form()
{
    makeDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("WSJTX Filters"));
    auto *tabs = child<QTabWidget>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("General Filters"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Extended Filters"));
    auto *buttons = child<QDialogButtonBox>(QStringLiteral("buttonBox"));
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Checking this group box is what turns the club filter on. Its checked state at opening and
    // at OK is tested in clubs().
    QVERIFY(child<QGroupBox>(QStringLiteral("memberGroupBox"))->isCheckable());

    // Defaults: everything ticked, no distance, no SNR, no club filter.
    QCOMPARE(checked(statusBoxes), statusBoxes);
    QCOMPARE(checked(continentBoxes), continentBoxes);
    QCOMPARE(child<QSpinBox>(QStringLiteral("distanceSpinBox"))->value(), 0);
    auto *snr = child<QSpinBox>(QStringLiteral("snrSpinBox"));
    QCOMPARE(snr->value(), -41);
    // -41 is the bottom: nothing lower can be chosen.
    snr->stepDown();
    QCOMPARE(snr->value(), -41);
    QVERIFY(!child<QGroupBox>(QStringLiteral("memberGroupBox"))->isChecked());

    // OK on the defaults stores the defaults.
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The u suffix makes both sides unsigned, because QCOMPARE needs matching types.
    QCOMPARE(LogParam::getWsjtxFilterDxccStatus(), 63u);
    QCOMPARE(LogParam::getWsjtxFilterContRegExp(), QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA"));
    QCOMPARE(LogParam::getWsjtxFilterDistance(), 0);
    QCOMPARE(LogParam::getWsjtxFilterSNR(), -41);
    QCOMPARE(LogParam::getWsjtxFilterMemberLists(), QStringList());
}

void TestWsjtxFilterDialog::statusBits_data()
{
    // stored is written before the dialog opens, ticked is expected at opening, and saved is
    // expected after OK.
    QTest::addColumn<uint>("stored");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("toggle");   // a box the operator clicks before OK
    QTest::addColumn<uint>("saved");

    QTest::newRow("all, without Worked") << 63u << statusBoxes << "workedCheckBox" << 47u;
    QTest::newRow("all, without New Entity") << 63u << statusBoxes << "newEntityCheckBox" << 62u;
    QTest::newRow("new ones, with Confirmed") << 15u << statusBoxes.mid(0, 4) << "confirmedCheckBox" << 47u;
    // Unticking the only ticked box stores 0, not the default 63.
    QTest::newRow("New Band only, unticked") << 2u << QStringList{"newBandCheckBox"} << "newBandCheckBox" << 0u;
    QTest::newRow("none, with New Slot") << 0u << QStringList{} << "newSlotCheckBox" << 8u;
    // The unknown status has no box: it is dropped at the next OK.
    QTest::newRow("unknown and Worked stored") << 80u << QStringList{"workedCheckBox"} << "" << 16u;
}

void TestWsjtxFilterDialog::statusBits()
{
    QFETCH(uint, stored);
    QFETCH(QStringList, ticked);
    QFETCH(QString, toggle);
    QFETCH(uint, saved);

    QVERIFY(LogParam::setWsjtxFilterDxccStatus(stored));
    makeDialog();
    QCOMPARE(checked(statusBoxes), ticked);
    // An empty toggle means OK is pressed without a click.
    if (!toggle.isEmpty())
        child<QCheckBox>(toggle)->click();
    m_dialog->accept();
    QCOMPARE(LogParam::getWsjtxFilterDxccStatus(), saved);
}

void TestWsjtxFilterDialog::continents_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("toggle");
    QTest::addColumn<QString>("saved");

    QTest::newRow("Europe and North America, unchanged")
        << "NOTHING|EU|NA" << QStringList{"euCheckBox", "naCheckBox"} << QStringList{} << "NOTHING|EU|NA";
    QTest::newRow("codes in another order are stored in the fixed one")
        << "NOTHING|SA|AF" << QStringList{"afCheckBox", "saCheckBox"} << QStringList{} << "NOTHING|AF|SA";
    // Codes are matched case-sensitively, so lowercase codes tick nothing. OK then saves NOTHING
    // alone.
    QTest::newRow("lower-case codes tick nothing") << "NOTHING|eu|na" << QStringList{} << QStringList{} << "NOTHING";
    QTest::newRow("one lower-case code") << "NOTHING|eu|NA" << QStringList{"naCheckBox"} << QStringList{}
                                          << "NOTHING|NA";
    // Unticking every box still stores the NOTHING prefix.
    QTest::newRow("all unticked") << "NOTHING|AF|AN|AS|EU|NA|OC|SA" << continentBoxes << continentBoxes << "NOTHING";
    QTest::newRow("Oceania added") << "NOTHING|EU" << QStringList{"euCheckBox"} << QStringList{"ocCheckBox"}
                                   << "NOTHING|EU|OC";
    // NOTHING alone ticks no box. Clicking all seven boxes gives the full string in the fixed
    // order.
    QTest::newRow("nothing stored, all ticked") << "NOTHING" << QStringList{} << continentBoxes
                                                << "NOTHING|AF|AN|AS|EU|NA|OC|SA";
}

void TestWsjtxFilterDialog::continents()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, ticked);
    QFETCH(QStringList, toggle);
    QFETCH(QString, saved);

    QVERIFY(LogParam::setWsjtxFilterContRegExp(stored));
    makeDialog();
    QCOMPARE(checked(continentBoxes), ticked);
    for (const QString &name : toggle)
        child<QCheckBox>(name)->click();
    m_dialog->accept();
    QCOMPARE(LogParam::getWsjtxFilterContRegExp(), saved);
}

void TestWsjtxFilterDialog::distanceAndSnr_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("setDistance");
    QTest::addColumn<int>("savedDistance");
    QTest::addColumn<int>("setSnr");
    QTest::addColumn<int>("savedSnr");

    QTest::newRow("km") << true << 1500 << 1500 << -12 << -12;
    // The stored number is the box's own value. 900 in miles saves as 900, with no conversion.
    QTest::newRow("miles") << false << 900 << 900 << 0 << 0;
    // QSpinBox::setValue clamps to the range. 50000 becomes 40075 and 120 becomes 99, and those
    // clamped values are what OK stores.
    QTest::newRow("past the equator") << true << 50000 << 40075 << 120 << 99;
    // -5 becomes 0 and -60 becomes -41.
    QTest::newRow("below the limits") << true << -5 << 0 << -60 << -41;
    QTest::newRow("SNR -40") << true << 0 << 0 << -40 << -40;
}

void TestWsjtxFilterDialog::distanceAndSnr()
{
    QFETCH(bool, metric);
    QFETCH(int, setDistance);
    QFETCH(int, savedDistance);
    QFETCH(int, setSnr);
    QFETCH(int, savedSnr);

    // The locale is set before makeDialog, so the new dialog's distance suffix follows it.
    LogLocale().setUseMetricFormat(metric);
    makeDialog();
    auto *distance = child<QSpinBox>(QStringLiteral("distanceSpinBox"));
    auto *snr = child<QSpinBox>(QStringLiteral("snrSpinBox"));
    QCOMPARE(distance->suffix(), metric ? QStringLiteral(" km") : QStringLiteral(" miles"));
    QCOMPARE(snr->suffix(), QStringLiteral(" dB"));
    QCOMPARE(distance->minimum(), 0);
    QCOMPARE(distance->maximum(), 40075);
    QCOMPARE(snr->minimum(), -41);
    QCOMPARE(snr->maximum(), 99);

    // Whatever is asked, the boxes keep to their limits.
    distance->setValue(setDistance);
    snr->setValue(setSnr);
    m_dialog->accept();
    QCOMPARE(LogParam::getWsjtxFilterDistance(), savedDistance);
    QCOMPARE(LogParam::getWsjtxFilterSNR(), savedSnr);

    // Read back at the next opening.
    makeDialog();
    QCOMPARE(child<QSpinBox>(QStringLiteral("distanceSpinBox"))->value(), savedDistance);
    QCOMPARE(child<QSpinBox>(QStringLiteral("snrSpinBox"))->value(), savedSnr);
}

void TestWsjtxFilterDialog::clubs_data()
{
    // enabled sets the club lists, one box per list in this order. stored is the saved filter
    // list.
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("groupChecked");      // at opening
    QTest::addColumn<QStringList>("tickedClubs");  // at opening
    QTest::addColumn<bool>("checkGroup");        // before OK
    QTest::addColumn<QStringList>("tick");         // clubs ticked before OK
    QTest::addColumn<QStringList>("saved");

    // With no list enabled, checking the group stores DUMMYCLUB alone. As the saved columns show,
    // DUMMYCLUB always leads the stored list when the group is on.
    QTest::newRow("no list enabled, group checked") << QStringList{} << QStringList{} << false << QStringList{}
                                                    << true << QStringList{} << QStringList{"DUMMYCLUB"};
    QTest::newRow("no list enabled, group left off") << QStringList{} << QStringList{} << false << QStringList{}
                                                     << false << QStringList{} << QStringList{};
    // A stored list that holds only DUMMYCLUB is enough to open the dialog with the group checked.
    QTest::newRow("placeholder alone checks the group") << QStringList{"AGCW", "FOC"} << QStringList{"DUMMYCLUB"}
                                                         << true << QStringList{} << true << QStringList{}
                                                         << QStringList{"DUMMYCLUB"};
    // The list is saved in box order after DUMMYCLUB, so AGCW comes before FOC whatever the
    // ticking order.
    QTest::newRow("stored club ticked, another added")
        << QStringList{"AGCW", "FOC", "HSC"} << QStringList{"DUMMYCLUB", "FOC"} << true << QStringList{"FOC"} << true
        << QStringList{"AGCW"} << QStringList{"DUMMYCLUB", "AGCW", "FOC"};
    QTest::newRow("group off stores nothing, whatever is ticked")
        << QStringList{"AGCW", "FOC"} << QStringList{"DUMMYCLUB", "FOC"} << true << QStringList{"FOC"} << false
        << QStringList{"AGCW"} << QStringList{};
    // A stored "agcw" does not tick the AGCW box and is dropped at OK.
    QTest::newRow("club ids compared exactly") << QStringList{"AGCW", "FOC"} << QStringList{"DUMMYCLUB", "agcw"}
                                               << true << QStringList{} << true << QStringList{}
                                               << QStringList{"DUMMYCLUB"};
    // FOC is stored but not enabled, so it has no box and is not kept.
    QTest::newRow("stored club no longer enabled") << QStringList{"AGCW"} << QStringList{"DUMMYCLUB", "FOC"} << true
                                                   << QStringList{} << true << QStringList{"AGCW"}
                                                   << QStringList{"DUMMYCLUB", "AGCW"};
}

void TestWsjtxFilterDialog::clubs()
{
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, stored);
    QFETCH(bool, groupChecked);
    QFETCH(QStringList, tickedClubs);
    QFETCH(bool, checkGroup);
    QFETCH(QStringList, tick);
    QFETCH(QStringList, saved);

    QVERIFY(LogParam::setEnabledMemberlists(enabled));
    QVERIFY(LogParam::setWsjtxFilterMemberLists(stored));
    makeDialog();

    auto *group = child<QGroupBox>(QStringLiteral("memberGroupBox"));
    QCOMPARE(group->isChecked(), groupChecked);
    const QList<QCheckBox *> boxes = clubBoxes();
    QStringList texts;
    QStringList ticked;
    for (QCheckBox *box : boxes) {
        texts << box->text();
        if (box->isChecked())
            ticked << box->text();
    }
    // There is exactly one box per enabled list, made in the enabled order.
    QCOMPARE(texts, enabled);
    QCOMPARE(ticked, tickedClubs);

    // findChildren searches the whole group, including nested widgets.
    const QList<QLabel *> labels = group->findChildren<QLabel *>();
    QStringList labelTexts;
    for (const QLabel *label : labels)
        labelTexts << label->text();
    // The "No Club List is enabled" text appears only when there is no box. Otherwise the group
    // holds no label at all.
    if (enabled.isEmpty())
        QCOMPARE(labelTexts, QStringList{QStringLiteral("No Club List is enabled")});
    else
        QVERIFY(labelTexts.isEmpty());

    group->setChecked(checkGroup);
    for (QCheckBox *box : boxes) {
        // setChecked(true) only ticks, so a box that is already ticked stays ticked.
        if (tick.contains(box->text()))
            box->setChecked(true);
    }
    m_dialog->accept();
    QCOMPARE(LogParam::getWsjtxFilterMemberLists(), saved);
}

void TestWsjtxFilterDialog::clubBoxesThreeToARow()
{
    const QStringList seven{"AGCW", "CWOPS", "FISTS", "FOC", "HSC", "SKCC", "VHSC"};
    QVERIFY(LogParam::setEnabledMemberlists(seven));
    makeDialog();
    QGridLayout *grid = child<QGridLayout>(QStringLiteral("dxMemberGrid"));
    QCOMPARE(grid->count(), 7);
    // This counts boxes per row. There are three slots, because seven boxes at three per row need
    // rows 0 to 2.
    QList<int> perRow(3, 0);
    for (int i = 0; i < grid->count(); ++i) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        auto *box = qobject_cast<QCheckBox *>(grid->itemAt(i)->widget());
        QVERIFY(box);
        // The position is found by text, so the check does not depend on the order of the layout
        // items. For example, VHSC is index 6, so it sits at row 6/3 = 2, column 6%3 = 0.
        const int n = int(seven.indexOf(box->text()));
        QCOMPARE(row, n / 3);
        QCOMPARE(column, n % 3);
        // This guards the perRow index before it is incremented.
        QVERIFY(row < 3);
        ++perRow[row];
    }
    QCOMPARE(perRow, (QList<int>{3, 3, 1}));
}

void TestWsjtxFilterDialog::cancelStoresNothing()
{
    // One enabled list gives the group a box, so checking the group is a real change.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("AGCW")}));
    makeDialog();
    child<QCheckBox>(QStringLiteral("workedCheckBox"))->click();
    child<QCheckBox>(QStringLiteral("euCheckBox"))->click();
    child<QSpinBox>(QStringLiteral("distanceSpinBox"))->setValue(1000);
    child<QSpinBox>(QStringLiteral("snrSpinBox"))->setValue(-5);
    child<QGroupBox>(QStringLiteral("memberGroupBox"))->setChecked(true);
    // Every setting was changed above. Cancel must leave each one at the default that init stored.
    child<QDialogButtonBox>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();

    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(LogParam::getWsjtxFilterDxccStatus(), 63u);
    QCOMPARE(LogParam::getWsjtxFilterContRegExp(), QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA"));
    QCOMPARE(LogParam::getWsjtxFilterDistance(), 0);
    QCOMPARE(LogParam::getWsjtxFilterSNR(), -41);
    QCOMPARE(LogParam::getWsjtxFilterMemberLists(), QStringList());
}

// QTEST_MAIN builds the QApplication that the dialog widgets need.
QTEST_MAIN(TestWsjtxFilterDialog)
#include "tst_wsjtxfilterdialog.moc"
