// The awards dialog on a small log: what opening computes, how the form follows the award,
// the filter record, the rules page, a double click filtering the logbook, and a picture of
// the DXCC table.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <memory>

#include "awards/awardkinds.h"
#include "awardtestlog.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "data/qsofiltermanager.h"
#include "models/awardstablemodel.h"
#include "models/logbookmodel.h"
#include "ui/awardsdialog.h"
#include "ui/logbookwidget.h"

namespace {

// Log messages of this category that contain "WITH" are what statements() counts; the tests take
// each such message as one computation of an award table.
const QString statementCategory = QStringLiteral("tuvo.awards.bandtableaward.runtime");

// Stores a user filter named name with a single rule on the logbook's mode column (operator 0,
// value "CW"). It returns whether the filter manager reports the filter as stored. The tests later
// pick it by that name in userFilterComboBox.
bool saveFilter(const QString &name)
{
    QSOFilter filter;
    filter.filterName = name;
    filter.rules = {{LogbookModel::COLUMN_MODE, 0, QStringLiteral("CW")}};
    return QSOFilterManager::instance()->save(filter).stored;
}

// Every web address the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in the order the pages were asked for. rulesPage relies on that order to pair positions
    // 7 and 8 with the two POTA awards.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name "open" once the recorder is registered for
    // https. The name and the QUrl parameter must stay as they are.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// The database and the log recorder live for the whole run. Each test makes its own dialog through
// openDialog(), and cleanup() destroys it again.
class TestAwardsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opening();
    void opensOnTheStationsEntity_data();
    void opensOnTheStationsEntity();
    void formFollowsAward_data();
    void formFollowsAward();
    void showRowComesBackUnchecked();
    void filterRecord();
    void unreadableUserFilter();
    void rulesPage();
    void doubleClickFiltersLogbook();
    void doubleClickedCellShowsItsContacts_data();
    void doubleClickedCellShowsItsContacts();
    void greenAndOrangeCells();

private:
    // Finds a widget of the dialog by object name. When none is found, it prints a warning naming
    // the widget before returning null, so a renamed widget is easy to spot.
    template<typename T> T *child(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }
    // Makes a fresh dialog and waits until its window is exposed. Checks on isVisible() and on the
    // grabbed picture need a window that is really shown.
    void openDialog();
    // Chooses the own entity by its number.
    void chooseEntity(const QString &entity);
    // The page the stacked widget currently shows, cast to a table view. It is null when that page
    // is not a QTableView.
    QTableView *currentTable() const;
    // Counts table computations since the last m_log->clear(), which init() calls. That makes
    // every count start at zero in each test.
    int statements() const { return m_log->matching(statementCategory, QStringLiteral("WITH")).size(); }

    // Members are destroyed in reverse order of declaration. So m_dialog goes first and m_db last,
    // and the dialog never outlives the database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<AwardsDialog> m_dialog;
};

void TestAwardsDialog::initTestCase()
{
    // Created once for the whole run; init() refills its contents before each test.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Starts collecting log messages, which statements() and opensOnTheStationsEntity later
    // search.
    m_log = std::make_unique<LogRecorder>();
}

void TestAwardsDialog::init()
{
    // Each test starts from the contacts of log.sql, with only 40m, 20m and 2m enabled.
    QVERIFY(loadAwardSql(QStringLiteral("log.sql")));
    QVERIFY(enableTestBands());
    QSqlQuery clear;
    // A filter saved by one test must not show up in the user filter box of the next.
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM qso_filters")));
    m_log->clear();
}

void TestAwardsDialog::cleanup()
{
    // The dialog is destroyed while the database is still open, before the next init() reloads the
    // log.
    m_dialog.reset();
}

