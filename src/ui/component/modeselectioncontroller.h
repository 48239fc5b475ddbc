#ifndef UI_COMPONENT_MODESELECTIONCONTROLLER_H
#define UI_COMPONENT_MODESELECTIONCONTROLLER_H

#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>

class QComboBox;
class QSqlTableModel;
class QStringListModel;

// Binds a mode box and a submode box to the table modes: the mode box lists the mode names in
// name order, and choosing a mode (applyCurrentMode) fills the submode box with that mode's
// submodes and announces the mode's default report. The options adapt it to the QSO form, the
// contact detail dialog and the logbook's cell editor.
//
// The boxes are not owned. Every fill happens with the boxes' signals blocked, so their owner
// sees only the changes the operator makes. With a null box nothing is bound and every
// operation does nothing. GUI thread only, on the default connection.
class ModeSelectionController : public QObject
{
    Q_OBJECT
public:
    // enabledOnly: list only the enabled modes. selectFirstSubmode: after a fill select the
    // first real submode, after emptying select nothing. hideEmptySubmodes: a mode without
    // submodes hides the submode box instead of disabling it. fallbackToFirstMode: when
    // reloadModel no longer finds the selected mode, select the first one.
    ModeSelectionController(QComboBox *modeBox, QComboBox *submodeBox, bool enabledOnly,
                            bool selectFirstSubmode, bool hideEmptySubmodes,
                            bool fallbackToFirstMode, QObject *parent = nullptr);

public slots:
    // Refills the submodes of the selected mode and announces its report (empty when no mode
    // is selected).
    void applyCurrentMode();
    // Reads the table again (modes may have been enabled, disabled or edited), keeping the
    // selected mode and submode where they are still listed.
    void reloadModel();

signals:
    // The selected mode's default report ("59", "599", "-1" ...); empty when it has none.
    void defaultReportChanged(const QString &report);

private:
    void applySubmodes(const QList<QString> &submodes);
    QSqlRecord currentRecord() const;

    QComboBox *m_modeBox = nullptr;
    QComboBox *m_submodeBox = nullptr;
    QSqlTableModel *m_modeModel = nullptr;
    QStringListModel *m_submodeModel = nullptr;
    bool m_enabledOnly = false;
    bool m_selectFirstSubmode = false;
    bool m_hideEmptySubmodes = false;
    bool m_fallbackToFirstMode = false;
    int m_nameColumn = -1;
};

#endif // UI_COMPONENT_MODESELECTIONCONTROLLER_H
