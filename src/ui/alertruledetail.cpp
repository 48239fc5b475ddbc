/*
 * Builds the alert rule editor form, fills it either from a stored AlertRule or from defaults, and
 * turns it back into an AlertRule on OK. Band boxes and club boxes are created at run time, and
 * both country combos are filled from the entity table. The continent, mode and band groups share
 * one list text format, which listText writes and tickFromList reads back. save runs its checks in
 * a fixed order, stores through LogWriteTransaction, and accepts only when the store succeeds.
 */
#include "ui/alertruledetail.h"
#include "ui_alertruledetail.h"

#include <QApplication>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/dxccentitysql.h"
#include "data/dxccstatus.h"
#include "link/alertrule.h"
#include "link/spotalert.h"
#include "service/membershipqe.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.alerruledetail")

namespace {

const QString anyItem = QStringLiteral("*");
const QString listStart = QStringLiteral("NOTHING");
// The log status value that save writes when "All" is ticked and that loadRule reads as "All";
// loadRule takes any other value bit by bit.
constexpr int allLogStatus = 127;

// The entity id of a country box: 0 for "All" or anything that is no positive number.
int entityOf(const SmartSearchBox *box)
{
    bool ok = false;
    const int id = box->currentData(1).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace

AlertRuleDetail::AlertRuleDetail(const QString &ruleName, QWidget *parent)
    : QDialog(parent),
      m_ui(new Ui::AlertRuleDetail),
      m_ruleName(ruleName)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ruleName;

    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &AlertRuleDetail::save);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->ruleNameEdit, &QLineEdit::textChanged, this, &AlertRuleDetail::ruleNameChanged);
    connect(m_ui->dxCallsignEdit, &QLineEdit::textChanged, this, &AlertRuleDetail::callsignChanged);
    connect(m_ui->spotCommentEdit, &QLineEdit::textChanged, this, &AlertRuleDetail::spotCommentChanged);
    connect(m_ui->allCheckbox, &QCheckBox::toggled, this, &AlertRuleDetail::enabledLogStatusAll);

    // Zones outside the Data limits cannot be typed, and an empty edit is saved as 0.
    m_ui->cqzEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), this));
    m_ui->ituEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), this));

    // Band boxes and country models must exist before the form is filled, because loadRule and
    // setDefaultValues only tick and select what is already there.
    generateBandCheckboxes();
    setupCountryBoxes();

    // A new rule reads every stored name so that ruleNameChanged and save can flag a taken name.
    // When the query fails, the list stays empty and no name is reported as taken. An edited rule
    // never fills the list.
    if (ruleName.isEmpty()) {
        QSqlQuery query;
        if (!query.prepare(QStringLiteral("SELECT rule_name FROM alert_rules ORDER BY rule_name"))) {
            qCWarning(lcRuntime) << "Cannot prepare select statement";
        } else if (!query.exec()) {
            qCWarning(lcRuntime) << "Cannot get filters names from DB" << query.lastError().text();
        } else {
            while (query.next())
                m_ruleNamesList << query.value(0).toString();
        }
        // The club boxes are made after the defaults and start unticked, since there is no rule to
        // read them from.
        setDefaultValues();
        generateMembershipCheckboxes();
    } else {
        loadRule(ruleName);
    }
}

AlertRuleDetail::~AlertRuleDetail()
{
    delete m_ui;
}

void AlertRuleDetail::generateBandCheckboxes()
{
    const QList<Band> bands = BandPlan::bandsList(false, true);
    for (int n = 0; n < bands.size(); ++n) {
        auto *box = new QCheckBox(bands.at(n).name, m_ui->bands);
        // The object name carries the band name after "band_", and bandBoxes reads it back as the
        // box's code.
        box->setObjectName(QStringLiteral("band_") + bands.at(n).name);
        // Eight boxes go in each row: box n lands in row n / 8, column n % 8, so the tenth band (n
        // = 9) goes to row 1, column 1.
        m_ui->band_group->addWidget(box, n / bandColumns, n % bandColumns);
        m_bandCheckBoxes.append(box);
    }
}

