// Not UI_CLOCKWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_CLOCKWIDGET_H_INCLUDED
#define UI_CLOCKWIDGET_H_INCLUDED

#include <QTime>
#include <QWidget>

#include "core/loglocale.h"

namespace Ui {
class ClockWidget;
}

class QGraphicsScene;
class QGraphicsTextItem;
class QTimer;

// The clock dock: the UTC time in large text, ticking on every whole second, today's sunrise and
// sunset at the station (the current station profile's locator) as UTC times of day, and the
// 24-hour day bar. The sun data is recomputed at each minute boundary and when the station
// profile changes (the bar then follows at the next minute). GUI thread only.
class ClockWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClockWidget(QWidget *parent = nullptr);
    ~ClockWidget() override;

public slots:
    // Shows the current UTC time in the palette's text colour and arms the next tick; at second
    // 0 it refreshes the sun data and the bar.
    void updateClock();
    // Recomputes today's sunrise and sunset for the station and shows them.
    void updateSun();
    // Hands the sun data to the day bar.
    void updateSunGraph();

private:
    friend class ClockWidgetTest;

    // The time of day of a Julian date (days since noon of the epoch's day); invalid when x is
    // not finite.
    static QTime timeFromJulianDayFraction(double x);
    void scheduleClockUpdate();
    void showNoSunTimes(int state);

    Ui::ClockWidget *ui = nullptr;
    QTimer *clockTimer = nullptr;
    QGraphicsScene *scene = nullptr;
    QGraphicsTextItem *clockItem = nullptr;
    LogLocale locale;
    QTime sunrise;
    QTime sunset;
    // The day bar's states: 0 no data, 1 sunrise and sunset exist, 2 the sun stays up all day,
    // 3 it stays down all day.
    int sunState = 0;
};

#endif // UI_CLOCKWIDGET_H_INCLUDED
