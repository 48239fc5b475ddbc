// The logbook panel's search line and filter boxes over a migrated database: the SQL filter
// they compose, the contacts it selects (values with apostrophes included), what the boxes
// save and restore, the award tables' country and band, the club and user filters.

#include <memory>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/qsofiltermanager.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/qtableqsoview.h"
#include "ui/component/smartsearchbox.h"
#include "ui/logbookwidget.h"

namespace {

using LM = LogbookModel;
using ModelTest::exec;
using Ids = QList<qlonglong>;

// Six contacts, id 6 the newest. Ids 4 and 5 carry apostrophes in callsign, band, mode and SIG.
bool fillContacts()
{
    // The band 2'm, the mode O'MODE and the three country names are written first, so the boxes
    // can offer them and the country box can map a name to its id (Czech Republic 503, Fed. Rep.
    // of Germany 230, United States 291). INSERT OR REPLACE lets init run this before every test
    // without duplicate-key failures. The doubled apostrophe is SQL quoting, so the stored band is
    // 2'm. The && chain stops at the first statement that fails and returns false.
    return exec(QStringLiteral("DELETE FROM contacts"))
           && exec(QStringLiteral("DELETE FROM membership"))
           && exec(QStringLiteral("INSERT OR REPLACE INTO bands (name, start_freq, end_freq, enabled) "
                                  "VALUES ('2''m', 1000.0, 1000.5, 1)"))
           && exec(QStringLiteral("INSERT OR REPLACE INTO modes (name, rprt, dxcc, enabled) "
                                  "VALUES ('O''MODE', '59', 'PHONE', 1)"))
           && exec(QStringLiteral(
                  "INSERT OR REPLACE INTO dxcc_entities_clublog (id, name, deleted) VALUES "
                  "(503, 'Czech Republic', 0), (230, 'Fed. Rep. of Germany', 0), (291, 'United States', 0)"))
           && exec(QStringLiteral(
                  "INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc, gridsquare, pota_ref,"
                  " sota_ref, wwff_ref, iota, sig_intl, qsl_rcvd) VALUES "
                  "(1, '2024-01-01T10:00:00.000Z', 'OK1ABC', '20m', 'CW', 503, 'JN79', 'OK-0001', NULL, NULL, NULL, NULL, 'Y'),"
                  "(2, '2024-01-01T10:01:00.000Z', 'DL1XYZ', '40m', 'SSB', 230, 'JO62', NULL, 'DL/AM-001', NULL, NULL, NULL, 'N'),"
                  "(3, '2024-01-01T10:02:00.000Z', 'AB1CD', '20m', 'SSB', 291, 'FN42', NULL, NULL, 'KFF-0001', 'NA-046', NULL, 'N'),"
                  "(4, '2024-01-01T10:03:00.000Z', 'O''AB1', '40m', 'CW', 291, 'JN89', NULL, NULL, NULL, NULL, NULL, 'Y'),"
                  "(5, '2024-01-01T10:04:00.000Z', 'W1AW', '2''m', 'O''MODE', 291, 'FN31', NULL, NULL, NULL, NULL, 'BOB''S', 'N'),"
                  "(6, '2024-01-01T10:05:00.000Z', 'OK2AB1', '20m', 'CW', 503, 'JN69', NULL, NULL, NULL, 'EU-001', 'WAB', 'N')"));
}

// Puts every saved logbook choice back to its default: search type 1 (callsign), empty band, mode,
// country, club and user filters, and no enabled member lists. Without this, a choice saved by one
// test would be restored into the next test's new panel. A failing QVERIFY returns only from this
// helper, but the failure is still recorded for the running test.
void resetSettings()
{
    QVERIFY(LogParam::setLogbookSearchType(1));
    QVERIFY(LogParam::setLogbookBandFilter(QString()));
    QVERIFY(LogParam::setLogbookModeFilter(QString()));
    QVERIFY(LogParam::setLogbookCountryFilter(QString()));
    QVERIFY(LogParam::setLogbookClubFilter(QString()));
    QVERIFY(LogParam::setLogbookUserFilter(QString()));
    QVERIFY(LogParam::setEnabledMemberlists({}));
}

// Builds a named user filter from the given rules and stores it through the filter manager. It
// returns whether the manager reports the filter as stored, so that callers can check it with
// QVERIFY.
bool saveFilter(const QString &name, const QList<QSOFilterRule> &rules)
{
    QSOFilter filter;
    filter.filterName = name;
    filter.rules = rules;
    return QSOFilterManager::instance()->save(filter).stored;
}

} // namespace

