/*
 * Routes each exported contact to a per-park ADI file or to the object's own stream. exportContact
 * copies the record, moves POTA references into SIG fields and splits park lists into one record
 * per pair; records whose MY_SIG is POTA go to park files, and records hunted with no own activity
 * go to the base AdiFormat. Park files open lazily, are kept by name in parkFiles and remember
 * their contacts' numbers. exportEnd flushes and checks each file, failing all contacts of a bad
 * one, and only then does outputError report.
 */
#include "logformat/potaadiformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/filenamepart.h"

TUVO_LOGGING_MODULE("tuvo.logformat.potalogformat")

namespace {

const QString MY_POTA_REF = QStringLiteral("my_pota_ref");
const QString POTA_REF = QStringLiteral("pota_ref");
const QString MY_SIG = QStringLiteral("my_sig");
const QString MY_SIG_INFO = QStringLiteral("my_sig_info");
const QString SIG = QStringLiteral("sig");
const QString SIG_INFO = QStringLiteral("sig_info");
const QString POTA_LOWER = QStringLiteral("pota");

// A missing column reads as a null string, so to every isEmpty test below it is the same as an
// empty one.
QString textOf(const QSqlRecord &record, const QString &column)
{
    const int index = record.indexOf(column);
    return index < 0 ? QString() : record.value(index).toString();
}

bool isPota(const QString &activity)
{
    return activity.compare(POTA_LOWER, Qt::CaseInsensitive) == 0;
}

// Park files of one name and minute: the first without a counter, then "-2" up to this.
constexpr int maxParkFileCounter = 999;

} // namespace

// One open park file. Members are destroyed writer first, then the stream (which writes out
// what it still holds), then the file (which closes it).
struct PotaAdiFormat::PotaParkFile
{
    std::unique_ptr<QFile> file;
    std::unique_ptr<QTextStream> stream;
    std::unique_ptr<AdiFormat> formatter;
    QSet<int> contacts;   // sequence numbers of the contacts written to it
};

// exportTime is taken once here, so every park file of one export carries the same minute in its
// name.
PotaAdiFormat::PotaAdiFormat(QTextStream &stream)
    : AdiFormat(stream, true)
    , exportTime(QDateTime::currentDateTime())
{
    TUVO_TRACE_ENTRY;
}

PotaAdiFormat::~PotaAdiFormat()
{
    TUVO_TRACE_ENTRY;
    parkFiles.clear();
}

void PotaAdiFormat::setExportDirectory(const QString &directory)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << directory;
    exportDirectory = directory;
}

bool PotaAdiFormat::importNext(QSqlRecord &)
{
    TUVO_TRACE_ENTRY;
    return false;
}

QString PotaAdiFormat::parkFileName(const QString &callsign, const QString &park, const QDateTime &exportTime)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << park << exportTime;

    const QString callPart = fileNamePart(callsign);
    const QString parkPart = fileNamePart(park);
    if (callPart.isNull() || parkPart.isNull())
        return QString();
    // E.g. callsign CALL and park PARK give "CALL@PARK-yyyyMMdd-hhmm.adif" with the export's date
    // and minute filled in.
    return QStringLiteral("%1@%2-%3.adif")
        .arg(callPart, parkPart, exportTime.toString(QStringLiteral("yyyyMMdd-hhmm")));
}

void PotaAdiFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    // Counted before any early return, so every contact gets a number, the first being 0 since
    // m_currentContact starts at -1.
    ++m_currentContact;
    // Without a directory or any POTA data the contact is written nowhere, not even to the chosen
    // file.
    if (exportDirectory.isEmpty() || !isValidPotaRecord(record))
        return;

    QSqlRecord copy(record);
    // A reference wins over the info field: MY_POTA_REF becomes MY_SIG_INFO with MY_SIG set to
    // POTA, and POTA_REF likewise becomes SIG_INFO with SIG.
    preparePotaField(copy, MY_POTA_REF, MY_SIG_INFO, MY_SIG);
    preparePotaField(copy, POTA_REF, SIG_INFO, SIG);

    QList<QSqlRecord> records{copy};
    // Activator parks split first, then hunted ones: MY_SIG_INFO "A,B" with SIG_INFO "C,D" gives
    // four records A/C, A/D, B/C, B/D.
    expandParkRecord(records, MY_SIG_INFO);
    expandParkRecord(records, SIG_INFO);

    for (const QSqlRecord &parkRecord : std::as_const(records)) {
        const QString mySig = textOf(parkRecord, MY_SIG);
        if (isPota(mySig)) {
            // A park file that cannot be named or opened marks the whole contact failed, though
            // its other records may still be written.
            AdiFormat *writer = getActivatorParkFormatter(parkRecord);
            if (writer)
                writer->exportContact(parkRecord, extraFields);
            else
                m_failedContacts.insert(m_currentContact);
        } else if (isPota(textOf(parkRecord, SIG)) && mySig.isEmpty()) {
            // A record whose MY_SIG names another program falls through both branches and is
            // written nowhere.
            AdiFormat::exportContact(parkRecord, extraFields);
        }
    }
}

void PotaAdiFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;

    // Out with what the streams and files still hold: a full disk shows here, not at close.
    for (const auto &[name, parkFile] : parkFiles) {
        parkFile->formatter->exportEnd();
        parkFile->stream->flush();
        QFile &file = *parkFile->file;
        // The stream status catches a failed write into the QFile, flush the pushing of its
        // buffer, and error() any earlier failure.
        if (parkFile->stream->status() == QTextStream::Ok && file.flush() && file.error() == QFileDevice::NoError)
            continue;
        qCWarning(lcRuntime) << "Could not write POTA park file" << file.fileName() << file.errorString();
        addWriteProblem(tr("Could not write the file %1 completely: %2")
                            .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        // Every contact that went into this file counts as failed, also those written before the
        // error.
        m_failedContacts.unite(parkFile->contacts);
    }
    m_ended = true;
}

QString PotaAdiFormat::outputError() const
{
    // Told once the export has ended, so that one contact that cannot be written does not
    // stop the others. The chosen file is the run's own stream, which the run looks at.
    if (!m_ended || m_failedContacts.isEmpty())
        return QString();
    return tr("%n contact(s) could not be written to the POTA park files", nullptr, failedContacts())
           + QStringLiteral(": ") + m_writeProblems.join(QStringLiteral("; "));
}

bool PotaAdiFormat::isValidPotaRecord(const QSqlRecord &record) const
{
    TUVO_TRACE_ENTRY;
    return !textOf(record, MY_POTA_REF).isEmpty() || !textOf(record, POTA_REF).isEmpty()
           || (isPota(textOf(record, SIG)) && !textOf(record, SIG_INFO).isEmpty())
           || (isPota(textOf(record, MY_SIG)) && !textOf(record, MY_SIG_INFO).isEmpty());
}

void PotaAdiFormat::preparePotaField(QSqlRecord &record, const QString &referenceColumn, const QString &infoColumn,
                                     const QString &activityColumn)
{
    TUVO_TRACE_ENTRY;
    if (textOf(record, referenceColumn).isEmpty())
        return;
    moveFieldValue(record, referenceColumn, infoColumn);
    if (!record.contains(activityColumn))
        record.append(QSqlField(activityColumn, QMetaType(QMetaType::QString)));
    record.setValue(activityColumn, QStringLiteral("POTA"));
}

void PotaAdiFormat::moveFieldValue(QSqlRecord &record, const QString &from, const QString &to)
{
    TUVO_TRACE_ENTRY;
    const int fromIndex = record.indexOf(from);
    if (fromIndex < 0)
        return;
    // Value and type are kept; removing the target first leaves one field of that name, appended
    // last.
    QSqlField moved = record.field(fromIndex);
    record.remove(fromIndex);
    const int toIndex = record.indexOf(to);
    if (toIndex >= 0)
        record.remove(toIndex);
    moved.setName(to);
    record.append(moved);
}

