// The statistics window on a real database file: the charts as the chart view holds them, the
// filters as the selected contacts show them, its life while hidden and shown, and the map views
// through the statements the map page's controller records.

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPieSeries>
#include <QPieSlice>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QValueAxis>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/loglocale.h"
#include "data/gridsquare.h"
#include "ui/statisticswidget.h"

using FormTestSetup::exec;

namespace {

// Category of the statements the statistics widget records. statementCount counts the queries
// among them; filters and hiddenWindowQueriesNothing search them for text.
const QString kStatements = QStringLiteral("tuvo.ui.statisticswidget.runtime");
// Category under which the map page's controller records the JavaScript it runs. lastCall,
// callCount and the map tests read the map's drawing from these lines.
const QString kMapCalls = QStringLiteral("tuvo.ui.mappagecontroller.function.parameters");

// A bar chart as the chart view holds it: its title, the labels of its horizontal category axis,
// and the values of the first bar set of each bar series.
struct Bars
{
    QString title;
    QStringList categories;
    QList<int> values;
};

// One contact with the given columns; every other column stays NULL.
bool addContact(const QVariantMap &columns)
{
    // The row starts with fixed start and end times; insert() below replaces them when the given
    // columns name the same keys.
    QVariantMap row{{QStringLiteral("start_time"), QStringLiteral("2021-06-01T10:00:00")},
                    {QStringLiteral("end_time"), QStringLiteral("2021-06-01T10:01:00")}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    // QVariantMap keeps its keys sorted, and all three loops walk the same map, so names, question
    // marks and bound values line up. For example, {callsign, mode} plus the two times gives
    // "INSERT INTO contacts (callsign,end_time,mode,start_time) VALUES (?,?,?,?)".
    QStringList names;
    QStringList marks;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
    }
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')));
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        query.addBindValue(it.value());
    // The driver's error text goes to the warning log, so a failed QVERIFY(addContact(...)) shows
    // its reason.
    if (!query.exec()) {
        qWarning("%s", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// The arguments of the last recorded call of the page function, as one JSON array.
QJsonArray lastCall(const LogRecorder &log, const QString &function)
{
    // Only lines that contain the function name followed by "(" count, so "drawPointsBusy" does
    // not pick up "drawPointsAndShortPathsBusy(".
    const QList<LogRecorder::Line> lines = log.matching(kMapCalls, function + QLatin1Char('('));
    if (lines.isEmpty())
        return {};
    QString message = lines.last().message;
    // The message is taken to start with the name and "("; both are cut off, then the trailing
    // ");". For example, "drawPointsBusy([],\"\");" becomes "[],\"\"" and parses as the array [[],
    // ""]. A missing call or text that does not parse as JSON gives an empty array.
    message = message.mid(function.size() + 1);
    message.chop(2);   // ");"
    return QJsonDocument::fromJson(QStringLiteral("[%1]").arg(message).toUtf8()).array();
}

int callCount(const LogRecorder &log, const QString &start)
{
    // Counts every recorded map call that matches the text, not only the last one.
    return int(log.matching(kMapCalls, start).size());
}

int statementCount(const LogRecorder &log)
{
    int count = 0;
    // Only queries count: lines containing SELECT or starting with WITH. Other lines of the
    // category, such as the "Cannot read the user filter" message, are left out.
    for (const LogRecorder::Line &line : log.matching(kStatements))
        count += (line.message.contains(QLatin1String("SELECT")) || line.message.startsWith(QLatin1String("WITH"))) ? 1 : 0;
    return count;
}

} // namespace

// One widget, shown once in initTestCase, serves every test, and init puts its filters back to
// "All". The chart tests rely on the five contacts of loadBaseLog. The map-view tests, declared
// after them and run in that order, empty the contacts table and add their own.
class TestStatisticsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void firstShowingDrawsYears();
    void barCharts_data();
    void barCharts();
    void countAxisHasWholeNumberTicks_data();
    void countAxisHasWholeNumberTicks();
    void distanceInMiles();
    void bigGridsquaresIgnoreFilters();
    void percents_data();
    void percents();
    void filters_data();
    void filters();
    void hiddenWindowQueriesNothing();
    void confirmationBoxesOnlyForTheMap();
    void barChartScreenshot();
    void categoriesShownAsText_data();
    void categoriesShownAsText();

    void homePointsAndPan();
    void mapKeyCache();
    void manyPointsAsk_data();
    void manyPointsAsk();
    void pathsAcrossTheDateLine_data();
    void pathsAcrossTheDateLine();
    void gridConfirmedInAnyContact();
    void farthestContacts();
    void themeReachesThePage();

private:
    // Looks a child up by object name. It returns null when none matches, and the tests use the
    // result without checking it.
    template<typename T>
    T *child(const char *name) const
    {
        return m_widget->findChild<T *>(QString::fromLatin1(name));
    }
    // Reads the chart currently shown by graphView; it draws nothing itself, so callers choose a
    // chart first.
    Bars bars() const;
    void resetFilters();
    void choose(int mainIndex, int subIndex);
    void select(const char *combo, const QString &text);
    // The map view of the sub-type drawn afresh, with only its own calls recorded.
    void showMapView(int subIndex);
    // Sets both dates, then turns the range on.
    void setRange(const QDateTime &start, const QDateTime &end);
    // Changes the chart to "Mode" as a side effect.
    int selectedContacts();
    bool loadBaseLog();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    // cleanupTestCase resets these in reverse order of creation: the widget goes before the
    // recorder and the database it was built on.
    std::unique_ptr<StatisticsWidget> m_widget;
};

void TestStatisticsWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    // Metric format, so that distances are in km, as the "Histogram Distance [km]" expectations
    // need; tests that switch to miles switch back before returning.
    LogLocale().setUseMetricFormat(true);
    // The base log is loaded before the widget is made, so the first showing already sees the five
    // contacts.
    QVERIFY(loadBaseLog());

    // Shown here, so that each test function runs on its own too; the first showing's work is
    // what firstShowingDrawsYears looks at.
    m_widget = std::make_unique<StatisticsWidget>();
    // A fixed size, so that chart layout and the screenshots do not depend on the platform's
    // default window size.
    m_widget->resize(1058, 730);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void TestStatisticsWidget::cleanupTestCase()
{
    m_widget.reset();
    m_log.reset();
    m_db.reset();
}

void TestStatisticsWidget::init()
{
    // resetFilters may itself trigger refreshes; the recorder is cleared after it, so each test
    // counts only its own statements and calls.
    resetFilters();
    m_log->clear();
}

// Five contacts that tell every chart and filter apart.
bool TestStatisticsWidget::loadBaseLog()
{
    // The apostrophe in this antenna name is what the filters test expects to see doubled inside
    // the SQL condition.
    const QString dipole = QStringLiteral("40' dipole");
    // The chain stops at the first failing step. The disabled band row with an empty name at
    // 900000 puts the empty band last in frequency order. Entity 9999 is deleted so that its
    // contact shows as a bare number. Filter "cw" gets one rule that, as the filters test shows,
    // selects the two CW contacts. The five contacts fall in 2019 (two) and 2021 (three) and
    // differ in band, mode, continent, grid, station, rig, antenna, distance and confirmation.
    return exec(QStringLiteral("DELETE FROM contacts"))
           && exec(QStringLiteral("INSERT OR REPLACE INTO bands (name, start_freq, end_freq, enabled) VALUES ('', 900000, 900001, 0)"))
           && exec(QStringLiteral("INSERT OR REPLACE INTO dxcc_entities_clublog (id, name, deleted) VALUES (230, 'FEDERAL REPUBLIC OF GERMANY', 0), "
                                  "(291, 'UNITED STATES OF AMERICA', 0), (339, 'JAPAN', 0), (150, 'AUSTRALIA', 0)"))
           && exec(QStringLiteral("DELETE FROM dxcc_entities_clublog WHERE id = 9999"))
           && exec(QStringLiteral("INSERT OR REPLACE INTO qso_filters (filter_name, matching_type) VALUES ('cw', 0)"))
           && exec(QStringLiteral("DELETE FROM qso_filter_rules WHERE filter_name = 'cw'"))
           && exec(QStringLiteral("INSERT INTO qso_filter_rules (filter_name, table_field_index, operator_id, value) VALUES ('cw', 8, 0, 'CW')"))
           && addContact({{"callsign", "DL1AA"}, {"start_time", "2019-03-03T10:15:00"}, {"band", "20m"}, {"mode", "CW"},
                          {"cont", "EU"}, {"dxcc", 230}, {"gridsquare", "JO62"}, {"my_gridsquare", "JO70FD"},
                          {"station_callsign", "OK1ABC"}, {"my_rig", "IC-7300"}, {"my_antenna", dipole},
                          {"distance", 300}, {"lotw_qsl_rcvd", "Y"}})
           && addContact({{"callsign", "W1AW"}, {"start_time", "2021-07-14T23:05:00"}, {"band", "40m"}, {"mode", "SSB"},
                          {"cont", "NA"}, {"prop_mode", "F2"}, {"dxcc", 291}, {"gridsquare", "FN31"},
                          {"my_gridsquare", "JO70FD"}, {"station_callsign", "OK1ABC"}, {"my_rig", "IC-7300"},
                          {"my_antenna", "Yagi"}, {"distance", 6500}})
           && addContact({{"callsign", "JA1XYZ"}, {"start_time", "2021-12-25T00:30:00"}, {"band", "10m"},
                          {"prop_mode", "SAT"}, {"dxcc", 339}, {"gridsquare", "PM95"}, {"my_gridsquare", "JO70FD"},
                          {"station_callsign", "OK1ABC"}, {"distance", 8900}, {"qsl_rcvd", "Y"}})
           && addContact({{"callsign", "ZZ9ZZ"}, {"start_time", "2021-01-01T12:00:00"}, {"mode", "FT8"}, {"cont", "AF"},
                          {"dxcc", 9999}, {"station_callsign", ""}, {"my_rig", ""}, {"eqsl_qsl_rcvd", "Y"}})
           && addContact({{"callsign", "VK2AB"}, {"start_time", "2019-03-05T08:00:00"}, {"band", ""}, {"mode", "CW"},
                          {"cont", "OC"}, {"dxcc", 150}, {"gridsquare", "QF56"}, {"my_gridsquare", "JN79"},
                          {"station_callsign", "OK1ABC/P"}, {"my_rig", "IC-7300"}, {"distance", 16000},
                          {"qsl_rcvd", "Y"}});
}

Bars TestStatisticsWidget::bars() const
{
    Bars result;
    QChart *chart = child<QChartView>("graphView")->chart();
    // With no chart set, the result stays empty: an empty title, no categories and no values.
    if (!chart)
        return result;
    result.title = chart->title();
    for (QAbstractSeries *series : chart->series()) {
        auto *barSeries = qobject_cast<QBarSeries *>(series);
        if (!barSeries || barSeries->barSets().isEmpty())
            continue;
        const QBarSet *set = barSeries->barSets().first();
        // Values are truncated to int, which holds for these whole-number counts.
        for (int i = 0; i < set->count(); ++i)
            result.values << int(set->at(i));
    }
    // When several category axes exist, the last one's labels are kept.
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            result.categories = categories->categories();
    return result;
}

void TestStatisticsWidget::resetFilters()
{
    // Index 0 is "All", or "No User Filter" for the user filter list.
    for (const char *name : {"myCallCombo", "myGridCombo", "myRigCombo", "myAntennaCombo", "bandCombo", "userFilterCombo"})
        child<QComboBox>(name)->setCurrentIndex(0);
    child<QCheckBox>("useDateRangeCheckBox")->setChecked(false);
    for (const char *name : {"lotwCheckBox", "eqslCheckBox", "paperCheckBox"})
        child<QCheckBox>(name)->setChecked(false);
}

void TestStatisticsWidget::choose(int mainIndex, int subIndex)
{
    child<QComboBox>("statTypeMainCombo")->setCurrentIndex(mainIndex);
    auto *sub = child<QComboBox>("statTypeSecCombo");
    // Setting the sub list to the index it already holds emits no change signal, so refreshGraph
    // is called directly; this way every call draws the chart afresh.
    if (sub->currentIndex() != subIndex)
        sub->setCurrentIndex(subIndex);
    else
        m_widget->refreshGraph();
}

void TestStatisticsWidget::showMapView(int subIndex)
{
    // Leaving the map through a chart and refreshing the whole log is needed because returning to
    // a map view with unchanged inputs only re-measures the map, as mapKeyCache shows. Clearing
    // the recorder after that leaves only the map view's own drawing recorded.
    choose(0, 0);
    m_widget->refreshWidget();
    m_log->clear();
    choose(4, subIndex);
}

// The first entry after "All" with the text (an empty text: the first empty entry).
void TestStatisticsWidget::select(const char *name, const QString &text)
{
    auto *combo = child<QComboBox>(name);
    // The search starts at row 1 to skip "All". An empty text picks the first empty entry: in the
    // rig list that is the NULL entry, ahead of the '' one.
    for (int row = 1; row < combo->count(); ++row) {
        if (combo->itemText(row) == text) {
            combo->setCurrentIndex(row);
            return;
        }
    }
    // The failure names the list and the text that was looked for.
    QFAIL(qPrintable(QStringLiteral("%1 has no entry \"%2\"").arg(QString::fromLatin1(name), text)));
}

void TestStatisticsWidget::setRange(const QDateTime &start, const QDateTime &end)
{
    child<QDateTimeEdit>("startDateEdit")->setDateTime(start);
    child<QDateTimeEdit>("endDateEdit")->setDateTime(end);
    child<QCheckBox>("useDateRangeCheckBox")->setChecked(true);
}

// The contacts the filters select, counted by the "Mode" chart.
int TestStatisticsWidget::selectedContacts()
{
    // Every contact lands in exactly one mode bar; one without a mode goes under "Not specified".
    // So the bars add up to the selected contacts: 1 + 2 + 1 + 1 = 5 on the base log.
    choose(0, 4);
    int sum = 0;
    for (int value : bars().values)
        sum += value;
    return sum;
}

void TestStatisticsWidget::firstShowingDrawsYears()
{
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>("statTypeMainCombo")->currentText(), QStringLiteral("QSOs per"));
    QCOMPARE(child<QComboBox>("statTypeSecCombo")->currentText(), QStringLiteral("Year"));
    const Bars year = bars();
    QCOMPARE(year.title, QStringLiteral("QSOs per Year"));
    QStringList years;
    QList<int> counts;
    // The categories run from the first year in the log (2019) to the current year, and the
    // expected lists are built to match. Only 2019 (DL1AA, VK2AB) and 2021 (three contacts) are
    // non-zero.
    for (int y = 2019; y <= QDate::currentDate().year(); ++y) {
        years << QString::number(y);
        counts << (y == 2019 ? 2 : y == 2021 ? 3 : 0);
    }
    QCOMPARE(year.categories, years);
    QCOMPARE(year.values, counts);

    // Every list filled, NULL as an empty entry, bands of the band table in frequency order.
    QCOMPARE(child<QComboBox>("bandCombo")->model()->rowCount(), 5);
    QStringList bands;
    for (int row = 0; row < child<QComboBox>("bandCombo")->count(); ++row)
        bands << child<QComboBox>("bandCombo")->itemText(row);
    QCOMPARE(bands, (QStringList{"All", "40m", "20m", "10m", ""}));
    QCOMPARE(child<QComboBox>("myRigCombo")->count(), 4);   // All, NULL, '', IC-7300
    QCOMPARE(child<QComboBox>("userFilterCombo")->itemText(0), QStringLiteral("No User Filter"));
    QCOMPARE(child<QComboBox>("userFilterCombo")->itemText(1), QStringLiteral("cw"));
}

void TestStatisticsWidget::barCharts_data()
{
    QTest::addColumn<int>("mainIndex");
    QTest::addColumn<int>("subIndex");
    QTest::addColumn<bool>("range");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("anyOrder");   // ties in the count leave the order open

    QStringList hours;
    // One contact each at 10:15, 23:05, 00:30, 12:00 and 08:00 gives a count of 1 in hours 10, 23,
    // 0, 12 and 8.
    QList<int> hourCounts(24, 0);
    for (int h = 0; h < 24; ++h)
        hours << QString::number(h);
    hourCounts[10] = hourCounts[23] = hourCounts[0] = hourCounts[12] = hourCounts[8] = 1;

    // Only this row turns the date range on; the range limits the years to 2019–2021, with 2020
    // drawn as zero.
    QTest::newRow("year 2019 to 2021") << 0 << 0 << true << "QSOs per Year" << QStringList{"2019", "2020", "2021"}
                                       << QList<int>{2, 0, 3} << false;
    // January ZZ9ZZ, March DL1AA and VK2AB, July W1AW, December JA1XYZ.
    QTest::newRow("month") << 0 << 1 << false << "QSOs per Month"
                           << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}
                           << QList<int>{1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1} << false;
    // 2019-03-03 is a Sunday, 2019-03-05 a Tuesday, 2021-07-14 a Wednesday, 2021-01-01 a Friday
    // and 2021-12-25 a Saturday, which gives 1,0,1,1,0,1,1.
    QTest::newRow("day in week") << 0 << 2 << false << "QSOs per Day in Week"
                                 << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}
                                 << QList<int>{1, 0, 1, 1, 0, 1, 1} << false;
    QTest::newRow("hour") << 0 << 3 << false << "QSOs per Hour" << hours << hourCounts << false;
    // JA1XYZ has no mode and is counted under "Not specified".
    QTest::newRow("mode") << 0 << 4 << false << "QSOs per Mode" << QStringList{"Not specified", "CW", "FT8", "SSB"}
                          << QList<int>{1, 2, 1, 1} << false;
    // NULL (ZZ9ZZ) is "Not specified"; the empty band of VK2AB keeps its own bar, last in
    // frequency order through the band row added in loadBaseLog.
    QTest::newRow("band in frequency order") << 0 << 5 << false << "QSOs per Band"
                                             << QStringList{"Not specified", "40m", "20m", "10m", ""}
                                             << QList<int>{1, 1, 1, 1, 1} << false;
    QTest::newRow("continent") << 0 << 6 << false << "QSOs per Continent"
                               << QStringList{"Not specified", "AF", "EU", "NA", "OC"} << QList<int>{1, 1, 1, 1, 1}
                               << false;
    // Three contacts have no propagation mode.
    QTest::newRow("propagation") << 0 << 7 << false << "QSOs per Propagation Mode"
                                 << QStringList{"Not specified", "F2", "SAT"} << QList<int>{3, 1, 1} << false;
    // Entity 9999 has no row, so its number is the label. All five are tied at 1, so anyOrder
    // sorts the categories before comparing; the values need no sort because they are all equal.
    QTest::newRow("top countries, a missing entity as its number")
        << 2 << 0 << false << "Top 10 Countries"
        << QStringList{"9999", "AUSTRALIA", "FEDERAL REPUBLIC OF GERMANY", "JAPAN", "UNITED STATES OF AMERICA"}
        << QList<int>{1, 1, 1, 1, 1} << true;
    // ZZ9ZZ has no distance and is not drawn. 300 falls in the bin labelled 0, and 8900 in the one
    // labelled 8500.
    QTest::newRow("distance in km") << 3 << 0 << false << "Histogram Distance [km]"
                                    << QStringList{"0", "6500", "8500", "16000"} << QList<int>{1, 1, 1, 1} << false;
}

