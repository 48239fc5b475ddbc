/*
 * Lists every column of a table view's model in a single grid, each box checked while the view
 * shows that column. It has no tabs and no excluded columns; the boxes are sorted first and the
 * buttons added after.
 */
#include "ui/columnsettingsimpledialog.h"
#include "ui_columnsettingsimpledialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.ColumnSettingDialog")

ColumnSettingSimpleDialog::ColumnSettingSimpleDialog(QTableView *tableView, QWidget *parent)
    : ColumnSettingGenericDialog(tableView ? tableView->model() : nullptr, parent)
    , m_ui(new Ui::ColumnSettingSimpleDialog)
    , m_tableView(tableView)
{
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QList<QCheckBox *> boxes;
    // A null view gives a null model and a count of 0, so isColumnHidden is never called on it.
    const int columns = m_model ? m_model->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        boxes.append(createColumnCheckbox(column, !m_tableView->isColumnHidden(column), m_tableView));

    addSortedCheckboxes(m_ui->generalInfoGrid, boxes, 4);
    addSelectUnselect(m_ui->generalInfoGrid, 4);
}

ColumnSettingSimpleDialog::~ColumnSettingSimpleDialog()
{
    TUVO_TRACE_ENTRY;

    delete m_ui;
}

#include "moc_columnsettingsimpledialog.cpp"