void AlertRuleDetail::setupCountryBoxes()
{
    for (SmartSearchBox *box : {m_ui->countryCombo, m_ui->spotterCountryCombo}) {
        // Each combo gets its own model holding the entities not marked deleted, sorted by
        // translated name.
        auto *model = new SqlListModel(QStringLiteral("SELECT id, translate_to_locale(name) FROM ")
                                           + DxccEntitySql::table(DxccEntitySql::Names::CountryFile)
                                           + QStringLiteral(" WHERE deleted = 0 ORDER BY 2 COLLATE LOCALEAWARE ASC;"),
                                       tr("All"), box);
        // Every row is fetched before the model is set, so looking up a rule's entity id finds it
        // even beyond the rows fetched so far.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        box->setModel(model);
        // The combo shows the translated name, which is column 1 of the query.
        box->setModelColumn(1);
        box->adjustButtonWidth();
    }
}

void AlertRuleDetail::setDefaultValues()
{
    TUVO_TRACE_ENTRY;

    m_ui->allCheckbox->setChecked(true);
    m_ui->countryCombo->setCurrentData(defaultDxccId, 1);
    // Not named by the rule text, but an empty spotter choice would read as no country at all.
    m_ui->spotterCountryCombo->setCurrentData(defaultDxccId, 1);
}

void AlertRuleDetail::generateMembershipCheckboxes(const AlertRule *rule)
{
    TUVO_TRACE_ENTRY;

    // Only club lists enabled now get a box. A stored member whose list is no longer enabled is
    // not shown, and save writes only ticked boxes, so that member is dropped.
    const QList<QString> enabled = MembershipQE::instance()->getEnabledClubLists();
    for (const QString &clubId : enabled) {
        auto *box = new QCheckBox(clubId, m_ui->memberGroupBox);
        if (rule)
            box->setChecked(rule->dxMember.contains(clubId));
        m_memberCheckBoxes.append(box);
    }

    // With no enabled list, a label takes the grid's first cell instead, and save leaves the
    // member list empty when the group is ticked.
    if (m_memberCheckBoxes.isEmpty()) {
        m_ui->dxMemberGrid->addWidget(new QLabel(tr("No Club List is enabled"), m_ui->memberGroupBox), 0, 0);
        return;
    }
    for (int n = 0; n < m_memberCheckBoxes.size(); ++n)
        m_ui->dxMemberGrid->addWidget(m_memberCheckBoxes.at(n), n / memberListColumns, n % memberListColumns);
}

QList<QPair<QCheckBox *, QString>> AlertRuleDetail::continentBoxes() const
{
    // The codes are the continent items of the stored list text, and save writes them in this
    // order.
    return {{m_ui->afcheckbox, QStringLiteral("AF")}, {m_ui->ancheckbox, QStringLiteral("AN")},
            {m_ui->ascheckbox, QStringLiteral("AS")}, {m_ui->eucheckbox, QStringLiteral("EU")},
            {m_ui->nacheckbox, QStringLiteral("NA")}, {m_ui->occheckbox, QStringLiteral("OC")},
            {m_ui->sacheckbox, QStringLiteral("SA")}};
}

QList<QPair<QCheckBox *, QString>> AlertRuleDetail::spotterContinentBoxes() const
{
    return {{m_ui->afcheckbox_spotter, QStringLiteral("AF")}, {m_ui->ancheckbox_spotter, QStringLiteral("AN")},
            {m_ui->ascheckbox_spotter, QStringLiteral("AS")}, {m_ui->eucheckbox_spotter, QStringLiteral("EU")},
            {m_ui->nacheckbox_spotter, QStringLiteral("NA")}, {m_ui->occheckbox_spotter, QStringLiteral("OC")},
            {m_ui->sacheckbox_spotter, QStringLiteral("SA")}};
}

