/*
 * Drives the merge of downloaded LoTW and eQSL confirmations through runMerge, which wraps
 * AdiFormat::runQSLImport, and checks both the QSLMergeStat entries and the stored contact columns
 * afterwards. Before each case the log has no contacts and no log_param rows, and the LogParam and
 * DXCC status caches are cleared, so neither settings nor cached statuses carry from one case into
 * the next. Rows that use a fixture pick their own entries out of the shared report by callsign.
 * Other cases build ADI records in memory to probe the ±30 minute match window, injected texts,
 * refused updates, a failed commit, transaction visibility, an unknown source, empty input and the
 * checks on downloaded field values.
 */
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/loglocale.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "database/databasetestutil.h"
#include "qslmerge/qslmergetestutil.h"

// Downloaded LoTW and eQSL confirmations merged into a real, migrated log: the hand-made report
// files in tests/data/qslmerge hold one confirmation per case, each with its own callsign, and
// every case runs the whole file against a log holding only its own contacts.
class TestQslMerge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void lotwReport_data();
    void lotwReport();
    void eqslInbox_data();
    void eqslInbox();
    void statusAfterTheWrite();
    void matchWindowAtEveryStartMinute();
    void hostileTextsChangeNothingElse();
    void failedWriteBackIsAFailure();
    void failedCommitTakesEntriesBack();
    void oneTransactionForTheRun();
    void unknownSourceChangesNothing();
    void emptyInputAndProgress();
    void downloadedFieldsAreChecked_data();
    void downloadedFieldsAreChecked();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// "@" in an expected entry stands for the confirmation's date in the operator's format.
QString withDate(QString entry, const QDate &date = QDate(2024, 1, 5))
{
    // LogLocale supplies the short date format with a four-digit year, so expected entries follow
    // the same locale setting as the entries the merge writes. Every "@" is replaced, and the date
    // defaults to 2024-01-05.
    const LogLocale locale;
    return entry.replace(QLatin1Char('@'), date.toString(locale.formatDateShortWithYYYY()));
}

// The distance the merge is expected to store between two locators. km starts at 0.0 and is
// returned whatever distanceTo reports.
double distanceKm(const QString &from, const QString &to)
{
    double km = 0.0;
    Gridsquare(from).distanceTo(Gridsquare(to), km);
    return km;
}

// Sets only the callsign, so start_time keeps addContact's default of 12:00 UTC on 5 January 2024,
// the time that most report records are compared against.
QVariantMap contact(const QString &callsign, const QVariantMap &more = {})
{
    QVariantMap columns = more;
    columns.insert(QStringLiteral("callsign"), callsign);
    return columns;
}

// Checks the columns of a contact; a double compares within a metre.
void compareColumns(qlonglong id, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = contactValue(id, it.key());
        // Doubles, such as distances, pass within 0.001. A null QVariant in expected demands SQL
        // NULL. Any other value is compared as text.
        if (it.value().typeId() == QMetaType::Double) {
            QVERIFY2(qAbs(actual.toDouble() - it.value().toDouble()) < 0.001,
                     qPrintable(it.key() + QStringLiteral(": ") + actual.toString()));
        } else if (it.value().isNull()) {
            QVERIFY2(actual.isNull(), qPrintable(it.key() + QStringLiteral(": ") + actual.toString()));
        } else {
            // Both sides are prefixed with the column name, so a failed QCOMPARE names the column
            // that differs.
            QCOMPARE(it.key() + QLatin1Char('=') + actual.toString(), it.key() + QLatin1Char('=') + it.value().toString());
        }
    }
}

// Equal to addContact's default start. The "two candidates" row places a second contact ten
// minutes after it.
const QDateTime noon(QDate(2024, 1, 5), QTime(12, 0), Qt::UTC);

} // namespace

void TestQslMerge::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    Data::instance();
}

// No contacts, the default confirmation rules, no station profile, nothing cached.
void TestQslMerge::init()
{
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_update")));
    QVERIFY(execSql(QStringLiteral("DELETE FROM log_param")));
    // Deleting the log_param rows is not enough while LogParam still serves cached values.
    // Clearing the cache makes the default confirmation rules apply again. The DXCC status cache
    // is cleared because statuses cached from one case's contacts would otherwise outlive them.
    LogParam::clearCache();
    Data::instance()->clearDXCCStatusCache();
}

void TestQslMerge::cleanupTestCase()
{
    m_db.reset();
}

