// tuvo-bench qsodetail FILE [--runs N] [--cty FILE] [--clublog FILE] [--sota N] [--pota N] [--wwff N]:
// imports an ADI log (as `tuvo-bench generate` writes one) into a fresh database beside
// reference lists of real size (summits, parks, WWFF references; default 150000, 80000, 60000)
// and the Club Log country file (XML, gzip-compressed or not; default the test fixture), then
// opens the newest contact in the detail dialog N times (default 20) and saves it without
// changes. Opening is construction, lists, mapping and the first show; the web view's first
// start happens in an untimed warm-up. Besides, one validation run, callsign keystrokes in edit
// mode (which re-validate; the first one after the save apart) and the dated Club Log lookup
// of varied callsigns at varied dates. Medians in milliseconds; one JSON line. The exit code is
// not 0 only when the mode could not run or a save failed.
#include <QApplication>
#include <QDataWidgetMapper>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "core/logdatabase.h"
#include "data/data.h"
#include "service/lovdownloader.h"
#include "ui/qsodetaildialog.h"

namespace {

int runQsoDetailBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench qsodetail FILE [--runs N] [--cty FILE] [--clublog FILE] [--sota N] [--pota N] [--wwff N]\n");
        return 2;
    }
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("20")).toInt());
    const int summits = optionValue(args, QStringLiteral("--sota"), QStringLiteral("150000")).toInt();
    const int parks = optionValue(args, QStringLiteral("--pota"), QStringLiteral("80000")).toInt();
    const int wwff = optionValue(args, QStringLiteral("--wwff"), QStringLiteral("60000")).toInt();

    QTemporaryDir dir;
    // The reference lists go in before the lookups read their keys.
    const QString clublog = optionValue(args, QStringLiteral("--clublog"),
                                        QStringLiteral(TUVO_SOURCE_DIR "/tests/data/clublog/cty-2026-04-01.xml.gz"));
    const qint64 contacts = importBenchLog(dir, args, [&] {
        return fillBenchReferences(summits, parks, wwff) && loadBenchClublog(clublog);
    });
    if (contacts <= 0)
        return 1;

    QSqlQuery newest;
    if (!newest.exec(QStringLiteral("SELECT * FROM contacts ORDER BY start_time DESC LIMIT 1")) || !newest.next()) {
        std::fprintf(stderr, "no contact to open: %s\n", qPrintable(newest.lastError().text()));
        return 1;
    }
    const QSqlRecord contact = newest.record();

    {
        // Starts the web engine once, untimed.
        QSODetailDialog warmUp(contact);
        warmUp.show();
        QApplication::processEvents();
    }

    QList<double> openTimes;
    QList<double> saveTimes;
    QList<double> validationTimes;
    QList<double> keystrokeTimes;
    QList<double> firstKeystrokeTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSODetailDialog dialog(contact);
        dialog.show();
        QApplication::processEvents();
        openTimes << double(timer.nsecsElapsed()) / 1e6;

        auto *mapper = dialog.findChild<QDataWidgetMapper *>();
        auto *model = qobject_cast<QSqlTableModel *>(mapper ? mapper->model() : nullptr);
        timer.restart();
        const bool saved = mapper && model && mapper->submit() && model->submit();
        saveTimes << double(timer.nsecsElapsed()) / 1e6;
        if (!saved) {
            std::fprintf(stderr, "the save failed: %s\n", model ? qPrintable(model->lastError().text()) : "");
            return 1;
        }

        for (int i = 0; i < 5; ++i) {
            timer.restart();
            dialog.doValidation();
            validationTimes << double(timer.nsecsElapsed()) / 1e6;
        }
        // Edit mode: the edit button is the one that reads "&Edit".
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("&Edit")) {
                button->click();
                break;
            }
        }
        if (auto *callsign = dialog.findChild<QLineEdit *>(QStringLiteral("callsignEdit"))) {
            // Three letters typed and taken back. The first keystroke follows the save, a
            // change of the log, so the entity table reads its rows again only then.
            const QString original = callsign->text();
            const QStringList texts = {original + QLatin1Char('X'), original + QStringLiteral("XY"),
                                       original + QStringLiteral("XYZ"), original + QStringLiteral("XY"),
                                       original + QLatin1Char('X'), original};
            for (qsizetype i = 0; i < texts.size(); ++i) {
                timer.restart();
                callsign->setText(texts.at(i));
                (i == 0 ? firstKeystrokeTimes : keystrokeTimes) << double(timer.nsecsElapsed()) / 1e6;
            }
        }
        dialog.close();
    }

    // The dated Club Log lookup: varied traffic at dates over the years Club Log covers, from
    // the in-memory copy and, for comparison, from the SQL query alone.
    const auto clublogLookups = [](bool fast) {
        Data::instance()->setFastDxccLookupEnabled(fast);
        const QStringList calls = CtyFileLoader::variedCallsigns(fast ? 2000 : 200, 7);
        QRandomGenerator random(7);
        const QDateTime first(QDate(1945, 1, 1), QTime(0, 0), Qt::UTC);
        QList<double> times;
        QElapsedTimer timer;
        for (const QString &call : calls) {
            const QDateTime date = first.addSecs(random.bounded(qint64(80) * 365 * 86400));
            timer.start();
            Data::instance()->lookupDxccClublog(call, date);
            times << double(timer.nsecsElapsed()) / 1e6;
        }
        Data::instance()->setFastDxccLookupEnabled(true);
        return median(times);
    };
    const double clublogQueryMs = clublogLookups(false);
    const double clublogMs = clublogLookups(true);

    QJsonObject figures;
    figures.insert(QStringLiteral("open_ms"), median(openTimes));
    figures.insert(QStringLiteral("clublog_lookup_ms"), clublogMs);
    figures.insert(QStringLiteral("clublog_lookup_query_ms"), clublogQueryMs);
    figures.insert(QStringLiteral("save_ms"), median(saveTimes));
    figures.insert(QStringLiteral("validation_ms"), median(validationTimes));
    figures.insert(QStringLiteral("keystroke_ms"), median(keystrokeTimes));
    figures.insert(QStringLiteral("keystroke_after_save_ms"), median(firstKeystrokeTimes));
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("sota"), summits);
    figures.insert(QStringLiteral("pota"), parks);
    figures.insert(QStringLiteral("wwff"), wwff);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(qsodetail, runQsoDetailBench)
