// Not UI_ALERTSETTINGDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_ALERTSETTINGDIALOG_H_INCLUDED
#define UI_ALERTSETTINGDIALOG_H_INCLUDED

#include <QDialog>
#include <QModelIndex>

class ImmediateTableModel;

namespace Ui {
class AlertSettingDialog;
}

// The list of alert rules by name, each switched on or off in place. Every change (a toggled
// state, a removed rule, a rule stored by the editor) is in the table at once, in a write that
// does not wait for another writer; closing the dialog changes nothing more. A change the log
// does not take leaves the table showing what it holds, and a box says why. GUI thread,
// default connection.
class AlertSettingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AlertSettingDialog(QWidget *parent = nullptr);
    ~AlertSettingDialog() override;

public slots:
    void addRule();
    // Removes the current row without asking; nothing without a current row.
    void removeRule();
    // Opens the editor for the rule of a name cell; other columns are left to the view.
    void editRule(const QModelIndex &index);
    void editRuleButton();

private:
    Ui::AlertSettingDialog *m_ui = nullptr;
    ImmediateTableModel *m_ruleTableModel = nullptr;
};

#endif // UI_ALERTSETTINGDIALOG_H_INCLUDED
