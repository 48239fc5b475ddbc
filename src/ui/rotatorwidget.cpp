/*
 * Builds the rotator panel's compass scene (the map projected around the station, a ring and three
 * needles) and funnels every way of turning the antenna (Goto, the user buttons, the QSO short or
 * long path, a click on the map) through setBearing, which sends the request to the rotator.
 * positionChanged moves the amber needle and hides the white one once the report is within
 * arrivalTolerance of the request. redrawMap replaces the whole scene and resets every item
 * pointer; the costly projection waits in projectMapIfShown until the panel is visible, which
 * redrawMap and showEvent both call. rotConnected, rotDisconnected and rotReconnecting switch the
 * controls, and the enabled state of the heading box is what setBearing takes as "connected".
 */
#include "ui/rotatorwidget.h"

#include <cmath>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringListModel>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "data/gridsquare.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "rotator/rotator.h"
#include "ui/component/profilechoice.h"
#include "ui/newcontactwidget.h"
#include "ui_rotatorwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.rotatorwidget")

namespace {

// The profile combo's text is green while the rotator is connected, and red while it is
// disconnected or reconnecting.
const QString profileOnlineStyle = QStringLiteral("QComboBox {color: green}");
const QString profileOfflineStyle = QStringLiteral("QComboBox {color: red}");

// A needle from the centre pointing up, halfWidth to each side at its base.
QPolygonF needleShape(double halfWidth, double length)
{
    // The polygon runs from the centre to one side of the base, to the tip at -length (up, since
    // scene y grows downward), to the other side and back. Rotating the item about its origin
    // turns the needle to a heading.
    return QPolygonF({QPointF(0, 0), QPointF(-halfWidth, 0), QPointF(0, -length), QPointF(halfWidth, 0),
                      QPointF(0, 0)});
}

// Within tolerance whole degrees of each other, the shorter way round: a request of 359.6
// (360) is reached at a report of 0.2 (0), and one of 350 at a report of -10.
bool withinDegrees(double first, double second, int tolerance)
{
    // Both values are rounded first, so only whole degrees are compared. fmod folds differences of
    // 360 or more: 350 against -10 gives 360, which folds to 0.
    const double difference = std::fmod(std::fabs(std::round(first) - std::round(second)), 360.0);
    // The shorter way round: a difference of 358 counts as 2.
    return std::min(difference, 360.0 - difference) <= tolerance;
}

} // namespace

