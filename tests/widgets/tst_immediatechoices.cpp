// Choices the windows store the moment they are made, while the log refuses writes, on a real
// log file: the sqlite3 shell holding the write lock, or the file read-only. The DX and WSJT-X
// filter dialogs and the QSO filter editor stay open with the choice; a QSO filter or a chat
// highlight rule removed from its list stays listed; a contact's cell edited in the logbook table
// shows the stored value again, and so do the contacts a value was copied to; deleted contacts
// stay. Nothing is stored and a box says why, while the cause still holds.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QGroupBox>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "common/blockedlog.h"
#include "common/blockedlogfixture.h"
#include "common/dialoganswerer.h"
#include "common/filesizelimit.h"
#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "core/logparam.h"
#include "data/qsofilter.h"
#include "data/qsofiltermanager.h"
#include "models/logbookmodel.h"
#include "service/vhcchat/chathighlightrule.h"
#include "ui/component/qtableqsoview.h"
#include "ui/dxfilterdialog.h"
#include "ui/logbookwidget.h"
#include "ui/qsofilterdetail.h"
#include "ui/qsofilterdialog.h"
#include "ui/vhchighlightersettingdialog.h"
#include "ui/wsjtxfilterdialog.h"

namespace {

QStringList tableColumn(const QString &sql)
{
    QStringList values;
    QSqlQuery query(sql);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

void clickOk(QDialog *dialog)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

// Selects the row of a view whose text in column is text, then clicks the button.
bool removeShown(QAbstractItemView *view, int column, const QString &text, QPushButton *button)
{
    QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, column).data().toString() == text) {
            view->setCurrentIndex(model->index(r, column));
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

QStringList shownColumn(QAbstractItemView *view, int column)
{
    QStringList values;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        values << view->model()->index(r, column).data().toString();
    return values;
}

} // namespace

class TestImmediateChoices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedChoice_data();
    void refusedChoice();
    void refusedContactEdit_data();
    void refusedContactEdit();
    void refusedCopies_data();
    void refusedCopies();
    void refusedDelete_data();
    void refusedDelete();

private:
    QList<DialogAnswerer::Answered> boxes(const QString &title = QString()) const;
    // The logbook panel on three contacts (YU4X, HA5Y, SP5Z, comments A-yu, B-ha, C-sp), all
    // three selected.
    std::unique_ptr<LogbookWidget> panelWithThreeSelected();

    BlockedLogFixture m_fixture;
};

void TestImmediateChoices::initTestCase()
{
    QVERIFY2(m_fixture.setUp(), qPrintable(m_fixture.errorString()));

    QSOFilter filter;
    filter.filterName = QStringLiteral("Contest 2026");
    filter.matchingType = 0;
    filter.rules.append({0, 0, QStringLiteral("x")});
    QVERIFY(QSOFilterManager::instance()->save(filter).stored);
    chatHighlightRule rule;
    rule.ruleName = QStringLiteral("Grid JN");
    rule.enabled = true;
    QVERIFY(rule.save());
}

void TestImmediateChoices::cleanupTestCase()
{
    m_fixture.tearDown();
}

QList<DialogAnswerer::Answered> TestImmediateChoices::boxes(const QString &title) const
{
    QList<DialogAnswerer::Answered> found;
    for (const DialogAnswerer::Answered &answer : m_fixture.answerer().messageBoxes()) {
        if (title.isEmpty() || answer.title == title)
            found << answer;
    }
    return found;
}

void TestImmediateChoices::refusedChoice_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("cause");

    for (const char *window :
         {"DX filter", "WSJT-X filter", "QSO filter edit", "QSO filter removal", "chat rule removal"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, other program").arg(QLatin1String(window))))
            << QString::fromLatin1(window) << int(BlockedLog::Cause::OtherProgram);
        QTest::newRow(qPrintable(QStringLiteral("%1, read-only log").arg(QLatin1String(window))))
            << QString::fromLatin1(window) << int(BlockedLog::Cause::ReadOnly);
    }
}

