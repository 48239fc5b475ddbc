// The logbook panel over a migrated database with generated contacts: what the table loads and
// counts, its columns and saved header, in-place editing of many rows, deleting, QSL marks and
// the actions that hand contacts on. Message boxes and dialogs are answered by DialogAnswerer.

#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QScopeGuard>
#include <QUrl>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/statementwatch.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/tempdir.h"
#include "data/qslstorage.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "ui/component/modesubmodeeditor.h"
#include "ui/component/qtableqsoview.h"
#include "ui/logbookwidget.h"

namespace {

using LM = LogbookModel;
using ModelTest::exec;

// count contacts, id 1 the oldest, one minute apart; odd ids in DXCC 503, even in 230; no
// frequency, so that a band may be edited.
bool generate(int count)
{
    // Deletes every contact first, so ids start again at 1, then a recursive CTE counts i from 1
    // to count and inserts one row per i. QString::arg fills only %1, so strftime's %Y, %m and the
    // others reach SQLite unchanged. Example: i = 3 starts at 2020-01-01T00:03:00.000Z and ends 30
    // seconds later, with callsign OK3A, DXCC 503 (odd), qsl_rcvd Y (3 % 3 = 0) and eqsl_qsl_rcvd
    // N. Returns false if either statement fails.
    return exec(QStringLiteral("DELETE FROM contacts"))
           && exec(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO contacts (id, start_time, end_time, callsign, band, mode, submode, dxcc, qsl_rcvd,"
                  " eqsl_qsl_rcvd, name_intl) "
                  "SELECT i, strftime('%Y-%m-%dT%H:%M:%S.000Z', '2020-01-01', '+' || i || ' minutes'),"
                  " strftime('%Y-%m-%dT%H:%M:%S.000Z', '2020-01-01', '+' || i || ' minutes', '+30 seconds'),"
                  " 'OK' || i || 'A', '20m', 'SSB', 'USB', CASE WHEN i % 2 THEN 503 ELSE 230 END,"
                  " CASE WHEN i % 3 = 0 THEN 'Y' ELSE 'N' END, CASE WHEN i % 5 = 0 THEN 'Y' ELSE 'N' END,"
                  " 'Name ' || i FROM n")
                                  .arg(count));
}

// Reads one column of one contact. The column name is put into the SQL text, because an identifier
// cannot be bound. When the query fails or no row has that id, it returns the string "missing",
// which the delete tests compare against. A NULL column comes back as a null QVariant instead.
QVariant storedValue(qlonglong id, const QString &column)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT %1 FROM contacts WHERE id = :id").arg(column));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    return query.value(0);
}

// Returns -1 when the count query yields no row, so a failed query cannot pass for an empty table.
qlonglong contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Receives the addresses the panel opens.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in the order the panel opened them.
    QList<QUrl> urls;
public slots:
    // QDesktopServices::setUrlHandler finds this slot by the name "open", so the name and the
    // single const QUrl & parameter must stay as they are.
    void open(const QUrl &url) { urls << url; }
};

// Counts answered QMessageBox instances. An empty title counts every message box; otherwise only
// those with exactly that title count. The bool is added as 1 or 0.
int messageBoxes(const DialogAnswerer &answerer, const QString &title = QString())
{
    int count = 0;
    for (const auto &answered : answerer.answered())
        count += answered.className == QLatin1String("QMessageBox") && (title.isEmpty() || answered.title == title);
    return count;
}

// Class names of every answered dialog except message boxes and progress dialogs, in the order
// they were answered. Tests compare this list with the one dialog they expect.
QStringList dialogs(const DialogAnswerer &answerer)
{
    QStringList names;
    for (const auto &answered : answerer.answered()) {
        if (answered.className != QLatin1String("QMessageBox") && answered.className != QLatin1String("QProgressDialog"))
            names << answered.className;
    }
    return names;
}

} // namespace

// Qt Test runs each private slot as a test. initTestCase runs once, init and cleanup run around
// every test, and a slot ending in _data supplies the rows for the test of the same name.
class TestLogbookWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultColumnsNewestFirst();
    void loadsAboutFiveThousandAndCounts();
    void filteredCountWithoutCountQuery();
    void headerStateRoundTrips();
    void zeroWidthColumnShownWithDefaultWidth();
    void selectAllAndF2DoNothing();

    void multiRowEditCopiesBand();
    void multiRowEditKeepsCallsignAndTimes_data();
    void multiRowEditKeepsCallsignAndTimes();
    void modeSubmodePastLoadedBlock();
    void editValueAsksBeforeManyRows();

    void deleteOrderAndScrollTarget();
    void clublogQuestion_data();
    void clublogQuestion();
    void deletedEntitiesOnce();
    void contactSavedDuringDeleteSurvives();
    void refusedDeleteReportedNotAnnounced();

    void markQslReceived();
    void markWithoutSelectionDoesNothing();
    void doubleClickRouting_data();
    void doubleClickRouting();
    void eqslImageErrorReported();
    void exportSpotAndWebLookup();
    void screenshotShowsHeaderAndRows();

