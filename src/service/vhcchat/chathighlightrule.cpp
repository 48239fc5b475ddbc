/*
 * Keeps one chat highlight rule, stores it in the chat_highlight_rules table and tests messages
 * against it. load reads the JSON definition by name into the fields through fromJson. save writes
 * toJson's text beside the name, room and enabled columns. match combines the outcomes of the
 * rule's conditions by its operand.
 */
#include "service/vhcchat/chathighlightrule.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.vhcchat")

chatHighlightRule::chatHighlightRule(QObject *parent)
    : QObject(parent)
{
}

QByteArray chatHighlightRule::toJson() const
{
    TUVO_TRACE_ENTRY;

    QJsonArray conditionArray;
    for (const Condition &condition : conditions) {
        // Each condition is stored as numbers for its source and operator, plus the text to look
        // for.
        conditionArray.append(QJsonObject{{QStringLiteral("source"), condition.source},
                                          {QStringLiteral("operatorid"), condition.operatorId},
                                          {QStringLiteral("value"), condition.value}});
    }
    // QJsonObject keeps its keys sorted.
    const QJsonObject object{{QStringLiteral("rulename"), ruleName},
                             {QStringLiteral("enabled"), enabled},
                             {QStringLiteral("roomId"), roomId},
                             {QStringLiteral("operand"), ruleOperand},
                             {QStringLiteral("conditions"), conditionArray}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void chatHighlightRule::fromJson(const QJsonDocument &document)
{
    TUVO_TRACE_ENTRY;

    // A null document, such as one that failed to parse, leaves the rule untouched, so it is not
    // marked valid here.
    if (document.isNull())
        return;

    // Missing keys read as false, 0 or empty. A non-object document gives an empty object, so
    // every field takes those defaults and the rule is still marked valid.
    const QJsonObject object = document.object();
    ruleName = object.value(QStringLiteral("rulename")).toString();
    enabled = object.value(QStringLiteral("enabled")).toBool();
    roomId = object.value(QStringLiteral("roomId")).toInt();
    ruleOperand = object.value(QStringLiteral("operand")).toInt();

    const QJsonArray conditionArray = object.value(QStringLiteral("conditions")).toArray();
    for (const QJsonValue &value : conditionArray) {
        const QJsonObject conditionObject = value.toObject();
        Condition condition;
        condition.source = conditionObject.value(QStringLiteral("source")).toInt();
        condition.operatorId = conditionObject.value(QStringLiteral("operatorid")).toInt();
        condition.value = conditionObject.value(QStringLiteral("value")).toString();
        conditions.append(condition);
    }
    isValid = true;
}

bool chatHighlightRule::load(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT rule_definition FROM chat_highlight_rules WHERE rule_name = :rule_name"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement";
        return false;
    }
    query.bindValue(QStringLiteral(":rule_name"), name);
    // A found row counts as loaded even when its definition does not parse. Such a rule then fails
    // every match as invalid.
    if (query.exec() && query.next()) {
        fromJson(QJsonDocument::fromJson(query.value(0).toByteArray()));
        return true;
    }
    qCDebug(lcRuntime) << "SQL execution error: " << query.lastError().text();
    return false;
}

bool chatHighlightRule::save()
{
    TUVO_TRACE_ENTRY;

    // The name is the table's key, so an unnamed rule cannot be stored.
    if (ruleName.isEmpty()) {
        qCDebug(lcRuntime) << "rule name is empty - do not save";
        return false;
    }

    QSqlQuery query;
    // Inserts a new rule, or updates the existing row when the name is already present. enabled
    // and room_id are stored both as columns, which loadRules filters on, and inside the
    // definition.
    if (!query.prepare(QStringLiteral(
            "INSERT INTO chat_highlight_rules(rule_name, room_id, enabled, rule_definition)  VALUES (:ruleName, "
            ":room_id, :enabled, :rule_definition)   ON CONFLICT(rule_name) DO UPDATE SET rule_definition = "
            ":rule_definition, enabled = :enabled, room_id = :room_id  WHERE rule_name = :ruleName"))) {
        qCWarning(lcRuntime) << query.lastError().text();
        return false;
    }
    query.bindValue(QStringLiteral(":ruleName"), ruleName);
    query.bindValue(QStringLiteral(":enabled"), enabled);
    query.bindValue(QStringLiteral(":room_id"), roomId);
    query.bindValue(QStringLiteral(":rule_definition"), toJson());
    if (!query.exec()) {
        qCDebug(lcRuntime) << query.lastError().text();
        return false;
    }
    return true;
}

bool chatHighlightRule::match(const int roomIndex, const VHCChatMsg &msg) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << roomIndex << roomId << msg.sender << msg.message << msg.grid.getGrid();

    if (!isValid) {
        qCDebug(lcRuntime) << "Rule is invalid";
        return false;
    }
    if (!enabled) {
        qCDebug(lcRuntime) << "Rule is disabled";
        return false;
    }
    // Room 0 means every room. A rule for room 5 tested in room 3 fails, while a rule for room 0
    // passes.
    if (roomIndex != roomId && roomId != 0) {
        qCDebug(lcRuntime) << "Rule for different room ID";
        return false;
    }

    bool result = false;
    bool first = true;
    // Every condition is tested, with no early stop. A rule without conditions never matches.
    for (const Condition &condition : conditions) {
        QString tested;
        switch (condition.source) {
        case Sender:
            qCDebug(lcRuntime) << "Sender";
            tested = msg.sender;
            break;
        case Message:
            qCDebug(lcRuntime) << "Message";
            tested = msg.message;
            break;
        case Grid:
            qCDebug(lcRuntime) << "Grid";
            tested = msg.grid.getGrid();
            break;
        // An unknown source leaves the tested text empty.
        default:
            break;
        }

        bool outcome = false;
        switch (condition.operatorId) {
        case Contains:
            qCDebug(lcRuntime) << "Contains" << condition.value;
            outcome = tested.contains(condition.value, Qt::CaseInsensitive);
            break;
        case StartWith:
            qCDebug(lcRuntime) << "StartWith" << condition.value;
            outcome = tested.startsWith(condition.value, Qt::CaseInsensitive);
            break;
        // An unknown operator makes that condition false.
        default:
            break;
        }

        // The first condition sets the result, and each later one is combined by the operand. With
        // All, outcomes true then false give false. With Any, false then true give true. Any other
        // operand keeps the first condition's outcome.
        if (first) {
            result = outcome;
            first = false;
        } else if (ruleOperand == All) {
            qCDebug(lcRuntime) << "AND";
            result = result && outcome;
        } else if (ruleOperand == Any) {
            qCDebug(lcRuntime) << "OR";
            result = result || outcome;
        }
        qCDebug(lcRuntime) << "matching sub-result" << result;
    }

    qCDebug(lcRuntime) << "matching result" << result;
    return result;
}

#include "moc_chathighlightrule.cpp"
