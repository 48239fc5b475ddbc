// The import and export dialogs driven offscreen on a large log, their boxes answered:
//   tuvo-bench importdialog FILE [--runs N]   the engine's import of FILE and the dialog's import
//                                             of it, one after the other, N times (default 3)
//   tuvo-bench exportdialog FILE [--runs N]   on FILE imported: opening the dialog, the whole log
//                                             to ADI, and a QSL run with and without marking
// Both load the country file (--cty FILE, default the test fixture). One JSON line each, with
// medians in seconds.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "data/data.h"
#include "logformat/logformat.h"
#include "ui/exportdialog.h"
#include "ui/importdialog.h"

namespace {

// Presses the default (else the first) button of every message box that shows up, noting when
// the awaited one appeared since the last reset.
class BoxPresser
{
public:
    // Starts polling at once, so any box shown from construction on is answered, even outside a
    // timed step.
    BoxPresser()
    {
        // A timer rather than a signal: it fires in whatever event loop is running, including one
        // a box shown during a click runs. 2 ms keeps the delay each box adds to a timed step
        // small.
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                // Only the first sighting after reset() counts; m_shownNs stays -1 until the
                // awaited title shows.
                if (m_shownNs < 0 && box->windowTitle() == m_awaited)
                    m_shownNs = m_clock.nsecsElapsed();
                // Every visible box is recorded, awaited or not, so that callers can check which
                // boxes showed and in what order.
                m_titles << box->windowTitle();
                QAbstractButton *button = box->defaultButton();
                // A box with no buttons at all is recorded but left open.
                if (!button && !box->buttons().isEmpty())
                    button = box->buttons().constFirst();
                if (button)
                    button->click();
            }
        });
        m_timer.start();
    }
    // The box whose appearance is timed.
    void reset(const QString &awaited)
    {
        m_awaited = awaited;
        m_shownNs = -1;
        m_titles.clear();
        // The clock restarts here, so firstBoxSeconds() counts from reset() and not from
        // construction.
        m_clock.start();
    }
    // Seconds from reset() to the awaited box; -1 when it did not show.
    double firstBoxSeconds() const { return m_shownNs < 0 ? -1.0 : double(m_shownNs) / 1e9; }
    QStringList titles() const { return m_titles; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_shownNs = -1;
    QStringList m_titles;
    QString m_awaited;
};

int countContacts()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    // -1 when the query yields no row, which callers print as the count.
    return query.next() ? query.value(0).toInt() : -1;
}

bool prepareDatabase(const QTemporaryDir &dir, const QStringList &args)
{
    // Turns off debug output in every category, so that logging is not timed with the imports.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QString cty = optionValue(args, QStringLiteral("--cty"), QStringLiteral(TUVO_SOURCE_DIR "/tests/data/cty/cty.csv"));
    if (!openFreshDatabase(dir))
        return false;
    if (!CtyFileLoader::load(cty)) {
        std::fprintf(stderr, "cannot load the country file %s\n", qPrintable(cty));
        return false;
    }
    // One lookup before any timing, so that work the first lookup does is not counted in the first
    // run.
    Data::instance()->lookupDxcc(QStringLiteral("DL1ABC"));
    return true;
}

// Answers every duplicate with ACCEPT_ONE, whichever records it is given.
LogFormat::duplicateQSOBehaviour acceptOne(QSqlRecord *, QSqlRecord *)
{
    return LogFormat::ACCEPT_ONE;
}

int runImportDialogBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench importdialog FILE [--runs N] [--cty FILE]\n");
        return 2;
    }
    const QString path = args.constFirst();
    // At least one run; a value that is not a number converts to 0 and becomes 1.
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    QTemporaryDir dir;
    if (!prepareDatabase(dir, args))
        return 1;

    QList<double> engine;
    QList<double> dialog;
    QList<double> resultBox;
    int imported = 0;
    BoxPresser presser;
    for (int run = 0; run < runs; ++run) {
        QSqlQuery clear;
        // Emptied before each run, so that the only duplicates either import meets are those
        // inside the file itself.
        if (!clear.exec(QStringLiteral("DELETE FROM contacts"))) {
            std::fprintf(stderr, "cannot empty the log: %s\n", qPrintable(clear.lastError().text()));
            return 1;
        }
        {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            QTextStream stream(&file);
            std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), stream));
            format->setFillMissingDxcc(true);
            // As the dialog's boxes are answered: the first button (Yes) imports each duplicate.
            format->setDuplicateQSOCallback(&acceptOne);
            QString log;
            QTextStream logStream(&log);
            unsigned long warnings = 0, errors = 0;
            QElapsedTimer timer;
            timer.start();
            // No station profile is passed, and the counts of warnings and errors are not
            // reported.
            format->runImport(logStream, nullptr, &warnings, &errors);
            engine << double(timer.nsecsElapsed()) / 1e9;
        }
        // Emptied again so that the dialog starts from the same empty log as the engine did.
        if (!clear.exec(QStringLiteral("DELETE FROM contacts")))
            return 1;

        // A new dialog each run, so that no state is carried over from the previous import.
        ImportDialog importDialog;
        importDialog.form().fileEdit->setText(path);
        importDialog.show();
        // Reset just before the click, so result_box_seconds runs from this point to the result
        // box.
        presser.reset(QStringLiteral("Import Result"));
        QElapsedTimer timer;
        timer.start();
        // The check below expects the boxes to have appeared by the time click() returns, so the
        // dialog time includes each box and up to one polling interval spent waiting for it.
        importDialog.form().buttonBox->button(QDialogButtonBox::Ok)->click();
        dialog << double(timer.nsecsElapsed()) / 1e9;
        resultBox << presser.firstBoxSeconds();
        // Overwritten each run; the printed count is that of the last run.
        imported = countContacts();
        // The log may hold duplicates of its own, each asked about.
        if (presser.titles().isEmpty() || presser.titles().constLast() != QLatin1String("Import Result")) {
            std::fprintf(stderr, "unexpected boxes: %s\n", qPrintable(presser.titles().join(QStringLiteral(", "))));
            return 1;
        }
    }
    const double engineMedian = median(engine);
    const double dialogMedian = median(dialog);
    // added_seconds is the difference of the medians: with a dialog median of 4.2 s and an engine
    // median of 3.9 s it is 0.3 s, and it can be negative.
    printJson({{QStringLiteral("mode"), QStringLiteral("importdialog")},
               {QStringLiteral("imported"), imported},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("engine_seconds"), engineMedian},
               {QStringLiteral("dialog_seconds"), dialogMedian},
               {QStringLiteral("result_box_seconds"), median(resultBox)},
               {QStringLiteral("added_seconds"), dialogMedian - engineMedian},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

// One export of the whole log; seconds from OK to the information box, or -1.
double exportOnce(BoxPresser &presser, const QString &path, bool qsl, bool mark, double *openSeconds)
{
    // The open time covers constructing the dialog, showing it and one pass of pending events.
    QElapsedTimer open;
    open.start();
    ExportDialog dialog;
    dialog.show();
    QApplication::processEvents();
    if (openSeconds)
        *openSeconds = double(open.nsecsElapsed()) / 1e9;
    const ExportDialog::Form &ui = dialog.form();
    if (qsl) {
        ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
        ui.exportedColumnsCombo->setCurrentIndex(ui.exportedColumnsCombo->findData(QStringLiteral("all")));
        ui.markAsSentCheckbox->setChecked(mark);
    }
    ui.fileEdit->setText(path);
    // Reset after the form is filled, so the box time does not include setting up the form.
    presser.reset(QStringLiteral("Tuvo Information"));
    ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    // Exactly one box, the information box; a missing box or any other box makes this export fail.
    if (presser.titles() != QStringList{QStringLiteral("Tuvo Information")}) {
        std::fprintf(stderr, "unexpected boxes: %s\n", qPrintable(presser.titles().join(QStringLiteral(", "))));
        return -1;
    }
    return presser.firstBoxSeconds();
}

int runExportDialogBench(const QStringList &args)
{
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    QTemporaryDir dir;
    // A negative count means the log could not be imported.
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;
    BoxPresser presser;
    QList<double> open;
    QList<double> adi;
    QList<double> qslWithout;
    QList<double> qslWith;
    // Every export writes to this one file, replacing the previous one.
    const QString path = dir.filePath(QStringLiteral("export.adi"));
    for (int run = 0; run < runs; ++run) {
        double openSeconds = 0;
        // Only this plain ADI export reports the open time; the QSL runs pass nullptr.
        const double whole = exportOnce(presser, path, false, false, &openSeconds);
        QSqlQuery queue;
        // Every contact is queued with no sent date before each pair of QSL runs, so both find the
        // whole log to export.
        if (whole < 0 || !queue.exec(QStringLiteral("UPDATE contacts SET qsl_sent = 'Q', qsl_sdate = NULL")))
            return 1;
        // Runs before the marking run, which sets qsl_sent and qsl_sdate on the contacts, so both
        // start from the same queued log.
        const double without = exportOnce(presser, path, true, false, nullptr);
        const double with = exportOnce(presser, path, true, true, nullptr);
        QSqlQuery marked(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE qsl_sent = 'Y' AND qsl_sdate IS NOT NULL"));
        // The marking run must leave every imported contact sent with a date; a count of 9 for a
        // log of 10 fails the mode.
        if (without < 0 || with < 0 || !marked.next() || marked.value(0).toLongLong() != contacts) {
            std::fprintf(stderr, "the QSL run did not mark every contact\n");
            return 1;
        }
        open << openSeconds;
        adi << whole;
        qslWithout << without;
        qslWith << with;
    }
    printJson({{QStringLiteral("mode"), QStringLiteral("exportdialog")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("open_seconds"), median(open)},
               {QStringLiteral("export_adi_seconds"), median(adi)},
               {QStringLiteral("qsl_run_seconds"), median(qslWithout)},
               {QStringLiteral("qsl_run_marking_seconds"), median(qslWith)},
               {QStringLiteral("marking_seconds"), median(qslWith) - median(qslWithout)},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

// Registers both modes under the names given on the command line.
TUVO_BENCH_MODE(importdialog, runImportDialogBench)
TUVO_BENCH_MODE(exportdialog, runExportDialogBench)