private:
    // Builds, sizes and shows a fresh panel. Every test calls it after init, so the panel sees the
    // regenerated contacts.
    void makePanel();
    QTableQSOView *table() const { return m_panel->findChild<QTableQSOView *>(QStringLiteral("contactTable")); }
    LogbookModel *model() const { return qobject_cast<LogbookModel *>(table()->model()); }
    // Row index of a contact among the rows the model has loaded, or -1.
    int rowOf(qlonglong id) const;
    qlonglong idAt(int row) const { return model()->index(row, LM::COLUMN_ID).data().toLongLong(); }
    void selectRows(const QList<int> &rows);
    QWidget *startEdit(int row, int column);
    void commitEditor(QWidget *editor, int column);

    // One database for the whole run. Schema changes such as triggers persist across tests, but
    // init regenerates the contacts each time.
    std::unique_ptr<TestDatabase> m_db;
    // Created by makePanel and destroyed in cleanup, and in some tests earlier, to check what a
    // new panel restores.
    std::unique_ptr<LogbookWidget> m_panel;
    // Answers every message box and dialog the panel opens during a test, and records what it
    // answered.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestLogbookWidget::initTestCase()
{
    // Creates the database once, before any test. Every later test depends on it being valid.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogbookWidget::init()
{
    // An empty saved header state makes each new panel start from the default columns and widths.
    QVERIFY(LogParam::setLogbookMainTableState(QByteArray()));
    // Immediate Club Log upload is off, so deleting asks no Club Log question except in
    // clublogQuestion, which turns it on.
    QVERIFY(LogParam::setClubLogUploadImmediately(false));
    // 40 contacts: row r of the default newest-first table holds id 40 - r.
    QVERIFY(generate(40));
    m_answerer = std::make_unique<DialogAnswerer>();
    // Every message box is answered Yes unless a test changes this.
    m_answerer->setMessageBoxButton(QMessageBox::Yes);
    // Progress dialogs are left to the panel; every other dialog is accepted.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        // Progress dialogs run and close by themselves, so they are not accepted here.
        if (!qobject_cast<QProgressDialog *>(dialog))
            dialog->accept();
    });
}

void TestLogbookWidget::cleanup()
{
    // The panel goes first, while the answerer still exists.
    m_panel.reset();
    m_answerer.reset();
}

