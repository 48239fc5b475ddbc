#ifndef UI_ACTIVITYEDITOR_H
#define UI_ACTIVITYEDITOR_H

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringListModel>
#include <memory>
#include <utility>

class MainLayoutProfile;
class NewContactDynamicWidgets;
class QListView;
class QPushButton;
struct ActivityEditorForm;

// A plain list of texts; its own type only so the editor's lists are told apart in the form.
class StringListModel : public QStringListModel
{
    Q_OBJECT
public:
    using QStringListModel::QStringListModel;
};

// The modal editor of one activity: the QSO form's field layout on its Layout tab, and on the
// Values tab the profiles, band-map guide and preset field values it switches. OK writes the
// layout profile and then the activity of the same name; a failed write keeps the dialog open
// with its entries. An empty name creates an activity, any other name edits that activity and
// cannot be changed. GUI thread only.
class ActivityEditor : public QDialog
{
    Q_OBJECT
public:
    explicit ActivityEditor(const QString &activityName, QWidget *parent = nullptr);
    ~ActivityEditor() override;

public slots:
    void save();
    void profileNameChanged(const QString &name);
    void clearMainLayoutClick();
    // Enables, shows or hides (and then unchecks) the rows of the Values tab from the check
    // boxes, the propagation mode and the fields placed in the layout.
    void setValueState();

private:
    bool activityNameExists(const QString &name) const;
    void connectQSORowButtons();
    void connectDetailColsButtons();
    void connectFieldButtons(QPushButton *moveToButton, QPushButton *removeButton, StringListModel *model,
                             QListView *view);
    void connectMoveButtons(QPushButton *downButton, QPushButton *upButton, QListView *view,
                            StringListModel *model);
    void fillWidgets(const MainLayoutProfile &profile);
    QList<int> getFieldIndexes(const StringListModel *model) const;
    void moveField(StringListModel *source, StringListModel *destination, const QModelIndexList &indexes);
    void setupValuesTab(const QString &activityName);
    void populateBandmapGuideCombo(bool hasGuide, const QString &guideId);

    std::unique_ptr<ActivityEditorForm> ui;
    StringListModel *availableFieldsModel = nullptr;
    StringListModel *qsoRowAFieldsModel = nullptr;
    StringListModel *qsoRowBFieldsModel = nullptr;
    StringListModel *detailColAFieldsModel = nullptr;
    StringListModel *detailColBFieldsModel = nullptr;
    StringListModel *detailColCFieldsModel = nullptr;
    std::unique_ptr<NewContactDynamicWidgets> dynamicWidgets;
    // The window arrangement of the loaded layout: kept or cleared, never shown.
    QByteArray mainGeometry;
    QByteArray mainState;
    QList<std::pair<QString, QString>> addlBandmaps;
    int darkMode = 0;
    int tabsExpanded = 1;
    QString unsavedText;
};

#endif // UI_ACTIVITYEDITOR_H
