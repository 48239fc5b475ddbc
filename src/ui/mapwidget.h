#ifndef UI_MAPWIDGET_H
#define UI_MAPWIDGET_H

#include <QGraphicsView>
#include <QList>

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QTimer;

// The offline world map: the built-in equirectangular picture, the night side lit by city lights
// (recomputed every minute from UTC), a red dot at the own station (the current station
// profile's locator) and, once the QSO form names the other station's position, a dot there and
// the great-circle line to it, split at the date line. Scene coordinates are the picture's
// pixels, latitude +90 at the top and longitude -180 at the left. Needs no network; GUI thread
// only. The picture and the night side are made at the first showing.
class MapWidget : public QGraphicsView
{
    Q_OBJECT
public:
    explicit MapWidget(QWidget *parent = nullptr);

public slots:
    // Degrees; NaN in either clears the target and leaves the own dot.
    void setTarget(double lat, double lon);
    // Removes the dots and the line and draws the own dot anew; the night side stays.
    void clear();
    // Recomputes the night side for the current minute.
    void redraw();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class MapWidgetTest;

    // Scene pixels, truncated toward zero; no range check.
    QPoint coordToPoint(const double lat, const double lon) const;
    // As coordToPoint from radians; (0, 0) when either is NaN.
    QPoint radToPoint(const double lat, const double lon) const;
    // The inverse of the projection, in radians, over one pixel less in each direction so that
    // the last column and row are the edges.
    void pointToRad(const QPoint &point, double &lat, double &lon) const;
    void drawPoint(const QPoint &point);
    // The great circle between the two scene points, in 200 steps.
    void drawLine(const QPoint &from, const QPoint &to);
    void redrawNightOverlay();

    // The overlay's alpha for the dot product of a surface normal and the sun vector: opaque on
    // the night side, clear on the day side, a fade over the twilight band between.
    static int nightAlpha(float dot);
    // A scene narrower or lower than 2 pixels has no room for the overlay or a line.
    bool sceneTooSmall() const;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsPixmapItem *m_base = nullptr;           // the world picture, from the first showing
    QGraphicsPixmapItem *m_nightOverlay = nullptr;
    QTimer *m_minuteTimer = nullptr;                 // runs from the first showing
    // Dots and line pieces since the last clear(); owned here.
    QList<QGraphicsItem *> m_drawnItems;
};

#endif // UI_MAPWIDGET_H
