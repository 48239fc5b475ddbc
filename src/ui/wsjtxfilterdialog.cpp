/*
 * Shows the stored filter settings as ticks and values, and on OK writes them all back in one
 * store. Statuses are a bit mask with one bit per box. Continents are a pattern of codes joined by
 * bars behind a start word. Clubs are a list that is empty when the club group is off. The
 * constructor reads every setting and builds the club boxes. Accept rebuilds each value from the
 * widgets alone, so a stored club whose list is no longer enabled is dropped at the next OK.
 */
#include "ui/wsjtxfilterdialog.h"
#include "ui_wsjtxfilterdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/dxccstatus.h"
#include "data/gridsquare.h"
#include "service/membershipqe.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.wsjtxfilterdialog")

namespace {

// The stored continent pattern starts with a word no continent code contains, so that with no
// continent ticked nothing passes; accept adds "|" and the code of each ticked continent.
const QString continentPatternStart = QStringLiteral("NOTHING");

// Three club check boxes to a row of the member grid.
constexpr int memberColumns = 3;

} // namespace

WsjtxFilterDialog::WsjtxFilterDialog(QWidget *parent)
    : QDialog(parent),
      m_ui(new Ui::WsjtxFilterDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &WsjtxFilterDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &WsjtxFilterDialog::reject);

    QString unit;
    // Zero is converted only to learn the unit's name for the suffix; the converted value is
    // discarded.
    Gridsquare::distance2localeUnitDistance(0, unit, m_locale);
    m_ui->distanceSpinBox->setSuffix(QStringLiteral(" ") + unit);

    // Each status box is ticked when its bit is set in the stored mask. Bits that have no box are
    // ignored here, and accept does not write them back.
    const uint statusBits = LogParam::getWsjtxFilterDxccStatus();
    const auto hasStatus = [statusBits](DxccStatus status) { return (statusBits & uint(status)) != 0; };
    m_ui->newEntityCheckBox->setChecked(hasStatus(DxccStatus::NewEntity));
    m_ui->newBandCheckBox->setChecked(hasStatus(DxccStatus::NewBand));
    m_ui->newModeCheckBox->setChecked(hasStatus(DxccStatus::NewMode));
    m_ui->newSlotCheckBox->setChecked(hasStatus(DxccStatus::NewSlot));
    m_ui->workedCheckBox->setChecked(hasStatus(DxccStatus::Worked));
    m_ui->confirmedCheckBox->setChecked(hasStatus(DxccStatus::Confirmed));

    // Exact, case-sensitive codes: a hand-edited "|eu" ticks nothing.
    const QString continents = LogParam::getWsjtxFilterContRegExp();
    // This is a substring test: a stored "NOTHING|EU|NA" ticks only the EU and NA boxes.
    m_ui->afCheckBox->setChecked(continents.contains(QLatin1String("|AF")));
    m_ui->anCheckBox->setChecked(continents.contains(QLatin1String("|AN")));
    m_ui->asCheckBox->setChecked(continents.contains(QLatin1String("|AS")));
    m_ui->euCheckBox->setChecked(continents.contains(QLatin1String("|EU")));
    m_ui->naCheckBox->setChecked(continents.contains(QLatin1String("|NA")));
    m_ui->ocCheckBox->setChecked(continents.contains(QLatin1String("|OC")));
    m_ui->saCheckBox->setChecked(continents.contains(QLatin1String("|SA")));

    m_ui->distanceSpinBox->setValue(LogParam::getWsjtxFilterDistance());
    m_ui->snrSpinBox->setValue(LogParam::getWsjtxFilterSNR());

    generateMembershipCheckboxes();
}

WsjtxFilterDialog::~WsjtxFilterDialog()
{
    delete m_ui;
}

