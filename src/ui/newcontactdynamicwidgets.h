#ifndef UI_NEWCONTACTDYNAMICWIDGETS_H
#define UI_NEWCONTACTDYNAMICWIDGETS_H

#include <QHash>
#include <QString>
#include <QStringList>

class BaseDoubleSpinBox;
class NewContactEditLine;
class QComboBox;
class QLabel;
class QWidget;

// The optional fields of the QSO entry form, keyed by the LogbookModel::ColumnID of the
// contacts column each fills. With widgets, every field has a hidden row widget (its label
// above its editor) made as a child of the parent; the form places rows and detail columns
// from its layout profile. Without widgets only the names and titles exist, for editors of
// layouts. A plain object, owned by whoever makes it; the widgets belong to the parent.
class NewContactDynamicWidgets
{
public:
    NewContactDynamicWidgets(bool initWidgets, QWidget *parent);

    NewContactDynamicWidgets(const NewContactDynamicWidgets &) = delete;
    NewContactDynamicWidgets &operator=(const NewContactDynamicWidgets &) = delete;

    // In no defined order.
    QStringList getAllFieldLabelNames() const;
    // Empty for an id that is not a field.
    QString getFieldLabelName4Index(int id) const;
    // -1 when no field has exactly that title.
    int getIndex4FieldLabelName(const QString &name) const;

    // Each null for an id that is not a field (or without widgets). getLabel and getEditor make
    // the widget visible for a detail column; getRowWidget takes label and editor back into the
    // row widget and makes everything visible for a row.
    QLabel *getLabel(int id) const;
    QWidget *getEditor(int id) const;
    QWidget *getRowWidget(int id) const;

    QLabel *nameLabel = nullptr;
    NewContactEditLine *nameEdit = nullptr;
    QLabel *qthLabel = nullptr;
    NewContactEditLine *qthEdit = nullptr;
    QLabel *gridLabel = nullptr;
    NewContactEditLine *gridEdit = nullptr;
    QLabel *commentLabel = nullptr;
    NewContactEditLine *commentEdit = nullptr;
    QLabel *contLabel = nullptr;
    QComboBox *contEdit = nullptr;
    QLabel *ituLabel = nullptr;
    NewContactEditLine *ituEdit = nullptr;
    QLabel *cqzLabel = nullptr;
    NewContactEditLine *cqzEdit = nullptr;
    QLabel *stateLabel = nullptr;
    NewContactEditLine *stateEdit = nullptr;
    QLabel *countyLabel = nullptr;
    NewContactEditLine *countyEdit = nullptr;
    QLabel *ageLabel = nullptr;
    NewContactEditLine *ageEdit = nullptr;
    QLabel *vuccLabel = nullptr;
    NewContactEditLine *vuccEdit = nullptr;
    QLabel *dokLabel = nullptr;
    NewContactEditLine *dokEdit = nullptr;
    QLabel *iotaLabel = nullptr;
    NewContactEditLine *iotaEdit = nullptr;
    QLabel *potaLabel = nullptr;
    NewContactEditLine *potaEdit = nullptr;
    QLabel *sotaLabel = nullptr;
    NewContactEditLine *sotaEdit = nullptr;
    QLabel *wwffLabel = nullptr;
    NewContactEditLine *wwffEdit = nullptr;
    QLabel *sigLabel = nullptr;
    NewContactEditLine *sigEdit = nullptr;
    QLabel *sigInfoLabel = nullptr;
    NewContactEditLine *sigInfoEdit = nullptr;
    QLabel *emailLabel = nullptr;
    NewContactEditLine *emailEdit = nullptr;
    QLabel *urlLabel = nullptr;
    NewContactEditLine *urlEdit = nullptr;
    QLabel *satNameLabel = nullptr;
    NewContactEditLine *satNameEdit = nullptr;
    QLabel *satModeLabel = nullptr;
    QComboBox *satModeEdit = nullptr;
    QLabel *contestIDLabel = nullptr;
    NewContactEditLine *contestIDEdit = nullptr;
    QLabel *srxStringLabel = nullptr;
    NewContactEditLine *srxStringEdit = nullptr;
    QLabel *stxStringLabel = nullptr;
    NewContactEditLine *stxStringEdit = nullptr;
    QLabel *srxLabel = nullptr;
    NewContactEditLine *srxEdit = nullptr;
    QLabel *stxLabel = nullptr;
    NewContactEditLine *stxEdit = nullptr;
    QLabel *rxPWRLabel = nullptr;
    NewContactEditLine *rxPWREdit = nullptr;
    QLabel *powerLabel = nullptr;
    BaseDoubleSpinBox *powerEdit = nullptr;
    QLabel *rigDXLabel = nullptr;
    NewContactEditLine *rigDXEdit = nullptr;
    QLabel *qslMsgSLabel = nullptr;
    NewContactEditLine *qslMsgSEdit = nullptr;
    QLabel *skccLabel = nullptr;
    NewContactEditLine *skccEdit = nullptr;
    QLabel *uksmgLabel = nullptr;
    NewContactEditLine *uksmgEdit = nullptr;
    QLabel *fistsLabel = nullptr;
    NewContactEditLine *fistsEdit = nullptr;
    QLabel *fistsCCLabel = nullptr;
    NewContactEditLine *fistsCCEdit = nullptr;

private:
    struct FieldEntry
    {
        QLabel *label = nullptr;
        QWidget *editor = nullptr;
        QWidget *rowWidget = nullptr;
        QString objectName;
        QString fieldLabel;
    };

    template<typename EditorType>
    void initializeWidgets(int id, const QString &objectName, QLabel *&label, EditorType *&editor);
    void configureEditors();

    QHash<int, FieldEntry> fieldIndex2WidgetMapping;
    QWidget *parent = nullptr;
    bool initWidgets = false;
};

#endif // UI_NEWCONTACTDYNAMICWIDGETS_H
