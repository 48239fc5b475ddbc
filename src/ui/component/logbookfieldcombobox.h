#ifndef UI_COMPONENT_LOGBOOKFIELDCOMBOBOX_H
#define UI_COMPONENT_LOGBOOKFIELDCOMBOBOX_H

#include <QComboBox>
#include <QList>
#include <QString>

// A combo box of every field of a contact under its translated title, in the collation order
// of the user's language. Each item carries either the field's column name or its column
// number (LogbookModel::ColumnID). The fills are static too, so that a plain QComboBox of a
// form can be filled the same way. Reads the default database connection: GUI thread only.
class LogbookFieldComboBox : public QComboBox
{
    Q_OBJECT
public:
    struct FieldEntry
    {
        int columnId;        // LogbookModel::ColumnID
        QString title;       // translated
        QString fieldName;   // column name in contacts, e.g. "callsign"
    };

    explicit LogbookFieldComboBox(QWidget *parent = nullptr);

    // The columns of contacts that have a title, sorted by title (locale-aware), then by
    // column number where two titles are the same. Built anew at every call, so a change of
    // language shows at the next fill.
    static QList<FieldEntry> fieldList();

    // Refills the box. emptyItemMode 0: no first item; 1: a first item with an empty text;
    // any other value: a first item reading emptyItemText. The first item's data is "" when
    // the data is the field name, else -1. A null box is left alone.
    static void populateFields(QComboBox *box, bool dataIsFieldName, int emptyItemMode,
                               const QString &emptyItemText = QString());
    void populate(bool dataIsFieldName, int emptyItemMode, const QString &emptyItemText = QString());

    // Makes the item whose data is that field name current; without one the box stays as is.
    static void selectField(QComboBox *box, const QString &fieldName);
};

#endif // UI_COMPONENT_LOGBOOKFIELDCOMBOBOX_H