RotatorWidget::RotatorWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RotatorWidget)
    , azimuthMap(mapSize)
{
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    ui->compassView->setToolTip(tr("Click on the map to turn the antenna"));
    // Kept hidden at the top of the layout until rotReconnecting shows it.
    linkStateLabel = new QLabel(tr("Reconnecting..."), this);
    linkStateLabel->setObjectName(QStringLiteral("linkStateLabel"));
    linkStateLabel->setStyleSheet(QStringLiteral("color: red"));
    linkStateLabel->hide();
    ui->verticalLayout->insertWidget(0, linkStateLabel);

    connect(ui->gotoButton, &QPushButton::clicked, this, &RotatorWidget::gotoPosition);
    connect(ui->rotProfileCombo, &QComboBox::currentTextChanged, this, &RotatorWidget::rotProfileComboChanged);
    connect(ui->userButtonsProfileCombo, &QComboBox::currentTextChanged, this,
            &RotatorWidget::rotUserButtonProfileComboChanged);
    connect(ui->userButton_1, &QPushButton::clicked, this, &RotatorWidget::userButton1);
    connect(ui->userButton_2, &QPushButton::clicked, this, &RotatorWidget::userButton2);
    connect(ui->userButton_3, &QPushButton::clicked, this, &RotatorWidget::userButton3);
    connect(ui->userButton_4, &QPushButton::clicked, this, &RotatorWidget::userButton4);
    connect(ui->actionQSO_SP, &QAction::triggered, this, &RotatorWidget::qsoBearingSP);
    connect(ui->actionQSO_LP, &QAction::triggered, this, &RotatorWidget::qsoBearingLP);
    // Typing a heading only moves the white needle; nothing is sent until Goto.
    connect(ui->gotoDoubleSpinBox, &QDoubleSpinBox::valueChanged, this, &RotatorWidget::setRequestedAz);
    // The arrows step through the user-button profiles, wrapping at both ends.
    connect(ui->rightButton, &QPushButton::clicked, this, &RotatorWidget::shortcutProfileIncrease);
    connect(ui->leftButton, &QPushButton::clicked, this, &RotatorWidget::shortcutProfileDecrease);

    // The needles must exist before rotDisconnected below hides them.
    redrawMap();

    rotProfileModel = new QStringListModel(this);
    ui->rotProfileCombo->setModel(rotProfileModel);
    ui->rotProfileCombo->setStyleSheet(profileOfflineStyle);
    refreshRotProfileCombo();

    userButtonsProfileModel = new QStringListModel(this);
    ui->userButtonsProfileCombo->setModel(userButtonsProfileModel);
    // This also applies the shown profile to the four user buttons.
    refreshRotUserButtonProfileCombo();

    auto *qsoBearingMenu = new QMenu(this);
    qsoBearingMenu->addAction(ui->actionQSO_SP);
    qsoBearingMenu->addAction(ui->actionQSO_LP);
    ui->qsoBearingButton->setMenu(qsoBearingMenu);
    // Short path is the button's action at start; each QSO action makes itself the default when
    // triggered, so a plain click repeats the last path chosen.
    ui->qsoBearingButton->setDefaultAction(ui->actionQSO_SP);

    // Runs last so that the panel starts disconnected: it disables any user buttons the profile
    // refresh above enabled, hides the needles and drops any request.
    rotDisconnected();
}

RotatorWidget::~RotatorWidget()
{
    delete ui;
}

void RotatorWidget::registerContactWidget(const NewContactWidget *contactWidget)
{
    TUVO_TRACE_ENTRY;
    // Not owned; getQSOBearing reads through it on every call.
    this->contactWidget = contactWidget;
}

void RotatorWidget::setBearing(double bearing)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bearing;

    // The heading box is enabled exactly while the rotator is connected.
    if (std::isnan(bearing) || !ui->gotoDoubleSpinBox->isEnabled())
        return;
    // The white needle shows the request at once; positionChanged hides it when the rotator gets
    // there.
    setRequestedAz(bearing);
    // Elevation is always 0.
    Rotator::instance()->setPosition(bearing, 0);
}

void RotatorWidget::positionChanged(double azimuth, double elevation)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << azimuth << elevation;

    // A report below 0 (such as -10) is shown as 350; only one turn is added.
    this->azimuth = azimuth < 0.0 ? azimuth + 360.0 : azimuth;
    if (azimuthNeedle)
        azimuthNeedle->setRotation(this->azimuth);

    // The first report after rotConnected sets the white needle's angle to the reported heading;
    // whether it is shown is left unchanged.
    if (firstPositionPending) {
        firstPositionPending = false;
        if (requestedAzNeedle)
            requestedAzNeedle->setRotation(azimuth);
    }

    {
        // What the rotator reports is no request of the operator's.
        const QSignalBlocker blocker(ui->gotoDoubleSpinBox);
        // Without the blocker, valueChanged would reach setRequestedAz and turn the report into a
        // request, showing the white needle.
        ui->gotoDoubleSpinBox->setValue(this->azimuth);
    }

    // With no request pending (at start and after a disconnect) requestedAzimuth is NaN, and the
    // arrival check is skipped.
    if (!std::isfinite(requestedAzimuth)) {
        qCWarning(lcRuntime) << "Invalid value in RotatorWidget::positionChanged:" << requestedAzimuth;
        return;
    }
    if (!std::isfinite(azimuth)) {
        qCWarning(lcRuntime) << "Invalid value in RotatorWidget::positionChanged:" << azimuth;
        return;
    }
    // The raw report is compared: withinDegrees copes with negative values, so a request of 350
    // counts as reached at a report of -10.
    if (withinDegrees(requestedAzimuth, azimuth, arrivalTolerance) && requestedAzNeedle)
        requestedAzNeedle->hide();
}