void TestImmediateChoices::refusedChoice()
{
    QFETCH(QString, window);
    QFETCH(int, cause);

    const auto blockCause = BlockedLog::Cause(cause);
    // What the log holds of the window's values, read anew.
    std::function<QStringList()> stored;
    // What the window shows of them.
    std::function<QStringList()> shown;
    std::function<void()> change;
    QString named;
    std::unique_ptr<QDialog> dialog;

    BlockedLog blocked(m_fixture.db());
    // Made before the window: a read-only log is opened anew.
    QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    if (window == QLatin1String("DX filter")) {
        stored = [] {
            LogParam::clearCache();
            return QStringList{QString::number(LogParam::getDXCFilterDedup())};
        };
        dialog = std::make_unique<DxFilterDialog>();
        auto *dedup = dialog->findChild<QGroupBox *>(QStringLiteral("deduplicationGroupBox"));
        shown = [dedup] { return QStringList{QString::number(dedup->isChecked())}; };
        change = [&dialog, dedup] {
            dedup->setChecked(!dedup->isChecked());
            clickOk(dialog.get());
        };
        named = QStringLiteral("DX filter");
    } else if (window == QLatin1String("WSJT-X filter")) {
        stored = [] {
            LogParam::clearCache();
            return QStringList{QString::number(LogParam::getWsjtxFilterDistance())};
        };
        dialog = std::make_unique<WsjtxFilterDialog>();
        auto *distance = dialog->findChild<QSpinBox *>(QStringLiteral("distanceSpinBox"));
        shown = [distance] { return QStringList{QString::number(distance->value())}; };
        change = [&dialog, distance] {
            distance->setValue(distance->value() + 100);
            clickOk(dialog.get());
        };
        named = QStringLiteral("WSJT-X filter");
    } else if (window == QLatin1String("QSO filter edit")) {
        stored = [] {
            return tableColumn(QStringLiteral("SELECT matching_type FROM qso_filters ORDER BY filter_name"))
                   + tableColumn(QStringLiteral("SELECT value FROM qso_filter_rules ORDER BY filter_name, value"));
        };
        dialog = std::make_unique<QSOFilterDetail>(QStringLiteral("Contest 2026"));
        auto *matching = dialog->findChild<QComboBox *>(QStringLiteral("matchingCombo"));
        auto *value = dialog->findChild<QLineEdit *>(QStringLiteral("valueLineEdit0"));
        QVERIFY(matching && value);
        shown = [matching, value] { return QStringList{QString::number(matching->currentIndex()), value->text()}; };
        change = [&dialog, matching, value] {
            matching->setCurrentIndex(1 - matching->currentIndex());
            value->setText(QStringLiteral("y"));
            clickOk(dialog.get());
        };
        named = QStringLiteral("Contest 2026");
    } else if (window == QLatin1String("QSO filter removal")) {
        stored = [] { return tableColumn(QStringLiteral("SELECT filter_name FROM qso_filters ORDER BY filter_name")); };
        dialog = std::make_unique<QSOFilterDialog>();
        auto *view = dialog->findChild<QListView *>(QStringLiteral("filtersListView"));
        const int column = view->modelColumn();
        shown = [view, column] { return shownColumn(view, column); };
        change = [&dialog, view, column] {
            QVERIFY(removeShown(view, column, QStringLiteral("Contest 2026"),
                                dialog->findChild<QPushButton *>(QStringLiteral("removeFilterButton"))));
        };
        named = QStringLiteral("Contest 2026");
    } else {
        stored = [] {
            return tableColumn(QStringLiteral("SELECT rule_name FROM chat_highlight_rules ORDER BY rule_name"));
        };
        dialog = std::make_unique<VHCHighlighterSettingDialog>();
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("rulesView"));
        QSqlQuery columns(QStringLiteral("SELECT * FROM chat_highlight_rules LIMIT 0"));
        const int column = columns.record().indexOf(QStringLiteral("rule_name"));
        shown = [view, column] { return shownColumn(view, column); };
        change = [&dialog, view, column] {
            QVERIFY(removeShown(view, column, QStringLiteral("Grid JN"),
                                dialog->findChild<QPushButton *>(QStringLiteral("removeRuleButton"))));
        };
        named = QStringLiteral("Grid JN");
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList before = stored();
    QCOMPARE(shown(), before);

    m_fixture.answerer().clear();
    change();
    QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 10000);
    QVERIFY(blocked.isBlocked());
    QVERIFY2(boxes().first().text.contains(named) && boxes().first().text.contains(BlockedLog::reason(blockCause)),
             qPrintable(boxes().first().text));
    QCOMPARE(stored(), before);
    // A filter dialog stays open with the choice for another OK; a list shows what is stored.
    QVERIFY(dialog->isVisible());
    if (window.endsWith(QLatin1String("removal")))
        QCOMPARE(shown(), before);
    else
        QVERIFY(shown() != before);
    dialog.reset();
    QVERIFY(blocked.release());
    QCOMPARE(stored(), before);
}

