// The upload dialog on a generated log that was never uploaded, offscreen:
//   tuvo-bench uploadselect [--contacts N] [--runs R]
// N contacts (default 100000) of one station callsign, all six services configured and checked
// (the credentials go into the Secret Service: run under tests/tools/isolated.sh --keyring).
// Figures: the dialog's opening with every service checked, the median and the slowest of R
// re-queries (default 10; the "No" option toggled), and the memory above the same dialog with
// no service checked. Targets: open <= 1 s, re-query <= 0.5 s, <= 100 MB above the empty dialog.
//   tuvo-bench uploadqueue [--contacts N]
// N contacts (default 10000) sent through the QRZ.com uploader to a local server on 127.0.0.1,
// each marked in the log as the server confirms it; target <= 5 ms a contact.
// One JSON line each; the exit code is not 0 when the mode could not run or counted wrongly.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/progressrun.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "service/cloudlog/cloudlogbase.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/lotw/lotwbase.h"
#include "service/qrzcom/qrzbase.h"
#include "ui/uploadqsodialog.h"

namespace {

const char *const kWords[] = {"lotw", "eqsl", "clublog", "hrdlog", "qrzcom", "wavelog"};

// N contacts of OK1BNC in JO70, queued for LoTW and eQSL, nothing else ever sent.
bool generateLog(int contacts)
{
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, freq, band, mode, "
                                       "station_callsign, my_gridsquare, rst_sent, rst_rcvd, lotw_qsl_sent, "
                                       "eqsl_qsl_sent, name, qth, gridsquare, comment) VALUES (?, ?, ?, ?, ?, ?, "
                                       "'OK1BNC', 'JO70', '599', '599', 'Q', 'Q', 'Jan', 'Praha', 'JO70FD', 'tnx')"))) {
        std::fprintf(stderr, "cannot prepare: %s\n", qPrintable(insert.lastError().text()));
        return false;
    }
    static const double freqs[] = {3.525, 7.025, 14.025, 21.025, 28.025};
    static const char *bands[] = {"80m", "40m", "20m", "15m", "10m"};
    static const char *modes[] = {"CW", "SSB", "FT8"};
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < contacts; ++i) {
        const QString start = first.addSecs(qint64(i) * 60).toString(Qt::ISODate);
        insert.addBindValue(QStringLiteral("K%1AB").arg(i));
        insert.addBindValue(start);
        insert.addBindValue(start);
        insert.addBindValue(freqs[i % 5]);
        insert.addBindValue(QString::fromLatin1(bands[i % 5]));
        insert.addBindValue(QString::fromLatin1(modes[i % 3]));
        if (!insert.exec()) {
            std::fprintf(stderr, "cannot insert: %s\n", qPrintable(insert.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Every service gets an account; false when the credential store keeps none of them.
bool configureServices(const HttpFixtureServer &server)
{
    const QString root = server.url(QString());
    TUVO_STORED(LotwBase::saveUsernamePassword(QStringLiteral("ok1bnc"), QStringLiteral("bench-lotw")));
    TUVO_STORED(EQSLBase::saveUsernamePassword(QStringLiteral("OK1BNC"), QStringLiteral("bench-eqsl")));
    TUVO_STORED(ClubLogBase::saveUsernamePassword(QStringLiteral("bench@example.org"), QStringLiteral("bench-clublog")));
    TUVO_STORED(HRDLogBase::saveUploadCode(QStringLiteral("OK1BNC"), QStringLiteral("bench-hrd")));
    TUVO_STORED(QRZBase::saveLogbookAPIKey(QStringLiteral("BENCH-QRZ"), QRZBase::getInternalAPIUsername()));
    TUVO_STORED(CloudlogBase::saveLogbookAPIKey(QStringLiteral("bench-wavelog")));
    QRZBase::setLogbookRootURL(root);
    TUVO_STORED(CloudlogBase::setAPIEndpoint(root));
    EQSLBase::setRootURL(root);
    ClubLogBase::setRootURL(root);
    HRDLogBase::setRootURL(root);
    TUVO_STORED(LogParam::setUploadQSOLastCall(QStringLiteral("OK1BNC")));
    TUVO_STORED(LogParam::setUploadQSOFilterType(0));
    if (QRZBase::getLogbookAPIKey(QRZBase::getInternalAPIUsername()).isEmpty()
        || CloudlogBase::getLogbookAPIKey().isEmpty()) {
        std::fprintf(stderr, "no Secret Service keeps the keys: run under tests/tools/isolated.sh --keyring\n");
        return false;
    }
    return true;
}

void checkAll(bool checked)
{
    for (const char *word : kWords)
        TUVO_STORED(LogParam::setUploadQSOEnabled(QLatin1String(word), checked));
}

double memoryNowMb()
{
    malloc_trim(0);
    return currentRssMb();
}

int runUploadSelectBench(const QStringList &args)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int contacts = std::max(1, optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt());
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());
    QTemporaryDir dir;
    HttpFixtureServer server;
    if (!server.listen() || !openFreshDatabase(dir) || !generateLog(contacts) || !configureServices(server))
        return 1;
    server.setHandler(QStringLiteral("/api/station_info/bench-wavelog"), [](const HttpFixtureServer::Request &) {
        return HttpFixtureServer::Reply{200, "[]"};
    });

    // The same dialog with nothing checked: what the selection adds is measured above it.
    checkAll(false);
    double emptyMb = 0;
    {
        UploadQSODialog empty;
        emptyMb = memoryNowMb();
    }

    checkAll(true);
    QElapsedTimer timer;
    timer.start();
    UploadQSODialog dialog;
    const double openSeconds = double(timer.nsecsElapsed()) / 1e9;
    const double selectedMb = memoryNowMb();

    QList<double> requery;
    auto *no = dialog.findChild<QCheckBox *>(QStringLiteral("includeStatusNoCheckbox"));
    for (int run = 0; run < runs && no; ++run) {
        timer.restart();
        no->setChecked(!no->isChecked());
        requery << double(timer.nsecsElapsed()) / 1e9;
    }
    QJsonObject chosen;
    bool allChosen = true;
    for (const UploadServiceEntry &entry : dialog.services()) {
        chosen.insert(entry.name, int(entry.qsoIDs.size()));
        allChosen = allChosen && entry.qsoIDs.size() == contacts;
    }

    printJson({{QStringLiteral("mode"), QStringLiteral("uploadselect")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("open_seconds"), openSeconds},
               {QStringLiteral("requery_median_seconds"), median(requery)},
               {QStringLiteral("requery_max_seconds"), requery.isEmpty() ? -1.0 : *std::max_element(requery.cbegin(), requery.cend())},
               {QStringLiteral("empty_dialog_mb"), emptyMb},
               {QStringLiteral("selected_dialog_mb"), selectedMb},
               {QStringLiteral("above_empty_mb"), selectedMb - emptyMb},
               {QStringLiteral("chosen"), chosen},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    if (!allChosen) {
        std::fprintf(stderr, "not every service chose every contact\n");
        return 1;
    }
    return 0;
}

int runUploadQueueBench(const QStringList &args)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int contacts = std::max(1, optionValue(args, QStringLiteral("--contacts"), QStringLiteral("10000")).toInt());
    QTemporaryDir dir;
    HttpFixtureServer server;
    if (!server.listen() || !openFreshDatabase(dir) || !generateLog(contacts) || !configureServices(server))
        return 1;
    server.setHandler(QStringLiteral("/api"), [](const HttpFixtureServer::Request &) {
        return HttpFixtureServer::Reply{200, "RESULT=OK&LOGID=1"};
    });
    server.setHandler(QStringLiteral("/api/station_info/bench-wavelog"), [](const HttpFixtureServer::Request &) {
        return HttpFixtureServer::Reply{200, "[]"};
    });
    checkAll(false);
    TUVO_STORED(LogParam::setUploadQSOEnabled(QStringLiteral("qrzcom"), true));

    // The final box is answered as it comes; the progress window is left to the run.
    DialogAnswerer answerer;
    ProgressRun::leaveProgress(answerer);

    UploadQSODialog dialog;
    dialog.show();
    const qsizetype chosen = dialog.services().value(UploadQSODialog::QrzService).qsoIDs.size();
    QElapsedTimer timer;
    timer.start();
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    if (dialog.isVisible())
        loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE qrzcom_qso_upload_status = 'Y' "
                                   "AND qrzcom_qso_upload_date = date('now')"));
    const qint64 marked = count.next() ? count.value(0).toLongLong() : -1;
    QStringList boxes;
    for (const DialogAnswerer::Answered &answered : ProgressRun::boxes(answerer))
        boxes << answered.title + QStringLiteral(": ") + answered.text;
    printJson({{QStringLiteral("mode"), QStringLiteral("uploadqueue")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("chosen"), qint64(chosen)},
               {QStringLiteral("requests"), qint64(server.requests().size())},
               {QStringLiteral("marked"), marked},
               {QStringLiteral("seconds"), seconds},
               {QStringLiteral("ms_per_contact"), 1000.0 * seconds / std::max(1, contacts)},
               {QStringLiteral("boxes"), boxes.join(QStringLiteral("; "))},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return marked == contacts ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(uploadselect, runUploadSelectBench)
TUVO_BENCH_MODE(uploadqueue, runUploadQueueBench)
