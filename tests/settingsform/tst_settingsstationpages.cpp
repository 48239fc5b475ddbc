// The station and antenna pages of the real settings dialog on a real log with the real country
// file: the checks of a new station profile in their order, what is stored, the lookups that fill
// the form from the callsign and the SOTA, POTA and WWFF lists, the completers, and deletion
// undone by Cancel on both pages.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "data/antprofile.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "ui/settingsdialog.h"

using FormTestSetup::child;

namespace {

// The logging category that records lookups. count() matches message prefixes among the lines
// recorded under it.
const char *const lookupCategory = "tuvo.ui.settingsdialog.function.parameters";

// The reference rows the lookups find. The summit's position gives its locator.
const double summitLatitude = 50.7360;
// These numbers are inserted into the summit row. referenceLookups derives the expected locator
// from them through Gridsquare, so the grid is never written out by hand.
const double summitLongitude = 15.7399;

// Reference rows given to openLog. OK/KR-002 has an empty name, for the no-success case. The
// areas' IOTA values are '-', lower-case 'eu-025' and empty, one for each way the IOTA field is
// handled. Each park comes with a grid.
QStringList referenceRows()
{
    return {
        QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm, latitude, longitude) VALUES "
                       "('OK/KR-001', 'Snezka', 1603, %1, %2), ('OK/KR-002', '', 1000, 50.0, 15.0)")
            .arg(summitLatitude)
            .arg(summitLongitude),
        QStringLiteral("INSERT INTO pota_directory (reference, name, active, entityID, grid) VALUES "
                       "('K-0001', 'Acadia National Park', 1, 291, 'FN54'), ('K-0002', 'Big Park', 1, 291, 'CM87')"),
        QStringLiteral("INSERT INTO wwff_directory (reference, name, iota) VALUES "
                       "('OKFF-0001', 'Krkonose', '-'), ('IFF-0001', 'Isola', 'eu-025'), ('KFF-0001', 'Acadia', '')"),
        QStringLiteral("INSERT INTO iota (iotaid, islandname) VALUES ('EU-025', 'Sicily'), ('NA-055', 'Mount Desert')"),
    };
}

// A profile that passes every check in refusals(). Fields not set here keep their defaults.
StationProfile storedStation(const QString &name, const QString &callsign)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.locator = QStringLiteral("JO70FD");
    profile.cqz = 15;
    profile.ituz = 28;
    profile.dxcc = 503;
    profile.country = QStringLiteral("Czech Republic");
    return profile;
}

AntProfile storedAntenna(const QString &name)
{
    AntProfile profile;
    profile.profile_name = name;
    profile.desc = QStringLiteral("Yagi");
    profile.azimuth_beamwidth = 30.5;
    profile.azimuth_offset = -12.5;
    return profile;
}

// Reads a table directly with SQL, sorted by name, and appends '*' to the selected row (for
// example "Home*"). This shows what is stored rather than what the managers hold in memory.
// Callers pass only fixed table names.
QStringList tableNames(const QString &table)
{
    QSqlQuery query(QStringLiteral("SELECT profile_name, selected FROM %1 ORDER BY profile_name").arg(table));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + (query.value(1).toInt() == 1 ? QStringLiteral("*") : QString());
    return rows;
}

// The settings dialog with the station page's widgets at hand.
struct StationPage
{
    // Members are initialized in declaration order, so the dialog exists before the child lookups
    // below search it.
    SettingsDialog dialog;
    QLineEdit *name = child<QLineEdit>(dialog, "stationProfileNameEdit");
    QLineEdit *callsign = child<QLineEdit>(dialog, "stationCallsignEdit");
    QLineEdit *locator = child<QLineEdit>(dialog, "stationLocatorEdit");
    QLineEdit *operatorCallsign = child<QLineEdit>(dialog, "stationOperatorCallsignEdit");
    QLineEdit *qth = child<QLineEdit>(dialog, "stationQTHEdit");
    QLineEdit *iota = child<QLineEdit>(dialog, "stationIOTAEdit");
    QLineEdit *sota = child<QLineEdit>(dialog, "stationSOTAEdit");
    QLineEdit *pota = child<QLineEdit>(dialog, "stationPOTAEdit");
    QLineEdit *wwff = child<QLineEdit>(dialog, "stationWWFFEdit");
    QLineEdit *vucc = child<QLineEdit>(dialog, "stationVUCCEdit");
    QLineEdit *cqz = child<QLineEdit>(dialog, "stationCQZEdit");
    QLineEdit *itu = child<QLineEdit>(dialog, "stationITUEdit");
    QLineEdit *county = child<QLineEdit>(dialog, "stationCountyEdit");
    QComboBox *country = child<QComboBox>(dialog, "stationCountryCombo");
    QListView *list = child<QListView>(dialog, "stationProfilesListView");
    QPushButton *add = child<QPushButton>(dialog, "stationAddProfileButton");
    QPushButton *remove = child<QPushButton>(dialog, "stationDelProfileButton");

    // In the country combo's model, column 0 holds the id and column 2 the name, both read at the
    // current index. For the blank entry at index 0, callsignLookups expects " " for both.
    QString countryId() const { return country->model()->index(country->currentIndex(), 0).data().toString(); }
    QString countryName() const { return country->model()->index(country->currentIndex(), 2).data().toString(); }

    // A form that passes every check: the callsign's lookup fills zones and country.
    void fillValid(const QString &profileName = QStringLiteral("Home"))
    {
        name->setText(profileName);
        // Typing is not needed: setText emits textChanged, which runs the callsign lookup.
        callsign->setText(QStringLiteral("OK1ABC"));
        locator->setText(QStringLiteral("JO70FD"));
    }

    // Selects the list row of the name; false when there is none.
    bool select(const QString &profileName) const { return selectIn(list, profileName); }

