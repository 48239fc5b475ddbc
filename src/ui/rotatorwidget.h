#ifndef UI_ROTATORWIDGET_H_INCLUDED
#define UI_ROTATORWIDGET_H_INCLUDED

#include <QWidget>

#include "ui/azimuthmap.h"

class NewContactWidget;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QPushButton;
class QStringListModel;

namespace Ui {
class RotatorWidget;
}

// The rotator panel: a world map centred on the station (azimuthal equidistant, north up) with
// needles for the heading the rotator reports (amber), the heading last requested (white) and
// the bearing to the station in the QSO form (magenta). The operator turns the antenna by
// typing a heading and pressing Goto, by the QSO's short or long path, by four user buttons
// of a user-button profile, or by clicking the map.
//
// GUI thread only. Requests go to Rotator::instance()->setPosition, always with elevation 0,
// and only while the rotator is connected. The rotator's reports arrive queued through the
// connections the main window makes. Angles are degrees clockwise from north.
class RotatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RotatorWidget(QWidget *parent = nullptr);
    ~RotatorWidget() override;

    // The QSO form whose bearing the QSO-path actions and the magenta needle use; not owned.
    void registerContactWidget(const NewContactWidget *contactWidget);

signals:
    // Emitted after the profile combo made another rotator profile current.
    void rotProfileChanged();
    // Emitted after the combo made another user-button profile current.
    void rotUserButtonChanged();

public slots:
    // Turns the rotator to bearing (NaN and requests while disconnected are dropped).
    void setBearing(double bearing);
    void positionChanged(double azimuth, double elevation);
    // Rebuilds the map for the current station profile; the needles keep their headings.
    void redrawMap();
    void rotProfileComboChanged(const QString &profileName);
    void rotUserButtonProfileComboChanged(const QString &profileName);
    void reloadSettings();
    void rotConnected();
    void rotDisconnected();
    // The link to the rotator was lost and the worker opens it again: said above the panel,
    // and turns asked meanwhile are still taken (the worker sends the last one when the link
    // is back). The texts tell what failed last.
    void rotReconnecting(const QString &error, const QString &errorDetail);
    void refreshRotProfileCombo();
    // Both arguments are ignored: the bearing is read from the registered QSO form.
    void setQSOBearing(double lat, double lon);
    void shortcutProfileIncrease();
    void shortcutProfileDecrease();
    void userButton1();
    void userButton2();
    void userButton3();
    void userButton4();
    void gotoPosition();
    void qsoBearingLP();
    void qsoBearingSP();
    // Shows the requested-azimuth needle at value without turning the rotator.
    void setRequestedAz(double value);

protected:
    // A left click inside the map's circle turns the rotator to the clicked heading.
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    double getQSOBearing() const;
    void refreshRotUserButtonProfileCombo();
    void refreshRotUserButtons();
    void setUserButtonDesc(QPushButton *button, const QString &text, double bearing);
    void shortcutComboMove(int step);
    void userButton(int index);
    void fitMapIntoView();
    // Fills the map item with the projection around the station once the panel is visible.
    void projectMapIfShown();

    Ui::RotatorWidget *ui;
    QLabel *linkStateLabel = nullptr;   // "Reconnecting..." while a lost link is opened again
    QStringListModel *rotProfileModel = nullptr;
    QStringListModel *userButtonsProfileModel = nullptr;

    // Made anew by every redrawMap; the needles are null while the map cannot be drawn (no
    // usable station locator).
    QGraphicsScene *compassScene = nullptr;
    QGraphicsItem *azimuthNeedle = nullptr;
    QGraphicsItem *requestedAzNeedle = nullptr;
    QGraphicsItem *qsoBearingNeedle = nullptr;
    QGraphicsPixmapItem *mapItem = nullptr;   // empty until projectMapIfShown
    double mapLatitude = 0.0;
    double mapLongitude = 0.0;

    bool firstPositionPending = true;
    const NewContactWidget *contactWidget = nullptr;
    double azimuth = 0;                 // last report, 0..360
    double requestedAzimuth = qQNaN();  // last request until a disconnect; NaN: none
    double qsoBearing = qQNaN();
    const int mapSize = 1000;           // pixels of the projected picture
    const float compassRadius = 100.0f; // scene units of the map circle
    const int arrivalTolerance = 2;     // whole degrees
    AzimuthMap azimuthMap;
};

#endif // UI_ROTATORWIDGET_H_INCLUDED
