#include "ui/component/popupfirstfilter.h"

#include <QApplication>
#include <QKeyEvent>

PopupFirstFilter::PopupFirstFilter(const QKeySequence &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
    qApp->installEventFilter(this);
}

bool PopupFirstFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Before matching a shortcut Qt asks the focus widget whether it wants the key itself; an
    // accepted question lets the key through to it.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()
        && QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()) == m_key) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_popupfirstfilter.cpp"
