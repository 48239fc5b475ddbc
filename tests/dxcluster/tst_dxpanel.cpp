// The DX-cluster panel as the operator sees it: its form, pages, menus and stored layouts, the
// page-wise clear, and the filter dialog that decides which spots the panel lists, each on a
// real settings table.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "models/dxtablemodel.h"
#include "models/searchfilterproxymodel.h"
#include "models/toalltablemodel.h"
#include "models/wcytablemodel.h"
#include "models/wwvtablemodel.h"
#include "service/membershipqe.h"
#include "ui/dxfilterdialog.h"
#include "ui/dxwidget.h"

namespace {

// The continent expression stored when every continent box is ticked, on the DX and the spotter
// side alike. Like every stored expression in these tests it starts with NOTHING, which stays even
// when no box is ticked.
const QString allContinents = QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA");

// Every filter setting with its stored text, in name order: what a dialog wrote, or did not.
QList<std::pair<QString, QString>> storedFilters()
{
    // Reads the table directly rather than through LogParam, so it shows exactly which keys a
    // dialog wrote.
    QList<std::pair<QString, QString>> rows;
    QSqlQuery query;
    // A failed query yields one 'error' row, which matches neither an empty list nor any expected
    // list, so a broken query cannot pass as 'nothing written'.
    if (!query.exec(QStringLiteral("SELECT name, value FROM log_param WHERE name LIKE 'dxc/filter/%' ORDER BY name")))
        return {{QStringLiteral("error"), QString()}};
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString()});
    return rows;
}

// Finds a descendant by object name at any depth; a missing or differently typed object gives
// nullptr.
template<typename T = QWidget>
T *child(const QObject &parent, const QString &name)
{
    return parent.findChild<T *>(name);
}

// Texts of the check boxes in a group box, in the order findChildren gives them. The tests compare
// this with ordered lists, so that order is part of what they check.
QStringList checkBoxTexts(const QDialog &dialog, const char *groupName)
{
    QStringList texts;
    const auto *group = child<QGroupBox>(dialog, QString::fromLatin1(groupName));
    const QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
    for (const QCheckBox *box : boxes)
        texts << box->text();
    return texts;
}

// Whether every check box inside the group is ticked (true) or clear (false).
bool allBoxes(const QDialog &dialog, const char *groupName, bool ticked)
{
    const auto *group = child<QGroupBox>(dialog, QString::fromLatin1(groupName));
    const QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
    // A group without boxes fails both ways, so it can pass neither as all ticked nor as all
    // clear.
    if (boxes.isEmpty())
        return false;
    for (const QCheckBox *box : boxes) {
        if (box->isChecked() != ticked)
            return false;
    }
    return true;
}

// Ticks or clears every box in a group through setChecked, which the tests use in place of clicks.
void setAllBoxes(const QDialog &dialog, const char *groupName, bool ticked)
{
    const QList<QCheckBox *> boxes = child<QGroupBox>(dialog, QString::fromLatin1(groupName))->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes)
        box->setChecked(ticked);
}

// The visible columns of a table in the order the header shows them.
QStringList shownColumns(const QTableView *table)
{
    QStringList titles;
    const QHeaderView *header = table->horizontalHeader();
    // Walks the visual positions and maps each to its logical column, so moved columns are listed
    // where the header shows them and hidden ones are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << table->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    // A separator is listed as '-', a submenu by its title and any other action by its object
    // name, so one expected list can hold all three.
    for (const QAction *action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->menu()->title() : action->objectName());
    return names;
}

// Removes every cluster setting, as on a first use.
bool forgetClusterSettings()
{
    QSqlQuery query;
    // Every key under 'dxc/' goes, whether filter, layout or console setting.
    if (!query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'dxc/%'")))
        return false;
    // LogParam's cache is cleared after the direct delete, so later reads see the emptied table
    // rather than values held from before.
    LogParam::clearCache();
    return true;
}

} // namespace

// One log database serves the whole run. Before each test function, init() returns the cluster
// settings, club lists and enabled bands to a first use; cleanup() removes the cluster settings
// again.
class TestDxPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // ---- Filter dialog
    void filterDialogFirstUse();
    void filterDialogClearedGroupsStoreNothing();
    void filterDialogDropsWhatItCannotShow_data();
    void filterDialogDropsWhatItCannotShow();
    void filterDialogMemberLists_data();
    void filterDialogMemberLists();
    void filterDialogBandGrid_data();
    void filterDialogBandGrid();
    void filterDialogCancelWritesNothing();
    void filterActionReloadsPanel();

    // ---- Panel form
    void formObjectsAndPages();
    void contextAndPanelMenus_data();
    void contextAndPanelMenus();

    // ---- Layouts
    void columnChooserLayoutSurvives();
    void columnChooserPerPage_data();
    void columnChooserPerPage();
    void finalizeStoresLayouts_data();
    void finalizeStoresLayouts();

    // ---- Clear
    void clearEmptiesOnlyShownPage_data();
    void clearEmptiesOnlyShownPage();

private:
    // Keeps the given bands enabled and no other; init() puts the table back.
    bool enableOnly(const QStringList &bands);

    std::unique_ptr<TestDatabase> m_db;
    QStringList m_enabledBands;   // as a new log has them
    QStringList m_allBands;       // ascending start frequency
};

void TestDxPanel::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    // Two lists read once: the bands a new log enables, which init() restores, and every band in
    // the plan, which the grid test enables in slices.
    for (const Band &band : BandPlan::bandsList(false, true))
        m_enabledBands << band.name;
    for (const Band &band : BandPlan::bandsList(false, false))
        m_allBands << band.name;
    // The grid test enables up to 13 bands taken from the full list, so that list must be at least
    // that long.
    QVERIFY(m_enabledBands.size() > 6 && m_allBands.size() > 13);
}

