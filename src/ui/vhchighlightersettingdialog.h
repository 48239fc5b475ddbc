// Not UI_VHCHIGHLIGHTERSETTINGDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_VHCHIGHLIGHTERSETTINGDIALOG_H_INCLUDED
#define UI_VHCHIGHLIGHTERSETTINGDIALOG_H_INCLUDED

#include <QDialog>
#include <QModelIndex>

class ImmediateTableModel;

namespace Ui {
class VHCHighlighterSettingDialog;
}

// The chat highlight rules by name and state, in stored order; never edited in place. Every
// change (a removed rule, a rule stored by the editor) is in the table at once, in a write that
// does not wait for another writer, so closing the list changes nothing more; one the log does
// not take is said in a box. GUI thread, default connection.
class VHCHighlighterSettingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VHCHighlighterSettingDialog(QWidget *parent = nullptr);
    ~VHCHighlighterSettingDialog() override;

public slots:
    void addRule();
    // Removes the current row without asking; nothing without a current row.
    void removeRule();
    void editRule(const QModelIndex &index);
    // Edits the selected rule; nothing without a selection.
    void editRuleButton();

private:
    Ui::VHCHighlighterSettingDialog *ui = nullptr;
    ImmediateTableModel *rulesModel = nullptr;
};

#endif // UI_VHCHIGHLIGHTERSETTINGDIALOG_H_INCLUDED