void TestStatisticsWidget::barCharts()
{
    QFETCH(int, mainIndex);
    QFETCH(int, subIndex);
    QFETCH(bool, range);
    QFETCH(QString, title);
    QFETCH(QStringList, categories);
    QFETCH(QList<int>, values);
    QFETCH(bool, anyOrder);

    if (range)
        setRange(QDateTime(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2021, 12, 31), QTime(23, 59), Qt::UTC));
    choose(mainIndex, subIndex);
    Bars chart = bars();
    // Page 0 of the stacked widget holds the chart; page 1 holds the map, as homePointsAndPan
    // shows.
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
    QCOMPARE(chart.title, title);
    if (anyOrder)
        chart.categories.sort();
    QCOMPARE(chart.categories, categories);
    QCOMPARE(chart.values, values);
}

void TestStatisticsWidget::countAxisHasWholeNumberTicks_data()
{
    QTest::addColumn<int>("count");   // contacts in the one hour drawn
    QTest::addColumn<int>("step");    // between two ticks

    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("9") << 9 << 1;
    // With 10 contacts the step is 2: ticks 0, 2, …, 10, six in all.
    QTest::newRow("10") << 10 << 2;
    QTest::newRow("11") << 11 << 2;
    QTest::newRow("18") << 18 << 2;
    // With 19 contacts the step is 5: the axis runs to 20 in five ticks.
    QTest::newRow("19") << 19 << 5;
    QTest::newRow("37") << 37 << 5;
    QTest::newRow("46") << 46 << 10;
    QTest::newRow("101") << 101 << 20;
}

