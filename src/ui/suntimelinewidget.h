#ifndef UI_SUNTIMELINEWIDGET_H
#define UI_SUNTIMELINEWIDGET_H

#include <QTime>
#include <QWidget>

// A 24-hour UTC bar of one day at the station: night colour, the day part in yellow with the
// sunrise and sunset ends tinted, and a marker at the current UTC time. It draws what it was
// last given; the clock panel feeds it once a minute. GUI thread only.
class SunTimelineWidget : public QWidget
{
    Q_OBJECT
public:
    // The clock panel's sunState values.
    enum SunState { NoData = 0, RiseAndSet = 1, AlwaysUp = 2, AlwaysDown = 3 };

    explicit SunTimelineWidget(QWidget *parent = nullptr);

    // UTC times of day; both are used only with RiseAndSet. Repaints.
    void setSunData(const QTime &sunrise, const QTime &sunset, int sunState);
    QTime sunriseTime() const { return m_sunrise; }
    QTime sunsetTime() const { return m_sunset; }
    int state() const { return m_sunState; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTime m_sunrise;
    QTime m_sunset;
    int m_sunState = NoData;
};

#endif // UI_SUNTIMELINEWIDGET_H
