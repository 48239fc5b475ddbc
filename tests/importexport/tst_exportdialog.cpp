// The export dialog against a real log and real files: which contacts each filter writes, QSL
// runs and what they mark, column sets (also under another writer's lock and in a read-only log),
// the list mode, failed and cancelled exports (the earlier file stays, nothing is marked), and
// the form's rules.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "common/screenshot.h"
#include "common/unwritablelog.h"
#include "core/logparam.h"
#include "data/qsofilter.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "logformat/logformathelpers.h"
#include "models/logbookmodel.h"
#include "modalscript.h"
#include "ui/exportdialog.h"

namespace {

using LM = LogbookModel;

// The CALL values of an ADI file, in file order.
QStringList adiCallsigns(const QString &path)
{
    // A missing file yields a single "<no file>" entry, so a comparison fails with a visible
    // reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("<no file>")};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList calls;
    // Matches <call:N> and an optional type letter, in any case; "<station_callsign:" does not
    // match because the tag must start right after "<".
    static const QRegularExpression tag(QStringLiteral("<call:(\\d+)(?::[a-z])?>"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The value is the N characters right after the tag: "<CALL:4>A1AA" captures 4 and yields
        // A1AA.
        calls << text.mid(match.capturedEnd(), match.captured(1).toInt());
    }
    return calls;
}

// Returns the raw bytes, or "<no file>" so a byte comparison against the expected content fails.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Only contacts with both the Y status and a sent date count, so a contact that was Y with no date
// beforehand (A5AA in seedLog) is not taken as marked by a run. The order by start time, then id,
// is compared with the file's order.
QStringList markedCallsigns()
{
    QStringList calls;
    QSqlQuery query(QStringLiteral("SELECT callsign FROM contacts WHERE qsl_sent = 'Y' AND qsl_sdate IS NOT NULL "
                                   "ORDER BY start_time, id"));
    while (query.next())
        calls << query.value(0).toString();
    return calls;
}

// The condition is appended as SQL text; -1 on a failed query makes any expected count fail.
int countWhere(const QString &condition)
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + condition);
    return query.next() ? query.value(0).toInt() : -1;
}

// One transaction for the whole batch: the first failed insert rolls everything back and returns
// false. Contact i gets callsign prefix+i and starts i minutes after 2023-01-01 00:00 UTC, so with
// prefix OK, i = 2 gives OK2 at 00:02. All share band, mode, station callsign and park reference.
bool insertBulk(int count, const QString &prefix, const QString &qslSent)
{
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    for (int i = 0; i < count; ++i) {
        const QString start = QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 60).toString(Qt::ISODate);
        if (insertContact({{"callsign", QStringLiteral("%1%2").arg(prefix).arg(i)},
                           {"start_time", start},
                           {"band", "20m"},
                           {"mode", "CW"},
                           {"station_callsign", "OK1XYZ"},
                           {"my_pota_ref", "CZ-0001"},
                           {"qsl_sent", qslSent}})
            < 0) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace

// Tests share one imported database, cleared before each test, and one temporary directory for
// output files.
class TestExportDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void newDialogState();
    void typeAndFormatRules();
    void formatIdSurvivesTranslation();
    void columnSetsPerKey();
    void columnSetLimitsTheFile();
    void columnSetUnderFault_data();
    void columnSetUnderFault();
    void filtersWriteTheirContacts_data();
    void filtersWriteTheirContacts();
    void profileExcludesCallsignAndGrid();
    void apostropheCallsignListsLocators();
    void qslRunMarksExactlyTheWrittenContacts();
    void qslRunWithNothingToExport();
    void contactInsertedMidRunIsNotMarkedUnlessWritten();
    void listModeWritesExactlyTheRecords();
    void writeFailureKeepsEarlierFile();
    void cancelKeepsEarlierFile_data();
    void cancelKeepsEarlierFile();
    void emptyFileNameIsRefused();
    void screenshotInQslMode();

private:
    // Six contacts whose times, station callsigns, locators, statuses and send-via values feed the
    // filter rows.
    void seedLog();
    // Exports with the dialog to path (OK pressed); the script answers the boxes.
    void exportTo(ExportDialog &dialog, const QString &path);
    // Every output path lies in the temporary directory that init empties.
    QString outPath(const QString &name) const { return m_tmp.filePath(name); }

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
};

// Two profiles share the callsign OK1XYZ and differ only by locator, so the profile filter
// separates Home (JO70AA: A1AA, A3AA) from Portable (JO70AB: A2AA). Home is made current, so new
// dialogs show it and OK1XYZ.
void TestExportDialog::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_tmp.isValid());
    StationProfile home;
    home.profile_name = QStringLiteral("Home");
    home.callsign = QStringLiteral("OK1XYZ");
    home.locator = QStringLiteral("JO70AA");
    StationProfilesManager::instance()->addProfile(home.profile_name, home);
    StationProfile portable = home;
    portable.profile_name = QStringLiteral("Portable");
    portable.locator = QStringLiteral("JO70AB");
    StationProfilesManager::instance()->addProfile(portable.profile_name, portable);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(home.profile_name));
}

