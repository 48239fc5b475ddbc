/*
 * Checks the clock panel's UTC time text, its sunrise and sunset times and the day bar, all
 * against a clock the tests control. UtcClock::setSource makes the widget read m_now, which each
 * test sets before building or ticking the widget; cleanup clears the source again. The current
 * station profile, set through FormTestSetup, decides where the sun times are computed. Sun times
 * are compared with a python3 reference script run once for all cases, and the bar is checked
 * pixel by pixel by sorting colours into night, day and sunrise/sunset shades. Tick tests call
 * updateClock by hand and inspect the single-shot timer and when the sun refresh happens.
 */
#include <QApplication>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

#include "../common/formtestsetup.h"
#include "../common/screenshot.h"
#include "../common/testdatabase.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "ui/clockwidget.h"
#include "ui/suntimelinewidget.h"
#include "ui/utcclock.h"

namespace {

// Places of the cases: Prague, Melbourne, Sweden, Singapore, Svalbard (78.5 N), the Pacific at 149 W.
const QString prague = QStringLiteral("JO70FB");
const QString melbourne = QStringLiteral("QF22OF");
const QString sweden = QStringLiteral("JO79");       // 59.5 N
const QString singapore = QStringLiteral("OJ11WH");  // 1.3 N
// At 78.5 N both midnight sun and polar night occur.
const QString svalbard = QStringLiteral("JQ78");
// At 149 W the local day straddles UTC midnight, so the bar shows day at both ends.
const QString pacific = QStringLiteral("BL50");

// Returns null when the clock has no QLabel of that name.
QLabel *label(ClockWidget &clock, const char *name)
{
    return clock.findChild<QLabel *>(QString::fromLatin1(name));
}

enum class Shade { Night, Day, Edge, Other };

// Sorts a bar colour with a tolerance of 12 per channel; for example (50, 70, 95) differs from the
// night colour by 8, 2 and 5 and so counts as Night. The exact colours are tried before the looser
// Edge test.
Shade shadeOf(const QColor &colour)
{
    const auto near = [&colour](int r, int g, int b) {
        return std::abs(colour.red() - r) <= 12 && std::abs(colour.green() - g) <= 12 && std::abs(colour.blue() - b) <= 12;
    };
    if (near(42, 68, 90))
        return Shade::Night;
    if (near(255, 255, 0))
        return Shade::Day;
    // The sunrise and sunset tint, or its blend into the day colour: red, far less green, some blue.
    if (colour.red() > 200 && colour.green() < 200 && colour.blue() > 15)
        return Shade::Edge;
    return Shade::Other;
}

} // namespace

class ClockWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void julianDayFraction_data();
    void julianDayFraction();
    void sunTimesMatchReference();
    void noRiseOrSet_data();
    void noRiseOrSet();
    void dayAcrossUtcMidnightHasTwoSegments();
    void tickArmsTheNextWholeSecond_data();
    void tickArmsTheNextWholeSecond();
    void sunRefreshesAtSecondZeroOnly_data();
    void sunRefreshesAtSecondZeroOnly();
    void themeRecoloursAtOnce();
    void newStationLabelsAtOnceBarAtMinute();
    void screenshot();

private:
    // Only stores the time; the source set in init reads m_now on each call, so a change takes
    // effect at the widget's next read, such as updateClock.
    void setNow(const QDateTime &now);
    // Fixes the bar at 488 by 18 pixels before grabbing, so pixel positions are known: the tests
    // take the day to span 480 pixels from x 4.
    static QImage barImage(ClockWidget &clock);

    std::unique_ptr<TestDatabase> m_db;
    QDateTime m_now;
};

void ClockWidgetTest::initTestCase()
{
    // A fresh test database for the case.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void ClockWidgetTest::init()
{
    // Default now: 12:00:30 UTC on 20 March 2026, with Home at Prague as the station.
    setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 0, 30), Qt::UTC));
    // Captures this, so cleanup must clear it before the test object goes away.
    UtcClock::setSource([this] { return m_now; });
    FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Home"), prague)}, QStringLiteral("Home"));
}

void ClockWidgetTest::cleanup()
{
    // Clears the source set in init, whose lambda captures this test object.
    UtcClock::setSource({});
}