// The count axis labels each tick with a whole number, none twice, and reaches the highest bar.
void TestStatisticsWidget::countAxisHasWholeNumberTicks()
{
    QFETCH(int, count);
    QFETCH(int, step);

    // The guard removes the AXIS contacts even when a check below returns early, so the base log
    // stays as the later tests expect.
    const auto removeAgain = qScopeGuard([] { exec(QStringLiteral("DELETE FROM contacts WHERE callsign LIKE 'AXIS%'")); });
    // The recursive query makes count contacts, all at 05:00 on a day in 2031, far from every
    // base-log date.
    QVERIFY(exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO contacts (callsign, start_time, end_time, band, mode) "
                                "SELECT 'AXIS' || i, '2031-02-03T05:00:00', '2031-02-03T05:01:00', '20m', 'CW' FROM n")
                     .arg(count)));
    // The range covers only that day, so no base-log contact adds to any bar.
    setRange(QDateTime(QDate(2031, 2, 3), QTime(0, 0), Qt::UTC), QDateTime(QDate(2031, 2, 3), QTime(23, 59), Qt::UTC));
    choose(0, 3);
    // Hour chart; the bar at index 5 (05:00) holds every inserted contact.
    QCOMPARE(bars().values.value(5), count);

    QChart *chart = child<QChartView>("graphView")->chart();
    const QList<QAbstractAxis *> axes = chart->axes(Qt::Vertical);
    QCOMPARE(axes.size(), 1);
    auto *axis = qobject_cast<QValueAxis *>(axes.first());
    QVERIFY(axis);
    QCOMPARE(axis->min(), 0.0);
    QVERIFY2(axis->max() >= count, qPrintable(QString::number(axis->max())));
    QVERIFY(axis->tickCount() >= 2 && axis->tickCount() <= 11);
    // The step as shown is the span divided by the gaps between ticks. For 37 contacts the axis
    // runs 0 to 40 in 9 ticks: 40 / 8 = 5.
    const double shownStep = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    QCOMPARE(shownStep, double(step));
    // The highest tick is the first one at or above the highest bar.
    QVERIFY(axis->max() - step < count);
    // "%d" makes every tick label a whole number.
    QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
}

