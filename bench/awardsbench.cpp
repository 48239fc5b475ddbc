// tuvo-bench awards FILE [--runs N] [--cty FILE] [--clublog FILE] [--sota N] [--pota N] [--wwff N]:
// imports an ADI log (as `tuvo-bench generate` writes one) with a station profile, the Club Log
// country file and reference lists of real size (default 150000 summits, 80000 parks, 60000
// WWFF references), gives its contacts own entities, states, counties, parks (some with two,
// some with "@" locations), summits, WWFF and IOTA references and eQSL confirmations, then
// times each award table from updateData to its first rows, beside the statement as first
// written out (every column of every contact copied first), and the awards dialog shown with
// its DXCC table. Medians of N runs (default 3) in milliseconds; one JSON line. "mismatches"
// counts the awards whose rows differ from those of the written-out statement. The exit code
// is not 0 only when the mode could not run.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

#include "awards/awardkinds.h"
#include "benchlog.h"
#include "benchregistry.h"
#include "common/awardreference.h"
#include "common/statementrows.h"
#include "data/bandplan.h"
#include "models/awardstablemodel.h"
#include "ui/awardsdialog.h"

namespace {

// What an operator's log holds beyond the generated contacts. Parks, summits and WWFF
// references are picked from the directories by the contact's id.
bool enrichContacts(int summits, int parks, int wwff)
{
    const QStringList statements = {
        QStringLiteral("UPDATE contacts SET my_dxcc = CASE WHEN id % 50 = 0 THEN 230 ELSE 503 END, "
                       "my_country_intl = CASE WHEN id % 50 = 0 THEN 'Germany' ELSE 'Czech Republic' END"),
        QStringLiteral("UPDATE contacts SET eqsl_qsl_rcvd = 'Y' WHERE id % 4 = 0"),
        QStringLiteral("UPDATE contacts SET prop_mode = CASE WHEN id % 97 = 0 THEN 'SAT' ELSE 'EME' END "
                       "WHERE id % 97 = 0 OR id % 89 = 0"),
        QStringLiteral("UPDATE contacts SET state = (SELECT code FROM (SELECT code, dxcc, "
                       "ROW_NUMBER() OVER (PARTITION BY dxcc ORDER BY code) - 1 AS k FROM adif_enum_primary_subdivision) p "
                       "WHERE p.dxcc = contacts.dxcc AND p.k = contacts.id % 55) "
                       "WHERE dxcc IN (6, 110, 291)"),
        // About as many counties as the US have, matched without regard to case.
        QStringLiteral("INSERT OR IGNORE INTO adif_enum_secondary_subdivision (dxcc, code, subdivision_name) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3100) "
                       "SELECT 291, 'US,County ' || i, 'County ' || i FROM n"),
        QStringLiteral("UPDATE contacts SET cnty = 'us,county ' || (id % 3100 + 1) WHERE dxcc = 291"),
        QStringLiteral("UPDATE contacts SET cnty = (SELECT code FROM (SELECT code, dxcc, "
                       "ROW_NUMBER() OVER (PARTITION BY dxcc ORDER BY code) - 1 AS k FROM adif_enum_secondary_subdivision) s "
                       "WHERE s.dxcc = contacts.dxcc AND s.k = contacts.id % 70) "
                       "WHERE dxcc IN (6, 170)"),
        QStringLiteral("UPDATE contacts SET pota_ref = printf('P%d-%04d', (id * 37 % :parks) / 10000, id * 37 % :parks % 10000) "
                       "|| CASE WHEN id % 21 = 0 THEN printf(', P%d-%04d@US-CA', (id * 41 % :parks) / 10000, id * 41 % :parks % 10000) "
                       "        WHEN id % 14 = 0 THEN '@US-NY' ELSE '' END "
                       "WHERE id % 7 = 0"),
        QStringLiteral("UPDATE contacts SET my_pota_ref = printf('P%d-%04d', (id * 11 % :parks) / 10000, id * 11 % :parks % 10000) "
                       "WHERE id % 13 = 0"),
        QStringLiteral("UPDATE contacts SET sota_ref = printf('S%d/AB-%03d', (id * 7 % :summits) / 1000, id * 7 % :summits % 1000) "
                       "WHERE id % 11 = 0"),
        QStringLiteral("UPDATE contacts SET wwff_ref = printf('W%dFF-%04d', (id * 13 % :wwff) / 10000, id * 13 % :wwff % 10000) "
                       "WHERE id % 9 = 0"),
        QStringLiteral("UPDATE contacts SET iota = printf('EU-%03d', id % 200) WHERE id % 5 = 0"),
    };
    for (const QString &statement : statements) {
        QSqlQuery query;
        query.prepare(statement);
        if (statement.contains(QLatin1String(":parks")))
            query.bindValue(QStringLiteral(":parks"), std::max(1, parks));
        if (statement.contains(QLatin1String(":summits")))
            query.bindValue(QStringLiteral(":summits"), std::max(1, summits));
        if (statement.contains(QLatin1String(":wwff")))
            query.bindValue(QStringLiteral(":wwff"), std::max(1, wwff));
        if (!query.exec()) {
            std::fprintf(stderr, "cannot enrich the log: %s\n%s\n", qPrintable(query.lastError().text()),
                         qPrintable(statement));
            return false;
        }
    }
    return true;
}


double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

int runAwardsBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] =
        openBenchLog(dir, args, "awards FILE [--runs N] [--cty FILE] [--clublog FILE] [--sota N] [--pota N] [--wwff N]", 3);
    if (exitCode != 0)
        return exitCode;
    const int summits = optionValue(args, QStringLiteral("--sota"), QStringLiteral("150000")).toInt();
    const int parks = optionValue(args, QStringLiteral("--pota"), QStringLiteral("80000")).toInt();
    const int wwff = optionValue(args, QStringLiteral("--wwff"), QStringLiteral("60000")).toInt();
    const QString clublog = optionValue(args, QStringLiteral("--clublog"),
                                        QStringLiteral(TUVO_SOURCE_DIR "/tests/data/clublog/cty-2026-04-01.xml.gz"));
    addBenchStationProfile();
    if (!fillBenchReferences(summits, parks, wwff) || !loadBenchClublog(clublog) || !enrichContacts(summits, parks, wwff))
        return 1;

    AwardFilterParams params;
    params.myEntity = QStringLiteral("503");
    params.modeGroups = {QStringLiteral("'NONE'"), QStringLiteral("'CW'"), QStringLiteral("'PHONE'"),
                         QStringLiteral("'DIGITAL'")};
    params.confirmedConditions = {QStringLiteral("1=2 "), QStringLiteral(" eqsl_qsl_rcvd = 'Y' "),
                                  QStringLiteral(" lotw_qsl_rcvd = 'Y' "), QStringLiteral(" qsl_rcvd = 'Y' ")};
    if (args.contains(QStringLiteral("--keep-only"))) {
        // For looking at the statements by hand: the enriched database stays, nothing is timed.
        dir.setAutoRemove(false);
        std::fprintf(stdout, "%s\n", qPrintable(dir.path()));
        return 0;
    }
    QStringList bandNames;
    for (const Band &band : BandPlan::bandsList(false, true))
        bandNames << band.name;

    QJsonObject awardMs;
    QJsonObject referenceMs;
    QJsonObject rowCounts;
    int mismatches = 0;
    QWidget host;
    const QList<BandTableAward *> awards = createAwardList();
    for (BandTableAward *award : awards) {
        award->createWidget(&host);
        QList<double> times;
        QList<double> referenceTimes;
        QList<QVariantList> referenceRows;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            award->updateData(params);
            award->model()->rowCount();
            times << elapsedMs(timer);

            timer.restart();
            QSqlQuery reference;
            reference.setForwardOnly(true);
            if (!reference.exec(referenceAwardStatement(*award, params, bandNames))) {
                std::fprintf(stderr, "the reference of %s failed: %s\n", qPrintable(award->getKey()),
                             qPrintable(reference.lastError().text()));
                return 1;
            }
            // As many rows as the table's model fetches at first.
            for (int row = 0; row < 256 && reference.next(); ++row) {
            }
            referenceTimes << elapsedMs(timer);
            if (run == 0)
                referenceRows = statementRows(referenceAwardStatement(*award, params, bandNames));
        }
        const QList<QVariantList> ownRows = statementRows(award->model()->query().lastQuery());
        if (ownRows != referenceRows || award->model()->lastError().isValid()) {
            ++mismatches;
            std::fprintf(stderr, "%s: %lld rows, written-out statement %lld rows\n", qPrintable(award->getKey()),
                         qlonglong(ownRows.size()), qlonglong(referenceRows.size()));
        }
        awardMs.insert(award->getKey(), median(times));
        referenceMs.insert(award->getKey(), median(referenceTimes));
        rowCounts.insert(award->getKey(), qint64(ownRows.size()));
    }
    qDeleteAll(awards);

    QList<double> dialogTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        AwardsDialog dialog;
        dialog.show();
        QApplication::processEvents();
        dialogTimes << elapsedMs(timer);
    }

    printJson({{QStringLiteral("mode"), QStringLiteral("awards")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("award_ms"), awardMs},
               {QStringLiteral("reference_ms"), referenceMs},
               {QStringLiteral("rows"), rowCounts},
               {QStringLiteral("mismatches"), mismatches},
               {QStringLiteral("dialog_open_ms"), median(dialogTimes)},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(awards, runAwardsBench)
