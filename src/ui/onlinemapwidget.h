#ifndef UI_ONLINEMAPWIDGET_H
#define UI_ONLINEMAPWIDGET_H

#include <QWidget>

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
};

#endif // UI_ONLINEMAPWIDGET_H