// Every test builds a fresh LogbookWidget over the one database made in initTestCase. init refills
// contacts and resets the settings, and cleanup destroys the panel, so no panel outlives its test.
class TestLogbookFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void composedFilter_data();
    void composedFilter();
    void searchFindsTheTextTyped_data();
    void searchFindsTheTextTyped();
    void sameCallsignFiltersOnce();
    void callsignTypeShowsFormCallsign();
    void searchTypeMenuAndSettings();
    void searchTypeRestored_data();
    void searchTypeRestored();
    void boxesWriteTheirKeys_data();
    void boxesWriteTheirKeys();
    void savedBandGoneRestoresAllBands();
    void countryBandFromAwardsAndRestore();
    void clubFilterThroughMembership();
    void userFilterSelectsAndRefreshes();
    void unreadableUserFilterShowsNothing();
    void filterSelectedCallsign();
    void screenshotShowsSearchAndBoxes();

private:
    // Creates, sizes and shows the panel, then waits until its window is exposed.
    void makePanel();
    template<typename T>
    T *child(const char *name) const
    {
        // Looks up a descendant of the panel by object name. The callers use the pointer
        // unchecked, so every name they pass must exist in the panel.
        return m_panel->findChild<T *>(QString::fromLatin1(name));
    }
    SmartSearchBox *box(const char *name) const { return child<SmartSearchBox>(name); }
    QLineEdit *searchLine() const { return child<QLineEdit>("searchTextFilter"); }
    LogbookModel *model() const
    {
        // Returns the model behind the contact table, cast to LogbookModel. The cast gives null if
        // the table shows another kind of model.
        return qobject_cast<LogbookModel *>(child<QTableQSOView>("contactTable")->model());
    }
    Ids shownIds() const;

    // Created once for the whole run, so that each test works on the same migrated schema.
    std::unique_ptr<TestDatabase> m_db;
    // Reset in cleanup, and also in the middle of a test to build a second panel from the saved
    // settings.
    std::unique_ptr<LogbookWidget> m_panel;
};

void TestLogbookFilter::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogbookFilter::init()
{
    // The settings are reset before the contacts are refilled. Emptying qso_filters afterwards
    // drops the user filters saved by earlier tests, so the user box starts with none.
    resetSettings();
    QVERIFY(fillContacts());
    QVERIFY(exec(QStringLiteral("DELETE FROM qso_filters")));
}

void TestLogbookFilter::cleanup()
{
    // Destroying the panel here means the next test's makePanel starts from the saved settings
    // only.
    m_panel.reset();
}

