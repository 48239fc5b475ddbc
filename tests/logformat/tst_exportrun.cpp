/*
 * Runs the log format engine's export against a real database and checks the SQL it builds, the
 * contacts it selects, the progress it reports, the fields it writes and how it fails. One
 * TestDatabase lives for the whole test case, and init empties contacts, stored filters and
 * station profiles before every test function. The helpers turn a compact "name=value;..." string
 * into filter setter calls, store user filters whose rules point at contact columns by index, and
 * build contact column maps with default band and mode. Most checks read what RecordingFormat
 * captured: the callsigns, the summary of start, batch, progress, end and finish steps, and the
 * records.
 */
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "common/testdatabase.h"
#include "logformat/adiformat.h"
#include "logformat/adxformat.h"
#include "logformathelpers.h"

// The export runs of the format engine against a real database: the WHERE clause of the
// filters and its bindings, what the filters select, the progress sequence, field subsets and
// what a failed output does to the result.
class TestExportRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void whereClause_data();
    void whereClause();
    void filtersSelect_data();
    void filtersSelect();
    void progressOfQuery_data();
    void progressOfQuery();
    void progressOfList();
    void fieldSubsetOfQuery();
    void fieldSubsetOfList();
    void failedStatementIsAFailure_data();
    void failedStatementIsAFailure();
    void unreadableUserFilterIsAFailure();
    void fullDiskIsAFailure_data();
    void fullDiskIsAFailure();
    void queryExportWritesAsListExport_data();
    void queryExportWritesAsListExport();
    void noValueOfANumberColumnIsNoField();

private:
    // Created and checked in initTestCase and released in cleanupTestCase, so every test function
    // shares one open database.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Applies filters written as "name=value;..." (date=from..to, call, grid, sentqsl=NIY flags as
// 0/1, via, pota, profile=name:callsign:locator, user=filter name, fields=a,b).
void applyFilters(LogFormat &format, const QString &filters)
{
    // SkipEmptyParts makes an empty string apply no filter at all; "pota;call=ok1abc" yields the
    // two items "pota" and "call=ok1abc".
    for (const QString &item : filters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The value is everything after the first '='. An item without '=', such as "pota", gives
        // an empty value.
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        if (name == QLatin1String("date")) {
            // Either bound may come out invalid. "2024-02-30" is no date, and the engine then
            // drops the whole date filter.
            format.setFilterDateRange(QDate::fromString(value.section(QStringLiteral(".."), 0, 0), Qt::ISODate),
                                      QDate::fromString(value.section(QStringLiteral(".."), 1, 1), Qt::ISODate));
        } else if (name == QLatin1String("call")) {
            format.setFilterMyCallsign(value);
        } else if (name == QLatin1String("grid")) {
            format.setFilterMyGridsquare(value);
        } else if (name == QLatin1String("sentqsl")) {
            format.setFilterSentPaperQSL(value.at(0) == u'1', value.at(1) == u'1', value.at(2) == u'1');
        } else if (name == QLatin1String("via")) {
            format.setFilterSendVia(value);
        } else if (name == QLatin1String("pota")) {
            // The value is ignored; naming the item is enough.
            format.setPotaOnly(true);
        } else if (name == QLatin1String("profile")) {
            // "Home:OK1ABC:JN79" becomes profile name Home, callsign OK1ABC and locator JN79.
            StationProfile profile;
            profile.profile_name = value.section(QLatin1Char(':'), 0, 0);
            profile.callsign = value.section(QLatin1Char(':'), 1, 1);
            profile.locator = value.section(QLatin1Char(':'), 2, 2);
            format.setFilterStationProfile(profile);
        } else if (name == QLatin1String("user")) {
            format.setUserFilter(value);
        } else if (name == QLatin1String("fields")) {
            format.setExportedFields(value.split(QLatin1Char(',')));
        } else {
            // An unknown name makes the test fail, so a misspelt data row shows up as an error
            // rather than silently applying nothing.
            QFAIL(qPrintable(QStringLiteral("unknown filter ") + name));
        }
    }
}

