#include "ui/clockwidget.h"
#include "ui_clockwidget.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/debuglog.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "ui/suntimelinewidget.h"
#include "ui/utcclock.h"

TUVO_LOGGING_MODULE("tuvo.ui.clockwidget")

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;
constexpr qint64 msPerDay = 86400000;

double sinDeg(double degrees)
{
    return std::sin(degrees * degToRad);
}

double cosDeg(double degrees)
{
    return std::cos(degrees * degToRad);
}

// The sun's declination (degrees) and the equation of time (minutes) at a Julian date, by the
// low-precision formulas of Meeus that the NOAA solar calculator uses.
struct SunPosition
{
    double declination;
    double equationOfTime;
};

SunPosition sunPosition(double julianDate)
{
    const double t = (julianDate - 2451545.0) / 36525.0;   // Julian centuries since J2000.0
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = sinDeg(meanAnomaly) * (1.914602 - t * (0.004817 + 0.000014 * t))
                          + sinDeg(2.0 * meanAnomaly) * (0.019993 - 0.000101 * t)
                          + sinDeg(3.0 * meanAnomaly) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * sinDeg(omega);
    const double meanObliquity = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double obliquity = meanObliquity + 0.00256 * cosDeg(omega);

    SunPosition sun;
    sun.declination = std::asin(sinDeg(obliquity) * sinDeg(apparentLongitude)) / degToRad;
    const double y = std::pow(std::tan(obliquity / 2.0 * degToRad), 2);
    const double l0 = meanLongitude * degToRad;
    const double m = meanAnomaly * degToRad;
    sun.equationOfTime = 4.0 / degToRad
                         * (y * std::sin(2.0 * l0) - 2.0 * eccentricity * std::sin(m)
                            + 4.0 * eccentricity * y * std::sin(m) * std::cos(2.0 * l0)
                            - 0.5 * y * y * std::sin(4.0 * l0) - 1.25 * eccentricity * eccentricity * std::sin(2.0 * m));
    return sun;
}

// The cosine of the hour angle at which the sun's centre stands 0.833 degrees below the
// horizon (refraction and the sun's radius). Above 1 the sun stays down, below -1 it stays up.
double horizonHourAngleCos(double lat, double declination)
{
    const double numerator = cosDeg(90.833) - sinDeg(lat) * sinDeg(declination);
    const double value = numerator / (cosDeg(lat) * cosDeg(declination));
    // At a pole the division has no value: the sign of the numerator still says day or night.
    if (!std::isfinite(value))
        return numerator <= 0.0 ? -2.0 : 2.0;
    return value;
}

// Minutes after 00:00 UTC of the day of midnightJd (the Julian date of its 00:00 UTC) at which
// the sun rises or sets at lat/lon (degrees, east positive). The sun's position is taken at the
// event itself, found by repeating the computation from the estimate before.
double sunEventMinutes(double midnightJd, double lat, double lon, bool rising)
{
    double minutes = 720.0 - 4.0 * lon;   // solar noon, roughly
    for (int pass = 0; pass < 4; ++pass) {
        const SunPosition sun = sunPosition(midnightJd + minutes / 1440.0);
        const double hourAngleCos = horizonHourAngleCos(lat, sun.declination);
        if (std::abs(hourAngleCos) > 1.0)
            break;   // no such event at this moment: the last estimate stands
        const double hourAngle = std::acos(hourAngleCos) / degToRad;
        minutes = 720.0 - 4.0 * (lon + (rising ? hourAngle : -hourAngle)) - sun.equationOfTime;
    }
    return minutes;
}

} // namespace

ClockWidget::ClockWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ClockWidget)
    , clockTimer(new QTimer(this))
    , scene(new QGraphicsScene(this))
    , clockItem(new QGraphicsTextItem())
{
    ui->setupUi(this);

    clockTimer->setSingleShot(true);
    clockTimer->setTimerType(Qt::PreciseTimer);
    connect(clockTimer, &QTimer::timeout, this, &ClockWidget::updateClock);

    QFont clockFont = clockItem->font();
    clockFont.setPointSize(20);
    clockItem->setFont(clockFont);
    scene->addItem(clockItem);
    ui->clockGraphicsView->setScene(scene);

    updateSun();
    updateSunGraph();
    updateClock();
}

ClockWidget::~ClockWidget()
{
    delete ui;
    delete clockItem;
    delete scene;
}

void ClockWidget::updateClock()
{
    TUVO_TRACE_ENTRY;

    const QDateTime now = UtcClock::now();
    clockItem->setDefaultTextColor(QApplication::palette().color(QPalette::Text));
    clockItem->setPlainText(locale.toString(now.time(), locale.formatTimeLongWithoutTZ()));

    // Once a minute; a tick that arrives late misses this minute's refresh and waits for the next.
    if (now.time().second() == 0) {
        updateSun();
        updateSunGraph();
    }
    scheduleClockUpdate();
}

void ClockWidget::updateSun()
{
    TUVO_TRACE_ENTRY;

    const Gridsquare station(StationProfilesManager::instance()->getCurProfile1().locator);
    if (!station.isValid()) {
        showNoSunTimes(0);
        return;
    }

    const double lat = station.getLatitude();
    const double lon = station.getLongitude();
    // The Julian date of today's 00:00 UTC (a Julian day number counts from noon).
    const double midnightJd = double(UtcClock::now().date().toJulianDay()) - 0.5;

    // Whether the sun rises and sets today at all, by its place at solar noon.
    const SunPosition noon = sunPosition(midnightJd + (720.0 - 4.0 * lon) / 1440.0);
    const double hourAngleCos = horizonHourAngleCos(lat, noon.declination);

    qCDebug(lcRuntime) << "sun at" << lat << lon << "declination" << noon.declination << "cos hour angle"
                       << hourAngleCos;

    if (hourAngleCos > 1.0) {
        showNoSunTimes(SunTimelineWidget::AlwaysDown);
        return;
    }
    if (hourAngleCos < -1.0) {
        showNoSunTimes(SunTimelineWidget::AlwaysUp);
        return;
    }

    sunrise = timeFromJulianDayFraction(sunEventMinutes(midnightJd, lat, lon, true) / 1440.0);
    sunset = timeFromJulianDayFraction(sunEventMinutes(midnightJd, lat, lon, false) / 1440.0);
    sunState = SunTimelineWidget::RiseAndSet;
    ui->sunRiseLabel->setText(locale.toString(sunrise, locale.formatTimeShort()));
    ui->sunSetLabel->setText(locale.toString(sunset, locale.formatTimeShort()));
}

void ClockWidget::updateSunGraph()
{
    TUVO_TRACE_ENTRY;
    ui->sunTimelineWidget->setSunData(sunrise, sunset, sunState);
}

QTime ClockWidget::timeFromJulianDayFraction(double x)
{
    if (!std::isfinite(x))
        return QTime();
    const double fraction = x - std::floor(x);
    const qint64 ms = std::llround(fraction * double(msPerDay));
    return QTime::fromMSecsSinceStartOfDay(int(ms % msPerDay));
}

void ClockWidget::scheduleClockUpdate()
{
    // Just after the next whole second.
    clockTimer->start(1000 - UtcClock::now().time().msec());
}

void ClockWidget::showNoSunTimes(int state)
{
    sunrise = QTime();
    sunset = QTime();
    sunState = state;
    ui->sunRiseLabel->setText(tr("N/A"));
    ui->sunSetLabel->setText(tr("N/A"));
}

#include "moc_clockwidget.cpp"