void TestLogbookWidget::makePanel()
{
    m_panel = std::make_unique<LogbookWidget>();
    // A fixed size keeps row heights, visible rows and pixel checks the same on every run.
    m_panel->resize(1000, 500);
    m_panel->show();
    // Waits until the window is exposed, so visual rects, mouse clicks and grabs act on a laid-out
    // view.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

int TestLogbookWidget::rowOf(qlonglong id) const
{
    // Scans only the rows already fetched. An id beyond the loaded block gives -1.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}

void TestLogbookWidget::selectRows(const QList<int> &rows)
{
    QItemSelectionModel *selection = table()->selectionModel();
    // Cleared first, so the result is exactly the listed rows. An empty list leaves nothing
    // selected, and the current index is not changed.
    selection->clearSelection();
    for (int row : rows)
        selection->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QWidget *TestLogbookWidget::startEdit(int row, int column)
{
    const QModelIndex index = model()->index(row, column);
    // A hidden column has no visible cell, so it is shown before the editor is requested.
    table()->setColumnHidden(column, false);
    table()->scrollTo(index);
    // NoUpdate moves the current index without touching the selection, so a multi-row selection
    // stays in place for the edit.
    table()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // Triggers the panel's edit slot by name, as the Edit Value action would.
    QMetaObject::invokeMethod(m_panel.get(), "editContact");
    // Null when no editor opened, for example when the many-rows question was answered No.
    return table()->indexWidget(index);
}

void TestLogbookWidget::commitEditor(QWidget *editor, int column)
{
    // Uses the column's own delegate when there is one, otherwise the view's default delegate.
    QAbstractItemDelegate *delegate = table()->itemDelegateForColumn(column);
    if (!delegate)
        delegate = table()->itemDelegate();
    // commitData writes the editor's value through the model; closeEditor then removes the editor.
    // The two signals stand in for the user finishing the edit.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
}

void TestLogbookWidget::defaultColumnsNewestFirst()
{
    makePanel();
    QHeaderView *header = table()->horizontalHeader();
    QList<int> visible;
    // Walks the header in visual order and keeps the logical index of each shown section.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            visible << logical;
    }
    // In the model's column order.
    QCOMPARE(visible, (QList<int>{LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN, LM::COLUMN_RST_SENT, LM::COLUMN_RST_RCVD,
                                  LM::COLUMN_FREQ, LM::COLUMN_MODE, LM::COLUMN_SUBMODE, LM::COLUMN_COMMENT_INTL,
                                  LM::COLUMN_NAME_INTL, LM::COLUMN_QTH_INTL}));
    QCOMPARE(header->sortIndicatorSection(), int(LM::COLUMN_START_TIME));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Ids grow with start time, so the newest-first order puts id 40 at row 0 and id 1 at row 39.
    QCOMPARE(idAt(0), 40);
    QCOMPARE(idAt(39), 1);
    QVERIFY(table()->verticalHeader()->isHidden());
    QCOMPARE(table()->editTriggers(), QAbstractItemView::EditKeyPressed);

    QStringList menu;
    // Separators are recorded as "-" so the expected list shows where the menu groups break.
    // Action texts are compared exactly as they stand.
    for (QAction *action : table()->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(menu, (QStringList{"Edit Value", "Filter Callsign", "Lookup on Web", "Send DX Spot", "-", "Export Selected",
                                "Update from Callbook", "-", "Column Visibility ", "-", "Mark QSL RCVD",
                                "Mark QSL Requested", "-", "Delete"}));
}

void TestLogbookWidget::loadsAboutFiveThousandAndCounts()
{
    QVERIFY(generate(12000));
    makePanel();
    // The label shows the full count of 12000, although the model has fetched only part of the
    // rows.
    QCOMPARE(m_panel->findChild<QLabel *>(QStringLiteral("filteredQSOsLabel"))->text(), QStringLiteral("Count: 12000"));
    // The first block holds at least 5000 rows and fewer than 5256, and more rows remain to fetch.
    // The row count is printed if the check fails.
    QVERIFY2(model()->rowCount() >= 5000 && model()->rowCount() < 5000 + 256, qPrintable(QString::number(model()->rowCount())));
    QVERIFY(model()->canFetchMore());
    QCOMPARE(idAt(0), 12000);
}

void TestLogbookWidget::filteredCountWithoutCountQuery()
{
    // StatementWatch is started after the panel loads, so it records only the statements run by
    // the filtered reloads.
    QVERIFY(generate(12000));
    makePanel();
    StatementWatch trace;
    QVERIFY(trace.isValid());
    // id > 11970 matches 30 contacts (11971 to 12000). That is fewer than one block, so the count
    // comes from the loaded rows and no COUNT(1) statement is run.
    model()->setFilter(QStringLiteral("id > 11970"));
    m_panel->updateTable();
    QCOMPARE(m_panel->findChild<QLabel *>(QStringLiteral("filteredQSOsLabel"))->text(), QStringLiteral("Count: 30"));
    QCOMPARE(model()->rowCount(), 30);
    QCOMPARE(trace.count(QStringLiteral("COUNT(1)")), 0);

    // id > 5 matches 11995 contacts, more than one block, so exactly one COUNT(1) runs with the
    // filter appended as its WHERE clause.
    model()->setFilter(QStringLiteral("id > 5"));
    m_panel->updateTable();
    QCOMPARE(m_panel->findChild<QLabel *>(QStringLiteral("filteredQSOsLabel"))->text(), QStringLiteral("Count: 11995"));
    QCOMPARE(trace.count(QStringLiteral("SELECT COUNT(1) FROM contacts WHERE id > 5")), 1);
}

void TestLogbookWidget::headerStateRoundTrips()
{
    makePanel();
    QHeaderView *header = table()->horizontalHeader();
    header->setSectionHidden(LM::COLUMN_MODE, true);
    header->setSectionHidden(LM::COLUMN_COUNTRY_INTL, false);
    header->moveSection(header->visualIndex(LM::COLUMN_CALLSIGN), 0);
    header->resizeSection(LM::COLUMN_NAME_INTL, 222);
    // Writes the header state into the log parameters. The second panel can only restore what was
    // stored here.
    m_panel->finalizeBeforeAppExit();
    QVERIFY(!LogParam::getLogbookMainTableState().isEmpty());
    m_panel.reset();

    makePanel();
    header = table()->horizontalHeader();
    QVERIFY(header->isSectionHidden(LM::COLUMN_MODE));
    QVERIFY(!header->isSectionHidden(LM::COLUMN_COUNTRY_INTL));
    QCOMPARE(header->logicalIndex(0), int(LM::COLUMN_CALLSIGN));
    QCOMPARE(header->sectionSize(LM::COLUMN_NAME_INTL), 222);
    QVERIFY(header->sectionsMovable());
}

void TestLogbookWidget::zeroWidthColumnShownWithDefaultWidth()
{
    makePanel();
    QHeaderView *header = table()->horizontalHeader();
    // The same steps are repeated for a plain column and for the combined mode/submode column.
    for (int column : {int(LM::COLUMN_GRIDSQUARE), int(LM::COLUMN_MODE_SUBMODE)}) {
        header->setSectionHidden(column, false);
        // The section is shrunk to width 0 and then hidden, so it is saved as hidden with zero
        // width.
        header->resizeSection(column, 0);
        header->setSectionHidden(column, true);

        // Opens the header menu from the panel's slot, with the same position argument a
        // right-click would pass.
        QMetaObject::invokeMethod(m_panel.get(), "showTableHeaderContextMenu", Q_ARG(QPoint, QPoint(5, 5)));
        auto *menu = m_panel->findChild<QMenu *>(QStringLiteral("tableHeaderMenu"));
        QVERIFY(menu);
        // The menu has one action per model column, in logical order, so action i controls column
        // i.
        QCOMPARE(menu->actions().size(), model()->columnCount());
        QCOMPARE(menu->actions().at(LM::COLUMN_MODE_SUBMODE)->text(), QStringLiteral("Mode/Submode"));
        QAction *action = menu->actions().at(column);
        QVERIFY(!action->isChecked());
        QVERIFY(menu->actions().at(LM::COLUMN_CALLSIGN)->isChecked());
        action->setChecked(true);
        QVERIFY(!header->isSectionHidden(column));
        // Showing a column saved at width 0 gives it the header's default width rather than 0.
        QCOMPARE(header->sectionSize(column), header->defaultSectionSize());
        menu->close();
        // Deleted on each pass so that the next findChild returns the menu built for that pass.
        delete menu;
    }
    // Saved at once.
    m_panel.reset();
    makePanel();
    QVERIFY(!table()->horizontalHeader()->isSectionHidden(LM::COLUMN_GRIDSQUARE));
}

void TestLogbookWidget::selectAllAndF2DoNothing()
{
    makePanel();
    table()->setFocus();
    table()->setCurrentIndex(model()->index(2, LM::COLUMN_CALLSIGN));
    // A current cell is set but no row is selected, so any selection after Ctrl+A would come from
    // the shortcut.
    selectRows({});
    QTest::keyClick(table(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(table()->selectionModel()->selectedRows().isEmpty());

    // F2 is the edit key that the view's EditKeyPressed trigger listens to. No editor opening here
    // shows that the panel handles the key itself.
    QTest::keyClick(table(), Qt::Key_F2);
    QVERIFY(!table()->indexWidget(model()->index(2, LM::COLUMN_CALLSIGN)));
    QVERIFY(table()->viewport()->findChildren<QLineEdit *>().isEmpty());
}

void TestLogbookWidget::multiRowEditCopiesBand()
{
    makePanel();
    // Rows 1, 2 and 3 hold ids 39, 38 and 37.
    selectRows({1, 2, 3});
    QSignalSpy committed(table(), &QTableQSOView::dataCommitted);
    QSignalSpy updated(m_panel.get(), &LogbookWidget::logbookUpdated);
    auto *combo = qobject_cast<QComboBox *>(startEdit(2, LM::COLUMN_BAND));
    QVERIFY(combo);
    // Editing with several rows selected asks one "Update" question before the editor opens.
    QCOMPARE(messageBoxes(*m_answerer, QStringLiteral("Update")), 1);
    combo->setCurrentIndex(combo->findText(QStringLiteral("40m")));
    commitEditor(combo, LM::COLUMN_BAND);
    // Three rows are written, but the view commits once and the panel reloads once.
    QCOMPARE(committed.count(), 1);
    QCOMPARE(updated.count(), 1);
    for (qlonglong id : {39, 38, 37})
        QCOMPARE(storedValue(id, QStringLiteral("band")).toString(), QStringLiteral("40m"));
    // The neighbouring rows 0 and 4 keep the generated 20m.
    for (qlonglong id : {40, 36})
        QCOMPARE(storedValue(id, QStringLiteral("band")).toString(), QStringLiteral("20m"));

    // Edited in a row outside the selection: the selected rows get it as well.
    selectRows({10, 11});
    combo = qobject_cast<QComboBox *>(startEdit(20, LM::COLUMN_BAND));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("15m")));
    commitEditor(combo, LM::COLUMN_BAND);
    for (qlonglong id : {30, 29, 20})
        QCOMPARE(storedValue(id, QStringLiteral("band")).toString(), QStringLiteral("15m"));
}

void TestLogbookWidget::multiRowEditKeepsCallsignAndTimes_data()
{
    // Columns that a multi-row edit must write to the edited row only.
    QTest::addColumn<int>("column");
    QTest::newRow("callsign") << int(LM::COLUMN_CALLSIGN);
    QTest::newRow("time on") << int(LM::COLUMN_START_TIME);
    QTest::newRow("time off") << int(LM::COLUMN_END_TIME);
}

void TestLogbookWidget::multiRowEditKeepsCallsignAndTimes()
{
    QFETCH(int, column);
    makePanel();
    // The model's field name for the column, which is also the SQL column that storedValue reads.
    const QString name = model()->record().fieldName(column);
    const QVariant before1 = storedValue(39, name);
    const QVariant before3 = storedValue(37, name);
    selectRows({1, 2, 3});
    QWidget *editor = startEdit(2, column);
    QVERIFY(editor);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(QStringLiteral("W1AW"));
    else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor))
        dateTime->setDateTime(dateTime->dateTime().addSecs(3600));
    else
        QFAIL("unexpected editor");
    commitEditor(editor, column);
    QVERIFY(storedValue(38, name) != QVariant(storedValue(39, name)));
    // Ids 39 and 37 were selected as well but keep their values. Only id 38, in the edited row 2,
    // changes.
    QCOMPARE(storedValue(39, name), before1);
    QCOMPARE(storedValue(37, name), before3);
}

void TestLogbookWidget::modeSubmodePastLoadedBlock()
{
    // 900 contacts, so row r holds id 900 - r.
    QVERIFY(generate(900));
    makePanel();
    QList<int> rows;
    for (int row = 250; row < 262; ++row)
        rows << row;
    // 17 rows: the block 250 to 261, then 300, 512, 700, 899 and 3, listed out of order.
    rows << 300 << 512 << 700 << 899 << 3;
    selectRows(rows);
    // Ids are taken before the edit, because the checks read the database by id.
    QList<qlonglong> ids;
    for (int row : rows)
        ids << idAt(row);
    // Row 262, id 638, lies just past the selected block and must keep SSB.
    const qlonglong untouched = idAt(262);

    // Row 700 is id 200. The combined column opens an editor with separate mode and submode boxes.
    auto *editor = qobject_cast<ModeSubmodeEditor *>(startEdit(700, LM::COLUMN_MODE_SUBMODE));
    QVERIFY(editor);
    editor->modeBox()->setCurrentIndex(editor->modeBox()->findText(QStringLiteral("MFSK")));
    editor->submodeBox()->setCurrentIndex(editor->submodeBox()->findText(QStringLiteral("FT4")));
    commitEditor(editor, LM::COLUMN_MODE_SUBMODE);

    for (qlonglong id : ids) {
        QCOMPARE(storedValue(id, QStringLiteral("mode")).toString(), QStringLiteral("MFSK"));
        QCOMPARE(storedValue(id, QStringLiteral("submode")).toString(), QStringLiteral("FT4"));
    }
    QCOMPARE(storedValue(untouched, QStringLiteral("mode")).toString(), QStringLiteral("SSB"));
    // No contact anywhere may be left with its mode cleared by the edit.
    QSqlQuery nulls(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE mode IS NULL"));
    QVERIFY(nulls.next());
    QCOMPARE(nulls.value(0).toInt(), 0);
}

void TestLogbookWidget::editValueAsksBeforeManyRows()
{
    makePanel();
    // One row: no question, the editor opens at once.
    selectRows({4});
    // With a single row selected the editor opens and no message box is shown.
    QVERIFY(startEdit(4, LM::COLUMN_BAND));
    QCOMPARE(messageBoxes(*m_answerer), 0);
    table()->closePersistentEditor(model()->index(4, LM::COLUMN_BAND));
    QTest::keyClick(table()->indexWidget(model()->index(4, LM::COLUMN_BAND)), Qt::Key_Escape);

    // Several rows and No: no editor, nothing changed.
    m_answerer->setMessageBoxButton(QMessageBox::No);
    selectRows({5, 6});
    // Two selected rows bring up the question. The No answer leaves no editor open.
    QVERIFY(!startEdit(5, LM::COLUMN_NAME_INTL));
    QCOMPARE(messageBoxes(*m_answerer, QStringLiteral("Update")), 1);
}

void TestLogbookWidget::deleteOrderAndScrollTarget()
{
    makePanel();
    // Rows 10, 7 and 3 hold ids 30, 33 and 37. contactDeleted must come from the bottom row
    // upward, whatever order the rows were selected in.
    const QList<qlonglong> expected{idAt(10), idAt(7), idAt(3)};
    QList<qlonglong> deleted;
    connect(m_panel.get(), &LogbookWidget::contactDeleted, this,
            [&deleted](const QSqlRecord &record) { deleted << record.value(QStringLiteral("id")).toLongLong(); });
    selectRows({10, 3, 7});
    m_panel->deleteContact();
    QCOMPARE(deleted, expected);
    // 40 - 3 = 37 contacts remain, after one "Delete" question.
    QCOMPARE(contactCount(), 37);
    QCOMPARE(messageBoxes(*m_answerer, QStringLiteral("Delete")), 1);
    const QModelIndexList selected = table()->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    // After the delete, exactly one row stays selected: row 9, which now holds what was row 12 (id
    // 28), and its cell is inside the viewport.
    QCOMPARE(selected.constFirst().row(), 9);
    QVERIFY(table()->viewport()->rect().intersects(table()->visualRect(model()->index(9, LM::COLUMN_CALLSIGN))));
}

void TestLogbookWidget::clublogQuestion_data()
{
    // rows: how many rows are deleted; yes: whether the second question is answered Yes;
    // questions: expected "Delete" boxes; deleted and clublog: expected signal counts.
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("clublog");

    // With immediate upload on, more than 5 rows asks a second question. Yes deletes all six but
    // sends none to Club Log; No deletes nothing.
    QTest::newRow("6 rows, Yes: not sent to Club Log") << 6 << true << 2 << 6 << 0;
    QTest::newRow("6 rows, No: nothing") << 6 << false << 2 << 0 << 0;
    // Up to 5 rows asks only the usual question, and each deleted contact is also announced for
    // Club Log.
    QTest::newRow("5 rows: no question, all sent") << 5 << true << 1 << 5 << 5;
    QTest::newRow("1 row: no question, sent") << 1 << true << 1 << 1 << 1;
}

void TestLogbookWidget::clublogQuestion()
{
    QFETCH(int, rows);
    QFETCH(bool, yes);
    QFETCH(int, questions);
    QFETCH(int, deleted);
    QFETCH(int, clublog);

    QVERIFY(LogParam::setClubLogUploadImmediately(true));
    makePanel();
    int deletedSignals = 0;
    int clublogSignals = 0;
    connect(m_panel.get(), &LogbookWidget::contactDeleted, this, [&deletedSignals] { ++deletedSignals; });
    connect(m_panel.get(), &LogbookWidget::clublogContactDeleted, this, [&clublogSignals] { ++clublogSignals; });
    QList<int> selection;
    // Every second row: 0, 2, 4 and so on.
    for (int row = 0; row < rows; ++row)
        selection << row * 2;
    selectRows(selection);
    if (!yes) {
        // The observer runs after each answer. The first box is answered Yes, and every box after
        // it gets No.
        m_answerer->setObserver([this](const DialogAnswerer::Answered &) {
            m_answerer->setMessageBoxButton(QMessageBox::No);
        });
    }
    m_panel->deleteContact();
    QCOMPARE(messageBoxes(*m_answerer, QStringLiteral("Delete")), questions);
    QCOMPARE(deletedSignals, deleted);
    QCOMPARE(clublogSignals, clublog);
    // The table started with 40 contacts.
    QCOMPARE(contactCount(), 40 - deleted);
}

void TestLogbookWidget::deletedEntitiesOnce()
{
    makePanel();
    QList<QSet<uint>> entities;
    connect(m_panel.get(), &LogbookWidget::deletedEntities, this,
            [&entities](const QSet<uint> &set) { entities << set; });
    selectRows({0, 1, 2, 3});
    m_panel->deleteContact();
    // Ids 40, 39, 38 and 37 are in DXCC 230, 503, 230 and 503, so the two entities arrive together
    // in a single signal.
    QCOMPARE(entities, (QList<QSet<uint>>{{230, 503}}));

    // Nothing selected: nothing asked, nothing deleted, nothing announced.
    m_answerer->clear();
    selectRows({});
    m_panel->deleteContact();
    QCOMPARE(messageBoxes(*m_answerer), 0);
    QCOMPARE(entities.size(), 1);
    // 40 - 4 from the first delete. The empty selection removed nothing.
    QCOMPARE(contactCount(), 36);
}

void TestLogbookWidget::contactSavedDuringDeleteSurvives()
{
    makePanel();
    selectRows({2, 3, 4});
    // Ids 38, 37 and 36.
    const QList<qlonglong> victims{idAt(2), idAt(3), idAt(4)};
    bool inserted = false;
    connect(m_panel.get(), &LogbookWidget::contactDeleted, this, [this, &inserted] {
        // The flag limits the insert and reload to the first contactDeleted signal.
        if (inserted)
            return;
        inserted = true;
        // A contact saved meanwhile: the main window asks for a reload at once.
        QVERIFY(exec(QStringLiteral("INSERT INTO contacts (id, start_time, callsign, band, mode)"
                                    " VALUES (1000, '2030-01-01T00:00:00.000Z', 'NEW1', '20m', 'CW')")));
        // Reloads the table while the delete is still running.
        m_panel->updateTable();
    });
    m_panel->deleteContact();
    // The three selected contacts are gone and the contact inserted during the delete is kept.
    QCOMPARE(contactCount(), 40 - 3 + 1);
    QCOMPARE(storedValue(1000, QStringLiteral("callsign")).toString(), QStringLiteral("NEW1"));
    for (qlonglong id : victims)
        QCOMPARE(storedValue(id, QStringLiteral("callsign")).toString(), QStringLiteral("missing"));
    // Its 2030 start time is the newest, so the reloaded table shows it at row 0.
    QCOMPARE(idAt(0), 1000);
}

void TestLogbookWidget::refusedDeleteReportedNotAnnounced()
{
    // The trigger makes SQLite refuse deleting id 38 with that message.
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER keep_contact BEFORE DELETE ON contacts WHEN old.id = 38 "
                                "BEGIN SELECT RAISE(ABORT, 'kept by the operator'); END")));
    makePanel();
    QList<qlonglong> announced;
    QList<QSet<uint>> entities;
    connect(m_panel.get(), &LogbookWidget::contactDeleted, this,
            [&announced](const QSqlRecord &record) { announced << record.value(QStringLiteral("id")).toLongLong(); });
    connect(m_panel.get(), &LogbookWidget::deletedEntities, this,
            [&entities](const QSet<uint> &set) { entities << set; });
    selectRows({1, 2, 4});   // ids 39, 38, 36
    m_panel->deleteContact();
    // Dropped before any check, because the database is shared by all later tests.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER keep_contact")));

    // All of them or none: the contacts deleted before the refused one come back.
    QVERIFY(announced.isEmpty());
    QVERIFY(entities.isEmpty());
    for (qlonglong id : {39, 38, 36})
        QCOMPARE(storedValue(id, QStringLiteral("callsign")).toString(), QStringLiteral("OK%1A").arg(id));
    QCOMPARE(contactCount(), 40);
    // Id 36 is back at row 4, so the reloaded table has the same order as before the attempt.
    QCOMPARE(rowOf(36), 4);
    QCOMPARE(messageBoxes(*m_answerer, QStringLiteral("Tuvo Error")), 1);
    QString told;
    for (const auto &answered : m_answerer->answered()) {
        if (answered.title == QLatin1String("Tuvo Error"))
            told = answered.text;
    }
    // The error text names the refused contact's callsign, repeats the database's message and says
    // that nothing was deleted. It is printed if the check fails.
    QVERIFY2(told.contains(QLatin1String("OK38A")) && told.contains(QLatin1String("kept by the operator"))
                 && told.contains(QLatin1String("Nothing was deleted")),
             qPrintable(told));
}

