#ifndef DATA_CLUBLOGPREFIXINDEX_H
#define DATA_CLUBLOGPREFIXINDEX_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "data/dxccentity.h"
#include "data/watchedtablecopy.h"

// An in-memory copy of the Club Log tables (dxcc_prefixes_clublog joined with
// dxcc_entities_clublog, and dxcc_zone_exceptions_clublog) that answers what the dated Club
// Log callsign query answers: among the rows valid at the date, a whole-call row equal to the
// callsign as passed (case-sensitive) first, else among the prefix rows that begin the lookup
// key (ASCII letters without case, as SQL LIKE compares) the one with the greatest prefix
// text; a zone exception of the callsign valid at the date replaces the CQ zone and empties
// the ITU zone. The date bounds are those SQLite's datetime() makes of the stored texts, taken
// from SQLite itself when the copy is read.
//
// Where the query's answer is left to the order SQLite happens to read rows in (two rows of
// the same rank valid at the date that give different answers), or the date text is one that
// only datetime() can judge, the copy declines and the caller asks the query.
//
// The copy follows the three tables through a TableWatch, as the country-file copy does.
// GUI thread only, on the connection given to attach().
class ClublogPrefixIndex : public WatchedTableCopy
{
public:
    struct Match
    {
        DxccEntity entity;  // flag not set
        bool exact = false;
    };
    struct Result
    {
        bool usable = false;  // false: ask the query
        bool found = false;
        Match match;
    };

    ClublogPrefixIndex();
    ~ClublogPrefixIndex() override;

    // exactCall: the callsign as passed; key: its lookup key (Data::dxccLookupKey); dateText:
    // the text the query binds for the date ("yyyy-MM-dd HH:mm:ss" in UTC, null when the date
    // is invalid).
    Result lookup(const QString &exactCall, const QString &key, const QString &dateText);

    // Number of reads of the tables so far (for tests).
    int loadCount() const { return m_loadCount; }

private:
    struct Row
    {
        QByteArray storedPrefix;  // UTF-8 of the stored text: the query orders by it
        QString from;             // datetime() of the start, or the earliest bound
        QString to;               // datetime() of the end, or the latest bound
        Match match;
    };
    struct ZoneException
    {
        QString from;
        QString to;
        QVariant cqz;
    };

    bool load() override;
    // The best-ranked rows of list valid at dateText into best (cleared when a greater prefix
    // comes).
    static void collect(const QList<Row> &list, const QString &dateText, QList<const Row *> &best);

    bool m_usable = false;
    int m_loadCount = 0;
    int m_maxPrefixLength = 0;

    QHash<QString, QList<Row>> m_exact;                  // key: the stored call
    QHash<QString, QList<Row>> m_prefixes;               // key: prefix with ASCII letters upper-cased
    QHash<QString, QList<ZoneException>> m_zones;        // key: the stored call
};

#endif // DATA_CLUBLOGPREFIXINDEX_H