void TestExportDialog::init()
{
    // A file dialog could otherwise open in a temporary directory left by an earlier run.
    forgetFileDialogHistory();
    QVERIFY(clearContacts());
    QDir dir(m_tmp.path());
    // Leaves the directory empty so the entry-list checks see only files this test wrote.
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}

void TestExportDialog::seedLog()
{
    // Times sit on day edges (Jan 5 00:00:00 and 23:59:59, Jan 6 00:00:00) to test that the date
    // range includes both of its end days. Statuses Q, R, N, I, Y, Q and send-via B, none, D,
    // none, B, none decide each QSL row. A6AA's station callsign holds an apostrophe to test
    // quoting.
    const struct
    {
        const char *call;
        const char *start;
        const char *station;
        const char *grid;
        const char *qslSent;
        const char *via;
    } rows[] = {
        {"A1AA", "2024-01-05 00:00:00", "OK1XYZ", "JO70AA", "Q", "B"},
        {"A2AA", "2024-01-05 23:59:59", "OK1XYZ", "JO70AB", "R", nullptr},
        {"A3AA", "2024-01-06 00:00:00", "OK1XYZ", "JO70AA", "N", "D"},
        {"A4AA", "2024-01-07 10:00:00", "DL1ABC", "JN58AA", "I", nullptr},
        {"A5AA", "2024-01-07 11:00:00", "DL1ABC", "JN58AA", "Y", "B"},
        {"A6AA", "2024-01-08 10:00:00", "W1'X", "FN31PR", "Q", nullptr},
    };
    for (const auto &row : rows) {
        QVariantMap columns{{"callsign", row.call},      {"start_time", row.start}, {"band", "20m"},
                            {"mode", "CW"},              {"station_callsign", row.station},
                            {"my_gridsquare", row.grid}, {"qsl_sent", row.qslSent}};
        // Rows without a value leave qsl_sent_via null, which the "Blank" send-via choice has to
        // match.
        if (row.via)
            columns.insert(QStringLiteral("qsl_sent_via"), row.via);
        QVERIFY(insertContact(columns) > 0);
    }
}

// The dialog is shown and exposed before OK is pressed. Callers read the file and the log right
// after, relying on the click running the whole export, its progress and the final box, with a
// ModalScript answering the boxes.
void TestExportDialog::exportTo(ExportDialog &dialog, const QString &path)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.form().fileEdit->setText(path);
    dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click();
}

void TestExportDialog::newDialogState()
{
    seedLog();
    // A dialog without records is the filter mode: two export types, with the filter group shown.
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export QSOs"));
    QCOMPARE(ui.exportTypeCombo->currentData().toString(), QStringLiteral("generic"));
    QCOMPARE(ui.exportTypeCombo->count(), 2);
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("all"));
    QVERIFY(!ui.exportedColumnsButton->isEnabled());
    QVERIFY(dialog.exportedColumnSet().isEmpty());
    QCOMPARE(ui.typeSelect->currentText(), QStringLiteral("ADI"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The QSL-only controls stay hidden while the generic type is chosen.
    for (QWidget *hidden : {static_cast<QWidget *>(ui.markAsSentCheckbox), static_cast<QWidget *>(ui.qslSendViaCheckbox),
                            static_cast<QWidget *>(ui.addlSentStatusCheckbox)})
        QVERIFY(!hidden->isVisible());
    QVERIFY(ui.filterGroup->isVisible());
    // No user filter is stored: the box cannot be checked.
    QVERIFY(!ui.userFilterCheckBox->isEnabled());
    // The current profile's callsign is shown, and its locators.
    QCOMPARE(ui.myCallsignComboBox->currentText(), QStringLiteral("OK1XYZ"));
    // Seeded contacts of OK1XYZ use two locators, JO70AA and JO70AB.
    QCOMPARE(ui.myGridComboBox->count(), 2);
    QCOMPARE(ui.myStationProfileComboBox->currentText(), QStringLiteral("Home"));
    // The default range runs from today to tomorrow, and it stays disabled until the range box is
    // checked.
    QCOMPARE(ui.startDateEdit->date(), QDate::currentDate());
    QCOMPARE(ui.endDateEdit->date(), QDate::currentDate().addDays(1));
    QVERIFY(!ui.startDateEdit->isEnabled());
    ui.dateRangeCheckBox->setChecked(true);
    QVERIFY(ui.startDateEdit->isEnabled() && ui.endDateEdit->isEnabled());
}

void TestExportDialog::typeAndFormatRules()
{
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Choosing the QSL type switches the column set to "qsl" and shows the QSL controls.
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("qsl"));
    for (QWidget *shown : {static_cast<QWidget *>(ui.markAsSentCheckbox), static_cast<QWidget *>(ui.qslSendViaCheckbox),
                           static_cast<QWidget *>(ui.qslSendViaComboBox), static_cast<QWidget *>(ui.addlSentStatusCheckbox),
                           static_cast<QWidget *>(ui.addlSentStatusICheckBox),
                           static_cast<QWidget *>(ui.addlSentStatusNCheckBox),
                           static_cast<QWidget *>(ui.addlSentStatusAlreadySentCheckBox)})
        QVERIFY(shown->isVisible());
    QVERIFY(ui.markAsSentCheckbox->isChecked());
    // Status sub-boxes stay disabled until the main box is checked; checking it also checks them.
    QVERIFY(!ui.addlSentStatusICheckBox->isEnabled());
    ui.addlSentStatusCheckbox->setChecked(true);
    QVERIFY(ui.addlSentStatusICheckBox->isEnabled() && ui.addlSentStatusICheckBox->isChecked());
    // The send-via list in the map's key order, codes as data.
    QStringList codes;
    for (int i = 0; i < ui.qslSendViaComboBox->count(); ++i)
        codes << ui.qslSendViaComboBox->itemData(i).toString();
    // " " is the code shown as "Blank" and matches contacts without a send-via value.
    QCOMPARE(codes, (QStringList{" ", "B", "D", "E"}));
    QCOMPARE(ui.qslSendViaComboBox->itemText(0), QStringLiteral("Blank"));

    // POTA: its column set, the export type fixed (and kept).
    ui.typeSelect->setCurrentIndex(ui.typeSelect->findData(QStringLiteral("pota")));
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("pota"));
    QVERIFY(!ui.exportTypeCombo->isEnabled());
    QCOMPARE(ui.exportTypeCombo->currentData().toString(), QStringLiteral("qsl"));
    // Leaving POTA for CSV returns the column set to "all" and unlocks the type again.
    ui.typeSelect->setCurrentIndex(ui.typeSelect->findData(QStringLiteral("csv")));
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("all"));
    QVERIFY(ui.exportTypeCombo->isEnabled());

    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("generic")));
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("all"));
    // Back at the generic type, the QSL controls are hidden again.
    QVERIFY(!ui.markAsSentCheckbox->isVisible());
    QVERIFY(!ui.qslSendViaComboBox->isVisible());
}

