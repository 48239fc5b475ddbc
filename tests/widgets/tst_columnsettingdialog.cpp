// The column dialogs over the logbook model of a migrated database and over a small table:
// toggles hiding and showing columns, the select buttons, the export form, the tab groups,
// the sorted grid, and an offscreen screenshot of the tabbed dialog.

#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "models/logbookmodel.h"
#include "ui/columnsettingdialog.h"
#include "ui/columnsettingsimpledialog.h"

namespace {

using LM = LogbookModel;

// The boxes of a grid in grid order (row by row).
QList<QCheckBox *> gridBoxes(const QGridLayout *grid)
{
    // A QMap keyed by (row, column) iterates row first, then column, so values() comes out row by
    // row whatever order the layout keeps its items in; if two boxes shared a cell, only the later
    // one would remain.
    QMap<QPair<int, int>, QCheckBox *> ordered;
    for (int i = 0; i < grid->count(); ++i) {
        // Spacers and nested layouts have no widget, and push buttons fail the cast; both are
        // skipped, so only boxes are returned.
        auto *box = qobject_cast<QCheckBox *>(grid->itemAt(i)->widget());
        if (!box)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        ordered.insert({row, column}, box);
    }
    return ordered.values();
}

QCheckBox *boxByText(const QDialog &dialog, const QString &text)
{
    // findChildren searches every descendant, so the boxes of all tab pages are compared.
    QCheckBox *found = nullptr;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        if (box->text() == text) {
            // Returning null on a second match makes the caller's QVERIFY fail when a title is
            // ambiguous, rather than quietly picking one.
            if (found)
                return nullptr;   // not unique
            found = box;
        }
    }
    return found;
}

QPushButton *button(const QGridLayout *grid, const QString &text)
{
    // Returns the first push button in this grid whose text matches exactly, or null; only this
    // grid is searched, so each tab's buttons are kept apart.
    for (int i = 0; i < grid->count(); ++i) {
        auto *pushButton = qobject_cast<QPushButton *>(grid->itemAt(i)->widget());
        if (pushButton && pushButton->text() == text)
            return pushButton;
    }
    return nullptr;
}

// Row and column of a widget in its grid; (-1, -1) when absent.
QPair<int, int> positionOf(const QGridLayout *grid, QWidget *widget)
{
    // indexOf gives -1 for a widget that is not an item of this grid; spans are read but ignored,
    // and only the top-left cell is reported.
    const int at = grid->indexOf(widget);
    if (at < 0)
        return {-1, -1};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    return {row, column};
}

QList<QPair<int, bool>> changes(const QSignalSpy &spy)
{
    QList<QPair<int, bool>> list;
    // Each recorded emission of columnChanged is its argument list: the column first, then whether
    // that column is now shown; the list keeps emission order.
    for (const QList<QVariant> &call : spy)
        list.append({call.at(0).toInt(), call.at(1).toBool()});
    return list;
}

QString titleOf(int column)
{
    // The combined mode column has a fixed title in the dialog; every other box carries the
    // model's translated field name.
    return column == LM::COLUMN_MODE_SUBMODE ? QStringLiteral("Mode/Submode") : LM::getFieldNameTranslation(column);
}

QList<int> range(int first, int last)
{
    // Both ends are included, so range(58, 61) gives 58, 59, 60, 61; a first value greater than
    // the last gives an empty list.
    QList<int> list;
    for (int i = first; i <= last; ++i)
        list << i;
    return list;
}

// Where the tabbed dialog puts a column, as the operator sees it: tab titles by column number.
QMap<QString, QList<int>> tabGroups()
{
    // QMap sorts the keys by title, not in tab order, so callers look groups up by title; "&"
    // appears single here, while the tab texts double it.
    QMap<QString, QList<int>> groups;
    groups[QStringLiteral("My Info")] = range(75, 106) + QList<int>{153, 154} + range(162, 164) + range(173, 176);
    groups[QStringLiteral("QSL & Callbooks")] = range(22, 29) + QList<int>{45, 46} + range(58, 61) + QList<int>{67, 68}
                                                + range(117, 123) + range(158, 161) + range(167, 170) + range(177, 180);
    groups[QStringLiteral("Members")] = {54, 62, 63, 139, 147, 148};
    groups[QStringLiteral("Conditionals")] = {35, 70, 115, 133};
    groups[QStringLiteral("Contests")] = {43, 50, 114, 141, 142, 144, 145};
    groups[QStringLiteral("Others")] = QList<int>{10, 11, 14, 31, 32, 34, 40, 41, 44, 47, 49, 52, 53, 64, 66, 69}
                                       + range(71, 74) + QList<int>{108} + range(110, 113)
                                       + QList<int>{116, 124, 125, 127, 128, 130, 134, 136, 138, 143, 149, 150, 152, 157};
    QList<int> general;
    // General is every column from 0 through COLUMN_MODE_SUBMODE inclusive that no other group
    // lists.
    for (int column = 0; column <= LM::COLUMN_MODE_SUBMODE; ++column) {
        bool listed = false;
        for (const QList<int> &group : std::as_const(groups))
            listed = listed || group.contains(column);
        if (!listed)
            general << column;
    }
    groups[QStringLiteral("General")] = general;
    return groups;
}

