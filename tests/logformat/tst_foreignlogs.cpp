/*
 * Tests that importing ADIF logs written by other programs stores the intended values, and that
 * the import log names each repair. `importFrom` runs `AdiFormat` with a fixed station profile and
 * collects its counters and log lines. `storedRows` reads the contacts back in insertion order.
 * `triggerBaseCallsign` inserts one probe contact inside a transaction, reads the base callsign
 * the database trigger wrote, then rolls back. All tests share the one database owned by `m_db`.
 * `init` empties the contacts table before each test so row comparisons see only the current
 * import. The later tests check three things: the C++ base-callsign rule against the trigger, that
 * the trigger's SQL is unchanged after an import, and that a failed commit takes the run's trigger
 * changes back with it.
 */
#include <QBuffer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "logformat/adiformat.h"
#include "logformat/autovaluefiller.h"
#include "logformathelpers.h"

// Logs written by other programs, each a small file that shows one way in which they differ
// from what the ADIF grammar alone reads well; the import stores what they meant, read back
// with SELECT, and its log shows one line for what was repaired, none for what is allowed.
// Also: the run keeps contacts_autovalue as the trigger it stands in for would.
class TestForeignLogs : public QObject
{
    Q_OBJECT
private slots:
    // Also requires the `insert_contacts_autovalue` trigger to exist, so that the later
    // comparisons of `triggerSql()` against an earlier snapshot are not comparing two empty
    // strings.
    void initTestCase();
    void cleanupTestCase();
    void init();

    void imported_data();
    void imported();
    void creditReportIsNoLog_data();
    void creditReportIsNoLog();
    void baseCallsignAsTheTrigger_data();
    void baseCallsignAsTheTrigger();
    void autovalueAsTheTrigger();
    void triggerBackAfterAFailedImport();

private:
    // Owns the test database for the whole class; it is created in `initTestCase` and released in
    // `cleanupTestCase`.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Counters and log lines from one `runImport` call; the counters start at zero, so a file that
// cannot be opened reports nothing imported.
struct ImportResult
{
    // The return value of `runImport`; `warnings` and `errors` are filled through pointers passed
    // to it.
    unsigned long imported = 0;
    unsigned long warnings = 0;
    unsigned long errors = 0;
    QStringList lines;
};

// Imports ADI text the way the import dialog does, with missing entities filled in and the
// station profile of OK1XYZ (DXCC 503, JO70).
ImportResult importFrom(QIODevice &device)
{
    ImportResult result;
    QTextStream stream(&device);
    AdiFormat format(stream, true);
    // Fills in the DXCC entity of records that lack one, as the import dialog does; several
    // expected rows depend on this.
    format.setFillMissingDxcc(true);
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70");
    profile.dxcc = 503;
    profile.cqz = 15;
    profile.country = QStringLiteral("Czech Republic");
    QString log;
    QTextStream logStream(&log);
    // The import writes its log as text into `log` through `logStream`; the split below turns it
    // into the lines the tests compare.
    result.imported = format.runImport(logStream, &profile, &result.warnings, &result.errors);
    // `SkipEmptyParts` drops the empty piece after the final newline, so the list holds exactly
    // one entry per logged line.
    result.lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

ImportResult importFile(const QString &path)
{
    QFile file(path);
    // An unreadable fixture yields zero counts and a single "cannot read" line, so a failing
    // `QCOMPARE` on the lines shows the missing path.
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult result;
        result.lines << QStringLiteral("cannot read ") + path;
        return result;
    }
    return importFrom(file);
}

// Taken by value because `QBuffer` needs a pointer to a non-const `QByteArray`; the buffer reads
// this local copy.
ImportResult importBytes(QByteArray adi)
{
    QBuffer buffer(&adi);
    buffer.open(QIODevice::ReadOnly);
    return importFrom(buffer);
}

// The stored contacts in the order imported, one "a|b|c" line each; "<null>" for NULL.
QStringList storedRows(const QStringList &columns)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    QSqlQuery query;
    // `ORDER BY id` gives import order. If the query fails, its error text becomes the only row,
    // so the comparison fails and shows the reason.
    if (!query.exec(QStringLiteral("SELECT %1 FROM contacts ORDER BY id").arg(quoted.join(QStringLiteral(", ")))))
        return {query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = query.value(i);
            // Keeps a stored NULL apart from an empty string, which would otherwise both print as
            // nothing.
            values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

QString fixture(const char *name)
{
    // `TUVO_TEST_DATA_DIR` is a string literal macro, joined to the literal that follows at
    // compile time.
    return QStringLiteral(TUVO_TEST_DATA_DIR "/logformat/foreign/") + QLatin1String(name);
}

// Filled as `readAsHz.arg(1).arg("14074000", "14.074", "DL1AB", "FT8")`: the first `arg` fills
// `%1` with the record number, and the multi-argument `arg` fills `%2` to `%5` in order.
const QString readAsHz = QStringLiteral("[QSO#%1]: Warning - The frequency %2 was read as Hz and stored as %3 MHz "
                                        "(2024-01-05; %4; %5)");
// `%1` is the record number, `%2` the ADIF field name, `%3` the callsign; the date and mode are
// fixed because every fixture that uses this line has the same ones.
const QString lengthRepaired = QStringLiteral("[QSO#%1]: Warning - Field \"%2\" has a length that does not fit its "
                                              "value; the value was read up to the next field (2024-01-05; %3; CW)");

// For example, `importedLine(2, "DL2BC")` gives "[QSO#2]: Imported (2024-01-05; DL2BC; CW)".
QString importedLine(int recordNo, const char *callsign, const char *date = "2024-01-05", const char *mode = "CW")
{
    return QStringLiteral("[QSO#%1]: Imported (%2; %3; %4)").arg(recordNo).arg(QLatin1String(date),
                                                                               QLatin1String(callsign),
                                                                               QLatin1String(mode));
}

// The base callsign the insert trigger stores for a callsign: a contact is inserted with it
// and rolled back.
QVariant triggerBaseCallsign(const QString &callsign)
{
    QSqlDatabase db = QSqlDatabase::database();
    // The transaction makes the rollback remove both the probe contact and whatever the trigger
    // wrote for it, so the table is left unchanged.
    if (!db.transaction())
        return QStringLiteral("no transaction");
    // Marker strings that no expected base equals, so a failed insert or a missing autovalue row
    // fails the comparison instead of passing as NULL.
    QVariant base = QStringLiteral("not stored");
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign) VALUES (?)"));
    query.addBindValue(callsign);
    if (query.exec()) {
        const QVariant id = query.lastInsertId();
        query.prepare(QStringLiteral("SELECT base_callsign FROM contacts_autovalue WHERE contactid = ?"));
        query.addBindValue(id);
        if (query.exec() && query.next())
            base = query.value(0);
    }
    // Releases the query's pending result before the rollback.
    query.finish();
    db.rollback();
    return base;
}

QString triggerSql()
{
    QSqlQuery query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                   "name = 'insert_contacts_autovalue'"));
    // An empty string when the trigger does not exist.
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

