// The Cabrillo export dialog on a real log file: what it offers at the start, which contacts each
// band, mode and date limit counts and writes, the header it hands over, its refusals, the
// template manager's effect, the file it writes for the seeded CQ WW CW template (line by line),
// and a write that fails half-way (the earlier file stays).
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/filesizelimit.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "importexport/modalscript.h"
#include "logformat/logformathelpers.h"
#include "models/logbookmodel.h"
#include "ui/cabrilloexportdialog.h"
#include "ui/cabrillotemplatedialog.h"

namespace {

// Reads the file as UTF-8 and splits it on newlines after chopping a single trailing newline. For
// example, "A\nB\n" gives {"A","B"}, while "A\nB\n\n" keeps one empty last line. If the file
// cannot be opened, it returns one marker line naming the path, so comparisons fail with a
// readable value.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file %1>").arg(path)};
    QString text = QString::fromUtf8(file.readAll());
    // Only one newline is removed, so an extra blank line at the end of a written file still shows
    // up as an empty element and changes the line count.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Returns the whole file as raw bytes, or a marker that no expected content matches when the file
// cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Inserts one contact whose end time equals its start time and whose band column is always "20m",
// whatever the frequency. The band limits in the table below still count 7.010 apart from 14.025,
// so the dialog's band limit goes by frequency, not by this column. Returns true when
// insertContact reports a positive result.
bool addContact(const QString &call, const QString &start, const QString &station, double freq, const QString &mode)
{
    return insertContact({{"callsign", call},
                          {"start_time", start},
                          {"end_time", start},
                          {"freq", freq},
                          {"band", "20m"},
                          {"mode", mode},
                          {"station_callsign", station}})
           > 0;
}

// Finds the item whose data, not its text, equals the value, and returns -1 when none does;
// setCurrentIndex(-1) then leaves the combo with no selection.
int comboIndexOfData(const QComboBox *combo, const QString &value)
{
    return combo->findData(value);
}

// Collects every item text in list order, so a comparison checks both membership and ordering.
QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Looks up a template's row id by exact name. Returns -1 when the query fails or finds no row,
// which the manager test uses to prove nothing was stored.
int templateId(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT id FROM cabrillo_templates WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Qt Test runs each private slot as one test; init runs before every test and initTestCase runs
// once before all of them.
class TestCabrilloExportDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void newDialogState();
    void groupTitlesAsShown();
    void burstOfChangesCountsOnce();
    void bandAndModeLimits_data();
    void bandAndModeLimits();
    void dateRangeIsInclusiveInUtc_data();
    void dateRangeIsInclusiveInUtc();
    void transmitterIdFollowsOperatorCategory();
    void callsignChangeRefillsStationTexts();
    void refusalsInOrder();
    void unreadableUserFilterOffersNoCallsign();
    void managerAcceptedReloadsCancelledKeeps();
    void exportsSeededTemplateLineByLine();
    void writeFailureKeepsEarlierFile();
    void screenshot();

private:
    // All output goes into the temporary directory, which init empties, so the file-list checks
    // see only the current test's files.
    QString outPath(const QString &name) const { return m_tmp.filePath(name); }
    // Counts now instead of 300 ms later.
    static QString countNow(CabrilloExportDialog &dialog)
    {
        dialog.updateQsoCount();
        // The label is read right after the direct count, so the value reflects the database as it
        // is now, for example before a rollback undoes a deleted band or template.
        return dialog.form().qsoCountLabel->text();
    }
    void seedStations();

    // One imported test database is shared by every test; init clears its contacts but keeps
    // templates, bands and profiles.
    std::unique_ptr<TestDatabase> m_db;
    // Created once for the whole run; tests write their Cabrillo files here.
    QTemporaryDir m_tmp;
};

void TestCabrilloExportDialog::initTestCase()
{
    // Local time far from UTC: every limit must still be read in UTC.
    qputenv("TZ", "Pacific/Auckland");
    // The database must exist before the profile is saved, because the profile manager stores into
    // it.
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_tmp.isValid());
    StationProfile home;
    home.profile_name = QStringLiteral("Home");
    // Stored in lower case; the dialog is expected to show it upper-cased as OK1XYZ.
    home.callsign = QStringLiteral("ok1xyz");
    home.locator = QStringLiteral("JO70AA");
    home.operator_name = QStringLiteral("Jan");
    home.qth_name = QStringLiteral("Praha");
    StationProfilesManager::instance()->addProfile(home.profile_name, home);
    QVERIFY(StationProfilesManager::instance()->save());
    // Making this profile current is what lets the dialog preselect its callsign and fill the
    // name, address and locator from it.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(home.profile_name));
}