void TestStatisticsWidget::distanceInMiles()
{
    // Miles apply only while the chart is drawn, and bars() reads the finished chart. choose(0, 0)
    // comes first so that moving to the distance chart is a change of type that draws it afresh.
    LogLocale().setUseMetricFormat(false);
    choose(0, 0);
    choose(3, 0);
    LogLocale().setUseMetricFormat(true);
    const Bars chart = bars();
    QCOMPARE(chart.title, QStringLiteral("Histogram Distance [miles]"));
    // With 500-mile bins, 300 km ≈ 186 mi falls in 0, 6500 km ≈ 4039 in 4000, 8900 km ≈ 5530 in
    // 5500, and 16000 km ≈ 9942 in 9500.
    QCOMPARE(chart.categories, (QStringList{"0", "4000", "5500", "9500"}));
    QCOMPARE(chart.values, (QList<int>{1, 1, 1, 1}));
    choose(0, 0);   // the unit of the sub-type follows the setting again
}

void TestStatisticsWidget::bigGridsquaresIgnoreFilters()
{
    // The four contacts with a gridsquare give one bar each; ZZ9ZZ, which has none, is absent.
    choose(2, 1);
    const Bars whole = bars();
    QCOMPARE(whole.categories.size(), 4);
    QCOMPARE(whole.values, (QList<int>{1, 1, 1, 1}));

    select("myRigCombo", QStringLiteral("IC-7300"));
    QCOMPARE(bars().categories, whole.categories);
    // The range holds no contact at all, yet the bars stay the same: this chart ignores the
    // filters.
    setRange(QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2022, 2, 1), QTime(0, 0), Qt::UTC));
    QCOMPARE(bars().values, whole.values);
    select("userFilterCombo", QStringLiteral("cw"));
    select("bandCombo", QStringLiteral("20m"));
    QCOMPARE(bars().categories, whole.categories);
    QCOMPARE(bars().values, whole.values);
}

void TestStatisticsWidget::percents_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("values");

    const QDateTime from(QDate(2019, 1, 1), QTime(0, 0), Qt::UTC);
    // Four contacts lie in the range: DL1AA (LoTW), ZZ9ZZ (eQSL) and VK2AB (paper) are confirmed
    // and W1AW is not, so 3 of 4 is 75%.
    QTest::newRow("3 of 4") << from << QDateTime(QDate(2021, 10, 1), QTime(0, 0), Qt::UTC) << ""
                            << QStringList{"Confirmed 75%", "Not Confirmed 25%"} << QList<int>{75, 25};
    // OK1ABC has DL1AA, W1AW and JA1XYZ, two of them confirmed; 2 of 3 is shown rounded as 67% and
    // 33%.
    QTest::newRow("2 of 3") << QDateTime() << QDateTime() << "OK1ABC"
                            << QStringList{"Confirmed 67%", "Not Confirmed 33%"} << QList<int>{67, 33};
    // An empty selection still draws both slices, at 0% and 100%.
    QTest::newRow("no contacts") << QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC)
                                 << QDateTime(QDate(2022, 12, 31), QTime(0, 0), Qt::UTC) << ""
                                 << QStringList{"Confirmed 0%", "Not Confirmed 100%"} << QList<int>{0, 100};
}

void TestStatisticsWidget::percents()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, station);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, values);

    // An invalid start means no date range; an empty station leaves the station list at "All".
    if (start.isValid())
        setRange(start, end);
    if (!station.isEmpty())
        select("myCallCombo", station);
    choose(1, 0);

    QChart *chart = child<QChartView>("graphView")->chart();
    QCOMPARE(chart->series().size(), 1);
    auto *pie = qobject_cast<QPieSeries *>(chart->series().first());
    QVERIFY(pie);
    QStringList shownLabels;
    QList<int> shownValues;
    for (QPieSlice *slice : pie->slices()) {
        shownLabels << slice->label();
        shownValues << int(slice->value());
        // Every slice's label must be visible, the 0% one included.
        QVERIFY(slice->isLabelVisible());
    }
    QCOMPARE(shownLabels, labels);
    QCOMPARE(shownValues, values);
}

