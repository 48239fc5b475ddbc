#ifndef UI_ONLINEMAPWIDGET_H
#define UI_ONLINEMAPWIDGET_H

#include <QWidget>
#include "core/wsjtxentry.h"
#include "rig/rig.h"
#include "service/vhcchat/vhcchat.h"

class NewContactWidget;

// Stands in for the online map panel (spots, worked station, propagation) until it is built:
// it shows its name and logs the calls the main window makes.
class OnlineMapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OnlineMapWidget(QWidget *parent = nullptr);

public slots:
    void changeTheme(int themeMode, bool isDark);
    void registerContactWidget(NewContactWidget *contactWidget);

    // Until the panel is built each of these only writes its name to the debug log.
    void flyToMyQTH();
    void setIBPBand(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void antPositionChanged(double azimuth, double elevation);
    void rotConnected();
    void rotDisconnected();
    void setTarget(double lat, double lon);
    void auroraDataUpdate();
    void mufDataUpdate();
    void drawWSJTXSpot(const WsjtxEntry &spot);
    void clearWSJTXSpots();
    void drawChatUsers(const QList<VHCUsersInfo> &list);

signals:
    void chatCallsignPressed(QString callsign);
    void wsjtxCallsignPressed(QString callsign);
};

#endif // UI_ONLINEMAPWIDGET_H
