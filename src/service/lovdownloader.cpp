/*
 * Keeps the program's reference lists in the database, refreshing each from its configured address
 * when its cached file is missing or older than its validity, and reloading the file when only the
 * table is empty. update chooses the path; a download comes back through processReply, which
 * stages the file with QSaveFile, imports it and only then commits the file and stores the date.
 * Each parser empties and refills its tables in one transaction, which endImport commits only for
 * a list that is neither empty nor implausible. importData sets rowsBefore, entitiesBefore and
 * importedType for endImport; abortRequested, set by abortRequest or a failing statement, stops an
 * import.
 */
#include "service/lovdownloader.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>

#include "core/credentialstore.h"
#include "core/csvreader.h"
#include "core/debuglog.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "service/clublog/clublogbase.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.lovdownloader")

namespace {

// gzip data starts with these two bytes; what lacks them is taken as it came.
bool isGzip(const QByteArray &data)
{
    // Fewer than two bytes, an empty body included, never count as gzip, so such data goes on
    // unchanged.
    return data.size() >= 2 && quint8(data.at(0)) == 0x1f && quint8(data.at(1)) == 0x8b;
}

// For optional columns: empty text binds a null of string type, so the column holds NULL; any
// other text binds as it is. nonNull does the opposite for columns that must hold text.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A bound QString that is null becomes SQL NULL; values read from a list are text.
QString nonNull(const QString &text)
{
    static const QString empty = QStringLiteral("");
    // A QHash lookup of a missing name gives a null QString; it is bound as empty text here
    // instead.
    return text.isNull() ? empty : text;
}

// The lists read line by line; a complete one ends with a line end.
bool isLineList(LOVDownloader::SourceType type)
{
    // So the line-end and line-count checks of importData apply to every CSV list, compressed ones
    // included, but not to the IOTA JSON or the Club Log XML.
    return type != LOVDownloader::IOTALIST && type != LOVDownloader::CLUBLOGCTY;
}

// A country list adds or retires an entity at a time; one cut short loses dozens.
constexpr qsizetype mostLostEntities = 2;

} // namespace

// Describes a plain separated list for parseLineList: each line must split into fieldCount fields,
// field i going to the column at index i of columns; the four texts are the log lines for a failed
// delete, a refused row, a rollback and a finish.
struct LOVDownloader::LineListLayout
{
    QChar separator;
    int fieldCount;
    QStringList columns;
    QString deleteWarning;
    QString insertWarning;
    QString failedMessage;
    QString finishedMessage;
};

// Both expressions serve parseCTY: ctySeparatorRegEx splits a prefix field at blanks and
// semicolons, ctyPrefixRegEx reads one prefix with its optional exact mark and zones.
LOVDownloader::LOVDownloader(QObject *parent)
    : QObject(parent)
    , ctySeparatorRegEx(QStringLiteral("[\\s;]"))
    , ctyPrefixRegEx(QStringLiteral("(=?)([A-Z0-9/]+)(?:\\((\\d+)\\))?(?:\\[(\\d+)\\])?$"))
{
    TUVO_TRACE_ENTRY;

    // Registration lets SourceDefinition travel in a QVariant and through queued signal
    // connections.
    qRegisterMetaType<LOVDownloader::SourceDefinition>();

    // One row per list: the settings key of its address, the cached file in the data directory,
    // the settings key of its last update date, how many days a download stays valid, and the
    // table it fills.
    struct Entry
    {
        SourceType type;
        const char *urlKey;   // null: the Club Log address, built when it is fetched
        const char *fileName;
        const char *lastUpdateKey;
        int validityDays;
        const char *tableName;
    };
    static const Entry entries[] = {
        {CTY, "LOV/cty_url", "cty.csv", "LOV/last_cty_update", 7, "dxcc_entities_oskv"},
        {SATLIST, "LOV/sat_url", "satslist.csv", "LOV/last_sat_update", 10, "sat_info"},
        {SOTASUMMITS, "LOV/sotasummits_url", "summitslist.csv.gz", "LOV/last_sotasummits_update", 30, "sota_summits"},
        {WWFFDIRECTORY, "LOV/wwffdirectory_url", "wwff_directory.csv.gz", "LOV/last_wwffdirectory_update", 21,
         "wwff_directory"},
        {IOTALIST, "LOV/iota_url", "groups.json", "LOV/last_iota_update", 30, "iota"},
        {POTADIRECTORY, "LOV/pota_url", "all_parks_ext.csv.gz", "LOV/last_pota_update", 30, "pota_directory"},
        {MEMBERSHIPCONTENTLIST, "LOV/membershipcontent_url", "content.csv", "LOV/last_membershipcontent_update", 7,
         "membership_directory"},
        {CLUBLOGCTY, nullptr, "clublog_cty.xml", "LOV/last_clublogcty_update", 7, "dxcc_entities_clublog"},
    };
    for (const Entry &entry : entries) {
        // A null key leaves the address empty; update builds the Club Log address, key included,
        // in its own copy only when a download is due, so the key is never stored in
        // sourceMapping.
        const QString url = entry.urlKey ? LogParam::getLOVSourceUrl(QString::fromLatin1(entry.urlKey)) : QString();
        sourceMapping.insert(entry.type,
                             SourceDefinition{entry.type, url, QString::fromLatin1(entry.fileName),
                                              QString::fromLatin1(entry.lastUpdateKey),
                                              QString::fromLatin1(entry.tableName), entry.validityDays});
    }

    nam = new ServiceNetworkManager(this);
    // Every reply of this manager, a superseded or aborted one included, comes back through
    // processReply.
    connect(nam, &QNetworkAccessManager::finished, this, &LOVDownloader::processReply);
}

LOVDownloader::~LOVDownloader()
{
    TUVO_TRACE_ENTRY;
}

LOVDownloader::SourceDefinition LOVDownloader::source(SourceType type) const
{
    // An unknown type gives a default-constructed definition.
    return sourceMapping.value(type);
}

bool LOVDownloader::isPlausibleRowCount(qlonglong rows, qlonglong rowsInUse)
{
    // Worked with 5000 rows in use: the lower bound is 5000 * 3 / 4 - 10 = 3740 and the upper is
    // mostPlausibleRows(5000) = 10000. With 10 in use the lower bound is 7 - 10 = -3, so any
    // smaller count passes.
    return rows >= rowsInUse * 3 / 4 - 10 && rows <= mostPlausibleRows(rowsInUse);
}

qlonglong LOVDownloader::mostPlausibleRows(qlonglong rowsInUse)
{
    // Worked: 500 rows in use allow max(1000, 1500) = 1500; 5000 allow max(10000, 6000) = 10000.
    // Small lists get room to grow by 1000, large ones to double.
    return qMax(rowsInUse * 2, rowsInUse + 1000);
}

QString LOVDownloader::maskedUrl(const QString &url)
{
    // TolerantMode accepts addresses with common mistakes. Without a query the address is returned
    // as parsed; otherwise the query is replaced by what Data::safeQueryString makes of it, for
    // the log lines that show an address.
    QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.hasQuery())
        return parsed.toString();
    const QString query = Data::safeQueryString(QUrlQuery(parsed));
    parsed.setQuery(QString());
    return parsed.toString() + QLatin1Char('?') + query;
}