void TestStatisticsWidget::filters_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("contacts");
    QTest::addColumn<QString>("condition");   // in the statement; "!" first: must not be in it

    // With no filter the condition is the neutral " 1 = 1 ".
    QTest::newRow("none") << "" << "" << 5 << " 1 = 1 ";
    QTest::newRow("my callsign") << "myCallCombo" << "OK1ABC" << 3 << " (station_callsign = 'OK1ABC') ";
    // An empty condition is contained in any text, so this row checks only the count.
    QTest::newRow("my callsign, portable") << "myCallCombo" << "OK1ABC/P" << 1 << "";
    // ZZ9ZZ stores an empty station_callsign, which matches '' and not NULL.
    QTest::newRow("my callsign empty: compared with ''") << "myCallCombo" << "" << 1 << " (station_callsign = '') ";
    QTest::newRow("my grid") << "myGridCombo" << "JO70FD" << 3 << " (my_gridsquare = 'JO70FD') ";
    QTest::newRow("my grid empty: NULL") << "myGridCombo" << "" << 1 << " (my_gridsquare is NULL) ";
    QTest::newRow("my rig") << "myRigCombo" << "IC-7300" << 3 << " (my_rig = 'IC-7300') ";
    // JA1XYZ has no rig and matches; ZZ9ZZ's '' rig does not.
    QTest::newRow("my rig empty: NULL only") << "myRigCombo" << "" << 1 << " (my_rig is NULL) ";
    // The apostrophe appears doubled in the statement, so the name stays one SQL string.
    QTest::newRow("antenna with an apostrophe") << "myAntennaCombo" << "40' dipole" << 1 << "(my_antenna = '40'' dipole')";
    QTest::newRow("antenna") << "myAntennaCombo" << "Yagi" << 1 << "";
    // JA1XYZ, ZZ9ZZ and VK2AB have no antenna.
    QTest::newRow("antenna empty: NULL") << "myAntennaCombo" << "" << 3 << " (my_antenna is NULL) ";
    QTest::newRow("band") << "bandCombo" << "20m" << 1 << " (band = '20m') ";
    // The leading "!" makes this row check that no band condition appears at all; all five
    // contacts stay selected.
    QTest::newRow("band empty: no condition") << "bandCombo" << "" << 5 << "!band =";
    QTest::newRow("date range") << "range" << "" << 3
                                << " (datetime(start_time) BETWEEN datetime('2021-01-01 00:00:00') AND datetime('2021-12-31 23:59:00') ) ";
    // The rule of filter "cw" selects the two CW contacts, DL1AA and VK2AB.
    QTest::newRow("user filter") << "userFilterCombo" << "cw" << 2 << "mode = ('CW')";
    // When the rules cannot be read, the statement selects nothing.
    QTest::newRow("user filter unreadable: nothing") << "unreadable" << "cw" << 0 << "(1 = 0)";
}

void TestStatisticsWidget::filters()
{
    QFETCH(QString, combo);
    QFETCH(QString, entry);
    QFETCH(int, contacts);
    QFETCH(QString, condition);

    bool broken = false;
    if (combo == QLatin1String("range")) {
        setRange(QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2021, 12, 31), QTime(23, 59), Qt::UTC));
    } else if (combo == QLatin1String("unreadable")) {
        // The filter's rules cannot be read while a table of the statement is missing.
        QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_matching_types RENAME TO qso_filter_matching_types_away")));
        broken = true;
        select("userFilterCombo", entry);
    } else if (!combo.isEmpty()) {
        select(combo.toLatin1().constData(), entry);
    }
    // Cleared so that the only Mode statement recorded is the one from the count below.
    m_log->clear();
    const int selected = selectedContacts();
    if (broken)
        QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_matching_types_away RENAME TO qso_filter_matching_types")));
    QCOMPARE(selected, contacts);

    const QList<LogRecorder::Line> lines = m_log->matching(kStatements, QStringLiteral("SELECT IFNULL(mode"));
    // Exactly one Mode statement: the selection is queried once.
    QCOMPARE(lines.size(), 1);
    if (condition.startsWith(u'!'))
        QVERIFY2(!lines.first().message.contains(condition.mid(1)), qPrintable(lines.first().message));
    else
        QVERIFY2(lines.first().message.contains(condition), qPrintable(lines.first().message));
    if (broken)
        QVERIFY(!m_log->matching(QStringLiteral("tuvo.ui.statisticswidget.runtime"), QStringLiteral("Cannot read the user filter")).isEmpty());
}

void TestStatisticsWidget::hiddenWindowQueriesNothing()
{
    // A second window, never shown. Its refresh calls must run no query, even though the shared
    // widget and the recorder are live.
    StatisticsWidget window;
    window.resize(800, 600);
    window.refreshWidget();
    window.refreshGraph();
    QCOMPARE(statementCount(*m_log), 0);

    // The first showing draws "Year" over the whole log, once.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first showing runs the "Year" statement once.
    QCOMPARE(m_log->matching(kStatements, QStringLiteral("WITH RECURSIVE")).size(), 1);
    auto *rig = window.findChild<QComboBox *>(QStringLiteral("myRigCombo"));
    auto *call = window.findChild<QComboBox *>(QStringLiteral("myCallCombo"));
    auto *band = window.findChild<QComboBox *>(QStringLiteral("bandCombo"));
    rig->setCurrentIndex(rig->findText(QStringLiteral("IC-7300")));
    call->setCurrentIndex(call->findText(QStringLiteral("OK1ABC/P")));
    band->setCurrentIndex(band->findText(QStringLiteral("20m")));

    // Log changes while hidden cost nothing; the next showing runs one refresh, the chosen
    // entries kept by their text, one that is gone back at "All".
    window.hide();
    m_log->clear();
    // The new contact brings a station and a rig that are not yet in the lists.
    QVERIFY(addContact({{"callsign", "AA1AA"}, {"station_callsign", "AAA"}, {"my_rig", "FT-991"}}));
    // Moves DL1AA, the only 20m contact, to 40m, so that "20m" drops out of the band list.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET band = '40m' WHERE band = '20m'")));
    window.refreshWidget();
    window.refreshWidget();
    // Refreshes while hidden record only pending work: two of them still query nothing.
    QCOMPARE(statementCount(*m_log), 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(m_log->matching(kStatements, QStringLiteral("WITH RECURSIVE")).size(), 1);
    // One recorded parameter line names myRigCombo, one per list refilled in this showing.
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.ui.statisticswidget.function.parameters"), QStringLiteral("\"myRigCombo\"")).size(), 1);
    QCOMPARE(rig->currentText(), QStringLiteral("IC-7300"));
    QCOMPARE(call->currentText(), QStringLiteral("OK1ABC/P"));
    QVERIFY(call->findText(QStringLiteral("AAA")) > 0);   // the list is new
    // "20m" is gone, so the band list falls back to "All" at index 0.
    QCOMPARE(band->currentIndex(), 0);

    // Shown again with nothing pending: nothing runs.
    window.hide();
    m_log->clear();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing changed while hidden, so showing runs no query.
    QCOMPARE(statementCount(*m_log), 0);
    window.hide();

    // Restores the base log for later tests: AA1AA removed and DL1AA back on 20m.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE callsign = 'AA1AA'")));
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET band = '20m' WHERE callsign = 'DL1AA'")));
}

