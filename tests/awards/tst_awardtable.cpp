// The award tables on a small log: the statement's cells, summary rows and row filters, every
// kind's rows, the logbook conditions of a cell, texts holding apostrophes, and what the table
// model draws.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

#include "awards/awardkinds.h"
#include "awardtestlog.h"
#include "common/awardreference.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "models/awardstablemodel.h"

namespace {

using Rows = QList<QStringList>;
using Ids = QList<qlonglong>;

// Column 0 the row kind, 1 col1, 2 col2, then 40m, 20m, 2m, SAT, EME.
const QStringList testBands = {QStringLiteral("40m"), QStringLiteral("20m"), QStringLiteral("2m")};

// Gives SQL NULL the text "NULL" so that a NULL cell and an empty string compare differently; the
// TOTAL rows, for example, must hold "NULL" in every band column.
QString text(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

// Runs the statement on the default connection and returns each row as strings made by text(). If
// the statement fails, the driver's error text goes to error (when a pointer is given) and the
// result is empty, so a caller that expects rows fails its comparison.
Rows queryRows(const QString &statement, QString *error = nullptr)
{
    Rows rows;
    QSqlQuery query;
    if (!query.exec(statement)) {
        if (error)
            *error = query.lastError().text();
        return rows;
    }
    while (query.next()) {
        QStringList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << text(query.value(column));
        rows << row;
    }
    return rows;
}

// Builds the default filter: own entity 503, every mode group, and eQSL, LoTW and paper
// confirmations. The leading "1=2 " is never true, so it matches nothing on its own. With only
// 'NONE' in modeGroups every cell stays 0, as noModeGroup checks.
AwardFilterParams params(const QString &entity = QStringLiteral("503"))
{
    AwardFilterParams result;
    result.myEntity = entity;
    result.modeGroups = {QStringLiteral("'NONE'"), QStringLiteral("'CW'"), QStringLiteral("'PHONE'"),
                         QStringLiteral("'DIGITAL'")};
    result.confirmedConditions = {QStringLiteral("1=2 "), QStringLiteral(" eqsl_qsl_rcvd = 'Y' "),
                                  QStringLiteral(" lotw_qsl_rcvd = 'Y' "), QStringLiteral(" qsl_rcvd = 'Y' ")};
    return result;
}

// Keeps only the LoTW condition beside "1=2 ". eQSL-only and paper-only confirmations then count
// as worked, as in the "eQSL not counted" row, where Czech Republic drops from 2 to 1 on 2m and
// SAT.
AwardFilterParams lotwOnly(const QString &entity = QStringLiteral("503"))
{
    AwardFilterParams result = params(entity);
    result.confirmedConditions = {QStringLiteral("1=2 "), QStringLiteral(" lotw_qsl_rcvd = 'Y' ")};
    return result;
}

// createAwardList hands over heap objects. The first award whose key matches is taken into the
// returned pointer; every other award is deleted, including later ones with the same key. The
// result is null when no key matches.
std::unique_ptr<BandTableAward> award(const QString &key)
{
    std::unique_ptr<BandTableAward> found;
    for (BandTableAward *candidate : createAwardList()) {
        if (!found && candidate->getKey() == key)
            found.reset(candidate);
        else
            delete candidate;
    }
    return found;
}

// The band, SAT and EME cells of the detail row whose col1 is item; empty when there is none.
QStringList itemCells(const Rows &rows, const QString &item)
{
    // Kind "3" marks a detail row, and col1 holds its item. mid(3) drops the kind, col1 and col2,
    // which leaves 40m, 20m, 2m, SAT and EME.
    for (const QStringList &row : rows) {
        if (row.at(0) == QLatin1String("3") && row.at(1) == item)
            return row.mid(3);
    }
    return {};
}

// Collects col1 of each detail row (kind "3") in table order, so comparisons check both which
// items are listed and their order.
QStringList detailItems(const Rows &rows)
{
    QStringList items;
    for (const QStringList &row : rows) {
        if (row.at(0) == QLatin1String("3"))
            items << row.at(1);
    }
    return items;
}

// The condition is pasted verbatim after WHERE. A statement the database rejects returns {-1},
// which differs from every expected id list, so a broken condition cannot pass as an empty match.
Ids contactIds(const QString &condition)
{
    Ids ids;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT id FROM contacts WHERE ") + condition + QStringLiteral(" ORDER BY id")))
        return {-1};
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

} // namespace

// Qt Test case for the band-table awards. Each *_data slot supplies rows to the slot of the same
// name without the suffix; init and cleanup run around every test function.
class TestAwardTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cells_data();
    void cells();
    void summaryRows();
    void rowFilters_data();
    void rowFilters();
    void noModeGroup();
    void emptyDetailTable();
    void noEnabledBand();
    void sameRowsAsWritten_data();
    void sameRowsAsWritten();

    void dxccEntities_data();
    void dxccEntities();
    void fixedItemCounts_data();
    void fixedItemCounts();
    void translatedContinents();
    void subdivisions_data();
    void subdivisions();
    void usCountiesOfTheShippedList();
    void parks_data();
    void parks();

    void summaryRowsHaveNoCondition();
    void dxccCondition_data();
    void dxccCondition();
    void cellConditions_data();
    void cellConditions();

    void apostrophesAndPercents_data();
    void apostrophesAndPercents();

    void modelRoles();

private:
    // Runs the award's table through its widget and model, as the dialog does.
    Rows table(BandTableAward &award, const AwardFilterParams &filter);

    // One database for the whole run. usCountiesOfTheShippedList replaces it, and the tests that
    // run after it use the replacement.
    std::unique_ptr<TestDatabase> m_db;
    // Parent handed to each award's createWidget. It is made afresh in init and released in
    // cleanup.
    std::unique_ptr<QWidget> m_host;
};

void TestAwardTable::initTestCase()
{
    // Created once for all tests; every test depends on it being valid.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestAwardTable::init()
{
    // Before each test function, log.sql is loaded and the test bands are enabled. Tests that turn
    // bands off, rename a band or load apostrophes.sql count on this step before the next test.
    QVERIFY(loadAwardSql(QStringLiteral("log.sql")));
    QVERIFY(enableTestBands());
    m_host = std::make_unique<QWidget>();
}

void TestAwardTable::cleanup()
{
    // Releases the host widget after each test, before init makes a new one.
    m_host.reset();
}

// createWidget runs only on an award's first call. Later calls on the same object (noModeGroup,
// noEnabledBand) reuse its widget and model, so the second table can be compared with the first.
Rows TestAwardTable::table(BandTableAward &award, const AwardFilterParams &filter)
{
    if (!award.widget)
        award.createWidget(m_host.get());
    award.updateData(filter);
    AwardsTableModel *model = award.model();
    // The model may hold only part of the result until fetchMore is called. Without this loop,
    // rowCount would miss rows of long tables such as the US county list, which has more than
    // three thousand detail rows.
    while (model->canFetchMore())
        model->fetchMore();
    Rows rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList values;
        const QSqlRecord record = model->record(row);
        for (int column = 0; column < record.count(); ++column)
            values << text(record.value(column));
        rows << values;
    }
    return rows;
}

// Each cell holds 0, 1 or 2. In modelRoles, 0 shows as "Still Waiting", 1 as "Worked" and 2 as
// "Confirmed".
void TestAwardTable::cells_data()
{
    QTest::addColumn<AwardFilterParams>("filter");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected"); // 40m, 20m, 2m, SAT, EME

    AwardFilterParams cwOnly = params();
    cwOnly.modeGroups = {QStringLiteral("'NONE'"), QStringLiteral("'CW'")};
    AwardFilterParams phoneOnly = params();
    phoneOnly.modeGroups = {QStringLiteral("'NONE'"), QStringLiteral("'PHONE'")};
    AwardFilterParams noConfirmation = params();
    noConfirmation.confirmedConditions = {QStringLiteral("1=2 ")};
    AwardFilterParams paperOnly = params();
    paperOnly.confirmedConditions = {QStringLiteral("1=2 "), QStringLiteral(" qsl_rcvd = 'Y' ")};

    // With all sources, United States was worked but not confirmed on 40m (1) and confirmed on 20m
    // (2), which gives 1, 2, 0, 0, 0.
    QTest::newRow("worked on 40m, LoTW on 20m") << params() << "United States" << QStringList{"1", "2", "0", "0", "0"};
    // With CW only, the 40m contact (SSB) no longer counts, so 40m falls from 1 to 0 while the CW
    // 20m confirmation keeps its 2.
    QTest::newRow("CW only drops the SSB contact") << cwOnly << "United States" << QStringList{"0", "2", "0", "0", "0"};
    QTest::newRow("phone only: 20m SSB unconfirmed") << phoneOnly << "United States" << QStringList{"1", "1", "0", "0", "0"};
    // A 2m satellite contact counts both in the 2m column and in the SAT column.
    QTest::newRow("SAT raises 2m as well") << params() << "Czech Republic" << QStringList{"0", "0", "2", "2", "0"};
    QTest::newRow("eQSL not counted") << lotwOnly() << "Czech Republic" << QStringList{"0", "0", "1", "1", "0"};
    // Likewise, a 2m moon-bounce contact counts both in the 2m column and in the EME column. Under
    // phone only (the next row), that CW contact counts nowhere.
    QTest::newRow("EME raises 2m as well") << params() << "Canada" << QStringList{"0", "0", "2", "0", "2"};
    QTest::newRow("phone only: CW EME not counted") << phoneOnly << "Canada" << QStringList{"0", "0", "0", "0", "0"};
    QTest::newRow("paper on 40m digital") << paperOnly << "Benin" << QStringList{"2", "0", "0", "0", "0"};
    QTest::newRow("no confirmation source") << noConfirmation << "Benin" << QStringList{"1", "0", "0", "0", "0"};
    QTest::newRow("never worked") << params() << "Fed. Rep. of Germany" << QStringList{"0", "0", "0", "0", "0"};
    // The same log seen from own entity 230 has no United States contacts, so its row exists but
    // every cell is 0.
    QTest::newRow("contacts of another own entity") << params(QStringLiteral("230")) << "United States"
                                                    << QStringList{"0", "0", "0", "0", "0"};
}

// itemCells returns an empty list when the item has no detail row, which fails the comparison
// against five expected values.
void TestAwardTable::cells()
{
    QFETCH(AwardFilterParams, filter);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);

