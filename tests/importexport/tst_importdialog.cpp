// The import dialog against a real log: the defaults it hands the engine (seen in the stored
// contacts), the date range, the duplicate question, the result box and its saved summary, the
// stored per-service choices, bad files, and the hold on the log while the run is open.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/stored.h"
#include "common/unwritablelog.h"
#include "core/logparam.h"
#include "core/logwritehold.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "logformat/logformathelpers.h"
#include "modalscript.h"
#include "ui/importdialog.h"

namespace {

// Builds an absolute fixture path from the compile-time test data directory. The name goes through
// QLatin1String, so callers pass plain ASCII names, and badInput converts its QString row with
// toLatin1 for that reason.
QString fixture(const char *name)
{
    return QStringLiteral(TUVO_TEST_DATA_DIR "/importexport/") + QLatin1String(name);
}

// Returns -1 when the query gives no row, such as a failed query. This keeps a broken query apart
// from an empty table, which counts 0.
int contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Ordering by start_time, then by id, gives the test a fixed order. Contacts with the same start
// time come out in insertion order, so QStringList comparisons against expected callsigns are
// stable.
QStringList storedCallsigns()
{
    QStringList calls;
    QSqlQuery query(QStringLiteral("SELECT callsign FROM contacts ORDER BY start_time, id"));
    while (query.next())
        calls << query.value(0).toString();
    return calls;
}

// Reads only the first row with this callsign. An empty map means the query failed or no contact
// matched, and callers take that to mean "not imported". A NULL column comes back as a null
// QVariant, which the callers compare with isNull.
QVariantMap storedColumns(const QString &callsign, const QStringList &columns)
{
    QVariantMap values;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE callsign = ?"));
    query.addBindValue(callsign);
    if (!query.exec() || !query.next())
        return values;
    for (const QString &column : columns)
        values.insert(column, query.value(column));
    return values;
}

// The two fields the duplicate question shows, as the import run hands them over.
QSqlRecord contactRecord(const QString &callsign)
{
    // Both fields are strings with a fixed start time. setValue works by index, so index 0 is
    // start_time and index 1 is callsign, in the order they are appended.
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("start_time"), QMetaType(QMetaType::QString)));
    record.append(QSqlField(QStringLiteral("callsign"), QMetaType(QMetaType::QString)));
    record.setValue(0, QStringLiteral("2024-01-05 12:00:00"));
    record.setValue(1, callsign);
    return record;
}

// Removes every station and rig profile and saves both managers. Each test then starts with none,
// which stationProfileOnlyWhenNotEmpty needs: it checks that the profile and rig boxes start
// unchecked.
void clearProfiles()
{
    StationProfilesManager *stations = StationProfilesManager::instance();
    for (const QString &name : stations->profileNameList())
        stations->removeProfile(name);
    TUVO_STORED(stations->save());
    RigProfilesManager *rigs = RigProfilesManager::instance();
    for (const QString &name : rigs->profileNameList())
        rigs->removeProfile(name);
    TUVO_STORED(rigs->save());
}

} // namespace

// Drives ImportDialog through real imports of fixture and generated files. Each test installs a
// ModalScript to answer the boxes, then checks the stored contacts, the boxes seen, the saved
// settings or the log lines.
class TestImportDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void defaultsPerCheckBoxCombination_data();
    void defaultsPerCheckBoxCombination();
    void stationProfileOnlyWhenNotEmpty();
    void dateRangeIsInclusive_data();
    void dateRangeIsInclusive();
    void duplicateAnswers_data();
    void duplicateAnswers();
    void duplicateQuestionShowsValuesAsText();
    void resultTextForOneContact();
    void savedSummary();
    void failedSummarySaveIsReported();
    void perServiceChoicesStoredOnClose();
    void perServiceChoicesUnderFault_data();
    void perServiceChoicesUnderFault();
    void unknownStoredChoiceShowsQueued();
    void badInput_data();
    void badInput();
    void unopenableFileKeepsDialogUsable_data();
    void unopenableFileKeepsDialogUsable();
    void formatIdSurvivesTranslation();
    void logHeldWhileImporting();
    void screenshotWithCustomQslRow();
    void brokenTagsGiveShortDetails();
    void emptyCountryListIsSaidFirst();

private:
    // Runs the import of the dialog's chosen file; the script answers the boxes.
    void runImport(ImportDialog &dialog, ModalScript &script);

    // Holds the import test database for the whole run; the contact queries in the helpers run
    // against it.
    std::unique_ptr<TestDatabase> m_db;
    // Directory for generated ADI files, summaries and links; initTestCase checks that it is
    // valid.
    QTemporaryDir m_tmp;
};

// Runs once before all tests, so every later row shares this database and temporary directory.
void TestImportDialog::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_tmp.isValid());
}

// Runs before every row: it forgets the file dialogs' remembered paths, empties the contacts and
// removes all profiles. It also resets the four stored per-service QSL sent defaults to "Q", the
// baseline that perServiceChoicesUnderFault and perServiceChoicesStoredOnClose compare against.
void TestImportDialog::init()
{
    forgetFileDialogHistory();
    QVERIFY(clearContacts());
    clearProfiles();
    QVERIFY(LogParam::setImportQslSentStatusPaper(QStringLiteral("Q")));
    QVERIFY(LogParam::setImportQslSentStatusLotw(QStringLiteral("Q")));
    QVERIFY(LogParam::setImportQslSentStatusEqsl(QStringLiteral("Q")));
    QVERIFY(LogParam::setImportQslSentStatusDcl(QStringLiteral("Q")));
}

