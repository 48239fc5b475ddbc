/*
 * Builds one check box per model column for the column dialogs. A subclass creates the boxes with
 * createColumnCheckbox, passes them to addSortedCheckboxes, and only then calls addSelectUnselect,
 * so that the buttons land below the boxes. Each box's toggle handler does the work on its own,
 * and the dialog's result carries nothing.
 */
#include "ui/columnsettinggenericdialog.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include "core/debuglog.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.ColumnSettingDialog")

ColumnSettingGenericDialog::ColumnSettingGenericDialog(QAbstractItemModel *model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
}

void ColumnSettingGenericDialog::addSortedCheckboxes(QGridLayout *grid, QList<QCheckBox *> &boxes, int gridColumns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << boxes.size() << gridColumns;

    // This also keeps i / gridColumns from dividing by zero; the boxes are then left unplaced.
    if (!grid || gridColumns <= 0)
        return;
    // The caller's list is sorted in place.
    std::stable_sort(boxes.begin(), boxes.end(), [](const QCheckBox *a, const QCheckBox *b) {
        return QString::localeAwareCompare(a->text(), b->text()) < 0;
    });
    // With 4 grid columns, box 5 goes to row 1, column 1.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes.at(i), int(i / gridColumns), int(i % gridColumns));
}

void ColumnSettingGenericDialog::addSelectUnselect(QGridLayout *grid, int gridColumns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << gridColumns;

    if (!grid || gridColumns <= 0)
        return;

    auto *unselectButton = new QPushButton(tr("Unselect All"), this);
    auto *selectButton = new QPushButton(tr("Select All"), this);
    // With 10 boxes in 4 columns, rows 0 to 2 are taken, rowCount() is 3, and the buttons go to
    // row 4, leaving row 3 empty.
    const int row = grid->rowCount() + 1;
    grid->addWidget(unselectButton, row, 0);
    grid->addWidget(selectButton, row, gridColumns - 1);

    // Each box whose state changes runs its own handler; boxes already in that state stay quiet.
    const auto checkAll = [grid](bool checked) {
        // The loop covers every item of the grid, the buttons included; qobject_cast skips
        // whatever is not a check box.
        for (int i = 0; i < grid->count(); ++i) {
            if (auto *box = qobject_cast<QCheckBox *>(grid->itemAt(i)->widget()))
                box->setChecked(checked);
        }
    };
    connect(unselectButton, &QPushButton::clicked, this, [checkAll] { checkAll(false); });
    connect(selectButton, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
}

QCheckBox *ColumnSettingGenericDialog::createColumnCheckbox(int column, bool checked, QTableView *tableView)
{
    // m_model must not be null here: the callers only create boxes for columns the model reports.
    auto *box = new QCheckBox(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), this);
    box->setChecked(checked);
    // Held through a QPointer, so if the view is deleted first, the handler still emits but no
    // longer touches the view.
    const QPointer<QTableView> view(tableView);
    connect(box, &QCheckBox::toggled, this, [this, column, view](bool shown) {
        TUVO_TRACE_ENTRY;
        qCDebug(lcParams) << column << shown;

        emit columnChanged(column, shown);
        if (!view)
            return;
        view->setColumnHidden(column, !shown);
        // A column narrowed to nothing would come back invisible.
        if (shown && view->columnWidth(column) == 0)
            view->setColumnWidth(column, view->horizontalHeader()->defaultSectionSize());
    });
    return box;
}

#include "moc_columnsettinggenericdialog.cpp"
