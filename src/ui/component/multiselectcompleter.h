#ifndef UI_COMPONENT_MULTISELECTCOMPLETER_H
#define UI_COMPONENT_MULTISELECTCOMPLETER_H

#include <QCompleter>
#include <QStringList>

// A completer for a line edit holding several comma-separated values: it completes only the
// item after the last comma, and accepting a completion keeps the earlier items, joined by
// ", ". Case sensitivity, match mode and sorting are left to the user.
class MultiselectCompleter : public QCompleter
{
    Q_OBJECT
public:
    explicit MultiselectCompleter(const QStringList &items, QObject *parent = nullptr);

    QStringList splitPath(const QString &path) const override;
    QString pathFromIndex(const QModelIndex &index) const override;
};

#endif // UI_COMPONENT_MULTISELECTCOMPLETER_H
