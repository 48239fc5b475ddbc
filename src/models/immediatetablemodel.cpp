#include "models/immediatetablemodel.h"

#include <QSqlError>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.models.immediatetablemodel")

ImmediateTableModel::ImmediateTableModel(QObject *parent)
    : QSqlTableModel(parent)
{
    // Each accepted edit is submitted by the base class inside the write begun for it.
    setEditStrategy(QSqlTableModel::OnFieldChange);
}

bool ImmediateTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return QSqlTableModel::setData(index, value, role);
    qCDebug(lcParams) << tableName() << index.row() << index.column() << value;

    // The same value is no edit: nothing to write, nothing to refuse.
    const QVariant stored = QSqlTableModel::data(index, Qt::EditRole);
    if (value == stored && value.isNull() == stored.isNull())
        return true;

    const auto refuse = [this, &index](bool busy, const QString &errorText) {
        qCWarning(lcRuntime) << "Edit of" << tableName() << "row" << index.row() << "column" << index.column()
                             << "not stored:" << errorText;
        emit editRefused(index, busy, errorText);
        return false;
    };

    // Begun without waiting: the window does not wait for another writer of the log.
    LogWriteTransaction transaction;
    const LogWriteTransaction::Begin begun = transaction.begin();
    if (begun != LogWriteTransaction::Begin::Started)
        return refuse(begun == LogWriteTransaction::Begin::Busy, transaction.errorText());

    if (!QSqlTableModel::setData(index, value, role)) {
        const QString error = lastError().text();
        transaction.rollback();
        // The refused value would otherwise stay in the cell, as if stored.
        revertRow(index.row());
        return refuse(false, error);
    }
    if (!transaction.commit()) {
        // The row was read back inside the write that is now undone: it is read as stored.
        if (!selectRow(index.row()))
            select();
        return refuse(false, transaction.errorText());
    }
    return true;
}

LogWriteTransaction::Outcome ImmediateTableModel::removeRowNow(int row)
{
    qCDebug(lcParams) << tableName() << row;

    LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this, row] { return removeRow(row); });
    // A removal the model refused says why through the model.
    if (!outcome.stored && !outcome.busy && outcome.errorText.isEmpty())
        outcome.errorText = lastError().text();
    if (!outcome.stored)
        qCWarning(lcRuntime) << "Removal of" << tableName() << "row" << row << "not stored:" << outcome.reason();
    // A refused removal may have left the row marked in the model's cache.
    if (!select())
        qCWarning(lcRuntime) << "Cannot read" << tableName() << "again:" << lastError().text();
    return outcome;
}
