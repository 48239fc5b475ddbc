#include "data/dxccstatuscachewatch.h"

#include "core/debuglog.h"
#include "core/tablewatch.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

TableWatch &statusTablesWatch()
{
    // Only the columns a status reads: names, QSL dates and upload states change all the time
    // and leave every status as it was. Lives for the process: SQLite keeps pointers to it.
    static TableWatch *watch = new TableWatch(
        "dxcc_status", "the contacts behind the DXCC status",
        {{"contacts", "dxcc, my_dxcc, band, mode, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd"},
         {"modes", "name, dxcc"}});
    return *watch;
}

} // namespace

DxccStatusCacheWatch::DxccStatusCacheWatch(QCache<DxccStatusCacheKey, DxccStatus> &cache)
    : WatchedTableCopy(statusTablesWatch())
    , m_cache(cache)
{
}

DxccStatusCacheWatch::~DxccStatusCacheWatch() = default;

bool DxccStatusCacheWatch::load()
{
    TUVO_TRACE_ENTRY;

    m_cache.clear();
    return true;
}