// Maps a contacts column name to its cid from SQLite's table info, the index that stored filter
// rules use. It gives -1 when the query fails or the column does not exist.
int columnId(const QString &column)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT cid FROM PRAGMA_TABLE_INFO('contacts') WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), column);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Stores the filter row, then one rule row per (column, operator id, value) tuple. It stops with
// false at the first insert that fails and leaves the rows already written in place.
bool storeFilter(const QString &name, int matching, const QList<std::tuple<QString, int, QVariant>> &rules)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(matching);
    if (!query.exec())
        return false;
    for (const auto &[column, op, value] : rules) {
        query.prepare(QStringLiteral("INSERT INTO qso_filter_rules (filter_name, table_field_index, operator_id, "
                                     "value) VALUES (?, ?, ?, ?)"));
        query.addBindValue(name);
        query.addBindValue(columnId(column));
        query.addBindValue(op);
        query.addBindValue(value);
        if (!query.exec())
            return false;
    }
    return true;
}

// Every contact gets band 20m and mode CW. Entries of more are inserted afterwards, so they add
// columns or replace those defaults.
QVariantMap contact(const QString &callsign, const QString &start, const QVariantMap &more = {})
{
    QVariantMap columns{{QStringLiteral("callsign"), callsign},
                        {QStringLiteral("start_time"), start},
                        {QStringLiteral("band"), QStringLiteral("20m")},
                        {QStringLiteral("mode"), QStringLiteral("CW")}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        columns.insert(it.key(), it.value());
    return columns;
}

} // namespace

void TestExportRun::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Checked once here so no test function runs against a database that failed to open.
    QVERIFY(m_db->isValid());
}

void TestExportRun::cleanupTestCase()
{
    m_db.reset();
}

void TestExportRun::init()
{
    // Rows left by one test function or data row would change the counts and orders checked by the
    // next, so each starts from empty tables.
    QVERIFY(clearContacts());
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filters")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM station_profiles")));
}

void TestExportRun::whereClause_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("clause");
    QTest::addColumn<QStringList>("bindings");  // placeholder=value, every bound one

    // Kept as variables because several expected clauses embed the same date and POTA fragments.
    const QString date = QStringLiteral("(datetime(start_time) BETWEEN datetime(:start_date) AND datetime(:end_date))");
    const QString pota = QStringLiteral("(my_pota_ref is not NULL OR pota_ref is not NULL OR lower(sig)='pota' OR "
                                        "lower(my_sig)='pota')");

    // "1 = 1" is the neutral start; each active filter appends " AND " and its condition.
    QTest::newRow("no filter") << "" << "1 = 1" << QStringList();
    // The dates become whole days: the start binds at 00:00:00 and the end at 23:59:59.
    QTest::newRow("date range only")
        << "date=2024-01-01..2024-01-31" << "1 = 1 AND " + date
        << QStringList{":start_date=2024-01-01 00:00:00", ":end_date=2024-01-31 23:59:59"};
    QTest::newRow("only the start date valid") << "date=2024-01-01..2024-02-30" << "1 = 1" << QStringList();
    // The double space before the parenthesis is part of the generated text and must match
    // exactly.
    QTest::newRow("sent statuses, no flag") << "sentqsl=000" << "1 = 1 AND upper(qsl_sent) in  ('R', 'Q')"
                                            << QStringList();
    QTest::newRow("sent statuses, all flags")
        << "sentqsl=111" << "1 = 1 AND upper(qsl_sent) in  ('R', 'Q', 'N', 'I', 'Y')" << QStringList();
    // A single blank means "no value": an IS NULL test with nothing bound.
    QTest::newRow("sent via a single blank") << "via= " << "1 = 1 AND qsl_sent_via is NULL" << QStringList();
    QTest::newRow("sent via d") << "via=d" << "1 = 1 AND upper(qsl_sent_via) = upper(:qsl_sent_via)"
                                << QStringList{":qsl_sent_via=d"};
    // The input names POTA first, but the clause puts the callsign test first, so the engine's
    // order does not follow the order of the setter calls.
    QTest::newRow("own callsign and POTA only")
        << "pota;call=ok1abc" << "1 = 1 AND upper(station_callsign) = upper(:stationCallsign) AND " + pota
        << QStringList{":stationCallsign=ok1abc"};
    QTest::newRow("own locator") << "grid=jn79" << "1 = 1 AND upper(my_gridsquare) = upper(:myGridsquare)"
                                 << QStringList{":myGridsquare=jn79"};
    QTest::newRow("station profile")
        << "profile=Home:OK1ABC:JN79"
        << "1 = 1 AND EXISTS (SELECT 1 FROM station_profiles WHERE station_profiles.profile_name = "
           ":stationProfileName AND (contacts.station_callsign = station_profiles.callsign AND "
           "contacts.my_gridsquare = station_profiles.locator))"
        << QStringList{":stationProfileName=Home"};
    // The order is date, callsign, locator, sent statuses, via, POTA, station profile, user
    // filter. "none stored" names no stored filter, so it becomes "(1 = 0)" with no binding.
    QTest::newRow("every filter, in the fixed order")
        << "user=none stored;profile=P:C:L;pota;via=B;sentqsl=001;grid=G;call=C;date=2024-05-01..2024-05-01"
        << "1 = 1 AND " + date
               + " AND upper(station_callsign) = upper(:stationCallsign) AND upper(my_gridsquare) = "
                 "upper(:myGridsquare) AND upper(qsl_sent) in  ('R', 'Q', 'Y') AND upper(qsl_sent_via) = "
                 "upper(:qsl_sent_via) AND "
               + pota
               + " AND EXISTS (SELECT 1 FROM station_profiles WHERE station_profiles.profile_name = "
                 ":stationProfileName AND (contacts.station_callsign = station_profiles.callsign AND "
                 "contacts.my_gridsquare = station_profiles.locator)) AND (1 = 0)"
        << QStringList{":start_date=2024-05-01 00:00:00", ":end_date=2024-05-01 23:59:59", ":stationCallsign=C",
                       ":myGridsquare=G", ":qsl_sent_via=B", ":stationProfileName=P"};
}

