// The logbook model on a migrated database with the fixture contacts: what it shows, how it
// sorts, and how edits are checked, completed and stored, all or nothing.

#include <memory>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"

namespace {

using LM = LogbookModel;
using ModelTest::exec;

// Replaces every contact by those of the fixture file.
bool loadFixture()
{
    // The DELETE runs first and the && stops there if it fails, so the fixture file is never run
    // on top of rows left by an earlier test; init calls this before every test function and every
    // data row.
    return exec(QStringLiteral("DELETE FROM contacts"))
           && ModelTest::execFile(QStringLiteral(TUVO_TEST_DATA_DIR "/models/contacts.sql"));
}

// Column name -> stored value of one contact.
QVariantMap storedRow(int id)
{
    // QSqlQuery with no connection argument uses the default connection, the same one makeModel
    // gives the model, so this reads what the model has actually written.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    QVariantMap row;
    // A failed query or an unknown id gives an empty map, so comparisons against it fail visibly
    // instead of crashing.
    if (!query.exec() || !query.next())
        return row;
    const QSqlRecord record = query.record();
    // Keys are the table's own column names, so the map can be compared key by key with modelRow
    // and with the column names used in setData_data.
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

// Reads one model row under the model's field names with EditRole, the role that gives stored
// values such as the English country name rather than its translation; setData compares this map
// with storedRow to show the model displays what the database holds.
QVariantMap modelRow(const LogbookModel &model, int row)
{
    QVariantMap values;
    const QSqlRecord columns = model.record();
    for (int column = 0; column < columns.count(); ++column)
        values.insert(columns.fieldName(column), model.data(model.index(row, column), Qt::EditRole));
    return values;
}

int rowOf(const LogbookModel &model, int id)
{
    // Linear search by the id column, because the model's newest-first order puts fixture ids at
    // rows that do not match their ids (id 4 is row 0).
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.data(model.index(row, LM::COLUMN_ID)).toInt() == id)
            return row;
    }
    // -1 when the id is not loaded; data, setData and failure tests check row >= 0 or rely on the
    // fixture ids before indexing with it.
    return -1;
}

QDateTime utc(const char *iso)
{
    // Inputs carry a trailing Z, so the parsed time is already UTC; toUTC makes the time spec
    // explicit so comparisons with the model's values do not depend on the local zone.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

double km(const char *from, const char *to)
{
    // The expected distance comes from the same Gridsquare class on the same pair of locators; the
    // result of distanceTo is ignored and distance starts at -1.
    double distance = -1.0;
    Gridsquare(QString::fromLatin1(from)).distanceTo(Gridsquare(QString::fromLatin1(to)), distance);
    return distance;
}

// A stored value as expected: NULL for an invalid expectation, numbers to a micro-unit,
// everything else as text.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // Checks run in this order: an invalid expectation means the column must be NULL, any other
    // expectation fails on NULL, doubles allow 1e-6 so 7.074 read back from SQLite still matches,
    // and the rest compare as text, so 1244 matches an integer or a string.
    if (!expected.isValid())
        return actual.isNull();
    if (actual.isNull())
        return false;
    if (expected.typeId() == QMetaType::Double)
        return qAbs(actual.toDouble() - expected.toDouble()) < 1e-6;
    return actual.toString() == expected.toString();
}

QString describe(const QVariantMap &row, const QVariantMap &expected)
{
    // Lists every expected column as "name: stored (expected value)", with NULL spelled out, so a
    // failing row shows all checked columns at once, not just the first mismatch.
    QStringList parts;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        parts << QStringLiteral("%1: %2 (expected %3)")
                     .arg(it.key(), row.value(it.key()).isNull() ? QStringLiteral("NULL") : row.value(it.key()).toString(),
                          it.value().isValid() ? it.value().toString() : QStringLiteral("NULL"));
    return parts.join(QStringLiteral("; "));
}

QImage iconImage(const QVariant &value, const QSize &size)
{
    // An icon is compared by rendering it to an image at a fixed size; the same size must be used
    // for the expected icon or the images differ.
    return value.value<QIcon>().pixmap(size).toImage();
}

// What a tool tip shows: rich text when it looks like markup, else the text itself.
QString shownToolTip(const QString &toolTip)
{
    // Plain text is returned unchanged so newlines in notes survive; markup is run through
    // QTextDocument to get what a reader would see, so an escaped "<b>x</b>" must come out as
    // those literal characters.
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

QString cardRow(const QString &label, const QString &value)
{
    // One label/value row of the contact card; the card is compared as an exact string, so the
    // spaces here must match what the model produces character for character.
    return QStringLiteral(" <tr>   <td><b>") + label + QStringLiteral(": </b></td>   <td>") + value
           + QStringLiteral("</td> </tr>");
}

QString statusCell(const char *icon)
{
    // The icon name picks a 24 px SVG resource; the cards use "done" and "close".
    return QStringLiteral("  <td><img src=':/icons/%1-24px.svg'></td>").arg(QLatin1String(icon));
}

QString qslTable(const char *rcvdPaper, const char *rcvdLotw, const char *rcvdEqsl, const char *sentPaper,
                 const char *sentLotw, const char *sentEqsl)
{
    // Closes the card's first table and opens the QSL grid: a header row of Paper, LoTW and eQSL,
    // then received, then sent; the arguments follow that order, three received statuses then
    // three sent statuses.
    return QStringLiteral("</table><br><table>  <tr>   <th></th><th>Paper</th><th>LoTW</th><th>eQSL</th>  </tr>"
                          "  <tr>   <td><b>QSL Received</b></td>")
           + statusCell(rcvdPaper) + statusCell(rcvdLotw) + statusCell(rcvdEqsl)
           + QStringLiteral("  </tr>   <tr>   <td><b>QSL Sent</b></td>") + statusCell(sentPaper)
           + statusCell(sentLotw) + statusCell(sentEqsl) + QStringLiteral("  </tr> </table>");
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// data row of the data-driven ones, so every row starts from the fixture contacts.
class TestLogbookModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void shape();
    void data_data();
    void data();
    void contactCard_data();
    void contactCard();

    void sortOrders_data();
    void sortOrders();

    void setData_data();
    void setData();
    void otherRolesStoreNothing();
    void failureInsideAnEditLeavesTheRow_data();
    void failureInsideAnEditLeavesTheRow();
    void editsUnderManualSubmitStayPending();

    void modeSubmodePairInOneStatement();
    void modeSubmodeEditKeepsLoadedRows();

private:
    // Builds a fresh model on the default connection, selects it and attaches the model tester;
    // each test owns the model it gets.
    std::unique_ptr<LogbookModel> makeModel();

    // Holds the database for the whole run; cleanupTestCase releases it after the translator is
    // removed.
    std::unique_ptr<TestDatabase> m_db;
    // Temporary directory holding the compiled translation file written in initTestCase.
    QTemporaryDir m_dir;
    // Installed application-wide, so every model in every test translates stored country names
    // through it.
    QTranslator m_translator;
    // Replaced by each makeModel or by the large-model test and released in cleanup, so a tester
    // never outlives the test that created it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestLogbookModel::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Every later step needs the database; QVERIFY here aborts the whole run.
    QVERIFY(m_db->isValid());
    // Entity data for callsign lookups; the check below confirms OK1ABC resolves to entity 503
    // before setData rows depend on it.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // One summit with a name and one with an empty name; the setData rows expect an altitude only
    // from the named one, even though both have an altm.
    QVERIFY(exec(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES "
                                "('OK/PL-001', 'Klinovec', 1244), ('OK/KA-001', '', 900)")));
    QCOMPARE(Data::instance()->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);

    // Country names are shown through the translations of stored English names.
    QVERIFY(m_dir.isValid());
    const QString qmPath = m_dir.filePath(QStringLiteral("db.qm"));
    // Builds a translation in context DBStrings for the stored English name; the data rows expect
    // it on country_intl of contact 2 and my_country_intl of contact 5.
    QVERIFY(ModelTest::makeTranslation(qmPath, "cs",
                                       "<context><name>DBStrings</name><message><source>Czech Republic</source>"
                                       "<translation>\xC4\x8C" "esko</translation></message></context>"));
    QVERIFY(m_translator.load(qmPath));
    // Installing makes the model's lookups in DBStrings find the translation; failing to load or
    // install it stops the run before any data row runs.
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
}