// Resets the abort flag, the forced mark read by endImport and the last refusal reason, then ends
// one of three ways: noUpdate at once, a download answered in processReply, or a reload of the
// cached file.
void LOVDownloader::update(const SourceType &type, bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type << force;

    abortRequested = false;
    forced = force;
    refusalText.clear();
    SourceDefinition sourceDef = sourceMapping.value(type);
    const QDir dir = LogDatabase::dataDir();
    const QDate lastUpdate = LogParam::getLOVLastUpdate(sourceDef.lastUpdateKey);
    // Fresh means not forced, a cached file present and a valid date younger than validityDays.
    // Worked: CTY downloaded 6 days ago is fresh (6 < 7); at 7 days it is downloaded again. A
    // definition without a file name is never fresh.
    const bool fresh = !force
                       && !sourceDef.fileName.isEmpty()
                       && QFile::exists(dir.filePath(sourceDef.fileName))
                       && lastUpdate.isValid()
                       && lastUpdate.daysTo(QDate::currentDate()) < sourceDef.validityDays;

    if (!fresh) {
        // The Club Log address carries the application key, a secret read only when there is an
        // address to fetch. The refresh runs unasked: a failing store is logged, not shown.
        const bool clubLog = sourceDef.type == CLUBLOGCTY
                             && !LogParam::getLOVSourceUrl(QStringLiteral("LOV/clublogcty_url")).isEmpty();
        const QString clubLogKey = clubLog ? ClubLogBase::getApiKey(CredentialStore::FailureReport::LogOnly) : QString();
        if (clubLog)
            sourceDef.url = clubLogAddress(clubLogKey);
        // An empty address ends with noUpdate, not finished: nothing was tried and the tables stay
        // as they are.
        if (sourceDef.url.isEmpty()) {
            // The Club Log address needs the application key: say which setting is missing.
            if (clubLog && clubLogKey.isEmpty())
                qCWarning(lcRuntime) << "Clublog CTY.XML not downloaded: the Club Log application key is not set";
            else
                qCInfo(lcRuntime) << "No address configured for" << sourceDef.fileName << "- skipped";
            emit noUpdate();
            return;
        }
        qCDebug(lcRuntime) << sourceDef.fileName << " is too old or not exist - downloading";
        download(sourceDef);
        return;
    }

    // A fresh file whose table holds rows needs nothing. A table that cannot be queried counts as
    // empty and is reloaded from the file.
    if (isTableFilled(sourceDef.tableName)) {
        qCDebug(lcRuntime) << "Not needed to update " << sourceDef.fileName;
        emit noUpdate();
        return;
    }

    qCDebug(lcRuntime) << "using cached " << sourceDef.fileName << dir.path();
    // Deferred through the event loop so finished is emitted after update has returned, as on the
    // download path; sourceDef is captured by value because the local ends with this call.
    QTimer::singleShot(0, this, [this, sourceDef]() { loadData(sourceDef); });
}

QString LOVDownloader::clubLogAddress(const QString &key)
{
    // The key goes as the "api" query item; without a key there is no address.
    const QString base = LogParam::getLOVSourceUrl(QStringLiteral("LOV/clublogcty_url"));
    // An empty key or base gives an empty address, which update treats as nothing to fetch.
    if (key.isEmpty() || base.isEmpty())
        return QString();
    QUrl url(base, QUrl::TolerantMode);
    QUrlQuery query(url);
    // A configured address that already holds an api item has it removed first, so the key is sent
    // once.
    query.removeAllQueryItems(QStringLiteral("api"));
    query.addQueryItem(QStringLiteral("api"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void LOVDownloader::download(const SourceDefinition &sourceDef)
{
    // Starts the GET and returns at once; the outcome arrives in processReply.
    TUVO_TRACE_ENTRY;

    // A server that stops sending, trickles or sends without end must not hold the start-up
    // dialog open for ever, nor fill the memory: the request carries the limits of a list.
    QNetworkRequest request = OnlineService::request(QUrl(sourceDef.url, QUrl::TolerantMode), sourceDef.fileName,
                                                     OnlineService::AnswerKind::ReferenceList);
    // The program name and version identify the client to the list servers.
    request.setRawHeader("User-Agent", QStringLiteral("Tuvo/%1").arg(QStringLiteral(TUVO_VERSION)).toUtf8());

    // The older reply is only forgotten, not aborted: it still reaches processReply, which finds
    // its list through the reply's own sourceType property.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    currentReply = nam->get(request);
    // Kept on the reply because processReply receives only the reply; the number converts back to
    // SourceType there.
    currentReply->setProperty("sourceType", int(sourceDef.type));
    qCDebug(lcRuntime) << "Downloading " << sourceDef.fileName << "from " << maskedUrl(sourceDef.url);
}

// Every exit emits finished exactly once for this reply, through finishList on failure or directly
// on success.
void LOVDownloader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the reply in flight is forgotten; a superseded one leaves currentReply alone.
    if (currentReply == reply)
        currentReply = nullptr;
    // deleteLater waits for the event loop, so the reply stays readable for the rest of this
    // method.
    reply->deleteLater();

    QByteArray body = reply->readAll();
    const uint type = reply->property("sourceType").toUInt();
    qCDebug(lcRuntime) << "Received Source type " << type;
    const SourceDefinition sourceDef = sourceMapping.value(SourceType(type));

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status outside 200 to 299 fails too. An aborted reply also arrives here with an error, and
    // for CTY finishList then falls back to the shipped snapshot if the table is empty.
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        // The error code only: the error text of a reply names the address, key included.
        qCDebug(lcRuntime) << "HTTP Status Code" << status << reply->error();
        qCDebug(lcRuntime) << "Failed to download " << sourceDef.fileName;
        // An answer stopped past the size or time a list may take says so; its text names the
        // list's file, never the address.
        const OnlineService::ReplyStatus replyStatus = OnlineService::replyStatus(reply);
        // Only an answer cut by the size or time limits gets a warning; other failures stay at
        // debug level.
        if (replyStatus.limitExceeded)
            qCWarning(lcRuntime).noquote() << replyStatus.error << "- the previous list is kept";
        finishList(sourceDef, false);
        return;
    }

    qCDebug(lcRuntime) << "HTTP Status Code" << status
                       << maskedUrl(reply->header(QNetworkRequest::LocationHeader).toUrl().toString());

    // Only the Club Log list is inflated here, and only when gzip-marked: its cached name ends in
    // .xml, so its cached file holds plain XML. The .gz lists are saved as received and inflated
    // by importData on every load.
    if (sourceDef.type == CLUBLOGCTY && isGzip(body)) {
        // A body cut off in transfer must not pass for a shorter list: no partial inflation.
        const QByteArray inflated = FileCompressor::gunzip(body);
        if (inflated.isEmpty()) {
            qCWarning(lcRuntime) << "Cannot inflate" << sourceDef.fileName << "- incomplete or corrupt data";
            refusalText = tr("The new list was refused: it is incomplete or corrupt.");
            finishList(sourceDef, false);
            return;
        }
        body = inflated;
    }

    // The new file replaces the cached one only once its content has imported, so that a bad
    // download leaves the file, its date and the tables as they were.
    QSaveFile file(LogDatabase::dataDir().filePath(sourceDef.fileName));
    // Unbuffered: a write that stops short (a full disk) then shows in its count, where a
    // buffered one would be committed short without an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(body) != body.size()) {
        // Nothing was imported yet; a QSaveFile destroyed without commit discards its temporary
        // copy, leaving the cached file as it was.
        qCWarning(lcRuntime) << "Cannot write" << file.fileName() << file.errorString();
        finishList(sourceDef, false);
        return;
    }

    // The import reads the bytes in memory, not the staged file; true turns on the line-end check
    // and the row and entity bounds.
    if (!importData(sourceDef, body, true)) {
        file.cancelWriting();
        finishList(sourceDef, false);
        return;
    }

    // The file is replaced only after the tables took the list; when the commit fails, the old
    // file and date remain, so the next start downloads again.
    if (!file.commit()) {
        qCWarning(lcRuntime) << "Cannot write" << file.fileName() << file.errorString();
        finishList(sourceDef, false);
        return;
    }

    // The date records the download; without it the next start downloads again.
    if (!LogParam::setLOVLastUpdate(sourceDef.lastUpdateKey, QDateTime::currentDateTimeUtc().date()))
        qCWarning(lcRuntime) << "Cannot store" << sourceDef.lastUpdateKey;

    // Success bypasses finishList, whose snapshot fallback serves failures only.
    emit finished(true);
}

