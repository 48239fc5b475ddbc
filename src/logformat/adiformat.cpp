#include "logformat/adiformat.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <typeinfo>

#include "core/debuglog.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.logformat.adiformat")

namespace {

// The decimal value of count ASCII digits from position from, or -1 if one is no digit.
// Dates and times are read and written for every contact of an import or export; the
// general parsers and formatters of QDate, QTime and QDateTime are many times slower.
int digits(const QString &text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Appends value as exactly width decimal digits (value is not negative and fits).
void appendDigits(QString &text, int value, int width)
{
    QChar out[4];
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    text.append(out, width);
}

// A date in the ISO form the database keeps ("yyyy-MM-dd"), or an invalid date.
QDate isoDate(const QString &text)
{
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return QDate();
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QDate();
    return QDate(year, month, day);
}

// How the import mapping turns the text of an ADIF field into the value of its column.
enum class Conversion {
    AsIs,
    Upper,
    Lower,
    Date,
    QslRcvd,
    QslSent,
    UploadStatus,
    DownloadStatus,
    EqslAg,
    MorseKeyType
};

struct ImportField
{
    QString adifName;
    QString column;
    Conversion conversion;
};

// Every ADIF field the import mapping writes to a column of its own, except the mode and the
// date and time fields, which have rules of their own. Fields not listed end up in "fields".
const QList<ImportField> &importFields()
{
    static const QList<ImportField> fields = [] {
        QList<ImportField> list;
        const auto add = [&list](Conversion conversion, std::initializer_list<const char *> names) {
            for (const char *name : names)
                list.append({QString::fromLatin1(name), QString::fromLatin1(name), conversion});
        };
        add(Conversion::AsIs,
            {"a_index", "address", "address_intl", "age", "altitude", "ant_az", "ant_el",
             "arrl_sect", "award_granted", "award_submitted", "check", "class", "cnty",
             "cnty_alt", "comment", "comment_intl", "contacted_op", "contest_id", "country",
             "country_intl", "cqz", "credit_granted", "credit_submitted", "distance", "dxcc",
             "email", "eq_call", "fists", "fists_cc", "freq", "freq_rx", "gridsquare_ext",
             "guest_op", "ituz", "k_index", "lat", "lon", "max_bursts", "morse_key_info",
             "ms_shower", "my_altitude", "my_antenna", "my_antenna_intl", "my_arrl_sect",
             "my_city", "my_city_intl", "my_cnty", "my_cnty_alt", "my_country",
             "my_country_intl", "my_cq_zone", "my_dxcc", "my_fists", "my_itu_zone", "my_lat",
             "my_lon", "my_morse_key_info", "my_name", "my_name_intl", "my_postal_code",
             "my_postal_code_intl", "my_rig", "my_rig_intl", "my_sig", "my_sig_info",
             "my_sig_info_intl", "my_sig_intl", "my_state", "my_street", "my_street_intl",
             "my_usaca_counties", "name", "name_intl", "notes", "notes_intl", "nr_bursts",
             "nr_pings", "operator", "owner_callsign", "precedence", "prop_mode", "public_key",
             "qsl_via", "qslmsg", "qslmsg_intl", "qslmsg_rcvd", "qth", "qth_intl", "region",
             "rig", "rig_intl", "rst_rcvd", "rst_sent", "rx_pwr", "sat_mode", "sat_name", "sfi",
             "sig", "sig_info", "sig_info_intl", "sig_intl", "skcc", "srx", "srx_string",
             "state", "stx", "stx_string", "ten_ten", "tx_pwr", "uksmg", "usaca_counties",
             "ve_prov", "web"});
        add(Conversion::Upper,
            {"ant_path", "cont", "darc_dok", "force_init", "gridsquare", "iota", "iota_island_id",
             "my_darc_dok", "my_gridsquare", "my_gridsquare_ext", "my_iota", "my_iota_island_id",
             "my_pota_ref", "my_sota_ref", "my_vucc_grids", "my_wwff_ref", "pfx", "pota_ref",
             "qsl_rcvd_via", "qsl_sent_via", "qso_complete", "qso_random", "silent_key",
             "sota_ref", "station_callsign", "swl", "vucc_grids", "wwff_ref"});
        list.append({QStringLiteral("call"), QStringLiteral("callsign"), Conversion::Upper});
        add(Conversion::Lower, {"band", "band_rx"});
        list.append({QStringLiteral("qslrdate"), QStringLiteral("qsl_rdate"), Conversion::Date});
        list.append({QStringLiteral("qslsdate"), QStringLiteral("qsl_sdate"), Conversion::Date});
        add(Conversion::Date,
            {"lotw_qslrdate", "lotw_qslsdate", "eqsl_qslrdate", "eqsl_qslsdate", "dcl_qslrdate",
             "dcl_qslsdate", "clublog_qso_upload_date", "hamlogeu_qso_upload_date",
             "hamqth_qso_upload_date", "hrdlog_qso_upload_date", "qrzcom_qso_upload_date",
             "qrzcom_qso_download_date"});
        add(Conversion::QslRcvd, {"qsl_rcvd", "lotw_qsl_rcvd", "eqsl_qsl_rcvd", "dcl_qsl_rcvd"});
        add(Conversion::QslSent, {"qsl_sent", "lotw_qsl_sent", "eqsl_qsl_sent", "dcl_qsl_sent"});
        add(Conversion::UploadStatus,
            {"clublog_qso_upload_status", "hamlogeu_qso_upload_status", "hamqth_qso_upload_status",
             "hrdlog_qso_upload_status", "qrzcom_qso_upload_status"});
        add(Conversion::DownloadStatus, {"qrzcom_qso_download_status"});
        add(Conversion::EqslAg, {"eqsl_ag"});
        add(Conversion::MorseKeyType, {"morse_key_type", "my_morse_key_type"});
        return list;
    }();
    return fields;
}

// ADIF name -> position in importFields().
const QHash<QString, int> &importFieldIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> hash;
        const QList<ImportField> &fields = importFields();
        hash.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            hash.insert(fields.at(i).adifName, i);
        return hash;
    }();
    return index;
}