// The OK click is posted with a zero timer so it runs from the event loop once the dialog is
// shown. The wait ends when the dialog hides after the result box, or when an error or warning box
// was seen, because those keep the dialog open. A QVERIFY failing here returns only from this
// helper; callers that go on check the outcome themselves.
void TestImportDialog::runImport(ImportDialog &dialog, ModalScript &script)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible() || script.find(QStringLiteral("Tuvo Error"))
                                 || script.find(QStringLiteral("Tuvo Warning")),
                             15000);
}

// Each row sets the rig, comment and QSL check boxes, the common QSL choice and the four
// per-service choices. The expected map names the columns to check; a null QVariant means the
// column must be NULL.
void TestImportDialog::defaultsPerCheckBoxCombination_data()
{
    QTest::addColumn<bool>("rig");
    QTest::addColumn<bool>("comment");
    QTest::addColumn<bool>("qsl");
    QTest::addColumn<QString>("common");
    QTest::addColumn<QStringList>("perService");   // paper, LoTW, eQSL, DCL combos
    QTest::addColumn<QVariantMap>("expected");

    // The per-service choices at their baseline, matching what init stores.
    const QStringList queued(4, QStringLiteral("Q"));
    const QVariant null;
    // Nothing is checked, so neither the rig profile nor the comment reaches the contact, even
    // though a rig profile exists.
    QTest::newRow("nothing checked") << false << false << false << "Y" << queued
                                     << QVariantMap{{"my_rig_intl", null}, {"comment_intl", null}};
    QTest::newRow("common yes") << false << false << true << "Y" << queued
                                << QVariantMap{{"qsl_sent", "Y"}, {"lotw_qsl_sent", "Y"}, {"eqsl_qsl_sent", "Y"},
                                               {"dcl_qsl_sent", "Y"}};
    QTest::newRow("common ignored") << false << false << true << "I" << queued
                                    << QVariantMap{{"qsl_sent", "I"}, {"lotw_qsl_sent", "I"}, {"eqsl_qsl_sent", "I"},
                                                   {"dcl_qsl_sent", "I"}};
    QTest::newRow("custom per service")
        << false << false << true << "custom" << QStringList{"N", "Q", "R", "Y"}
        << QVariantMap{{"qsl_sent", "N"}, {"lotw_qsl_sent", "Q"}, {"eqsl_qsl_sent", "R"}, {"dcl_qsl_sent", "Y"}};
    // "custom" is chosen but the QSL box is unchecked, so the per-service "Y" values are not
    // applied. Only the rig column is checked to be NULL.
    QTest::newRow("custom chosen, box unchecked")
        << false << false << false << "custom" << QStringList{"Y", "Y", "Y", "Y"}
        << QVariantMap{{"my_rig_intl", null}};
    // The common choice "Q" is set but the QSL box stays unchecked. Only rig and comment apply,
    // and the comment is stored as typed, angle brackets and quotes included.
    QTest::newRow("rig and comment") << true << true << false << "Q" << queued
                                     << QVariantMap{{"my_rig_intl", "IC-7300"}, {"comment_intl", "from <the> 'file'"}};
}

// Imports one-contact.adi once for each combination and reads back the columns named in the row's
// expected map for OK1AA.
void TestImportDialog::defaultsPerCheckBoxCombination()
{
    QFETCH(bool, rig);
    QFETCH(bool, comment);
    QFETCH(bool, qsl);
    QFETCH(QString, common);
    QFETCH(QStringList, perService);
    QFETCH(QVariantMap, expected);

    // A saved rig profile is needed so that the rig box starts checked and "IC-7300" is the rig
    // that gets stored.
    RigProfile rigProfile;
    rigProfile.profile_name = QStringLiteral("IC-7300");
    RigProfilesManager::instance()->addProfile(rigProfile.profile_name, rigProfile);
    QVERIFY(RigProfilesManager::instance()->save());

    ModalScript script;
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    // A rig profile exists: the box starts checked.
    QVERIFY(ui.rigCheckBox->isChecked());
    ui.fileEdit->setText(fixture("one-contact.adi"));
    ui.rigCheckBox->setChecked(rig);
    ui.commentCheckBox->setChecked(comment);
    ui.commentEdit->setText(QStringLiteral("from <the> 'file'"));
    // Choices are set through findData, so the rows name the item data ("Y", "custom", ...) rather
    // than the visible text.
    ui.qslSentStatusCombo->setCurrentIndex(ui.qslSentStatusCombo->findData(common));
    ui.qslSentStatusCheckBox->setChecked(qsl);
    QComboBox *services[] = {ui.qslSentStatusPaperCombo, ui.qslSentStatusLotwCombo, ui.qslSentStatusEqslCombo,
                             ui.qslSentStatusDclCombo};
    for (int i = 0; i < 4; ++i)
        services[i]->setCurrentIndex(services[i]->findData(perService.at(i)));
    // isVisibleTo works before show(). The custom row must appear only when the QSL box is checked
    // and the common choice is "custom".
    QCOMPARE(ui.qslSentStatusCustomWidget->isVisibleTo(&dialog), qsl && common == QLatin1String("custom"));

    runImport(dialog, script);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Import Result")});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const QVariantMap stored = storedColumns(QStringLiteral("OK1AA"), expected.keys());
    QVERIFY2(!stored.isEmpty(), "the contact was not imported");
    // Null-ness is compared first, so a NULL column never matches an expected empty string. The
    // text is compared only for non-null values.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QCOMPARE(stored.value(it.key()).isNull(), it.value().isNull());
        if (!it.value().isNull())
            QCOMPARE(stored.value(it.key()).toString(), it.value().toString());
    }
    // "custom" only switches the dialog to the per-service combos. This query makes sure the
    // literal never lands in any of the four sent-status columns.
    QSqlQuery custom(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE 'custom' IN (qsl_sent, lotw_qsl_sent, "
                                    "eqsl_qsl_sent, dcl_qsl_sent)"));
    QVERIFY(custom.next());
    QCOMPARE(custom.value(0).toInt(), 0);
}