// Reloads a fresh cached file into an empty table; it was held to the bounds when it arrived, so
// importData gets downloaded=false.
void LOVDownloader::loadData(const LOVDownloader::SourceDefinition &sourceDef)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourceDef.type << sourceDef.fileName;

    // Cleared so a refusal from an earlier run is not reported for this one.
    refusalText.clear();
    QFile file(LogDatabase::dataDir().filePath(sourceDef.fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Cannot open" << file.fileName();
        finishList(sourceDef, false);
        return;
    }
    const QByteArray data = file.readAll();
    file.close();

    finishList(sourceDef, importData(sourceDef, data, false));
}

// For CTY only, a failure that leaves the country table empty loads the shipped snapshot; finished
// still reports the failure of the list itself.
void LOVDownloader::finishList(const SourceDefinition &sourceDef, bool result)
{
    if (!result && sourceDef.type == CTY && !isTableFilled(sourceDef.tableName))
        loadCountryFileSnapshot(sourceDef);
    emit finished(result);
}

// Without the country tables no callsign finds its country, and no station profile can be made.
// The copy shipped with the program fills them; neither the cached file nor the date changes, so
// the next start downloads again and the list downloaded then replaces this one.
void LOVDownloader::loadCountryFileSnapshot(const SourceDefinition &sourceDef)
{
    TUVO_TRACE_ENTRY;

    // A resource built into the program, imported with the CTY definition, so it fills the same
    // tables through parseCTY.
    QFile file(QStringLiteral(":/res/data/cty.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRuntime) << "Cannot open the shipped country file";
        return;
    }
    // A cancelled download ends here too: the snapshot is loaded all the same.
    abortRequested = false;
    // downloaded=false: no line-end, line-count, row or entity bounds; only endImport's refusal of
    // a list without rows applies.
    if (importData(sourceDef, file.readAll(), false))
        qCInfo(lcRuntime) << "The country tables were filled from the country file shipped with the program";
}

// Used for downloads (downloaded=true) and for cached or shipped files (false); returns the
// parser's result. It sets rowsBefore, importedType and entitiesBefore, which the parser's
// endImport reads.
bool LOVDownloader::importData(const SourceDefinition &sourceDef, const QByteArray &rawData, bool downloaded)
{
    TUVO_TRACE_ENTRY;

    // A name ending in .gz whose bytes carry the gzip mark is inflated below; a file without the
    // mark is taken as plain text even under a .gz name.
    QByteArray data = rawData;
    // Some providers publish these lists uncompressed; only gzip data is inflated.
    if (sourceDef.fileName.endsWith(QStringLiteral(".gz"), Qt::CaseInsensitive) && isGzip(rawData)) {
        data = FileCompressor::gunzip(rawData);
        if (data.isEmpty()) {
            qCWarning(lcRuntime) << "Cannot inflate" << sourceDef.fileName << "- incomplete or corrupt data";
            refusalText = tr("The new list was refused: it is incomplete or corrupt.");
            return false;
        }
    }

    // A download that looks cut short or is not the list at all leaves the list in use; no date
    // is stored then, so the next start tries again. A forced update is held to the same bounds
    // on its rows (it is asked for to fetch the list whatever its age, not to take a broken one),
    // but takes a country list that lacks entities in use. A cached file was taken whole when it
    // was downloaded.
    rowsBefore = downloaded ? countRows(sourceDef.tableName) : -1;
    // countRows and currentEntities run before the parser deletes anything, so they describe the
    // list in use. A cached load sets rowsBefore to -1 and no entities, which turns the bounds
    // off.
    importedType = sourceDef.type;
    entitiesBefore = downloaded ? currentEntities(sourceDef.type) : QSet<int>();
    // Only downloaded line lists are checked. Empty data passes here; the parser then finds no
    // rows and endImport refuses it.
    if (downloaded && isLineList(sourceDef.type) && !data.isEmpty() && !data.endsWith('\n')) {
        qCWarning(lcRuntime) << sourceDef.fileName << "does not end with a line end - cut short; the previous list is kept";
        refusalText = tr("The new list was refused: it was cut short (it does not end with a line end).");
        return false;
    }
    // rowsBefore > 0 skips the check for cached loads (-1) and for an empty or unreadable table
    // (0). Worked: 100 rows in use allow max(200, 1100) + 2 = 1102 line ends; 1103 are refused.
    if (isLineList(sourceDef.type) && rowsBefore > 0) {
        // Every row takes a line: far more lines than rows could be are refused before reading.
        constexpr qlonglong headerLines = 2;
        const qlonglong lines = data.count('\n');
        if (lines > mostPlausibleRows(rowsBefore) + headerLines) {
            qCWarning(lcRuntime) << sourceDef.fileName << "has" << lines << "lines against" << rowsBefore
                                 << "rows in use - the previous list is kept";
            refusalText = tr("The new list was refused: it has %1 lines against %2 rows in use. The list in use "
                             "is kept.")
                              .arg(lines)
                              .arg(rowsBefore);
            return false;
        }
    }

    // The total against which progress positions are reported; it is the size after inflation.
    emit processingSize(data.size());
    // Qt 6 decodes a QTextStream as UTF-8 by default, so the parsers read text.
    QTextStream stream(data, QIODevice::ReadOnly);
    return parseData(sourceDef, stream);
}

bool LOVDownloader::parseData(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Parsing file " << sourceDef.fileName;
    // Each parser owns its transaction: it begins it, empties the tables and ends it through
    // endImport or a rollback.
    switch (sourceDef.type) {
    case CTY:
        return parseCTY(sourceDef, data);
    case SATLIST:
        return parseSATLIST(sourceDef, data);
    case SOTASUMMITS:
        return parseSOTASummits(sourceDef, data);
    case WWFFDIRECTORY:
        return parseWWFFDirectory(sourceDef, data);
    case IOTALIST:
        return parseIOTA(sourceDef, data);
    case POTADIRECTORY:
        return parsePOTA(sourceDef, data);
    case MEMBERSHIPCONTENTLIST:
        return parseMembershipContent(sourceDef, data);
    case CLUBLOGCTY:
        return parseClubLogCTY(sourceDef, data);
    // UNDEF has no list; it falls to the warning and fails.
    case UNDEF:
        break;
    }
    qWarning() << "Unssorted type to download" << sourceDef.type << sourceDef.fileName;
    return false;
}

void LOVDownloader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    // Read between rows by parseCTY, parseLineList and parseCSVGeneric, and by parseIOTA when it
    // ends; parseClubLogCTY does not read it. reportProgress handles events, which is how Cancel
    // sets it while an import runs.
    abortRequested = true;
    if (currentReply) {
        // Cleared before abort(), which finishes the reply so that processReply runs for it and
        // fails the list.
        QNetworkReply *reply = currentReply;
        currentReply = nullptr;
        reply->abort();
    }
}

