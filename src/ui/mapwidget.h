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
};

#endif // UI_MAPWIDGET_H