void TestAwardsDialog::openDialog()
{
    m_dialog = std::make_unique<AwardsDialog>();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestAwardsDialog::chooseEntity(const QString &entity)
{
    chooseOwnEntity(child<QComboBox>("myEntityComboBox"), entity);
    // chooseOwnEntity leaves the box unchanged when no row holds the entity. This comparison turns
    // that case into a failure.
    QCOMPARE(m_dialog->getSelectedEntity(), entity);
}

QTableView *TestAwardsDialog::currentTable() const
{
    return qobject_cast<QTableView *>(child<QStackedWidget>("stackedWidget")->currentWidget());
}

void TestAwardsDialog::opening()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Awards"));
    // Opening computes exactly one table: DXCC for the default entity.
    QCOMPARE(statements(), 1);
    // Only the current award's table has been built so far.
    QCOMPARE(child<QStackedWidget>("stackedWidget")->count(), 1);
    // There are 22 awards, the same count and order as the rows of formFollowsAward_data.
    QCOMPARE(child<QComboBox>("awardComboBox")->count(), 22);
    QCOMPARE(child<QComboBox>("awardComboBox")->currentText(), QStringLiteral("DXCC"));
    // Index 13 is "Gridsquare 6-Chars" in that order, and its item data holds the key "grid6".
    QCOMPARE(child<QComboBox>("awardComboBox")->itemData(13).toString(), QStringLiteral("grid6"));
    for (const char *name : {"lotwCheckBox", "eqslCheckBox", "paperCheckBox", "cwCheckBox", "phoneCheckBox", "digiCheckBox"})
        QVERIFY2(child<QCheckBox>(name)->isChecked(), name);
    QVERIFY(!child<QCheckBox>("notWorkedCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>("notConfirmedCheckBox")->isChecked());

    // Contacts without an own entity come first, with an empty text and entity.
    auto *entities = child<QComboBox>("myEntityComboBox");
    // The empty entry plus the two own entities of the log.
    QCOMPARE(entities->count(), 3);
    QCOMPARE(entities->currentIndex(), 0);
    QCOMPARE(entities->currentText(), QString());
    QCOMPARE(m_dialog->getSelectedEntity(), QString());
    // The callsigns used from an entity, in no particular order.
    const QString czech = entities->itemText(2);
    QVERIFY2(czech == QLatin1String("Czech Republic (OK1ABC, OK1XYZ)")
                 || czech == QLatin1String("Czech Republic (OK1XYZ, OK1ABC)"),
             qPrintable(czech));
    QCOMPARE(child<QComboBox>("userFilterComboBox")->currentText(), QStringLiteral("No User Filter"));
    QVERIFY(currentTable());
    // More than 4 rows are needed because the entity searches in the double-click tests start at
    // row 4.
    QVERIFY(currentTable()->model()->rowCount() > 4);

    // Every change recomputes the table once.
    chooseEntity(QStringLiteral("503"));
    // Choosing entity 503 adds one computation, and unchecking CW adds one more.
    QCOMPARE(statements(), 2);
    child<QCheckBox>("cwCheckBox")->setChecked(false);
    QCOMPARE(statements(), 3);
}

void TestAwardsDialog::opensOnTheStationsEntity_data()
{
    // An empty string is expected because the first row of the entity box is the empty one for
    // contacts with no own entity.
    stationEntityRows(QString());
}

void TestAwardsDialog::opensOnTheStationsEntity()
{
    QFETCH(int, profileEntity);
    QFETCH(QString, selected);

    // The guard removes the station profile even when a QCOMPARE returns early. Later tests then
    // open without a profile.
    const auto noStation = qScopeGuard([] { useStationOfEntity(0); });
    useStationOfEntity(profileEntity);
    openDialog();
    QCOMPARE(m_dialog->getSelectedEntity(), selected);
    // The table is computed once, for that entity.
    const QList<LogRecorder::Line> run = m_log->matching(statementCategory, QStringLiteral("WITH"));
    QCOMPARE(run.size(), 1);
    // Both spacings of the condition are accepted. The message is cut to 2000 characters for the
    // failure text.
    QVERIFY2(run.first().message.contains(QStringLiteral("my_dxcc = '%1'").arg(selected))
                 || run.first().message.contains(QStringLiteral("my_dxcc='%1'").arg(selected)),
             qPrintable(run.first().message.left(2000)));
}

void TestAwardsDialog::formFollowsAward_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("entityShown");
    QTest::addColumn<bool>("showRowShown");
    QTest::addColumn<bool>("rules");

    // Each entry gives the title, whether the own-entity input is shown, whether the
    // not-worked/not-confirmed row is shown, and whether a rules page exists. The list index is
    // used as the combo index, so the order must match the box.
    const QList<std::tuple<const char *, bool, bool, bool>> awards = {
        {"DXCC", true, true, true},
        {"ITU", true, true, true},
        {"WAC", true, true, true},
        {"WAZ", true, true, true},
        {"WAS", true, true, true},
        {"WPX", true, false, true},
        {"IOTA", true, false, true},
        {"POTA Hunter", false, false, true},
        {"POTA Activator", false, false, true},
        {"SOTA", false, false, true},
        {"WWFF", false, false, true},
        {"Gridsquare 2-Chars", true, false, false},
        {"Gridsquare 4-Chars", true, false, false},
        {"Gridsquare 6-Chars", true, false, false},
        {"US Counties", false, true, true},
        {"Russian Districts", false, true, true},
        {"Japanese Cities/Ku/Guns", false, true, true},
        {"NZ Counties", false, true, true},
        {"Spanish DMEs", false, true, true},
        {"Ukrainian Districts", false, true, false},
        {"WAIP", true, true, true},
        {"WAAC", true, true, true},
    };
    for (int i = 0; i < awards.size(); ++i) {
        const auto &[title, entity, show, rules] = awards.at(i);
        // The award title serves as the row tag.
        QTest::newRow(title) << i << QString::fromUtf8(title) << entity << show << rules;
    }
}

void TestAwardsDialog::formFollowsAward()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(bool, entityShown);
    QFETCH(bool, showRowShown);
    QFETCH(bool, rules);

    openDialog();
    chooseEntity(QStringLiteral("503"));
    // Both boxes are checked before switching, so the test can see which awards clear them.
    child<QCheckBox>("notWorkedCheckBox")->setChecked(true);
    child<QCheckBox>("notConfirmedCheckBox")->setChecked(true);
    const int before = statements();

    auto *awards = child<QComboBox>("awardComboBox");
    awards->setCurrentIndex(index);
    QCOMPARE(awards->currentText(), title);
    // Index 0 is DXCC, which is already current. Setting it again changes nothing and computes
    // nothing. Index 5 (WPX) gives before + 1.
    QCOMPARE(statements(), before + (index == 0 ? 0 : 1));
    QCOMPARE(child<QComboBox>("myEntityComboBox")->isVisible(), entityShown);
    QCOMPARE(child<QLabel>("myEntityLabel")->isVisible(), entityShown);
    QCOMPARE(child<QLabel>("notWorkedLabel")->isVisible(), showRowShown);
    QCOMPARE(child<QCheckBox>("notWorkedCheckBox")->isVisible(), showRowShown);
    QCOMPARE(child<QCheckBox>("notConfirmedCheckBox")->isVisible(), showRowShown);
    // A hidden row is unchecked; a shown one keeps its boxes.
    QCOMPARE(child<QCheckBox>("notWorkedCheckBox")->isChecked(), showRowShown);
    QCOMPARE(child<QCheckBox>("notConfirmedCheckBox")->isChecked(), showRowShown);
    // These parameters are what the award's query is built from. They must match the boxes as the
    // user sees them.
    const AwardFilterParams filter = m_dialog->buildFilterParams();
    QCOMPARE(filter.notWorked, showRowShown);
    QCOMPARE(filter.notConfirmed, showRowShown);
    // Filled also while the entity input is hidden.
    QCOMPARE(filter.myEntity, QStringLiteral("503"));

    auto *button = child<QPushButton>("rulesPushButton");
    QCOMPARE(button->isEnabled(), rules);
    QCOMPARE(button->toolTip(), m_dialog->currentAward()->getRulesUrl());
    QCOMPARE(button->toolTip().startsWith(QStringLiteral("https://")), rules);
    QVERIFY(currentTable());
    // Every award in the list must be a BandTableAward. The current table view shows that award's
    // own model directly.
    auto *award = dynamic_cast<BandTableAward *>(m_dialog->currentAward());
    QVERIFY(award);
    QCOMPARE(currentTable()->model(), static_cast<QAbstractItemModel *>(award->model()));
}