void ClockWidgetTest::setNow(const QDateTime &now)
{
    m_now = now;
}

QImage ClockWidgetTest::barImage(ClockWidget &clock)
{
    SunTimelineWidget *bar = clock.findChild<SunTimelineWidget *>(QStringLiteral("sunTimelineWidget"));
    bar->setFixedSize(488, 18);
    return bar->grab().toImage();
}

void ClockWidgetTest::julianDayFraction_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QTime>("expected");

    // The fraction is taken from midnight: .25 gives 06:00 and a whole number gives 00:00; -0.75
    // gives 06:00, so negative values wrap into the day; 86399999.6 ms rounds up to a full day and
    // wraps to 00:00; infinity and NaN give an invalid QTime.
    QTest::newRow("quarter past the epoch") << 2451545.25 << QTime(6, 0);
    QTest::newRow("whole day") << 2451545.0 << QTime(0, 0);
    QTest::newRow("before the epoch") << -0.75 << QTime(6, 0);
    QTest::newRow("half a millisecond before midnight rounds to midnight") << 2451545.0 + (86399999.6 / 86400000.0) << QTime(0, 0);
    QTest::newRow("one millisecond") << 2460000.0 + 1.0 / 86400000.0 << QTime(0, 0, 0, 1);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QTime();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QTime();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QTime();
}

void ClockWidgetTest::julianDayFraction()
{
    QFETCH(double, value);
    QFETCH(QTime, expected);
    const QTime actual = ClockWidget::timeFromJulianDayFraction(value);
    QCOMPARE(actual.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(actual, expected);
}

void ClockWidgetTest::sunTimesMatchReference()
{
    struct Case {
        QString locator;
        QDate date;
    };
    // Both equinoxes and both solstices at high northern, middle northern, equatorial and
    // middle southern latitudes.
    QList<Case> cases;
    // Four places by four dates make 16 cases.
    for (const QString &place : {sweden, prague, singapore, melbourne}) {
        for (const QDate &date : {QDate(2026, 3, 20), QDate(2026, 6, 21), QDate(2026, 9, 23), QDate(2026, 12, 21)})
            cases.append({place, date});
    }

    // One run of the reference for all cases: starting the interpreter is the slow part.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "python3 is needed for the reference times");
    // The script comes first, then a latitude, longitude and ISO date triple for each case, with
    // coordinates to six decimals.
    QStringList arguments{QStringLiteral(SUN_REFERENCE_SCRIPT)};
    for (const Case &c : cases) {
        const Gridsquare place(c.locator);
        arguments << QString::number(place.getLatitude(), 'f', 6) << QString::number(place.getLongitude(), 'f', 6)
                  << c.date.toString(Qt::ISODate);
    }
    QProcess reference;
    reference.start(python, arguments);
    QVERIFY(reference.waitForFinished(30000));
    // One line per case, in argument order, each holding two integers: sunrise and sunset as
    // seconds since UTC midnight.
    const QStringList lines = QString::fromLatin1(reference.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), cases.size());

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        const QString what = c.locator + QLatin1Char(' ') + c.date.toString(Qt::ISODate);
        const QStringList times = lines.at(i).split(QLatin1Char(' '));
        QVERIFY2(times.size() == 2, qPrintable(what));

        FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Here"), c.locator)}, QStringLiteral("Here"));
        // Set before the widget is built, since the panel computes the sun times when it is
        // constructed.
        setNow(QDateTime(c.date, QTime(10, 0, 30), Qt::UTC));
        ClockWidget clock;
        // State 1 means both a sunrise and a sunset; the noRiseOrSet rows use 0 for no station or
        // a bad locator, 2 for midnight sun and 3 for polar night.
        QCOMPARE(clock.sunState, 1);

        // Within a minute of the reference, in whole seconds.
        const auto secondsApart = [](const QTime &time, int referenceSeconds) {
            const int seconds = std::abs(time.msecsSinceStartOfDay() / 1000 - referenceSeconds);
            return std::min(seconds, 86400 - seconds);
        };
        QVERIFY2(secondsApart(clock.sunrise, times.at(0).toInt()) <= 60,
                 qPrintable(what + QStringLiteral(": sunrise %1 vs %2 s").arg(clock.sunrise.toString(), times.at(0))));
        QVERIFY2(secondsApart(clock.sunset, times.at(1).toInt()) <= 60,
                 qPrintable(what + QStringLiteral(": sunset %1 vs %2 s").arg(clock.sunset.toString(), times.at(1))));
        // Labels use the locale's short time format, without seconds.
        QCOMPARE(label(clock, "sunRiseLabel")->text(), clock.locale.toString(clock.sunrise, clock.locale.formatTimeShort()));
        QCOMPARE(label(clock, "sunSetLabel")->text(), clock.locale.toString(clock.sunset, clock.locale.formatTimeShort()));
    }
}

