#ifndef DATA_DXCCPREFIXINDEX_H
#define DATA_DXCCPREFIXINDEX_H

#include <QByteArray>
#include <QHash>
#include <QString>

#include "data/dxccentity.h"
#include "data/watchedtablecopy.h"

class QSqlQuery;

// An in-memory copy of the country-file tables (dxcc_prefixes_oskv joined with
// dxcc_entities_oskv) that answers exactly what the country-file callsign query answers:
// an exact row whose prefix equals the key (case-sensitive) first, else among the rows whose
// prefix begins the key (ASCII letters without case, as SQL LIKE compares) the one with the
// greatest prefix text. It looks up the key's own beginnings in hash tables instead of
// scanning every prefix.
//
// The copy follows the two tables through a TableWatch: it is read again after they changed
// (on any connection of this process, a rolled-back change included) and never because of
// anything else. Inside a transaction that changed them the caller asks the query instead.
// GUI thread only, on the connection given to attach().
class DxccPrefixIndex : public WatchedTableCopy
{
public:
    struct Match
    {
        DxccEntity entity;  // flag not set
        bool exact = false;
    };

    DxccPrefixIndex();
    ~DxccPrefixIndex() override;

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

    // Number of reloads so far (for tests).
    int loadCount() const { return m_loadCount; }

    // One row of the country-file query: id, name, prefix, cont, cqz, ituz, lat, lon, tz (when
    // withTz) and exact, in this column order.
    static DxccEntity entityFromRow(const QSqlQuery &query, bool withTz);
    static Match matchFromRow(const QSqlQuery &query);
    // text with the ASCII letters upper-cased: SQL LIKE folds only those.
    static QString likeFold(QStringView text);

private:
    struct PrefixEntry
    {
        QByteArray storedPrefix;  // UTF-8 of the stored text: the query orders by it
        Match match;
    };

    // False when the tables could not be read; a copy that must not be used (see Result)
    // is read nonetheless.
    bool load() override;

    bool m_usable = false;
    int m_loadCount = 0;
    int m_maxPrefixLength = 0;

    QHash<QString, Match> m_exact;
    QHash<QString, PrefixEntry> m_prefixes;  // key: prefix with ASCII letters upper-cased
};

#endif // DATA_DXCCPREFIXINDEX_H