void TestLogbookFilter::makePanel()
{
    m_panel = std::make_unique<LogbookWidget>();
    // At 1100x400 the boxes are laid out above the table; the screenshot test checks their widths
    // and positions.
    m_panel->resize(1100, 400);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

Ids TestLogbookFilter::shownIds() const
{
    Ids ids;
    // Reads the id column with EditRole for every row the model holds.
    for (int row = 0; row < model()->rowCount(); ++row)
        ids << model()->index(row, LM::COLUMN_ID).data(Qt::EditRole).toLongLong();
    // Sorting makes the result independent of the order in which the table shows its rows.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each row names the search-type action to trigger, the text typed into the search line, the
// callsigns passed to filterCallsign in order, the band and mode box texts, the expected SQL
// filter and the ids it must select. Typed text is upper-cased: for example, jn becomes '%JN%'.
void TestLogbookFilter::composedFilter_data()
{
    QTest::addColumn<QString>("searchAction");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QStringList>("formCalls");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("filter");   // null: not compared
    QTest::addColumn<Ids>("ids");

    const QString callsign = QStringLiteral("actionSearchCallsign");
    const QStringList none;
    QTest::newRow("nothing chosen") << callsign << "" << none << "" << "" << "" << Ids{1, 2, 3, 4, 5, 6};
    // JN matches ids 1, 4 and 6, but id 4 is on 40m, so 20m leaves 1 and 6.
    QTest::newRow("gridsquare jn on 20m") << "actionSearchGrid" << "jn" << none << "20m" << ""
                                          << "gridsquare LIKE '%JN%' ESCAPE '\\' AND band = '20m'" << Ids{1, 6};
    QTest::newRow("callsign type, form ab1") << callsign << "" << QStringList{"ab1"} << "" << ""
                                             << "callsign LIKE '%AB1%' ESCAPE '\\'" << Ids{3, 4, 6};
    // Under the POTA type, the callsign from the form still filters callsign and not pota_ref. It
    // matches AB1CD, O'AB1 and OK2AB1.
    QTest::newRow("POTA type, form ab1") << "actionSearchPOTA" << "" << QStringList{"ab1"} << "" << ""
                                         << "callsign LIKE '%AB1%' ESCAPE '\\'" << Ids{3, 4, 6};
    // A later empty callsign from the form replaces the earlier one, so the filter ends up empty.
    QTest::newRow("form ab1 then empty") << "actionSearchGrid" << "" << QStringList{"ab1", ""} << "" << "" << ""
                                         << Ids{1, 2, 3, 4, 5, 6};
    QTest::newRow("form call and grid search")
        << "actionSearchGrid" << "jn" << QStringList{"ok"} << "" << ""
        << "callsign LIKE '%OK%' ESCAPE '\\' AND gridsquare LIKE '%JN%' ESCAPE '\\'" << Ids{1, 6};
    QTest::newRow("POTA") << "actionSearchPOTA" << "ok-0" << none << "" << ""
                          << "pota_ref LIKE '%OK-0%' ESCAPE '\\'" << Ids{1};
    QTest::newRow("SOTA") << "actionSearchSOTA" << "dl/am" << none << "" << ""
                          << "sota_ref LIKE '%DL/AM%' ESCAPE '\\'" << Ids{2};
    QTest::newRow("WWFF") << "actionSearchWWFF" << "kff" << none << "" << ""
                          << "wwff_ref LIKE '%KFF%' ESCAPE '\\'" << Ids{3};
    QTest::newRow("IOTA") << "actionSearchIOTA" << "eu" << none << "" << "" << "iota LIKE '%EU%' ESCAPE '\\'" << Ids{6};
    QTest::newRow("SIG") << "actionSearchSIG" << "wab" << none << "" << ""
                         << "sig_intl LIKE '%WAB%' ESCAPE '\\'" << Ids{6};
    QTest::newRow("mode box") << callsign << "" << none << "" << "CW" << "mode = 'CW'" << Ids{1, 4, 6};
    QTest::newRow("band and mode") << callsign << "ok" << none << "20m" << "CW"
                                   << "callsign LIKE '%OK%' ESCAPE '\\' AND band = '20m' AND mode = 'CW'" << Ids{1, 6};
    // The underscore is escaped as \_. As a wildcard, O_A would match the O'A in id 4; escaped, it
    // matches no callsign.
    QTest::newRow("underscore is no wildcard") << callsign << "o_a" << none << "" << ""
                                               << "callsign LIKE '%O\\_A%' ESCAPE '\\'" << Ids{};
    QTest::newRow("apostrophe in search") << callsign << "o'a" << none << "" << ""
                                          << "callsign LIKE '%O''A%' ESCAPE '\\'" << Ids{4};
    // A null filter skips the SQL comparison; only the selected id 5, whose SIG is BOB'S, is
    // checked.
    QTest::newRow("apostrophe in SIG") << "actionSearchSIG" << "bob's" << none << "" << "" << QString() << Ids{5};
    QTest::newRow("apostrophe from form") << "actionSearchGrid" << "" << QStringList{"o'ab1"} << "" << ""
                                          << "callsign LIKE '%O''AB1%' ESCAPE '\\'" << Ids{4};
    QTest::newRow("apostrophe in band") << callsign << "" << none << "2'm" << "" << "band = '2''m'" << Ids{5};
    QTest::newRow("apostrophe in mode") << callsign << "" << none << "" << "O'MODE" << "mode = 'O''MODE'" << Ids{5};
    // A lone apostrophe must still give valid SQL. It selects only O'AB1.
    QTest::newRow("lone apostrophe") << callsign << "'" << none << "" << "" << QString() << Ids{4};
}

void TestLogbookFilter::composedFilter()
{
    QFETCH(QString, searchAction);
    QFETCH(QString, searchText);
    QFETCH(QStringList, formCalls);
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(QString, filter);
    QFETCH(Ids, ids);

    makePanel();
    // The search type is triggered before the text is typed, and the boxes are set last. This
    // order mirrors the sequence of steps the expected filters were written for.
    child<QAction>(searchAction.toLatin1().constData())->trigger();
    searchLine()->setText(searchText);
    for (const QString &call : formCalls)
        m_panel->filterCallsign(call);
    if (!band.isEmpty())
        box("bandSelectFilter")->setCurrentText(band);
    if (!mode.isEmpty())
        box("modeSelectFilter")->setCurrentText(mode);

    // Checking the model error first keeps a malformed filter from passing as an empty selection.
    QVERIFY2(!model()->lastError().isValid(), qPrintable(model()->lastError().text()));
    if (!filter.isNull())
        QCOMPARE(model()->filter(), filter);
    QCOMPARE(shownIds(), ids);
    // The count label must equal the number of selected contacts.
    QCOMPARE(child<QLabel>("filteredQSOsLabel")->text(), QStringLiteral("Count: %1").arg(ids.size()));
}

// These rows check that %, _ and the backslash are matched literally and are never treated as LIKE
// wildcards or escapes.
void TestLogbookFilter::searchFindsTheTextTyped_data()
{
    QTest::addColumn<QString>("searchAction");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<Ids>("ids");

    // Ids 11 to 17 carry these SIG texts; ids 1 to 6 none with these characters.
    const QString sig = QStringLiteral("actionSearchSIG");
    QTest::newRow("%") << sig << "%" << Ids{11, 15};
    // Id 11 holds 50% OFF with a space. If % acted as a wildcard, 50%off would match it.
    QTest::newRow("% between letters") << sig << "50%off" << Ids{};
    QTest::newRow("_") << sig << "_" << Ids{12};
    // If _ were a wildcard, a_b would match AXB (id 13) as well.
    QTest::newRow("a_b, not axb") << sig << "a_b" << Ids{12};
    // A typed backslash matches C\D (id 14) and X\% (id 15).
    QTest::newRow("backslash") << sig << "\\" << Ids{14, 15};
    QTest::newRow("backslash and %") << sig << "\\%" << Ids{15};
    QTest::newRow("apostrophe") << sig << "o'n" << Ids{16};
    QTest::newRow("double quote") << sig << "\"hi\"" << Ids{17};
    QTest::newRow("plain text") << sig << "off" << Ids{11};
    // No callsign holds _ or %, so each of these must select nothing. As wildcards, they would
    // have matched every OK1 contact.
    QTest::newRow("callsign _") << "actionSearchCallsign" << "_" << Ids{};
    QTest::newRow("callsign %") << "actionSearchCallsign" << "%" << Ids{};
    QTest::newRow("callsign o%1") << "actionSearchCallsign" << "o%1" << Ids{};
}

void TestLogbookFilter::searchFindsTheTextTyped()
{
    QFETCH(QString, searchAction);
    QFETCH(QString, searchText);
    QFETCH(Ids, ids);

    // SQLite does not treat a backslash inside a string literal as an escape, so ids 14 and 15
    // store a single backslash. The next init deletes these extra rows again.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, start_time, callsign, band, mode, sig_intl) VALUES "
        "(11, '2024-01-02T10:00:00.000Z', 'OK1AA', '20m', 'CW', '50% OFF'),"
        "(12, '2024-01-02T10:01:00.000Z', 'OK1AB', '20m', 'CW', 'A_B'),"
        "(13, '2024-01-02T10:02:00.000Z', 'OK1AC', '20m', 'CW', 'AXB'),"
        "(14, '2024-01-02T10:03:00.000Z', 'OK1AD', '20m', 'CW', 'C\\D'),"
        "(15, '2024-01-02T10:04:00.000Z', 'OK1AE', '20m', 'CW', 'X\\%'),"
        "(16, '2024-01-02T10:05:00.000Z', 'OK1AF', '20m', 'CW', 'O''NEIL'),"
        "(17, '2024-01-02T10:06:00.000Z', 'OK1AG', '20m', 'CW', 'SAY \"HI\"')")));
    makePanel();
    child<QAction>(searchAction.toLatin1().constData())->trigger();
    searchLine()->setText(searchText);

    QVERIFY2(!model()->lastError().isValid(), qPrintable(model()->lastError().text()));
    QCOMPARE(shownIds(), ids);
}

