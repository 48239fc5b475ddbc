// The activity editor and the list of activities, on a migrated database: what the editor
// shows, how fields move, the name checks, and what it stores; the list's add, edit and remove.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

#include "common/dialoganswerer.h"
#include "common/emptyband.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "ui/activityeditor.h"
#include "ui/editactivitiesdialog.h"

namespace {

// Looks up a descendant widget of type T by its object name; findChild searches all levels below
// the parent. A missing widget calls qFatal, which stops the whole run instead of failing one
// test. That way a renamed object in the form never leads to a null pointer being used further
// down.
template<typename T>
T *child(const QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Returns the strings a list view currently shows. It casts the view's model to QStringListModel,
// so it works only for views whose model is of that type. The editor's field lists and the
// activity list are used this way, and the results are compared as ordered lists.
QStringList rows(const QWidget *parent, const char *view)
{
    return qobject_cast<QStringListModel *>(child<QListView>(parent, view)->model())->stringList();
}

// The editor's field lists hold the translated column titles, not column ids, so expectations are
// built from the same translation the editor shows.
QString title(int id)
{
    return LogbookModel::getFieldNameTranslation(id);
}

// Keeps the order of the ids, so a comparison against this list also checks the order of the rows.
QStringList titles(const QList<int> &ids)
{
    QStringList list;
    for (const int id : ids)
        list << title(id);
    return list;
}

// Changes only the selection model, not the current index. The default ClearAndSelect replaces any
// earlier selection; passing Select adds the row to what is already selected, which is how several
// fields are picked at once.
void selectRow(QListView *view, int row, QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect)
{
    view->selectionModel()->select(view->model()->index(row, 0), flags);
}

// Finds a row by its shown text. If the text is missing, QVERIFY2 fails the test and returns from
// this helper only, so selectRow is not reached and the caller goes on. indexOf returns a
// qsizetype in Qt 6, hence the cast to int.
void selectTitle(QListView *view, const QString &text, QItemSelectionModel::SelectionFlags flags)
{
    const QStringList list = qobject_cast<QStringListModel *>(view->model())->stringList();
    QVERIFY2(list.contains(text), qPrintable(text));
    selectRow(view, int(list.indexOf(text)), flags);
}

// Clicks the Ok button of the dialog's standard button box, so the dialog's own accept handling
// runs just as it does for a user.
void pressOk(QDialog *dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// Removes the first activity of the list while the database refuses it: the operator is told.
void removeFirstRefused(QDialog *dialog)
{
    // The remove button acts on the view's current index, so the first row is made current rather
    // than only selected.
    auto *view = child<QListView>(dialog, "listView");
    view->setCurrentIndex(view->model()->index(0, 0));
    // The answerer is created before the click so that it is already in place when the modal
    // warning opens during the click.
    DialogAnswerer answerer;
    child<QPushButton>(dialog, "removeButton")->click();
    // QVERIFY and QCOMPARE fail the test but return from this helper only, so each caller checks
    // QTest::currentTestFailed before going on.
    QVERIFY(answerer.waitForAnswered(1));
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
}

// Copies the name list into a local before the loop, because removeProfile changes the manager's
// list. A single save then writes all the removals; a failed save fails the current test but does
// not stop the caller.
template<typename Manager>
void removeAll(Manager *manager)
{
    const QStringList names = manager->profileNameList();
    for (const QString &name : names)
        manager->removeProfile(name);
    QVERIFY(manager->save());
}

// Works on a copy of the base, so the classic layout that other checks compare against is not
// changed. The profile name is set to the key it is stored under.
void addLayout(const QString &name, const MainLayoutProfile &base = MainLayoutProfile::getClassicLayout())
{
    MainLayoutProfile layout = base;
    layout.profile_name = name;
    MainLayoutProfilesManager::instance()->addProfile(name, layout);
    QVERIFY(MainLayoutProfilesManager::instance()->save());
}

// Stores the activity under its own profile_name and writes it at once, so the database already
// holds the activity when an editor or list is opened on it.
void addActivity(const ActivityProfile &activity)
{
    ActivityProfilesManager::instance()->addProfile(activity.profile_name, activity);
    QVERIFY(ActivityProfilesManager::instance()->save());
}

// What the table holds, not what the manager keeps in memory.
std::optional<ActivityProfile> storedActivity(const QString &name)
{
    // Uses the default database connection, which the TestDatabase made in initTestCase provides.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT config FROM activity_profiles WHERE profile_name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    // A failed query and a missing row both give nullopt, so callers can assert on has_value alone
    // whether a name reached the table.
    if (!query.exec() || !query.next())
        return std::nullopt;
    // Parses the stored config column through the same constructor that builds activities from
    // JSON, so the checks see what a reload would see.
    return ActivityProfile(name, QJsonDocument::fromJson(query.value(0).toByteArray()));
}

// One main_layout_profiles row as raw column text; geometry and state are compared as strings and
// are never decoded. The -1 defaults are always overwritten when storedLayout returns a value.
struct StoredLayout
{
    QString rowA, detailColB, geometry, state, bandmaps;
    int darkMode = -1;
    int tabsExpanded = -1;
};

// Reads the layout's columns straight from the table. dark_mode and tabsexpanded are read with
// toInt, so a false tabsexpanded compares as 0 and a true one as 1.
std::optional<StoredLayout> storedLayout(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT row_A, detail_col_B, main_geometry, main_state, addlbandmaps, dark_mode, "
                                 "tabsexpanded FROM main_layout_profiles WHERE profile_name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return StoredLayout{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toString(), query.value(4).toString(), query.value(5).toInt(),
                        query.value(6).toInt()};
}

// Any SQL error stops the whole run through qFatal, because the trigger tests depend on the
// trigger actually existing or actually being gone.
void execSql(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// Builds a profile selection whose params hold CONNECT only when a value is passed. pick(name) and
// pick(name, false) therefore compare unequal, which lets the tests tell "no autoconnect setting"
// apart from "autoconnect off".
ActivityProfile::ProfileSelection pick(const QString &name, std::optional<bool> connect = std::nullopt)
{
    ActivityProfile::ProfileSelection selection{name, {}};
    if (connect)
        selection.params.insert(ActivityProfile::CONNECT, *connect);
    return selection;
}

// The propagation mode text for the SAT id as the combo lists it; choosing it is what reveals the
// satellite mode and satellite name rows.
QString satelliteMode()
{
    return Data::instance()->propagationModeIDToText(QStringLiteral("SAT"));
}

// Samples every third pixel in both directions and counts distinct colours. A 300 by 200 grab
// gives 100 times 67 samples; fewer than eight distinct colours among them, as in a blank or
// single-colour image, fails the check.
bool enoughColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 8;
}

} // namespace

// QTest runs each private slot as a test function; every slot with a _data suffix supplies the
// rows for the slot of the same name. init and cleanup run around each test function.
class TestActivityEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newActivityStartsFromClassicLayout();
    void movedFieldsKeepSelectionOrder();
    void orderButtons_data();
    void orderButtons();
    void names_data();
    void names();
    void saveStoresSelectionsAndValues();
    void saveBandmapGuide_data();
    void saveBandmapGuide();
    void windowArrangement_data();
    void windowArrangement();
    void failedSaveKeepsDialogOpen_data();
    void failedSaveKeepsDialogOpen();
    void storedActivityShown();
    void editingUnchangedRewritesSame();
    void layoutFieldRows_data();
    void layoutFieldRows();
    void satelliteRows();
    void storedSatelliteValues_data();
    void storedSatelliteValues();
    void valuesTabRowsShareTheHeight_data();
    void valuesTabRowsShareTheHeight();
    void screenshots();

