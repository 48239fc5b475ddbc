/*
 * Lists the stored activity profiles by name and lets the operator add, edit or remove them. Add
 * and edit open an ActivityEditor modally, on an empty name or on the chosen row's name. Remove
 * deletes the activity and the main layout of the same name in one log write, and puts both
 * managers back when that write is refused. After adding and after removing, the list is rebuilt
 * from ActivityProfilesManager, so it shows what the manager holds.
 */
#include "ui/editactivitiesdialog.h"
#include "ui_editactivitiesdialog.h"

#include <QStringListModel>

#include "core/debuglog.h"
#include "data/activityprofile.h"
#include "data/mainlayoutprofile.h"
#include "ui/activityeditor.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.EditLayoutDialog")

EditActivitiesDialog::EditActivitiesDialog(QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::EditActivitiesDialog>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // setupUi creates the buttons and the list view that the connections below refer to, so it has
    // to run first.
    ui->setupUi(this);
    connect(ui->addButton, &QPushButton::clicked, this, &EditActivitiesDialog::addButton);
    connect(ui->editButton, &QPushButton::clicked, this, &EditActivitiesDialog::editButton);
    connect(ui->removeButton, &QPushButton::clicked, this, &EditActivitiesDialog::removeButton);
    // A double click edits that row, which is the same path the Edit button takes with the first
    // selected index.
    connect(ui->listView, &QListView::doubleClicked, this, &EditActivitiesDialog::editEvent);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    loadProfiles();
}

EditActivitiesDialog::~EditActivitiesDialog() = default;

void EditActivitiesDialog::loadProfiles()
{
    TUVO_TRACE_ENTRY;

    // The old model is deleted only after the view holds the new one, so the view never points at
    // a freed model. On the first call the view may have no model, and deleting a null pointer
    // does nothing.
    QAbstractItemModel *old = ui->listView->model();
    ui->listView->setModel(new QStringListModel(ActivityProfilesManager::instance()->profileNameList(), this));
    delete old;
}

void EditActivitiesDialog::addButton()
{
    TUVO_TRACE_ENTRY;

    // The editor runs modally. The list is reloaded whether the editor was accepted or not, so a
    // profile saved in it shows up.
    ActivityEditor editor(QString(), this);
    editor.exec();
    loadProfiles();
}

void EditActivitiesDialog::editButton()
{
    TUVO_TRACE_ENTRY;

    // Only the first selected index is edited. With nothing selected, the button does nothing.
    const QModelIndexList selected = ui->listView->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        editEvent(selected.first());
}

void EditActivitiesDialog::editEvent(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The name is the row's display text, which loadProfiles filled from profileNameList.
    const QString name = ui->listView->model()->data(index, Qt::DisplayRole).toString();
    qCDebug(lcParams) << name;
    ActivityEditor editor(name, this);
    editor.exec();
}

void EditActivitiesDialog::removeButton()
{
    TUVO_TRACE_ENTRY;

    // Remove acts on the current index, not on the selection that Edit uses. An invalid index
    // gives an empty name, and then nothing is removed.
    const QModelIndex current = ui->listView->currentIndex();
    const QString name = current.isValid() ? ui->listView->model()->data(current, Qt::DisplayRole).toString()
                                           : QString();
    qCDebug(lcParams) << name;

    if (name.isEmpty())
        return;

    // The activity and its layout go in one write. removeProfile clears the current activity
    // quietly, without profileChanged. A refused write takes nothing away: the managers get back
    // what the table still holds.
    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    // Both snapshots are taken before either removal, because a refused write restores both
    // managers from them.
    const auto activitiesBefore = activities->takeSnapshot();
    const auto layoutsBefore = layouts->takeSnapshot();
    activities->removeProfile(name);
    layouts->removeProfile(name);
    // The && skips the layout write when the activity write fails. Both writes run inside the one
    // store call.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
        [activities, layouts] { return activities->writeProfiles() && layouts->writeProfiles(); });
    // The managers announce their current profiles only after the write was stored, so no listener
    // hears of a removal that was rolled back.
    if (outcome.stored) {
        activities->announceCurrent();
        layouts->announceCurrent();
    } else {
        activities->restoreSnapshot(activitiesBefore);
        layouts->restoreSnapshot(layoutsBefore);
        StoreRefusal::tell(this, tr("the activities"), outcome);
    }

    // The list is reloaded in both outcomes.
    loadProfiles();
}

#include "moc_editactivitiesdialog.cpp"
