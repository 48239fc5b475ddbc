#ifndef UI_SPLASHSCREEN_H
#define UI_SPLASHSCREEN_H

#include <QColor>
#include <QSplashScreen>

// The start-up picture with the step being carried out. It tells when it has really been
// painted, so start-up can wait for it to appear. The picture is a dark rounded tile with its
// own lettering near the bottom: the message goes, light, into the free band below that
// lettering, shrunk or elided to fit inside the tile. GUI thread only.
class SplashScreen : public QSplashScreen
{
public:
    explicit SplashScreen(const QPixmap &pixmap);

    // Readable on the picture's dark blue.
    static QColor messageColor() { return QColor(0xe6, 0xee, 0xf7); }
    // Where the message is drawn, in the picture's coordinates.
    QRect messageRect() const;

    bool painted = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawContents(QPainter *painter) override;
};

#endif // UI_SPLASHSCREEN_H