// The grid of a tab page of the tabbed dialog.
QGridLayout *tabGrid(QTabWidget *tabs, int tab)
{
    // findChild searches recursively and returns the first grid under the page, or null when the
    // page has none.
    return tabs->widget(tab)->findChild<QGridLayout *>();
}

} // namespace

class TestColumnSettingDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void formAndButtons();
    void toggleHidesAndShows();
    void showingRestoresAZeroWidth_data();
    void showingRestoresAZeroWidth();
    void selectAllEmitsOnlyForChangedBoxes();
    void exportFormHidesNothing();
    void tabGroups();
    void sortedFourToARow();
    void simpleDialogOfFiveColumns();
    void screenshotOfTheTabbedDialog();

private:
    // The test database is built once for the whole case; the model and view are made again for
    // each slot, so hidden columns and widths never carry over.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogbookModel> m_model;
    std::unique_ptr<QTableView> m_view;
};

void TestColumnSettingDialog::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // Every later slot opens its model on this database, so a failed set-up stops the case here.
    QVERIFY(m_db->isValid());
}

void TestColumnSettingDialog::cleanupTestCase()
{
    m_db.reset();
}

void TestColumnSettingDialog::init()
{
    // Opened on the default connection; the count of 182 columns is what the tab groups and box
    // counts below rely on.
    m_model = std::make_unique<LogbookModel>(nullptr, QSqlDatabase::database());
    QCOMPARE(m_model->columnCount(), 182);
    m_view = std::make_unique<QTableView>();
    m_view->setModel(m_model.get());
    m_view->resize(800, 300);
}

void TestColumnSettingDialog::cleanup()
{
    // The view goes first because it points at the model.
    m_view.reset();
    m_model.reset();
}

void TestColumnSettingDialog::formAndButtons()
{
    // Built over the view, the dialog reads hidden state from it and hides and shows the view's
    // columns directly.
    ColumnSettingDialog dialog(m_view.get());
    QCOMPARE(dialog.objectName(), QStringLiteral("ColumnSettingDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Column Visibility Setting"));
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList titles;
    for (int tab = 0; tab < tabs->count(); ++tab)
        titles << tabs->tabText(tab);
    // Tab text doubles "&" to show it literally, because a single one would mark a shortcut.
    QCOMPARE(titles, (QStringList{QStringLiteral("General"), QStringLiteral("My Info"), QStringLiteral("QSL && Callbooks"),
                                  QStringLiteral("Members"), QStringLiteral("Conditionals"), QStringLiteral("Contests"),
                                  QStringLiteral("Others")}));
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    // Only the OK button exists, relabelled Done, so there is no way to cancel.
    QCOMPARE(buttons->buttons().size(), 1);
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));

    // Under the boxes of every tab one empty row, then "Unselect All" at the left and
    // "Select All" at the right.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QGridLayout *grid = tabGrid(tabs, tab);
        QVERIFY(grid);
        const QList<QCheckBox *> boxes = gridBoxes(grid);
        QVERIFY(!boxes.isEmpty());
        // gridBoxes is in row order, so the last box is in the lowest row of boxes.
        const int lastBoxRow = positionOf(grid, boxes.constLast()).first;
        QCOMPARE(positionOf(grid, button(grid, QStringLiteral("Unselect All"))), (QPair<int, int>(lastBoxRow + 2, 0)));
        QCOMPARE(positionOf(grid, button(grid, QStringLiteral("Select All"))), (QPair<int, int>(lastBoxRow + 2, 3)));
        // The row in between is empty in all four columns.
        for (int column = 0; column < 4; ++column)
            QVERIFY(!grid->itemAtPosition(lastBoxRow + 1, column));
    }

    // The window's close button keeps what was changed.
    dialog.show();
    QCheckBox *call = boxByText(dialog, QStringLiteral("Call"));
    QVERIFY(call);
    call->setChecked(false);
    dialog.close();
    QVERIFY(m_view->isColumnHidden(LM::COLUMN_CALLSIGN));
}