void TestLogbookWidget::markQslReceived()
{
    makePanel();
    int updates = 0;
    connect(m_panel.get(), &LogbookWidget::contactUpdated, this, [&updates] { ++updates; });
    QSignalSpy reloads(m_panel.get(), &LogbookWidget::logbookUpdated);
    // Rows 0, 5 and 9 hold ids 40, 35 and 31.
    selectRows({0, 5, 9});
    QMetaObject::invokeMethod(m_panel.get(), "markQslReceived");
    // One contactUpdated per contact, but the panel reloads only once.
    QCOMPARE(updates, 3);
    QCOMPARE(reloads.count(), 1);
    // The received date is stored as today's date in yyyy-MM-dd form.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (qlonglong id : {40, 35, 31}) {
        QCOMPARE(storedValue(id, QStringLiteral("qsl_rcvd")).toString(), QStringLiteral("Y"));
        QCOMPARE(storedValue(id, QStringLiteral("qsl_rdate")).toString(), today);
    }
    // Id 34 (row 6) was not selected and keeps its generated N.
    QCOMPARE(storedValue(34, QStringLiteral("qsl_rcvd")).toString(), QStringLiteral("N"));

    const QVariant untouched = storedValue(37, QStringLiteral("qsl_sent"));
    selectRows({1, 2});
    // Rows 1 and 2, ids 39 and 38, get qsl_sent R. Id 37 keeps what it had, and updates goes from
    // 3 to 5.
    QMetaObject::invokeMethod(m_panel.get(), "markQslRequested");
    QCOMPARE(storedValue(39, QStringLiteral("qsl_sent")).toString(), QStringLiteral("R"));
    QCOMPARE(storedValue(38, QStringLiteral("qsl_sent")).toString(), QStringLiteral("R"));
    QCOMPARE(storedValue(37, QStringLiteral("qsl_sent")), untouched);
    QCOMPARE(updates, 5);
}

