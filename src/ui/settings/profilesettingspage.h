#ifndef UI_SETTINGS_PROFILESETTINGSPAGE_H
#define UI_SETTINGS_PROFILESETTINGSPAGE_H

#include <QString>
#include <QStringList>

#include <functional>

#include "ui/settings/settingspage.h"

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QVariant;

// One of the seven profile editors of the settings dialog: a list of the profile names, a form,
// an add button that reads "Add", or "Modify" while a listed profile is loaded into the form,
// and a delete button. The profile name is the key.
//
// Additions and removals change the process-wide manager at once. restore() puts back the
// profiles and the current name the manager held when the page was made; write() has the
// manager rewrite its table in the dialog's transaction without telling the program, and
// saved() tells it once the transaction is committed.
class ProfileSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // kind names the profile in the dialog's questions ("station", "rig"); addButton and
    // nameEdit are the form's.
    template<typename Manager>
    ProfileSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, QWidget *tab, Manager *manager, const QString &kind,
                        QPushButton *addButton, QLineEdit *nameEdit)
        : SettingsPage(ui, dialog, tab)
        , m_kind(kind)
        , m_addButton(addButton)
        , m_nameEdit(nameEdit)
    {
        const auto snapshot = manager->takeSnapshot();
        m_restore = [manager, snapshot]() { manager->restoreSnapshot(snapshot); };
        m_save = [manager]() { return manager->writeProfiles(); };
        m_announce = [manager]() { manager->announceCurrent(); };
    }

    // Refuses while a loaded profile was not confirmed ("Modify"), with the page shown.
    QString validate() override;
    bool write(LogWriteTransaction &transaction) override;
    void saved() override;
    void restore() override;

    QString kind() const { return m_kind; }
    // What the name field holds.
    QString typedName() const;
    // The form holds something typed or chosen that was never added: its button reads "Add".
    bool unadded() const;
    // The profile of the form goes to the manager, or the page says why not and keeps the form.
    virtual void add() = 0;
    // The form empty, its button "Add".
    virtual void clearForm() = 0;

protected:
    // The form holds anything the operator typed or chose beyond its empty state.
    virtual bool filled() const = 0;
    // Whether any of the edits holds a text.
    static bool anyText(const QList<QLineEdit *> &edits);

    // Removes each selected row of the view from its model and calls remover with the row's
    // name; the list is not rebuilt from the manager.
    static void removeSelected(QListView *view, const std::function<void(const QString &)> &remover);
    // The names the view's list shows.
    static void setViewNames(QListView *view, const QStringList &names);

    // The serial and network fields of the equipment forms.
    static void fillFlowControlCombo(QComboBox *combo);
    static void fillParityCombo(QComboBox *combo);
    static void fillDTRRTSCombo(QComboBox *combo);
    // The row of the combo whose item data is value, or fallback when no row has it.
    static int rowWithData(const QComboBox *combo, const QVariant &value, int fallback);
    // A stored number as the serial combos list it: "1", "2", "9600".
    static QString comboNumberText(double value);
    // A port field refuses its text when its validator does not accept it; an empty field is no
    // port.
    static bool portRefused(const QLineEdit *edit);

private:
    QString m_kind;
    QPushButton *m_addButton;
    QLineEdit *m_nameEdit;
    std::function<void()> m_restore;
    std::function<bool()> m_save;
    std::function<void()> m_announce;
};

#endif // UI_SETTINGS_PROFILESETTINGSPAGE_H