void TestAwardsDialog::showRowComesBackUnchecked()
{
    openDialog();
    auto *notWorked = child<QCheckBox>("notWorkedCheckBox");
    notWorked->setChecked(true);
    auto *awards = child<QComboBox>("awardComboBox");
    // WPX hides the row and unchecks it, so returning to DXCC shows the row again with both boxes
    // unchecked.
    awards->setCurrentIndex(5); // WPX
    awards->setCurrentIndex(0);
    QVERIFY(notWorked->isVisible());
    QVERIFY(!notWorked->isChecked());
    QVERIFY(!child<QCheckBox>("notConfirmedCheckBox")->isChecked());
    // Each award made its table once; going back reuses it.
    QCOMPARE(child<QStackedWidget>("stackedWidget")->count(), 2);
}

void TestAwardsDialog::filterRecord()
{
    // The filter is stored before the dialog opens, and it is selected later by its name.
    QVERIFY(saveFilter(QStringLiteral("CW only")));
    openDialog();
    AwardFilterParams filter = m_dialog->buildFilterParams();
    // By default the list starts with "1=2 " and then has one condition for each checked
    // confirmation kind. Unchecking LoTW further down drops " lotw_qsl_rcvd = 'Y' " and leaves
    // three entries.
    QCOMPARE(filter.confirmedConditions, (QStringList{"1=2 ", " eqsl_qsl_rcvd = 'Y' ", " lotw_qsl_rcvd = 'Y' ",
                                                       " qsl_rcvd = 'Y' "}));
    // 'NONE' stays in the list even when all three mode boxes are unchecked, as the second half of
    // this test shows.
    QCOMPARE(filter.modeGroups, (QStringList{"'NONE'", "'CW'", "'PHONE'", "'DIGITAL'"}));
    QVERIFY(filter.userFilter.isEmpty());
    QVERIFY(!filter.notWorked);
    QVERIFY(!filter.notConfirmed);

    child<QCheckBox>("lotwCheckBox")->setChecked(false);
    for (const char *name : {"cwCheckBox", "phoneCheckBox", "digiCheckBox"})
        child<QCheckBox>(name)->setChecked(false);
    child<QCheckBox>("notWorkedCheckBox")->setChecked(true);
    child<QCheckBox>("notConfirmedCheckBox")->setChecked(true);
    child<QComboBox>("userFilterComboBox")->setCurrentText(QStringLiteral("CW only"));
    filter = m_dialog->buildFilterParams();
    QCOMPARE(filter.confirmedConditions, (QStringList{"1=2 ", " eqsl_qsl_rcvd = 'Y' ", " qsl_rcvd = 'Y' "}));
    QCOMPARE(filter.modeGroups, (QStringList{"'NONE'"}));
    QVERIFY(filter.notWorked);
    QVERIFY(filter.notConfirmed);
    // A chosen user filter becomes "AND " followed by the manager's where clause for that name.
    // With "No User Filter" the string is empty.
    QCOMPARE(filter.userFilter, QStringLiteral("AND ") + QSOFilterManager::getWhereClause(QStringLiteral("CW only"), QString()));
    QVERIFY(filter.userFilter.contains(QStringLiteral("mode")));
}