// Columns the mapping writes by rules of their own; their cache slots follow importFields().
// The writer's grid columns take two more slots.
enum RuleColumn {
    ModeColumn,
    SubmodeColumn,
    StartTimeColumn,
    EndTimeColumn,
    FieldsColumn,
    GridColumn,
    GridExtColumn,
    RuleColumnCount
};

const QString &ruleColumnName(int column)
{
    static const QString names[RuleColumnCount] = {
        QStringLiteral("mode"), QStringLiteral("submode"), QStringLiteral("start_time"),
        QStringLiteral("end_time"), QStringLiteral("fields"), QStringLiteral("gridsquare"),
        QStringLiteral("gridsquare_ext")};
    return names[column];
}

QVariant convert(Conversion conversion, const QString &text, bool present)
{
    switch (conversion) {
    case Conversion::AsIs:
        return present ? QVariant(text) : QVariant();
    case Conversion::Upper:
        return present ? QVariant(text.toUpper()) : QVariant();
    case Conversion::Lower:
        return present ? QVariant(text.toLower()) : QVariant();
    case Conversion::Date: {
        const QDate date = AdiFormat::parseDate(text);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case Conversion::QslRcvd:
        return AdiFormat::parseQslRcvd(text);
    case Conversion::QslSent:
        return AdiFormat::parseQslSent(text);
    case Conversion::UploadStatus:
        return AdiFormat::parseUploadStatus(text);
    case Conversion::DownloadStatus:
        return AdiFormat::parseDownloadStatus(text);
    case Conversion::EqslAg:
        return AdiFormat::parseEqslAg(text);
    case Conversion::MorseKeyType:
        return AdiFormat::parseMorseKeyType(text);
    }
    return QVariant();
}

bool isNoValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

// No value becomes a null field of the column's own type, as a cleared record holds it. The
// position and value go to written, if given.
void writeColumn(QSqlRecord &record, int index, const QVariant &value,
                 QList<LogFormat::ImportedValue> *written = nullptr)
{
    if (index < 0)
        return;
    const bool noValue = isNoValue(value);
    if (written)
        written->append({index, noValue ? QVariant() : value});
    if (noValue)
        record.setNull(index);
    else
        record.setValue(index, value);
}

// The normalised form of a stored locator: trimmed and in upper case, characters beyond the
// eighth in ext (else ext stays null). False when nothing changes.
bool normalizedGrid(const QString &stored, QString &grid, QString &ext)
{
    grid = stored.trimmed().toUpper();
    if (grid.isEmpty())
        return false;
    if (grid.size() > 8) {
        ext = grid.mid(8);
        grid.truncate(8);
    }
    return grid != stored || !ext.isNull();
}

// The locator of a record normalised. A locator already in that form is left alone (writing it
// would copy the whole record).
void normalizeGrid(QSqlRecord &record, int gridIndex, int extIndex)
{
    if (gridIndex < 0)
        return;
    QString grid, ext;
    if (!normalizedGrid(record.value(gridIndex).toString(), grid, ext))
        return;
    if (!ext.isNull() && extIndex >= 0)
        record.setValue(extIndex, ext);
    record.setValue(gridIndex, grid);
}

QString textOf(const QMap<QString, QVariant> &contact, const QString &name)
{
    return contact.value(name).toString();
}

// The date and time of a start or end time in the forms the database holds,
// "yyyy-MM-ddThh:mm:ss", optionally ".zzz", then "Z" or nothing (UTC either way); false for
// any other text.
bool storedUtc(const QString &text, QDate &date, QTime &time)
{
    const qsizetype size = text.size();
    if ((size == 19 || size == 20 || size == 23 || size == 24) && text.at(13) == QLatin1Char(':')
        && text.at(16) == QLatin1Char(':') && (text.at(10) == QLatin1Char('T') || text.at(10) == QLatin1Char(' '))) {
        const bool zulu = size == 20 || size == 24;
        const bool millis = size >= 23;
        const QDate day = isoDate(text);
        const int hour = digits(text, 11, 2);
        const int minute = digits(text, 14, 2);
        const int second = digits(text, 17, 2);
        const int ms = millis && text.at(19) == QLatin1Char('.') ? digits(text, 20, 3) : (millis ? -1 : 0);
        if (day.isValid() && hour >= 0 && minute >= 0 && second >= 0 && ms >= 0
            && (!zulu || text.back() == QLatin1Char('Z')) && QTime::isValid(hour, minute, second, ms)) {
            date = day;
            time = QTime(hour, minute, second, ms);
            return true;
        }
    }
    return false;
}

// A stored start or end time in UTC. The database keeps UTC; a text without a zone is UTC
// too, not the local time of the machine that reads it.
QDateTime utcDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toUTC();
    const QString text = value.toString();

    QDate date;
    QTime time;
    if (storedUtc(text, date, time))
        return QDateTime(date, time, Qt::UTC);

    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QDateTime();
    if (parsed.timeSpec() == Qt::LocalTime)
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    return parsed.toUTC();
}

// AdiFormat's value formatters. The virtual ones call these; a whole export of the plain ADI
// format calls them directly (writeRowDirect).

// The text of a value as QVariant gives it; a text value without the conversion machinery.
QString variantText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(value.constData());
    return value.toString();
}

QString formatText(const QVariant &value)
{
    // Shortest decimal form that reads back to the same number, never with an exponent.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return variantText(value);
}

// Each value as exactly its width of decimal digits, one after the other.
QString digitText(std::initializer_list<std::pair<int, int>> parts)
{
    QString text;
    text.reserve(8);
    for (const auto &[value, width] : parts)
        appendDigits(text, value, width);
    return text;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    if (date.year() < 1 || date.year() > 9999)
        return date.toString(QStringLiteral("yyyyMMdd"));

    return digitText({{date.year(), 4}, {date.month(), 2}, {date.day(), 2}});
}

QString formatDate(const QVariant &value)
{
    QDate date;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        date = value.toDate();
        break;
    default: {
        const QString text = variantText(value);
        if (text.isEmpty())
            return QString();
        date = text.size() == 10 ? isoDate(text) : QDate();
        if (!date.isValid())
            date = value.toDate();
    }
    }
    return formatDate(date);
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return QString();

    return digitText({{time.hour(), 2}, {time.minute(), 2}, {time.second(), 2}});
}

