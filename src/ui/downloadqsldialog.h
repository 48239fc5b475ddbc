#ifndef UI_DOWNLOADQSLDIALOG_H
#define UI_DOWNLOADQSLDIALOG_H

#include <QDialog>

// The download of QSL confirmations from the online services. So far it downloads nothing: it only closes.
class DownloadQSLDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadQSLDialog(QWidget *parent = nullptr);
};

#endif // UI_DOWNLOADQSLDIALOG_H
