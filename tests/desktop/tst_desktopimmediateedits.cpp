// The built tuvo program on a display of its own, while another program (the sqlite3 shell) holds
// the log for writing: a bandmap guide chosen under File > Settings > Bands and a rule's State
// ticked in the Alert Rules dialog of the status bar's alert button are not stored, go back on
// screen to what the log holds and a box says why while the lock is still held; once the shell
// lets go the same choice is stored.

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <utility>

#include "common/httpfixtureserver.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/scopeddbconnection.h"
#include "link/alertrule.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("immediate");
const QString ruleName = QStringLiteral("Rare DX");

struct Geometry
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Geometry geometryOf(TuvoDesktop &desktop, const QString &window)
{
    const QString shell = QString::fromLatin1(desktop.runOnDisplay(
        QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}));
    const auto value = [&shell](const char *name) {
        const QRegularExpression line(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(name)));
        return line.match(shell).captured(1).toInt();
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// The program's window whose title matches, or an empty id.
QString windowNamed(TuvoDesktop &desktop, const QString &titlePattern)
{
    const QByteArray ids = desktop.runOnDisplay(
        QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(desktop.tuvoPid()), QStringLiteral("--name"), titlePattern});
    return QString::fromLatin1(ids.split('\n').first().trimmed());
}

// Clicks (count times) at a point of a window given in its own pixels.
bool clickAt(TuvoDesktop &desktop, const QString &window, int x, int y, int count = 1)
{
    return !desktop
                .runOnDisplay(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                               QString::number(y), QStringLiteral("click"), QStringLiteral("--repeat"),
                               QString::number(count), QStringLiteral("--delay"), QStringLiteral("120"),
                               QStringLiteral("1")})
                .isNull();
}

// The boxes (combo boxes, buttons, fields) a line of a window's picture crosses, as the first and
// last column of each: runs of pixels off the line's commonest colour, wider than text makes them
// and narrower than a frame across the window, off the window's edges.
QList<std::pair<int, int>> boxesOnLine(const QImage &picture, int y)
{
    constexpr int minBoxWidth = 40;
    const int maxBoxWidth = picture.width() / 3;
    QHash<QRgb, int> counts;
    for (int x = 0; x < picture.width(); ++x)
        ++counts[picture.pixel(x, y)];
    const auto commonest = std::max_element(counts.cbegin(), counts.cend());
    QList<std::pair<int, int>> boxes;
    int start = -1;
    for (int x = 0; x <= picture.width(); ++x) {
        const bool off = x < picture.width() && picture.pixel(x, y) != commonest.key();
        if (off && start < 0)
            start = x;
        if (!off && start >= 0) {
            const int width = x - start;
            if (width >= minBoxWidth && width <= maxBoxWidth && start > 0 && x < picture.width())
                boxes.append({start, x - 1});
            start = -1;
        }
    }
    return boxes;
}

// The middle of the leftmost box of the topmost row of a window's picture that holds two or more
// boxes side by side; a null point when no row does.
QPoint leftBoxOfTopRow(const QImage &picture)
{
    constexpr int maxBoxHeight = 60;
    for (int top = 0; top < picture.height(); ++top) {
        const QList<std::pair<int, int>> boxes = boxesOnLine(picture, top);
        if (boxes.size() < 2)
            continue;
        const auto [left, right] = boxes.constFirst();
        // Its last line: the lowest within a box's height that still crosses a box from its left edge.
        int bottom = top;
        for (int y = top + 1; y < qMin(picture.height(), top + maxBoxHeight); ++y) {
            const QList<std::pair<int, int>> below = boxesOnLine(picture, y);
            if (std::any_of(below.cbegin(), below.cend(), [left](const auto &box) { return qAbs(box.first - left) <= 1; }))
                bottom = y;
        }
        return QPoint((left + right) / 2, (top + bottom) / 2);
    }
    return QPoint();
}

