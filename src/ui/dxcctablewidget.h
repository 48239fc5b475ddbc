#ifndef UI_DXCCTABLEWIDGET_H
#define UI_DXCCTABLEWIDGET_H

#include <QString>
#include <QTableView>
#include <QVariant>

#include "data/bandplan.h"

class DxccTableModel;

// A small read-only table of where the log stands with one DXCC entity or one callsign: a row
// per mode group, a column per enabled band, each cell telling whether the band was worked in
// that group and which confirmations exist. The column of the highlighted band (the form's
// transmit band) has a dark gray header.
//
// Only contacts made from the current station profile's own entity count while a profile is
// selected. Every call shows what the query gives at that moment; the rows are read again
// unless the same statement already ran on a database that has not changed since (no write
// on this connection, no commit by another, no open transaction). GUI thread only, on the
// default connection.
class DxccTableWidget : public QTableView
{
    Q_OBJECT
public:
    explicit DxccTableWidget(QWidget *parent = nullptr);

public slots:
    // Empties and hides the table.
    void clear();
    // The status of the entity; 0 clears.
    void setDxcc(int dxcc, const Band &highlightedBand);
    // The status of one callsign (any letter case); an empty callsign clears.
    void setDxCallsign(const QString &dxCallsign, const Band &band);

private:
    // condition holds "%1" where the value is compared; the value is bound, never pasted into
    // the statement. Without an enabled band nothing changes.
    void updateDxTable(const QString &condition, const QVariant &conditionValue, const Band &highlightedBand);

    // The connection, its file and its change counters; valid only outside a transaction.
    struct DatabaseState
    {
        bool valid = false;
        quintptr connection = 0;
        QString file;
        qint64 changes = 0;      // rows changed through this connection
        qint64 dataVersion = 0;  // moves with every commit by another connection
        bool operator==(const DatabaseState &other) const = default;
    };
    static DatabaseState databaseState();

    DxccTableModel *m_model = nullptr;
    // What the shown rows were read with.
    QString m_shownStatement;
    QVariantList m_shownValues;
    DatabaseState m_shownState;
    // The headers set on the model (it keeps them over a new query; clear() drops them).
    QList<Band> m_headerBands;
    Band m_headerHighlight;
};

#endif // UI_DXCCTABLEWIDGET_H