void TestQslMerge::lotwReport_data()
{
    QTest::addColumn<QVariantList>("contacts");  // column overrides of each contact of the log
    QTest::addColumn<QString>("call");           // the confirmation
    QTest::addColumn<QString>("entry");          // "list: entry", or empty for no entry at all
    QTest::addColumn<QVariantMap>("after");      // columns of the first contact after the run

    // null in after demands a NULL column. confirmed is a contact already confirmed through LoTW,
    // and merged adds a row's own columns to it; on a shared key, b's value wins.
    const QVariant null;
    const QVariantMap confirmed{{"lotw_qsl_rcvd", "Y"}, {"lotw_qslrdate", "2024-03-01"}, {"qsl_rcvd_via", "E"}};
    const auto merged = [](QVariantMap a, const QVariantMap &b) {
        a.insert(b);
        return a;
    };

    // A first confirmation replaces the stored state, pfx, zones and qsl_rcvd_via with the
    // report's values. It widens FN31 to FN31PR, recomputes distance from my_gridsquare JO70 and
    // leaves vucc_grids NULL. The new entry carries the DXCC status.
    QTest::newRow("new confirmation overwrites")
        << QVariantList{contact("K1NEW", {{"state", "XX"}, {"pfx", "W1"}, {"cqz", 4}, {"ituz", 7},
                                          {"gridsquare", "FN31"}, {"my_gridsquare", "JO70"}, {"qsl_rcvd_via", "M"}})}
        << "K1NEW" << "new: @; K1NEW; CW; DXCC State: Confirmed"
        << QVariantMap{{"lotw_qsl_rcvd", "Y"}, {"lotw_qslrdate", "2024-03-01"}, {"credit_granted", "DXCC"},
                       {"pfx", "K1"}, {"iota", "NA-046"}, {"state", "CT"}, {"cnty", "CT,HARTFORD"}, {"cqz", 5},
                       {"ituz", 8}, {"gridsquare", "FN31PR"}, {"distance", distanceKm("JO70", "FN31PR")},
                       {"qsl_rcvd_via", "E"}, {"vucc_grids", null}};
    // The contact is already confirmed, so the differing state MA is kept. Only the empty
    // credit_granted and cnty are filled, and the updated entry lists just those two, in the form
    // column(value).
    QTest::newRow("re-download only fills")
        << QVariantList{contact("K1OLD", merged(confirmed, {{"state", "MA"}, {"pfx", "K1"}, {"cqz", 5}, {"ituz", 8},
                                                            {"gridsquare", "FN31PR"}}))}
        << "K1OLD" << "updated: @; K1OLD; CW; credit_granted(DXCC), cnty(CT,HARTFORD)"
        << QVariantMap{{"state", "MA"}, {"credit_granted", "DXCC"}, {"cnty", "CT,HARTFORD"}, {"gridsquare", "FN31PR"},
                       {"cqz", 5}, {"ituz", 8}};
    // Nothing differs, so no entry is made at all. The row's name gives the report's zone as 05,
    // which counts as equal to the stored 5.
    QTest::newRow("re-download with nothing new, zone 5 as 5 and 05")
        << QVariantList{contact("K1SAME", merged(confirmed, {{"state", "CT"}, {"pfx", "K1"}, {"cqz", 5}, {"ituz", 8},
                                                             {"gridsquare", "FN31PR"}}))}
        << "K1SAME" << "" << QVariantMap{{"cqz", 5}, {"ituz", 8}, {"gridsquare", "FN31PR"}};
    // The differing cqz 14 becomes 15 and is the only change listed. The stored ituz 8 is kept.
    QTest::newRow("a differing zone is replaced, zeros are no zone")
        << QVariantList{contact("K1ZON", merged(confirmed, {{"cqz", 14}, {"ituz", 8}}))}
        << "K1ZON" << "updated: @; K1ZON; CW; cqz(15)" << QVariantMap{{"cqz", 15}, {"ituz", 8}};
    // Here the entry writes a blank between the column and the bracket, "qsl_rcvd_via (E)", unlike
    // the fill entries of the "re-download only fills" row.
    QTest::newRow("received via becomes E")
        << QVariantList{contact("K1VIA", merged(confirmed, {{"qsl_rcvd_via", "M"}}))}
        << "K1VIA" << "updated: @; K1VIA; CW; qsl_rcvd_via (E)" << QVariantMap{{"qsl_rcvd_via", "E"}};
    // JN79 is a prefix of JN79IX, so the longer locator replaces it. distance is recomputed from
    // JO70, replacing the stored 1.0.
    QTest::newRow("a locator that extends the stored one")
        << QVariantList{contact("K1GRD", merged(confirmed, {{"gridsquare", "JN79"}, {"my_gridsquare", "JO70"},
                                                            {"distance", 1.0}}))}
        << "K1GRD" << "updated: @; K1GRD; CW; gridsquare (JN79IX)"
        << QVariantMap{{"gridsquare", "JN79IX"}, {"distance", distanceKm("JO70", "JN79IX")}};
    // The stored JN79 stays and no entry is made.
    QTest::newRow("a locator elsewhere")
        << QVariantList{contact("K1GRX", merged(confirmed, {{"gridsquare", "JN79"}}))}
        << "K1GRX" << "" << QVariantMap{{"gridsquare", "JN79"}};
    // QSL_RCVD N, like a missing QSL_RCVD in the next row, leaves the contact unconfirmed with its
    // other columns untouched, and makes no entry.
    QTest::newRow("QSL_RCVD N changes nothing")
        << QVariantList{contact("K1NOR", {{"state", "XX"}})} << "K1NOR" << ""
        << QVariantMap{{"lotw_qsl_rcvd", "N"}, {"state", "XX"}, {"qsl_rcvd_via", null}};
    QTest::newRow("no QSL_RCVD changes nothing")
        << QVariantList{contact("K1NOQ")} << "K1NOQ" << "" << QVariantMap{{"lotw_qsl_rcvd", "N"}, {"pfx", null}};

    // Window edges: W1EDG and W1BEF lie 29 minutes from the 12:00 contact and match. W1OUT and
    // W1ERL lie 30 minutes away and stay unmatched. An unmatched entry ends with a blank after the
    // mode and carries no status.
    QTest::newRow("29 minutes after") << QVariantList{contact("W1EDG")} << "W1EDG"
                                      << "new: @; W1EDG; CW; DXCC State: Confirmed"
                                      << QVariantMap{{"lotw_qsl_rcvd", "Y"}};
    QTest::newRow("30 minutes after") << QVariantList{contact("W1OUT")} << "W1OUT" << "unmatched: @; W1OUT; CW "
                                      << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    QTest::newRow("29 minutes before") << QVariantList{contact("W1BEF")} << "W1BEF"
                                       << "new: @; W1BEF; CW; DXCC State: Confirmed"
                                       << QVariantMap{{"lotw_qsl_rcvd", "Y"}};
    QTest::newRow("30 minutes before") << QVariantList{contact("W1ERL")} << "W1ERL" << "unmatched: @; W1ERL; CW "
                                       << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    // The two contacts are ten minutes apart, and both lie within the window. The confirmation is
    // reported unmatched and the first contact stays unconfirmed.
    QTest::newRow("two candidates")
        << QVariantList{contact("K2TWO"), contact("K2TWO", {{"start_time", noon.addSecs(600)}})} << "K2TWO"
        << "unmatched: @; K2TWO; CW " << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    // The status is that of the mode as confirmed, which the mode table does not know.
    QTest::newRow("DATA finds FT8 through the mode group")
        << QVariantList{contact("JA1FT", {{"mode", "FT8"}})} << "JA1FT" << "new: @; JA1FT; DATA; DXCC State: New Mode"
        << QVariantMap{{"lotw_qsl_rcvd", "Y"}, {"mode", "FT8"}};
    // SSB lies outside the DATA group, so the FT8 lookup that finds JA1FT finds nothing here.
    QTest::newRow("DATA does not find SSB")
        << QVariantList{contact("JA1SB", {{"mode", "SSB"}})} << "JA1SB" << "unmatched: @; JA1SB; DATA "
        << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    // The contact stores AO-91 and still matches, as the row's name says the satellite name is
    // compared upper-cased.
    QTest::newRow("satellite name upper-cased")
        << QVariantList{contact("W5SAT", {{"sat_name", "AO-91"}, {"prop_mode", "SAT"}})} << "W5SAT"
        << "new: @; W5SAT; CW; DXCC State: Confirmed" << QVariantMap{{"lotw_qsl_rcvd", "Y"}};
    // A satellite name on only one side prevents the match, in both directions; see the next row
    // for the other direction.
    QTest::newRow("satellite contact, confirmation without satellite")
        << QVariantList{contact("W5ONS", {{"sat_name", "AO-91"}})} << "W5ONS" << "unmatched: @; W5ONS; CW "
        << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    QTest::newRow("confirmation of a satellite, contact without")
        << QVariantList{contact("W5NOS")} << "W5NOS" << "unmatched: @; W5NOS; CW "
        << QVariantMap{{"lotw_qsl_rcvd", "N"}};
    // The apostrophe in the callsign is matched as plain text.
    QTest::newRow("quote in the callsign")
        << QVariantList{contact("O'HARA")} << "O'HARA" << "new: @; O'HARA; CW; DXCC State: Confirmed"
        << QVariantMap{{"lotw_qsl_rcvd", "Y"}};
    // There is no contact, so first stays -1 and no columns are checked. The error entry has an
    // empty call.
    QTest::newRow("no callsign") << QVariantList{} << "" << "error: @; ; CW " << QVariantMap{};
    // A record without a date gives an error entry with "-" in place of the date.
    QTest::newRow("no date") << QVariantList{} << "K1NOD" << "error: -; K1NOD; CW " << QVariantMap{};
}