    void listAddReloads();
    void listEditDoesNotReload();
    void listEditWithoutActivities();
    void listRemoveCurrent();
    void listRemoveFailureReported();
    void listRemoveFailureKeepsWhatStays_data();
    void listRemoveFailureKeepsWhatStays();

private:
    // One database for the whole run, created in initTestCase and destroyed in cleanupTestCase;
    // init and cleanup reset its contents between tests.
    std::unique_ptr<TestDatabase> m_db;
};

void TestActivityEditor::initTestCase()
{
    // Set before the database is created, so everything built afterwards sees this application
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // These three checks are preconditions: later tests choose the satellite propagation mode, the
    // last satellite mode and the first bandmap guide, and would index into empty lists without
    // them.
    QVERIFY(!satelliteMode().isEmpty());
    QVERIFY(!Data::instance()->satModesList().isEmpty());
    QVERIFY(!BandmapGuide::profiles().isEmpty());
}

void TestActivityEditor::cleanupTestCase()
{
    // Releases the database only after the last test function has run.
    m_db.reset();
}

void TestActivityEditor::init()
{
    // Every test starts from empty profile tables; each removeAll saves at once, so nothing
    // written by an earlier test remains.
    removeAll(ActivityProfilesManager::instance());
    removeAll(MainLayoutProfilesManager::instance());
    removeAll(StationProfilesManager::instance());
    removeAll(AntProfilesManager::instance());
    removeAll(RigProfilesManager::instance());
    removeAll(RotProfilesManager::instance());
    // Rotators stay without profiles: their row is hidden.
    for (const QString &name : {QStringLiteral("Home"), QStringLiteral("Portable")}) {
        StationProfile station;
        station.profile_name = name;
        StationProfilesManager::instance()->addProfile(name, station);
    }
    // Only this antenna name exists; storedActivityShown relies on a name that differs from it in
    // letter case not matching it.
    AntProfile ant;
    ant.profile_name = QStringLiteral("Dipole");
    AntProfilesManager::instance()->addProfile(ant.profile_name, ant);
    // The first rig profile added is the one saveStoresSelectionsAndValues expects once the rig
    // box is checked without choosing from the combo.
    for (const QString &name : {QStringLiteral("FT991"), QStringLiteral("IC7300")}) {
        RigProfile rig;
        rig.profile_name = name;
        RigProfilesManager::instance()->addProfile(name, rig);
    }
}

void TestActivityEditor::cleanup()
{
    // IF EXISTS makes this a no-op for tests that created no trigger. For a test that stopped
    // before dropping its own trigger, this keeps the next test able to write.
    execSql(QStringLiteral("DROP TRIGGER IF EXISTS fail_layouts"));
    execSql(QStringLiteral("DROP TRIGGER IF EXISTS fail_activities"));
}

void TestActivityEditor::newActivityStartsFromClassicLayout()
{
    // An empty name opens the editor for a new activity.
    ActivityEditor editor{QString()};
    const MainLayoutProfile classic = MainLayoutProfile::getClassicLayout();

    // A new activity shows the classic layout's rows and columns in their stored order.
    QCOMPARE(rows(&editor, "qsoRowAFieldsListView"), titles(classic.row_A));
    QCOMPARE(rows(&editor, "qsoRowBFieldsListView"), titles(classic.row_B));
    QCOMPARE(rows(&editor, "detailColAFieldsListView"), titles(classic.detail_col_A));
    QCOMPARE(rows(&editor, "detailColBFieldsListView"), titles(classic.detail_col_B));
    QCOMPARE(rows(&editor, "detailColCFieldsListView"), titles(classic.detail_col_C));

    // The available list must be sorted, and no field already placed in row A or in a detail
    // column may be offered again.
    const QStringList available = rows(&editor, "availableFieldsListView");
    QStringList sorted = available;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(available, sorted);
    for (const QList<int> *list : {&classic.row_A, &classic.detail_col_A, &classic.detail_col_B, &classic.detail_col_C})
        for (const int id : *list)
            QVERIFY2(!available.contains(title(id)), qPrintable(title(id)));
    // Later tests move the contest ID field from this list, so it must be offered here.
    QVERIFY(available.contains(title(LogbookModel::COLUMN_CONTEST_ID)));

    // Nothing is stored yet, so the layout shows as unsaved and there is no saved window
    // arrangement for the clear button to reset.
    QCOMPARE(child<QLabel>(&editor, "mainLayoutStateLabel")->text(), QStringLiteral("Unsaved"));
    QVERIFY(!child<QPushButton>(&editor, "mainLayoutClearButton")->isEnabled());
    QCOMPARE(child<QStackedWidget>(&editor, "stackedWidget")->currentIndex(), 0);
    QCOMPARE(child<QTabWidget>(&editor, "tabWidget")->currentIndex(), 0);
    QVERIFY(child<QLineEdit>(&editor, "activityNameEdit")->isEnabled());

    // The values tab of a new activity.
    QVERIFY(!child<QCheckBox>(&editor, "stationProfileCheckbox")->isHidden());
    QVERIFY(!child<QCheckBox>(&editor, "stationProfileCheckbox")->isChecked());
    QVERIFY(!child<QComboBox>(&editor, "stationProfileCombo")->isEnabled());
    // Autoconnect starts checked but stays disabled until a rig profile is chosen.
    QVERIFY(child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->isEnabled());
    // init creates no rotator profile, so the whole rotator row stays hidden.
    for (const char *name : {"rotatorProfileCheckbox", "rotatorProfileCombo", "rotatorAutoconnectCheckbox"})
        QVERIFY2(child<QWidget>(&editor, name)->isHidden(), name);
    QCOMPARE(child<QComboBox>(&editor, "bandmapGuideCombo")->currentText(), QStringLiteral("Leave unchanged"));
    // The contest and sent exchange rows stay hidden until their fields are in the layout; the
    // satellite rows stay hidden until satellite propagation is chosen.
    for (const char *name : {"contestIDCheckbox", "contestIDEdit", "stxStringCheckbox", "stxStringEdit",
                             "satModeCheckbox", "satModeCombo", "satNameCheckbox", "satNameEdit"})
        QVERIFY2(child<QWidget>(&editor, name)->isHidden(), name);
    QCOMPARE(child<QCheckBox>(&editor, "stxStringCheckbox")->text(), QStringLiteral("SentExch"));
}

void TestActivityEditor::movedFieldsKeepSelectionOrder()
{
    ActivityEditor editor{QString()};
    auto *available = child<QListView>(&editor, "availableFieldsListView");
    const QStringList before = rows(&editor, "availableFieldsListView");
    // Selecting the fields at positions 7, 2 and 4 in that order needs at least eight available
    // fields. With a list a to h, row B becomes h, c, e.
    const QStringList picked{before.at(7), before.at(2), before.at(4)};
    for (const QString &text : picked)
        selectTitle(available, text, QItemSelectionModel::Select);

    child<QPushButton>(&editor, "moveToQSORowBButton")->click();
    // The equality also requires the classic row B to start empty.
    QCOMPARE(rows(&editor, "qsoRowBFieldsListView"), picked);
    QStringList remaining = before;
    for (const QString &text : picked)
        remaining.removeOne(text);
    QCOMPARE(rows(&editor, "availableFieldsListView"), remaining);

    // Back from a row: to the end of the list, not to its sorted place.
    selectRow(child<QListView>(&editor, "qsoRowBFieldsListView"), 1);
    child<QPushButton>(&editor, "removeFromQSORowBButton")->click();
    QCOMPARE(rows(&editor, "qsoRowBFieldsListView"), (QStringList{picked.at(0), picked.at(2)}));
    // A returned field is appended after the remaining available fields, so the available list is
    // no longer sorted at this point.
    QCOMPARE(rows(&editor, "availableFieldsListView"), remaining + QStringList{picked.at(1)});

    // Nothing selected: nothing moves.
    available->clearSelection();
    child<QPushButton>(&editor, "moveToDetailColCButton")->click();
    QCOMPARE(rows(&editor, "detailColCFieldsListView"), titles(MainLayoutProfile::getClassicLayout().detail_col_C));
}

