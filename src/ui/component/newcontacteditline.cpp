#include "ui/component/newcontacteditline.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// Focus that comes back from another window or from a popup is not the operator entering or
// leaving the field.
bool isPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

NewContactEditLine::NewContactEditLine(QWidget *parent)
    : QLineEdit(parent)
{
}

void NewContactEditLine::setText(const QString &text)
{
    QLineEdit::setText(text);
    home(false);
}

void NewContactEditLine::setSpaceMovesFocus(bool on)
{
    m_spaceMovesFocus = on;
}

void NewContactEditLine::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (!isPassingFocus(reason)) {
        end(false);
        emit focusIn();
    }
    // The base selects everything on Tab; a popup closing keeps what the popup left.
    if (hasSelectedText() && reason != Qt::PopupFocusReason)
        deselect();
}

void NewContactEditLine::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!isPassingFocus(event->reason())) {
        home(false);
        emit focusOut();
    }
}

void NewContactEditLine::keyPressEvent(QKeyEvent *event)
{
    if (m_spaceMovesFocus && event->key() == Qt::Key_Space) {
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

#include "moc_newcontacteditline.cpp"
