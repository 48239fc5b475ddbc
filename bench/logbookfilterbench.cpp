// tuvo-bench logbookfilter FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database and times the logbook panel's search and filters
// on it, in milliseconds (medians of N runs, default 5), each from the change to the repainted
// table and its count: a full callsign typed into the search line, the same callsign passed by
// the QSO form, the busiest band chosen in the band box, and a user filter on that band chosen
// in the user box. One JSON line with the rows each one shows; the exit code is not 0 only when
// the mode could not run or a filter showed the wrong number of contacts.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/qsofiltermanager.h"
#include "models/logbookmodel.h"
#include "ui/component/qtableqsoview.h"
#include "ui/component/smartsearchbox.h"
#include "ui/logbookwidget.h"

namespace {

using LM = LogbookModel;

qint64 scalar(const QString &statement, const QString &value = QString())
{
    QSqlQuery query;
    query.prepare(statement);
    if (!value.isNull())
        query.bindValue(0, value);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// The count the panel shows ("Count: N").
qint64 shownCount(LogbookWidget *panel)
{
    const auto *label = panel->findChild<QLabel *>(QStringLiteral("filteredQSOsLabel"));
    QString text = label ? label->text() : QString();
    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return text.isEmpty() ? -1 : text.toLongLong();
}

int runLogbookFilterBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "logbookfilter FILE [--runs N] [--cty FILE]");
    if (exitCode != 0)
        return exitCode;

    // Callsigns worked once or twice (a search that matches few contacts), and the busiest band.
    QStringList calls;
    {
        QSqlQuery query(QStringLiteral("SELECT callsign FROM contacts GROUP BY callsign "
                                       "ORDER BY COUNT(*), callsign LIMIT %1").arg(runs));
        while (query.next())
            calls << query.value(0).toString();
    }
    QString band;
    {
        QSqlQuery query(QStringLiteral("SELECT band FROM contacts GROUP BY band ORDER BY COUNT(*) DESC LIMIT 1"));
        if (query.next())
            band = query.value(0).toString();
    }
    if (calls.isEmpty() || band.isEmpty()) {
        std::fprintf(stderr, "the log holds no callsign or band\n");
        return 1;
    }
    const QString filterName = QStringLiteral("Bench band");
    QSOFilter filter;
    filter.filterName = filterName;
    filter.rules << QSOFilterRule{LM::COLUMN_BAND, 0, band};
    if (!QSOFilterManager::instance()->save(filter).stored) {
        std::fprintf(stderr, "cannot store the user filter\n");
        return 1;
    }

    TUVO_STORED(LogParam::setLogbookSearchType(1));
    auto panel = std::make_unique<LogbookWidget>();
    panel->resize(1200, 700);
    panel->show();
    panel->repaint();
    QCoreApplication::processEvents();
    auto *table = panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"));
    auto *search = panel->findChild<QLineEdit *>(QStringLiteral("searchTextFilter"));
    auto *bandBox = panel->findChild<SmartSearchBox *>(QStringLiteral("bandSelectFilter"));
    auto *userBox = panel->findChild<SmartSearchBox *>(QStringLiteral("userSelectFilter"));
    if (!table || !search || !bandBox || !userBox) {
        std::fprintf(stderr, "the panel lacks its search line or boxes\n");
        return 1;
    }
    const auto repaint = [table] { table->viewport()->repaint(); };
    bool countsRight = true;
    const auto check = [&](qint64 expected) {
        if (shownCount(panel.get()) != expected) {
            std::fprintf(stderr, "shown %lld contacts, expected %lld\n", shownCount(panel.get()), expected);
            countsRight = false;
        }
    };

    QList<double> searchMs;
    qint64 searchRows = 0;
    for (int run = 0; run < runs; ++run) {
        const QString call = calls.at(run % calls.size());
        searchMs << elapsedMs([&] {
            search->setText(call);
            repaint();
        });
        searchRows = scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE callsign LIKE '%' || ? || '%'"), call);
        check(searchRows);
        search->clear();
    }

    // The form passes the callsign while another search type is chosen.
    panel->findChild<QAction *>(QStringLiteral("actionSearchGrid"))->trigger();
    QList<double> formMs;
    for (int run = 0; run < runs; ++run) {
        const QString call = calls.at(run % calls.size());
        formMs << elapsedMs([&] {
            panel->filterCallsign(call);
            repaint();
        });
        check(scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE callsign LIKE '%' || ? || '%'"), call));
        panel->filterCallsign(QString());
    }

    const qint64 bandRows = scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE band = ?"), band);
    QList<double> bandMs;
    for (int run = 0; run < runs; ++run) {
        bandMs << elapsedMs([&] {
            bandBox->setCurrentText(band);
            repaint();
        });
        check(bandRows);
        bandBox->setCurrentText(QString());
    }

    QList<double> userMs;
    for (int run = 0; run < runs; ++run) {
        userMs << elapsedMs([&] {
            userBox->setCurrentText(filterName);
            repaint();
        });
        check(bandRows);
        userBox->setCurrentText(QString());
    }

    printJson(QJsonObject{{QStringLiteral("contacts"), contacts},
                          {QStringLiteral("runs"), runs},
                          {QStringLiteral("search_callsign_ms"), median(searchMs)},
                          {QStringLiteral("search_rows"), searchRows},
                          {QStringLiteral("form_callsign_ms"), median(formMs)},
                          {QStringLiteral("band_filter_ms"), median(bandMs)},
                          {QStringLiteral("band_rows"), bandRows},
                          {QStringLiteral("user_filter_ms"), median(userMs)},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return countsRight ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(logbookfilter, runLogbookFilterBench)