void TestQslMerge::lotwReport()
{
    QFETCH(QVariantList, contacts);
    QFETCH(QString, call);
    QFETCH(QString, entry);
    QFETCH(QVariantMap, after);

    // first stays -1 for rows without contacts, and compareColumns is then skipped.
    qlonglong first = -1;
    for (const QVariant &columns : std::as_const(contacts)) {
        const qlonglong id = addContact(columns.toMap());
        QVERIFY(id > 0);
        if (first < 0)
            first = id;
    }

    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-report.adi")), MergeRun::Confirmations);
    // All 28 records of the fixture are counted in every row. The "; call; " marker picks out this
    // row's entry.
    QCOMPARE(stats.downloadedQSOs, 28);
    QCOMPARE(entriesWith(stats, QStringLiteral("; ") + call + QStringLiteral("; ")),
             entry.isEmpty() ? QStringList() : QStringList{withDate(entry)});
    if (first > 0)
        compareColumns(first, after);
}

void TestQslMerge::eqslInbox_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QVariantMap>("after");

    // The expected eqsl_qslrdate is the current UTC date when the run happens.
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    const QVariant null;

    // eQSL confirmations do not count for the DXCC status by default.
    QTest::newRow("new confirmation, message appended, agreed status cleared")
        << contact("DL1EQ", {{"mode", "SSB"}, {"dxcc", 230}, {"qslmsg_rcvd", "OLD"}, {"my_gridsquare", "JO70"},
                             {"eqsl_ag", "Y"}})
        << "new: @; DL1EQ; SSB; DXCC State: Worked"
        << QVariantMap{{"eqsl_qsl_rcvd", "Y"}, {"eqsl_qslrdate", today}, {"gridsquare", "JO62QM"},
                       {"distance", distanceKm("JO70", "JO62QM")}, {"qslmsg_rcvd", "OLD| eQSL: TNX"},
                       {"qsl_rcvd_via", "E"}, {"eqsl_ag", null}};
    // The contact is already confirmed by eQSL, so nothing is written (not even the locator, date
    // or message) and no entry is made.
    QTest::newRow("an existing Y is left alone")
        << contact("DL2EQ", {{"mode", "SSB"}, {"eqsl_qsl_rcvd", "Y"}, {"qslmsg_rcvd", "OLD"}}) << ""
        << QVariantMap{{"qslmsg_rcvd", "OLD"}, {"gridsquare", null}, {"eqsl_qslrdate", null}};
    // JO62 is contained in JO62QM, so the longer locator replaces it. There is no older message,
    // so the received message gets no "| " separator before it.
    QTest::newRow("first message, a locator that contains the stored one")
        << contact("DL3EQ", {{"mode", "SSB"}, {"gridsquare", "JO62"}}) << "new: @; DL3EQ; SSB; DXCC State: Worked"
        << QVariantMap{{"qslmsg_rcvd", "eQSL: TNX"}, {"gridsquare", "JO62QM"}, {"eqsl_ag", "Y"}};
    // JO61 is not part of the report's locator, so it is kept. The stored message OLD is also left
    // unchanged.
    QTest::newRow("a locator elsewhere is kept")
        << contact("DL4EQ", {{"mode", "SSB"}, {"gridsquare", "JO61"}, {"qslmsg_rcvd", "OLD"}})
        << "new: @; DL4EQ; SSB; DXCC State: Worked"
        << QVariantMap{{"gridsquare", "JO61"}, {"qslmsg_rcvd", "OLD"}, {"eqsl_qsl_rcvd", "Y"}};
    // The inbox names a way of sending the log does not know: the write-back fails.
    QTest::newRow("failed write-back")
        << contact("DL5EQ", {{"mode", "SSB"}}) << "error: @; DL5EQ; SSB; FOREIGN KEY constraint failed"
        << QVariantMap{{"eqsl_qsl_rcvd", "N"}, {"qsl_rcvd_via", null}};
    // The contact's FT8 lies in the DATA group, yet the eQSL confirmation stays unmatched. The
    // LoTW row for JA1FT does match through the group.
    QTest::newRow("no mode-group retry for eQSL")
        << contact("DL6EQ", {{"mode", "FT8"}}) << "unmatched: @; DL6EQ; DATA " << QVariantMap{{"eqsl_qsl_rcvd", "N"}};
}

