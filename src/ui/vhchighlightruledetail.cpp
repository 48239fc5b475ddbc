/*
 * Edits one highlight rule. An empty name starts a new rule and loads the existing names so
 * duplicates can be refused; any other name loads that rule with its name locked. Each condition
 * is a row layout holding a field combo, an operator combo, a value edit and a remove button,
 * built by addCondition with numbered object names. save() walks those rows, reads the three
 * inputs by object name, builds a chatHighlightRule and stores it, accepting only when the write
 * succeeds, while ruleNameChanged turns the name red whenever it matches an existing one.
 */
#include "ui/vhchighlightruledetail.h"
#include "ui_vhchighlightruledetail.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "service/vhcchat/chathighlightevaluator.h"
#include "service/vhcchat/chathighlightrule.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.vhchightlightruledetail")

VHCHighlightRuleDetail::VHCHighlightRuleDetail(const QString &ruleName, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::VHCHighlightRuleDetail)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ruleName;

    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &VHCHighlightRuleDetail::save);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->ruleLineEdit, &QLineEdit::textChanged, this, &VHCHighlightRuleDetail::ruleNameChanged);
    // Wrapped in a lambda so that the button adds a blank condition through addCondition's default
    // arguments.
    connect(ui->addConditionButton, &QPushButton::clicked, this, [this] { addCondition(); });

    ui->roomCombo->addItem(tr("All"));
    // "All" takes index 0, so chatRooms entry i sits at index i+1; the stored roomId is this combo
    // index.
    ui->roomCombo->addItems(VHCChat::chatRooms);

    // Only a new rule reads the existing names; for an edited rule the list stays empty, so
    // ruleExists is false and save() may store it again under its locked name.
    if (ruleName.isEmpty())
        existingRuleNames = chatHighlightEvaluator::getAllRuleNames();
    else
        loadRule(ruleName);
}

VHCHighlightRuleDetail::~VHCHighlightRuleDetail()
{
    delete ui;
}

void VHCHighlightRuleDetail::loadRule(const QString &ruleName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ruleName;

    chatHighlightRule loaded;
    chatHighlightRule unloaded;
    const bool ok = loaded.load(ruleName);
    if (!ok)
        qCWarning(lcRuntime) << "Cannot load rule " << ruleName;
    // A rule that fails to load is shown as a default-constructed rule, still under the requested
    // name.
    const chatHighlightRule &rule = ok ? loaded : unloaded;

    ui->ruleLineEdit->setText(ruleName);
    ui->ruleLineEdit->setEnabled(false);
    // roomId and ruleOperand are used directly as combo indexes, the inverse of what save()
    // stores.
    ui->roomCombo->setCurrentIndex(rule.roomId);
    ui->enabledCheckbox->setChecked(rule.enabled);
    ui->matchCombo->setCurrentIndex(rule.ruleOperand);
    // Each stored condition becomes one editor row, in stored order.
    for (const chatHighlightRule::Condition &condition : rule.conditions)
        addCondition(condition.source, condition.operatorId, condition.value);
}

bool VHCHighlightRuleDetail::ruleExists(const QString &ruleName) const
{
    TUVO_TRACE_ENTRY;

    // Exact and case-sensitive: "Dx" and "DX" are different names.
    return existingRuleNames.contains(ruleName, Qt::CaseSensitive);
}

void VHCHighlightRuleDetail::addCondition(int fieldIdx, int operatorId, const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fieldIdx << operatorId << value;

    // conditionCount only grows, even when rows are removed, so object names never repeat: after
    // rows 0 and 1, removing row 1 does not let the next row take 1 again.
    const QString n = QString::number(conditionCount);

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("conditionLayout") + n);

    auto *fieldCombo = new QComboBox(this);
    fieldCombo->setObjectName(QStringLiteral("fieldNameCombo") + n);
    fieldCombo->addItems({tr("Sender"), tr("Message"), tr("Gridsquare")});
    fieldCombo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // A negative index leaves the combo on its first entry.
    if (fieldIdx >= 0)
        fieldCombo->setCurrentIndex(fieldIdx);

    auto *operatorCombo = new QComboBox(this);
    operatorCombo->setObjectName(QStringLiteral("conditionCombo") + n);
    operatorCombo->addItems({tr("Contains"), tr("Starts with")});
    if (operatorId >= 0)
        operatorCombo->setCurrentIndex(operatorId);

    auto *valueEdit = new QLineEdit(this);
    valueEdit->setObjectName(QStringLiteral("valueLineEdit") + n);
    valueEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    valueEdit->setText(value);

    auto *removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setObjectName(QStringLiteral("removeButton") + n);
    removeButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    row->addWidget(fieldCombo);
    row->addWidget(operatorCombo);
    row->addWidget(valueEdit);
    row->addWidget(removeButton);

    // The remove lambda captures only the layout. It takes every item out, hides each widget and
    // schedules its deletion, then schedules the layout itself, leaving an empty row that save()
    // skips until it is gone.
    connect(removeButton, &QPushButton::clicked, this, [row] {
        while (QLayoutItem *item = row->takeAt(0)) {
            // The button being clicked is among them: its deletion waits for the event loop.
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            // Deleting the item frees only the layout item; its widget is freed by deleteLater.
            delete item;
        }
        row->deleteLater();
    });

    // Adding the row to conditionsLayout makes it a child of that layout, which is how save()
    // finds it through findChildren.
    ui->conditionsLayout->addLayout(row);
    ++conditionCount;
}

