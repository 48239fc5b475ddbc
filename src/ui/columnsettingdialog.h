// Not UI_COLUMNSETTINGDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_COLUMNSETTINGDIALOG_H_INCLUDED
#define UI_COLUMNSETTINGDIALOG_H_INCLUDED

#include <QList>
#include <QSet>

#include "models/logbookmodel.h"
#include "ui/columnsettinggenericdialog.h"

namespace Ui {
class ColumnSettingDialog;
}

// The logbook's columns on seven tabs grouped by topic. With a table view the boxes show and
// hide its columns; with a model and a set of column numbers (the export's column choice) they
// start from that set and only emit columnChanged. Excluded columns get no box.
class ColumnSettingDialog : public ColumnSettingGenericDialog
{
    Q_OBJECT
public:
    ColumnSettingDialog(QTableView *tableView, QWidget *parent = nullptr,
                        const QList<LogbookModel::ColumnID> &excludedColumns = {});
    ColumnSettingDialog(QAbstractItemModel *model, const QSet<int> &selectedColumns,
                        QWidget *parent = nullptr,
                        const QList<LogbookModel::ColumnID> &excludedColumns = {});
    ~ColumnSettingDialog() override;

private:
    void setupDialog();

    Ui::ColumnSettingDialog *m_ui = nullptr;
    QTableView *m_tableView = nullptr;
    QSet<int> m_selectedColumns;
    QList<LogbookModel::ColumnID> m_excludedColumns;
};

#endif // UI_COLUMNSETTINGDIALOG_H_INCLUDED
