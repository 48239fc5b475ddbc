// The storage rules of the detail dialog's one-row model on a migrated database: dependent
// columns (prefix, distance, summit altitudes, plain twins), normalisation by column group,
// refused locators, other roles, and what a submit writes.

#include <memory>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "common/testdatabase.h"
#include "data/data.h"
#include "models/modeltesthelpers.h"
#include "ui/qsodetaildialog.h"

namespace {

using LM = LogbookModel;
using Model = QSODetailDialog::LogbookModelPrivate;

using ModelTest::exec;

// Reads contact 1 straight from the default connection, past the model, so a submit can be checked
// against what the log really holds. A failed query or a missing row gives an empty record. Its
// value() for any column is then null, and a null only matches a kNull expectation.
QSqlRecord storedRow()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM contacts WHERE id = 1")) || !query.next())
        return QSqlRecord();
    return query.record();
}

// A double in the expectation is a distance in km: equal within half a kilometre. Anything
// else compares as text; a null expectation wants NULL.
bool matches(const QVariant &actual, const QVariant &expected)
{
    // The null expectation is settled first, so kNull never reaches the number or text checks.
    // Example: expected 144.4 and actual 144.7 differ by 0.3, which is under 0.5, so they match.
    // Expected 181.1 against 181.7 fails.
    if (expected.isNull())
        return actual.isNull();
    if (actual.isNull())
        return false;
    // The type of the expectation, not of the stored value, picks the comparison. A string
    // expectation such as "14.074" therefore compares with a stored double through its text form.
    if (expected.typeId() == QMetaType::Double)
        return qAbs(actual.toDouble() - expected.toDouble()) < 0.5;
    return actual.toString() == expected.toString();
}

// A default QVariant is null, so in an expected map it asks for SQL NULL rather than an empty
// string.
const QVariant kNull;

} // namespace

class TestQSODetailRecordModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void shape();
    void setData_data();
    void setData();
    void otherRolesStoreNothing_data();
    void otherRolesStoreNothing();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestQSODetailRecordModel::initTestCase()
{
    // The database is made once for the whole run. The two summits serve the summit rows of
    // setData: OK/PL-001 with 1244 m, and OK/KA-001 with an empty name and 900 m, which the
    // "summit without a name" row expects to give no altitude.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(exec(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES "
                                "('OK/PL-001', 'Klinovec', 1244), ('OK/KA-001', '', 900)")));
    // Calls Data::instance() after the database and the summit rows are in place, before any model
    // is built.
    Data::instance();
}

void TestQSODetailRecordModel::cleanupTestCase()
{
    m_db.reset();
}

void TestQSODetailRecordModel::init()
{
    // Every test function and every data row starts from the same single contact with id 1: prefix
    // OK1, grids JO70 and JN79 with a stored distance of 123, summit references absent from
    // sota_summits, and DXCC 503. Refused edits are checked against these values.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, start_time, end_time, callsign, pfx, freq, tx_pwr, freq_rx, band, mode, "
        "gridsquare, my_gridsquare, distance, name, name_intl, state, sota_ref, altitude, my_sota_ref, "
        "my_altitude, my_sig, my_sig_intl, iota, dxcc, qsl_rdate) VALUES "
        "(1, '2024-01-05T10:00:00.000Z', '2024-01-05T10:05:00.000Z', 'OK1ABC', 'OK1', 7.0, 100, 7.1, '40m', "
        "'CW', 'JO70', 'JN79', 123.0, 'Old', 'Old', 'ST', 'OK/KA-002', 500, 'OK/KA-003', 600, 'OLD', 'OLD', "
        "'EU-001', 503, '2024-02-01')")));
}

void TestQSODetailRecordModel::shape()
{
    QObject owner;
    // The model is parented to owner and is deleted when owner leaves scope. The tester is
    // declared after owner, so it is destroyed first and never watches a deleted model.
    auto *model = new Model(&owner, QSqlDatabase());
    // Checks the model's consistency at each change for the rest of the function and reports any
    // breach as a QtTest failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With OnRowChange, edits stay in the model until submit() or a change of row writes them. The
    // setData test relies on that to check the in-memory state before writing.
    QCOMPARE(model->editStrategy(), QSqlTableModel::OnRowChange);
    QCOMPARE(model->tableName(), QStringLiteral("contacts"));
    // The filter leaves one row, and select() must succeed with exactly that row.
    model->setFilter(QStringLiteral("id = '%1'").arg(1));
    QVERIFY(model->select());
    QCOMPARE(model->rowCount(), 1);
    // Stored values, not the logbook's display texts.
    QCOMPARE(model->data(model->index(0, LM::COLUMN_START_TIME)).toString(),
             QStringLiteral("2024-01-05T10:00:00.000Z"));
    // DXCC comes back as the stored number 503, with nothing for DecorationRole.
    QCOMPARE(model->data(model->index(0, LM::COLUMN_DXCC)), QVariant(503));
    QVERIFY(!model->data(model->index(0, LM::COLUMN_DXCC), Qt::DecorationRole).isValid());
}