void TestExportRun::whereClause()
{
    QFETCH(QString, filters);
    QFETCH(QString, clause);
    QFETCH(QStringList, bindings);

    QString text;
    QTextStream stream(&text);
    LogFormat format(stream);
    applyFilters(format, filters);
    QCOMPARE(format.getWhereClause(), clause);
    QCOMPARE(format.getWhereClause(), clause);  // rebuilt, not appended

    // Preparing against the real contacts table proves the expected clause is valid SQL before the
    // bindings are checked.
    QSqlQuery query;
    QVERIFY2(query.prepare(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + clause),
             qPrintable(query.lastError().text()));
    format.bindWhereClause(query);
    // Only valid values count as bound, so the expected list must name every bound placeholder, no
    // more and no fewer.
    int bound = 0;
    for (const QVariant &value : query.boundValues())
        bound += value.isValid();
    QCOMPARE(bound, bindings.size());
    for (const QString &binding : bindings) {
        const QString name = binding.section(QLatin1Char('='), 0, 0);
        QCOMPARE(query.boundValue(name).toString(), binding.section(QLatin1Char('='), 1));
    }
    // Executing proves the bound values satisfy every placeholder the clause uses.
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

void TestExportRun::filtersSelect_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QStringList>("callsigns");

    // Expected lists are in start time order, not the shuffled order in which filtersSelect
    // inserts the contacts.
    QTest::newRow("no filter: all, by start time")
        << "" << QStringList{"DEC31", "JAN01", "JAN31", "FEB01", "VIA", "POTA", "QUOTE", "OTHER"};
    QTest::newRow("date range: both days whole")
        << "date=2024-01-01..2024-01-31" << QStringList{"JAN01", "JAN31"};
    QTest::newRow("sent via d matches D") << "via=d" << QStringList{"VIA"};
    // Only VIA has a value in qsl_sent_via, so every other contact matches.
    QTest::newRow("sent via blank: no value") << "via= "
                                              << QStringList{"DEC31", "JAN01", "JAN31", "FEB01", "POTA", "QUOTE", "OTHER"};
    QTest::newRow("POTA only") << "pota" << QStringList{"POTA"};
    // The comparison is done in upper case, so ok1abc matches OK1ABC on JAN01 and POTA.
    QTest::newRow("own callsign ignoring case") << "call=ok1abc" << QStringList{"JAN01", "POTA"};
    // The rule value contains apostrophes and must still match QUOTE's name. OTHER's "rock and
    // roll" must not match.
    QTest::newRow("user filter value with an apostrophe") << "user=quoted" << QStringList{"QUOTE"};
    QTest::newRow("user filter without rules: everything")
        << "user=empty" << QStringList{"DEC31", "JAN01", "JAN31", "FEB01", "VIA", "POTA", "QUOTE", "OTHER"};
    // A name with no stored filter selects nothing, even when other filters would match.
    QTest::newRow("deleted user filter: nothing") << "user=deleted" << QStringList();
    QTest::newRow("deleted user filter with other filters: nothing") << "user=deleted;pota" << QStringList();
    // Callsign and locator must both match. POTA has OK1ABC but no locator, so only JAN01 is
    // selected.
    QTest::newRow("station profile") << "profile=Home:OK1ABC:JN79" << QStringList{"JAN01"};
}

