#ifndef MODELS_IMMEDIATETABLEMODEL_H
#define MODELS_IMMEDIATETABLEMODEL_H

#include <QSqlTableModel>

#include "core/logwritetransaction.h"

// A table of the log (default connection) whose cell edits are stored the moment they are made,
// each in a write of its own. The write never waits for the log: while another connection or
// program holds it for writing, or when SQLite refuses the write, the edit is not stored, the
// cell shows the stored value again and editRefused says why. So the table shows what the log
// holds once each edit has ended. Window thread only.
class ImmediateTableModel : public QSqlTableModel
{
    Q_OBJECT
public:
    explicit ImmediateTableModel(QObject *parent = nullptr);

    // Stores an edit (Qt::EditRole) at once; false when it was not stored.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Deletes the row from the table at once, in a write of its own that does not wait either;
    // what became of it. The model reads the table again either way.
    LogWriteTransaction::Outcome removeRowNow(int row);

signals:
    // The edit of the cell was not stored and the cell shows the stored value. busy: another
    // writer held the log; errorText: SQLite's words otherwise.
    void editRefused(const QModelIndex &index, bool busy, const QString &errorText);
};

#endif // MODELS_IMMEDIATETABLEMODEL_H
