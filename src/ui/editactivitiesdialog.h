#ifndef UI_EDITACTIVITIESDIALOG_H
#define UI_EDITACTIVITIESDIALOG_H

#include <QDialog>

// Stands in for the activity editor until it is built: a modal dialog with OK and Cancel that
// edits nothing.
class EditActivitiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditActivitiesDialog(QWidget *parent = nullptr);
};

#endif // UI_EDITACTIVITIESDIALOG_H
