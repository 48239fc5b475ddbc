// The highlight rule list and the rule editor on the real chat_highlight_rules table: what the
// list shows and how it edits and removes, the duplicate-name check of a new rule, the numbering
// of condition rows, a stored rule loaded back, and a screenshot of the editor.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "service/vhcchat/chathighlightrule.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/vhchighlightersettingdialog.h"
#include "ui/vhchighlightruledetail.h"

namespace {

// Stores a rule directly through chatHighlightRule::save with the All operand, so fixtures skip
// the editor; the returned bool lets callers wrap the call in QVERIFY.
bool storeRule(const QString &name, bool enabled, int roomId, const QList<chatHighlightRule::Condition> &conditions)
{
    chatHighlightRule rule;
    rule.ruleName = name;
    rule.enabled = enabled;
    rule.roomId = roomId;
    rule.ruleOperand = chatHighlightRule::All;
    rule.conditions = conditions;
    return rule.save();
}

// Reads the names back sorted by rule_name, so comparisons don't depend on the order rows were
// stored in; an empty table gives an empty list.
QStringList storedNames()
{
    QStringList names;
    QSqlQuery query(QStringLiteral("SELECT rule_name FROM chat_highlight_rules ORDER BY rule_name"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Returns null when no child of that type and name exists, so callers can check that a widget is
// absent with QVERIFY(!part(...)) as well as use one that is present.
template<typename T>
T *part(const QWidget &dialog, const QString &name)
{
    return dialog.findChild<T *>(name);
}

} // namespace

class TestVHCHighlightDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void listShowsNameAndState();
    void editOpensTheChosenRule();
    void removeDeletesAtOnce();
    void newRuleName_data();
    void newRuleName();
    void conditionRowsKeepTheirNumbers();
    void storedRuleLoadsInOrder();
    void screenshotOfTheEditor();

private:
    // Opened once for the whole case; every test reads and writes chat_highlight_rules through it.
    std::unique_ptr<TestDatabase> m_db;
    // Shared by all tests, so init resets its handler, its message box answer and its record of
    // answered boxes before each test.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestVHCHighlightDialogs::initTestCase()
{
    // The case stops here if no database opens, since no test can run without the table.
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestVHCHighlightDialogs::init()
{
    // Each test starts from exactly two rules: Beta (enabled, room 0, one Sender StartWith
    // condition) stored before Alpha (disabled, room 3, no conditions); later checks rely on this
    // order and these values.
    QVERIFY(FormTestSetup::exec(QStringLiteral("DELETE FROM chat_highlight_rules")));
    QVERIFY(storeRule(QStringLiteral("Beta"), true, 0, {{chatHighlightRule::Sender, chatHighlightRule::StartWith, QStringLiteral("DL")}}));
    QVERIFY(storeRule(QStringLiteral("Alpha"), false, 3, {}));
    // Clearing drops boxes recorded by the previous test, so answered().size() counts only this
    // test's; the default handler rejects any dialog so an unexpected editor cannot block the run.
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
}

void TestVHCHighlightDialogs::listShowsNameAndState()
{
    VHCHighlighterSettingDialog list;
    QCOMPARE(list.windowTitle(), QStringLiteral("Highlight Rules"));
    auto *view = FormTestSetup::child<QTableView>(list, "rulesView");
    QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 2);

    QStringList shown;
    int stateColumn = -1;
    // Only visible columns are collected, so hidden model columns are skipped; stateColumn keeps
    // the model index of the State column for the delegate and data checks below.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view->isColumnHidden(column))
            continue;
        shown << model->headerData(column, Qt::Horizontal).toString();
        if (shown.last() == QLatin1String("State"))
            stateColumn = column;
    }
    QCOMPARE(shown, (QStringList{"Name", "State"}));
    // The name column has a fixed width of 300 pixels.
    QCOMPARE(view->columnWidth(0), 300);
    QVERIFY(qobject_cast<CheckBoxDelegate *>(view->itemDelegateForColumn(stateColumn)));
    // Stored order, not sorted: Beta was stored first.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Beta"));
    QCOMPARE(model->index(0, stateColumn).data().toBool(), true);
    QCOMPARE(model->index(1, stateColumn).data().toBool(), false);
    // Never edited in place.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestVHCHighlightDialogs::editOpensTheChosenRule()
{
    VHCHighlighterSettingDialog list;
    auto *view = FormTestSetup::child<QTableView>(list, "rulesView");
    QStringList opened;
    // Records the name field of each dialog the list opens, or "?" when it has none, then rejects
    // it so control returns at once and nothing is stored.
    m_answerer->setDialogHandler([&opened](QDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("ruleLineEdit"));
        opened << (name ? name->text() : QStringLiteral("?"));
        dialog->reject();
    });

    // Nothing selected: Edit does nothing.
    QTest::mouseClick(FormTestSetup::child<QPushButton>(list, "editRuleButton"), Qt::LeftButton);
    QVERIFY(opened.isEmpty());

    // Row 1 is Alpha, the second rule stored in init.
    view->selectRow(1);
    QTest::mouseClick(FormTestSetup::child<QPushButton>(list, "editRuleButton"), Qt::LeftButton);
    QCOMPARE(opened, QStringList{"Alpha"});

    // A double click on any cell of a row edits that row's rule.
    const int stateColumn = view->model()->columnCount() - 1;
    // Covers the first column, column 2 and the last one; opened is cleared on each pass, so every
    // double click on row 0 must open exactly one editor, for Beta.
    for (int column : {0, 2, stateColumn}) {
        opened.clear();
        emit view->doubleClicked(view->model()->index(0, column));
        QCOMPARE(opened, QStringList{"Beta"});
    }
}

void TestVHCHighlightDialogs::removeDeletesAtOnce()
{
    VHCHighlighterSettingDialog list;
    auto *view = FormTestSetup::child<QTableView>(list, "rulesView");
    // open() shows the list without blocking, so the Escape key below can close it and set
    // result().
    list.open();

    // No current row: nothing goes.
    QTest::mouseClick(FormTestSetup::child<QPushButton>(list, "removeRuleButton"), Qt::LeftButton);
    // Both rules remain; storedNames sorts them, so Alpha comes first.
    QCOMPARE(storedNames(), (QStringList{"Alpha", "Beta"}));

    // Makes Beta, row 0, current; the table changes right after the click, so no confirmation box
    // is involved.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::mouseClick(FormTestSetup::child<QPushButton>(list, "removeRuleButton"), Qt::LeftButton);
    QCOMPARE(storedNames(), QStringList{"Alpha"});
    QCOMPARE(view->model()->rowCount(), 1);
    // The selection is cleared rather than moved onto Alpha.
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());

    // Escape rejects the list, yet the removal stays: deleting is not tied to accepting the
    // dialog.
    QTest::keyClick(&list, Qt::Key_Escape);
    QCOMPARE(list.result(), int(QDialog::Rejected));
    QCOMPARE(storedNames(), QStringList{"Alpha"});
}

void TestVHCHighlightDialogs::newRuleName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("stored");