void TestCabrilloExportDialog::init()
{
    // Without this, a remembered path could prefill the file field and hide the "select an output
    // file" refusal.
    forgetFileDialogHistory();
    QVERIFY(clearContacts());
    QDir dir(m_tmp.path());
    // Only plain files are removed; the directory itself stays for the next test.
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// DL1ABC has the most contacts, the current profile's OK1XYZ fewer.
void TestCabrilloExportDialog::seedStations()
{
    // Four DL1ABC CW contacts at 10:00 to 10:03 on one day.
    for (int i = 0; i < 4; ++i)
        QVERIFY(addContact(QStringLiteral("W%1AA").arg(i), QStringLiteral("2024-01-05T10:0%1:00").arg(i),
                           QStringLiteral("DL1ABC"), 14.025, QStringLiteral("CW")));
    // Two OK1XYZ CW contacts on the following day.
    for (int i = 0; i < 2; ++i)
        QVERIFY(addContact(QStringLiteral("K%1AA").arg(i), QStringLiteral("2024-01-06T10:0%1:00").arg(i),
                           QStringLiteral("OK1XYZ"), 14.025, QStringLiteral("CW")));
    // Lower-case station callsign with mode SSB. After upper-casing it joins OK1XYZ, giving 3
    // contacts against DL1ABC's 4.
    QVERIFY(addContact(QStringLiteral("K9AA"), QStringLiteral("2024-01-06T11:00:00"), QStringLiteral("ok1xyz"), 14.2,
                       QStringLiteral("SSB")));
}

void TestCabrilloExportDialog::newDialogState()
{
    seedStations();
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cabrillo Export"));
    QCOMPARE(ui.buttonBox->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Export"));

    // Templates by name, the first chosen with its default mode.
    QCOMPARE(ui.templateCombo->currentIndex(), 0);
    QCOMPARE(ui.templateCombo->currentText(), QStringLiteral("ARRL DX CW"));
    // Nine templates are seeded in the test database.
    QCOMPARE(ui.templateCombo->count(), 9);
    QCOMPARE(ui.catModeCombo->currentData().toString(), QStringLiteral("CW"));
    // Choosing another template replaces the category mode with that template's default mode.
    ui.templateCombo->setCurrentIndex(ui.templateCombo->findText(QStringLiteral("CQ WW SSB")));
    QCOMPARE(ui.catModeCombo->currentData().toString(), QStringLiteral("SSB"));
    ui.templateCombo->setCurrentIndex(ui.templateCombo->findText(QStringLiteral("IARU HF")));
    QCOMPARE(ui.catModeCombo->currentData().toString(), QStringLiteral("MIXED"));

    // Callsigns by contact count, upper-cased; the current profile's one selected.
    QCOMPARE(comboTexts(ui.callsignCombo), (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("OK1XYZ")}));
    // The current profile's callsign is selected even though it is not the first entry.
    QCOMPARE(ui.callsignCombo->currentText(), QStringLiteral("OK1XYZ"));
    // The operators field follows the selected callsign.
    QCOMPARE(ui.operatorsEdit->text(), QStringLiteral("OK1XYZ"));
    QCOMPARE(ui.nameValue->text(), QStringLiteral("Jan"));
    QCOMPARE(ui.addressEdit->toPlainText(), QStringLiteral("Praha"));
    QCOMPARE(ui.gridLocatorEdit->text(), QStringLiteral("JO70AA"));

    // Category defaults; four start empty.
    QCOMPARE(ui.catBandCombo->currentData().toString(), QStringLiteral("ALL"));
    QCOMPARE(ui.catPowerCombo->currentData().toString(), QStringLiteral("HIGH"));
    QCOMPARE(ui.catOperatorCombo->currentData().toString(), QStringLiteral("SINGLE-OP"));
    QCOMPARE(ui.catAssistedCombo->currentData().toString(), QStringLiteral("NON-ASSISTED"));
    for (QComboBox *combo : {ui.catStationCombo, ui.catTransmitterCombo, ui.catTimeCombo, ui.catOverlayCombo}) {
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->currentData().toString(), QString());
    }
    // Disabled because the operator category is SINGLE-OP; the test
    // transmitterIdFollowsOperatorCategory shows MULTI-OP enabling it.
    QVERIFY(!ui.transmitterIdSpin->isEnabled());
    // Both the user filter and the date range start switched off, so neither limits the first
    // count.
    QVERIFY(!ui.userFilterCombo->isEnabled());
    QVERIFY(!ui.startDateEdit->isEnabled());
    // The default range runs from 00:00 UTC two days before QDate::currentDate() to 23:59 UTC on
    // that date.
    const QDate today = QDate::currentDate();
    QCOMPARE(ui.startDateEdit->dateTime(), QDateTime(today.addDays(-2), QTime(0, 0), Qt::UTC));
    QCOMPARE(ui.endDateEdit->dateTime(), QDateTime(today, QTime(23, 59), Qt::UTC));

    // The count shows a moment after construction: mode SSB of "IARU HF" was replaced by MIXED.
    QCOMPARE(ui.qsoCountLabel->text(), QStringLiteral("QSOs: ---"));
    // QTRY_COMPARE polls until the delayed count arrives. With MIXED, all three OK1XYZ contacts
    // count: two CW and one SSB.
    QTRY_COMPARE(ui.qsoCountLabel->text(), QStringLiteral("QSO(s): 3"));
}

