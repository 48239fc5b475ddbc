/*
 * Paints a Material-style on/off switch: a rounded track, a round thumb with a blurred shadow
 * under it, and an optional text beside them. Three Animators hold the thumb offset, the thumb
 * colour and the track colour. applyState either animates them between the off and on values or
 * sets them at once, and paintEvent only reads their current values. When the widget is disabled,
 * paintEvent ignores the animators and places the thumb from isChecked() with fixed grey colours.
 * The shadow pixmap is rebuilt on each resize and skipped while it is null.
 */
#include "ui/component/switchbutton.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "ui/component/animator.h"

// Exported by Qt Widgets without a public header.
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality,
                                          bool alphaOnly, int transposed);
QT_END_NAMESPACE

namespace {

// Corner radius of the track, passed with Qt::AbsoluteSize, so it is in pixels.
constexpr double trackRadius = 8.0;
constexpr double thumbRadius = 5.0;
// The shadow pixmap is 2 × 8 = 16 pixels square. Its circle has radius 8 − 2 = 6 and is blurred
// with radius 4 × 2 = 8.
constexpr double shadowRadius = 8.0;
constexpr double shadowElevation = 2.0;
const QColor shadowColor(0, 0, 0, 70);

} // namespace

SwitchButton::SwitchButton(QWidget *parent)
    : SelectionControl(parent)
{
    setFont(m_font);
    setObjectName(QStringLiteral("Switch"));
    setFocusPolicy(Qt::ClickFocus);

    m_thumbColorAnimator = new Animator(this, this);
    m_trackColorAnimator = new Animator(this, this);
    m_thumbPositionAnimator = new Animator(this, this);

    // Every animator is configured before any value is read from it.
    m_thumbPositionAnimator->setup(m_thumbPositionAnimation.durationMs, m_thumbPositionAnimation.easing);
    m_trackColorAnimator->setup(m_trackColorAnimation.durationMs, m_trackColorAnimation.easing);
    m_thumbColorAnimator->setup(m_thumbColorAnimation.durationMs, m_thumbColorAnimation.easing);

    // Start and end are both the off colours, so before any state change paintEvent draws the off
    // look.
    const QColor trackOff = applyOpacity(m_trackOffColor, m_trackOffOpacity);
    m_trackColorAnimator->setStartValue(trackOff);
    m_trackColorAnimator->setEndValue(trackOff);
    const QColor thumbOff = applyOpacity(m_thumbOffColor, m_thumbOffOpacity);
    m_thumbColorAnimator->setStartValue(thumbOff);
    m_thumbColorAnimator->setEndValue(thumbOff);

    // Active and Disabled text use the same colour; disabled text is dimmed by painter opacity in
    // paintEvent instead.
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::Active, QPalette::ButtonText, m_textColor);
    textPalette.setColor(QPalette::Disabled, QPalette::ButtonText, m_textColor);
    setPalette(textPalette);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// With margins of 8 and a height of 24, the width is text width + 40 and the height is fixed at
// 24.
QSize SwitchButton::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return QSize(m_indicatorMargins.left + textWidth + m_indicatorMargins.right + m_indicatorHeight,
                 m_indicatorHeight);
}

// For example, 0.38 × 255 = 96.9 gives alpha 97, and 0.5 × 255 = 127.5 rounds to 128.
QColor SwitchButton::applyOpacity(const QColor &color, double opacity)
{
    QColor result = color;
    result.setAlpha(int(std::lround(opacity * 255.0)));
    return result;
}

void SwitchButton::applyState(int state)
{
    if (state == Qt::Checked) {
        // With margins of 8 this is 2 × 16 + 4 = 36 pixels. Only the thumb rect's left edge moves
        // by it, so the thumb centre moves half of that: from x 11 to x 29.
        const int targetOffset = 2 * (m_indicatorMargins.left + m_indicatorMargins.right) + 4;
        const QColor thumbTarget = applyOpacity(m_thumbOnColor, m_thumbOnOpacity);
        const QColor trackTarget = applyOpacity(m_trackOnColor, m_trackOnOpacity);
        // A hidden switch has no animation to show, so the animators jump to the target and the
        // next paint shows it at once.
        if (isVisible()) {
            // Switching on always slides from offset 0 and fades from the full off colours to the
            // on colours.
            m_thumbPositionAnimator->interpolate(0, targetOffset);
            m_thumbColorAnimator->interpolate(applyOpacity(m_thumbOffColor, m_thumbOffOpacity), thumbTarget);
            m_trackColorAnimator->interpolate(applyOpacity(m_trackOffColor, m_trackOffOpacity), trackTarget);
        } else {
            m_thumbPositionAnimator->setCurrentValue(targetOffset);
            m_thumbColorAnimator->setCurrentValue(thumbTarget);
            m_trackColorAnimator->setCurrentValue(trackTarget);
        }
        return;
    }

    // Switching off slides back from wherever the thumb is now.
    const QColor thumbTarget = applyOpacity(m_thumbOffColor, m_thumbOffOpacity);
    const QColor trackTarget = applyOpacity(m_trackOffColor, m_trackOffOpacity);
    if (isVisible()) {
        // Starts from the current offset, so a switch turned off mid-slide returns from where its
        // thumb is.
        m_thumbPositionAnimator->interpolate(m_thumbPositionAnimator->currentValue().toInt(), 0);
        m_thumbColorAnimator->interpolate(applyOpacity(m_thumbOnColor, m_thumbOnOpacity), thumbTarget);
        m_trackColorAnimator->interpolate(applyOpacity(m_trackOnColor, m_trackOnOpacity), trackTarget);
    } else {
        m_thumbPositionAnimator->setCurrentValue(0);
        m_thumbColorAnimator->setCurrentValue(thumbTarget);
        m_trackColorAnimator->setCurrentValue(trackTarget);
    }
}