void VHCHighlightRuleDetail::save()
{
    TUVO_TRACE_ENTRY;

    const QString name = ui->ruleLineEdit->text();
    // An empty name keeps the dialog open and only shows a hint as the empty field's placeholder.
    if (name.isEmpty()) {
        ui->ruleLineEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }
    // This can refuse only a new rule, since existingRuleNames is empty when editing.
    if (ruleExists(name)) {
        QMessageBox::warning(nullptr, tr("Tuvo Info"), tr("Filter name is already exists."), QMessageBox::Ok);
        return;
    }

    chatHighlightRule rule;
    rule.ruleName = name;
    // Combo indexes are stored as numbers: room 0 is All, and matchCombo's index is the operand.
    rule.roomId = ui->roomCombo->currentIndex();
    rule.enabled = ui->enabledCheckbox->isChecked();
    rule.ruleOperand = ui->matchCombo->currentIndex();

    // findChildren searches recursively and returns every row layout under conditionsLayout,
    // including removed ones whose deletion is still pending.
    const QList<QHBoxLayout *> rows = ui->conditionsLayout->findChildren<QHBoxLayout *>();
    for (const QHBoxLayout *row : rows) {
        // A removed row is empty until the event loop deletes its layout: it is no condition.
        if (row->count() == 0)
            continue;
        chatHighlightRule::Condition condition;
        // Both stay 0 when the row lacks the matching combo.
        condition.source = 0;
        condition.operatorId = 0;
        // Only the first three items are read, since the fourth is the remove button; widgets are
        // told apart by the object-name prefixes addCondition gave them, not by position.
        for (int i = 0; i < row->count() && i < 3; ++i) {
            QWidget *widget = row->itemAt(i)->widget();
            if (!widget)
                continue;
            const QString objectName = widget->objectName();
            if (objectName.contains(QLatin1String("fieldNameCom"), Qt::CaseSensitive)) {
                if (auto *combo = qobject_cast<QComboBox *>(widget))
                    condition.source = combo->currentIndex();
            } else if (objectName.contains(QLatin1String("conditionCombo"), Qt::CaseSensitive)) {
                if (auto *combo = qobject_cast<QComboBox *>(widget))
                    condition.operatorId = combo->currentIndex();
            } else if (objectName.contains(QLatin1String("valueLineEdit"), Qt::CaseSensitive)) {
                if (auto *edit = qobject_cast<QLineEdit *>(widget))
                    condition.value = edit->text();
            }
        }
        qCDebug(lcRuntime) << "Condition Values: " << rule.ruleName << condition.source << condition.operatorId
                           << condition.value;
        rule.conditions.append(condition);
    }

    // Stored without waiting for another writer; the editor stays open with the rule when the
    // log does not take it.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&rule] { return rule.save(); });
    if (!outcome.stored) {
        StoreRefusal::tellDialogKept(this, tr("the rule %1").arg(name), outcome);
        return;
    }
    // Accepted only after the write succeeded.
    accept();
}

void VHCHighlightRuleDetail::ruleNameChanged(const QString &newRuleName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newRuleName;

    // Red marks a name that already exists; for an edited rule the list is empty, so the name
    // never turns red.
    const QColor colour = ruleExists(newRuleName) ? QColor(Qt::red)
                                                  : QApplication::palette().color(QPalette::Text);
    // A fresh palette sets the text colour for the active, inactive and disabled groups, so the
    // colour holds whether the dialog is focused or not and while the field is disabled.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Text, colour);
    palette.setColor(QPalette::Inactive, QPalette::Text, colour);
    palette.setColor(QPalette::Disabled, QPalette::Text, colour);
    ui->ruleLineEdit->setPalette(palette);
}

#include "moc_vhchighlightruledetail.cpp"