void TestLogbookModel::cleanupTestCase()
{
    // Removed before the database goes, mirroring the setup order.
    QCoreApplication::removeTranslator(&m_translator);
    m_db.reset();
}

void TestLogbookModel::init()
{
    // Reloading the fixture before every row keeps edits from one setData row out of the next.
    QVERIFY(loadFixture());
}

void TestLogbookModel::cleanup()
{
    // The tester is dropped first; the temporary trigger and table are created only by some tests,
    // so IF EXISTS makes these drops harmless after the others and their results are ignored.
    m_tester.reset();
    exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.forced_failure"));
    exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.count_mode_writes"));
    exec(QStringLiteral("DROP TABLE IF EXISTS temp.mode_writes"));
}

std::unique_ptr<LogbookModel> TestLogbookModel::makeModel()
{
    // No parent: ownership stays with the returned unique_ptr.
    auto model = std::make_unique<LogbookModel>(nullptr, QSqlDatabase::database());
    // A failed select is only logged; the test then fails on its own row or value checks.
    if (!model->select())
        qWarning() << model->lastError().text();
    // Attached after the first select: Qt 6.4's tester fetches more rows from inside the reset
    // announcement and then takes its own insertions for a change in the middle of the reset.
    // It fetches every row at once.
    m_tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    return model;
}

void TestLogbookModel::shape()
{
    const auto model = makeModel();
    // The fixture holds six contacts and the model exposes 182 columns.
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->columnCount(), 182);
    // The mode/submode header comes from headerData even though the field-name translation for
    // that column is empty.
    QCOMPARE(model->headerData(LM::COLUMN_MODE_SUBMODE, Qt::Horizontal).toString(), QStringLiteral("Mode/Submode"));
    QCOMPARE(model->headerData(LM::COLUMN_CALLSIGN, Qt::Horizontal).toString(), QStringLiteral("Call"));
    QCOMPARE(model->headerData(LM::COLUMN_EQSL_AG, Qt::Horizontal).toString(), QStringLiteral("eQSL AG"));
    QVERIFY(LM::getFieldNameTranslation(LM::COLUMN_MODE_SUBMODE).isEmpty());
    // The combined column is editable like any stored column, without extra flags.
    QCOMPARE(model->flags(model->index(0, LM::COLUMN_MODE_SUBMODE)),
             Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QVERIFY(model->flags(model->index(0, LM::COLUMN_NAME)) & Qt::ItemIsEditable);
    // The default strategy writes each accepted edit at once, which setData relies on when it
    // reads the stored row right after the call.
    QCOMPARE(model->editStrategy(), QSqlTableModel::OnFieldChange);

    // Newest first.
    QList<int> ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->data(model->index(row, LM::COLUMN_ID)).toInt();
    // This order pins the fixture's start times; tests that walk rows use rowOf rather than this
    // order.
    QCOMPARE(ids, QList<int>({4, 3, 2, 1, 5, 6}));
    // An invalid index gives an invalid QVariant rather than a default value.
    QVERIFY(!model->data(QModelIndex()).isValid());
}