void SwitchButton::resizeEvent(QResizeEvent *event)
{
    // Rebuilt on every resize; until the first resize the pixmap is null and both paint paths skip
    // the shadow.
    m_shadowPixmap = makeShadowPixmap(shadowRadius, shadowElevation, shadowColor);
    SelectionControl::resizeEvent(event);
}

int SwitchButton::indicatorWidth() const
{
    return m_indicatorMargins.left + m_indicatorMargins.right + m_indicatorHeight;
}

void SwitchButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)

    const int indicatorW = indicatorWidth();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // In right-to-left layouts the 40-pixel indicator sits at the right edge and the text rect
    // loses its right 40 pixels instead of its left.
    const QRect indicatorRect(rightToLeft ? width() - indicatorW : 0, 0, indicatorW, m_indicatorHeight);
    const QRect textRect = rect().marginsRemoved(rightToLeft ? QMargins(0, 0, indicatorW, 0)
                                                             : QMargins(indicatorW, 0, 0, 0));
    // With margins of 8 and a height of 24, the track is x 8–32 and y 10–14: a bar 4 pixels high.
    const QRectF trackRect = QRectF(indicatorRect).marginsRemoved(
        QMarginsF(m_indicatorMargins.left, m_indicatorMargins.top + 2, m_indicatorMargins.right,
                  m_indicatorMargins.bottom + 2));
    // The thumb's left edge leaves the track on the left by this much at offset 0.
    const int thumbReach = m_indicatorMargins.left + m_indicatorMargins.right + 2;

    QPainter painter(this);
    painter.setPen(Qt::NoPen);

    QRectF thumbRect = trackRect;
    if (isEnabled()) {
        painter.setOpacity(1.0);
        painter.setBrush(m_trackColorAnimator->currentValue().value<QColor>());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(trackRect, trackRadius, trackRadius, Qt::AbsoluteSize);
        painter.setRenderHint(QPainter::Antialiasing, false);

        // At offset 0 the left edge is 8 − 18 = −10 and the right edge stays at 32, so the centre
        // is at x 11. At offset 36 the left edge is 26, so the centre is at x 29.
        thumbRect.setLeft(trackRect.left() - thumbReach + m_thumbPositionAnimator->currentValue().toInt());
        const QPointF thumbCentre = thumbRect.center();
        if (!m_shadowPixmap.isNull())
            painter.drawPixmap(thumbCentre - QPointF(8, 7), m_shadowPixmap);

        painter.setBrush(m_thumbColorAnimator->currentValue().value<QColor>());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawEllipse(thumbCentre, thumbRadius, thumbRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);

        if (!text().isEmpty()) {
            painter.setOpacity(1.0);
            painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
            painter.setFont(font());
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
        }
        return;
    }

    painter.setOpacity(m_trackDisabledOpacity);
    painter.setBrush(m_trackDisabledColor);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(trackRect, trackRadius, trackRadius, Qt::AbsoluteSize);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setOpacity(1.0);

    // Uses the same end points as the animated path: a left edge of 26 when checked and −10 when
    // not, so the thumb centre is at 29 or 11.
    thumbRect.setLeft(isChecked() ? trackRect.left() + thumbReach : trackRect.left() - thumbReach);
    const QPointF thumbCentre = thumbRect.center();
    if (!m_shadowPixmap.isNull())
        painter.drawPixmap(thumbCentre - QPointF(8, 7), m_shadowPixmap);

    painter.setOpacity(1.0);
    painter.setBrush(m_thumbDisabledColor);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawEllipse(thumbCentre, thumbRadius, thumbRadius);

    if (!text().isEmpty()) {
        painter.setOpacity(m_disabledTextOpacity);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.setFont(font());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

// Builds the shadow in three steps: an antialiased circle of radius − elevation is drawn into a
// transparent pixmap, copied into a premultiplied ARGB image, and then blurred by qt_blurImage
// into a second image of the same size.
QPixmap SwitchButton::makeShadowPixmap(double radius, double elevation, const QColor &color)
{
    const int side = int(2 * radius);
    QPixmap circle(side, side);
    circle.fill(Qt::transparent);
    {
        QPainter painter(&circle);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(QRectF(circle.rect()).center(), radius - elevation, radius - elevation);
    }

    QImage source(circle.size(), QImage::Format_ARGB32_Premultiplied);
    // The images take the pixmap's device pixel ratio so the blur works on the same pixel grid.
    source.setDevicePixelRatio(circle.devicePixelRatioF());
    source.fill(0);
    {
        QPainter painter(&source);
        // Source composition copies the pixmap's pixels and alpha unchanged instead of blending
        // them over the zero-filled image.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, circle);
    }

    QImage blurred(circle.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(circle.devicePixelRatioF());
    blurred.fill(0);
    {
        QPainter painter(&blurred);
        // Radius 4 × elevation with quality on. alphaOnly is false, so the colour is kept; the
        // painter draws the blurred result into the cleared image.
        qt_blurImage(&painter, source, 4 * elevation, true, false, 0);
    }
    return QPixmap::fromImage(blurred);
}

#include "moc_switchbutton.cpp"