void TestAwardsDialog::unreadableUserFilter()
{
    QVERIFY(saveFilter(QStringLiteral("CW only")));
    openDialog();
    chooseEntity(QStringLiteral("503"));
    child<QComboBox>("awardComboBox")->setCurrentIndex(5); // WPX: only what the log holds

    QSqlQuery rename;
    // With its operator table renamed, the stored filter can no longer be read. The guard renames
    // the table back even if a check fails.
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    const auto restore = qScopeGuard([] {
        QSqlQuery back;
        back.exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators"));
    });
    // Two warnings are expected, and each may use either wording.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot (prepare|read)")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot (prepare|read)")));
    child<QComboBox>("userFilterComboBox")->setCurrentText(QStringLiteral("CW only"));

    // The unreadable filter is turned into a condition that matches no contact. The table then
    // shows zero counts instead of failing with an SQL error.
    QCOMPARE(m_dialog->buildFilterParams().userFilter, QStringLiteral("AND (1 = 0)"));
    auto *model = qobject_cast<AwardsTableModel *>(currentTable()->model());
    QVERIFY2(!model->lastError().isValid(), qPrintable(model->lastError().text()));
    // WPX lists only what the log holds. Both rows count 0 in column 2 once the filter matches
    // nothing.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 2).data().toInt(), 0);
    QCOMPARE(model->index(1, 2).data().toInt(), 0);
}