// The titles of the dialog's groups as the operator reads them: "&&" shows one ampersand, a
// single "&" marks the next letter and is not shown.
void TestCabrilloExportDialog::groupTitlesAsShown()
{
    CabrilloExportDialog dialog;
    QStringList shown;
    for (const char *name : {"contestGroup", "stationCategoryGroup", "additionalGroup"}) {
        auto *box = dialog.findChild<QGroupBox *>(QLatin1String(name));
        QVERIFY2(box, name);
        const QString title = box->title();
        QString text;
        // Decodes mnemonics the way a label shows them: "&&" skips the first ampersand and keeps
        // the second, and "&X" drops the ampersand and keeps X. A trailing lone "&" is kept as is.
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (title.at(i) == QLatin1Char('&') && i + 1 < title.size())
                ++i;
            text += title.at(i);
        }
        shown << text;
        // An empty mnemonic means no single ampersand turns a letter of the title into a keyboard
        // shortcut.
        QVERIFY2(QKeySequence::mnemonic(title).isEmpty(), qPrintable(title));
    }
    // Only the second group is checked by text; its title must therefore be written with a doubled
    // ampersand.
    QCOMPARE(shown.at(1), QStringLiteral("Station & Categories"));
}

void TestCabrilloExportDialog::burstOfChangesCountsOnce()
{
    seedStations();
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // The first template's default mode is CW, so OK1XYZ shows its 2 CW contacts.
    QTRY_COMPARE(ui.qsoCountLabel->text(), QStringLiteral("QSO(s): 2"));

    // Only log lines emitted from here on are recorded, so the constructor's count is not among
    // them.
    LogRecorder recorder;
    const QString category = QStringLiteral("tuvo.ui.cabrilloexportdialog.runtime");
    // Five changes in a row, each of which would start a count. They end on DL1ABC, 20M and CW.
    ui.catBandCombo->setCurrentIndex(comboIndexOfData(ui.catBandCombo, QStringLiteral("40M")));
    ui.catModeCombo->setCurrentIndex(comboIndexOfData(ui.catModeCombo, QStringLiteral("SSB")));
    ui.catBandCombo->setCurrentIndex(comboIndexOfData(ui.catBandCombo, QStringLiteral("20M")));
    ui.callsignCombo->setCurrentText(QStringLiteral("DL1ABC"));
    ui.catModeCombo->setCurrentIndex(comboIndexOfData(ui.catModeCombo, QStringLiteral("CW")));
    // Straight after the burst the label still shows the old value, because counting is delayed.
    QCOMPARE(ui.qsoCountLabel->text(), QStringLiteral("QSO(s): 2"));
    // DL1ABC's four CW contacts at 14.025 all fall on 20M.
    QTRY_COMPARE(ui.qsoCountLabel->text(), QStringLiteral("QSO(s): 4"));
    // Waits past the delay, so any count still pending would have run and been logged before the
    // check below.
    QTest::qWait(400);
    // Exactly one count query ran for the whole burst, so each change restarts the wait instead of
    // queueing its own count.
    QCOMPARE(recorder.matching(category, QStringLiteral("SELECT COUNT(*)")).size(), 1);
}