void TestStatisticsWidget::confirmationBoxesOnlyForTheMap()
{
    const auto enabled = [this] {
        return QList<bool>{child<QCheckBox>("lotwCheckBox")->isEnabled(), child<QCheckBox>("eqslCheckBox")->isEnabled(),
                           child<QCheckBox>("paperCheckBox")->isEnabled()};
    };
    // Only main type 4, the map views, enables the LoTW, eQSL and paper boxes.
    for (int mainIndex = 0; mainIndex < 5; ++mainIndex) {
        choose(mainIndex, 0);
        QCOMPARE(enabled(), QList<bool>(3, mainIndex == 4));
    }
    choose(0, 0);
    // Going back to a chart disables them again.
    QCOMPARE(enabled(), QList<bool>(3, false));
}

void TestStatisticsWidget::barChartScreenshot()
{
    choose(0, 4);
    auto *view = child<QChartView>("graphView");
    const auto *series = qobject_cast<QBarSeries *>(view->chart()->series().value(0));
    QVERIFY(series && !series->barSets().isEmpty());
    // The colour of the first bar set is what the pixel count below looks for.
    const QColor bar = series->barSets().first()->color();
    // Bars grow in an animation: the picture is taken once they stand.
    const auto barPixels = [&view, &bar](QImage *image) {
        *image = view->grab().toImage();
        int count = 0;
        // Every second row and column is sampled, which is enough to tell standing bars from
        // growing ones.
        for (int y = 0; y < image->height(); y += 2)
            for (int x = 0; x < image->width(); x += 2)
                count += image->pixelColor(x, y).rgb() == bar.rgb() ? 1 : 0;
        return count;
    };
    Screenshot shot(QStringLiteral("statistics-mode-chart.png"), Screenshot::Keep::Always);
    QImage image;
    // The grab is repeated for up to 5 seconds until more than 2000 sampled pixels carry the bar
    // colour; the last grab is the one saved.
    QTRY_VERIFY_WITH_TIMEOUT(barPixels(&image) > 2000, 5000);
    QVERIFY(shot.save(image));
}

// An imported contact may hold any text: the chart draws its axis labels as rich text, and shows
// the values as written.
void TestStatisticsWidget::categoriesShownAsText_data()
{
    QTest::addColumn<QString>("mode");

    QTest::newRow("coloured font") << "<font color=#f0f>XX</font>";
    QTest::newRow("tag") << "<b>CW</b>";
    QTest::newRow("character reference") << "A &amp; B";
    QTest::newRow("lone less-than") << "A < B";
}

void TestStatisticsWidget::categoriesShownAsText()
{
    QFETCH(QString, mode);
    // The only contact of its station: the chart has the whole width for its one label.
    QVERIFY(addContact({{"callsign", "OK1MK"}, {"mode", mode}, {"station_callsign", "OK9OUT"}}));
    // The guard deletes the contact, resets the filters and refreshes the lists, so that OK9OUT
    // does not stay in the station list for later tests.
    const auto removeContact = qScopeGuard([this] {
        exec(QStringLiteral("DELETE FROM contacts WHERE callsign = 'OK1MK'"));
        resetFilters();
        m_widget->refreshWidget();
    });
    // The refresh fills the station list with OK9OUT before it is selected.
    m_widget->refreshWidget();
    select("myCallCombo", QStringLiteral("OK9OUT"));

    choose(0, 4);
    QCOMPARE(bars().values, QList<int>{1});
    auto *view = child<QChartView>("graphView");
    QStringList labels;
    // The plain text of each label item must equal the mode as stored: markup shown as characters,
    // not applied.
    for (QGraphicsItem *item : view->scene()->items()) {
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
            labels << text->toPlainText();
    }
    QVERIFY2(labels.contains(mode), qPrintable(labels.join(QLatin1Char('|'))));
    const QImage image = view->grab().toImage();
    int markup = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Counts pixels in the colour the font tag names; any such pixel would mean the tag
            // was applied.
            markup += colour.red() > 200 && colour.green() < 90 && colour.blue() > 200 ? 1 : 0;
        }
    }
    QCOMPARE(markup, 0);
}

// ---- Map views ----------------------------------------------------------------------------------

void TestStatisticsWidget::homePointsAndPan()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // The same DX grid from four own locators: valid, lower case, invalid, and none.
    QVERIFY(addContact({{"callsign", "DL1AA"}, {"gridsquare", "JO62"}, {"my_gridsquare", "JO70FD"}}));
    QVERIFY(addContact({{"callsign", "DL2BB"}, {"gridsquare", "JO62"}, {"my_gridsquare", "jn79"}}));
    QVERIFY(addContact({{"callsign", "DL3CC"}, {"gridsquare", "JO62"}, {"my_gridsquare", "ZZ99"}}));
    QVERIFY(addContact({{"callsign", "DL4DD"}, {"gridsquare", "JO62"}}));
    showMapView(0);

    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentIndex(), 1);
    const QJsonArray home = lastCall(*m_log, QStringLiteral("drawPointsGroup2")).at(0).toArray();
    // Only the two valid own locators become home markers; the invalid and the missing one give
    // none.
    QCOMPARE(home.size(), 2);
    QStringList labels;
    QJsonArray coordinates;
    for (const QJsonValue &point : home) {
        labels << point[QStringLiteral("label")].toString();
        QCOMPARE(point[QStringLiteral("icon")].toString(), QStringLiteral("homeIcon"));
        // Each home's [lat, lng] pair is kept, to be found again in the pan call.
        coordinates.append(QJsonArray{point[QStringLiteral("lat")], point[QStringLiteral("lng")]});
    }
    labels.sort();
    // The lower-case jn79 is shown in upper case.
    QCOMPARE(labels, (QStringList{"JN79", "JO70FD"}));

    // In this order: grid layers cleared, home markers, grid redrawn, the pan over the homes.
    QStringList calls;
    for (const LogRecorder::Line &line : m_log->matching(kMapCalls))
        if (line.message.endsWith(u';'))
            calls << line.message.section(u'(', 0, 0);
    const int first = int(calls.indexOf(QStringLiteral("grids_confirmed = [];grids_worked = [];")));
    QVERIFY2(first >= 0, qPrintable(calls.join(u'|')));
    // The four must follow one another directly, starting from the clearing of the grid layers.
    QCOMPARE(calls.mid(first, 4), (QStringList{"grids_confirmed = [];grids_worked = [];", "drawPointsGroup2",
                                               "maidenheadConfWorked.redraw", "map.panTo"}));
    const QString pan = m_log->matching(kMapCalls, QStringLiteral("map.panTo")).last().message;
    // The pan is given the home coordinates as compact JSON.
    QVERIFY2(pan.contains(QString::fromUtf8(QJsonDocument(coordinates).toJson(QJsonDocument::Compact))), qPrintable(pan));
}

