/*
 * Runs the start-up recovery pass on the GUI thread. startStartupRecovery queues a state key for
 * each enabled file whose profile exists, and startNextScan starts one reader thread for the first
 * runnable key. The result comes back through scanFinished, which stores a load point, imports, or
 * reports a problem; it then joins the thread and moves on to the next key. Every step that writes
 * the settings or the log first asks logIsFree, which parks the step as m_waitingForLog until
 * LogWriteHold releases. reloadSettings is held back through reloadPending while a thread exists.
 */
#include "logformat/adifrecoverymanager.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaType>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <utility>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritehold.h"
#include "data/stationprofile.h"
#include "logformat/adifrecoveryreaderworker.h"
#include "logformat/logformat.h"

TUVO_LOGGING_MODULE("tuvo.ui.adifrecoverymanager")

namespace {

// Used when a config leaves its default empty, and in the fallback config of configForKey.
const QString defaultQslSentStatus = QStringLiteral("Q");
// The status that makes buildQslSentDefaults take one stored setting per QSL service instead of a
// single status.
const QString customQslSentStatus = QStringLiteral("custom");

// The recovery never asks: contacts already in the log are skipped (and noted as warnings).
LogFormat::duplicateQSOBehaviour skipAllDuplicates(QSqlRecord *, QSqlRecord *)
{
    return LogFormat::SKIP_ALL;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

AdifRecoveryManager::AdifRecoveryManager(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;

    // The scan result reaches scanFinished through a queued cross-thread signal, and the config
    // and state are carried to readTail the same way, so these types must be registered.
    qRegisterMetaType<AdifRecoveryConfig>("AdifRecoveryConfig");
    qRegisterMetaType<AdifRecoveryState>("AdifRecoveryState");
    qRegisterMetaType<AdifRecoveryScanResult>("AdifRecoveryScanResult");
    maxContacts = 2000;
    reloadSettings();
}

AdifRecoveryManager::~AdifRecoveryManager()
{
    TUVO_TRACE_ENTRY;

    // Drops a parked step, so that a release arriving later cannot call back into a destroyed
    // manager.
    if (m_releaseConnection)
        disconnect(m_releaseConnection);
    // Blocks until a readTail in progress returns and the reader thread leaves its event loop.
    if (thread) {
        QThread *running = thread;
        thread = nullptr;
        worker = nullptr;
        running->quit();
        running->wait();
        delete running;
    }
}

void AdifRecoveryManager::reloadSettings()
{
    TUVO_TRACE_ENTRY;

    // Replacing configsByKey and pendingKeys under a running pass would change the keys it walks.
    // scanFinished therefore reloads later and starts a fresh pass instead.
    if (thread) {
        reloadPending = true;
        return;
    }

    configs = LogParam::getAdifRecoveryConfigs();
    configsByKey.clear();
    pendingKeys.clear();
    for (const AdifRecoveryConfig &config : std::as_const(configs)) {
        if (config.path.trimmed().isEmpty())
            continue;
        qCDebug(lcRuntime) << "Adding file" << config.path << config.enabled;
        // The key joins path and profile, so one file watched for two profiles has two configs and
        // two load points.
        configsByKey.insert(adifRecoveryStateKey(config.path, config.stationProfileName), config);
    }
}

void AdifRecoveryManager::startStartupRecovery()
{
    TUVO_TRACE_ENTRY;

    // Only one pass at a time; a second call during a scan does nothing.
    if (thread)
        return;
    // Disabling files writes the settings: not into an import run's transaction.
    if (!logIsFree([this]() { startStartupRecovery(); }))
        return;

    const QStringList names = StationProfilesManager::instance()->profileNameList();
    const QSet<QString> profileNames(names.cbegin(), names.cend());
    // Runs before the keys are collected, so files just switched off are not queued.
    disableMissingProfileConfigs(profileNames);

    // Only the first runnable key starts a thread here; scanFinished chains the rest through
    // startNextScan.
    pendingKeys.clear();
    for (const AdifRecoveryConfig &config : std::as_const(configs)) {
        if (!config.enabled || config.path.trimmed().isEmpty() || config.stationProfileName.trimmed().isEmpty()
            || !profileNames.contains(config.stationProfileName))
            continue;
        pendingKeys.append(adifRecoveryStateKey(config.path, config.stationProfileName));
    }
    startNextScan();
}

void AdifRecoveryManager::disableMissingProfileConfigs(const QSet<QString> &profileNames)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileNames;

    QStringList missing;
    for (AdifRecoveryConfig &config : configs) {
        const QString name = config.stationProfileName.trimmed();
        // Emptiness is judged on the trimmed name, but membership uses the name as stored.
        if (!config.enabled || name.isEmpty() || profileNames.contains(config.stationProfileName))
            continue;
        config.enabled = false;
        missing << config.stationProfileName;
    }
    if (missing.isEmpty())
        return;

    // Not stored, they stay skipped for as long as their profile is missing: this is said again at
    // the next start.
    if (!LogParam::setAdifRecoveryConfigs(configs))
        qCWarning(lcRuntime) << "Cannot store the Startup ADI files switched off";
    // Rebuilds configsByKey from the settings so that lookups match what was stored.
    reloadSettings();
    // One entry per config, so two files of one removed profile read "2 file(s)".
    const QString text = tr("Startup ADI was disabled for %n file(s) because the assigned Station Profile "
                            "no longer exists.",
                            nullptr, int(missing.size()));
    qCWarning(lcRuntime) << text << missing;
    emit problem(text);
}

AdifRecoveryConfig AdifRecoveryManager::configForKey(const QString &stateKey) const
{
    // An unknown key gives an enabled config with empty texts, which is never scanned.
    return configsByKey.value(stateKey, AdifRecoveryConfig{true, QString(), defaultQslSentStatus, QString()});
}

void AdifRecoveryManager::startNextScan()
{
    TUVO_TRACE_ENTRY;

    if (thread)
        return;

    // Keys whose config is disabled or incomplete are dropped without a thread, and the loop tries
    // the next one.
    while (!pendingKeys.isEmpty()) {
        const QString key = pendingKeys.takeFirst();
        const AdifRecoveryConfig config = configForKey(key);
        if (!config.enabled || config.path.trimmed().isEmpty() || config.stationProfileName.trimmed().isEmpty())
            continue;

        AdifRecoveryState state = LogParam::getAdifRecoveryState(key);
        // The path comes from the config; only the offset of the stored state matters to the
        // reader.
        state.path = config.path;

        thread = new QThread(this);
        // Created without a parent, because an object with a parent cannot be moved to another
        // thread.
        worker = new AdifRecoveryReaderWorker();
        worker->moveToThread(thread);
        qCDebug(lcRuntime) << "starting a new thread for " << config.path;

        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        // The worker lives on another thread, so this connection is queued and scanFinished runs
        // on the GUI thread.
        connect(worker, &AdifRecoveryReaderWorker::scanFinished, this, &AdifRecoveryManager::scanFinished);
        // The config, state and limit are copied into the lambdas, so later reloads cannot change
        // this scan. The inner call is queued to the worker's thread, so readTail runs there and
        // not on the GUI thread.
        connect(thread, &QThread::started, this,
                [reader = worker, config, state, limit = maxContacts]() {
                    QMetaObject::invokeMethod(
                        reader, [reader, config, state, limit]() { reader->readTail(config, state, limit); },
                        Qt::QueuedConnection);
                });
        thread->start(QThread::InheritPriority);
        // One thread per call; the next key waits until this scan's result is handled.
        return;
    }
    qCDebug(lcRuntime) << "pass finished";
}

void AdifRecoveryManager::scanFinished(const AdifRecoveryScanResult &result)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << result.path << result.startOffset << result.nextOffset << result.recordCount;

