// Not UI_EDITACTIVITIESDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_EDITACTIVITIESDIALOG_H_INCLUDED
#define UI_EDITACTIVITIESDIALOG_H_INCLUDED

#include <QDialog>
#include <QModelIndex>
#include <memory>

namespace Ui {
class EditActivitiesDialog;
}

// The list of stored activities with Add, Edit and Remove. Adding and editing run the activity
// editor; a removal is written at once, together with the layout profile of the same name.
// Run modally; it returns no result. GUI thread only.
class EditActivitiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditActivitiesDialog(QWidget *parent = nullptr);
    ~EditActivitiesDialog() override;

public slots:
    void addButton();
    void editButton();
    void removeButton();
    void editEvent(const QModelIndex &index);

private:
    void loadProfiles();

    std::unique_ptr<Ui::EditActivitiesDialog> ui;
};

#endif // UI_EDITACTIVITIESDIALOG_H_INCLUDED