void TestCabrilloExportDialog::bandAndModeLimits_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");

    // The log: 14.025 CW, 7.010 cw, 222.100 CW, 224.990 FM, 225.5 CW, 14.074 FT8, 14.200 SSB.
    QTest::newRow("all bands, mixed") << "ALL" << "MIXED" << 7;
    // These two band categories limit nothing here; all seven contacts count.
    QTest::newRow("light, mixed") << "LIGHT" << "MIXED" << 7;
    QTest::newRow("vhf 3-band, mixed") << "VHF-3-BAND" << "MIXED" << 7;
    // 222.100 and 224.990 count, 225.5 does not, and the FM contact is included under MIXED.
    QTest::newRow("222 is the 1.25m band") << "222" << "MIXED" << 2;
    QTest::newRow("222 cw") << "222" << "CW" << 1;
    // 14.025, 14.074 and 14.200 count; 7.010 and the VHF contacts do not.
    QTest::newRow("20m mixed") << "20M" << "MIXED" << 3;
    // Mode matching ignores case: 14.025 CW, 7.010 cw, 222.100 CW and 225.5 CW make 4.
    QTest::newRow("cw in any case") << "ALL" << "CW" << 4;
    // Only the FT8 contact counts as digital.
    QTest::newRow("digital modes") << "ALL" << "DIGI" << 1;
    QTest::newRow("ssb") << "20M" << "SSB" << 1;
    // A band category with no row in the band table limits nothing, so all seven count.
    QTest::newRow("band missing from the band table") << "4M" << "MIXED" << 7;
}

void TestCabrilloExportDialog::bandAndModeLimits()
{
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(int, count);

    const struct
    {
        double freq;
        const char *mode;
    } rows[] = {{14.025, "CW"}, {7.010, "cw"}, {222.100, "CW"}, {224.990, "FM"}, {225.5, "CW"}, {14.074, "FT8"},
                {14.200, "SSB"}};
    // Gives each contact a distinct call and minute, from 10:00 to 10:06; the single-digit format
    // holds for up to ten rows.
    int n = 0;
    for (const auto &row : rows) {
        // All rows use the current profile's callsign, so it is the one selected and counted.
        QVERIFY(addContact(QStringLiteral("K%1AA").arg(n), QStringLiteral("2024-01-06T10:0%1:00").arg(n),
                           QStringLiteral("OK1XYZ"), row.freq, QString::fromLatin1(row.mode)));
        ++n;
    }

    // The 4m band is gone from this band table.
    QSqlDatabase::database().transaction();
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM bands WHERE name = '4m'")));
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    ui.catBandCombo->setCurrentIndex(comboIndexOfData(ui.catBandCombo, band));
    ui.catModeCombo->setCurrentIndex(comboIndexOfData(ui.catModeCombo, mode));
    const QString shown = countNow(dialog);
    // The contacts were inserted before the transaction and survive the rollback; init clears them
    // before the next row.
    QSqlDatabase::database().rollback();
    QCOMPARE(shown, QStringLiteral("QSO(s): %1").arg(count));

    // What the count promises is what the file holds.
    if (band == QLatin1String("222") || mode == QLatin1String("DIGI")) {
        ModalScript script;
        ui.fileEdit->setText(outPath(QStringLiteral("limits.log")));
        dialog.accept();
        QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
        // Header lines are skipped; only lines starting with "QSO:" are counted.
        const QStringList qsoLines = fileLines(outPath(QStringLiteral("limits.log"))).filter(QRegularExpression(QStringLiteral("^QSO:")));
        QCOMPARE(qsoLines.size(), count);
    }
}

void TestCabrilloExportDialog::dateRangeIsInclusiveInUtc_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("inside");

    // The range is 2024-03-10 00:00 to 2024-03-12 23:59 UTC.
    QTest::newRow("last second before") << "2024-03-09T23:59:59" << false;
    QTest::newRow("first second") << "2024-03-10T00:00:00" << true;
    QTest::newRow("first day later") << "2024-03-10T13:00:00" << true;
    QTest::newRow("middle day") << "2024-03-11T12:00:00" << true;
    QTest::newRow("end minute start") << "2024-03-12T23:59:00" << true;
    // The end time has minute precision but includes the whole of that minute, up to its 59th
    // second.
    QTest::newRow("inside the end minute") << "2024-03-12T23:59:59" << true;
    // The first second after the end minute is outside.
    QTest::newRow("first second after") << "2024-03-13T00:00:00" << false;
}