void TestLogbookFilter::sameCallsignFiltersOnce()
{
    makePanel();
    child<QAction>("actionSearchGrid")->trigger();
    // The spy is made after the panel is built, so resets made during construction are not
    // counted. Each modelReset stands for one selection.
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    searchLine()->setText(QStringLiteral("j"));
    // One selection per change, not one in setFilter and another after it.
    const int oneFilter = resets.count();
    QCOMPARE(oneFilter, 1);
    // This clear runs before the spy is emptied, so the reset it causes is not counted.
    searchLine()->clear();

    resets.clear();
    m_panel->filterCallsign(QStringLiteral("ok"));
    // A callsign from the form costs exactly as many selections as one typed change.
    QCOMPARE(resets.count(), oneFilter);
    m_panel->filterCallsign(QStringLiteral("ok"));
    // Passing the same callsign again causes no new selection.
    QCOMPARE(resets.count(), oneFilter);
    QCOMPARE(shownIds(), (Ids{1, 6}));
    m_panel->filterCallsign(QString());
    // Clearing the form's callsign adds one selection and leaves the filter empty.
    QCOMPARE(resets.count(), 2 * oneFilter);
    QCOMPARE(model()->filter(), QString());
}

// Under the callsign type, the form's callsign is written into the search line. This must not
// cause a second selection through the line's own change.
void TestLogbookFilter::callsignTypeShowsFormCallsign()
{
    makePanel();
    QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
    searchLine()->setText(QStringLiteral("j"));
    const int oneFilter = resets.count();
    searchLine()->clear();

    resets.clear();
    m_panel->filterCallsign(QStringLiteral("ab1"));
    QCOMPARE(searchLine()->text(), QStringLiteral("ab1"));
    QCOMPARE(resets.count(), oneFilter);
    QCOMPARE(model()->filter(), QStringLiteral("callsign LIKE '%AB1%' ESCAPE '\\'"));

    // Another type empties the line; the form's callsign still filters.
    child<QAction>("actionSearchGrid")->trigger();
    QCOMPARE(searchLine()->text(), QString());
    // Switching the type also changes the placeholder to the new type's name.
    QCOMPARE(searchLine()->placeholderText(), QStringLiteral("Gridsquare"));
    QCOMPARE(model()->filter(), QStringLiteral("callsign LIKE '%AB1%' ESCAPE '\\'"));

    // Back to callsign: the line shows the form's callsign again.
    child<QAction>("actionSearchCallsign")->trigger();
    QCOMPARE(searchLine()->text(), QStringLiteral("ab1"));
    QCOMPARE(searchLine()->placeholderText(), QStringLiteral("Callsign"));
    QCOMPARE(shownIds(), (Ids{3, 4, 6}));
}