void TestLogbookWidget::markWithoutSelectionDoesNothing()
{
    makePanel();
    int updates = 0;
    connect(m_panel.get(), &LogbookWidget::contactUpdated, this, [&updates] { ++updates; });
    QSignalSpy reloads(m_panel.get(), &LogbookWidget::logbookUpdated);
    selectRows({});
    // With nothing selected, neither action updates a contact or reloads.
    QMetaObject::invokeMethod(m_panel.get(), "markQslReceived");
    QMetaObject::invokeMethod(m_panel.get(), "markQslRequested");
    QCOMPARE(updates, 0);
    QCOMPARE(reloads.count(), 0);
}

void TestLogbookWidget::doubleClickRouting_data()
{
    // The dialog column names the one dialog expected; empty means a file URL opens instead.
    QTest::addColumn<qlonglong>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("dialog");

    // qsl_rcvd is "Y" for ids divisible by 3, eqsl_qsl_rcvd for ids divisible by 5.
    QTest::newRow("paper card received") << qlonglong(39) << int(LM::COLUMN_QSL_RCVD) << "PaperQSLDialog";
    QTest::newRow("paper card not received") << qlonglong(38) << int(LM::COLUMN_QSL_RCVD) << "QSODetailDialog";
    QTest::newRow("eQSL not received") << qlonglong(39) << int(LM::COLUMN_EQSL_QSL_RCVD) << "QSODetailDialog";
    QTest::newRow("callsign") << qlonglong(35) << int(LM::COLUMN_CALLSIGN) << "QSODetailDialog";
    // Id 35 has eqsl_qsl_rcvd Y (35 % 5 = 0), so double-clicking it opens the stored card image
    // instead of a dialog.
    QTest::newRow("eQSL received: the card image") << qlonglong(35) << int(LM::COLUMN_EQSL_QSL_RCVD) << "";
}

