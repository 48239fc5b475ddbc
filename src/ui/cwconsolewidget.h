#ifndef UI_CWCONSOLEWIDGET_H
#define UI_CWCONSOLEWIDGET_H

#include <QWidget>

class NewContactWidget;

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
};

#endif // UI_CWCONSOLEWIDGET_H
