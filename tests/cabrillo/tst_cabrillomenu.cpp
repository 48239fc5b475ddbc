// The way the operator reaches the Cabrillo dialogs on the real main window: Contest → Export
// Cabrillo opens the export dialog, its Manage button the template manager. Both are
// photographed, must not be blank and must show their groups.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "ui/cabrilloexportdialog.h"
#include "ui/cabrillotemplatedialog.h"
#include "ui/mainwindow.h"

namespace {

// Samples every third pixel across and down and counts the distinct colours. A 300×300 grab gives
// 100×100 = 10,000 samples, and eight or more distinct colours count as drawn content.
bool notBlank(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    // A plain fill or a lone frame gives only a handful of colours, so it stays under this
    // threshold.
    return colours.size() >= 8;
}

// Drawn, with some size, inside its dialog's picture.
bool shownIn(QWidget *part, QWidget *dialog)
{
    // A null part counts as not shown. A visible part must also be wider than 50 and taller than
    // 30, and its whole rectangle, mapped into the dialog's coordinates, must lie inside the
    // dialog.
    return part && part->isVisible() && part->width() > 50 && part->height() > 30
           && dialog->rect().contains(QRect(part->mapTo(dialog, QPoint(0, 0)), part->size()));
}

// Scans the application's top-level widgets and returns the first visible one of type T, or
// nullptr when none is showing.
template<typename T>
T *visibleDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestCabrilloMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuOpensExportAndManager();

private:
    // Created in initTestCase and released after the window in cleanupTestCase, the reverse of the
    // order they were made.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MainWindow> m_window;
};

// Opens the log, requires that no club lists exist yet and sets the home station before the main
// window is built. The window is then shown at 1100×800 and must be exposed before the test runs.
void TestCabrilloMenu::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::useHomeStation();

    m_window = std::make_unique<MainWindow>();
    m_window->resize(1100, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestCabrilloMenu::cleanupTestCase()
{
    m_window.reset();
    m_db.reset();
}

// action->trigger() does not return while the export dialog runs modally. The 20 ms watcher drives
// both dialogs from inside their event loops. The first tick with the export dialog grabs it and
// schedules Manage. The manager is then grabbed and rejected. The next export tick rejects the
// export dialog, which lets trigger() return.
void TestCabrilloMenu::menuOpensExportAndManager()
{
    auto *action = m_window->findChild<QAction *>(QStringLiteral("actionExportCabrillo"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());

    QImage exportImage;
    QImage managerImage;
    QStringList missing;
    bool managerSeen = false;
    QTimer watcher;
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (auto *manager = visibleDialog<CabrilloTemplateDialog>()) {
            // A dialog that is not yet modal is left for a later tick, so it is grabbed only once
            // it runs in its own loop.
            if (!manager->isModal())
                return;
            managerSeen = true;
            managerImage = manager->grab().toImage();
            if (!shownIn(manager->form().templateList, manager))
                missing << QStringLiteral("templateList");
            if (!shownIn(manager->form().columnsTable, manager))
                missing << QStringLiteral("columnsTable");
            // Closing the manager returns control to the export dialog's loop, where the branch
            // below ends the run.
            manager->reject();
            return;
        }
        auto *dialog = visibleDialog<CabrilloExportDialog>();
        if (!dialog || !dialog->isModal())
            return;
        if (!managerSeen) {
            // Only the first export tick grabs the dialog and schedules the click. Later ticks,
            // before the manager appears, fall through to the return.
            if (exportImage.isNull()) {
                exportImage = dialog->grab().toImage();
                for (const char *group : {"contestGroup", "stationCategoryGroup", "additionalGroup"}) {
                    if (!shownIn(dialog->findChild<QGroupBox *>(QLatin1String(group)), dialog))
                        missing << QLatin1String(group);
                }
                // Opens the manager in its own loop; this timer keeps firing there.
                QTimer::singleShot(0, dialog->form().manageTemplatesButton, &QPushButton::click);
            }
            return;
        }
        // The manager has been seen and closed, so rejecting the export dialog ends the modal loop
        // that trigger() is waiting on.
        dialog->reject();
    });
    watcher.start();
    action->trigger();
    watcher.stop();

    Screenshot exportShot(QStringLiteral("cabrillo-menu-export.png"));
    Screenshot managerShot(QStringLiteral("cabrillo-menu-manager.png"));
    // The images are saved before the blank checks, so a picture exists to inspect even when a
    // blank check fails.
    QVERIFY(!exportImage.isNull());
    QVERIFY(exportShot.save(exportImage));
    QVERIFY(managerSeen);
    QVERIFY(managerShot.save(managerImage));
    QVERIFY2(notBlank(exportImage), "blank export dialog");
    QVERIFY2(notBlank(managerImage), "blank template manager");
    // Lists, by object name, every group, list or table that was too small, hidden or outside its
    // dialog.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

TUVO_WEBVIEW_TEST_MAIN(TestCabrilloMenu)

#include "tst_cabrillomenu.moc"
