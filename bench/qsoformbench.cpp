// tuvo-bench qsoform FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench generate`
// writes one) into a fresh database, builds the QSO entry form offscreen and types a fixed
// script of callsigns into it one character at a time: the busiest callsign, two more calls of
// the entity with the most contacts, the busiest call as a portable one, and a call of no
// entity; the busiest callsign is also the band map's nearest spot, with award references.
// Every fourth call is saved, the others are cleared. Each keystroke is timed from the
// edit to the return of the lookups it runs, split by whether it kept the DXCC entity shown or
// changed it; the band status tables, which follow once a keystroke is handled, are timed on
// their own; a save is timed from the call to the contactAdded signal. The script runs N
// times (default 5); one JSON line of medians and maxima in milliseconds. The exit code is not
// 0 only when the mode could not run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "qsoformbenchsetup.h"
#include "ui/newcontactwidget.h"

class QsoFormBench
{
public:
    // The entity the form shows.
    static QString entityOf(const NewContactWidget &form)
    {
        return form.findChild<QLabel *>(QStringLiteral("dxccInfo"))->text();
    }
    // The band status tables a keystroke left to show once it has been handled, run as the
    // event loop would run them; false when there were none.
    static bool runPendingTables(NewContactWidget &form)
    {
        auto *timer = form.findChild<QTimer *>(QStringLiteral("dxccTableTimer"));
        if (!timer->isActive())
            return false;
        QTimerEvent due(timer->timerId());
        QCoreApplication::sendEvent(timer, &due);
        return true;
    }
};

namespace {

double maxOf(const QList<double> &values)
{
    return values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
}

int runQsoFormBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench qsoform FILE [--runs N] [--cty FILE]\n");
        return 2;
    }
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;

    const QString busiest = firstValue(QStringLiteral(
        "SELECT callsign FROM contacts WHERE callsign <> '' GROUP BY callsign ORDER BY COUNT(*) DESC LIMIT 1"));
    const int entity = busiestEntity();
    const QString entityContacts =
        firstValue(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE dxcc = ") + QString::number(entity));
    const QStringList entityCalls = entityCallsigns(entity, 2);
    if (busiest.isEmpty() || entityCalls.isEmpty()) {
        std::fprintf(stderr, "the log has no callsign or no entity to type\n");
        return 1;
    }
    const QStringList script = QStringList{busiest} + entityCalls
                               + QStringList{busiest + QStringLiteral("/P"), QStringLiteral("Q1ZZZ")};

    addBenchStationProfile();

    NewContactWidget form;
    form.resize(1100, 420);
    form.show();
    // The band map shows the busiest station with award references: typing it copies them.
    DxSpot nearest;
    nearest.callsign = busiest;
    nearest.potaRef = QStringLiteral("K-0001");
    nearest.sotaRef = QStringLiteral("W1/HA-001");
    nearest.iotaRef = QStringLiteral("NA-001");
    nearest.wwffRef = QStringLiteral("KFF-0001");
    nearest.containsPOTA = nearest.containsSOTA = nearest.containsIOTA = nearest.containsWWFF = true;
    form.setNearestSpot(nearest);
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("callsignEdit"));

    QElapsedTimer saveTimer;
    QList<double> saves;
    QObject::connect(&form, &NewContactWidget::contactAdded, &form,
                     [&] { saves << double(saveTimer.nsecsElapsed()) / 1e6; });

    QList<double> keeping;
    QList<double> changing;
    QList<double> tables;
    int typedCalls = 0;
    for (int run = 0; run < runs; ++run) {
        for (const QString &call : script) {
            for (const QChar c : call) {
                const QString before = QsoFormBench::entityOf(form);
                QElapsedTimer timer;
                timer.start();
                edit->insert(QString(c));
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                (QsoFormBench::entityOf(form) == before ? keeping : changing) << ms;
                timer.restart();
                if (QsoFormBench::runPendingTables(form))
                    tables << double(timer.nsecsElapsed()) / 1e6;
            }
            if (++typedCalls % 4 == 0) {
                saveTimer.start();
                form.saveContact();
            } else {
                form.resetContact();
            }
        }
    }

    QJsonObject figures;
    figures.insert(QStringLiteral("keystroke_keep_median_ms"), median(keeping));
    figures.insert(QStringLiteral("keystroke_keep_max_ms"), maxOf(keeping));
    figures.insert(QStringLiteral("keystroke_change_median_ms"), median(changing));
    figures.insert(QStringLiteral("keystroke_change_max_ms"), maxOf(changing));
    figures.insert(QStringLiteral("tables_median_ms"), median(tables));
    figures.insert(QStringLiteral("tables_max_ms"), maxOf(tables));
    figures.insert(QStringLiteral("save_median_ms"), median(saves));
    figures.insert(QStringLiteral("save_max_ms"), maxOf(saves));
    figures.insert(QStringLiteral("keystrokes_keep"), int(keeping.size()));
    figures.insert(QStringLiteral("keystrokes_change"), int(changing.size()));
    figures.insert(QStringLiteral("saves"), int(saves.size()));
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("entity"), entity);
    figures.insert(QStringLiteral("entity_contacts"), entityContacts.toInt());
    figures.insert(QStringLiteral("busiest_callsign"), busiest);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return saves.isEmpty() ? 1 : 0;
}

} // namespace

TUVO_BENCH_MODE(qsoform, runQsoFormBench)