void TestImmediateChoices::refusedContactEdit_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("mark");   // Mark QSL received on the selected contacts, else a cell edit
    QTest::newRow("cell, other program") << int(BlockedLog::Cause::OtherProgram) << false;
    QTest::newRow("cell, other connection") << int(BlockedLog::Cause::OtherConnection) << false;
    QTest::newRow("cell, read-only log") << int(BlockedLog::Cause::ReadOnly) << false;
    QTest::newRow("QSL mark, other program") << int(BlockedLog::Cause::OtherProgram) << true;
    QTest::newRow("QSL mark, read-only log") << int(BlockedLog::Cause::ReadOnly) << true;
}

// A cell of the logbook table edited, or the selected contacts marked, while the log refuses
// writes: refused at once, the table shows what is stored and a box names the contacts and the
// cause. The same change is stored once the cause is gone.
void TestImmediateChoices::refusedContactEdit()
{
    QFETCH(int, cause);
    QFETCH(bool, mark);
    const auto blockCause = BlockedLog::Cause(cause);
    QSqlQuery setUp;
    QVERIFY(setUp.exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(setUp.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq, name) "
                                      "VALUES ('OK1EDT', '2024-05-01T10:00:00.000Z', '2024-05-01T10:05:00.000Z', "
                                      "'20m', 'CW', 14.025, 'Jan')")));
    const QString field = mark ? QStringLiteral("qsl_rcvd") : QStringLiteral("name");
    const auto storedName = [&field] {
        QSqlQuery query(QStringLiteral("SELECT %1 FROM contacts WHERE callsign = 'OK1EDT'").arg(field));
        return query.next() ? query.value(0).toString() : QStringLiteral("(none)");
    };
    const QString before = storedName();
    const QString after = mark ? QStringLiteral("Y") : QStringLiteral("Petr");

    BlockedLog blocked(m_fixture.db());
    // Made before the panel: a read-only log is opened anew.
    QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));
    auto panel = std::make_unique<LogbookWidget>();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    const auto modelOf = [](LogbookWidget *widget) {
        return qobject_cast<LogbookModel *>(widget->findChild<QTableQSOView *>(QStringLiteral("contactTable"))->model());
    };
    LogbookModel *model = modelOf(panel.get());
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 1);
    const int column = mark ? int(LogbookModel::COLUMN_QSL_RCVD) : int(LogbookModel::COLUMN_NAME);
    const auto change = [&panel, &model, mark] {
        if (!mark)
            return model->setData(model->index(0, LogbookModel::COLUMN_NAME), QStringLiteral("Petr"), Qt::EditRole);
        auto *table = panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"));
        table->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return QMetaObject::invokeMethod(panel.get(), "markQslReceived");
    };

    m_fixture.answerer().clear();
    const bool taken = change();
    QVERIFY(mark ? taken : !taken);
    QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 10000);
    QVERIFY(blocked.isBlocked());
    const QString named = mark ? QStringLiteral("1 selected contact") : QStringLiteral("OK1EDT");
    QVERIFY2(boxes().first().text.contains(named) && boxes().first().text.contains(BlockedLog::reason(blockCause)),
             qPrintable(boxes().first().text));
    QCOMPARE(model->data(model->index(0, column), Qt::EditRole).toString(), before);
    QCOMPARE(storedName(), before);

    QVERIFY(blocked.release());
    // A read-only log is opened anew on release: a new panel works on it.
    panel = std::make_unique<LogbookWidget>();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    model = modelOf(panel.get());
    QVERIFY(change());
    QCOMPARE(storedName(), after);
    QCOMPARE(modelOf(panel.get())->data(modelOf(panel.get())->index(0, column), Qt::EditRole).toString(), after);
    QCOMPARE(boxes().size(), 1);
}

std::unique_ptr<LogbookWidget> TestImmediateChoices::panelWithThreeSelected()
{
    auto panel = std::make_unique<LogbookWidget>();
    panel->resize(1000, 400);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel.get()))
        return nullptr;
    auto *table = panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"));
    QAbstractItemModel *model = table->model();
    table->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(2, 0)),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return panel;
}

namespace {

// Three contacts, newest first in the table: SP5Z, HA5Y, YU4X.
bool insertThreeContacts()
{
    QSqlQuery setUp;
    return setUp.exec(QStringLiteral("DELETE FROM contacts"))
           && setUp.exec(QStringLiteral(
               "INSERT INTO contacts (callsign, start_time, end_time, band, mode, comment_intl, comment, rst_sent, "
               "gridsquare, dxcc) VALUES "
               "('YU4X', '2024-05-01T10:00:00.000Z', '2024-05-01T10:01:00.000Z', '20m', 'CW', 'A-yu', 'A-yu', "
               "'599', 'KN04', 296), "
               "('HA5Y', '2024-05-01T10:02:00.000Z', '2024-05-01T10:03:00.000Z', '20m', 'CW', 'B-ha', 'B-ha', "
               "'579', 'JN97', 239), "
               "('SP5Z', '2024-05-01T10:04:00.000Z', '2024-05-01T10:05:00.000Z', '20m', 'CW', 'C-sp', 'C-sp', "
               "'559', 'KO02', 269)"));
}

} // namespace

