// The rotator panel in the real main window: reached through Window -> Rotator it shows the
// world map around the station (a picture of the dock is kept when this fails), and a
// rotator profile that becomes current by itself is opened when the connect action is on.

#include <atomic>
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSet>
#include <QTest>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "rotator/rotator.h"
#include "rotator/rotatorpeers.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/mainwindow.h"

namespace {

RotProfile networkProfile(const QString &name, quint16 port)
{
    RotProfile profile;
    profile.profile_name = name;
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    return profile;
}

} // namespace

class TestRotatorPanelWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowMenuShowsTheMap();
    void firstProfileOpensWhileConnectIsOn();

private:
    template<typename T>
    T *child(const char *name) const
    {
        T *object = m_window->findChild<T *>(QLatin1String(name));
        if (!object)
            qFatal("no child %s", name);
        return object;
    }
    // Runs what is queued on the rotator's thread, this thread's events going on meanwhile
    // (the scripted peers answer here).
    static bool flushRotator();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestRotatorPanelWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download at start.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    registerMetaTypes();
    RotProfilesManager::instance();
    FormTestSetup::useHomeStation();
    startRotThread();
    QVERIFY(rotThread);

    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 850);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestRotatorPanelWindow::cleanupTestCase()
{
    Rotator::instance()->close();
    QVERIFY(flushRotator());
    m_window.reset();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    m_answerer.reset();
    m_db.reset();
}

bool TestRotatorPanelWindow::flushRotator()
{
    auto flushed = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(Rotator::instance(), [flushed] { *flushed = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([flushed] { return flushed->load(); }, 15000);
}

void TestRotatorPanelWindow::windowMenuShowsTheMap()
{
    auto *dock = child<QDockWidget>("rotatorDockWidget");
    dock->close();
    child<QAction>("actionRotator")->trigger();
    QTRY_VERIFY(dock->isVisible());
    auto *view = child<QGraphicsView>("compassView");
    // The operator drags the dock taller, as the docks beside it leave it little room.
    m_window->resizeDocks({dock}, {450}, Qt::Vertical);
    QTRY_VERIFY(view->isVisible() && view->width() > 150 && view->height() > 150);
    QVERIFY(view->scene());
    QCOMPARE(view->scene()->items().size(), 6);
    QTest::qWait(50);

    Screenshot shot(QStringLiteral("rotator-dock.png"));
    const QImage image = dock->grab().toImage();
    QVERIFY(shot.save(image));

    // The circle as the dock shows it.
    const QPoint centre = view->mapTo(dock, view->mapFromScene(QPointF(0, 0)));
    const int radius = view->mapTo(dock, view->mapFromScene(QPointF(100, 0))).x() - centre.x();
    QVERIFY2(radius >= 70, qPrintable(QString::number(radius)));
    QVERIFY(image.rect().contains(centre + QPoint(radius, radius)));
    QVERIFY(image.rect().contains(centre - QPoint(radius, radius)));

    // Inside, the world: many colours.
    QSet<QRgb> colours;
    for (int y = -radius * 4 / 5; y <= radius * 4 / 5; y += 2) {
        for (int x = -radius * 4 / 5; x <= radius * 4 / 5; x += 2) {
            if (x * x + y * y < radius * radius * 16 / 25)
                colours.insert(image.pixel(centre + QPoint(x, y)));
        }
    }
    QVERIFY2(colours.size() >= 200, qPrintable(QStringLiteral("blank disc: %1 colours").arg(colours.size())));

    // The corners of the map's square show what lies behind the view: the dock's own
    // background.
    const QRgb background = dock->palette().color(QPalette::Window).rgb();
    for (const QPoint &corner : {QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)}) {
        const QPoint at = centre + corner * (radius * 95 / 100);
        QVERIFY2(image.pixel(at) == background,
                 qPrintable(QStringLiteral("corner (%1, %2) is %3, behind it %4")
                                .arg(at.x()).arg(at.y())
                                .arg(QColor(image.pixel(at)).name(), QColor(background).name())));
    }
}

void TestRotatorPanelWindow::firstProfileOpensWhileConnectIsOn()
{
    ScriptedRotctld mast({QStringLiteral("10 0")});
    ScriptedRotctld attic({QStringLiteral("77 0")});
    QVERIFY(mast.listen() && attic.listen());
    RotProfilesManager *manager = RotProfilesManager::instance();
    manager->addProfile(QStringLiteral("Mast"), networkProfile(QStringLiteral("Mast"), mast.port()));
    QVERIFY(manager->save());
    QVERIFY(manager->setCurProfile1(QStringLiteral("Mast")));

    auto *box = child<BaseDoubleSpinBox>("gotoDoubleSpinBox");
    auto *combo = child<QComboBox>("rotProfileCombo");
    child<QAction>("actionConnectRotator")->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(box->value(), 10.0, 10000);
    QCOMPARE(combo->currentText(), QStringLiteral("Mast"));
    QCOMPARE(combo->styleSheet(), QStringLiteral("QComboBox {color: green}"));

    // The settings drop the current profile and keep others: the first becomes current, and
    // the window opens it at once.
    manager->removeProfile(QStringLiteral("Mast"));
    manager->addProfile(QStringLiteral("Attic"), networkProfile(QStringLiteral("Attic"), attic.port()));
    manager->addProfile(QStringLiteral("Tower"), networkProfile(QStringLiteral("Tower"), 9));
    QVERIFY(manager->save());
    QCOMPARE(manager->getCurProfile1().profile_name, QStringLiteral("Attic"));
    QCOMPARE(combo->currentText(), QStringLiteral("Attic"));
    QTRY_COMPARE_WITH_TIMEOUT(box->value(), 77.0, 10000);
    QVERIFY(attic.positionQueries() > 0);
    QVERIFY(Rotator::instance()->isRotConnected());
    QVERIFY(child<QAction>("actionConnectRotator")->isChecked());

    Rotator::instance()->close();
    QVERIFY(flushRotator());
}

TUVO_WEBVIEW_TEST_MAIN(TestRotatorPanelWindow)

#include "tst_rotatorpanelwindow.moc"