    // Searches from row 0 for the first exact display-role match. ClearAndSelect leaves only that
    // row selected, which the delete button and load() rely on.
    static bool selectIn(QListView *view, const QString &profileName)
    {
        const QModelIndexList hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, profileName, 1,
                                                          Qt::MatchExactly);
        if (hits.isEmpty())
            return false;
        view->selectionModel()->select(hits.first(), QItemSelectionModel::ClearAndSelect);
        return true;
    }

    void load(const QString &profileName)
    {
        // Emits the signal the dialog connects for loading a profile into the form. A missing name
        // does nothing.
        if (select(profileName))
            emit list->doubleClicked(list->selectionModel()->selectedRows().first());
    }
};

// One refusal: what the form is changed to after fillValid, and how the refusal shows.
struct Refusal
{
    // Used as the row name of the test data.
    const char *name;
    // Applied after fillValid to break one or more checks.
    std::function<void(StationPage &)> change;
    const char *markedEdit; // the edit that gets "Must not be empty", null for none
    const char *warning;    // the box's text; null when the add passes
};

// Each row starts from fillValid. Most refusal rows break several checks at once and expect only
// the first warning, which pins the order: empty name, callsign and locator; then the callsign,
// operator, locator and VUCC formats; then the country; then empty CQZ and ITU; then the zone
// ranges. Rows with a null warning must be accepted.
QList<Refusal> refusals()
{
    return {
        {"empty name, callsign and locator",
         [](StationPage &p) {
             // All three required fields are empty, yet only the profile name is marked and named,
             // so checking stops at the first empty field.
             p.name->clear();
             p.callsign->clear();
             p.locator->clear();
         },
         "stationProfileNameEdit", "Profile Name must not be empty"},
        {"empty callsign and locator",
         [](StationPage &p) {
             p.callsign->clear();
             p.locator->clear();
         },
         "stationCallsignEdit", "Callsign must not be empty"},
        {"empty locator", [](StationPage &p) { p.locator->clear(); }, "stationLocatorEdit",
         "Gridsquare must not be empty"},
        {"invalid callsign before operator and locator",
         [](StationPage &p) {
             // The operator callsign and the locator are broken too, so this row shows that the
             // callsign format is checked before both.
             p.callsign->setText(QStringLiteral("OK1"));
             p.operatorCallsign->setText(QStringLiteral("1234"));
             p.locator->setText(QStringLiteral("JO7"));
         },
         nullptr, "Callsign has an invalid format"},
        {"invalid operator callsign before locator",
         [](StationPage &p) {
             p.operatorCallsign->setText(QStringLiteral("1234"));
             p.locator->setText(QStringLiteral("JO7"));
         },
         nullptr, "Operator Callsign has an invalid format"},
        {"invalid locator before VUCC",
         [](StationPage &p) {
             p.locator->setText(QStringLiteral("JO7"));
             // The single VUCC grid would be refused on its own (see "one VUCC grid"), yet the
             // locator's message comes first.
             p.vucc->setText(QStringLiteral("JO70"));
         },
         nullptr, "Gridsquare has an invalid format (for example \"JO70\" or \"JO70fd\")"},
        {"three VUCC grids", [](StationPage &p) { p.vucc->setText(QStringLiteral("JO70,JO71,JO72")); }, nullptr,
         "VUCC Grids have an invalid format (must be 2 or 4 Gridsquares separated by ',')"},
        {"one VUCC grid", [](StationPage &p) { p.vucc->setText(QStringLiteral("JO70")); }, nullptr,
         "VUCC Grids have an invalid format (must be 2 or 4 Gridsquares separated by ',')"},
        {"no country before empty zones",
         [](StationPage &p) {
             // Index 0 is the blank country entry. The empty CQZ must not be reported instead.
             p.country->setCurrentIndex(0);
             p.cqz->clear();
         },
         nullptr, "Country must not be empty"},
        {"empty CQZ before empty ITU",
         [](StationPage &p) {
             p.cqz->clear();
             p.itu->clear();
         },
         nullptr, "CQZ must not be empty"},
        {"empty ITU", [](StationPage &p) { p.itu->clear(); }, nullptr, "ITU must not be empty"},
        // Zones outside their range are typed as they are and refused with the range.
        {"CQZ typed above the range",
         [](StationPage &p) {
             p.cqz->clear();
             // Typed key by key rather than set, so any input limits the edit applies to typing
             // are in effect, and 41 must still reach the check.
             QTest::keyClicks(p.cqz, QStringLiteral("41"));
         },
         nullptr, "CQZ must be between 1 and 40, not 41."},
        {"CQZ 0", [](StationPage &p) { p.cqz->setText(QStringLiteral("0")); }, nullptr,
         "CQZ must be between 1 and 40, not 0."},
        {"CQZ far above the range before ITU",
         [](StationPage &p) {
             p.cqz->clear();
             QTest::keyClicks(p.cqz, QStringLiteral("400"));
             // ITU 91 is also out of range, but only the CQZ message shows.
             p.itu->setText(QStringLiteral("91"));
         },
         nullptr, "CQZ must be between 1 and 40, not 400."},
        {"ITU typed above the range",
         [](StationPage &p) {
             p.itu->clear();
             QTest::keyClicks(p.itu, QStringLiteral("91"));
         },
         nullptr, "ITU must be between 1 and 90, not 91."},
        {"ITU 0", [](StationPage &p) { p.itu->setText(QStringLiteral("0")); }, nullptr,
         "ITU must be between 1 and 90, not 0."},
        {"highest zones pass",
         [](StationPage &p) {
             // Both upper bounds are inclusive: CQZ 40 and ITU 90 are accepted.
             p.cqz->setText(QStringLiteral("40"));
             p.itu->setText(QStringLiteral("90"));
         },
         nullptr, nullptr},
        {"lowest zones pass",
         [](StationPage &p) {
             // Both lower bounds are inclusive at 1.
             p.cqz->setText(QStringLiteral("1"));
             p.itu->setText(QStringLiteral("1"));
         },
         nullptr, nullptr},
        {"empty operator callsign and VUCC pass",
         [](StationPage &p) {
             p.operatorCallsign->clear();
             // Both fields are optional, so clearing them still lets the add pass.
             p.vucc->clear();
         },
         nullptr, nullptr},
        {"two VUCC grids and an operator pass",
         [](StationPage &p) {
             // A space after the comma is accepted, and a lower-case operator callsign passes the
             // format check.
             p.vucc->setText(QStringLiteral("JO70, JO71"));
             p.operatorCallsign->setText(QStringLiteral("ok2xyz"));
         },
         nullptr, nullptr},
        {"four VUCC grids pass", [](StationPage &p) { p.vucc->setText(QStringLiteral("JO70,JO71,JN79,JN89")); },
         nullptr, nullptr},
    };
}

