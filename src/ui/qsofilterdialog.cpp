/*
 * Shows the rows of the qso_filters table in a single-selection list, labelled by their
 * filter_name column, and routes the dialog's buttons to add, edit and remove. Adding and editing
 * both open a modal QSOFilterDetail: adding passes an empty name, and editing passes the chosen
 * row's name. Only adding reselects the model afterwards. Removal writes through the model at once
 * and tells the operator when the write is refused.
 */
#include "ui/qsofilterdialog.h"
#include "ui_qsofilterdialog.h"

#include <QSqlError>

#include "core/debuglog.h"
#include "models/immediatetablemodel.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"
#include "ui/qsofilterdetail.h"

TUVO_LOGGING_MODULE("tuvo.ui.qsofilterdialog")

QSOFilterDialog::QSOFilterDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSOFilterDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);

    filterModel = new ImmediateTableModel(ui->filtersListView);
    filterModel->setTable(QStringLiteral("qso_filters"));
    ui->filtersListView->setModel(filterModel);
    ui->filtersListView->setModelColumn(filterModel->fieldIndex(QStringLiteral("filter_name")));
    ui->filtersListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // A failed select still lets the dialog open, with an empty list; the failure is only logged.
    if (!filterModel->select())
        qCWarning(lcRuntime) << "Cannot read filters" << filterModel->lastError().text();

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->addFilterButton, &QPushButton::clicked, this, &QSOFilterDialog::addFilter);
    connect(ui->removeFilterButton, &QPushButton::clicked, this, &QSOFilterDialog::removeFilter);
    connect(ui->filtersListView, &QListView::doubleClicked, this, &QSOFilterDialog::editFilter);
    connect(ui->editFilterButton, &QPushButton::clicked, this, &QSOFilterDialog::editFilterButton);
}

QSOFilterDialog::~QSOFilterDialog()
{
    TUVO_TRACE_ENTRY;

    delete ui;
}

void QSOFilterDialog::addFilter()
{
    TUVO_TRACE_ENTRY;

    QSOFilterDetail detail(QString(), this);
    detail.exec();
    filterModel->select();
}

void QSOFilterDialog::editFilter(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The list's model column is filter_name, so this is the filter's name, and the editor is
    // opened by that name rather than by row.
    const QString name = index.data().toString();
    qCDebug(lcParams) << name;
    QSOFilterDetail detail(name, this);
    // No reselect follows here, unlike addFilter.
    detail.exec();
}

void QSOFilterDialog::editFilterButton()
{
    TUVO_TRACE_ENTRY;

    // In single selection mode a list view yields at most one index, so first() is that index.
    const QModelIndexList selected = ui->filtersListView->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        editFilter(selected.first());
}

void QSOFilterDialog::removeFilter()
{
    TUVO_TRACE_ENTRY;

    const QModelIndex current = ui->filtersListView->currentIndex();
    if (!current.isValid())
        return;
    // At once, in a write that does not wait for another writer; the rules go with the cascade.
    const QString name = current.data().toString();
    // The name is read before the removal, because afterwards the index no longer points at that
    // row.
    const LogWriteTransaction::Outcome outcome = filterModel->removeRowNow(current.row());
    if (!outcome.stored)
        StoreRefusal::tellTableEdit(this, name, outcome.reason());
    // With the selection cleared, a following Edit click finds nothing selected and does nothing,
    // so it cannot act on whichever row now holds the removed one's place.
    ui->filtersListView->clearSelection();
}

#include "moc_qsofilterdialog.cpp"
