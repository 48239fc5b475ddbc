// tuvo-bench formfreq FILE [--steps N] [--rig] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database, builds the QSO entry form offscreen with the
// callsign of the entity with the most contacts in it and a contest running, then moves the
// frequency as a rig report does: N steps (default 1000) of 100 Hz within a band, and a series
// of band changes. Each step is timed from the frequency change to the return of the band
// status tables it leaves to show.
// With --rig the reports travel as the rig's do: the worker's frequencyChanged, emitted on the
// rig thread, reaches the rig panel and the form queued, connected as the main window connects
// them; each report is timed from its emit until both have handled it and the tables it left
// to show have run.
// One JSON line with the median, 95th percentile and maximum in milliseconds of both series.
// The exit code is not 0 only when the mode could not run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "app/startup.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/rigprofile.h"
#include "qsoformbenchsetup.h"
#include "rig/rig.h"
#include "ui/newcontactwidget.h"
#include "ui/rigwidget.h"

class FormFreqBench
{
public:
    // A frequency report of the rig, as the form takes it, and the tables it leaves to show, run
    // as the event loop would run them.
    static void tune(NewContactWidget &form, double mhz)
    {
        form.changeFrequency(VFO1, mhz, mhz, mhz);
        QTimer *timer = tableTimer(form);
        if (timer->isActive()) {
            QTimerEvent due(timer->timerId());
            QCoreApplication::sendEvent(timer, &due);
        }
    }
    static bool tablesPending(const NewContactWidget &form) { return tableTimer(form)->isActive(); }
    static void startContest(NewContactWidget &form, const QString &id)
    {
        form.findChild<QLineEdit *>(QStringLiteral("contestIDEdit"))->setText(id);
        TUVO_STORED(LogParam::setContestId(id));
        TUVO_STORED(LogParam::setContestDupeDate(QDateTime::currentDateTimeUtc().addDays(-1)));
        form.setContestFieldsState();
    }

private:
    static QTimer *tableTimer(const NewContactWidget &form)
    {
        return form.findChild<QTimer *>(QStringLiteral("dxccTableTimer"));
    }
};

