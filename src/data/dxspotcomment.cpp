/*
 * Reads modes, programme references and split frequencies out of a spot's comment. The mode
 * keyword, WWFF, SOTA and split tables are function-local statics built on first use. POTA and
 * IOTA patterns depend on the entity, so each code's pattern comes from a mutex-guarded cache that
 * compiles it once. Each reference reader first sets its contains flag from a plain keyword test,
 * then passes a pattern match through reference(), which normalises it to "PREFIX-digits".
 * readSplit tries its patterns in order and stops at the first usable value.
 */
#include "data/dxspotcomment.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include "core/debuglog.h"

// The readers were the DX-cluster panel's own: their lines keep the panel's categories, so the
// operator's logging rules for the cluster still show them.
TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

namespace {

constexpr QRegularExpression::PatternOptions caseless = QRegularExpression::CaseInsensitiveOption;

// Comment keywords and the mode each names, in the order they are tried.
struct ModeKeywords
{
    QStringList words;
    BandPlan::BandPlanMode mode;
};

// Rows are tried before comment words, so the first row with any of its words present wins
// wherever that word stands; FM counts only in the bracketed form "<FM>".
const QList<ModeKeywords> &modeKeywords()
{
    static const QList<ModeKeywords> table{
        {{QStringLiteral("CW"), QStringLiteral("<CW>")}, BandPlan::BAND_MODE_CW},
        {{QStringLiteral("FT8"), QStringLiteral("<FT8>")}, BandPlan::BAND_MODE_FT8},
        {{QStringLiteral("FT4"), QStringLiteral("<FT4>")}, BandPlan::BAND_MODE_FT4},
        {{QStringLiteral("FT2"), QStringLiteral("<FT2>")}, BandPlan::BAND_MODE_FT2},
        {{QStringLiteral("MSK144"), QStringLiteral("RTTY"), QStringLiteral("SSTV"), QStringLiteral("PACKET")},
         BandPlan::BAND_MODE_DIGITAL},
        {{QStringLiteral("SSB"), QStringLiteral("<SSB>")}, BandPlan::BAND_MODE_PHONE},
        {{QStringLiteral("USB")}, BandPlan::BAND_MODE_USB},
        {{QStringLiteral("LSB")}, BandPlan::BAND_MODE_LSB},
        {{QStringLiteral("<FM>")}, BandPlan::BAND_MODE_PHONE},
    };
    return table;
}

// 1 to 3 letters or digits then "FF", an optional dash or blank, 1 to 4 digits, bounded by
// whitespace or the text's ends: "dlff 12" captures "dlff" and "12".
const QRegularExpression &wwffPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:^|\s)([A-Za-z0-9]{1,3}[Ff]{2})[- ]?(\d{1,4})(?:\s|$))"), caseless);
    return pattern;
}

// Association "xx/yy", optional dash, 1 to 3 digits: "g/ld-1" captures "g/ld" and "1".
const QRegularExpression &sotaPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:^|\s)([A-Za-z0-9]{1,3}/[A-Za-z]{2})-?(\d{1,3})(?:\s|$))"), caseless);
    return pattern;
}

// How the value of a split pattern turns into the TX frequency.
enum class SplitKind
{
    Absolute,    // MHz, or kHz above 1000
    UpValue,
    ValueUp,
    DownValue,
    ValueDown,
    BareUp
};

struct SplitPattern
{
    QRegularExpression pattern;
    SplitKind kind;
};