void TestExportDialog::formatIdSurvivesTranslation()
{
    seedLog();
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    // A translator renames "POTA" and "ADX": the rules and the engine go by the format itself.
    const int pota = ui.typeSelect->findData(QStringLiteral("pota"));
    const int adx = ui.typeSelect->findData(QStringLiteral("adx"));
    ui.typeSelect->setItemText(pota, QStringLiteral("Parks on the Air"));
    ui.typeSelect->setItemText(adx, QStringLiteral("XML (ADX)"));
    ui.typeSelect->setCurrentIndex(pota);
    QCOMPARE(ui.exportedColumnsCombo->currentData().toString(), QStringLiteral("pota"));
    QVERIFY(!ui.exportTypeCombo->isEnabled());

    ui.typeSelect->setCurrentIndex(adx);
    exportTo(dialog, outPath(QStringLiteral("log.adx")));
    // Exactly one box, the success message; the ADX file then holds all six seeded contacts.
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported 6 contact(s)."));
    const QByteArray adxText = fileBytes(outPath(QStringLiteral("log.adx")));
    QVERIFY(adxText.contains("<ADX>"));
    QCOMPARE(adxText.count("<RECORD>"), 6);
}

void TestExportDialog::columnSetsPerKey()
{
    // The five columns that the c* sets and "min" start from.
    const QSet<int> minimal{LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN, LM::COLUMN_FREQ, LM::COLUMN_MODE, LM::COLUMN_SUBMODE};
    {
        ExportDialog dialog;
        const ExportDialog::Form &ui = dialog.form();
        // Picks a column set by its key; the dialog reacts to the index change.
        auto select = [&ui](const char *key) {
            ui.exportedColumnsCombo->setCurrentIndex(ui.exportedColumnsCombo->findData(QLatin1String(key)));
        };
        select("min");
        QVERIFY(ui.exportedColumnsButton->isEnabled());
        QCOMPARE(dialog.exportedColumnSet(), minimal);
        select("qsl");
        // The "qsl" set is minimal plus both RST columns.
        QCOMPARE(dialog.exportedColumnSet(), (minimal + QSet<int>{LM::COLUMN_RST_SENT, LM::COLUMN_RST_RCVD}));
        select("c2");
        QCOMPARE(dialog.exportedColumnSet(), minimal);
        // Edits to c2 (NAME added, FREQ removed) are what the per-key checks after the dialog
        // closes expect to find stored.
        dialog.exportedColumnStateChanged(LM::COLUMN_NAME, true);
        dialog.exportedColumnStateChanged(LM::COLUMN_FREQ, false);
        select("pota");
        const QSet<int> builtInPota = dialog.exportedColumnSet();
        // The built-in POTA set has 15 columns.
        QCOMPARE(builtInPota.size(), 15);
        dialog.exportedColumnStateChanged(LM::COLUMN_NAME, true);
        QVERIFY(dialog.exportedColumnSet().contains(LM::COLUMN_NAME));
        // "all" has no list to edit: the button is disabled and the set is empty.
        select("all");
        QVERIFY(!ui.exportedColumnsButton->isEnabled());
        QVERIFY(dialog.exportedColumnSet().isEmpty());
        select("pota");
        QCOMPARE(dialog.exportedColumnSet(), builtInPota);
    }
    // c2 as edited above, read back through LogParam once the first dialog is gone.
    QSet<int> c2 = minimal;
    c2.remove(LM::COLUMN_FREQ);
    c2.insert(LM::COLUMN_NAME);
    QCOMPARE(LogParam::getExportAdiColumns(QStringLiteral("c2"), {}), c2);
    QVERIFY(LogParam::getExportAdiColumns(QStringLiteral("pota"), {}).contains(LM::COLUMN_NAME));
    ExportDialog again;
    again.form().exportedColumnsCombo->setCurrentIndex(again.form().exportedColumnsCombo->findData(QStringLiteral("c2")));
    QCOMPARE(again.exportedColumnSet(), c2);
    // c1 was never edited, so it still holds the minimal set, which shows each key is stored
    // separately.
    again.form().exportedColumnsCombo->setCurrentIndex(again.form().exportedColumnsCombo->findData(QStringLiteral("c1")));
    QCOMPARE(again.exportedColumnSet(), minimal);
}

