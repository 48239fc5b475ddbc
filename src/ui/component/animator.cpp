/*
 * Drives a QVariantAnimation whose frames are sent to a target object as events. The target is
 * held through a QPointer, so once it is deleted the frames are dropped. A target that does not
 * accept a frame's event stops the animation.
 */
#include "ui/component/animator.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.animator")

Animator::Animator(QObject *target, QObject *parent)
    : QVariantAnimation(parent)
{
    setTargetObject(target);
}

QObject *Animator::targetObject() const
{
    return m_target.data();
}

void Animator::setTargetObject(QObject *target)
{
    // Setting the same target again does nothing, even while the animation runs.
    if (m_target == target)
        return;
    if (state() != QAbstractAnimation::Stopped) {
        qCWarning(lcRuntime, "Animation::setTargetObject: you can't change the target of a running animation");
        return;
    }
    m_target = target;
}

void Animator::setup(int durationMs, const QEasingCurve &easing)
{
    setDuration(durationMs);
    setEasingCurve(easing);
}

void Animator::interpolate(const QVariant &start, const QVariant &end)
{
    // start() leaves a running animation at its current time: with new end points the value
    // would jump. Restarted, it runs from the given start, e.g. from where a thumb is now.
    if (state() != QAbstractAnimation::Stopped)
        stop();
    setStartValue(start);
    setEndValue(end);
    this->start();
}

void Animator::setCurrentValue(const QVariant &value)
{
    // With start and end both at the value, a later start() stays there instead of moving.
    setStartValue(value);
    setEndValue(value);
    updateCurrentValue(value);
}

void Animator::updateCurrentValue(const QVariant &value)
{
    Q_UNUSED(value)

    if (!m_target)
        return;
    // The event starts unaccepted, so only a target that accepts it keeps the animation running.
    QEvent update(QEvent::StyleAnimationUpdate);
    update.setAccepted(false);
    QCoreApplication::sendEvent(m_target, &update);
    if (!update.isAccepted())
        stop();
}

void Animator::updateState(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    // Warns only when leaving Stopped with no target, and the base handler is then skipped.
    if (!m_target && oldState == QAbstractAnimation::Stopped) {
        qCWarning(lcRuntime, "Animation::updateState: Changing state of an animation without target");
        return;
    }
    QVariantAnimation::updateState(newState, oldState);
    // Only the forward direction runs toward the end value, so the check is limited to it.
    if (!endValue().isValid() && direction() == QAbstractAnimation::Forward) {
        qCWarning(lcRuntime, "Animation::updateState (%s): starting an animation without end value",
                  m_target ? m_target->metaObject()->className() : "");
    }
}

#include "moc_animator.cpp"
