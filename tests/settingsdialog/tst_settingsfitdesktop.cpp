// The settings dialog of the built tuvo program on a 1280 x 720 screen of its own (Xvfb, no
// window manager). On the first start it opens by itself: the whole dialog lies on the screen,
// and a mouse click on its Save button, found in a picture of the dialog, saves the station
// profile typed into it. Opened again through File > Settings it lies on the screen as well.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/firststartdesktop.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("settingsfit");
// The boxes a start may show before the operator gets to work.
const QStringList startBoxes{QStringLiteral("Tuvo Warning"), QStringLiteral("Tuvo Critical")};
const QRect screenArea(0, 0, 1280, 720);

struct Window
{
    QString id;
    QRect geometry;   // on the screen
};

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The shown window of tuvo titled so, and where it lies on the screen.
Window findWindow(TuvoDesktop &desktop, const QString &title)
{
    Window window;
    const QByteArray ids = desktop.runOnDisplay(
        QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(desktop.tuvoPid()), QStringLiteral("--name"),
                                    QLatin1Char('^') + title + QLatin1Char('$')});
    if (ids.trimmed().isEmpty())
        return window;
    window.id = QString::fromLatin1(ids.trimmed().split('\n').constLast());
    const QString shell = QString::fromLatin1(desktop.runOnDisplay(
        QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window.id}));
    const auto value = [&shell](const QString &key) {
        static const QRegularExpression line(QStringLiteral("^(\\w+)=(-?\\d+)$"), QRegularExpression::MultilineOption);
        QRegularExpressionMatchIterator lines = line.globalMatch(shell);
        while (lines.hasNext()) {
            const QRegularExpressionMatch match = lines.next();
            if (match.captured(1) == key)
                return match.captured(2).toInt();
        }
        return -1;
    };
    window.geometry = QRect(value(QStringLiteral("X")), value(QStringLiteral("Y")), value(QStringLiteral("WIDTH")),
                            value(QStringLiteral("HEIGHT")));
    return window;
}

// The spans of a picture's line whose pixels differ from the background (the line's first
// pixel), at least minimumWidth wide.
QList<std::pair<int, int>> spansOffBackground(const QImage &image, int y, int minimumWidth)
{
    QList<std::pair<int, int>> spans;
    const QRgb background = image.pixel(0, y);
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool off = x < image.width() && image.pixel(x, y) != background;
        if (off && start < 0)
            start = x;
        if (!off && start >= 0) {
            if (x - start >= minimumWidth)
                spans << std::pair{start, x - 1};
            start = -1;
        }
    }
    return spans;
}

// The middle of the leftmost button of the dialog's bottom row, in the window: the lowest line
// of the picture that crosses two or more button-wide spans, up to where the leftmost span ends.
QPoint leftButtonOfBottomRow(const QImage &image)
{
    constexpr int buttonWidth = 40;
    for (int bottom = image.height() - 1; bottom > image.height() - 120 && bottom > 0; --bottom) {
        const QList<std::pair<int, int>> spans = spansOffBackground(image, bottom, buttonWidth);
        if (spans.size() < 2)
            continue;
        const auto [left, right] = spans.constFirst();
        int top = bottom;
        while (top > 0) {
            bool crossed = false;
            for (int x = left; x <= right && !crossed; ++x)
                crossed = image.pixel(x, top - 1) != image.pixel(0, top - 1);
            if (!crossed)
                break;
            --top;
        }
        return QPoint((left + right) / 2, (top + bottom) / 2);
    }
    return QPoint();
}

} // namespace

class TestSettingsFitDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartOnSmallScreen();
};

void TestSettingsFitDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestSettingsFitDesktop::firstStartOnSmallScreen()
{
    // A new log without a station profile, whose lists and release feed are on a port where
    // nothing listens: the country file shipped with the program fills in the station's country.
    const quint16 closedPort = PeerProcess::freeTcpPort();
    QVERIFY(closedPort > 0);
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    TestDatabase database;
    QVERIFY(database.isValid());
    QVERIFY(pointReferenceLists(nowhere + QStringLiteral("/list")));
    const QString dbPath = database.dbPath();
    database.close();
    QTemporaryDir config;
    QVERIFY(pointReleaseFeed(config, programNamespace, nowhere));

    TuvoDesktop desktop;
    desktop.setScreenSize(QStringLiteral("1280x720"));
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), programNamespace},
                            {QStringLiteral("XDG_CONFIG_HOME=") + config.path()}),
             qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForMainWindow(120000, startBoxes), qPrintable(desktop.errorString()));

    // The first start opens the settings by itself, on the screen.
    QVERIFY2(desktop.focusWindow(QStringLiteral("Settings"), 60000, startBoxes), qPrintable(desktop.errorString()));
    const Window first = findWindow(desktop, QStringLiteral("Settings"));
    QVERIFY2(!first.id.isEmpty(), "no Settings window");
    QVERIFY2(screenArea.contains(first.geometry), qPrintable(describe(first.geometry)));

    QVERIFY(typeFirstStationProfile(desktop, QStringLiteral("Home"), QStringLiteral("OK1XYZ"), QStringLiteral("JO70FD")));

    // Save, with the mouse, where the picture of the dialog shows it.
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("settingsfit-%1.png").arg(desktop.tuvoPid()));
    const auto removePicture = qScopeGuard([&picture] { QFile::remove(picture); });
    QVERIFY(!desktop.runOnDisplay(QStringLiteral("import"), {QStringLiteral("-window"), first.id, picture}).isNull());
    const QPoint save = leftButtonOfBottomRow(QImage(picture));
    QVERIFY2(!save.isNull(), "no buttons in the bottom row of the dialog");
    QVERIFY2(screenArea.contains(first.geometry.topLeft() + save), qPrintable(describe(first.geometry)));
    QVERIFY(!desktop
                 .runOnDisplay(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("--window"), first.id, QString::number(save.x()),
                                QString::number(save.y()), QStringLiteral("click"), QStringLiteral("1")})
                 .isNull());
    QVERIFY2(desktop.waitWhileWindowShows(QStringLiteral("Settings"), 60000),
             qPrintable(desktop.errorString() + QStringLiteral("; shown: ") + desktop.windowNames().join(u',')));
    {
        ScopedDbConnection reader(QStringLiteral("saved profile"), dbPath);
        QVERIFY2(reader.open(), qPrintable(reader.errorText()));
        QSqlQuery query(reader.database());
        QVERIFY(query.exec(QStringLiteral("SELECT profile_name || '|' || callsign FROM station_profiles")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Home|OK1XYZ"));
    }

    // File > Settings: on the screen again; Escape leaves it.
    QVERIFY2(desktop.focusMainWindow(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+f"), QStringLiteral("s"), QStringLiteral("^Settings$")),
             qPrintable(desktop.errorString()));
    const Window again = findWindow(desktop, QStringLiteral("Settings"));
    QVERIFY2(!again.id.isEmpty(), "no Settings window");
    QVERIFY2(screenArea.contains(again.geometry), qPrintable(describe(again.geometry)));
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QVERIFY2(desktop.waitWhileWindowShows(QStringLiteral("Settings"), 30000), qPrintable(desktop.errorString()));

    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestSettingsFitDesktop)
#include "tst_settingsfitdesktop.moc"
