#include "ui/suntimelinewidget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/utcclock.h"

namespace {

const QColor nightColor(42, 68, 90);
const QColor dayColor(255, 255, 0);
const QColor edgeColor(232, 105, 72);
const QColor markerColor(220, 60, 55);
constexpr double msPerDay = 86400000.0;
// The tint of a sunrise or sunset end fades into the day colour within this many pixels.
constexpr double edgeFadePx = 9.0;

// Fills one day segment of the bar, tinting only the ends that are a true sunrise or sunset (a
// segment that runs into the bar's edge at UTC midnight is plain day there).
void paintDaySegment(QPainter &painter, const QRectF &bar, double x0, double x1, bool risingEdge, bool settingEdge)
{
    if (x0 >= x1)
        return;
    const double c = std::min(0.35, edgeFadePx / (x1 - x0));
    QLinearGradient gradient(x0, 0.0, x1, 0.0);
    gradient.setColorAt(0.0, risingEdge ? edgeColor : dayColor);
    gradient.setColorAt(c, dayColor);
    gradient.setColorAt(1.0 - c, dayColor);
    gradient.setColorAt(1.0, settingEdge ? edgeColor : dayColor);
    painter.fillRect(QRectF(x0, bar.top(), x1 - x0, bar.height()), gradient);
}

double dayFraction(const QTime &time)
{
    return time.msecsSinceStartOfDay() / msPerDay;
}

} // namespace

SunTimelineWidget::SunTimelineWidget(QWidget *parent)
    : QWidget(parent)
{
}

void SunTimelineWidget::setSunData(const QTime &sunrise, const QTime &sunset, int sunState)
{
    m_sunrise = sunrise;
    m_sunset = sunset;
    m_sunState = sunState;
    update();
}

QSize SunTimelineWidget::sizeHint() const
{
    return QSize(200, 18);
}

QSize SunTimelineWidget::minimumSizeHint() const
{
    return QSize(120, 18);
}

void SunTimelineWidget::paintEvent(QPaintEvent *)
{
    const QRectF bar = QRectF(rect()).adjusted(4.0, 5.0, -4.0, -5.0);
    if (bar.width() <= 0.0 || bar.height() <= 0.0)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath outline;
    outline.addRoundedRect(bar, bar.height() / 2.0, bar.height() / 2.0);
    painter.fillPath(outline, nightColor);
    painter.setClipPath(outline);

    if (m_sunState == AlwaysUp) {
        painter.fillRect(bar, dayColor);
    } else if (m_sunState == RiseAndSet && m_sunrise.isValid() && m_sunset.isValid()) {
        const double riseX = bar.left() + bar.width() * dayFraction(m_sunrise);
        const double setX = bar.left() + bar.width() * dayFraction(m_sunset);
        if (m_sunrise < m_sunset) {
            paintDaySegment(painter, bar, riseX, setX, true, true);
        } else {
            // The day spans UTC midnight: it ends in the morning and starts again in the evening.
            paintDaySegment(painter, bar, bar.left(), setX, false, true);
            paintDaySegment(painter, bar, riseX, bar.right(), true, false);
        }
    }

    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(outline);

    const double nowX = bar.left() + bar.width() * dayFraction(UtcClock::now().time());
    painter.setPen(QPen(markerColor, 1.5));
    painter.drawLine(QPointF(nowX, bar.top() - 3.0), QPointF(nowX, bar.bottom() + 3.0));
}

#include "moc_suntimelinewidget.cpp"
