// tuvo-bench savecontact FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database, shows the wired main window offscreen and times,
// in milliseconds (medians of N runs, default 5), one saved contact from the form's contactAdded
// until all its receivers have run (the logbook re-selected and sorted among them): with no
// filter and with a running contest's filter selected. One JSON line; the exit code is not 0
// only when the mode could not run.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/dialoganswerer.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"

namespace {

QSqlRecord insertContact(int serial, const QString &contestId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, dxcc, "
                                 "contest_id) VALUES (:start, :start, :call, '20m', 'CW', 14.025, 291, :contest)"));
    query.bindValue(QStringLiteral(":start"), QDateTime::currentDateTimeUtc());
    query.bindValue(QStringLiteral(":call"), QStringLiteral("BENCH%1").arg(serial));
    query.bindValue(QStringLiteral(":contest"), contestId.isEmpty() ? QVariant() : QVariant(contestId));
    if (!query.exec())
        return {};
    QSqlQuery read;
    read.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    read.bindValue(QStringLiteral(":id"), query.lastInsertId());
    if (!read.exec() || !read.next())
        return {};
    return read.record();
}

QList<double> timeSaves(NewContactWidget *form, int runs, int &serial, const QString &contestId)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        const QSqlRecord record = insertContact(++serial, contestId);
        if (record.isEmpty())
            return {};
        QElapsedTimer timer;
        timer.start();
        emit form->contactAdded(record);
        times << double(timer.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents();
    }
    return times;
}

int runSaveContactBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "savecontact FILE [--runs N] [--cty FILE]");
    if (exitCode != 0)
        return exitCode;
    // No club list download while the window starts.
    TUVO_STORED(LogParam::setEnabledMemberlists({}));

    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });

    auto window = std::make_unique<MainWindow>();
    window->resize(1400, 900);
    window->show();
    QCoreApplication::processEvents();
    auto *form = window->findChild<NewContactWidget *>(QStringLiteral("newContactWidget"));
    if (!form) {
        std::fprintf(stderr, "no QSO form\n");
        return 1;
    }

    int serial = 0;
    const QList<double> plain = timeSaves(form, runs, serial, QString());
    const QString contest = QStringLiteral("BENCH-TEST");
    window->startContest(contest, QDateTime::currentDateTimeUtc().addSecs(-3600));
    QCoreApplication::processEvents();
    const QList<double> inContest = timeSaves(form, runs, serial, contest);
    window->stopContest();
    if (plain.size() != runs || inContest.size() != runs) {
        std::fprintf(stderr, "a contact could not be stored\n");
        return 1;
    }

    printJson(QJsonObject{{QStringLiteral("contacts"), contacts},
                          {QStringLiteral("runs"), runs},
                          {QStringLiteral("save_ms"), median(plain)},
                          {QStringLiteral("save_max_ms"), *std::max_element(plain.cbegin(), plain.cend())},
                          {QStringLiteral("save_contest_ms"), median(inContest)},
                          {QStringLiteral("save_contest_max_ms"),
                           *std::max_element(inContest.cbegin(), inContest.cend())},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    window->close();
    return 0;
}

} // namespace

TUVO_BENCH_MODE(savecontact, runSaveContactBench)