void ClockWidgetTest::noRiseOrSet_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("shade");   // the one shade of the whole bar

    QTest::newRow("78 N, late June: midnight sun") << svalbard << QDate(2026, 6, 25) << 2 << int(Shade::Day);
    QTest::newRow("78 N, late December: polar night") << svalbard << QDate(2026, 12, 22) << 3 << int(Shade::Night);
    // With no station the bar is all night and the labels read N/A.
    QTest::newRow("no station profile") << QString() << QDate(2026, 6, 25) << 0 << int(Shade::Night);
    QTest::newRow("locator not valid") << QStringLiteral("ZZ99") << QDate(2026, 6, 25) << 0 << int(Shade::Night);
}

void ClockWidgetTest::noRiseOrSet()
{
    QFETCH(QString, locator);
    QFETCH(QDate, date);
    QFETCH(int, state);
    QFETCH(int, shade);

    // An empty locator stands for having no station profile at all.
    if (locator.isEmpty())
        FormTestSetup::useStations({}, QString());
    else
        FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Here"), locator)}, QStringLiteral("Here"));
    // The marker at 06:00 lies at a quarter of the bar.
    setNow(QDateTime(date, QTime(6, 0, 30), Qt::UTC));
    ClockWidget clock;

    QCOMPARE(clock.sunState, state);
    QVERIFY(!clock.sunrise.isValid() && !clock.sunset.isValid());
    QCOMPARE(label(clock, "sunRiseLabel")->text(), QStringLiteral("N/A"));
    QCOMPARE(label(clock, "sunSetLabel")->text(), QStringLiteral("N/A"));

    const QImage image = barImage(clock);
    const int y = image.height() / 2;
    // 4 + 480 / 4 = 124, a quarter of the way along the 480-pixel day.
    const int markerX = 4 + 480 / 4;
    int marker = 0;
    // Pixels below x 10 and from x 478 on are not checked.
    for (int x = 10; x < 478; ++x) {
        const QColor colour = image.pixelColor(x, y);
        // Within 2 pixels of the marker, reddish pixels are counted instead of checking the shade.
        if (std::abs(x - markerX) <= 2) {
            marker += colour.red() > 150 && colour.green() < 120;
            continue;
        }
        QVERIFY2(shadeOf(colour) == Shade(shade), qPrintable(QStringLiteral("x %1: %2").arg(x).arg(colour.name())));
    }
    QVERIFY2(marker > 0, "no marker at the current time");
}

