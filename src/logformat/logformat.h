#ifndef LOGFORMAT_LOGFORMAT_H
#define LOGFORMAT_LOGFORMAT_H

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "data/stationprofile.h"

struct ContactInsertOutcome;
class LogLocale;
class QSqlQuery;
class QSqlRecord;
class QTextStream;

// Counts and lines of one merge of downloaded confirmations (or DXCC credits) into the log.
// Each list entry is one line describing a confirmation as read from the download.
struct QSLMergeStat
{
    QStringList newQSLs;
    QStringList updatedQSOs;
    QStringList unmatchedQSLs;
    QStringList errorQSLs;
    int downloadedQSOs = 0;
    // Values of the download that were not stored, each with the confirmation it came with.
    QStringList warningQSLs;
};
Q_DECLARE_METATYPE(QSLMergeStat)

// The base of every log file format and the engine that moves contacts between a text stream
// and the table "contacts". One object serves one run: the caller creates it (open() or a
// format's constructor), sets the options, runs it once and deletes it. The object never
// owns the stream, which must outlive it. Everything runs on the thread that owns the default
// database connection, except the reading of an import run (see importNext); there are no locks.
class LogFormat : public QObject
{
    Q_OBJECT

public:
    enum Type {
        ADI = 0,
        ADX = 1,
        CABRILLO = 2,
        JSON = 3,
        CSV = 4,
        POTA = 5
    };

    // The answer of the duplicate callback; the import run keeps the last answer as its state.
    enum duplicateQSOBehaviour {
        ASK_NEXT = 0,    // question closed without a choice: import, ask again next time
        SKIP_ONE = 1,
        SKIP_ALL = 2,    // skip this and every later duplicate without asking
        ACCEPT_ONE = 3,
        ACCEPT_ALL = 4   // import this and every later record without the duplicate test
    };

    enum ImportLogSeverity {
        INFO = 0,
        WARNING = 1,
        ERROR = 2
    };

    // Source of a downloaded confirmation list.
    enum QSLFrom : int {
        LOTW = 0,
        EQSL = 1
    };

    // One DXCC award credit as read from a credit report.
    struct DXCCCreditRecord
    {
        QString call;
        QString band;
        QString dxcc;
        QString mode;
        QString propMode;
        QString modeGroup;
        QString creditGranted;
        QString awardEntity;
        QDate qsoDate;
    };

    // The import log keeps this many lines of each kind of warning or error (a kind of problem
    // of the input, "Duplicate" ...) and counts the rest, which one line then names; the
    // counters count them all. So a file of millions of broken records gives a log of a few
    // hundred lines. Each imported contact keeps its line.
    static constexpr int ImportLinesPerKind = 300;

    // Something the reader found wrong in the input; the import run writes it to the import
    // log against the record it belongs to, or, for one about the whole file, on a line of
    // its own.
    struct ReadProblem
    {
        ImportLogSeverity severity = WARNING;
        QString text;
        bool wholeFile = false;
        // Problems of one kind share their share of the import log; empty: the text is the kind.
        QString kind;
        // Further problems of the kind that the reader only counted (the text is then empty).
        qint64 repeats = 0;
        // The record cannot be imported (a value that cannot be what its field holds); the
        // line is the record's last.
        bool rejectsRecord = false;
        // For a value longer than its field holds (cut, or rejecting its record): the field's
        // lower-case ADIF name and the length the value had.
        QString field;
        qint64 length = 0;
    };

    // One column of a record as a format's importNext wrote it; a null value for none.
    struct ImportedValue
    {
        int column;
        QVariant value;
    };

    // Asked by the import run for each duplicate: the record being imported, the one in the log.
    using DuplicateQSOCallback = duplicateQSOBehaviour (*)(QSqlRecord *imported, QSqlRecord *inLog);

    explicit LogFormat(QTextStream &stream);
    ~LogFormat() override;

    // The format of a name: "adi", "adx", "json", "csv", "cabrillo" or "pota" in any case and
    // without blanks; a new object owned by the caller, or null for any other name.
    static LogFormat *open(const QString &type, QTextStream &stream);
    static LogFormat *open(Type type, QTextStream &stream);

    // The map must outlive the run; keys are lower-case ADIF field names.
    void setDefaults(QMap<QString, QString> &defaults);
    // Values of the input that were cut before the format reads it (by whoever copied the
    // input), so that their records are judged by the lengths they had: by record (counted from
    // 1 in the input), the lower-case ADIF field name and its length.
    void setCutValueLengths(const QHash<qint64, QHash<QString, qint64>> &lengths);
    void setDuplicateQSOCallback(DuplicateQSOCallback callback);
    void setFillMissingDxcc(bool fill);
    void setFilterDateRange(const QDate &start, const QDate &end);
    void setExportedFields(const QStringList &fields);
    void setFilterMyCallsign(const QString &myCallsign);
    void setFilterMyGridsquare(const QString &myGridsquare);
    void setFilterSendVia(const QString &value);
    // Always selects the statuses R and Q; the flags add N (not to be sent), I (ignored) and
    // Y (already sent).
    void setFilterSentPaperQSL(bool includeNo, bool includeIgnore, bool includeAlreadySent);
    // Exports only the contacts logged under this profile; cannot be undone.
    void setFilterStationProfile(const StationProfile &profile);
    void setPotaOnly(bool potaOnly);
    void setUserFilter(const QString &filterName);