    AwardDXCC dxcc;
    QCOMPARE(itemCells(table(dxcc, filter), item), expected);
}

void TestAwardTable::summaryRows()
{
    // Summary rows come first: kind 0 for the TOTAL rows, 1 for the Confirmed row and 2 for the
    // Worked row. Detail rows follow from row 4, sorted by name; Fed. Rep. of Germany is listed
    // although it was never worked.
    AwardDXCC dxcc;
    const Rows rows = table(dxcc, lotwOnly());
    QVERIFY(rows.size() > 4);
    // TOTAL rows ordered by their labels, then "Confirmed" and "Worked".
    QCOMPARE(rows.at(0).mid(0, 3), (QStringList{"0", "TOTAL Confirmed", "2"}));
    // TOTAL Worked counts 5 of the 6 entities, since Germany was never worked. With LoTW only,
    // United States and Canada are the 2 confirmed.
    QCOMPARE(rows.at(1).mid(0, 3), (QStringList{"0", "TOTAL Worked", "5"}));
    QCOMPARE(rows.at(0).mid(3), (QStringList{"NULL", "NULL", "NULL", "NULL", "NULL"}));
    QCOMPARE(rows.at(2), (QStringList{"1", "Confirmed", "NULL", "0", "1", "1", "0", "1"}));
    // Worked counts include confirmed cells. For example, 2m Worked = 2 comes from Czech Republic
    // (worked) and Canada (confirmed), while 2m Confirmed = 1 comes from Canada alone.
    QCOMPARE(rows.at(3), (QStringList{"2", "Worked", "NULL", "2", "2", "2", "1", "1"}));
    // Detail rows by name.
    QCOMPARE(detailItems(rows), (QStringList{"Benin", "Canada", "Czech Republic", "Fed. Rep. of Germany",
                                             "German Democratic Republic", "United States"}));
}