void TestExportDialog::columnSetLimitsTheFile()
{
    // A contact with NAME and FREQ set, so the file shows which columns the "min" set keeps.
    QVERIFY(insertContact({{"callsign", "OK1AA"}, {"start_time", "2024-01-05 12:00:00"}, {"band", "20m"}, {"mode", "CW"},
                           {"name", "Jiri"}, {"freq", 14.02}}) > 0);
    ModalScript script;
    ExportDialog dialog;
    dialog.form().exportedColumnsCombo->setCurrentIndex(dialog.form().exportedColumnsCombo->findData(QStringLiteral("min")));
    exportTo(dialog, outPath(QStringLiteral("min.adi")));
    // Lower-cased so the checks do not depend on tag case; "ok1aa" has 5 characters, hence
    // <call:5>.
    const QByteArray text = fileBytes(outPath(QStringLiteral("min.adi"))).toLower();
    QVERIFY2(text.contains("<call:5>ok1aa"), text.constData());
    QVERIFY(text.contains("<freq:"));
    QVERIFY(!text.contains("<name:"));
    // BAND is not among the minimal columns, so it is left out too.
    QVERIFY(!text.contains("<band:"));
}

void TestExportDialog::filtersWriteTheirContacts_data()
{
    // Filter kind, its value and the callsigns expected in the file, in file order.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("written");

    const QStringList all{"A1AA", "A2AA", "A3AA", "A4AA", "A5AA", "A6AA"};
    QTest::newRow("none") << "" << "" << all;
    // Both end days are included: Jan 5 00:00:00 through Jan 6 00:00:00 gives A1AA, A2AA and A3AA.
    QTest::newRow("date range, two days") << "date" << "2024-01-05/2024-01-06" << QStringList{"A1AA", "A2AA", "A3AA"};
    QTest::newRow("date range, first day") << "date" << "2024-01-05/2024-01-05" << QStringList{"A1AA", "A2AA"};
    QTest::newRow("date range, second day") << "date" << "2024-01-06/2024-01-06" << QStringList{"A3AA"};
    QTest::newRow("date range, day without contacts") << "date" << "2024-01-04/2024-01-04" << QStringList{};
    QTest::newRow("my callsign") << "call" << "DL1ABC" << QStringList{"A4AA", "A5AA"};
    QTest::newRow("my callsign with apostrophe") << "call" << "W1'X" << QStringList{"A6AA"};
    QTest::newRow("my gridsquare") << "grid" << "JO70AA" << QStringList{"A1AA", "A3AA"};
    QTest::newRow("station profile") << "profile" << "Home" << QStringList{"A1AA", "A3AA"};
    QTest::newRow("other station profile") << "profile" << "Portable" << QStringList{"A2AA"};
    QTest::newRow("user filter") << "user" << "A2AA" << QStringList{"A2AA"};
    // A plain QSL run writes statuses Q and R (A1AA, A2AA, A6AA); each extra status box adds its
    // own, for example N adds A3AA.
    QTest::newRow("qsl run") << "qsl" << "" << QStringList{"A1AA", "A2AA", "A6AA"};
    QTest::newRow("qsl run, sub-boxes without the main box") << "qsl" << "subonly" << QStringList{"A1AA", "A2AA", "A6AA"};
    QTest::newRow("qsl run with No") << "qsl" << "N" << QStringList{"A1AA", "A2AA", "A3AA", "A6AA"};
    QTest::newRow("qsl run with Ignore") << "qsl" << "I" << QStringList{"A1AA", "A2AA", "A4AA", "A6AA"};
    QTest::newRow("qsl run with Already Sent") << "qsl" << "Y" << QStringList{"A1AA", "A2AA", "A5AA", "A6AA"};
    QTest::newRow("qsl run with all statuses") << "qsl" << "NIY" << all;
    // Blank matches contacts in the run without send-via (A2AA, A6AA). Bureau gives only A1AA
    // because A5AA is Y and not in the run, and Direct gives nothing because A3AA is N.
    QTest::newRow("qsl run via Blank") << "via" << " " << QStringList{"A2AA", "A6AA"};
    QTest::newRow("qsl run via Bureau") << "via" << "B" << QStringList{"A1AA"};
    QTest::newRow("qsl run via Direct") << "via" << "D" << QStringList{};
}

