/*
 * Shows a web map page through a MapPageController and feeds it the station's own position, the
 * QSO path, the rotator beam, aurora and MUF data, chat users, WSJT-X spots and the beacon band.
 * The QWebEngineView is built lazily, after the first paint; when the web engine is unavailable, a
 * notice takes its place. The controller's loaded signal leads to finishLoading, which centres on
 * the station and draws the aurora. Callsign clicks on the page are re-emitted as this widget's
 * signals, while a beacon click tunes the rig. The own position always comes fresh from the
 * current station profile, and the beam reuses the last azimuth and elevation received.
 */
#include "ui/onlinemapwidget.h"

#include <cmath>

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/antprofile.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "rotator/rotator.h"
#include "service/propconditions.h"
#include "ui/newcontactwidget.h"
#include "ui/webenginesupport.h"

TUVO_LOGGING_MODULE("tuvo.ui.onlinemapwidget")

namespace {

// Every layer but the statistics' short paths.
constexpr MapLayer::Layers kOnlineMapLayers = MapLayer::Layers(255);
// Beam length in km while the contact form reports no QSO distance (NaN).
constexpr double kDefaultBeamLengthKm = 3000.0;
constexpr double kDefaultStartFreqMHz = 3.5;

} // namespace

OnlineMapWidget::OnlineMapWidget(QWidget *parent)
    : QWidget(parent)
    , controller(new MapPageController(QStringLiteral("onlinemap"), this))
{
    TUVO_TRACE_ENTRY;

    // Zero margins so that the view fills the widget; the view or notice is added later by
    // buildView.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(controller, &MapPageController::loaded, this, &OnlineMapWidget::finishLoading);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The beacons of the band the form was last on, until the rig tells otherwise.
    const double freq = LogParam::getNewContactFreq() + RigProfilesManager::instance()->getCurProfile1().rit_offset;
    // The stored form frequency plus the rig profile's RIT offset, taken in the same unit, picks
    // the beacon band until setIBPBand reports the rig.
    controller->setCurrentBand(BandPlan::freq2Band(freq).name);

    connect(controller, &MapPageController::chatCallsignPressed, this, &OnlineMapWidget::chatCallsignTrigger);
    connect(controller, &MapPageController::wsjtxCallsignPressed, this, &OnlineMapWidget::wsjtxCallsignTrigger);
    connect(controller, &MapPageController::IBPPressed, this, &OnlineMapWidget::IBPCallsignTrigger);
}

OnlineMapWidget::~OnlineMapWidget()
{
    // The controller's page must go before the view it is shown in.
    delete controller;
    controller = nullptr;
}

QWebEnginePage *OnlineMapWidget::page() const
{
    // Null until buildView has made the view, and for good when the web engine is unavailable.
    return view ? view->page() : nullptr;
}

void OnlineMapWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // viewRequested makes the build happen once, on the first paint only.
    if (viewRequested)
        return;
    viewRequested = true;
    // After this paint has reached the screen, with the rest of the window.
    QTimer::singleShot(0, this, &OnlineMapWidget::buildView);
}

void OnlineMapWidget::buildView()
{
    TUVO_TRACE_ENTRY;

    // A non-empty reason means no web engine: the notice is shown and the controller is never
    // attached to a view.
    if (!WebEngineSupport::unavailableReason().isEmpty()) {
        layout()->addWidget(WebEngineSupport::makeNotice(this));
        return;
    }
    view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("onlineMapView"));
    view->setFocusPolicy(Qt::ClickFocus);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    layout()->addWidget(view);
    controller->attach(view, kOnlineMapLayers);
}

void OnlineMapWidget::assignPropConditions(PropConditions *conditions)
{
    qCDebug(lcParams) << "assignPropConditions" << conditions;
    propConditions = conditions;
}

void OnlineMapWidget::registerContactWidget(const NewContactWidget *widget)
{
    qCDebug(lcParams) << "registerContactWidget" << widget;
    contactWidget = widget;
}

