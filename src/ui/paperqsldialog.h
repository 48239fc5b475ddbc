#ifndef UI_PAPERQSLDIALOG_H
#define UI_PAPERQSLDIALOG_H

#include <QDialog>
#include <QSqlRecord>

// The paper QSL card files of one contact, run modally with exec(). Until the card store exists
// it only names the contact.
class PaperQSLDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PaperQSLDialog(const QSqlRecord &qso, QWidget *parent = nullptr);
};

#endif // UI_PAPERQSLDIALOG_H