void TestCabrilloExportDialog::dateRangeIsInclusiveInUtc()
{
    QFETCH(QString, start);
    QFETCH(bool, inside);

    // One contact outside any range keeps the callsign listed either way.
    QVERIFY(addContact(QStringLiteral("K1AA"), QStringLiteral("2024-03-11T12:00:00"), QStringLiteral("OK1XYZ"), 14.025,
                       QStringLiteral("CW")));
    // The contact under test; its time comes from the data row.
    QVERIFY(addContact(QStringLiteral("K2AA"), start, QStringLiteral("OK1XYZ"), 14.025, QStringLiteral("CW")));
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // The limits are set in UTC while the process time zone is far from UTC, so reading them as
    // local time would move both edges by hours.
    ui.startDateEdit->setDateTime(QDateTime(QDate(2024, 3, 10), QTime(0, 0), Qt::UTC));
    ui.endDateEdit->setDateTime(QDateTime(QDate(2024, 3, 12), QTime(23, 59), Qt::UTC));
    ui.dateRangeCheckBox->setChecked(true);
    // Checking the box enables the date edits.
    QVERIFY(ui.startDateEdit->isEnabled());
    QCOMPARE(ui.callsignCombo->currentText(), QStringLiteral("OK1XYZ"));
    // 2 when the tested contact falls inside the range, 1 when only K1AA is counted.
    QCOMPARE(countNow(dialog), QStringLiteral("QSO(s): %1").arg(inside ? 2 : 1));
}

void TestCabrilloExportDialog::transmitterIdFollowsOperatorCategory()
{
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // MULTI-OP enables the transmitter id.
    ui.catOperatorCombo->setCurrentIndex(comboIndexOfData(ui.catOperatorCombo, QStringLiteral("MULTI-OP")));
    QVERIFY(ui.transmitterIdSpin->isEnabled());
    ui.transmitterIdSpin->setValue(1);
    // The spin box allows no value above 1.
    QCOMPARE(ui.transmitterIdSpin->maximum(), 1);
    // CHECKLOG disables the field again and resets it to 0, so a stale id does not carry over.
    ui.catOperatorCombo->setCurrentIndex(comboIndexOfData(ui.catOperatorCombo, QStringLiteral("CHECKLOG")));
    QVERIFY(!ui.transmitterIdSpin->isEnabled());
    QCOMPARE(ui.transmitterIdSpin->value(), 0);
}

void TestCabrilloExportDialog::callsignChangeRefillsStationTexts()
{
    seedStations();
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    QCOMPARE(ui.nameValue->text(), QStringLiteral("Jan"));
    // Email and location do not belong to the profile, so changing the callsign leaves them as
    // typed.
    ui.emailEdit->setText(QStringLiteral("jan@example.org"));
    ui.locationEdit->setText(QStringLiteral("EU"));
    // DL1ABC has no station profile: operators takes the callsign, and the name, address and
    // locator are emptied.
    ui.callsignCombo->setCurrentText(QStringLiteral("DL1ABC"));
    QCOMPARE(ui.operatorsEdit->text(), QStringLiteral("DL1ABC"));
    QCOMPARE(ui.nameValue->text(), QString());
    QCOMPARE(ui.addressEdit->toPlainText(), QString());
    QCOMPARE(ui.gridLocatorEdit->text(), QString());
    QCOMPARE(ui.emailEdit->text(), QStringLiteral("jan@example.org"));
    // Going back to the profile's callsign fills its fields from the profile again.
    ui.callsignCombo->setCurrentText(QStringLiteral("OK1XYZ"));
    QCOMPARE(ui.gridLocatorEdit->text(), QStringLiteral("JO70AA"));

    // A list rebuilt by a limit keeps the shown callsign while it is still listed.
    ui.dateRangeCheckBox->setChecked(true);
    ui.startDateEdit->setDateTime(QDateTime(QDate(2024, 1, 6), QTime(0, 0), Qt::UTC));
    ui.endDateEdit->setDateTime(QDateTime(QDate(2024, 1, 6), QTime(23, 59), Qt::UTC));
    // With only the later day in range, only OK1XYZ has contacts to list.
    QCOMPARE(comboTexts(ui.callsignCombo), QStringList{QStringLiteral("OK1XYZ")});
    // Widening the range brings back DL1ABC, which is first by count, but the shown callsign stays
    // OK1XYZ because it is still listed.
    ui.startDateEdit->setDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC));
    QCOMPARE(ui.callsignCombo->currentText(), QStringLiteral("OK1XYZ"));
    ui.startDateEdit->setDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC));
    ui.endDateEdit->setDateTime(QDateTime(QDate(2024, 1, 5), QTime(23, 59), Qt::UTC));
    // With only the earlier day in range OK1XYZ drops out, and the first remaining callsign,
    // DL1ABC, is shown.
    QCOMPARE(ui.callsignCombo->currentText(), QStringLiteral("DL1ABC"));

    // The header trims surrounding whitespace, per line of the address, and drops empty lines, so
    // "  \n Street 1\nCity \n\n" becomes "Street 1\nCity".
    ui.addressEdit->setPlainText(QStringLiteral("  \n Street 1\nCity \n\n"));
    ui.soapboxEdit->setPlainText(QStringLiteral("\tGood fun  "));
    ui.offtimeEdit->setPlainText(QStringLiteral(" 2024-01-05 1000 2024-01-05 1100\n"));
    const CabrilloFormat::HeaderData header = dialog.buildHeaderData();
    QCOMPARE(header.callsign, QStringLiteral("DL1ABC"));
    QCOMPARE(header.address, QStringLiteral("Street 1\nCity"));
    QCOMPARE(header.soapbox, QStringLiteral("Good fun"));
    QCOMPARE(header.offtime, QStringLiteral("2024-01-05 1000 2024-01-05 1100"));
    // Comes from the first template's default mode, which nothing here has changed.
    QCOMPARE(header.categoryMode, QStringLiteral("CW"));
    // An empty category stays an empty string in the header, not a default value.
    QCOMPARE(header.categoryStation, QString());
}

