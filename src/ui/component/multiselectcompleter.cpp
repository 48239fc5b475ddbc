/*
 * Completes only the last comma-separated item in a line edit. splitPath hands the completer the
 * text after the last comma with leading spaces removed. pathFromIndex then rebuilds the whole
 * line around the chosen completion.
 */
#include "ui/component/multiselectcompleter.h"

#include <QLineEdit>

MultiselectCompleter::MultiselectCompleter(const QStringList &items, QObject *parent)
    : QCompleter(items, parent)
{
}

QStringList MultiselectCompleter::splitPath(const QString &path) const
{
    // For "CW, SS" the comma is at 2, so start is 3, then 4 after the space, giving "SS". With no
    // comma, lastIndexOf gives -1 and the whole text is matched.
    qsizetype start = path.lastIndexOf(QLatin1Char(',')) + 1;
    while (start < path.size() && path.at(start) == QLatin1Char(' '))
        ++start;
    return {path.mid(start)};
}

QString MultiselectCompleter::pathFromIndex(const QModelIndex &index) const
{
    const QString completion = QCompleter::pathFromIndex(index);
    const auto *edit = qobject_cast<const QLineEdit *>(widget());
    if (!edit)
        return completion;
    const QString text = edit->text();
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return completion;
    // Text "CW, S" with completion "SSB" becomes "CW, SSB"; everything before the last comma is
    // kept as typed.
    return text.left(comma) + QStringLiteral(", ") + completion;
}

#include "moc_multiselectcompleter.cpp"