void TestColumnSettingDialog::toggleHidesAndShows()
{
    m_view->hideColumn(LM::COLUMN_FREQ);
    ColumnSettingDialog dialog(m_view.get());
    // The spy starts after construction, so the boxes taking the view's initial state are not
    // recorded.
    QSignalSpy spy(&dialog, &ColumnSettingGenericDialog::columnChanged);
    QCheckBox *call = boxByText(dialog, QStringLiteral("Call"));
    QCheckBox *freq = boxByText(dialog, QStringLiteral("Frequency"));
    QCheckBox *modeSubmode = boxByText(dialog, QStringLiteral("Mode/Submode"));
    QVERIFY(call && freq && modeSubmode);
    // Boxes start from the view: checked for shown columns, unchecked for the frequency column
    // hidden above.
    QVERIFY(call->isChecked());
    QVERIFY(!freq->isChecked());
    QVERIFY(modeSubmode->isChecked());

    // Each click flips one box and at once hides or shows its column, without waiting for the
    // dialog to close.
    call->click();
    QVERIFY(m_view->isColumnHidden(LM::COLUMN_CALLSIGN));
    freq->click();
    QVERIFY(!m_view->isColumnHidden(LM::COLUMN_FREQ));
    modeSubmode->click();
    QVERIFY(m_view->isColumnHidden(LM::COLUMN_MODE_SUBMODE));
    call->click();
    QVERIFY(!m_view->isColumnHidden(LM::COLUMN_CALLSIGN));
    // Setting a box to the state it has changes nothing.
    call->setChecked(true);

    // Four clicks give four entries in click order, each with the column and its new visibility.
    QCOMPARE(changes(spy), (QList<QPair<int, bool>>{{LM::COLUMN_CALLSIGN, false},
                                                     {LM::COLUMN_FREQ, true},
                                                     {LM::COLUMN_MODE_SUBMODE, false},
                                                     {LM::COLUMN_CALLSIGN, true}}));
}

void TestColumnSettingDialog::showingRestoresAZeroWidth_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("defaultWidth");

    // A width of 0 must come back as the header's default section size when the column is shown,
    // whether the column was hidden or only squeezed to nothing; a real width such as 80 survives.
    QTest::newRow("hidden at width 0") << true << 0 << true;
    QTest::newRow("shown at width 0, unchecked and checked") << false << 0 << true;
    QTest::newRow("hidden at width 80 keeps 80") << true << 80 << false;
}

void TestColumnSettingDialog::showingRestoresAZeroWidth()
{
    QFETCH(bool, hidden);
    QFETCH(int, width);
    QFETCH(bool, defaultWidth);

    m_view->setColumnWidth(LM::COLUMN_NAME_INTL, width);
    m_view->setColumnHidden(LM::COLUMN_NAME_INTL, hidden);
    ColumnSettingDialog dialog(m_view.get());
    QCheckBox *name = boxByText(dialog, QStringLiteral("Name"));
    QVERIFY(name);
    // A shown column at width 0 still starts checked, so the second row unchecks it first to make
    // the later check a real change.
    QCOMPARE(name->isChecked(), !hidden);
    if (!hidden)
        name->setChecked(false);
    name->setChecked(true);

    QVERIFY(!m_view->isColumnHidden(LM::COLUMN_NAME_INTL));
    // Requiring expected > 0 keeps the check meaningful, because a default of 0 would match a
    // width that was never restored.
    const int expected = defaultWidth ? m_view->horizontalHeader()->defaultSectionSize() : width;
    QVERIFY(expected > 0);
    QCOMPARE(m_view->columnWidth(LM::COLUMN_NAME_INTL), expected);
}

