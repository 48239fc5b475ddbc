#include "ui/onlinemapwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.onlinemapwidget")

OnlineMapWidget::OnlineMapWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Online Map"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void OnlineMapWidget::changeTheme(int themeMode, bool isDark)
{
    qCDebug(lcParams) << themeMode << isDark;
}

void OnlineMapWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}

void OnlineMapWidget::flyToMyQTH()
{
    qCDebug(lcParams) << "flyToMyQTH";
}

void OnlineMapWidget::setIBPBand(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << "setIBPBand" << vfoid << vfoFreq << ritFreq << xitFreq;
}

void OnlineMapWidget::antPositionChanged(double azimuth, double elevation)
{
    qCDebug(lcParams) << "antPositionChanged" << azimuth << elevation;
}

void OnlineMapWidget::rotConnected()
{
    qCDebug(lcParams) << "rotConnected";
}

void OnlineMapWidget::rotDisconnected()
{
    qCDebug(lcParams) << "rotDisconnected";
}

void OnlineMapWidget::setTarget(double lat, double lon)
{
    qCDebug(lcParams) << "setTarget" << lat << lon;
}

void OnlineMapWidget::auroraDataUpdate()
{
    qCDebug(lcParams) << "auroraDataUpdate";
}

void OnlineMapWidget::mufDataUpdate()
{
    qCDebug(lcParams) << "mufDataUpdate";
}

void OnlineMapWidget::drawWSJTXSpot(const WsjtxEntry &spot)
{
    qCDebug(lcParams) << "drawWSJTXSpot" << spot.callsign;
}

void OnlineMapWidget::clearWSJTXSpots()
{
    qCDebug(lcParams) << "clearWSJTXSpots";
}

void OnlineMapWidget::drawChatUsers(const QList<VHCUsersInfo> &list)
{
    qCDebug(lcParams) << "drawChatUsers" << list.size();
}
