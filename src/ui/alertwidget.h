// Not UI_ALERTWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_ALERTWIDGET_H_INCLUDED
#define UI_ALERTWIDGET_H_INCLUDED

#include <QSet>
#include <QSqlRecord>
#include <QWidget>

#include "link/spotalert.h"
#include "link/wsjtxentry.h"
#include "ui/shutdownawarewidget.h"

class AlertTableModel;
class QSortFilterProxyModel;
class QTimer;
class RepaintHolder;

namespace Ui {
class AlertWidget;
}

// The spots that met the operator's alert rules, one row per station and signal, newest
// updates first. Every 20 s rows older than the chosen minutes go ("Never" keeps them) and
// alertsCleared tells the main window to refresh its counter. A double click hands the row on
// for tuning: a WSJT-X row to WSJT-X as a reply, a cluster row to the QSO form. The context
// menu opens the rule list (rulesChanged when it closes), the column chooser and Clear.
// GUI thread only.
class AlertWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit AlertWidget(QWidget *parent = nullptr);
    ~AlertWidget() override;

    // Every row of the panel.
    int alertCount() const;

    // A burst of decodes can bring hundreds of alerts a second, and a merge moves its row to the
    // top of the sorted table. Up to alertsPaintedAtOnce alerts within alertRepaintIntervalMs
    // are painted as they come; beyond that the table shows the alerts of the burst once per
    // interval, until an interval passes without an alert.
    static constexpr int alertRepaintIntervalMs = 250;
    static constexpr int alertsPaintedAtOnce = 5;
    // Whether the table's repaints are held back now (a burst is going on).
    bool alertRepaintsHeld() const;
    bool finalizeBeforeAppExit() override;

public slots:
    void addAlert(const SpotAlert &alert);
    // Empties the panel, then emits alertsCleared.
    void clearAllAlerts();
    void entryDoubleClicked(const QModelIndex &index);
    // Stores the spin box's value as the aging limit.
    void alertAgingChanged(int);
    // The timer's slot: ages the rows and emits alertsCleared, whatever was removed.
    void alertAging();
    // Runs the rule list modally; rulesChanged follows however it was closed.
    void showEditRules();
    void showColumnVisibility();
    // The table's column layout, written directly; false when not stored.
    [[nodiscard]] bool saveTableHeaderState();
    void restoreTableHeaderState();

    void resetDupe();
    void recalculateDupe();
    void recalculateDxccStatus();
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsStatusWhenQSOUpdated(const QSqlRecord &record);
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);

signals:
    void alertsCleared();
    void tuneDx(DxSpot spot);
    void tuneWsjtx(WsjtxEntry entry);
    void rulesChanged();

private:
    Ui::AlertWidget *m_ui = nullptr;
    AlertTableModel *m_alertTableModel = nullptr;   // owned by the proxy
    QSortFilterProxyModel *m_proxyModel = nullptr;
    QTimer *m_agingTimer = nullptr;                 // no parent: stopped and deleted later in the destructor
    RepaintHolder *m_repaints = nullptr;
};

#endif // UI_ALERTWIDGET_H_INCLUDED