void TestForeignLogs::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(!triggerSql().isEmpty());
}

void TestForeignLogs::cleanupTestCase()
{
    m_db.reset();
}

void TestForeignLogs::init()
{
    // Every expected row list assumes the table holds only what the current import stored.
    QVERIFY(clearContacts());
}

void TestForeignLogs::imported_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("lines");

    const QStringList fourImported{importedLine(1, "DL1AB"), importedLine(2, "DL2BC"), importedLine(3, "DL3CD"),
                                   importedLine(4, "DL4DE")};
    // The first two records carry their own station data and keep it along with US entity values.
    // The last two take the OK1XYZ profile, and so get its DXCC, country and locator.
    QTest::newRow("operator without station callsign is the station")
        << fixture("own-call-from-operator.adi")
        << QStringList{"callsign", "station_callsign", "operator", "my_dxcc", "my_country", "my_gridsquare"}
        << QStringList{"DL1AB|W1ABC|w1abc|291|United States|<null>", "DL2BC|K1XX|W1ABC|291|United States|<null>",
                       "DL3CD|OK1XYZ|OK1XYZ|503|Czech Republic|JO70", "DL4DE|OK1XYZ|<null>|503|Czech Republic|JO70"}
        << fourImported;

    const QStringList twoImported{importedLine(1, "DL1AB"), importedLine(2, "DL2BC")};
    QTest::newRow("header of tags closed by EOH")
        << fixture("header-of-tags.adi") << QStringList{"callsign", "fields"}
        << QStringList{"DL1AB|<null>", "DL2BC|<null>"} << twoImported;
    QTest::newRow("blank first and no EOH: the fields are records")
        << fixture("blank-first-no-header.adi") << QStringList{"callsign", "fields"}
        << QStringList{"DL1AB|<null>", "DL2BC|<null>"} << twoImported;
    QTest::newRow("EOF ends the data")
        << fixture("end-of-file-tag.adi") << QStringList{"callsign"} << QStringList{"DL1AB", "DL2BC"} << twoImported;

    // Each fixture record declares a NAME length that does not match the value; the reader reads
    // up to the next tag, logs one warning, and stores the whole name.
    QTest::newRow("lengths in characters of a UTF-8 file")
        << fixture("length-in-characters.adi") << QStringList{"callsign", "name", "qth"}
        << QStringList{QString::fromUtf8("DL1AB|Jiří|Plzeň"), QString::fromUtf8("DL2BC|Zoë S|<null>"),
                       QString::fromUtf8("DL3CD|Jiří|<null>")}
        << QStringList{lengthRepaired.arg(1).arg("NAME", "DL1AB"), importedLine(1, "DL1AB"),
                       lengthRepaired.arg(2).arg("NAME", "DL2BC"), importedLine(2, "DL2BC"),
                       lengthRepaired.arg(3).arg("NAME", "DL3CD"), importedLine(3, "DL3CD")};
    // The declared lengths count CR LF line ends while the file has only LF. The multi-line value
    // is still stored whole with its LFs, and one warning per record says so.
    QTest::newRow("lengths counted with CR LF where LF stands")
        << fixture("length-with-crlf.adi") << QStringList{"callsign", "notes", "comment", "station_callsign"}
        << QStringList{"DL1AB|Antenna: dipole\nWeather: rain\nQSB|<null>|OK1XYZ",
                       "DL2BC|<null>|tnx\nfer qso\n73|OK1XYZ"}
        << QStringList{lengthRepaired.arg(1).arg("NOTES", "DL1AB"), importedLine(1, "DL1AB"),
                       lengthRepaired.arg(2).arg("COMMENT", "DL2BC"), importedLine(2, "DL2BC")};

    // 14074000 is read as Hz and becomes 14.074 MHz, which maps to band 20m with one warning.
    // Record 4 is already in MHz and gets no warning; record 5, at 120000.5 MHz, also passes
    // without a warning.
    QTest::newRow("frequency in Hz")
        << fixture("frequency-in-hz.adi") << QStringList{"callsign", "freq", "band"}
        << QStringList{"DL1AB|14.074|20m", "DL2BC|21.074|15m", "DL3CD|7.074|40m", "DL4DE|14.074|20m",
                       "DL5EF|120000.5|2.5mm"}
        << QStringList{readAsHz.arg(1).arg("14074000", "14.074", "DL1AB", "FT8"), importedLine(1, "DL1AB", "2024-01-05", "FT8"),
                       readAsHz.arg(2).arg("21074000", "21.074", "DL2BC", "FT8"), importedLine(2, "DL2BC", "2024-01-05", "FT8"),
                       readAsHz.arg(3).arg("7074000", "7.074", "DL3CD", "FT8"), importedLine(3, "DL3CD", "2024-01-05", "FT8"),
                       importedLine(4, "DL4DE", "2024-01-05", "FT8"), importedLine(5, "DL5EF")};

    // The `app_lotw_` fields land as JSON in the `fields` column. Skipped comments produce no line
    // per record, only one count at the end.
    QTest::newRow("LoTW report: comments after values and notes between records")
        << fixture("lotw-report-with-comments.adi") << QStringList{"callsign", "qsl_rcvd", "fields"}
        << QStringList{"DL1AB|Y|{\n    \"app_lotw_modegroup\": \"DATA\",\n    \"app_lotw_owncall\": \"OK1XYZ\",\n"
                       "    \"app_lotw_qso_timestamp\": \"2024-01-05T12:00:00Z\",\n"
                       "    \"app_lotw_rxqsl\": \"2024-01-06 08:00:00\",\n"
                       "    \"app_lotw_rxqso\": \"2024-01-05 13:02:11\"\n}\n",
                       "K1ABC|N|{\n    \"app_lotw_modegroup\": \"CW\",\n    \"app_lotw_owncall\": \"OK1XYZ\",\n"
                       "    \"app_lotw_qso_timestamp\": \"2024-01-06T20:30:00Z\",\n"
                       "    \"app_lotw_rxqso\": \"2024-01-06 21:00:00\"\n}\n"}
        << QStringList{importedLine(1, "DL1AB", "2024-01-05", "FT8"), importedLine(2, "K1ABC", "2024-01-06"),
                       "6 stretch(es) of text between fields (comments, notes between records) were skipped"};

    // Only record 2 has a NAME that is not valid UTF-8; it alone is reread as Latin-1, and its
    // warning comes before its Imported line.
    QTest::newRow("UTF-8 mark, a value that is Latin-1")
        << fixture("utf8-mark-with-latin1-value.adi") << QStringList{"callsign", "name", "qth"}
        << QStringList{QString::fromUtf8("DL1AB|Jiří|<null>"), QString::fromUtf8("DL2BC|José|Köln")}
        << QStringList{importedLine(1, "DL1AB"),
                       "[QSO#2]: Warning - Field \"NAME\" is not UTF-8 as the file says it is; it was read as "
                       "Latin-1 (2024-01-05; DL2BC; CW)",
                       importedLine(2, "DL2BC")};
}