void WsjtxFilterDialog::generateMembershipCheckboxes()
{
    TUVO_TRACE_ENTRY;

    // Stored club names and the lists enabled now are read separately. A stored name ticks a box
    // only if its list is still enabled.
    const QStringList stored = LogParam::getWsjtxFilterMemberLists();
    const QList<QString> enabled = MembershipQE::instance()->getEnabledClubLists();

    for (const QString &clubId : enabled) {
        // Each box takes the dialog as parent and shows the club id, which accept reads back as
        // the name to store.
        auto *checkBox = new QCheckBox(clubId, this);
        checkBox->setChecked(stored.contains(clubId));
        m_memberCheckBoxes.append(checkBox);
    }

    if (m_memberCheckBoxes.isEmpty()) {
        m_ui->dxMemberGrid->addWidget(new QLabel(tr("No Club List is enabled"), this), 0, 0);
    } else {
        // The grid is filled row by row: the fifth box (i = 4) goes to row 1, column 1.
        for (int i = 0; i < m_memberCheckBoxes.size(); ++i)
            m_ui->dxMemberGrid->addWidget(m_memberCheckBoxes.at(i), i / memberColumns, i % memberColumns);
    }
    // The group is on when any name is stored, the placeholder included, so a group saved with no
    // club ticked opens checked again.
    m_ui->memberGroupBox->setChecked(!stored.isEmpty());
}

void WsjtxFilterDialog::accept()
{
    TUVO_TRACE_ENTRY;

    // If every status box is unticked, zero is stored, and then no spot passes the status test in
    // the table widget.
    uint statusBits = 0;
    const auto addStatus = [&statusBits](const QCheckBox *box, DxccStatus status) {
        if (box->isChecked())
            statusBits |= uint(status);
    };
    addStatus(m_ui->newEntityCheckBox, DxccStatus::NewEntity);
    addStatus(m_ui->newBandCheckBox, DxccStatus::NewBand);
    addStatus(m_ui->newModeCheckBox, DxccStatus::NewMode);
    addStatus(m_ui->newSlotCheckBox, DxccStatus::NewSlot);
    addStatus(m_ui->workedCheckBox, DxccStatus::Worked);
    addStatus(m_ui->confirmedCheckBox, DxccStatus::Confirmed);

    // With EU and NA ticked the result is "NOTHING|EU|NA"; with none ticked it is the start word
    // alone.
    QString continents = continentPatternStart;
    const auto addContinent = [&continents](const QCheckBox *box, const char *code) {
        if (box->isChecked())
            continents += QLatin1String(code);
    };
    addContinent(m_ui->afCheckBox, "|AF");
    addContinent(m_ui->anCheckBox, "|AN");
    addContinent(m_ui->asCheckBox, "|AS");
    addContinent(m_ui->euCheckBox, "|EU");
    addContinent(m_ui->naCheckBox, "|NA");
    addContinent(m_ui->ocCheckBox, "|OC");
    addContinent(m_ui->saCheckBox, "|SA");

    // A checked group always stores a list: with no club ticked the placeholder alone keeps
    // the club filter on, and it checks the group again at the next opening.
    QStringList members;
    if (m_ui->memberGroupBox->isChecked()) {
        members << QStringLiteral("DUMMYCLUB");
        // Boxes are read in the order they were made, so the stored list follows the order of the
        // enabled lists.
        for (const QCheckBox *box : std::as_const(m_memberCheckBoxes)) {
            if (box->isChecked())
                members << box->text();
        }
    }

    // Every value of the filter together, or none: the dialog stays open with the choice.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&] {
        // The && chain stops at the first setter that returns false, so no later value is written
        // after a failure.
        return LogParam::setWsjtxFilterDxccStatus(statusBits)
               && LogParam::setWsjtxFilterContRegExp(continents)
               && LogParam::setWsjtxFilterDistance(m_ui->distanceSpinBox->value())
               && LogParam::setWsjtxFilterSNR(m_ui->snrSpinBox->value())
               && LogParam::setWsjtxFilterMemberLists(members);
    });
    if (!outcome.stored) {
        // Returning here without QDialog::accept keeps exec running. The table widget therefore
        // reloads nothing until a later OK or a cancel.
        StoreRefusal::tellDialogKept(this, tr("the WSJT-X filter"), outcome);
        return;
    }
    // Only a complete store closes the dialog as accepted.
    QDialog::accept();
}

#include "moc_wsjtxfilterdialog.cpp"