void TestExportDialog::filtersWriteTheirContacts()
{
    QFETCH(QString, filter);
    QFETCH(QString, value);
    QFETCH(QStringList, written);

    seedLog();
    // Stored before the dialog is built, so the dialog lists it and enables its box.
    if (filter == QLatin1String("user")) {
        QSOFilter userFilter;
        userFilter.filterName = QStringLiteral("Just one");
        // One rule on the callsign column with the row's value as the operand.
        userFilter.rules.append({LM::COLUMN_CALLSIGN, 0, value});
        QVERIFY(QSOFilterManager::instance()->save(userFilter).stored);
    }
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    if (filter == QLatin1String("date")) {
        ui.dateRangeCheckBox->setChecked(true);
        // The value holds both ISO dates, separated by a slash.
        ui.startDateEdit->setDate(QDate::fromString(value.section(QLatin1Char('/'), 0, 0), Qt::ISODate));
        ui.endDateEdit->setDate(QDate::fromString(value.section(QLatin1Char('/'), 1, 1), Qt::ISODate));
    } else if (filter == QLatin1String("call")) {
        ui.myCallsignCheckBox->setChecked(true);
        ui.myCallsignComboBox->setCurrentIndex(ui.myCallsignComboBox->findText(value));
        // Checks that findText found the entry; an index of -1 would leave the box empty and
        // filter on nothing.
        QCOMPARE(ui.myCallsignComboBox->currentText(), value);
    } else if (filter == QLatin1String("grid")) {
        ui.myGridCheckBox->setChecked(true);
        ui.myGridComboBox->setCurrentIndex(ui.myGridComboBox->findText(value));
        QCOMPARE(ui.myGridComboBox->currentText(), value);
    } else if (filter == QLatin1String("profile")) {
        ui.myStationProfileCheckbox->setChecked(true);
        ui.myStationProfileComboBox->setCurrentIndex(ui.myStationProfileComboBox->findText(value));
        // The profile combo explains itself in a tooltip while it filters.
        QVERIFY(ui.myStationProfileComboBox->toolTip().startsWith(QStringLiteral("Export only QSOs matching this station profile<br/>")));
    } else if (filter == QLatin1String("user")) {
        QVERIFY(ui.userFilterCheckBox->isEnabled());
        ui.userFilterCheckBox->setChecked(true);
        ui.userFilterComboBox->setCurrentIndex(ui.userFilterComboBox->findText(QStringLiteral("Just one")));
    } else if (filter == QLatin1String("qsl") || filter == QLatin1String("via")) {
        ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
        // Unchecking mark-as-sent keeps the log unchanged, so every row can check that no sent
        // date appears.
        ui.markAsSentCheckbox->setChecked(false);
        ui.exportedColumnsCombo->setCurrentIndex(ui.exportedColumnsCombo->findData(QStringLiteral("all")));
        if (filter == QLatin1String("via")) {
            ui.qslSendViaCheckbox->setChecked(true);
            // The send-via code is chosen by its data, and " " selects Blank.
            ui.qslSendViaComboBox->setCurrentIndex(ui.qslSendViaComboBox->findData(value));
        } else if (value == QLatin1String("subonly")) {
            // The sub-boxes are all checked, but the main box is not.
        } else {
            // Each sub-box is set from the letters in the row's value, so "NIY" checks all three.
            ui.addlSentStatusCheckbox->setChecked(true);
            ui.addlSentStatusNCheckBox->setChecked(value.contains(QLatin1Char('N')));
            ui.addlSentStatusICheckBox->setChecked(value.contains(QLatin1Char('I')));
            ui.addlSentStatusAlreadySentCheckBox->setChecked(value.contains(QLatin1Char('Y')));
        }
    }
    const QString path = outPath(QStringLiteral("filtered.adi"));
    exportTo(dialog, path);
    // One information box whose count must equal the number of callsigns in the file.
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported %1 contact(s).").arg(written.size()));
    QCOMPARE(adiCallsigns(path), written);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Unchecked mark-as-sent: nothing changes.
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 0);

    // Removes the stored filter so later rows and tests start with none stored.
    if (filter == QLatin1String("user")) {
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filters")));
    }
}

// The station profile and the callsign or locator filters exclude each other in both directions,
// and the profile's tooltip appears only while it is selected.
void TestExportDialog::profileExcludesCallsignAndGrid()
{
    seedLog();
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.myCallsignCheckBox->setChecked(true);
    ui.myGridCheckBox->setChecked(true);
    QVERIFY(ui.myCallsignComboBox->isEnabled() && ui.myGridComboBox->isEnabled());
    ui.myStationProfileCheckbox->setChecked(true);
    QVERIFY(!ui.myCallsignCheckBox->isChecked() && !ui.myGridCheckBox->isChecked());
    QVERIFY(!ui.myCallsignComboBox->isEnabled() && !ui.myGridComboBox->isEnabled());
    QVERIFY(ui.myStationProfileComboBox->isEnabled());
    QVERIFY(!ui.myStationProfileComboBox->toolTip().isEmpty());
    ui.myGridCheckBox->setChecked(true);
    QVERIFY(!ui.myStationProfileCheckbox->isChecked());
    QVERIFY(ui.myStationProfileComboBox->toolTip().isEmpty());
    ui.myStationProfileCheckbox->setChecked(true);
    ui.myCallsignCheckBox->setChecked(true);
    QVERIFY(!ui.myStationProfileCheckbox->isChecked());
}