void TestForeignLogs::imported()
{
    QFETCH(QString, file);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, lines);

    const ImportResult result = importFile(file);
    QCOMPARE(result.lines, lines);
    // The import count must match the number of expected rows, which ties the counter to what
    // `storedRows` finds.
    QCOMPARE(int(result.imported), int(rows.size()));
    QCOMPARE(int(result.errors), 0);
    QCOMPARE(storedRows(columns), rows);
}

void TestForeignLogs::creditReportIsNoLog_data()
{
    QTest::addColumn<QString>("file");
    // Both credit-report variants must be recognised and refused in the same way.
    QTest::newRow("with the award entity") << QStringLiteral(TUVO_TEST_DATA_DIR "/qslmerge/lotw-credits.adi");
    QTest::newRow("without the award entity")
        << QStringLiteral(TUVO_TEST_DATA_DIR "/qslmerge/lotw-credits-no-entity.adi");
}

// A LoTW credit report lists credits, not contacts: one error line says so and names the
// credit import, and nothing is stored.
void TestForeignLogs::creditReportIsNoLog()
{
    QFETCH(QString, file);
    const ImportResult result = importFile(file);
    QCOMPARE(result.lines,
             QStringList{"Error - This file is a LoTW DXCC credit report, not a log of contacts, and nothing of it "
                         "was imported. Its credits are added to the log by the credit import: Service, Download "
                         "LoTW DXCC Credits"});
    QCOMPARE(int(result.imported), 0);
    QCOMPARE(int(result.errors), 1);
    QCOMPARE(int(result.warnings), 0);
    // Nothing may reach the contacts table, not even a partial record.
    QCOMPARE(storedRows({"callsign"}), QStringList());
}

