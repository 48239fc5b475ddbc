#ifndef MODELS_LOGBOOKMODEL_H
#define MODELS_LOGBOOKMODEL_H

#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QString>

#include <functional>

#include "core/logwritetransaction.h"
#include "data/contactcolumn.h"

class CompactSqlResult;

// The stored contacts as an editable table: one row per contact, columns 0 to 180 the columns of
// contacts in table order, and column 181 mode and submode together. Edits are checked,
// completed with the columns that depend on them and written to the database at once; an edit
// together with its dependent columns reaches the database in one statement or not at all.
//
// GUI thread only, on the connection it was given. The owner calls select() when it wants rows.
class LogbookModel : public QSqlTableModel, public ContactColumn
{
    Q_OBJECT
public:
    // The number of a contact field, COLUMN_ID .. COLUMN_MODE_SUBMODE (ContactColumn, which the
    // profiles and filters of data/ use without the model).
    using ColumnID = ContactColumn::ID;

    // ColumnID 0 to 180 -> untranslated English title; no entry for COLUMN_MODE_SUBMODE.
    // Immutable; complete before main() runs. Iterates in ascending column order.
    static const QMap<int, QString> columnTitles;

    // The title of a column translated in the context "LogbookModel"; empty for a number
    // without a title (negative, COLUMN_MODE_SUBMODE, above it).
    static QString getFieldNameTranslation(int columnId);

    explicit LogbookModel(QObject *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only (any other role stores nothing and returns true). False when the edit is
    // refused or the database refused the write; the row then shows its stored values.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // COLUMN_MODE_SUBMODE sorts by mode.
    void sort(int column, Qt::SortOrder order) override;
    // As the table model's own, but the rows read are kept packed (see CompactSqlResult): a
    // walk through a whole log stays small and the next select is quick.
    bool select() override;
    // Reads one row anew, as the table model's own does, but a row without pending changes
    // takes its new values in place and leaves nothing in the table model's change cache,
    // which every row count would walk.
    bool selectRow(int row) override;
    void clear() override;
    // As the table model's own, without walking its change cache while no row was inserted.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Writes mode and submode of one row together (empty texts as NULL). False, writing
    // nothing, when the submode does not belong to the mode. Under on-field-change both are
    // stored in one statement without selecting the model again: loaded rows and indexes stay
    // valid. Under any other strategy the two stay pending for the owner to submit.
    bool setModeSubmode(int row, const QString &mode, const QString &submode, int role = Qt::EditRole);
    // dataChanged for (row, COLUMN_MODE_SUBMODE) with the display, edit and tool-tip roles.
    void notifyModeSubmodeChanged(int row);

    // Stores every pending change (the rows changed under manual submit) in one transaction that
    // does not wait for another writer: every row or none. When they are not stored the pending
    // changes are dropped and the rows read again, also after a commit that failed, so that the
    // model shows what the log holds; the outcome's reason() says why in the operator's words.
    [[nodiscard]] LogWriteTransaction::Outcome storePendingChanges();

signals:
    // An edit stored at once (on-field-change) that the log refused: the row shows its stored
    // values again. reason says why in the operator's words.
    void editNotStored(int row, const QString &reason);
    // The record of a contact the model updated (its changed columns generated), once the
    // transaction that wrote it is committed; never for a write taken back.
    void contactStored(QSqlRecord &record);

protected:
    QString selectStatement() const override;
    void queryChange() override;
    QModelIndex indexInQuery(const QModelIndex &item) const override;

private:
    struct CellWrite
    {
        int column;
        QVariant value;
    };
    // The rules of an edit: the dependent writes followed by the edited cell, normalised.
    // False when the edit is refused.
    bool planEdit(int row, int column, const QVariant &value, QList<CellWrite> &writes) const;
    // Stores the writes of one row: under on-field-change in one statement, else as pending
    // changes. On failure nothing of them stays and false is returned.
    bool writeRow(int row, const QList<CellWrite> &writes, int role);
    // Runs writes in one transaction that does not wait for another writer and announces the
    // contacts they updated (contactStored) once it is committed. A row SQLite refused is said
    // in the outcome in the operator's words.
    LogWriteTransaction::Outcome storeAndAnnounce(const std::function<bool()> &writes);
    QVariant stored(int row, int column) const;
    bool sortsWholeRows(const QString &statement) const;
    QString contactCard(int row) const;

    // The packed rows of the query the model shows, when it is one of ours.
    CompactSqlResult *m_rows = nullptr;
    CompactSqlResult *m_installing = nullptr;
    // While set, selectStatement() gives a statement that reads no row.
    bool m_probing = false;
    // Whether rows were inserted into the table model since the last select: only then do its
    // rows differ from the query's.
    bool m_rowsInserted = false;
    // The records updated inside storeAndAnnounce's transaction, announced after its commit.
    bool m_collectingWrites = false;
    QList<QSqlRecord> m_written;
};

#endif // MODELS_LOGBOOKMODEL_H
