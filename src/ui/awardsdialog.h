#ifndef UI_AWARDSDIALOG_H
#define UI_AWARDSDIALOG_H

#include <QDialog>
#include <QList>

#include "awards/awarddefinition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class SqlListModel;

// The operator's progress towards one award at a time: the award, the own DXCC entity it is
// counted for, an optional user filter, the confirmations and mode groups that count and the
// "not worked"/"not confirmed" row filters. Every change recomputes the table; a double-clicked
// cell asks the logbook to show its contacts (awardConditionSelected). Nothing is stored: each
// opening starts with the defaults and the first award. GUI thread only.
class AwardsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AwardsDialog(QWidget *parent = nullptr);
    ~AwardsDialog() override;

    // The award at the award box's current index; null when there is none.
    AwardDefinition *currentAward() const;
    AwardFilterParams buildFilterParams() const;
    // The own DXCC entity of the entity box's current row; empty without one.
    QString getSelectedEntity() const;
    void setEntityInputEnabled(bool enabled);
    void setNotWorkedEnabled(bool enabled);
    void updateRulesButton(const AwardDefinition *award);
    void openRulesUrl() const;

signals:
    // A cell of an award table was picked: the country and band as shown, and the SQL
    // condition that selects its contacts.
    void awardConditionSelected(const QString &country, const QString &band, const QString &condition);

public slots:
    // The argument is ignored.
    void refreshTable(int);

private:
    void buildForm();
    void cellDoubleClicked(const QModelIndex &index);

    QList<AwardDefinition *> m_awards; // owned, in the award box's order
    SqlListModel *m_entityModel = nullptr;

    QComboBox *m_awardComboBox = nullptr;
    QPushButton *m_rulesPushButton = nullptr;
    QLabel *m_myEntityLabel = nullptr;
    QComboBox *m_myEntityComboBox = nullptr;
    QComboBox *m_userFilterComboBox = nullptr;
    QCheckBox *m_lotwCheckBox = nullptr;
    QCheckBox *m_eqslCheckBox = nullptr;
    QCheckBox *m_paperCheckBox = nullptr;
    QCheckBox *m_cwCheckBox = nullptr;
    QCheckBox *m_phoneCheckBox = nullptr;
    QCheckBox *m_digiCheckBox = nullptr;
    QLabel *m_notWorkedLabel = nullptr;
    QCheckBox *m_notWorkedCheckBox = nullptr;
    QCheckBox *m_notConfirmedCheckBox = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
};

#endif // UI_AWARDSDIALOG_H
