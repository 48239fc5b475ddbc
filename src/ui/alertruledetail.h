// Not UI_ALERTRULEDETAIL_H: the header uic generates from the form guards itself with that.
#ifndef UI_ALERTRULEDETAIL_H_INCLUDED
#define UI_ALERTRULEDETAIL_H_INCLUDED

#include <QDialog>
#include <QList>
#include <QStringList>

class AlertRule;
class QCheckBox;
class QLineEdit;

namespace Ui {
class AlertRuleDetail;
}

// Creates a new alert rule (empty name) or edits a stored one, whose name is then fixed. OK
// checks the name (not empty, not taken, compared exactly) and both patterns before the rule
// is stored; the dialog stays open with everything entered when a check or the save fails.
// Run modally on the GUI thread; reads and writes the default connection.
class AlertRuleDetail : public QDialog
{
    Q_OBJECT
public:
    explicit AlertRuleDetail(const QString &ruleName, QWidget *parent = nullptr);
    ~AlertRuleDetail() override;

public slots:
    // Validates, stores and accepts; see the class comment.
    void save();
    void ruleNameChanged(const QString &newRuleName);
    void callsignChanged(const QString &newRegExp);
    void spotCommentChanged(const QString &newRegExp);
    // "All" ticks the six status boxes; they are editable only while it is clear.
    void enabledLogStatusAll(bool enabled);

private:
    void setDefaultValues();
    void loadRule(const QString &ruleName);
    bool ruleExists(const QString &ruleName) const;
    // One box per enabled club list, ticked from the rule when there is one.
    void generateMembershipCheckboxes(const AlertRule *rule = nullptr);
    void generateBandCheckboxes();
    void setupCountryBoxes();
    void setTextColor(QLineEdit *edit, bool error);
    // The group's list text: "*" when the group is off, else "NOTHING" and "|code" per ticked box.
    QString listText(bool groupOn, const QList<QPair<QCheckBox *, QString>> &boxes) const;
    // Ticks each box whose code is a whole item of the stored list text.
    void tickFromList(const QString &stored, const QList<QPair<QCheckBox *, QString>> &boxes) const;
    QList<QPair<QCheckBox *, QString>> continentBoxes() const;
    QList<QPair<QCheckBox *, QString>> spotterContinentBoxes() const;
    QList<QPair<QCheckBox *, QString>> modeBoxes() const;
    QList<QPair<QCheckBox *, QString>> bandBoxes() const;

    Ui::AlertRuleDetail *m_ui = nullptr;
    QString m_ruleName;                  // empty for a new rule
    QStringList m_ruleNamesList;         // the stored names; read only for a new rule
    QList<QCheckBox *> m_memberCheckBoxes;   // in creation order, owned by the form
    QList<QCheckBox *> m_bandCheckBoxes;     // in grid order, owned by the form
    static constexpr int memberListColumns = 8;
    static constexpr int bandColumns = 8;
    static constexpr int defaultDxccId = 0;
};

#endif // UI_ALERTRULEDETAIL_H_INCLUDED