std::optional<MapCoordinate> OnlineMapWidget::ownPosition()
{
    // An invalid grid from the current station profile's locator means no own position, and then
    // no path or beam is drawn.
    const Gridsquare grid = Gridsquare::mapDisplayGrid(StationProfilesManager::instance()->getCurProfile1().locator);
    if (!grid.isValid())
        return std::nullopt;
    return MapCoordinate{grid.getLatitude(), grid.getLongitude()};
}

void OnlineMapWidget::setTarget(double lat, double lon)
{
    qCDebug(lcParams) << "setTarget" << lat << lon;

    const std::optional<MapCoordinate> own = ownPosition();
    // A NaN coordinate (no located partner) or a missing own position clears the path instead of
    // drawing it.
    if (std::isnan(lat) || std::isnan(lon) || !own)
        controller->clearPath();
    else
        controller->drawPath({*own, MapCoordinate{lat, lon}});
    // The beam's length follows the new QSO distance.
    antPositionChanged(lastAzimuth, lastElevation);
}

void OnlineMapWidget::changeTheme(int themeMode, bool isDark)
{
    qCDebug(lcParams) << "changeTheme" << themeMode << isDark;
    controller->setDarkTheme(isDark);
}

void OnlineMapWidget::auroraDataUpdate()
{
    qCDebug(lcParams) << "auroraDataUpdate";

    if (!propConditions)
        return;
    QList<MapHeatPoint> points;
    if (propConditions->isAuroraMapValid()) {
        const QList<GenericValueMap<double>::MapPoint> aurora = propConditions->getAuroraPoints();
        for (const GenericValueMap<double>::MapPoint &point : aurora) {
            // For example, a point at longitude 170 with value 25 is drawn at 170 and at -190;
            // values of 10 or less are skipped.
            if (point.value <= 10.0)
                continue;
            // Drawn twice so that the oval is whole on both sides of the date line.
            points << MapHeatPoint{point.latitude, point.longitude, point.value}
                   << MapHeatPoint{point.latitude, point.longitude - 360.0, point.value};
        }
    }
    controller->setAuroraData(points);
}

void OnlineMapWidget::mufDataUpdate()
{
    qCDebug(lcParams) << "mufDataUpdate";

    if (!propConditions)
        return;
    QList<MapPoint> points;
    if (propConditions->isMufMapValid()) {
        const QList<GenericValueMap<double>::MapPoint> muf = propConditions->getMufPoints();
        for (const GenericValueMap<double>::MapPoint &point : muf) {
            // Precision 0 rounds the label: 14.6 is shown as "15".
            const QString label = QString::number(point.value, 'f', 0);
            points << MapPoint{label, {point.latitude, point.longitude}, QString()}
                   << MapPoint{label, {point.latitude, point.longitude - 360.0}, QString()};
        }
    }
    controller->drawMuf(points);
}

void OnlineMapWidget::setIBPBand(VFOID vfo, double vfoFreq, double rxFreq, double txFreq)
{
    qCDebug(lcParams) << "setIBPBand" << vfo << vfoFreq << rxFreq << txFreq;

    // The transmit VFO does not say what the operator listens to.
    if (vfo == VFO2)
        return;
    controller->setCurrentBand(BandPlan::freq2Band(rxFreq).name);
}

void OnlineMapWidget::antPositionChanged(double in_azimuth, double in_elevation)
{
    qCDebug(lcParams) << "antPositionChanged" << in_azimuth << in_elevation;

    // Without a rotator nothing is drawn and the last azimuth and elevation stay as they were, so
    // calls from setTarget and flyToMyQTH change nothing either.
    if (!isRotConnected)
        return;
    lastAzimuth = in_azimuth;
    lastElevation = in_elevation;

    const std::optional<MapCoordinate> own = ownPosition();
    if (!own) {
        controller->clearAntPath();
        return;
    }
    // The beam's width is the current antenna profile's azimuth beamwidth.
    const double beamWidth = AntProfilesManager::instance()->getCurProfile1().azimuth_beamwidth;
    double length = kDefaultBeamLengthKm;
    if (contactWidget) {
        const double distance = contactWidget->getQSODistance();
        // For example, a QSO distance of 812.4 km gives a beam 812.4 km long, while NaN keeps 3000
        // km.
        if (!std::isnan(distance))
            length = distance;
    }
    controller->drawAntPath(*own, length, in_azimuth, beamWidth);
}