void TestForeignLogs::baseCallsignAsTheTrigger_data()
{
    QTest::addColumn<QString>("callsign");
    // A NULL base is written as "<null>" so it can go in a `QString` column.
    QTest::addColumn<QString>("base");  // "<null>" for none

    QTest::newRow("plain") << "DL1ABC" << "DL1ABC";
    QTest::newRow("one letter, one digit, one letter") << "K1A" << "K1A";
    QTest::newRow("letter and digit before the number") << "A61AB" << "A61AB";
    QTest::newRow("digit and letter before the number") << "3D2AB" << "3D2AB";
    QTest::newRow("digit and letter, no number after") << "3DA0XX" << "<null>";
    QTest::newRow("two digits in the number") << "2E0ABC" << "2E0ABC";
    QTest::newRow("suffix") << "OK1XYZ/P" << "OK1XYZ";
    QTest::newRow("prefix") << "F/DL1ABC" << "DL1ABC";
    QTest::newRow("prefix of the form comes first") << "VP2E/DL1ABC" << "VP2E";
    QTest::newRow("prefix and suffix") << "9A/DL1ABC/QRP" << "DL1ABC";
    QTest::newRow("prefix that has the form") << "KH6/K1ABC" << "K1ABC";
    QTest::newRow("first of two that have the form") << "W1AW/K1ABC" << "W1AW";
    QTest::newRow("empty parts") << "//K1A//" << "K1A";
    QTest::newRow("only separators") << "//" << "<null>";
    QTest::newRow("empty") << "" << "<null>";
    QTest::newRow("three letters before the number") << "ABC1D" << "<null>";
    QTest::newRow("no suffix letters") << "AB12" << "<null>";
    QTest::newRow("digits only") << "123" << "<null>";
    QTest::newRow("lower case") << "dl1abc" << "<null>";
    QTest::newRow("letter after the suffix digits") << "K1A2B" << "<null>";
    QTest::newRow("blank inside") << "K1A B" << "<null>";
    // A trailing line feed is kept in the base, while a line feed inside the callsign gives no
    // base at all.
    QTest::newRow("line feed at the end") << "W1AW\n" << "W1AW\n";
    QTest::newRow("line feed inside") << "W1AW\nX" << "<null>";
    QTest::newRow("letter outside ASCII") << QString::fromUtf8("Ä1ABC/G4ABC") << "G4ABC";
}