void RotatorWidget::redrawMap()
{
    TUVO_TRACE_ENTRY;

    // The old scene is deleted later together with its items, so every stored item pointer is
    // cleared now, before anything can reach through it.
    if (compassScene) {
        compassScene->deleteLater();
        mapItem = nullptr;
        azimuthNeedle = nullptr;
        requestedAzNeedle = nullptr;
        qsoBearingNeedle = nullptr;
    }
    compassScene = new QGraphicsScene(this);
    ui->compassView->setScene(compassScene);
    ui->compassView->setStyleSheet(QStringLiteral("background-color: transparent;"));

    const StationProfile station = StationProfilesManager::instance()->getCurProfile1();
    const Gridsquare myGrid(station.locator);
    const double latitude = myGrid.getLatitude();
    const double longitude = myGrid.getLongitude();
    // A locator Gridsquare cannot read gives NaN: the scene stays empty, all item pointers stay
    // null, and the slots that check them then do nothing.
    if (std::isnan(latitude) || std::isnan(longitude)) {
        qCDebug(lcRuntime) << "No usable station locator:" << station.locator;
        return;
    }

    // The projection is the costly part: a hidden panel gets it when it is first shown.
    QGraphicsPixmapItem *map = compassScene->addPixmap(QPixmap());
    mapItem = map;
    mapLatitude = latitude;
    mapLongitude = longitude;
    projectMapIfShown();
    // This puts the picture's centre, the station, on the scene origin at (-500, -500).
    map->moveBy(-mapSize / 2, -mapSize / 2);
    map->setTransformOriginPoint(mapSize / 2, mapSize / 2);
    // With the transform origin at the picture's centre, the scale keeps the station on the
    // origin: 2 × 100 / 1000 = 0.2, so 1000 pixels span the 200 scene units of the circle.
    map->setScale(2 * compassRadius / mapSize);

    const double radius = compassRadius;
    const double needleLength = 0.9 * radius;
    // The compass ring, then a black dot 2 units wide on the station.
    compassScene->addEllipse(-radius, -radius, 2 * radius, 2 * radius, QPen(QColor(100, 100, 100)));
    compassScene->addEllipse(-1, -1, 2, 2, Qt::NoPen, QBrush(Qt::black));

    // Items added later are drawn over earlier ones, so magenta lies on amber, which lies on
    // white; amber is twice as wide.
    requestedAzNeedle = compassScene->addPolygon(needleShape(1, needleLength), Qt::NoPen,
                                                 QBrush(QColor(255, 255, 255)));
    azimuthNeedle = compassScene->addPolygon(needleShape(2, needleLength), QPen(QColor(0, 0, 0, 150)),
                                             QBrush(QColor(255, 191, 0)));
    qsoBearingNeedle = compassScene->addPolygon(needleShape(1, needleLength), Qt::NoPen, QBrush(QColor(255, 0, 255)));
    // Named for whoever inspects the scene.
    requestedAzNeedle->setData(0, QStringLiteral("requestedAzNeedle"));
    azimuthNeedle->setData(0, QStringLiteral("azimuthNeedle"));
    qsoBearingNeedle->setData(0, QStringLiteral("qsoBearingNeedle"));

    // A request still pending survives the redraw; with none the white needle stays hidden.
    if (std::isnan(requestedAzimuth))
        requestedAzNeedle->hide();
    else
        requestedAzNeedle->setRotation(requestedAzimuth);

    // The amber needle keeps the last reported heading.
    azimuthNeedle->setRotation(azimuth);
    // The Goto button is enabled exactly while the rotator is connected.
    azimuthNeedle->setVisible(ui->gotoButton->isEnabled());

    // Both arguments are ignored; this reads the QSO form's current bearing and shows or hides the
    // magenta needle.
    setQSOBearing(qQNaN(), qQNaN());

    // A view that showed no map before has no fit for this one yet.
    fitMapIntoView();
}