// notWorked alone keeps rows never worked. notConfirmed alone keeps worked but unconfirmed rows.
// With both set, every row without a confirmation is kept, which adds Germany to the notConfirmed
// list.
void TestAwardTable::rowFilters_data()
{
    QTest::addColumn<bool>("notWorked");
    QTest::addColumn<bool>("notConfirmed");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("neither") << false << false
                             << QStringList{"Benin", "Canada", "Czech Republic", "Fed. Rep. of Germany",
                                            "German Democratic Republic", "United States"};
    QTest::newRow("not worked") << true << false << QStringList{"Fed. Rep. of Germany"};
    QTest::newRow("not confirmed") << false << true
                                   << QStringList{"Benin", "Czech Republic", "German Democratic Republic"};
    QTest::newRow("both: nothing confirmed")
        << true << true
        << QStringList{"Benin", "Czech Republic", "Fed. Rep. of Germany", "German Democratic Republic"};
}

void TestAwardTable::rowFilters()
{
    QFETCH(bool, notWorked);
    QFETCH(bool, notConfirmed);
    QFETCH(QStringList, items);

    AwardFilterParams filter = lotwOnly();
    filter.notWorked = notWorked;
    filter.notConfirmed = notConfirmed;
    AwardDXCC dxcc;
    const Rows rows = table(dxcc, filter);
    QCOMPARE(detailItems(rows), items);
    // The summary rows ignore the row filters.
    QCOMPARE(rows.at(1).mid(0, 3), (QStringList{"0", "TOTAL Worked", "5"}));
    QCOMPARE(rows.at(3), (QStringList{"2", "Worked", "NULL", "2", "2", "2", "1", "1"}));
}

// The same award object is used twice, so the second table comes from the same widget and model.
void TestAwardTable::noModeGroup()
{
    AwardDXCC dxcc;
    const Rows all = table(dxcc, params());
    AwardFilterParams filter = params();
    filter.modeGroups = {QStringLiteral("'NONE'")};
    const Rows none = table(dxcc, filter);

    // With no mode group, no contact counts, yet every item keeps its row, and both TOTAL rows and
    // all band cells are 0.
    QCOMPARE(detailItems(none), detailItems(all));
    QCOMPARE(none.at(0).at(2), QStringLiteral("0"));
    QCOMPARE(none.at(1).at(2), QStringLiteral("0"));
    for (int row = 2; row < none.size(); ++row)
        QCOMPARE(none.at(row).mid(3), (QStringList{"0", "0", "0", "0", "0"}));
}

void TestAwardTable::emptyDetailTable()
{
    // Own entity 999 has no WPX prefixes worked. Only the two TOTAL rows remain, each with 0; the
    // Confirmed and Worked rows are absent.
    AwardWPX wpx;
    const Rows rows = table(wpx, params(QStringLiteral("999")));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).mid(0, 3), (QStringList{"0", "TOTAL Confirmed", "0"}));
    QCOMPARE(rows.at(1).mid(0, 3), (QStringList{"0", "TOTAL Worked", "0"}));
}