// The menu entries and the stored numbers follow the same order, from 1 for Callsign to 7 for SIG.
void TestLogbookFilter::searchTypeMenuAndSettings()
{
    makePanel();
    auto *menu = child<QPushButton>("searchTypeButton")->menu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"Callsign", "Gridsquare", "POTA", "SOTA", "WWFF", "IOTA", "SIG"}));

    // Only the menu writes the type; a restore does not.
    child<QAction>("actionSearchSIG")->trigger();
    QCOMPARE(LogParam::getLogbookSearchType(0), 7);
    child<QAction>("actionSearchIOTA")->trigger();
    QCOMPARE(LogParam::getLogbookSearchType(0), 6);
    QVERIFY(child<QAction>("actionSearchIOTA")->isChecked());
    QVERIFY(!child<QAction>("actionSearchSIG")->isChecked());
    // The stored type is changed directly here. restoreFilters must check SOTA from it and leave
    // the stored value at 4.
    QVERIFY(LogParam::setLogbookSearchType(4));
    m_panel->restoreFilters();
    QVERIFY(child<QAction>("actionSearchSOTA")->isChecked());
    QCOMPARE(LogParam::getLogbookSearchType(0), 4);
    // A type picked twice stays checked.
    child<QAction>("actionSearchSOTA")->trigger();
    QVERIFY(child<QAction>("actionSearchSOTA")->isChecked());
}

// The stored numbers 1 to 7 each map to one action and one placeholder. For the unknown 9, no
// action is checked, the placeholder is empty and 9 stays stored.
void TestLogbookFilter::searchTypeRestored_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("1 callsign") << 1 << "actionSearchCallsign" << "Callsign";
    QTest::newRow("2 gridsquare") << 2 << "actionSearchGrid" << "Gridsquare";
    QTest::newRow("3 POTA") << 3 << "actionSearchPOTA" << "POTA";
    QTest::newRow("4 SOTA") << 4 << "actionSearchSOTA" << "SOTA";
    QTest::newRow("5 WWFF") << 5 << "actionSearchWWFF" << "WWFF";
    QTest::newRow("6 IOTA") << 6 << "actionSearchIOTA" << "IOTA";
    QTest::newRow("7 SIG") << 7 << "actionSearchSIG" << "SIG";
    QTest::newRow("unknown 9") << 9 << "" << "";
}

void TestLogbookFilter::searchTypeRestored()
{
    QFETCH(int, saved);
    QFETCH(QString, action);
    QFETCH(QString, placeholder);

    QVERIFY(LogParam::setLogbookSearchType(saved));
    makePanel();
    QStringList checked;
    // Every checked action is collected, so the check fails if more than one action is checked at
    // once.
    for (const char *name : {"actionSearchCallsign", "actionSearchGrid", "actionSearchPOTA", "actionSearchSOTA",
                             "actionSearchWWFF", "actionSearchIOTA", "actionSearchSIG"}) {
        if (child<QAction>(name)->isChecked())
            checked << QString::fromLatin1(name);
    }
    QCOMPARE(checked, action.isEmpty() ? QStringList() : QStringList{action});
    QCOMPARE(searchLine()->placeholderText(), placeholder);
    QCOMPARE(LogParam::getLogbookSearchType(0), saved);
}

// Band and mode are stored as their text and filter on that text. The country is stored by name
// but filters on its dxcc id, which is quoted as a string.
void TestLogbookFilter::boxesWriteTheirKeys_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");

    QTest::newRow("band") << "bandSelectFilter" << "40m" << "band = '40m'";
    QTest::newRow("mode") << "modeSelectFilter" << "SSB" << "mode = 'SSB'";
    QTest::newRow("country") << "countrySelectFilter" << "Fed. Rep. of Germany" << "dxcc = '230'";
}

