#include "ui/component/basedoublespinbox.h"

#include <QKeyEvent>
#include <QLocale>

BaseDoubleSpinBox::BaseDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setLocale(QLocale(QLocale::C, QLocale::AnyScript, QLocale::AnyTerritory));
}

void BaseDoubleSpinBox::keyPressEvent(QKeyEvent *event)
{
    // In the C locale the comma is the group separator, which the validator would silently
    // swallow: an operator typing a decimal comma would get a value a thousand times off.
    if (event->key() == Qt::Key_Comma)
        return;
    QAbstractSpinBox::keyPressEvent(event);
}

#include "moc_basedoublespinbox.cpp"
