#ifndef MODELS_ALERTTABLEMODEL_H
#define MODELS_ALERTTABLEMODEL_H

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

#include "core/loglocale.h"
#include "link/spotalert.h"

// The spots that met the operator's alert rules: one row per callsign (exact case), mode group
// and frequency (within 5 kHz), newest first. A later alert for the same station updates its
// row and counts the update. Rows leave only by aging and clear(). The log-change operations
// recompute the status and dupe count of every row inside one model reset, so the callsign
// colour follows the log.
//
// GUI thread only. Every operation that changes the rows holds a non-recursive mutex and emits
// its notifications under it; the read-outs take no lock, since views call them synchronously
// from inside those notifications.
class AlertTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnRuleName = 0,
        ColumnCallsign = 1,
        ColumnFrequency = 2,
        ColumnMode = 3,
        ColumnUpdated = 4,
        ColumnLastUpdate = 5,
        ColumnLastComment = 6,
        ColumnMember = 7,
        ColumnCount = 8
    };

    struct AlertTableRecord
    {
        QStringList ruleNames;   // every rule that matched the row; sorted, unique after a merge
        qint64 counter = 0;      // updates after the first alert
        SpotAlert alert;         // the alert that last updated the row
    };

    explicit AlertTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt::UserRole gives the sort key: the frequency as a double, the update count as an
    // unsigned number, the last update as the spot's time, the display text otherwise.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Merges the alert into the row of the same station, or inserts a new row at row 0.
    void addAlert(const SpotAlert &entry);
    // Removes the rows whose spot time is at least the given seconds old; nothing for 0 or less.
    void aging(int seconds);
    void clear();
    // A copy of a valid source row.
    AlertTableRecord getTableRecord(int row) const;

    void resetDupe();
    void recalculateDupe();
    void recalculateDxccStatus();
    // The contact's fields "dxcc", "band", "mode" and "callsign" are read.
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    // An edited contact changes no row.
    void updateSpotsStatusWhenQSOUpdated(const QSqlRecord &record);

    // For tests: the clock read as the current UTC time by aging.
    void setClock(std::function<QDateTime()> clock);

private:
    QVariant displayValue(const AlertTableRecord &record, int column) const;
    // Runs change on every row inside one model reset, under the mutex.
    void refreshAll(const std::function<void(DxSpot &)> &change);

    QList<AlertTableRecord> m_records;
    mutable QMutex m_lock;
    LogLocale m_locale;
    std::function<QDateTime()> m_clock;
};

#endif // MODELS_ALERTTABLEMODEL_H