void TestLogbookFilter::boxesWriteTheirKeys()
{
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QString, filter);

    // Maps each box to the getter of the setting it writes, so the same checks cover all three
    // boxes.
    const QMap<QString, std::function<QString()>> setting{
        {"bandSelectFilter", &LogParam::getLogbookBandFilter},
        {"modeSelectFilter", &LogParam::getLogbookModeFilter},
        {"countrySelectFilter", &LogParam::getLogbookCountryFilter}};

    makePanel();
    SmartSearchBox *chooser = box(boxName.toLatin1().constData());
    chooser->setCurrentText(text);
    // Choosing an entry saves its text straight away.
    QCOMPARE(setting[boxName](), text);
    QCOMPARE(model()->filter(), filter);

    // A new panel brings the choice back without writing or filtering twice.
    m_panel.reset();
    makePanel();
    QCOMPARE(box(boxName.toLatin1().constData())->currentText(), text);
    QCOMPARE(model()->filter(), filter);

    // Row 0 is saved as its text and filters nothing.
    box(boxName.toLatin1().constData())->setCurrentText(QString());
    // Row 0 saves its own text, such as All Bands, rather than an empty value.
    QVERIFY(setting[boxName]().startsWith(QStringLiteral("All ")));
    QCOMPARE(model()->filter(), QString());
}

// 11m is not among the bands the box offers. The box falls back to row 0 and filters nothing, but
// the stored 11m is not overwritten.
void TestLogbookFilter::savedBandGoneRestoresAllBands()
{
    QVERIFY(LogParam::setLogbookBandFilter(QStringLiteral("11m")));
    makePanel();
    QCOMPARE(box("bandSelectFilter")->currentIndex(), 0);
    QCOMPARE(box("bandSelectFilter")->currentText(), QStringLiteral("All Bands"));
    QCOMPARE(model()->filter(), QString());
    QCOMPARE(LogParam::getLogbookBandFilter(), QStringLiteral("11m"));
    QCOMPARE(shownIds().size(), 6);
}

void TestLogbookFilter::countryBandFromAwardsAndRestore()
{
    QVERIFY(saveFilter(QStringLiteral("CW only"), {{LM::COLUMN_MODE, 0, QStringLiteral("CW")}}));
    // The saved table layout is emptied before the panel is built.
    QVERIFY(LogParam::setLogbookMainTableState(QByteArray()));
    makePanel();
    child<QAction>("actionSearchGrid")->trigger();
    box("modeSelectFilter")->setCurrentText(QStringLiteral("CW"));
    box("userSelectFilter")->setCurrentText(QStringLiteral("CW only"));
    box("bandSelectFilter")->setCurrentText(QStringLiteral("40m"));
    m_panel->filterCallsign(QStringLiteral("ok"));
    searchLine()->setText(QStringLiteral("jn"));
    // Mode CW, band 40m, a callsign holding OK and a grid holding JN select none of the six
    // contacts.
    QCOMPARE(shownIds(), (Ids{}));

    // The award call resets the mode, user and club boxes to row 0, sets the country and band, and
    // keeps the search text and the form's callsign. It appends the condition in parentheses. Only
    // id 1 is Czech, 20m, OK, JN and has qsl_rcvd Y; id 6 has N.
    m_panel->filterCountryBand(QStringLiteral("Czech Republic"), QStringLiteral("20m"), QStringLiteral("qsl_rcvd = 'Y'"));
    QCOMPARE(box("modeSelectFilter")->currentIndex(), 0);
    QCOMPARE(box("userSelectFilter")->currentIndex(), 0);
    QCOMPARE(box("clubSelectFilter")->currentIndex(), 0);
    QCOMPARE(box("countrySelectFilter")->currentText(), QStringLiteral("Czech Republic"));
    QCOMPARE(box("bandSelectFilter")->currentText(), QStringLiteral("20m"));
    QCOMPARE(searchLine()->text(), QStringLiteral("jn"));
    QCOMPARE(model()->filter(), QStringLiteral("callsign LIKE '%OK%' ESCAPE '\\' AND gridsquare LIKE '%JN%' ESCAPE '\\' "
                                               "AND band = '20m' AND dxcc = '503' AND ( qsl_rcvd = 'Y')"));
    QCOMPARE(shownIds(), (Ids{1}));
    // Nothing was saved.
    QCOMPARE(LogParam::getLogbookModeFilter(), QStringLiteral("CW"));
    QCOMPARE(LogParam::getLogbookBandFilter(), QStringLiteral("40m"));
    QCOMPARE(LogParam::getLogbookUserFilter(), QStringLiteral("CW only"));
    // The country box shows Czech Republic, yet the stored country stays empty.
    QCOMPARE(LogParam::getLogbookCountryFilter(), QString());

    // The boxes still work with the condition in force.
    box("modeSelectFilter")->setCurrentText(QStringLiteral("SSB"));
    // Id 1 is CW, so adding SSB on top of the award condition selects nothing.
    QCOMPARE(shownIds(), (Ids{}));
    QVERIFY(model()->filter().endsWith(QStringLiteral("AND ( qsl_rcvd = 'Y')")));
    // The stored mode is set to CW before the restore, whatever the SSB choice wrote.
    QVERIFY(LogParam::setLogbookModeFilter(QStringLiteral("CW")));

    // restoreFilters brings the boxes back from the settings, puts the country back to row 0,
    // empties the search line and drops the award condition.
    m_panel->restoreFilters();
    QCOMPARE(box("modeSelectFilter")->currentText(), QStringLiteral("CW"));
    QCOMPARE(box("userSelectFilter")->currentText(), QStringLiteral("CW only"));
    QCOMPARE(box("bandSelectFilter")->currentText(), QStringLiteral("40m"));
    QCOMPARE(box("countrySelectFilter")->currentIndex(), 0);
    QCOMPARE(searchLine()->text(), QString());
    QVERIFY(!model()->filter().contains(QStringLiteral("qsl_rcvd")));
    QCOMPARE(shownIds(), (Ids{}));   // CW on 40m with a callsign holding OK: none
    // The form's callsign survives the restore. Once it is cleared, CW on 40m leaves only O'AB1,
    // id 4.
    m_panel->filterCallsign(QString());
    QCOMPARE(shownIds(), (Ids{4}));
}

