/*
 * Consumes key presses of Delete with exactly Control held (no other modifier) on any combo box it
 * watches, emitting deleteServerItem instead; every other event goes to QObject::eventFilter.
 */
#include "ui/deletehighlighteddxserverwhendelpressedeventfilter.h"

#include <QComboBox>
#include <QKeyEvent>

bool DeleteHighlightedDXServerWhenDelPressedEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            emit deleteServerItem();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_deletehighlighteddxserverwhendelpressedeventfilter.cpp"
