#include "logformat/logformat.h"

#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "logformat/adiformat.h"

TUVO_LOGGING_MODULE("tuvo.logformat.logformat")

LogFormat::LogFormat(QTextStream &stream)
    : stream(stream)
    , exportedFields({QStringLiteral("*")})
{
    TUVO_TRACE_ENTRY;
}

LogFormat::~LogFormat() = default;

LogFormat *LogFormat::open(const QString &type, QTextStream &stream)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;

    const QString name = type.toLower();
    if (name == QLatin1String("adi"))
        return open(ADI, stream);
    if (name == QLatin1String("adx"))
        return open(ADX, stream);
    if (name == QLatin1String("json"))
        return open(JSON, stream);
    if (name == QLatin1String("csv"))
        return open(CSV, stream);
    if (name == QLatin1String("cabrillo"))
        return open(CABRILLO, stream);
    if (name == QLatin1String("pota"))
        return open(POTA, stream);
    return nullptr;
}

LogFormat *LogFormat::open(Type type, QTextStream &stream)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;

    switch (type) {
    case ADI:
        return new AdiFormat(stream, true);
    case ADX:
    case CABRILLO:
    case JSON:
    case CSV:
    case POTA:
        // These formats are not built yet.
        return nullptr;
    }
    return nullptr;
}

void LogFormat::setDefaults(QMap<QString, QString> &defaults)
{
    TUVO_TRACE_ENTRY;
    this->defaults = &defaults;
}

void LogFormat::setDuplicateQSOCallback(DuplicateQSOCallback callback)
{
    TUVO_TRACE_ENTRY;
    duplicateQSOCallback = callback;
}

void LogFormat::setFillMissingDxcc(bool fill)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fill;
    fillMissingDxcc = fill;
}

void LogFormat::setFilterDateRange(const QDate &start, const QDate &end)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << start << end;
    filterStartDate = start;
    filterEndDate = end;
}

void LogFormat::setExportedFields(const QStringList &fields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fields;
    exportedFields = fields;
}

void LogFormat::setFilterMyCallsign(const QString &myCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << myCallsign;
    filterMyCallsign = myCallsign;
}

void LogFormat::setFilterMyGridsquare(const QString &myGridsquare)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << myGridsquare;
    filterMyGridsquare = myGridsquare;
}

void LogFormat::setFilterSendVia(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    filterSendVia = value;
}

void LogFormat::setFilterSentPaperQSL(bool includeNo, bool includeIgnore, bool includeAlreadySent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << includeNo << includeIgnore << includeAlreadySent;

    filterSentPaperQSL << QStringLiteral("'R'") << QStringLiteral("'Q'");
    if (includeNo)
        filterSentPaperQSL << QStringLiteral("'N'");
    if (includeIgnore)
        filterSentPaperQSL << QStringLiteral("'I'");
    if (includeAlreadySent)
        filterSentPaperQSL << QStringLiteral("'Y'");
}

void LogFormat::setFilterStationProfile(const StationProfile &profile)
{
    TUVO_TRACE_ENTRY;
    filterStationProfile = profile;
    filterStationProfileEnabled = true;
}

void LogFormat::setPotaOnly(bool potaOnly)
{
    TUVO_TRACE_ENTRY;
    this->potaOnly = potaOnly;
}

void LogFormat::setUserFilter(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    userFilter = filterName;
}

QList<LogFormat::ReadProblem> LogFormat::takeReadProblems()
{
    TUVO_TRACE_ENTRY;
    return std::exchange(m_readProblems, {});
}

void LogFormat::addReadProblem(ImportLogSeverity severity, const QString &text)
{
    m_readProblems.append({severity, text});
}

void LogFormat::clearReadProblems()
{
    m_readProblems.clear();
}

const LogLocale &LogFormat::locale()
{
    if (!m_locale)
        m_locale = std::make_unique<LogLocale>();
    return *m_locale;
}

void LogFormat::importStart()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::importEnd()
{
    TUVO_TRACE_ENTRY;
}

bool LogFormat::importNext(QSqlRecord &)
{
    TUVO_TRACE_ENTRY;
    return false;
}

void LogFormat::exportStart()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::exportContact(const QSqlRecord &, QMap<QString, QString> *)
{
    TUVO_TRACE_ENTRY;
}

bool LogFormat::importNextDXCCCredit(DXCCCreditRecord &)
{
    TUVO_TRACE_ENTRY;
    return false;
}
