#include "ui/component/qtableqsoview.h"

#include <QAbstractItemDelegate>
#include <QHash>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlTableModel>
#include <QStandardItemModel>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "models/logbookmodel.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.qtableqsoview")

namespace {

// Rows of the model found again by contact id: a write may select the model anew and move
// rows, but a contact keeps its id.
class RowsById
{
public:
    explicit RowsById(const QAbstractItemModel *model)
        : m_model(model)
    {
    }

    qlonglong idAt(int row) const
    {
        return m_model->index(row, LogbookModel::COLUMN_ID).data(Qt::EditRole).toLongLong();
    }

    // -1 when the contact is not among the loaded rows. hint: where it was.
    int rowOf(qlonglong id, int hint)
    {
        if (hint >= 0 && hint < m_model->rowCount() && idAt(hint) == id)
            return hint;
        if (m_rows.isEmpty() || m_indexedRowCount != m_model->rowCount()) {
            m_rows.clear();
            m_indexedRowCount = m_model->rowCount();
            for (int row = 0; row < m_indexedRowCount; ++row)
                m_rows.insert(idAt(row), row);
        }
        return m_rows.value(id, -1);
    }

private:
    const QAbstractItemModel *m_model;
    QHash<qlonglong, int> m_rows;
    int m_indexedRowCount = -1;
};

} // namespace

QTableQSOView::QTableQSOView(QWidget *parent)
    : QTableView(parent)
{
}

void QTableQSOView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QTableQSOView::commitData(QWidget *editor)
{
    TUVO_TRACE_ENTRY;

    QAbstractItemModel *itemModel = model();
    if (!editor || !itemModel) {
        QTableView::commitData(editor);
        emit dataCommitted();
        return;
    }

    QModelIndex edited = indexAt(viewport()->mapFromGlobal(editor->mapToGlobal(editor->rect().center())));
    if (!edited.isValid())
        edited = currentIndex();
    const int column = edited.column();
    qCDebug(lcParams) << edited.row() << column;

    // The selected contacts and the edited one, by id, before anything is written.
    RowsById rows(itemModel);
    const qlonglong editedId = rows.idAt(edited.row());
    QList<std::pair<qlonglong, int>> targets;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
    for (const QModelIndex &index : selected)
        targets.append({rows.idAt(index.row()), index.row()});

    // Mode and submode are copied as the editor holds them, not read back from a row that
    // the write may have moved.
    QVariant editedPair;
    if (column == LogbookModel::COLUMN_MODE_SUBMODE) {
        if (QAbstractItemDelegate *delegate = itemDelegateForIndex(edited)) {
            QStandardItemModel capture(1, 1);
            delegate->setModelData(editor, &capture, capture.index(0, 0));
            editedPair = capture.data(capture.index(0, 0), Qt::EditRole);
        }
    }

    QTableView::commitData(editor);

    const bool copies = column != LogbookModel::COLUMN_START_TIME && column != LogbookModel::COLUMN_END_TIME
                        && column != LogbookModel::COLUMN_CALLSIGN && column >= 0;
    if (copies && !(targets.size() == 1 && targets.constFirst().first == editedId) && !targets.isEmpty()) {
        QVariant value = editedPair;
        bool haveValue = value.isValid();
        if (column != LogbookModel::COLUMN_MODE_SUBMODE) {
            const int editedRow = rows.rowOf(editedId, edited.row());
            haveValue = editedRow >= 0;
            if (haveValue)
                value = itemModel->index(editedRow, column).data(Qt::EditRole);
            else
                qCWarning(lcRuntime) << "The edited contact is gone; nothing copied";
        }
        if (haveValue) {
            // The copies stay pending and are written together, in one transaction: a thousand
            // rows are one write to the disk, and the model reads its rows again once instead
            // of once per row.
            auto *tableModel = qobject_cast<QSqlTableModel *>(itemModel);
            const QSqlTableModel::EditStrategy strategy =
                tableModel ? tableModel->editStrategy() : QSqlTableModel::OnFieldChange;
            if (tableModel)
                tableModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
            for (const auto &[id, hint] : std::as_const(targets)) {
                if (id == editedId)
                    continue;
                const int row = rows.rowOf(id, hint);
                if (row < 0) {
                    qCWarning(lcRuntime) << "Contact" << id << "is no longer loaded; not changed";
                    continue;
                }
                if (!itemModel->setData(itemModel->index(row, column), value, Qt::EditRole))
                    qCDebug(lcRuntime) << "Edit refused for contact" << id;
            }
            if (tableModel) {
                QSqlDatabase db = tableModel->database();
                const bool transaction = db.transaction();
                const bool stored = tableModel->submitAll();
                if (!stored) {
                    const QString reason = LogWriteTransaction::refusalReason(tableModel->lastError());
                    qCWarning(lcRuntime) << "Cannot store the copied values -" << reason;
                    tableModel->revertAll();
                    StoreRefusal::tellTableEdit(this, tr("the value copied to the selected contacts"), reason);
                }
                if (transaction && !(stored ? db.commit() : db.rollback()))
                    qCWarning(lcRuntime) << "Cannot end the transaction of the copied values";
                tableModel->setEditStrategy(strategy);
                // Show what is stored after a copy taken back.
                if (!stored)
                    tableModel->select();
            }
        }
    }
    emit dataCommitted();
}

#include "moc_qtableqsoview.cpp"
