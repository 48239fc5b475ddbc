/*
 * Edits antenna profiles on the settings dialog's Antennas tab. A double click loads a profile
 * into the form and relabels Add as Modify; add stores the form's fields under the name in the
 * form, and delete removes the selected names. After each change the list view is re-read from
 * AntProfilesManager and the form is cleared.
 */
#include "ui/settings/antennasettingspage.h"
#include "ui_settingsdialog.h"

#include <QStringListModel>

#include "core/debuglog.h"
#include "data/antprofile.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

AntennaSettingsPage::AntennaSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : ProfileSettingsPage(ui, dialog, ui->antennasTab, AntProfilesManager::instance(), tr("antenna"),
                          ui->antAddProfileButton, ui->antProfileNameEdit)
    , antProfManager(AntProfilesManager::instance())
{
}

AntennaSettingsPage::~AntennaSettingsPage() = default;

bool AntennaSettingsPage::filled() const
{
    // Any field away from its cleared value counts as filled; the cleared form is exactly what
    // clearForm leaves.
    return !ui->antProfileNameEdit->text().isEmpty() || !ui->antDescEdit->toPlainText().isEmpty()
           || ui->antAzBeamWidthSpinBox->value() != 0 || ui->antAzOffsetSpinBox->value() != 0;
}

void AntennaSettingsPage::setup()
{
    // The model is parented to the view and so deleted with it; refreshAntProfilesView fills it
    // through setViewNames.
    ui->antProfilesListView->setModel(new QStringListModel(ui->antProfilesListView));
}

void AntennaSettingsPage::read()
{
    refreshAntProfilesView();
}

void AntennaSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    // Stops here, leaving the form and the button as they are, when refuseEmpty refuses an empty
    // name.
    if (refuseEmpty({{ui->antProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    ui->antAddProfileButton->setText(tr("Add"));

    AntProfile profile;
    profile.profile_name = ui->antProfileNameEdit->text();
    profile.desc = ui->antDescEdit->toPlainText();
    profile.azimuth_beamwidth = ui->antAzBeamWidthSpinBox->value();
    profile.azimuth_offset = ui->antAzOffsetSpinBox->value();

    // Add and Modify both end in this call, keyed by the name in the form.
    antProfManager->addProfile(profile.profile_name, profile);
    refreshAntProfilesView();
    clearForm();
}

void AntennaSettingsPage::delAntProfile()
{
    TUVO_TRACE_ENTRY;

    // The lambda removes each name that removeSelected hands it from the view's selection.
    removeSelected(ui->antProfilesListView, [this](const QString &name) { antProfManager->removeProfile(name); });
    clearForm();
}

void AntennaSettingsPage::doubleClickAntProfile(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The profile is looked up by the name the list shows.
    const AntProfile profile = antProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    ui->antProfileNameEdit->setText(profile.profile_name);
    ui->antDescEdit->setPlainText(profile.desc);
    ui->antAzBeamWidthSpinBox->setValue(profile.azimuth_beamwidth);
    ui->antAzOffsetSpinBox->setValue(profile.azimuth_offset);
    ui->antAddProfileButton->setText(tr("Modify"));
}

void AntennaSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    ui->antProfileNameEdit->clear();
    // The placeholder is emptied as well as the text.
    ui->antProfileNameEdit->setPlaceholderText(QString());
    ui->antDescEdit->clear();
    // A beam width of 0 reads "Unspecified".
    ui->antAzBeamWidthSpinBox->setValue(0);
    ui->antAzOffsetSpinBox->setValue(0);
    ui->antAddProfileButton->setText(tr("Add"));
}

void AntennaSettingsPage::refreshAntProfilesView()
{
    TUVO_TRACE_ENTRY;

    setViewNames(ui->antProfilesListView, antProfManager->profileNameList());
}