// The C++ reading of the trigger's query, case by case against the trigger itself.
void TestForeignLogs::baseCallsignAsTheTrigger()
{
    QFETCH(QString, callsign);
    QFETCH(QString, base);

    // The same expected value is checked against both the real trigger (an insert rolled back) and
    // the C++ function.
    const QVariant stored = triggerBaseCallsign(callsign);
    QCOMPARE(stored.isNull() ? QStringLiteral("<null>") : stored.toString(), base);
    // A null `QString` stands for no base, matching NULL from the trigger.
    const QString computed = AutovalueFiller::baseCallsign(callsign);
    QCOMPARE(computed.isNull() ? QStringLiteral("<null>") : computed, base);
}

// An import stores what the trigger would have stored for every contact, and leaves the
// trigger as it found it.
void TestForeignLogs::autovalueAsTheTrigger()
{
    // Taken before the import, so the final comparison shows the run left the trigger's SQL
    // exactly as it found it.
    const QString before = triggerSql();
    QByteArray adi;
    const QList<QByteArray> calls{"DL1ABC", "OK1XYZ/P", "VP2E/DL1ABC", "9A/DL1ABC/QRP", "ABC1D", "K1A", "3DA0XX",
                                  "W1AW/K1ABC", "123"};
    int minute = 0;
    for (const QByteArray &call : calls) {
        // The CALL length comes from the callsign itself. TIME_ON runs 1210 to 1218 for the nine
        // calls, so the 4-character length always fits.
        adi += "<CALL:" + QByteArray::number(call.size()) + ">" + call + "<QSO_DATE:8>20240105<TIME_ON:4>12"
               + QByteArray::number(10 + minute++) + "<BAND:3>20m<MODE:2>CW<DXCC:3>230<STATION_CALLSIGN:6>OK1XYZ<EOR>\n";
    }
    // All nine are imported, including those whose base is NULL.
    QCOMPARE(int(importBytes(adi).imported), int(calls.size()));

    // `LEFT JOIN` keeps contacts that have no autovalue row. Each stored base is then compared
    // with a fresh trigger insert of the same callsign.
    QSqlQuery query(QStringLiteral("SELECT c.callsign, a.base_callsign FROM contacts c "
                                   "LEFT JOIN contacts_autovalue a ON a.contactid = c.id ORDER BY c.id"));
    int rows = 0;
    while (query.next()) {
        ++rows;
        const QString callsign = query.value(0).toString();
        QCOMPARE(query.value(1), triggerBaseCallsign(callsign));
    }
    // Guards against an empty result, where the loop above would check nothing.
    QCOMPARE(rows, int(calls.size()));
    QCOMPARE(triggerSql(), before);
    // The run's own function and trigger are gone: a plain insert works as before.
    QCOMPARE(triggerBaseCallsign(QStringLiteral("DL9XYZ/P")).toString(), QStringLiteral("DL9XYZ"));
}

// A run that ends in a rollback takes its changes to the triggers back with it.
void TestForeignLogs::triggerBackAfterAFailedImport()
{
    const QString before = triggerSql();
    QSqlQuery query;
    // The foreign key check is deferred to commit, so the import inserts its record and only its
    // commit fails.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)")));
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE commit_guard (parent INTEGER REFERENCES "
                                      "commit_guard_parent(id) DEFERRABLE INITIALLY DEFERRED)")));
    // Every contact insert adds a row pointing at parent 7, which never exists, so the import's
    // commit is bound to fail.
    QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER commit_guard_insert AFTER INSERT ON contacts "
                                      "BEGIN INSERT INTO commit_guard VALUES (7); END")));
    const ImportResult result = importBytes("<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m"
                                            "<MODE:2>CW<DXCC:3>230<STATION_CALLSIGN:6>OK1XYZ<EOR>");
    // The guard objects are dropped before any check, since a failing `QCOMPARE` returns early and
    // would leave them for later tests.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER commit_guard_insert")));
    QVERIFY(query.exec(QStringLiteral("DROP TABLE commit_guard")));
    QVERIFY(query.exec(QStringLiteral("DROP TABLE commit_guard_parent")));

    QCOMPARE(int(result.imported), 0);
    // On failure, the whole log is printed as the message.
    QVERIFY2(result.lines.constLast().startsWith(QStringLiteral("Error - Cannot commit to database")),
             qPrintable(result.lines.join(QLatin1Char('\n'))));
    QCOMPARE(triggerSql(), before);
    // After the rollback, an ordinary insert still gets its base callsign from the trigger.
    QCOMPARE(triggerBaseCallsign(QStringLiteral("DL9XYZ/P")).toString(), QStringLiteral("DL9XYZ"));
}

// Runs the tests under a `QCoreApplication`, without a GUI.
QTEST_GUILESS_MAIN(TestForeignLogs)
#include "tst_foreignlogs.moc"