// Counts the lines whose message starts with the given text. "POTA lookup K-0001" is also a prefix
// of "POTA lookup K-0001@...", which is why referenceLookups counts both prefixes.
int count(const QList<LogRecorder::Line> &lines, const QString &start)
{
    int n = 0;
    for (const LogRecorder::Line &line : lines)
        n += line.message.startsWith(start) ? 1 : 0;
    return n;
}

} // namespace

class TestSettingsStationPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void addRefusals_data();
    void addRefusals();
    void storedFields();
    void callsignLookups_data();
    void callsignLookups();
    void loadingKeepsStoredZonesAndCountry();
    void referenceLookups();
    void wwffFillsOnlyAnEmptyQth();
    void fallbackChainEnds();
    void completerFromTheThirdCharacter_data();
    void completerFromTheThirdCharacter();
    void typingClearsQthAndLocator_data();
    void typingClearsQthAndLocator();
    void deleteThenCancel_data();
    void deleteThenCancel();
    void antennaPage();
    void stationPagePicture();

private:
    QStringList boxTexts() const;

    // Holds the open log with the reference rows for the whole run.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Made after the log opens, whose start installs the program's own message handler.
    std::unique_ptr<LogRecorder> m_log;
};

void TestSettingsStationPages::initTestCase()
{
    // The reference rows go in once for all tests. A null result means the log did not open.
    m_db = FormTestSetup::openLog(referenceRows());
    QVERIFY(m_db);
    m_log = std::make_unique<LogRecorder>();
    m_answerer = std::make_unique<DialogAnswerer>();
    // Sets an empty handler for dialogs. The boxes that are answered are read back through
    // answered() in boxTexts.
    m_answerer->setDialogHandler([](QDialog *) {});
}

void TestSettingsStationPages::init()
{
    // Each test starts with one stored, current station "Base", so expected name lists such as
    // {"Base", "Home"} hold.
    FormTestSetup::useStations({storedStation(QStringLiteral("Base"), QStringLiteral("OK1BASE"))},
                               QStringLiteral("Base"));
    auto *antennas = AntProfilesManager::instance();
    for (const QString &name : antennas->profileNameList())
        antennas->removeProfile(name);
    // Saved so the ant_profiles table is emptied as well, not just the manager.
    QVERIFY(antennas->save());
    // Boxes and log lines from earlier tests are dropped.
    m_answerer->clear();
    m_log->clear();
}

void TestSettingsStationPages::cleanupTestCase()
{
    // The answerer and the log recorder are released before the database that initTestCase opened
    // first.
    m_answerer.reset();
    m_log.reset();
    m_db.reset();
}

// Keeps only the texts of boxes titled "Tuvo Warning" and ignores any other box.
QStringList TestSettingsStationPages::boxTexts() const
{
    QStringList texts;
    for (const DialogAnswerer::Answered &answer : m_answerer->answered()) {
        if (answer.title == QLatin1String("Tuvo Warning"))
            texts << answer.text;
    }
    return texts;
}

void TestSettingsStationPages::addRefusals_data()
{
    QTest::addColumn<int>("row");
    const QList<Refusal> rows = refusals();
    // Rows carry only an index into refusals(), which the test rebuilds, because the Refusal
    // struct is not a type QTest data columns can hold.
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows.at(i).name) << i;
}

void TestSettingsStationPages::addRefusals()
{
    QFETCH(int, row);
    const Refusal refusal = refusals().at(row);

    StationPage page;
    page.fillValid();
    refusal.change(page);
    // The name is taken after the change, so a refused add can be checked to have left it in the
    // form.
    const QString typedName = page.name->text();
    QTest::mouseClick(page.add, Qt::LeftButton);

    const QStringList names = StationProfilesManager::instance()->profileNameList();
    const QList<QLineEdit *> required = {page.name, page.callsign, page.locator};
    // An empty required field is marked and named in a warning: a placeholder alone is easily
    // missed, and invisible in a dark theme.
    for (QLineEdit *edit : required) {
        // Only the edit named in markedEdit gets the placeholder; the other required edits must
        // have none. For example, "empty callsign and locator" marks the callsign but not the
        // locator.
        const bool marked = refusal.markedEdit && edit->objectName() == QLatin1String(refusal.markedEdit);
        QCOMPARE(edit->placeholderText(), marked ? QStringLiteral("Must not be empty") : QString());
    }
    if (refusal.warning) {
        QCOMPARE(boxTexts(), QStringList{QString::fromUtf8(refusal.warning)});
        // A refused add stores nothing: only "Base" remains.
        QCOMPARE(names, QStringList{QStringLiteral("Base")});
        // The form keeps what was typed.
        QCOMPARE(page.name->text(), typedName);
    } else {
        QCOMPARE(boxTexts(), QStringList());
        // An accepted add stores fillValid's default name "Home" beside "Base" and clears the
        // form.
        QCOMPARE(names, (QStringList{QStringLiteral("Base"), QStringLiteral("Home")}));
        QCOMPARE(page.name->text(), QString());
    }
}

