#ifndef MODELS_WSJTXTABLEMODEL_H
#define MODELS_WSJTXTABLEMODEL_H

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

#include <functional>

#include "link/wsjtxentry.h"

// The stations of the WSJT-X panel that called CQ lately: one row per callsign (compared
// exactly), in the order they were first heard. A later decode of a station refreshes its row
// in place; a row goes when its station has been silent for more than 180 s, when it is logged
// or when the panel clears the table. The callsign cell shows the log status colours; the other
// cells turn dark grey once the station has been silent for most of a transmit period.
//
// Rows leave through row removals, never through a reset (except clear), so that a view keeps
// its selection and scroll position while stations come and go. GUI thread only.
class WsjtxTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnCallsign = 0,
        ColumnGrid = 1,
        ColumnDistance = 2,
        ColumnSNR = 3,
        ColumnLastActivity = 4,
        ColumnLastMessage = 5,
        ColumnMember = 6,
        ColumnCount = 7
    };
    // Seconds without a decode after which a station leaves the table.
    static constexpr qint64 agingSeconds = 180;

    explicit WsjtxTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt::UserRole gives the sort key of a cell: the distance as a double (0 when empty), the
    // SNR as an int, the last activity as a time of day, the display value otherwise.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends the entry, or refreshes the row of its callsign: SNR, time, status, dupe count,
    // decode and received time always, the grid only when the entry has one. The rest of the
    // row (distance, message shown, clubs, references) stays as its first decode made it.
    void addOrReplaceEntry(const WsjtxEntry &entry);
    bool callsignExists(const WsjtxEntry &entry) const;
    // A copy of the row of the callsign; an entry with an empty callsign when there is none.
    WsjtxEntry getEntry(const QString &callsign) const;
    // A copy of the row of a valid index of this model.
    WsjtxEntry getEntry(const QModelIndex &index) const;
    QList<WsjtxEntry> getAllEntries() const;

    void clear();
    // Removes every row of the callsign (exact case).
    void removeSpot(const QString &callsign);
    // Removes the rows not heard for more than agingSeconds; nothing changes when none aged.
    void spotAging();
    // The period of the current mode, in seconds, behind the grey background; nothing is
    // repainted until the view paints next.
    void setSpotPeriod(float seconds);
    float spotPeriod() const { return m_spotPeriod; }
    // Tells the views that the callsign colours may have changed (the status colours were
    // reconfigured); the statuses themselves are not looked up again.
    void refreshStatusColors();

    // For tests: the clock read as the current UTC time by the aging and the grey background.
    void setClock(std::function<QDateTime()> clock);

private:
    int rowOf(const QString &callsign) const;
    QVariant displayValue(const WsjtxEntry &entry, int column) const;
    // Removes the rows for which drop is true, one run of neighbours at a time.
    void removeRowsWhere(const std::function<bool(const WsjtxEntry &)> &drop);
    QDateTime nowUtc() const;

    QList<WsjtxEntry> m_wsjtxData;
    float m_spotPeriod = 120.0f;
    std::function<QDateTime()> m_clock;
};

#endif // MODELS_WSJTXTABLEMODEL_H
