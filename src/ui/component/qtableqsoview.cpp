#include "ui/component/qtableqsoview.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QHash>
#include <QKeyEvent>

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

// One cell that keeps what a delegate writes into it, a null value included.
class TypedValue : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &, int role) const override
    {
        return role == Qt::EditRole || role == Qt::DisplayRole ? m_value : QVariant();
    }
    bool setData(const QModelIndex &, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        m_value = value;
        m_written = true;
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &) const override { return Qt::ItemIsEnabled | Qt::ItemIsEditable; }

    QVariant value() const { return m_value; }
    bool isWritten() const { return m_written; }

private:
    QVariant m_value;
    bool m_written = false;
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

    auto *logbook = qobject_cast<LogbookModel *>(model());
    if (!editor || !logbook) {
        QTableView::commitData(editor);
        emit dataCommitted();
        return;
    }

    QModelIndex edited = indexAt(viewport()->mapFromGlobal(editor->mapToGlobal(editor->rect().center())));
    if (!edited.isValid())
        edited = currentIndex();
    const int column = edited.column();
    qCDebug(lcParams) << edited.row() << column;

    // The other selected contacts, by id, before anything is written.
    RowsById rows(logbook);
    const qlonglong editedId = rows.idAt(edited.row());
    QList<std::pair<qlonglong, int>> targets;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
    for (const QModelIndex &index : selected) {
        const qlonglong id = rows.idAt(index.row());
        if (id != editedId)
            targets.append({id, index.row()});
    }
    const bool copies = column != LogbookModel::COLUMN_START_TIME && column != LogbookModel::COLUMN_END_TIME
                        && column != LogbookModel::COLUMN_CALLSIGN && column >= 0 && !targets.isEmpty();
    if (!copies) {
        // One contact: the model stores it at once and says when the log refuses it.
        QTableView::commitData(editor);
        emit dataCommitted();
        return;
    }

    // The value as the operator typed it, as the delegate hands it to a model: never read back
    // from a row, which shows the stored value again when the log refused the edit.
    TypedValue typed;
    if (QAbstractItemDelegate *delegate = itemDelegateForIndex(edited))
        delegate->setModelData(editor, &typed, typed.index(0, 0));
    if (!typed.isWritten()) {
        qCWarning(lcRuntime) << "The editor gave no value; nothing changed";
        emit dataCommitted();
        return;
    }

    // The edit and its copies are one change: pending together, then stored in one transaction
    // that does not wait for another writer, every contact or none. A thousand rows are one
    // write to the disk, and the model reads its rows again once instead of once per row.
    const QSqlTableModel::EditStrategy strategy = logbook->editStrategy();
    logbook->setEditStrategy(QSqlTableModel::OnManualSubmit);
    int changed = 0;
    if (logbook->setData(logbook->index(rows.rowOf(editedId, edited.row()), column), typed.value(), Qt::EditRole)) {
        ++changed;
        for (const auto &[id, hint] : std::as_const(targets)) {
            const int row = rows.rowOf(id, hint);
            if (row < 0) {
                qCWarning(lcRuntime) << "Contact" << id << "is no longer loaded; not changed";
                continue;
            }
            if (logbook->setData(logbook->index(row, column), typed.value(), Qt::EditRole))
                ++changed;
            else
                qCDebug(lcRuntime) << "Edit refused for contact" << id;
        }
    } else {
        // The edit itself broke a rule of the contact: nothing is copied either.
        qCDebug(lcRuntime) << "Edit refused for contact" << editedId << "- nothing copied";
    }
    if (changed > 0) {
        const LogWriteTransaction::Outcome outcome = logbook->storePendingChanges();
        if (!outcome.stored)
            StoreRefusal::tellTableEdit(this, tr("the value of %n contact(s)", nullptr, changed), outcome.reason());
    } else {
        logbook->revertAll();
    }
    logbook->setEditStrategy(strategy);
    emit dataCommitted();
}

#include "moc_qtableqsoview.cpp"
