// The settings dialog on a large log with reference lists of real size: built, read and shown
// (country list, reference completers, the log's SIG names), then saved unchanged.
//   tuvo-bench settingsdialog FILE [--runs N] [--cty FILE] [--sota N] [--pota N] [--wwff N]
// One JSON line with the medians in milliseconds. The credential store is asked for the stored
// secrets, so run it with a keyring (tests/tools/isolated.sh --keyring).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "ui/settingsdialog.h"

namespace {

int runSettingsDialogBench(const QStringList &args)
{
    static const char usage[] = "settingsdialog FILE [--runs N] [--cty FILE] [--sota N] [--pota N] [--wwff N]";
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench %s\n", usage);
        return 2;
    }
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const int summits = optionValue(args, QStringLiteral("--sota"), QStringLiteral("150000")).toInt();
    const int parks = optionValue(args, QStringLiteral("--pota"), QStringLiteral("80000")).toInt();
    const int wwff = optionValue(args, QStringLiteral("--wwff"), QStringLiteral("60000")).toInt();

    QTemporaryDir dir;
    // The reference lists go in before the lookups read their keys.
    const qint64 contacts = importBenchLog(dir, args, [&] { return fillBenchReferences(summits, parks, wwff); });
    if (contacts < 0)
        return 1;
    addBenchStationProfile();

    QList<double> openTimes;
    QList<double> saveTimes;
    int accepted = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        SettingsDialog dialog;
        dialog.show();
        QApplication::processEvents();
        openTimes << double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        dialog.save();
        QApplication::processEvents();
        saveTimes << double(timer.nsecsElapsed()) / 1e6;
        accepted += dialog.result() == QDialog::Accepted ? 1 : 0;
    }

    QJsonObject figures;
    figures.insert(QStringLiteral("open_ms"), median(openTimes));
    figures.insert(QStringLiteral("save_ms"), median(saveTimes));
    figures.insert(QStringLiteral("accepted"), accepted);
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("sota"), summits);
    figures.insert(QStringLiteral("pota"), parks);
    figures.insert(QStringLiteral("wwff"), wwff);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return accepted == runs ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(settingsdialog, runSettingsDialogBench)
