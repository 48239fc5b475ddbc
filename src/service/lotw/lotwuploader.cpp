/*
 * Uploads contacts to LoTW by running the external TQSL program on a file of ADIF, not through a
 * network request. uploadAdif stops any earlier run, writes the file, starts TQSL and arms the
 * single-shot run timer. The process's finished and error signals, the timer and deferred failures
 * all lead into finish. m_reported lets only the first outcome through, and m_run numbers runs so
 * that a deferred failure belonging to an older run or an aborted one is dropped. TQSL's output is
 * kept as a bounded tail, and its last lines are added to any error message.
 */
#include "service/lotw/lotwuploader.h"

#include <QRegularExpression>
#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

namespace {

// 30 minutes by default, shared by every uploader; setRunTimeLimitMs changes it for runs started
// later.
int g_runTimeLimitMs = 30 * 60 * 1000;

// Enough for TQSL's closing lines even after a long batch report.
constexpr qsizetype kOutputTailBytes = 8192;
// At most this many lines of output are added to an error message.
constexpr int kTailLines = 4;

const QStringList &lotwUploadFields()
{
    // Only these columns go into the generated ADIF.
    static const QStringList fields = {
        QStringLiteral("callsign"),        QStringLiteral("freq"),     QStringLiteral("band"),
        QStringLiteral("freq_rx"),         QStringLiteral("mode"),     QStringLiteral("submode"),
        QStringLiteral("start_time"),      QStringLiteral("prop_mode"), QStringLiteral("sat_name"),
        QStringLiteral("station_callsign"), QStringLiteral("operator"), QStringLiteral("rst_sent"),
        QStringLiteral("rst_rcvd"),        QStringLiteral("my_state"), QStringLiteral("my_cnty"),
        QStringLiteral("my_vucc_grids")};
    return fields;
}

// GTK's complaints about the desktop say nothing about the upload.
bool isToolkitNoise(const QString &line)
{
    // A line such as "Gtk-WARNING **: cannot open display" matches and is left out of error
    // messages.
    static const QRegularExpression noise(QStringLiteral("\\b(Gtk|Gdk|GLib|GLib-GObject|GLib-GIO|GdkPixbuf|Pango|dbind)-(WARNING|CRITICAL|Message)"));
    return noise.match(line).hasMatch();
}

} // namespace

LotwUploader::LotwUploader(QObject *parent)
    : GenericQSOUploader(lotwUploadFields(), parent)
    , m_runTimer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;
    // One time-out per run: uploadAdif restarts it and stopProcess stops it.
    m_runTimer->setSingleShot(true);
    connect(m_runTimer, &QTimer::timeout, this, &LotwUploader::runTimedOut);
}

LotwUploader::~LotwUploader()
{
    TUVO_TRACE_ENTRY;
    stopProcess();
}

int LotwUploader::runTimeLimitMs()
{
    return g_runTimeLimitMs;
}

void LotwUploader::setRunTimeLimitMs(int limitMs)
{
    g_runTimeLimitMs = limitMs;
}

qint64 LotwUploader::tqslProcessId() const
{
    // 0 when no TQSL is running for this uploader.
    return m_process ? m_process->processId() : 0;
}

void LotwUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qsos.size() << params;

    // Without a "tqsl_location" entry the location is empty, and TQSL gets no -l argument.
    uploadAdif(generateADIF(qsos), params.value(QStringLiteral("tqsl_location")).toString());
}

void LotwUploader::uploadAdif(const QByteArray &data, const QString &location)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.size() << location;

    // A run still going is given up: this uploader reports one run at a time.
    stopProcess();
    m_outputTail.clear();
    m_reported = false;
    // A new run number makes any pending reportLater from an earlier run do nothing.
    ++m_run;

    const QString program = usableTQSLPath();
    if (program.isEmpty()) {
        // Deferred, so the failure never arrives during this call.
        reportLater(tr("TQSL not found"));
        return;
    }

    // A failed write shows in TQSL's exit code (it cannot read the file).
    if (m_file.isOpen() || m_file.open()) {
        // The same file is reused: it is emptied and rewound so that a shorter ADIF leaves none of
        // the last run's bytes behind.
        m_file.resize(0);
        m_file.seek(0);
        m_file.write(data);
        m_file.flush();
    }

    QStringList arguments = {QStringLiteral("-d"), QStringLiteral("-q"), QStringLiteral("-u"), m_file.fileName()};
    const QString trimmedLocation = location.trimmed();
    if (!trimmedLocation.isEmpty())
        arguments << QStringLiteral("-l") << trimmedLocation;

    // No parent; stopProcess disconnects it and deletes it later.
    m_process = new QProcess();
    connect(m_process, &QProcess::finished, this, &LotwUploader::processFinished);
    connect(m_process, &QProcess::errorOccurred, this, &LotwUploader::processError);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &LotwUploader::readOutput);
    // With channels merged, reading standard output also collects what TQSL writes to stderr.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setReadChannel(QProcess::StandardOutput);

    qCDebug(lcRuntime) << "Starting" << program << arguments;
    m_runTimer->start(g_runTimeLimitMs);
    // Returns at once; a program that cannot start reports through errorOccurred with
    // FailedToStart.
    m_process->start(program, arguments, QIODevice::ReadWrite);
}

void LotwUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;
    // Marked as reported before stopping, so nothing is signalled; the new run number also voids a
    // pending reportLater.
    m_reported = true;
    ++m_run;
    stopProcess();
}

void LotwUploader::processReply(QNetworkReply *reply)
{
    // TQSL talks to LoTW; this uploader sends no request of its own.
    Q_UNUSED(reply)
}

QString LotwUploader::exitCodeText(int exitCode)
{
    switch (exitCode) {
    case 1: return tr("Upload cancelled by user");
    case 2: return tr("Upload rejected by LoTW");
    case 3: return tr("Unexpected response from TQSL server");
    case 4: return tr("TQSL utility error");
    case 5: return tr("TQSLlib error");
    case 6: return tr("Unable to open input file");
    case 7: return tr("Unable to open output file");
    case 8: return tr("All QSOs were duplicates or out of date range");
    case 9: return tr("Some QSOs were duplicates or out of date range");
    case 10: return tr("Command syntax error");
    case 11: return tr("LoTW Connection error (no network or LoTW is unreachable)");
    default: return tr("Unexpected Error from TQSL");
    }
}

void LotwUploader::processFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Process finished with exit code" << exitCode << "and exit status" << exitStatus;

    readOutput();
    // The crash test comes before any exit code is read. Exit code 8 gives "All QSOs were
    // duplicates or out of date range", and 9 is reported as an error too.
    if (exitCode == 0 && exitStatus == QProcess::NormalExit)
        finish(true);
    else if (exitStatus == QProcess::CrashExit)
        finish(false, tr("TQSL crashed"));
    else
        finish(false, exitCodeText(exitCode));
}

void LotwUploader::processError(QProcess::ProcessError error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Process error:" << error;

    readOutput();
    switch (error) {
    case QProcess::FailedToStart:
        finish(false, tr("TQSL not found"));
        break;
    case QProcess::Crashed:
        finish(false, tr("TQSL crashed"));
        break;
    default:
        finish(false, tr("Unexpected Error from TQSL"));
        break;
    }
}

void LotwUploader::readOutput()
{
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAll();
    if (chunk.isEmpty())
        return;
    qCDebug(lcRuntime).noquote() << "TQSL output: " + QString::fromLocal8Bit(chunk);
    m_outputTail.append(chunk);
    // Keeps the newest 8192 bytes: with 10000 bytes held, the oldest 1808 are dropped.
    if (m_outputTail.size() > kOutputTailBytes)
        m_outputTail.remove(0, m_outputTail.size() - kOutputTailBytes);
}

void LotwUploader::runTimedOut()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "TQSL did not finish within" << g_runTimeLimitMs << "ms";
    readOutput();
    // Whole minutes, at least 1: 1800000 ms shows 30, and 90000 ms shows 1.
    finish(false, tr("TQSL did not finish within %1 minutes").arg(qMax(1, g_runTimeLimitMs / 60000)));
}

void LotwUploader::finish(bool success, const QString &error)
{
    // A crash reports itself twice (errorOccurred, then finished): the first one decides.
    if (m_reported)
        return;
    m_reported = true;
    // The message is built from the output tail before stopProcess runs.
    const QString message = success ? QString() : withOutputTail(error);
    // TQSL is let go before anyone hears of the outcome: a receiver may start the next run or
    // delete this uploader.
    stopProcess();
    if (success)
        emit uploadFinished();
    else
        emit uploadError(message);
}

void LotwUploader::stopProcess()
{
    m_runTimer->stop();
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    // Disconnected first, so the kill below cannot deliver finished or errorOccurred back into
    // this object.
    disconnect(process, nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        // Reaps it: once this returns its pid is gone.
        process->waitForFinished(3000);
    }
    // Deleted later, since this can run inside a slot called by this very process.
    process->deleteLater();
}

QString LotwUploader::withOutputTail(const QString &message) const
{
    // Splitting on runs of CR and LF handles CRLF line ends and lines that TQSL rewrites with a
    // bare CR.
    const QStringList all = QString::fromLocal8Bit(m_outputTail).split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                                      Qt::SkipEmptyParts);
    QStringList tail;
    // Walks back from the newest line and skips blanks and toolkit noise until four lines are
    // collected; prepend keeps them in output order.
    for (auto it = all.crbegin(); it != all.crend() && tail.size() < kTailLines; ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty() && !isToolkitNoise(line))
            tail.prepend(line);
    }
    if (tail.isEmpty())
        return message;
    return message + QLatin1Char('\n') + tail.join(QLatin1Char('\n'));
}

void LotwUploader::reportLater(const QString &error)
{
    // The outcome arrives after uploadQSOList returned, as with a started TQSL.
    const quint64 run = m_run;
    // With this as the context, the call is dropped if the uploader is destroyed first. The
    // captured run number drops it after a newer run or an abort.
    QTimer::singleShot(0, this, [this, error, run] {
        if (run == m_run)
            finish(false, error);
    });
}

#include "moc_lotwuploader.cpp"
