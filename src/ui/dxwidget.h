#ifndef UI_DXWIDGET_H
#define UI_DXWIDGET_H

#include <QWidget>

class NewContactWidget;

// Stands in for the DX-cluster panel (spots, announcements, console) until it is built:
// it shows its name and logs the calls the main window makes.
class DxWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DxWidget(QWidget *parent = nullptr);

public slots:
    void registerContactWidget(NewContactWidget *contactWidget);
};

#endif // UI_DXWIDGET_H