void TestColumnSettingDialog::selectAllEmitsOnlyForChangedBoxes()
{
    // Two general columns and one of "My Info" hidden.
    for (int column : {int(LM::COLUMN_CALLSIGN), int(LM::COLUMN_FREQ), int(LM::COLUMN_MY_DXCC)})
        m_view->hideColumn(column);
    ColumnSettingDialog dialog(m_view.get());
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    // Tab 0 is General, as the title order checked in formAndButtons shows.
    const QGridLayout *general = tabGrid(tabs, 0);
    QSignalSpy spy(&dialog, &ColumnSettingGenericDialog::columnChanged);

    QVERIFY(button(general, QStringLiteral("Select All")));
    button(general, QStringLiteral("Select All"))->click();
    QList<QPair<int, bool>> emitted = changes(spy);
    // Sorted by column, then by visibility, since the test asserts only which emissions happen,
    // not their order.
    std::sort(emitted.begin(), emitted.end());
    QCOMPARE(emitted, (QList<QPair<int, bool>>{{LM::COLUMN_CALLSIGN, true}, {LM::COLUMN_FREQ, true}}));
    QVERIFY(!m_view->isColumnHidden(LM::COLUMN_CALLSIGN));
    // Select All on one tab leaves other tabs' boxes alone, so the My Info column stays hidden.
    QVERIFY(m_view->isColumnHidden(LM::COLUMN_MY_DXCC));

    // Once more: everything is checked already.
    spy.clear();
    button(general, QStringLiteral("Select All"))->click();
    // Boxes that are already checked emit nothing, so a second Select All is silent.
    QCOMPARE(spy.count(), 0);

    // Unselect All on the general tab: every general box, each once, nothing of other tabs.
    button(general, QStringLiteral("Unselect All"))->click();
    // The :: reaches the free function, which the member slot of the same name would otherwise
    // hide.
    const QList<int> generalColumns = ::tabGroups().value(QStringLiteral("General"));
    // Every general column was shown after Select All, so each one emits exactly once, with false.
    QCOMPARE(spy.count(), generalColumns.size());
    for (const QList<QVariant> &call : std::as_const(spy)) {
        QVERIFY(generalColumns.contains(call.at(0).toInt()));
        QVERIFY(!call.at(1).toBool());
    }
    for (int column : generalColumns)
        QVERIFY(m_view->isColumnHidden(column));
    QVERIFY(!m_view->isColumnHidden(LM::COLUMN_MY_NAME_INTL));
}

void TestColumnSettingDialog::exportFormHidesNothing()
{
    const QSet<int> selected{LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN, LM::COLUMN_FREQ};
    // A view over the same model: the export form must leave it alone.
    ColumnSettingDialog dialog(m_model.get(), selected, nullptr, {LM::COLUMN_ID, LM::COLUMN_MODE_SUBMODE});
    QSignalSpy spy(&dialog, &ColumnSettingGenericDialog::columnChanged);

    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    // The 182 columns minus the two left out give 180 boxes.
    QCOMPARE(boxes.size(), 180);
    QVERIFY(!boxByText(dialog, LM::getFieldNameTranslation(LM::COLUMN_ID)));
    QVERIFY(!boxByText(dialog, QStringLiteral("Mode/Submode")));
    QStringList checked;
    for (QCheckBox *box : boxes) {
        if (box->isChecked())
            checked << box->text();
    }
    checked.sort();
    // Only the selected columns start checked, compared by their titles after sorting.
    QCOMPARE(checked, (QStringList{QStringLiteral("Call"), QStringLiteral("Frequency"), QStringLiteral("Time on")}));

    boxByText(dialog, QStringLiteral("Call"))->click();
    boxByText(dialog, QStringLiteral("Band"))->click();
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    // Tab 4 is Conditionals in the title order; all four of its columns start unchecked, so Select
    // All emits once for each.
    button(tabGrid(tabs, 4), QStringLiteral("Select All"))->click();
    QList<QPair<int, bool>> emitted = changes(spy);
    std::sort(emitted.begin(), emitted.end());
    QCOMPARE(emitted, (QList<QPair<int, bool>>{{LM::COLUMN_CALLSIGN, false},
                                                {LM::COLUMN_BAND, true},
                                                {LM::COLUMN_A_INDEX, true},
                                                {LM::COLUMN_K_INDEX, true},
                                                {LM::COLUMN_PROP_MODE, true},
                                                {LM::COLUMN_SFI, true}}));
    // The dialog never touches the fixture's view, even though it shares the model.
    for (int column = 0; column < m_model->columnCount(); ++column)
        QVERIFY(!m_view->isColumnHidden(column));
}

