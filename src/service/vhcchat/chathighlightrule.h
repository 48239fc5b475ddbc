#ifndef SERVICE_VHCCHAT_CHATHIGHLIGHTRULE_H
#define SERVICE_VHCCHAT_CHATHIGHLIGHTRULE_H

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QString>

#include "service/vhcchat/vhcchat.h"

// One highlight rule of the chat rooms: conditions on a message's sender, text or locator,
// joined by All or Any, for one room (1 to 13) or every room (0). Stored as a row of
// chat_highlight_rules whose definition is the rule's JSON text. GUI thread, default database
// connection.
class chatHighlightRule : public QObject
{
    Q_OBJECT
public:
    enum InfoSource
    {
        Sender = 0,
        Message = 1,
        Grid = 2
    };

    enum Operator
    {
        Contains = 0,
        StartWith = 1
    };

    enum Operand
    {
        All = 0,
        Any = 1
    };

    struct Condition
    {
        int source = Sender;
        int operatorId = Contains;
        QString value;
    };

    explicit chatHighlightRule(QObject *parent = nullptr);

    // Indented, object keys in alphabetical order.
    QByteArray toJson() const;
    // Appends the document's conditions to those already held; a null document changes nothing.
    void fromJson(const QJsonDocument &document);
    // False when no row has the name or the query fails.
    bool load(const QString &name);
    // Inserts the row or replaces the one of the same name; false for an empty name or a failure.
    bool save();
    bool match(const int roomIndex, const VHCChatMsg &msg) const;

    QString ruleName;
    bool enabled = false;
    int roomId = -1;   // -1: no room, never matches
    int ruleOperand = Any;
    QList<Condition> conditions;
    bool isValid = false;
};

#endif // SERVICE_VHCCHAT_CHATHIGHLIGHTRULE_H
