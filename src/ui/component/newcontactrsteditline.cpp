/*
 * A signal-report field whose input mask follows its maximum length, and which puts the cursor at
 * a set position when it gains focus.
 */
#include "ui/component/newcontactrsteditline.h"

#include <QFocusEvent>

namespace {

QString reportMask(int length)
{
    // Length 3 gives "xxx;", three optional non-blank characters; a negative length is clamped to
    // zero characters.
    return QString(qMax(0, length), QLatin1Char('x')) + QLatin1Char(';');
}

} // namespace

NewContactRSTEditLine::NewContactRSTEditLine(QWidget *parent)
    : NewContactEditLine(parent)
{
    // Seven characters until setMaxLength is called.
    setInputMask(reportMask(7));
}

void NewContactRSTEditLine::setMaxLength(int length)
{
    QLineEdit::setMaxLength(length);
    setInputMask(reportMask(length));
}

void NewContactRSTEditLine::setFocusCursorPosition(int position)
{
    m_focusCursorPosition = position;
}

void NewContactRSTEditLine::focusInEvent(QFocusEvent *event)
{
    // The base handler runs first, putting the cursor at the end; the position is then overridden
    // here.
    NewContactEditLine::focusInEvent(event);
    const QString current = text();
    // The set position is used only when focus does not come from a popup and the text is at least
    // that long. Position 1 in "599" puts the cursor after the "5"; in every other case the cursor
    // goes to 0.
    if (event->reason() != Qt::PopupFocusReason && !current.isEmpty() && current.size() >= m_focusCursorPosition)
        setCursorPosition(m_focusCursorPosition);
    else
        setCursorPosition(0);
}

#include "moc_newcontactrsteditline.cpp"