void TestLogbookModel::data_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    // The kind decides how data() compares: exact value, icon rendered to an image, or tool tip as
    // shown text.
    QTest::addColumn<QString>("kind");   // "value", "icon" (a resource, "" for none), "shown" (tool tip as seen)
    QTest::addColumn<QVariant>("expected");

    // Short names for the roles keep the rows readable.
    const int display = Qt::DisplayRole, edit = Qt::EditRole, tip = Qt::ToolTipRole, icon = Qt::DecorationRole;
    const int ms = LM::COLUMN_MODE_SUBMODE;

    // The combined column shows the submode when there is one and falls back to the mode.
    QTest::newRow("mode/submode shows the submode") << 1 << ms << display << "value" << QVariant("USB");
    QTest::newRow("mode/submode without submode shows the mode") << 2 << ms << display << "value" << QVariant("CW");
    // Under EditRole the combined column gives a map with both keys; an empty submode comes back
    // as a null QString under its key, not as a missing key.
    QTest::newRow("mode/submode edits a pair")
        << 4 << ms << edit << "value"
        << QVariant(QVariantMap{{QStringLiteral("mode"), QStringLiteral("MFSK")}, {QStringLiteral("submode"), QStringLiteral("FT4")}});
    QTest::newRow("mode/submode pair with empty submode")
        << 2 << ms << edit << "value"
        << QVariant(QVariantMap{{QStringLiteral("mode"), QStringLiteral("CW")}, {QStringLiteral("submode"), QString()}});
    // The tool tip has two lines, and the submode line stays even when it is empty.
    QTest::newRow("mode/submode tool tip") << 1 << ms << tip << "value" << QVariant("Mode: SSB\nSubmode: USB");
    QTest::newRow("mode/submode tool tip without submode") << 2 << ms << tip << "value" << QVariant("Mode: CW\nSubmode: ");
    QTest::newRow("mode/submode has no icon") << 1 << ms << icon << "value" << QVariant();

    // Flags are looked up by entity; entity 0 and entities with no flag resource both fall back to
    // unknown.png.
    QTest::newRow("flag of the entity") << 1 << int(LM::COLUMN_CALLSIGN) << icon << "icon" << QVariant(":/flags/16/DE.png");
    QTest::newRow("flag of entity 0") << 3 << int(LM::COLUMN_CALLSIGN) << icon << "icon" << QVariant(":/flags/16/unknown.png");
    QTest::newRow("flag of an entity without flag")
        << 4 << int(LM::COLUMN_CALLSIGN) << icon << "icon" << QVariant(":/flags/16/unknown.png");
    QTest::newRow("callsign shows the callsign") << 1 << int(LM::COLUMN_CALLSIGN) << display << "value" << QVariant("DL1ABC");

    // Only an exact "Y" gets the done icon: N, R, a lower-case y, "Y" followed by a blank and an
    // empty value all give no decoration.
    QTest::newRow("qsl_rcvd Y") << 1 << int(LM::COLUMN_QSL_RCVD) << icon << "icon" << QVariant(":/icons/done-24px.svg");
    QTest::newRow("qsl_sent N") << 1 << int(LM::COLUMN_QSL_SENT) << icon << "icon" << QVariant("");
    QTest::newRow("lotw_qsl_rcvd Y") << 1 << int(LM::COLUMN_LOTW_QSL_RCVD) << icon << "icon" << QVariant(":/icons/done-24px.svg");
    QTest::newRow("lotw_qsl_sent Y") << 1 << int(LM::COLUMN_LOTW_QSL_SENT) << icon << "icon" << QVariant(":/icons/done-24px.svg");
    QTest::newRow("eqsl_qsl_rcvd R") << 1 << int(LM::COLUMN_EQSL_QSL_RCVD) << icon << "icon" << QVariant("");
    QTest::newRow("eqsl_qsl_sent N") << 1 << int(LM::COLUMN_EQSL_QSL_SENT) << icon << "icon" << QVariant("");
    QTest::newRow("dcl_qsl_rcvd Y") << 1 << int(LM::COLUMN_DCL_QSL_RCVD) << icon << "icon" << QVariant(":/icons/done-24px.svg");
    QTest::newRow("dcl_qsl_sent lower-case y") << 1 << int(LM::COLUMN_DCL_QSL_SENT) << icon << "icon" << QVariant("");
    QTest::newRow("dcl_qsl_rcvd Y and a blank") << 3 << int(LM::COLUMN_DCL_QSL_RCVD) << icon << "icon" << QVariant("");
    QTest::newRow("dcl_qsl_rcvd empty") << 2 << int(LM::COLUMN_DCL_QSL_RCVD) << icon << "icon" << QVariant("");
    // A Y in a date column gets no icon, so icons are tied to the QSL status columns, not to the
    // value.
    QTest::newRow("Y in a column without icons") << 1 << int(LM::COLUMN_QSL_RDATE) << icon << "icon" << QVariant("");
    // Under DisplayRole the status column still shows its stored code.
    QTest::newRow("qsl_rcvd shows its code") << 1 << int(LM::COLUMN_QSL_RCVD) << display << "value" << QVariant("Y");

    // Contact 2's stored English name has a translation and is shown translated; contact 1's has
    // none and is shown as stored.
    QTest::newRow("country_intl translated") << 2 << int(LM::COLUMN_COUNTRY_INTL) << display << "value" << QVariant("\u010Cesko");
    QTest::newRow("country_intl without translation")
        << 1 << int(LM::COLUMN_COUNTRY_INTL) << display << "value" << QVariant("Federal Republic of Germany");
    // Editing gives the stored English name, so an edit round trip never writes a translation
    // back.
    QTest::newRow("country_intl edits the stored name")
        << 2 << int(LM::COLUMN_COUNTRY_INTL) << edit << "value" << QVariant("Czech Republic");
    QTest::newRow("country_intl NULL stays NULL") << 3 << int(LM::COLUMN_COUNTRY_INTL) << display << "value" << QVariant();
    QTest::newRow("my_country_intl translated") << 5 << int(LM::COLUMN_MY_COUNTRY_INTL) << display << "value" << QVariant("\u010Cesko");
    // The ASCII country column is shown as stored, untranslated.
    QTest::newRow("country (ASCII) as stored") << 2 << int(LM::COLUMN_COUNTRY) << display << "value" << QVariant("Czech Republic");

    // The notes tool tip gives the full text, newline included.
    QTest::newRow("notes tool tip in full") << 2 << int(LM::COLUMN_NOTES_INTL) << tip << "shown" << QVariant("Line one\nline two");
    // Stored markup must reach the reader as literal characters, in both notes columns.
    QTest::newRow("notes tool tip with markup shown as text")
        << 1 << int(LM::COLUMN_NOTES_INTL) << tip << "shown" << QVariant("<b>x</b>");
    QTest::newRow("notes (ASCII) tool tip with markup shown as text")
        << 1 << int(LM::COLUMN_NOTES) << tip << "shown" << QVariant("Antenna <b>x</b>");
    QTest::newRow("fields tool tip") << 1 << int(LM::COLUMN_FIELDS) << tip << "shown" << QVariant("{\"APP_X\": \"1\"}");
    // Columns without a tool tip return an invalid QVariant, which data() checks as null.
    QTest::newRow("no tool tip elsewhere") << 1 << int(LM::COLUMN_RST_SENT) << tip << "value" << QVariant();
    QTest::newRow("frequency as stored") << 1 << int(LM::COLUMN_FREQ) << display << "value" << QVariant(14.2);
    // start_time is displayed as its stored text with milliseconds and Z, not reformatted.
    QTest::newRow("start time as stored")
        << 1 << int(LM::COLUMN_START_TIME) << display << "value" << QVariant("2024-01-01T10:00:00.000Z");
}

void TestLogbookModel::data()
{
    QFETCH(int, id);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QString, kind);
    QFETCH(QVariant, expected);

    const auto model = makeModel();
    const int row = rowOf(*model, id);
    QVERIFY(row >= 0);
    const QVariant actual = model->data(model->index(row, column), role);

    // An empty expected path means no decoration at all; the type name is printed if something
    // came back.
    if (kind == QLatin1String("icon")) {
        const QString path = expected.toString();
        if (path.isEmpty()) {
            QVERIFY2(!actual.isValid(), qPrintable(actual.typeName()));
            return;
        }
        // The decoration must be a QIcon before it can be rendered.
        QCOMPARE(actual.typeId(), int(QMetaType::QIcon));
        // Flags are compared at 16x11, status icons at 24x24; both icons are rendered at the same
        // size.
        const QSize size = path.startsWith(QLatin1String(":/flags/16/")) ? QSize(16, 11) : QSize(24, 24);
        const QImage wanted = QIcon(path).pixmap(size).toImage();
        // Without this check a missing resource would give two null images that compare equal.
        QVERIFY2(!wanted.isNull(), qPrintable(path));
        QCOMPARE(iconImage(actual, size), wanted);
    } else if (kind == QLatin1String("shown")) {
        QCOMPARE(shownToolTip(actual.toString()), expected.toString());
    } else if (!expected.isValid()) {
        QVERIFY2(actual.isNull(), qPrintable(actual.toString()));
    } else {
        // Plain values compare as QVariants, so the returned value must equal the expected one,
        // such as the double 14.2.
        QCOMPARE(actual, expected);
    }
}

void TestLogbookModel::contactCard_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("card");

    // Contact 1 shows every card row: the ampersand and angle brackets of stored text are escaped,
    // the umlaut passes through, and the QSL grid mixes done and close.
    QTest::newRow("every field, stored markup escaped")
        << 1
        << QStringLiteral("<img src=':/flags/64/DE.png'><h2>DL1ABC</h2>   <table>")
               + cardRow(QStringLiteral("Country"), QStringLiteral("Federal Republic of Germany"))
               + cardRow(QStringLiteral("Band"), QStringLiteral("20m")) + cardRow(QStringLiteral("Mode"), QStringLiteral("SSB"))
               + cardRow(QStringLiteral("RST Sent"), QStringLiteral("59"))
               + cardRow(QStringLiteral("RST Rcvd"), QStringLiteral("57"))
               + cardRow(QStringLiteral("Gridsquare"), QStringLiteral("JO62QM"))
               + cardRow(QStringLiteral("QSL Message"), QStringLiteral("TNX &amp; 73 &lt;QRP&gt;"))
               + cardRow(QStringLiteral("Comment"), QStringLiteral("Sch\u00F6n"))
               + cardRow(QStringLiteral("Notes"), QStringLiteral("&lt;b&gt;x&lt;/b&gt;"))
               + qslTable("done", "done", "close", "close", "done", "close");
    // The card uses the translated country; the newline in notes stays raw inside the cell.
    QTest::newRow("translated country, nothing confirmed")
        << 2
        << QStringLiteral("<img src=':/flags/64/CZ.png'><h2>OK1XYZ</h2>   <table>")
               + cardRow(QStringLiteral("Country"), QStringLiteral("\u010Cesko"))
               + cardRow(QStringLiteral("Band"), QStringLiteral("40m")) + cardRow(QStringLiteral("Mode"), QStringLiteral("CW"))
               + cardRow(QStringLiteral("RST Sent"), QStringLiteral("599"))
               + cardRow(QStringLiteral("RST Rcvd"), QStringLiteral("579"))
               + cardRow(QStringLiteral("Gridsquare"), QStringLiteral("JN79"))
               + cardRow(QStringLiteral("QSL Message"), QString()) + cardRow(QStringLiteral("Comment"), QString())
               + cardRow(QStringLiteral("Notes"), QStringLiteral("Line one\nline two"))
               + qslTable("close", "close", "close", "close", "close", "close");
    // Empty fields still give their rows with empty values, so the card always has the same rows
    // in the same order.
    QTest::newRow("entity without flag, empty fields")
        << 3
        << QStringLiteral("<img src=':/flags/64/unknown.png'><h2>XX9ZZ</h2>   <table>")
               + cardRow(QStringLiteral("Country"), QString()) + cardRow(QStringLiteral("Band"), QStringLiteral("6m"))
               + cardRow(QStringLiteral("Mode"), QStringLiteral("FT8")) + cardRow(QStringLiteral("RST Sent"), QString())
               + cardRow(QStringLiteral("RST Rcvd"), QString()) + cardRow(QStringLiteral("Gridsquare"), QString())
               + cardRow(QStringLiteral("QSL Message"), QString()) + cardRow(QStringLiteral("Comment"), QString())
               + cardRow(QStringLiteral("Notes"), QString())
               + qslTable("close", "close", "close", "close", "close", "close");
}

