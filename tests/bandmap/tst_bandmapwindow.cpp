// The band map in the real main window, as the operator reaches it: Window -> Bandmap shows the
// map following the rig with spots and markers; its new-window button opens a second map in a
// floating dock; "Edit Guide..." in the map's context menu opens the guide dialog. Each step is
// photographed (kept) and must show its scale, labels and controls.

#include <memory>

#include <QAction>
#include <QDockWidget>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "ui/bandmapguidedialog.h"
#include "ui/bandmapwidget.h"
#include "ui/dxwidget.h"
#include "ui/mainwindow.h"

namespace {

// Counts the distinct pixel colours inside the area after clipping it to the image, as a measure
// of whether anything is drawn there: a blank patch gives 1, and an area wholly outside the image
// gives 0 because the loops never run.
int colourCount(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    const QRect rect = area.intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Collects the strings of every simple text item in the scene, such as scale labels and spot
// labels, and skips all other item types.
QStringList sceneTexts(QGraphicsScene *scene)
{
    QStringList texts;
    for (QGraphicsItem *item : scene->items()) {
        if (auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item))
            texts << text->text();
    }
    return texts;
}

// Builds a 20m CW spot stamped with the current UTC time; the frequency is in the same units as
// the 14.1 the test sends from the rig, so 14.095 to 14.104 all lie on the band being shown.
DxSpot spot(const QString &callsign, double freq, DxccStatus status)
{
    DxSpot s;
    s.callsign = callsign;
    s.freq = freq;
    s.band = QStringLiteral("20m");
    s.modeGroupString = QStringLiteral("CW");
    s.spotter = QStringLiteral("OK1XX");
    s.dateTime = QDateTime::currentDateTimeUtc();
    s.status = status;
    return s;
}

} // namespace

class TestBandmapWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheRigFromTheMenu();
    void extraWindowAndGuideDialog();

private:
    // Created first and reset last, so the window never outlives the database it reads.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MainWindow> m_window;
    // Answers dialogs that open while the window runs; with no handler set, it presses Ok on
    // message boxes.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

// The station profile, DX cluster list and country file are set up before the main window is
// built, so the window starts with them already in place.
void TestBandmapWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(LogParam::setEnabledMemberlists({}));
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), QString()));
    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    QVERIFY(LogParam::setDXCServerList({QStringLiteral("127.0.0.1:1")}));
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));

    // Made before the window, so message boxes raised while the window starts up are already
    // answered.
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1100, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBandmapWindow::cleanupTestCase()
{
    // Torn down in the reverse order of creation: window, then answerer, then database.
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
}

void TestBandmapWindow::followsTheRigFromTheMenu()
{
    auto *action = m_window->findChild<QAction *>(QStringLiteral("actionBandmap"));
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("bandmapDockWidget"));
    QVERIFY(action && dock);
    // Closing the dock first means its visibility afterwards can only come from the menu action.
    dock->close();
    action->trigger();
    QTRY_VERIFY(dock->isVisible());
    auto *bandmap = dock->findChild<BandmapWidget *>(QStringLiteral("bandmapWidget"));
    QVERIFY(bandmap);

    // A rig move to 14.1 must make the map switch to 20m.
    emit Rig::instance()->frequencyChanged(VFO1, 14.1, 14.1, 14.1);
    QTRY_COMPARE(bandmap->getBand().name, QStringLiteral("20m"));
    auto *dx = m_window->findChild<DxWidget *>(QStringLiteral("dxWidget"));
    QVERIFY(dx);
    emit dx->newFilteredSpot(spot(QStringLiteral("JA1XYZ"), 14.095, DxccStatus::NewEntity));
    emit dx->newFilteredSpot(spot(QStringLiteral("W1AW"), 14.1, DxccStatus::Worked));
    emit dx->newFilteredSpot(spot(QStringLiteral("VK2ABC"), 14.104, DxccStatus::NewBand));
    // Three spots come in from the DX widget, so three labels are expected; "14.10" is a scale
    // label and "IBP" is a marker.
    QTRY_COMPARE(bandmap->spotTexts().size(), 3);
    QVERIFY(sceneTexts(bandmap->scene()).contains(QStringLiteral("14.10")));
    QVERIFY(sceneTexts(bandmap->scene()).contains(QStringLiteral("IBP")));
    // Gives painting time to finish before the grab.
    QTest::qWait(400);

    Screenshot shot(QStringLiteral("bandmap-20m.png"), Screenshot::Keep::Always);
    const QImage image = dock->grab().toImage();
    QVERIFY(shot.save(image));
    auto *view = bandmap->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    // The view's rectangle in dock coordinates, clipped to the dock, is the part of the map that
    // actually shows in the picture.
    const QRect viewArea(view->mapTo(dock, QPoint(0, 0)), view->size());
    const QRect shown = viewArea.intersected(QRect(QPoint(0, 0), dock->size()));
    QVERIFY2(shown.height() > 100, "no room for the scale");
    QVERIFY2(colourCount(image, shown) > 8, "the scale and its labels are not drawn");
    // A label is drawn where it stands.
    const QPoint label = view->mapFromScene(bandmap->spotTexts().constFirst()->sceneBoundingRect().center());
    // A 40x10 box centred on the first spot label's scene position, mapped through the view into
    // the dock; more than 2 colours means text is drawn there.
    const QRect labelArea(view->mapTo(dock, label) - QPoint(20, 5), QSize(40, 10));
    QVERIFY2(colourCount(image, labelArea) > 2, "a spot label is not drawn");
}

