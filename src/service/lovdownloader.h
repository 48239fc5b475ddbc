#ifndef SERVICE_LOVDOWNLOADER_H
#define SERVICE_LOVDOWNLOADER_H

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>

class CsvFormat;
class QNetworkAccessManager;
class QNetworkReply;
class QTextStream;

// Keeps the downloadable reference lists fresh, one list per update() call: decides from the
// age of the cached file whether to download, caches the file in the data directory and hands
// its content to the list's parser, which replaces the list's tables in one transaction on the
// default connection. Lives and works on the GUI thread.
//
// Every update() ends in exactly one of two ways: noUpdate() before update() returns, or
// finished(result) later from the event loop. When the country file fails while its tables are
// empty, the copy shipped with the program fills them before finished(false). finished(false): the download failed or its
// content did not import (file, date and tables stay as they were), or the cache file could not
// be written (no date is stored, so the next start downloads again). A download is held to the
// size and overall time of a reference list (OnlineService::AnswerKind::ReferenceList). A list
// is never replaced by one without rows, by a line list that does not end with a line end, or by
// one with far fewer or far more rows than the list in use, forced or not; nor (unless the update
// is forced) by a country list that lacks more than two of the entities in use.
class LOVDownloader : public QObject
{
    Q_OBJECT
public:
    // The values travel on the network reply; do not renumber.
    enum SourceType
    {
        CTY = 0,
        SATLIST = 1,
        SOTASUMMITS = 2,
        WWFFDIRECTORY = 3,
        IOTALIST = 4,
        POTADIRECTORY = 5,
        MEMBERSHIPCONTENTLIST = 6,
        CLUBLOGCTY = 7,
        UNDEF = 8
    };
    Q_ENUM(SourceType)

    struct SourceDefinition
    {
        SourceType type = UNDEF;
        QString url;            // empty: no address configured, the list is skipped
        QString fileName;       // the cached file in the data directory
        QString lastUpdateKey;  // the setting holding the date of the last good download
        QString tableName;      // an empty table forces a load
        int validityDays = 0;
    };

    explicit LOVDownloader(QObject *parent = nullptr);
    ~LOVDownloader() override;

    void update(const SourceType &type, bool force);

    // The source of a list as this downloader uses it (a default definition for UNDEF).
    SourceDefinition source(SourceType type) const;

    // Why the list of the last update was refused for what it held (cut short, too few or too
    // many rows, entities in use missing), in the operator's words; empty when it was not refused
    // for its content (a network failure, a cancel, the log), or when it was taken.
    QString refusal() const { return refusalText; }

    // The address with the values of secret query items (the Club Log key) masked, for logs.
    static QString maskedUrl(const QString &url);

    // Whether a list downloaded anew with this many rows may replace one of rowsInUse rows.
    // Between two downloads a list grows or shrinks by a few rows; one cut short in transfer, or
    // an answer that is not the list, lies far outside. Small lists (a stand-in, a handful of
    // clubs) may change freely.
    static bool isPlausibleRowCount(qlonglong rows, qlonglong rowsInUse);
    // The most rows a list replacing one of rowsInUse rows may have.
    static qlonglong mostPlausibleRows(qlonglong rowsInUse);

signals:
    void processingSize(qlonglong size);
    void progress(qlonglong count);
    void finished(bool result);
    void noUpdate();

public slots:
    void abortRequest();
    void processReply(QNetworkReply *reply);
    void loadData(const LOVDownloader::SourceDefinition &sourceDef);

private:
    void download(const SourceDefinition &sourceDef);
    // Ends the update of a list; a failed country file falls back to the shipped copy first.
    void finishList(const SourceDefinition &sourceDef, bool result);
    void loadCountryFileSnapshot(const SourceDefinition &sourceDef);
    // downloaded: the data just came from the list's address, and must look like a whole list
    // of about the size of the one in use.
    bool importData(const SourceDefinition &sourceDef, const QByteArray &rawData, bool downloaded);
    bool parseData(const SourceDefinition &sourceDef, QTextStream &data);
    bool deleteTable(const QString &table);
    bool isTableFilled(const QString &table);
    qlonglong countRows(const QString &table);
    QSet<int> currentEntities(SourceType type);
    void reportProgress(qlonglong position);
    bool endImport(bool success, qlonglong rows, const QString &failedMessage,
                   const QString &finishedMessage);

    bool parseCTY(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseClubLogCTY(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseSATLIST(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseSOTASummits(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseWWFFDirectory(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseIOTA(const SourceDefinition &sourceDef, QTextStream &data);
    bool parsePOTA(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseMembershipContent(const SourceDefinition &sourceDef, QTextStream &data);
    bool parseCSVGeneric(const SourceDefinition &sourceDef, QTextStream &data,
                         const QString &insertStatement, const QList<QString> &columns,
                         CsvFormat format, const QString &expectedHeader);

    struct LineListLayout;
    bool parseLineList(const SourceDefinition &sourceDef, QTextStream &data, const LineListLayout &layout);

    // The Club Log list's address with the application key; empty without key or address.
    static QString clubLogAddress(const QString &key);

    QMap<SourceType, SourceDefinition> sourceMapping;
    QNetworkAccessManager *nam = nullptr;
    QNetworkReply *currentReply = nullptr;
    bool abortRequested = false;
    bool forced = false;          // the update under way was asked for whatever the list's age
    qlonglong rowsBefore = -1;    // rows of the list being replaced; -1: not compared
    SourceType importedType = UNDEF;
    QSet<int> entitiesBefore;     // current entities of the country list being replaced; empty: not compared
    QString refusalText;
    QRegularExpression ctySeparatorRegEx;
    QRegularExpression ctyPrefixRegEx;
};

Q_DECLARE_METATYPE(LOVDownloader::SourceDefinition)

#endif // SERVICE_LOVDOWNLOADER_H