void TestActivityEditor::orderButtons_data()
{
    QTest::addColumn<int>("row");   // -1: nothing selected
    QTest::addColumn<bool>("up");
    // Each entry is an index into the row as it was before the click; {1, 0, 2, 3}, for example,
    // means the first two fields swapped places.
    QTest::addColumn<QList<int>>("order");   // positions of the classic row A afterwards

    // Moving up on the first row and down on the last row are no-ops, as is a click with no row
    // selected.
    QTest::newRow("up on the first row") << 0 << true << QList<int>{0, 1, 2, 3};
    QTest::newRow("up on the second row") << 1 << true << QList<int>{1, 0, 2, 3};
    QTest::newRow("up on the last row") << 3 << true << QList<int>{0, 1, 3, 2};
    QTest::newRow("down on the first row") << 0 << false << QList<int>{1, 0, 2, 3};
    QTest::newRow("down on the third row") << 2 << false << QList<int>{0, 1, 3, 2};
    QTest::newRow("down on the last row") << 3 << false << QList<int>{0, 1, 2, 3};
    QTest::newRow("up without selection") << -1 << true << QList<int>{0, 1, 2, 3};
    QTest::newRow("down without selection") << -1 << false << QList<int>{0, 1, 2, 3};
}

void TestActivityEditor::orderButtons()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QList<int>, order);

    ActivityEditor editor{QString()};
    const QStringList before = rows(&editor, "qsoRowAFieldsListView");
    // The order column assumes the classic row A has exactly four fields.
    QCOMPARE(before.size(), 4);
    // A row of -1 leaves the selection empty, which must make both buttons do nothing.
    if (row >= 0)
        selectRow(child<QListView>(&editor, "qsoRowAFieldsListView"), row);
    child<QPushButton>(&editor, up ? "qsoRowAUpButton" : "qsoRowADownButton")->click();

    QStringList expected;
    // Maps the expected positions onto the field titles captured before the click.
    for (const int position : order)
        expected << before.at(position);
    QCOMPARE(rows(&editor, "qsoRowAFieldsListView"), expected);
}

void TestActivityEditor::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("saved");
    // An empty title means no box may appear when Ok is pressed.
    QTest::addColumn<QString>("box");   // title of the box OK shows, if any

    // Only an exact match with an existing layout name is refused and shown in red; the check is
    // case-sensitive and does not trim spaces. An empty name is refused without a box, and its
    // placeholder says why.
    QTest::newRow("name of an existing layout") << "Contest" << true << false << "Tuvo Info";
    QTest::newRow("differs in letter case") << "contest" << false << true << "";
    QTest::newRow("trailing space") << "Contest " << false << true << "";
    QTest::newRow("only spaces") << "   " << false << true << "";
    QTest::newRow("empty") << "" << false << false << "";
}

void TestActivityEditor::names()
{
    QFETCH(QString, name);
    QFETCH(bool, red);
    QFETCH(bool, saved);
    QFETCH(QString, box);

    // The existing name belongs to a layout that has no activity, so the name check is made
    // against layout names.
    addLayout(QStringLiteral("Contest"));
    ActivityEditor editor{QString()};
    // Shown, so that accepting the dialog can be seen as it becomes hidden.
    editor.show();
    auto *nameEdit = child<QLineEdit>(&editor, "activityNameEdit");
    // Typed as key events, so the editor's text handlers run and set the text colour as they would
    // for a user.
    QTest::keyClicks(nameEdit, name);
    QCOMPARE(nameEdit->palette().color(QPalette::Text) == QColor(Qt::red), red);

    DialogAnswerer answerer;
    pressOk(&editor);
    if (!box.isEmpty()) {
        QVERIFY(answerer.waitForAnswered(1));
        QCOMPARE(answerer.answered().first().title, box);
        QCOMPARE(answerer.answered().first().text, QStringLiteral("Activity name is already exists."));
    } else {
        QCOMPARE(answerer.answered().size(), 0);
    }
    // A refused name leaves the dialog open and unaccepted, and nothing reaches the table.
    QCOMPARE(editor.result() == QDialog::Accepted, saved);
    QCOMPARE(editor.isVisible(), !saved);
    QCOMPARE(storedActivity(name).has_value(), saved);
    if (name.isEmpty())
        QCOMPARE(nameEdit->placeholderText(), QStringLiteral("Must not be empty"));
    if (saved) {
        // A saved activity points to a layout of its own name, and that layout is stored as well.
        QCOMPARE(storedActivity(name)->profiles.value(ActivityProfile::MAIN_LAYOUT_PROFILE).name, name);
        QVERIFY(storedLayout(name).has_value());
    }
    // The existing layout was not touched.
    QCOMPARE(storedLayout(QStringLiteral("Contest"))->rowA,
             MainLayoutProfilesManager::toDBStringList(MainLayoutProfile::getClassicLayout().row_A));
}