    // Storing a load point or importing would write into the transaction of the run that holds
    // the log; the reader thread stays until then, so no other scan starts meanwhile.
    if (!logIsFree([this, result]() { scanFinished(result); }))
        return;

    const AdifRecoveryConfig config = configForKey(result.stateKey);
    const AdifRecoveryState stored = LogParam::getAdifRecoveryState(result.stateKey);
    qCDebug(lcRuntime) << "Message" << result.message;

    // Over the cap, nothing is imported and the load point jumps to the end of the file. The
    // records in between are left to a manual import.
    if (result.tooManyRecords) {
        const QString text =
            saveRecoveryState(result, config, result.nextOffset, result.message)
                ? tr("Startup ADI found more than %1 new QSOs in %2. Use the standard Import. "
                     "Load point was moved to the end of the file.")
                      .arg(QString::number(maxContacts), fileNameOf(result.path))
                : tr("Startup ADI found more than %1 new QSOs in %2. Use the standard Import. "
                     "The load point could not be stored.")
                      .arg(QString::number(maxContacts), fileNameOf(result.path));
        qCWarning(lcRuntime) << "Too many QSOs";
        emit problem(text);
    } else if (result.message.isEmpty() || result.nextOffset < 0 || result.nextOffset == stored.offset) {
        if (!result.message.isEmpty()) {
            qCWarning(lcRuntime) << result.message;
            emit problem(result.message);
        } else if (!result.content.isEmpty()) {
            qCDebug(lcRuntime) << "Importing contacts";
            // The import stores the load point itself, and only when it succeeded.
            importRecoveredContacts(result, config);
        }
    } else {
        // Not stored, the next pass finds the same change again.
        saveRecoveryState(result, config, result.nextOffset, result.message);
        // A reset is shown to the operator; the "initialized at the end" message is only stored.
        if (result.fileReset)
            emit problem(result.message);
    }

