#ifndef UI_ALERTWIDGET_H
#define UI_ALERTWIDGET_H

#include <QList>
#include <QWidget>

#include "core/spotalert.h"

class QLabel;

// Stands in for the alert panel until it is built: it keeps the alerts it is given, shows how
// many there are, and logs the calls the main window makes.
class AlertWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AlertWidget(QWidget *parent = nullptr);

    int alertCount() const;

public slots:
    void addAlert(const SpotAlert &alert);
    // Empties the panel, then emits alertsCleared.
    void clearAllAlerts();
    void showEditRules();

signals:
    void alertsCleared();

private:
    void updateLabel();

    QList<SpotAlert> m_alerts;
    QLabel *m_label = nullptr;
};

#endif // UI_ALERTWIDGET_H