    // The problems the reader met while delivering the record of the last importNext call, or,
    // after importNext returned false, in the rest of the input. Emptied by the call.
    QList<ReadProblem> takeReadProblems();

    // ---- Import and export runs

    // Reads every contact of the stream, completes it (band, DXCC, own station, prefix,
    // distance, altitudes), tests it (minimal fields, date range, duplicates) and inserts it
    // into "contacts", all in one transaction: on a connection of its own to the default
    // connection's log file, or on the default connection when the log has no write-ahead
    // journal or is no file. The default connection must not be inside a write transaction of
    // its own. Every record read gets one line in importLogStream, after at most two warnings
    // of its DXCC steps and the reader's problems with it; of each kind of warning or error
    // only the first ImportLinesPerKind lines are written, then how many more there were. A
    // record with a value that cannot be what its field holds (a callsign of a megabyte, a date
    // with a NUL) is rejected. The log is written when the run ends, after the notices of
    // importNotices. The counters are zeroed first and count every WARNING and ERROR, written
    // or not. Returns the number of contacts inserted; when the run cannot finish (a statement
    // that cannot be prepared, a failed commit) nothing is kept, the first line says why and
    // that nothing was imported, no line lists a contact as imported, and the result is 0.
    // finished() carries the same number.
    unsigned long runImport(QTextStream &importLogStream, const StationProfile *defaultStationProfile,
                            unsigned long *warnings, unsigned long *errors);
    // One import-log line "[QSO#n]: [Warning - |Error - ]message (date; callsign; mode)"; counts
    // WARNING into warnings and ERROR into errors (either may be null).
    void writeImportLog(QTextStream &importLogStream, ImportLogSeverity severity, unsigned long *errors,
                        unsigned long *warnings, unsigned long recordNo, const QSqlRecord &record,
                        const QString &message);

    // Writes the contacts that the filters select, ordered by start time, between exportStart
    // and exportEnd, with exportProgress every 100 contacts and 100 at the end. Returns the
    // number written, or -1 when the export failed (a statement, or writing the output: the
    // output is then incomplete and lastError() says why).
    long runExport();
    // The same for the contacts that this condition selects instead of the filters: the text
    // (the caller's own, never built from outside input) with named placeholders, and their
    // values. Rows are streamed as above, so the memory does not grow with the log.
    long runExport(const QString &whereClause, const QList<std::pair<QString, QVariant>> &bindings);
    // Writes exactly these records (the filters do not apply), reduced to the exported fields;
    // exportProgress every 10 records, then 100 and finished(). Result as above.
    long runExport(const QList<QSqlRecord> &selectedQSOs);
    // The WHERE condition of the current filters, with named placeholders for their values
    // (bindWhereClause binds them); "1 = 1" without filters.
    QString getWhereClause();
    // Binds the placeholders that getWhereClause put into the prepared query's text.
    void bindWhereClause(QSqlQuery &query);
    // Both filter dates are valid.
    bool isDateRange();
    // start <= date <= end (both days included).
    bool inDateRange(const QDate &date);
    // Why the last run failed; empty after a run that succeeded.
    QString lastError() const;
    // Asks a running export to stop at its next progress step; the run then fails with
    // exportCancelled() true. Meant for a slot of exportProgress.
    void cancelExport();
    bool exportCancelled() const { return m_exportCancelled; }
    // While set, runExport() (the filtered form) keeps the id of every contact it writes, in
    // the order written: what a caller marks afterwards is exactly what went into the file.
    void setCollectExportedIds(bool collect);
    const QList<qlonglong> &exportedIds() const { return m_exportedIds; }
    // The number of complete records the last import run read from its input, imported or not.
    unsigned long importedRecordsRead() const { return m_recordsRead; }
    // What the operator must know of the last import run as a whole, before any count (the
    // country list it needed was empty, say); the import log begins with the same lines.
    QStringList importNotices() const { return m_importNotices; }

    virtual void importStart();
    virtual void importEnd();
    // Fills the record (columns of "contacts", values cleared by the caller) with the next
    // contact of the stream; false when no complete record is left. runImport calls it, and
    // then importedValues and takeReadProblems, on a thread of its own while the run goes on:
    // it may use the stream and the format's own reading state, never a database connection.
    virtual bool importNext(QSqlRecord &record);
    virtual void exportStart();
    virtual void exportEnd();
    // extraFields may be null; its name/value pairs are written with the contact.
    virtual void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr);
    virtual bool importNextDXCCCredit(DXCCCreditRecord &record);

signals:
    void importPosition(qlonglong value);
    void exportProgress(float value);
    void finished(int count);
    void QSLMergeFinished(QSLMergeStat stats);

