// The shortcut table of the settings dialog over the real main window's actions: order, the
// refused conflicts, the key recorder, and what Save and Cancel leave behind.

#include <QAction>
#include <QApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "data/stationprofile.h"
#include "ui/component/keysequenceedit.h"
#include "ui/mainwindow.h"
#include "ui/settingsdialog.h"

namespace {

// Shortcuts are compared in native text everywhere here: the form rowOf finds in the table's
// shortcut column and the form passed to setData. This keeps the test and the table on the same
// spelling.
QString nativeText(const QKeySequence &sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

// The row of an action in the table: the rows follow the sorted actions, whose tool tips the
// first column shows.
int rowOf(QAbstractItemModel *model, const QAction *action)
{
    // Scans every row and returns the first whose tool tip and shortcut both equal the action's.
    // Matching the shortcut as well means the row is found only while the table still shows the
    // action's current shortcut.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == action->toolTip()
            && model->index(row, 1).data().toString() == nativeText(action->shortcut()))
            return row;
    }
    return -1;
}

// Distinct colours inside the widget's area of the picture.
int colourCount(const QImage &image, QWidget *widget, QWidget *page)
{
    // The widget's rectangle is moved into the page's coordinates, where the grabbed picture
    // lives, and clipped to the picture so pixel() is never asked for a point outside it.
    const QRect area = QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()).intersected(image.rect());
    QSet<QRgb> colours;
    // Every second pixel is sampled in each direction, a quarter of the area. A 200 by 100 widget
    // gives 100 by 50, so 5000 samples, which is enough to tell a drawn widget from a flat one.
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

class TestShortcutEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rowsAndColumns();
    void conflicts();
    void recorder();
    void keptOrUndoneOnClose();
    void pagePictures_data();
    void pagePictures();

private:
    // Two user-definable actions with a shortcut and unique tool tips.
    QPair<QAction *, QAction *> twoActions() const;

    // Built once in initTestCase and shared by every test function, so each test puts back any
    // shortcut it changes on the window's actions.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

// Stored shortcuts are removed, and a current station profile is saved, before the main window is
// created. The window therefore starts from its default shortcuts with a profile already current.
void TestShortcutEditor::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(FormTestSetup::noClubListsAtStart());
    QSettings().remove(QStringLiteral("shortcuts"));

    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1ABC");
    profile.locator = QStringLiteral("JO70AB");
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(profile.profile_name));

    m_window = std::make_unique<MainWindow>();
    m_answerer = std::make_unique<DialogAnswerer>();
}

// Runs before each test function and puts back a handler that does nothing, replacing the one
// keptOrUndoneOnClose installs.
void TestShortcutEditor::init()
{
    // The dialogs under test are left to the test.
    m_answerer->setDialogHandler([](QDialog *) {});
}

void TestShortcutEditor::cleanupTestCase()
{
    // Torn down in the reverse order of creation: the answerer first, then the window, and the
    // test database last.
    m_answerer.reset();
    m_window.reset();
    m_db.reset();
}

// Walks the actions in the window's list order and skips those without a shortcut or tool tip. It
// keeps an action only if no other action shares its tool tip; the count includes the action
// itself, hence 1. Fewer than two such actions gives a pair of nulls, which every caller checks.
QPair<QAction *, QAction *> TestShortcutEditor::twoActions() const
{
    const QList<QAction *> actions = m_window->getUserDefinedShortcutActionList();
    QList<QAction *> picked;
    for (QAction *action : actions) {
        if (action->shortcut().isEmpty() || action->toolTip().isEmpty())
            continue;
        int sameTip = 0;
        for (const QAction *other : actions)
            sameTip += other->toolTip() == action->toolTip() ? 1 : 0;
        if (sameTip == 1)
            picked << action;
        if (picked.size() == 2)
            return {picked.at(0), picked.at(1)};
    }
    return {nullptr, nullptr};
}