QList<QPair<QCheckBox *, QString>> AlertRuleDetail::modeBoxes() const
{
    // The codes are the BandPlan mode group strings, written and matched as whole items.
    return {{m_ui->cwcheckbox, BandPlan::MODE_GROUP_STRING_CW},
            {m_ui->phonecheckbox, BandPlan::MODE_GROUP_STRING_PHONE},
            {m_ui->digitalcheckbox, BandPlan::MODE_GROUP_STRING_DIGITAL},
            {m_ui->ftxcheckbox, BandPlan::MODE_GROUP_STRING_FTX}};
}

QList<QPair<QCheckBox *, QString>> AlertRuleDetail::bandBoxes() const
{
    QList<QPair<QCheckBox *, QString>> boxes;
    // section from field 1 to the end gives the text after the first underscore, so "band_2m"
    // yields "2m".
    for (QCheckBox *box : m_bandCheckBoxes)
        boxes.append({box, box->objectName().section(QLatin1Char('_'), 1)});
    return boxes;
}

QString AlertRuleDetail::listText(bool groupOn, const QList<QPair<QCheckBox *, QString>> &boxes) const
{
    // A group that is switched off is stored as "*", whatever boxes are ticked. With the group on
    // and AF and EU ticked, the text is "NOTHING|AF|EU"; with nothing ticked it is just "NOTHING".
    if (!groupOn)
        return anyItem;
    QString text = listStart;
    for (const auto &[box, code] : boxes) {
        if (box->isChecked())
            text += QLatin1Char('|') + code;
    }
    return text;
}

void AlertRuleDetail::tickFromList(const QString &stored, const QList<QPair<QCheckBox *, QString>> &boxes) const
{
    // Whole items only, as the rule matching reads them: "|6mm" must not tick "6m".
    const QStringList items = stored.split(QLatin1Char('|')).mid(1);
    // mid(1) drops the leading "NOTHING". A stored "*" splits into one item, so every box is
    // cleared.
    for (const auto &[box, code] : boxes)
        box->setChecked(items.contains(code));
}

void AlertRuleDetail::loadRule(const QString &ruleName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ruleName;

    m_ui->ruleNameEdit->setText(ruleName);
    // The name of a stored rule is fixed, and the editor offers no rename.
    m_ui->ruleNameEdit->setEnabled(false);

    AlertRule rule;
    // A failed load leaves all the other widgets as setupUi made them.
    if (!rule.load(ruleName)) {
        qCDebug(lcRuntime) << "Cannot load rule " << ruleName;
        return;
    }

    m_ui->ruleEnabledCheckBox->setChecked(rule.enabled);
    // Each source is one bit of sourceMap, and save rebuilds the map from the same two boxes.
    m_ui->dxcCheckBox->setChecked(rule.sourceMap & SpotAlert::DXSPOT);
    m_ui->wsjtxCheckBox->setChecked(rule.sourceMap & SpotAlert::WSJTXCQSPOT);
    m_ui->dxCallsignEdit->setText(rule.dxCallsign);
    m_ui->countryCombo->setCurrentData(rule.dxCountry, 1);

    generateMembershipCheckboxes(&rule);
    // The member group is on unless the stored list is exactly the single item "*".
    m_ui->memberGroupBox->setChecked(rule.dxMember != QStringList{anyItem});

    // Setting "All" first lets enabledLogStatusAll lock or free the six boxes before each one is
    // set from its own bit.
    m_ui->allCheckbox->setChecked(rule.dxLogStatusMap == allLogStatus);
    const auto hasStatus = [&rule](DxccStatus status) { return (rule.dxLogStatusMap & int(status)) != 0; };
    m_ui->newEntityCheckbox->setChecked(hasStatus(DxccStatus::NewEntity));
    m_ui->newBandCheckbox->setChecked(hasStatus(DxccStatus::NewBand));
    m_ui->newModeCheckbox->setChecked(hasStatus(DxccStatus::NewMode));
    m_ui->newSlotCheckbox->setChecked(hasStatus(DxccStatus::NewSlot));
    m_ui->workedCheckbox->setChecked(hasStatus(DxccStatus::Worked));
    m_ui->confirmedCheckbox->setChecked(hasStatus(DxccStatus::Confirmed));

    m_ui->continent->setChecked(rule.dxContinent != anyItem);
    tickFromList(rule.dxContinent, continentBoxes());

    m_ui->spotCommentEdit->setText(rule.dxComment);

    m_ui->modes->setChecked(rule.mode != anyItem);
    tickFromList(rule.mode, modeBoxes());

    m_ui->bands->setChecked(rule.band != anyItem);
    tickFromList(rule.band, bandBoxes());

    m_ui->spotterCountryCombo->setCurrentData(rule.spotterCountry, 1);

    m_ui->continent_spotter->setChecked(rule.spotterContinent != anyItem);
    tickFromList(rule.spotterContinent, spotterContinentBoxes());

    // A zone of 0 means none and shows as an empty edit, and save turns an empty edit back into 0.
    m_ui->cqzEdit->setText(rule.cqz == 0 ? QString() : QString::number(rule.cqz));
    m_ui->ituEdit->setText(rule.ituz == 0 ? QString() : QString::number(rule.ituz));

    m_ui->potaCheckbox->setChecked(rule.pota);
    m_ui->sotaCheckbox->setChecked(rule.sota);
    m_ui->iotaCheckbox->setChecked(rule.iota);
    m_ui->wwffCheckbox->setChecked(rule.wwff);
}