void TestQslMerge::eqslInbox()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, entry);
    QFETCH(QVariantMap, after);

    const qlonglong id = addContact(stored);
    QVERIFY(id > 0);
    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("eqsl-inbox.adi")), MergeRun::Confirmations,
                                        LogFormat::EQSL);
    // The inbox fixture holds six records.
    QCOMPARE(stats.downloadedQSOs, 6);

    const QString call = stored.value(QStringLiteral("callsign")).toString();
    const QStringList entries = entriesWith(stats, QStringLiteral("; ") + call + QStringLiteral("; "));
    if (entry.isEmpty()) {
        QVERIFY(entries.isEmpty());
    } else {
        // A failure ends with the database's own words.
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries.constFirst().startsWith(withDate(entry)), qPrintable(entries.constFirst()));
    }
    compareColumns(id, after);
}

// The status line tells what the slot is once the confirmation is in: neither a status the
// lookup object cached before the run nor one from earlier in the run stands in for it.
void TestQslMerge::statusAfterTheWrite()
{
    // With this setting, eQSL confirmations count toward the DXCC status; the default is the
    // opposite, as eqslInbox_data notes.
    QVERIFY(LogParam::setDxccConfirmedByEqsl(true));
    for (const QString &call : {QStringLiteral("DL1AA"), QStringLiteral("DL2AA")})
        QVERIFY(addContact(contact(call, {{"dxcc", 230}, {"mode", "SSB"}})) > 0);
    // This lookup before the run fills the cache with Worked for entity 230 on 20m SSB.
    QCOMPARE(Data::instance()->dxccStatus(230, QStringLiteral("20m"), QStringLiteral("SSB")), DxccStatus::Worked);

    // The first inbox record is only requested, the second one sent.
    const auto record = [](const QString &call, const QString &sent) {
        return QList<std::pair<QString, QString>>{{"CALL", call}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"},
                                                  {"BAND", "20m"}, {"MODE", "SSB"}, {"QSL_SENT", sent}};
    };
    // DL1AA, sent as R, is not confirmed, so its entry reads Worked. DL2AA, sent as Y, reads
    // Confirmed, although the same run had already looked up this entity, band and mode for DL1AA.
    const QSLMergeStat stats = runMerge(adiRecords({record("DL1AA", "R"), record("DL2AA", "Y")}),
                                        MergeRun::Confirmations, LogFormat::EQSL);
    QCOMPARE(stats.newQSLs, (QStringList{withDate(QStringLiteral("@; DL1AA; SSB; DXCC State: Worked")),
                                         withDate(QStringLiteral("@; DL2AA; SSB; DXCC State: Confirmed"))}));
}