void TestSettingsStationPages::storedFields()
{
    StationPage page;
    QTest::keyClicks(page.callsign, QStringLiteral("ok1abc"));
    // The edit keeps lower case as typed. Upper-casing happens only when the profile is stored.
    QCOMPARE(page.callsign->text(), QStringLiteral("ok1abc"));
    page.name->setText(QStringLiteral("Home"));
    page.locator->setText(QStringLiteral("jo70fd"));
    page.operatorCallsign->setText(QStringLiteral("ok2xyz"));
    page.iota->setText(QStringLiteral("eu-025"));
    page.vucc->setText(QStringLiteral("jo70,jo71"));
    child<QLineEdit>(page.dialog, "stationDarcDokEdit")->setText(QStringLiteral("a01"));
    child<QLineEdit>(page.dialog, "stationOperatorEdit")->setText(QStringLiteral("Jan"));
    child<QLineEdit>(page.dialog, "stationSIGEdit")->setText(QStringLiteral("Castles"));
    page.cqz->setText(QStringLiteral("14"));
    page.itu->setText(QStringLiteral("27"));
    // Typing the callsign ran its lookup, which set the country. CQZ and ITU are then set by hand,
    // so no check refuses the add.
    QTest::mouseClick(page.add, Qt::LeftButton);
    QCOMPARE(boxTexts(), QStringList());

    auto *manager = StationProfilesManager::instance();
    const StationProfile home = manager->getProfile(QStringLiteral("Home"));
    // Callsign, locator, operator callsign, IOTA, VUCC and DOK are stored upper-cased. Operator
    // name and SIG are stored as typed.
    QCOMPARE(home.callsign, QStringLiteral("OK1ABC"));
    QCOMPARE(home.locator, QStringLiteral("JO70FD"));
    QCOMPARE(home.operator_callsign, QStringLiteral("OK2XYZ"));
    QCOMPARE(home.operator_name, QStringLiteral("Jan"));
    QCOMPARE(home.iota, QStringLiteral("EU-025"));
    QCOMPARE(home.vucc, QStringLiteral("JO70,JO71"));
    QCOMPARE(home.darc_dok, QStringLiteral("A01"));
    QCOMPARE(home.sig, QStringLiteral("Castles"));
    QCOMPARE(home.cqz, 14);
    QCOMPARE(home.ituz, 27);
    // The DXCC and the country come from the lookup of the typed callsign, not from anything set
    // here.
    QCOMPARE(home.dxcc, 503);
    QCOMPARE(home.country, QStringLiteral("Czech Republic"));
    // The form is empty again, ready for the next profile.
    QCOMPARE(page.callsign->text(), QString());
    // Index 0 is the blank country entry the form is reset to.
    QCOMPARE(page.country->currentIndex(), 0);

    // Loaded and saved under a new name: a second profile beside the first.
    page.load(QStringLiteral("Home"));
    // Loading a profile turns Add into Modify.
    QCOMPARE(page.add->text(), QStringLiteral("Modify"));
    page.name->setText(QStringLiteral("Portable"));
    page.locator->setText(QStringLiteral("JN89"));
    // Modify under a new name stores a second profile, leaves "Home" unchanged and turns the
    // button back to Add.
    QTest::mouseClick(page.add, Qt::LeftButton);
    QCOMPARE(page.add->text(), QStringLiteral("Add"));
    QCOMPARE(manager->profileNameList(),
             (QStringList{QStringLiteral("Base"), QStringLiteral("Home"), QStringLiteral("Portable")}));
    QCOMPARE(manager->getProfile(QStringLiteral("Home")).locator, QStringLiteral("JO70FD"));
    StationProfile portable = manager->getProfile(QStringLiteral("Portable"));
    QCOMPARE(portable.locator, QStringLiteral("JN89"));
    // With the name and locator copied over, Portable must equal Home in every other field, so
    // loading and saving carried every stored field through the form.
    portable.profile_name = home.profile_name;
    portable.locator = home.locator;
    QCOMPARE(portable, home);
    const auto *model = page.list->model();
    QCOMPARE(model->rowCount(), 3);

    // Saved, the table holds them; the integers are integers there too.
    page.dialog.save();
    // typeof reports how SQLite stored each value, so zones stored as text would show as "text"
    // here.
    QSqlQuery query(QStringLiteral("SELECT typeof(cqz), typeof(ituz), cqz FROM station_profiles "
                                   "WHERE profile_name = 'Portable'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(2).toInt(), 14);
}

void TestSettingsStationPages::callsignLookups_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("cqz");
    QTest::addColumn<QString>("itu");
    QTest::addColumn<QString>("dxcc");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("countyCompletion");
    QTest::newRow("Czech Republic") << "OK1ABC" << "15" << "28" << "503" << "Czech Republic" << false;
    QTest::newRow("New Zealand, lower case") << "zl1abc" << "32" << "60" << "170" << "New Zealand" << true;
    QTest::newRow("Alaska") << "KL7ABC" << "1" << "1" << "6" << "Alaska" << true;
    // A callsign with no entity leaves the zones empty and the combo on the blank entry, whose id
    // and name are " ".
    QTest::newRow("no entity") << "QQ1QQ" << "" << "" << " " << " " << false;
}

void TestSettingsStationPages::callsignLookups()
{
    QFETCH(QString, callsign);
    QFETCH(QString, cqz);
    QFETCH(QString, itu);
    QFETCH(QString, dxcc);
    QFETCH(QString, country);
    QFETCH(bool, countyCompletion);

    StationPage page;
    // Zones and country typed by hand before are overwritten.
    page.callsign->setText(QStringLiteral("K1ABC"));
    QCOMPARE(page.countryName(), QStringLiteral("United States"));
    page.cqz->setText(QStringLiteral("40"));
    page.itu->setText(QStringLiteral("90"));

    page.callsign->clear();
    // Typed key by key, so the lookup runs after every character and the final full callsign
    // decides the result.
    QTest::keyClicks(page.callsign, callsign);
    QCOMPARE(page.cqz->text(), cqz);
    QCOMPARE(page.itu->text(), itu);
    QCOMPARE(page.countryId(), dxcc);
    QCOMPARE(page.countryName(), country);
    // Only the no-entity row leaves the combo at index 0.
    QCOMPARE(page.country->currentIndex() == 0, dxcc == QLatin1String(" "));
    QCOMPARE(page.county->completer() != nullptr, countyCompletion);
    if (countyCompletion) {
        // The completer offers the subdivisions of that entity only.
        QCompleter *completer = page.county->completer();
        // For entity 6, "AK," has completions and "CH" has none. For the others, an empty prefix
        // has completions and "AK," has none. This shows the list holds only that entity's
        // subdivisions.
        completer->setCompletionPrefix(dxcc == QLatin1String("6") ? QStringLiteral("AK,") : QString());
        QVERIFY(completer->completionCount() > 0);
        completer->setCompletionPrefix(dxcc == QLatin1String("6") ? QStringLiteral("CH") : QStringLiteral("AK,"));
        QCOMPARE(completer->completionCount(), 0);
    }

    // Choosing the blank country removes any county completer.
    page.country->setCurrentIndex(0);
    QCOMPARE(page.county->completer(), nullptr);
}

void TestSettingsStationPages::loadingKeepsStoredZonesAndCountry()
{
    // A profile whose zones and country are not those its callsign would give.
    StationProfile odd = storedStation(QStringLiteral("Odd"), QStringLiteral("OK1ODD"));
    // The stored zones and country differ from what the callsign would give, and the reference
    // fields are set as well. Loading must neither rerun these lookups nor overwrite the stored
    // QTH and locator.
    odd.cqz = 5;
    odd.ituz = 8;
    odd.dxcc = 170;
    odd.country = QStringLiteral("New Zealand");
    odd.sota = QStringLiteral("OK/KR-001");
    odd.pota = QStringLiteral("K-0001");
    odd.wwff = QStringLiteral("OKFF-0001");
    odd.qth_name = QStringLiteral("Own QTH");
    odd.locator = QStringLiteral("JO70AA");
    auto *manager = StationProfilesManager::instance();
    manager->addProfile(odd.profile_name, odd);

    StationPage page;
    page.load(QStringLiteral("Odd"));
    QCOMPARE(page.callsign->text(), QStringLiteral("OK1ODD"));
    QCOMPARE(page.cqz->text(), QStringLiteral("5"));
    QCOMPARE(page.itu->text(), QStringLiteral("8"));
    QCOMPARE(page.countryId(), QStringLiteral("170"));
    QCOMPARE(page.qth->text(), QStringLiteral("Own QTH"));
    QCOMPARE(page.locator->text(), QStringLiteral("JO70AA"));
    QCOMPARE(page.sota->text(), QStringLiteral("OK/KR-001"));
    // The county completer follows the loaded country (170), not the callsign.
    QVERIFY(page.county->completer());
    QCOMPARE(page.add->text(), QStringLiteral("Modify"));

    // A stored country missing from the list leaves the combo where it was.
    odd.dxcc = 99999;
    // Adding under the same name stores the changed dxcc for the next load.
    manager->addProfile(odd.profile_name, odd);
    page.load(QStringLiteral("Odd"));
    QCOMPARE(page.countryId(), QStringLiteral("170"));
}

void TestSettingsStationPages::referenceLookups()
{
    StationPage page;

    // Lower case is typed, yet the summit is still found. Emitting editingFinished stands in for
    // leaving the field.
    QTest::keyClicks(page.sota, QStringLiteral("ok/kr-001"));
    emit page.sota->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Snezka"));
    // The locator is computed from the summit's position, not taken from a stored grid.
    QCOMPARE(page.locator->text(), Gridsquare(summitLatitude, summitLongitude).getGrid());

    // A summit without a name is no success: nothing is filled.
    page.sota->clear();
    QTest::keyClicks(page.sota, QStringLiteral("OK/KR-002"));
    emit page.sota->editingFinished();
    QCOMPARE(page.qth->text(), QString());
    page.sota->clear();

    // A park with a location is looked up by the park alone.
    QTest::keyClicks(page.pota, QStringLiteral("K-0001@US-CA"));
    m_log->clear();
    emit page.pota->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Acadia National Park"));
    QCOMPARE(page.locator->text(), QStringLiteral("FN54"));
    QCOMPARE(count(m_log->matching(QString::fromLatin1(lookupCategory)), QStringLiteral("POTA lookup K-0001")), 1);
    QCOMPARE(count(m_log->matching(QString::fromLatin1(lookupCategory)), QStringLiteral("POTA lookup K-0001@")), 0);

    // An area's IOTA is taken unless it is "-"; the locator is never the area's.
    page.pota->clear();
    // The locator and IOTA are set first, so the next lookup can be checked to leave them alone.
    page.locator->setText(QStringLiteral("JN89"));
    page.iota->setText(QStringLiteral("NA-055"));
    QTest::keyClicks(page.wwff, QStringLiteral("okff-0001"));
    emit page.wwff->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Krkonose"));
    // OKFF-0001 has IOTA '-', so the field keeps NA-055.
    QCOMPARE(page.iota->text(), QStringLiteral("NA-055"));
    QCOMPARE(page.locator->text(), QStringLiteral("JN89"));

    page.wwff->clear();
    QTest::keyClicks(page.wwff, QStringLiteral("IFF-0001"));
    emit page.wwff->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Isola"));
    // The area's 'eu-025' is shown upper-cased.
    QCOMPARE(page.iota->text(), QStringLiteral("EU-025"));
    QCOMPARE(page.locator->text(), QStringLiteral("JN89"));

    // An empty IOTA of the area keeps the field too.
    page.wwff->clear();
    QTest::keyClicks(page.wwff, QStringLiteral("KFF-0001"));
    emit page.wwff->editingFinished();
    // The QTH still follows each new area, because the previous area's name filled it and it was
    // not typed by hand.
    QCOMPARE(page.qth->text(), QStringLiteral("Acadia"));
    QCOMPARE(page.iota->text(), QStringLiteral("EU-025"));
}

void TestSettingsStationPages::wwffFillsOnlyAnEmptyQth()
{
    StationPage page;
    // The summit is typed first; the area's edit then keeps the summit's name.
    QTest::keyClicks(page.sota, QStringLiteral("OK/KR-001"));
    emit page.sota->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Snezka"));
    // Typing in WWFF after a summit leaves the summit's QTH in place, and finishing the edit does
    // not replace it.
    QTest::keyClicks(page.wwff, QStringLiteral("OKFF-0001"));
    QCOMPARE(page.qth->text(), QStringLiteral("Snezka"));
    emit page.wwff->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("Snezka"));

    // A QTH typed by hand stays too.
    page.sota->clear();
    page.wwff->clear();
    page.qth->setText(QStringLiteral("My garden"));
    // Signals are blocked so that setting the text does not run the typing slot. Without a summit
    // that slot clears the QTH, which would wipe "My garden" before the lookup.
    page.wwff->blockSignals(true);
    page.wwff->setText(QStringLiteral("IFF-0001"));
    page.wwff->blockSignals(false);
    emit page.wwff->editingFinished();
    QCOMPARE(page.qth->text(), QStringLiteral("My garden"));
    // When the QTH is kept, the area's IOTA is not taken either, so the field stays empty.
    QCOMPARE(page.iota->text(), QString());
}

