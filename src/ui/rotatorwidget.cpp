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

void RotatorWidget::refreshRotProfileCombo()
{
    qCDebug(lcParams) << "refreshRotProfileCombo";
}

void RotatorWidget::positionChanged(double azimuth, double elevation)
{
    qCDebug(lcParams) << "positionChanged" << azimuth << elevation;
}

void RotatorWidget::rotConnected()
{
    qCDebug(lcParams) << "rotConnected";
}

void RotatorWidget::rotDisconnected()
{
    qCDebug(lcParams) << "rotDisconnected";
}

void RotatorWidget::reloadSettings()
{
    qCDebug(lcParams) << "reloadSettings";
}

void RotatorWidget::setQSOBearing(double lat, double lon)
{
    qCDebug(lcParams) << "setQSOBearing" << lat << lon;
}

void RotatorWidget::setBearing(double bearing)
{
    qCDebug(lcParams) << "setBearing" << bearing;
}
