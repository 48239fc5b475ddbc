#include "ui/clockwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.clockwidget")

ClockWidget::ClockWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Clock"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void ClockWidget::updateClock()
{
    TUVO_TRACE_ENTRY;
}

void ClockWidget::updateSun()
{
    qCDebug(lcParams) << "updateSun";
}
