#ifndef UI_SETTINGS_SETTINGSPAGE_H
#define UI_SETTINGS_SETTINGSPAGE_H

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <tuple>
#include <utility>

class BoundedSpinBox;
class ImmediateTableModel;
class LogWriteTransaction;
class QDialog;
class QLineEdit;
class QWidget;

namespace Ui {
class SettingsDialog;
}

// The logic behind one page of the settings dialog's form. The dialog builds the form, owns its
// pages and calls them at fixed moments, in an order of its own across the pages:
//   setup()     once, after every page object exists: models, validators, combo entries. The
//               form's connections are live: filling a widget runs the dialog's slot, which
//               may call any page.
//   read()      fills the page's widgets from the stores.
//   validate()  asked by Save: empty, or the text of what Save must refuse. The page has put
//               the refused field forward as its check needs; the dialog says the text and
//               keeps the page in front.
//   write()     stores the page's rows inside the dialog's one log transaction; false when the
//               log refused one, and then nothing of the save is stored.
//   saved()     after the commit: what had to wait for it, and what lives outside the log.
//   restore()   the dialog closes without a committed save: puts back what the page changed
//               outside the form while the dialog was open.
// The pages keep the dialog's translation context and logging categories. Window thread only.
class SettingsPage
{
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // ui is the dialog's form, set up before any page exists; dialog parents what the page
    // creates and shows, and is the context of the page's connections; tab is the page's widget
    // among the tabs of the form.
    SettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, QWidget *tab);
    virtual ~SettingsPage();
    SettingsPage(const SettingsPage &) = delete;
    SettingsPage &operator=(const SettingsPage &) = delete;

    virtual void setup();
    virtual void read();
    virtual QString validate();
    virtual bool write(LogWriteTransaction &transaction);
    virtual void saved();
    virtual void restore();

    // Shows the page: the tabs that hold it, outermost first, then its own tab.
    void bringForward() const;
    // Shows a tab of the form, and the tabs that hold it, outermost first.
    static void showTab(QWidget *tab);

    // Red text while the edit's validator refuses its input, the normal text colour otherwise.
    static void setValidationResultColor(QLineEdit *edit);
    // A warning without parent, titled "Tuvo Warning".
    static void warn(const QString &text);

protected:
    // The first box in use (true) that holds a number outside its range: focused, and the
    // refusal named with the range. Empty when every box in use holds a number in range.
    static QString outOfRangeRefusal(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes);
    // The same refusal as a warning; true when one was refused.
    static bool refuseOutOfRange(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes);
    // Empty required fields: marked "Must not be empty", the first one named in a warning.
    static bool refuseEmpty(const QList<std::pair<QLineEdit *, QString>> &required);
    // Each edit of the table that the log did not take is said in a warning over the dialog,
    // naming the row by its text in nameColumn, once the edit has ended.
    void sayRefusedEdits(ImmediateTableModel *model, int nameColumn) const;

    Ui::SettingsDialog *const ui;
    QDialog *const dialog;

private:
    QWidget *const m_tab;
};

#endif // UI_SETTINGS_SETTINGSPAGE_H