// Order decides: "QSX 14030" is read as absolute before any UP rule; "UP 2-4" takes only the 2;
// the bare UP rule is the fallback when no number goes with it.
const QList<SplitPattern> &splitPatterns()
{
    static const QList<SplitPattern> patterns{
        {QRegularExpression(QStringLiteral(R"(\b(?:QSX|LISTENING|LSN)\s+(\d+\.?\d*)\b)"), caseless), SplitKind::Absolute},
        {QRegularExpression(QStringLiteral(R"(\bUP\s*(\d+(?:\.\d+)?)(?:\s*[-/]\s*\d+(?:\.\d+)?)?\b)"), caseless),
         SplitKind::UpValue},
        {QRegularExpression(QStringLiteral(R"(\b(\d+(?:\.\d+)?)\s*UP\b)"), caseless), SplitKind::ValueUp},
        {QRegularExpression(QStringLiteral(R"(\b(?:DN|DOWN|DWN)\s*(\d+(?:\.\d+)?)\b)"), caseless), SplitKind::DownValue},
        {QRegularExpression(QStringLiteral(R"(\b(\d+(?:\.\d+)?)\s*(?:DN|DOWN|DWN)\b)"), caseless), SplitKind::ValueDown},
        {QRegularExpression(QStringLiteral(R"(\bUP\b)"), caseless), SplitKind::BareUp},
    };
    return patterns;
}

// The entity-dependent patterns, made once per code: compiling one costs far more than a
// spot's other work. Few codes exist (a few hundred programmes, seven continents), so the
// caches never need pruning.
class PatternCache
{
public:
    explicit PatternCache(const char *shape)
        : m_shape(QString::fromLatin1(shape))
    {
    }

    // Lookup and insertion happen under one lock, so two threads asking for the same new code
    // compile it only once.
    QRegularExpression get(const QString &code)
    {
        QMutexLocker locker(&m_mutex);
        auto it = m_patterns.constFind(code);
        if (it == m_patterns.constEnd()) {
            // Escaping makes any regex characters in the code match literally.
            const QString pattern = QString(m_shape).replace(QLatin1String("%0"), QRegularExpression::escape(code));
            it = m_patterns.insert(code, QRegularExpression(pattern, caseless));
        }
        return *it;
    }

private:
    const QString m_shape;
    QMutex m_mutex;
    QHash<QString, QRegularExpression> m_patterns;
};

} // namespace

namespace DxSpotComment {

BandPlan::BandPlanMode modeGroup(const QString &comment)
{
    // Only blanks separate words, so "CW," keeps its comma and does not match "CW".
    const QStringList parts = comment.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const ModeKeywords &row : modeKeywords()) {
        for (const QString &word : row.words) {
            for (const QString &part : parts) {
                if (part.compare(word, Qt::CaseInsensitive) == 0)
                    return row.mode;
            }
        }
    }
    return BandPlan::BAND_MODE_UNKNOWN;
}

QString reference(const QString &comment, bool &found, const QRegularExpression &pattern, const QString &refName,
                  int digits)
{
    const QRegularExpressionMatch match = pattern.match(comment);
    if (!match.hasMatch())
        return QString();

    // found is only ever raised, never cleared, so a flag already set by the keyword test survives
    // a failed match.
    found = true;
    // "eu 5" with digits 3 gives "EU-005"; a capture longer than digits is kept whole.
    const QString ref = match.captured(1).toUpper() + QLatin1Char('-')
                        + match.captured(2).rightJustified(digits, QLatin1Char('0'));
    qCDebug(lcRuntime) << refName << ":" << ref << "in comment:" << comment;
    return ref;
}

QRegularExpression potaPattern(const QString &countryCode)
{
    // Code, a required dash, 1 to 5 digits, ending at whitespace, "@" or the end: with "GB",
    // "gb-12" becomes "GB-0012".
    static PatternCache cache(R"((?:^|\s)(%0)-(\d{1,5})(?:\s|@|$))");
    return cache.get(countryCode);
}

QRegularExpression iotaPattern(const QString &continent)
{
    // Continent, optional dash or blank, 1 to 3 digits.
    static PatternCache cache(R"((?:^|\s)(%0)[- ]?(\d{1,3})(?:\s|$))");
    return cache.get(continent);
}

void readWwff(DxSpot &spot)
{
    spot.containsWWFF = spot.comment.contains(QLatin1String("WWFF"), Qt::CaseInsensitive);
    spot.wwffRef = reference(spot.comment, spot.containsWWFF, wwffPattern(), QStringLiteral("WWFF"), 4);
}

