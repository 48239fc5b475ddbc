// The Alert Rules dialog and its rule editor while the log refuses writes, on a real log file:
// the sqlite3 shell or a second connection holding the write lock, or the file read-only. A
// ticked State, a removed rule and a rule saved by the editor are stored at once or not at all:
// the table shows what the log holds and a box says why, while the cause still holds.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include "common/blockedlog.h"
#include "common/blockedlogfixture.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "link/alertrule.h"
#include "ui/alertruledetail.h"
#include "ui/alertsettingdialog.h"

namespace {

const QString ruleName = QStringLiteral("Rare DX");
const QString newRuleName = QStringLiteral("New <b>rule</b>");

// The stored State of a rule; -1 without such a rule.
int storedState(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT enabled FROM alert_rules WHERE rule_name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

QStringList storedNames()
{
    QStringList names;
    QSqlQuery query(QStringLiteral("SELECT rule_name FROM alert_rules ORDER BY rule_name"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QTableView *rulesView(AlertSettingDialog &dialog)
{
    return dialog.findChild<QTableView *>(QStringLiteral("rulesTableView"));
}

// The rules the table lists, each with the State it shows.
QStringList shownRules(AlertSettingDialog &dialog)
{
    QAbstractItemModel *model = rulesView(dialog)->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString() + QLatin1Char('=')
                    + QString::number(model->index(r, 1).data(Qt::EditRole).toInt());
    return rows;
}

QStringList storedRules()
{
    QStringList rows;
    for (const QString &name : storedNames())
        rows << name + QLatin1Char('=') + QString::number(storedState(name));
    return rows;
}

int rowOf(AlertSettingDialog &dialog, const QString &name)
{
    QAbstractItemModel *model = rulesView(dialog)->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == name)
            return r;
    }
    return -1;
}

// A click on the State cell's check box, as the operator ticks it.
bool tickState(AlertSettingDialog &dialog, const QString &name)
{
    QTableView *view = rulesView(dialog);
    const QModelIndex cell = view->model()->index(rowOf(dialog, name), 1);
    if (!cell.isValid())
        return false;
    view->scrollTo(cell);
    view->edit(cell);
    QCheckBox *box = nullptr;
    for (QCheckBox *editor : view->viewport()->findChildren<QCheckBox *>()) {
        if (editor->isVisible())
            box = editor;
    }
    if (!box)
        return false;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    return true;
}

bool removeRule(AlertSettingDialog &dialog, const QString &name)
{
    QTableView *view = rulesView(dialog);
    const int row = rowOf(dialog, name);
    if (row < 0)
        return false;
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("removeRuleButton")), Qt::LeftButton);
    return true;
}

} // namespace

class TestAlertRulesLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void refusedChange_data();
    void refusedChange();

private:
    QList<DialogAnswerer::Answered> boxes() const { return m_fixture.answerer().messageBoxes(); }

    BlockedLogFixture m_fixture;
};

void TestAlertRulesLock::initTestCase()
{
    QVERIFY2(m_fixture.setUp(), qPrintable(m_fixture.errorString()));
}

void TestAlertRulesLock::init()
{
    QSqlQuery clear;
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM alert_rules")));
    AlertRule rule;
    rule.ruleName = ruleName;
    rule.enabled = false;
    QVERIFY(rule.save());
    QCOMPARE(storedRules(), QStringList{ruleName + QStringLiteral("=0")});
    m_fixture.answerer().clear();
}

void TestAlertRulesLock::cleanupTestCase()
{
    m_fixture.tearDown();
}

void TestAlertRulesLock::refusedChange_data()
{
    QTest::addColumn<QString>("change");  // "tick": the State; "remove": the Remove button; "add": a new rule's OK
    QTest::addColumn<int>("cause");       // BlockedLog::Cause

    const QList<std::pair<const char *, BlockedLog::Cause>> causes = {
        {"other program", BlockedLog::Cause::OtherProgram},
        {"other connection", BlockedLog::Cause::OtherConnection},
        {"read-only log", BlockedLog::Cause::ReadOnly}};
    for (const char *change : {"tick", "remove", "add"}) {
        for (const auto &[name, cause] : causes)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(change), QLatin1String(name))))
                << QString::fromLatin1(change) << int(cause);
    }
}

void TestAlertRulesLock::refusedChange()
{
    QFETCH(QString, change);
    QFETCH(int, cause);

    const auto blockCause = BlockedLog::Cause(cause);
    // A read-only log is opened anew, under the dialog's table: it is made so before the table.
    const bool readOnly = blockCause == BlockedLog::Cause::ReadOnly;
    const QStringList before = storedRules();

    BlockedLog blocked(m_fixture.db());
    if (readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    auto dialog = std::make_unique<AlertSettingDialog>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(shownRules(*dialog), before);

    if (!readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    std::unique_ptr<AlertRuleDetail> editor;
    const auto makeChange = [&] {
        if (change == QLatin1String("tick"))
            return tickState(*dialog, ruleName);
        if (change == QLatin1String("remove"))
            return removeRule(*dialog, ruleName);
        editor = std::make_unique<AlertRuleDetail>(QString(), dialog.get());
        editor->show();
        editor->findChild<QLineEdit *>(QStringLiteral("ruleNameEdit"))->setText(newRuleName);
        QTest::mouseClick(
            editor->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
            Qt::LeftButton);
        return true;
    };
    QVERIFY(makeChange());

    // Said while the cause still holds, naming the rule and the cause.
    QTRY_COMPARE_WITH_TIMEOUT(boxes().size(), 1, 10000);
    QVERIFY(blocked.isBlocked());
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Warning"));
    const QString named = change == QLatin1String("add") ? newRuleName.toHtmlEscaped() : ruleName;
    QVERIFY2(boxes().first().text.contains(named) && boxes().first().text.contains(BlockedLog::reason(blockCause)),
             qPrintable(boxes().first().text));
    // The table shows what the log holds; the editor keeps the refused rule for another OK.
    QCOMPARE(storedRules(), before);
    QCOMPARE(shownRules(*dialog), before);
    if (editor) {
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("ruleNameEdit"))->text(), newRuleName);
    }

    if (readOnly) {
        editor.reset();
        dialog.reset();
        QVERIFY(blocked.release());
        dialog = std::make_unique<AlertSettingDialog>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(shownRules(*dialog), before);
        QVERIFY(makeChange());
    } else {
        // The cause is gone: the editor's OK, or the same change again, is stored without a word.
        QVERIFY(blocked.release());
        if (editor)
            QTest::mouseClick(
                editor->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                Qt::LeftButton);
        else
            QVERIFY(makeChange());
    }
    QStringList after = before;
    if (change == QLatin1String("tick"))
        after = {ruleName + QStringLiteral("=1")};
    else if (change == QLatin1String("remove"))
        after = {};
    else
        after = QStringList{newRuleName + QStringLiteral("=1"), ruleName + QStringLiteral("=0")};
    QCOMPARE(storedRules(), after);
    if (editor)
        QCOMPARE(editor->result(), int(QDialog::Accepted));
    else
        QCOMPARE(shownRules(*dialog), after);
    AlertSettingDialog again;
    QCOMPARE(shownRules(again), after);
    QTest::qWait(0);
    QCOMPARE(boxes().size(), 1);
}

QTEST_MAIN(TestAlertRulesLock)
#include "tst_alertruleslock.moc"