void TestActivityEditor::saveStoresSelectionsAndValues()
{
    ActivityEditor editor{QString()};
    QTest::keyClicks(child<QLineEdit>(&editor, "activityNameEdit"), QStringLiteral("Field Day"));

    // Checking the station box enables its combo; the second station is then chosen.
    child<QCheckBox>(&editor, "stationProfileCheckbox")->setChecked(true);
    QVERIFY(child<QComboBox>(&editor, "stationProfileCombo")->isEnabled());
    child<QComboBox>(&editor, "stationProfileCombo")->setCurrentText(QStringLiteral("Portable"));
    // The rig combo is left on its first entry, and autoconnect is switched off, so the stored
    // selection must carry connect false.
    child<QCheckBox>(&editor, "rigProfileCheckbox")->setChecked(true);
    QVERIFY(child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->isEnabled());
    child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->setChecked(false);
    // Antenna left alone: not selected.

    selectTitle(child<QListView>(&editor, "availableFieldsListView"), title(LogbookModel::COLUMN_CONTEST_ID),
                QItemSelectionModel::Select);
    child<QPushButton>(&editor, "moveToQSORowAButton")->click();
    child<QCheckBox>(&editor, "contestIDCheckbox")->setChecked(true);
    child<QLineEdit>(&editor, "contestIDEdit")->setText(QStringLiteral("CQ-WW-CW"));
    // Choosing satellite propagation reveals the satellite mode and satellite name rows filled in
    // next.
    child<QCheckBox>(&editor, "propagationModeCheckbox")->setChecked(true);
    child<QComboBox>(&editor, "propagationModeCombo")->setCurrentText(satelliteMode());
    child<QCheckBox>(&editor, "satModeCheckbox")->setChecked(true);
    // The last entry is chosen so the value cannot match a default first entry by chance.
    const QString satMode = Data::instance()->satModesList().last();
    child<QComboBox>(&editor, "satModeCombo")->setCurrentText(satMode);
    child<QCheckBox>(&editor, "satNameCheckbox")->setChecked(true);
    child<QLineEdit>(&editor, "satNameEdit")->setText(QStringLiteral("QO-100"));

    pressOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    const std::optional<ActivityProfile> stored = storedActivity(QStringLiteral("Field Day"));
    QVERIFY(stored);
    ActivityProfile expected;
    expected.profile_name = QStringLiteral("Field Day");
    // The layout and station selections carry no connect parameter; only the rig has one, set to
    // false. The antenna is missing because its box was never checked.
    expected.profiles = {{ActivityProfile::MAIN_LAYOUT_PROFILE, pick(QStringLiteral("Field Day"))},
                         {ActivityProfile::STATION_PROFILE, pick(QStringLiteral("Portable"))},
                         {ActivityProfile::RIG_PROFILE, pick(QStringLiteral("FT991"), false)}};
    expected.fieldValues = {{LogbookModel::COLUMN_CONTEST_ID, QStringLiteral("CQ-WW-CW")},
                            {LogbookModel::COLUMN_PROP_MODE, satelliteMode()},
                            {LogbookModel::COLUMN_SAT_MODE, satMode},
                            {LogbookModel::COLUMN_SAT_NAME, QStringLiteral("QO-100")}};
    QCOMPARE(stored->profiles, expected.profiles);
    QCOMPARE(stored->fieldValues, expected.fieldValues);

    // The stored row A is the classic row A with contest ID appended, written in the database's
    // list format.
    QList<int> rowA = MainLayoutProfile::getClassicLayout().row_A;
    rowA << LogbookModel::COLUMN_CONTEST_ID;
    QCOMPARE(storedLayout(QStringLiteral("Field Day"))->rowA, MainLayoutProfilesManager::toDBStringList(rowA));
}

void TestActivityEditor::saveBandmapGuide_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("guide");

    // Entry 0 leaves the guide unchanged and stores no selection. Entry 1, Off, stores a selection
    // with an empty name. Entry 2 onward are the guides in the order profiles() returns them.
    QTest::newRow("leave unchanged: no selection") << 0 << false << "";
    QTest::newRow("off: an empty name") << 1 << true << "";
    QTest::newRow("a guide: its id") << 2 << true << BandmapGuide::profiles().first().id;
}

void TestActivityEditor::saveBandmapGuide()
{
    QFETCH(int, index);
    QFETCH(bool, selected);
    QFETCH(QString, guide);

    ActivityEditor editor{QString()};
    QTest::keyClicks(child<QLineEdit>(&editor, "activityNameEdit"), QStringLiteral("Guide"));
    auto *combo = child<QComboBox>(&editor, "bandmapGuideCombo");
    // The combo holds two fixed entries followed by one entry per guide.
    QCOMPARE(combo->count(), 2 + BandmapGuide::profiles().size());
    combo->setCurrentIndex(index);
    pressOk(&editor);

    const std::optional<ActivityProfile> stored = storedActivity(QStringLiteral("Guide"));
    QVERIFY(stored);
    QCOMPARE(stored->profiles.contains(ActivityProfile::BANDMAP_GUIDE_PROFILE), selected);
    // value() on a missing key yields a default selection with an empty name, so the first row
    // also expects an empty guide.
    QCOMPARE(stored->profiles.value(ActivityProfile::BANDMAP_GUIDE_PROFILE).name, guide);

    // Shown again as stored.
    ActivityEditor again(QStringLiteral("Guide"));
    QCOMPARE(child<QComboBox>(&again, "bandmapGuideCombo")->currentIndex(), index);
}

void TestActivityEditor::windowArrangement_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("kept") << false;
    QTest::newRow("cleared") << true;
}

void TestActivityEditor::windowArrangement()
{
    QFETCH(bool, clear);

    // Every window arrangement field is set to a value other than the one clearing produces, so
    // each reset can be seen.
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.main_geometry = QByteArray("geometry bytes");
    layout.main_state = QByteArray("state bytes");
    layout.addlbandmaps = {{QStringLiteral("bandmap1"), QStringLiteral("20m")}};
    layout.dark_mode = 2;
    layout.tabsexpanded = false;
    addLayout(QStringLiteral("Rover"), layout);
    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Rover");
    activity.profiles.insert(ActivityProfile::MAIN_LAYOUT_PROFILE, pick(QStringLiteral("Rover")));
    addActivity(activity);
    const StoredLayout before = *storedLayout(QStringLiteral("Rover"));

    ActivityEditor editor(QStringLiteral("Rover"));
    auto *nameEdit = child<QLineEdit>(&editor, "activityNameEdit");
    // An existing activity's name cannot be edited, and a stored layout shows as saved with the
    // clear button enabled.
    QVERIFY(!nameEdit->isEnabled());
    QCOMPARE(nameEdit->text(), QStringLiteral("Rover"));
    QCOMPARE(child<QLabel>(&editor, "mainLayoutStateLabel")->text(), QStringLiteral("Saved"));
    auto *clearButton = child<QPushButton>(&editor, "mainLayoutClearButton");
    QVERIFY(clearButton->isEnabled());
    if (clear) {
        // Clearing marks the arrangement unsaved and disables the button until it is saved again.
        clearButton->click();
        QCOMPARE(child<QLabel>(&editor, "mainLayoutStateLabel")->text(), QStringLiteral("Unsaved"));
        QVERIFY(!clearButton->isEnabled());
        // Nothing is written before OK.
        QCOMPARE(storedLayout(QStringLiteral("Rover"))->geometry, before.geometry);
    }
    pressOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    const StoredLayout after = *storedLayout(QStringLiteral("Rover"));
    // Clearing affects only the window arrangement; the field rows stay as stored.
    QCOMPARE(after.rowA, before.rowA);
    if (clear) {
        // After clearing, geometry, state and the extra band maps are empty, dark mode is 0 and
        // tabsexpanded is 1.
        QCOMPARE(after.geometry, QString());
        QCOMPARE(after.state, QString());
        QCOMPARE(after.bandmaps, QString());
        QCOMPARE(after.darkMode, 0);
        QCOMPARE(after.tabsExpanded, 1);
    } else {
        QVERIFY(!before.geometry.isEmpty());
        QCOMPARE(after.geometry, before.geometry);
        QCOMPARE(after.state, before.state);
        QCOMPARE(after.bandmaps, before.bandmaps);
        // Kept as stored: dark mode 2, and tabsexpanded 0 because it was set to false.
        QCOMPARE(after.darkMode, 2);
        QCOMPARE(after.tabsExpanded, 0);
    }
}

void TestActivityEditor::failedSaveKeepsDialogOpen_data()
{
    // Each row blocks inserts into one of the two tables that saving writes.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("layout write fails") << "main_layout_profiles" << "fail_layouts";
    QTest::newRow("activity write fails") << "activity_profiles" << "fail_activities";
}