void TestSettingsStationPages::fallbackChainEnds()
{
    StationPage page;
    // Neither reference exists in the inserted rows, so every lookup fails.
    QTest::keyClicks(page.pota, QStringLiteral("K-9999"));
    QTest::keyClicks(page.wwff, QStringLiteral("XXFF-9999"));

    // Counts lines of one kind. The trailing space keeps "POTA lookup" from matching other words
    // that share the prefix.
    const auto lookups = [this](const char *kind) {
        return count(m_log->matching(QString::fromLatin1(lookupCategory)), QString::fromLatin1(kind) + QLatin1Char(' '));
    };

    // Leaving POTA: the park, then the area once, then the park once more, and no more.
    m_log->clear();
    emit page.pota->editingFinished();
    // Two POTA lookups and one WWFF lookup: park, area, park, and then the chain stops.
    QCOMPARE(lookups("POTA lookup"), 2);
    QCOMPARE(lookups("WWFF lookup"), 1);
    QCOMPARE(lookups("SOTA lookup"), 0);

    // The guards stay set after the failed fallbacks: a second exit looks up the park only.
    m_log->clear();
    emit page.pota->editingFinished();
    QCOMPARE(lookups("POTA lookup"), 1);
    QCOMPARE(lookups("WWFF lookup"), 0);

    // A park that is found clears its guard: a later failing area may fall back to it again.
    page.pota->clear();
    QTest::keyClicks(page.pota, QStringLiteral("K-0002"));
    emit page.pota->editingFinished();
    // A found park fills the QTH, which is cleared again so the later fallback can fill it.
    QCOMPARE(page.qth->text(), QStringLiteral("Big Park"));
    page.qth->clear();
    m_log->clear();
    emit page.wwff->editingFinished();
    // The failing area falls back to the park once more and fills the QTH with the park's name.
    QCOMPARE(lookups("WWFF lookup"), 1);
    QCOMPARE(lookups("POTA lookup"), 1);
    QCOMPARE(page.qth->text(), QStringLiteral("Big Park"));
}

