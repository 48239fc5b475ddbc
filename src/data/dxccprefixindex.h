#ifndef DATA_DXCCPREFIXINDEX_H
#define DATA_DXCCPREFIXINDEX_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QString>

#include "data/dxccentity.h"

class QSqlDatabase;
class QSqlDriver;

// An in-memory copy of the country-file tables (dxcc_prefixes_oskv joined with
// dxcc_entities_oskv) that answers exactly what the country-file callsign query answers:
// an exact row whose prefix equals the key (case-sensitive) first, else among the rows whose
// prefix begins the key (ASCII letters without case, as SQL LIKE compares) the one with the
// greatest prefix text. It looks up the key's own beginnings in hash tables instead of
// scanning every prefix.
//
// The copy follows the tables: temporary triggers on this connection mark every change to
// them (rollbacks included), and "PRAGMA data_version" tells of commits by other connections;
// either makes the next lookup reload. The database is asked only when a cheap signal moved or
// exactCheckIntervalMs passed, so a commit by another connection can take that long to show
// when this connection reads nothing else meanwhile. GUI thread only, on the connection given to attach().
class DxccPrefixIndex
{
public:
    struct Match
    {
        DxccEntity entity;  // flag not set
        bool exact = false;
    };

    DxccPrefixIndex() = default;
    ~DxccPrefixIndex();
    DxccPrefixIndex(const DxccPrefixIndex &) = delete;
    DxccPrefixIndex &operator=(const DxccPrefixIndex &) = delete;

    // Installs the change tracking on db. False when it cannot (then never use lookup()).
    bool attach(const QSqlDatabase &db);

    // What the country-file query returns for key. found false: no row. usable false: the
    // tables hold something only the query can match (a LIKE wildcard in a prefix) or could
    // not be read; the caller must ask the query.
    struct Result
    {
        bool usable = false;
        bool found = false;
        Match match;
    };
    Result lookup(const QString &key);

    static constexpr qint64 exactCheckIntervalMs = 50;

    // Number of reloads so far (for tests).
    int loadCount() const { return m_loadCount; }

    // One row of the country-file query: id, name, prefix, cont, cqz, ituz, lat, lon, tz (when
    // withTz) and exact, in this column order.
    static DxccEntity entityFromRow(const QSqlQuery &query, bool withTz);
    static Match matchFromRow(const QSqlQuery &query);

private:
    struct PrefixEntry
    {
        QByteArray storedPrefix;  // UTF-8 of the stored text: the query orders by it
        Match match;
    };

    bool isStale();
    bool load();

    QString m_connectionName;
    QSqlQuery m_watchQuery;
    qint64 m_dataVersion = -1;       // of the last exact look
    qint64 m_generation = -1;
    qint64 m_seenChanges = -1;       // cheap signals of the last look
    unsigned int m_seenFileVersion = 0;
    bool m_ownChangesOpen = false;   // this connection changed the tables in an open transaction
    QElapsedTimer m_lastExactCheck;
    bool m_attached = false;
    bool m_loaded = false;
    bool m_usable = false;
    int m_loadCount = 0;
    int m_maxPrefixLength = 0;

    QHash<QString, Match> m_exact;
    QHash<QString, PrefixEntry> m_prefixes;  // key: prefix with ASCII letters upper-cased
};

#endif // DATA_DXCCPREFIXINDEX_H
