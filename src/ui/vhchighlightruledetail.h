// Not UI_VHCHIGHLIGHTRULEDETAIL_H: the header uic generates from the form guards itself with that.
#ifndef UI_VHCHIGHLIGHTRULEDETAIL_H_INCLUDED
#define UI_VHCHIGHLIGHTRULEDETAIL_H_INCLUDED

#include <QDialog>
#include <QString>
#include <QStringList>

namespace Ui {
class VHCHighlightRuleDetail;
}

// The editor of one chat highlight rule: a new one (empty name; the name must not be a stored
// one, compared case-sensitively) or a stored one (its name is fixed). OK stores the rule and
// closes; an empty or taken name keeps the dialog open and stores nothing. GUI thread, default
// connection.
class VHCHighlightRuleDetail : public QDialog
{
    Q_OBJECT
public:
    explicit VHCHighlightRuleDetail(const QString &ruleName, QWidget *parent = nullptr);
    ~VHCHighlightRuleDetail() override;

    void loadRule(const QString &ruleName);
    bool ruleExists(const QString &ruleName) const;

public slots:
    // A negative index keeps the first item. Rows are numbered by creation and never renumbered.
    void addCondition(int fieldIdx = -1, int operatorId = -1, const QString &value = QString());
    void save();
    void ruleNameChanged(const QString &newRuleName);

private:
    Ui::VHCHighlightRuleDetail *ui = nullptr;
    QStringList existingRuleNames;
    int conditionCount = 0;
};

#endif // UI_VHCHIGHLIGHTRULEDETAIL_H_INCLUDED
