#ifndef UI_UPLOADQSODIALOG_H
#define UI_UPLOADQSODIALOG_H

#include <QDialog>

// The upload of contacts to the online logs. So far it offers nothing to upload: it only closes.
class UploadQSODialog : public QDialog
{
    Q_OBJECT
public:
    explicit UploadQSODialog(QWidget *parent = nullptr);
};

#endif // UI_UPLOADQSODIALOG_H