// A confirmation matches a contact that started less than 30 minutes, to the second, before or
// after it, at every start minute of a day.
void TestQslMerge::matchWindowAtEveryStartMinute()
{
    // Four contacts a minute, each with its own callsign; each confirmation lies 29:59 or 30:00
    // after or before its contact.
    const QDateTime day(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC);
    // Offsets are in seconds. Indices 0 and 2 (±29:59) must match, and 1 and 3 (±30:00) must not.
    // The digit after the X in each call is this index, which the two regular expressions check.
    const QList<int> offsets{1799, 1800, -1799, -1800};
    QList<QList<std::pair<QString, QString>>> records;
    QSqlQuery query;
    // BEGIN and COMMIT put the 5,760 inserts into a single transaction instead of one transaction
    // each.
    QVERIFY(query.exec(QStringLiteral("BEGIN")));
    // Every minute of the day is covered, so confirmations 30 minutes before 00:00 fall on the
    // previous date and those past 23:30 fall on the next date. QSO_DATE and TIME_ON are rebuilt
    // from the shifted time.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QDateTime start = day.addSecs(minute * 60);
        for (int i = 0; i < offsets.size(); ++i) {
            // The minute is padded to four digits, giving calls W0000X0 through W1439X3.
            const QString call = QStringLiteral("W%1X%2").arg(minute, 4, 10, QLatin1Char('0')).arg(i);
            QVERIFY(addContact(contact(call, {{"start_time", start}})) > 0);
            const QDateTime confirmed = start.addSecs(offsets.at(i));
            records.append({{"CALL", call}, {"QSO_DATE", confirmed.toString(QStringLiteral("yyyyMMdd"))},
                            {"TIME_ON", confirmed.toString(QStringLiteral("HHmmss"))}, {"BAND", "20m"},
                            {"MODE", "CW"}, {"QSL_RCVD", "Y"}});
        }
    }
    QVERIFY(query.exec(QStringLiteral("COMMIT")));

    const QSLMergeStat stats = runMerge(adiRecords(records), MergeRun::Confirmations, LogFormat::LOTW);
    QStringList wrong;
    for (const QString &entry : stats.newQSLs) {
        if (!entry.contains(QRegularExpression(QStringLiteral("; W\\d{4}X[02];"))))
            wrong << QStringLiteral("matched: ") + entry;
    }
    for (const QString &entry : stats.unmatchedQSLs) {
        if (!entry.contains(QRegularExpression(QStringLiteral("; W\\d{4}X[13];"))))
            wrong << QStringLiteral("unmatched: ") + entry;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + QStringLiteral(" wrong, e.g. ") + wrong.value(0)));
    // Of the 4 × 1,440 confirmations, half match and half do not, and none is an error.
    QCOMPARE(stats.newQSLs.size(), 2 * 24 * 60);
    QCOMPARE(stats.unmatchedQSLs.size(), 2 * 24 * 60);
    QVERIFY(stats.errorQSLs.isEmpty());
}

