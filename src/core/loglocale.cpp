/*
 * Builds Qt date and time patterns from the default locale, adjusted by the operator's saved
 * preferences. The constructor takes the system's choices once (24-hour clock, metric units, short
 * date widened to a four-digit year). The getters read QSettings on every call and fall back to
 * those choices. The format methods combine both, and every time format passes through
 * adjustTimeFormat, which adds or drops the am/pm marker. Long formats first lose their time-zone
 * tokens through one shared, precompiled regular expression.
 */
#include "core/loglocale.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.loglocale")

namespace {

const QString keyUse24h = QStringLiteral("use24hformat");
const QString keyUseSystemDate = QStringLiteral("usesystemdateformat");
const QString keyCustomDate = QStringLiteral("customdateformatstring");
const QString keyUseMetric = QStringLiteral("usemetricformat");

// Time-zone tokens of long time formats, with the brackets or the ", " that go with them.
// Locales write the short token that way too ("HH:mm:ss, t", "APh:mm:ss [t]"), so those forms
// are listed before the bare token. Shared by every LogLocale: tables and exports build one per
// row or file.
const QRegularExpression &timeZoneTokenRegEx()
{
    // Built once, on the first call, and optimized there, so each LogLocale takes a ready pattern
    // rather than compiling its own.
    static const QRegularExpression regEx = [] {
        QRegularExpression re(QStringLiteral(
            ", tttt|, t\\b|\\(t\\)|\\(tttt\\)|\\[tttt\\]|\\[t\\]|\\btttt\\b|\\btt\\b|\\bt\\b"));
        re.optimize();
        return re;
    }();
    return regEx;
}

} // namespace

LogLocale::LogLocale()
    : QLocale()
    , m_timeZoneTokens(timeZoneTokenRegEx())
    , m_systemUse24h(!timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive))
    , m_systemMetric(measurementSystem() == QLocale::MetricSystem)
    , m_systemDateFormat(dateFormat(QLocale::ShortFormat))
{
    TUVO_TRACE_ENTRY;

    // A two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy". A format that already holds
    // "yyyy" is left alone, since replacing each "yy" in it would give eight y's.
    if (m_systemDateFormat.contains(QLatin1String("yy"))
        && !m_systemDateFormat.contains(QLatin1String("yyyy")))
        m_systemDateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));

    qCDebug(lcRuntime) << "24h:" << m_systemUse24h << "metric:" << m_systemMetric
                       << "date:" << m_systemDateFormat;
}

QString LogLocale::formatDateShortWithYYYY() const
{
    TUVO_TRACE_ENTRY;

    // The custom string's own default is the system format, so switching the system option off
    // without saving a custom string shows the same dates.
    const QString format = getUseSystemDateFormat() ? m_systemDateFormat : getCustomDateFormatString();
    qCDebug(lcRuntime) << "format:" << format;
    return format;
}

QString LogLocale::formatDateTimeShortWithYYYY() const
{
    TUVO_TRACE_ENTRY;

    const QString format = formatDateShortWithYYYY() + QLatin1Char(' ') + formatTimeShort();
    qCDebug(lcRuntime) << "format:" << format;
    return format;
}

QString LogLocale::formatTimeShort() const
{
    TUVO_TRACE_ENTRY;

    QString format = timeFormat(QLocale::ShortFormat);
    adjustTimeFormat(format);
    qCDebug(lcRuntime) << "format:" << format;
    return format;
}

QString LogLocale::formatTimeLongWithoutTZ() const
{
    TUVO_TRACE_ENTRY;

    QString format = timeFormat(QLocale::LongFormat);
    // Removes for example ", t" from "HH:mm:ss, t" or "[t]" from "APh:mm:ss [t]", and the trim
    // then drops the space left behind.
    format.remove(m_timeZoneTokens);
    format = format.trimmed();
    adjustTimeFormat(format);
    qCDebug(lcRuntime) << "format:" << format;
    return format;
}

QString LogLocale::formatTimeLong() const
{
    TUVO_TRACE_ENTRY;

    // The zone token is added after the clock adjustment, so it always comes last, after any " ap"
    // that adjustTimeFormat appended.
    const QString format = formatTimeLongWithoutTZ() + QLatin1String(" ttt");
    qCDebug(lcRuntime) << "format:" << format;
    return format;
}

bool LogLocale::getUse24hFormat() const
{
    TUVO_TRACE_ENTRY;
    // The locale's own clock is the default until the operator saves a choice; the same holds for
    // metric units below.
    return m_settings.value(keyUse24h, m_systemUse24h).toBool();
}

bool LogLocale::getUseSystemDateFormat() const
{
    TUVO_TRACE_ENTRY;
    return m_settings.value(keyUseSystemDate, true).toBool();
}

bool LogLocale::getUseMetricFormat() const
{
    TUVO_TRACE_ENTRY;
    return m_settings.value(keyUseMetric, m_systemMetric).toBool();
}

QString LogLocale::getCustomDateFormatString() const
{
    TUVO_TRACE_ENTRY;
    return m_settings.value(keyCustomDate, m_systemDateFormat).toString();
}

void LogLocale::setUse24hFormat(bool value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    m_settings.setValue(keyUse24h, value);
}

void LogLocale::setUseSystemDateFormat(bool value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    m_settings.setValue(keyUseSystemDate, value);
}

void LogLocale::setUseMetricFormat(bool value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    m_settings.setValue(keyUseMetric, value);
}

void LogLocale::setCustomDateFormatString(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    m_settings.setValue(keyCustomDate, value);
}

void LogLocale::adjustTimeFormat(QString &format) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << format;

    // In Qt an "h" or "hh" without an am/pm marker counts 0 to 23, so removing "ap" and then any
    // lone "a" is enough to switch the clock.
    if (getUse24hFormat()) {
        format.remove(QLatin1String("ap"), Qt::CaseInsensitive);
        format.remove(QLatin1Char('a'), Qt::CaseInsensitive);
    } else if (m_systemUse24h) {
        format.append(QLatin1String(" AP"));
        format = format.toLower();
    }
}
