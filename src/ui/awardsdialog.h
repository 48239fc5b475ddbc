#ifndef UI_AWARDSDIALOG_H
#define UI_AWARDSDIALOG_H

#include <QDialog>

// The award tables. So far it shows no table and picks no condition: it only closes.
class AwardsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AwardsDialog(QWidget *parent = nullptr);

signals:
    // A cell of an award table was picked: the country and band as shown, and the SQL
    // condition that selects its contacts.
    void awardConditionSelected(const QString &country, const QString &band, const QString &condition);
};

#endif // UI_AWARDSDIALOG_H