// After every band is disabled, updateData on the same award keeps its earlier statement and rows,
// even though the entity changed to 230.
void TestAwardTable::noEnabledBand()
{
    AwardWPX wpx;
    const Rows before = table(wpx, params());
    QVERIFY(before.size() > 4);
    const QString statement = wpx.model()->query().lastQuery();

    QSqlQuery off;
    QVERIFY(off.exec(QStringLiteral("UPDATE bands SET enabled = 0")));
    // Captures log output from here on, so the check below sees only what this second table
    // logged.
    LogRecorder log;
    const Rows after = table(wpx, params(QStringLiteral("230")));
    QCOMPARE(after, before);
    QCOMPARE(wpx.model()->query().lastQuery(), statement);
    // No runtime message in this category may mention WITH, i.e. no rebuilt statement is logged.
    QVERIFY(log.matching(QStringLiteral("tuvo.awards.bandtableaward.runtime"), QStringLiteral("WITH")).isEmpty());
    // The conditions still name the entity the table was made for.
    const QModelIndex index = wpx.model()->index(4, 1);
    // Row 4 is the first detail row. Its condition still names entity 503, the entity of the kept
    // statement, not 230.
    QVERIFY(wpx.getConditionSelected(index).condition.startsWith(QStringLiteral("(my_dxcc='503'")));
}

// For every award in createAwardList, adds four rows: the default filter, both row filters, a user
// filter, and no mode groups under another entity. Each award is deleted once its key is read.
void TestAwardTable::sameRowsAsWritten_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<AwardFilterParams>("filter");

    AwardFilterParams rowFilters = lotwOnly();
    rowFilters.notWorked = true;
    rowFilters.notConfirmed = true;
    AwardFilterParams userFilter = params();
    // The user filter is SQL text that starts with AND, so it can follow an existing WHERE clause.
    userFilter.userFilter = QStringLiteral("AND (callsign LIKE 'W%' OR band = '2m')");
    AwardFilterParams noModes = params(QStringLiteral("230"));
    noModes.modeGroups = {QStringLiteral("'NONE'")};

    for (BandTableAward *award : createAwardList()) {
        const QString key = award->getKey();
        QTest::addRow("%s default", qPrintable(key)) << key << params();
        QTest::addRow("%s row filters", qPrintable(key)) << key << rowFilters;
        QTest::addRow("%s user filter", qPrintable(key)) << key << userFilter;
        QTest::addRow("%s no modes, other entity", qPrintable(key)) << key << noModes;
        delete award;
    }
}

void TestAwardTable::sameRowsAsWritten()
{
    QFETCH(QString, key);
    QFETCH(AwardFilterParams, filter);

    const std::unique_ptr<BandTableAward> subject = award(key);
    QString error;
    // referenceAwardStatement builds an independent statement for the same award, filter and test
    // bands. Running it directly gives the rows the model must show, cell for cell and in the same
    // order.
    const Rows reference = queryRows(referenceAwardStatement(*subject, filter, testBands), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // At least two rows are required because the TOTAL rows appear even with no detail rows (see
    // emptyDetailTable). Fewer rows mean the reference itself went wrong.
    QVERIFY(reference.size() >= 2);
    QCOMPARE(table(*subject, filter), reference);
}

void TestAwardTable::dxccEntities_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("deletedPrefix");

    // Deleted entities appear only when the own entity worked them. 503 sees the German Democratic
    // Republic, 230 sees Aldabra, and each has a col2 ending in "(DELETED)".
    QTest::newRow("503 worked the GDR") << "503"
                                        << QStringList{"Benin", "Canada", "Czech Republic", "Fed. Rep. of Germany",
                                                       "German Democratic Republic", "United States"}
                                        << "Y2 (DELETED)";
    QTest::newRow("230 worked Aldabra") << "230"
                                        << QStringList{"Aldabra", "Benin", "Canada", "Czech Republic",
                                                       "Fed. Rep. of Germany", "United States"}
                                        << "VQ9 (DELETED)";
}

void TestAwardTable::dxccEntities()
{
    QFETCH(QString, entity);
    QFETCH(QStringList, items);
    QFETCH(QString, deletedPrefix);

    AwardDXCC dxcc;
    const Rows rows = table(dxcc, params(entity));
    QCOMPARE(detailItems(rows), items);
    bool found = false;
    // Checks col2 of every row, summary rows included, and passes if any row holds the deleted
    // prefix.
    for (const QStringList &row : rows)
        found = found || row.at(2) == deletedPrefix;
    QVERIFY(found);
}

void TestAwardTable::fixedItemCounts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected");

    // ITU, WAZ and WAC list a fixed set of items whether worked or not: 90, 40 and 6 rows.
    QTest::newRow("ITU") << "itu" << 90 << "8" << QStringList{"1", "2", "0", "0", "0"};
    QTest::newRow("WAZ") << "waz" << 40 << "15" << QStringList{"2", "0", "2", "2", "0"};
    QTest::newRow("WAC") << "wac" << 6 << "Africa" << QStringList{"2", "0", "0", "0", "0"};
}

void TestAwardTable::fixedItemCounts()
{
    QFETCH(QString, key);
    QFETCH(int, items);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);

    const std::unique_ptr<BandTableAward> subject = award(key);
    const Rows rows = table(*subject, params());
    QCOMPARE(detailItems(rows).size(), items);
    QCOMPARE(itemCells(rows, item), expected);
}