void ClockWidgetTest::dayAcrossUtcMidnightHasTwoSegments()
{
    FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Pacific"), pacific)}, QStringLiteral("Pacific"));
    // The marker at 12:00 lies in the middle of the night part.
    setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 0, 30), Qt::UTC));
    ClockWidget clock;
    QCOMPARE(clock.sunState, 1);
    // At 149 W the local day runs from about 16:00 to 04:00 UTC.
    QVERIFY2(clock.sunset < clock.sunrise, qPrintable(clock.sunrise.toString() + QLatin1Char(' ') + clock.sunset.toString()));

    Screenshot shot(QStringLiteral("clock-bar-pacific.png"));
    const QImage image = barImage(clock);
    QVERIFY(shot.save(image));
    const int y = image.height() / 2;
    // Maps a time to a bar column: 12:00 gives 4 + 240 = 244.
    const auto xOf = [](const QTime &time) { return 4 + int(480.0 * time.msecsSinceStartOfDay() / 86400000.0); };
    const int setX = xOf(clock.sunset);
    const int riseX = xOf(clock.sunrise);
    const auto shadeAt = [&](int x) { return shadeOf(image.pixelColor(x, y)); };

    // Morning segment: plain day at UTC midnight, tinted only at the sunset end.
    QCOMPARE(shadeAt(6), Shade::Day);
    // 12 pixels before sunset is still plain day and 1 pixel before is tinted, so the tint is
    // narrower than 12 pixels.
    QCOMPARE(shadeAt(setX - 12), Shade::Day);
    QCOMPARE(shadeAt(setX - 1), Shade::Edge);
    QCOMPARE(shadeAt(setX + 3), Shade::Night);
    // Evening segment: tinted only at the sunrise end, plain day up to the bar's end.
    QCOMPARE(shadeAt(riseX - 3), Shade::Night);
    QCOMPARE(shadeAt(riseX + 1), Shade::Edge);
    QCOMPARE(shadeAt(riseX + 12), Shade::Day);
    QCOMPARE(shadeAt(481), Shade::Day);
    // Each run leaves a 10-pixel margin beside the tinted edge.
    for (int x = 6; x < setX - 10; ++x)
        QVERIFY2(shadeAt(x) == Shade::Day, qPrintable(QStringLiteral("morning x %1").arg(x)));
    for (int x = riseX + 10; x <= 481; ++x)
        QVERIFY2(shadeAt(x) == Shade::Day, qPrintable(QStringLiteral("evening x %1").arg(x)));
}

void ClockWidgetTest::tickArmsTheNextWholeSecond_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("interval");

    // The interval is 1000 minus the milliseconds, e.g. .250 gives 750; at exactly .000 it is a
    // full second, never 0.
    QTest::newRow(".000") << 0 << 1000;
    QTest::newRow(".001") << 1 << 999;
    QTest::newRow(".250") << 250 << 750;
    QTest::newRow(".999") << 999 << 1;
}

void ClockWidgetTest::tickArmsTheNextWholeSecond()
{
    QFETCH(int, ms);
    QFETCH(int, interval);

    // Built at init's time; the time then moves and updateClock is called by hand.
    ClockWidget clock;
    setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 34, 56, ms), Qt::UTC));
    clock.updateClock();
    QVERIFY(clock.clockTimer->isActive());
    QVERIFY(clock.clockTimer->isSingleShot());
    QCOMPARE(clock.clockTimer->timerType(), Qt::PreciseTimer);
    QCOMPARE(clock.clockTimer->interval(), interval);
    // The text shows whole seconds; the milliseconds are dropped.
    QCOMPARE(clock.clockItem->toPlainText(), clock.locale.toString(QTime(12, 34, 56), clock.locale.formatTimeLongWithoutTZ()));
}

void ClockWidgetTest::sunRefreshesAtSecondZeroOnly_data()
{
    QTest::addColumn<QTime>("tick");
    QTest::addColumn<bool>("refreshed");

    // The sun refreshes only when a tick lands in second 0, whatever its milliseconds; a tick
    // delayed to 12:35:01.001 skips that minute's refresh.
    QTest::newRow("second 59") << QTime(12, 34, 59, 990) << false;
    QTest::newRow("second 0, on time") << QTime(12, 35, 0, 0) << true;
    QTest::newRow("second 0, late") << QTime(12, 35, 0, 999) << true;
    QTest::newRow("delayed into second 1") << QTime(12, 35, 1, 1) << false;
    QTest::newRow("second 30") << QTime(12, 35, 30) << false;
}

void ClockWidgetTest::sunRefreshesAtSecondZeroOnly()
{
    QFETCH(QTime, tick);
    QFETCH(bool, refreshed);

    ClockWidget clock;
    const SunTimelineWidget *bar = clock.findChild<SunTimelineWidget *>(QStringLiteral("sunTimelineWidget"));
    // Prague's sunrise as the bar holds it before the station moves.
    const QTime pragueRise = bar->sunriseTime();
    QVERIFY(pragueRise.isValid());
    const QString pragueLabel = label(clock, "sunRiseLabel")->text();

    // The station moves without telling the panel: only the minute's refresh notices.
    FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Pacific"), pacific)}, QStringLiteral("Pacific"));
    setNow(QDateTime(QDate(2026, 3, 20), tick, Qt::UTC));
    clock.updateClock();

    QCOMPARE(bar->sunriseTime() != pragueRise, refreshed);
    QCOMPARE(label(clock, "sunRiseLabel")->text() != pragueLabel, refreshed);
    // After a refresh the bar and the panel agree on sunrise.
    if (refreshed)
        QCOMPARE(bar->sunriseTime(), clock.sunrise);
}