void TestCabrilloExportDialog::refusalsInOrder()
{
    seedStations();
    // One script spans both dialogs, so its record of seen boxes grows across the checks below.
    ModalScript script;
    {
        // No template in the log.
        QSqlDatabase::database().transaction();
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("DELETE FROM cabrillo_templates")));
        CabrilloExportDialog dialog;
        QSqlDatabase::database().rollback();
        // With no template, the template refusal comes first, before the missing-file check.
        dialog.accept();
        QCOMPARE(script.seen.size(), 1);
        QCOMPARE(script.seen.last().title, QStringLiteral("Tuvo Warning"));
        QCOMPARE(script.seen.last().text, QStringLiteral("Please select a contest template."));
    }
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // With a template present but no output file, the file refusal comes next.
    dialog.accept();
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.last().text, QStringLiteral("Please select an output file."));

    ui.fileEdit->setText(outPath(QStringLiteral("refused.log")));
    // A range before every seeded contact leaves no callsign to offer.
    ui.startDateEdit->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
    ui.endDateEdit->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(23, 59), Qt::UTC));
    ui.dateRangeCheckBox->setChecked(true);
    QCOMPARE(ui.callsignCombo->count(), 0);
    dialog.accept();
    QCOMPARE(script.seen.size(), 3);
    QCOMPARE(script.seen.last().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(script.seen.last().text, QStringLiteral("No callsign available. Check your filters."));
    // Zero contacts match, consistent with the empty callsign list.
    QCOMPARE(countNow(dialog), QStringLiteral("QSO(s): 0"));
    // A refused export writes no file.
    QVERIFY(!QFile::exists(outPath(QStringLiteral("refused.log"))));
    // The refusals never close the dialog, so its result stays Rejected.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// A user filter whose rules cannot be read selects no contact: no callsign is offered and the
// log tells why, where a broken statement used to fail without a word.
void TestCabrilloExportDialog::unreadableUserFilterOffersNoCallsign()
{
    seedStations();
    QSOFilter filter;
    filter.filterName = QStringLiteral("CW only");
    // One rule on the mode column, with operator 0 and value "CW", which the later check shows
    // selects only CW contacts.
    filter.rules = {{LogbookModel::COLUMN_MODE, 0, QStringLiteral("CW")}};
    QVERIFY(QSOFilterManager::instance()->save(filter).stored);
    // The guard removes the filter when the test ends, including early returns from a failed
    // check.
    const auto removeFilter = qScopeGuard([] { QVERIFY(QSOFilterManager::instance()->remove(QStringLiteral("CW only")).stored); });
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // The filter only takes effect once its check box is ticked below.
    ui.userFilterCombo->setCurrentText(QStringLiteral("CW only"));
    QCOMPARE(ui.userFilterCombo->currentText(), QStringLiteral("CW only"));

    LogRecorder recorder;
    QSqlQuery query;
    // Renaming the operator table makes the filter's rules unreadable while the filter is applied.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    ui.userFilterCheckBox->setChecked(true);
    const QString count = countNow(dialog);
    // The table is restored before any comparison, so a failing check does not leave the shared
    // database broken for later tests.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators")));

    // An unreadable filter selects nothing, so no callsign is offered and the count is 0.
    QCOMPARE(ui.callsignCombo->count(), 0);
    QCOMPARE(count, QStringLiteral("QSO(s): 0"));
    QVERIFY(!recorder.matching(QStringLiteral("tuvo.ui.cabrilloexportdialog.runtime"),
                               QStringLiteral("Cannot read the user filter"))
                 .isEmpty());

    // Readable again: the filter's contacts count.
    ui.userFilterCheckBox->setChecked(false);
    // Toggling the filter off and on makes the dialog read it again. DL1ABC's 4 CW and OK1XYZ's 2
    // CW contacts put both callsigns back.
    ui.userFilterCheckBox->setChecked(true);
    QCOMPARE(comboTexts(ui.callsignCombo), (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("OK1XYZ")}));
}