void TestImmediateChoices::refusedCopies_data()
{
    QTest::addColumn<QString>("cause");   // "rule": nothing blocks the log, the edit breaks a rule of its contact
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");

    const int comment = LogbookModel::COLUMN_COMMENT_INTL;
    QTest::newRow("locator refused by its rule") << "rule" << int(LogbookModel::COLUMN_GRIDSQUARE) << "XX99";
    QTest::newRow("comment, other program") << "other program" << comment << "ZZ";
    QTest::newRow("RST sent, other program") << "other program" << int(LogbookModel::COLUMN_RST_SENT) << "511";
    QTest::newRow("comment, other connection") << "other connection" << comment << "ZZ";
    QTest::newRow("comment, read-only log") << "read-only" << comment << "ZZ";
    QTest::newRow("comment, commit on a full disk") << "full disk" << comment << "ZZ";
}

// Edit Value on three selected contacts: the edited value and its copies are one change. When
// the edit itself is refused nothing is copied; when the log refuses the change (held by
// another, read-only, a commit that fails) every contact keeps its own value, on screen too, and
// one box says why. Once the cause is gone the same edit reaches all three.
void TestImmediateChoices::refusedCopies()
{
    QFETCH(QString, cause);
    QFETCH(int, column);
    QFETCH(QString, typed);

    QVERIFY(insertThreeContacts());
    const QString field = QSqlQuery(QStringLiteral("SELECT * FROM contacts LIMIT 0")).record().fieldName(column);
    const auto stored = [&field] {
        return tableColumn(QStringLiteral("SELECT %1 FROM contacts ORDER BY start_time DESC").arg(field));
    };
    const QStringList before = stored();
    QCOMPARE(before.size(), 3);

    const QMap<QString, BlockedLog::Cause> blockCauses{{QStringLiteral("other program"), BlockedLog::Cause::OtherProgram},
                                                       {QStringLiteral("other connection"), BlockedLog::Cause::OtherConnection},
                                                       {QStringLiteral("read-only"), BlockedLog::Cause::ReadOnly}};
    BlockedLog blocked(m_fixture.db());
    // Made before the panel: a read-only log is opened anew.
    if (blockCauses.contains(cause))
        QVERIFY2(blocked.block(blockCauses.value(cause)), qPrintable(blocked.errorString()));
    m_fixture.answerer().setMessageBoxButton(QMessageBox::Yes);
    const auto answerAsBefore = qScopeGuard([this] { m_fixture.answerer().setMessageBoxButton(QMessageBox::NoButton); });

    // Right-click > Edit Value on YU4X's cell, Yes to the question about several rows, the value
    // typed, Return.
    const auto editValue = [this, column, &typed](LogbookWidget *panel, const std::function<void()> &beforeReturn) {
        auto *table = panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"));
        const QModelIndex cell = table->model()->index(2, column);
        table->setColumnHidden(column, false);
        table->scrollTo(cell);
        table->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        QVERIFY(QMetaObject::invokeMethod(panel, "editContact"));
        auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(typed);
        beforeReturn();
        QTest::keyClick(editor, Qt::Key_Return);
    };

    std::unique_ptr<LogbookWidget> panel = panelWithThreeSelected();
    QVERIFY(panel);
    LogbookModel *model = qobject_cast<LogbookModel *>(
        panel->findChild<QTableQSOView *>(QStringLiteral("contactTable"))->model());
    QCOMPARE(model->index(2, LogbookModel::COLUMN_CALLSIGN).data().toString(), QStringLiteral("YU4X"));
    m_fixture.answerer().clear();
    std::optional<FileSizeLimit> fullDisk;
    editValue(panel.get(), [&cause, &fullDisk] {
        if (cause != QLatin1String("full disk"))
            return;
        // Nothing of the journal is left to reuse: the commit must grow a file.
        QSqlQuery checkpoint;
        QVERIFY(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        checkpoint.finish();
        fullDisk.emplace(1);
        QVERIFY(fullDisk->isValid());
    });
    if (QTest::currentTestFailed())
        return;
    // The editor commits in an event of its own after Return; the boxes the commit asks for come
    // in events after that.
    QVERIFY(runPostedEvents());
    fullDisk.reset();
    QVERIFY(runPostedEvents());

    QCOMPARE(stored(), before);
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << model->index(row, column).data(Qt::EditRole).toString();
    QCOMPARE(shown, before);
    if (cause == QLatin1String("rule")) {
        QCOMPARE(boxes(QStringLiteral("Tuvo Warning")).size(), 0);
        return;
    }
    QCOMPARE(boxes(QStringLiteral("Tuvo Warning")).size(), 1);
    const QString told = boxes(QStringLiteral("Tuvo Warning")).constFirst().text;
    QVERIFY2(told.contains(QLatin1String("the value of 3 contact(s)")), qPrintable(told));
    if (blockCauses.contains(cause)) {
        QVERIFY(blocked.isBlocked());
        QVERIFY2(told.contains(BlockedLog::reason(blockCauses.value(cause))), qPrintable(told));
        QVERIFY(blocked.release());
    }

    // A read-only log is opened anew on release: a new panel works on it.
    panel = panelWithThreeSelected();
    QVERIFY(panel);
    m_fixture.answerer().clear();
    editValue(panel.get(), [] {});
    QVERIFY(runPostedEvents() && runPostedEvents());
    QCOMPARE(stored(), QStringList(3, typed));
    QCOMPARE(boxes(QStringLiteral("Tuvo Warning")).size(), 0);
}

void TestImmediateChoices::refusedDelete_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("other program") << int(BlockedLog::Cause::OtherProgram);
    QTest::newRow("other connection") << int(BlockedLog::Cause::OtherConnection);
    QTest::newRow("read-only log") << int(BlockedLog::Cause::ReadOnly);
}

