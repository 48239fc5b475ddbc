#include "ui/rotatorwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.rotatorwidget")

RotatorWidget::RotatorWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Rotator"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void RotatorWidget::redrawMap()
{
    TUVO_TRACE_ENTRY;
}

void RotatorWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}