void OnlineMapWidget::rotConnected()
{
    qCDebug(lcParams) << "rotConnected";

    // Set before sendState, so that the position report it triggers passes the check in
    // antPositionChanged.
    isRotConnected = true;
    // The answer, a position report, draws the beam.
    Rotator::instance()->sendState();
}

void OnlineMapWidget::rotDisconnected()
{
    qCDebug(lcParams) << "rotDisconnected";

    isRotConnected = false;
    // Only the beam is removed; the QSO path stays.
    controller->clearAntPath();
}

void OnlineMapWidget::flyToMyQTH()
{
    qCDebug(lcParams) << "flyToMyQTH";

    // With no valid own position the map does not move, and the beam is cleared by
    // antPositionChanged.
    if (const std::optional<MapCoordinate> own = ownPosition())
        controller->flyToPoint(MapPoint{QString(), *own, QStringLiteral("yellowIcon")}, 4);
    // A changed station or antenna profile moves or reshapes the beam.
    antPositionChanged(lastAzimuth, lastElevation);
}

void OnlineMapWidget::drawChatUsers(const QList<VHCUsersInfo> &list)
{
    qCDebug(lcParams) << "drawChatUsers" << list.size();

    QList<MapPoint> points;
    for (const VHCUsersInfo &user : list) {
        // Users without a valid grid cannot be placed and are left out.
        if (!user.grid.isValid())
            continue;
        points << MapPoint{user.callsign, {user.grid.getLatitude(), user.grid.getLongitude()},
                           QStringLiteral("yellowIcon")};
    }
    controller->drawChatPoints(points);
}

void OnlineMapWidget::drawWSJTXSpot(const WsjtxEntry &spot)
{
    qCDebug(lcParams) << "drawWSJTXSpot" << spot.callsign;

    const Gridsquare square = Gridsquare::mapDisplayGrid(spot.grid);
    if (!square.isValid())
        return;
    // The background follows the spot's status and whether dupeCount is non-zero, with white as
    // the default; the text colour is picked to stand out against that background.
    const QColor background = Data::statusToColor(spot.status, spot.dupeCount != 0, QColor(Qt::white));
    const QColor text = Data::textColorForBackground(background, QColor(Qt::black), QColor());
    controller->addWsjtxSpot(MapPoint{spot.callsign, {square.getLatitude(), square.getLongitude()}, QString()},
                             Data::colorToHTMLColor(background), Data::colorToHTMLColor(text));
}

void OnlineMapWidget::clearWSJTXSpots()
{
    qCDebug(lcParams) << "clearWSJTXSpots";
    controller->clearWsjtxSpots();
}

void OnlineMapWidget::finishLoading()
{
    qCDebug(lcParams) << "finishLoading";

    // Run once the page has loaded, since the controller's calls need the page ready.
    flyToMyQTH();
    // The MUF labels come with the next MUF update.
    auroraDataUpdate();
}

void OnlineMapWidget::chatCallsignTrigger(const QString &callsign)
{
    qCDebug(lcParams) << "chatCallsignTrigger" << callsign;
    emit chatCallsignPressed(callsign);
}

void OnlineMapWidget::wsjtxCallsignTrigger(const QString &callsign)
{
    qCDebug(lcParams) << "wsjtxCallsignTrigger" << callsign;
    emit wsjtxCallsignPressed(callsign);
}

void OnlineMapWidget::IBPCallsignTrigger(const QString &callsign, double frequency)
{
    qCDebug(lcParams) << "IBPCallsignTrigger" << callsign << frequency;

    // The frequency is scaled by 1e6 for setFrequency, so 14.1 becomes 14100000.
    Rig::instance()->setFrequency(frequency * 1e6);
    // CW with an empty submode.
    Rig::instance()->setMode(QStringLiteral("CW"), QString(), false);
}

#include "moc_onlinemapwidget.cpp"