// Covers the dialog's start state with and without a station profile, and what the profile fills
// in.
void TestImportDialog::stationProfileOnlyWhenNotEmpty()
{
    // No station profile: the box stays unchecked and the combo empty and disabled; checking
    // it imports without any own-station values.
    {
        ModalScript script;
        ImportDialog dialog;
        const ImportDialog::Form &ui = dialog.form();
        QVERIFY(!ui.profileCheckBox->isChecked());
        QVERIFY(!ui.profileSelect->isEnabled());
        QCOMPARE(ui.profileSelect->count(), 0);
        QVERIFY(!ui.rigCheckBox->isChecked());
        QVERIFY(!ui.rigSelect->isEnabled());
        ui.profileCheckBox->setChecked(true);
        ui.fileEdit->setText(fixture("one-contact.adi"));
        runImport(dialog, script);
        const QVariantMap stored = storedColumns(QStringLiteral("OK1AA"), {QStringLiteral("my_gridsquare")});
        QVERIFY(!stored.isEmpty());
        QVERIFY(stored.value(QStringLiteral("my_gridsquare")).isNull());
    }
    QVERIFY(clearContacts());

    StationProfile home;
    home.profile_name = QStringLiteral("Home");
    home.callsign = QStringLiteral("OK1XYZ");
    home.locator = QStringLiteral("JO70AA");
    StationProfilesManager::instance()->addProfile(home.profile_name, home);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(home.profile_name));
    // Runs once with the profile box checked and once unchecked, against the same current profile
    // "Home".
    for (bool checked : {true, false}) {
        QVERIFY(clearContacts());
        ModalScript script;
        ImportDialog dialog;
        const ImportDialog::Form &ui = dialog.form();
        QVERIFY(ui.profileCheckBox->isChecked());
        QCOMPARE(ui.profileSelect->currentText(), home.profile_name);
        ui.profileCheckBox->setChecked(checked);
        ui.fileEdit->setText(fixture("one-contact.adi"));
        runImport(dialog, script);
        // The file names its station: the profile fills only what the record lacks.
        const QVariantMap stored
            = storedColumns(QStringLiteral("OK1AA"), {QStringLiteral("my_gridsquare"), QStringLiteral("station_callsign")});
        // my_gridsquare comes only from the profile, so it is the locator when checked and empty
        // otherwise. station_callsign comes from the file in both runs.
        QCOMPARE(stored.value(QStringLiteral("my_gridsquare")).toString(), checked ? home.locator : QString());
        QCOMPARE(stored.value(QStringLiteral("station_callsign")).toString(), QStringLiteral("OK1XYZ"));
    }
}

// days.adi holds four contacts: OK1AA the day before, OK1AB and OK1AC on 2024-01-05, and OK1AD the
// day after. Both ends of the range are included, and an end before the start imports nothing.
void TestImportDialog::dateRangeIsInclusive_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QStringList>("imported");

    const QDate day(2024, 1, 5);
    QTest::newRow("one day") << day << day << QStringList{"OK1AB", "OK1AC"};
    QTest::newRow("day before only") << day.addDays(-1) << day.addDays(-1) << QStringList{"OK1AA"};
    QTest::newRow("day after only") << day.addDays(1) << day.addDays(1) << QStringList{"OK1AD"};
    QTest::newRow("two days from the day") << day << day.addDays(1) << QStringList{"OK1AB", "OK1AC", "OK1AD"};
    QTest::newRow("two days up to the day") << day.addDays(-1) << day << QStringList{"OK1AA", "OK1AB", "OK1AC"};
    QTest::newRow("end before start") << day << day.addDays(-1) << QStringList{};
}

