#ifndef MODELS_DXTABLEMODEL_H
#define MODELS_DXTABLEMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "core/loglocale.h"
#include "data/dxspot.h"

// The spots that passed the panel's filters, newest at row 0. A skimmer feed left running for
// days must not grow it without end: at maxRows the oldest trimRows spots go. GUI thread.
class DxTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnTime = 0,
        ColumnCallsign = 1,
        ColumnFrequency = 2,
        ColumnMode = 3,
        ColumnSpotter = 4,
        ColumnComment = 5,
        ColumnContinent = 6,
        ColumnSpotterContinent = 7,
        ColumnBand = 8,
        ColumnMember = 9,
        ColumnCountry = 10,
        ColumnCount = 11
    };

    static constexpr int maxRows = 20000;
    static constexpr int trimRows = 1000;

    explicit DxTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Inserts the spot at row 0 and returns true (dropping the oldest rows when the table is
    // full), unless deduplicate is set and a spot of the
    // same callsign (case-sensitive) less than dedupFreqKHz away was listed within dedupTimeSec
    // seconds before it. The walk over the newest rows ends at the first one older than that
    // window; rows newer than the spot (an older spot arriving late) never end it.
    bool addEntry(const DxSpot &spot, bool deduplicate, short dedupTimeSec, double dedupFreqKHz);
    // The spot of a row; a default spot for a row out of range.
    DxSpot getSpot(int row) const;
    void clear();
    // Tells the views to fetch the callsign colours again (the status colours changed).
    void refreshStatusColors();

private:
    // A listed spot with the texts of its time and frequency, made once: the search reads every
    // row's texts on each keystroke.
    struct Entry
    {
        DxSpot spot;
        QString timeText;
        QString freqText;
    };
    // What the repeat test reads of a listed spot. At skimmer rates it reads thousands of rows
    // per spot: they are kept as whole numbers, packed apart from the spots.
    struct RepeatKey
    {
        qint64 timeMs = 0;      // since the epoch; unused when the time is invalid
        qint64 freqHz = 0;
        bool timeValid = false;
    };

    const Entry &entryAt(int row) const { return m_entries.at(m_entries.size() - 1 - row); }

    QList<Entry> m_entries;           // oldest first: a new spot is appended and shown at row 0
    QList<RepeatKey> m_repeatKeys;    // one per entry, in the same order
    LogLocale m_locale;
    QString m_timeFormat;
};

#endif // MODELS_DXTABLEMODEL_H
