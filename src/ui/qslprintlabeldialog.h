#ifndef UI_QSLPRINTLABELDIALOG_H
#define UI_QSLPRINTLABELDIALOG_H

#include <QDialog>

// The printing of QSL labels. So far it prints nothing: it only closes.
class QSLPrintLabelDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSLPrintLabelDialog(QWidget *parent = nullptr);
};

#endif // UI_QSLPRINTLABELDIALOG_H
