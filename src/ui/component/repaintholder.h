#ifndef UI_COMPONENT_REPAINTHOLDER_H
#define UI_COMPONENT_REPAINTHOLDER_H

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Holds back the repaints of a widget under a flood of changes. Up to paintedAtOnce changes
// within intervalMs are painted as they come; beyond that the widget shows the changes made
// meanwhile once per interval, until an interval passes without a change. Whatever the widget
// shows (its model and views) takes every change at once; only the painting waits.
//
// GUI thread only.
class RepaintHolder : public QObject
{
    Q_OBJECT
public:
    RepaintHolder(QWidget *widget, int intervalMs, int paintedAtOnce, QObject *parent = nullptr);

    // The widget's content changed.
    void changed();
    // Whether the widget's repaints are held back now (a flood is going on).
    bool holding() const;

private:
    void intervalEnded();

    QPointer<QWidget> m_widget;
    QTimer m_timer;   // runs while changes come; single shot
    int m_paintedAtOnce;
    int m_changesInInterval = 0;
};

#endif // UI_COMPONENT_REPAINTHOLDER_H