// The locator list follows the chosen callsign; W1'X only used FN31PR.
void TestExportDialog::apostropheCallsignListsLocators()
{
    seedLog();
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.myCallsignComboBox->setCurrentIndex(ui.myCallsignComboBox->findText(QStringLiteral("W1'X")));
    QCOMPARE(ui.myCallsignComboBox->currentText(), QStringLiteral("W1'X"));
    QCOMPARE(ui.myGridComboBox->count(), 1);
    QCOMPARE(ui.myGridComboBox->itemText(0), QStringLiteral("FN31PR"));
    // A quote that would end the literal early changes nothing in the log.
    dialog.myCallsignChanged(QStringLiteral("X' OR '1'='1"));
    QCOMPARE(ui.myGridComboBox->count(), 0);
    // All six seeded contacts are still in the log.
    QCOMPARE(countWhere(QStringLiteral("1 = 1")), 6);
}

// Default run plus send-via Blank: A1AA is excluded because it was sent via B, which leaves A2AA
// and A6AA.
void TestExportDialog::qslRunMarksExactlyTheWrittenContacts()
{
    seedLog();
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    QVERIFY(ui.markAsSentCheckbox->isChecked());
    ui.qslSendViaCheckbox->setChecked(true);
    ui.qslSendViaComboBox->setCurrentIndex(ui.qslSendViaComboBox->findData(QStringLiteral(" ")));
    const QString path = outPath(QStringLiteral("qsl.adi"));
    exportTo(dialog, path);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(adiCallsigns(path), (QStringList{"A2AA", "A6AA"}));
    // A5AA was sent before (its date stays empty); the two written are now sent today (UTC).
    QCOMPARE(markedCallsigns(), (QStringList{"A2AA", "A6AA"}));
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    // The sent date is today's UTC date, written only on the two contacts in the file.
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate = '%1'").arg(today)), 2);
    QCOMPARE(countWhere(QStringLiteral("callsign = 'A1AA' AND qsl_sent = 'Q'")), 1);
    // A5AA keeps its status and still has no sent date.
    QCOMPARE(countWhere(QStringLiteral("callsign = 'A5AA' AND qsl_sent = 'Y' AND qsl_sdate IS NULL")), 1);
}

void TestExportDialog::qslRunWithNothingToExport()
{
    seedLog();
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    ui.qslSendViaCheckbox->setChecked(true);
    // No contact has send-via E, so the run writes nothing and still ends with the success box.
    ui.qslSendViaComboBox->setCurrentIndex(ui.qslSendViaComboBox->findData(QStringLiteral("E")));
    exportTo(dialog, outPath(QStringLiteral("none.adi")));
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported 0 contact(s)."));
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 0);
}

void TestExportDialog::contactInsertedMidRunIsNotMarkedUnlessWritten()
{
    // 450 contacts in the run, so the export is still going while the progress dialog processes
    // events.
    QVERIFY(insertBulk(450, QStringLiteral("OK"), QStringLiteral("Q")));
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    // Contacts that match the run, stored while it runs (from the progress's event processing):
    // one before the rows still to come, one after all of them.
    int inserted = 0;
    // An interval of 0 fires inside the nested loops of the progress dialog. The dialog is the
    // receiver context, so the handler ends with it.
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, &dialog, [&] {
        auto *progress = dialog.findChild<QProgressDialog *>();
        // Waits until progress reaches 20, and inserts only once.
        if (!progress || inserted > 0 || progress->value() < 20)
            return;
        // LATE1 (2022) sorts before every bulk row (2023), so a run that has passed the start
        // cannot write it. LATE2 (2025) sorts after them all and may or may not be written.
        inserted += int(insertContact({{"callsign", "LATE1"}, {"start_time", "2022-06-01 00:00:00"}, {"band", "20m"},
                                       {"mode", "CW"}, {"qsl_sent", "Q"}}) > 0);
        inserted += int(insertContact({{"callsign", "LATE2"}, {"start_time", "2025-06-01 00:00:00"}, {"band", "20m"},
                                       {"mode", "CW"}, {"qsl_sent", "Q"}}) > 0);
    });
    during.start();
    const QString path = outPath(QStringLiteral("late.adi"));
    exportTo(dialog, path);
    during.stop();
    QCOMPARE(inserted, 2);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    const QStringList written = adiCallsigns(path);
    // At least the 450 bulk rows, plus LATE2 if the run reached it.
    QVERIFY(written.size() >= 450);
    QVERIFY(!written.contains(QStringLiteral("LATE1")));
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported %1 contact(s).").arg(written.size()));
    // Marks must match the file exactly, whichever late contact was written.
    QCOMPARE(markedCallsigns(), written);
    QCOMPARE(countWhere(QStringLiteral("callsign = 'LATE1' AND qsl_sent = 'Q' AND qsl_sdate IS NULL")), 1);
}