void TestCabrilloExportDialog::managerAcceptedReloadsCancelledKeeps()
{
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    ui.templateCombo->setCurrentIndex(ui.templateCombo->findText(QStringLiteral("CQ WW CW")));
    const int count = ui.templateCombo->count();

    ModalScript script;
    QString shownInManager;
    bool accept = false;
    // Called for dialogs other than message boxes. Anything that is not the template manager is
    // rejected, so the test never hangs on an unexpected window.
    script.otherDialog = [&](QDialog *opened) {
        auto *manager = qobject_cast<CabrilloTemplateDialog *>(opened);
        if (!manager) {
            opened->reject();
            return;
        }
        // The manager opens with the export dialog's current template selected.
        shownInManager = manager->form().templateList->currentItem()->text();
        // Starts a new template and names it; the name is only stored if the manager is accepted.
        manager->form().newButton->click();
        manager->form().nameEdit->setText(QStringLiteral("AAA Added"));
        if (accept)
            manager->form().buttonBox->button(QDialogButtonBox::Ok)->click();
        else
            manager->reject();
    };

    // The first opening is cancelled: the list, the selection and the database are all unchanged.
    ui.manageTemplatesButton->click();
    QCOMPARE(shownInManager, QStringLiteral("CQ WW CW"));
    QCOMPARE(ui.templateCombo->count(), count);
    QCOMPARE(ui.templateCombo->currentText(), QStringLiteral("CQ WW CW"));
    QCOMPARE(templateId(QStringLiteral("AAA Added")), -1);

    accept = true;
    // The second opening is accepted, and the export dialog reloads its list of templates.
    ui.manageTemplatesButton->click();
    QCOMPARE(ui.templateCombo->count(), count + 1);
    // The list stays sorted by name, so "AAA Added" is placed first.
    QCOMPARE(ui.templateCombo->itemText(0), QStringLiteral("AAA Added"));
    QCOMPARE(ui.templateCombo->currentText(), QStringLiteral("CQ WW CW"));
    // The previous selection is kept by template id, not by its old position, which the insertion
    // at the top has shifted.
    QCOMPARE(ui.templateCombo->currentData().toInt(), templateId(QStringLiteral("CQ WW CW")));
    QSqlQuery query;
    // The added template is deleted so later tests again see the nine seeded ones.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM cabrillo_templates WHERE name = 'AAA Added'")));
}