void TestLogbookModel::contactCard()
{
    QFETCH(int, id);
    QFETCH(QString, card);

    const auto model = makeModel();
    // The callsign column's tool tip is the whole contact card; the fixture holds these ids, so
    // rowOf is not checked here.
    const QString actual = model->data(model->index(rowOf(*model, id), LM::COLUMN_CALLSIGN), Qt::ToolTipRole).toString();
    QCOMPARE(actual, card);

    // Every picture the card names exists.
    static const QRegularExpression image(QStringLiteral("src='([^']+)'"));
    for (auto it = image.globalMatch(actual); it.hasNext();) {
        const QString path = it.next().captured(1);
        // Loading each path proves the card refers only to images that exist as resources.
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
}

void TestLogbookModel::sortOrders_data()
{
    QTest::addColumn<int>("column");
    // key is the stored column the rows must be ordered by; for the combined column that is mode.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("order");
    // filter is a SQL WHERE condition given both to the model and to the reference query.
    QTest::addColumn<QString>("filter");

    const int up = Qt::AscendingOrder, down = Qt::DescendingOrder;
    QTest::newRow("start_time up") << int(LM::COLUMN_START_TIME) << "start_time" << up << "";
    QTest::newRow("start_time down") << int(LM::COLUMN_START_TIME) << "start_time" << down << "";
    QTest::newRow("mode/submode sorts by mode, up") << int(LM::COLUMN_MODE_SUBMODE) << "mode" << up << "";
    QTest::newRow("mode/submode sorts by mode, down") << int(LM::COLUMN_MODE_SUBMODE) << "mode" << down << "";
    // freq has a NULL in the fixture; the model must place it where SQLite's ORDER BY does, in
    // both directions.
    QTest::newRow("freq with a NULL, up") << int(LM::COLUMN_FREQ) << "freq" << up << "";
    QTest::newRow("freq with a NULL, down") << int(LM::COLUMN_FREQ) << "freq" << down << "";
    QTest::newRow("name") << int(LM::COLUMN_NAME) << "name" << up << "";
    // The country column orders by the stored English name, not by the translated text shown.
    QTest::newRow("country_intl by stored name") << int(LM::COLUMN_COUNTRY_INTL) << "country_intl" << down << "";
    QTest::newRow("callsign") << int(LM::COLUMN_CALLSIGN) << "callsign" << up << "";
    QTest::newRow("filtered, by freq") << int(LM::COLUMN_FREQ) << "freq" << down << "band IN ('20m', '40m', '80m')";
    // A filter matching no row must give empty lists on both sides, not an error.
    QTest::newRow("filtered to nothing") << int(LM::COLUMN_NAME) << "name" << up << "callsign = 'NONE'";
}

void TestLogbookModel::sortOrders()
{
    QFETCH(int, column);
    QFETCH(QString, key);
    QFETCH(int, order);
    QFETCH(QString, filter);

    const auto model = makeModel();
    // The filter is set before sort, and the check below catches SQL errors from either.
    model->setFilter(filter);
    model->sort(column, Qt::SortOrder(order));
    QVERIFY2(!model->lastError().isValid(), qPrintable(model->lastError().text()));

    QSqlQuery query;
    // Reference order straight from SQLite; for example key freq, the band filter and DESC give
    // SELECT freq, id FROM contacts WHERE band IN ('20m', '40m', '80m') ORDER BY freq DESC.
    QVERIFY(query.exec(QStringLiteral("SELECT %1, id FROM contacts %2 ORDER BY %1 %3")
                           .arg(key, filter.isEmpty() ? QString() : QStringLiteral("WHERE ") + filter,
                                order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"))));
    QStringList expectedKeys;
    QList<int> expectedIds;
    while (query.next()) {
        // NULL becomes "<NULL>" so a NULL key is not confused with an empty string.
        expectedKeys << (query.value(0).isNull() ? QStringLiteral("<NULL>") : query.value(0).toString());
        expectedIds << query.value(1).toInt();
    }

    QStringList keys;
    QList<int> ids;
    // The key column is found by name in the model's record, so sorting the combined column is
    // checked through the mode column.
    const int keyColumn = model->record().indexOf(key);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant value = model->data(model->index(row, keyColumn), Qt::EditRole);
        keys << (value.isNull() ? QStringLiteral("<NULL>") : value.toString());
        ids << model->data(model->index(row, LM::COLUMN_ID)).toInt();
    }
    // Keys are compared in order, which checks the sort.
    QCOMPARE(keys, expectedKeys);
    // Ids are compared only as sets, because rows with equal keys, such as two contacts with the
    // same mode, may come in either order.
    std::sort(ids.begin(), ids.end());
    std::sort(expectedIds.begin(), expectedIds.end());
    QCOMPARE(ids, expectedIds);
}

void TestLogbookModel::setData_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    // Only columns that change are listed; setData also checks that every other column keeps its
    // stored value.
    QTest::addColumn<QVariantMap>("expected");   // column -> stored value; the other columns keep theirs

    // An invalid QVariant here stands for NULL, both as an input value and as an expected stored
    // value.
    const QVariant null;
    using Map = QVariantMap;

    // Times: the start keeps the contact's duration; the end may not come before the start.
    QTest::newRow("start moves the end by the duration")
        << 1 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-01-01T11:00:00Z")) << true
        << Map{{"start_time", "2024-01-01T11:00:00.000Z"}, {"end_time", "2024-01-01T11:05:00.000Z"}};
    // 23:55:30 plus ten minutes crosses the leap day into 1 March at 00:05:30.
    QTest::newRow("start across midnight keeps 10 minutes")
        << 5 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-02-29T23:55:30Z")) << true
        << Map{{"start_time", "2024-02-29T23:55:30.000Z"}, {"end_time", "2024-03-01T00:05:30.000Z"}};
    // Contact 6 has times written by SQL; its two minutes still carry over, 09:59:59 giving
    // 10:01:59.
    QTest::newRow("start of times written by SQL keeps 2 minutes")
        << 6 << int(LM::COLUMN_START_TIME) << QVariant(utc("2023-06-01T09:59:59Z")) << true
        << Map{{"start_time", "2023-06-01T09:59:59.000Z"}, {"end_time", "2023-06-01T10:01:59.000Z"}};
    // With no stored end the end becomes the new start, so the end is never left before the start.
    QTest::newRow("start without end gives the end the start")
        << 2 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-01-02T09:00:00Z")) << true
        << Map{{"start_time", "2024-01-02T09:00:00.000Z"}, {"end_time", "2024-01-02T09:00:00.000Z"}};
    // A NULL start is refused and nothing is written.
    QTest::newRow("empty start refused") << 1 << int(LM::COLUMN_START_TIME) << null << false << Map{};
    // For contact 1, 09:59:59 is one second before its 10:00 start and is refused; equal to the
    // start is accepted.
    QTest::newRow("end a second before the start refused")
        << 1 << int(LM::COLUMN_END_TIME) << QVariant(utc("2024-01-01T09:59:59Z")) << false << Map{};
    QTest::newRow("end equal to the start")
        << 1 << int(LM::COLUMN_END_TIME) << QVariant(utc("2024-01-01T10:00:00Z")) << true
        << Map{{"end_time", "2024-01-01T10:00:00.000Z"}, {"start_time", "2024-01-01T10:00:00.000Z"}};
    QTest::newRow("end after the start")
        << 3 << int(LM::COLUMN_END_TIME) << QVariant(utc("2024-01-03T12:00:01Z")) << true
        << Map{{"end_time", "2024-01-03T12:00:01.000Z"}};

    // Frequency and band.
    QTest::newRow("band with a frequency refused") << 1 << int(LM::COLUMN_BAND) << QVariant("40m") << false << Map{};
    QTest::newRow("band without frequency") << 3 << int(LM::COLUMN_BAND) << QVariant("2m") << true << Map{{"band", "2m"}};
    QTest::newRow("empty band refused") << 3 << int(LM::COLUMN_BAND) << QVariant("") << false << Map{};
    // 7.074 MHz falls in 40m, so the band is written with the frequency.
    QTest::newRow("frequency sets its band")
        << 1 << int(LM::COLUMN_FREQ) << QVariant(7.074) << true << Map{{"freq", 7.074}, {"band", "40m"}};
    // 1000.5 MHz lies in no band, so the band becomes NULL while the frequency is kept.
    QTest::newRow("frequency outside every band clears the band")
        << 1 << int(LM::COLUMN_FREQ) << QVariant(1000.5) << true << Map{{"freq", 1000.5}, {"band", null}};
    // Zero and empty text both mean no frequency: the frequency and its band become NULL.
    QTest::newRow("frequency 0 stored as NULL")
        << 1 << int(LM::COLUMN_FREQ) << QVariant(0.0) << true << Map{{"freq", null}, {"band", null}};
    QTest::newRow("frequency as empty text stored as NULL")
        << 1 << int(LM::COLUMN_FREQ) << QVariant("") << true << Map{{"freq", null}, {"band", null}};
    // The receive frequency drives band_rx the same way: 144.3 MHz gives 2m, and band_rx is
    // refused once a receive frequency exists.
    QTest::newRow("receive frequency sets band_rx")
        << 5 << int(LM::COLUMN_FREQ_RX) << QVariant(144.3) << true << Map{{"freq_rx", 144.3}, {"band_rx", "2m"}};
    QTest::newRow("band_rx with a receive frequency refused") << 4 << int(LM::COLUMN_BAND_RX) << QVariant("70cm") << false << Map{};
    QTest::newRow("band_rx without receive frequency")
        << 5 << int(LM::COLUMN_BAND_RX) << QVariant("70cm") << true << Map{{"band_rx", "70cm"}};

    // Mode and submode.
    QTest::newRow("mode clears a foreign submode")
        << 1 << int(LM::COLUMN_MODE) << QVariant("CW") << true << Map{{"mode", "CW"}, {"submode", null}};
    QTest::newRow("mode keeps its own submode")
        << 4 << int(LM::COLUMN_MODE) << QVariant("MFSK") << true << Map{{"mode", "MFSK"}, {"submode", "FT4"}};
    // A submode is accepted only if it belongs to the current mode: LSB is accepted for SSB, FT8
    // is refused.
    QTest::newRow("submode of another mode refused") << 1 << int(LM::COLUMN_SUBMODE) << QVariant("FT8") << false << Map{};
    QTest::newRow("submode of the mode") << 1 << int(LM::COLUMN_SUBMODE) << QVariant("LSB") << true << Map{{"submode", "LSB"}};
    QTest::newRow("empty submode") << 1 << int(LM::COLUMN_SUBMODE) << QVariant("") << true << Map{{"submode", null}};

    // Locators and the distance.
    QTest::newRow("locator in lower case, distance recomputed")
        << 1 << int(LM::COLUMN_GRIDSQUARE) << QVariant("jo40") << true
        << Map{{"gridsquare", "JO40"}, {"distance", km("JN79US", "JO40")}};
    // ZZ99 is refused; an empty locator clears both the locator and the distance.
    QTest::newRow("invalid locator refused") << 1 << int(LM::COLUMN_GRIDSQUARE) << QVariant("ZZ99") << false << Map{};
    QTest::newRow("empty locator clears the distance")
        << 1 << int(LM::COLUMN_GRIDSQUARE) << QVariant("") << true << Map{{"gridsquare", null}, {"distance", null}};
    // Contact 2 has no own locator, so no distance can be computed and it becomes NULL.
    QTest::newRow("locator without own locator clears the distance")
        << 2 << int(LM::COLUMN_GRIDSQUARE) << QVariant("JO40") << true << Map{{"gridsquare", "JO40"}, {"distance", null}};
    // Changing the own locator recomputes the distance to the partner's JO62QM.
    QTest::newRow("own locator, distance to the partner")
        << 1 << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("jn89") << true
        << Map{{"my_gridsquare", "JN89"}, {"distance", km("JN89", "JO62QM")}};
    // A three-character own locator is refused.
    QTest::newRow("invalid own locator refused") << 1 << int(LM::COLUMN_MY_GRIDSQUARE) << QVariant("JN8") << false << Map{};
    // Extensions are stored upper case; letters past X are refused.
    QTest::newRow("locator extension") << 1 << int(LM::COLUMN_GRIDSQUARE_EXT) << QVariant("ab12") << true
                                       << Map{{"gridsquare_ext", "AB12"}};
    QTest::newRow("locator extension beyond X refused") << 1 << int(LM::COLUMN_GRIDSQUARE_EXT) << QVariant("YZ") << false << Map{};
    QTest::newRow("empty own locator extension")
        << 1 << int(LM::COLUMN_MY_GRIDSQUARE_EXT) << QVariant("") << true << Map{{"my_gridsquare_ext", null}};

    // International texts and their plain twins.
    QTest::newRow("name keeps accents, its twin loses them")
        << 1 << int(LM::COLUMN_NAME_INTL) << QVariant("J\u00FCrgen") << true
        << Map{{"name_intl", "J\u00FCrgen"}, {"name", "Jurgen"}};
    // A plain column strips the accents of its own value.
    QTest::newRow("plain name stored without accents")
        << 1 << int(LM::COLUMN_NAME) << QVariant("J\u00FCrgen") << true << Map{{"name", "Jurgen"}};
    // Clearing the international column clears its twin too.
    QTest::newRow("empty name clears both") << 2 << int(LM::COLUMN_NAME_INTL) << QVariant("") << true
                                            << Map{{"name_intl", null}, {"name", null}};
    // The English country column is written from the new international value without accents.
    QTest::newRow("country_intl writes country")
        << 2 << int(LM::COLUMN_COUNTRY_INTL) << QVariant("\u010Cesko") << true
        << Map{{"country_intl", "\u010Cesko"}, {"country", "Cesko"}};
    QTest::newRow("comment without accents") << 1 << int(LM::COLUMN_COMMENT) << QVariant("Sch\u00F6n") << true
                                             << Map{{"comment", "Schon"}};
    // Empty text in a text column is stored as NULL.
    QTest::newRow("empty text as NULL") << 1 << int(LM::COLUMN_NAME) << QVariant("") << true << Map{{"name", null}};
    // Dates are stored as ISO date text.
    QTest::newRow("a date as its ISO text") << 1 << int(LM::COLUMN_QSL_RDATE) << QVariant(QDate(2024, 2, 3)) << true
                                            << Map{{"qsl_rdate", "2024-02-03"}};

    // Callsigns and their entities.
    QTest::newRow("callsign of no entity clears the entity, keeps the prefix")
        << 1 << int(LM::COLUMN_CALLSIGN) << QVariant("q1abc") << true
        << Map{{"callsign", "Q1ABC"}, {"country", null}, {"country_intl", null}, {"cqz", null},
               {"ituz", null},        {"dxcc", null},    {"cont", null},         {"pfx", "Q1"}};
    // OK1ABC resolves to entity 503, which initTestCase checked, filling zones, continent and
    // prefix; the international country gets the stored English name.
    QTest::newRow("callsign of another entity")
        << 1 << int(LM::COLUMN_CALLSIGN) << QVariant("ok1abc") << true
        << Map{{"callsign", "OK1ABC"}, {"country", "Czech Republic"}, {"country_intl", "Czech Republic"},
               {"cqz", 15},            {"ituz", 28},                  {"dxcc", 503},
               {"cont", "EU"},         {"pfx", "OK1"}};
    // The station callsign fills the my_ entity columns the same way, portable suffix included.
    QTest::newRow("station callsign and its entity")
        << 1 << int(LM::COLUMN_STATION_CALLSIGN) << QVariant("ok1xyz/p") << true
        << Map{{"station_callsign", "OK1XYZ/P"}, {"my_dxcc", 503}, {"my_itu_zone", 28}, {"my_cq_zone", 15},
               {"my_country_intl", "Czech Republic"}, {"my_country", "Czech Republic"}};
    QTest::newRow("station callsign of no entity clears it")
        << 5 << int(LM::COLUMN_STATION_CALLSIGN) << QVariant("Q1ABC") << true
        << Map{{"station_callsign", "Q1ABC"}, {"my_dxcc", null},        {"my_itu_zone", null},
               {"my_cq_zone", null},          {"my_country_intl", null}, {"my_country", null}};

    // Satellites and summits.
    QTest::newRow("satellite name sets the propagation mode")
        << 1 << int(LM::COLUMN_SAT_NAME) << QVariant("AO-7") << true << Map{{"sat_name", "AO-7"}, {"prop_mode", "SAT"}};
    QTest::newRow("satellite mode sets the propagation mode")
        << 1 << int(LM::COLUMN_SAT_MODE) << QVariant("V/U") << true << Map{{"sat_mode", "V/U"}, {"prop_mode", "SAT"}};
    // Contact 4 takes an empty satellite mode without any stored change.
    QTest::newRow("empty satellite mode sets nothing") << 4 << int(LM::COLUMN_SAT_MODE) << QVariant("") << true << Map{};
    // Contact 4 has a satellite, so another propagation mode is refused; contact 1 has none and
    // takes it.
    QTest::newRow("propagation mode with a satellite refused") << 4 << int(LM::COLUMN_PROP_MODE) << QVariant("TR") << false << Map{};
    QTest::newRow("propagation mode without satellite") << 1 << int(LM::COLUMN_PROP_MODE) << QVariant("TR") << true
                                                        << Map{{"prop_mode", "TR"}};
    // Summit references are stored upper case and looked up in sota_summits; 1244 comes from the
    // row inserted in initTestCase.
    QTest::newRow("summit sets its altitude") << 1 << int(LM::COLUMN_SOTA_REF) << QVariant("ok/pl-001") << true
                                              << Map{{"sota_ref", "OK/PL-001"}, {"altitude", 1244}};
    // The summit with an empty name gives no altitude, even though its altm is 900.
    QTest::newRow("summit without a name clears the altitude")
        << 1 << int(LM::COLUMN_SOTA_REF) << QVariant("OK/KA-001") << true << Map{{"sota_ref", "OK/KA-001"}, {"altitude", null}};
    QTest::newRow("unknown summit clears the altitude")
        << 1 << int(LM::COLUMN_SOTA_REF) << QVariant("OK/XX-999") << true << Map{{"sota_ref", "OK/XX-999"}, {"altitude", null}};
    QTest::newRow("own summit sets my altitude") << 1 << int(LM::COLUMN_MY_SOTA_REF) << QVariant("OK/PL-001") << true
                                                 << Map{{"my_sota_ref", "OK/PL-001"}, {"my_altitude", 1244}};

    // Upper case, numbers where 0 is nothing, columns never edited.
    QTest::newRow("iota in upper case") << 1 << int(LM::COLUMN_IOTA) << QVariant("eu-001") << true << Map{{"iota", "EU-001"}};
    QTest::newRow("empty iota as NULL") << 1 << int(LM::COLUMN_IOTA) << QVariant("") << true << Map{{"iota", null}};
    // Power 0 means no power and is stored as NULL; text is converted, "50" giving 50.0.
    QTest::newRow("power 0 as NULL") << 1 << int(LM::COLUMN_TX_PWR) << QVariant(0) << true << Map{{"tx_pwr", null}};
    QTest::newRow("power as text") << 1 << int(LM::COLUMN_TX_PWR) << QVariant("50") << true << Map{{"tx_pwr", 50.0}};
    // Writing the stored value again is accepted and changes nothing.
    QTest::newRow("unchanged value") << 1 << int(LM::COLUMN_NAME) << QVariant("Hans") << true << Map{};
    // Ids and derived columns (country, distance, my_country) cannot be set directly.
    QTest::newRow("id refused") << 1 << int(LM::COLUMN_ID) << QVariant(77) << false << Map{};
    QTest::newRow("country refused") << 1 << int(LM::COLUMN_COUNTRY) << QVariant("Austria") << false << Map{};
    QTest::newRow("distance refused") << 1 << int(LM::COLUMN_DISTANCE) << QVariant(5.0) << false << Map{};
    QTest::newRow("my_country refused") << 5 << int(LM::COLUMN_MY_COUNTRY) << QVariant("Austria") << false << Map{};
}

void TestLogbookModel::setData()
{
    QFETCH(int, id);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariantMap, expected);

    const auto model = makeModel();
    const int row = rowOf(*model, id);
    QVERIFY(row >= 0);
    // The model must match the database before the edit, or the comparison afterwards would prove
    // nothing.
    const QVariantMap before = storedRow(id);
    QCOMPARE(modelRow(*model, row), before);

    // The result must equal the row's expectation: true for accepted edits, false for refused
    // ones.
    QCOMPARE(model->setData(model->index(row, column), value, Qt::EditRole), accepted);

    const QVariantMap after = storedRow(id);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(sameValue(after.value(it.key()), it.value()), qPrintable(describe(after, expected)));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!expected.contains(it.key()))
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // The model shows what is stored, in the same row.
    QCOMPARE(rowOf(*model, id), row);
    // The edited row is not moved, even by a start time change, and its cells show the stored
    // values.
    QCOMPARE(modelRow(*model, row), after);
}