void TestDxPanel::init()
{
    // Starts from an empty log. The club lists and enabled bands are reset below because several
    // test functions change them.
    QVERIFY(FormTestSetup::startEmpty());
    // A first use: no filter, layout or console setting stored.
    QVERIFY(forgetClusterSettings());
    QVERIFY(MembershipQE::instance()->saveEnabledClubLists({}));
    QVERIFY(enableOnly(m_enabledBands));
}

void TestDxPanel::cleanup()
{
    // Leaves no cluster setting behind for the next test function.
    QVERIFY(forgetClusterSettings());
}

bool TestDxPanel::enableOnly(const QStringList &bands)
{
    // Disables every band first, then enables the listed ones by name. A name not in the table
    // updates no row without failing; the first failing statement returns false with the table
    // half done.
    QSqlQuery query;
    if (!query.exec(QStringLiteral("UPDATE bands SET enabled = 0")))
        return false;
    query.prepare(QStringLiteral("UPDATE bands SET enabled = 1 WHERE name = :name"));
    for (const QString &band : bands) {
        query.bindValue(QStringLiteral(":name"), band);
        if (!query.exec())
            return false;
    }
    return true;
}

// ---- Filter dialog

void TestDxPanel::filterDialogFirstUse()
{
    // Nothing stored, so the dialog must show its defaults.
    QVERIFY(storedFilters().isEmpty());
    DxFilterDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("DX Cluster Filters"));
    QVERIFY(dialog.isModal());
    QCOMPARE(child<QTabWidget>(dialog, QStringLiteral("tabWidget"))->currentWidget()->objectName(),
             QStringLiteral("general_filters"));

    // The band boxes are the enabled bands in their order, all ticked. The four mode boxes, seven
    // DX continent boxes and six status boxes start ticked too; deduplication and the member
    // filter start off, with 3 and 5 in the spin boxes.
    QCOMPARE(checkBoxTexts(dialog, "bands"), m_enabledBands);
    QVERIFY(allBoxes(dialog, "bands", true));
    QCOMPARE(checkBoxTexts(dialog, "modes"), QStringList({"CW", "Phone", "Digital", "FTx (FT8/FT4)"}));
    QVERIFY(allBoxes(dialog, "modes", true));
    QVERIFY(allBoxes(dialog, "continent", true));
    QVERIFY(allBoxes(dialog, "cont_group_spotter_2", true));
    QCOMPARE(checkBoxTexts(dialog, "continent").size(), 7);
    QVERIFY(allBoxes(dialog, "groupBox", true));
    QCOMPARE(checkBoxTexts(dialog, "groupBox").size(), 6);
    QVERIFY(!child<QGroupBox>(dialog, QStringLiteral("deduplicationGroupBox"))->isChecked());
    QCOMPARE(child<QSpinBox>(dialog, QStringLiteral("dedupTimeDiffSpinbox"))->value(), 3);
    QCOMPARE(child<QSpinBox>(dialog, QStringLiteral("dedupFreqDiffSpinbox"))->value(), 5);
    QVERIFY(!child<QGroupBox>(dialog, QStringLiteral("memberGroupBox"))->isChecked());

    // OK without a change writes every setting; the modes in the order of the boxes.
    child<QDialogButtonBox>(dialog, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // storedFilters() orders by name, so this is the full set of nine keys written.
    QStringList written;
    for (const auto &row : storedFilters())
        written << row.first;
    QCOMPARE(written, QStringList({"dxc/filter/dedup", "dxc/filter/dedupfreq", "dxc/filter/deduptime",
                                   "dxc/filter/dx/contregexp", "dxc/filter/dx/dxccstatus", "dxc/filter/dx/memberlists",
                                   "dxc/filter/dx/moderegexp", "dxc/filter/excludedbands",
                                   "dxc/filter/spotter/contregexp"}));
    QCOMPARE(LogParam::getDXCFilterExcludedBands(), QStringList());
    // 63 has the low six bits set, one per ticked status box; a single ticked 'confirmed' box
    // later stores 32.
    QCOMPARE(LogParam::getDXCFilterDXDxccStatus(), 63u);
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), QStringLiteral("NOTHING|CW|PHONE|DIGITAL|FTx"));
    QCOMPARE(LogParam::getDXCFilterDXContRegExp(), allContinents);
    QCOMPARE(LogParam::getDXCFilterSpotterContRegExp(), allContinents);
    QCOMPARE(LogParam::getDXCFilterDedupTime(0), 3);
    QCOMPARE(LogParam::getDXCFilterDedupFreq(0), 5);
    QCOMPARE(LogParam::getDXCFilterDXMemberLists(), QStringList());
    QCOMPARE(LogParam::getDXCFilterDedup(), false);
}

void TestDxPanel::filterDialogClearedGroupsStoreNothing()
{
    {
        // In a block so the dialog is gone before the stored values are read.
        DxFilterDialog dialog;
        setAllBoxes(dialog, "modes", false);
        setAllBoxes(dialog, "continent", false);
        setAllBoxes(dialog, "cont_group_spotter_2", false);
        setAllBoxes(dialog, "groupBox", false);
        setAllBoxes(dialog, "bands", false);
        dialog.accept();
    }
    // With every box clear, each expression keeps only 'NOTHING' and the status is 0. The excluded
    // bands are all the enabled ones, since the band setting lists the cleared boxes.
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), QStringLiteral("NOTHING"));
    QCOMPARE(LogParam::getDXCFilterDXContRegExp(), QStringLiteral("NOTHING"));
    QCOMPARE(LogParam::getDXCFilterSpotterContRegExp(), QStringLiteral("NOTHING"));
    QCOMPARE(LogParam::getDXCFilterDXDxccStatus(), 0u);
    QCOMPARE(LogParam::getDXCFilterExcludedBands(), m_enabledBands);

    // And they come back clear; one box each ticked again is the one value stored.
    DxFilterDialog again;
    QVERIFY(allBoxes(again, "modes", false));
    QVERIFY(allBoxes(again, "continent", false));
    QVERIFY(allBoxes(again, "bands", false));
    // One box per group is ticked: FTx mode, Oceania as spotter continent, 20m and 'confirmed'.
    child<QCheckBox>(again, QStringLiteral("ftxcheckbox"))->setChecked(true);
    child<QCheckBox>(again, QStringLiteral("occheckbox_spotter"))->setChecked(true);
    child<QCheckBox>(again, QStringLiteral("bandCheckBox_20m"))->setChecked(true);
    child<QCheckBox>(again, QStringLiteral("confirmedcheckbox"))->setChecked(true);
    again.accept();
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), QStringLiteral("NOTHING|FTx"));
    QCOMPARE(LogParam::getDXCFilterSpotterContRegExp(), QStringLiteral("NOTHING|OC"));
    QCOMPARE(LogParam::getDXCFilterDXDxccStatus(), 32u);
    QVERIFY(!LogParam::getDXCFilterExcludedBands().contains(QStringLiteral("20m")));
    // Ticking 20m removes just that band from the exclusion list.
    QCOMPARE(LogParam::getDXCFilterExcludedBands().size(), m_enabledBands.size() - 1);
}