    // The duplicate check is exact: "alpha" and "Alpha " count as new names and are stored, and
    // only "Alpha" turns red and is refused with a box; blanks only are stored, while the empty
    // name is refused without any box.
    QTest::newRow("a stored name") << "Alpha" << true << false;
    QTest::newRow("differs in case") << "alpha" << false << true;
    QTest::newRow("a stored name with a blank") << "Alpha " << false << true;
    QTest::newRow("blanks only") << "   " << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("a new name") << "Gamma" << false << true;
}

void TestVHCHighlightDialogs::newRuleName()
{
    QFETCH(QString, name);
    QFETCH(bool, red);
    QFETCH(bool, stored);

    // An empty name opens the editor for a new rule with the name field editable.
    VHCHighlightRuleDetail editor{QString()};
    QCOMPARE(editor.windowTitle(), QStringLiteral("Edit Rule"));
    auto *nameEdit = FormTestSetup::child<QLineEdit>(editor, "ruleLineEdit");
    QVERIFY(nameEdit->isEnabled());
    // Shown, not modal: the answerer keeps to the message boxes.
    editor.show();
    QTest::keyClicks(nameEdit, name);
    QCOMPARE(nameEdit->text(), name);
    // Red text in the active palette marks a name already stored; for any non-empty name the
    // disabled Text colour is set to the same colour.
    const QColor text = nameEdit->palette().color(QPalette::Active, QPalette::Text);
    QCOMPARE(text == QColor(Qt::red), red);
    if (!name.isEmpty())
        QCOMPARE(nameEdit->palette().color(QPalette::Disabled, QPalette::Text), text);

    // Room index 5 lets the stored roomId be checked against the combo index.
    part<QComboBox>(editor, QStringLiteral("roomCombo"))->setCurrentIndex(5);
    // save() stands in for pressing OK; on success it accepts the dialog.
    editor.save();

    if (stored) {
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(storedNames().contains(name));
        chatHighlightRule rule;
        QVERIFY(rule.load(name));
        QCOMPARE(rule.roomId, 5);
        // A successful save raises no message box.
        QCOMPARE(m_answerer->answered().size(), 0);
        return;
    }
    // When refused, the editor stays open, its result stays Rejected and the table still holds
    // only the two rules from init.
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(storedNames(), (QStringList{"Alpha", "Beta"}));
    if (name.isEmpty()) {
        QCOMPARE(nameEdit->placeholderText(), QStringLiteral("Must not be empty"));
        QCOMPARE(m_answerer->answered().size(), 0);
    } else {
        // The duplicate box may arrive through the event loop, so the test waits until one box has
        // been answered.
        QVERIFY(m_answerer->waitForAnswered(1));
        QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Tuvo Info"));
        QCOMPARE(m_answerer->answered().constFirst().text, QStringLiteral("Filter name is already exists."));
    }
}

