#include "ui/mapwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.mapwidget")

MapWidget::MapWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Map"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void MapWidget::setTarget(double lat, double lon)
{
    qCDebug(lcParams) << "setTarget" << lat << lon;
}