void TestActivityEditor::failedSaveKeepsDialogOpen()
{
    QFETCH(QString, table);
    QFETCH(QString, trigger);

    // With RAISE(ABORT), every insert into the chosen table fails; cleanup drops the trigger even
    // if this test stops early.
    execSql(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                .arg(trigger, table));

    ActivityEditor editor{QString()};
    editor.show();
    QTest::keyClicks(child<QLineEdit>(&editor, "activityNameEdit"), QStringLiteral("Portable Ops"));
    // A checked box the operator set; it must survive the failed save.
    child<QCheckBox>(&editor, "stationProfileCheckbox")->setChecked(true);

    DialogAnswerer answerer;
    pressOk(&editor);
    QVERIFY(answerer.waitForAnswered(1));
    // Exactly one warning, and the dialog stays open with the typed name and the checked box as
    // they were.
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QVERIFY(editor.isVisible());
    QVERIFY(editor.result() != QDialog::Accepted);
    QCOMPARE(child<QLineEdit>(&editor, "activityNameEdit")->text(), QStringLiteral("Portable Ops"));
    QVERIFY(child<QCheckBox>(&editor, "stationProfileCheckbox")->isChecked());
    // The layout and the activity are one write: whichever fails, neither is stored.
    QVERIFY(!storedActivity(QStringLiteral("Portable Ops")));
    QVERIFY(!storedLayout(QStringLiteral("Portable Ops")));
    QVERIFY(!MainLayoutProfilesManager::instance()->profileNameList().contains(QStringLiteral("Portable Ops")));
    QVERIFY(!ActivityProfilesManager::instance()->profileNameList().contains(QStringLiteral("Portable Ops")));

    // Once the table takes rows again, OK goes through.
    execSql(QStringLiteral("DROP TRIGGER %1").arg(trigger));
    answerer.clear();
    pressOk(&editor);
    QCOMPARE(answerer.answered().size(), 0);
    // No box this time; the dialog is accepted and the activity is stored.
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QVERIFY(storedActivity(QStringLiteral("Portable Ops")));
}

void TestActivityEditor::storedActivityShown()
{
    addLayout(QStringLiteral("Stored"));
    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Stored");
    // Each selection here fails to resolve in its own way: a station that does not exist, an
    // antenna name in another letter case, a rig without connect and an unknown guide.
    activity.profiles = {{ActivityProfile::MAIN_LAYOUT_PROFILE, pick(QStringLiteral("Stored"))},
                         {ActivityProfile::STATION_PROFILE, pick(QStringLiteral("Gone"))},
                         {ActivityProfile::ANT_PROFILE, pick(QStringLiteral("dipole"))},
                         {ActivityProfile::RIG_PROFILE, pick(QStringLiteral("IC7300"))},
                         {ActivityProfile::BANDMAP_GUIDE_PROFILE, pick(QStringLiteral("no-such-guide"))}};
    // An unknown field id must be dropped with a warning rather than shown.
    activity.fieldValues.insert(static_cast<LogbookModel::ColumnID>(999), QStringLiteral("x"));
    addActivity(activity);

    // ignoreMessage must come before the editor is built. If the warning is not logged, the test
    // fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Unsupported Parameter 999")));
    ActivityEditor editor(QStringLiteral("Stored"));

    // A profile that no longer exists and a name in another letter case: unchecked.
    QVERIFY(!child<QCheckBox>(&editor, "stationProfileCheckbox")->isChecked());
    QVERIFY(!child<QComboBox>(&editor, "stationProfileCombo")->isEnabled());
    QVERIFY(!child<QCheckBox>(&editor, "antennaProfileCheckbox")->isChecked());
    // A rig without "connect": checked, its connect box unchecked.
    QVERIFY(child<QCheckBox>(&editor, "rigProfileCheckbox")->isChecked());
    QCOMPARE(child<QComboBox>(&editor, "rigProfileCombo")->currentText(), QStringLiteral("IC7300"));
    QVERIFY(!child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "rigAutoconnectCheckbox")->isEnabled());
    // An unknown guide falls back to entry 0, leave unchanged.
    QCOMPARE(child<QComboBox>(&editor, "bandmapGuideCombo")->currentIndex(), 0);

    // Saving writes back only what the editor could show: the unresolved station, antenna and
    // guide disappear, the rig gains connect false, and the unknown field is gone.
    pressOk(&editor);
    const std::optional<ActivityProfile> stored = storedActivity(QStringLiteral("Stored"));
    QVERIFY(stored);
    const QHash<ActivityProfile::ProfileType, ActivityProfile::ProfileSelection> expected{
        {ActivityProfile::MAIN_LAYOUT_PROFILE, pick(QStringLiteral("Stored"))},
        {ActivityProfile::RIG_PROFILE, pick(QStringLiteral("IC7300"), false)}};
    QCOMPARE(stored->profiles, expected);
    QVERIFY(stored->fieldValues.isEmpty());
}

void TestActivityEditor::editingUnchangedRewritesSame()
{
    // A rotator profile is added so the rotator row is shown and its selection with connect false
    // can be stored again.
    RotProfile rot;
    rot.profile_name = QStringLiteral("Yaesu");
    RotProfilesManager::instance()->addProfile(rot.profile_name, rot);

    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    // Putting sent exchange and contest ID in row B reveals both of their value rows.
    layout.row_B = {LogbookModel::COLUMN_STX_STRING, LogbookModel::COLUMN_CONTEST_ID};
    layout.main_state = QByteArray("state");
    addLayout(QStringLiteral("Contest"), layout);
    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Contest");
    activity.profiles = {{ActivityProfile::MAIN_LAYOUT_PROFILE, pick(QStringLiteral("Contest"))},
                         {ActivityProfile::ANT_PROFILE, pick(QStringLiteral("Dipole"))},
                         {ActivityProfile::STATION_PROFILE, pick(QStringLiteral("Home"))},
                         {ActivityProfile::RIG_PROFILE, pick(QStringLiteral("FT991"), true)},
                         {ActivityProfile::ROT_PROFILE, pick(QStringLiteral("Yaesu"), false)},
                         {ActivityProfile::BANDMAP_GUIDE_PROFILE, pick(QString())}};
    activity.fieldValues = {{LogbookModel::COLUMN_CONTEST_ID, QStringLiteral("ARRL-DX-CW")},
                            {LogbookModel::COLUMN_STX_STRING, QStringLiteral("100")},
                            {LogbookModel::COLUMN_PROP_MODE, Data::instance()->propagationModesList().at(1)}};
    addActivity(activity);
    const std::optional<ActivityProfile> before = storedActivity(QStringLiteral("Contest"));
    const std::optional<StoredLayout> layoutBefore = storedLayout(QStringLiteral("Contest"));

    ActivityEditor editor(QStringLiteral("Contest"));
    QVERIFY(!child<QWidget>(&editor, "rotatorProfileCheckbox")->isHidden());
    QVERIFY(!child<QWidget>(&editor, "contestIDEdit")->isHidden());
    QVERIFY(!child<QWidget>(&editor, "stxStringEdit")->isHidden());
    QCOMPARE(child<QComboBox>(&editor, "bandmapGuideCombo")->currentText(), QStringLiteral("Off"));
    pressOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    // Ok with nothing changed must write the same profiles, values and layout columns back.
    QCOMPARE(storedActivity(QStringLiteral("Contest"))->profiles, before->profiles);
    QCOMPARE(storedActivity(QStringLiteral("Contest"))->fieldValues, before->fieldValues);
    const std::optional<StoredLayout> layoutAfter = storedLayout(QStringLiteral("Contest"));
    QCOMPARE(layoutAfter->rowA, layoutBefore->rowA);
    QCOMPARE(layoutAfter->detailColB, layoutBefore->detailColB);
    QCOMPARE(layoutAfter->state, layoutBefore->state);
}