void TestLogbookWidget::doubleClickRouting()
{
    QFETCH(qlonglong, id);
    QFETCH(int, column);
    QFETCH(QString, dialog);

    UrlCatcher catcher;
    // File URLs go to the catcher instead of the desktop, and the scope guard removes the handler
    // however the test ends.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    // The contact's card is in the log's card store: it opens without the network.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM contacts WHERE id = %1").arg(id)) && query.next());
    const QSqlRecord contact = query.record();
    QSLObject stored;
    stored.contactId = quint64(id);
    stored.source = QSLObject::EQSL;
    // The card is named the way the eQSL downloader names it for this contact, so the panel can
    // find it in storage.
    stored.name = EQSLQSLDownloader::QSLImageFilename(contact);
    stored.data = QByteArray("\xff\xd8\xff\xe0" "card", 8);
    QVERIFY(QSLStorage().add(stored));
    // The expected local path of the card, under the log's temporary directory.
    const QString card = tempDir().path() + QDir::separator() + stored.name;

    makePanel();
    const int row = rowOf(id);
    table()->setColumnHidden(column, false);
    const QModelIndex index = model()->index(row, column);
    table()->scrollTo(index);
    const QVariant before = storedValue(id, model()->record().fieldName(column));
    const QPoint centre = table()->visualRect(index).center();
    // A single click first selects the cell, as a real user's double-click would after the first
    // press.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, centre);
    // Waits until either a dialog was answered or a URL was opened, because both can happen only
    // after the event loop runs.
    QTRY_VERIFY(!dialogs(*m_answerer).isEmpty() || !catcher.urls.isEmpty());

    QCOMPARE(dialogs(*m_answerer), dialog.isEmpty() ? QStringList() : QStringList{dialog});
    if (dialog.isEmpty())
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(card)}));
    // Never an editor.
    QVERIFY(!table()->indexWidget(index));
    QVERIFY(table()->viewport()->findChildren<QComboBox *>().isEmpty());
    // The double-click must leave the stored value of the clicked column as it was.
    QCOMPARE(storedValue(id, model()->record().fieldName(column)), before);
    if (dialog == QLatin1String("QSODetailDialog")) {
        // Back at the contact, selected.
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(idAt(table()->selectionModel()->selectedRows().constFirst().row()), id);
    }
}

