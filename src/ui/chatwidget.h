#ifndef UI_CHATWIDGET_H
#define UI_CHATWIDGET_H

#include <QWidget>

class NewContactWidget;

// Stands in for the chat panel for the on-line chat rooms until it is built:
// it shows its name and logs the calls the main window makes.
class ChatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChatWidget(QWidget *parent = nullptr);

public slots:
    void registerContactWidget(NewContactWidget *contactWidget);
};

#endif // UI_CHATWIDGET_H