void readPota(DxSpot &spot, const QString &flagCode)
{
    spot.containsPOTA = spot.comment.contains(QLatin1String("POTA"), Qt::CaseInsensitive);
    // Without a known entity only the keyword flag is set; potaRef is left as it was.
    if (spot.dxcc.dxcc == 0)
        return;

    const bool homeNation = flagCode == QLatin1String("england") || flagCode == QLatin1String("scotland")
                            || flagCode == QLatin1String("wales");
    const QString countryCode = homeNation ? QStringLiteral("GB") : flagCode;
    spot.potaRef = reference(spot.comment, spot.containsPOTA, potaPattern(countryCode),
                             QStringLiteral("POTA_alternative"), 4);
}

void readSota(DxSpot &spot)
{
    spot.containsSOTA = spot.comment.contains(QLatin1String("SOTA"), Qt::CaseInsensitive);
    // The keyword flag is already set, so an FT8 or FT4 comment still reports "SOTA" when the word
    // appears.
    if (spot.comment.contains(QLatin1String("FT8"), Qt::CaseInsensitive)
        || spot.comment.contains(QLatin1String("FT4"), Qt::CaseInsensitive))
        return;
    spot.sotaRef = reference(spot.comment, spot.containsSOTA, sotaPattern(), QStringLiteral("SOTA"), 3);
}

void readIota(DxSpot &spot)
{
    spot.containsIOTA = spot.comment.contains(QLatin1String("IOTA"), Qt::CaseInsensitive);
    // Without a continent there is no pattern to build; iotaRef is left as it was.
    if (spot.dxcc.cont.isEmpty())
        return;
    spot.iotaRef = reference(spot.comment, spot.containsIOTA, iotaPattern(spot.dxcc.cont), QStringLiteral("IOTA"), 3);
}

void readSplit(DxSpot &spot)
{
    // Relative splits need a receive frequency; both early exits leave freqTX untouched.
    if (spot.comment.isEmpty() || spot.freq <= 0.0)
        return;

    for (const SplitPattern &split : splitPatterns()) {
        const QRegularExpressionMatch match = split.pattern.match(spot.comment);
        if (!match.hasMatch())
            continue;
        // The bare UP rule has no capture; 1.0 only lets it pass the check below, and its case
        // adds a fixed 0.001 MHz.
        const double value = split.kind == SplitKind::BareUp ? 1.0 : match.captured(1).toDouble();
        if (value <= 0.0)
            continue;

        switch (split.kind) {
        case SplitKind::Absolute:
            // Values above 1000 are kHz: "QSX 14030" gives 14.030 MHz, "QSX 14.030" stays 14.030;
            // freq plays no part here.
            spot.freqTX = value > 1000.0 ? value / 1000.0 : value;
            qCDebug(lcRuntime) << "Split absolute TX:" << spot.freqTX << "from:" << spot.comment;
            break;
        case SplitKind::UpValue:
            // Values are kHz: "UP 2" with freq 14.025 gives 14.027 MHz.
            spot.freqTX = spot.freq + value / 1000.0;
            qCDebug(lcRuntime) << "Split UP" << value << "kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::ValueUp:
            spot.freqTX = spot.freq + value / 1000.0;
            qCDebug(lcRuntime) << "Split" << value << "UP kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::DownValue:
            // "DN 5" with freq 7.010 gives 7.005 MHz.
            spot.freqTX = spot.freq - value / 1000.0;
            qCDebug(lcRuntime) << "Split DOWN" << value << "kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::ValueDown:
            spot.freqTX = spot.freq - value / 1000.0;
            qCDebug(lcRuntime) << "Split" << value << "DOWN kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::BareUp:
            spot.freqTX = spot.freq + 0.001;
            qCDebug(lcRuntime) << "Split bare UP, TX:" << spot.freqTX;
            break;
        }
        // The first pattern with a positive value decides; later patterns are not tried.
        return;
    }
}

} // namespace DxSpotComment
