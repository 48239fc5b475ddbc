/*
 * Presents actions as a two-column table for the shortcut editor: rows are the actions sorted by
 * tooltip, column zero shows the tooltip and column one the shortcut as native text. Only the
 * shortcut column is editable, and setData writes an accepted text straight into the QAction,
 * refusing a text that matches a built-in shortcut or another action's, with conflictDetected
 * carrying the reason.
 */
#include "ui/shortcuteditormodel.h"

#include <QAction>
#include <QKeySequence>
#include <algorithm>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.shortcuteditormodel")

ShortcutEditorModel::ShortcutEditorModel(const QList<QAction *> &actions, const QStringList &builtInShortcuts,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , actions(actions)
    , builtInShortcuts(builtInShortcuts)
{
    // The operator finds an action by its description, in the order of their language.
    std::sort(this->actions.begin(), this->actions.end(), [](const QAction *a, const QAction *b) {
        return QString::localeAwareCompare(a->toolTip(), b->toolTip()) < 0;
    });
}

ShortcutEditorModel::~ShortcutEditorModel() = default;

int ShortcutEditorModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(actions.size());
}

int ShortcutEditorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QAction *ShortcutEditorModel::actionAt(const QModelIndex &index) const
{
    // A row at or past the end gives null, which every caller treats as nothing to show or set.
    if (!index.isValid() || index.row() < 0 || index.row() >= actions.size())
        return nullptr;
    return actions.at(index.row());
}

QVariant ShortcutEditorModel::data(const QModelIndex &index, int role) const
{
    // Only DisplayRole is answered, so an EditRole read, such as the shortcut delegate's, gets an
    // empty value and the recorder starts empty.
    if (role != Qt::DisplayRole)
        return QVariant();
    const QAction *action = actionAt(index);
    if (!action)
        return QVariant();
    switch (index.column()) {
    case COLUMN_DESCRIPTION:
        return action->toolTip();
    case COLUMN_SHORTCUT:
        return action->shortcut().toString(QKeySequence::NativeText);
    default:
        return QVariant();
    }
}

bool ShortcutEditorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Other roles and the description column go to the base class, which stores nothing and
    // returns false.
    if (role != Qt::EditRole || index.column() != COLUMN_SHORTCUT)
        return QAbstractTableModel::setData(index, value, role);

    const QString text = value.toString();
    QAction *action = actionAt(index);
    if (!action)
        return false;

    qCDebug(lcParams) << action->objectName() << text;

    // An empty text asks to clear, which never conflicts, so it skips both checks.
    if (text.isEmpty()) {
        action->setShortcut(QKeySequence());
        emit dataChanged(index, index, {});
        return true;
    }

    // A plain text match: builtInShortcuts must hold the same native-text form this comparison
    // uses.
    if (builtInShortcuts.contains(text)) {
        emit conflictDetected(tr("Conflict with a built-in shortcut"));
        return false;
    }

    // The edited action itself is skipped, so entering its current shortcut again is accepted
    // rather than reported as a conflict.
    for (const QAction *other : std::as_const(actions)) {
        if (other != action && other && other->shortcut().toString(QKeySequence::NativeText) == text) {
            emit conflictDetected(tr("Conflict with a user-defined shortcut"));
            return false;
        }
    }

    action->setShortcut(QKeySequence(text, QKeySequence::NativeText));
    emit dataChanged(index, index, {});
    return true;
}

QVariant ShortcutEditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case COLUMN_DESCRIPTION:
        return tr("Description");
    case COLUMN_SHORTCUT:
        return tr("Shortcut");
    default:
        return QVariant();
    }
}

Qt::ItemFlags ShortcutEditorModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == COLUMN_SHORTCUT)
        result |= Qt::ItemIsEditable;
    return result;
}

#include "moc_shortcuteditormodel.cpp"