void TestImportDialog::dateRangeIsInclusive()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QStringList, imported);

    ModalScript script;
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    // "All" starts checked with the dates disabled. Unchecking it must enable both date edits
    // before they are set.
    QVERIFY(ui.allCheckBox->isChecked());
    QVERIFY(!ui.startDateEdit->isEnabled());
    ui.allCheckBox->setChecked(false);
    QVERIFY(ui.startDateEdit->isEnabled() && ui.endDateEdit->isEnabled());
    ui.startDateEdit->setDate(start);
    ui.endDateEdit->setDate(end);
    ui.fileEdit->setText(fixture("days.adi"));
    runImport(dialog, script);
    QCOMPARE(storedCallsigns(), imported);
    const ModalScript::Seen *result = script.find(QStringLiteral("Import Result"));
    QVERIFY(result);
    // Contacts outside the range are counted as warnings. For the "one day" row: two imported and
    // 4 - 2 = 2 warnings, giving resultText(2, 2, 0).
    QCOMPARE(result->text, ImportDialog::resultText(imported.size(), 4 - imported.size(), 0));
}

// Button texts include the mnemonic ampersands that the box shows. An empty text means no button
// is pressed: the box is closed with done(0), and the expected behaviour is ASK_NEXT.
void TestImportDialog::duplicateAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("behaviour");

    QTest::newRow("yes") << "&Yes" << int(LogFormat::ACCEPT_ONE);
    QTest::newRow("yes to all") << "Yes to &All" << int(LogFormat::ACCEPT_ALL);
    QTest::newRow("no") << "&No" << int(LogFormat::SKIP_ONE);
    QTest::newRow("no to all") << "N&o to All" << int(LogFormat::SKIP_ALL);
    QTest::newRow("closed without choice") << QString() << int(LogFormat::ASK_NEXT);
}

void TestImportDialog::duplicateAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, behaviour);

    ModalScript script;
    script.buttonText = button;
    if (button.isEmpty()) {
        // Returning true tells the script that the box was handled, so it does not look for a
        // button.
        script.onBox = [](QMessageBox *box) {
            box->done(0);
            return true;
        };
    }
    QSqlRecord imported = contactRecord(QStringLiteral("OK1AA"));
    QSqlRecord inLog = imported;
    // Calls the static question directly with two equal records, without running an import.
    QCOMPARE(int(ImportDialog::showDuplicateDialog(&imported, &inLog)), behaviour);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Duplicate QSO")});
    const QStringList expectedButtons{"&Yes", "Yes to &All", "&No", "N&o to All"};
    // Compared as sets, so the order in which the platform lays out the buttons does not matter.
    QCOMPARE(QSet<QString>(script.seen.first().buttons.cbegin(), script.seen.first().buttons.cend()),
             QSet<QString>(expectedButtons.cbegin(), expectedButtons.cend()));
}

// Checks that the duplicate question escapes markup in record values, then that a "No" during a
// real import skips the contact.
void TestImportDialog::duplicateQuestionShowsValuesAsText()
{
    // The log holds the contact of the file; the file's callsign is markup-like text.
    QVERIFY(insertContact({{"callsign", "OK1AA"}, {"start_time", "2024-01-05 12:00:00"}, {"band", "20m"},
                           {"mode", "CW"}}) > 0);
    {
        ModalScript script;
        script.buttonText = QStringLiteral("&No");
        QSqlRecord imported = contactRecord(QStringLiteral("<b>OK1AA</b>&amp;"));
        QSqlRecord inLog = contactRecord(QStringLiteral("OK1AA"));
        QCOMPARE(ImportDialog::showDuplicateDialog(&imported, &inLog), LogFormat::SKIP_ONE);
        QCOMPARE(script.seen.size(), 1);
        const QString text = script.seen.first().text;
        // Every markup character is escaped. The "&" of "&amp;" becomes "&amp;" again, which gives
        // "&amp;amp;".
        QVERIFY2(text.contains(QStringLiteral("&lt;b&gt;OK1AA&lt;/b&gt;&amp;amp;")), qPrintable(text));
        // The in-log record is shown as start time and callsign in one paragraph under a bold
        // heading.
        QVERIFY(text.contains(QStringLiteral("<p><b>In-Log QSO:</b></p><p>2024-01-05 12:00:00 OK1AA</p>")));
    }

    // Through the dialog: the stored duplicate is asked about and "No" skips it.
    QVERIFY(clearContacts());
    // The same contact is stored again after clearing, so the import of one-contact.adi meets it
    // as a duplicate.
    QVERIFY(insertContact({{"callsign", "OK1AA"}, {"start_time", "2024-01-05 12:00:00"}, {"band", "20m"},
                           {"mode", "CW"}}) > 0);
    ModalScript runScript;
    runScript.buttonText = QStringLiteral("&No");
    ImportDialog dialog;
    dialog.form().fileEdit->setText(fixture("one-contact.adi"));
    runImport(dialog, runScript);
    QCOMPARE(runScript.titles(), (QStringList{QStringLiteral("Duplicate QSO"), QStringLiteral("Import Result")}));
    // "No" skipped the file's contact, so only the contact inserted above remains.
    QCOMPARE(contactCount(), 1);
    // The skipped duplicate counts as one warning and nothing is imported.
    QCOMPARE(runScript.seen.last().text, ImportDialog::resultText(0, 1, 0));
}