bool LOVDownloader::deleteTable(const QString &table)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << table;

    QSqlQuery query;
    // The table name is put into the statement text as given; the callers pass names from the
    // source table or fixed ones.
    if (!query.exec(QStringLiteral("delete from %1").arg(table))) {
        qWarning() << "Cannot delete " << table << query.lastError().text();
        return false;
    }
    return true;
}

// 0 on any failure, which makes importData and endImport skip the row bounds as for an empty
// table.
qlonglong LOVDownloader::countRows(const QString &table)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << table;

    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// The entity numbers a country list holds now (inside an import's transaction: the new list's);
// none for the other lists, or when they cannot be read. The Club Log list keeps retired entities,
// marked deleted: only the current ones count.
QSet<int> LOVDownloader::currentEntities(SourceType type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;

    QString statement;
    if (type == CTY)
        statement = QStringLiteral("SELECT id FROM dxcc_entities_oskv");
    else if (type == CLUBLOGCTY)
        statement = QStringLiteral("SELECT id FROM dxcc_entities_clublog WHERE deleted = 0");
    else
        return {};

    QSqlQuery query;
    if (!query.exec(statement)) {
        qCWarning(lcRuntime) << "Cannot read the entities of the country list" << query.lastError().text();
        return {};
    }
    QSet<int> entities;
    // Inside an import's transaction this reads the rows the parser has just inserted.
    while (query.next())
        entities.insert(query.value(0).toInt());
    return entities;
}

bool LOVDownloader::isTableFilled(const QString &table)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << table;

    QSqlQuery query;
    // EXISTS yields 1 when a row is present; a failing query counts as empty, which leads update
    // to reload the file and finishList to use the snapshot.
    if (!query.exec(QStringLiteral("select exists( select 1 from %1)").arg(table)) || !query.next())
        return false;
    return query.value(0).toInt() == 1;
}

// Lets the progress dialog repaint and its Cancel reach abortRequest while a list imports.
void LOVDownloader::reportProgress(qlonglong position)
{
    emit progress(position);
    // A Cancel handled here runs abortRequest, and the parser sees abortRequested at its next
    // check.
    QCoreApplication::processEvents();
}

// Ends the transaction of one list import. An import that yields no rows is refused: one bad
// reply must not wipe a good list.
bool LOVDownloader::endImport(bool success, qlonglong rows, const QString &failedMessage,
                              const QString &finishedMessage)
{
    QSqlDatabase db = QSqlDatabase::database();
    // The checks run in order: no rows, row bounds, lost entities, commit. Each tests success, so
    // refusalText keeps the reason of the first refusal.
    if (success && rows == 0) {
        qCWarning(lcRuntime) << "The new list holds no rows - the previous list is kept";
        refusalText = tr("The new list was refused: it holds no rows.");
        success = false;
    }
    // Worked with 5000 rows in use: 3740 to 10000 new rows pass; 3700 or 10001 are refused.
    // rowsBefore > 0 limits this to a downloaded list replacing a non-empty table.
    if (success && rowsBefore > 0 && !isPlausibleRowCount(rows, rowsBefore)) {
        qCWarning(lcRuntime) << "The new list holds" << rows << "rows against" << rowsBefore
                             << "in use - the previous list is kept";
        refusalText = tr("The new list was refused: it holds %1 rows against %2 in use. The list in use is kept.")
                          .arg(rows)
                          .arg(rowsBefore);
        success = false;
    }
    // entitiesBefore is empty for cached loads, for lists other than the two country lists and
    // when the entities could not be read, so this runs only for a downloaded country list.
    if (success && !entitiesBefore.isEmpty()) {
        // Read before the commit: the tables hold the new list inside the transaction.
        QList<int> lost = (entitiesBefore - currentEntities(importedType)).values();
        if (lost.size() > mostLostEntities) {
            std::sort(lost.begin(), lost.end());
            QStringList numbers;
            // At most the ten lowest lost numbers are logged, followed by ", ..." when more were
            // lost.
            for (const int id : lost.mid(0, 10))
                numbers << QString::number(id);
            // A forced update takes it: the way to a list that retired several entities at once.
            qCWarning(lcRuntime).noquote() << QStringLiteral("The new list lacks %1 of the %2 entities in use (%3%4)%5")
                                                  .arg(lost.size())
                                                  .arg(entitiesBefore.size())
                                                  .arg(numbers.join(QStringLiteral(", ")),
                                                       lost.size() > numbers.size() ? QStringLiteral(", ...")
                                                                                    : QString(),
                                                       forced ? QStringLiteral(" - taken, the update was forced")
                                                              : QStringLiteral(" - the previous list is kept"));
            // A forced update takes the list; otherwise it is refused and refusalText tells how
            // many entities it lacks.
            success = forced;
            if (!forced)
                refusalText = tr("The new list was refused: it lacks %1 of the %2 entities in use. The list in "
                                 "use is kept.")
                                  .arg(lost.size())
                                  .arg(entitiesBefore.size());
        }
    }
    // The transaction begun by the parser ends here; a failing commit counts as a refusal.
    if (success && !db.commit()) {
        qCWarning(lcRuntime) << "Cannot commit the list:" << db.lastError().text();
        success = false;
    }
    if (!success) {
        qCWarning(lcRuntime).noquote() << failedMessage;
        // Rolling back also undoes the parser's delete, so the list in use comes back whole.
        db.rollback();
        return false;
    }
    qCDebug(lcRuntime).noquote() << finishedMessage << rows << "entities loaded.";
    return true;
}