    // The reader must be gone before the next scan or a reload, because both test thread.
    endScan();

    // A reload drops the keys left in this pass, so a whole new pass begins.
    if (reloadPending) {
        reloadPending = false;
        reloadSettings();
        startStartupRecovery();
    } else {
        startNextScan();
    }
}

void AdifRecoveryManager::endScan()
{
    if (!thread)
        return;
    QThread *finished = thread;
    thread = nullptr;
    worker = nullptr;
    finished->quit();
    // readTail has returned (its result is here): the thread only leaves its event loop, and
    // deletes the worker on the way out.
    finished->wait();
    finished->deleteLater();
}

void AdifRecoveryManager::importRecoveredContacts(const AdifRecoveryScanResult &result,
                                                  const AdifRecoveryConfig &config)
{
    TUVO_TRACE_ENTRY;

    // Re-checked at import time: a profile can disappear between the start of the pass and the
    // arrival of the result.
    const StationProfile profile = StationProfilesManager::instance()->getProfile(config.stationProfileName);
    if (profile.profile_name.isEmpty()) {
        emit problem(tr("Startup ADI Station Profile does not exist: %1").arg(config.stationProfileName));
        qCWarning(lcRuntime) << "Profile name is empty";
        return;
    }

    // The records as the bytes of the file (the scan took one character per byte), read as the
    // import reads a file: lengths count bytes and UTF-8 values are decoded, so the records
    // end exactly where the scan found them.
    QByteArray bytes = result.content.toLatin1();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QTextStream input(&device);
    // Deleted before the stream it reads.
    const std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), input));
    if (!format) {
        emit problem(tr("Cannot open Startup ADI records from %1").arg(config.path));
        qCWarning(lcRuntime) << "Cannot open file";
        return;
    }

    QMap<QString, QString> defaults = buildQslSentDefaults(config);
    format->setDefaults(defaults);
    format->setFillMissingDxcc(true);
    // The callback answers SKIP_ALL for every duplicate, so no dialog can open during start-up.
    format->setDuplicateQSOCallback(&skipAllDuplicates);
    // The scan kept only the beginnings of values too long for any field: the import judges
    // them by the lengths they had.
    format->setCutValueLengths(result.cutValueLengths);

    QString details;
    QTextStream detailsStream(&details, QIODevice::ReadWrite);
    unsigned long warnings = 0;
    unsigned long errors = 0;
    unsigned long count = 0;
    {
        // The hold covers only runImport; it is released at the closing brace, before the details
        // are read.
        const LogWriteHold::Scope hold;
        count = format->runImport(detailsStream, &profile, &warnings, &errors);
    }
    detailsStream.flush();

    // The load point stays, so the next start reads the same records again.
    if (errors != 0) {
        const QString text = tr("Startup ADI from %1 finished with %n error(s); load point was not advanced.",
                                nullptr, int(errors))
                                 .arg(fileNameOf(config.path));
        qCWarning(lcRuntime).noquote() << text << details;
        emit problem(text + reasons(details));
        return;
    }
    // The import must have read every record the scan counted: the load point moves behind the
    // last of them only when none was left unread.
    if (format->importedRecordsRead() != static_cast<unsigned long>(result.recordCount)) {
        const QString text = tr("Startup ADI from %1: %2 of %3 new record(s) could be read; load point was not "
                                "advanced.")
                                 .arg(fileNameOf(config.path))
                                 .arg(format->importedRecordsRead())
                                 .arg(result.recordCount);
        qCWarning(lcRuntime).noquote() << text << details;
        emit problem(text + reasons(details));
        return;
    }

    // Not stored, the next pass reads these records again, and skips them as duplicates.
    saveRecoveryState(result, config, result.nextOffset, QString());
    // count can be 0 when every record was a duplicate; then no signal is sent.
    if (count > 0)
        emit contactsRecovered(int(count));
}