void TestExportDialog::listModeWritesExactlyTheRecords()
{
    seedLog();
    QList<QSqlRecord> records;
    // Records are passed newest id first, and the file must keep this order rather than time
    // order.
    QSqlQuery query(QStringLiteral("SELECT * FROM contacts WHERE callsign IN ('A2AA', 'A5AA') ORDER BY id DESC"));
    while (query.next())
        records << query.record();
    QCOMPARE(records.size(), 2);

    ModalScript script;
    ExportDialog dialog(records);
    const ExportDialog::Form &ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Selected QSOs"));
    QCOMPARE(ui.exportTypeCombo->count(), 1);
    QCOMPARE(ui.exportTypeCombo->currentData().toString(), QStringLiteral("generic"));
    // Even a checked mark box marks nothing in list mode.
    ui.markAsSentCheckbox->setChecked(true);
    const QString path = outPath(QStringLiteral("list.adi"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!ui.filterGroup->isVisible());
    QVERIFY(!ui.addlSentStatusCheckbox->isVisible());
    exportTo(dialog, path);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported 2 contact(s)."));
    QCOMPARE(adiCallsigns(path), (QStringList{"A5AA", "A2AA"}));
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 0);
    // Only A5AA, seeded as Y, has that status.
    QCOMPARE(countWhere(QStringLiteral("qsl_sent = 'Y'")), 1);
}

void TestExportDialog::writeFailureKeepsEarlierFile()
{
    // 450 contacts are enough for the file to pass the 16 KiB limit set below.
    QVERIFY(insertBulk(450, QStringLiteral("OK"), QStringLiteral("Q")));
    const QString path = outPath(QStringLiteral("kept.adi"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export\n");
    }
    ModalScript script;
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));

    // A file may not grow beyond 16 KiB in this process: the export's writes fail half-way,
    // as on a full disk, while the log (larger already, and only read) is untouched.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ would end the process by default; ignored, an oversized write fails with an error
    // instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 16 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    exportTo(dialog, path);
    // Limit and handler are restored right after the export so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Error")});
    QVERIFY2(script.seen.first().text.contains(QStringLiteral("Cannot write the exported file")),
             qPrintable(script.seen.first().text));
    QVERIFY(dialog.isVisible());
    // The earlier file is byte-for-byte unchanged and no other file is left in the directory.
    QCOMPARE(fileBytes(path), QByteArray("the earlier export\n"));
    QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.adi")});
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 0);
}

void TestExportDialog::cancelKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("format");
    // The POTA row also covers the park files written next to the main file.
    QTest::newRow("ADI") << "adi";
    QTest::newRow("POTA with park files") << "pota";
}

void TestExportDialog::cancelKeepsEarlierFile()
{
    QFETCH(QString, format);

    // 1000 contacts so progress passes 50 well before the run ends.
    QVERIFY(insertBulk(1000, QStringLiteral("OK"), QStringLiteral("Q")));
    const QString path = outPath(QStringLiteral("kept.adi"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier export\n");
    }
    // Held by pointer so it can be destroyed before the second run, leaving a single script
    // polling.
    auto script = std::make_unique<ModalScript>();
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    ui.typeSelect->setCurrentIndex(ui.typeSelect->findData(format));
    int cancelledAt = -1;
    QTimer canceller;
    canceller.setInterval(0);
    connect(&canceller, &QTimer::timeout, &dialog, [&] {
        auto *progress = dialog.findChild<QProgressDialog *>();
        // Cancels once, at the first poll that sees 50 or more, by clicking the progress dialog's
        // Cancel button.
        if (progress && cancelledAt < 0 && progress->value() >= 50) {
            cancelledAt = progress->value();
            for (QPushButton *button : progress->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Cancel"))
                    button->click();
        }
    });
    canceller.start();
    exportTo(dialog, path);
    canceller.stop();

    // Below 100 shows the run was stopped before finishing; a cancelled run shows no box.
    QVERIFY2(cancelledAt >= 50 && cancelledAt < 100, qPrintable(QString::number(cancelledAt)));
    QCOMPARE(script->titles(), QStringList{});
    script.reset();
    QVERIFY(dialog.isVisible());
    QCOMPARE(fileBytes(path), QByteArray("the earlier export\n"));
    QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.adi")});
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 0);

    // The same dialog then exports the whole run.
    ModalScript again;
    // The handler is removed, so the second export runs through.
    canceller.disconnect();
    exportTo(dialog, path);
    QCOMPARE(again.titles(), QStringList{QStringLiteral("Tuvo Information")});
    // The full run marks all 1000 contacts.
    QCOMPARE(countWhere(QStringLiteral("qsl_sdate IS NOT NULL")), 1000);
    // With every bulk contact at one park, the POTA run leaves two files in the directory.
    if (format == QLatin1String("pota"))
        QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files).size(), 2);
    else
        QCOMPARE(adiCallsigns(path).size(), 1000);
}