void TestDxPanel::filterDialogDropsWhatItCannotShow_data()
{
    // Each row stores filter values, may disable a band afterwards, then opens and accepts the
    // dialog. On writing, the dialog drops what it cannot show and writes the rest in its own
    // form.
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("disabledBand");   // disabled after it was excluded; "" for none
    QTest::addColumn<uint>("status");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QStringList>("clearBoxes");   // mode boxes found clear
    QTest::addColumn<QStringList>("excludedAfter");
    QTest::addColumn<uint>("statusAfter");
    QTest::addColumn<QString>("modesAfter");

    const QString allModes = QStringLiteral("NOTHING|CW|PHONE|DIGITAL|FTx");
    // 17m is excluded and then disabled, so it gets no box and leaves the list; 30m, still
    // enabled, stays excluded.
    QTest::newRow("excluded band disabled since") << QStringList({"30m", "17m"}) << "17m" << 63u << allModes
                                                  << QStringList() << QStringList({"30m"}) << 63u << allModes;
    // Only the bits the status boxes cover survive: 64|32|1 is 97 and is written back as 33, and
    // 64 alone as 0.
    QTest::newRow("unknown-status bit") << QStringList() << "" << uint(64 | 32 | 1) << allModes << QStringList()
                                        << QStringList() << 33u << allModes;
    QTest::newRow("only the unknown bit") << QStringList() << "" << 64u << allModes << QStringList() << QStringList()
                                          << 0u << allModes;
    // Mode names are matched case-sensitively. 'cw' ticks nothing, so CW, Digital and FTx are all
    // clear and only PHONE is written back.
    QTest::newRow("lower-case group") << QStringList() << "" << 63u << "NOTHING|cw|PHONE"
                                      << QStringList({"cwcheckbox", "digitalcheckbox", "ftxcheckbox"})
                                      << QStringList() << 63u << "NOTHING|PHONE";
    // Known modes in any order come back in the order of the boxes.
    QTest::newRow("default text order") << QStringList() << "" << 63u << "NOTHING|PHONE|CW|FTx|DIGITAL"
                                        << QStringList() << QStringList() << 63u << allModes;
    // Band names must match exactly: '20M' and 'Xm' are both dropped, leaving no excluded band.
    QTest::newRow("unknown band name") << QStringList({"20M", "Xm"}) << "" << 63u << allModes << QStringList()
                                       << QStringList() << 63u << allModes;
}

void TestDxPanel::filterDialogDropsWhatItCannotShow()
{
    QFETCH(QStringList, excluded);
    QFETCH(QString, disabledBand);
    QFETCH(uint, status);
    QFETCH(QString, modes);
    QFETCH(QStringList, clearBoxes);
    QFETCH(QStringList, excludedAfter);
    QFETCH(uint, statusAfter);
    QFETCH(QString, modesAfter);

    // The values are stored before the band is disabled, as if it had been excluded while still
    // enabled.
    QVERIFY(LogParam::setDXCFilterExcludedBands(excluded));
    QVERIFY(LogParam::setDXCFilterDXDxccStatus(status));
    QVERIFY(LogParam::setDXCFilterDXModeRegExp(modes));
    if (!disabledBand.isEmpty()) {
        QStringList enabled = m_enabledBands;
        enabled.removeAll(disabledBand);
        QVERIFY(enableOnly(enabled));
    }

    DxFilterDialog dialog;
    // A disabled band has no box at all, whatever the stored list says.
    if (!disabledBand.isEmpty())
        QVERIFY(!child<QCheckBox>(dialog, QStringLiteral("bandCheckBox_") + disabledBand));
    // Bands that stay excluded are shown clear.
    for (const QString &band : excludedAfter)
        QVERIFY(!child<QCheckBox>(dialog, QStringLiteral("bandCheckBox_") + band)->isChecked());
    // Each mode box is clear exactly when the row lists it.
    for (const char *name : {"cwcheckbox", "phonecheckbox", "digitalcheckbox", "ftxcheckbox"}) {
        const QString boxName = QString::fromLatin1(name);
        QCOMPARE(child<QCheckBox>(dialog, boxName)->isChecked(), !clearBoxes.contains(boxName));
    }

    // Accepting writes what the dialog shows, so whatever it dropped disappears from the table.
    dialog.accept();
    QCOMPARE(LogParam::getDXCFilterExcludedBands(), excludedAfter);
    QCOMPARE(LogParam::getDXCFilterDXDxccStatus(), statusAfter);
    QCOMPARE(LogParam::getDXCFilterDXModeRegExp(), modesAfter);
}