void TestSettingsStationPages::completerFromTheThirdCharacter_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offered");
    QTest::newRow("SOTA") << "stationSOTAEdit" << "ok/" << "OK/KR-001";
    QTest::newRow("POTA") << "stationPOTAEdit" << "k-0" << "K-0001";
    QTest::newRow("WWFF") << "stationWWFFEdit" << "okf" << "OKFF-0001";
}

void TestSettingsStationPages::completerFromTheThirdCharacter()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, offered);

    StationPage page;
    auto *line = page.dialog.findChild<QLineEdit *>(edit);
    QVERIFY(line);
    // Types one character at a time. No completer exists after the first or second character; one
    // appears with the third.
    QTest::keyClicks(line, typed.left(1));
    QCOMPARE(line->completer(), nullptr);
    QTest::keyClicks(line, typed.mid(1, 1));
    QCOMPARE(line->completer(), nullptr);
    QTest::keyClicks(line, typed.mid(2, 1));
    QCompleter *completer = line->completer();
    QVERIFY(completer);
    // Sets the prefix explicitly, so the completion can be read without showing the popup.
    // Lower-case "ok/" giving "OK/KR-001" shows that matching ignores case.
    completer->setCompletionPrefix(typed);
    QCOMPARE(completer->currentCompletion(), offered);
    // Back below three characters, the completer is taken away again.
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(line->completer(), nullptr);

    // IOTA and SIG complete from the start; IOTA matches inside the reference.
    QCompleter *iota = page.iota->completer();
    QVERIFY(iota);
    // "025" occurs inside "EU-025" rather than at its start, so IOTA matches anywhere in the
    // reference.
    iota->setCompletionPrefix(QStringLiteral("025"));
    QCOMPARE(iota->currentCompletion(), QStringLiteral("EU-025"));
    QVERIFY(child<QLineEdit>(page.dialog, "stationSIGEdit")->completer());
}

void TestSettingsStationPages::typingClearsQthAndLocator_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("withSummit");
    QTest::addColumn<bool>("qthCleared");
    QTest::addColumn<bool>("locatorCleared");
    // SOTA and POTA typing clears both the QTH and the locator. WWFF typing clears only the QTH,
    // and with a summit present it clears neither.
    QTest::newRow("SOTA") << "stationSOTAEdit" << false << true << true;
    QTest::newRow("POTA") << "stationPOTAEdit" << false << true << true;
    QTest::newRow("WWFF") << "stationWWFFEdit" << false << true << false;
    QTest::newRow("WWFF beside a summit") << "stationWWFFEdit" << true << false << false;
}

