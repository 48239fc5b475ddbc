#ifndef UI_QSODETAILDIALOG_H
#define UI_QSODETAILDIALOG_H

#include <QDialog>
#include <QSqlRecord>

// The detail dialog of one stored contact, run modally with exec(). Until its own form exists it
// shows the callsign and the start time read-only and changes nothing.
class QSODetailDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSODetailDialog(const QSqlRecord &qso, QWidget *parent = nullptr);

signals:
    // After a changed contact was written.
    void contactUpdated(QSqlRecord &record);
};

#endif // UI_QSODETAILDIALOG_H
