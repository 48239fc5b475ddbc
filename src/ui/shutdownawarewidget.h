#ifndef UI_SHUTDOWNAWAREWIDGET_H
#define UI_SHUTDOWNAWAREWIDGET_H

// Second base of the panels that must save their own state when the main window closes. The main
// window's close handler finds every descendant widget that implements it and calls
// finalizeBeforeAppExit() before it stores its own settings, all inside the one write of the
// close: so the panel writes its values directly, opens no transaction and processes no events.
class ShutdownAwareWidget
{
public:
    virtual ~ShutdownAwareWidget() = default;
    // False when a value was not stored: then nothing of the close's write is.
    [[nodiscard]] virtual bool finalizeBeforeAppExit() = 0;
};

#endif // UI_SHUTDOWNAWAREWIDGET_H