void TestExportRun::filtersSelect()
{
    QFETCH(QString, filters);
    QFETCH(QStringList, callsigns);

    // Inserted out of time order, so the result order tests the sort. DEC31 and FEB01 sit one
    // second outside January, while JAN01 and JAN31 sit on its edges.
    QVERIFY(insertContact(contact("OTHER", "2024-06-01T00:00:00.000Z", {{"name", "rock and roll"}})) > 0);
    QVERIFY(insertContact(contact("JAN31", "2024-01-31T23:59:59.000Z")) > 0);
    QVERIFY(insertContact(contact("DEC31", "2023-12-31T23:59:59.000Z")) > 0);
    QVERIFY(insertContact(contact("FEB01", "2024-02-01T00:00:00.000Z")) > 0);
    QVERIFY(insertContact(contact("JAN01", "2024-01-01T00:00:00.000Z",
                                  {{"station_callsign", "OK1ABC"}, {"my_gridsquare", "JN79"}})) > 0);
    QVERIFY(insertContact(contact("VIA", "2024-03-01T10:00:00.000Z", {{"qsl_sent_via", "D"}})) > 0);
    QVERIFY(insertContact(contact("POTA", "2024-04-01T10:00:00.000Z",
                                  {{"pota_ref", "K-0001"}, {"station_callsign", "OK1ABC"}})) > 0);
    QVERIFY(insertContact(contact("QUOTE", "2024-05-01T10:00:00.000Z", {{"name", "a rock'n'roll fan"}})) > 0);
    // The operator ids are passed through to qso_filter_rules as given, with the rule column
    // resolved by columnId.
    QVERIFY(storeFilter(QStringLiteral("quoted"), 0, {{QStringLiteral("name"), 2, QStringLiteral("rock'n'roll")}}));
    QVERIFY(storeFilter(QStringLiteral("empty"), 1, {}));
    QVERIFY(storeFilter(QStringLiteral("deleted"), 0, {{QStringLiteral("band"), 0, QStringLiteral("20m")}}));
    QSqlQuery query;
    // Only the qso_filters row goes, so the filter name is no longer found when the export reads
    // it.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filters WHERE filter_name = 'deleted'")));
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO station_profiles (profile_name, callsign, locator) VALUES ('Home', 'OK1ABC', 'JN79')")));

    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    applyFilters(format, filters);
    // runExport returns the number of exported contacts as a long.
    QCOMPARE(format.runExport(), long(callsigns.size()));
    QCOMPARE(format.callsigns(), callsigns);
    // A successful run leaves lastError empty.
    QVERIFY(format.lastError().isEmpty());
}

void TestExportRun::progressOfQuery_data()
{
    QTest::addColumn<int>("contacts");
    QTest::addColumn<QStringList>("summary");

    // 250 rows come in batches of 100, 100 and 50. Progress follows the first two batches as
    // 100/250 = 40 and 200/250 = 80, and 100 comes only after "end".
    QTest::newRow("250 rows") << 250
                              << QStringList{"start", "contacts 100", "progress 40", "contacts 100", "progress 80",
                                             "contacts 50", "end", "progress 100"};
    // With no row there is no batch; progress still reaches 100 after "end".
    QTest::newRow("no row") << 0 << QStringList{"start", "end", "progress 100"};
}

