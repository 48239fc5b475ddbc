#ifndef UI_MAPWIDGET_H
#define UI_MAPWIDGET_H

#include <QWidget>

// Stands in for the world map panel with the station, the worked station and the grey line until it is built:
// it shows its name and logs the calls the main window makes.
class MapWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MapWidget(QWidget *parent = nullptr);

public slots:

    // Until the panel is built each of these only writes its name to the debug log.
    void setTarget(double lat, double lon);
};

#endif // UI_MAPWIDGET_H