// The exact HTML of the result for one clean contact. If it differs, the failure message shows the
// detailed text as well.
void TestImportDialog::resultTextForOneContact()
{
    ModalScript script;
    ImportDialog dialog;
    dialog.form().fileEdit->setText(fixture("one-contact.adi"));
    runImport(dialog, script);
    QCOMPARE(script.seen.size(), 1);
    const ModalScript::Seen &result = script.seen.first();
    QCOMPARE(result.title, QStringLiteral("Import Result"));
    QVERIFY2(result.text == QStringLiteral("<b>Imported</b>: 1 contact(s)<br/><b>Warning(s)</b>: 0<br/><b>Error(s)</b>: 0"),
             qPrintable(result.text + QLatin1Char('\n') + result.detailedText));
    QVERIFY(!result.detailedText.isEmpty());
    QVERIFY(result.buttons.contains(QStringLiteral("Save Details...")));
    // The progress bar ends at 100 once the run is done.
    QCOMPARE(dialog.form().progressBar->value(), 100);
    QCOMPARE(contactCount(), 1);
}

// The remembered directory is removed first, so the check at the end proves that saving stored it.
// The millisecond suffix keeps each run's summary name new.
void TestImportDialog::savedSummary()
{
    QSettings().remove(QStringLiteral("import/last_path_importdetails"));
    const QString summary = m_tmp.filePath(QStringLiteral("summary-%1.txt").arg(QDateTime::currentMSecsSinceEpoch()));
    ModalScript script;
    script.buttonText = QStringLiteral("Save Details...");
    script.filePath = summary;
    ImportDialog dialog;
    dialog.form().fileEdit->setText(fixture("bad-length-no-eor.adi"));
    runImport(dialog, script);
    QCOMPARE(script.titles(), (QStringList{QStringLiteral("Import Result"), QStringLiteral("Save to File")}));
    const ModalScript::Seen *result = script.find(QStringLiteral("Import Result"));

    QFile file(summary);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    // The expected layout: a title, a blank line, the UTC import date, the imported file, a blank
    // line, three count lines, a blank line, then "Details:" followed by the details.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 10);
    QCOMPARE(lines.at(0), QStringLiteral("Tuvo Import Summary"));
    QCOMPARE(lines.at(1), QString());
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("Import date: ")) && lines.at(2).endsWith(QStringLiteral(" UTC")),
             qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QStringLiteral("Imported file: ") + fixture("bad-length-no-eor.adi"));
    QCOMPARE(lines.at(4), QString());
    QVERIFY(lines.at(5).startsWith(QStringLiteral("Imported: ")));
    QVERIFY(lines.at(6).startsWith(QStringLiteral("Warning(s): ")));
    QVERIFY(lines.at(7).startsWith(QStringLiteral("Error(s): ")));
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(9), QStringLiteral("Details:"));
    // Everything after the first "Details:\n" must equal the box's detailed text exactly, trailing
    // line breaks included.
    QCOMPARE(text.section(QStringLiteral("Details:\n"), 1), result->detailedText);
    QCOMPARE(QSettings().value(QStringLiteral("import/last_path_importdetails")).toString(), m_tmp.path());
}

// When the summary cannot be written, an error box naming the file must appear, and the remembered
// directory must stay unset.
void TestImportDialog::failedSummarySaveIsReported()
{
    // The chosen name is a link into a directory that does not exist: the file dialog takes it
    // as a new file, and it cannot be created.
    const QString dir = m_tmp.filePath(QStringLiteral("links"));
    QVERIFY(QDir().mkpath(dir));
    const QString target = dir + QStringLiteral("/dangling-summary.txt");
    QFile::remove(target);
    // Creates a symbolic link whose target directory does not exist, so opening the link for
    // writing fails.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/directory/summary.txt"), target));
    QSettings().remove(QStringLiteral("import/last_path_importdetails"));
    ModalScript script;
    script.buttonText = QStringLiteral("Save Details...");
    script.filePath = target;
    ImportDialog dialog;
    dialog.form().fileEdit->setText(fixture("one-contact.adi"));
    runImport(dialog, script);
    // Retried because the error box may come after the run has ended.
    QTRY_VERIFY2(script.find(QStringLiteral("Tuvo Error")), qPrintable(script.titles().join(QLatin1Char('|'))));
    QVERIFY(script.find(QStringLiteral("Tuvo Error"))->text.contains(QStringLiteral("dangling-summary.txt")));
    QVERIFY(!QSettings().contains(QStringLiteral("import/last_path_importdetails")));
}

