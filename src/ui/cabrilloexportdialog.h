#ifndef UI_CABRILLOEXPORTDIALOG_H
#define UI_CABRILLOEXPORTDIALOG_H

#include <QDialog>

// The export of a contest log as a Cabrillo file. So far it exports nothing: it only closes.
class CabrilloExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CabrilloExportDialog(QWidget *parent = nullptr);
};

#endif // UI_CABRILLOEXPORTDIALOG_H
