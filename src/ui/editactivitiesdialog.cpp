#include "ui/editactivitiesdialog.h"
#include "ui_editactivitiesdialog.h"

#include <QMessageBox>
#include <QStringListModel>

#include "core/debuglog.h"
#include "data/activityprofile.h"
#include "data/mainlayoutprofile.h"
#include "ui/activityeditor.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.EditLayoutDialog")

EditActivitiesDialog::EditActivitiesDialog(QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::EditActivitiesDialog>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    connect(ui->addButton, &QPushButton::clicked, this, &EditActivitiesDialog::addButton);
    connect(ui->editButton, &QPushButton::clicked, this, &EditActivitiesDialog::editButton);
    connect(ui->removeButton, &QPushButton::clicked, this, &EditActivitiesDialog::removeButton);
    connect(ui->listView, &QListView::doubleClicked, this, &EditActivitiesDialog::editEvent);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    loadProfiles();
}

EditActivitiesDialog::~EditActivitiesDialog() = default;

void EditActivitiesDialog::loadProfiles()
{
    TUVO_TRACE_ENTRY;

    QAbstractItemModel *old = ui->listView->model();
    ui->listView->setModel(new QStringListModel(ActivityProfilesManager::instance()->profileNameList(), this));
    delete old;
}

void EditActivitiesDialog::addButton()
{
    TUVO_TRACE_ENTRY;

    ActivityEditor editor(QString(), this);
    editor.exec();
    loadProfiles();
}

void EditActivitiesDialog::editButton()
{
    TUVO_TRACE_ENTRY;

    const QModelIndexList selected = ui->listView->selectionModel()->selectedIndexes();
    if (!selected.isEmpty())
        editEvent(selected.first());
}

void EditActivitiesDialog::editEvent(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const QString name = ui->listView->model()->data(index, Qt::DisplayRole).toString();
    qCDebug(lcParams) << name;
    ActivityEditor editor(name, this);
    editor.exec();
}

void EditActivitiesDialog::removeButton()
{
    TUVO_TRACE_ENTRY;

    const QModelIndex current = ui->listView->currentIndex();
    const QString name = current.isValid() ? ui->listView->model()->data(current, Qt::DisplayRole).toString()
                                           : QString();
    qCDebug(lcParams) << name;

    // removeProfile clears the selection of the current profile quietly, without profileChanged.
    // A refused write takes nothing away: the manager gets back what the table still holds, and
    // the layout stays while its activity does.
    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    const bool hadActivity = activities->profileNameList().contains(name);
    const ActivityProfile oldActivity = activities->getProfile(name);
    activities->removeProfile(name);
    bool removed = activities->save();
    if (!removed && hadActivity)
        activities->addProfile(name, oldActivity);

    if (removed) {
        MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
        const bool hadLayout = layouts->profileNameList().contains(name);
        const MainLayoutProfile oldLayout = layouts->getProfile(name);
        layouts->removeProfile(name);
        removed = layouts->save();
        if (!removed && hadLayout)
            layouts->addProfile(name, oldLayout);
    }

    if (!removed)
        QMessageBox::critical(this, tr("Tuvo Error"), tr("Cannot remove the activity from the database."),
                              QMessageBox::Ok);

    loadProfiles();
}

#include "moc_editactivitiesdialog.cpp"