void TestExportDialog::emptyFileNameIsRefused()
{
    ExportDialog dialog;
    {
        // Each script lives in its own scope, so it records only its own boxes and stops polling
        // at the scope's end.
        ModalScript script;
        exportTo(dialog, QString());
        QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Warning")});
        QCOMPARE(script.seen.first().text, QStringLiteral("Filename is empty"));
        QVERIFY(dialog.isVisible());
    }
    {
        // A directory that does not exist cannot take the file.
        ModalScript again;
        // The missing directory gives an error box, and the dialog stays open for another try.
        exportTo(dialog, outPath(QStringLiteral("missing/out.adi")));
        QCOMPARE(again.titles(), QStringList{QStringLiteral("Tuvo Error")});
        QVERIFY(again.seen.first().text.startsWith(QStringLiteral("Cannot write to the file")));
        QVERIFY(dialog.isVisible());
    }
}

void TestExportDialog::columnSetUnderFault_data()
{
    QTest::addColumn<QString>("fault");
    // The fault name is handed to UnwritableLog::fromName.
    QTest::addColumn<bool>("chooser");   // through the column chooser's "Select All", else one column

    QTest::newRow("one column, lock") << "lock" << false;
    QTest::newRow("Select All in the chooser, lock") << "lock" << true;
    QTest::newRow("one column, read-only") << "read-only" << false;
    QTest::newRow("Select All in the chooser, read-only") << "read-only" << true;
}

// A column set changed while the log cannot be written: the set the log holds comes back and
// one warning says why, however many columns the change touched. Once the fault is gone the
// same change is stored without a word.
void TestExportDialog::columnSetUnderFault()
{
    QFETCH(QString, fault);
    QFETCH(bool, chooser);

    const QSet<int> minimal{LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN, LM::COLUMN_FREQ, LM::COLUMN_MODE, LM::COLUMN_SUBMODE};
    const QString key = QStringLiteral("c3");
    const QString row = QStringLiteral("exportadi/") + key;
    QSqlQuery clear;
    // Removes any stored c3 set so the dialog starts from the minimal default.
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM log_param WHERE name = 'exportadi/c3'")));
    // Releases the statement before the fault starts.
    clear.finish();
    // Drops cached values so the deleted row is not still served.
    LogParam::clearCache();

    ModalScript script;
    // The column chooser is answered with Select All and then accepted.
    script.otherDialog = [](QDialog *shown) {
        for (QPushButton *button : shown->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Select All"))
                button->click();
        }
        shown->accept();
    };
    const auto change = [&](ExportDialog &dialog) {
        const ExportDialog::Form &ui = dialog.form();
        ui.exportedColumnsCombo->setCurrentIndex(ui.exportedColumnsCombo->findData(key));
        QCOMPARE(dialog.exportedColumnSet(), minimal);
        if (chooser)
            ui.exportedColumnsButton->click();
        else
            dialog.exportedColumnStateChanged(LM::COLUMN_NAME, true);
        // Runs the events the change posted before the checks.
        QVERIFY(runPostedEvents());
    };
    // The chooser dialog is recorded first when it is used.
    const QStringList chooserSeen = chooser ? QStringList{QStringLiteral("Column Visibility Setting")} : QStringList();

    UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
    // From here on the log cannot be written.
    QVERIFY(broken.begin());
    {
        ExportDialog dialog;
        change(dialog);
        // A single warning, even when Select All changed many columns at once.
        QCOMPARE(script.titles(), chooserSeen + QStringList{QStringLiteral("Tuvo Warning")});
        const QString text = script.seen.last().text;
        QVERIFY2(text.contains(QStringLiteral("the column set")) && text.contains(broken.reason()), qPrintable(text));
        QCOMPARE(dialog.exportedColumnSet(), minimal);
    }
    // Nothing was written to the database file for c3.
    QVERIFY(TestDatabase::storedSetting(m_db->dbPath(), row).isNull());

    // Fault over; the same change must now be stored silently.
    broken.end();
    script.seen.clear();
    {
        ExportDialog dialog;
        change(dialog);
        QCOMPARE(script.titles(), chooserSeen);
        QVERIFY(dialog.exportedColumnSet().contains(LM::COLUMN_NAME));
        // Select All adds more than NAME, while the single change adds exactly NAME.
        QCOMPARE(dialog.exportedColumnSet().size() > minimal.size() + 1, chooser);
    }
    // Reads c3 from the log, not from the cache.
    LogParam::clearCache();
    QVERIFY(LogParam::getExportAdiColumns(key, {}).contains(LM::COLUMN_NAME));
}

void TestExportDialog::screenshotInQslMode()
{
    seedLog();
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Gives the dialog a moment to finish painting before it is grabbed.
    QTest::qWait(50);
    QVERIFY(ui.filterGroup->isVisible());
    QVERIFY(ui.markAsSentCheckbox->isVisible());
    QVERIFY(ui.addlSentStatusAlreadySentCheckBox->isVisible());

    Screenshot shot(QStringLiteral("exportdialog-qsl.png"));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    // Fewer than 8 sampled colours would mean the controls were not drawn.
    QVERIFY2(isNotBlank(image), "the dialog is blank");
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
