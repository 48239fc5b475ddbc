/*
 * Edits the rotator user-button profiles: a name plus four label edits and four bearing spin
 * boxes, kept in the RotUsrButtonsProfilesManager singleton. setup() gives the profile list view
 * its string model, and read() fills the list only once that model exists. add() refuses an empty
 * name or an out-of-range bearing, then stores the form under its name and clears it. A
 * double-click loads a stored profile into the form and turns the Add button into Modify.
 */
#include "ui/settings/rotatorbuttonssettingspage.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QStringListModel>

#include "core/debuglog.h"
#include "data/rotusrbuttonsprofile.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

RotatorButtonsSettingsPage::RotatorButtonsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : ProfileSettingsPage(ui, dialog, ui->rotsTab, RotUsrButtonsProfilesManager::instance(), tr("rotator button"),
                          ui->rotUsrButtonAddProfileButton, ui->rotUsrButtonProfileNameEdit)
    , rotUsrButtonsProfManager(RotUsrButtonsProfilesManager::instance())
{
}

RotatorButtonsSettingsPage::~RotatorButtonsSettingsPage() = default;

bool RotatorButtonsSettingsPage::filled() const
{
    // The form counts as filled when the name or any label holds text, or any bearing differs from
    // its minimum; clearForm() puts -1 in each bearing, so a cleared bearing counts as untouched
    // only while -1 is that minimum.
    const QList<QSpinBox *> spins = rotUsrButtonBearingSpins();
    return anyText(QList<QLineEdit *>{ui->rotUsrButtonProfileNameEdit} + rotUsrButtonLabelEdits())
           || std::any_of(spins.begin(), spins.end(),
                          [](const QSpinBox *spin) { return spin->value() != spin->minimum(); });
}

void RotatorButtonsSettingsPage::setup()
{
    // The model is parented to the view; read() tests for it to know that setup() has run.
    ui->rotUsrButtonListView->setModel(new QStringListModel(ui->rotUsrButtonListView));
}

void RotatorButtonsSettingsPage::read()
{
    if (!ui->rotUsrButtonListView->model())
        return;
    refreshRotUsrButtonsProfilesView();
}

QList<QLineEdit *> RotatorButtonsSettingsPage::rotUsrButtonLabelEdits() const
{
    // Order matters: entry i here pairs with entry i of the bearing spins and with slot i of the
    // profile's shortDescs and values.
    return {ui->rotUsrButton1Edit, ui->rotUsrButton2Edit, ui->rotUsrButton3Edit, ui->rotUsrButton4Edit};
}

QList<QSpinBox *> RotatorButtonsSettingsPage::rotUsrButtonBearingSpins() const
{
    return {ui->rotUsrButtonSpinBox1, ui->rotUsrButtonSpinBox2, ui->rotUsrButtonSpinBox3, ui->rotUsrButtonSpinBox4};
}

void RotatorButtonsSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    if (refuseEmpty({{ui->rotUsrButtonProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    // Every bearing is in use, so each one is checked against its range.
    QList<std::tuple<BoundedSpinBox *, QString, bool>> typedBearings;
    for (QSpinBox *spin : rotUsrButtonBearingSpins())
        typedBearings.append({qobject_cast<BoundedSpinBox *>(spin), tr("Button Bearing"), true});
    if (refuseOutOfRange(typedBearings))
        return;

    if (ui->rotUsrButtonAddProfileButton->text() == tr("Modify"))
        ui->rotUsrButtonAddProfileButton->setText(tr("Add"));

    const QList<QLineEdit *> labels = rotUsrButtonLabelEdits();
    const QList<QSpinBox *> bearings = rotUsrButtonBearingSpins();
    RotUsrButtonsProfile profile;
    profile.profile_name = ui->rotUsrButtonProfileNameEdit->text();
    // Slot i of the labels and bearings goes into slot i of the profile; bearings are stored as
    // double.
    for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i) {
        profile.shortDescs[i] = labels.at(i)->text();
        profile.values[i] = double(bearings.at(i)->value());
    }

    rotUsrButtonsProfManager->addProfile(profile.profile_name, profile);
    refreshRotUsrButtonsProfilesView();
    clearForm();
}

void RotatorButtonsSettingsPage::doubleClickRotUsrButtonsProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    // The profile is looked up by the row's display text, which is its name.
    const RotUsrButtonsProfile profile = rotUsrButtonsProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    const QList<QLineEdit *> labels = rotUsrButtonLabelEdits();
    const QList<QSpinBox *> bearings = rotUsrButtonBearingSpins();

    ui->rotUsrButtonProfileNameEdit->setText(profile.profile_name);
    for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i) {
        labels.at(i)->setText(profile.shortDescs.value(i));
        // value(i, -1) gives -1 for a bearing the stored profile lacks, the same value clearForm()
        // puts in an empty bearing; a missing label becomes empty.
        bearings.at(i)->setValue(int(profile.values.value(i, -1)));
    }
    ui->rotUsrButtonAddProfileButton->setText(tr("Modify"));
}

void RotatorButtonsSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    // Dropping the placeholder removes the "Must not be empty" mark that refuseEmpty() may have
    // left.
    ui->rotUsrButtonProfileNameEdit->setPlaceholderText(QString());
    ui->rotUsrButtonProfileNameEdit->clear();
    for (QLineEdit *edit : rotUsrButtonLabelEdits())
        edit->clear();
    for (QSpinBox *spin : rotUsrButtonBearingSpins())
        spin->setValue(-1);
    ui->rotUsrButtonAddProfileButton->setText(tr("Add"));
}

void RotatorButtonsSettingsPage::delRotUsrButtonsProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelected(ui->rotUsrButtonListView,
                   [this](const QString &name) { rotUsrButtonsProfManager->removeProfile(name); });
    clearForm();
}

void RotatorButtonsSettingsPage::refreshRotUsrButtonsProfilesView()
{
    // The list shows the manager's names as they are after every add and delete.
    setViewNames(ui->rotUsrButtonListView, rotUsrButtonsProfManager->profileNameList());
}