void RotatorWidget::rotProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    // The signal goes out only when ProfileChoice::choose returns true.
    if (!ProfileChoice::choose(RotProfilesManager::instance(), profileName, ui->rotProfileCombo, this,
                               tr("the rotator profile")))
        return;
    emit rotProfileChanged();
}

void RotatorWidget::rotUserButtonProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    if (!ProfileChoice::choose(RotUsrButtonsProfilesManager::instance(), profileName, ui->userButtonsProfileCombo,
                               this, tr("the user buttons profile")))
        return;
    // The buttons are relabelled before listeners hear of the change.
    refreshRotUserButtons();
    emit rotUserButtonChanged();
}

void RotatorWidget::reloadSettings()
{
    TUVO_TRACE_ENTRY;

    refreshRotProfileCombo();
    refreshRotUserButtonProfileCombo();
}

void RotatorWidget::rotConnected()
{
    TUVO_TRACE_ENTRY;

    ui->rotProfileCombo->setStyleSheet(profileOnlineStyle);
    linkStateLabel->hide();
    ui->gotoDoubleSpinBox->setEnabled(true);
    ui->gotoButton->setEnabled(true);
    ui->qsoBearingButton->setEnabled(true);
    ui->userButtonsProfileCombo->setEnabled(true);
    // The arrows appear only when there is more than one user-button profile to step through.
    const bool severalProfiles = ui->userButtonsProfileCombo->count() > 1;
    ui->leftButton->setVisible(severalProfiles);
    ui->rightButton->setVisible(severalProfiles);
    // Turns the buttons with a bearing back on, since rotDisconnected disabled all four.
    refreshRotUserButtons();
    // Lets the next report set the white needle's angle.
    firstPositionPending = true;
    // Brings back the amber needle, which rotDisconnected and rotReconnecting hide.
    if (azimuthNeedle)
        azimuthNeedle->show();
}

void RotatorWidget::rotDisconnected()
{
    TUVO_TRACE_ENTRY;

    ui->rotProfileCombo->setStyleSheet(profileOfflineStyle);
    ui->gotoDoubleSpinBox->setEnabled(false);
    ui->gotoButton->setEnabled(false);
    ui->qsoBearingButton->setEnabled(false);
    ui->userButtonsProfileCombo->setEnabled(false);
    ui->userButton_1->setEnabled(false);
    ui->userButton_2->setEnabled(false);
    ui->userButton_3->setEnabled(false);
    ui->userButton_4->setEnabled(false);
    ui->leftButton->setVisible(false);
    ui->rightButton->setVisible(false);
    if (azimuthNeedle)
        azimuthNeedle->hide();
    if (requestedAzNeedle)
        requestedAzNeedle->hide();
    // Without a request, positionChanged skips the arrival check and redrawMap keeps the white
    // needle hidden.
    requestedAzimuth = qQNaN();
    // Closing the rotator ends the "Reconnecting..." notice too.
    linkStateLabel->hide();
}

void RotatorWidget::rotReconnecting(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error << errorDetail;

    // The controls take turns as while connected; the profile stays red and the needle of the
    // antenna's heading hidden until the rotator answers again.
    rotConnected();
    ui->rotProfileCombo->setStyleSheet(profileOfflineStyle);
    if (azimuthNeedle)
        azimuthNeedle->hide();
    // The driver's words, and with a network rotator its peer's.
    linkStateLabel->setToolTip(
        HtmlText::plainToolTip(errorDetail.isEmpty() ? error : error + QStringLiteral(": ") + errorDetail));
    linkStateLabel->show();
}

void RotatorWidget::refreshRotProfileCombo()
{
    TUVO_TRACE_ENTRY;

    RotProfilesManager *manager = RotProfilesManager::instance();
    // The blocker keeps the list and text updates from calling rotProfileComboChanged. Only the
    // explicit call below does that, when no profile is current, and it makes the first profile
    // current.
    const QSignalBlocker blocker(ui->rotProfileCombo);
    const QStringList names = manager->profileNameList();
    rotProfileModel->setStringList(names);

    const QString currentName = manager->getCurProfile1().profile_name;
    if (currentName.isEmpty() && !names.isEmpty()) {
        ui->rotProfileCombo->setCurrentIndex(0);
        rotProfileComboChanged(names.constFirst());
    } else {
        ui->rotProfileCombo->setCurrentText(currentName);
    }
}