void TestStatisticsWidget::mapKeyCache()
{
    showMapView(0);
    QVERIFY(callCount(*m_log, QStringLiteral("drawPointsAndShortPathsBusy(")) > 0);

    // A chart and back: "QSOs" again with the same inputs only re-measures the map.
    choose(0, 4);
    m_log->clear();
    // Set directly rather than through choose, so that no extra refreshGraph runs on the way back.
    child<QComboBox>("statTypeMainCombo")->setCurrentIndex(4);
    QCOMPARE(child<QComboBox>("statTypeSecCombo")->currentIndex(), 0);
    QCOMPARE(statementCount(*m_log), 0);
    QCOMPARE(callCount(*m_log, QStringLiteral("drawPoints")), 0);
    // The map is only re-measured: one setTimeout call, with no query and no drawing.
    QCOMPARE(callCount(*m_log, QStringLiteral("if (typeof map !== 'undefined') setTimeout")), 1);

    // Any input in the key, or a refresh of the log, queries again.
    child<QCheckBox>("lotwCheckBox")->setChecked(true);
    // The LoTW box is part of the key, so checking it draws the points once more.
    QCOMPARE(callCount(*m_log, QStringLiteral("drawPointsAndShortPathsBusy(")), 1);
    m_log->clear();
    m_widget->refreshGraph();
    // refreshGraph with an unchanged key queries nothing; only refreshWidget, a refresh of the
    // log, does.
    QCOMPARE(statementCount(*m_log), 0);
    m_widget->refreshWidget();
    QCOMPARE(callCount(*m_log, QStringLiteral("drawPointsAndShortPathsBusy(")), 1);
    QCOMPARE(statementCount(*m_log), 2);   // own locations, stations
}

void TestStatisticsWidget::manyPointsAsk_data()
{
    QTest::addColumn<int>("stations");
    QTest::addColumn<bool>("asked");

    // 50000 is the most drawn without asking.
    QTest::newRow("50000 drawn without a question") << 50000 << false;
    QTest::newRow("50001 asked, answered No") << 50001 << true;
}

void TestStatisticsWidget::manyPointsAsk()
{
    QFETCH(int, stations);
    QFETCH(bool, asked);

    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // Every contact has the same grids: stations points and stations paths when drawn.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, gridsquare, my_gridsquare) "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "SELECT 'T' || i, '2021-06-01T10:00:00', '2021-06-01T10:01:00', 'JO62', 'JO70FD' FROM n")
                     .arg(stations)));
    DialogAnswerer answerer;
    // The message box is answered No.
    answerer.setMessageBoxButton(QMessageBox::No);
    showMapView(0);

    QCOMPARE(answerer.answered().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(answerer.answered().first().title, QStringLiteral("Statistics"));
        QCOMPARE(answerer.answered().first().text, QStringLiteral("Over 50000 QSOs. Display them?"));
    }
    const QJsonArray drawn = lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy"));
    QCOMPARE(drawn.size(), 3);
    // After No, points and paths are empty arrays; the third argument is the busy text either way.
    QCOMPARE(drawn.at(0).toArray().size(), asked ? 0 : stations);
    QCOMPARE(drawn.at(1).toArray().size(), asked ? 0 : stations);
    QCOMPARE(drawn.at(2).toString(), QStringLiteral("Rendering QSOs..."));
    // The home marker stays whatever the answer.
    QCOMPARE(lastCall(*m_log, QStringLiteral("drawPointsGroup2")).at(0).toArray().size(), 1);
}

void TestStatisticsWidget::pathsAcrossTheDateLine_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<double>("shift");   // added to the DX longitude
    QTest::addColumn<bool>("path");

    // RL49 lies at longitude 169, AL49 at -171, JO62 at 13, JN79 at 15.
    QTest::newRow("east to west across the line") << "RL49" << "AL49" << 360.0 << true;
    // The mirror case: RL49 at 169 is drawn at 169 - 360 = -191.
    QTest::newRow("west to east across the line") << "AL49" << "RL49" << -360.0 << true;
    QTest::newRow("no crossing") << "JN79" << "JO62" << 0.0 << true;
    // Without a valid own locator the DX marker is drawn unshifted and no path is drawn.
    QTest::newRow("no own locator: marker without path") << "" << "JO62" << 0.0 << false;
    QTest::newRow("invalid own locator: marker without path") << "ZZ99" << "AL49" << 0.0 << false;
}

void TestStatisticsWidget::pathsAcrossTheDateLine()
{
    QFETCH(QString, own);
    QFETCH(QString, dx);
    QFETCH(double, shift);
    QFETCH(bool, path);

    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // An empty own locator is stored as NULL.
    QVERIFY(addContact({{"callsign", "X1X"}, {"gridsquare", dx}, {"my_gridsquare", own.isEmpty() ? QVariant() : own}}));
    // Stations without a valid locator are skipped.
    QVERIFY(addContact({{"callsign", "X2X"}, {"gridsquare", "ZZ99"}, {"my_gridsquare", "JN79"}}));
    // X2X has an invalid DX locator and X3X none; neither may add a point.
    QVERIFY(addContact({{"callsign", "X3X"}, {"gridsquare", QVariant()}, {"my_gridsquare", "JN79"}}));
    showMapView(0);

    const Gridsquare dxGrid(dx);
    const Gridsquare ownGrid(own);
    const QJsonArray drawn = lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy"));
    const QJsonArray points = drawn.at(0).toArray();
    const QJsonArray paths = drawn.at(1).toArray();
    QCOMPARE(points.size(), 1);
    QCOMPARE(points.at(0)[QStringLiteral("label")].toString(), QStringLiteral("X1X"));
    // yellowIconSmall marks an unconfirmed contact.
    QCOMPARE(points.at(0)[QStringLiteral("icon")].toString(), QStringLiteral("yellowIconSmall"));
    // Gridsquare gives the coordinates the widget is expected to have used; only the DX longitude
    // carries the shift.
    QCOMPARE(points.at(0)[QStringLiteral("lat")].toDouble(), dxGrid.getLatitude());
    QCOMPARE(points.at(0)[QStringLiteral("lng")].toDouble(), dxGrid.getLongitude() + shift);
    QCOMPARE(paths.size(), path ? 1 : 0);
    if (path) {
        QCOMPARE(paths.at(0)[QStringLiteral("from")][QStringLiteral("lng")].toDouble(), ownGrid.getLongitude());
        QCOMPARE(paths.at(0)[QStringLiteral("from")][QStringLiteral("lat")].toDouble(), ownGrid.getLatitude());
        QCOMPARE(paths.at(0)[QStringLiteral("to")][QStringLiteral("lng")].toDouble(), dxGrid.getLongitude() + shift);
    }
}