void TestExportRun::progressOfQuery()
{
    QFETCH(int, contacts);
    QFETCH(QStringList, summary);

    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    // The inserts share one transaction and commit together. Each contact starts a minute after
    // the previous one, so the export order is C0 to C249.
    QSqlDatabase::database().transaction();
    for (int i = 0; i < contacts; ++i)
        insertContact(contact(QStringLiteral("C%1").arg(i), start.addSecs(60 * i).toString(Qt::ISODateWithMs)));
    QSqlDatabase::database().commit();

    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    QCOMPARE(format.runExport(), long(contacts));
    QCOMPARE(format.summary(), summary);
}

// 25 records go in batches of 10, 10 and 5, giving progress 40 and 80 (10/25 and 20/25). A list
// export also ends with "finished 25", which the query summary lacks.
void TestExportRun::progressOfList()
{
    QList<QSqlRecord> records;
    for (int i = 0; i < 25; ++i) {
        // Each record holds only a callsign field, enough for RecordingFormat to capture the
        // order.
        QSqlRecord record;
        QSqlField field(QStringLiteral("callsign"), QMetaType::fromType<QString>());
        field.setValue(QStringLiteral("L%1").arg(i));
        record.append(field);
        records << record;
    }
    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    QCOMPARE(format.runExport(records), 25L);
    QCOMPARE(format.summary(), (QStringList{"start", "contacts 10", "progress 40", "contacts 10", "progress 80",
                                            "contacts 5", "end", "progress 100", "finished 25"}));
    // L24 last shows the list is written in the order given.
    QCOMPARE(format.callsigns().constLast(), QStringLiteral("L24"));
}

void TestExportRun::fieldSubsetOfQuery()
{
    // B is inserted first but starts later, so the expected A, B shows the subset export still
    // sorts by start time.
    QVERIFY(insertContact(contact("B", "2024-01-02T00:00:00.000Z", {{"name", "Bob"}})) > 0);
    QVERIFY(insertContact(contact("A", "2024-01-01T00:00:00.000Z", {{"name", "Al"}})) > 0);

    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    format.setExportedFields({QStringLiteral("callsign"), QStringLiteral("band")});
    QCOMPARE(format.runExport(), 2L);
    QCOMPARE(format.callsigns(), (QStringList{"A", "B"}));
    const QSqlRecord &first = format.records.constFirst();
    // Only the chosen columns are written, in the order given to setExportedFields.
    QCOMPARE(first.count(), 2);
    QCOMPARE(first.fieldName(0), QStringLiteral("callsign"));
    QCOMPARE(first.fieldName(1), QStringLiteral("band"));
    QCOMPARE(first.value(1).toString(), QStringLiteral("20m"));
}

void TestExportRun::fieldSubsetOfList()
{
    QSqlRecord full;
    // The record holds band first. The subset reorders it to the requested order.
    for (const auto &[name, value] : {std::pair{"band", "40m"}, {"callsign", "DL1A"}, {"mode", "SSB"}}) {
        QSqlField field(QString::fromLatin1(name), QMetaType::fromType<QString>());
        field.setValue(QString::fromLatin1(value));
        full.append(field);
    }
    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    format.setExportedFields({QStringLiteral("callsign"), QStringLiteral("nonexistent"), QStringLiteral("band")});
    // The unknown name does not drop the record or shrink it; it keeps its position in the output.
    QCOMPARE(format.runExport({full}), 1L);
    const QSqlRecord &written = format.records.constFirst();
    QCOMPARE(written.count(), 3);
    QCOMPARE(written.value(0).toString(), QStringLiteral("DL1A"));
    QCOMPARE(written.fieldName(1), QString());  // a name the record lacks: an empty field
    QCOMPARE(written.value(2).toString(), QStringLiteral("40m"));
}

void TestExportRun::failedStatementIsAFailure_data()
{
    QTest::addColumn<QString>("filters");

    // Exported field names go into the SELECT, so a column contacts lacks makes the statement
    // fail.
    QTest::newRow("column that contacts lacks") << "fields=callsign,no_such_column";
    QTest::newRow("not a column name") << "fields=callsign FROM contacts --";
}

