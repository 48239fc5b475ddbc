#ifndef UI_SHUTDOWNAWAREWIDGET_H
#define UI_SHUTDOWNAWAREWIDGET_H

// Second base of the panels that must save their own state when the main window closes. The main
// window's close handler finds every descendant widget that implements it and calls
// finalizeBeforeAppExit() before it stores its own settings.
class ShutdownAwareWidget
{
public:
    virtual ~ShutdownAwareWidget() = default;
    virtual void finalizeBeforeAppExit() = 0;
};

#endif // UI_SHUTDOWNAWAREWIDGET_H