void TestDxPanel::filterDialogMemberLists_data()
{
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("ticked");     // club boxes shown ticked
    QTest::addColumn<bool>("member");            // "Member" shown ticked
    QTest::addColumn<int>("setMember");          // -1 leave, 0 clear, 1 tick
    QTest::addColumn<QStringList>("written");

    // Each row checks stored member lists and enabled club lists against the boxes shown and what
    // OK writes. A ticked member group with no club writes 'DUMMYCLUB' alone, and a stored list
    // reopens the group ticked with the enabled clubs it names. Clearing the group writes an empty
    // list; a club no longer enabled, or written in other letters, is dropped.
    const QStringList clubs{"AGCW", "DARC", "FISTS"};
    QTest::newRow("ticked with no club") << clubs << QStringList() << QStringList() << false << 1
                                         << QStringList({"DUMMYCLUB"});
    QTest::newRow("placeholder alone reopens ticked") << clubs << QStringList({"DUMMYCLUB"}) << QStringList() << true
                                                      << -1 << QStringList({"DUMMYCLUB"});
    QTest::newRow("cleared with clubs ticked") << clubs << QStringList({"DUMMYCLUB", "AGCW", "FISTS"})
                                               << QStringList({"AGCW", "FISTS"}) << true << 0 << QStringList();
    QTest::newRow("list no longer enabled") << clubs << QStringList({"DUMMYCLUB", "OLDCLUB", "DARC"})
                                            << QStringList({"DARC"}) << true << -1 << QStringList({"DUMMYCLUB", "DARC"});
    QTest::newRow("case differs") << clubs << QStringList({"DUMMYCLUB", "agcw"}) << QStringList() << true << -1
                                  << QStringList({"DUMMYCLUB"});
    QTest::newRow("no list enabled") << QStringList() << QStringList() << QStringList() << false << 1
                                     << QStringList({"DUMMYCLUB"});
}

void TestDxPanel::filterDialogMemberLists()
{
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, ticked);
    QFETCH(bool, member);
    QFETCH(int, setMember);
    QFETCH(QStringList, written);

    QVERIFY(MembershipQE::instance()->saveEnabledClubLists(enabled));
    QVERIFY(LogParam::setDXCFilterDXMemberLists(stored));
    {
        DxFilterDialog dialog;
        auto *group = child<QGroupBox>(dialog, QStringLiteral("memberGroupBox"));
        // One box per enabled club list, in the enabled order.
        QCOMPARE(checkBoxTexts(dialog, "memberGroupBox"), enabled);
        auto *grid = child<QGridLayout>(dialog, QStringLiteral("dxMemberGrid"));
        QVERIFY(grid);
        const QList<QLabel *> labels = group->findChildren<QLabel *>();
        // With no list enabled the group holds one label instead of boxes; otherwise it holds no
        // label.
        QCOMPARE(labels.size(), enabled.isEmpty() ? 1 : 0);
        if (enabled.isEmpty())
            QCOMPARE(labels.at(0)->text(), QStringLiteral("No Club List is enabled"));
        QStringList shownTicked;
        for (const QCheckBox *box : group->findChildren<QCheckBox *>()) {
            if (box->isChecked())
                shownTicked << box->text();
        }
        QCOMPARE(shownTicked, ticked);
        QCOMPARE(group->isChecked(), member);
        // -1 leaves the group as shown; 0 clears it and 1 ticks it.
        if (setMember >= 0)
            group->setChecked(setMember == 1);
        dialog.accept();
    }
    QCOMPARE(LogParam::getDXCFilterDXMemberLists(), written);

    // The next opening shows what was written.
    DxFilterDialog reopened;
    auto *group = child<QGroupBox>(reopened, QStringLiteral("memberGroupBox"));
    QCOMPARE(group->isChecked(), !written.isEmpty());
    for (const QCheckBox *box : group->findChildren<QCheckBox *>())
        QCOMPARE(box->isChecked(), written.contains(box->text()));
}

void TestDxPanel::filterDialogBandGrid_data()
{
    QTest::addColumn<int>("count");
    // Counts around the row length of six: one row, a full row, one over, and up to three rows.
    for (int count : {1, 5, 6, 7, 10, 12, 13})
        QTest::addRow("%d bands", count) << count;
}

void TestDxPanel::filterDialogBandGrid()
{
    QFETCH(int, count);

    // The first 'count' bands of the plan, lowest start frequency first.
    const QStringList bands = m_allBands.mid(0, count);
    QVERIFY(enableOnly(bands));
    DxFilterDialog dialog;
    auto *grid = child<QGridLayout>(dialog, QStringLiteral("band_group"));
    QVERIFY(grid);
    // The grid holds the band boxes and nothing else.
    QCOMPARE(grid->count(), count);
    // Left to right in rows of six, in ascending frequency.
    for (int i = 0; i < count; ++i) {
        auto *box = child<QCheckBox>(dialog, QStringLiteral("bandCheckBox_") + bands.at(i));
        QVERIFY2(box, qPrintable(bands.at(i)));
        // Each box carries its band name as a property as well as in its object name.
        QCOMPARE(box->property("bandName").toString(), bands.at(i));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        // Box i goes to row i/6 and column i%6, e.g. the eighth band (i = 7) to row 1, column 1.
        QCOMPARE(row, i / 6);
        QCOMPARE(column, i % 6);
    }
    // The row count is the band count rounded up to whole sixes: 6 bands give 1 row, 7 give 2, 13
    // give 3.
    QCOMPARE(grid->rowCount(), (count + 5) / 6);
}