// Three selected contacts deleted while the log refuses writes: refused at once, while the cause
// still holds; nothing is deleted or announced and one box says why. Once the cause is gone the
// same delete takes all three and announces them once each.
void TestImmediateChoices::refusedDelete()
{
    QFETCH(int, cause);
    const auto blockCause = BlockedLog::Cause(cause);
    QVERIFY(insertThreeContacts());
    const auto callsigns = [] { return tableColumn(QStringLiteral("SELECT callsign FROM contacts ORDER BY callsign")); };
    const QStringList before = callsigns();

    BlockedLog blocked(m_fixture.db());
    QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));
    m_fixture.answerer().setMessageBoxButton(QMessageBox::Yes);
    const auto answerAsBefore = qScopeGuard([this] { m_fixture.answerer().setMessageBoxButton(QMessageBox::NoButton); });
    std::unique_ptr<LogbookWidget> panel = panelWithThreeSelected();
    QVERIFY(panel);
    QStringList announced;
    QList<QSet<uint>> entities;
    const auto listen = [&announced, &entities](LogbookWidget *widget) {
        connect(widget, &LogbookWidget::contactDeleted, widget, [&announced](const QSqlRecord &record) {
            announced << record.value(QStringLiteral("callsign")).toString();
        });
        connect(widget, &LogbookWidget::deletedEntities, widget,
                [&entities](const QSet<uint> &deleted) { entities << deleted; });
    };
    listen(panel.get());

    m_fixture.answerer().clear();
    QVERIFY(QMetaObject::invokeMethod(panel.get(), "deleteContact"));
    QVERIFY(runPostedEvents());
    QCOMPARE(boxes(QStringLiteral("Delete")).size(), 1);
    QCOMPARE(boxes(QStringLiteral("Tuvo Error")).size(), 1);
    QVERIFY(blocked.isBlocked());
    const QString told = boxes(QStringLiteral("Tuvo Error")).constFirst().text;
    QVERIFY2(told.startsWith(QStringLiteral("3 contact(s) could not be deleted: %1.").arg(BlockedLog::reason(blockCause))),
             qPrintable(told));
    QCOMPARE(callsigns(), before);
    QVERIFY(announced.isEmpty());
    QVERIFY(entities.isEmpty());

    QVERIFY(blocked.release());
    // A read-only log is opened anew on release: a new panel works on it.
    panel = panelWithThreeSelected();
    QVERIFY(panel);
    listen(panel.get());
    m_fixture.answerer().clear();
    QVERIFY(QMetaObject::invokeMethod(panel.get(), "deleteContact"));
    QVERIFY(runPostedEvents());
    QCOMPARE(boxes(QStringLiteral("Tuvo Error")).size(), 0);
    QCOMPARE(callsigns(), QStringList());
    announced.sort();
    QCOMPARE(announced, before);
    QCOMPARE(entities, (QList<QSet<uint>>{{296, 239, 269}}));
}

QTEST_MAIN(TestImmediateChoices)
#include "tst_immediatechoices.moc"
