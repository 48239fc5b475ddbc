// Not UI_QSOFILTERDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_QSOFILTERDIALOG_H_INCLUDED
#define UI_QSOFILTERDIALOG_H_INCLUDED

#include <QDialog>

class QModelIndex;
class ImmediateTableModel;

namespace Ui {
class QSOFilterDialog;
}

// Lists the stored user QSO filters and adds, edits and removes them. Modal; GUI thread only,
// on the default connection.
class QSOFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSOFilterDialog(QWidget *parent = nullptr);
    ~QSOFilterDialog() override;

public slots:
    // Opens the editor on a new filter; the list is reloaded however the editor closes.
    void addFilter();
    // Opens the editor on the filter named by the index's text.
    void editFilter(const QModelIndex &index);
    // Edits the first selected filter; nothing without a selection.
    void editFilterButton();
    // Deletes the current filter at once, with its conditions, and clears the selection.
    void removeFilter();

private:
    Ui::QSOFilterDialog *ui = nullptr;
    ImmediateTableModel *filterModel = nullptr;
};

#endif // UI_QSOFILTERDIALOG_H_INCLUDED
