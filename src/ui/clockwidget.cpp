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
    const double julianDay = double(UtcClock::now().date().toJulianDay());

    // The sunrise equation, the horizon lowered by 0.83 degrees for refraction and the sun's disc.
    const double jStar = julianDay - 2451545.0 + 0.0008 - lon / 360.0;
    const double meanAnomaly = std::fmod(jStar * 0.98560028 + 357.5291, 360.0);
    const double centre = 1.9148 * sinDeg(meanAnomaly) + 0.02 * sinDeg(2.0 * meanAnomaly)
                          + 0.0003 * sinDeg(3.0 * meanAnomaly);
    const double eclipticLon = std::fmod(meanAnomaly + centre + 180.0 + 102.9372, 360.0);
    const double jTransit = jStar + 2451545.0 + 0.0053 * sinDeg(meanAnomaly) - 0.0069 * sinDeg(2.0 * eclipticLon);
    const double sinDeclination = sinDeg(eclipticLon) * sinDeg(23.44);
    const double numerator = sinDeg(-0.83) - sinDeg(lat) * sinDeclination;
    double hourAngleCos = numerator / (std::cos(std::asin(sinDeclination)) * std::cos(lat * degToRad));
    // At a pole the division has no value: the sign of the numerator still says day or night.
    if (!std::isfinite(hourAngleCos))
        hourAngleCos = numerator <= 0.0 ? -2.0 : 2.0;

    qCDebug(lcRuntime) << "sun at" << lat << lon << "transit" << jTransit << "cos hour angle" << hourAngleCos;

    if (hourAngleCos > 1.0) {
        showNoSunTimes(SunTimelineWidget::AlwaysDown);
        return;
    }
    if (hourAngleCos < -1.0) {
        showNoSunTimes(SunTimelineWidget::AlwaysUp);
        return;
    }

    const double halfDay = std::acos(std::clamp(hourAngleCos, -1.0, 1.0)) / (2.0 * std::numbers::pi);
    sunrise = timeFromJulianDayFraction(jTransit - halfDay + 0.5);
    sunset = timeFromJulianDayFraction(jTransit + halfDay + 0.5);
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