bool LOVDownloader::parseCTY(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    QSqlDatabase db = QSqlDatabase::database();
    // The deletes and all inserts share this transaction, so the old list survives until endImport
    // commits.
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Cannot begin a transaction:" << db.lastError().text();
        return false;
    }
    if (!deleteTable(QStringLiteral("dxcc_prefixes_oskv"))) {
        qCWarning(lcRuntime) << "dxcc_prefixes_oskv delete failed - rollback";
        db.rollback();
        return false;
    }
    if (!deleteTable(sourceDef.tableName)) {
        qCWarning(lcRuntime).noquote() << sourceDef.tableName + QStringLiteral(" delete failed - rollback");
        db.rollback();
        return false;
    }

    QSqlQuery entityQuery(db);
    // A statement that does not prepare sets abortRequested, so the loop below never runs and
    // endImport rolls back.
    if (!entityQuery.prepare(QStringLiteral(
            "INSERT INTO dxcc_entities_oskv (id,                        name,                        prefix,"
            "                        cont,                        cqz,                        ituz,"
            "                        lat,                        lon,                        tz)  VALUES ("
            "               :id,                        :name,                        :prefix,"
            "                        :cont,                        :cqz,                        :ituz,"
            "                        :lat,                        :lon,                        :tz)"))) {
        qCWarning(lcRuntime) << "cannot prepare Insert statement - Entity";
        abortRequested = true;
    }
    QSqlQuery prefixQuery(db);
    if (!prefixQuery.prepare(QStringLiteral(
            "INSERT INTO dxcc_prefixes_oskv (                        prefix,                        exact,"
            "                        dxcc,                        cqz,                        ituz)  VALUES ("
            "               :prefix,                        :exact,                        :dxcc,"
            "                        :cqz,                        :ituz)"))) {
        qCWarning(lcRuntime) << "cannot prepare Insert statement - Prefixes";
        abortRequested = true;
    }

    qlonglong entities = 0;
    qlonglong position = 0;
    // A failing insert or a Cancel ends the loop; what was already inserted is undone by the
    // rollback.
    while (!data.atEnd() && !abortRequested) {
        const QString line = data.readLine();
        // QTextStream::pos() re-reads the stream on every call: count the bytes instead.
        position += line.toUtf8().size() + 1;
        // A valid line has ten comma-separated fields: prefix, name, entity number, continent, CQ
        // zone, ITU zone, latitude, longitude, time offset and the prefix list; other lines are
        // skipped.
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 10) {
            qCDebug(lcRuntime) << "Invalid line in the input file " << line;
            continue;
        }
        // A first field starting with '*' leaves the whole line out, entity and prefixes.
        if (fields.at(0).startsWith(QLatin1Char('*')))
            continue;

        entityQuery.bindValue(QStringLiteral(":id"), nonNull(fields.at(2)));
        entityQuery.bindValue(QStringLiteral(":name"), nonNull(fields.at(1)));
        entityQuery.bindValue(QStringLiteral(":prefix"), nonNull(fields.at(0)));
        entityQuery.bindValue(QStringLiteral(":cont"), nonNull(fields.at(3)));
        entityQuery.bindValue(QStringLiteral(":cqz"), nonNull(fields.at(4)));
        entityQuery.bindValue(QStringLiteral(":ituz"), nonNull(fields.at(5)));
        // The file counts longitude west positive; the tables count east positive.
        entityQuery.bindValue(QStringLiteral(":lat"), double(fields.at(6).toFloat()));
        // Worked: a file longitude of 74.0 is stored as -74.0.
        entityQuery.bindValue(QStringLiteral(":lon"), double(-fields.at(7).toFloat()));
        entityQuery.bindValue(QStringLiteral(":tz"), double(fields.at(8).toFloat()));
        if (!entityQuery.exec()) {
            qCWarning(lcRuntime) << "DXCC Entity insert error " << entityQuery.lastError().text()
                                 << entityQuery.lastQuery();
            // The loop stops at its next test; continue skips this line's prefixes.
            abortRequested = true;
            continue;
        }
        ++entities;

        // The entity number is bound as an int for the prefixes, while the entity row took it as
        // text.
        const int dxcc = fields.at(2).toInt();
        const QStringList parts = fields.at(9).split(ctySeparatorRegEx, Qt::SkipEmptyParts);
        // Per entity: a prefix repeated in one entity's list is inserted once; the same prefix
        // under two entities is inserted for each.
        QSet<QString> seen;
        for (const QString &part : parts) {
            // Worked: "=K1ABC(5)[8]" gives exact 1, prefix K1ABC, CQ zone 5 and ITU zone 8; "VE1"
            // gives exact 0 and zones 0, since an absent capture converts to 0.
            const QRegularExpressionMatch match = ctyPrefixRegEx.match(part);
            if (!match.hasMatch()) {
                qCDebug(lcRuntime) << "Failed to match " << part;
                continue;
            }
            const QString prefix = match.captured(2);
            if (seen.contains(prefix)) {
                qCDebug(lcRuntime) << "Removing non-unique prefix" << prefix;
                continue;
            }
            seen.insert(prefix);
            prefixQuery.bindValue(QStringLiteral(":prefix"), prefix);
            prefixQuery.bindValue(QStringLiteral(":exact"), match.captured(1).isEmpty() ? 0 : 1);
            prefixQuery.bindValue(QStringLiteral(":dxcc"), dxcc);
            prefixQuery.bindValue(QStringLiteral(":cqz"), match.captured(3).toInt());
            prefixQuery.bindValue(QStringLiteral(":ituz"), match.captured(4).toInt());
            if (!prefixQuery.exec()) {
                qCWarning(lcRuntime) << "DXCC Prefix insert error " << prefixQuery.lastError().text()
                                     << prefixQuery.lastQuery();
                // The remaining prefixes of this entity are still tried; the outer loop stops
                // afterwards.
                abortRequested = true;
            }
        }
        // position counts the bytes read so far, one per line end, the unit of processingSize.
        reportProgress(position);
    }

    // entities counts entity rows only, the unit of rowsBefore, which was taken from the entity
    // table.
    return endImport(!abortRequested, entities, QStringLiteral("DXCC update failed - rollback"),
                     QStringLiteral("DXCC update finished:"));
}