void TestLogbookModel::otherRolesStoreNothing()
{
    const auto model = makeModel();
    const int row = rowOf(*model, 1);
    const QVariantMap before = storedRow(1);
    // Roles other than EditRole report success but write nothing; even the id column accepts a
    // tool-tip value.
    QVERIFY(model->setData(model->index(row, LM::COLUMN_NAME), QStringLiteral("Otto"), Qt::DisplayRole));
    QVERIFY(model->setData(model->index(row, LM::COLUMN_ID), 99, Qt::ToolTipRole));
    QCOMPARE(storedRow(1), before);
    // The model keeps showing the stored values after these calls.
    QCOMPARE(modelRow(*model, row), before);
}

void TestLogbookModel::failureInsideAnEditLeavesTheRow_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    // The condition is put into the WHEN clause of a temporary BEFORE UPDATE trigger, so the
    // database refuses exactly the write that carries that value.
    QTest::addColumn<QString>("failWhen");   // the condition on NEW under which the database refuses
    QTest::addColumn<bool>("inTransaction");

    // Each row makes a different dependent column fail: the derived end time, the edited start
    // itself, the last or a middle entity column, a plain twin, a band, or a submode.
    QTest::newRow("end time of a start time edit")
        << 1 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-01-01T11:00:00Z"))
        << "NEW.end_time = '2024-01-01T11:05:00.000Z'" << false;
    QTest::newRow("edited start time after its end time")
        << 1 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-01-01T11:00:00Z"))
        << "NEW.start_time = '2024-01-01T11:00:00.000Z'" << false;
    QTest::newRow("prefix, the last link of a callsign edit")
        << 1 << int(LM::COLUMN_CALLSIGN) << QVariant("OK1ABC") << "NEW.pfx = 'OK1'" << false;
    QTest::newRow("country in the middle of a callsign edit")
        << 1 << int(LM::COLUMN_CALLSIGN) << QVariant("OK1ABC") << "NEW.cqz = 15" << false;
    QTest::newRow("plain twin of a name edit")
        << 1 << int(LM::COLUMN_NAME_INTL) << QVariant("J\u00FCrgen") << "NEW.name = 'Jurgen'" << false;
    QTest::newRow("band of a frequency edit")
        << 1 << int(LM::COLUMN_FREQ) << QVariant(7.074) << "NEW.band = '40m'" << false;
    QTest::newRow("submode of a mode/submode edit")
        << 1 << int(LM::COLUMN_MODE_SUBMODE)
        << QVariant(QVariantMap{{QStringLiteral("mode"), QStringLiteral("MFSK")}, {QStringLiteral("submode"), QStringLiteral("FT4")}})
        << "NEW.submode = 'FT4'" << false;
    // The same edit while the caller already has a transaction open; the caller's transaction must
    // still commit afterwards.
    QTest::newRow("end time, inside an open transaction")
        << 1 << int(LM::COLUMN_START_TIME) << QVariant(utc("2024-01-01T11:00:00Z"))
        << "NEW.end_time = '2024-01-01T11:05:00.000Z'" << true;
}