// The table must hold one row per user-definable action and two columns with the headers shown.
// Rows must be sorted by tool tip in the locale's order, with only the shortcut column editable.
void TestShortcutEditor::rowsAndColumns()
{
    SettingsDialog dialog(m_window.get());
    QAbstractItemModel *model = dialog.findChild<QTableView *>(QStringLiteral("shortcutsTableView"))->model();
    const QList<QAction *> actions = m_window->getUserDefinedShortcutActionList();
    QVERIFY(actions.size() >= 2);
    QCOMPARE(model->rowCount(), actions.size());
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Description"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Shortcut"));

    QStringList tips;
    for (const QAction *action : actions)
        tips << action->toolTip();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString tip = model->index(row, 0).data().toString();
        // removeOne consumes one tool tip per row, so a tip shown more often than the actions
        // carry it, or not carried at all, fails here.
        QVERIFY(tips.removeOne(tip));
        if (row > 0)
            QVERIFY(QString::localeAwareCompare(model->index(row - 1, 0).data().toString(), tip) <= 0);
        QVERIFY(!(model->flags(model->index(row, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(row, 1)) & Qt::ItemIsEditable);
    }
    // Tool tips, not texts: at least one action tells the two apart.
    bool tipDiffers = false;
    for (const QAction *action : actions)
        tipDiffers = tipDiffers || action->toolTip() != action->text();
    QVERIFY(tipDiffers);
    // The shortcut cell gives nothing for the edit role, so an editor opened on it starts empty,
    // as recorder checks.
    QVERIFY(!model->index(0, 1).data(Qt::EditRole).isValid());
}

void TestShortcutEditor::conflicts()
{
    const auto [first, second] = twoActions();
    QVERIFY(first && second);
    const QKeySequence firstShortcut = first->shortcut();
    const QKeySequence secondShortcut = second->shortcut();
    // A fixed shortcut of the window (a key of the QSO form or of a CW button).
    const QString builtIn = m_window->getBuiltInStaticShortcutList().value(0);
    QVERIFY(!builtIn.isEmpty());

    SettingsDialog dialog(m_window.get());
    QAbstractItemModel *model = dialog.findChild<QTableView *>(QStringLiteral("shortcutsTableView"))->model();
    auto *info = dialog.findChild<QLabel *>(QStringLiteral("shortcutInfoLabel"));
    const QModelIndex firstCell = model->index(rowOf(model, first), 1);
    const QModelIndex secondCell = model->index(rowOf(model, second), 1);
    QVERIFY(firstCell.isValid() && secondCell.isValid());

    // Each refused setData leaves the action as it was and names the kind of conflict in the
    // label: first a built-in shortcut, then the first action's user-defined one.
    QVERIFY(!model->setData(secondCell, builtIn));
    QCOMPARE(info->text(), QStringLiteral("<b>Conflict with a built-in shortcut</b>"));
    QVERIFY(!model->setData(secondCell, nativeText(firstShortcut)));
    QCOMPARE(info->text(), QStringLiteral("<b>Conflict with a user-defined shortcut</b>"));
    QCOMPARE(second->shortcut(), secondShortcut);

    // Its own shortcut again is no conflict.
    QVERIFY(model->setData(secondCell, nativeText(secondShortcut)));
    QCOMPARE(info->text(), QString());

    // Freed, the shortcut can move.
    QVERIFY(model->setData(firstCell, QString()));
    QVERIFY(first->shortcut().isEmpty());
    QVERIFY(model->setData(secondCell, nativeText(firstShortcut)));
    QCOMPARE(second->shortcut(), firstShortcut);
    QCOMPARE(secondCell.data().toString(), nativeText(firstShortcut));

    // The window is shared with later tests, so both actions get their shortcuts back.
    first->setShortcut(firstShortcut);
    second->setShortcut(secondShortcut);
}

void TestShortcutEditor::recorder()
{
    const auto [first, second] = twoActions();
    QVERIFY(first && second);
    const QKeySequence firstShortcut = first->shortcut();

    SettingsDialog dialog(m_window.get());
    // Tab 9 is the page holding the shortcut table, the same index pagePictures uses for it. The
    // dialog is shown and exposed so edit() opens an editor on the cell.
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(9);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = dialog.findChild<QTableView *>(QStringLiteral("shortcutsTableView"));
    auto *info = dialog.findChild<QLabel *>(QStringLiteral("shortcutInfoLabel"));
    const QModelIndex cell = view->model()->index(rowOf(view->model(), first), 1);

    // The recorder opens empty whatever the row holds.
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = qobject_cast<KeySequenceEdit *>(view->indexWidget(cell));
    QVERIFY(editor);
    QVERIFY(editor->keySequence().isEmpty());

    // Recording a fixed shortcut of the window is refused.
    const QKeySequence builtIn(m_window->getBuiltInStaticShortcutList().value(0), QKeySequence::NativeText);
    QVERIFY(!builtIn.isEmpty());
    // Only the first key combination of the built-in sequence is typed, as one key press with its
    // modifiers. QTRY_COMPARE polls because the label may change only after the event is
    // processed.
    QTest::keyClick(editor->recorder(), Qt::Key(builtIn[0].key()), builtIn[0].keyboardModifiers());
    QTRY_COMPARE(info->text(), QStringLiteral("<b>Conflict with a built-in shortcut</b>"));
    QCOMPARE(first->shortcut(), firstShortcut);

    // The clear button clears the row and closes the recorder.
    view->edit(cell);
    editor = qobject_cast<KeySequenceEdit *>(view->indexWidget(cell));
    QVERIFY(editor);
    editor->clearButton()->click();
    QVERIFY(first->shortcut().isEmpty());
    // Polled, since the editor may leave the cell only after the click returns.
    QTRY_VERIFY(!view->indexWidget(cell));
    QCOMPARE(info->text(), QString());

    first->setShortcut(firstShortcut);
}

