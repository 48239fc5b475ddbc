/*
 * Implements what the profile editors share: the check before saving, the manager's snapshot, save
 * and announce callbacks that the constructor stores, and helpers the subclasses use to fill, read
 * and check their forms. The add button's text holds the page's state. It reads "Modify" while a
 * listed profile is loaded and "Add" otherwise.
 */
#include "ui/settings/profilesettingspage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>

QString ProfileSettingsPage::validate()
{
    // The page passes while its button does not read Modify. The comparison is between translated
    // texts, so the subclasses must set the button through the same tr() strings.
    if (m_addButton->text() != tr("Modify"))
        return QString();
    bringForward();
    return tr("Press <b>Modify</b> to confirm the profile changes or <b>Cancel</b>.");
}

bool ProfileSettingsPage::write(LogWriteTransaction &)
{
    return m_save();
}

void ProfileSettingsPage::saved()
{
    m_announce();
}

void ProfileSettingsPage::restore()
{
    m_restore();
}

QString ProfileSettingsPage::typedName() const
{
    return m_nameEdit->text();
}

bool ProfileSettingsPage::unadded() const
{
    // A loaded profile ("Modify") has a check of its own.
    return m_addButton->text() == tr("Add") && filled();
}

bool ProfileSettingsPage::anyText(const QList<QLineEdit *> &edits)
{
    return std::any_of(edits.begin(), edits.end(), [](const QLineEdit *edit) { return !edit->text().isEmpty(); });
}

void ProfileSettingsPage::removeSelected(QListView *view, const std::function<void(const QString &)> &remover)
{
    if (!view || !view->selectionModel() || !view->model())
        return;
    // Each selected row appears once, as its column-0 index, which holds the name.
    QModelIndexList selected = view->selectionModel()->selectedRows(0);
    // From the bottom up, so removing one row does not move the rows still to be removed.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    QAbstractItemModel *model = view->model();
    for (const QModelIndex &index : std::as_const(selected)) {
        // The name is read before the row goes, and the manager is told before the model loses the
        // row.
        const QString name = index.data(Qt::DisplayRole).toString();
        remover(name);
        model->removeRow(index.row());
    }
    view->clearSelection();
}

void ProfileSettingsPage::setViewNames(QListView *view, const QStringList &names)
{
    // A view whose model is not a QStringListModel is left as it is.
    if (auto *model = qobject_cast<QStringListModel *>(view->model()))
        model->setStringList(names);
}

void ProfileSettingsPage::fillFlowControlCombo(QComboBox *combo)
{
    combo->addItem(tr("None"), QStringLiteral("none"));
    combo->addItem(tr("Hardware"), QStringLiteral("hardware"));
    combo->addItem(tr("Software"), QStringLiteral("software"));
}

void ProfileSettingsPage::fillParityCombo(QComboBox *combo)
{
    combo->addItem(tr("No"), QStringLiteral("no"));
    combo->addItem(tr("Even"), QStringLiteral("even"));
    combo->addItem(tr("Odd"), QStringLiteral("odd"));
    combo->addItem(tr("Mark"), QStringLiteral("mark"));
    combo->addItem(tr("Space"), QStringLiteral("space"));
}

void ProfileSettingsPage::fillDTRRTSCombo(QComboBox *combo)
{
    combo->addItem(tr("None"), QStringLiteral("none"));
    combo->addItem(tr("High"), QStringLiteral("high"));
    combo->addItem(tr("Low"), QStringLiteral("low"));
}

int ProfileSettingsPage::rowWithData(const QComboBox *combo, const QVariant &value, int fallback)
{
    // findData matches Qt::UserRole data. For example "odd" in the parity combo gives row 2, and
    // an unknown "x" gives fallback.
    const int row = combo->findData(value);
    return row >= 0 ? row : fallback;
}

QString ProfileSettingsPage::comboNumberText(double value)
{
    // Six significant digits in %g form: 1.0 gives "1", 1.5 gives "1.5" and 115200 stays "115200".
    return QString::number(value, 'g', 6);
}

bool ProfileSettingsPage::portRefused(const QLineEdit *edit)
{
    return !edit->text().isEmpty() && !edit->hasAcceptableInput();
}
