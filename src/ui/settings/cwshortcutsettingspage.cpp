/*
 * Edits CW shortcut profiles, each a name with seven label and macro pairs shown in the F1 to F7
 * edits. The two edit lists return those edits in key order. add(), the double-click handler and
 * clearForm() walk them in step with the profile's entries up to macroCount. setup() gives the
 * list view its model, and read() fills it only after that. A double-click loads a profile and
 * turns Add into Modify. Deleting removes every selected profile, with no check of where it is
 * used, and then resets the form.
 */
#include "ui/settings/cwshortcutsettingspage.h"
#include "ui_settingsdialog.h"

#include <QStringListModel>

#include "core/debuglog.h"
#include "data/cwshortcutprofile.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

CWShortcutSettingsPage::CWShortcutSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : ProfileSettingsPage(ui, dialog, ui->cwTab, CWShortcutProfilesManager::instance(), tr("CW shortcut"),
                          ui->cwShortcutAddProfileButton, ui->cwShortcutProfileNameEdit)
    , cwShortcutProfManager(CWShortcutProfilesManager::instance())
{
}

CWShortcutSettingsPage::~CWShortcutSettingsPage() = default;

bool CWShortcutSettingsPage::filled() const
{
    // True when the name or any of the fourteen label and macro edits holds text.
    return anyText(QList<QLineEdit *>{ui->cwShortcutProfileNameEdit} + cwShortcutLabelEdits()
                   + cwShortcutMacroEdits());
}

void CWShortcutSettingsPage::setup()
{
    ui->cwShortcutListView->setModel(new QStringListModel(ui->cwShortcutListView));
}

void CWShortcutSettingsPage::read()
{
    if (!ui->cwShortcutListView->model())
        return;
    refreshCWShortcutProfilesView();
}

QList<QLineEdit *> CWShortcutSettingsPage::cwShortcutLabelEdits() const
{
    // The order is the binding: position i holds the label for key F(i+1) and matches
    // shortDescs[i].
    return {ui->cwShortcutF1ShortEdit, ui->cwShortcutF2ShortEdit, ui->cwShortcutF3ShortEdit, ui->cwShortcutF4ShortEdit,
            ui->cwShortcutF5ShortEdit, ui->cwShortcutF6ShortEdit, ui->cwShortcutF7ShortEdit};
}

QList<QLineEdit *> CWShortcutSettingsPage::cwShortcutMacroEdits() const
{
    return {ui->cwShortcutF1MacroEdit, ui->cwShortcutF2MacroEdit, ui->cwShortcutF3MacroEdit, ui->cwShortcutF4MacroEdit,
            ui->cwShortcutF5MacroEdit, ui->cwShortcutF6MacroEdit, ui->cwShortcutF7MacroEdit};
}

void CWShortcutSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    if (refuseEmpty({{ui->cwShortcutProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;

    // The button goes back to Add before storing, just as clearForm() later sets it.
    if (ui->cwShortcutAddProfileButton->text() == tr("Modify"))
        ui->cwShortcutAddProfileButton->setText(tr("Add"));

    const QList<QLineEdit *> labels = cwShortcutLabelEdits();
    const QList<QLineEdit *> macros = cwShortcutMacroEdits();
    CWShortcutProfile profile;
    profile.profile_name = ui->cwShortcutProfileNameEdit->text();
    // at(i) needs each edit list to hold at least macroCount edits.
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        profile.shortDescs[i] = labels.at(i)->text();
        profile.macros[i] = macros.at(i)->text();
    }

    cwShortcutProfManager->addProfile(profile.profile_name, profile);
    refreshCWShortcutProfilesView();
    clearForm();
}

void CWShortcutSettingsPage::doubleClickCWShortcutProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const CWShortcutProfile profile = cwShortcutProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    const QList<QLineEdit *> labels = cwShortcutLabelEdits();
    const QList<QLineEdit *> macros = cwShortcutMacroEdits();

    ui->cwShortcutProfileNameEdit->setText(profile.profile_name);
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        // value(i) is used rather than at(i): an entry the stored profile lacks shows as empty
        // text.
        labels.at(i)->setText(profile.shortDescs.value(i));
        macros.at(i)->setText(profile.macros.value(i));
    }
    ui->cwShortcutAddProfileButton->setText(tr("Modify"));
}

void CWShortcutSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    ui->cwShortcutProfileNameEdit->setPlaceholderText(QString());
    ui->cwShortcutProfileNameEdit->clear();
    for (QLineEdit *edit : cwShortcutLabelEdits() + cwShortcutMacroEdits())
        edit->clear();
    ui->cwShortcutAddProfileButton->setText(tr("Add"));
}

void CWShortcutSettingsPage::delCWShortcutProfile()
{
    TUVO_TRACE_ENTRY;

    // The callback runs for each selected name and drops that profile from the manager.
    removeSelected(ui->cwShortcutListView,
                   [this](const QString &name) { cwShortcutProfManager->removeProfile(name); });
    clearForm();
}

void CWShortcutSettingsPage::refreshCWShortcutProfilesView()
{
    setViewNames(ui->cwShortcutListView, cwShortcutProfManager->profileNameList());
}