void TestLogbookFilter::clubFilterThroughMembership()
{
    // The club id holds an apostrophe. OK1ABC (id 1) and W1AW (id 5) belong to club's, and DL1XYZ
    // belongs to other.
    QVERIFY(exec(QStringLiteral("INSERT INTO membership (callsign, member_id, clubid) VALUES "
                                "('OK1ABC', '1', 'club''s'), ('W1AW', '2', 'club''s'), ('DL1XYZ', '3', 'other')")));
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("club's"), QStringLiteral("other")}));
    makePanel();
    box("clubSelectFilter")->setCurrentText(QStringLiteral("club's"));
    QCOMPARE(LogParam::getLogbookClubFilter(), QStringLiteral("club's"));
    // The club filter goes through contact_clubs_view by clubid, with the apostrophe doubled in
    // the SQL.
    QCOMPARE(model()->filter(),
             QStringLiteral("id in (SELECT contactid FROM contact_clubs_view WHERE clubid = 'club''s')"));
    QCOMPARE(shownIds(), (Ids{1, 5}));

    // A list switched off is gone after the settings change: back to all clubs, not refiltered.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("other")}));
    // After reloadSetting, the box no longer lists club's and shows row 0, while the stored club
    // stays club's.
    m_panel->reloadSetting();
    QCOMPARE(box("clubSelectFilter")->currentIndex(), 0);
    QCOMPARE(box("clubSelectFilter")->currentText(), QStringLiteral("All Clubs"));
    QCOMPARE(LogParam::getLogbookClubFilter(), QStringLiteral("club's"));
    m_panel->restoreFilters();
    // With club's no longer offered, the restore applies no club filter, and all six contacts are
    // shown.
    QCOMPARE(shownIds().size(), 6);
    // The box is given OTHER while the enabled list is named other. DL1XYZ, id 2, is that list's
    // only member.
    box("clubSelectFilter")->setCurrentText(QStringLiteral("OTHER"));
    QCOMPARE(shownIds(), (Ids{2}));
}

void TestLogbookFilter::userFilterSelectsAndRefreshes()
{
    // The rule compares SIG with BOB'S, which only id 5 carries.
    QVERIFY(saveFilter(QStringLiteral("Bob's"), {{LM::COLUMN_SIG_INTL, 0, QStringLiteral("BOB'S")}}));
    makePanel();
    m_panel->setUserFilter(QStringLiteral("Bob's"));
    QCOMPARE(LogParam::getLogbookUserFilter(), QStringLiteral("Bob's"));
    QCOMPARE(shownIds(), (Ids{5}));

    // A filter made while the panel is open appears after refreshUserFilter.
    QVERIFY(saveFilter(QStringLiteral("Twenty"), {{LM::COLUMN_BAND, 0, QStringLiteral("20m")}}));
    // The box learns of a filter saved after the panel was built only through refreshUserFilter.
    m_panel->refreshUserFilter();
    m_panel->setUserFilter(QStringLiteral("Twenty"));
    QCOMPARE(shownIds(), (Ids{1, 3, 6}));

    // The chosen filter deleted: the box falls back to row 0 and saves that.
    QVERIFY(QSOFilterManager::instance()->remove(QStringLiteral("Twenty")).stored);
    m_panel->refreshUserFilter();
    QCOMPARE(box("userSelectFilter")->currentIndex(), 0);
    // Falling back to row 0 also saves row 0's text, No User Filter.
    QCOMPARE(LogParam::getLogbookUserFilter(), QStringLiteral("No User Filter"));
    QCOMPARE(shownIds().size(), 6);
}

