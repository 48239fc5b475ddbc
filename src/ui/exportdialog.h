#ifndef UI_EXPORTDIALOG_H
#define UI_EXPORTDIALOG_H

#include <QDialog>
#include <QList>
#include <QSqlRecord>

// The export dialog for exactly the given contacts, run modally with exec(). Until its form
// exists it only counts them.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportDialog(const QList<QSqlRecord> &qsos, QWidget *parent = nullptr);

    // The contacts the dialog was opened for.
    const QList<QSqlRecord> &contacts() const { return m_qsos; }

private:
    QList<QSqlRecord> m_qsos;
};

#endif // UI_EXPORTDIALOG_H