void TestAwardsDialog::rulesPage()
{
    UrlRecorder recorder;
    // Pages go to the recorder instead of a browser, and the guard unregisters it even on failure.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
    openDialog();
    auto *awards = child<QComboBox>("awardComboBox");
    auto *button = child<QPushButton>("rulesPushButton");

    QStringList opened;
    // Enabled buttons are clicked. For the others, openRulesUrl() is called directly, to show that
    // it opens nothing.
    for (int index = 0; index < awards->count(); ++index) {
        awards->setCurrentIndex(index);
        if (button->isEnabled())
            button->click();
        else
            m_dialog->openRulesUrl(); // does nothing without a page
    }
    for (const QUrl &url : std::as_const(recorder.urls))
        opened << url.toString();
    // 22 awards minus the 4 without a page (three gridsquare awards and Ukrainian Districts) gives
    // 18.
    QCOMPARE(opened.size(), 18);
    QVERIFY(opened.contains(QStringLiteral("https://www.arrl.org/dxcc-rules")));
    // The two POTA awards share their sponsor's page; every other page is its own.
    QCOMPARE(opened.at(7), opened.at(8));
    // 18 pages with one pair shared gives 17 distinct addresses.
    QCOMPARE(QSet<QString>(opened.cbegin(), opened.cend()).size(), 17);

    // Passing no award disables the button and clears its tooltip.
    m_dialog->updateRulesButton(nullptr);
    QVERIFY(!button->isEnabled());
    QVERIFY(button->toolTip().isEmpty());
}

void TestAwardsDialog::doubleClickFiltersLogbook()
{
    LogbookWidget logbook;
    logbook.resize(1000, 400);
    logbook.show();
    auto *contacts = logbook.findChild<LogbookModel *>();
    QVERIFY(contacts);
    // All 10 contacts of log.sql are listed before any filtering. QTRY waits while the model
    // fills.
    QTRY_COMPARE(contacts->rowCount(), 10);

    openDialog();
    AwardsDialog *dialog = m_dialog.get();
    // Choosing a cell filters the logbook, and closing the dialog restores the logbook's filters.
    connect(dialog, &AwardsDialog::awardConditionSelected, &logbook, &LogbookWidget::filterCountryBand);
    connect(dialog, &QDialog::finished, &logbook, &LogbookWidget::restoreFilters);
    QSignalSpy selected(dialog, &AwardsDialog::awardConditionSelected);
    chooseEntity(QStringLiteral("503"));

    QTableView *view = currentTable();
    // Rows below 4 are skipped when looking for the entity's name in column 1.
    int row = 4;
    while (view->model()->index(row, 1).data().toString() != QLatin1String("United States"))
        ++row;
    // A summary row asks for nothing.
    // The view reports a double click only on the cell the press went to, as a mouse does.
    const auto doubleClick = [view](const QModelIndex &index) {
        const QPoint point = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    };
    // Row 1 must emit no signal.
    doubleClick(view->model()->index(1, 4));
    QCOMPARE(selected.count(), 0);

    const QModelIndex cell = view->model()->index(row, 4);
    // Scrolling first makes visualRect() lie inside the viewport, so the click reaches the cell.
    view->scrollTo(cell);
    doubleClick(cell);
    QCOMPARE(selected.count(), 1);
    // With 40m, 20m and 2m enabled, column 3 is 40m and column 4 is 20m. So the signal carries the
    // country, "20m" and the own-entity condition.
    QCOMPARE(selected.at(0), (QVariantList{"United States", "20m", "(my_dxcc='503')"}));
    // W1AW and K2A on 20m.
    QTRY_COMPARE(contacts->rowCount(), 2);

    // reject() emits finished(), and restoreFilters brings back all 10 contacts.
    m_dialog->reject();
    QTRY_COMPARE(contacts->rowCount(), 10);
}

void TestAwardsDialog::doubleClickedCellShowsItsContacts_data()
{
    QTest::addColumn<QString>("column");   // the clicked column's header; empty: the row's name
    QTest::addColumn<QString>("behind");   // the cell's contacts among those of the row
    QTest::addColumn<int>("count");

    QTest::newRow("20m") << "20m" << "band = '20m'" << 2;
    // The SAT and EME contacts are on 2m, so the 2m cell counts them along with the direct one: 3.
    QTest::newRow("2m, satellite and moon bounce contacts included") << "2m" << "band = '2m'" << 3;
    QTest::newRow("SAT") << "SAT" << "prop_mode = 'SAT'" << 1;
    QTest::newRow("EME") << "EME" << "prop_mode = 'EME'" << 1;
    QTest::newRow("whole row") << "" << "1 = 1" << 6;
}