void TestColumnSettingDialog::tabGroups()
{
    ColumnSettingDialog dialog(m_view.get());
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    const QMap<QString, QList<int>> groups = ::tabGroups();
    int total = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Undoes the doubled "&" so the tab text matches the map keys.
        const QString title = tabs->tabText(tab).replace(QStringLiteral("&&"), QStringLiteral("&"));
        QVERIFY2(groups.contains(title), qPrintable(title));
        QStringList expected;
        for (int column : groups.value(title))
            expected << titleOf(column);
        QStringList actual;
        for (QCheckBox *box : gridBoxes(tabGrid(tabs, tab)))
            actual << box->text();
        total += actual.size();
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }
    // A tab missing from the dialog would bring this sum below the model's 182 columns.
    QCOMPARE(total, 182);
}

void TestColumnSettingDialog::sortedFourToARow()
{
    ColumnSettingDialog dialog(m_view.get());
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QGridLayout *grid = tabGrid(tabs, tab);
        const QList<QCheckBox *> boxes = gridBoxes(grid);
        for (int i = 0; i < boxes.size(); ++i) {
            // Box i sits at row i / 4, column i % 4, so the tenth box (i = 9) is at (2, 1).
            QCOMPARE(positionOf(grid, boxes.at(i)), (QPair<int, int>(i / 4, i % 4)));
            // Neighbours are compared with localeAwareCompare, and equal titles are allowed.
            if (i > 0)
                QVERIFY2(QString::localeAwareCompare(boxes.at(i - 1)->text(), boxes.at(i)->text()) <= 0,
                         qPrintable(boxes.at(i - 1)->text() + QStringLiteral(" > ") + boxes.at(i)->text()));
        }
    }
    const QList<QCheckBox *> general = gridBoxes(tabGrid(tabs, 0));
    const auto indexOf = [&general](const QString &text) {
        for (int i = 0; i < general.size(); ++i) {
            if (general.at(i)->text() == text)
                return i;
        }
        return -1;
    };
    // Checking that Band exists first stops the next comparison from passing on an index of -1.
    QVERIFY(indexOf(QStringLiteral("Band")) >= 0);
    QVERIFY(indexOf(QStringLiteral("Band")) < indexOf(QStringLiteral("Call")));
    QVERIFY(indexOf(QStringLiteral("Call")) < indexOf(QStringLiteral("Frequency")));

    // Equal titles keep the column order: "My Street" of column 103 before that of 104.
    m_view->hideColumn(LM::COLUMN_MY_STREET_INTL);
    ColumnSettingDialog again(m_view.get());
    QList<QCheckBox *> streets;
    // Tab 1 is My Info, which holds both street columns.
    for (QCheckBox *box : gridBoxes(tabGrid(again.findChild<QTabWidget *>(QStringLiteral("tabWidget")), 1))) {
        if (box->text() == QLatin1String("My Street"))
            streets << box;
    }
    QCOMPARE(streets.size(), 2);
    // The box for the hidden column is the unchecked one, so checked-then-unchecked shows which
    // column came first.
    QVERIFY(streets.at(0)->isChecked());
    QVERIFY(!streets.at(1)->isChecked());
}

void TestColumnSettingDialog::simpleDialogOfFiveColumns()
{
    QStandardItemModel model(3, 5);
    model.setHorizontalHeaderLabels({QStringLiteral("Spotter"), QStringLiteral("Callsign"), QStringLiteral("Time"),
                                     QStringLiteral("Frequency"), QStringLiteral("Comment")});
    QTableView view;
    view.setModel(&model);
    // Column 2 is Time, the only hidden column.
    view.hideColumn(2);

    ColumnSettingSimpleDialog dialog(&view);
    QCOMPARE(dialog.objectName(), QStringLiteral("ColumnSettingSimpleDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Column Visibility Setting"));
    auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("generalInfoGrid"));
    QVERIFY(grid);
    // Boxes take the header labels and are sorted by title, not by column, as the expected list
    // shows.
    const QList<QCheckBox *> boxes = gridBoxes(grid);
    QStringList texts;
    for (QCheckBox *box : boxes)
        texts << box->text() + (box->isChecked() ? QString() : QStringLiteral(" (off)"));
    QCOMPARE(texts, (QStringList{QStringLiteral("Callsign"), QStringLiteral("Comment"), QStringLiteral("Frequency"),
                                 QStringLiteral("Spotter"), QStringLiteral("Time (off)")}));
    // Four and one, one empty row, then the buttons.
    QCOMPARE(positionOf(grid, boxes.at(3)), (QPair<int, int>(0, 3)));
    QCOMPARE(positionOf(grid, boxes.at(4)), (QPair<int, int>(1, 0)));
    QCOMPARE(positionOf(grid, button(grid, QStringLiteral("Unselect All"))), (QPair<int, int>(3, 0)));
    QCOMPARE(positionOf(grid, button(grid, QStringLiteral("Select All"))), (QPair<int, int>(3, 3)));
    for (int column = 0; column < 4; ++column)
        QVERIFY(!grid->itemAtPosition(2, column));
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));

    QSignalSpy spy(&dialog, &ColumnSettingGenericDialog::columnChanged);
    // Box 4 is Time, model column 2: the signal carries the model column, not the box position.
    boxes.at(4)->click();
    QVERIFY(!view.isColumnHidden(2));
    boxes.at(0)->click();
    // Box 0 is Callsign, model column 1.
    QVERIFY(view.isColumnHidden(1));
    button(grid, QStringLiteral("Select All"))->click();
    // Select All emits only for Callsign, the one box that was unchecked at that point.
    QCOMPARE(changes(spy), (QList<QPair<int, bool>>{{2, true}, {1, false}, {1, true}}));
    for (int column = 0; column < 5; ++column)
        QVERIFY(!view.isColumnHidden(column));
}

