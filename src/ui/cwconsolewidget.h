#ifndef UI_CWCONSOLEWIDGET_H
#define UI_CWCONSOLEWIDGET_H

#include <QWidget>

class NewContactWidget;
class QAction;

// Stands in for the CW console (macros, speed, the keyer's echo) until it is built:
// it shows its name and logs the calls the main window makes.
class CWConsoleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CWConsoleWidget(QWidget *parent = nullptr);

public slots:
    void cwKeySpeedIncrease();
    void cwKeySpeedDecrease();
    void cwShortcutProfileIncrease();
    void cwShortcutProfileDecrease();
    void registerContactWidget(NewContactWidget *contactWidget);

    // Until the panel is built each of these only writes its name to the debug log.
    void rigConnectHandler();
    void rigDisconnectHandler();
    void setWPM(int wpm);
    void appendCWEchoText(const QString &text);
    void cwKeyConnected(const QString &profileName);
    void cwKeyDisconnected();
    void pressMacroButton(int button);
    void haltButtonPressed();
    void reloadSettings();
    void stopRepeateButtons();

private:
    QAction *m_actionHaltCW = nullptr;
};

#endif // UI_CWCONSOLEWIDGET_H
