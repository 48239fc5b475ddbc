// Not UI_COLUMNSETTINGSIMPLEDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_COLUMNSETTINGSIMPLEDIALOG_H_INCLUDED
#define UI_COLUMNSETTINGSIMPLEDIALOG_H_INCLUDED

#include "ui/columnsettinggenericdialog.h"

namespace Ui {
class ColumnSettingSimpleDialog;
}

// The columns of any table view in one grid, four to a row; a toggle hides or shows the column
// in the view at once.
class ColumnSettingSimpleDialog : public ColumnSettingGenericDialog
{
    Q_OBJECT
public:
    // The view must outlive the dialog.
    explicit ColumnSettingSimpleDialog(QTableView *tableView, QWidget *parent = nullptr);
    ~ColumnSettingSimpleDialog() override;

private:
    Ui::ColumnSettingSimpleDialog *m_ui = nullptr;
    QTableView *m_tableView = nullptr;
};

#endif // UI_COLUMNSETTINGSIMPLEDIALOG_H_INCLUDED
