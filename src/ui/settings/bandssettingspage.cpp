/*
 * Sets up the Bands tab: an editable table over the bands SQL table, sorted by start frequency
 * with the id and last-seen columns hidden, and the combo that picks the bandmap guide. A guide
 * picked in the combo is stored through BandmapGuide::setGuide. On refusal the combo is rebuilt
 * from what is stored and the operator is told; on success every band map is refreshed. Rebuilding
 * the combo also replaces a stored guide that no longer exists.
 */
#include "ui/settings/bandssettingspage.h"
#include "ui_settingsdialog.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSqlError>

#include "core/debuglog.h"
#include "data/bandmapguide.h"
#include "models/immediatetablemodel.h"
#include "ui/bandmapguidedialog.h"
#include "ui/bandmapwidget.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/storerefusal.h"
#include "ui/component/unitformatdelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// The column positions of the bands table in the model, which setup uses to hide, label and
// delegate columns.
enum BandsColumn
{
    BAND_ID,
    BAND_NAME,
    BAND_START_FREQ,
    BAND_END_FREQ,
    BAND_ENABLED,
    BAND_LAST_SEEN_FREQ,
    BAND_SAT_DESIGNATOR
};

} // namespace

BandsSettingsPage::BandsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : SettingsPage(ui, dialog, ui->bandsTab)
{
}

BandsSettingsPage::~BandsSettingsPage() = default;

void BandsSettingsPage::setup()
{
    bandTableModel = new ImmediateTableModel(ui->bandTableView);
    bandTableModel->setTable(QStringLiteral("bands"));
    sayRefusedEdits(bandTableModel, BAND_NAME);
    // Bands are listed in ascending order of start frequency.
    bandTableModel->setSort(BAND_START_FREQ, Qt::AscendingOrder);
    bandTableModel->setHeaderData(BAND_NAME, Qt::Horizontal, tr("Name"));
    bandTableModel->setHeaderData(BAND_START_FREQ, Qt::Horizontal, tr("Start (MHz)"));
    bandTableModel->setHeaderData(BAND_END_FREQ, Qt::Horizontal, tr("End (MHz)"));
    bandTableModel->setHeaderData(BAND_ENABLED, Qt::Horizontal, tr("State"));
    bandTableModel->setHeaderData(BAND_SAT_DESIGNATOR, Qt::Horizontal, tr("SAT Mode"));
    ui->bandTableView->setModel(bandTableModel);
    ui->bandTableView->hideColumn(BAND_ID);
    ui->bandTableView->hideColumn(BAND_LAST_SEEN_FREQ);
    // Visual positions count hidden columns too: the SAT column moves from 6 to 4, so it shows
    // right after End and before State.
    ui->bandTableView->horizontalHeader()->moveSection(BAND_SAT_DESIGNATOR, 4);
    ui->bandTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Band names cannot be edited in the table; ranges, state and SAT mode can.
    ui->bandTableView->setItemDelegateForColumn(BAND_NAME, new ReadOnlyDelegate(ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_START_FREQ,
                                                new UnitFormatDelegate(QString(), 6, 0.001, ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_END_FREQ,
                                                new UnitFormatDelegate(QString(), 6, 0.001, ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_ENABLED, new CheckBoxDelegate(ui->bandTableView));
    // A failed select leaves the table empty and is only logged.
    if (!bandTableModel->select())
        qCWarning(lcRuntime) << "Cannot read the bands:" << bandTableModel->lastError().text();

    refreshBandmapGuideCombo();
}

void BandsSettingsPage::refreshBandmapGuideCombo()
{
    TUVO_TRACE_ENTRY;

    QComboBox *combo = ui->bandmapGuideComboBox;
    // The blocker keeps the rebuild from calling bandmapGuideChanged, which would store the shown
    // item back.
    const QSignalBlocker blocker(combo);

    const QList<BandmapGuide::Profile> profiles = BandmapGuide::profiles();
    const QString currentId = BandmapGuide::currentProfileId();
    const bool enabled = BandmapGuide::isEnabled();

    combo->clear();
    // Item 0 is Off with an empty id; each profile item carries its id, so empty data means Off in
    // bandmapGuideChanged.
    combo->addItem(tr("Off"), QString());
    int currentIndex = -1;
    for (const BandmapGuide::Profile &profile : profiles) {
        combo->addItem(profile.title, profile.id);
        // The stored guide is matched only while the guide is enabled; when it is off, Off is
        // shown.
        if (enabled && profile.id == currentId)
            currentIndex = combo->count() - 1;
    }
    // After Off, the first profile sits at index 1.
    const int firstProfileIndex = profiles.isEmpty() ? -1 : 1;

    if (!enabled) {
        combo->setCurrentIndex(0);
    } else if (currentIndex >= 0) {
        combo->setCurrentIndex(currentIndex);
    } else if (firstProfileIndex >= 0) {
        // The stored guide is gone: the first one takes its place, as on the band map.
        combo->setCurrentIndex(firstProfileIndex);
        // For example, if the guide is on but its stored id is among no profile, the first profile
        // is shown and stored as enabled.
        mendStoredGuide(true, profiles.constFirst().id);
    } else {
        combo->setCurrentIndex(0);
        // With no profiles at all, Off is shown and the guide is stored as disabled.
        mendStoredGuide(false, QString());
    }
}

void BandsSettingsPage::mendStoredGuide(bool enabled, const QString &profileId)
{
    // No choice of the operator's: the band map draws the same without it, so a log that does
    // not take it now is only noted.
    LogWriteTransaction::Outcome outcome;
    // A failure is only logged, and the combo keeps showing the replacement.
    if (!BandmapGuide::setGuide(enabled, profileId, &outcome))
        qCWarning(lcRuntime) << "The bandmap guide in place of a missing one was not stored:" << outcome.reason();
}

void BandsSettingsPage::bandmapGuideChanged(int index)
{
    qCDebug(lcParams) << index;

    if (index < 0)
        return;
    // The id is empty for Off, which turns the guide off.
    const QString id = ui->bandmapGuideComboBox->itemData(index).toString();
    // Off keeps the chosen guide stored for the next time the guide is switched on.
    LogWriteTransaction::Outcome outcome;
    if (!BandmapGuide::setGuide(!id.isEmpty(), id, &outcome)) {
        // After a refusal the rebuild shows what is actually stored rather than the choice the log
        // did not take.
        refreshBandmapGuideCombo();
        StoreRefusal::tell(dialog, tr("the bandmap guide"), outcome);
        return;
    }
    // Every band map redraws with the new guide.
    BandmapWidget::refreshAllBandmaps();
}

void BandsSettingsPage::editBandmapGuide()
{
    TUVO_TRACE_ENTRY;

    BandmapGuideDialog guides(dialog);
    // A cancelled dialog leaves the combo and the band maps as they were.
    if (guides.exec() != QDialog::Accepted)
        return;
    // Guides may have been added or removed in the dialog; the rebuild also replaces a current
    // guide that is now gone.
    refreshBandmapGuideCombo();
    BandmapWidget::refreshAllBandmaps();
}
