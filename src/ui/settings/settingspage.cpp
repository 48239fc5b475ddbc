/*
 * Gives the settings pages their default hooks and shared helpers: every lifecycle hook does
 * nothing, validate() accepts and write() succeeds, so a page overrides only what it needs. The
 * refusal helpers check fields in list order and stop at the first one refused, focusing it and
 * showing a warning without parent. They return whether something was refused, so a caller such as
 * add() can stop before storing.
 */
#include "ui/settings/settingspage.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QTabWidget>

#include "ui/component/boundedspinbox.h"
#include "ui/component/storerefusal.h"

SettingsPage::SettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, QWidget *tab)
    : ui(ui)
    , dialog(dialog)
    , m_tab(tab)
{
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setup() {}

void SettingsPage::read() {}

QString SettingsPage::validate()
{
    return QString();
}

bool SettingsPage::write(LogWriteTransaction &)
{
    return true;
}

void SettingsPage::saved() {}

void SettingsPage::restore() {}

void SettingsPage::bringForward() const
{
    showTab(m_tab);
}

void SettingsPage::showTab(QWidget *tab)
{
    // A tab's widget lives in the tab widget's stack: its grandparent is the tab widget.
    QList<std::pair<QTabWidget *, QWidget *>> tabs;
    // Walks up from the tab; each ancestor that is a page of a QTabWidget is prepended, so the
    // list ends outermost first and the outer tabs switch before the inner ones.
    for (QWidget *page = tab; page && page->parentWidget(); page = page->parentWidget()) {
        auto *holder = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        // The indexOf test skips widgets that sit inside a tab widget without being one of its
        // tabs.
        if (holder && holder->indexOf(page) >= 0)
            tabs.prepend({holder, page});
    }
    for (const auto &[holder, page] : std::as_const(tabs))
        holder->setCurrentWidget(page);
}

void SettingsPage::setValidationResultColor(QLineEdit *edit)
{
    if (!edit)
        return;

    // A fresh palette replaces the edit's own, with only its Text brush set.
    QPalette palette;
    const QColor color = edit->hasAcceptableInput() ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red);
    palette.setBrush(QPalette::Text, QBrush(color));
    edit->setPalette(palette);
}

void SettingsPage::warn(const QString &text)
{
    QMessageBox::warning(nullptr, tr("Tuvo Warning"), text);
}

QString SettingsPage::outOfRangeRefusal(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes)
{
    for (const auto &[box, label, used] : boxes) {
        // Boxes not in use are skipped even when they hold an out-of-range number.
        if (!used || !box->holdsOutOfRange())
            continue;
        box->setFocus();
        // Example: a "Button Bearing" box with lowest() 0 and maximum() 360 holding 400 gives
        // "Button Bearing must be between 0 and 360, not 400."
        return tr("%1 must be between %2 and %3, not %4.")
            .arg(label)
            .arg(box->lowest())
            .arg(box->maximum())
            .arg(box->text().trimmed());
    }
    return QString();
}

bool SettingsPage::refuseOutOfRange(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes)
{
    const QString refusal = outOfRangeRefusal(boxes);
    if (refusal.isEmpty())
        return false;
    warn(refusal);
    return true;
}

bool SettingsPage::refuseEmpty(const QList<std::pair<QLineEdit *, QString>> &required)
{
    for (const auto &[edit, message] : required) {
        // Only an empty text refuses; whitespace counts as filled.
        if (!edit->text().isEmpty())
            continue;
        // The placeholder stays as the mark; the message says which field it is.
        edit->setPlaceholderText(tr("Must not be empty"));
        edit->setFocus();
        warn(message);
        return true;
    }
    return false;
}

void SettingsPage::sayRefusedEdits(ImmediateTableModel *model, int nameColumn) const
{
    StoreRefusal::sayRefusedEdits(dialog, model, nameColumn);
}
