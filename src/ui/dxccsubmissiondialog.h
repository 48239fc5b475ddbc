#ifndef UI_DXCCSUBMISSIONDIALOG_H
#define UI_DXCCSUBMISSIONDIALOG_H

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

#include "data/bandplan.h"

class QCheckBox;
class QSqlQueryModel;
class SqlListModel;

// Which contacts to send in for DXCC credit: for one own entity, one confirmed contact per
// DXCC slot (an entity, or an entity and band), LoTW confirmations first, then paper, then the
// newest, with the slot's credit state as the log's credit columns hold it. Every change of an
// option recomputes the list with one statement; the listed contacts go to the export dialog.
// The list only reads the log, and nothing is stored: each opening starts from the defaults.
// GUI thread only; run modally.
class DXCCSubmissionDialog : public QDialog
{
    Q_OBJECT
public:
    // The item data of the band scope box.
    enum DXCCBandScope
    {
        SCOPE_ENTITY = 0,
        SCOPE_FIVE_BAND = 1,
        SCOPE_ALL_BANDS = 2,
        SCOPE_CUSTOM = 3,
    };

    explicit DXCCSubmissionDialog(QWidget *parent = nullptr);
    ~DXCCSubmissionDialog() override;

    // The condition on the mode group (modes.dxcc, alias m) of the chosen category.
    QString buildModeGroupFilter() const;
    DXCCBandScope currentScope() const;
    // The bands a scope covers; empty for the entity level and for an unknown scope.
    QStringList getSelectedBands(DXCCBandScope scope) const;
    // The own DXCC entity of the entity box's current row; empty without one.
    QString getSelectedEntity() const;
    // Checks exactly the band boxes named in bands (letter case ignored), without a refresh.
    void selectBandPreset(const QStringList &bands);
    void setBandControlsVisible(bool visible);
    void updateStatusLabel(int count, const QStringList &bands, DXCCBandScope scope);

public slots:
    void refreshTable();
    // The argument is ignored.
    void onBandScopeChanged(int index);
    void onFiveBandClicked();
    void onAllBandsClicked();
    void exportAsADIF();

private:
    struct Form;

    void buildForm();
    // Leaves the list without rows or columns, running no statement; the export button stays.
    void emptyList(const QStringList &bands, DXCCBandScope scope);

    std::unique_ptr<Form> ui;
    QSqlQueryModel *m_model = nullptr;
    SqlListModel *m_entityModel = nullptr;
    QList<QCheckBox *> m_bandCheckBoxes; // in band-list order, owned by the dialog
    QList<Band> m_bands;                 // enabled bands, read once
    quint8 m_bandsPerRow = 14;
    QStringList m_fiveBandPreset;
};

#endif // UI_DXCCSUBMISSIONDIALOG_H
