#ifndef UI_SHORTCUTEDITORMODEL_H
#define UI_SHORTCUTEDITORMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class QAction;

// The main window's user-definable actions with their shortcuts, for the settings dialog's
// shortcut table. An accepted edit changes the live action at once; the main window keeps or
// undoes it when the dialog closes. A shortcut already held by a fixed shortcut of the window or
// by another action is refused, and conflictDetected says why.
class ShortcutEditorModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        COLUMN_DESCRIPTION,
        COLUMN_SHORTCUT
    };

    // builtInShortcuts in QKeySequence::NativeText form. The actions are not owned.
    ShortcutEditorModel(const QList<QAction *> &actions, const QStringList &builtInShortcuts,
                        QObject *parent = nullptr);
    ~ShortcutEditorModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The shortcut column with Qt::EditRole: an empty text clears the shortcut, any other is
    // parsed as QKeySequence::NativeText. True when the shortcut changed.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void conflictDetected(const QString &message);

private:
    QAction *actionAt(const QModelIndex &index) const;

    QList<QAction *> actions;
    QStringList builtInShortcuts;
};

#endif // UI_SHORTCUTEDITORMODEL_H