void TestColumnSettingDialog::screenshotOfTheTabbedDialog()
{
    // The slot fails through QVERIFY below if save returns false.
    Screenshot screenshot(QStringLiteral("columnsettingdialog.png"));
    ColumnSettingDialog dialog(m_view.get());
    dialog.show();
    // Waiting for exposure lets the window be laid out and shown before grab renders it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    QVERIFY(screenshot.save(image));

    // At least its own size; a tab with many boxes makes it taller.
    QVERIFY(dialog.width() >= 680 && dialog.height() >= 444);
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs && tabs->isVisible());
    const QList<QCheckBox *> boxes = gridBoxes(tabGrid(tabs, 0));
    // More than eight boxes means at least three rows, enough to check both the row breaks and the
    // four columns.
    QVERIFY(boxes.size() > 8);

    // Laid out on screen four to a row: the boxes of a row share a line and stand left to right
    // in four columns; the next row is below.
    QSet<int> lefts;
    for (int i = 0; i < boxes.size(); ++i) {
        QCheckBox *box = boxes.at(i);
        QVERIFY2(box->isVisible(), qPrintable(box->text()));
        // Geometry is mapped into dialog coordinates so boxes can be compared with the dialog's
        // own rectangle.
        const QRect rect(box->mapTo(&dialog, QPoint(0, 0)), box->size());
        QVERIFY(QRect(QPoint(0, 0), dialog.size()).intersects(rect));
        lefts.insert(rect.left());
        if (i % 4 != 0) {
            QCOMPARE(box->y(), boxes.at(i - 1)->y());
            // The box must start right of the previous box's middle, so overlapping boxes fail
            // while small gaps pass.
            QVERIFY(box->x() > boxes.at(i - 1)->x() + boxes.at(i - 1)->width() / 2);
        } else if (i > 0) {
            QVERIFY(box->y() > boxes.at(i - 1)->y());
        }
    }
    // Exactly four distinct left edges mean every row lines its columns up with the others.
    QCOMPARE(lefts.size(), 4);

    // Drawn: each box on the picture holds more than a plain background (its indicator and text).
    int drawn = 0;
    int inside = 0;
    for (QCheckBox *box : boxes) {
        // Clipped to the grabbed image; a box whose clipped height is less than its own is partly
        // off the picture.
        const QRect rect = QRect(box->mapTo(&dialog, QPoint(0, 0)), box->size()).intersected(image.rect());
        if (rect.height() < box->height())
            continue;   // cut off at the bottom of the page
        ++inside;
        QSet<QRgb> colours;
        // Sampling every second pixel in both directions is enough to tell drawn content from a
        // flat background.
        for (int y = rect.top(); y <= rect.bottom(); y += 2) {
            for (int x = rect.left(); x <= rect.right(); x += 2)
                colours.insert(image.pixel(x, y));
        }
        // More than three distinct colours counts as drawn; a flat or lightly shaded area stays at
        // three or fewer.
        if (colours.size() > 3)
            ++drawn;
    }
    // At least eight fully visible boxes are required, so the drawn check cannot pass on an empty
    // set.
    QVERIFY(inside >= 8);
    QCOMPARE(drawn, inside);
}

// With QtWidgets in use, QTEST_MAIN starts a QApplication, which the dialogs need.
QTEST_MAIN(TestColumnSettingDialog)
#include "tst_columnsettingdialog.moc"