void TestStatisticsWidget::gridConfirmedInAnyContact()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // JO62 worked first and confirmed later, JN89 confirmed first and worked later, JO50 only
    // worked; one station worked twice, once confirmed.
    QVERIFY(addContact({{"callsign", "A1A"}, {"gridsquare", "JO62"}, {"my_gridsquare", "JO70"}}));
    QVERIFY(addContact({{"callsign", "B1B"}, {"gridsquare", "JO62"}, {"my_gridsquare", "JO70"}, {"lotw_qsl_rcvd", "Y"}}));
    QVERIFY(addContact({{"callsign", "C1C"}, {"gridsquare", "JN89"}, {"my_gridsquare", "JO70"}, {"qsl_rcvd", "Y"}}));
    QVERIFY(addContact({{"callsign", "D1D"}, {"gridsquare", "JN89"}, {"my_gridsquare", "JO70"}}));
    QVERIFY(addContact({{"callsign", "E1E"}, {"gridsquare", "JO50"}, {"my_gridsquare", "JO70"}, {"eqsl_qsl_rcvd", "Y"}}));
    QVERIFY(addContact({{"callsign", "D1D"}, {"gridsquare", "JN89"}, {"my_gridsquare", "JO70"}, {"lotw_qsl_rcvd", "Y"}}));

    // No box checked: everything worked, nothing confirmed.
    showMapView(1);
    QCOMPARE(m_log->matching(kMapCalls, QStringLiteral("grids_confirmed")).last().message,
             QStringLiteral("grids_confirmed = [];grids_worked = [\"JO62\",\"JN89\",\"JO50\"];"));
    // In this view the point and path layers are cleared with empty arrays and an empty busy text.
    QCOMPARE(lastCall(*m_log, QStringLiteral("drawPointsBusy")), (QJsonArray{QJsonArray(), QString()}));
    QCOMPARE(lastCall(*m_log, QStringLiteral("drawShortPathsBusy")), (QJsonArray{QJsonArray(), QString()}));

    child<QCheckBox>("lotwCheckBox")->setChecked(true);
    child<QCheckBox>("paperCheckBox")->setChecked(true);
    // LoTW and paper count: JO62 through B1B, JN89 through C1C (paper) and D1D (LoTW). JO50 is
    // confirmed only by eQSL, whose box is unchecked, so it stays worked.
    QCOMPARE(m_log->matching(kMapCalls, QStringLiteral("grids_confirmed")).last().message,
             QStringLiteral("grids_confirmed = [\"JO62\",\"JN89\"];grids_worked = [\"JO50\"];"));

    // The station worked twice from the same place, once confirmed: one green marker.
    child<QComboBox>("statTypeSecCombo")->setCurrentIndex(0);
    const QJsonArray points = lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy")).at(0).toArray();
    int d1d = 0;
    for (const QJsonValue &point : points) {
        if (point[QStringLiteral("label")].toString() == QLatin1String("D1D")) {
            ++d1d;
            QCOMPARE(point[QStringLiteral("icon")].toString(), QStringLiteral("greenIconSmall"));
        }
    }
    QCOMPARE(d1d, 1);
    // Six contacts give five markers, because the two D1D contacts from the same place share one;
    // it is green since one of them has LoTW.
    QCOMPARE(points.size(), 5);
}

void TestStatisticsWidget::farthestContacts()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // Two contacts tie at 16000.4 km. The one with a markup callsign also has a paper QSL, and
    // DL1AA is nearer and is not shown.
    QVERIFY(addContact({{"callsign", "VK2AB"}, {"gridsquare", "QF56"}, {"my_gridsquare", "JO70"}, {"distance", 16000.4}}));
    QVERIFY(addContact({{"callsign", "<b>x</b>"}, {"gridsquare", "RF80"}, {"my_gridsquare", "JO70"}, {"distance", 16000.4},
                        {"qsl_rcvd", "Y"}}));
    QVERIFY(addContact({{"callsign", "DL1AA"}, {"gridsquare", "JO62"}, {"my_gridsquare", "JO70"}, {"distance", 300}}));
    showMapView(2);
    // The paper box makes the paper-confirmed tie green.
    child<QCheckBox>("paperCheckBox")->setChecked(true);

    QJsonArray points = lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy")).at(0).toArray();
    QStringList labels;
    QStringList icons;
    for (const QJsonValue &point : points) {
        labels << point[QStringLiteral("label")].toString();
        icons << point[QStringLiteral("icon")].toString();
    }
    // Each tied contact, its callsign as text, the distance on a line of its own.
    QCOMPARE(labels.size(), 2);
    // 16000.4 is shown as 16000.
    QVERIFY(labels.contains(QStringLiteral("VK2AB\n16000 km")));
    QVERIFY(labels.contains(QStringLiteral("<b>x</b>\n16000 km")));
    QCOMPARE(icons.at(labels.indexOf(QStringLiteral("<b>x</b>\n16000 km"))), QStringLiteral("greenIconSmall"));

    // In miles; the farthest contact without a valid locator draws no marker.
    LogLocale().setUseMetricFormat(false);
    // FAR is now the farthest contact but has an invalid locator. The view then draws no marker at
    // all, rather than falling back to the next farthest.
    QVERIFY(addContact({{"callsign", "FAR"}, {"gridsquare", "ZZ99"}, {"my_gridsquare", "JO70"}, {"distance", 19000}}));
    m_widget->refreshWidget();
    QCOMPARE(lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy")).at(0).toArray().size(), 0);
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE callsign = 'FAR'")));
    m_widget->refreshWidget();
    LogLocale().setUseMetricFormat(true);
    points = lastCall(*m_log, QStringLiteral("drawPointsAndShortPathsBusy")).at(0).toArray();
    QCOMPARE(points.size(), 2);
    // With FAR removed the tie is back, shown in miles: 16000.4 km is 9942 miles.
    QVERIFY(points.at(0)[QStringLiteral("label")].toString().endsWith(QLatin1String("\n9942 miles")));
}

void TestStatisticsWidget::themeReachesThePage()
{
    m_log->clear();
    m_widget->changeTheme(1, true);
    // Each theme change sends one setMapDarkMode call, and theme changes run no query.
    QCOMPARE(callCount(*m_log, QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);")), 1);
    m_widget->changeTheme(2, false);
    QCOMPARE(callCount(*m_log, QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(false);")), 1);
    QCOMPARE(statementCount(*m_log), 0);

    // Given before the first showing, the theme reaches the page when it is made.
    StatisticsWidget window;
    window.changeTheme(1, true);
    // Still 1, the count from the shared widget: a window not yet shown sends nothing to its page.
    QCOMPARE(callCount(*m_log, QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);")), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Its first showing makes the page and sends the dark mode once, bringing the count to 2.
    QCOMPARE(callCount(*m_log, QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);")), 2);
}

TUVO_WEBVIEW_TEST_MAIN(TestStatisticsWidget)
#include "tst_statisticswidget.moc"
