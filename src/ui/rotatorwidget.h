#ifndef UI_ROTATORWIDGET_H
#define UI_ROTATORWIDGET_H

#include <QWidget>

class NewContactWidget;

// Stands in for the rotator panel (azimuth map, goto and user buttons) until it is built:
// it shows its name and logs the calls the main window makes.
class RotatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RotatorWidget(QWidget *parent = nullptr);

public slots:
    void redrawMap();
    void registerContactWidget(NewContactWidget *contactWidget);

    // Until the panel is built each of these only writes its name to the debug log.
    void refreshRotProfileCombo();
    void positionChanged(double azimuth, double elevation);
    void rotConnected();
    void rotDisconnected();
    void reloadSettings();
    void setQSOBearing(double lat, double lon);
    void setBearing(double bearing);

signals:
    void rotProfileChanged();
};

#endif // UI_ROTATORWIDGET_H
