/*
 * Reports the check state as stateChanged() and through applyState() whenever setChecked() or a
 * click changes it.
 */
#include "ui/component/selectioncontrol.h"

#include <QEnterEvent>

SelectionControl::SelectionControl(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("SelectionControl"));
    setCheckable(true);
}

void SelectionControl::checkStateSet()
{
    reportState();
}

void SelectionControl::nextCheckState()
{
    QAbstractButton::nextCheckState();
    reportState();
}

void SelectionControl::enterEvent(QEnterEvent *event)
{
    // The hand cursor marks the control as clickable while the mouse is over it.
    setCursor(Qt::PointingHandCursor);
    QAbstractButton::enterEvent(event);
}

void SelectionControl::reportState()
{
    const int state = isChecked() ? Qt::Checked : Qt::Unchecked;
    emit stateChanged(state);
    applyState(state);
}

#include "moc_selectioncontrol.cpp"
