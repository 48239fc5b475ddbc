#ifndef UI_COMPONENT_ANIMATOR_H
#define UI_COMPONENT_ANIMATOR_H

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

// A variant animation that asks its target object to repaint on every frame (a
// QEvent::StyleAnimationUpdate sent synchronously). A widget accepts that event only while it
// is visible, so an animation on a hidden widget stops by itself. The painter of the target
// reads currentValue().
class Animator : public QVariantAnimation
{
    Q_OBJECT
    Q_PROPERTY(QObject *targetObject READ targetObject WRITE setTargetObject)
public:
    explicit Animator(QObject *target, QObject *parent = nullptr);

    QObject *targetObject() const;
    // Refused (with a warning) while the animation runs.
    void setTargetObject(QObject *target);

public slots:
    void setup(int durationMs, const QEasingCurve &easing = QEasingCurve(QEasingCurve::Linear));
    // Runs from start to end; a running animation starts again from the new start.
    void interpolate(const QVariant &start, const QVariant &end);
    // Jumps to the value without animating.
    void setCurrentValue(const QVariant &value);

protected:
    void updateCurrentValue(const QVariant &value) override;
    void updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState) override;

private:
    QPointer<QObject> m_target;
};

#endif // UI_COMPONENT_ANIMATOR_H
