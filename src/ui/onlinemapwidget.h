#ifndef UI_ONLINEMAPWIDGET_H
#define UI_ONLINEMAPWIDGET_H

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "link/wsjtxentry.h"
#include "rig/rig.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/mappagecontroller.h"

class NewContactWidget;
class PropConditions;
class QWebEnginePage;
class QWebEngineView;

// The online map dock: the map page with the path to the station being logged, the antenna
// beam while a rotator is connected, aurora and MUF, the IBP beacons of the rig's band, the
// chat users and the WSJT-X CQ spots. Own station: the locator of the current station profile.
// GUI thread only; rig and rotator signals arrive queued, and the calls made on them queue too.
//
// The web view, its page and the web engine behind them are made only once the panel has been
// painted for the first time: a hidden dock costs nothing, and a shown one lets the main window
// appear first. What is drawn before then waits in the controller and runs at the page's load.
// Where the web engine cannot run, the panel says why instead.
class OnlineMapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OnlineMapWidget(QWidget *parent = nullptr);
    ~OnlineMapWidget() override;

    // Not owned; nothing is drawn from it until its next map update or the page load.
    void assignPropConditions(PropConditions *conditions);
    // Not owned; the source of the beam length.
    void registerContactWidget(const NewContactWidget *widget);
    // The map page once the view is made; null before that and when the engine cannot run.
    QWebEnginePage *page() const;

public slots:
    void setTarget(double lat, double lon);
    void changeTheme(int themeMode, bool isDark);
    void auroraDataUpdate();
    void mufDataUpdate();
    void setIBPBand(VFOID vfo, double vfoFreq, double rxFreq, double txFreq);
    void antPositionChanged(double in_azimuth, double in_elevation);
    void rotConnected();
    void rotDisconnected();
    void flyToMyQTH();
    void drawChatUsers(const QList<VHCUsersInfo> &list);
    void drawWSJTXSpot(const WsjtxEntry &spot);
    void clearWSJTXSpots();
    void finishLoading();
    void chatCallsignTrigger(const QString &callsign);
    void wsjtxCallsignTrigger(const QString &callsign);
    void IBPCallsignTrigger(const QString &callsign, double frequency);

signals:
    void chatCallsignPressed(QString callsign);
    void wsjtxCallsignPressed(QString callsign);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildView();
    // The own station from the current station profile's locator; none when it is not valid.
    static std::optional<MapCoordinate> ownPosition();

    MapPageController *controller = nullptr;
    QWebEngineView *view = nullptr;
    bool viewRequested = false;
    PropConditions *propConditions = nullptr;
    const NewContactWidget *contactWidget = nullptr;
    double lastAzimuth = 0.0;
    double lastElevation = 0.0;
    bool isRotConnected = false;
};

#endif // UI_ONLINEMAPWIDGET_H