void TestLogbookModel::failureInsideAnEditLeavesTheRow()
{
    QFETCH(int, id);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, failWhen);
    QFETCH(bool, inTransaction);

    // RAISE(ABORT) fails the UPDATE with the message forced failure whenever the condition on NEW
    // holds, for example when the 11:00 start edit would write an end of 11:05.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER forced_failure BEFORE UPDATE ON contacts WHEN %1 "
                                "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                     .arg(failWhen)));
    const auto model = makeModel();
    const int row = rowOf(*model, id);
    const QVariantMap before = storedRow(id);
    // The combined column's display is kept to check that a failed pair edit changes nothing
    // shown.
    const QVariant shownBefore = model->data(model->index(row, LM::COLUMN_MODE_SUBMODE));

    QSqlDatabase db = QSqlDatabase::database();
    // Opened before the edit; the model's failure must not end this transaction, since the commit
    // below has to succeed.
    if (inTransaction)
        QVERIFY(db.transaction());
    // editNotStored carries the row and the database's message.
    QSignalSpy notStored(model.get(), &LogbookModel::editNotStored);
    // The edit is refused, and lastError holds SQLite's text.
    QVERIFY(!model->setData(model->index(row, column), value, Qt::EditRole));
    QVERIFY2(model->lastError().text().contains(QLatin1String("forced failure")), qPrintable(model->lastError().text()));
    // Said once, in SQLite's words.
    QCOMPARE(notStored.count(), 1);
    QCOMPARE(notStored.first().at(0).toInt(), row);
    QVERIFY2(notStored.first().at(1).toString().contains(QLatin1String("forced failure")),
             qPrintable(notStored.first().at(1).toString()));
    if (inTransaction)
        QVERIFY(db.commit());

    // All or nothing: neither the edited column nor any dependent column is stored, and the model
    // shows the old values.
    QCOMPARE(storedRow(id), before);
    QCOMPARE(modelRow(*model, row), before);
    QCOMPARE(model->data(model->index(row, LM::COLUMN_MODE_SUBMODE)), shownBefore);
    // Nothing stays pending in the model after the failure.
    QVERIFY(!model->isDirty());

    // The same edit goes through once the database takes it.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER temp.forced_failure")));
    // After dropping the trigger the identical edit succeeds, so the refusal came only from the
    // database and left the model able to retry.
    QVERIFY(model->setData(model->index(row, column), value, Qt::EditRole));
    QVERIFY(storedRow(id) != before);
    QCOMPARE(modelRow(*model, row), storedRow(id));
}

