#ifndef UI_ALERTWIDGET_H
#define UI_ALERTWIDGET_H

#include <QList>
#include <QWidget>

#include "core/spotalert.h"
#include <QSet>
#include <QSqlRecord>
#include "core/wsjtxentry.h"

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

    // Until the panel is built each of these only writes its name to the debug log.
    void recalculateDxccStatus();
    void resetDupe();
    void recalculateDupe();
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);

signals:
    void alertsCleared();
    void rulesChanged();
    void tuneDx(DxSpot spot);
    void tuneWsjtx(WsjtxEntry entry);

private:
    void updateLabel();

    QList<SpotAlert> m_alerts;
    QLabel *m_label = nullptr;
};

#endif // UI_ALERTWIDGET_H
