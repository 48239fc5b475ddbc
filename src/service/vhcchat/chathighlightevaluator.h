#ifndef SERVICE_VHCCHAT_CHATHIGHLIGHTEVALUATOR_H
#define SERVICE_VHCCHAT_CHATHIGHLIGHTEVALUATOR_H

#include <QList>
#include <QObject>
#include <QStringList>

#include "service/vhcchat/vhcchat.h"

class chatHighlightRule;

// The enabled highlight rules of one room (and those of every room), loaded from the database;
// reloaded as a whole by loadRules after the rules were edited. GUI thread.
class chatHighlightEvaluator : public QObject
{
    Q_OBJECT
public:
    explicit chatHighlightEvaluator(const int roomId, QObject *parent = nullptr);
    ~chatHighlightEvaluator() override;

    void clearRules();
    // Every rule name of the table, of every room, enabled or not, ordered by name.
    static QStringList getAllRuleNames();

public slots:
    void loadRules();
    // Appends the names of the matching rules; true when the list is not empty afterwards,
    // names handed in included.
    bool shouldHighlight(const VHCChatMsg &msg, QStringList &matchedRules);

private:
    QList<chatHighlightRule *> rules;   // owned
    int roomId;
};

#endif // SERVICE_VHCCHAT_CHATHIGHLIGHTEVALUATOR_H
