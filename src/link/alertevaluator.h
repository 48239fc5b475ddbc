#ifndef LINK_ALERTEVALUATOR_H
#define LINK_ALERTEVALUATOR_H

#include <QList>
#include <QObject>

#include "link/spotalert.h"

class AlertRule;
struct DxSpot;
struct WsjtxEntry;

// Tests every cluster spot and WSJT-X CQ spot against all stored alert rules and raises one
// alert per spot that at least one rule matched, naming every such rule. The rules are read
// at construction and again at each loadRules(); edits of the table act only then. GUI thread.
class AlertEvaluator : public QObject
{
    Q_OBJECT
public:
    explicit AlertEvaluator(QObject *parent = nullptr);
    ~AlertEvaluator() override;

    // Deletes every loaded rule.
    void clearRules();

signals:
    void spotAlert(SpotAlert alert);

public slots:
    void dxSpot(const DxSpot &spot);
    void WSJTXCQSpot(const WsjtxEntry &spot);
    // Rebuilds the rules from "alert_rules"; when the table cannot be read no rule is held.
    void loadRules();

private:
    template<typename Spot>
    QStringList matchingRules(const Spot &spot) const;

    QList<AlertRule *> ruleList;   // owned, in load order
};

#endif // LINK_ALERTEVALUATOR_H