void TestSettingsStationPages::typingClearsQthAndLocator()
{
    QFETCH(QString, edit);
    QFETCH(bool, withSummit);
    QFETCH(bool, qthCleared);
    QFETCH(bool, locatorCleared);

    StationPage page;
    if (withSummit) {
        // The summit is set and its edit finished first, so its lookup has run before anything is
        // typed below.
        page.sota->setText(QStringLiteral("OK/KR-001"));
        emit page.sota->editingFinished();
    }
    // Set after the summit lookup, so these are the values the typed key may clear.
    page.qth->setText(QStringLiteral("Somewhere"));
    page.locator->setText(QStringLiteral("JO70AA"));
    QTest::keyClicks(page.dialog.findChild<QLineEdit *>(edit), QStringLiteral("X"));
    QCOMPARE(page.qth->text().isEmpty(), qthCleared);
    QCOMPARE(page.locator->text().isEmpty(), locatorCleared);
}

void TestSettingsStationPages::deleteThenCancel_data()
{
    QTest::addColumn<bool>("stationPage");
    QTest::newRow("station") << true;
    QTest::newRow("antenna") << false;
}

void TestSettingsStationPages::deleteThenCancel()
{
    QFETCH(bool, stationPage);

    auto *stations = StationProfilesManager::instance();
    auto *antennas = AntProfilesManager::instance();
    // Two stations with "Home" current and two antennas with "Yagi" current, so the delete removes
    // the current profile on either page.
    FormTestSetup::useStations({storedStation(QStringLiteral("Base"), QStringLiteral("OK1BASE")),
                                storedStation(QStringLiteral("Home"), QStringLiteral("OK1HOME"))},
                               QStringLiteral("Home"));
    antennas->addProfile(QStringLiteral("Dipole"), storedAntenna(QStringLiteral("Dipole")));
    antennas->addProfile(QStringLiteral("Yagi"), storedAntenna(QStringLiteral("Yagi")));
    QVERIFY(antennas->save());
    QVERIFY(antennas->setCurProfile1(QStringLiteral("Yagi")));
    const QString table = stationPage ? QStringLiteral("station_profiles") : QStringLiteral("ant_profiles");
    // Stored rows as read from the table before the dialog opens. One of them carries the '*'
    // mark.
    const QStringList before = tableNames(table);
    QCOMPARE(before.size(), 2);

    {
        // Scoped, so the dialog is destroyed before the checks made after Cancel.
        SettingsDialog dialog;
        auto *list = child<QListView>(dialog, stationPage ? "stationProfilesListView" : "antProfilesListView");
        auto *remove = child<QPushButton>(dialog, stationPage ? "stationDelProfileButton" : "antDelProfileButton");
        const QString current = stationPage ? QStringLiteral("Home") : QStringLiteral("Yagi");
        QVERIFY(StationPage::selectIn(list, current));
        QTest::mouseClick(remove, Qt::LeftButton);

        // At once: gone from the list and the manager, and no longer current. Nothing reaches the
        // table before Save.
        QCOMPARE(list->model()->rowCount(), 1);
        // Searches for the deleted name from row 0; the search must find nothing.
        QVERIFY(!list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, current).size());
        QVERIFY(list->selectionModel()->selectedRows().isEmpty());
        if (stationPage) {
            QCOMPARE(stations->profileNameList(), QStringList{QStringLiteral("Base")});
            QCOMPARE(stations->getCurProfile1().profile_name, QString());
        } else {
            QCOMPARE(antennas->profileNameList(), QStringList{QStringLiteral("Dipole")});
            QCOMPARE(antennas->getCurProfile1().profile_name, QString());
        }
        QCOMPARE(tableNames(table), before);

        // Calls the dialog's cancel handling directly, which must end with Rejected.
        dialog.cancelled();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Cancel brings back the profile and its selection; the table never lost its row.
    QCOMPARE(tableNames(table), before);
    if (stationPage) {
        QCOMPARE(stations->profileNameList(), (QStringList{QStringLiteral("Base"), QStringLiteral("Home")}));
        QCOMPARE(stations->getCurProfile1().callsign, QStringLiteral("OK1HOME"));
    } else {
        QCOMPARE(antennas->profileNameList(), (QStringList{QStringLiteral("Dipole"), QStringLiteral("Yagi")}));
        QCOMPARE(antennas->getCurProfile1().profile_name, QStringLiteral("Yagi"));
    }

    // Additions and edits are undone the same way.
    {
        // In a single dialog the test adds antenna "Loop", changes Home's locator and deletes
        // "Base". All three changes show in the managers at once, and Cancel must undo every one.
        StationPage page;
        child<QLineEdit>(page.dialog, "antProfileNameEdit")->setText(QStringLiteral("Loop"));
        QTest::mouseClick(child<QPushButton>(page.dialog, "antAddProfileButton"), Qt::LeftButton);
        page.load(QStringLiteral("Home"));
        page.locator->setText(QStringLiteral("JN89"));
        QTest::mouseClick(page.add, Qt::LeftButton);
        QVERIFY(page.select(QStringLiteral("Base")));
        QTest::mouseClick(page.remove, Qt::LeftButton);
        QCOMPARE(antennas->profileNameList().size(), 3);
        QCOMPARE(stations->getProfile(QStringLiteral("Home")).locator, QStringLiteral("JN89"));
        page.dialog.cancelled();
    }
    QCOMPARE(antennas->profileNameList(), (QStringList{QStringLiteral("Dipole"), QStringLiteral("Yagi")}));
    QCOMPARE(stations->profileNameList(), (QStringList{QStringLiteral("Base"), QStringLiteral("Home")}));
    QCOMPARE(stations->getProfile(QStringLiteral("Home")).locator, QStringLiteral("JO70FD"));
}

