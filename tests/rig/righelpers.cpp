/*
 * Supplies the shared fixtures of the rig tests. Profile builders create a Hamlib profile, store
 * it and select it; other helpers start or query rigctld, write a shell wrapper around it, and
 * read /proc and the socket table for child processes and listeners. Two log classes record a
 * worker's or a driver's signals in emission order, RigOnThread runs a Rig on a thread of its own,
 * and HamlibTrace captures Hamlib's debug output. The logs and the trace only collect, and tests
 * read them after waiting; RigOnThread's destructor moves the worker to whichever thread runs it
 * before deleting it.
 */
#include "rig/righelpers.h"

#include <cstdarg>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <hamlib/rig.h>

#include "common/peerprocess.h"
#include "common/stored.h"
#include "rig/drivers/genericrigdrv.h"

namespace RigTest {

// Fields not set here keep RigProfile's defaults; the name is also the key under which
// selectProfile stores the profile.
RigProfile dummyProfile(const QString &name, quint32 pollIntervalMs)
{
    RigProfile profile;
    profile.profile_name = name;
    profile.driver = Rig::HAMLIB_DRIVER;
    profile.model = HAMLIB_DUMMY_MODEL;
    profile.ptt_type = QStringLiteral("None");
    profile.civaddr = -1;   // the dummy refuses a CI-V address
    profile.pollinterval = pollIntervalMs;
    profile.assigned_cw_key = QStringLiteral(" ");
    // All read flags are on, so a poll asks the rig for every property the profile can read.
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = true;
    profile.get_rit = profile.get_xit = profile.get_ptt = profile.get_key_speed = true;
    profile.get_split = true;
    profile.key_speed_sync = true;
    return profile;
}

// Starts from the dummy profile, so every read flag and the PTT and CI-V settings carry over; only
// the model and the network address change. The default poll of 100 ms shows changes quickly,
// where the dummy's 3600000 ms is one hour.
RigProfile rigctldProfile(const QString &name, quint16 port, quint32 pollIntervalMs)
{
    RigProfile profile = dummyProfile(name, pollIntervalMs);
    profile.model = HAMLIB_NETRIGCTL_MODEL;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    return profile;
}

// Adds or replaces the profile under its name, then makes it current profile 1.
void selectProfile(const RigProfile &profile)
{
    RigProfilesManager *manager = RigProfilesManager::instance();
    manager->addProfile(profile.profile_name, profile);
    TUVO_STORED(manager->setCurProfile1(profile.profile_name));
}

void selectNoProfile()
{
    TUVO_STORED(RigProfilesManager::instance()->setCurProfile1(QString()));
}

// With port 0 a free TCP port comes from PeerProcess::freeTcpPort, and a nonzero port is reused as
// given; the result is whatever peer.start reports.
bool startRigctld(PeerProcess &peer, bool verbose, quint16 port)
{
    QStringList args{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("-t"), QStringLiteral("{port}"), QStringLiteral("-P"), QStringLiteral("RIG")};
    if (verbose)
        args << QStringLiteral("-vvvv");
    // rigctld can close the descriptor of a client that connects just as another disconnects,
    // so a probe connection right before the rig's own would now and then cost the rig its
    // connection: wait for the listening socket instead.
    return peer.start(QStringLiteral("rigctld"), args, port > 0 ? port : PeerProcess::freeTcpPort(),
                      PeerProcess::Readiness::TcpListen);
}

// Waits up to 10 s for rigctl and returns what it printed on stdout by then, as non-empty lines;
// stderr is not included, and a rigctl that cannot start gives an empty list.
QStringList rigctl(quint16 port, const QStringList &command)
{
    QProcess process;
    process.start(QStringLiteral("rigctl"), QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                                        QStringLiteral("127.0.0.1:%1").arg(port)}
                                                + command);
    process.waitForFinished(10000);
    return QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Returns an empty string when the file cannot be created, otherwise its path. The script answers
// itself only when its first argument is --version, and for anything else execs /usr/bin/rigctld
// with all its arguments.
QString writeFakeRigctld(const QString &dir, const QString &name, const QString &versionLine,
                         const QString &countFile)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QString text = QStringLiteral("#!/bin/sh\nif [ \"$1\" = \"--version\" ]; then\n");
    // Each --version call appends one line, so lineCount(countFile) gives the number of such
    // calls.
    if (!countFile.isEmpty())
        text += QStringLiteral("  echo query >> '%1'\n").arg(countFile);
    if (!versionLine.isEmpty())
        text += QStringLiteral("  printf '%s\\n' '%1'\n").arg(versionLine);
    text += QStringLiteral("  exit 0\nfi\nexec /usr/bin/rigctld \"$@\"\n");
    script.write(text.toUtf8());
    script.close();
    // Owner-only read, write and execute; without the execute bit the script could not be run in
    // place of rigctld.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Counts newline bytes, so a last line without one is not counted; a missing or unreadable file
// gives 0.
int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

// Scans every numeric /proc entry and keeps those whose command name equals name and whose parent
// pid is parent, or this process when parent is 0 or less. The kernel cuts the command name to 15
// characters, so a longer name never matches.
QList<qint64> childProcesses(const QString &name, qint64 parent)
{
    QList<qint64> pids;
    const qint64 self = parent > 0 ? parent : qint64(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        // open is the first '(' and close the last ')', so a name holding parentheses, such as "a)
        // (b", still comes out whole; after ") " come the state field, then the parent pid.
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QString comm = QString::fromLocal8Bit(line.mid(open + 1, close - open - 1));
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // A zombie has exited but has not been reaped, so it is left out; fewer than two fields
        // means the line is too short to hold a parent pid.
        if (rest.size() < 2 || rest.at(0) == "Z")
            continue;
        if (comm == name && rest.at(1).toLongLong() == self)
            pids << pid;
    }
    return pids;
}

// Gives each listening entry's local address for the port, one per socket, so a daemon bound to
// two addresses yields two entries.
QStringList tcpListeners(quint16 port)
{
    QStringList addresses;
    for (const TcpSocketEntry &entry : tcpSockets()) {
        if (entry.listening && entry.localPort == port)
            addresses << entry.localAddress;
    }
    return addresses;
}

// ---- RigEventLog

RigEventLog::RigEventLog(Rig *rig, QObject *parent)
    : QObject(parent)
{
    // The receiver lives on the test thread: every event arrives queued, in emission order.
    connect(rig, &Rig::frequencyChanged, this, [this](VFOID vfo, double f, double r, double x) {
        // VFOID is stored as int, so expected arguments must use int(vfo) as their first element,
        // e.g. {int(VFO1), "USB", "SSB", "USB", 0}.
        add(QStringLiteral("frequencyChanged"), {int(vfo), f, r, x});
    });
    connect(rig, &Rig::splitChanged, this, [this](VFOID vfo, bool on) { add(QStringLiteral("splitChanged"), {int(vfo), on}); });
    connect(rig, &Rig::modeChanged, this,
            [this](VFOID vfo, const QString &raw, const QString &mode, const QString &sub, int width) {
                add(QStringLiteral("modeChanged"), {int(vfo), raw, mode, sub, width});
            });
    connect(rig, &Rig::powerChanged, this, [this](VFOID vfo, double w) { add(QStringLiteral("powerChanged"), {int(vfo), w}); });
    connect(rig, &Rig::keySpeedChanged, this,
            [this](VFOID vfo, unsigned int wpm) { add(QStringLiteral("keySpeedChanged"), {int(vfo), wpm}); });
    connect(rig, &Rig::vfoChanged, this,
            [this](VFOID vfo, const QString &name) { add(QStringLiteral("vfoChanged"), {int(vfo), name}); });
    connect(rig, &Rig::ritChanged, this, [this](VFOID vfo, double o) { add(QStringLiteral("ritChanged"), {int(vfo), o}); });
    connect(rig, &Rig::xitChanged, this, [this](VFOID vfo, double o) { add(QStringLiteral("xitChanged"), {int(vfo), o}); });
    connect(rig, &Rig::pttChanged, this, [this](VFOID vfo, bool on) { add(QStringLiteral("pttChanged"), {int(vfo), on}); });
    connect(rig, &Rig::rigCWKeyOpenRequest, this,
            [this](const QString &key) { add(QStringLiteral("rigCWKeyOpenRequest"), {key}); });
    connect(rig, &Rig::rigCWKeyCloseRequest, this,
            [this](const QString &key) { add(QStringLiteral("rigCWKeyCloseRequest"), {key}); });
    connect(rig, &Rig::rigDisconnected, this, [this] { add(QStringLiteral("rigDisconnected")); });
    connect(rig, &Rig::rigConnected, this, [this] { add(QStringLiteral("rigConnected")); });
    connect(rig, &Rig::rigErrorPresent, this, [this](const QString &error, const QString &detail) {
        add(QStringLiteral("rigErrorPresent"), {error, detail});
    });
    connect(rig, &Rig::rigReconnecting, this, [this](const QString &error, const QString &detail) {
        add(QStringLiteral("rigReconnecting"), {error, detail});
    });
    // The status travels inside a QVariant; RigEventLog::status reads it back.
    connect(rig, &Rig::rigStatusChanged, this,
            [this](const Rig::Status &s) { add(QStringLiteral("rigStatusChanged"), {QVariant::fromValue(s)}); });
    connect(rig, &Rig::rigStatusHeartBeat, this,
            [this](const Rig::Status &s) { add(QStringLiteral("rigStatusHeartBeat"), {QVariant::fromValue(s)}); });
}

// Appends without limit; only clear empties the log.
void RigEventLog::add(const QString &name, const QVariantList &args)
{
    events.append({name, args});
}

QStringList RigEventLog::names() const
{
    QStringList list;
    for (const Event &event : events)
        list << event.name;
    return list;
}

int RigEventLog::count(const QString &name) const
{
    return int(named(name).size());
}

// A from at or past the end returns -1 without a search.
int RigEventLog::indexOf(const QString &name, int from) const
{
    for (int i = from; i < events.size(); ++i) {
        if (events.at(i).name == name)
            return i;
    }
    return -1;
}

// Keeps the events' original order, e.g. for names a, b, a, named("a") gives both a events, the
// earlier one first.
QList<RigEventLog::Event> RigEventLog::named(const QString &name) const
{
    QList<Event> list;
    for (const Event &event : events) {
        if (event.name == name)
            list << event;
    }
    return list;
}

// An event without arguments, or whose first argument holds no Rig::Status, yields a
// default-constructed Rig::Status.
Rig::Status RigEventLog::status(const Event &event)
{
    return event.args.value(0).value<Rig::Status>();
}

// The stored arguments must equal args as a whole QVariantList, of the same length and in the same
// order.
bool hasEvent(const RigEventLog &log, const QString &name, const QVariantList &args)
{
    for (const RigEventLog::Event &event : log.named(name)) {
        if (event.args == args)
            return true;
    }
    return false;
}

// ---- DriverEventLog

DriverEventLog::DriverEventLog(GenericRigDrv *driver, QObject *parent)
    : QObject(parent)
{
    connect(driver, &GenericRigDrv::rigIsReady, this, [this] { add(QStringLiteral("rigIsReady")); });
    connect(driver, &GenericRigDrv::frequencyChanged, this, [this](double f, double r, double x) {
        add(QStringLiteral("frequencyChanged"), {f, r, x});
    });
    connect(driver, &GenericRigDrv::txFrequencyChanged, this,
            [this](double f) { add(QStringLiteral("txFrequencyChanged"), {f}); });
    connect(driver, &GenericRigDrv::splitChanged, this, [this](bool on) { add(QStringLiteral("splitChanged"), {on}); });
    connect(driver, &GenericRigDrv::pttChanged, this, [this](bool on) { add(QStringLiteral("pttChanged"), {on}); });
    connect(driver, &GenericRigDrv::modeChanged, this,
            [this](const QString &raw, const QString &mode, const QString &sub, int width) {
                add(QStringLiteral("modeChanged"), {raw, mode, sub, width});
            });
    connect(driver, &GenericRigDrv::vfoChanged, this,
            [this](const QString &name) { add(QStringLiteral("vfoChanged"), {name}); });
    connect(driver, &GenericRigDrv::powerChanged, this, [this](double w) { add(QStringLiteral("powerChanged"), {w}); });
    connect(driver, &GenericRigDrv::ritChanged, this, [this](double o) { add(QStringLiteral("ritChanged"), {o}); });
    connect(driver, &GenericRigDrv::xitChanged, this, [this](double o) { add(QStringLiteral("xitChanged"), {o}); });
    connect(driver, &GenericRigDrv::keySpeedChanged, this,
            [this](unsigned int wpm) { add(QStringLiteral("keySpeedChanged"), {wpm}); });
    connect(driver, &GenericRigDrv::errorOccurred, this, [this](const QString &error, const QString &detail) {
        add(QStringLiteral("errorOccurred"), {error, detail});
    });
}

// Doubles are written with 12 significant digits, so 14074000.0 becomes "14074000" and 14.07 stays
// "14.07"; other values use QVariant::toString, so a bool shows as "true". A signal without
// arguments is recorded as its bare name.
void DriverEventLog::add(const QString &name, const QVariantList &args)
{
    QStringList texts;
    for (const QVariant &arg : args)
        texts << (arg.typeId() == QMetaType::Double ? QString::number(arg.toDouble(), 'g', 12) : arg.toString());
    lines << name + (args.isEmpty() ? QString() : QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')'));
}