void ClockWidgetTest::themeRecoloursAtOnce()
{
    ClockWidget clock;
    // The palette is restored before QCOMPARE, because a failed compare returns at once and would
    // leave the changed palette for later tests.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Text, QColor(12, 200, 34));
    QApplication::setPalette(dark);
    // The main window's theme change reaches this slot; no tick is waited for.
    clock.updateClock();
    const QColor shown = clock.clockItem->defaultTextColor();
    QApplication::setPalette(saved);
    QCOMPARE(shown, QColor(12, 200, 34));
}

void ClockWidgetTest::newStationLabelsAtOnceBarAtMinute()
{
    FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Home"), prague), FormTestSetup::stationAt(QStringLiteral("Pacific"), pacific)},
                               QStringLiteral("Home"));
    ClockWidget clock;
    // As the main window wires it.
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, &clock, &ClockWidget::updateSun);
    const SunTimelineWidget *bar = clock.findChild<SunTimelineWidget *>(QStringLiteral("sunTimelineWidget"));
    const QTime pragueRise = bar->sunriseTime();
    const QString pragueLabel = label(clock, "sunRiseLabel")->text();

    // Switching the profile updates the label right away through updateSun, but the bar keeps
    // Prague's sunrise.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QStringLiteral("Pacific")));
    QVERIFY(label(clock, "sunRiseLabel")->text() != pragueLabel);
    QCOMPARE(bar->sunriseTime(), pragueRise);

    // 12:01:00.003 falls in second 0, so this tick refreshes the bar.
    setNow(QDateTime(QDate(2026, 3, 20), QTime(12, 1, 0, 3), Qt::UTC));
    clock.updateClock();
    QCOMPARE(bar->sunriseTime(), clock.sunrise);
    QVERIFY(bar->sunriseTime() != pragueRise);
}

void ClockWidgetTest::screenshot()
{
    // Prague at 12:00 UTC in March: day in the middle of the bar, the marker in it.
    ClockWidget clock;
    // A fixed size keeps the screenshot and pixel areas stable.
    clock.resize(303, 106);
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));

    Screenshot shot(QStringLiteral("clock-panel.png"), Screenshot::Keep::Always);
    const QImage image = clock.grab().toImage();
    QVERIFY(shot.save(image));

    // The time text: the view's area holds pixels of the text colour.
    QGraphicsView *view = clock.findChild<QGraphicsView *>(QStringLiteral("clockGraphicsView"));
    const QRect textArea(view->mapTo(&clock, QPoint(0, 0)), view->size());
    // A pixel counts as text when its summed channel distance from the palette's Text colour is
    // below 60.
    const QColor text = QApplication::palette().color(QPalette::Text);
    int textPixels = 0;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y) {
        for (int x = textArea.left(); x <= textArea.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            textPixels += std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) < 60;
        }
    }
    QVERIFY2(textPixels > 100, "no time text");

    // The day bar: both night and day drawn.
    SunTimelineWidget *bar = clock.findChild<SunTimelineWidget *>(QStringLiteral("sunTimelineWidget"));
    // The bar must be shown and at least 120 pixels wide for the day and night counts to mean
    // anything.
    QVERIFY(bar->isVisible() && bar->width() >= 120);
    const QRect barArea(bar->mapTo(&clock, QPoint(0, 0)), bar->size());
    int day = 0;
    int night = 0;
    for (int x = barArea.left(); x <= barArea.right(); ++x) {
        // Samples one row through the middle of the bar.
        const Shade shade = shadeOf(image.pixelColor(x, barArea.center().y()));
        day += shade == Shade::Day;
        night += shade == Shade::Night;
    }
    QVERIFY2(day > 20 && night > 20, qPrintable(QStringLiteral("day %1 night %2").arg(day).arg(night)));
    QVERIFY(label(clock, "sunRiseLabel")->text() != QStringLiteral("N/A"));
}

QTEST_MAIN(ClockWidgetTest)
#include "tst_clockwidget.moc"