void RotatorWidget::refreshRotUserButtonProfileCombo()
{
    TUVO_TRACE_ENTRY;

    RotUsrButtonsProfilesManager *manager = RotUsrButtonsProfilesManager::instance();
    const QSignalBlocker blocker(ui->userButtonsProfileCombo);
    const QStringList names = manager->profileNameList();
    userButtonsProfileModel->setStringList(names);

    const QString currentName = manager->getCurProfile1().profile_name;
    if (currentName.isEmpty() && !names.isEmpty())
        ui->userButtonsProfileCombo->setCurrentIndex(0);
    else
        ui->userButtonsProfileCombo->setCurrentText(currentName);
    // Unlike the rotator profile combo, this handler is called on every refresh, so the buttons
    // always follow the shown profile. The blocker does not stop a direct call.
    rotUserButtonProfileComboChanged(ui->userButtonsProfileCombo->currentText());
}

void RotatorWidget::refreshRotUserButtons()
{
    TUVO_TRACE_ENTRY;

    RotUsrButtonsProfile profile = RotUsrButtonsProfilesManager::instance()->getCurProfile1();
    // Without a profile no button is in use: the empty record's bearings of 0 would make four
    // blank buttons that all turn the antenna north.
    if (profile.profile_name.isEmpty())
        profile.values.fill(-1.0);
    QPushButton *buttons[] = {ui->userButton_1, ui->userButton_2, ui->userButton_3, ui->userButton_4};
    // A profile with fewer stored values leaves the remaining buttons unused, since a missing
    // value reads as -1.
    for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i)
        setUserButtonDesc(buttons[i], profile.shortDescs.value(i), profile.values.value(i, -1.0));
}

void RotatorWidget::setUserButtonDesc(QPushButton *button, const QString &text, double bearing)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << button->objectName() << text << bearing;

    // 0 (north) is a valid bearing; only negative values mark an unused slot. An unused button is
    // only blanked, and its enabled state is left as it was.
    if (bearing >= 0.0) {
        button->setText(text);
        button->setEnabled(true);
    } else {
        button->setText(QString());
    }
}

void RotatorWidget::setQSOBearing(double lat, double lon)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lat << lon;

    if (!qsoBearingNeedle)
        return;
    qsoBearing = getQSOBearing();
    qCDebug(lcRuntime) << "QSO Bearing:" << qsoBearing;
    if (std::isnan(qsoBearing)) {
        qsoBearingNeedle->hide();
        return;
    }
    qsoBearingNeedle->setRotation(qsoBearing);
    qsoBearingNeedle->show();
}

void RotatorWidget::shortcutProfileIncrease()
{
    TUVO_TRACE_ENTRY;
    shortcutComboMove(1);
}

void RotatorWidget::shortcutProfileDecrease()
{
    TUVO_TRACE_ENTRY;
    shortcutComboMove(-1);
}

void RotatorWidget::shortcutComboMove(int step)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << step;

    const int count = ui->userButtonsProfileCombo->count();
    const int index = ui->userButtonsProfileCombo->currentIndex();
    // Returns when the list is empty, nothing is selected, or the step is as large as the list.
    // With one profile, a step of -1 lands on the same index.
    if (count <= 0 || index == -1 || step >= count)
        return;
    // The arrows wrap round at both ends; currentTextChanged applies the profile.
    ui->userButtonsProfileCombo->setCurrentIndex((count + (index + step) % count) % count);
}

void RotatorWidget::userButton(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    // The profile is read fresh. Nothing happens when no profile is current or when the slot's
    // bearing is negative.
    const RotUsrButtonsProfile profile = RotUsrButtonsProfilesManager::instance()->getCurProfile1();
    if (profile.profile_name.isEmpty())
        return;
    const double bearing = profile.values.value(index, -1.0);
    if (bearing >= 0.0)
        setBearing(bearing);
}