void TestLogbookWidget::eqslImageErrorReported()
{
    // No stored card: the local stand-in of eQSL answers with its error line.
    HttpFixtureServer server;
    // The server must be listening before its URL is used below.
    QVERIFY(server.listen());
    // eQSL's words are shown as they are, markup and all.
    server.setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"), [](const HttpFixtureServer::Request &) {
        return HttpFixtureServer::Reply{200, "<html>Error: no card <b>stored</b>\n</html>"};
    });
    // Points eQSL requests at the local server.
    EQSLBase::setRootURL(server.url(QString()));
    makePanel();
    table()->setColumnHidden(LM::COLUMN_EQSL_QSL_RCVD, false);
    // Id 35 has eqsl_qsl_rcvd Y, but no card is stored for it, so the double-click makes the panel
    // download the image.
    const QModelIndex index = model()->index(rowOf(35), LM::COLUMN_EQSL_QSL_RCVD);
    table()->scrollTo(index);
    QMetaObject::invokeMethod(m_panel.get(), "doubleClickColumn", Q_ARG(QModelIndex, index));
    // Waits for a first answer before polling for the titled box.
    QVERIFY(m_answerer->waitForAnswered(1));
    QTRY_COMPARE(messageBoxes(*m_answerer, QStringLiteral("Tuvo Error")), 1);
    bool found = false;
    for (const auto &answered : m_answerer->answered()) {
        // The "Error:" prefix, the html wrapper and the newline are gone from the shown text, but
        // the inner <b> markup is kept.
        if (answered.text == QLatin1String("eQSL Download Image failed: no card <b>stored</b>")) {
            found = true;
            // Plain text format shows the markup as characters instead of rendering it.
            QCOMPARE(answered.textFormat, Qt::PlainText);
        }
    }
    QVERIFY(found);
}

