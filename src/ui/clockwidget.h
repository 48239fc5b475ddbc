#ifndef UI_CLOCKWIDGET_H
#define UI_CLOCKWIDGET_H

#include <QWidget>

// Stands in for the clock panel (UTC and local time, sun, grey line) until it is built:
// it shows its name and logs the calls the main window makes.
class ClockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClockWidget(QWidget *parent = nullptr);

public slots:
    void updateClock();

    // Until the panel is built each of these only writes its name to the debug log.
    void updateSun();
};

#endif // UI_CLOCKWIDGET_H
