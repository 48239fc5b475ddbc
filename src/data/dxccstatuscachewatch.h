#ifndef DATA_DXCCSTATUSCACHEWATCH_H
#define DATA_DXCCSTATUSCACHEWATCH_H

#include <QCache>

#include "data/dxccstatus.h"
#include "data/watchedtablecopy.h"

// Keeps the DXCC status cache true to the log: it empties the cache after any change of the
// contact columns and mode groups a status is derived from, whoever made it (the form, the
// logbook's cell and multi-row edits and marks, the detail dialog, imports on their own
// connection, the QSL merge, a delete, another program's contact). Every writer reaches the
// table, so no writer has to remember to call the cache. The cache is emptied whole: the
// change does not say which entity it touched.
//
// GUI thread only, on the connection given to attach(). Looking is cheap enough for every
// status asked (TableWatch's follower).
class DxccStatusCacheWatch : public WatchedTableCopy
{
public:
    explicit DxccStatusCacheWatch(QCache<DxccStatusCacheKey, DxccStatus> &cache);
    ~DxccStatusCacheWatch() override;

    // Whether the cache may be read and filled now, having emptied it when the tables changed
    // since the last look. False inside a transaction that changed them (what it reads could
    // still be rolled back) and when the tables cannot be followed: then the status must be
    // read from the log and not cached.
    bool cacheUsable() { return refresh(); }

protected:
    bool load() override;

private:
    QCache<DxccStatusCacheKey, DxccStatus> &m_cache;
};

#endif // DATA_DXCCSTATUSCACHEWATCH_H