// The shell holding the write lock until release().
class ShellLock
{
public:
    bool take(const QString &dbPath)
    {
        if (!m_shell.start(QStringLiteral("sqlite3"), {dbPath}, 0, PeerProcess::Readiness::Started))
            return false;
        m_shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
        QDeadlineTimer deadline(20000);
        while (!m_shell.output().contains("lock held") && !deadline.hasExpired())
            m_shell.process().waitForReadyRead(100);
        return m_shell.output().contains("lock held");
    }
    bool held() { return m_shell.isRunning(); }
    void release()
    {
        if (!m_shell.isRunning())
            return;
        m_shell.process().write("ROLLBACK;\n.quit\n");
        m_shell.process().closeWriteChannel();
        if (!m_shell.process().waitForFinished(10000))
            m_shell.stop();
    }
    ~ShellLock() { release(); }

private:
    PeerProcess m_shell;
};

// The status bar's menu buttons sit at its right end, the theme's last. Clicked from the right
// end leftwards: the first menu that opens is the theme's, the next one of another height the
// alert button's, whose third entry opens the Alert Rules dialog.
bool openAlertRules(TuvoDesktop &desktop)
{
    const QString main = desktop.windowIds().value(0);
    const Geometry window = geometryOf(desktop, main);
    int themeMenuHeight = -1;
    for (int x = window.width - 20; x > window.width - 400; x -= 12) {
        const QStringList before = desktop.windowIds();
        if (!clickAt(desktop, main, x, window.height - 12))
            return false;
        if (!desktop.waitForMoreWindows(int(before.size()), 1500))
            continue;
        QString popup;
        for (const QString &id : desktop.windowIds()) {
            if (!before.contains(id))
                popup = id;
        }
        const int height = geometryOf(desktop, popup).height;
        if (themeMenuHeight < 0 || height == themeMenuHeight) {
            themeMenuHeight = height;
            desktop.sendKeys({QStringLiteral("Escape")});
            continue;
        }
        return desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                                 QStringLiteral("Return")})
               && desktop.waitForWindow(QStringLiteral("^Alerts Rules$"), 30000);
    }
    return false;
}

} // namespace

class TestDesktopImmediateEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedUnderAnotherProgramsLock();

private:
    QTemporaryDir m_config;
};

void TestDesktopImmediateEdits::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

