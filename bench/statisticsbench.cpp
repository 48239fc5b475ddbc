// tuvo-bench statistics FILE [--runs N] [--cty FILE]: the statistics window, shown offscreen, on
// an imported ADI log (as `tuvo-bench generate` writes one: locators, distances, confirmations).
// Medians of N runs (default 3) in milliseconds: each chart kind from refreshGraph to its new
// chart, refreshWidget while shown (five lists and the chart) and while hidden, the map views
// "QSOs" (the question above 50000 stations answered Yes at once; the time it stood open is not
// counted), "Confirmed/Worked Grids" and "ODX" until their calls reached the map controller, and
// a repeated request with an unchanged map key. Also the window's construction (made at every
// start) and its first showing. One JSON line; the exit
// code is not 0 only when the mode could not run.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "ui/statisticswidget.h"

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Answers the map's question with Yes as soon as it shows and keeps how long it stood open, so
// that the measured time is the window's own.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(QElapsedTimer *clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~QuestionAnswerer() override { qApp->removeEventFilter(this); }

    double openMs = 0;
    int questions = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            ++questions;
            const double shownAt = elapsedMs(*m_clock);
            QTimer::singleShot(0, box, [this, box, shownAt] {
                openMs += elapsedMs(*m_clock) - shownAt;
                if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                    yes->click();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer *m_clock;
};

int runStatisticsBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "statistics FILE [--runs N] [--cty FILE]", 3);
    if (exitCode != 0)
        return exitCode;

    // The main window makes it at every start, shown or not.
    QList<double> constructTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer construct;
        construct.start();
        StatisticsWidget unshown;
        constructTimes << elapsedMs(construct);
    }

    StatisticsWidget window;
    window.resize(1058, 730);
    auto *mainCombo = window.findChild<QComboBox *>(QStringLiteral("statTypeMainCombo"));
    auto *subCombo = window.findChild<QComboBox *>(QStringLiteral("statTypeSecCombo"));
    if (!mainCombo || !subCombo) {
        std::fprintf(stderr, "the statistics window has not its form\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    window.show();
    const double firstShowMs = elapsedMs(timer);
    QApplication::processEvents();

    // Every chart kind: main index, sub index, name.
    struct Kind
    {
        int main;
        int sub;
        const char *name;
    };
    const Kind kinds[] = {{0, 0, "year"},       {0, 1, "month"},    {0, 2, "weekday"},  {0, 3, "hour"},
                          {0, 4, "mode"},       {0, 5, "band"},     {0, 6, "continent"}, {0, 7, "propagation"},
                          {1, 0, "percents"},   {2, 0, "countries"}, {2, 1, "big_grids"}, {3, 0, "distance"}};
    QJsonObject chartMs;
    for (const Kind &kind : kinds) {
        mainCombo->setCurrentIndex(kind.main);
        subCombo->setCurrentIndex(kind.sub);
        QList<double> times;
        for (int run = 0; run < runs; ++run) {
            timer.restart();
            window.refreshGraph();
            times << elapsedMs(timer);
            QApplication::processEvents();
        }
        chartMs.insert(QString::fromLatin1(kind.name), median(times));
    }

    mainCombo->setCurrentIndex(0);
    const double shownRefreshMs = medianTimeMs([&window] { window.refreshWidget(); }, runs);
    window.hide();
    const double hiddenRefreshMs = medianTimeMs([&window] { window.refreshWidget(); }, runs);
    window.show();
    QApplication::processEvents();

    // The map views, each query forced by a change of the key.
    QElapsedTimer clock;
    clock.start();
    QuestionAnswerer answerer(&clock);
    mainCombo->setCurrentIndex(4);
    QList<double> qsoTimes, gridTimes, odxTimes, unchangedTimes;
    // The sub-types follow each other so that every step changes the key.
    const auto timeView = [&](int sub, QList<double> &times) {
        answerer.openMs = 0;
        timer.restart();
        subCombo->setCurrentIndex(sub);
        times << elapsedMs(timer) - answerer.openMs;
        QApplication::processEvents();
    };
    for (int run = 0; run < runs; ++run) {
        timeView(1, gridTimes);
        timeView(0, qsoTimes);
        timer.restart();
        window.refreshGraph();
        unchangedTimes << elapsedMs(timer);
        timeView(2, odxTimes);
    }

    printJson({{QStringLiteral("mode"), QStringLiteral("statistics")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("construct_ms"), median(constructTimes)},
               {QStringLiteral("first_show_ms"), firstShowMs},
               {QStringLiteral("chart_ms"), chartMs},
               {QStringLiteral("refresh_shown_ms"), shownRefreshMs},
               {QStringLiteral("refresh_hidden_ms"), hiddenRefreshMs},
               {QStringLiteral("map_qsos_ms"), median(qsoTimes)},
               {QStringLiteral("map_grids_ms"), median(gridTimes)},
               {QStringLiteral("map_odx_ms"), median(odxTimes)},
               {QStringLiteral("map_unchanged_ms"), median(unchangedTimes)},
               {QStringLiteral("questions"), answerer.questions}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(statistics, runStatisticsBench)