void TestDxPanel::filterDialogCancelWritesNothing()
{
    // A first use: Cancel adds no key.
    {
        // Even after clearing boxes, Cancel on a first use writes no key.
        DxFilterDialog dialog;
        setAllBoxes(dialog, "modes", false);
        child<QDialogButtonBox>(dialog, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QVERIFY(storedFilters().isEmpty());

    // One club list is enabled so the member filter has a box. Below, every one of the nine keys
    // gets a value other than its default.
    QVERIFY(MembershipQE::instance()->saveEnabledClubLists({QStringLiteral("AGCW")}));
    QVERIFY(LogParam::setDXCFilterExcludedBands({QStringLiteral("40m")}));
    QVERIFY(LogParam::setDXCFilterDXDxccStatus(3));
    QVERIFY(LogParam::setDXCFilterDXModeRegExp(QStringLiteral("NOTHING|CW")));
    QVERIFY(LogParam::setDXCFilterDXContRegExp(QStringLiteral("NOTHING|EU")));
    QVERIFY(LogParam::setDXCFilterSpotterContRegExp(QStringLiteral("NOTHING|NA")));
    QVERIFY(LogParam::setDXCFilterDedup(true));
    QVERIFY(LogParam::setDXCFilterDedupTime(30));
    QVERIFY(LogParam::setDXCFilterDedupFreq(2));
    QVERIFY(LogParam::setDXCFilterDXMemberLists({QStringLiteral("DUMMYCLUB"), QStringLiteral("AGCW")}));
    const auto before = storedFilters();
    QCOMPARE(before.size(), 9);

    // Changes in every group, then Escape on the shown dialog.
    DxFilterDialog dialog;
    setAllBoxes(dialog, "bands", true);
    setAllBoxes(dialog, "modes", true);
    setAllBoxes(dialog, "continent", false);
    setAllBoxes(dialog, "cont_group_spotter_2", true);
    child<QGroupBox>(dialog, QStringLiteral("deduplicationGroupBox"))->setChecked(false);
    child<QSpinBox>(dialog, QStringLiteral("dedupTimeDiffSpinbox"))->setValue(7);
    child<QGroupBox>(dialog, QStringLiteral("memberGroupBox"))->setChecked(false);
    dialog.show();
    // The key press needs an exposed window to reach the dialog.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Rejected: all nine rows are unchanged in name and value.
    QCOMPARE(storedFilters(), before);
}

void TestDxPanel::filterActionReloadsPanel()
{
    DxWidget widget;
    widget.show();
    // The 'Filtered' label stays hidden while no filter is in force.
    auto *filtered = child<QLabel>(widget, QStringLiteral("filteredLabel"));
    auto *model = child<QAbstractItemModel>(widget, QStringLiteral("dxTableModel"));
    QVERIFY(filtered && model);
    QVERIFY(filtered->isHidden());

    // The operator opens the dialog from the spot table's context menu and clears "CW".
    auto *table = child<QTableView>(widget, QStringLiteral("dxTable"));
    // The action is found by its menu text, the way the operator sees it in the table's context
    // menu.
    QAction *filter = nullptr;
    for (QAction *action : table->actions()) {
        if (action->text() == QLatin1String("Filter..."))
            filter = action;
    }
    QVERIFY(filter);
    DialogAnswerer answerer;
    int parents = 0;
    // Counts dialogs that have a parent; the check below expects the filter dialog to open without
    // one.
    answerer.setDialogHandler([&parents](QDialog *dialog) {
        parents += dialog->parent() ? 1 : 0;
        dialog->findChild<QCheckBox *>(QStringLiteral("cwcheckbox"))->setChecked(false);
        dialog->accept();
    });
    filter->trigger();
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().at(0).title, QStringLiteral("DX Cluster Filters"));
    QCOMPARE(parents, 0);
    // Accepting with CW cleared shows the label and turns filtering on in the panel at once.
    QVERIFY(!filtered->isHidden());
    QVERIFY(widget.isFilterEnabled());
    // Of the two spots, only VK2ABC passes the new filter.
    widget.processDxSpot(QStringLiteral("OK1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                         QStringLiteral("CW 20 dB"));
    widget.processDxSpot(QStringLiteral("OK1XYZ"), QStringLiteral("14250.0"), QStringLiteral("VK2ABC"),
                         QStringLiteral("SSB"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, DxTableModel::ColumnCallsign).data().toString(), QStringLiteral("VK2ABC"));

    // Rejected: the panel keeps its filters, even with settings changed behind its back.
    QVERIFY(LogParam::setDXCFilterDXModeRegExp(QStringLiteral("NOTHING|CW|PHONE|DIGITAL|FTx")));
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    filter->trigger();
    QCOMPARE(answerer.answered().size(), 2);
    QVERIFY(!filtered->isHidden());
    widget.processDxSpot(QStringLiteral("OK1XYZ"), QStringLiteral("14026.0"), QStringLiteral("JA2ABC"),
                         QStringLiteral("CW"));
    QCOMPARE(model->rowCount(), 1);

    // Everything ticked again: "Filtered" goes.
    answerer.setDialogHandler([](QDialog *dialog) { dialog->accept(); });
    filter->trigger();
    QVERIFY(filtered->isHidden());
    QVERIFY(!widget.isFilterEnabled());
}

// ---- Panel form

void TestDxPanel::formObjectsAndPages()
{
    DxWidget widget;
    // Shown and exposed, so the visibility checks on the pages mean a page really shows.
    widget.resize(700, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.objectName(), QStringLiteral("DxWidget"));
    QCOMPARE(widget.windowTitle(), QStringLiteral("Form"));

    auto *menuButton = child<QPushButton>(widget, QStringLiteral("menuButton"));
    auto *servers = child<QComboBox>(widget, QStringLiteral("serverSelect"));
    auto *connectButton = child<QPushButton>(widget, QStringLiteral("connectButton"));
    auto *pages = child<QComboBox>(widget, QStringLiteral("viewModeCombo"));
    auto *stack = child<QStackedWidget>(widget, QStringLiteral("stack"));
    auto *commandEdit = child<QLineEdit>(widget, QStringLiteral("commandEdit"));
    auto *commandButton = child<QToolButton>(widget, QStringLiteral("commandButton"));
    auto *table = child<QTableView>(widget, QStringLiteral("dxTable"));
    QVERIFY(menuButton && servers && connectButton && pages && stack && commandEdit && commandButton && table);
    QVERIFY(!menuButton->icon().isNull());
    QVERIFY(menuButton->text().isEmpty());
    QVERIFY(servers->isEditable());
    // The server combo's style sheet contains 'red' on a fresh, unconnected panel.
    QVERIFY(servers->styleSheet().contains(QLatin1String("red")));
    QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
    // Commands can be neither typed nor sent before a connection.
    QVERIFY(!commandEdit->isEnabled() && !commandButton->isEnabled());
    QVERIFY(!child<QPushButton>(widget, QStringLiteral("searchCloseButton"))->icon().isNull());
    QVERIFY(child<QPlainTextEdit>(widget, QStringLiteral("log"))->isReadOnly());

    // Six pages, switched by the combo.
    const QStringList entries{"Spots", "WCY", "WWV", "To All", "Console", "15-min Trend"};
    // Combo entry i, stack page i and the table or console inside that page share one index.
    const QStringList pageNames{"spotPage", "wcyPage", "wwvPage", "toAllPage", "consolePage", "trendPage"};
    const QStringList pageParts{"dxTable", "wcyTable", "wwvTable", "toAllTable", "log", "trendTable"};
    QCOMPARE(pages->count(), entries.size());
    QCOMPARE(stack->count(), pageNames.size());
    QCOMPARE(stack->currentIndex(), 0);
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(pages->itemText(i), entries.at(i));
        QCOMPARE(stack->widget(i)->objectName(), pageNames.at(i));
        QVERIFY2(stack->widget(i)->findChild<QWidget *>(pageParts.at(i)), qPrintable(pageParts.at(i)));
    }
    // Jumps out of order and ends on the spot page; each switch must show the matching page and
    // its content.
    for (int i : {3, 5, 1, 0}) {
        pages->setCurrentIndex(i);
        QCOMPARE(stack->currentIndex(), i);
        QVERIFY(stack->widget(i)->findChild<QWidget *>(pageParts.at(i))->isVisible());
    }

    // The spot table of a fresh start.
    QCOMPARE(shownColumns(table), QStringList({"Time", "Callsign", "Frequency", "Mode", "Spotter", "Comment"}));
    // Whole single rows are selected and the row header is hidden. Rows are 20 pixels high, and
    // columns can be moved, with the last one stretched.
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(table->alternatingRowColors());
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 20);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 24);
    QVERIFY(table->horizontalHeader()->sectionsMovable());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    for (const char *name : {"wcyTable", "wwvTable", "toAllTable"})
        QVERIFY(child<QTableView>(widget, QString::fromLatin1(name))->horizontalHeader()->sectionsMovable());

    // The trend table: bands down, continents across.
    auto *trend = child<QTableWidget>(widget, QStringLiteral("trendTable"));
    // Eleven band rows with 20m the sixth (index 5), which the clear test reads, and one column
    // per continent in the order of the continent list.
    QCOMPARE(trend->rowCount(), 11);
    QCOMPARE(trend->verticalHeaderItem(5)->text(), QStringLiteral("20m"));
    QCOMPARE(trend->columnCount(), int(Data::getContinentList().size()));
    QCOMPARE(trend->horizontalHeaderItem(0)->text(), Data::getContinentList().at(0));
    // Read-only, without selection or focus.
    QCOMPARE(trend->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    QCOMPARE(trend->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(trend->focusPolicy(), Qt::NoFocus);
}

void TestDxPanel::contextAndPanelMenus_data()
{
    // Each row gives a stored trend continent and the one entry of 'My Continent' that must open
    // ticked; nothing stored and an unknown code both give 'Auto'.
    QTest::addColumn<QString>("stored");   // the stored trend continent; "" for none
    QTest::addColumn<QString>("checked");

    QTest::newRow("nothing stored") << "" << "Auto";
    QTest::newRow("first continent") << "AF" << "AF";
    QTest::newRow("Europe") << "EU" << "EU";
    QTest::newRow("last continent") << "SA" << "SA";
    QTest::newRow("no such continent") << "XX" << "Auto";
}

void TestDxPanel::contextAndPanelMenus()
{
    QFETCH(QString, stored);
    QFETCH(QString, checked);

    // Nothing is stored for the empty row, so the key is absent rather than empty.
    if (!stored.isEmpty())
        QVERIFY(LogParam::setDXCTrendContinent(stored));
    DxWidget widget;

    auto *table = child<QTableView>(widget, QStringLiteral("dxTable"));
    QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The spot table offers filter, search, columns and clear, then the keep-spots toggle after a
    // separator; the report tables offer only columns and clear.
    QCOMPARE(actionNames(table->actions()), QStringList({"actionFilter", "actionSearch", "actionDisplayedColumns",
                                                         "actionClear", "-", "actionKeepSpots"}));
    for (const char *name : {"wcyTable", "wwvTable", "toAllTable"}) {
        auto *report = child<QTableView>(widget, QString::fromLatin1(name));
        QCOMPARE(report->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(actionNames(report->actions()), QStringList({"actionDisplayedColumns", "actionClear"}));
    }

    auto *filter = child<QAction>(widget, QStringLiteral("actionFilter"));
    QCOMPARE(filter->text(), QStringLiteral("Filter..."));
    QCOMPARE(filter->toolTip(), QStringLiteral("Filter DXC"));
    QVERIFY(!filter->icon().isNull());
    auto *search = child<QAction>(widget, QStringLiteral("actionSearch"));
    // Ctrl+D works across the whole application and is marked as changeable.
    QCOMPARE(search->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    QCOMPARE(search->shortcutContext(), Qt::ApplicationShortcut);
    QVERIFY(search->property("changeableshortcut").toBool());
    // Exactly one search action exists, since in Qt two actions with the same application-wide
    // shortcut make it ambiguous.
    QCOMPARE(widget.findChildren<QAction *>(QStringLiteral("actionSearch")).size(), 1);
    QVERIFY(child<QAction>(widget, QStringLiteral("actionKeepSpots"))->isCheckable());
    QVERIFY(child<QAction>(widget, QStringLiteral("actionConnectOnStartup"))->isCheckable());

    QMenu *panelMenu = child<QPushButton>(widget, QStringLiteral("menuButton"))->menu();
    QVERIFY(panelMenu);
    // The last entry of the panel menu is the 'My Continent' submenu.
    QCOMPARE(actionNames(panelMenu->actions()), QStringList({"actionDeleteServer", "actionForgetPassword", "-",
                                                             "actionConnectOnStartup", "My Continent"}));
    QMenu *continents = panelMenu->actions().last()->menu();
    QStringList texts;
    QStringList ticked;
    QActionGroup *group = nullptr;
    // Every entry is checkable and all share one exclusive group, so exactly one can be ticked.
    for (QAction *action : continents->actions()) {
        texts << action->text();
        QVERIFY(action->isCheckable());
        if (action->isChecked())
            ticked << action->text();
        if (!group)
            group = action->actionGroup();
        QVERIFY(group && action->actionGroup() == group);
    }
    QVERIFY(group->isExclusive());
    QCOMPARE(texts, QStringList({"Auto"}) + Data::getContinentList());
    QCOMPARE(ticked, QStringList({checked}));

    // Choosing another entry moves the one tick and stores the choice.
    continents->actions().at(4)->trigger();   // EU
    // 'Auto' holds index 0, so index 4 is the fourth continent of the list; the tick moves there
    // and its code is stored.
    QCOMPARE(group->checkedAction()->text(), QStringLiteral("EU"));
    QCOMPARE(LogParam::getDXCTrendContinent(QString()), QStringLiteral("EU"));
    // Back to 'Auto': the stored value becomes empty and is read back with an empty default.
    continents->actions().at(0)->trigger();
    QCOMPARE(group->checkedAction()->text(), QStringLiteral("Auto"));
    QCOMPARE(LogParam::getDXCTrendContinent(QString()), QString());
}

// ---- Layouts

void TestDxPanel::columnChooserLayoutSurvives()
{
    DialogAnswerer answerer;
    // In the column chooser, ticks 'Band' and clears 'Comment'.
    answerer.setDialogHandler([](QDialog *dialog) {
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
            if (box->text() == QLatin1String("Band"))
                box->setChecked(true);
            if (box->text() == QLatin1String("Comment"))
                box->setChecked(false);
        }
        dialog->accept();
    });
    {
        DxWidget widget;
        auto *table = child<QTableView>(widget, QStringLiteral("dxTable"));
        child<QAction>(widget, QStringLiteral("actionDisplayedColumns"))->trigger();
        QCOMPARE(answerer.answered().size(), 1);
        QCOMPARE(shownColumns(table), QStringList({"Time", "Callsign", "Frequency", "Mode", "Spotter", "Band"}));
        // The search follows at once: the band is searched, the comment is not.
        QCOMPARE(widget.hiddenDxTableColumns(), QList<int>({5, 6, 7, 9, 10}));
        // The search proxy skips exactly the hidden columns, so it changes with every layout
        // change.
        QCOMPARE(child<SearchFilterProxyModel>(widget, QStringLiteral("searchProxy"))->searchSkippedCols(),
                 QList<int>({5, 6, 7, 9, 10}));
        // Stored when the chooser closed, not only at exit.
        QVERIFY(!LogParam::getDXCDXTableState().isEmpty());
    }

    // A new panel restores the stored layout and rebuilds the skipped columns from it.
    DxWidget restarted;
    auto *table = child<QTableView>(restarted, QStringLiteral("dxTable"));
    QCOMPARE(shownColumns(table), QStringList({"Time", "Callsign", "Frequency", "Mode", "Spotter", "Band"}));
    auto *proxy = child<SearchFilterProxyModel>(restarted, QStringLiteral("searchProxy"));
    QCOMPARE(proxy->searchSkippedCols(), QList<int>({5, 6, 7, 9, 10}));
    restarted.processDxSpot(QStringLiteral("OK1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                            QStringLiteral("loud"));
    // The spot at 14025.0 is found by its band, 20m, a shown column; its comment 'loud' is hidden
    // and so not searched.
    restarted.setSearch(QStringLiteral("20m"));
    QCOMPARE(proxy->rowCount(), 1);
    restarted.setSearch(QStringLiteral("loud"));
    QCOMPARE(proxy->rowCount(), 0);
}

void TestDxPanel::columnChooserPerPage_data()
{
    // Each row gives a page index and the table whose columns its chooser should offer; the
    // console and trend pages have none.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");   // "" for none

    QTest::newRow("spots") << 0 << "dxTable";
    QTest::newRow("WCY") << 1 << "wcyTable";
    QTest::newRow("WWV") << 2 << "wwvTable";
    QTest::newRow("To All") << 3 << "toAllTable";
    QTest::newRow("console") << 4 << "";
    QTest::newRow("trend") << 5 << "";
}

void TestDxPanel::columnChooserPerPage()
{
    QFETCH(int, page);
    QFETCH(QString, table);

    DxWidget widget;
    // Switches pages as the page combo would.
    widget.viewModeChanged(page);
    QStringList offered;
    DialogAnswerer answerer;
    answerer.setDialogHandler([&offered](QDialog *dialog) {
        for (const QCheckBox *box : dialog->findChildren<QCheckBox *>())
            offered << box->text();
        dialog->accept();
    });
    child<QAction>(widget, QStringLiteral("actionDisplayedColumns"))->trigger();

    // On a page without a table the action opens no chooser and stores no layout.
    if (table.isEmpty()) {
        QVERIFY(answerer.answered().isEmpty());
        QVERIFY(LogParam::getDXCDXTableState().isEmpty());   // nothing stored either
        return;
    }
    QCOMPARE(answerer.answered().size(), 1);
    // The chooser offers the columns of the table of that page.
    const auto *view = child<QTableView>(widget, table);
    QStringList headers;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        headers << view->model()->headerData(column, Qt::Horizontal).toString();
    // Both sides are sorted, so the set of offered columns is compared, not their order.
    offered.sort();
    headers.sort();
    QCOMPARE(offered, headers);
    // Closing the chooser on any table page stores the spot table's layout too.
    QVERIFY(!LogParam::getDXCDXTableState().isEmpty());
}

void TestDxPanel::finalizeStoresLayouts_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<int>("shownSize");   // -1: the system's fixed-width size

    // A missing, zero or negative stored size falls back to the system fixed font's size; a
    // positive one is used as is.
    QTest::newRow("none stored") << -1 << -1;
    QTest::newRow("zero") << 0 << -1;
    QTest::newRow("negative") << -5 << -1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("fourteen") << 14 << 14;
}

void TestDxPanel::finalizeStoresLayouts()
{
    QFETCH(int, storedSize);
    QFETCH(int, shownSize);

    // -1 stores nothing, leaving the key absent.
    if (storedSize != -1)
        QVERIFY(LogParam::setDXCConsoleFontSize(storedSize));
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int expected = shownSize == -1 ? system.pointSize() : shownSize;

    DxWidget widget;
    auto *console = child<QPlainTextEdit>(widget, QStringLiteral("log"));
    // The family is always the system fixed font's; only the size can come from the settings.
    QCOMPARE(console->font().family(), system.family());
    QCOMPARE(console->font().pointSize(), expected);

    // Each report table with a moved or resized column: all four states are stored.
    child<QTableView>(widget, QStringLiteral("wcyTable"))->horizontalHeader()->moveSection(0, 2);
    child<QTableView>(widget, QStringLiteral("wwvTable"))->horizontalHeader()->resizeSection(1, 123);
    child<QTableView>(widget, QStringLiteral("toAllTable"))->hideColumn(0);
    child<QTableView>(widget, QStringLiteral("dxTable"))->horizontalHeader()->moveSection(1, 0);
    // finalizeBeforeAppExit stores the four table states and the console size. The size written is
    // the one shown, so a zero or negative stored value is replaced by the system size.
    widget.finalizeBeforeAppExit();
    QCOMPARE(LogParam::getDXCConsoleFontSize(), expected);
    for (const QByteArray &state : {LogParam::getDXCDXTableState(), LogParam::getDXCWCYTableState(),
                                    LogParam::getDXCWWVTableState(), LogParam::getDXCToAllTableState()})
        QVERIFY(!state.isEmpty());

    // A new panel restores every change and the font size.
    DxWidget restored;
    QCOMPARE(child<QTableView>(restored, QStringLiteral("wcyTable"))->horizontalHeader()->visualIndex(0), 2);
    QCOMPARE(child<QTableView>(restored, QStringLiteral("wwvTable"))->horizontalHeader()->sectionSize(1), 123);
    QVERIFY(child<QTableView>(restored, QStringLiteral("toAllTable"))->isColumnHidden(0));
    QCOMPARE(child<QTableView>(restored, QStringLiteral("dxTable"))->horizontalHeader()->logicalIndex(0), 1);
    QCOMPARE(child<QPlainTextEdit>(restored, QStringLiteral("log"))->font().pointSize(), expected);
}

// ---- Clear

void TestDxPanel::clearEmptiesOnlyShownPage_data()
{
    // Each row gives the page shown when Clear is triggered and the model it should empty.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("emptied");   // model object name; "" for none

    QTest::newRow("spots") << 0 << "dxTableModel";
    QTest::newRow("WCY") << 1 << "wcyTableModel";
    QTest::newRow("WWV") << 2 << "wwvTableModel";
    QTest::newRow("To All") << 3 << "toAllTableModel";
    QTest::newRow("console") << 4 << "";
    QTest::newRow("trend") << 5 << "";
}

void TestDxPanel::clearEmptiesOnlyShownPage()
{
    QFETCH(int, page);
    QFETCH(QString, emptied);

    DxWidget widget;
    // One entry in each of the four models, a line in the console and one trend cell, so any clear
    // shows.
    widget.processDxSpot(QStringLiteral("OK1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    WCYSpot wcy;
    wcy.time = QDateTime::currentDateTimeUtc();
    child<WCYTableModel>(widget, QStringLiteral("wcyTableModel"))->addEntry(wcy);
    WWVSpot wwv;
    wwv.time = wcy.time;
    child<WWVTableModel>(widget, QStringLiteral("wwvTableModel"))->addEntry(wwv);
    ToAllSpot toAll;
    toAll.time = wcy.time;
    toAll.message = QStringLiteral("hello");
    child<ToAllTableModel>(widget, QStringLiteral("toAllTableModel"))->addEntry(toAll);
    auto *console = child<QPlainTextEdit>(widget, QStringLiteral("log"));
    console->appendPlainText(QStringLiteral("DX de OK1XYZ: 14025.0 JA1ABC"));
    DxWidget::TrendData trend;
    // With EU stored as the trend continent, the EU data is what the table shows: 4 in the 20m row
    // and the AS column.
    trend[QStringLiteral("EU")][QStringLiteral("AS")][QStringLiteral("20m")] = 4;
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    widget.setDxTrend(trend);
    auto *trendTable = child<QTableWidget>(widget, QStringLiteral("trendTable"));
    const int asColumn = int(Data::getContinentList().indexOf(QStringLiteral("AS")));
    QCOMPARE(trendTable->item(5, asColumn)->text(), QStringLiteral("4"));

    // Clear empties only the model of the page shown. On the console and trend pages it empties
    // nothing, and the console text and the trend cell survive on every page.
    widget.viewModeChanged(page);
    child<QAction>(widget, QStringLiteral("actionClear"))->trigger();

    for (const char *name : {"dxTableModel", "wcyTableModel", "wwvTableModel", "toAllTableModel"}) {
        const QString modelName = QString::fromLatin1(name);
        QCOMPARE(child<QAbstractItemModel>(widget, modelName)->rowCount(), modelName == emptied ? 0 : 1);
    }
    QCOMPARE(console->toPlainText(), QStringLiteral("DX de OK1XYZ: 14025.0 JA1ABC"));
    QCOMPARE(trendTable->item(5, asColumn)->text(), QStringLiteral("4"));
}

QTEST_MAIN(TestDxPanel)

#include "tst_dxpanel.moc"