QString formatQslStatus(const QVariant &value)
{
    QString text = variantText(value);
    return text == QLatin1String("N") ? QString() : text;
}

QString formatAdi(int formatCode, const QVariant &value)
{
    switch (formatCode) {
    case AdiFormat::LOWER:
        return variantText(value).toLower();
    case AdiFormat::UPPER:
        return variantText(value).toUpper();
    case AdiFormat::DATE:
        return formatDate(value);
    case AdiFormat::TIME:
        return formatTime(value.toTime());
    case AdiFormat::QSLSTATUS:
        return formatQslStatus(value);
    default:
        return formatText(value);
    }
}

// The ADI date and time of a stored start or end time, as utcDateTime and the date and time
// formatters give them; straight from the digits for the forms the database holds in UTC.
void startEndTexts(const QVariant &value, QString &date, QString &time)
{
    QDate day;
    QTime clock;
    if (value.typeId() == QMetaType::QString
        && storedUtc(*static_cast<const QString *>(value.constData()), day, clock)) {
        date = formatDate(day);
        time = formatTime(clock);
        return;
    }
    const QDateTime utc = utcDateTime(value);
    date = formatDate(utc.date());
    time = formatTime(utc.time());
}

} // namespace

AdiFormat::AdiFormat(QTextStream &stream, bool textMode)
    : LogFormat(stream)
    , m_scanner(stream, headerFields)
{
    TUVO_TRACE_ENTRY;
    if (textMode && stream.device())
        stream.device()->setTextModeEnabled(false);
    stream.setEncoding(QStringConverter::Latin1);
}

AdiFormat::~AdiFormat() = default;

// ---------------------------------------------------------------------------------------------
// Reading

void AdiFormat::importStart()
{
    TUVO_TRACE_ENTRY;
    m_scanner.reset();
    m_contactsRead = 0;
    m_endReported = false;
}

bool AdiFormat::importNext(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    clearReadProblems();
    QMap<QString, QVariant> contact;
    if (!readContact(contact))
        return false;
    // A credit report lists awards, not contacts: no record of it may become one.
    if (m_contactsRead++ == 0 && isCreditReport(contact)) {
        addReadProblem(ERROR,
                       tr("This file is a LoTW DXCC credit report, not a log of contacts, and nothing of it was "
                          "imported. Its credits are added to the log by the credit import: Service, "
                          "Download LoTW DXCC Credits"),
                       true);
        return false;
    }
    QHash<QString, qint64> cutLengths = std::exchange(readCutLengths, {});
    const auto copiedCut = cutValueLengths.constFind(m_contactsRead);
    if (copiedCut != cutValueLengths.cend()) {
        for (auto it = copiedCut->cbegin(); it != copiedCut->cend(); ++it)
            cutLengths[it.key()] = std::max(cutLengths.value(it.key()), it.value());
    }
    limitValues(contact, cutLengths);
    dropNulCharacters(contact);
    mapContact2SQLRecord(contact, record);
    qCDebug(lcParams) << record;
    return true;
}