// Callsign, band and mode texts that would rewrite a query built from them: each reaches only
// the contact it names, and the run goes on.
void TestQslMerge::hostileTextsChangeNothingElse()
{
    // Only K1LAST is expected to be confirmed. The three victims are named inside the texts that
    // the fixture's hostile records carry.
    const qlonglong victim = addContact(contact(QStringLiteral("VICTIM")));
    const qlonglong victim2 = addContact(contact(QStringLiteral("VICTIM2")));
    const qlonglong victim3 = addContact(contact(QStringLiteral("VICTIM3")));
    const qlonglong last = addContact(contact(QStringLiteral("K1LAST")));
    QVERIFY(victim > 0 && victim2 > 0 && victim3 > 0 && last > 0);

    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-report.adi")), MergeRun::Confirmations);
    // Each hostile record is reported unmatched under its own texts. The 50%_OFF record shows that
    // % and _ are not treated as wildcards.
    QVERIFY(stats.unmatchedQSLs.contains(withDate(QStringLiteral("@; NOBODY') OR CALLSIGN=('VICTIM; CW "))));
    QVERIFY(stats.unmatchedQSLs.contains(withDate(QStringLiteral("@; VICTIM2; CW'); DROP TABLE CONTACTS; -- "))));
    QVERIFY(stats.unmatchedQSLs.contains(withDate(QStringLiteral("@; VICTIM3; CW' OR MODE LIKE '% "))));
    QVERIFY(stats.unmatchedQSLs.contains(withDate(QStringLiteral("@; 50%_OFF; CW "))));
    QCOMPARE(stats.newQSLs, QStringList{withDate(QStringLiteral("@; K1LAST; CW; DXCC State: Confirmed"))});
    for (const qlonglong id : {victim, victim2, victim3})
        QCOMPARE(contactValue(id, QStringLiteral("lotw_qsl_rcvd")).toString(), QStringLiteral("N"));
    // The table still exists with the same four contacts: nothing was dropped, added or removed.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM contacts")).toInt(), 4);
}

// A contact the database refuses to change is listed among the failures with the database's
// words; the contacts before and after it are written and committed.
void TestQslMerge::failedWriteBackIsAFailure()
{
    const qlonglong before = addContact(contact(QStringLiteral("K1NEW")));
    const qlonglong refused = addContact(contact(QStringLiteral("K9FAIL")));
    const qlonglong after = addContact(contact(QStringLiteral("K1LAST")));
    QVERIFY(before > 0 && refused > 0 && after > 0);
    // The trigger matches on callsign, so only K9FAIL's update is aborted.
    QVERIFY(execSql(QStringLiteral("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON contacts "
                                   "WHEN OLD.callsign = 'K9FAIL' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));

    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-report.adi")), MergeRun::Confirmations);
    const QStringList failures = entriesWith(stats, QStringLiteral("; K9FAIL; "));
    QCOMPARE(failures.size(), 1);
    // The failure keeps the record's call and mode and ends with the trigger's message.
    QVERIFY2(failures.constFirst().startsWith(withDate(QStringLiteral("error: @; K9FAIL; CW; refused by the test"))),
             qPrintable(failures.constFirst()));
    // K1NEW before the failure and K1LAST after it are both new, so the run went on past the
    // refused contact.
    QCOMPARE(stats.newQSLs.size(), 2);

    // What another reader of the file sees: the run's writes are committed.
    bool ok = false;
    // sqliteCli reads the file as another reader does.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT callsign, lotw_qsl_rcvd FROM contacts ORDER BY id"), &ok),
             (QStringList{QStringLiteral("K1NEW|Y"), QStringLiteral("K9FAIL|N"), QStringLiteral("K1LAST|Y")}));
    QVERIFY(ok);
}

// When the commit fails, nothing of the run is written, and every entry that claimed a write
// is a failure with the database's words instead.
void TestQslMerge::failedCommitTakesEntriesBack()
{
    QList<QList<std::pair<QString, QString>>> records;
    // 150 SSB contacts, DL000XY to DL149XY, each confirmed by one eQSL record.
    for (int i = 0; i < 150; ++i) {
        const QString call = QStringLiteral("DL%1XY").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(addContact(contact(call, {{"mode", "SSB"}})) > 0);
        // Record 120 names a way of sending the log does not know.
        records.append({{"CALL", call}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"}, {"BAND", "20m"},
                        {"MODE", "SSB"}, {"QSL_SENT", "Y"}, {"QSL_SENT_VIA", i == 120 ? "X" : "E"}});
    }

    // Foreign keys checked only at the commit, from the first progress report on.
    bool deferred = false;
    // The callback runs at each progress report. The first report, at record 100 (see
    // oneTransactionForTheRun), comes before record 120. SQLite's defer_foreign_keys holds only
    // for the open transaction, so it has to be set while the run is going. Record 120 then fails
    // the commit instead of its own update.
    const QSLMergeStat stats =
        runMerge(adiRecords(records), MergeRun::Confirmations, LogFormat::EQSL, nullptr, [&deferred] {
            if (!deferred)
                deferred = execSql(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
        });
    QVERIFY(deferred);
    QVERIFY(stats.newQSLs.isEmpty());
    // Every one of the 150 entries becomes an error, including those whose writes had succeeded
    // before the commit, and none stays new.
    QCOMPARE(stats.errorQSLs.size(), 150);
    for (const QString &failure : stats.errorQSLs)
        QVERIFY2(failure.contains(QStringLiteral("XY; SSB; FOREIGN KEY constraint failed")), qPrintable(failure));
    // The rollback leaves every contact with eqsl_qsl_rcvd N.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE eqsl_qsl_rcvd <> 'N'")).toInt(), 0);
}

// The run's writes share one transaction: while it runs, another reader of the file sees none
// of them; the last progress report comes after the commit.
void TestQslMerge::oneTransactionForTheRun()
{
    QList<QList<std::pair<QString, QString>>> records;
    // With 250 records, the reports at records 100 and 200 both fall while the transaction is
    // still open.
    for (int i = 0; i < 250; ++i) {
        const QString call = QStringLiteral("W%1XY").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(addContact(contact(call)) > 0);
        records.append({{"CALL", call}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"}, {"BAND", "20m"},
                        {"MODE", "CW"}, {"QSL_RCVD", "Y"}});
    }

    QStringList seen;
    int positions = 0;
    // Each report counts the confirmed contacts through sqliteCli as another reader. The count is
    // 0 at records 100 and 200 while the writes are uncommitted, and 250 at the final report,
    // after the commit.
    const QSLMergeStat stats = runMerge(adiRecords(records), MergeRun::Confirmations, LogFormat::LOTW, &positions, [&] {
        seen += sqliteCli(m_db->dbPath(), QStringLiteral("SELECT COUNT(*) FROM contacts WHERE lotw_qsl_rcvd = 'Y'"));
    });
    QCOMPARE(stats.newQSLs.size(), 250);
    // At records 100 and 200, and at the end.
    QCOMPARE(positions, 3);
    QCOMPARE(seen, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("250")}));
}

void TestQslMerge::unknownSourceChangesNothing()
{
    const qlonglong id = addContact(contact(QStringLiteral("K1NEW")));
    QVERIFY(id > 0);
    // A QSLFrom made from 7, which the merge treats as no known source. Records are still counted
    // (28), but nothing is merged or reported, and the contact keeps N and a NULL state.
    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-report.adi")), MergeRun::Confirmations,
                                        static_cast<LogFormat::QSLFrom>(7));
    QCOMPARE(stats.downloadedQSOs, 28);
    QVERIFY(stats.newQSLs.isEmpty());
    QVERIFY(stats.updatedQSOs.isEmpty());
    QVERIFY(entriesWith(stats, QStringLiteral("; K1NEW; ")).isEmpty());
    QCOMPARE(contactValue(id, QStringLiteral("lotw_qsl_rcvd")).toString(), QStringLiteral("N"));
    QVERIFY(contactValue(id, QStringLiteral("state")).isNull());
}