void TestLogbookModel::editsUnderManualSubmitStayPending()
{
    const auto model = makeModel();
    // Under manual submit the edits stay in the model until submitAll.
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    const int first = rowOf(*model, 1);
    const int second = rowOf(*model, 2);
    const QVariantMap storedFirst = storedRow(1);

    QVERIFY(model->setData(model->index(first, LM::COLUMN_START_TIME), utc("2024-01-01T11:00:00Z")));
    QVERIFY(model->setData(model->index(first, LM::COLUMN_NAME_INTL), QStringLiteral("J\u00FCrgen")));
    // setModeSubmode on a second row is held pending too.
    QVERIFY(model->setModeSubmode(second, QStringLiteral("SSB"), QStringLiteral("LSB")));
    // FT8 is refused for contact 1's SSB mode; the refusal must not discard the pending edits
    // before it.
    QVERIFY(!model->setData(model->index(first, LM::COLUMN_SUBMODE), QStringLiteral("FT8")));

    // Shown, dependent columns included, but not stored.
    QCOMPARE(storedRow(1), storedFirst);
    QCOMPARE(storedRow(2).value(QStringLiteral("mode")).toString(), QStringLiteral("CW"));
    // The model already shows the derived columns: an end of 11:05 and the plain name Jurgen.
    QCOMPARE(model->data(model->index(first, LM::COLUMN_END_TIME)).toDateTime(), utc("2024-01-01T11:05:00Z"));
    QCOMPARE(model->data(model->index(first, LM::COLUMN_NAME)).toString(), QStringLiteral("Jurgen"));
    QCOMPARE(model->data(model->index(second, LM::COLUMN_MODE_SUBMODE)).toString(), QStringLiteral("LSB"));

    // One submitAll writes the edits of both rows, derived columns included.
    QVERIFY(model->submitAll());
    const QVariantMap now = storedRow(1);
    QCOMPARE(now.value(QStringLiteral("start_time")).toString(), QStringLiteral("2024-01-01T11:00:00.000Z"));
    QCOMPARE(now.value(QStringLiteral("end_time")).toString(), QStringLiteral("2024-01-01T11:05:00.000Z"));
    QCOMPARE(now.value(QStringLiteral("name_intl")).toString(), QStringLiteral("J\u00FCrgen"));
    QCOMPARE(now.value(QStringLiteral("name")).toString(), QStringLiteral("Jurgen"));
    QCOMPARE(storedRow(2).value(QStringLiteral("submode")).toString(), QStringLiteral("LSB"));
}