int DriverEventLog::count(const QString &name) const
{
    return int(named(name).size());
}

// Matches the bare name or the name followed by '(', so named("split") does not pick up
// "splitChanged(true)".
QStringList DriverEventLog::named(const QString &name) const
{
    QStringList list;
    for (const QString &line : lines) {
        if (line == name || line.startsWith(name + QLatin1Char('(')))
            list << line;
    }
    return list;
}

// ---- RigOnThread

RigOnThread::RigOnThread()
    : rig(new Rig)
{
    thread.setObjectName(QStringLiteral("Rig"));
    // The worker is created on the test thread and moved before the thread starts, so its slots
    // run on the new thread from their first event.
    rig->moveToThread(&thread);
    thread.start();
}

RigOnThread::~RigOnThread()
{
    rig->shutdown();
    // Bring the worker home so that it can be deleted here.
    QThread *home = QThread::currentThread();
    // moveToThread may only be called from the object's current thread, so the move runs on the
    // worker thread while this thread blocks until it is done; the worker thread therefore has to
    // be running still, which is why quit comes only afterwards.
    QMetaObject::invokeMethod(rig, [this, home] { rig->moveToThread(home); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    // After wait the thread has stopped and the worker belongs to this thread, so it is deleted on
    // its own thread.
    delete rig;
}

// ---- HamlibTrace

namespace {

// The one HamlibTrace receiving output: a second live trace replaces the first, and destroying
// either sets this back to null.
HamlibTrace *activeTrace = nullptr;

// Formats into 2048 bytes; vsnprintf cuts longer messages short and still terminates the buffer.
// The level and user pointer are not used.
int traceCallback(enum rig_debug_level_e, rig_ptr_t, const char *format, va_list args)
{
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // With no active trace the message is formatted and dropped.
    if (activeTrace)
        activeTrace->append(QString::fromLocal8Bit(buffer));
    return 0;
}

} // namespace

// Hamlib's debug callback and level are process-wide, so this traces every rig in the process, not
// one object.
HamlibTrace::HamlibTrace()
{
    activeTrace = this;
    rig_set_debug_callback(traceCallback, nullptr);
    rig_set_debug(RIG_DEBUG_TRACE);
}

HamlibTrace::~HamlibTrace()
{
    // Lowers Hamlib's level to RIG_DEBUG_BUG and unhooks the callback, so later Hamlib output no
    // longer reaches this object.
    rig_set_debug(RIG_DEBUG_BUG);
    rig_set_debug_callback(nullptr, nullptr);
    activeTrace = nullptr;
}

// Called from traceCallback on whatever thread Hamlib logs from; the mutex orders it with the
// readers on the test thread.
void HamlibTrace::append(const QString &text)
{
    QMutexLocker locker(&m_mutex);
    m_text += text;
}

// Splits the text collected so far at newlines and drops empty lines; a message sent without a
// trailing newline runs into the next one.
QStringList HamlibTrace::lines() const
{
    QMutexLocker locker(&m_mutex);
    return m_text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool HamlibTrace::contains(const QString &text) const
{
    QMutexLocker locker(&m_mutex);
    // Searches the whole joined text, so a match can span two messages.
    return m_text.contains(text);
}

void HamlibTrace::clear()
{
    QMutexLocker locker(&m_mutex);
    m_text.clear();
}

} // namespace RigTest
