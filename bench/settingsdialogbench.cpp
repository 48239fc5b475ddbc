// The settings dialog on a large log: built, read and shown, then saved unchanged.
//   tuvo-bench settingsdialog FILE [--runs N] [--cty FILE]
// One JSON line with the medians in milliseconds. The credential store is asked for the stored
// secrets, so run it with a keyring (tests/tools/isolated.sh --keyring).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>

#include "benchlog.h"
#include "benchregistry.h"
#include "ui/settingsdialog.h"

namespace {

int runSettingsDialogBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "settingsdialog FILE [--runs N] [--cty FILE]", 3);
    if (exitCode != 0)
        return exitCode;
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
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return accepted == runs ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(settingsdialog, runSettingsDialogBench)