void TestQSODetailRecordModel::setData_data()
{
    // setUp is spliced into "UPDATE contacts SET %1 WHERE id = 1" before the model loads. column
    // and value are the edit, and accepted is what setData must return. expected lists column
    // values after the edit. submits says whether the row is also written and read back.
    QTest::addColumn<QString>("setUp");     // SQL assignments before the model loads the row
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariantMap>("expected");   // column name -> value after the edit
    QTest::addColumn<bool>("submits");   // also written to the database and read back

    // The distance seeded by init(). Refused grid edits must leave it, and the old grids,
    // untouched in the model and in the log.
    const QVariant distanceKept(123.0);
    QTest::newRow("lower-case callsign and its prefix")
        << QString() << int(LM::COLUMN_CALLSIGN) << QVariant("dl2xyz") << true
        << QVariantMap{{"callsign", "DL2XYZ"}, {"pfx", "DL2"}} << true;
    QTest::newRow("portable callsign prefix")
        << QString() << int(LM::COLUMN_CALLSIGN) << QVariant("ok1abc/p") << true
        << QVariantMap{{"callsign", "OK1ABC/P"}, {"pfx", "OK1"}} << true;
    // This row is not submitted. It only checks the in-memory state: a NULL callsign next to the
    // unchanged prefix OK1.
    QTest::newRow("cleared callsign keeps the prefix")
        << QString() << int(LM::COLUMN_CALLSIGN) << QVariant("") << true
        << QVariantMap{{"callsign", kNull}, {"pfx", "OK1"}} << false;
    // With the own grid NULL there is nothing to measure from, so the distance becomes NULL rather
    // than keeping 123.
    QTest::newRow("grid without own grid")
        << QStringLiteral("my_gridsquare = NULL") << int(LM::COLUMN_GRIDSQUARE) << QVariant("jn89") << true
        << QVariantMap{{"gridsquare", "JN89"}, {"distance", kNull}} << true;
    QTest::newRow("grid with own grid")
        << QString() << int(LM::COLUMN_GRIDSQUARE) << QVariant("JN89") << true
        << QVariantMap{{"gridsquare", "JN89"}, {"distance", 144.4}} << true;
    QTest::newRow("cleared grid")
        << QString() << int(LM::COLUMN_GRIDSQUARE) << QVariant("") << true
        << QVariantMap{{"gridsquare", kNull}, {"distance", kNull}} << true;
    // A refused locator makes setData return false and leaves gridsquare JO70 and distance 123,
    // both in the model and after the submit.
    QTest::newRow("three-character grid refused")
        << QString() << int(LM::COLUMN_GRIDSQUARE) << QVariant("JN8") << false
        << QVariantMap{{"gridsquare", "JO70"}, {"distance", distanceKept}} << true;
    QTest::newRow("grid outside the fields refused")
        << QString() << int(LM::COLUMN_GRIDSQUARE) << QVariant("ZZ99") << false
        << QVariantMap{{"gridsquare", "JO70"}, {"distance", distanceKept}} << true;
    // Every length up to nine characters: only whole pairs form a locator.
    const QString longest = QStringLiteral("jn89ab12x");
    // Takes the lengths 1 to 9 of "jn89ab12x". Lengths 2, 4, 6 and 8 are accepted and stored in
    // upper case, e.g. "JN89AB" at 6. Lengths 1, 3, 5, 7 and 9 are refused and leave JO70 and 123.
    // The accepted rows check only the grid, not the distance.
    for (int length = 1; length <= longest.size(); ++length) {
        const QString grid = longest.left(length);
        const bool valid = length % 2 == 0 && length <= 8;
        QTest::addRow("grid of %d characters", length)
            << QString() << int(LM::COLUMN_GRIDSQUARE) << QVariant(grid) << valid
            << (valid ? QVariantMap{{"gridsquare", grid.toUpper()}}
                      : QVariantMap{{"gridsquare", "JO70"}, {"distance", distanceKept}})
            << true;
    }
    // An own-grid edit recomputes the distance from both locators, as a DX-grid edit does. A
    // missing or cleared partner grid makes it NULL.
    QTest::newRow("own grid recomputes the distance")
        << QString() << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("jn89") << true
        << QVariantMap{{"my_gridsquare", "JN89"}, {"distance", 181.1}} << true;
    QTest::newRow("own grid without DX grid")
        << QStringLiteral("gridsquare = NULL") << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("JN89") << true
        << QVariantMap{{"my_gridsquare", "JN89"}, {"distance", kNull}} << true;
    QTest::newRow("cleared own grid")
        << QString() << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("") << true
        << QVariantMap{{"my_gridsquare", kNull}, {"distance", kNull}} << true;
    QTest::newRow("invalid own grid refused")
        << QString() << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("J7") << false
        << QVariantMap{{"my_gridsquare", "JN79"}, {"distance", distanceKept}} << true;
    // Zero frequencies and powers are stored as NULL rather than 0. Other values compare through
    // their text.
    QTest::newRow("zero frequency")
        << QString() << int(LM::COLUMN_FREQ) << QVariant(0.0) << true << QVariantMap{{"freq", kNull}} << true;
    QTest::newRow("frequency")
        << QString() << int(LM::COLUMN_FREQ) << QVariant(14.074) << true << QVariantMap{{"freq", "14.074"}} << true;
    QTest::newRow("zero RX frequency")
        << QString() << int(LM::COLUMN_FREQ_RX) << QVariant(0.0) << true << QVariantMap{{"freq_rx", kNull}} << true;
    QTest::newRow("zero power")
        << QString() << int(LM::COLUMN_TX_PWR) << QVariant(0) << true << QVariantMap{{"tx_pwr", kNull}} << true;
    QTest::newRow("power")
        << QString() << int(LM::COLUMN_TX_PWR) << QVariant(5.5) << true << QVariantMap{{"tx_pwr", "5.5"}} << true;
    // Writing the international column also writes its plain twin with accents removed: "Jürgen"
    // gives "Jurgen". Clearing the international column clears both.
    QTest::newRow("accented international name and its twin")
        << QString() << int(LM::COLUMN_NAME_INTL) << QVariant(QStringLiteral("J\u00FCrgen")) << true
        << QVariantMap{{"name_intl", QStringLiteral("J\u00FCrgen")}, {"name", "Jurgen"}} << true;
    QTest::newRow("cleared international name")
        << QString() << int(LM::COLUMN_NAME_INTL) << QVariant("") << true
        << QVariantMap{{"name_intl", kNull}, {"name", kNull}} << true;
    QTest::newRow("own SIG international and its twin")
        << QString() << int(LM::COLUMN_MY_SIG_INTL) << QVariant(QStringLiteral("\u0158eka")) << true
        << QVariantMap{{"my_sig_intl", QStringLiteral("\u0158eka")}, {"my_sig", "Reka"}} << true;
    // A summit reference is stored in upper case, and its altitude is looked up in sota_summits:
    // 1244 for OK/PL-001. The altitude is NULL when the summit is absent, has an empty name, or
    // the reference is cleared.
    QTest::newRow("known summit")
        << QString() << int(LM::COLUMN_SOTA_REF) << QVariant("ok/pl-001") << true
        << QVariantMap{{"sota_ref", "OK/PL-001"}, {"altitude", 1244}} << true;
    QTest::newRow("unknown summit")
        << QString() << int(LM::COLUMN_SOTA_REF) << QVariant("OK/XX-999") << true
        << QVariantMap{{"sota_ref", "OK/XX-999"}, {"altitude", kNull}} << true;
    QTest::newRow("summit without a name")
        << QString() << int(LM::COLUMN_SOTA_REF) << QVariant("OK/KA-001") << true
        << QVariantMap{{"sota_ref", "OK/KA-001"}, {"altitude", kNull}} << true;
    QTest::newRow("cleared summit")
        << QString() << int(LM::COLUMN_SOTA_REF) << QVariant("") << true
        << QVariantMap{{"sota_ref", kNull}, {"altitude", kNull}} << true;
    QTest::newRow("own known summit")
        << QString() << int(LM::COLUMN_MY_SOTA_REF) << QVariant("OK/PL-001") << true
        << QVariantMap{{"my_sota_ref", "OK/PL-001"}, {"my_altitude", 1244}} << true;
    QTest::newRow("own unknown summit")
        << QString() << int(LM::COLUMN_MY_SOTA_REF) << QVariant("OK/PL-999") << true
        << QVariantMap{{"my_sota_ref", "OK/PL-999"}, {"my_altitude", kNull}} << true;
    // A plain column gets its accents stripped, and an empty value stores NULL.
    QTest::newRow("accents in a plain column")
        << QString() << int(LM::COLUMN_STATE) << QVariant(QStringLiteral("\u017Dilina")) << true
        << QVariantMap{{"state", "Zilina"}} << true;
    QTest::newRow("empty plain column")
        << QString() << int(LM::COLUMN_STATE) << QVariant("") << true << QVariantMap{{"state", kNull}} << true;
    QTest::newRow("upper-case reference")
        << QString() << int(LM::COLUMN_IOTA) << QVariant("eu-002") << true << QVariantMap{{"iota", "EU-002"}} << true;
    // Dates and times are written as ISO text: a UTC QDateTime with milliseconds and a Z, and a
    // QDate as yyyy-MM-dd.
    QTest::newRow("start time as ISO text")
        << QString() << int(LM::COLUMN_START_TIME)
        << QVariant(QDateTime(QDate(2024, 1, 5), QTime(11, 30, 15), Qt::UTC)) << true
        << QVariantMap{{"start_time", "2024-01-05T11:30:15.000Z"}} << true;
    QTest::newRow("QSL date as ISO text")
        << QString() << int(LM::COLUMN_QSL_RDATE) << QVariant(QDate(2024, 3, 9)) << true
        << QVariantMap{{"qsl_rdate", "2024-03-09"}} << true;
    QTest::newRow("entity number")
        << QString() << int(LM::COLUMN_DXCC) << QVariant(291) << true << QVariantMap{{"dxcc", "291"}} << true;
}