void TestAwardTable::translatedContinents()
{
    // Texts shown by the table are translated while it is built. The translator is removed right
    // after, since the rows are already plain strings.
    ApostropheTranslator translator;
    QCoreApplication::installTranslator(&translator);
    AwardWAC wac;
    const Rows rows = table(wac, params());
    QCoreApplication::removeTranslator(&translator);

    // Detail rows are sorted by their translated names, so "Europe l'a" and "North America l'a"
    // keep their places.
    QCOMPARE(detailItems(rows), (QStringList{"Africa", "Asia", "Europe l'a", "North America l'a", "Oceania",
                                             "South America"}));
    QCOMPARE(itemCells(rows, QStringLiteral("Europe l'a")), (QStringList{"2", "2", "2", "2", "0"}));
    QCOMPARE(rows.at(1).mid(0, 3), (QStringList{"0", "TOTAL Worked d'it", "3"}));
}

void TestAwardTable::subdivisions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("itemCount");   // SQL counting the rows the table must list
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected");

    // These counts are taken from the subdivision tables, so the expected number of rows follows
    // whatever the test database holds for the listed entities.
    const QString primary = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT subdivision_name, code FROM adif_enum_primary_subdivision WHERE dxcc IN (%1))");
    const QString secondary = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT subdivision_name, code FROM adif_enum_secondary_subdivision WHERE dxcc IN (%1))");
    // WAS counts only contacts made from the own entity: with 503 Connecticut shows 1, 2, while
    // with 230 its cells are all 0.
    QTest::newRow("WAS") << "was" << "503" << primary.arg("6, 110, 291") << "Connecticut"
                         << QStringList{"1", "2", "0", "0", "0"};
    QTest::newRow("WAS counts the own entity") << "was" << "230" << primary.arg("6, 110, 291") << "Connecticut"
                                               << QStringList{"0", "0", "0", "0", "0"};
    QTest::newRow("WAIP") << "WAIP" << "503" << primary.arg("225, 248") << "Roma" << QStringList{"2", "0", "0", "0", "0"};
    // County codes match whatever their letter case, and the own entity is not applied: with 230,
    // Kings still shows worked on 20m.
    QTest::newRow("US counties in any case") << "uscounty" << "503" << secondary.arg("291, 6, 110") << "Hartford"
                                             << QStringList{"1", "2", "0", "0", "0"};
    QTest::newRow("US counties ignore the own entity") << "uscounty" << "230" << secondary.arg("291, 6, 110")
                                                       << "Kings" << QStringList{"0", "1", "0", "0", "0"};
    QTest::newRow("NZ counties") << "nz" << "503" << secondary.arg("170") << "Whangarei"
                                 << QStringList{"0", "0", "0", "0", "0"};
}

void TestAwardTable::subdivisions()
{
    QFETCH(QString, key);
    QFETCH(QString, entity);
    QFETCH(QString, itemCount);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);

    const Rows count = queryRows(itemCount);
    // The count must exceed 1, so an empty subdivision table cannot make both sides 0 and pass.
    QVERIFY(count.at(0).at(0).toInt() > 1);
    const std::unique_ptr<BandTableAward> subject = award(key);
    const Rows rows = table(*subject, params(entity));
    QCOMPARE(detailItems(rows).size(), count.at(0).at(0).toInt());
    QCOMPARE(itemCells(rows, item), expected);
}

// On a new log, as shipped: three counties in three states, worked and counted.
void TestAwardTable::usCountiesOfTheShippedList()
{
    // The shared fixture shortened the county list: a log as a new operator has it instead.
    m_db.reset();
    // The old database is destroyed first, then a fresh one replaces it; tests that run later use
    // this new one.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(enableTestBands());
    QSqlQuery insert;
    // Four contacts: Hartford confirmed on 20m; 'ca,alameda' in lower case; Dona Ana on SSB; and
    // 'CA,Nowhere', which no county list entry matches.
    QVERIFY(insert.exec(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc, cnty, lotw_qsl_rcvd) VALUES "
        "('W1AW', '2024-01-01T10:00:00', '20m', 'CW', 291, 503, 'CT,Hartford', 'Y'),"
        "('W6XX', '2024-01-02T10:00:00', '40m', 'CW', 291, 503, 'ca,alameda', 'N'),"
        "('N5NM', '2024-01-03T10:00:00', '20m', 'SSB', 291, 503, 'NM,Dona Ana', 'N'),"
        "('K6OLD', '2024-01-04T10:00:00', '20m', 'CW', 291, 503, 'CA,Nowhere', 'N')")));

    const std::unique_ptr<BandTableAward> subject = award(QStringLiteral("uscounty"));
    const Rows rows = table(*subject, params());
    // Worked comes to 3 because Nowhere matches no row and counts for nothing; Confirmed is 1
    // (Hartford, LoTW Y).
    QCOMPARE(rows.at(0).mid(1, 2), (QStringList{"TOTAL Confirmed", "1"}));
    QCOMPARE(rows.at(1).mid(1, 2), (QStringList{"TOTAL Worked", "3"}));
    QCOMPARE(itemCells(rows, QStringLiteral("Hartford")), (QStringList{"0", "2", "0", "0", "0"}));
    // The lower-case "ca,alameda" lands on the row named "Alameda" as worked on 40m.
    QCOMPARE(itemCells(rows, QStringLiteral("Alameda")), (QStringList{"1", "0", "0", "0", "0"}));
    QCOMPARE(itemCells(rows, QStringLiteral("Dona Ana")), (QStringList{"0", "1", "0", "0", "0"}));
    // Every county of the USA, Alaska and Hawaii is a row.
    QCOMPARE(detailItems(rows).size(), 3068 + 33 + 5);
}

