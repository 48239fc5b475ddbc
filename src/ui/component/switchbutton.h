#ifndef UI_COMPONENT_SWITCHBUTTON_H
#define UI_COMPONENT_SWITCHBUTTON_H

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPixmap>
#include <QPointer>

#include "ui/component/selectioncontrol.h"

class Animator;

// An on/off switch: a round thumb on a thin rounded track, with an optional text beside it.
// Switching slides the thumb and fades the thumb and track colours over 150 ms; a hidden
// switch takes its new look at once.
class SwitchButton : public SelectionControl
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    // The colour with alpha = opacity x 255, rounded half away from zero.
    static QColor applyOpacity(const QColor &color, double opacity);

protected:
    void applyState(int state) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Margins
    {
        int left;
        int top;
        int right;
        int bottom;
    };
    struct AnimationStyle
    {
        QEasingCurve::Type easing;
        int durationMs;
    };

    static QPixmap makeShadowPixmap(double radius, double elevation, const QColor &color);
    // Width of the indicator: the track's margins and a thumb-sized square.
    int indicatorWidth() const;

    const QColor m_accentColor{0x00, 0xBC, 0xD4};
    const QColor m_lightColor{0xFA, 0xFA, 0xFA};
    const QColor m_greyColor{0xBD, 0xBD, 0xBD};
    const int m_indicatorHeight = 24;
    const QFont m_font;
    const Margins m_indicatorMargins{8, 8, 8, 8};
    const QColor m_thumbOnColor = m_accentColor;
    const double m_thumbOnOpacity = 1.0;
    const QColor m_trackOnColor = m_accentColor;
    const double m_trackOnOpacity = 0.5;
    const QColor m_thumbOffColor = m_lightColor;
    const double m_thumbOffOpacity = 1.0;
    const QColor m_trackOffColor{Qt::black};
    const double m_trackOffOpacity = 0.38;
    const QColor m_thumbDisabledColor = m_greyColor;
    const QColor m_trackDisabledColor{Qt::black};
    const double m_trackDisabledOpacity = 0.12;
    const QColor m_textColor{Qt::black};
    const double m_disabledTextOpacity = 0.26;
    const AnimationStyle m_thumbColorAnimation{QEasingCurve::Linear, 150};
    const AnimationStyle m_trackColorAnimation{QEasingCurve::Linear, 150};
    const AnimationStyle m_thumbPositionAnimation{QEasingCurve::InOutQuad, 150};

    QPixmap m_shadowPixmap;
    QPointer<Animator> m_thumbColorAnimator;
    QPointer<Animator> m_trackColorAnimator;
    QPointer<Animator> m_thumbPositionAnimator;
};

#endif // UI_COMPONENT_SWITCHBUTTON_H