void TestLogbookModel::modeSubmodePairInOneStatement()
{
    // The trigger adds one row per UPDATE touching mode or submode on one contact, so writing the
    // two columns in separate statements would count two.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TABLE mode_writes (n INTEGER)")));
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER count_mode_writes AFTER UPDATE OF mode, submode ON contacts "
                                "BEGIN INSERT INTO mode_writes VALUES (1); END")));
    const auto countWrites = [] {
        QSqlQuery query;
        // -1 if the count cannot be read, which no QCOMPARE here accepts.
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM mode_writes")) && query.next() ? query.value(0).toInt() : -1;
    };

    const auto model = makeModel();
    const int row = rowOf(*model, 1);
    // Records every dataChanged so the roles of the announcement can be checked.
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model->index(row, LM::COLUMN_MODE_SUBMODE);

    // A pair that does not belong together: nothing written, nothing announced.
    QVERIFY(!model->setData(cell, QVariantMap{{QStringLiteral("mode"), QStringLiteral("MFSK")},
                                              {QStringLiteral("submode"), QStringLiteral("USB")}}));
    // The refused pair writes nothing and emits no dataChanged; USB is still stored.
    QCOMPARE(countWrites(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(storedRow(1).value(QStringLiteral("submode")).toString(), QStringLiteral("USB"));

    QVERIFY(model->setData(cell, QVariantMap{{QStringLiteral("mode"), QStringLiteral("MFSK")},
                                             {QStringLiteral("submode"), QStringLiteral("FT4")}}));
    // One UPDATE for both columns, and the cell shows the new submode and tool tip at once.
    QCOMPARE(countWrites(), 1);
    QCOMPARE(storedRow(1).value(QStringLiteral("mode")).toString(), QStringLiteral("MFSK"));
    QCOMPARE(storedRow(1).value(QStringLiteral("submode")).toString(), QStringLiteral("FT4"));
    QCOMPARE(model->data(cell).toString(), QStringLiteral("FT4"));
    QCOMPARE(model->data(cell, Qt::ToolTipRole).toString(), QStringLiteral("Mode: MFSK\nSubmode: FT4"));

    // The announcement must cover only the combined cell, with exactly these roles in this order.
    const QList<int> roles{Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole};
    bool announced = false;
    for (const QList<QVariant> &arguments : changed) {
        const auto topLeft = arguments.at(0).toModelIndex();
        const auto bottomRight = arguments.at(1).toModelIndex();
        if (topLeft == cell && bottomRight == cell && arguments.at(2).value<QList<int>>() == roles)
            announced = true;
    }
    QVERIFY(announced);

    // A mode without submode: the submode is stored as NULL, again in one statement.
    QVERIFY(model->setModeSubmode(row, QStringLiteral("CW"), QString()));
    QCOMPARE(countWrites(), 2);
    QVERIFY(storedRow(1).value(QStringLiteral("submode")).isNull());
    QCOMPARE(model->data(cell).toString(), QStringLiteral("CW"));
    // Rows outside 0 to rowCount()-1 are refused.
    QVERIFY(!model->setModeSubmode(-1, QStringLiteral("CW"), QString()));
    QVERIFY(!model->setModeSubmode(model->rowCount(), QStringLiteral("CW"), QString()));
}

void TestLogbookModel::modeSubmodeEditKeepsLoadedRows()
{
    // 2,100 contacts more, a minute apart.
    QSqlDatabase db = QSqlDatabase::database();
    // One transaction for all 2,100 inserts so they commit together.
    QVERIFY(db.transaction());
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO contacts (start_time, callsign, mode, submode) "
                                          "VALUES (:start, :call, :mode, :submode)")));
    const QDateTime first = utc("2022-01-01T00:00:00Z");
    // Contact i starts i minutes after the first and is called OKnAA, with n the last digit of i;
    // even i are CW with a NULL submode, odd i SSB/USB.
    for (int i = 0; i < 2100; ++i) {
        insert.bindValue(QStringLiteral(":start"), first.addSecs(60 * i));
        insert.bindValue(QStringLiteral(":call"), QStringLiteral("OK%1AA").arg(i % 10));
        insert.bindValue(QStringLiteral(":mode"), i % 2 ? QStringLiteral("SSB") : QStringLiteral("CW"));
        insert.bindValue(QStringLiteral(":submode"), i % 2 ? QVariant(QStringLiteral("USB")) : QVariant());
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QVERIFY(db.commit());

    auto model = std::make_unique<LogbookModel>(nullptr, QSqlDatabase::database());
    QVERIFY(model->select());
    // Rows past the first batch appear only through fetchMore, so the model loads in steps until
    // at least 2000 rows are there.
    while (model->rowCount() < 2000 && model->canFetchMore())
        model->fetchMore();
    // Attached once the rows are there: Qt 6.4's tester fetches more from inside the
    // announcement of rows fetched by someone else and then takes its own insertion for one
    // nested in the other.
    m_tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // loaded can exceed 2000, as the last fetch may add more than needed.
    const int loaded = model->rowCount();
    QVERIFY(loaded >= 2000);

    // Snapshot of a row's id, mode, submode and combined display, so any change to any row shows
    // up.
    const auto shown = [&model](int row) {
        return QStringList{model->data(model->index(row, LM::COLUMN_ID)).toString(),
                           model->data(model->index(row, LM::COLUMN_MODE)).toString(),
                           model->data(model->index(row, LM::COLUMN_SUBMODE)).toString(),
                           model->data(model->index(row, LM::COLUMN_MODE_SUBMODE)).toString()};
    };
    QList<QStringList> before;
    for (int row = 0; row < loaded; ++row)
        before << shown(row);

    // Row 1500 lies deep in the fetched rows; its id is taken from the snapshot.
    const int edited = 1500;
    const int id = before.at(edited).at(0).toInt();
    // Persistent indexes keep their rows only if the edit updates the row in place; a reset would
    // invalidate them.
    const QPersistentModelIndex held(model->index(edited, LM::COLUMN_MODE_SUBMODE));
    const QPersistentModelIndex heldEarlier(model->index(10, LM::COLUMN_CALLSIGN));
    // modelReset would mean the model reselected and dropped the fetched rows.
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);

    // The edit is SSB/LSB; the other rows must not change.
    QVERIFY(model->setModeSubmode(edited, QStringLiteral("SSB"), QStringLiteral("LSB")));

    // No reset, the same row count and both held indexes unmoved show the loaded rows were kept.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->rowCount(), loaded);
    QCOMPARE(held.row(), edited);
    QCOMPARE(heldEarlier.row(), 10);
    QCOMPARE(held.data().toString(), QStringLiteral("LSB"));
    QCOMPARE(storedRow(id).value(QStringLiteral("submode")).toString(), QStringLiteral("LSB"));
    // Only the edited row changes, and its combined column now shows LSB.
    for (int row = 0; row < loaded; ++row) {
        if (row == edited)
            QCOMPARE(shown(row), (QStringList{QString::number(id), QStringLiteral("SSB"), QStringLiteral("LSB"),
                                              QStringLiteral("LSB")}));
        else
            QVERIFY2(shown(row) == before.at(row), qPrintable(QString::number(row)));
    }
}

// Supplies main, creating the application object that initTestCase installs the translator on and
// running every private slot in order.
QTEST_MAIN(TestLogbookModel)
#include "tst_logbookmodel.moc"