void PotaAdiFormat::expandParkRecord(QList<QSqlRecord> &records, const QString &column)
{
    TUVO_TRACE_ENTRY;
    QList<QSqlRecord> expanded;
    for (const QSqlRecord &record : std::as_const(records)) {
        // SkipEmptyParts: "A,,B" gives two parks; with one park or none the record is kept whole,
        // its value untrimmed.
        const QStringList parks = textOf(record, column).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parks.size() <= 1) {
            expanded.append(record);
            continue;
        }
        for (const QString &park : parks) {
            QSqlRecord copy(record);
            copy.setValue(column, park.trimmed());
            expanded.append(copy);
        }
    }
    records = expanded;
}

AdiFormat *PotaAdiFormat::getActivatorParkFormatter(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const QString callsign = textOf(record, QStringLiteral("station_callsign"));
    const QString park = textOf(record, MY_SIG_INFO);
    const QString name = parkFileName(callsign, park, exportTime);
    if (name.isNull()) {
        qCWarning(lcRuntime) << "Refusing POTA park file name for" << callsign << park;
        // The text is the same for each contact with this callsign and park, so it is noted once.
        addWriteProblem(tr("The station callsign \"%1\" or park \"%2\" cannot name a file").arg(callsign, park));
        return nullptr;
    }

    const auto existing = parkFiles.find(name);
    if (existing != parkFiles.end()) {
        qCDebug(lcRuntime) << "Using park file " << name;
        // A later contact for the same file joins its set, so a write error at exportEnd fails it
        // too.
        existing->second->contacts.insert(m_currentContact);
        return existing->second->formatter.get();
    }

    auto parkFile = std::make_unique<PotaParkFile>();
    // The problem is already noted; nothing is stored, so the next contact for this name tries to
    // open again.
    if (!openNewParkFile(name, *parkFile))
        return nullptr;
    parkFile->stream = std::make_unique<QTextStream>(parkFile->file.get());
    parkFile->formatter = std::make_unique<AdiFormat>(*parkFile->stream, true);
    parkFile->contacts.insert(m_currentContact);
    AdiFormat *writer = parkFile->formatter.get();
    parkFiles.emplace(name, std::move(parkFile));
    writer->exportStart();
    return writer;
}

bool PotaAdiFormat::openNewParkFile(const QString &name, PotaParkFile &parkFile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    // Names go to the minute: a file left by an earlier export (in the same minute, or with
    // the clock set back) keeps its contacts, and this export takes the name with a counter.
    const QString stem = exportDirectory + QDir::separator() + name.chopped(int(qstrlen(".adif")));
    QString error = tr("every name up to the counter %1 is taken").arg(maxParkFileCounter);
    QString path;
    for (int counter = 1; counter <= maxParkFileCounter; ++counter) {
        path = counter == 1 ? stem + QStringLiteral(".adif") : stem + QStringLiteral("-%1.adif").arg(counter);
        const QFileInfo existing(path);
        if (existing.exists() && (existing.isFile() || existing.isDir()))
            continue;
        // A free name is taken only if no file appeared under it meanwhile; a name held by
        // something that is no file (a device) is written to as it is.
        auto file = std::make_unique<QFile>(path);
        // NewOnly fails the open if a file was created at the path after the check above.
        const QIODevice::OpenMode mode = existing.exists() ? QIODevice::WriteOnly
                                                           : QIODevice::WriteOnly | QIODevice::NewOnly;
        if (file->open(mode | QIODevice::Text)) {
            // Only files made here are listed, so a caller taking the export back removes no
            // device and no earlier file.
            if (mode & QIODevice::NewOnly)
                m_createdFiles.append(path);
            parkFile.file = std::move(file);
            return true;
        }
        // A plain file now at the path appeared meanwhile: try the next counter; other failures
        // stop with QFile's message.
        if (!QFileInfo(path).isFile()) {
            error = file->errorString();
            break;
        }
    }
    qCWarning(lcRuntime) << "Could not open POTA park file for writing " << path;
    addWriteProblem(tr("Could not open the file %1: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void PotaAdiFormat::addWriteProblem(const QString &problem)
{
    if (!m_writeProblems.contains(problem))
        m_writeProblems.append(problem);
}

#include "moc_potaadiformat.cpp"