void RotatorWidget::userButton1()
{
    userButton(0);
}

void RotatorWidget::userButton2()
{
    userButton(1);
}

void RotatorWidget::userButton3()
{
    userButton(2);
}

void RotatorWidget::userButton4()
{
    userButton(3);
}

void RotatorWidget::gotoPosition()
{
    TUVO_TRACE_ENTRY;
    // If the heading box was not edited, it holds the last reported heading, which positionChanged
    // writes into it.
    setBearing(ui->gotoDoubleSpinBox->value());
}

void RotatorWidget::qsoBearingLP()
{
    TUVO_TRACE_ENTRY;

    // Long path becomes the default action even when there is no bearing to send.
    ui->qsoBearingButton->setDefaultAction(ui->actionQSO_LP);
    double bearing = getQSOBearing();
    if (std::isnan(bearing))
        return;
    // The reciprocal heading: 30 becomes -150, then 210; 200 becomes 20.
    bearing -= 180.0;
    if (bearing < 0.0)
        bearing += 360.0;
    setBearing(bearing);
}

void RotatorWidget::qsoBearingSP()
{
    TUVO_TRACE_ENTRY;

    ui->qsoBearingButton->setDefaultAction(ui->actionQSO_SP);
    // A NaN bearing is passed on, and setBearing drops it.
    setBearing(getQSOBearing());
}

void RotatorWidget::setRequestedAz(double value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;

    // A NaN value leaves the pending request and the white needle as they are.
    if (std::isnan(value))
        return;
    requestedAzimuth = value;
    if (requestedAzNeedle) {
        requestedAzNeedle->setRotation(value);
        requestedAzNeedle->show();
    }
}

double RotatorWidget::getQSOBearing() const
{
    TUVO_TRACE_ENTRY;

    // NaN while no QSO form is registered.
    const double bearing = contactWidget ? contactWidget->getQSOBearing() : qQNaN();
    qCDebug(lcRuntime) << "QSO Bearing:" << bearing;
    return bearing;
}

void RotatorWidget::mousePressEvent(QMouseEvent *event)
{
    TUVO_TRACE_ENTRY;

    if (event->button() == Qt::LeftButton) {
        const QPoint global = event->globalPosition().toPoint();
        // A press anywhere on the panel is mapped from global coordinates to the view's viewport,
        // then to the scene, where the station sits at the origin.
        const QPointF scenePoint = ui->compassView->mapToScene(ui->compassView->viewport()->mapFromGlobal(global));
        const double heading = AzimuthMap::headingAt(scenePoint, compassRadius);
        qCDebug(lcRuntime) << "Map click at" << scenePoint << "heading" << heading;
        // Clicks for which headingAt gives NaN turn nothing; the event goes on to QWidget in every
        // case.
        if (!std::isnan(heading))
            setBearing(heading);
    }
    QWidget::mousePressEvent(event);
}

void RotatorWidget::resizeEvent(QResizeEvent *event)
{
    // A new size needs a new fit, or the compass would keep its old scale.
    fitMapIntoView();
    QWidget::resizeEvent(event);
}

void RotatorWidget::showEvent(QShowEvent *event)
{
    // The base class runs first so that isVisible is true and a projection put off while the panel
    // was hidden can be made now.
    QWidget::showEvent(event);
    projectMapIfShown();
    fitMapIntoView();
}

void RotatorWidget::projectMapIfShown()
{
    // Projects once per map item: a non-null pixmap means it is done. The fresh item from
    // redrawMap starts null, so a new station is projected again.
    if (!mapItem || !mapItem->pixmap().isNull() || !isVisible())
        return;
    mapItem->setPixmap(azimuthMap.pixmapFor(mapLatitude, mapLongitude));
}

void RotatorWidget::fitMapIntoView()
{
    // The bounding rectangle covers the picture, the ring and the needles; KeepAspectRatio keeps
    // the circle round.
    if (compassScene)
        ui->compassView->fitInView(compassScene->itemsBoundingRect(), Qt::KeepAspectRatio);
}

#include "moc_rotatorwidget.cpp"