void TestLogbookWidget::exportSpotAndWebLookup()
{
    // A callsign with a slash, to check how the lookup URL encodes it.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET callsign = 'DL/W1ABC' WHERE id = 37")));
    makePanel();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");

    // Nothing selected: nothing happens.
    selectRows({});
    QList<qlonglong> spotted;
    connect(m_panel.get(), &LogbookWidget::sendDXSpotContactReq, this,
            [&spotted](const QSqlRecord &record) { spotted << record.value(QStringLiteral("id")).toLongLong(); });
    QMetaObject::invokeMethod(m_panel.get(), "exportContact");
    QMetaObject::invokeMethod(m_panel.get(), "sendDXCSpot");
    QMetaObject::invokeMethod(m_panel.get(), "lookupSelectedCallsign");
    QVERIFY(dialogs(*m_answerer).isEmpty());
    QVERIFY(spotted.isEmpty());
    QVERIFY(catcher.urls.isEmpty());

    // The first row of the selection list, not the topmost.
    selectRows({3, 1});
    QMetaObject::invokeMethod(m_panel.get(), "sendDXCSpot");
    QCOMPARE(spotted, (QList<qlonglong>{37}));
    QMetaObject::invokeMethod(m_panel.get(), "lookupSelectedCallsign");
    QCOMPARE(catcher.urls.size(), 1);
    // The slash is encoded as %2F in the path of the default lookup address.
    QCOMPARE(catcher.urls.constFirst().toString(QUrl::FullyEncoded), QStringLiteral("https://www.qrz.com/lookup/DL%2FW1ABC"));

    // A custom address with <DXCALL> twice: both places get the callsign.
    QVERIFY(LogParam::setCallbookWebLookupURL(QStringLiteral("https://example.org/find?call=<DXCALL>&again=<DXCALL>")));
    selectRows({2});
    QMetaObject::invokeMethod(m_panel.get(), "lookupSelectedCallsign");
    QCOMPARE(catcher.urls.last().toString(QUrl::FullyEncoded),
             QStringLiteral("https://example.org/find?call=OK38A&again=OK38A"));
    // Restores the default lookup address for later tests.
    QVERIFY(LogParam::setCallbookWebLookupURL(QString()));

    selectRows({3, 1});
    QMetaObject::invokeMethod(m_panel.get(), "exportContact");
    // Exporting opens only the export dialog.
    QCOMPARE(dialogs(*m_answerer), QStringList{QStringLiteral("ExportDialog")});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestLogbookWidget::screenshotShowsHeaderAndRows()
{
    makePanel();
    // The directory comes from the build's TUVO_SCREENSHOT_DIR macro and is created if missing.
    const QString dir = QStringLiteral(TUVO_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("logbookwidget.png"));
    // The whole panel as drawn on screen. It is saved before any check, so the file exists if a
    // check fails.
    const QImage image = m_panel->grab().toImage();
    QVERIFY(image.save(path));

    QHeaderView *header = table()->horizontalHeader();
    QVERIFY(header->isVisible() && header->height() > 10);
    // The first rows are drawn: the area below the header holds text, not one flat colour.
    const QRect rows(table()->viewport()->mapTo(m_panel.get(), QPoint(0, 0)),
                     QSize(table()->viewport()->width(), 5 * 25));
    QSet<QRgb> colours;
    for (int y = rows.top(); y < rows.bottom(); y += 1)
        for (int x = rows.left(); x < rows.right(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 10, qPrintable(path));
    // The header shows its titles.
    QSet<QRgb> headerColours;
    const QRect headerRect(header->mapTo(m_panel.get(), QPoint(0, 0)), header->size());
    for (int y = headerRect.top(); y < headerRect.bottom(); ++y)
        for (int x = headerRect.left(); x < headerRect.right(); x += 3)
            headerColours.insert(image.pixel(x, y));
    // More than 5 colours in the header means its titles were drawn.
    QVERIFY2(headerColours.size() > 5, qPrintable(path));
    // The screenshot stays on disk only when a check in this test failed.
    if (!QTest::currentTestFailed())
        QFile::remove(path);
}

// Creates the application and runs every test slot of TestLogbookWidget. The moc include is needed
// because Q_OBJECT classes are declared in this file.
QTEST_MAIN(TestLogbookWidget)
#include "tst_logbookwidget.moc"