namespace {

// Milliseconds one report took, from its delivery to its return.
using Deliver = std::function<double(double mhz)>;

double tuneForm(NewContactWidget &form, double mhz)
{
    QElapsedTimer timer;
    timer.start();
    FormFreqBench::tune(form, mhz);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The rig worker on its thread, its reports wired to the panel and the form as the main window
// wires them; torn down with the object.
class RigReports
{
public:
    RigReports(NewContactWidget &form, RigWidget &panel)
        : m_form(form)
    {
        m_clock.start();
        registerMetaTypes();
        startRigThread();
        Rig *rig = Rig::instance();
        QObject::connect(rig, &Rig::frequencyChanged, &form, &NewContactWidget::changeFrequency);
        QObject::connect(rig, &Rig::frequencyChanged, &panel, &RigWidget::updateFrequency);
        QObject::connect(rig, &Rig::modeChanged, &form, &NewContactWidget::changeModefromRig);
        QObject::connect(rig, &Rig::modeChanged, &panel, &RigWidget::updateMode);
        QObject::connect(rig, &Rig::rigConnected, &form, &NewContactWidget::rigConnected);
        QObject::connect(rig, &Rig::rigConnected, &panel, &RigWidget::rigConnected);
        // Connected last, so its queued call runs once the panel and the form have had theirs.
        QObject::connect(rig, &Rig::frequencyChanged, &m_marker, [this] { m_arrived = true; });

        QMetaObject::invokeMethod(rig, [rig] {
            emit rig->rigConnected();
            emit rig->modeChanged(VFO1, QStringLiteral("USB"), QStringLiteral("SSB"), QStringLiteral("USB"), 2400);
        });
        QCoreApplication::processEvents();
    }

    ~RigReports()
    {
        QObject::disconnect(Rig::instance(), nullptr, nullptr, nullptr);
        Rig::instance()->shutdown();
        stopWorkerThread(rigThread, QStringLiteral("Rig"));
    }

    RigReports(const RigReports &) = delete;
    RigReports &operator=(const RigReports &) = delete;

    double deliver(double mhz)
    {
        m_arrived = false;
        Rig *rig = Rig::instance();
        QMetaObject::invokeMethod(rig, [this, rig, mhz] {
            m_emittedAt = m_clock.nsecsElapsed();
            emit rig->frequencyChanged(VFO1, mhz, mhz, mhz);
        });
        while (!m_arrived || FormFreqBench::tablesPending(m_form))
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return double(m_clock.nsecsElapsed() - m_emittedAt.load()) / 1e6;
    }

private:
    NewContactWidget &m_form;
    QElapsedTimer m_clock;
    QObject m_marker;
    bool m_arrived = false;
    std::atomic<qint64> m_emittedAt{0};
};

// A transceiver profile covering HF to 70 cm, so that the panel offers its bands; it reads no
// power and never wipes the half-typed contact.
void addBenchRigProfile()
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("bench");
    profile.driver = Rig::HAMLIB_DRIVER;
    profile.model = HAMLIB_DUMMY_MODEL;
    profile.txfreq_start = 1.8;
    profile.txfreq_end = 450.0;
    profile.get_freq = profile.get_mode = true;
    profile.default_pwr = 100.0;
    profile.assigned_cw_key = QStringLiteral(" ");
    RigProfilesManager::instance()->addProfile(profile.profile_name, profile);
    TUVO_STORED(RigProfilesManager::instance()->save());
    TUVO_STORED(RigProfilesManager::instance()->setCurProfile1(profile.profile_name));
}

int runFormFreqBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench formfreq FILE [--steps N] [--rig] [--cty FILE]\n");
        return 2;
    }
    const int steps = std::max(1, optionValue(args, QStringLiteral("--steps"), QStringLiteral("1000")).toInt());
    const bool throughRig = args.contains(QStringLiteral("--rig"));
    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;

    const int entity = busiestEntity();
    const QStringList calls = entityCallsigns(entity, 1);
    const QString callsign = calls.isEmpty() ? QString() : calls.constFirst();
    if (callsign.isEmpty()) {
        std::fprintf(stderr, "the log has no entity with a callsign to type\n");
        return 1;
    }

    addBenchStationProfile();
    if (throughRig)
        addBenchRigProfile();
    // Per-band numbering: the serial is read again on every band change.
    TUVO_STORED(LogParam::setContestSeqnoType(2));

    NewContactWidget form;
    form.resize(1100, 420);
    form.show();
    std::unique_ptr<RigWidget> panel;
    std::unique_ptr<RigReports> rig;
    Deliver deliver = [&form](double mhz) { return tuneForm(form, mhz); };
    if (throughRig) {
        panel = std::make_unique<RigWidget>();
        panel->resize(300, 420);
        panel->show();
        rig = std::make_unique<RigReports>(form, *panel);
        deliver = [&rig](double mhz) { return rig->deliver(mhz); };
    }
    FormFreqBench::startContest(form, QStringLiteral("BENCH-TEST"));
    deliver(14.000);
    form.findChild<QLineEdit *>(QStringLiteral("callsignEdit"))->setText(callsign);
    deliver(14.0001);

    QList<double> inBand;
    for (int i = 0; i < steps; ++i) {
        // 100 Hz apart, back and forth within 20 m.
        const double mhz = 14.010 + 0.0001 * double(i % 2000 < 1000 ? i % 1000 : 999 - i % 1000);
        inBand << deliver(mhz);
    }

    const double bandFreqs[] = {3.550, 7.020, 10.120, 14.020, 18.080, 21.020, 24.900, 28.020, 50.100, 144.100};
    QList<double> bandChanges;
    for (int run = 0; run < 5; ++run) {
        for (double mhz : bandFreqs)
            bandChanges << deliver(mhz);
    }
    rig.reset();

    QJsonObject figures;
    figures.insert(QStringLiteral("path"), throughRig ? QStringLiteral("rig") : QStringLiteral("form"));
    figures.insert(QStringLiteral("step_median_ms"), median(inBand));
    figures.insert(QStringLiteral("step_p95_ms"), quantile(inBand, 0.95));
    figures.insert(QStringLiteral("step_max_ms"), quantile(inBand, 1.0));
    figures.insert(QStringLiteral("band_change_median_ms"), median(bandChanges));
    figures.insert(QStringLiteral("band_change_p95_ms"), quantile(bandChanges, 0.95));
    figures.insert(QStringLiteral("band_change_max_ms"), quantile(bandChanges, 1.0));
    figures.insert(QStringLiteral("steps"), int(inBand.size()));
    figures.insert(QStringLiteral("band_changes"), int(bandChanges.size()));
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("entity"), entity);
    figures.insert(QStringLiteral("callsign"), callsign);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(formfreq, runFormFreqBench)