void TestVHCHighlightDialogs::conditionRowsKeepTheirNumbers()
{
    VHCHighlightRuleDetail editor{QString()};
    FormTestSetup::child<QLineEdit>(editor, "ruleLineEdit")->setText(QStringLiteral("rows"));
    auto *add = FormTestSetup::child<QPushButton>(editor, "addConditionButton");
    // Three clicks add rows numbered 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(add, Qt::LeftButton);
    // A new row reads Sender, Contains and nothing.
    QCOMPARE(part<QComboBox>(editor, QStringLiteral("fieldNameCombo0"))->currentText(), QStringLiteral("Sender"));
    QCOMPARE(part<QComboBox>(editor, QStringLiteral("conditionCombo0"))->currentText(), QStringLiteral("Contains"));
    QCOMPARE(part<QLineEdit>(editor, QStringLiteral("valueLineEdit0"))->text(), QString());

    // Removing row 1 leaves a gap: the next row added gets number 3, not 1, so rows 0, 2 and 3
    // remain.
    QTest::mouseClick(part<QPushButton>(editor, QStringLiteral("removeButton1")), Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(part<QComboBox>(editor, QStringLiteral("fieldNameCombo3")));

    const QList<chatHighlightRule::Condition> wanted{{chatHighlightRule::Message, chatHighlightRule::Contains, QStringLiteral("zero")},
                                                     {chatHighlightRule::Grid, chatHighlightRule::StartWith, QStringLiteral("two")},
                                                     {chatHighlightRule::Sender, chatHighlightRule::StartWith, QString()}};
    const QList<int> rows{0, 2, 3};
    for (int i = 0; i < rows.size(); ++i) {
        const QString n = QString::number(rows.at(i));
        // The combos are set by enum value, so each combo's item order must match the order of the
        // source and operator enums.
        part<QComboBox>(editor, QStringLiteral("fieldNameCombo") + n)->setCurrentIndex(wanted.at(i).source);
        part<QComboBox>(editor, QStringLiteral("conditionCombo") + n)->setCurrentIndex(wanted.at(i).operatorId);
        part<QLineEdit>(editor, QStringLiteral("valueLineEdit") + n)->setText(wanted.at(i).value);
    }
    // Saved before the removed row's layout is gone: it is no condition.
    editor.save();
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    chatHighlightRule rule;
    QVERIFY(rule.load(QStringLiteral("rows")));
    // Exactly three conditions come back, in row number order 0, 2, 3, with nothing for row 1.
    QCOMPARE(rule.conditions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rule.conditions.at(i).source, wanted.at(i).source);
        QCOMPARE(rule.conditions.at(i).operatorId, wanted.at(i).operatorId);
        QCOMPARE(rule.conditions.at(i).value, wanted.at(i).value);
    }
}