// A double-clicked cell leaves in the logbook exactly the contacts the cell counts.
void TestAwardsDialog::doubleClickedCellShowsItsContacts()
{
    QFETCH(QString, column);
    QFETCH(QString, behind);
    QFETCH(int, count);

    // Three more US contacts on 2 m: one by satellite, one by moon bounce, one direct.
    QSqlQuery insert;
    // All three have dxcc 291 and my_dxcc 503, so they add to the United States row of entity 503.
    QVERIFY(insert.exec(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, band, mode, prop_mode, dxcc, my_dxcc, my_country_intl, "
        "station_callsign, cont) VALUES "
        "('W5SAT', '2024-02-01T10:00:00', '2m', 'FM', 'SAT', 291, 503, 'Czech Republic', 'OK1XYZ', 'NA'),"
        "('K1EME', '2024-02-02T10:00:00', '2m', 'CW', 'EME', 291, 503, 'Czech Republic', 'OK1XYZ', 'NA'),"
        "('N2TER', '2024-02-03T10:00:00', '2m', 'SSB', NULL, 291, 503, 'Czech Republic', 'OK1XYZ', 'NA')")));
    QList<qlonglong> expected;
    QSqlQuery query;
    // The ids the cell should show are selected by the row's entities plus the behind condition,
    // in id order.
    QVERIFY(query.exec(QStringLiteral("SELECT id FROM contacts WHERE dxcc = 291 AND my_dxcc = 503 AND (%1) ORDER BY id")
                           .arg(behind)));
    while (query.next())
        expected << query.value(0).toLongLong();
    // Checks the test data itself before any clicking.
    QCOMPARE(expected.size(), count);

    LogbookWidget logbook;
    logbook.resize(1000, 400);
    logbook.show();
    auto *contacts = logbook.findChild<LogbookModel *>();
    QVERIFY(contacts);
    // 10 contacts from log.sql plus the 3 inserted gives 13.
    QTRY_COMPARE(contacts->rowCount(), 13);

    openDialog();
    connect(m_dialog.get(), &AwardsDialog::awardConditionSelected, &logbook, &LogbookWidget::filterCountryBand);
    chooseEntity(QStringLiteral("503"));
    QTableView *view = currentTable();
    int row = 4;
    while (row < view->model()->rowCount() && view->model()->index(row, 1).data().toString() != QLatin1String("United States"))
        ++row;
    QVERIFY(row < view->model()->rowCount());
    // Column 1 holds the row's name. Band headers are searched from column 3 on.
    int clicked = 1;
    if (!column.isEmpty()) {
        clicked = 3;
        while (clicked < view->model()->columnCount()
               && view->model()->headerData(clicked, Qt::Horizontal).toString() != column)
            ++clicked;
        QVERIFY2(clicked < view->model()->columnCount(), qPrintable(column));
    }
    const QModelIndex cell = view->model()->index(row, clicked);
    view->scrollTo(cell);
    const QPoint point = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);

    // Reads the id column with EditRole and sorts it, so it can be compared with the ORDER BY id
    // list.
    const auto shown = [contacts] {
        QList<qlonglong> ids;
        for (int r = 0; r < contacts->rowCount(); ++r)
            ids << contacts->index(r, LogbookModel::COLUMN_ID).data(Qt::EditRole).toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Retries while the event loop runs, so a filter the logbook applies later is still seen.
    QTRY_COMPARE(shown(), expected);
}

void TestAwardsDialog::greenAndOrangeCells()
{
    Screenshot shot(QStringLiteral("awards-dxcc.png"), Screenshot::Keep::Always);
    openDialog();
    chooseEntity(QStringLiteral("503"));
    // Converting to RGB32 lets pixels be compared exactly with qRgb values.
    const QImage image = m_dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.save(image));

    int green = 0;
    int orange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only exact pure green (0,255,0) and orange (255,165,0) pixels are counted.
            green += pixel == qRgb(0, 255, 0);
            orange += pixel == qRgb(255, 165, 0);
        }
    }
    // More than 100 pixels of each colour means at least part of a cell of each colour was drawn.
    QVERIFY2(green > 100, qPrintable(QString::number(green)));
    QVERIFY2(orange > 100, qPrintable(QString::number(orange)));
}

QTEST_MAIN(TestAwardsDialog)
#include "tst_awardsdialog.moc"