void TestCabrilloExportDialog::exportsSeededTemplateLineByLine()
{
    const struct
    {
        const char *call;
        const char *start;
        const char *station;
        double freq;
        const char *mode;
        const char *rstSent;
        const char *rstRcvd;
        int cqz;
    } rows[] = {
        {"JA1XYZ", "2024-11-24T23:59:00", "OK1XYZ", 3.5255, "CW", "599", "579", 25},
        {"dl1abc", "2024-11-23T00:01:00", "OK1XYZ", 14.025, "CW", "599", "599", 14},
        {"W1AW", "2024-11-23T12:34:56", "ok1xyz", 7.0125, "CW", "579", "599", 5},
        {"F5XX", "2024-11-23T13:00:00", "OK1XYZ", 14.2, "SSB", "59", "59", 14},
        {"G4XX", "2024-11-23T14:00:00", "DL1ABC", 14.03, "CW", "599", "599", 14},
    };
    // Only three rows are exported under the template's CW mode: JA1XYZ, dl1abc and W1AW, whose
    // station is lower-case ok1xyz. F5XX is SSB and G4XX belongs to another station.
    for (const auto &row : rows) {
        QVERIFY(insertContact({{"callsign", row.call},
                               {"start_time", row.start},
                               {"end_time", row.start},
                               {"freq", row.freq},
                               {"band", "20m"},
                               {"mode", row.mode},
                               {"station_callsign", row.station},
                               {"rst_sent", row.rstSent},
                               {"rst_rcvd", row.rstRcvd},
                               {"my_cq_zone", 15},
                               {"cqz", row.cqz}})
                > 0);
    }
    const QString path = outPath(QStringLiteral("cqww.log"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The earlier file is over 4000 bytes, so any leftover tail would add lines and fail the
        // size comparison.
        earlier.write("an earlier log that is longer than the new one will be, to see it replaced whole\n"
                      + QByteArray(4000, 'x'));
    }

    ModalScript script;
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // The dialog is shown so the button click runs the same path a user would.
    dialog.show();
    ui.templateCombo->setCurrentIndex(ui.templateCombo->findText(QStringLiteral("CQ WW CW")));
    ui.fileEdit->setText(path);
    ui.emailEdit->setText(QStringLiteral("jan@example.org"));
    ui.addressEdit->setPlainText(QStringLiteral(" Dlouha 1\n110 00 Praha \n"));
    ui.clubEdit->setText(QStringLiteral("Czech DX Club"));
    ui.soapboxEdit->setPlainText(QStringLiteral("  Thanks for the contacts.  "));
    ui.catPowerCombo->setCurrentIndex(comboIndexOfData(ui.catPowerCombo, QStringLiteral("LOW")));
    ui.catStationCombo->setCurrentIndex(comboIndexOfData(ui.catStationCombo, QStringLiteral("FIXED")));
    // Clicking the button goes through the button box rather than calling accept directly.
    ui.buttonBox->button(QDialogButtonBox::Ok)->click();

    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported 3 QSO(s) to Cabrillo file."));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QStringList expected = fileLines(QStringLiteral(TUVO_TEST_DATA_DIR "/cabrillo/cqwwcw-expected.log"));
    const QStringList written = fileLines(path);
    // Compares line by line first so a failure names the first differing line, then checks the
    // total line count.
    for (int i = 0; i < std::min(expected.size(), written.size()); ++i)
        QCOMPARE(written.at(i), expected.at(i));
    QCOMPARE(written.size(), expected.size());
    // Only the output file is left; no temporary or backup file remains beside it.
    QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("cqww.log")});
}

void TestCabrilloExportDialog::writeFailureKeepsEarlierFile()
{
    QSqlDatabase db = QSqlDatabase::database();
    // One transaction for all 600 inserts keeps the seeding quick.
    QVERIFY(db.transaction());
    for (int i = 0; i < 600; ++i) {
        // Contacts one minute apart starting at midnight UTC. Even at 30 bytes a line, 600 QSO
        // lines make 18000 bytes, above the 16384-byte limit.
        const QString start = QDateTime(QDate(2024, 11, 23), QTime(0, 0), Qt::UTC).addSecs(i * 60).toString(Qt::ISODate);
        QVERIFY(addContact(QStringLiteral("K%1AA").arg(i), start, QStringLiteral("OK1XYZ"), 14.025, QStringLiteral("CW")));
    }
    QVERIFY(db.commit());
    const QString path = outPath(QStringLiteral("kept.log"));
    {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier log\n");
    }
    ModalScript script;
    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    dialog.show();
    // The first template is kept; its CW mode matches every seeded contact.
    ui.fileEdit->setText(path);
    {
        // No file of this process may grow beyond 16 KiB: the export fails half-way, as on a
        // full disk.
        FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.isValid());
        ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    }
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Error")});
    QVERIFY2(script.seen.first().text.contains(QStringLiteral("Cannot write the exported file")),
             qPrintable(script.seen.first().text));
    // After an error the dialog stays open, so the user can pick another path.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The earlier file keeps its exact bytes, so the failed write never touched it.
    QCOMPARE(fileBytes(path), QByteArray("the earlier log\n"));
    // No partial or temporary file is left behind.
    QCOMPARE(QDir(m_tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.log")});
}

void TestCabrilloExportDialog::screenshot()
{
    seedStations();
    CabrilloExportDialog dialog;
    dialog.show();
    // Waits until the window is exposed so the grab below holds painted content.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Screenshot shot(QStringLiteral("cabrillo-export-dialog.png"));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    QVERIFY2(isNotBlank(image), "blank");
    for (const char *group : {"contestGroup", "stationCategoryGroup", "additionalGroup"}) {
        auto *box = dialog.findChild<QGroupBox *>(QLatin1String(group));
        // Each group must be visible and at least 101 by 51 pixels, so no group is collapsed or
        // squeezed in the layout.
        QVERIFY2(box && box->isVisible() && box->width() > 100 && box->height() > 50, group);
    }
}

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestCabrilloExportDialog)

#include "tst_cabrilloexportdialog.moc"