void TestVHCHighlightDialogs::storedRuleLoadsInOrder()
{
    const QList<chatHighlightRule::Condition> conditions{{chatHighlightRule::Grid, chatHighlightRule::StartWith, QStringLiteral("JO")},
                                                         {chatHighlightRule::Sender, chatHighlightRule::Contains, QStringLiteral("OK1")},
                                                         {chatHighlightRule::Message, chatHighlightRule::StartWith, QStringLiteral("cq")}};
    chatHighlightRule stored;
    stored.ruleName = QStringLiteral("ordered");
    stored.enabled = true;
    stored.roomId = 3;
    // Any is expected back as matchCombo index 1.
    stored.ruleOperand = chatHighlightRule::Any;
    stored.conditions = conditions;
    QVERIFY(stored.save());

    // With a name, the editor loads that rule and locks the name field so the rule cannot be
    // renamed.
    VHCHighlightRuleDetail editor(QStringLiteral("ordered"));
    auto *nameEdit = FormTestSetup::child<QLineEdit>(editor, "ruleLineEdit");
    QCOMPARE(nameEdit->text(), QStringLiteral("ordered"));
    QVERIFY(!nameEdit->isEnabled());
    // The room combo index equals roomId, and index 0 reads All.
    QCOMPARE(part<QComboBox>(editor, QStringLiteral("roomCombo"))->currentIndex(), 3);
    QCOMPARE(part<QComboBox>(editor, QStringLiteral("roomCombo"))->itemText(0), QStringLiteral("All"));
    QVERIFY(part<QCheckBox>(editor, QStringLiteral("enabledCheckbox"))->isChecked());
    QCOMPARE(part<QComboBox>(editor, QStringLiteral("matchCombo"))->currentIndex(), 1);
    for (int i = 0; i < conditions.size(); ++i) {
        const QString n = QString::number(i);
        QCOMPARE(part<QComboBox>(editor, QStringLiteral("fieldNameCombo") + n)->currentIndex(), conditions.at(i).source);
        QCOMPARE(part<QComboBox>(editor, QStringLiteral("conditionCombo") + n)->currentIndex(), conditions.at(i).operatorId);
        QCOMPARE(part<QLineEdit>(editor, QStringLiteral("valueLineEdit") + n)->text(), conditions.at(i).value);
    }

    // Its own name is no duplicate: OK stores the change under that name.
    part<QCheckBox>(editor, QStringLiteral("enabledCheckbox"))->setChecked(false);
    editor.save();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    chatHighlightRule reloaded;
    QVERIFY(reloaded.load(QStringLiteral("ordered")));
    QVERIFY(!reloaded.enabled);
    // Changing the state keeps the conditions: still three, the last still "cq".
    QCOMPARE(reloaded.conditions.size(), 3);
    QCOMPARE(reloaded.conditions.at(2).value, QStringLiteral("cq"));

    // A name that is not stored opens with the values of no rule, its name fixed.
    VHCHighlightRuleDetail missing(QStringLiteral("missing"));
    QVERIFY(!FormTestSetup::child<QLineEdit>(missing, "ruleLineEdit")->isEnabled());
    // Nothing is loaded: no room is selected and no condition row 0 exists.
    QCOMPARE(part<QComboBox>(missing, QStringLiteral("roomCombo"))->currentIndex(), -1);
    QVERIFY(!part<QComboBox>(missing, QStringLiteral("fieldNameCombo0")));
}

void TestVHCHighlightDialogs::screenshotOfTheEditor()
{
    VHCHighlightRuleDetail editor{QString()};
    FormTestSetup::child<QLineEdit>(editor, "ruleLineEdit")->setText(QStringLiteral("sked partners"));
    // addCondition fills rows with given values, bypassing the add button, so rows 0 and 1 exist.
    editor.addCondition(chatHighlightRule::Sender, chatHighlightRule::StartWith, QStringLiteral("DL"));
    editor.addCondition(chatHighlightRule::Message, chatHighlightRule::Contains, QStringLiteral("sked"));
    editor.show();
    // Waits until the window is exposed so grab() draws laid-out widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    Screenshot shot(QStringLiteral("chat_highlight_rule.png"), Screenshot::Keep::Always);
    const QImage image = editor.grab().toImage();
    QVERIFY(shot.save(image));

    // Each row stands on the picture on its own line, below the form and above the buttons.
    int previousBottom = FormTestSetup::child<QComboBox>(editor, "matchCombo")->geometry().bottom();
    for (const char *n : {"0", "1"}) {
        for (const QString &name : {QStringLiteral("fieldNameCombo"), QStringLiteral("conditionCombo"),
                                    QStringLiteral("valueLineEdit"), QStringLiteral("removeButton")}) {
            auto *widget = part<QWidget>(editor, name + QLatin1String(n));
            QVERIFY2(widget && widget->isVisible(), qPrintable(name + QLatin1String(n)));
            // Widget areas are mapped into editor coordinates, the same as those of the image
            // grabbed from the editor.
            const QRect area(widget->mapTo(&editor, QPoint(0, 0)), widget->size());
            // A height above 5 pixels rules out a row squeezed flat by the layout.
            QVERIFY2(image.rect().contains(area) && area.height() > 5, qPrintable(name + QLatin1String(n)));
            QVERIFY(area.top() > previousBottom);
            // Not blank: the widget's frame or text differs from its own first pixel somewhere.
            const QImage piece = image.copy(area);
            bool varied = false;
            for (int y = 0; y < piece.height() && !varied; ++y) {
                for (int x = 0; x < piece.width() && !varied; ++x)
                    varied = piece.pixel(x, y) != piece.pixel(0, 0);
            }
            QVERIFY2(varied, qPrintable(name + QLatin1String(n) + QStringLiteral(" is blank")));
        }
        // After row 0 the limit becomes the top of its value field, so every widget of row 1 must
        // start below it, on a line of its own.
        previousBottom = part<QWidget>(editor, QStringLiteral("valueLineEdit") + QLatin1String(n))->mapTo(&editor, QPoint(0, 0)).y();
    }
}

QTEST_MAIN(TestVHCHighlightDialogs)
#include "tst_vhchighlightdialogs.moc"
