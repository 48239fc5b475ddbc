/*
 * Holds the enabled highlight rules of one room and tests chat messages against them. loadRules
 * reads the matching rule names and builds one chatHighlightRule per name from its stored
 * definition. shouldHighlight then runs each rule's match in load order.
 */
#include "service/vhcchat/chathighlightevaluator.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "service/vhcchat/chathighlightrule.h"

TUVO_LOGGING_MODULE("tuvo.core.vhcchat")

chatHighlightEvaluator::chatHighlightEvaluator(const int roomId, QObject *parent)
    : QObject(parent),
      roomId(roomId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << roomId;
    // Rules are loaded at construction, so a new evaluator can match at once.
    loadRules();
}

chatHighlightEvaluator::~chatHighlightEvaluator()
{
    clearRules();
}

void chatHighlightEvaluator::clearRules()
{
    TUVO_TRACE_ENTRY;
    qDeleteAll(rules);
    rules.clear();
}

void chatHighlightEvaluator::loadRules()
{
    TUVO_TRACE_ENTRY;

    // Reloading frees the old rules first, so a rule removed or disabled in the table no longer
    // matches.
    if (!rules.isEmpty())
        clearRules();

    QSqlQuery query;
    // room_id 0 marks rules for every room, which match also accepts.
    if (!query.prepare(QStringLiteral("SELECT rule_name FROM chat_highlight_rules WHERE (room_id = :room_id or "
                                      "room_id = 0) AND enabled = 1"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement";
        return;
    }
    query.bindValue(QStringLiteral(":room_id"), roomId);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot get rule names from DB" << query.lastError().text();
        return;
    }
    while (query.next()) {
        auto *rule = new chatHighlightRule();
        // Each name costs a second query for its definition. A rule whose row is not found is
        // dropped.
        if (rule->load(query.value(0).toString()))
            rules.append(rule);
        else
            rule->deleteLater();
    }
}

bool chatHighlightEvaluator::shouldHighlight(const VHCChatMsg &msg, QStringList &matchedRules)
{
    TUVO_TRACE_ENTRY;

    // std::as_const keeps the list from detaching during the loop.
    for (const chatHighlightRule *rule : std::as_const(rules)) {
        qCDebug(lcRuntime) << "Processing " << rule->ruleName;
        if (rule->match(roomId, msg))
            matchedRules.append(rule->ruleName);
    }
    return !matchedRules.isEmpty();
}

QStringList chatHighlightEvaluator::getAllRuleNames()
{
    TUVO_TRACE_ENTRY;

    QStringList names;
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT rule_name FROM chat_highlight_rules ORDER BY rule_name"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement";
        return names;
    }
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot get rule names from DB" << query.lastError().text();
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    return names;
}

#include "moc_chathighlightevaluator.cpp"