void TestAwardTable::parks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("names");

    // "K-0001, K-0002@US-CA" counts for both parks; K-9999 is not in the directory.
    QTest::newRow("hunter") << "potah" << QStringList{"K-0001", "K-0002", "K-0003"}
                            << QStringList{"Park One", "Park Two", "Park Three"};
    // Only parks in the directory get a row. Activator rows come from own park references, so they
    // differ from the hunter list.
    QTest::newRow("activator") << "potaa" << QStringList{"K-0001", "K-0004"} << QStringList{"Park One", "Park Four"};
}

void TestAwardTable::parks()
{
    QFETCH(QString, key);
    QFETCH(QStringList, items);
    QFETCH(QStringList, names);

    const std::unique_ptr<BandTableAward> subject = award(key);
    const Rows rows = table(*subject, params());
    QCOMPARE(detailItems(rows), items);
    QStringList shownNames;
    for (const QStringList &row : rows) {
        // In park tables, col2 of a detail row holds the park's name from the directory.
        if (row.at(0) == QLatin1String("3"))
            shownNames << row.at(2);
    }
    QCOMPARE(shownNames, names);
    if (key == QLatin1String("potah")) {
        // K-0002 appears only in a combined reference, yet it is counted on 20m. K-0001 is
        // confirmed on both 40m and 20m.
        QCOMPARE(itemCells(rows, QStringLiteral("K-0002")), (QStringList{"0", "2", "0", "0", "0"}));
        QCOMPARE(itemCells(rows, QStringLiteral("K-0001")), (QStringList{"2", "2", "0", "0", "0"}));
    }
}

void TestAwardTable::summaryRowsHaveNoCondition()
{
    AwardDXCC dxcc;
    table(dxcc, params());
    // Rows 0 to 3 are summary rows; no column of theirs, nor an invalid index, may yield a logbook
    // condition. Row 4, column 1 is a detail cell and must yield one.
    for (int row = 0; row <= 3; ++row) {
        for (int column = 0; column < 8; ++column)
            QVERIFY(!dxcc.getConditionSelected(dxcc.model()->index(row, column)).valid);
    }
    QVERIFY(!dxcc.getConditionSelected(QModelIndex()).valid);
    QVERIFY(dxcc.getConditionSelected(dxcc.model()->index(4, 1)).valid);
}

void TestAwardTable::dxccCondition_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("condition");

    // Band columns put the band in result.band and keep the condition to the entity. SAT and EME
    // leave the band empty and add prop_mode instead.
    const QString entity = QStringLiteral("(my_dxcc='503')");
    QTest::newRow("name") << 1 << "" << entity;
    QTest::newRow("prefix") << 2 << "" << entity;
    QTest::newRow("40m") << 3 << "40m" << entity;
    QTest::newRow("2m") << 5 << "2m" << entity;
    // Satellite and moon-bounce contacts on any band.
    QTest::newRow("SAT") << 6 << "" << "(my_dxcc='503' and prop_mode='SAT')";
    QTest::newRow("EME") << 7 << "" << "(my_dxcc='503' and prop_mode='EME')";
}

void TestAwardTable::dxccCondition()
{
    QFETCH(int, column);
    QFETCH(QString, band);
    QFETCH(QString, condition);

    AwardDXCC dxcc;
    const Rows rows = table(dxcc, params());
    // The row is found by its full contents, which also checks that United States shows 1, 2, 0,
    // 0, 0 there; a result of -1 or a summary row fails.
    const int row = rows.indexOf(QStringList{"3", "United States", "K", "1", "2", "0", "0", "0"});
    QVERIFY(row > 3);
    const AwardDefinition::ConditionResult result = dxcc.getConditionSelected(dxcc.model()->index(row, column));
    QVERIFY(result.valid);
    // DXCC sets result.country to the entity name, while cellConditions expects other awards to
    // leave it empty.
    QCOMPARE(result.country, QStringLiteral("United States"));
    QCOMPARE(result.band, band);
    QCOMPARE(result.condition, condition);
}

