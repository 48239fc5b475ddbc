// tuvo-bench qsodetail FILE [--runs N] [--cty FILE] [--sota N] [--pota N] [--wwff N]: imports an
// ADI log (as `tuvo-bench generate` writes one) into a fresh database beside reference lists of
// real size (summits, parks, WWFF references; default 150000, 80000, 60000) and the entity list
// of the country file, then opens the newest contact in the detail dialog N times (default 20)
// and saves it without changes. Opening is construction, lists, mapping and the first show; the
// web view's first start happens in an untimed warm-up. Besides, one validation run and one
// callsign keystroke in edit mode (which re-validates). Medians in milliseconds; one JSON line.
// The exit code is not 0 only when the mode could not run or a save failed.
#include <QApplication>
#include <QDataWidgetMapper>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "ui/qsodetaildialog.h"

namespace {

bool fillReferences(int summits, int parks, int wwff)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    QSqlQuery query;
    bool ok = query.prepare(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES (?, ?, ?)"));
    for (int i = 0; ok && i < summits; ++i) {
        query.addBindValue(QStringLiteral("S%1/AB-%2").arg(i / 1000).arg(i % 1000, 3, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Summit %1").arg(i));
        query.addBindValue(500 + i % 3000);
        ok = query.exec();
    }
    ok = ok && query.prepare(QStringLiteral("INSERT INTO pota_directory (reference, name) VALUES (?, ?)"));
    for (int i = 0; ok && i < parks; ++i) {
        query.addBindValue(QStringLiteral("P%1-%2").arg(i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Park %1").arg(i));
        ok = query.exec();
    }
    ok = ok && query.prepare(QStringLiteral("INSERT INTO wwff_directory (reference, name) VALUES (?, ?)"));
    for (int i = 0; ok && i < wwff; ++i) {
        query.addBindValue(QStringLiteral("W%1FF-%2").arg(i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Area %1").arg(i));
        ok = query.exec();
    }
    // The entity list of the country file stands in for the Club Log one.
    ok = ok && query.exec(QStringLiteral(
             "INSERT OR IGNORE INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz, lat, lon) "
             "SELECT id, name, prefix, 0, cont, cqz, ituz, lat, lon FROM dxcc_entities_oskv"));
    if (!ok) {
        std::fprintf(stderr, "cannot fill the reference lists: %s\n", qPrintable(query.lastError().text()));
        db.rollback();
        return false;
    }
    return db.commit();
}

int runQsoDetailBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench qsodetail FILE [--runs N] [--cty FILE] [--sota N] [--pota N] [--wwff N]\n");
        return 2;
    }
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("20")).toInt());
    const int summits = optionValue(args, QStringLiteral("--sota"), QStringLiteral("150000")).toInt();
    const int parks = optionValue(args, QStringLiteral("--pota"), QStringLiteral("80000")).toInt();
    const int wwff = optionValue(args, QStringLiteral("--wwff"), QStringLiteral("60000")).toInt();

    QTemporaryDir dir;
    // The reference lists go in before the lookups read their keys.
    const qint64 contacts = importBenchLog(dir, args, [&] { return fillReferences(summits, parks, wwff); });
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
            const QString original = callsign->text();
            for (const QString &text : {original + QLatin1Char('X'), original}) {
                timer.restart();
                callsign->setText(text);
                keystrokeTimes << double(timer.nsecsElapsed()) / 1e6;
            }
        }
        dialog.close();
    }

    QJsonObject figures;
    figures.insert(QStringLiteral("open_ms"), median(openTimes));
    figures.insert(QStringLiteral("save_ms"), median(saveTimes));
    figures.insert(QStringLiteral("validation_ms"), median(validationTimes));
    figures.insert(QStringLiteral("keystroke_ms"), median(keystrokeTimes));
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
