#ifndef UI_COMPONENT_REPEATBUTTON_H
#define UI_COMPONENT_REPEATBUTTON_H

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

// A push button that can click by itself again and again. The operator shows the interval: a
// plain click, then a Shift click; from then on the button clicks every interval and fills
// from the left with a translucent bar until the next click. A plain click stops it again.
// Every click, by hand or by timer, goes through QAbstractButton::click(), so users connect to
// the ordinary clicked() signal. GUI thread only.
class RepeatButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RepeatButton(QWidget *parent = nullptr);

    bool isRepeating() const;
    // The repeat interval in milliseconds; 0 while none is known.
    int intervalMs() const { return m_intervalMs; }
    // Width of the fill in percent of the button width, 0 to 100.
    int progress() const { return m_progress; }

public slots:
    // A plain click by program, e.g. from a keyboard shortcut: the same as a plain left press.
    void handleClick();
    // Starts repeating (if an interval is known or can be derived) and clicks once at once;
    // does nothing while already repeating.
    void repeatClick();
    // Stops repeating; the interval is kept for the next Shift click.
    void stop();
    // Forgets the interval and the last plain click. A running repeat goes on until stop().
    void resetInterval();
    void onTimeout();
    void updateProgress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void plainClick();
    void startRepeat();

    QTimer *m_repeatTimer = nullptr;
    QTimer m_progressTimer;
    QDateTime m_lastClickTime;
    QElapsedTimer m_progressClock;
    int m_intervalMs = 0;
    int m_progress = 0;
    QColor m_progressColor;
};

#endif // UI_COMPONENT_REPEATBUTTON_H