void TestAwardTable::cellConditions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("column");
    QTest::addColumn<Ids>("ids"); // of the contacts behind the cell

    // Each row lists the contact ids the cell's condition must select, once the band is added for
    // band columns. For example, "ITU zone on 20m" keeps 1, 8, 20 of the zone's 1, 2, 8, 20.
    QTest::newRow("ITU zone") << "itu" << "8" << 1 << Ids{1, 2, 8, 20};
    QTest::newRow("ITU zone on 20m") << "itu" << "8" << 4 << Ids{1, 8, 20};
    QTest::newRow("WAC continent") << "wac" << "North America" << 2 << Ids{1, 2, 7, 8, 20};
    QTest::newRow("WAZ zone") << "waz" << "5" << 1 << Ids{1, 2, 8, 20};
    QTest::newRow("WAS state") << "was" << "Connecticut" << 1 << Ids{1, 2};
    QTest::newRow("WAS state with an apostrophe") << "was" << "O'Brien" << 4 << Ids{20};
    QTest::newRow("WPX prefix on 40m") << "wpx" << "W1" << 3 << Ids{2};
    QTest::newRow("WPX prefix with an apostrophe") << "wpx" << "K'3" << 1 << Ids{20};
    QTest::newRow("IOTA") << "iota" << "EU-057" << 1 << Ids{4};
    QTest::newRow("IOTA with an apostrophe") << "iota" << "NA-0'1" << 1 << Ids{20};
    QTest::newRow("POTA one of two parks") << "potah" << "K-0002" << 4 << Ids{1};
    QTest::newRow("POTA park") << "potah" << "K-0001" << 1 << Ids{1, 10};
    QTest::newRow("POTA park with an apostrophe") << "potah" << "K-0'5" << 1 << Ids{20};
    QTest::newRow("POTA activated park") << "potaa" << "K-0004" << 1 << Ids{8};
    QTest::newRow("SOTA summit") << "sota" << "OK/KR-001" << 5 << Ids{3};
    QTest::newRow("SOTA summit with an apostrophe") << "sota" << "OK/K'R-003" << 1 << Ids{20};
    QTest::newRow("WWFF without own entity") << "wwff" << "OKFF-0002" << 1 << Ids{9};
    QTest::newRow("WWFF with an apostrophe") << "wwff" << "OK'FF-0003" << 1 << Ids{20};
    QTest::newRow("grid 2") << "grid2" << "FN" << 1 << Ids{1, 2, 7, 8};
    QTest::newRow("grid 4 with an apostrophe") << "grid4" << "FM1'" << 1 << Ids{20};
    QTest::newRow("grid 6") << "grid6" << "JO70FD" << 5 << Ids{3};
    QTest::newRow("grid 6 by satellite") << "grid6" << "JO70FD" << 6 << Ids{3};
    QTest::newRow("grid 2 by moon bounce") << "grid2" << "FN" << 7 << Ids{7};
    // Zone FN has no satellite contact, so the SAT condition must select no contact at all.
    QTest::newRow("grid 2 by satellite: none") << "grid2" << "FN" << 6 << Ids{};
    QTest::newRow("US county in any case") << "uscounty" << "Hartford" << 1 << Ids{1, 2};
    QTest::newRow("US county with an apostrophe") << "uscounty" << "Prince George's" << 4 << Ids{20};
    QTest::newRow("WAIP province") << "WAIP" << "Roma" << 3 << Ids{10};
    QTest::newRow("WAAC entity") << "WAAC" << "Benin" << 1 << Ids{6};
    QTest::newRow("WAAC entity with an apostrophe") << "WAAC" << "Cote d'Ivoire" << 4 << Ids{21};
}

void TestAwardTable::cellConditions()
{
    QFETCH(QString, key);
    QFETCH(QString, item);
    QFETCH(int, column);
    QFETCH(Ids, ids);

    // apostrophes.sql is loaded on top of log.sql, adding items whose texts hold apostrophes; the
    // ids from 20 up refer to those contacts.
    QVERIFY(loadAwardSql(QStringLiteral("apostrophes.sql")));
    const std::unique_ptr<BandTableAward> subject = award(key);
    const Rows rows = table(*subject, params());
    int row = -1;
    // The search starts at row 4 so a summary label can never match an item.
    for (int i = 4; i < rows.size() && row < 0; ++i) {
        if (rows.at(i).at(1) == item)
            row = i;
    }
    QVERIFY2(row > 3, qPrintable(detailItems(rows).join(u'|')));

    const AwardDefinition::ConditionResult result = subject->getConditionSelected(subject->model()->index(row, column));
    QVERIFY(result.valid);
    QVERIFY(result.country.isEmpty());
    // The condition starts with the own entity only for awards whose entity input is enabled.
    // WWFF, for example, must not start with it.
    QCOMPARE(result.condition.startsWith(QStringLiteral("(my_dxcc='503' and ")), subject->isEntityInputEnabled());
    QString condition = result.condition;
    // Columns 6 and 7 are SAT and EME. Columns 3 to 5 map to testBands, e.g. column 4 gives "20m".
    // Columns 1 and 2 cover all bands.
    if (column > 5) {
        // SAT and EME: the condition holds the propagation mode, the band stays open.
        QVERIFY(result.band.isEmpty());
        QVERIFY(condition.contains(QStringLiteral("prop_mode='")));
    } else if (column > 2) {
        QCOMPARE(result.band, testBands.value(column - 3, result.band));
        // The condition leaves the band out, so the band is appended here to get the cell's exact
        // contacts.
        condition += QStringLiteral(" AND band = '%1'").arg(result.band);
    } else {
        QVERIFY(result.band.isEmpty());
    }
    QCOMPARE(contactIds(condition), ids);
}

void TestAwardTable::apostrophesAndPercents_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("userFilter");
    QTest::addColumn<QString>("item");
    // The third band is renamed to 2'm by the test below.
    QTest::addColumn<QStringList>("expected"); // 40m, 20m, 2'm, SAT, EME

    // "%1" is the placeholder form of QString::arg; the filter must reach SQL as written. As a
    // LIKE pattern, '%1%' keeps only callsigns holding a 1, which leaves every Canada cell at 0.
    const QString like = QStringLiteral("AND (callsign LIKE '%1%')");
    QTest::newRow("DXCC") << "dxcc" << "" << "German Democratic Republic" << QStringList{"0", "2", "0", "0", "0"};
    QTest::newRow("DXCC, LIKE %1") << "dxcc" << like << "Czech Republic" << QStringList{"0", "0", "2", "2", "0"};
    QTest::newRow("DXCC, LIKE %1 leaves out") << "dxcc" << like << "Canada" << QStringList{"0", "0", "0", "0", "0"};
    QTest::newRow("WAC") << "wac" << like << "Europe l'a" << QStringList{"0", "2", "2", "2", "0"};
    QTest::newRow("POTA, LIKE %1") << "potah" << like << "K-0001" << QStringList{"0", "2", "0", "0", "0"};
}