void TestActivityEditor::layoutFieldRows_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("edit");
    // page 0 holds the QSO rows, page 1 the detail columns; list is the suffix of the matching
    // move and remove buttons.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("list");

    QTest::newRow("contest ID in row B") << int(LogbookModel::COLUMN_CONTEST_ID) << "contestIDCheckbox"
                                         << "contestIDEdit" << 0 << "QSORowB";
    QTest::newRow("contest ID in column C") << int(LogbookModel::COLUMN_CONTEST_ID) << "contestIDCheckbox"
                                            << "contestIDEdit" << 1 << "DetailColC";
    QTest::newRow("sent exchange in row A") << int(LogbookModel::COLUMN_STX_STRING) << "stxStringCheckbox"
                                            << "stxStringEdit" << 0 << "QSORowA";
    QTest::newRow("sent exchange in column A") << int(LogbookModel::COLUMN_STX_STRING) << "stxStringCheckbox"
                                               << "stxStringEdit" << 1 << "DetailColA";
}

void TestActivityEditor::layoutFieldRows()
{
    QFETCH(int, field);
    QFETCH(QString, check);
    QFETCH(QString, edit);
    QFETCH(int, page);
    QFETCH(QString, list);

    ActivityEditor editor{QString()};
    auto *checkBox = child<QCheckBox>(&editor, qPrintable(check));
    auto *editor_ = child<QLineEdit>(&editor, qPrintable(edit));
    QVERIFY(checkBox->isHidden());

    // The layout type combo switches the stacked page; the target list's button exists only on
    // that page.
    child<QComboBox>(&editor, "layoutTypeComboBox")->setCurrentIndex(page);
    QCOMPARE(child<QStackedWidget>(&editor, "stackedWidget")->currentIndex(), page);
    selectTitle(child<QListView>(&editor, "availableFieldsListView"), title(field), QItemSelectionModel::Select);
    // Builds the button name from the suffix; "QSORowB", for example, gives moveToQSORowBButton.
    child<QPushButton>(&editor, qPrintable(QStringLiteral("moveTo%1Button").arg(list)))->click();
    // The field's value row appears unchecked with its edit disabled, and checking the box enables
    // the edit.
    QVERIFY(!checkBox->isHidden());
    QVERIFY(!editor_->isHidden());
    QVERIFY(!checkBox->isChecked());
    QVERIFY(!editor_->isEnabled());
    checkBox->setChecked(true);
    QVERIFY(editor_->isEnabled());

    // "QSORowB" -> "qsoRowBFieldsListView", "DetailColC" -> "detailColCFieldsListView".
    QString viewName = list;
    // For a QSO suffix, the first three letters become "qso"; for a detail suffix, the leading
    // capital D becomes "d".
    viewName.replace(0, list.startsWith(QStringLiteral("QSO")) ? 3 : 1,
                     list.startsWith(QStringLiteral("QSO")) ? QStringLiteral("qso") : QStringLiteral("d"));
    auto *view = child<QListView>(&editor, qPrintable(viewName + QStringLiteral("FieldsListView")));
    selectTitle(view, title(field), QItemSelectionModel::ClearAndSelect);
    // Taking the field out of the layout hides its value row again and clears its check box.
    child<QPushButton>(&editor, qPrintable(QStringLiteral("removeFrom%1Button").arg(list)))->click();
    QVERIFY(checkBox->isHidden());
    QVERIFY(editor_->isHidden());
    QVERIFY(!checkBox->isChecked());
}

void TestActivityEditor::satelliteRows()
{
    ActivityEditor editor{QString()};
    auto *prop = child<QCheckBox>(&editor, "propagationModeCheckbox");
    auto *propCombo = child<QComboBox>(&editor, "propagationModeCombo");
    auto *satMode = child<QCheckBox>(&editor, "satModeCheckbox");
    auto *satName = child<QCheckBox>(&editor, "satNameCheckbox");
    // The first propagation entry is empty, and the combo stays disabled until its box is checked.
    QCOMPARE(propCombo->itemText(0), QString());
    QVERIFY(!propCombo->isEnabled());

    prop->setChecked(true);
    QVERIFY(propCombo->isEnabled());
    propCombo->setCurrentText(satelliteMode());
    QVERIFY(!satMode->isHidden());
    QVERIFY(!satName->isHidden());
    satMode->setChecked(true);
    satName->setChecked(true);
    QVERIFY(child<QComboBox>(&editor, "satModeCombo")->isEnabled());
    QVERIFY(child<QLineEdit>(&editor, "satNameEdit")->isEnabled());

    // Another mode: hidden and unchecked.
    propCombo->setCurrentIndex(propCombo->currentIndex() == 1 ? 2 : 1);
    QVERIFY(satMode->isHidden());
    // Leaving satellite propagation hides both satellite rows and clears their check boxes.
    QVERIFY(!satMode->isChecked());
    QVERIFY(!satName->isChecked());

    // Back to satellite, then the propagation mode unchecked.
    propCombo->setCurrentText(satelliteMode());
    satName->setChecked(true);
    // Unchecking propagation has the same effect as choosing another mode, and it also disables
    // the combo.
    prop->setChecked(false);
    QVERIFY(satName->isHidden());
    QVERIFY(!satName->isChecked());
    QVERIFY(!propCombo->isEnabled());
}

void TestActivityEditor::storedSatelliteValues_data()
{
    QTest::addColumn<bool>("satellite");
    QTest::newRow("satellite propagation: all three kept") << true;
    QTest::newRow("other propagation: satellite values dropped") << false;
}

void TestActivityEditor::storedSatelliteValues()
{
    QFETCH(bool, satellite);

    // The non-satellite row uses entry 1 of the propagation list; the next check guards against
    // that entry being satellite itself.
    const QString prop = satellite ? satelliteMode() : Data::instance()->propagationModesList().at(1);
    QVERIFY(prop != satelliteMode() || satellite);
    const QString mode = Data::instance()->satModesList().last();
    addLayout(QStringLiteral("Sat"));
    // Stored with the satellite values before the propagation mode.
    const QByteArray json = QStringLiteral(R"({"activityName": "Sat",
        "profiles": [{"profileType": 4, "name": "Sat"}],
        "fieldValues": [{"fieldID": 132, "value": "AO-91"}, {"fieldID": 131, "value": "%1"},
                        {"fieldID": 115, "value": "%2"}]})")
                                .arg(mode, prop)
                                .toUtf8();
    addActivity(ActivityProfile(QStringLiteral("Sat"), QJsonDocument::fromJson(json)));

    ActivityEditor editor(QStringLiteral("Sat"));
    QVERIFY(child<QCheckBox>(&editor, "propagationModeCheckbox")->isChecked());
    QCOMPARE(child<QComboBox>(&editor, "propagationModeCombo")->currentText(), prop);
    // With satellite propagation the satellite rows are shown and checked; with any other mode
    // they stay hidden and unchecked.
    QCOMPARE(child<QCheckBox>(&editor, "satModeCheckbox")->isChecked(), satellite);
    QCOMPARE(child<QCheckBox>(&editor, "satNameCheckbox")->isChecked(), satellite);
    QCOMPARE(child<QCheckBox>(&editor, "satNameCheckbox")->isHidden(), !satellite);
    if (satellite) {
        QCOMPARE(child<QComboBox>(&editor, "satModeCombo")->currentText(), mode);
        QCOMPARE(child<QLineEdit>(&editor, "satNameEdit")->text(), QStringLiteral("AO-91"));
    }

    // After saving, the satellite values remain only with satellite propagation, while the
    // propagation mode is always kept.
    pressOk(&editor);
    const std::optional<ActivityProfile> stored = storedActivity(QStringLiteral("Sat"));
    QVERIFY(stored);
    QCOMPARE(stored->fieldValues.contains(LogbookModel::COLUMN_SAT_NAME), satellite);
    QCOMPARE(stored->fieldValues.contains(LogbookModel::COLUMN_SAT_MODE), satellite);
    QCOMPARE(stored->fieldValues.value(LogbookModel::COLUMN_PROP_MODE).toString(), prop);
}

