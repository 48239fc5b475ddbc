#ifndef UI_COMPONENT_SCREENFIT_H
#define UI_COMPONENT_SCREENFIT_H

#include <QMargins>
#include <QObject>

class QWidget;

// Keeps a window inside the available area of its screen (the screen less its panels) each time
// it is shown, whatever size its form, its own code or a restored geometry gave it:
//  - a window larger than the area shrinks to it;
//  - where its layout cannot shrink so far, everything but the button boxes of its top layout
//    moves into a scroll area, so the content scrolls and the buttons stay in sight;
//  - a window placed by its own code or a restored geometry moves so that its frame, title bar
//    included, lies on the screen. A dialog left to the toolkit is centred over its parent as
//    before, now with its fitted size, and so lies on the screen too.
// The frame is the window's own once the window manager told it, else that of the parent's
// window. Window thread only.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    // Fits the window at every show from now on; the follower is a child of the window.
    static void keepOnScreen(QWidget *window);
    // Fits the window now: its size, its content and, when placed explicitly, its position.
    static void fit(QWidget *window);

    // The scroll area that holds the content of a window too large for its screen.
    static inline const char *const scrollAreaName = "screenFitScrollArea";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScreenFit(QWidget *window);

    static QMargins frameMargins(const QWidget *window);
    // Moves what the window's top layout holds, but its button boxes, into a scroll area.
    static void scrollContent(QWidget *window);
};

#endif // UI_COMPONENT_SCREENFIT_H