bool AlertRuleDetail::ruleExists(const QString &ruleName) const
{
    // The match is exact and case sensitive against the names read in the constructor, so "Test"
    // and "test" count as different rules.
    return m_ruleNamesList.contains(ruleName, Qt::CaseSensitive);
}

void AlertRuleDetail::setTextColor(QLineEdit *edit, bool error)
{
    QPalette palette = edit->palette();
    // Clearing an error takes the application palette's text colour, not the edit's own, so a red
    // edit returns to the default look.
    palette.setColor(QPalette::Text, error ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    edit->setPalette(palette);
}

void AlertRuleDetail::ruleNameChanged(const QString &newRuleName)
{
    setTextColor(m_ui->ruleNameEdit, ruleExists(newRuleName));
}

void AlertRuleDetail::callsignChanged(const QString &newRegExp)
{
    // An invalid pattern only turns the text red here; save is the step that refuses it.
    setTextColor(m_ui->dxCallsignEdit, !QRegularExpression(newRegExp).isValid());
}

void AlertRuleDetail::spotCommentChanged(const QString &newRegExp)
{
    setTextColor(m_ui->spotCommentEdit, !QRegularExpression(newRegExp).isValid());
}

void AlertRuleDetail::enabledLogStatusAll(bool enabled)
{
    const QList<QCheckBox *> boxes{m_ui->newEntityCheckbox, m_ui->newBandCheckbox, m_ui->newModeCheckbox,
                                   m_ui->newSlotCheckbox, m_ui->workedCheckbox, m_ui->confirmedCheckbox};
    for (QCheckBox *box : boxes) {
        // Clearing "All" unlocks the boxes but leaves them ticked, so the user unticks the ones
        // not wanted.
        if (enabled)
            box->setChecked(true);
        box->setEnabled(!enabled);
    }
}

void AlertRuleDetail::save()
{
    TUVO_TRACE_ENTRY;

    const QString name = m_ui->ruleNameEdit->text();
    // The checks run in this order, and the first failure returns with the form unchanged.
    if (name.isEmpty()) {
        // The edit is empty, so the placeholder text shows the reason in place.
        m_ui->ruleNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }
    // For an edited rule the names list is empty, so this check never blocks storing the rule
    // under its own name.
    if (ruleExists(name)) {
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Info"), QMessageBox::tr("Rule name is already exists."));
        return;
    }
    if (!QRegularExpression(m_ui->dxCallsignEdit->text()).isValid()) {
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Info"),
                             QMessageBox::tr("Callsign Regular Expression is incorrect."));
        return;
    }
    if (!QRegularExpression(m_ui->spotCommentEdit->text()).isValid()) {
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Info"),
                             QMessageBox::tr("Comment Regular Expression is incorrect."));
        return;
    }

    AlertRule rule;
    rule.ruleName = name;
    rule.enabled = m_ui->ruleEnabledCheckBox->isChecked();
    // An unticked box contributes 0, so with both boxes clear the rule has no source.
    rule.sourceMap = (m_ui->dxcCheckBox->isChecked() ? SpotAlert::DXSPOT : 0)
                     | (m_ui->wsjtxCheckBox->isChecked() ? SpotAlert::WSJTXCQSPOT : 0);
    rule.dxCallsign = m_ui->dxCallsignEdit->text();
    // An "All" choice, or anything that is not a positive id, is stored as 0.
    rule.dxCountry = entityOf(m_ui->countryCombo);

    if (m_ui->allCheckbox->isChecked()) {
        // With "All" ticked, the six status boxes are ignored.
        rule.dxLogStatusMap = allLogStatus;
    } else {
        int status = 0;
        const auto addStatus = [&status](const QCheckBox *box, DxccStatus bit) {
            if (box->isChecked())
                status |= int(bit);
        };
        addStatus(m_ui->newEntityCheckbox, DxccStatus::NewEntity);
        addStatus(m_ui->newBandCheckbox, DxccStatus::NewBand);
        addStatus(m_ui->newModeCheckbox, DxccStatus::NewMode);
        addStatus(m_ui->newSlotCheckbox, DxccStatus::NewSlot);
        addStatus(m_ui->workedCheckbox, DxccStatus::Worked);
        addStatus(m_ui->confirmedCheckbox, DxccStatus::Confirmed);
        rule.dxLogStatusMap = status;
    }

    rule.dxContinent = listText(m_ui->continent->isChecked(), continentBoxes());
    rule.dxComment = m_ui->spotCommentEdit->text();
    rule.mode = listText(m_ui->modes->isChecked(), modeBoxes());
    rule.band = listText(m_ui->bands->isChecked(), bandBoxes());
    rule.spotterCountry = entityOf(m_ui->spotterCountryCombo);
    rule.spotterContinent = listText(m_ui->continent_spotter->isChecked(), spotterContinentBoxes());

    // With the group on and no box ticked, the member list is empty, and loadRule reads that back
    // as the group on with nothing ticked.
    if (m_ui->memberGroupBox->isChecked()) {
        for (const QCheckBox *box : std::as_const(m_memberCheckBoxes)) {
            if (box->isChecked())
                rule.dxMember << box->text();
        }
    } else {
        rule.dxMember = QStringList{anyItem};
    }

    // An empty edit is stored as 0, the value loadRule shows as an empty edit.
    rule.ituz = m_ui->ituEdit->text().isEmpty() ? 0 : m_ui->ituEdit->text().toInt();
    rule.cqz = m_ui->cqzEdit->text().isEmpty() ? 0 : m_ui->cqzEdit->text().toInt();
    rule.pota = m_ui->potaCheckbox->isChecked();
    rule.sota = m_ui->sotaCheckbox->isChecked();
    rule.iota = m_ui->iotaCheckbox->isChecked();
    rule.wwff = m_ui->wwffCheckbox->isChecked();

    qCDebug(lcRuntime) << rule;

    // Stored without waiting for another writer; the editor stays open with the rule when the
    // log does not take it.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&rule] { return rule.save(); });
    // On refusal, the rule's name and the outcome go to StoreRefusal, and the dialog stays open
    // for another try.
    if (!outcome.stored) {
        StoreRefusal::tellDialogKept(this, tr("the rule %1").arg(name), outcome);
        return;
    }
    accept();
}

#include "moc_alertruledetail.cpp"