// The first lines of an import log that say what went wrong, as a paragraph for the problem box:
// errors first, then warnings, at most a few.
QString AdifRecoveryManager::reasons(const QString &details)
{
    constexpr int MaxReasons = 5;
    // Example: 3 error lines and 4 warning lines show all 3 errors and 2 warnings, then "… and 2
    // more line(s)".
    const QStringList lines = details.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList errors, warnings;
    // Matched on the translated prefixes, as LogFormat writes them into the details.
    const QString error = LogFormat::tr("Error") + QStringLiteral(" - ");
    const QString warning = LogFormat::tr("Warning") + QStringLiteral(" - ");
    for (const QString &line : lines) {
        if (line.contains(error))
            errors << line;
        else if (line.contains(warning) || line.startsWith(QStringLiteral("…")))
            warnings << line;
    }
    QStringList shown = errors.mid(0, MaxReasons);
    if (shown.size() < MaxReasons)
        shown << warnings.mid(0, MaxReasons - shown.size());
    if (shown.isEmpty())
        return QString();
    QString text = QStringLiteral("\n\n") + shown.join(QLatin1Char('\n'));
    const qsizetype rest = errors.size() + warnings.size() - shown.size();
    if (rest > 0)
        text += QLatin1Char('\n') + tr("… and %n more line(s) in the import log", nullptr, int(rest));
    return text;
}

QMap<QString, QString> AdifRecoveryManager::buildQslSentDefaults(const AdifRecoveryConfig &config)
{
    TUVO_TRACE_ENTRY;

    // An empty setting falls back to defaultQslSentStatus.
    const QString status = config.qslSentStatusDefault.isEmpty() ? defaultQslSentStatus : config.qslSentStatusDefault;
    if (status != customQslSentStatus) {
        return {{QStringLiteral("qsl_sent"), status},
                {QStringLiteral("lotw_qsl_sent"), status},
                {QStringLiteral("eqsl_qsl_sent"), status},
                {QStringLiteral("dcl_qsl_sent"), status}};
    }
    // The custom status reads each service's own stored setting.
    return {{QStringLiteral("qsl_sent"), LogParam::getAdifRecoveryQslSentStatusPaper()},
            {QStringLiteral("lotw_qsl_sent"), LogParam::getAdifRecoveryQslSentStatusLotw()},
            {QStringLiteral("eqsl_qsl_sent"), LogParam::getAdifRecoveryQslSentStatusEqsl()},
            {QStringLiteral("dcl_qsl_sent"), LogParam::getAdifRecoveryQslSentStatusDcl()}};
}

bool AdifRecoveryManager::saveRecoveryState(const AdifRecoveryScanResult &result, const AdifRecoveryConfig &config,
                                            qint64 offset, const QString &message)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << result.stateKey << config.path << offset << message;

    // Built afresh, so any earlier message of the file is replaced, and an empty message clears
    // it.
    AdifRecoveryState state;
    state.path = config.path;
    state.offset = offset;
    // The time is stored in UTC.
    state.lastRecoveryAt = QDateTime::currentDateTimeUtc();
    state.lastMessage = message;
    if (!LogParam::setAdifRecoveryState(result.stateKey, state)) {
        qCWarning(lcRuntime) << "Cannot store the Startup ADI load point of" << config.path;
        return false;
    }
    return true;
}

bool AdifRecoveryManager::logIsFree(std::function<void()> step)
{
    LogWriteHold *hold = LogWriteHold::instance();
    if (!hold->isHeld())
        return true;
    qCDebug(lcRuntime) << "An import holds the log - waiting";
    // Only one step is parked; a later call replaces an earlier one that has not run yet.
    m_waitingForLog = std::move(step);
    // Connected once, however many steps get parked while the log is held.
    if (!m_releaseConnection)
        m_releaseConnection = connect(hold, &LogWriteHold::released, this, &AdifRecoveryManager::resumeAfterHold);
    return false;
}

void AdifRecoveryManager::resumeAfterHold()
{
    // released may come while a new hold is already taken, so the hold is checked again.
    if (!m_waitingForLog || LogWriteHold::instance()->isHeld())
        return;
    disconnect(m_releaseConnection);
    m_releaseConnection = {};
    // The step is cleared before it runs, so it can park itself again through logIsFree.
    const std::function<void()> step = std::exchange(m_waitingForLog, {});
    step();
}

#include "moc_adifrecoverymanager.cpp"