void TestQSODetailRecordModel::setData()
{
    QFETCH(QString, setUp);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariantMap, expected);
    QFETCH(bool, submits);

    // setUp changes the stored row before select(), so the model starts from the altered values.
    if (!setUp.isEmpty())
        QVERIFY(exec(QStringLiteral("UPDATE contacts SET %1 WHERE id = 1").arg(setUp)));

    QObject owner;
    auto *model = new Model(&owner, QSqlDatabase());
    model->setFilter(QStringLiteral("id = '1'"));
    QVERIFY(model->select());
    // setData must return exactly accepted. A refused edit must still leave the expected columns
    // as they were.
    QCOMPARE(model->setData(model->index(0, column), value, Qt::EditRole), accepted);

    // The record supplies only column names; indexOf() turns each expected name into a column. An
    // unknown name gives -1 and an invalid index, whose data is null.
    const QSqlRecord names = model->record();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = model->data(model->index(0, names.indexOf(it.key())));
        QVERIFY2(matches(actual, it.value()), qPrintable(it.key() + QStringLiteral(": ") + actual.toString()));
    }
    // Rows with submits false end after the in-memory check.
    if (!submits)
        return;

    // submit() writes the pending row and prints its error text if it fails. Each expected column
    // is then read from the log itself, so the stored value is checked, not just the model's copy.
    QVERIFY2(model->submit(), qPrintable(model->lastError().text()));
    const QSqlRecord stored = storedRow();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = stored.value(it.key());
        QVERIFY2(matches(actual, it.value()), qPrintable(it.key() + QStringLiteral(" stored: ") + actual.toString()));
    }
}

