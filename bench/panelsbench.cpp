// tuvo-bench panels [--contacts N] [--cty FILE]: the main window offscreen on a generated log of
// N contacts (default 100000) with no dock shown at its start. Each dock is then opened from its
// Window-menu entry, one after another, and timed until it has been painted; the online map until
// its page has loaded in the web engine as well (the engine starts with it). The window's own
// construction and first paint come first. One JSON line in milliseconds, with the machine's load
// average; the exit code is not 0 only when the mode could not run or a dock did not come up.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/formtestsetup.h"
#include "core/logparam.h"
#include "ui/mainwindow.h"
#include "ui/mappagecontroller.h"

namespace {

// The dock of each Window-menu entry.
const char *const docks[][2] = {{"actionClock", "clockDockWidget"},
                                {"actionMapWindow", "mapDockWidget"},
                                {"actionDXClusterWindow", "dxDockWidget"},
                                {"actionWsjtx", "wsjtxDockWidget"},
                                {"actionRotator", "rotatorDockWidget"},
                                {"actionBandmap", "bandmapDockWidget"},
                                {"actionRig", "rigDockWidget"},
                                {"actionOnlineMap", "onlineMapDockWidget"},
                                {"actionCWConsole", "cwConsoleDockWidget"},
                                {"actionChat", "chatDockWidget"},
                                {"actionProfileImage", "profileImageDockWidget"},
                                {"actionAlerts", "alertDockWidget"}};

constexpr int deadlineMs = 60000;

// Seen once any widget of the window has been painted since arm().
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void arm(QWidget *inside) { m_inside = inside; m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && m_inside
            && (watched == m_inside || m_inside->isAncestorOf(static_cast<QWidget *>(watched))))
            m_painted = true;
        return false;
    }

private:
    QWidget *m_window;
    QWidget *m_inside = nullptr;
    bool m_painted = false;
};

// Processes events until done() holds; the milliseconds it took, or -1 at the deadline.
double waitMs(const QElapsedTimer &timer, const std::function<bool()> &done)
{
    while (!done()) {
        if (timer.elapsed() > deadlineMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

int runPanelsBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    QTemporaryDir dir;
    if (contacts < 0 || importGeneratedLog(dir, contacts, args) < 0)
        return 1;
    addBenchStationProfile();
    if (!FormTestSetup::noClubListsAtStart())
        return 1;
    FormTestSetup::noPropagationDownloads();
    const double loadBefore = loadAverage();

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), contacts);

    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<MainWindow>();
    figures.insert(QStringLiteral("window_construction_ms"), double(timer.nsecsElapsed()) / 1e6);
    for (const auto &entry : docks)
        window->findChild<QDockWidget *>(QString::fromLatin1(entry[1]))->hide();
    PaintWatch watch(window.get());
    watch.arm(window.get());
    timer.restart();
    window->resize(1280, 900);
    window->show();
    const double windowMs = waitMs(timer, [&watch] { return watch.painted(); });
    figures.insert(QStringLiteral("window_first_paint_ms"), windowMs);
    if (windowMs < 0) {
        std::fprintf(stderr, "the main window was not painted\n");
        return 1;
    }

    QJsonObject dockFigures;
    for (const auto &entry : docks) {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(entry[0]));
        auto *dock = window->findChild<QDockWidget *>(QString::fromLatin1(entry[1]));
        if (!action || !dock) {
            std::fprintf(stderr, "no %s\n", entry[1]);
            return 1;
        }
        auto *controller = dock->findChild<MapPageController *>();
        bool loaded = false;
        QMetaObject::Connection onLoad;
        if (controller)
            onLoad = QObject::connect(controller, &MapPageController::loaded, [&loaded] { loaded = true; });
        watch.arm(dock);
        timer.restart();
        action->trigger();
        const double paintedMs = waitMs(timer, [&watch] { return watch.painted(); });
        dockFigures.insert(QString::fromLatin1(entry[1]), paintedMs);
        if (paintedMs < 0) {
            std::fprintf(stderr, "%s was not painted\n", entry[1]);
            return 1;
        }
        if (controller) {
            const double loadedMs = waitMs(timer, [&loaded] { return loaded; });
            QObject::disconnect(onLoad);
            dockFigures.insert(QString::fromLatin1(entry[1]) + QStringLiteral("_page_loaded"), loadedMs);
            if (loadedMs < 0) {
                std::fprintf(stderr, "the page of %s did not load\n", entry[1]);
                return 1;
            }
        }
    }
    figures.insert(QStringLiteral("first_showing_ms"), dockFigures);
    figures.insert(QStringLiteral("load_before"), loadBefore);
    figures.insert(QStringLiteral("load_after"), loadAverage());
    printJson(figures);
    window.reset();
    return 0;
}

} // namespace

TUVO_BENCH_MODE(panels, runPanelsBench)