protected:
    // A problem of the output the format writes itself, besides the stream (an XML writer that
    // could not write, say); empty while there is none. Looked at during and after an export.
    virtual QString outputError() const;
    // The columns that the last importNext wrote, with their values in the order written (a
    // later entry for a column replaces an earlier one), when the format keeps them: the import
    // run then reads none of the record's 180 columns (every read of a QSqlRecord costs an
    // allocation). Null when the format does not keep them.
    virtual const QList<ImportedValue> *importedValues() const;

    // The row runExport is handing to exportContact, for writers that can take its values
    // instead of reading the record (every read of a QSqlRecord field allocates): the record
    // itself, its values and the validity of its fields by column, and the column names. The
    // names stay the same for a run; layoutId tells runs apart.
    struct ExportRow
    {
        const QSqlRecord *record = nullptr;
        QList<QVariant> values;
        QList<bool> hasValue;  // by column: the value is not null
        QList<bool> valid;
        QStringList names;
        quint64 layoutId = 0;
    };
    // The export row when record is the one runExport is handing over; null otherwise.
    const ExportRow *exportRow(const QSqlRecord &record) const;
    // Whether exportContact reads the values of the record runExport hands over; a writer that
    // reads only the export row says no, and the run then leaves the record's values empty
    // (copying every value into it costs a tenth of a whole export).
    virtual bool exportReadsRecordValues() const;

    void addReadProblem(ImportLogSeverity severity, const QString &text, bool wholeFile = false);
    void addReadProblem(const ReadProblem &problem);
    void clearReadProblems();
    // The operator's date format for the import log and merge lines; made on first use, as most
    // format objects (one per received contact, say) never need it.
    const LogLocale &locale();

    QTextStream &stream;
    QMap<QString, QString> *defaults = nullptr;
    QHash<qint64, QHash<QString, qint64>> cutValueLengths;
    QDate filterStartDate;
    QDate filterEndDate;
    QString filterMyCallsign;
    QString filterMyGridsquare;
    QStringList filterSentPaperQSL;
    QString filterSendVia;
    StationProfile filterStationProfile;
    bool filterStationProfileEnabled = false;
    QStringList whereClause;
    QStringList exportedFields;
    QString userFilter;
    bool userFilterReadable = true;   // as the last getWhereClause found it
    bool potaOnly = false;
    bool fillMissingDxcc = false;
    DuplicateQSOCallback duplicateQSOCallback = nullptr;

private:
    struct ImportColumns;
    struct ImportRun;
    bool processImportRecord(ImportRun &run);
    void frequencyInHz(ImportRun &run, int freqColumn, int bandColumn);
    static bool isFrequency(const QString &text);
    bool flushImport(ImportRun &run);
    void resolveHeldLines(ImportRun &run, const QList<ContactInsertOutcome> &outcomes);
    void writeImportLine(ImportRun &run, unsigned long recordNo, ImportLogSeverity severity, const QString &message,
                         const QString &kind = QString());
    static QString importLine(unsigned long recordNo, const QString &message, const QString &contact);
    static QString severityPrefix(ImportLogSeverity severity);
    void writeImportLogEntries(ImportRun &run);
    QString importLineContact(ImportRun &run);
    void writeImportReadProblems(ImportRun &run, const QList<ReadProblem> &problems);
    unsigned long failImport(ImportRun &run, const QString &message);
    // The placeholders of getWhereClause with their values.
    QList<std::pair<QString, QVariant>> whereBindings();
    // Empty when the stream, its device and the format's own output show no error.
    QString exportOutputError();
    long failExport(const QString &message);
    // The filtered export over the filters' condition, or over the given one when not null.
    long runSelectExport(const QString *whereClause, const QList<std::pair<QString, QVariant>> &bindings);

    QList<ReadProblem> m_readProblems;
    QStringList m_importNotices;
    std::unique_ptr<LogLocale> m_locale;
    QString m_lastError;
    ExportRow m_exportRow;
    QString m_importLogDateFormat;
    QList<qlonglong> m_exportedIds;
    unsigned long m_recordsRead = 0;
    bool m_collectExportedIds = false;
    bool m_exportCancelled = false;

public:
    // The merge runs (logformatqslmerge.cpp). Each reads the whole stream once, writes the log
    // in one transaction on the default connection (or in the caller's) and reports with
    // QSLMergeFinished, where no entry claims a write that did not last. They bind every text
    // of the download; none of it becomes SQL.

    // Applies a downloaded LoTW report or eQSL inbox: each confirmation that matches exactly
    // one contact (callsign, band, satellite, start within 30 minutes, mode or, for LoTW, mode
    // group) confirms it and fills in the station data it carries.
    void runQSLImport(QSLFrom importSource);
    // Adds the DXCC award credits of a LoTW credit report to credit_granted of every contact
    // each credit belongs to.
    void runDXCCCreditImport();
};

#endif // LOGFORMAT_LOGFORMAT_H