void TestAwardTable::apostrophesAndPercents()
{
    QFETCH(QString, key);
    QFETCH(QString, userFilter);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);

    // A band whose name holds an apostrophe, and captions that hold one.
    QSqlQuery rename;
    // Renames the band in both tables so the band column and the contacts still match under the
    // new name.
    QVERIFY(rename.exec(QStringLiteral("UPDATE bands SET name = '2''m' WHERE name = '2m'")));
    QVERIFY(rename.exec(QStringLiteral("UPDATE contacts SET band = '2''m' WHERE band = '2m'")));
    // The scope guards run however the test returns, including after a failed QVERIFY. They rename
    // the band back and remove the translator.
    const auto restore = qScopeGuard([] {
        QSqlQuery back;
        back.exec(QStringLiteral("UPDATE bands SET name = '2m' WHERE name = '2''m'"));
    });
    ApostropheTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const auto untranslate = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    AwardFilterParams filter = params();
    filter.userFilter = userFilter;
    const std::unique_ptr<BandTableAward> subject = award(key);
    const Rows rows = table(*subject, filter);
    // An empty lastError shows that the statement, with its apostrophes and percent signs, ran
    // without an SQL error.
    QVERIFY2(subject->model()->lastError().text().isEmpty(), qPrintable(subject->model()->lastError().text()));
    QVERIFY(rows.size() > 4);
    QCOMPARE(rows.at(1).at(1), QStringLiteral("TOTAL Worked d'it"));
    QCOMPARE(rows.at(3).at(1), QStringLiteral("Worked d'it"));
    // Column 5 is the third band column, and its header shows the renamed band.
    QCOMPARE(subject->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("2'm"));
    QCOMPARE(itemCells(rows, item), expected);
    if (key == QLatin1String("dxcc"))
        QVERIFY(rows.contains(QStringList{"3", "German Democratic Republic", "Y2 (DELETED l'a)", "0",
                                          "2", "0", "0", "0"}));
}

void TestAwardTable::modelRoles()
{
    AwardDXCC dxcc;
    const Rows rows = table(dxcc, lotwOnly());
    AwardsTableModel *model = dxcc.model();
    // Checks the model's structure and reports any inconsistency as a QtTest failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // "Worked": 2, 2, 2, 1, 1; "Confirmed": 0, 1, 1, 0, 1.
    QCOMPARE(model->index(3, 2).data().toString(), QStringLiteral("Slots: 8  "));
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("Slots: 3  "));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("5"));
    QCOMPARE(model->index(3, 3).data().toString(), QStringLiteral("2"));
    // The TOTAL rows hold NULL in their band columns, so these cells have no display value.
    QVERIFY(model->index(0, 3).data().isNull());
    // Summary rows are bold in columns 0 to 2 only; the band cells and detail rows have no font
    // set.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column <= 2; ++column)
            QCOMPARE(model->index(row, column).data(Qt::FontRole).value<QFont>().weight(), QFont::Bold);
        QVERIFY(model->index(row, 3).data(Qt::FontRole).isNull());
    }
    QVERIFY(model->index(4, 1).data(Qt::FontRole).isNull());

    // One detail cell to check: its item, its column, the tooltip it must show, and its background
    // color.
    struct Cell
    {
        QString item;
        int column;
        QString toolTip;
        QColor background; // invalid: none
    };
    const QList<Cell> expected = {{QStringLiteral("United States"), 4, QStringLiteral("Confirmed"), QColor(0, 255, 0)},
                                  {QStringLiteral("United States"), 3, QStringLiteral("Worked"), QColor(255, 165, 0)},
                                  {QStringLiteral("United States"), 5, QStringLiteral("Still Waiting"), QColor()},
                                  {QStringLiteral("Fed. Rep. of Germany"), 7, QStringLiteral("Still Waiting"), QColor()}};
    for (const Cell &cell : expected) {
        int row = 4;
        while (rows.at(row).at(1) != cell.item)
            ++row;
        const QModelIndex index = model->index(row, cell.column);
        // Detail cells show no text: their status appears only in the tooltip and the background,
        // and the foreground is fully transparent.
        QVERIFY(index.data().toString().isEmpty());
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), cell.toolTip);
        QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), cell.background);
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>().alpha(), 0);
        QVERIFY(index.data(Qt::FontRole).isNull());
        // Confirms that the loop found the item's row in the model, not only in the copied rows.
        QCOMPARE(model->index(row, 1).data().toString(), cell.item);
    }
    QCOMPARE(dxcc.view()->model(), model);
    // Column 0 holds the row kind and is hidden in the view.
    QVERIFY(dxcc.view()->isColumnHidden(0));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString());
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("40m"));
}

// Builds the test program's main function, which runs every private slot of TestAwardTable in
// order.
QTEST_MAIN(TestAwardTable)
#include "tst_awardtable.moc"
