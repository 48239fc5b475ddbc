#include "ui/dxfilterdialog.h"
#include "ui_dxfilterdialog.h"

#include <QCheckBox>
#include <QLabel>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/bandplan.h"
#include "data/dxccstatus.h"
#include "service/membershipqe.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxfilterdialog")

namespace {

// Every stored mode and continent pattern starts with a word no spot value equals, so that with
// nothing ticked nothing passes; each ticked box adds "|" and its value.
const QString patternStart = QStringLiteral("NOTHING");

// A ticked "Member" always stores a list: with no club ticked this placeholder alone keeps the
// club filter on and ticks "Member" again at the next opening.
const QString memberListStart = QStringLiteral("DUMMYCLUB");

// Check boxes made at run time stand six to a row.
constexpr int gridColumns = 6;

const char *const bandNameProperty = "bandName";

struct CheckedValue
{
    QCheckBox *box;
    QString value;
};

// Each list is in the order of the stored text.
QList<CheckedValue> modeBoxes(const Ui::DxFilterDialog &ui)
{
    return {{ui.cwcheckbox, BandPlan::MODE_GROUP_STRING_CW},
            {ui.phonecheckbox, BandPlan::MODE_GROUP_STRING_PHONE},
            {ui.digitalcheckbox, BandPlan::MODE_GROUP_STRING_DIGITAL},
            {ui.ftxcheckbox, BandPlan::MODE_GROUP_STRING_FTX}};
}

QList<CheckedValue> dxContinentBoxes(const Ui::DxFilterDialog &ui)
{
    return {{ui.afcheckbox, QStringLiteral("AF")}, {ui.ancheckbox, QStringLiteral("AN")},
            {ui.ascheckbox, QStringLiteral("AS")}, {ui.eucheckbox, QStringLiteral("EU")},
            {ui.nacheckbox, QStringLiteral("NA")}, {ui.occheckbox, QStringLiteral("OC")},
            {ui.sacheckbox, QStringLiteral("SA")}};
}

QList<CheckedValue> spotterContinentBoxes(const Ui::DxFilterDialog &ui)
{
    return {{ui.afcheckbox_spotter, QStringLiteral("AF")}, {ui.ancheckbox_spotter, QStringLiteral("AN")},
            {ui.ascheckbox_spotter, QStringLiteral("AS")}, {ui.eucheckbox_spotter, QStringLiteral("EU")},
            {ui.nacheckbox_spotter, QStringLiteral("NA")}, {ui.occheckbox_spotter, QStringLiteral("OC")},
            {ui.sacheckbox_spotter, QStringLiteral("SA")}};
}

struct StatusBox
{
    QCheckBox *box;
    DxccStatus status;
};

QList<StatusBox> statusBoxes(const Ui::DxFilterDialog &ui)
{
    return {{ui.newEntitycheckbox, DxccStatus::NewEntity}, {ui.newBandcheckbox, DxccStatus::NewBand},
            {ui.newModecheckbox, DxccStatus::NewMode},     {ui.newSlotcheckbox, DxccStatus::NewSlot},
            {ui.workedcheckbox, DxccStatus::Worked},       {ui.confirmedcheckbox, DxccStatus::Confirmed}};
}

// The box of each value is ticked when the stored text holds "|" and the value: a
// case-sensitive test, so a hand-edited "|cw" ticks nothing.
void tickFromPattern(const QList<CheckedValue> &boxes, const QString &stored)
{
    for (const CheckedValue &entry : boxes)
        entry.box->setChecked(stored.contains(QLatin1Char('|') + entry.value));
}

QString patternFromTicks(const QList<CheckedValue> &boxes)
{
    QString pattern = patternStart;
    for (const CheckedValue &entry : boxes) {
        if (entry.box->isChecked())
            pattern += QLatin1Char('|') + entry.value;
    }
    return pattern;
}

} // namespace