void TestBandmapWindow::extraWindowAndGuideDialog()
{
    // Relies on followsTheRigFromTheMenu having run first and left the map visible.
    auto *bandmap = m_window->findChild<BandmapWidget *>(QStringLiteral("bandmapWidget"));
    QVERIFY(bandmap && bandmap->isVisible());
    QTest::mouseClick(bandmap->findChild<QPushButton *>(QStringLiteral("newBandmapButton")), Qt::LeftButton);
    QTRY_COMPARE(BandmapWidget::nonVfoBandmaps().size(), 1);
    BandmapWidget *extra = BandmapWidget::nonVfoBandmaps().constFirst();
    // An extra map lives in a dock named after its object name plus "-dock".
    auto *dock = m_window->findChild<QDockWidget *>(extra->objectName() + QStringLiteral("-dock"));
    QVERIFY(dock);
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(dock->isFloating());
    // The new map starts on the band of the map it came from and gets the same three spots, but
    // its bottom row is hidden.
    QCOMPARE(extra->getBand().name, QStringLiteral("20m"));
    QVERIFY(extra->findChild<QWidget *>(QStringLiteral("bottomRow"))->isHidden());
    QTRY_COMPARE(extra->spotTexts().size(), 3);
    QTest::qWait(400);
    {
        Screenshot shot(QStringLiteral("bandmap-extra-window.png"), Screenshot::Keep::Always);
        const QImage image = dock->grab().toImage();
        QVERIFY(shot.save(image));
        QVERIFY2(colourCount(image, image.rect()) > 8, "blank extra window");
        QVERIFY(extra->findChild<QWidget *>(QStringLiteral("clearBandButton"))->isVisible());
        QVERIFY(extra->findChild<QWidget *>(QStringLiteral("zoomSlider"))->isVisible());
    }

    // "Edit Guide..." from the extra window's context menu.
    bool dialogSeen = false;
    // Faults are gathered here rather than checked with QVERIFY, because a failing check inside
    // the handler would only return from the lambda; they are checked at the end.
    QStringList missing;
    m_answerer->setDialogHandler([&](QDialog *dialog) {
        // Any other dialog is rejected so it cannot block the test.
        auto *guides = qobject_cast<BandmapGuideDialog *>(dialog);
        if (!guides) {
            dialog->reject();
            return;
        }
        dialogSeen = true;
        Screenshot shot(QStringLiteral("bandmap-guide-dialog-from-menu.png"), Screenshot::Keep::Always);
        const QImage image = guides->grab().toImage();
        shot.save(image);
        if (colourCount(image, image.rect()) <= 8)
            missing << QStringLiteral("picture");
        for (const char *name : {"guideList", "nameEdit", "rangesTable", "newButton", "importGuideButton"}) {
            auto *child = guides->findChild<QWidget *>(QLatin1String(name));
            if (!child || !child->isVisible())
                missing << QLatin1String(name);
        }
        guides->reject();
    });
    // showContextMenu does not return while the menu is open, so a 20 ms timer finds the popup
    // from inside the menu's own event loop.
    QTimer poll;
    poll.setInterval(20);
    bool menuSeen = false;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // menuSeen makes sure only the first popup is handled.
        if (!menu || menuSeen)
            return;
        menuSeen = true;
        QAction *edit = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QLatin1String("Edit Guide..."))
                edit = action;
        }
        // Triggered while the menu is open: its actions go with it.
        if (edit)
            edit->trigger();
        // Closing the menu ends showContextMenu, so the test can go on.
        menu->close();
    });
    poll.start();
    auto *view = extra->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    // Scene point (120, 30) mapped to view coordinates is where the menu is requested.
    extra->showContextMenu(view->mapFromScene(QPointF(120, 30)));
    QVERIFY(menuSeen);
    // The guide dialog may open only after the menu has closed, so this waits for it.
    QTRY_VERIFY(dialogSeen);
    poll.stop();
    // Cleared so that later dialogs don't call a handler whose captured locals are gone.
    m_answerer->setDialogHandler({});
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

TUVO_WEBVIEW_TEST_MAIN(TestBandmapWindow)

#include "tst_bandmapwindow.moc"
