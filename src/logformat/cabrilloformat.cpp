#include "logformat/cabrilloformat.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/debuglog.h"
#include "data/bandplan.h"

TUVO_LOGGING_MODULE("tuvo.logformat.cabrilloformat")

namespace {

// No written line is longer than this, unless one word is.
constexpr int maxLineLength = 75;

// The decimal text of a number of MHz as whole kHz, cut toward zero. Done on the decimal
// digits rather than on value * 1000, which a binary double can leave just below the whole
// number (4.004 MHz would give 4003). Null when the text is not a number.
QString mhzTextToKhz(const QString &value)
{
    bool ok = false;
    const double mhz = value.toDouble(&ok);
    if (!ok || !qIsFinite(mhz))
        return QString();
    // The shortest decimal form that reads back to the same number, without an exponent.
    QString digits = QString::number(mhz, 'f', QLocale::FloatingPointShortest);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = digits.size();
    QString whole = digits.left(point);
    QString fraction = digits.mid(point + 1);
    fraction = fraction.leftJustified(3, QLatin1Char('0'), true);
    whole.append(fraction);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (negative && whole != QLatin1String("0"))
        whole.prepend(QLatin1Char('-'));
    return whole;
}

// Cabrillo writes a frequency above 30 MHz as the designator of its band, in kHz below.
struct BandDesignator
{
    double lowMHz;
    double highMHz;
    const char *designator;
};

constexpr double designatorsFromMHz = 30.0;
// The band edges of the ADIF band table; light (and the sub-millimetre band, which has no
// designator of its own) from 300 GHz up.
constexpr BandDesignator bandDesignators[] = {
    {50.0, 54.0, "50"},          {70.0, 71.0, "70"},          {144.0, 148.0, "144"},
    {222.0, 225.0, "222"},       {420.0, 450.0, "432"},       {902.0, 928.0, "902"},
    {1240.0, 1300.0, "1.2G"},    {2300.0, 2450.0, "2.3G"},    {3300.0, 3500.0, "3.4G"},
    {5650.0, 5925.0, "5.7G"},    {10000.0, 10500.0, "10G"},   {24000.0, 24250.0, "24G"},
    {47000.0, 47200.0, "47G"},   {75500.0, 81000.0, "75G"},   {119980.0, 123000.0, "122G"},
    {134000.0, 149000.0, "134G"}, {241000.0, 250000.0, "241G"},
    {300000.0, std::numeric_limits<double>::infinity(), "LIGHT"},
};

// The frequency column of a QSO line for a value in MHz: whole kHz below 30 MHz, the band
// designator above. A frequency above 30 MHz in no band that has a designator keeps its
// whole kHz. Null when the text is not a number.
QString cabrilloFrequency(const QString &value)
{
    bool ok = false;
    const double mhz = value.toDouble(&ok);
    if (ok && qIsFinite(mhz) && mhz >= designatorsFromMHz) {
        for (const BandDesignator &band : bandDesignators) {
            if (mhz >= band.lowMHz && mhz <= band.highMHz)
                return QString::fromLatin1(band.designator);
        }
    }
    return mhzTextToKhz(value);
}

bool isLineBreak(QChar ch)
{
    switch (ch.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Every line of a log starts with its tag: a stored value may hold no line break that would
// start a line of its own (a "QSO:" line nobody logged).
QString withLineBreaksAs(QString value, QChar replacement)
{
    value.replace(QLatin1String("\r\n"), QString(replacement));
    for (QChar &ch : value) {
        if (isLineBreak(ch))
            ch = replacement;
    }
    return value;
}

QString oneLine(const QString &value)
{
    return withLineBreaksAs(value, QLatin1Char(' '));
}

} // namespace

CabrilloFormat::CabrilloFormat(QTextStream &stream)
    : LogFormat(stream)
    , headerTags({QStringLiteral("CALLSIGN"), QStringLiteral("NAME"), QStringLiteral("EMAIL"),
                  QStringLiteral("OPERATORS"), QStringLiteral("ADDRESS"), QStringLiteral("GRID-LOCATOR"),
                  QStringLiteral("CATEGORY-OPERATOR"), QStringLiteral("CATEGORY-BAND"),
                  QStringLiteral("CATEGORY-POWER"), QStringLiteral("CATEGORY-MODE"),
                  QStringLiteral("CATEGORY-ASSISTED"), QStringLiteral("CATEGORY-STATION"),
                  QStringLiteral("CATEGORY-TRANSMITTER"), QStringLiteral("CATEGORY-TIME"),
                  QStringLiteral("CATEGORY-OVERLAY"), QStringLiteral("LOCATION"), QStringLiteral("CLUB"),
                  QStringLiteral("OFFTIME"), QStringLiteral("SOAPBOX")})
{
    TUVO_TRACE_ENTRY;
}

CabrilloFormat::~CabrilloFormat() = default;

void CabrilloFormat::setTemplateId(int templateId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << templateId;
    this->templateId = templateId;
}

void CabrilloFormat::setHeaderData(const HeaderData &data)
{
    TUVO_TRACE_ENTRY;
    headerData = data;
}

void CabrilloFormat::setTransmitterId(int transmitterId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << transmitterId;
    this->transmitterId = transmitterId;
}

void CabrilloFormat::loadTemplate()
{
    TUVO_TRACE_ENTRY;
    columns.clear();
    contestName = templateInfo(templateId).contestNameForHeader;
    columns = loadTemplateColumns(templateId);
}

QMap<QString, QString> CabrilloFormat::buildHeaderFields() const
{
    TUVO_TRACE_ENTRY;

    // In the order of headerTags.
    const QString *values[] = {
        &headerData.callsign, &headerData.name, &headerData.email, &headerData.operators,
        &headerData.address, &headerData.gridLocator, &headerData.categoryOperator,
        &headerData.categoryBand, &headerData.categoryPower, &headerData.categoryMode,
        &headerData.categoryAssisted, &headerData.categoryStation, &headerData.categoryTransmitter,
        &headerData.categoryTime, &headerData.categoryOverlay, &headerData.location, &headerData.club,
        &headerData.offtime, &headerData.soapbox};
    static_assert(std::size(values) == 19);

    QMap<QString, QString> fields;
    fields.insert(headerTags.at(0), headerData.callsign);
    for (int i = 1; i < headerTags.size(); ++i) {
        if (!values[i]->isEmpty())
            fields.insert(headerTags.at(i), *values[i]);
    }
    return fields;
}

void CabrilloFormat::exportStart()
{
    TUVO_TRACE_ENTRY;

    loadTemplate();
    const QMap<QString, QString> fields = buildHeaderFields();

    stream << "START-OF-LOG: " << cabrilloVersion << '\n';
    stream << "CREATED-BY: " << createdBy << '\n';
    if (!contestName.isEmpty())
        stream << "CONTEST: " << oneLine(contestName) << '\n';

    for (const QString &tag : headerTags) {
        const auto field = fields.constFind(tag);
        if (field == fields.cend())
            continue;
        const QString &value = field.value();
        if (tag == QLatin1String("CATEGORY-OPERATOR") && value == OPERATOR_MULTI_OP)
            multiOperator = true;
        if (tag == QLatin1String("ADDRESS"))
            writeMultiLineField(tag, value, 6);
        else if (tag == QLatin1String("SOAPBOX"))
            writeMultiLineField(tag, value, 0);
        // Several off periods, one a line: each its own OFFTIME line, so that no line of the
        // log goes without its tag.
        else if (tag == QLatin1String("OFFTIME") && std::any_of(value.cbegin(), value.cend(), isLineBreak))
            writeMultiLineField(tag, value, 0);
        else if (!value.isEmpty())
            stream << tag << ": " << oneLine(value) << '\n';
    }
}

void CabrilloFormat::writeMultiLineField(const QString &tag, const QString &text, int maxLines)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tag << text << maxLines;

    const QString prefix = tag + QLatin1String(": ");
    const int room = maxLineLength - int(prefix.size());
    int written = 0;
    const auto roomForLine = [&] { return maxLines <= 0 || written < maxLines; };
    const auto writeLine = [&](const QString &line) {
        stream << prefix << line << '\n';
        ++written;
    };

    // Any kind of line break starts a new tagged line.
    for (const QString &part : withLineBreaksAs(text, QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        if (!roomForLine())
            break;
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.size() <= room) {
            writeLine(trimmed);
            continue;
        }
        // Fill lines greedily; a word longer than the room stands on a line of its own.
        QString line;
        for (const QString &word : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!roomForLine())
                break;
            if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
                writeLine(line);
                line.clear();
            }
            if (!line.isEmpty())
                line.append(QLatin1Char(' '));
            line.append(word);
        }
        if (!line.isEmpty() && roomForLine())
            writeLine(line);
    }
}

void CabrilloFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    QString line = QStringLiteral("QSO:");
    for (const ColumnDef &column : std::as_const(columns)) {
        QString piece;
        if (column.formatter == FORMATTER_TRANSMITTER_ID) {
            piece = multiOperator ? QString::number(transmitterId).leftJustified(column.width, QLatin1Char(' '), true)
                                  : QStringLiteral(" ");
        } else {
            const int index = record.indexOf(column.dbField);
            const QString value = index < 0 ? QString() : record.value(index).toString();
            piece = formatField(value, column.formatter, column.width);
        }
        line.append(QLatin1Char(' ')).append(piece);
    }
    qCDebug(lcRuntime) << line;
    stream << line << '\n';
}

void CabrilloFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;
    stream << "END-OF-LOG:" << '\n';
}

QString CabrilloFormat::formatField(const QString &value, const QString &formatter, int width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value << formatter << width;

    QString result = value;
    // A frequency is never cut to its column: a cut digit reads as another band.
    bool keepWhole = false;
    if (formatter == FORMATTER_FREQ_KHZ) {
        const QString frequency = cabrilloFrequency(value);
        if (!frequency.isNull()) {
            result = frequency;
            keepWhole = true;
        }
    } else if (formatter == FORMATTER_TIME_HHMM) {
        const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (time.isValid())
            result = time.toString(QStringLiteral("HHmm"));
    } else if (formatter == FORMATTER_DATE_YYYY_MM_DD) {
        const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (time.isValid())
            result = time.toString(QStringLiteral("yyyy-MM-dd"));
    } else if (formatter == FORMATTER_RST_SHORT) {
        if (result.size() > 1)
            result.chop(1);
    } else if (formatter == FORMATTER_UPPER) {
        result = result.toUpper();
    } else if (formatter == FORMATTER_MODE_CABRILLO) {
        if (value == QLatin1String("CW") || value == QLatin1String("FM"))
            result = value;
        else if (value == QLatin1String("RTTY"))
            result = QStringLiteral("RY");
        else
            result = BandPlan::modeToDXCCModeGroup(value) == QLatin1String("PHONE") ? QStringLiteral("PH")
                                                                                    : QStringLiteral("DG");
    } else if (formatter == FORMATTER_PADDED_NR) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok, 10);
        if (ok) {
            // The sign stays in front of the padded digits; the magnitude of the smallest
            // 64-bit number is its own text without the sign.
            const QString magnitude = number < 0 ? QString::number(number).mid(1) : QString::number(number);
            result = (number < 0 ? QStringLiteral("-") : QString()) + magnitude.rightJustified(3, QLatin1Char('0'));
        } else {
            result.clear();
        }
    }

    result = oneLine(result);
    if (width > 0)
        result = result.leftJustified(width, QLatin1Char(' '), !keepWhole);
    qCDebug(lcRuntime) << "Formatted:" << result;
    return result;
}

#include "moc_cabrilloformat.cpp"