DxFilterDialog::DxFilterDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::DxFilterDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &DxFilterDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &DxFilterDialog::reject);

    // Only enabled bands get a box: an excluded band disabled since then is dropped by the next
    // OK, which writes only what is shown.
    const QList<Band> bands = BandPlan::bandsList(false, true);
    const QStringList excluded = LogParam::getDXCFilterExcludedBands();
    for (int i = 0; i < bands.size(); ++i) {
        const QString &name = bands.at(i).name;
        auto *box = new QCheckBox(name, m_ui->bands);
        box->setProperty(bandNameProperty, name);
        box->setObjectName(QStringLiteral("bandCheckBox_") + name);
        box->setChecked(!excluded.contains(name));
        m_ui->band_group->addWidget(box, i / gridColumns, i % gridColumns);
    }

    // Bits other than the six statuses (such as "unknown") have no box and are dropped on OK.
    const uint statusBits = LogParam::getDXCFilterDXDxccStatus();
    for (const StatusBox &entry : statusBoxes(*m_ui))
        entry.box->setChecked((statusBits & uint(entry.status)) != 0);

    tickFromPattern(modeBoxes(*m_ui), LogParam::getDXCFilterDXModeRegExp());
    tickFromPattern(dxContinentBoxes(*m_ui), LogParam::getDXCFilterDXContRegExp());
    tickFromPattern(spotterContinentBoxes(*m_ui), LogParam::getDXCFilterSpotterContRegExp());

    // The spin boxes show a stored value outside their range as the nearest bound.
    m_ui->deduplicationGroupBox->setChecked(LogParam::getDXCFilterDedup());
    m_ui->dedupTimeDiffSpinbox->setValue(LogParam::getDXCFilterDedupTime(3));
    m_ui->dedupFreqDiffSpinbox->setValue(LogParam::getDXCFilterDedupFreq(5));

    generateMembershipCheckboxes();
}

DxFilterDialog::~DxFilterDialog()
{
    delete m_ui;
}

void DxFilterDialog::generateMembershipCheckboxes()
{
    TUVO_TRACE_ENTRY;

    const QStringList stored = LogParam::getDXCFilterDXMemberLists();
    const QList<QString> enabled = MembershipQE::instance()->getEnabledClubLists();

    for (const QString &clubId : enabled) {
        auto *box = new QCheckBox(clubId, m_ui->memberGroupBox);
        box->setChecked(stored.contains(clubId));
        m_memberCheckBoxes.append(box);
    }

    if (m_memberCheckBoxes.isEmpty()) {
        m_ui->dxMemberGrid->addWidget(new QLabel(tr("No Club List is enabled"), m_ui->memberGroupBox), 0, 0);
    } else {
        for (int i = 0; i < m_memberCheckBoxes.size(); ++i)
            m_ui->dxMemberGrid->addWidget(m_memberCheckBoxes.at(i), i / gridColumns, i % gridColumns);
    }
    m_ui->memberGroupBox->setChecked(!stored.isEmpty());
}

void DxFilterDialog::accept()
{
    TUVO_TRACE_ENTRY;

    QStringList excluded;
    for (int i = 0; i < m_ui->band_group->count(); ++i) {
        const auto *box = qobject_cast<const QCheckBox *>(m_ui->band_group->itemAt(i)->widget());
        if (box && !box->isChecked())
            excluded << box->property(bandNameProperty).toString();
    }

    uint statusBits = 0;
    for (const StatusBox &entry : statusBoxes(*m_ui)) {
        if (entry.box->isChecked())
            statusBits |= uint(entry.status);
    }

    QStringList members;
    if (m_ui->memberGroupBox->isChecked()) {
        members << memberListStart;
        for (const QCheckBox *box : std::as_const(m_memberCheckBoxes)) {
            if (box->isChecked())
                members << box->text();
        }
    }

    // Every value of the filter together, or none: the dialog stays open with the choice.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&] {
        return LogParam::setDXCFilterExcludedBands(excluded)
               && LogParam::setDXCFilterDXDxccStatus(statusBits)
               && LogParam::setDXCFilterDXModeRegExp(patternFromTicks(modeBoxes(*m_ui)))
               && LogParam::setDXCFilterDXContRegExp(patternFromTicks(dxContinentBoxes(*m_ui)))
               && LogParam::setDXCFilterSpotterContRegExp(patternFromTicks(spotterContinentBoxes(*m_ui)))
               && LogParam::setDXCFilterDedup(m_ui->deduplicationGroupBox->isChecked())
               && LogParam::setDXCFilterDedupTime(m_ui->dedupTimeDiffSpinbox->value())
               && LogParam::setDXCFilterDedupFreq(m_ui->dedupFreqDiffSpinbox->value())
               && LogParam::setDXCFilterDXMemberLists(members);
    });
    if (!outcome.stored) {
        StoreRefusal::tellDialogKept(this, tr("the DX filter"), outcome);
        return;
    }
    QDialog::accept();
}

#include "moc_dxfilterdialog.cpp"