void TestQSODetailRecordModel::otherRolesStoreNothing_data()
{
    // Roles other than EditRole, which the setData rows use.
    QTest::addColumn<int>("role");
    QTest::newRow("display") << int(Qt::DisplayRole);
    QTest::newRow("tool tip") << int(Qt::ToolTipRole);
    QTest::newRow("user") << int(Qt::UserRole);
}

void TestQSODetailRecordModel::otherRolesStoreNothing()
{
    // For these roles setData reports success yet stores nothing: the callsign and its prefix stay
    // OK1ABC and OK1, and the model is not dirty. Even the grid "ZZ", which EditRole refuses, is
    // accepted here because nothing is applied.
    QFETCH(int, role);

    QObject owner;
    auto *model = new Model(&owner, QSqlDatabase());
    model->setFilter(QStringLiteral("id = '1'"));
    QVERIFY(model->select());
    QVERIFY(model->setData(model->index(0, LM::COLUMN_CALLSIGN), QStringLiteral("DL1ZZZ"), role));
    QVERIFY(model->setData(model->index(0, LM::COLUMN_GRIDSQUARE), QStringLiteral("ZZ"), role));
    QCOMPARE(model->data(model->index(0, LM::COLUMN_CALLSIGN)).toString(), QStringLiteral("OK1ABC"));
    QCOMPARE(model->data(model->index(0, LM::COLUMN_PFX)).toString(), QStringLiteral("OK1"));
    QVERIFY(!model->isDirty());
}

QTEST_MAIN(TestQSODetailRecordModel)
#include "tst_qsodetailrecordmodel.moc"