bool LOVDownloader::parseClubLogCTY(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    // Guards against a definition of another list reaching this parser.
    if (sourceDef.type != CLUBLOGCTY)
        return false;

    const QString failedMessage = QStringLiteral("ClubLog CTY import failed - rollback");
    // The reader parses one string holding the whole file.
    QXmlStreamReader xml(data.readAll());
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Cannot begin a transaction:" << db.lastError().text();
        return false;
    }
    // Logs and rolls back; each early exit after the transaction begins goes through it, undoing
    // the deletes.
    const auto fail = [&db, &failedMessage]() {
        qCWarning(lcRuntime).noquote() << failedMessage;
        db.rollback();
        return false;
    };

    // Emptied in this order inside the transaction; a failing delete rolls back the ones before
    // it.
    for (const char *table : {"dxcc_zone_exceptions_clublog", "dxcc_prefixes_clublog", "dxcc_entities_clublog"}) {
        if (!deleteTable(QString::fromLatin1(table)))
            return fail();
    }

    QSqlQuery entityQuery(db);
    QSqlQuery prefixQuery(db);
    QSqlQuery zoneQuery(db);
    if (!entityQuery.prepare(QStringLiteral(
            "INSERT INTO dxcc_entities_clublog(id, name, prefix, deleted, cqz, ituz, cont, lon, lat, start, \"end\")"
            "VALUES(:id, :name, :prefix, :deleted, :cqz, :ituz, :cont, :lon, :lat, :start, :end)"))) {
        qCWarning(lcRuntime) << entityQuery.lastError().text();
        return fail();
    }
    if (!prefixQuery.prepare(QStringLiteral(
            "INSERT INTO dxcc_prefixes_clublog(prefix, exact, dxcc, cqz, cont, lon, lat, start, \"end\")"
            "VALUES(:prefix, :exact, :dxcc, :cqz, :cont, :lon, :lat, :start, :end)"))) {
        qCWarning(lcRuntime) << prefixQuery.lastError().text();
        return fail();
    }
    if (!zoneQuery.prepare(QStringLiteral(
            "INSERT INTO dxcc_zone_exceptions_clublog(record, call, cqz, start, \"end\")"
            "VALUES(:record, :call, :cqz, :start, :end)"))) {
        qCWarning(lcRuntime) << zoneQuery.lastError().text();
        return fail();
    }

    // Skips everything up to the <clublog> start element; a file without one, an empty body
    // included, fails here and the old tables come back.
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::StartElement
                             && xml.name() == QLatin1String("clublog"))) {
    }
    if (xml.atEnd() || xml.hasError()) {
        qCWarning(lcRuntime) << "ClubLog: <clublog> not found";
        return fail();
    }

    qlonglong tokens = 0;
    // Every 200th token reports the reader's character offset, so events are handled without a
    // pass per token.
    const auto countToken = [&]() {
        if (++tokens % 200 == 0)
            reportProgress(xml.characterOffset());
    };
    const auto running = [&xml]() { return !xml.atEnd() && !xml.hasError(); };
    const auto isEnd = [&xml](const QString &name) {
        return xml.tokenType() == QXmlStreamReader::EndElement && xml.name() == name;
    };
    // Reads the children of the current element into values, by the names wanted; other
    // children are skipped whole. Stops at the element's end element.
    const auto readChildren = [&](const QStringList &endNames, const QStringList &wanted, QHash<QString, QString> &values) {
        // Worked: for <entity><adif>1</adif><name>A</name><x/></entity> with endNames {entity},
        // values gets adif=1 and name=A, x is skipped, and the call returns on </entity>. Texts
        // are trimmed.
        while (running()) {
            xml.readNext();
            countToken();
            if (xml.tokenType() == QXmlStreamReader::EndElement && endNames.contains(xml.name().toString()))
                return;
            if (xml.tokenType() != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.name().toString();
            if (wanted.contains(name))
                values.insert(name, xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
            else
                xml.skipCurrentElement();
        }
    };

    static const QStringList entityChildren = {QStringLiteral("adif"), QStringLiteral("name"), QStringLiteral("prefix"),
                                               QStringLiteral("deleted"), QStringLiteral("cqz"), QStringLiteral("cont"),
                                               QStringLiteral("long"), QStringLiteral("lat"), QStringLiteral("start"),
                                               QStringLiteral("end")};
    static const QStringList prefixChildren = {QStringLiteral("call"), QStringLiteral("adif"), QStringLiteral("cqz"),
                                               QStringLiteral("cont"), QStringLiteral("long"), QStringLiteral("lat"),
                                               QStringLiteral("start"), QStringLiteral("end")};
    static const QStringList zoneChildren = {QStringLiteral("call"), QStringLiteral("zone"), QStringLiteral("start"),
                                             QStringLiteral("end")};
    static const QStringList prefixElements = {QStringLiteral("prefix"), QStringLiteral("exception")};

    qlonglong entities = 0;
    while (running()) {
        xml.readNext();
        // Only start elements choose a section; end tags and text between sections are passed
        // over.
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        countToken();
        const QString section = xml.name().toString();

        if (section == QLatin1String("entities")) {
            while (running() && !isEnd(section)) {
                xml.readNext();
                countToken();
                if (xml.tokenType() != QXmlStreamReader::StartElement)
                    continue;
                // Any child other than entity is skipped whole, its descendants included.
                if (xml.name() != QLatin1String("entity")) {
                    xml.skipCurrentElement();
                    continue;
                }
                QHash<QString, QString> v;
                readChildren({QStringLiteral("entity")}, entityChildren, v);
                // The reader ended or failed inside a record, which is not inserted; a reader
                // error is handled after the loop.
                if (!running())
                    break;
                const int id = v.value(QStringLiteral("adif")).toInt();
                // The program's own entity data, looked up by the ADIF number, gives the name when
                // it has one and the ITU zone, which this list does not carry; without an entry
                // the name comes from the file and the ITU zone is 0.
                const QVariantMap info = Data::instance()->flags.value(id);
                const QString knownName = info.value(QStringLiteral("name")).toString();
                entityQuery.bindValue(QStringLiteral(":id"), id);
                entityQuery.bindValue(QStringLiteral(":name"),
                                      nonNull(knownName.isEmpty() ? v.value(QStringLiteral("name")) : knownName));
                entityQuery.bindValue(QStringLiteral(":prefix"), nonNull(v.value(QStringLiteral("prefix"))));
                // Only "true", in any letter case, marks a retired entity; a missing or other
                // value gives 0.
                entityQuery.bindValue(QStringLiteral(":deleted"),
                                      v.value(QStringLiteral("deleted")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0);
                entityQuery.bindValue(QStringLiteral(":cqz"), v.value(QStringLiteral("cqz")).toInt());
                entityQuery.bindValue(QStringLiteral(":ituz"), info.value(QStringLiteral("ituz")).toInt());
                entityQuery.bindValue(QStringLiteral(":cont"), textOrNull(v.value(QStringLiteral("cont"))));
                entityQuery.bindValue(QStringLiteral(":lon"), v.value(QStringLiteral("long")).toDouble());
                entityQuery.bindValue(QStringLiteral(":lat"), v.value(QStringLiteral("lat")).toDouble());
                entityQuery.bindValue(QStringLiteral(":start"), textOrNull(v.value(QStringLiteral("start"))));
                entityQuery.bindValue(QStringLiteral(":end"), textOrNull(v.value(QStringLiteral("end"))));
                if (!entityQuery.exec()) {
                    qCWarning(lcRuntime) << entityQuery.lastError().text();
                    return fail();
                }
                // Retired entities count too: they are rows of the same table rowsBefore counted.
                ++entities;
            }
        } else if (section == QLatin1String("prefixes") || section == QLatin1String("exceptions")) {
            // Rows from exceptions are exact callsign matches, rows from prefixes are not.
            const int exact = section == QLatin1String("exceptions") ? 1 : 0;
            while (running() && !isEnd(section)) {
                xml.readNext();
                countToken();
                if (xml.tokenType() != QXmlStreamReader::StartElement)
                    continue;
                if (!prefixElements.contains(xml.name().toString())) {
                    xml.skipCurrentElement();
                    continue;
                }
                QHash<QString, QString> v;
                // Both element names end a record, matching the names accepted above.
                readChildren(prefixElements, prefixChildren, v);
                if (!running())
                    break;
                prefixQuery.bindValue(QStringLiteral(":prefix"), nonNull(v.value(QStringLiteral("call"))));
                prefixQuery.bindValue(QStringLiteral(":exact"), exact);
                prefixQuery.bindValue(QStringLiteral(":dxcc"), v.value(QStringLiteral("adif")).toInt());
                prefixQuery.bindValue(QStringLiteral(":cqz"), v.value(QStringLiteral("cqz")).toInt());
                prefixQuery.bindValue(QStringLiteral(":cont"), textOrNull(v.value(QStringLiteral("cont"))));
                prefixQuery.bindValue(QStringLiteral(":lon"), v.value(QStringLiteral("long")).toDouble());
                prefixQuery.bindValue(QStringLiteral(":lat"), v.value(QStringLiteral("lat")).toDouble());
                prefixQuery.bindValue(QStringLiteral(":start"), textOrNull(v.value(QStringLiteral("start"))));
                prefixQuery.bindValue(QStringLiteral(":end"), textOrNull(v.value(QStringLiteral("end"))));
                if (!prefixQuery.exec()) {
                    qCWarning(lcRuntime) << prefixQuery.lastError().text();
                    return fail();
                }
            }
        } else if (section == QLatin1String("zone_exceptions")) {
            while (running() && !isEnd(section)) {
                xml.readNext();
                countToken();
                if (xml.tokenType() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() != QLatin1String("zone_exception")) {
                    xml.skipCurrentElement();
                    continue;
                }
                // Read now, while the start element is current; readChildren moves past it.
                const int record = xml.attributes().value(QLatin1String("record")).toInt();
                QHash<QString, QString> v;
                readChildren({QStringLiteral("zone_exception")}, zoneChildren, v);
                if (!running())
                    break;
                zoneQuery.bindValue(QStringLiteral(":record"), record);
                zoneQuery.bindValue(QStringLiteral(":call"), nonNull(v.value(QStringLiteral("call"))));
                zoneQuery.bindValue(QStringLiteral(":cqz"), v.value(QStringLiteral("zone")).toInt());
                // A missing element is NULL; an empty one is stored as it stands.
                zoneQuery.bindValue(QStringLiteral(":start"), v.contains(QStringLiteral("start"))
                                                                  ? QVariant(nonNull(v.value(QStringLiteral("start"))))
                                                                  : QVariant(QMetaType::fromType<QString>()));
                zoneQuery.bindValue(QStringLiteral(":end"), v.contains(QStringLiteral("end"))
                                                                ? QVariant(nonNull(v.value(QStringLiteral("end"))))
                                                                : QVariant(QMetaType::fromType<QString>()));
                if (!zoneQuery.exec()) {
                    qCWarning(lcRuntime) << zoneQuery.lastError().text();
                    return fail();
                }
            }
        } else if (section != QLatin1String("clublog")) {
            xml.skipCurrentElement();
        }
    }

    // A reader error, from malformed XML for instance, rolls back even though records were
    // inserted.
    if (xml.hasError()) {
        qCWarning(lcRuntime) << "ClubLog XML error:" << xml.errorString();
        return fail();
    }
    // entities feeds the row bounds and the zero-row refusal; prefixes and zone exceptions are not
    // counted.
    return endImport(true, entities, failedMessage, QStringLiteral("ClubLog CTY import finished."));
}

bool LOVDownloader::parseIOTA(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery insert(db);
    // Prepared before the transaction begins, so a failure returns with nothing deleted.
    if (!insert.prepare(QStringLiteral("INSERT INTO IOTA(iotaid,                 islandname) VALUES (?, ?)"))) {
        qCWarning(lcRuntime) << "cannot prepare Insert statement";
        abortRequested = true;
        return false;
    }
    // A transaction that does not begin skips the delete; the rollback is issued either way.
    if (!db.transaction() || !deleteTable(sourceDef.tableName)) {
        qCWarning(lcRuntime) << "IOTA List delete failed - rollback";
        abortRequested = true;
        db.rollback();
        return false;
    }

    const QByteArray json = data.readAll().toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(json);
    qlonglong objects = 0;
    // Anything but a JSON array, unparsable text included, sets abortRequested; endImport then
    // rolls back the delete.
    if (!document.isArray()) {
        qCDebug(lcRuntime) << document;
        qCWarning(lcRuntime) << "Unexpected IOTA JSON - aborting";
        abortRequested = true;
    } else {
        QVariantList refnos;
        QVariantList names;
        const QJsonArray array = document.array();
        for (const QJsonValue &value : array) {
            // Entries that are not objects are skipped.
            if (!value.isObject())
                continue;
            const QJsonObject object = value.toObject();
            const QString refno = object.value(QLatin1String("refno")).toString();
            const QString name = object.value(QLatin1String("name")).toString();
            qCDebug(lcRuntime) << "IOTA Record" << refno << name;
            // A group without a reference cannot be looked up: left out.
            if (refno.isEmpty())
                continue;
            refnos << refno;
            names << nonNull(name);
            // Every 500th kept group passes through reportProgress so events are handled; a Cancel
            // there is seen by endImport below.
            if (objects % 500 == 0)
                reportProgress(json.size());
            ++objects;
        }
        // Each list binds one placeholder by position; execBatch inserts one row per pair.
        insert.addBindValue(refnos);
        insert.addBindValue(names);
        // With no groups nothing executes, and endImport refuses the zero rows.
        if (!refnos.isEmpty() && !insert.execBatch()) {
            qCInfo(lcRuntime) << "IOTA Directory insert error " << insert.lastError().text() << insert.lastQuery();
            abortRequested = true;
        }
    }

    // objects counts the kept groups only.
    return endImport(!abortRequested, objects, QStringLiteral("IOTA update failed - rollback"),
                     QStringLiteral("IOTA update finished:"));
}

bool LOVDownloader::parseSATLIST(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    // Satellite lines: eight ';'-separated fields, fed in order into the columns listed. Built
    // once, on the first call.
    static const LineListLayout layout{
        QLatin1Char(';'),
        8,
        {QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("uplink"), QStringLiteral("downlink"),
         QStringLiteral("beacon"), QStringLiteral("mode"), QStringLiteral("callsign"), QStringLiteral("status")},
        QStringLiteral("Satlist delete failed - rollback"),
        QStringLiteral("Cannot insert a record to SATList Table - "),
        QStringLiteral("Satlist update failed - rollback"),
        QStringLiteral("Satlist update finished:")};
    return parseLineList(sourceDef, data, layout);
}

bool LOVDownloader::parseMembershipContent(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    // Membership content lines: five ','-separated fields, fed in order into the columns listed.
    static const LineListLayout layout{
        QLatin1Char(','),
        5,
        {QStringLiteral("short_desc"), QStringLiteral("long_desc"), QStringLiteral("filename"),
         QStringLiteral("last_update"), QStringLiteral("num_records")},
        QStringLiteral("Membership Directory delete failed - rollback"),
        QStringLiteral("Cannot insert a record to Membership Directory Table - "),
        QStringLiteral("Membership Directory update failed - rollback"),
        QStringLiteral("Membership Directory update finished:")};
    return parseLineList(sourceDef, data, layout);
}

bool LOVDownloader::parseLineList(const SourceDefinition &sourceDef, QTextStream &data, const LineListLayout &layout)
{
    TUVO_TRACE_ENTRY;

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction() || !deleteTable(sourceDef.tableName)) {
        qCWarning(lcRuntime).noquote() << layout.deleteWarning;
        db.rollback();
        return false;
    }

    // The model builds rows for the table; with OnManualSubmit nothing reaches the database until
    // submitAll, which runs inside the transaction.
    QSqlTableModel model(nullptr, db);
    model.setTable(sourceDef.tableName);
    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    // A record with the table's fields, reused for every line; clearValues empties it so no value
    // carries over from the line before.
    QSqlRecord record = model.record();

    qlonglong rows = 0;
    qlonglong position = 0;
    while (!data.atEnd() && !abortRequested) {
        const QString line = data.readLine();
        position += line.toUtf8().size() + 1;
        const QStringList fields = line.split(layout.separator);
        // Lines with another number of fields are skipped, whatever they hold.
        if (fields.size() != layout.fieldCount) {
            qCDebug(lcRuntime) << "Invalid line in the input file " << line;
            continue;
        }
        qCDebug(lcRuntime) << fields;
        record.clearValues();
        for (int i = 0; i < layout.fieldCount; ++i)
            record.setValue(layout.columns.at(i), nonNull(fields.at(i)));
        // A row the model refuses is logged and left out of the count; the import goes on.
        if (model.insertRecord(-1, record)) {
            ++rows;
        } else {
            qCWarning(lcRuntime).noquote() << layout.insertWarning << model.lastError().text();
            qCDebug(lcRuntime) << record;
        }
        reportProgress(position);
    }

    // A Cancel or failure skips submitAll; endImport then rolls back.
    bool success = !abortRequested;
    if (success && !model.submitAll()) {
        qCWarning(lcRuntime) << model.lastError().text();
        success = false;
    }
    return endImport(success, rows, layout.failedMessage, layout.finishedMessage);
}

bool LOVDownloader::parsePOTA(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    CsvFormat format;
    // No expected header text: only the column check in parseCSVGeneric guards the format.
    format.setDelimiter(',').setQuote('"');
    return parseCSVGeneric(sourceDef, data,
                           QStringLiteral("INSERT INTO POTA_DIRECTORY(reference, name, active, entityID,  locationDesc,"
                                          " latitude, longitude, grid) VALUES (?,?,?,?,?,?,?,?)"),
                           {QStringLiteral("reference"), QStringLiteral("name"), QStringLiteral("active"),
                            QStringLiteral("entityId"), QStringLiteral("locationDesc"), QStringLiteral("latitude"),
                            QStringLiteral("longitude"), QStringLiteral("grid")},
                           format, QString());
}

bool LOVDownloader::parseSOTASummits(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    CsvFormat format;
    // SOTA passes an expected header text, which must appear in the file before anything is
    // deleted.
    format.setDelimiter(',').setQuote('"').setHeaderRow(1);
    return parseCSVGeneric(sourceDef, data,
                           QStringLiteral("INSERT INTO sota_summits(summit_code, association_name, region_name,"
                                          " summit_name,  altm, altft, gridref1, gridref2, longitude, latitude,"
                                          " points, bonus_points,  valid_from, valid_to)"
                                          " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                           {QStringLiteral("SummitCode"), QStringLiteral("AssociationName"),
                            QStringLiteral("RegionName"), QStringLiteral("SummitName"), QStringLiteral("AltM"),
                            QStringLiteral("AltFt"), QStringLiteral("GridRef1"), QStringLiteral("GridRef2"),
                            QStringLiteral("Longitude"), QStringLiteral("Latitude"), QStringLiteral("Points"),
                            QStringLiteral("BonusPoints"), QStringLiteral("ValidFrom"), QStringLiteral("ValidTo")},
                           format, QStringLiteral("SOTA Summits List"));
}

bool LOVDownloader::parseWWFFDirectory(const SourceDefinition &sourceDef, QTextStream &data)
{
    TUVO_TRACE_ENTRY;

    CsvFormat format;
    // WWFF also sets a trim of spaces on the reader's format; like POTA it passes no header text.
    format.setDelimiter(',').setQuote('"').setTrim(QByteArray(" "));
    return parseCSVGeneric(sourceDef, data,
                           QStringLiteral("INSERT INTO wwff_directory(reference, status, name, program, dxcc, state,"
                                          "  county, continent, iota, iaruLocator, latitude, longitude, iucncat, "
                                          " valid_from, valid_to) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                           {QStringLiteral("reference"), QStringLiteral("status"), QStringLiteral("name"),
                            QStringLiteral("program"), QStringLiteral("dxcc"), QStringLiteral("state"),
                            QStringLiteral("county"), QStringLiteral("continent"), QStringLiteral("iota"),
                            QStringLiteral("iaruLocator"), QStringLiteral("latitude"), QStringLiteral("longitude"),
                            QStringLiteral("IUCNcat"), QStringLiteral("validFrom"), QStringLiteral("validTo")},
                           format, QString());
}

// Reads the whole list, checks the header text and the columns, then inserts the named columns'
// values in batches of 5000 through the prepared positional statement; columns must follow its
// placeholders in order.
bool LOVDownloader::parseCSVGeneric(const SourceDefinition &sourceDef, QTextStream &data,
                                    const QString &insertStatement, const QList<QString> &columns,
                                    CsvFormat format, const QString &expectedHeader)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourceDef.tableName << columns << expectedHeader;

    constexpr qsizetype batchSize = 5000;
    const QString &table = sourceDef.tableName;

    const QByteArray bytes = data.readAll().toUtf8();
    // At least 1, so the progress estimate below never divides by zero.
    const qlonglong lineFeeds = qMax<qlonglong>(1, bytes.count('\n'));
    const qlonglong byteSize = bytes.size();

    // Checked before the transaction, so a file of the wrong kind touches no table.
    if (!expectedHeader.isEmpty() && !bytes.contains(expectedHeader.toUtf8())) {
        qCWarning(lcRuntime) << "Unexpected file header for" << table;
        return false;
    }

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Cannot begin a transaction:" << db.lastError().text();
        return false;
    }
    if (!deleteTable(table)) {
        qCWarning(lcRuntime) << "Delete failed - rollback:" << table;
        db.rollback();
        return false;
    }
    QSqlQuery insert(db);
    if (!insert.prepare(insertStatement)) {
        qCWarning(lcRuntime) << "Cannot prepare insert statement for" << table;
        db.rollback();
        return false;
    }

    CsvReader reader(bytes, format);
    const QStringList names = reader.columnNames();
    // A missing column rolls back the delete already done, leaving the old rows.
    for (const QString &column : columns) {
        if (!names.contains(column)) {
            qCWarning(lcRuntime) << "Missing column:" << column << "in" << table;
            db.rollback();
            return false;
        }
    }

    // One value list per column, bound as a whole to its placeholder by execBatch.
    QList<QVariantList> buffers(columns.size());
    for (QVariantList &buffer : buffers)
        buffer.reserve(batchSize);

    // Binds each column's list to its placeholder index, executes, then empties the lists for the
    // next batch; false when the insert fails.
    const auto runBatch = [&]() {
        for (qsizetype i = 0; i < buffers.size(); ++i)
            insert.bindValue(int(i), buffers.at(i));
        if (!insert.execBatch()) {
            qCWarning(lcRuntime) << "Insert error for" << table << ":" << insert.lastError().text();
            return false;
        }
        for (QVariantList &buffer : buffers) {
            buffer.clear();
            buffer.reserve(batchSize);
        }
        return true;
    };

    qlonglong rows = 0;
    CsvRow row;
    while (reader.readRow(row)) {
        if (abortRequested)
            break;
        // Values are taken by column name, so the file's column order does not matter.
        for (qsizetype i = 0; i < columns.size(); ++i)
            buffers[i].append(row.field(columns.at(i)));
        ++rows;
        // Every 5000th row runs a batch. Worked progress: 10000 rows of a 2000000-byte file with
        // 40000 line feeds report 10000 * 2000000 / 40000 = 500000.
        if (rows % batchSize == 0) {
            if (!runBatch()) {
                abortRequested = true;
                break;
            }
            reportProgress(rows * byteSize / lineFeeds);
        }
    }

    bool success = !abortRequested;
    // A read error of the CSV reader fails the list, even after rows were inserted.
    if (success && reader.hasError()) {
        qCWarning(lcRuntime) << "Cannot read" << table << ":" << reader.errorString();
        success = false;
    }
    // Runs the last, partial batch; the first column's list stands for all, as each row fills
    // every list. Worked: 12345 rows leave 2345 here.
    if (success && !buffers.constFirst().isEmpty() && !runBatch()) {
        abortRequested = true;
        success = false;
    }
    // rows counts the rows read, the unit endImport compares with the rows in use.
    return endImport(success, rows, table + QStringLiteral(" update failed - rollback"),
                     table + QStringLiteral(" update finished:"));
}

#include "moc_lovdownloader.cpp"
