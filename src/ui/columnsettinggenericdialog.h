#ifndef UI_COLUMNSETTINGGENERICDIALOG_H
#define UI_COLUMNSETTINGGENERICDIALOG_H

#include <QDialog>
#include <QList>

class QAbstractItemModel;
class QCheckBox;
class QGridLayout;
class QTableView;

// The common part of the column dialogs: one check box per column of a model, labelled with
// its header text, sorted by text and laid out in a grid, with "Select All" and "Unselect All".
// A toggle takes effect at once: columnChanged is emitted and, when the dialog serves a table
// view, the column is hidden or shown there. There is nothing to cancel.
class ColumnSettingGenericDialog : public QDialog
{
    Q_OBJECT
public:
    // The model is not owned and must outlive the dialog.
    explicit ColumnSettingGenericDialog(QAbstractItemModel *model, QWidget *parent = nullptr);

signals:
    // A box was toggled: state true means the column is shown (or selected).
    void columnChanged(int index, bool state);

protected:
    // Sorts boxes by their texts (locale-aware; boxes with equal texts keep the order they came
    // in, which callers give in column order) and puts box i at row i / gridColumns, column
    // i % gridColumns.
    static void addSortedCheckboxes(QGridLayout *grid, QList<QCheckBox *> &boxes, int gridColumns);
    // "Unselect All" at the first column and "Select All" at the last, one empty row below
    // the boxes; each changes the boxes of that grid only.
    void addSelectUnselect(QGridLayout *grid, int gridColumns);
    // A box for one column, checked or not, whose toggles emit columnChanged and, with a
    // table view, hide or show the column there.
    QCheckBox *createColumnCheckbox(int column, bool checked, QTableView *tableView);

    QAbstractItemModel *m_model = nullptr;
};

#endif // UI_COLUMNSETTINGGENERICDIALOG_H