void TestQslMerge::emptyInputAndProgress()
{
    QVERIFY(addContact(contact(QStringLiteral("K1NEW"))) > 0);
    // An empty buffer, and a header followed by a record without <eor>. Neither yields a
    // downloaded QSO, and both runs report their position exactly once.
    for (const QByteArray &input : {QByteArray(), QByteArray("Header without records\n<EOH>\n<CALL:5>K1NEW")}) {
        int positions = 0;
        const QSLMergeStat stats = runMerge(input, MergeRun::Confirmations, LogFormat::LOTW, &positions);
        QCOMPARE(stats.downloadedQSOs, 0);
        QVERIFY(stats.newQSLs.isEmpty() && stats.updatedQSOs.isEmpty() && stats.unmatchedQSLs.isEmpty()
                && stats.errorQSLs.isEmpty());
        QCOMPARE(positions, 1);
    }
}

void TestQslMerge::downloadedFieldsAreChecked_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("field");     // the ADIF field of the confirmation under test
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("column");    // where a sound value goes
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("warning");   // a part of the summary's warning; empty: none
    QTest::addColumn<QString>("error");     // a part of the failure entry; empty: merged

    // Kept as int because the source column is an int. The test turns it back into a QSLFrom.
    const int lotw = LogFormat::LOTW;
    const int eqsl = LogFormat::EQSL;
    QTest::newRow("sound county") << lotw << "CNTY" << "CT,HARTFORD" << "cnty" << true << "" << "";
    // 100,000 characters exceed the 64-character limit for a county. The count in the warning is
    // formatted with QLocale's grouping, as here. The confirmation is still merged, and cnty stays
    // empty.
    QTest::newRow("county of 100,000 characters")
        << lotw << "CNTY" << QString(100000, QLatin1Char('x')) << "cnty" << false
        << QStringLiteral("the field CNTY was not stored: its value has %1 characters, at most 64 are expected")
               .arg(QLocale().toString(100000))
        << "";
    // These rows refuse a value holding markup (STATE and IOTA) or a control character (PFX). The
    // refused column stays empty while the confirmation is still merged.
    QTest::newRow("markup in the state") << lotw << "STATE" << "<b>CT</b>" << "state" << false
                                         << "the field STATE was not stored: its value holds markup characters" << "";
    QTest::newRow("markup in IOTA") << lotw << "IOTA" << "<i>NA-046</i>" << "iota" << false
                                    << "the field IOTA was not stored: its value holds markup characters" << "";
    QTest::newRow("control character in the prefix") << lotw << "PFX" << "K\x01" << "pfx" << false
                                                      << "the field PFX was not stored: its value holds control characters" << "";
    // "TNX <3" is stored, so the markup check that refuses STATE and IOTA does not refuse this
    // message.
    QTest::newRow("sound eQSL message") << eqsl << "QSLMSG" << "TNX <3" << "qslmsg_rcvd" << true << "" << "";
    // The limit for QSLMSG is 65536 characters. 5,000 characters are stored, while 100,000
    // characters and 5 MB are refused with a warning.
    QTest::newRow("eQSL message of 5,000 characters") << eqsl << "QSLMSG" << QString(5000, QLatin1Char('m'))
                                                      << "qslmsg_rcvd" << true << "" << "";
    QTest::newRow("eQSL message of 100,000 characters")
        << eqsl << "QSLMSG" << QString(100000, QLatin1Char('m')) << "qslmsg_rcvd" << false
        << QStringLiteral("the field QSLMSG was not stored: its value has %1 characters, at most 65536 are expected")
               .arg(QLocale().toString(100000))
        << "";
    QTest::newRow("eQSL message of 5 MB")
        << eqsl << "QSLMSG" << QString(5 * 1024 * 1024, QLatin1Char('m')) << "qslmsg_rcvd" << false
        << QStringLiteral("the field QSLMSG was not stored: its value has %1 characters, at most 65536 are expected")
               .arg(QLocale().toString(5 * 1024 * 1024))
        << "";
    // What the ADIF import refuses does not match either.
    QTest::newRow("control character in the callsign")
        << lotw << "CALL" << "K1ABC\x02" << "callsign" << false << ""
        << "The field CALL cannot be what it stands for: its value holds control characters";
}