void TestShortcutEditor::keptOrUndoneOnClose()
{
    const auto [first, second] = twoActions();
    QVERIFY(first && second);
    const QKeySequence original = first->shortcut();
    const QString changed = nativeText(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F9")));

    // Structured bindings cannot be captured by a lambda before C++20, so first is copied in by an
    // init-capture. The handler edits the first action's row and calls save() or cancelled()
    // directly; any other dialog is rejected.
    const auto runSettings = [this, first = first](const QString &shortcut, bool save) {
        m_answerer->setDialogHandler([first, shortcut, save](QDialog *dialog) {
            auto *settings = qobject_cast<SettingsDialog *>(dialog);
            if (!settings) {
                dialog->reject();
                return;
            }
            QAbstractItemModel *model = settings->findChild<QTableView *>(QStringLiteral("shortcutsTableView"))->model();
            model->setData(model->index(rowOf(model, first), 1), shortcut);
            if (save)
                settings->save();
            else
                settings->cancelled();
        });
        // showSettings opens the dialog, and the answerer's handler acts on it once it appears.
        m_window->showSettings();
    };

    // A first run with nothing stored: Cancel leaves the change.
    QSettings().remove(QStringLiteral("shortcuts"));
    runSettings(changed, false);
    QCOMPARE(nativeText(first->shortcut()), changed);
    first->setShortcut(original);

    // Save stores the shortcuts; Cancel then puts back the stored ones.
    runSettings(changed, true);
    QCOMPARE(nativeText(first->shortcut()), changed);
    const QVariantMap stored = QSettings().value(QStringLiteral("shortcuts")).toMap();
    // The stored map is keyed by the action's object name and holds the portable text, whatever
    // spelling the platform shows.
    QCOMPARE(stored.value(first->objectName()).toString(), QKeySequence(changed).toString(QKeySequence::PortableText));

    // This Cancel rolls the action back to the F9 shortcut saved just before, not to the original,
    // so Cancel must read the stored map.
    runSettings(nativeText(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F8"))), false);
    QCOMPARE(nativeText(first->shortcut()), changed);
    // Both the stored shortcuts and the original shortcut are put back for later tests.
    QSettings().remove(QStringLiteral("shortcuts"));
    first->setShortcut(original);
}

void TestShortcutEditor::pagePictures_data()
{
    // Each row names a tab index and the object name of a widget on that page that must be drawn.
    // The row tag also names the picture file, e.g. settingsdialog-GUI.png.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("filled");
    QTest::newRow("Bands") << 6 << "bandTableView";
    QTest::newRow("Network") << 8 << "wsjtForwardEdit";
    QTest::newRow("GUI") << 9 << "shortcutsTableView";
}

void TestShortcutEditor::pagePictures()
{
    QFETCH(int, tab);
    QFETCH(QString, filled);

    SettingsDialog dialog(m_window.get());
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    tabs->setCurrentIndex(tab);
    dialog.resize(1000, 760);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *page = tabs->currentWidget();
    QWidget *widget = dialog.findChild<QWidget *>(filled);
    QTRY_VERIFY(widget->isVisible());

    Screenshot shot(QStringLiteral("settingsdialog-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())),
                    Screenshot::Keep::Always);
    const QImage image = page->grab().toImage();
    QVERIFY(shot.save(image));
    // Passing the page as both widget and page samples the whole picture. More than 8 colours
    // there, and more than 3 inside the named widget, tell a drawn page from an empty one.
    QVERIFY2(colourCount(image, page, page) > 8, "empty page");
    QVERIFY2(colourCount(image, widget, page) > 3, qPrintable(filled + " not drawn"));
}

// QTEST_MAIN makes the application and runs the private slots with init before each test. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestShortcutEditor)
#include "tst_shortcuteditor.moc"