namespace {

static_assert(AdiFormat::FreeTextLength <= AdiTagScanner::MaxKeptValue,
              "the reader keeps at least what the longest field holds");

bool hasControlCharacter(QStringView text)
{
    // Blanks and line breaks around a value are a sloppy writer's, not a broken value.
    for (const QChar c : text.trimmed()) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// The text a contact's value holds: the value itself, or the value of an application field
// that the ADX reader gave with its type; null for anything else.
QString *valueText(QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return static_cast<QString *>(value.data());
    if (value.typeId() == QMetaType::QVariantMap) {
        auto *map = static_cast<QVariantMap *>(value.data());
        const auto text = map->find(QStringLiteral("value"));
        if (text != map->end() && text->typeId() == QMetaType::QString)
            return static_cast<QString *>(text->data());
    }
    return nullptr;
}

} // namespace

void AdiFormat::dropNulCharacters(QMap<QString, QVariant> &contact)
{
    for (auto it = contact.begin(); it != contact.end(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            continue;
        const auto *text = static_cast<const QString *>(it.value().constData());
        if (!text->contains(QChar(u'\0')) || fieldLimit(it.key()).key)
            continue;
        QString value = *text;
        value.remove(QChar(u'\0'));
        it.value() = value;
        ReadProblem problem;
        problem.text = tr("The field %1 holds NUL characters: they were left out, the text after them was kept")
                           .arg(it.key().toUpper());
        problem.kind = QStringLiteral("nul in a value");
        addReadProblem(problem);
    }
}

QString AdiFormat::lengthProblem(qint64 length, int maxLength)
{
    return tr("its value has %L1 characters, at most %2 are expected").arg(length).arg(maxLength);
}

QString AdiFormat::valueProblem(const QString &value, int maxLength)
{
    if (value.size() > maxLength)
        return lengthProblem(value.size(), maxLength);
    if (hasControlCharacter(value))
        return tr("its value holds control characters");
    return QString();
}

QString AdiFormat::cutWarning(const QString &adifName, qint64 length, int maxLength)
{
    return tr("The field %1 has %L2 characters, more than the %L3 it can hold; the rest of it was left out")
        .arg(adifName.toUpper())
        .arg(length)
        .arg(maxLength);
}

void AdiFormat::cutText(QString &text, int maxLength)
{
    qsizetype kept = std::min<qsizetype>(text.size(), maxLength);
    if (kept > 0 && kept < text.size() && text.at(kept - 1).isHighSurrogate())
        --kept;
    text.truncate(kept);
}

void AdiFormat::limitValues(QMap<QString, QVariant> &contact, const QHash<QString, qint64> &cutLengths)
{
    for (auto it = contact.begin(); it != contact.end(); ++it) {
        QString *text = valueText(it.value());
        if (!text)
            continue;
        const FieldLimit limit = fieldLimit(it.key());
        const auto cut = cutLengths.constFind(it.key());
        const qint64 length = cut == cutLengths.cend() ? text->size() : cut.value();
        QString reason;
        if (limit.key) {
            reason = length > limit.maxLength ? lengthProblem(length, limit.maxLength)
                                              : valueProblem(*text, limit.maxLength);
            if (reason.isEmpty())
                continue;
        } else if (length <= limit.maxLength) {
            continue;
        }
        ReadProblem problem;
        problem.field = it.key();
        problem.length = length;
        if (limit.key) {
            problem.severity = ERROR;
            problem.text = tr("The field %1 cannot be what it stands for: %2").arg(it.key().toUpper(), reason);
            problem.kind = QStringLiteral("short field ") + it.key();
            problem.rejectsRecord = true;
        } else {
            cutText(*text, limit.maxLength);
            problem.text = cutWarning(it.key(), length, limit.maxLength);
            problem.kind = QStringLiteral("value cut");
        }
        addReadProblem(problem);
    }
}

bool AdiFormat::readContact(QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;
    const bool complete = m_scanner.readContact(contact);
    readCutLengths = m_scanner.cutLengths();
    for (const AdiTagScanner::Problem &problem : m_scanner.takeProblems()) {
        ReadProblem read;
        read.text = problem.text;
        read.kind = QStringLiteral("adi reader %1").arg(int(problem.kind));
        read.repeats = problem.repeats;
        addReadProblem(read);
    }
    // Comments and notes between records are allowed: one line says how many there were.
    if (!complete && !m_endReported) {
        m_endReported = true;
        const qsizetype notes = std::min<qsizetype>(m_scanner.skippedNotes(), std::numeric_limits<int>::max());
        if (notes > 0) {
            addReadProblem(INFO,
                           tr("%n stretch(es) of text between fields (comments, notes between records) were skipped",
                              nullptr, int(notes)),
                           true);
        }
    }
    return complete;
}

// The first record of a LoTW DXCC credit report: the report's header names the entity whose
// credits it lists, or a record of LoTW carries a credit and no time.
bool AdiFormat::isCreditReport(const QMap<QString, QVariant> &contact) const
{
    if (headerFields.contains(QStringLiteral("app_lotw_dxccrecord_entity")))
        return true;
    const QString program = headerFields.value(QStringLiteral("programid")).toString().trimmed();
    return program.compare(QLatin1String("LoTW"), Qt::CaseInsensitive) == 0
           && contact.contains(QStringLiteral("credit_granted")) && !contact.contains(QStringLiteral("time_on"))
           && !contact.contains(QStringLiteral("time_off"));
}

void AdiFormat::readField(QString &name, QString &value)
{
    TUVO_TRACE_ENTRY;
    m_scanner.readField(name, value);
}

// ---------------------------------------------------------------------------------------------
// Import mapping

const QList<LogFormat::ImportedValue> *AdiFormat::importedValues() const
{
    return &m_mappedValues;
}

int AdiFormat::columnIndex(const QSqlRecord &record, int slot, const QString &column)
{
    if (m_columnIndex.size() <= slot)
        m_columnIndex.resize(slot + 1, -1);
    int index = m_columnIndex.at(slot);
    if (index < 0 || index >= record.count() || record.fieldName(index) != column) {
        index = record.indexOf(column);
        m_columnIndex[slot] = index;
    }
    return index;
}

void AdiFormat::mapContact2SQLRecord(QMap<QString, QVariant> &contact, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    m_mappedValues.clear();
    preprocessINTLFields(contact);
    if (defaults) {
        for (auto it = defaults->cbegin(); it != defaults->cend(); ++it) {
            if (textOf(contact, it.key()).isEmpty())
                contact.insert(it.key(), it.value());
        }
        preprocessINTLFields(contact);
    }

    contactFields2SQLRecord(contact, record);

    // Whatever no column took is kept as JSON, so that nothing of the file is lost.
    if (!contact.isEmpty()) {
        const QByteArray json = QJsonDocument::fromVariant(QVariant(contact)).toJson(QJsonDocument::Indented);
        const int slot = int(importFields().size()) + FieldsColumn;
        writeColumn(record, columnIndex(record, slot, ruleColumnName(FieldsColumn)), QString::fromUtf8(json),
                    &m_mappedValues);
    }
}

void AdiFormat::contactFields2SQLRecord(QMap<QString, QVariant> &contact, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const QList<ImportField> &fields = importFields();
    const QHash<QString, int> &fieldIndex = importFieldIndex();

    // One pass over the (few) fields present: each mapped one is converted, written and
    // taken out of the contact. The caller cleared the record, so absent fields need no write,
    // except the QSL statuses, whose absence means "N".
    QVarLengthArray<bool, 256> present(fields.size(), false);
    QString mode, submode, qsoDate, timeOn, qsoDateOff, timeOff;
    bool hasMode = false, hasSubmode = false;
    for (auto it = contact.begin(); it != contact.end();) {
        const QString &name = it.key();
        const auto found = fieldIndex.constFind(name);
        if (found != fieldIndex.cend()) {
            const int slot = found.value();
            const ImportField &field = fields.at(slot);
            present[slot] = true;
            writeColumn(record, columnIndex(record, slot, field.column),
                        convert(field.conversion, it.value().toString(), true), &m_mappedValues);
        } else if (name == QLatin1String("mode")) {
            mode = it.value().toString();
            hasMode = true;
        } else if (name == QLatin1String("submode")) {
            submode = it.value().toString();
            hasSubmode = true;
        } else if (name == QLatin1String("qso_date")) {
            qsoDate = it.value().toString();
        } else if (name == QLatin1String("time_on")) {
            timeOn = it.value().toString();
        } else if (name == QLatin1String("qso_date_off")) {
            qsoDateOff = it.value().toString();
        } else if (name == QLatin1String("time_off")) {
            timeOff = it.value().toString();
        } else {
            ++it;
            continue;
        }
        it = contact.erase(it);
    }
    for (int slot = 0; slot < fields.size(); ++slot) {
        const Conversion conversion = fields.at(slot).conversion;
        if (!present[slot] && (conversion == Conversion::QslRcvd || conversion == Conversion::QslSent))
            writeColumn(record, columnIndex(record, slot, fields.at(slot).column), convert(conversion, QString(), false),
                        &m_mappedValues);
    }

    const int ruleSlot = int(fields.size());
    const auto ruleIndex = [&](RuleColumn column) {
        return columnIndex(record, ruleSlot + column, ruleColumnName(column));
    };

    // Mode: a legacy mode name becomes the current mode with its submode.
    QVariant modeValue = hasMode ? QVariant(mode.toUpper()) : QVariant();
    QVariant submodeValue = hasSubmode ? QVariant(submode.toUpper()) : QVariant();
    const std::pair<QString, QString> legacy = Data::instance()->legacyMode(mode.toUpper());
    if (!legacy.first.isEmpty()) {
        modeValue = legacy.first;
        submodeValue = legacy.second;
    }
    if (!isNoValue(modeValue))
        writeColumn(record, ruleIndex(ModeColumn), modeValue, &m_mappedValues);
    if (!isNoValue(submodeValue))
        writeColumn(record, ruleIndex(SubmodeColumn), submodeValue, &m_mappedValues);

    // Start and end: a missing end date or time takes the start's, and the other way round
    // for the time; a date without any time is midnight.
    const QDate startDate = parseDate(qsoDate);
    QDate endDate = parseDate(qsoDateOff);
    if (!endDate.isValid())
        endDate = startDate;
    QTime startTime = parseTime(timeOn);
    QTime endTime = parseTime(timeOff);
    if (startTime.isValid() && !endTime.isValid())
        endTime = startTime;
    else if (endTime.isValid() && !startTime.isValid())
        startTime = endTime;
    const auto dateTime = [](const QDate &date, const QTime &time) {
        if (!date.isValid())
            return QDateTime();
        return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
    };
    const QDateTime start = dateTime(startDate, startTime);
    const QDateTime end = dateTime(endDate, endTime);
    if (start.isValid() && end.isValid() && end < start)
        qCDebug(lcRuntime) << "End time before start time!" << record;
    if (start.isValid())
        writeColumn(record, ruleIndex(StartTimeColumn), start, &m_mappedValues);
    if (end.isValid())
        writeColumn(record, ruleIndex(EndTimeColumn), end, &m_mappedValues);

    // The grid rule: only a grid read from the contact can need it (the record was cleared).
    const int gridSlot = fieldIndex.value(QStringLiteral("gridsquare"));
    if (present[gridSlot]) {
        const int extSlot = fieldIndex.value(QStringLiteral("gridsquare_ext"));
        const int gridIndex = columnIndex(record, gridSlot, fields.at(gridSlot).column);
        const int extIndex = columnIndex(record, extSlot, fields.at(extSlot).column);
        normalizeGrid(record, gridIndex, extIndex);
        for (const int index : {gridIndex, extIndex}) {
            if (index >= 0)
                m_mappedValues.append({index, record.value(index)});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

void AdiFormat::exportStart()
{
    TUVO_TRACE_ENTRY;

    stream << QLatin1Char(' ');
    writeField(QStringLiteral("ADIF_VER"), true, adifVersion);
    writeField(QStringLiteral("PROGRAMID"), true, programId);
    writeField(QStringLiteral("PROGRAMVERSION"), true, QStringLiteral(TUVO_VERSION));
    writeField(QStringLiteral("CREATED_TIMESTAMP"), true,
               QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd hhmmss")));
    stream << "<EOH>\n\n";
}

void AdiFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    // The fields gather in one text, written to the stream at once.
    m_recordBuffer.resize(0);
    m_bufferRecord = true;
    writeContactFields(record, extraFields);
    m_bufferRecord = false;
    m_recordBuffer.append(QLatin1String("<eor>\n\n"));
    stream << m_recordBuffer;
}

void AdiFormat::writeContactFields(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;

    const ExportRow *row = exportRow(record);
    if (!row) {
        QSqlRecord copy(record);
        const int ruleSlot = int(importFields().size());
        normalizeGrid(copy, columnIndex(copy, ruleSlot + GridColumn, ruleColumnName(GridColumn)),
                      columnIndex(copy, ruleSlot + GridExtColumn, ruleColumnName(GridExtColumn)));
        writeSQLRecord(copy, extraFields);
        return;
    }

    // The export run's row: its values, with the locator normalised, stand in for the record's.
    if (m_rowLayoutId != row->layoutId) {
        m_rowLayoutId = row->layoutId;
        m_rowGridIndex = int(row->names.indexOf(ruleColumnName(GridColumn)));
        m_rowGridExtIndex = int(row->names.indexOf(ruleColumnName(GridExtColumn)));
    }
    m_rowGrid = QVariant();
    m_rowGridExt = QVariant();
    if (m_rowGridIndex >= 0) {
        QString grid, ext;
        if (normalizedGrid(row->values.at(m_rowGridIndex).toString(), grid, ext)) {
            m_rowGrid = grid;
            if (!ext.isNull() && m_rowGridExtIndex >= 0)
                m_rowGridExt = ext;
        }
    }
    m_row = row;
    writeSQLRecord(record, extraFields);
    m_row = nullptr;
}

QVariant AdiFormat::columnValue(const QSqlRecord &record, int index) const
{
    if (const ExportRow *row = rowBeingWritten(record))
        return index >= 0 && index < row->values.size() ? rowValue(*row, index) : QVariant();
    return index >= 0 ? record.value(index) : QVariant();
}

void AdiFormat::writeSQLRecord(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;

    // The export run's row is read from its values: every read of a QSqlRecord allocates.
    const ExportRow *row = rowBeingWritten(record);
    const int count = row ? int(row->names.size()) : record.count();
    // The plain ADI format formats and writes the run's row itself: a virtual formatter and
    // writer per column cost a fifth of a whole export. Derived formats go through theirs.
    if (row && typeid(*this) == typeid(AdiFormat)) {
        writeRowDirect(*row, extraFields);
        return;
    }

    // The columns with rules of their own are noted on the way. What each column is, is kept
    // from the last record by position: a whole export has one column order, and comparing a
    // name costs less than looking it up. The run's rows share one layout, looked at once.
    int startIndex = -1, endIndex = -1, fieldsIndex = -1;
    const bool layoutKnown = row && m_writeLayoutId == row->layoutId;
    std::optional<QSqlField> field;  // read from the record only when there is no row
    for (int i = 0; i < count; ++i) {
        if (!row)
            field = record.field(i);
        if (i >= m_writeLayout.size())
            m_writeLayout.resize(i + 1);
        WriteColumn &column = m_writeLayout[i];
        if (!layoutKnown) {
            const QString name = row ? row->names.at(i) : field->name();
            if (column.name != name || column.name.isNull()) {
                const auto tableRow = exportFieldTable.constFind(name);
                column.name = name;
                column.row = tableRow == exportFieldTable.cend() ? nullptr : &tableRow.value();
                column.rule = -1;
                for (const RuleColumn rule : {StartTimeColumn, EndTimeColumn, FieldsColumn}) {
                    if (!column.row && name == ruleColumnName(rule))
                        column.rule = rule;
                }
            }
        }
        if (column.row) {
            if (column.row->exported) {
                const bool valid = row ? row->valid.at(i) : field->isValid();
                QVariant fieldValue;
                const QVariant &value = row ? rowValue(*row, i) : (fieldValue = field->value());
                // No value formats as an empty text in every format.
                writeField(column.row->adifName, valid,
                           value.isNull() ? QString() : formatValue(column.row->formatCode, value),
                           column.row->adifType);
            }
        } else if (column.rule == StartTimeColumn && startIndex < 0) {
            startIndex = i;
        } else if (column.rule == EndTimeColumn && endIndex < 0) {
            endIndex = i;
        } else if (column.rule == FieldsColumn && fieldsIndex < 0) {
            fieldsIndex = i;
        }
    }
    if (row) {
        m_writeLayout.resize(count);
        m_writeLayoutId = row->layoutId;
    } else {
        m_writeLayoutId = 0;
    }
    // Column names compare without regard to case, as QSqlRecord::value does.
    const auto valueOf = [this, &record, row](int index, const QString &name) {
        if (row)
            return columnValue(record, index);
        return index >= 0 ? record.value(index) : record.value(name);
    };

    writeStartEnd(valueOf(startIndex, ruleColumnName(StartTimeColumn)), QStringLiteral("qso_date"),
                  QStringLiteral("time_on"));
    writeStartEnd(valueOf(endIndex, ruleColumnName(EndTimeColumn)), QStringLiteral("qso_date_off"),
                  QStringLiteral("time_off"));

    writeKeptFields(valueOf(fieldsIndex, ruleColumnName(FieldsColumn)), extraFields);
}

// ADIF fields kept from an import (a text, or an object with "value" and "type"), then the
// extra fields.
void AdiFormat::writeKeptFields(const QVariant &keptJson, QMap<QString, QString> *extraFields)
{
    const QJsonObject kept = keptJson.isNull() ? QJsonObject() : QJsonDocument::fromJson(keptJson.toByteArray()).object();
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
        if (!isValidFieldName(it.key())) {
            qCDebug(lcRuntime) << "Skipping invalid ADIF field from fields JSON:" << it.key();
            continue;
        }
        if (it.value().isObject()) {
            const QJsonObject field = it.value().toObject();
            writeField(it.key(), true, field.value(QLatin1String("value")).toString(),
                       field.value(QLatin1String("type")).toString());
        } else {
            writeField(it.key(), true, it.value().toString());
        }
    }

    if (extraFields) {
        for (auto it = extraFields->cbegin(); it != extraFields->cend(); ++it)
            writeField(it.key(), true, it.value());
    }
}

bool AdiFormat::exportReadsRecordValues() const
{
    // The plain format reads the run's row only (writeContactFields); the record is printed
    // while parameters are traced.
    return typeid(*this) != typeid(AdiFormat) || lcParams().isDebugEnabled();
}

void AdiFormat::writeStartEnd(const QVariant &value, const QString &dateName, const QString &timeName)
{
    TUVO_TRACE_ENTRY;
    if (!value.isValid())
        return;
    const QVariant utc(utcDateTime(value));
    writeField(dateName, true, toDate(utc));
    writeField(timeName, true, toTime(utc));
}

void AdiFormat::writeField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    if (!exported)
        return;
    appendField(name, value, type);
}

void AdiFormat::appendField(const QString &name, QStringView value, const QString &type)
{
    if (value.isEmpty()) {
        // Most columns of a contact are empty: nothing to transliterate or write.
        qCDebug(lcRuntime) << "Accentless: " << value;
        return;
    }

    // Most values are printable ASCII without line breaks already: transliteration and the
    // line-break rules would give them back unchanged.
    bool plain = true;
    for (const QChar c : value) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            plain = false;
            break;
        }
    }
    QString converted;
    if (!plain) {
        converted = normalizeLineBreaks(Data::removeAccents(value.toString()), isMultilineField(name, type),
                                        QStringLiteral("\r\n"));
        value = converted;
    }
    qCDebug(lcRuntime) << "Accentless: " << value;
    if (value.isEmpty())
        return;

    // The field goes to the record being gathered (exportContact), or to the stream in one
    // write; the stream's number formatting costs more than the rest. It is laid out in place:
    // one resize, where an append per part costs more than the copying.
    QString &field = m_bufferRecord ? m_recordBuffer : m_fieldBuffer;
    if (!m_bufferRecord)
        field.resize(0);
    char16_t length[20];
    int lengthDigits = 0;
    for (qsizetype rest = value.size(); lengthDigits == 0 || rest > 0; rest /= 10)
        length[20 - ++lengthDigits] = char16_t(u'0' + rest % 10);
    const qsizetype start = field.size();
    field.resize(start + 1 + name.size() + 1 + lengthDigits + (type.isEmpty() ? 0 : 1 + type.size()) + 1
                 + value.size() + 1);
    char16_t *out = reinterpret_cast<char16_t *>(field.data()) + start;
    const auto put = [&out](QStringView part) {
        std::copy(part.utf16(), part.utf16() + part.size(), out);
        out += part.size();
    };
    *out++ = u'<';
    put(name);
    *out++ = u':';
    put(QStringView(length + 20 - lengthDigits, lengthDigits));
    if (!type.isEmpty()) {
        *out++ = u':';
        put(type);
    }
    *out++ = u'>';
    put(value);
    *out++ = u'\n';
    if (!m_bufferRecord)
        stream << field;
}

void AdiFormat::appendValue(const ExportFieldParams &params, const QVariant &value)
{
    // Texts and whole numbers, nearly every value, without a formatted copy.
    if (params.formatCode == TEXT) {
        switch (value.typeId()) {
        case QMetaType::QString:
            appendField(params.adifName, *static_cast<const QString *>(value.constData()), params.adifType);
            return;
        case QMetaType::LongLong: {
            // As QString::number writes it.
            qlonglong number = *static_cast<const qlonglong *>(value.constData());
            char16_t digits[24];
            int size = 0;
            const bool negative = number < 0;
            qulonglong magnitude = negative ? 0 - qulonglong(number) : qulonglong(number);
            do {
                digits[24 - ++size] = char16_t(u'0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude > 0);
            if (negative)
                digits[24 - ++size] = u'-';
            appendField(params.adifName, QStringView(digits + 24 - size, size), params.adifType);
            return;
        }
        default:
            break;
        }
    }
    appendField(params.adifName, formatAdi(params.formatCode, value), params.adifType);
}

void AdiFormat::writeRowDirect(const ExportRow &row, QMap<QString, QString> *extraFields)
{
    // The layout is looked at once a run: the exported columns whose fields are valid (an
    // invalid one writes nothing), and the first column of each rule.
    if (m_directLayoutId != row.layoutId) {
        m_directColumns.clear();
        m_directStart = m_directEnd = m_directFields = -1;
        for (int i = 0; i < row.names.size(); ++i) {
            const QString &name = row.names.at(i);
            const auto tableRow = exportFieldTable.constFind(name);
            if (tableRow != exportFieldTable.cend()) {
                if (tableRow->exported && row.valid.at(i))
                    m_directColumns.append({i, &tableRow.value()});
            } else if (name == ruleColumnName(StartTimeColumn)) {
                if (m_directStart < 0)
                    m_directStart = i;
            } else if (name == ruleColumnName(EndTimeColumn)) {
                if (m_directEnd < 0)
                    m_directEnd = i;
            } else if (name == ruleColumnName(FieldsColumn)) {
                if (m_directFields < 0)
                    m_directFields = i;
            }
        }
        m_directLayoutId = row.layoutId;
    }

    const bool *hasValue = row.hasValue.constData();
    for (const DirectColumn &column : std::as_const(m_directColumns)) {
        const int i = column.index;
        // The normalised locator stands in for the stored one (rowValue).
        if (i == m_rowGridIndex && m_rowGrid.isValid())
            appendValue(*column.params, m_rowGrid);
        else if (i == m_rowGridExtIndex && m_rowGridExt.isValid())
            appendValue(*column.params, m_rowGridExt);
        else if (hasValue[i])
            appendValue(*column.params, row.values.at(i));
    }

    QString date, time;
    for (const auto &[index, dateName, timeName] :
         {std::tuple(m_directStart, QStringLiteral("qso_date"), QStringLiteral("time_on")),
          std::tuple(m_directEnd, QStringLiteral("qso_date_off"), QStringLiteral("time_off"))}) {
        if (index < 0)
            continue;
        startEndTexts(rowValue(row, index), date, time);
        appendField(dateName, date, QString());
        appendField(timeName, time, QString());
    }

    writeKeptFields(m_directFields >= 0 ? rowValue(row, m_directFields) : QVariant(), extraFields);
}

QString AdiFormat::formatValue(int formatCode, const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    switch (formatCode) {
    case LOWER:
        return toLower(value);
    case UPPER:
        return toUpper(value);
    case DATE:
        return toDate(value);
    case TIME:
        return toTime(value);
    case QSLSTATUS:
        return toQSLStatus(value);
    default:
        return toString(value);
    }
}

QString AdiFormat::toString(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatText(value);
}

QString AdiFormat::toLower(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatAdi(LOWER, value);
}

QString AdiFormat::toUpper(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatAdi(UPPER, value);
}

QString AdiFormat::toDate(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatDate(value);
}

QString AdiFormat::toTime(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatTime(value.toTime());
}

QString AdiFormat::toQSLStatus(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    return formatQslStatus(value);
}

// ---------------------------------------------------------------------------------------------
// Field classification

bool AdiFormat::isValidFieldName(const QString &name)
{
    TUVO_TRACE_ENTRY;
    const auto isAsciiLetter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };

    if (name.isEmpty() || !isAsciiLetter(name.at(0)))
        return false;
    if (name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_'))
            return false;
    }
    if (!name.startsWith(QLatin1String("APP_"), Qt::CaseInsensitive))
        return true;
    // APP_, a program part, "_" and a field part, neither part empty.
    const qsizetype separator = name.indexOf(QLatin1Char('_'), 4);
    return separator > 4 && separator < name.size() - 1;
}

bool AdiFormat::isMultilineFieldName(const QString &name)
{
    TUVO_TRACE_ENTRY;
    static const QSet<QString> multilineNames = {
        QStringLiteral("address"), QStringLiteral("address_intl"), QStringLiteral("notes"),
        QStringLiteral("notes_intl"), QStringLiteral("qslmsg"), QStringLiteral("qslmsg_intl"),
        QStringLiteral("qslmsg_rcvd"), QStringLiteral("rig"), QStringLiteral("rig_intl")};

    if (name.startsWith(QLatin1String("app_"), Qt::CaseInsensitive))
        return true;
    // Names are lower case nearly always: fold only a name that has capitals.
    const bool capitals = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isUpper(); });
    return multilineNames.contains(capitals ? name.toLower() : name);
}