// The Close button rejects the dialog but still stores the four per-service choices. The scope
// destroys the dialog before the stored values are read.
void TestImportDialog::perServiceChoicesStoredOnClose()
{
    {
        ImportDialog dialog;
        const ImportDialog::Form &ui = dialog.form();
        ui.qslSentStatusPaperCombo->setCurrentIndex(ui.qslSentStatusPaperCombo->findData(QStringLiteral("N")));
        ui.qslSentStatusLotwCombo->setCurrentIndex(ui.qslSentStatusLotwCombo->findData(QStringLiteral("Y")));
        ui.qslSentStatusEqslCombo->setCurrentIndex(ui.qslSentStatusEqslCombo->findData(QStringLiteral("I")));
        ui.qslSentStatusDclCombo->setCurrentIndex(ui.qslSentStatusDclCombo->findData(QStringLiteral("R")));
        dialog.show();
        ui.buttonBox->button(QDialogButtonBox::Close)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(LogParam::getImportQslSentStatusPaper(), QStringLiteral("N"));
    QCOMPARE(LogParam::getImportQslSentStatusLotw(), QStringLiteral("Y"));
    QCOMPARE(LogParam::getImportQslSentStatusEqsl(), QStringLiteral("I"));
    QCOMPARE(LogParam::getImportQslSentStatusDcl(), QStringLiteral("R"));

    // A new dialog offers the stored per-service choices, while the common box and combo go back
    // to unchecked and "Q".
    ImportDialog again;
    QCOMPARE(again.form().qslSentStatusPaperCombo->currentData().toString(), QStringLiteral("N"));
    QCOMPARE(again.form().qslSentStatusDclCombo->currentData().toString(), QStringLiteral("R"));
    // The common choice is not stored.
    QVERIFY(!again.form().qslSentStatusCheckBox->isChecked());
    QCOMPARE(again.form().qslSentStatusCombo->currentData().toString(), QStringLiteral("Q"));
}

// Each name is passed to UnwritableLog::fromName to pick the way the log is made unwritable.
void TestImportDialog::perServiceChoicesUnderFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("lock") << "lock";
    QTest::newRow("read-only") << "read-only";
}

// The per-service choices are only what the next opening offers: closed while the log cannot be
// written, the dialog leaves them as stored and says so in one log line, without a box.
void TestImportDialog::perServiceChoicesUnderFault()
{
    QFETCH(QString, fault);

    LogRecorder log;
    ModalScript script;
    UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
    // The fault must be in place before the dialog is created and closed.
    QVERIFY(broken.begin());
    {
        ImportDialog dialog;
        const ImportDialog::Form &ui = dialog.form();
        ui.qslSentStatusPaperCombo->setCurrentIndex(ui.qslSentStatusPaperCombo->findData(QStringLiteral("N")));
        ui.qslSentStatusDclCombo->setCurrentIndex(ui.qslSentStatusDclCombo->findData(QStringLiteral("R")));
        dialog.show();
        ui.buttonBox->button(QDialogButtonBox::Close)->click();
    }
    // Lets posted work finish before the boxes and log lines are counted.
    QVERIFY(runPostedEvents());
    QCOMPARE(script.titles(), QStringList());
    const auto lines =
        log.matching(QStringLiteral("tuvo.ui.importdialog.runtime"), QStringLiteral("The QSL sent defaults were not remembered"));
    // Two combos changed, but there must be exactly one log line, and it must carry the fault's
    // reason.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().message.contains(broken.reason()), qPrintable(lines.first().message));

    // Once the log is writable again, the stored values are still the "Q" that init wrote.
    broken.end();
    QCOMPARE(LogParam::getImportQslSentStatusPaper(), QStringLiteral("Q"));
    QCOMPARE(LogParam::getImportQslSentStatusDcl(), QStringLiteral("Q"));
    ImportDialog again;
    QCOMPARE(again.form().qslSentStatusPaperCombo->currentData().toString(), QStringLiteral("Q"));
}

// Stored values the combos do not offer ("custom", lowercase "y", empty) show as "Q", while a
// valid "N" is kept. The "y" row shows that matching is case-sensitive.
void TestImportDialog::unknownStoredChoiceShowsQueued()
{
    QVERIFY(LogParam::setImportQslSentStatusPaper(QStringLiteral("custom")));
    QVERIFY(LogParam::setImportQslSentStatusLotw(QStringLiteral("y")));
    QVERIFY(LogParam::setImportQslSentStatusEqsl(QString()));
    QVERIFY(LogParam::setImportQslSentStatusDcl(QStringLiteral("N")));
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    QCOMPARE(ui.qslSentStatusPaperCombo->currentData().toString(), QStringLiteral("Q"));
    QCOMPARE(ui.qslSentStatusLotwCombo->currentData().toString(), QStringLiteral("Q"));
    QCOMPARE(ui.qslSentStatusEqslCombo->currentData().toString(), QStringLiteral("Q"));
    QCOMPARE(ui.qslSentStatusDclCombo->currentData().toString(), QStringLiteral("N"));
    // The per-service lists carry no "custom"; the common one has no "N".
    QCOMPARE(ui.qslSentStatusPaperCombo->findData(QStringLiteral("custom")), -1);
    QCOMPARE(ui.qslSentStatusCombo->findData(QStringLiteral("N")), -1);
}

// Each row gives a fixture, the format id to pick, the expected imported count and substrings the
// details must contain. "[QSO#2]" marks a problem in the second record.
void TestImportDialog::badInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QStringList>("detailParts");

    QTest::newRow("0-byte file") << "empty.adi" << "adi" << 0 << QStringList{"Warning - The file is empty"};
    QTest::newRow("bad length, no final EOR") << "bad-length-no-eor.adi" << "adi" << 1 << QStringList{"[QSO#2]"};
    QTest::newRow("ADX with an XML error") << "xml-error.adx" << "adx" << 1 << QStringList{"Error - "};
    QTest::newRow("binary file") << "binary.bin" << "adi" << 0
                                 << QStringList{"Warning - No contact could be read from the file as ADI"};
    QTest::newRow("ADX imported as ADI") << "two-contacts.adx" << "adi" << 0
                                         << QStringList{"Warning - No contact could be read from the file as ADI"};
}