void TestLogbookFilter::unreadableUserFilterShowsNothing()
{
    QVERIFY(saveFilter(QStringLiteral("CW only"), {{LM::COLUMN_MODE, 0, QStringLiteral("CW")}}));
    makePanel();
    m_panel->setUserFilter(QStringLiteral("CW only"));
    QCOMPARE(shownIds(), (Ids{1, 4, 6}));

    // Renaming the rules table makes reading the chosen filter fail. The scope guard renames it
    // back even when a later check fails, so later tests can still read filters.
    QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    const auto restore = qScopeGuard(
        [] { exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators")); });
    // The expected warning is declared so it does not fail the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot (prepare|read)")));
    m_panel->refreshUserFilter();
    QVERIFY2(!model()->lastError().isValid(), qPrintable(model()->lastError().text()));
    // A filter that cannot be read becomes (1 = 0), which selects no rows without raising an SQL
    // error.
    QCOMPARE(model()->filter(), QStringLiteral("(1 = 0)"));
    QCOMPARE(shownIds(), (Ids{}));
    QCOMPARE(child<QLabel>("filteredQSOsLabel")->text(), QStringLiteral("Count: 0"));
}

void TestLogbookFilter::filterSelectedCallsign()
{
    makePanel();
    child<QAction>("actionSearchGrid")->trigger();
    // Nothing selected: nothing happens.
    child<QAction>("actionFilter")->trigger();
    QCOMPARE(model()->filter(), QString());

    int row = 0;
    // The table's order is not fixed, so the loop looks up the row holding id 4. It relies on id 4
    // being shown.
    while (model()->index(row, LM::COLUMN_ID).data(Qt::EditRole).toLongLong() != 4)
        ++row;
    auto *table = child<QTableQSOView>("contactTable");
    table->selectRow(row);
    child<QAction>("actionFilter")->trigger();
    // The selected row's callsign O'AB1 becomes a callsign filter with its apostrophe doubled,
    // even though the search type is gridsquare.
    QCOMPARE(model()->filter(), QStringLiteral("callsign LIKE '%O''AB1%' ESCAPE '\\'"));
    QCOMPARE(shownIds(), (Ids{4}));
}

void TestLogbookFilter::screenshotShowsSearchAndBoxes()
{
    Screenshot shot(QStringLiteral("logbookfilter.png"));
    // The band is saved before the panel is built, so the band box shows 20m and the other boxes
    // show their row 0.
    QVERIFY(LogParam::setLogbookBandFilter(QStringLiteral("20m")));
    makePanel();
    const QImage image = m_panel->grab().toImage();
    QVERIFY(shot.save(image));

    QCOMPARE(searchLine()->placeholderText(), QStringLiteral("Callsign"));
    QVERIFY(searchLine()->isVisible());
    const QMap<QString, QString> rowZero{{"bandSelectFilter", "20m"},
                                         {"modeSelectFilter", "All Modes"},
                                         {"countrySelectFilter", "All Countries"},
                                         {"clubSelectFilter", "All Clubs"},
                                         {"userSelectFilter", "No User Filter"}};
    const int tableTop = child<QTableQSOView>("contactTable")->geometry().top();
    for (auto it = rowZero.cbegin(); it != rowZero.cend(); ++it) {
        SmartSearchBox *chooser = box(it.key().toLatin1().constData());
        // Each box must be visible, wider than 20 pixels and placed above the top of the table.
        QVERIFY2(chooser->isVisible() && chooser->width() > 20, qPrintable(it.key()));
        QVERIFY2(chooser->mapTo(m_panel.get(), QPoint(0, 0)).y() < tableTop, qPrintable(it.key()));
        // Each box shows its current choice as the text of its first child button.
        QCOMPARE(chooser->findChild<QPushButton *>()->text(), it.value());
    }
    // The saved 20m band alone selects ids 1, 3 and 6.
    QCOMPARE(shownIds(), (Ids{1, 3, 6}));

    // The picture is not blank: the rows and boxes paint more than one colour.
    QSet<QRgb> colours;
    // Only every seventh pixel in each direction is sampled. More than three distinct colours rule
    // out a blank or single-colour grab.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 3);
}

QTEST_MAIN(TestLogbookFilter)
#include "tst_logbookfilter.moc"