void TestQslMerge::downloadedFieldsAreChecked()
{
    QFETCH(int, source);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, column);
    QFETCH(bool, stored);
    QFETCH(QString, warning);
    QFETCH(QString, error);

    const qlonglong id = addContact(contact(QStringLiteral("K1ABC")));
    QVERIFY(id > 0);
    // The base record matches the default contact. BAND is 20M while the contact holds 20m, and
    // the rows for sound values still merge.
    QList<std::pair<QString, QString>> record{{"CALL", "K1ABC"},       {"BAND", "20M"},     {"MODE", "CW"},
                                              {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"}};
    // LoTW records confirm through QSL_RCVD Y. eQSL records confirm through QSL_SENT Y with
    // QSL_SENT_VIA E, a way of sending the log knows.
    if (source == LogFormat::LOTW)
        record << std::pair<QString, QString>{"QSL_RCVD", "Y"} << std::pair<QString, QString>{"QSLRDATE", "20240301"};
    else
        record << std::pair<QString, QString>{"QSL_SENT", "Y"} << std::pair<QString, QString>{"QSL_SENT_VIA", "E"};
    bool replaced = false;
    // The field under test replaces a base field of the same name (CALL in the last row) or is
    // otherwise appended.
    for (auto &[name, text] : record) {
        if (name == field) {
            text = value;
            replaced = true;
        }
    }
    if (!replaced)
        record.append({field, value});
    // A header line and <EOH> come before the record.
    const QByteArray report = "Report\n<EOH>\n" + adiRecords({record});

    const QSLMergeStat stats = runMerge(report, MergeRun::Confirmations, LogFormat::QSLFrom(source));
    const QString confirmed = source == LogFormat::LOTW ? QStringLiteral("lotw_qsl_rcvd") : QStringLiteral("eqsl_qsl_rcvd");
    // A record the import refuses gives exactly one error and leaves the contact unconfirmed.
    // Nothing else is checked.
    if (!error.isEmpty()) {
        QCOMPARE(stats.errorQSLs.size(), 1);
        QVERIFY2(stats.errorQSLs.first().contains(error), qPrintable(stats.errorQSLs.first()));
        QCOMPARE(contactValue(id, confirmed).toString(), QStringLiteral("N"));
        return;
    }
    // The confirmation itself is merged either way.
    QCOMPARE(stats.errorQSLs, QStringList());
    QCOMPARE(stats.newQSLs.size(), 1);
    QCOMPARE(contactValue(id, confirmed).toString(), QStringLiteral("Y"));
    // The check uses contains rather than equality, because a received eQSL message is stored with
    // a prefix ("eQSL: TNX" in eqslInbox_data).
    const QString after = contactValue(id, column).toString();
    if (stored)
        QVERIFY2(after.contains(value), qPrintable(after));
    else
        QVERIFY2(after.isEmpty(), qPrintable(after.left(100)));
    if (warning.isEmpty()) {
        QCOMPARE(stats.warningQSLs, QStringList());
    } else {
        QCOMPARE(stats.warningQSLs.size(), 1);
        QVERIFY2(stats.warningQSLs.first().contains(warning), qPrintable(stats.warningQSLs.first()));
        // The warning names the callsign of the confirmation it belongs to.
        QVERIFY2(stats.warningQSLs.first().contains(QLatin1String("K1ABC")), qPrintable(stats.warningQSLs.first()));
    }
}

QTEST_MAIN(TestQslMerge)
#include "tst_qslmerge.moc"