// A statement that fails must not look like an export of no contact.
void TestExportRun::failedStatementIsAFailure()
{
    QFETCH(QString, filters);

    QVERIFY(insertContact(contact("A", "2024-01-01T00:00:00.000Z")) > 0);
    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    applyFilters(format, filters);
    // -1 marks failure, unlike 0 for an export that matched nothing. The summary stops at "start",
    // with no batch, end or progress.
    QCOMPARE(format.runExport(), -1L);
    QVERIFY(!format.lastError().isEmpty());
    QCOMPARE(format.summary(), QStringList{"start"});
}

// A filter whose rules cannot be read selects nothing, and the export says so rather than
// writing a file without contacts.
void TestExportRun::unreadableUserFilterIsAFailure()
{
    QVERIFY(insertContact(contact("A", "2024-01-01T00:00:00.000Z")) > 0);
    QVERIFY(storeFilter(QStringLiteral("twenty"), 0, {{QStringLiteral("band"), 0, QStringLiteral("20m")}}));
    QString text;
    QTextStream stream(&text);
    RecordingFormat format(stream);
    applyFilters(format, QStringLiteral("user=twenty"));

    QSqlQuery query;
    // Renaming the operators table makes the user filter's rules unreadable. The three warnings
    // are expected in the order listed.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot prepare select statement")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read the user filter")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Export failed")));
    const long exported = format.runExport();
    // The table is renamed back before any QCOMPARE, because a failing compare returns at once and
    // would leave it renamed for later tests.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators")));

    QCOMPARE(exported, -1L);
    // The message names the filter, "twenty", so the user can tell which filter could not be read.
    QVERIFY2(format.lastError().contains(QLatin1String("twenty")), qPrintable(format.lastError()));
    QCOMPARE(format.summary(), QStringList{"start"});
    // Readable again: the same object exports the contact.
    QCOMPARE(format.runExport(), 1L);
}

void TestExportRun::fullDiskIsAFailure_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("contacts");

    QTest::newRow("ADI, a few contacts") << "adi" << 3;
    QTest::newRow("ADX, a few contacts") << "adx" << 3;
    // 600 contacts force writes beyond the first buffer, where a write error may surface later
    // than with three.
    QTest::newRow("ADI, more than one buffer") << "adi" << 600;
    QTest::newRow("ADX, more than one buffer") << "adx" << 600;
}

// /dev/full takes nothing: every write fails as on a full disk.
void TestExportRun::fullDiskIsAFailure()
{
    QFETCH(QString, type);
    QFETCH(int, contacts);

    // Systems without this device skip the test instead of failing it.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    QSqlDatabase::database().transaction();
    for (int i = 0; i < contacts; ++i)
        insertContact(contact(QStringLiteral("C%1").arg(i), start.addSecs(60 * i).toString(Qt::ISODateWithMs)));
    QSqlDatabase::database().commit();

    QFile full(QStringLiteral("/dev/full"));
    QVERIFY(full.open(QIODevice::WriteOnly));
    QTextStream stream(&full);
    // LogFormat::open picks the writer from the type string, here "adi" or "adx"; the QVERIFY
    // checks that it gave one.
    std::unique_ptr<LogFormat> format(LogFormat::open(type, stream));
    QVERIFY(format);
    QSignalSpy progress(format.get(), &LogFormat::exportProgress);
    QCOMPARE(format->runExport(), -1L);
    QVERIFY(!format->lastError().isEmpty());
    // A failed export may report some progress but must never reach 100, which the progress tests
    // show comes only after a successful end.
    QVERIFY(progress.isEmpty() || progress.constLast().constFirst().toFloat() < 100.0f);
}

void TestExportRun::queryExportWritesAsListExport_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("filters");

    QTest::newRow("ADI, every column") << "adi" << "";
    QTest::newRow("ADX, every column") << "adx" << "";
    // The field list is cut from this string by mid(7), which drops the seven characters of
    // "fields=" and reuses the rest as the list export's SELECT columns.
    QTest::newRow("ADI, some columns") << "adi" << "fields=callsign,gridsquare,start_time,name_intl,freq";
    QTest::newRow("ADX, some columns") << "adx" << "fields=callsign,gridsquare,start_time,name_intl,freq";
}

