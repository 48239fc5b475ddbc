// tuvo-bench dxcclist FILE [--runs N] [--cty FILE] [--clublog FILE]: imports an ADI log (as
// `tuvo-bench generate` writes one) with a station profile and the Club Log country file, gives
// its contacts own entities and DXCC credits as the LoTW credit import writes them (whole items
// joined by ","), then times the DXCC submission list: the dialog shown with its first list,
// each refresh (entity level mixed, entity level CW, all bands) and handing the listed contacts
// to the export dialog. Beside each refresh the statement as first written out runs as
// reference. Medians of N runs (default 3) in milliseconds; one JSON line. "mismatches" counts
// the refreshes whose rows differ from the reference's. The exit code is not 0 only when the
// mode could not run.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/dxcclistreference.h"
#include "common/statementrows.h"
#include "ui/dxccsubmissiondialog.h"
#include "ui/exportdialog.h"

namespace {

bool enrichContacts()
{
    const QStringList statements = {
        QStringLiteral("UPDATE contacts SET my_dxcc = CASE WHEN id % 50 = 0 THEN 230 ELSE 503 END, "
                       "my_country_intl = CASE WHEN id % 50 = 0 THEN 'Germany' ELSE 'Czech Republic' END"),
        QStringLiteral("UPDATE contacts SET credit_granted = CASE WHEN id % 17 = 0 THEN 'DXCC,DXCC_BAND,DXCC_MODE' "
                       "WHEN id % 11 = 0 THEN 'DXCC_BAND' WHEN id % 23 = 0 THEN 'DXCC_MODE' END"),
        QStringLiteral("UPDATE contacts SET credit_submitted = 'DXCC_BAND,DXCC_MODE' WHERE id % 13 = 0"),
    };
    for (const QString &statement : statements) {
        QSqlQuery query;
        if (!query.exec(statement)) {
            std::fprintf(stderr, "cannot enrich the log: %s\n", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}


int runDxccListBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] =
        openBenchLog(dir, args, "dxcclist FILE [--runs N] [--cty FILE] [--clublog FILE]", 3);
    if (exitCode != 0)
        return exitCode;
    const QString clublog = optionValue(args, QStringLiteral("--clublog"),
                                        QStringLiteral(TUVO_SOURCE_DIR "/tests/data/clublog/cty-2026-04-01.xml.gz"));
    addBenchStationProfile();
    if (!loadBenchClublog(clublog) || !enrichContacts())
        return 1;

    // The ids of the statements the dialog logs are not reachable; its model's last query is.
    const auto ownStatement = [](DXCCSubmissionDialog &dialog) {
        auto *model = dialog.findChild<QTableView *>(QStringLiteral("submissionTableView"))->model();
        return static_cast<QSqlQueryModel *>(model)->query().lastQuery();
    };
    const auto choose = [](DXCCSubmissionDialog &dialog, const char *name) {
        dialog.findChild<QRadioButton *>(QString::fromLatin1(name))->click();
    };
    const auto scope = [](DXCCSubmissionDialog &dialog, int value) {
        auto *box = dialog.findChild<QComboBox *>(QStringLiteral("bandScopeComboBox"));
        box->setCurrentIndex(box->findData(value));
    };
    const auto entity = [](DXCCSubmissionDialog &dialog) {
        auto *box = dialog.findChild<QComboBox *>(QStringLiteral("myEntityComboBox"));
        box->setCurrentIndex(box->findText(QStringLiteral("Czech Republic"), Qt::MatchStartsWith));
    };

    QList<double> openTimes, mixedTimes, cwTimes, allBandsTimes, exportTimes;
    QList<double> mixedReference, cwReference, allBandsReference;
    int mismatches = 0;
    qint64 listed = 0;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<DXCCSubmissionDialog> dialog;
        openTimes << elapsedMs([&] {
            dialog = std::make_unique<DXCCSubmissionDialog>();
            dialog->show();
            QApplication::processEvents();
        });
        const auto check = [&](QList<double> &times, QList<double> &referenceTimes, const std::function<void()> &change,
                               const DxccListChoice &choice) {
            times << elapsedMs(change);
            bool referenceRan = true;
            bool ownRan = true;
            QList<QVariantList> reference;
            referenceTimes << elapsedMs([&] { reference = statementRows(referenceDxccListStatement(choice), &referenceRan); });
            const QList<QVariantList> own = statementRows(ownStatement(*dialog), &ownRan);
            if (!referenceRan || !ownRan || own != reference) {
                ++mismatches;
                std::fprintf(stderr, "%lld rows, written-out statement %lld rows\n", qlonglong(own.size()),
                             qlonglong(reference.size()));
            }
            return own.size();
        };

        DxccListChoice choice;
        choice.myEntity = QStringLiteral("503");
        listed = check(mixedTimes, mixedReference, [&] { entity(*dialog); }, choice);
        choice.mixed = false;
        choice.modeGroup = QStringLiteral("m.dxcc = 'CW'");
        check(cwTimes, cwReference, [&] { choose(*dialog, "cwRadioButton"); }, choice);
        choose(*dialog, "mixedRadioButton");
        choice.mixed = true;
        choice.modeGroup = dialog->buildModeGroupFilter();
        choice.scope = 2;
        choice.bands = dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_ALL_BANDS);
        check(allBandsTimes, allBandsReference, [&] { scope(*dialog, 2); }, choice);

        // Until the export dialog runs: it is closed as soon as its own event loop turns.
        exportTimes << elapsedMs([&] {
            QTimer::singleShot(0, dialog.get(), [&dialog] {
                if (auto *exporter = dialog->findChild<ExportDialog *>())
                    exporter->reject();
            });
            dialog->exportAsADIF();
        });
    }

    printJson({{QStringLiteral("mode"), QStringLiteral("dxcclist")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("listed"), listed},
               {QStringLiteral("dialog_open_ms"), median(openTimes)},
               {QStringLiteral("refresh_ms"),
                QJsonObject{{QStringLiteral("entity_mixed"), median(mixedTimes)},
                            {QStringLiteral("entity_cw"), median(cwTimes)},
                            {QStringLiteral("all_bands"), median(allBandsTimes)}}},
               {QStringLiteral("reference_ms"),
                QJsonObject{{QStringLiteral("entity_mixed"), median(mixedReference)},
                            {QStringLiteral("entity_cw"), median(cwReference)},
                            {QStringLiteral("all_bands"), median(allBandsReference)}}},
               {QStringLiteral("export_ms"), median(exportTimes)},
               {QStringLiteral("mismatches"), mismatches},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(dxcclist, runDxccListBench)
