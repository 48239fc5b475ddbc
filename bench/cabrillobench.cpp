// The Cabrillo export dialog offscreen on a generated log of one station callsign:
//   tuvo-bench cabrillo [--contacts N] [--runs N]
// N contacts (default 100000) in a fresh database; the dialog's callsign list and contact count
// (medians of --runs, default 5), then the whole log exported with the CQ WW CW template, with
// the heap before and after. One JSON line, seconds and MiB.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "ui/cabrilloexportdialog.h"

namespace {

// The upper middle of the sorted values: of four, the third; -1 when there are none.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1.0 : values.at(values.size() / 2);
}

// Inserts contacts inside one transaction with a single prepared statement, so a failed insert
// rolls all of them back. Each contact has its own callsign and starts one second after the
// previous one. Band and frequency cycle through six entries, and the CQ zone runs from 1 to 40.
// For example, i = 7 gives K7AB at 00:00:07, 3.525 on 80m, zone 8. The result is the commit's.
bool generateLog(int contacts)
{
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, freq, band, mode, "
                                       "station_callsign, rst_sent, rst_rcvd, my_cq_zone, cqz) VALUES (?, ?, ?, ?, "
                                       "?, ?, 'OK1BNC', '599', '599', 15, ?)"))) {
        std::fprintf(stderr, "cannot prepare: %s\n", qPrintable(insert.lastError().text()));
        return false;
    }
    // freqs and bands are paired by index, so both must keep the same order and length.
    static const double freqs[] = {1.825, 3.525, 7.025, 14.025, 21.025, 28.025};
    static const char *bands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    const QDateTime first(QDate(2024, 11, 23), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < contacts; ++i) {
        const QString start = first.addSecs(i).toString(Qt::ISODate);
        insert.addBindValue(QStringLiteral("K%1AB").arg(i));
        insert.addBindValue(start);
        insert.addBindValue(start);
        insert.addBindValue(freqs[i % 6]);
        insert.addBindValue(QString::fromLatin1(bands[i % 6]));
        insert.addBindValue(QStringLiteral("CW"));
        insert.addBindValue(1 + i % 40);
        if (!insert.exec()) {
            std::fprintf(stderr, "cannot insert: %s\n", qPrintable(insert.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

int runCabrilloBench(const QStringList &args)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // A missing or unreadable number becomes 0 from toInt, and max turns that into 1.
    const int contacts = std::max(1, optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt());
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    if (!openFreshDatabase(dir) || !generateLog(contacts))
        return 1;

    // The export's boxes are answered as they come.
    QStringList boxes;
    // Every 5 ms any visible message box is noted and closed with Ok. Because the timer also fires
    // inside a box's own event loop, the export never waits on a person, and the boxes' texts end
    // up in the result.
    QTimer presser;
    presser.setInterval(5);
    QObject::connect(&presser, &QTimer::timeout, &presser, [&boxes] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                box->done(QMessageBox::Ok);
            }
        }
    });
    presser.start();

    CabrilloExportDialog dialog;
    const CabrilloExportDialog::Form &ui = dialog.form();
    // If no template has this text, findText gives -1 and the combo is left with no selection.
    ui.templateCombo->setCurrentIndex(ui.templateCombo->findText(QStringLiteral("CQ WW CW")));
    QList<double> listSeconds;
    QList<double> countSeconds;
    // The callsign list and the contact count are timed separately on each run, so their medians
    // can be reported apart.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        dialog.refreshCallsigns();
        listSeconds << double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        dialog.updateQsoCount();
        countSeconds << double(timer.nsecsElapsed()) / 1e9;
    }
    // The label is read after the last run, so it shows the count the measured calls produced.
    const QString counted = ui.qsoCountLabel->text();

    const QString path = dir.filePath(QStringLiteral("contest.log"));
    // The export writes to the path in the file field, so the field must be set before accept.
    ui.fileEdit->setText(path);
    const double heapBefore = heapInUseMb();
    const double peakBefore = peakRssMb();
    QElapsedTimer timer;
    timer.start();
    // The export runs here, inside accept; the timer covers it and any boxes the presser closes
    // along the way.
    dialog.accept();
    const double exportSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double heapAfter = heapInUseMb();

    qint64 qsoLines = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Only lines starting with "QSO:" count as contacts; a file that cannot be opened counts
        // 0.
        while (!file.atEnd()) {
            if (file.readLine().startsWith("QSO:"))
                ++qsoLines;
        }
    }
    QJsonObject result{{QStringLiteral("mode"), QStringLiteral("cabrillo")},
                       {QStringLiteral("contacts"), contacts},
                       {QStringLiteral("callsign_list_seconds"), median(listSeconds)},
                       {QStringLiteral("count_seconds"), median(countSeconds)},
                       {QStringLiteral("count_label"), counted},
                       {QStringLiteral("export_seconds"), exportSeconds},
                       {QStringLiteral("exported_qso_lines"), qsoLines},
                       {QStringLiteral("heap_before_mb"), heapBefore},
                       {QStringLiteral("heap_after_mb"), heapAfter},
                       {QStringLiteral("peak_rss_before_mb"), peakBefore},
                       {QStringLiteral("peak_rss_after_mb"), peakRssMb()},
                       {QStringLiteral("boxes"), boxes.join(QStringLiteral("; "))}};
    printJson(result);
    // The exit code is 0 only when every generated contact came out as one QSO line.
    return qsoLines == contacts ? 0 : 1;
}

} // namespace

// Registers the mode under the name "cabrillo".
TUVO_BENCH_MODE(cabrillo, runCabrilloBench)