// The whole-log export reads its rows straight from the database and hands the writers their
// values; a list of the same rows, read through QSqlQuery, must come out byte for byte the same.
void TestExportRun::queryExportWritesAsListExport()
{
    QFETCH(QString, type);
    QFETCH(QString, filters);

    // The values exercise a leading blank, a real number, non-ASCII text, a CR LF pair and a JSON
    // "fields" column. DL2B and DL3C add an end time, a distance and an integer zone.
    QVERIFY(insertContact(contact("DL1A", "2024-01-01T10:00:00.000Z",
                                  {{"gridsquare", " jn79ab12cd"}, {"freq", 14.074}, {"name", "Jiri"},
                                   {"name_intl", "Jiří"}, {"notes", "a\r\nb"}, {"qsl_sent", "Y"},
                                   {"fields", R"({"app_x_y":"1","my_field":{"value":"v","type":"S"}})"}}))
            > 0);
    QVERIFY(insertContact(contact("DL2B", "2024-01-02T10:00:00.000Z", {{"end_time", "2024-01-02T10:05:00.000Z"}})) > 0);
    QVERIFY(insertContact(contact("DL3C", "2024-01-03T10:00:00.000Z",
                                  {{"gridsquare", "JO62"}, {"distance", 361.75}, {"cqz", 14}})) > 0);

    // The list path reads the same rows in start time order through QSqlQuery. It then exports
    // every field of those records with "*". The query path lets the format read the rows itself.
    const auto exportBytes = [&](bool list) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        std::unique_ptr<LogFormat> format(LogFormat::open(type, stream));
        applyFilters(*format, filters);
        if (list) {
            QList<QSqlRecord> records;
            QSqlQuery query(QStringLiteral("SELECT %1 FROM contacts ORDER BY start_time")
                                .arg(filters.isEmpty() ? QStringLiteral("*") : filters.mid(7)));
            while (query.next())
                records << query.record();
            format->setExportedFields({QStringLiteral("*")});
            format->runExport(records);
        } else {
            format->runExport();
        }
        // Flushed so the QTextStream's buffered text reaches the byte array before it is read.
        stream.flush();
        // The creation timestamp line differs between the two runs, so it is removed before
        // comparing.
        static const QRegularExpression stamp(QStringLiteral("CREATED_TIMESTAMP[^\\n]*\\n"));
        return QString::fromUtf8(out).remove(stamp);
    };
    const QString fromQuery = exportBytes(false);
    // Checks the query export wrote contacts, so two empty outputs cannot pass as equal.
    QVERIFY(fromQuery.contains(QLatin1String("DL3C")));
    QCOMPARE(fromQuery, exportBytes(true));
}

// A record of "contacts" as the table describes it holds typed NULLs: an empty INTEGER or REAL
// column is no field, not "0".
void TestExportRun::noValueOfANumberColumnIsNoField()
{
    // The record has every contacts column with its declared type. clearValues leaves each as a
    // typed NULL, and only callsign and cqz get values.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.clearValues();
    record.setValue(QStringLiteral("callsign"), QStringLiteral("DL1A"));
    record.setValue(QStringLiteral("cqz"), 14);

    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    std::unique_ptr<LogFormat> format(LogFormat::open(LogFormat::ADI, stream));
    QCOMPARE(format->runExport({record}), 1L);
    stream.flush();
    // Skips the five characters of "<EOH>" and the two after it to keep only the contact.
    const QByteArray contact = out.mid(out.indexOf("<EOH>") + 7);
    // Only the two set columns appear; callsign is written as "call", and no NULL INTEGER or REAL
    // column is written as 0.
    QCOMPARE(contact, QByteArray("<call:4>DL1A\n<cqz:2>14\n<eor>\n\n"));
}

// GUILESS runs the tests under QCoreApplication, which the database and text streams are enough
// for.
QTEST_GUILESS_MAIN(TestExportRun)
#include "tst_exportrun.moc"
