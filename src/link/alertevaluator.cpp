/*
 * Holds the rules of the alert_rules table and tests each incoming spot against them. Both spot
 * slots collect the names of matching rules through one template and emit a single SpotAlert only
 * when that list is not empty. The rules are owned here: clearRules deletes them on reload and at
 * destruction.
 */
#include "link/alertevaluator.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "data/dxspot.h"
#include "link/alertrule.h"
#include "link/wsjtxentry.h"

TUVO_LOGGING_MODULE("tuvo.ui.alertevaluator")

AlertEvaluator::AlertEvaluator(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
    loadRules();
}

AlertEvaluator::~AlertEvaluator()
{
    clearRules();
}

void AlertEvaluator::clearRules()
{
    TUVO_TRACE_ENTRY;
    qDeleteAll(ruleList);
    ruleList.clear();
}

void AlertEvaluator::loadRules()
{
    TUVO_TRACE_ENTRY;

    // Reloading deletes the old rules first, so a second load does not list each rule twice.
    if (!ruleList.isEmpty())
        clearRules();

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT rule_name FROM alert_rules"))) {
        qWarning() << "Cannot prepare select statement";
        return;
    }
    if (!query.exec()) {
        qInfo() << "Cannot get alert rules names from DB" << query.lastError();
        return;
    }
    while (query.next()) {
        // A rule that fails to load stays listed, invalid, and never matches.
        auto *rule = new AlertRule();
        rule->load(query.value(0).toString());
        ruleList.append(rule);
    }
}

template<typename Spot>
QStringList AlertEvaluator::matchingRules(const Spot &spot) const
{
    QStringList names;
    for (const AlertRule *rule : ruleList) {
        qCDebug(lcRuntime).noquote() << "Processing " << rule->toString();
        // Every rule is asked, so the names keep the load order and one spot can name several
        // rules.
        if (rule->match(spot))
            names << rule->ruleName;
    }
    return names;
}

void AlertEvaluator::dxSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "DX Spot";

    const QStringList names = matchingRules(spot);
    if (names.isEmpty())
        return;

    SpotAlert alert;
    alert.source = SpotAlert::DXSPOT;
    alert.ruleNameList = names;
    // Only the DxSpot part of alert.spot is overwritten through the base reference; its other
    // members keep their default values.
    static_cast<DxSpot &>(alert.spot) = spot;
    emit spotAlert(alert);
}

void AlertEvaluator::WSJTXCQSpot(const WsjtxEntry &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "WSJTX CQ Spot";

    const QStringList names = matchingRules(spot);
    if (names.isEmpty())
        return;

    SpotAlert alert;
    alert.source = SpotAlert::WSJTXCQSPOT;
    alert.ruleNameList = names;
    alert.spot = spot;
    emit spotAlert(alert);
}

#include "moc_alertevaluator.cpp"