void TestSettingsStationPages::antennaPage()
{
    SettingsDialog dialog;
    auto *name = child<QLineEdit>(dialog, "antProfileNameEdit");
    auto *desc = child<QTextEdit>(dialog, "antDescEdit");
    auto *beam = child<QDoubleSpinBox>(dialog, "antAzBeamWidthSpinBox");
    auto *offset = child<QDoubleSpinBox>(dialog, "antAzOffsetSpinBox");
    auto *add = child<QPushButton>(dialog, "antAddProfileButton");
    auto *list = child<QListView>(dialog, "antProfilesListView");
    auto *manager = AntProfilesManager::instance();

    QCOMPARE(beam->value(), 0.0);
    // A value of 0 is shown with the special text "Unspecified".
    QCOMPARE(beam->text(), QStringLiteral("Unspecified"));
    QCOMPARE(offset->minimum(), -180.0);
    QCOMPARE(offset->maximum(), 180.0);
    // One decimal makes 0.1 the smallest step, which the offsets below use.
    QCOMPARE(offset->decimals(), 1);
    QVERIFY(!desc->acceptRichText());

    // Without a name only the placeholder tells.
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(name->placeholderText(), QStringLiteral("Must not be empty"));
    QVERIFY(manager->profileNameList().isEmpty());

    // Both range ends and the values one step inside them.
    const QList<double> offsets = {-180.0, -179.9, 0.1, 179.9, 180.0};
    for (const double value : offsets) {
        // arg formats -180.0 as "-180" and 179.9 as "179.9", which gives names such as "Ant 179.9"
        // used below.
        const QString profileName = QStringLiteral("Ant %1").arg(value);
        name->setText(profileName);
        // Markup stays text.
        desc->setPlainText(QStringLiteral("<b>Yagi</b> & more"));
        // Negative offsets are paired with beam width 0 and the rest with 45.5, so both the
        // unspecified and a set width are stored and checked.
        beam->setValue(value < 0 ? 0 : 45.5);
        offset->setValue(value);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(name->placeholderText(), QString());
        const AntProfile stored = manager->getProfile(profileName);
        QCOMPARE(stored.desc, QStringLiteral("<b>Yagi</b> & more"));
        QCOMPARE(stored.azimuth_offset, value);
        QCOMPARE(stored.azimuth_beamwidth, value < 0 ? 0.0 : 45.5);
        // After each add the form resets: offset 0 and beam width "Unspecified".
        QCOMPARE(offset->value(), 0.0);
        QCOMPARE(beam->text(), QStringLiteral("Unspecified"));
    }
    // Beyond the range the spin box stops at its end.
    offset->setValue(-180.05);
    // Values beyond either end stop at the bound.
    QCOMPARE(offset->value(), -180.0);
    offset->setValue(180.05);
    QCOMPARE(offset->value(), 180.0);

    QVERIFY(StationPage::selectIn(list, QStringLiteral("Ant 179.9")));
    emit list->doubleClicked(list->selectionModel()->selectedRows().first());
    QCOMPARE(name->text(), QStringLiteral("Ant 179.9"));
    QCOMPARE(desc->toPlainText(), QStringLiteral("<b>Yagi</b> & more"));
    QCOMPARE(beam->value(), 45.5);
    QCOMPARE(offset->value(), 179.9);
    QCOMPARE(add->text(), QStringLiteral("Modify"));
    // Modify changes the offset in place; the count of profiles stays at the five added.
    offset->setValue(-90.0);
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(add->text(), QStringLiteral("Add"));
    QCOMPARE(manager->getProfile(QStringLiteral("Ant 179.9")).azimuth_offset, -90.0);
    QCOMPARE(manager->profileNameList().size(), offsets.size());

    dialog.save();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // After save the table holds exactly the five profiles.
    QCOMPARE(tableNames(QStringLiteral("ant_profiles")).size(), offsets.size());
}

// The station page with a loaded profile, kept in the screenshot folder.
void TestSettingsStationPages::stationPagePicture()
{
    StationProfile home = storedStation(QStringLiteral("Home"), QStringLiteral("OK1ABC"));
    home.qth_name = QStringLiteral("Praha");
    home.operator_name = QStringLiteral("Jan");
    home.sota = QStringLiteral("OK/KR-001");
    StationProfilesManager::instance()->addProfile(home.profile_name, home);

    StationPage page;
    page.dialog.resize(900, 700);
    page.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.dialog));
    // Loaded after the window is exposed, so the grab below shows the filled form.
    page.load(QStringLiteral("Home"));

    auto *tab = child<QWidget>(page.dialog, "stationTab");
    QTRY_VERIFY(tab->isVisible());
    Screenshot shot(QStringLiteral("settings-station-loaded.png"), Screenshot::Keep::Always);
    const QImage image = page.dialog.grab().toImage();
    QVERIFY(shot.save(image));

    QCOMPARE(page.callsign->text(), QStringLiteral("OK1ABC"));
    QCOMPARE(page.countryName(), QStringLiteral("Czech Republic"));
    for (QWidget *widget : {static_cast<QWidget *>(page.list), static_cast<QWidget *>(page.callsign),
                            static_cast<QWidget *>(page.country), static_cast<QWidget *>(page.add)}) {
        QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
        const QRect area(widget->mapTo(&page.dialog, QPoint(0, 0)), widget->size());
        const QImage part = image.copy(area);
        // Samples every second pixel in each direction. At least three distinct colours means the
        // widget painted more than one flat fill.
        QSet<QRgb> colours;
        for (int y = 0; y < part.height(); y += 2)
            for (int x = 0; x < part.width(); x += 2)
                colours.insert(part.pixel(x, y));
        QVERIFY2(colours.size() >= 3, qPrintable(widget->objectName() + QStringLiteral(" not drawn")));
    }
}

QTEST_MAIN(TestSettingsStationPages)
#include "tst_settingsstationpages.moc"