bool AdiFormat::isMultilineField(const QString &name, const QString &type)
{
    TUVO_TRACE_ENTRY;
    if (type.isEmpty())
        return isMultilineFieldName(name);
    return type.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
}

QString AdiFormat::normalizeLineBreaks(const QString &text, bool multiline, const QString &lineBreak)
{
    TUVO_TRACE_ENTRY;
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (multiline)
        result.replace(QLatin1Char('\n'), lineBreak);
    else
        result.remove(QLatin1Char('\n'));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Value parsers

QDate AdiFormat::parseDate(const QString &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << date;
    // yyyyMMdd
    if (date.size() != 8)
        return QDate();
    const int year = digits(date, 0, 4);
    const int month = digits(date, 4, 2);
    const int day = digits(date, 6, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QDate();
    return QDate(year, month, day);
}

QTime AdiFormat::parseTime(const QString &time)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << time;
    // hhmm or hhmmss
    if (time.size() != 4 && time.size() != 6)
        return QTime();
    const int hour = digits(time, 0, 2);
    const int minute = digits(time, 2, 2);
    const int second = time.size() == 6 ? digits(time, 4, 2) : 0;
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return QTime();
    return QTime(hour, minute, second);
}

namespace {

// The first letter of the upper-cased text when it is one of the accepted codes, else the
// fallback. An empty text gives the fallback as well.
QString statusLetter(const QString &value, QLatin1String accepted, const QString &fallback)
{
    if (value.isEmpty())
        return fallback;
    const QChar first = value.at(0).toUpper();
    return QLatin1String(accepted).contains(first) ? QString(first) : fallback;
}

} // namespace

QString AdiFormat::parseQslRcvd(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    // "V" (verified) counts as received.
    const QString letter = statusLetter(value, QLatin1String("YVRIN"), QStringLiteral("N"));
    return letter == QLatin1String("V") ? QStringLiteral("Y") : letter;
}

QString AdiFormat::parseQslSent(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    return statusLetter(value, QLatin1String("YRQIN"), QStringLiteral("N"));
}

QString AdiFormat::parseUploadStatus(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    return statusLetter(value, QLatin1String("YNM"), QString());
}

QString AdiFormat::parseDownloadStatus(const QString &value)
{
    TUVO_TRACE_ENTRY;
    return statusLetter(value, QLatin1String("YNI"), QString());
}

QString AdiFormat::parseEqslAg(const QString &value)
{
    TUVO_TRACE_ENTRY;
    return statusLetter(value, QLatin1String("YNU"), QString());
}

QString AdiFormat::parseMorseKeyType(const QString &value)
{
    TUVO_TRACE_ENTRY;
    static const QSet<QString> types = {
        QStringLiteral("SK"), QStringLiteral("SS"), QStringLiteral("BUG"), QStringLiteral("FAB"),
        QStringLiteral("SP"), QStringLiteral("DP"), QStringLiteral("CPU")};
    const QString upper = value.toUpper();
    return types.contains(upper) ? upper : QString();
}

// ---------------------------------------------------------------------------------------------
// Field normalisation

void AdiFormat::normalizeGridFields(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    normalizeGrid(record, record.indexOf(QStringLiteral("gridsquare")), record.indexOf(QStringLiteral("gridsquare_ext")));
}

void AdiFormat::preprocessINTLField(const QString &field, const QString &intlField,
                                    QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;
    const QString plain = textOf(contact, field);
    const QString intl = textOf(contact, intlField);
    if (!plain.isEmpty() && intl.isEmpty())
        contact.insert(intlField, plain);
    else if (plain.isEmpty() && !intl.isEmpty())
        contact.insert(field, Data::removeAccents(intl));
}

void AdiFormat::preprocessINTLField(const QString &field, const QString &intlField, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    const int plainIndex = record.indexOf(field);
    const int intlIndex = record.indexOf(intlField);
    const QString plain = plainIndex < 0 ? QString() : record.value(plainIndex).toString();
    const QString intl = intlIndex < 0 ? QString() : record.value(intlIndex).toString();
    if (!plain.isEmpty() && intl.isEmpty()) {
        if (intlIndex >= 0)
            record.setValue(intlIndex, plain);
    } else if (plain.isEmpty() && !intl.isEmpty()) {
        if (plainIndex >= 0)
            record.setValue(plainIndex, Data::removeAccents(intl));
    }
}

void AdiFormat::preprocessINTLFields(QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;
    // preprocessINTLField for every pair, in key order, with one look at each of the contact's
    // (few) fields instead of two searches of the contact for each pair: this runs for every
    // record of an import.
    struct Pair
    {
        QString field;
        QString intlField;
    };
    static const QList<Pair> pairs = [] {
        QList<Pair> list;
        for (auto it = INTLFields.cbegin(); it != INTLFields.cend(); ++it)
            list.append({it.key(), it.value()});
        return list;
    }();
    // Field name -> 2 * pair position, plus 1 for the "_intl" twin.
    static const QHash<QString, int> members = [] {
        QHash<QString, int> hash;
        for (int i = 0; i < pairs.size(); ++i) {
            hash.insert(pairs.at(i).field, 2 * i);
            hash.insert(pairs.at(i).intlField, 2 * i + 1);
        }
        return hash;
    }();

    QVarLengthArray<QString, 64> texts(2 * pairs.size());
    bool any = false;
    for (auto it = contact.cbegin(); it != contact.cend(); ++it) {
        const auto member = members.constFind(it.key());
        if (member != members.cend()) {
            texts[member.value()] = it.value().toString();
            any = true;
        }
    }
    if (!any)
        return;
    for (int i = 0; i < pairs.size(); ++i) {
        const QString &plain = texts.at(2 * i);
        const QString &intl = texts.at(2 * i + 1);
        if (!plain.isEmpty() && intl.isEmpty())
            contact.insert(pairs.at(i).intlField, plain);
        else if (plain.isEmpty() && !intl.isEmpty())
            contact.insert(pairs.at(i).field, Data::removeAccents(intl));
    }
}

void AdiFormat::preprocessINTLFields(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    for (auto it = INTLFields.cbegin(); it != INTLFields.cend(); ++it)
        preprocessINTLField(it.key(), it.value(), record);
}

// ---------------------------------------------------------------------------------------------
// DXCC credit report

bool AdiFormat::importNextDXCCCredit(DXCCCreditRecord &record)
{
    TUVO_TRACE_ENTRY;

    clearReadProblems();
    QMap<QString, QVariant> fields;
    if (!readContact(fields))
        return false;
    limitValues(fields, std::exchange(readCutLengths, {}));

    const auto text = [&fields](const char *name) {
        return fields.value(QLatin1String(name)).toString().trimmed();
    };
    record.call = text("call").toUpper();
    record.band = text("band").toLower();
    record.dxcc = text("dxcc");
    record.mode = text("mode").toUpper();
    record.propMode = text("prop_mode").toUpper();
    record.modeGroup = text("app_lotw_modegroup").toUpper();
    if (record.modeGroup.isEmpty())
        record.modeGroup = text("app_lotw_mode").toUpper();
    record.creditGranted = text("credit_granted").toUpper();
    record.awardEntity = headerFields.value(QStringLiteral("app_lotw_dxccrecord_entity")).toString().trimmed();
    record.qsoDate = parseDate(fields.value(QStringLiteral("qso_date")).toString());
    return true;
}

#include "moc_adiformat.cpp"