void TestDesktopImmediateEdits::refusedUnderAnotherProgramsLock()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    AlertRule rule;
    rule.ruleName = ruleName;
    rule.enabled = false;
    QVERIFY(rule.save());
    const QString dbPath = database.dbPath();
    database.close();

    ScopedDbConnection reader(QStringLiteral("stored rows"), dbPath);
    QVERIFY2(reader.open(), qPrintable(reader.errorText()));
    const auto guideRows = [&reader] {
        QSqlQuery query(reader.database());
        QStringList rows;
        if (query.exec(QStringLiteral("SELECT name, value FROM log_param WHERE name LIKE 'bandmap/guide/%' "
                                      "AND name != 'bandmap/guide/profiles' ORDER BY name"))) {
            while (query.next())
                rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
        }
        return rows;
    };
    const auto ruleEnabled = [&reader] {
        QSqlQuery query(reader.database());
        query.prepare(QStringLiteral("SELECT enabled FROM alert_rules WHERE rule_name = :name"));
        query.bindValue(QStringLiteral(":name"), ruleName);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    QCOMPARE(guideRows(), QStringList());
    QCOMPARE(ruleEnabled(), 0);

    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    const QString config = releaseFeedConfigHome(m_config.path(), programNamespace, feed.url(QString()));
    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("XDG_CONFIG_HOME=") + config,
                            QStringLiteral("QT_LOGGING_RULES=tuvo.ui.settingsdialog.function.parameters.debug=true")}),
             qPrintable(desktop.errorString()));

    // ---- File > Settings > Bands, Bandmap Guide
    QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+f"), QStringLiteral("s"), QStringLiteral("^Settings$")),
             qPrintable(desktop.errorString()));
    const QString settings = windowNamed(desktop, QStringLiteral("^Settings$"));
    QVERIFY(!settings.isEmpty());
    // The Bands tab of the tab bar (the dialog's size is its own, so its tabs keep their place; no
    // key reaches the tab bar or the page from the Save button the dialog opens with). Its page
    // shows once the dialog's picture has changed; the guide's combo box is the first of the two
    // boxes at the page's top, the Manage button the other.
    const QImage stationPage = desktop.settledWindowPicture(settings, QRect(), 30000);
    QVERIFY2(!stationPage.isNull(), qPrintable(desktop.errorString()));
    QVERIFY(clickAt(desktop, settings, 480, 24));
    const QImage bandsPage = desktop.waitForPictureChange(settings, stationPage, QRect(), 30000);
    QVERIFY2(!bandsPage.isNull(), qPrintable(desktop.errorString()));
    const QPoint guide = leftBoxOfTopRow(bandsPage);
    QVERIFY2(!guide.isNull(), "no combo box at the top of the Bands page");

    ShellLock lock;
    QVERIFY(lock.take(dbPath));

    // The combo shows "Off"; its popup lists "IARU Region 1" below it.
    const int windows = desktop.windowCount();
    QVERIFY(clickAt(desktop, settings, guide.x(), guide.y()));
    QVERIFY2(desktop.waitForMoreWindows(windows, 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
    // The refusal is said while the shell still holds the lock: the window did not wait for it.
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(lock.held());
    QVERIFY2(desktop.waitForOutput("Change not stored: \"the bandmap guide\"", 10000),
             desktop.output().right(3000).constData());
    QVERIFY(desktop.output().contains("another program holds the log for writing"));
    QCOMPARE(guideRows(), QStringList());
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));

    // The shell lets go. The combo went back to "Off": the same choice again, Down from "Off",
    // reaches the guide and is stored.
    lock.release();
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Settings$")), qPrintable(desktop.errorString()));
    const int windowsAgain = desktop.windowCount();
    QVERIFY(clickAt(desktop, settings, guide.x(), guide.y()));
    QVERIFY2(desktop.waitForMoreWindows(windowsAgain, 30000), qPrintable(desktop.errorString()));
    QVERIFY(desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(guideRows(), (QStringList{QStringLiteral("bandmap/guide/currentprofile=iaru-region-1"),
                                                        QStringLiteral("bandmap/guide/enabled=1")}),
                              20000);
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Settings$"), 30000, false), qPrintable(desktop.errorString()));
    QVERIFY(desktop.focusMainWindow());

    // ---- The status bar's alert button > Edit Rules
    QVERIFY2(openAlertRules(desktop), qPrintable(desktop.errorString()));
    const QString rules = windowNamed(desktop, QStringLiteral("^Alerts Rules$"));
    QVERIFY(!rules.isEmpty());

    // The State cell of the rule, in the table's first row: a double click opens its check box,
    // Space ticks it.
    const auto tickState = [&desktop, &rules] {
        return clickAt(desktop, rules, 385, 67, 2) && desktop.sendKeys({QStringLiteral("space")});
    };
    ShellLock rulesLock;
    QVERIFY(rulesLock.take(dbPath));
    QVERIFY(tickState());
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000), qPrintable(desktop.errorString()));
    QVERIFY(rulesLock.held());
    QVERIFY2(desktop.waitForOutput("Edit not stored: \"Rare DX\"", 10000), desktop.output().right(3000).constData());
    QCOMPARE(ruleEnabled(), 0);
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));

    // The shell lets go. The cell went back to "Disabled": the same tick now stores "Enabled".
    rulesLock.release();
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Alerts Rules$")), qPrintable(desktop.errorString()));
    QVERIFY(tickState());
    QTRY_COMPARE_WITH_TIMEOUT(ruleEnabled(), 1, 20000);
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Alerts Rules$"), 30000, false), qPrintable(desktop.errorString()));
    // One refusal each, both while the lock was held: the stored choices said nothing.
    QCOMPARE(desktop.output().count("Change not stored: \"the bandmap guide\""), 1);
    QCOMPARE(desktop.output().count("Edit not stored: \"Rare DX\""), 1);
    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestDesktopImmediateEdits)
#include "tst_desktopimmediateedits.moc"
