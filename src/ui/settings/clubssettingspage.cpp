/*
 * The Clubs tab: setup() builds one checkbox per row of the membership_directory table, in a grid
 * six wide. Each box is labelled with the list's short description and checked when that name is
 * among the enabled club lists. write() stores the labels of the checked boxes as the enabled
 * lists, so a box's text doubles as its list's key. With no rows, a note replaces the boxes and
 * write() keeps what is stored.
 */
#include "ui/settings/clubssettingspage.h"
#include "ui_settingsdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "service/membershipqe.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

ClubsSettingsPage::ClubsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : SettingsPage(ui, dialog, ui->clubsTab)
{
}

ClubsSettingsPage::~ClubsSettingsPage() = default;

void ClubsSettingsPage::setup()
{
    generateMembershipCheckboxes();
}

bool ClubsSettingsPage::write(LogWriteTransaction &)
{
    // Without the directory (no download yet) there was nothing to choose: the stored choice
    // stays for the next start that has it.
    if (memberListCheckBoxes.isEmpty())
        return true;
    QList<QString> enabledLists;
    for (const QCheckBox *box : std::as_const(memberListCheckBoxes)) {
        if (box->isChecked())
            enabledLists << box->text();
    }
    return MembershipQE::instance()->saveEnabledClubLists(enabledLists);
}

void ClubsSettingsPage::generateMembershipCheckboxes()
{
    TUVO_TRACE_ENTRY;

    // A local model. The boxes keep no link to it, and it is gone once the grid is built.
    QSqlTableModel directory;
    directory.setTable(QStringLiteral("membership_directory"));
    directory.setSort(0, Qt::AscendingOrder);
    if (!directory.select())
        qCWarning(lcRuntime) << "Cannot read the club lists:" << directory.lastError().text();
    // The model can fetch rows in batches. Fetching until nothing is left makes rowCount() cover
    // every list.
    while (directory.canFetchMore())
        directory.fetchMore();

    const QList<QString> enabled = MembershipQE::instance()->getEnabledClubLists();
    const QSqlRecord fields = directory.record();
    // A missing column gives -1, and reading it yields an invalid value, which becomes empty text.
    const int shortIndex = fields.indexOf(QStringLiteral("short_desc"));
    const int longIndex = fields.indexOf(QStringLiteral("long_desc"));
    const int countIndex = fields.indexOf(QStringLiteral("num_records"));
    constexpr int boxesPerRow = 6;

    for (int i = 0; i < directory.rowCount(); ++i) {
        const QSqlRecord record = directory.record(i);
        const QString shortDesc = record.value(shortIndex).toString();
        // The dialog parents each box, and Qt deletes them with it. The list only points at them.
        auto *box = new QCheckBox(shortDesc, dialog);
        // The description is the club directory's, as downloaded: text, never markup.
        box->setToolTip(HtmlText::plainToolTip(record.value(longIndex).toString() + QStringLiteral(" (") + tr("members")
                                               + QStringLiteral(": %1)").arg(record.value(countIndex).toString())));
        box->setChecked(enabled.contains(shortDesc));
        memberListCheckBoxes << box;
        // Example: the eighth list (i = 7) goes to grid row 1, column 1.
        ui->clubListGrig->addWidget(box, i / boxesPerRow, i % boxesPerRow);
    }

    // write() checks this same empty list to leave the stored choice untouched.
    if (memberListCheckBoxes.isEmpty())
        ui->clubListGrig->addWidget(new QLabel(tr("Required internet connection during application start"), dialog));
}
