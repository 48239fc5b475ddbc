#ifndef LINK_ALERTRULE_H
#define LINK_ALERTRULE_H

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

struct DxSpot;
struct WsjtxEntry;
class QDebug;

// One user alert rule: a named condition on incoming spots, stored in "alert_rules". The rule
// editor fills the public fields and saves; the evaluator loads and matches. A rule matches
// nothing until load() has succeeded. GUI thread only.
class AlertRule : public QObject
{
    Q_OBJECT
public:
    explicit AlertRule(QObject *parent = nullptr);

    // Replaces every field with the stored row of that name; false when the row cannot be
    // read or does not exist (the rule then stays as it was).
    bool load(const QString &name);
    // Inserts the rule or overwrites the row of the same name; false for an empty name or a
    // database failure.
    bool save();
    bool isValid() const;
    bool match(const DxSpot &spot) const;
    bool match(const WsjtxEntry &spot) const;
    QString toString() const;

    QString ruleName;
    bool enabled = false;
    int sourceMap = 0;          // bits of SpotAlert::SourceType
    QString dxCallsign;         // pattern, case-insensitive, unanchored
    int dxCountry = -1;         // 0 any
    int dxLogStatusMap = 0;     // bits of DxccStatus
    QString dxContinent;        // list text: "*" or "NOTHING|item|item..."
    QString dxComment;          // pattern on the comment or the decoded message
    QStringList dxMember;       // club ids, or the single item "*"
    QString mode;               // list text of mode groups
    QString band;               // list text of band names
    int spotterCountry = -1;    // 0 any
    QString spotterContinent;   // list text
    int ituz = 0;               // 0 any
    int cqz = 0;                // 0 any
    bool pota = false;
    bool sota = false;
    bool iota = false;
    bool wwff = false;

private:
    // The tests shared by both spot kinds up to the patterns; emptyFails is the cluster's rule
    // that an empty band, mode group or continent never passes a list.
    bool matchCommon(const DxSpot &spot, int sourceBit, const QString &modeGroup, bool emptyFails) const;
    bool matchPatterns(const QString &callsign, const QString &comment) const;

    bool valid = false;
    QRegularExpression dxCallsignRE;
    QRegularExpression dxCommentRE;
    QSet<QString> dxMemberSet;
};

QDebug operator<<(QDebug debug, const AlertRule &rule);

#endif // LINK_ALERTRULE_H