void TestImportDialog::badInput()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(int, imported);
    QFETCH(QStringList, detailParts);

    ModalScript script;
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    // fixture takes a const char pointer, hence the Latin-1 conversion of the row's name.
    ui.fileEdit->setText(fixture(file.toLatin1().constData()));
    ui.typeSelect->setCurrentIndex(ui.typeSelect->findData(format));
    runImport(dialog, script);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Import Result")});
    const ModalScript::Seen &result = script.seen.first();
    QCOMPARE(contactCount(), imported);
    QVERIFY2(result.text.startsWith(QStringLiteral("<b>Imported</b>: %1 contact(s)").arg(imported)), qPrintable(result.text));
    // Never "nothing happened": every problem is a counted line of the details.
    const int warnings = int(result.detailedText.count(QStringLiteral("Warning - ")));
    const int errors = int(result.detailedText.count(QStringLiteral("Error - ")));
    QVERIFY2(warnings + errors > 0, qPrintable(result.detailedText));
    QCOMPARE(result.text, ImportDialog::resultText(imported, warnings, errors));
    for (const QString &part : detailParts)
        QVERIFY2(result.detailedText.contains(part), qPrintable(result.detailedText));
    QCOMPARE(ui.progressBar->value(), 100);
}

// Each row gives an unopenable path and a word the error text must contain, compared ignoring
// case. The directory row uses the fixture directory itself.
void TestImportDialog::unopenableFileKeepsDialogUsable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QStringLiteral("/nonexistent/dir/log.adi") << QStringLiteral("No such file");
    QTest::newRow("directory") << QStringLiteral(TUVO_TEST_DATA_DIR "/importexport") << QStringLiteral("directory");
}

void TestImportDialog::unopenableFileKeepsDialogUsable()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    // One dialog serves the first two blocks, so the good import proves that the failed one left
    // it usable.
    ImportDialog dialog;
    {
        ModalScript script;
        dialog.form().fileEdit->setText(path);
        runImport(dialog, script);
        // Only the error box appears. The dialog stays open with its buttons and browse button
        // enabled.
        QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Error")});
        QVERIFY2(script.seen.first().text.contains(path), qPrintable(script.seen.first().text));
        QVERIFY2(script.seen.first().text.contains(reason, Qt::CaseInsensitive), qPrintable(script.seen.first().text));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.form().buttonBox->isEnabled());
        QVERIFY(dialog.form().browseButton->isEnabled());
    }
    {
        // The operator picks a good file and imports it from the same dialog.
        ModalScript again;
        dialog.form().fileEdit->setText(fixture("one-contact.adi"));
        runImport(dialog, again);
        QCOMPARE(again.titles(), QStringList{QStringLiteral("Import Result")});
        QCOMPARE(contactCount(), 1);
    }
    {
        // An empty name is a warning, nothing more.
        ModalScript emptyScript;
        // A fresh dialog with no file name. runImport returns as soon as the warning box is seen.
        ImportDialog empty;
        runImport(empty, emptyScript);
        QCOMPARE(emptyScript.titles(), QStringList{QStringLiteral("Tuvo Warning")});
        QCOMPARE(emptyScript.seen.first().text, QStringLiteral("Filename is empty"));
        QVERIFY(empty.isVisible());
    }
}

// Checks that the import follows the item data, not the item text: the ADX item is renamed, yet
// both contacts of two-contacts.adx are stored.
void TestImportDialog::formatIdSurvivesTranslation()
{
    // A translation renames the items; the engine is still given the format's own name.
    ModalScript script;
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    const int adx = ui.typeSelect->findData(QStringLiteral("adx"));
    QVERIFY(adx >= 0);
    ui.typeSelect->setItemText(adx, QStringLiteral("XML-Format (ADX)"));
    ui.typeSelect->setCurrentIndex(adx);
    ui.fileEdit->setText(fixture("two-contacts.adx"));
    runImport(dialog, script);
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Import Result")});
    QCOMPARE(storedCallsigns(), (QStringList{"OK1AA", "OK1AB"}));
}

