// tuvo-bench logbookview FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database and times the logbook panel on it, in
// milliseconds (medians of N runs, default 5): the panel built until its first rows and count
// are painted, a sort by callsign from the header, one block of rows loaded while scrolling,
// updateTable after one new contact (before and right after a walk to the oldest contact), the
// walk itself with the memory it takes above the idle panel (MiB: resident, which reuses what
// earlier steps freed, and the heap in use), a value copied into 1,000
// selected rows and the delete of 5,000 selected contacts. One JSON line; the exit code is not 0
// only when the mode could not run.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonObject>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/dialoganswerer.h"
#include "models/logbookmodel.h"
#include "ui/component/qtableqsoview.h"
#include "ui/logbookwidget.h"

namespace {

using LM = LogbookModel;

QTableQSOView *tableOf(LogbookWidget *panel)
{
    return panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"));
}

bool insertContact(int serial)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (start_time, callsign, band, mode) "
                                 "VALUES (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), :call, '20m', 'CW')"));
    query.bindValue(QStringLiteral(":call"), QStringLiteral("BENCH%1").arg(serial));
    return query.exec();
}

std::unique_ptr<LogbookWidget> showPanel()
{
    auto panel = std::make_unique<LogbookWidget>();
    panel->resize(1200, 700);
    panel->show();
    panel->repaint();
    QCoreApplication::processEvents();
    return panel;
}

int runLogbookViewBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "logbookview FILE [--runs N] [--cty FILE]");
    if (exitCode != 0)
        return exitCode;

    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);

    QList<double> open;
    for (int run = 0; run < runs; ++run)
        open << elapsedMs([] { showPanel(); });

    std::unique_ptr<LogbookWidget> panel = showPanel();
    QTableQSOView *table = tableOf(panel.get());
    auto *model = qobject_cast<LogbookModel *>(table->model());

    QList<double> sort;
    for (int run = 0; run < runs; ++run) {
        sort << elapsedMs([table, run] {
            table->sortByColumn(LM::COLUMN_CALLSIGN, run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            table->viewport()->repaint();
        });
    }
    panel->setDefaultSort();
    panel->updateTable();

    QList<double> blocks;
    for (int run = 0; run < std::max(runs, 10) && model->canFetchMore(); ++run)
        blocks << elapsedMs([model] { model->fetchMore(); });

    int serial = 0;
    QList<double> update;
    for (int run = 0; run < runs; ++run) {
        if (!insertContact(++serial))
            return 1;
        update << elapsedMs([&panel] {
            panel->updateTable();
            panel->setDefaultSort();
        });
    }

    const double idleMb = currentRssMb();
    const double idleHeapMb = heapInUseMb();
    const double walkMs = elapsedMs([model, table] {
        while (model->canFetchMore())
            model->fetchMore();
        table->scrollToBottom();
        table->viewport()->repaint();
    });
    const double walkMb = currentRssMb() - idleMb;
    const double walkHeapMb = heapInUseMb() - idleHeapMb;
    const int walkedRows = model->rowCount();
    if (!insertContact(++serial))
        return 1;
    const double updateAfterWalkMs = elapsedMs([&panel] {
        panel->updateTable();
        panel->setDefaultSort();
    });

    // A name typed into one of 1,000 selected rows.
    panel->updateTable();
    const int copyRows = std::min(1000, model->rowCount());
    table->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(copyRows - 1, 0)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QModelIndex nameCell = model->index(0, LM::COLUMN_NAME_INTL);
    table->setColumnHidden(LM::COLUMN_NAME_INTL, false);
    table->selectionModel()->setCurrentIndex(nameCell, QItemSelectionModel::NoUpdate);
    table->edit(nameCell);
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(nameCell));
    if (!editor) {
        std::fprintf(stderr, "no editor opened\n");
        return 1;
    }
    editor->setText(QStringLiteral("Bench"));
    QAbstractItemDelegate *delegate = table->itemDelegateForIndex(nameCell);
    const double copyMs = elapsedMs([delegate, editor] { emit delegate->commitData(editor); });
    emit delegate->closeEditor(editor);

    // 5,000 selected contacts deleted.
    panel->updateTable();
    const int deleteRows = std::min(5000, model->rowCount());
    table->selectionModel()->clearSelection();
    table->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(deleteRows - 1, 0)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSqlQuery before(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    const qint64 countBefore = before.next() ? before.value(0).toLongLong() : -1;
    const double deleteMs = elapsedMs([&panel] { panel->deleteContact(); });
    QSqlQuery after(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    const qint64 deleted = countBefore - (after.next() ? after.value(0).toLongLong() : countBefore);

    printJson(QJsonObject{{QStringLiteral("contacts"), contacts},
                          {QStringLiteral("runs"), runs},
                          {QStringLiteral("open_ms"), median(open)},
                          {QStringLiteral("sort_callsign_ms"), median(sort)},
                          {QStringLiteral("block_ms"), median(blocks)},
                          {QStringLiteral("update_ms"), median(update)},
                          {QStringLiteral("walk_ms"), walkMs},
                          {QStringLiteral("walk_rows"), walkedRows},
                          {QStringLiteral("walk_mb"), walkMb},
                          {QStringLiteral("walk_heap_mb"), walkHeapMb},
                          {QStringLiteral("update_after_walk_ms"), updateAfterWalkMs},
                          {QStringLiteral("copy_rows"), copyRows},
                          {QStringLiteral("copy_ms"), copyMs},
                          {QStringLiteral("delete_rows"), deleted},
                          {QStringLiteral("delete_ms"), deleteMs},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return deleted == deleteRows ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(logbookview, runLogbookViewBench)
