// tuvo-bench formfreq FILE [--steps N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database, builds the QSO entry form offscreen with the
// callsign of the entity with the most contacts in it and a contest running, then moves the
// frequency as a rig report does: N steps (default 1000) of 100 Hz within a band, and a series
// of band changes. Each step is timed from the frequency change to the return of the band
// status tables it leaves to show. One JSON line with the median, 95th percentile and maximum
// in milliseconds of both series. The exit code is not 0 only when the mode could not run.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "ui/component/newcontacteditline.h"
#include "ui/newcontactdynamicwidgets.h"
#include "ui/newcontactwidget.h"

class FormFreqBench
{
public:
    // A frequency report of the rig, as the form takes it, and the tables it leaves to show.
    static void tune(NewContactWidget &form, double mhz)
    {
        form.__changeFrequency(VFO1, mhz, mhz, mhz);
        if (form.tableTimer->isActive())
            form.runDxccTables();
    }
    static void startContest(NewContactWidget &form, const QString &id)
    {
        form.uiDynamic->contestIDEdit->setText(id);
        LogParam::setContestId(id);
        LogParam::setContestDupeDate(QDateTime::currentDateTimeUtc().addDays(-1));
        form.setContestFieldsState();
    }
};

namespace {

QString firstValue(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(statement) || !query.next())
        return QString();
    return query.value(0).toString();
}

double quantile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min<qsizetype>(values.size() - 1, qsizetype(std::ceil(p * double(values.size()))) - 1);
    return values.at(std::max<qsizetype>(0, index));
}

int runFormFreqBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench formfreq FILE [--steps N] [--cty FILE]\n");
        return 2;
    }
    const int steps = std::max(1, optionValue(args, QStringLiteral("--steps"), QStringLiteral("1000")).toInt());
    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;

    const QString entity = firstValue(QStringLiteral(
        "SELECT dxcc FROM contacts WHERE dxcc > 0 GROUP BY dxcc ORDER BY COUNT(*) DESC LIMIT 1"));
    QString callsign;
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT callsign FROM contacts WHERE dxcc = ? AND callsign NOT LIKE '%/%'"
                                     " GROUP BY callsign ORDER BY COUNT(*) DESC LIMIT 1"));
        query.addBindValue(entity.toInt());
        if (query.exec() && query.next())
            callsign = query.value(0).toString();
    }
    if (callsign.isEmpty()) {
        std::fprintf(stderr, "the log has no entity with a callsign to type\n");
        return 1;
    }

    StationProfile profile;
    profile.profile_name = QStringLiteral("bench");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JN79US");
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    StationProfilesManager::instance()->save();
    StationProfilesManager::instance()->setCurProfile1(profile.profile_name);
    // Per-band numbering: the serial is read again on every band change.
    LogParam::setContestSeqnoType(2);

    NewContactWidget form;
    form.resize(1100, 420);
    form.show();
    FormFreqBench::startContest(form, QStringLiteral("BENCH-TEST"));
    FormFreqBench::tune(form, 14.000);
    form.findChild<QLineEdit *>(QStringLiteral("callsignEdit"))->setText(callsign);
    FormFreqBench::tune(form, 14.0001);

    QList<double> inBand;
    for (int i = 0; i < steps; ++i) {
        // 100 Hz apart, back and forth within 20 m.
        const double mhz = 14.010 + 0.0001 * double(i % 2000 < 1000 ? i % 1000 : 999 - i % 1000);
        QElapsedTimer timer;
        timer.start();
        FormFreqBench::tune(form, mhz);
        inBand << double(timer.nsecsElapsed()) / 1e6;
    }

    const double bandFreqs[] = {3.550, 7.020, 10.120, 14.020, 18.080, 21.020, 24.900, 28.020, 50.100, 144.100};
    QList<double> bandChanges;
    for (int run = 0; run < 5; ++run) {
        for (double mhz : bandFreqs) {
            QElapsedTimer timer;
            timer.start();
            FormFreqBench::tune(form, mhz);
            bandChanges << double(timer.nsecsElapsed()) / 1e6;
        }
    }

    QJsonObject figures;
    figures.insert(QStringLiteral("step_median_ms"), median(inBand));
    figures.insert(QStringLiteral("step_p95_ms"), quantile(inBand, 0.95));
    figures.insert(QStringLiteral("step_max_ms"), quantile(inBand, 1.0));
    figures.insert(QStringLiteral("band_change_median_ms"), median(bandChanges));
    figures.insert(QStringLiteral("band_change_p95_ms"), quantile(bandChanges, 0.95));
    figures.insert(QStringLiteral("band_change_max_ms"), quantile(bandChanges, 1.0));
    figures.insert(QStringLiteral("steps"), int(inBand.size()));
    figures.insert(QStringLiteral("band_changes"), int(bandChanges.size()));
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("entity"), entity.toInt());
    figures.insert(QStringLiteral("callsign"), callsign);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(formfreq, runFormFreqBench)