// OK1AB is stored first, so importing days.adi asks the duplicate question. Answering "&Yes"
// brings in all four file contacts. Count trace: 1 + 4 = 5 before the external contact, then 6
// after it.
void TestImportDialog::logHeldWhileImporting()
{
    // A contact another program hands over while the duplicate question of an import is open
    // (events run, the import's transaction is open) waits for the hold to end, as the
    // contact savers do, and is stored once the import has committed.
    QVERIFY(insertContact({{"callsign", "OK1AB"}, {"start_time", "2024-01-05 00:10:00"}, {"band", "20m"},
                           {"mode", "CW"}}) > 0);
    bool heldDuringRun = false;
    bool closedDuringRun = false;
    int storedExternal = 0;
    int importedBeforeExternal = -1;
    ImportDialog dialog;
    // Runs from inside the duplicate box, while the import's transaction is open and events still
    // run.
    auto external = [&] {
        LogWriteHold *hold = LogWriteHold::instance();
        heldDuringRun = hold->isHeld();
        // Escape and the window's close button do nothing while the run is open.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        closedDuringRun = !dialog.isVisible();
        auto store = [&] {
            importedBeforeExternal = contactCount();
            storedExternal = int(insertContact({{"callsign", "DL1EXT"}, {"start_time", "2024-01-05 13:00:00"},
                                                {"band", "40m"}, {"mode", "SSB"}}) > 0);
        };
        // While the hold is on, the store waits for one released signal, with the dialog as
        // context. Otherwise it runs at once. importedBeforeExternal records how many contacts
        // existed when it ran.
        if (hold->isHeld())
            QObject::connect(hold, &LogWriteHold::released, &dialog, store, Qt::SingleShotConnection);
        else
            store();
    };
    ModalScript script;
    script.buttonText = QStringLiteral("&Yes");
    script.onBox = [&](QMessageBox *box) {
        if (box->windowTitle() == QLatin1String("Duplicate QSO"))
            external();
        return false;
    };
    dialog.form().fileEdit->setText(fixture("days.adi"));
    runImport(dialog, script);
    QVERIFY(heldDuringRun);
    QVERIFY(!closedDuringRun);
    QVERIFY(!LogWriteHold::instance()->isHeld());
    // Retried because released may be delivered after runImport returns.
    QTRY_COMPARE(storedExternal, 1);
    QCOMPARE(importedBeforeExternal, 5);
    QCOMPARE(contactCount(), 6);
    QCOMPARE(script.titles(), (QStringList{QStringLiteral("Duplicate QSO"), QStringLiteral("Import Result")}));
}

// Shows the custom QSL row and saves a screenshot of it, after checking that the per-service
// combos are visible and optionBox is not.
void TestImportDialog::screenshotWithCustomQslRow()
{
    ImportDialog dialog;
    const ImportDialog::Form &ui = dialog.form();
    ui.qslSentStatusCheckBox->setChecked(true);
    ui.qslSentStatusCombo->setCurrentIndex(ui.qslSentStatusCombo->findData(QStringLiteral("custom")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A short wait after exposure before visibility is checked and the dialog is grabbed.
    QTest::qWait(50);
    QVERIFY(ui.qslSentStatusCustomWidget->isVisible());
    QVERIFY(ui.qslSentStatusPaperCombo->isVisible() && ui.qslSentStatusDclCombo->isVisible());
    QVERIFY(!ui.optionBox->isVisible());

    Screenshot shot(QStringLiteral("importdialog-custom-qsl.png"));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    // Fails if the grabbed image is blank.
    QVERIFY2(isNotBlank(image), "the dialog is blank");
}

// The main this defines runs every slot declared in the class, the two defined below included.
QTEST_MAIN(TestImportDialog)
// Millions of broken tags cost a few hundred lines of details: the first of their kind and how
// many more there were; the counts are the whole.
void TestImportDialog::brokenTagsGiveShortDetails()
{
    // The file holds 20000 copies of an empty-length tag and one final EOR.
    const QString path = m_tmp.filePath(QStringLiteral("broken-tags.adi"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const int broken = 20000;
    QVERIFY(file.write(QByteArray("<A:>").repeated(broken) + "<EOR>") > 0);
    file.close();

    ModalScript script;
    ImportDialog dialog;
    dialog.form().fileEdit->setText(path);
    runImport(dialog, script);
    const ModalScript::Seen *result = script.find(QStringLiteral("Import Result"));
    QVERIFY(result);
    // Each broken tag counts as one warning, so the box reports the full 20000 even though the
    // details are cut short.
    QVERIFY2(result->text.contains(QStringLiteral("<b>Warning(s)</b>: %1").arg(broken)), qPrintable(result->text));
    const QStringList lines = result->detailedText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The details stay within the per-kind limit plus a few summary lines, however many tags are
    // broken.
    QVERIFY2(lines.size() <= LogFormat::ImportLinesPerKind + 5, qPrintable(QString::number(lines.size())));
    // With N the per-kind limit, the closing line reads "… and 20000 - N more like this". %L1
    // groups the digits by locale. On failure, the last four lines are shown.
    QVERIFY2(result->detailedText.contains(
                 QStringLiteral("… and %L1 more like this").arg(broken - LogFormat::ImportLinesPerKind)),
             qPrintable(lines.mid(lines.size() - 4).join(QLatin1Char('\n'))));
}

// Offline on a first start the country list is empty: the result box says so before the
// counts, once.
void TestImportDialog::emptyCountryListIsSaidFirst()
{
    // Keeps the country list empty for the whole test; isValid must hold before the import starts.
    const EmptiedCountryList emptied;
    QVERIFY(emptied.isValid());
    ModalScript script;
    ImportDialog dialog;
    dialog.form().fileEdit->setText(fixture("one-contact.adi"));
    runImport(dialog, script);
    const ModalScript::Seen *result = script.find(QStringLiteral("Import Result"));
    QVERIFY(result);
    QVERIFY2(result->text.startsWith(QStringLiteral("<p>The country list is empty: it could not be downloaded")),
             qPrintable(result->text));
    // After the notice, the text must end with the counts of the run: nothing imported, no
    // warnings and one error.
    QVERIFY2(result->text.endsWith(ImportDialog::resultText(0, 0, 1)), qPrintable(result->text));
    // The one contact of the file is not stored while the country list is empty.
    QCOMPARE(contactCount(), 0);
}

#include "tst_importdialog.moc"
