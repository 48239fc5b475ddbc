// Choices the windows store the moment they are made, while the log refuses writes, on a real
// log file: the sqlite3 shell holding the write lock, or the file read-only. The DX and WSJT-X
// filter dialogs and the QSO filter editor stay open with the choice; a QSO filter or a chat
// highlight rule removed from its list stays listed; a contact's cell edited in the logbook table
// shows the stored value again. Nothing is stored and a box says why, while the cause still holds.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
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

#include "common/blockedlog.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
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

private:
    QList<DialogAnswerer::Answered> boxes() const;

    std::unique_ptr<ReachableTemp> m_temp;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestImmediateChoices::initTestCase()
{
    m_temp = std::make_unique<ReachableTemp>();
    QVERIFY(m_temp->isValid());
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_temp->open(m_db->dataDir()));
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setDialogHandler([](QDialog *) {});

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
    m_answerer.reset();
    m_db.reset();
    m_temp.reset();
}

QList<DialogAnswerer::Answered> TestImmediateChoices::boxes() const
{
    QList<DialogAnswerer::Answered> found;
    for (const DialogAnswerer::Answered &answer : m_answerer->answered()) {
        if (answer.className == QLatin1String("QMessageBox"))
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

    BlockedLog blocked(*m_db);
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

    m_answerer->clear();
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

    BlockedLog blocked(*m_db);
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

    m_answerer->clear();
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

QTEST_MAIN(TestImmediateChoices)
#include "tst_immediatechoices.moc"