void TestActivityEditor::valuesTabRowsShareTheHeight_data()
{
    QTest::addColumn<bool>("profiles");
    QTest::addColumn<bool>("contestAndSatellite");
    QTest::addColumn<int>("rowsShown");

    // The second row adds the contest ID row and the two satellite rows to the first row's four;
    // with no station, antenna or rig profiles only one row stays.
    QTest::newRow("new activity") << true << false << 4;
    QTest::newRow("contest and satellite rows") << true << true << 7;
    QTest::newRow("no profiles") << false << false << 1;
}

// At the dialog's default size, the Values tab is as tall as the Layout tab's lists: its rows
// share that height instead of leaving an empty band below the groups, however many are shown.
// rowsShown: the rows with a check box.
void TestActivityEditor::valuesTabRowsShareTheHeight()
{
    QFETCH(bool, profiles);
    QFETCH(bool, contestAndSatellite);
    QFETCH(int, rowsShown);

    // Removing these profiles hides their rows before the editor is built.
    if (!profiles) {
        removeAll(StationProfilesManager::instance());
        removeAll(AntProfilesManager::instance());
        removeAll(RigProfilesManager::instance());
    }
    ActivityEditor editor{QString()};
    if (contestAndSatellite) {
        selectTitle(child<QListView>(&editor, "availableFieldsListView"), title(LogbookModel::COLUMN_CONTEST_ID),
                    QItemSelectionModel::Select);
        child<QPushButton>(&editor, "moveToQSORowAButton")->click();
        child<QCheckBox>(&editor, "propagationModeCheckbox")->setChecked(true);
        child<QComboBox>(&editor, "propagationModeCombo")->setCurrentText(satelliteMode());
    }
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    child<QTabWidget>(&editor, "tabWidget")->setCurrentIndex(1);
    auto *tab = child<QWidget>(&editor, "valuesTab");
    // Matches every check box whose name ends in "Checkbox". The autoconnect boxes share their
    // profile's row, so they are not counted.
    const QList<QCheckBox *> captions = tab->findChildren<QCheckBox *>(QRegularExpression(QStringLiteral("Checkbox$")));
    qsizetype shown = 0;
    for (const QCheckBox *caption : captions)
        shown += caption->isVisible() && !caption->objectName().contains(QStringLiteral("Autoconnect")) ? 1 : 0;
    QCOMPARE(shown, rowsShown);

    // Waits until the tab is really shown, then activates the layout so the geometry is final
    // before anything is measured.
    QTRY_VERIFY(tab->isVisible());
    editor.layout()->activate();
    Screenshot shot(QStringLiteral("activityeditor-values-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(shot.save(editor.grab().toImage()));
    // No gap is taller than one row's share of the tab (the guide's row is always shown).
    const int band = tallestEmptyBand(tab);
    // One share per counted row plus the guide's row; a 400 px tab with four rows gives 80 px, so
    // every empty band must stay below that.
    const int share = tab->height() / (rowsShown + 1);
    QVERIFY2(band < share, qPrintable(QStringLiteral("empty band of %1 px, a row's share %2 px").arg(band).arg(share)));
    // The dialog's default height is pinned so the measurement always runs at the same size.
    QCOMPARE(editor.height(), 535);
}

void TestActivityEditor::screenshots()
{
    ActivityEditor editor{QString()};
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *tabs = child<QTabWidget>(&editor, "tabWidget");
    {
        Screenshot shot(QStringLiteral("activityeditor-layout.png"));
        const QImage image = editor.grab().toImage();
        shot.save(image);
        QVERIFY(enoughColours(image));
        QVERIFY(child<QListView>(&editor, "availableFieldsListView")->isVisible());
        QVERIFY(child<QListView>(&editor, "qsoRowAFieldsListView")->isVisible());
    }
    tabs->setCurrentIndex(1);
    {
        Screenshot shot(QStringLiteral("activityeditor-values.png"));
        const QImage image = editor.grab().toImage();
        shot.save(image);
        QVERIFY(enoughColours(image));
        QVERIFY(child<QComboBox>(&editor, "stationProfileCombo")->isVisible());
        QVERIFY(child<QComboBox>(&editor, "bandmapGuideCombo")->isVisible());
    }

    // One activity, so the list dialog has a row to show.
    addActivity(ActivityProfile(QStringLiteral("Shown"), QJsonDocument::fromJson(R"({"activityName": "Shown"})")));
    EditActivitiesDialog list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    Screenshot shot(QStringLiteral("editactivitiesdialog.png"));
    const QImage image = list.grab().toImage();
    shot.save(image);
    QVERIFY(enoughColours(image));
    QVERIFY(child<QListView>(&list, "listView")->isVisible());
    QVERIFY(child<QPushButton>(&list, "removeButton")->isVisible());
}

/* ---------------------------------------------------------------- the list */

void TestActivityEditor::listAddReloads()
{
    // One stored activity, so the sorted reload below can place a new name before it.
    addActivity(ActivityProfile(QStringLiteral("Zulu"), QJsonDocument::fromJson(R"({"activityName": "Zulu"})")));
    EditActivitiesDialog dialog;
    QCOMPARE(rows(&dialog, "listView"), QStringList{QStringLiteral("Zulu")});

    DialogAnswerer answerer;
    // Runs when the editor opens during the click: the name field of a new activity is empty and
    // editable, and Ok saves the name typed into it.
    answerer.setDialogHandler([](QDialog *shown) {
        auto *edit = shown->findChild<QLineEdit *>(QStringLiteral("activityNameEdit"));
        QVERIFY(edit && edit->isEnabled() && edit->text().isEmpty());
        edit->setText(QStringLiteral("Alpha"));
        pressOk(shown);
    });
    child<QPushButton>(&dialog, "addButton")->click();
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().className, QStringLiteral("ActivityEditor"));
    // After the editor closes, the list is reloaded in sorted order.
    QCOMPARE(rows(&dialog, "listView"), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zulu")}));

    // Cancelled: reloaded all the same, nothing new.
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    QAbstractItemModel *model = child<QListView>(&dialog, "listView")->model();
    child<QPushButton>(&dialog, "addButton")->click();
    QVERIFY(child<QListView>(&dialog, "listView")->model() != model);
    QCOMPARE(rows(&dialog, "listView"), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zulu")}));
}

void TestActivityEditor::listEditDoesNotReload()
{
    // Added in reverse order, so the sorted list has Alpha before Bravo.
    for (const QString &name : {QStringLiteral("Bravo"), QStringLiteral("Alpha")}) {
        addLayout(name);
        addActivity(ActivityProfile(name, QJsonDocument::fromJson(R"({})")));
    }
    EditActivitiesDialog dialog;
    auto *view = child<QListView>(&dialog, "listView");
    QCOMPARE(rows(&dialog, "listView"), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo")}));
    QAbstractItemModel *model = view->model();

    QStringList edited;
    DialogAnswerer answerer;
    // Each opened editor must belong to an existing activity, shown by its disabled name field;
    // the names are recorded in the order the editors opened.
    answerer.setDialogHandler([&edited](QDialog *shown) {
        auto *edit = shown->findChild<QLineEdit *>(QStringLiteral("activityNameEdit"));
        QVERIFY(edit && !edit->isEnabled());
        edited << edit->text();
        pressOk(shown);
    });
    // The edit button opens the selected row, Bravo; the double click then opens row 0, Alpha.
    selectRow(view, 1);
    child<QPushButton>(&dialog, "editButton")->click();
    emit view->doubleClicked(view->model()->index(0, 0));
    QCOMPARE(edited, (QStringList{QStringLiteral("Bravo"), QStringLiteral("Alpha")}));
    // Editing keeps the same model, so the list was not reloaded.
    QCOMPARE(view->model(), model);
}

void TestActivityEditor::listEditWithoutActivities()
{
    EditActivitiesDialog dialog;
    QCOMPARE(rows(&dialog, "listView"), QStringList());
    DialogAnswerer answerer;
    child<QPushButton>(&dialog, "editButton")->click();
    // Gives a dialog opened later through the event loop time to appear before checking that none
    // did.
    QTest::qWait(60);
    QCOMPARE(answerer.answered().size(), 0);
}

void TestActivityEditor::listRemoveCurrent()
{
    // Each activity has a layout of the same name, so removing an activity can be checked against
    // its layout as well.
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}) {
        addLayout(name);
        addActivity(ActivityProfile(name, QJsonDocument::fromJson(R"({})")));
    }
    addLayout(QStringLiteral("Other"));
    // A layout of the same name made elsewhere goes too; the current layout is another one.
    QVERIFY(MainLayoutProfilesManager::instance()->setCurProfile1(QStringLiteral("Other")));
    {
        // Made current without applying it.
        const QSignalBlocker blocker(ActivityProfilesManager::instance());
        // Signals are blocked only while the current activity is set; the spy is created
        // afterwards, so it records only what the removal emits.
        QVERIFY(ActivityProfilesManager::instance()->setCurProfile1(QStringLiteral("Bravo")));
    }
    QCOMPARE(ActivityProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Bravo"));

    EditActivitiesDialog dialog;
    auto *view = child<QListView>(&dialog, "listView");
    QSignalSpy changed(ActivityProfilesManager::instance(), &ProfileSignalSlot::profileChanged);
    // Row 1 of the sorted list is Bravo, the current activity.
    view->setCurrentIndex(view->model()->index(1, 0));
    child<QPushButton>(&dialog, "removeButton")->click();

    QCOMPARE(rows(&dialog, "listView"), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie")}));
    QCOMPARE(ActivityProfilesManager::instance()->profileNameList(),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie")}));
    // Bravo's activity and layout rows are both gone, while Alpha's layout remains.
    QVERIFY(!storedActivity(QStringLiteral("Bravo")));
    QVERIFY(!storedLayout(QStringLiteral("Bravo")));
    QVERIFY(storedLayout(QStringLiteral("Alpha")));
    // The current activity is cleared; the current layout, which was another one, stays.
    QCOMPARE(ActivityProfilesManager::instance()->getCurProfile1().profile_name, QString());
    QCOMPARE(MainLayoutProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Other"));
    // The removed activity is never announced as current, nor is any other.
    for (const QList<QVariant> &signal : std::as_const(changed))
        QCOMPARE(signal.at(0).toString(), QString());

    // No current row: nothing removed, the list stays.
    view->setCurrentIndex(QModelIndex());
    child<QPushButton>(&dialog, "removeButton")->click();
    QCOMPARE(rows(&dialog, "listView"), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie")}));
}

void TestActivityEditor::listRemoveFailureReported()
{
    addLayout(QStringLiteral("Alpha"));
    addActivity(ActivityProfile(QStringLiteral("Alpha"), QJsonDocument::fromJson(R"({})")));
    // Blocks every delete from the activity table, so the removal must fail and be reported.
    execSql(QStringLiteral(
        "CREATE TRIGGER fail_activities BEFORE DELETE ON activity_profiles BEGIN SELECT RAISE(ABORT, 'locked'); END"));

    EditActivitiesDialog dialog;
    removeFirstRefused(&dialog);
    // The helper's checks return only from the helper, so this test stops here if they failed.
    if (QTest::currentTestFailed())
        return;
    // The table kept its row.
    QVERIFY(storedActivity(QStringLiteral("Alpha")));
}

// A removal the database refuses takes nothing away: the activity and its layout go in one
// write, so whichever table refuses, the activity keeps its row, its list row and its layout,
// and a later save of the list does not drop it after all.
void TestActivityEditor::listRemoveFailureKeepsWhatStays_data()
{
    QTest::addColumn<QString>("trigger");

    QTest::newRow("activity delete refused")
        << "CREATE TRIGGER fail_activities BEFORE DELETE ON activity_profiles BEGIN SELECT RAISE(ABORT, 'locked'); END";
    QTest::newRow("layout delete refused")
        << "CREATE TRIGGER fail_layouts BEFORE DELETE ON main_layout_profiles BEGIN SELECT RAISE(ABORT, 'locked'); END";
}

void TestActivityEditor::listRemoveFailureKeepsWhatStays()
{
    QFETCH(QString, trigger);

    // Both layouts get the same custom row A, so a layout kept after a refused removal can be told
    // apart from a newly made classic layout.
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.row_A = {LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_GRIDSQUARE};
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Bravo")}) {
        addLayout(name, layout);
        addActivity(ActivityProfile(name, QJsonDocument::fromJson(R"({})")));
    }
    // Installs the delete-blocking trigger named in the data row.
    execSql(trigger);

    EditActivitiesDialog dialog;
    // Row 0 of the sorted list is Alpha, the activity whose removal is refused.
    removeFirstRefused(&dialog);
    if (QTest::currentTestFailed())
        return;
    // Both triggers are dropped before the saves below, so those saves are not refused as well.
    execSql(QStringLiteral("DROP TRIGGER IF EXISTS fail_activities"));
    execSql(QStringLiteral("DROP TRIGGER IF EXISTS fail_layouts"));

    const QStringList expected{QStringLiteral("Alpha"), QStringLiteral("Bravo")};
    QCOMPARE(rows(&dialog, "listView"), expected);
    QCOMPARE(ActivityProfilesManager::instance()->profileNameList(), expected);
    QVERIFY(storedActivity(QStringLiteral("Alpha")).has_value());
    // The layout the table kept is still known, and it stays through the next saves.
    const auto kept = storedLayout(QStringLiteral("Alpha"));
    QVERIFY(kept.has_value());
    // The kept Alpha layout still has the custom row A, equal to Bravo's.
    QCOMPARE(kept->rowA, storedLayout(QStringLiteral("Bravo"))->rowA);
    QVERIFY(MainLayoutProfilesManager::instance()->profileNameList().contains(QStringLiteral("Alpha")));
    // Saving both managers after the refused removal must still leave Alpha's activity and its
    // layout in the tables.
    QVERIFY(ActivityProfilesManager::instance()->save());
    QVERIFY(MainLayoutProfilesManager::instance()->save());
    QVERIFY(storedActivity(QStringLiteral("Alpha")).has_value());
    QVERIFY(storedLayout(QStringLiteral("Alpha")).has_value());
}

// Creates the application object and runs every private slot of TestActivityEditor, calling init
// and cleanup around each test function.
QTEST_MAIN(TestActivityEditor)
#include "tst_activityeditor.moc"
