/*
 * Edits an activity: the field layout of the New QSO rows and detail columns, plus the profiles
 * and field values the activity applies. ActivityEditorForm builds the widgets in code.
 * ActivityEditor fills string-list models with field titles: the available list holds every title
 * not placed in one of the five target lists, and the move and order buttons shift titles between
 * them. setValueState keeps the Values tab consistent, showing rows only when they apply and
 * enabling editors only when ticked. save turns titles back into field ids and writes the layout
 * and activity profiles in one log write, restoring the managers' earlier contents if the write is
 * refused.
 */
#include "ui/activityeditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/debuglog.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "ui/component/paletteiconengine.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"
#include "ui/newcontactdynamicwidgets.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainlayouteditor")

namespace {

// The "ActivityEditor" context lets these helpers, which sit outside the class, share the dialog's
// translations.
QString trForm(const char *text)
{
    return QCoreApplication::translate("ActivityEditor", text);
}

// One target list of the Layout tab: a group box with the move-to and remove buttons, the
// list and the up and down buttons.
struct FieldList
{
    QGroupBox *groupBox = nullptr;
    QListView *view = nullptr;
    QPushButton *moveTo = nullptr;
    QPushButton *remove = nullptr;
    QPushButton *up = nullptr;
    QPushButton *down = nullptr;
};

// The size is capped at 24 by 24. An empty tip leaves the button without a tooltip; the detail
// columns pass empty move and remove tips.
QPushButton *iconButton(const QString &objectName, const QString &icon, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setIcon(PaletteIconEngine::icon(icon));
    button->setMaximumSize(24, 24);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

// Lists are never edited in place; rows change only through the buttons.
void setupListView(QListView *view, QAbstractItemView::SelectionMode mode)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDropIndicatorShown(false);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(mode);
}

// name: the list's part of the object names ("QSORowA", "DetailColA"); prefix: the lower-case
// start of the group's own names ("qsoRowA", "detailColA").
FieldList buildFieldList(const QString &name, const QString &prefix, const QString &title, const QString &viewTip,
                         const QString &moveTip, const QString &removeTip, QWidget *parent)
{
    // Built as [move and remove buttons][list][up and down buttons]. For name "QSORowA" and prefix
    // "qsoRowA", the widgets are "qsoRowAGroupBox", "moveToQSORowAButton",
    // "removeFromQSORowAButton", "qsoRowAFieldsListView", "qsoRowAUpButton" and
    // "qsoRowADownButton".
    FieldList list;
    list.groupBox = new QGroupBox(title, parent);
    list.groupBox->setObjectName(prefix + QStringLiteral("GroupBox"));
    auto *layout = new QHBoxLayout(list.groupBox);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *left = new QVBoxLayout();
    left->addStretch();
    list.moveTo = iconButton(QStringLiteral("moveTo") + name + QStringLiteral("Button"),
                             QStringLiteral(":/icons/baseline-play_arrow-24px.svg"), moveTip, list.groupBox);
    list.remove = iconButton(QStringLiteral("removeFrom") + name + QStringLiteral("Button"),
                             QStringLiteral(":/icons/baseline-play_back-24px.svg"), removeTip, list.groupBox);
    left->addWidget(list.moveTo);
    left->addWidget(list.remove);
    left->addStretch();

    list.view = new QListView(list.groupBox);
    list.view->setObjectName(prefix + QStringLiteral("FieldsListView"));
    list.view->setToolTip(viewTip);
    // Single selection, so the up, down and remove buttons each act on one row.
    setupListView(list.view, QAbstractItemView::SingleSelection);

    auto *right = new QVBoxLayout();
    right->addStretch();
    const QString orderUp = trForm("Change the order. Move selected field up");
    const QString orderDown = trForm("Change the order. Move selected field down");
    list.up = iconButton(prefix + QStringLiteral("UpButton"), QStringLiteral(":/icons/baseline-play_up-24px.svg"),
                         orderUp, list.groupBox);
    list.down = iconButton(prefix + QStringLiteral("DownButton"),
                           QStringLiteral(":/icons/baseline-play_down-24px.svg"), orderDown, list.groupBox);
    right->addWidget(list.up);
    right->addWidget(list.down);
    right->addStretch();

    layout->addLayout(left);
    layout->addWidget(list.view);
    layout->addLayout(right);
    return list;
}

} // namespace

// The dialog's widgets, built in code with the object names the rest of the program and the
// tests look up.
struct ActivityEditorForm
{
    QLineEdit *activityNameEdit = nullptr;
    QTabWidget *tabWidget = nullptr;
    QLabel *mainLayoutStateLabel = nullptr;
    QPushButton *mainLayoutClearButton = nullptr;
    QListView *availableFieldsListView = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QComboBox *layoutTypeComboBox = nullptr;
    // Rows A and B sit on the stacked widget's first page, columns A to C on its second.
    FieldList rowA, rowB, colA, colB, colC;

    QCheckBox *stationProfileCheckbox = nullptr;
    QComboBox *stationProfileCombo = nullptr;
    QCheckBox *antennaProfileCheckbox = nullptr;
    QComboBox *antennaProfileCombo = nullptr;
    QCheckBox *rigProfileCheckbox = nullptr;
    QComboBox *rigProfileCombo = nullptr;
    QCheckBox *rigAutoconnectCheckbox = nullptr;
    QCheckBox *rotatorProfileCheckbox = nullptr;
    QComboBox *rotatorProfileCombo = nullptr;
    QCheckBox *rotatorAutoconnectCheckbox = nullptr;
    QComboBox *bandmapGuideCombo = nullptr;
    QCheckBox *contestIDCheckbox = nullptr;
    QLineEdit *contestIDEdit = nullptr;
    QCheckBox *stxStringCheckbox = nullptr;
    QLineEdit *stxStringEdit = nullptr;
    QCheckBox *propagationModeCheckbox = nullptr;
    QComboBox *propagationModeCombo = nullptr;
    QCheckBox *satModeCheckbox = nullptr;
    QComboBox *satModeCombo = nullptr;
    QCheckBox *satNameCheckbox = nullptr;
    QLineEdit *satNameEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    // Shares the Values tab's height among its groups by their shown rows; call whenever rows
    // are shown or hidden.
    void spreadValueRows();

private:
    QVBoxLayout *valuesLayout = nullptr;
    QList<QFormLayout *> valueForms;   // Profiles, Bandmap Guide, Fields, in the tab's order

    void setupLayoutTab(QWidget *tab);
    void setupValuesTab(QWidget *tab);
};

// Both tabs are built before the tab order is set at the end, since every widget in that order
// must already exist.
void ActivityEditorForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("ActivityEditor"));
    dialog->resize(530, 535);
    dialog->setWindowTitle(trForm("Activity Editor"));

    auto *verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    auto *activityNameLabel = new QLabel(trForm("Activity Name"), dialog);
    activityNameLabel->setObjectName(QStringLiteral("activityNameLabel"));
    activityNameEdit = new QLineEdit(dialog);
    activityNameEdit->setObjectName(QStringLiteral("activityNameEdit"));
    formLayout->addRow(activityNameLabel, activityNameEdit);
    horizontalLayout->addLayout(formLayout);
    horizontalLayout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    tabWidget = new QTabWidget(dialog);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setDocumentMode(true);
    // Created without a parent; addTab reparents them into the tab widget.
    auto *layoutTab = new QWidget();
    layoutTab->setObjectName(QStringLiteral("layoutTab"));
    auto *valuesTab = new QWidget();
    valuesTab->setObjectName(QStringLiteral("valuesTab"));
    tabWidget->addTab(layoutTab, trForm("Layout"));
    tabWidget->addTab(valuesTab, trForm("Values"));
    setupLayoutTab(layoutTab);
    setupValuesTab(valuesTab);
    tabWidget->setCurrentIndex(0);
    verticalLayout->addWidget(tabWidget);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    verticalLayout->addWidget(buttonBox);

    // Focus order runs from the name, the tabs and the Layout tab's widgets, each target list with
    // its buttons, to the Values tab's widgets in screen order.
    QList<QWidget *> order{activityNameEdit, tabWidget, mainLayoutClearButton, availableFieldsListView};
    const auto addList = [&order](const FieldList &list) {
        order << list.view << list.moveTo << list.remove << list.up << list.down;
    };
    addList(rowA);
    addList(rowB);
    order << layoutTypeComboBox;
    addList(colA);
    addList(colB);
    addList(colC);
    order << stationProfileCheckbox << stationProfileCombo << antennaProfileCheckbox << antennaProfileCombo
          << rigProfileCheckbox << rigProfileCombo << rigAutoconnectCheckbox << rotatorProfileCheckbox
          << rotatorProfileCombo << rotatorAutoconnectCheckbox << bandmapGuideCombo << contestIDCheckbox
          << contestIDEdit << stxStringCheckbox << stxStringEdit << propagationModeCheckbox << propagationModeCombo
          << satModeCheckbox << satModeCombo << satNameCheckbox << satNameEdit;
    // Each widget is chained after the one before it; the loop starts at 1 so that every call has
    // a predecessor.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ActivityEditorForm::setupLayoutTab(QWidget *tab)
{
    auto *verticalLayout7 = new QVBoxLayout(tab);
    verticalLayout7->setObjectName(QStringLiteral("verticalLayout_7"));

    auto *horizontalLayout9 = new QHBoxLayout();
    horizontalLayout9->setObjectName(QStringLiteral("horizontalLayout_9"));
    // -1 keeps the style's left, right and bottom margins; only the top is set to 0.
    horizontalLayout9->setContentsMargins(-1, 0, -1, -1);
    auto *mainLayoutLabel = new QLabel(trForm("Window Arrangement:"), tab);
    mainLayoutLabel->setObjectName(QStringLiteral("mainLayoutLabel"));
    mainLayoutStateLabel = new QLabel(trForm("Saved"), tab);
    mainLayoutStateLabel->setObjectName(QStringLiteral("mainLayoutStateLabel"));
    mainLayoutClearButton = new QPushButton(trForm("Clear"), tab);
    mainLayoutClearButton->setObjectName(QStringLiteral("mainLayoutClearButton"));
    horizontalLayout9->addWidget(mainLayoutLabel);
    horizontalLayout9->addWidget(mainLayoutStateLabel);
    horizontalLayout9->addStretch();
    horizontalLayout9->addWidget(mainLayoutClearButton);
    verticalLayout7->addLayout(horizontalLayout9);

    auto *horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *groupBox3 = new QGroupBox(trForm("Available Fields"), tab);
    groupBox3->setObjectName(QStringLiteral("groupBox_3"));
    auto *availableLayout = new QVBoxLayout(groupBox3);
    availableFieldsListView = new QListView(groupBox3);
    availableFieldsListView->setObjectName(QStringLiteral("availableFieldsListView"));
    availableFieldsListView->setToolTip(trForm("List of fields that can be used"));
    // Each click toggles one row, so several fields move at once in the order they were picked.
    setupListView(availableFieldsListView, QAbstractItemView::MultiSelection);
    availableLayout->addWidget(availableFieldsListView);
    horizontalLayout2->addWidget(groupBox3);

    auto *verticalLayout2 = new QVBoxLayout();
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(0);
    // Page 0 holds the rows and page 1 the detail columns. The layout-type combo's index selects
    // the page directly.
    stackedWidget = new QStackedWidget(tab);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto *rowsPage = new QWidget();
    rowsPage->setObjectName(QStringLiteral("newQSOAreaPage"));
    auto *rowsLayout = new QVBoxLayout(rowsPage);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    auto *detailPage = new QWidget();
    detailPage->setObjectName(QStringLiteral("newQSODetailPage"));
    auto *detailLayout = new QVBoxLayout(detailPage);
    detailLayout->setContentsMargins(0, 0, 0, 0);

    rowA = buildFieldList(QStringLiteral("QSORowA"), QStringLiteral("qsoRowA"), trForm("Row A"),
                          trForm("List of fields in the first variable row"),
                          trForm("Move selected fields from the Available Fields List to the Row A"),
                          trForm("Remove selected field from the Row A"), rowsPage);
    rowB = buildFieldList(QStringLiteral("QSORowB"), QStringLiteral("qsoRowB"), trForm("Row B"),
                          trForm("List of fields in the second variable row"),
                          trForm("Move selected fields from the Available Fields List to the Row B"),
                          trForm("Remove selected field from the Row B"), rowsPage);
    // The detail columns get no move or remove tips, so those buttons have no tooltip.
    colA = buildFieldList(QStringLiteral("DetailColA"), QStringLiteral("detailColA"), trForm("Column A"),
                          trForm("List of fields in the first QSO Detail Column"), QString(), QString(), detailPage);
    colB = buildFieldList(QStringLiteral("DetailColB"), QStringLiteral("detailColB"), trForm("Column B"),
                          trForm("List of fields in the second QSO Detail Column"), QString(), QString(), detailPage);
    colC = buildFieldList(QStringLiteral("DetailColC"), QStringLiteral("detailColC"), trForm("Column C"),
                          trForm("List of fields in the third QSO Detail Column"), QString(), QString(), detailPage);
    rowsLayout->addWidget(rowA.groupBox);
    rowsLayout->addWidget(rowB.groupBox);
    detailLayout->addWidget(colA.groupBox);
    detailLayout->addWidget(colB.groupBox);
    detailLayout->addWidget(colC.groupBox);
    stackedWidget->addWidget(rowsPage);
    stackedWidget->addWidget(detailPage);
    stackedWidget->setCurrentIndex(0);

    layoutTypeComboBox = new QComboBox(tab);
    layoutTypeComboBox->setObjectName(QStringLiteral("layoutTypeComboBox"));
    // The item order must match the stacked widget's pages, since the index is passed to it as is.
    layoutTypeComboBox->addItem(trForm("New QSO Rows"));
    layoutTypeComboBox->addItem(trForm("New QSO Detail Columns"));
    verticalLayout2->addWidget(stackedWidget);
    verticalLayout2->addWidget(layoutTypeComboBox);
    horizontalLayout2->addLayout(verticalLayout2);
    verticalLayout7->addLayout(horizontalLayout2);
}

void ActivityEditorForm::setupValuesTab(QWidget *tab)
{
    auto *verticalLayout8 = new QVBoxLayout(tab);
    verticalLayout8->setObjectName(QStringLiteral("verticalLayout_8"));

    auto *profilesGroupBox = new QGroupBox(trForm("Profiles"), tab);
    profilesGroupBox->setObjectName(QStringLiteral("profilesGroupBox"));
    auto *formLayout2 = new QFormLayout(profilesGroupBox);
    formLayout2->setObjectName(QStringLiteral("formLayout_2"));
    const QString unchangedTip = trForm("If unchecked, the profile does not change");
    // Each profile row is a checkbox used as the form's label, with a combo disabled until ticked.
    // For "rig" this gives "rigProfileCheckbox" and "rigProfileCombo".
    const auto profileRow = [&](const QString &prefix, const char *caption, const QString &layoutName,
                                QCheckBox *&check, QComboBox *&combo, QCheckBox **connectBox) {
        check = new QCheckBox(trForm(caption), profilesGroupBox);
        check->setObjectName(prefix + QStringLiteral("ProfileCheckbox"));
        check->setToolTip(unchangedTip);
        combo = new QComboBox(profilesGroupBox);
        combo->setObjectName(prefix + QStringLiteral("ProfileCombo"));
        combo->setEnabled(false);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout();
        row->setObjectName(layoutName);
        row->addWidget(combo);
        // Only the rig and rotator rows pass a Connect box. It starts ticked and disabled, and
        // setValueState enables it with the row's checkbox.
        if (connectBox) {
            *connectBox = new QCheckBox(trForm("Connect"), profilesGroupBox);
            (*connectBox)->setObjectName(prefix + QStringLiteral("AutoconnectCheckbox"));
            (*connectBox)->setToolTip(trForm("Connect automatically"));
            (*connectBox)->setChecked(true);
            (*connectBox)->setEnabled(false);
            row->addWidget(*connectBox);
        }
        // The checkbox is the row's label item; spreadValueRows reads that item to decide whether
        // the row is shown.
        formLayout2->addRow(check, row);
    };
    profileRow(QStringLiteral("station"), "Station", QStringLiteral("horizontalLayout_13"), stationProfileCheckbox,
               stationProfileCombo, nullptr);
    profileRow(QStringLiteral("antenna"), "Antenna", QStringLiteral("horizontalLayout_12"), antennaProfileCheckbox,
               antennaProfileCombo, nullptr);
    profileRow(QStringLiteral("rig"), "Rig", QStringLiteral("horizontalLayout_10"), rigProfileCheckbox,
               rigProfileCombo, &rigAutoconnectCheckbox);
    profileRow(QStringLiteral("rotator"), "Rotator", QStringLiteral("horizontalLayout_11"), rotatorProfileCheckbox,
               rotatorProfileCombo, &rotatorAutoconnectCheckbox);
    verticalLayout8->addWidget(profilesGroupBox);

    auto *bandmapGuideGroupBox = new QGroupBox(trForm("Bandmap Guide"), tab);
    bandmapGuideGroupBox->setObjectName(QStringLiteral("bandmapGuideGroupBox"));
    auto *formLayout5 = new QFormLayout(bandmapGuideGroupBox);
    formLayout5->setObjectName(QStringLiteral("formLayout_5"));
    auto *bandmapGuideLabel = new QLabel(trForm("Guide"), bandmapGuideGroupBox);
    bandmapGuideLabel->setObjectName(QStringLiteral("bandmapGuideLabel"));
    bandmapGuideCombo = new QComboBox(bandmapGuideGroupBox);
    bandmapGuideCombo->setObjectName(QStringLiteral("bandmapGuideCombo"));
    formLayout5->addRow(bandmapGuideLabel, bandmapGuideCombo);
    verticalLayout8->addWidget(bandmapGuideGroupBox);

    auto *fieldsGroupBox = new QGroupBox(trForm("Fields"), tab);
    fieldsGroupBox->setObjectName(QStringLiteral("fieldsGroupBox"));
    auto *formLayout4 = new QFormLayout(fieldsGroupBox);
    formLayout4->setObjectName(QStringLiteral("formLayout_4"));
    // The checkboxes have no text here; setupValuesTab sets it from the log's column names. Each
    // editor starts disabled.
    const auto fieldRow = [&](const QString &checkName, QCheckBox *&check, QWidget *editor) {
        check = new QCheckBox(fieldsGroupBox);
        check->setObjectName(checkName);
        editor->setEnabled(false);
        formLayout4->addRow(check, editor);
    };
    // The editors are created before the rows because fieldRow takes them as arguments.
    contestIDEdit = new QLineEdit(fieldsGroupBox);
    contestIDEdit->setObjectName(QStringLiteral("contestIDEdit"));
    stxStringEdit = new QLineEdit(fieldsGroupBox);
    stxStringEdit->setObjectName(QStringLiteral("stxStringEdit"));
    propagationModeCombo = new QComboBox(fieldsGroupBox);
    propagationModeCombo->setObjectName(QStringLiteral("propagationModeCombo"));
    satModeCombo = new QComboBox(fieldsGroupBox);
    satModeCombo->setObjectName(QStringLiteral("satModeCombo"));
    satNameEdit = new QLineEdit(fieldsGroupBox);
    satNameEdit->setObjectName(QStringLiteral("satNameEdit"));
    fieldRow(QStringLiteral("contestIDCheckbox"), contestIDCheckbox, contestIDEdit);
    fieldRow(QStringLiteral("stxStringCheckbox"), stxStringCheckbox, stxStringEdit);
    fieldRow(QStringLiteral("propagationModeCheckbox"), propagationModeCheckbox, propagationModeCombo);
    fieldRow(QStringLiteral("satModeCheckbox"), satModeCheckbox, satModeCombo);
    fieldRow(QStringLiteral("satNameCheckbox"), satNameCheckbox, satNameEdit);
    verticalLayout8->addWidget(fieldsGroupBox);

    // The tab is as tall as the Layout tab's lists. Rather than leave the rest as an empty band
    // below the groups, the rows share it: each caption may grow in height (its row's editor
    // stays centred beside it), and spreadValueRows() gives each group its share.
    valuesLayout = verticalLayout8;
    // Listed in the same order the groups were added to valuesLayout, so a group's index here is
    // also its index for setStretch in spreadValueRows.
    valueForms = {formLayout2, formLayout5, formLayout4};
    for (QFormLayout *form : valueForms) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // Every row of these forms was added with a label widget, so widget() is set for each
            // row.
            QWidget *caption = form->itemAt(row, QFormLayout::LabelRole)->widget();
            // Only the vertical policy changes; the width keeps its own policy.
            caption->setSizePolicy(caption->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        }
    }
}

void ActivityEditorForm::spreadValueRows()
{
    // If Profiles shows 4 rows, Bandmap Guide 1 and Fields 2, the stretches become 4, 1 and 2, so
    // Profiles gets four sevenths of the spare height.
    for (int group = 0; group < valueForms.size(); ++group) {
        QFormLayout *form = valueForms.at(group);
        int shown = 0;
        for (int row = 0; row < form->rowCount(); ++row) {
            // A row whose caption is hidden gives up its spacing too, not only its widgets.
            const bool visible = !form->itemAt(row, QFormLayout::LabelRole)->widget()->isHidden();
            form->setRowVisible(row, visible);
            shown += visible ? 1 : 0;
        }
        // The stretch index is the group's position in valuesLayout, which valueForms mirrors.
        valuesLayout->setStretch(group, shown);
        // A group left without rows (no profiles of any kind yet) would be an empty frame.
        form->parentWidget()->setVisible(shown > 0);
    }
}

/* ------------------------------------------------------------------ dialog */

ActivityEditor::ActivityEditor(const QString &activityName, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<ActivityEditorForm>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << activityName;

    // The models are parented to the dialog; ui owns only the widgets' structure.
    availableFieldsModel = new StringListModel(this);
    qsoRowAFieldsModel = new StringListModel(this);
    qsoRowBFieldsModel = new StringListModel(this);
    detailColAFieldsModel = new StringListModel(this);
    detailColBFieldsModel = new StringListModel(this);
    detailColCFieldsModel = new StringListModel(this);
    // Only the field registry: titles and ids, no widgets.
    dynamicWidgets = std::make_unique<NewContactDynamicWidgets>(false, this);
    // Kept for fillWidgets and clearMainLayoutClick, which both mark the window arrangement as
    // unsaved.
    unsavedText = tr("Unsaved");

    // The form must exist before any of the connections below.
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ActivityEditor::save);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ActivityEditor::reject);
    connect(ui->activityNameEdit, &QLineEdit::textChanged, this, &ActivityEditor::profileNameChanged);
    connect(ui->layoutTypeComboBox, &QComboBox::currentIndexChanged, ui->stackedWidget,
            &QStackedWidget::setCurrentIndex);
    connect(ui->mainLayoutClearButton, &QPushButton::clicked, this, &ActivityEditor::clearMainLayoutClick);
    // Every Values checkbox, and the propagation mode combo, runs setValueState. Choosing the
    // satellite mode shows the satellite rows.
    const QList<QCheckBox *> stateBoxes{ui->stationProfileCheckbox, ui->antennaProfileCheckbox,
                                        ui->rigProfileCheckbox,     ui->rotatorProfileCheckbox,
                                        ui->contestIDCheckbox,      ui->stxStringCheckbox,
                                        ui->propagationModeCheckbox, ui->satModeCheckbox,
                                        ui->satNameCheckbox};
    for (QCheckBox *box : stateBoxes)
        connect(box, &QCheckBox::stateChanged, this, &ActivityEditor::setValueState);
    connect(ui->propagationModeCombo, &QComboBox::currentIndexChanged, this, &ActivityEditor::setValueState);

    // The list starts with every field title, sorted; fillWidgets then removes the titles the
    // layout already uses.
    availableFieldsModel->setStringList(dynamicWidgets->getAllFieldLabelNames());
    availableFieldsModel->sort(0, Qt::AscendingOrder);

    ui->availableFieldsListView->setModel(availableFieldsModel);
    ui->rowA.view->setModel(qsoRowAFieldsModel);
    ui->rowB.view->setModel(qsoRowBFieldsModel);
    ui->colA.view->setModel(detailColAFieldsModel);
    ui->colB.view->setModel(detailColBFieldsModel);
    ui->colC.view->setModel(detailColCFieldsModel);

    connectQSORowButtons();
    connectDetailColsButtons();

    // A new activity starts from the classic layout with an editable name. An existing one has its
    // name locked, and activityNameExists then lets save overwrite it.
    if (activityName.isEmpty()) {
        fillWidgets(MainLayoutProfile::getClassicLayout());
    } else {
        const MainLayoutProfile profile = MainLayoutProfilesManager::instance()->getProfile(activityName);
        ui->activityNameEdit->setEnabled(false);
        ui->activityNameEdit->setText(profile.profile_name);
        fillWidgets(profile);
    }

    // Must follow fillWidgets: setValueState decides on the contest ID and STX rows by whether
    // those titles are still in the available list.
    setupValuesTab(activityName);
}

ActivityEditor::~ActivityEditor() = default;

void ActivityEditor::connectQSORowButtons()
{
    TUVO_TRACE_ENTRY;
    // The argument order differs: connectMoveButtons takes the view before the model,
    // connectFieldButtons the model before the view.
    connectMoveButtons(ui->rowA.down, ui->rowA.up, ui->rowA.view, qsoRowAFieldsModel);
    connectFieldButtons(ui->rowA.moveTo, ui->rowA.remove, qsoRowAFieldsModel, ui->rowA.view);
    connectMoveButtons(ui->rowB.down, ui->rowB.up, ui->rowB.view, qsoRowBFieldsModel);
    connectFieldButtons(ui->rowB.moveTo, ui->rowB.remove, qsoRowBFieldsModel, ui->rowB.view);
}

void ActivityEditor::connectDetailColsButtons()
{
    TUVO_TRACE_ENTRY;
    connectMoveButtons(ui->colA.down, ui->colA.up, ui->colA.view, detailColAFieldsModel);
    connectFieldButtons(ui->colA.moveTo, ui->colA.remove, detailColAFieldsModel, ui->colA.view);
    connectMoveButtons(ui->colB.down, ui->colB.up, ui->colB.view, detailColBFieldsModel);
    connectFieldButtons(ui->colB.moveTo, ui->colB.remove, detailColBFieldsModel, ui->colB.view);
    connectMoveButtons(ui->colC.down, ui->colC.up, ui->colC.view, detailColCFieldsModel);
    connectFieldButtons(ui->colC.moveTo, ui->colC.remove, detailColCFieldsModel, ui->colC.view);
}

void ActivityEditor::connectFieldButtons(QPushButton *moveToButton, QPushButton *removeButton,
                                         StringListModel *model, QListView *view)
{
    TUVO_TRACE_ENTRY;
    // Titles move in the order their rows were picked in the multi-selection list.
    connect(moveToButton, &QPushButton::clicked, this, [this, model] {
        moveField(availableFieldsModel, model, ui->availableFieldsListView->selectionModel()->selectedIndexes());
    });
    // selectedRows(0) gives the single selected row of the target list.
    connect(removeButton, &QPushButton::clicked, this, [this, model, view] {
        moveField(model, availableFieldsModel, view->selectionModel()->selectedRows(0));
    });
}

void ActivityEditor::connectMoveButtons(QPushButton *downButton, QPushButton *upButton, QListView *view,
                                        StringListModel *model)
{
    TUVO_TRACE_ENTRY;
    // Moving the row below up one place swaps it with the selected row. In five rows with row 2
    // selected, row 3 is moved before row 2.
    connect(downButton, &QPushButton::clicked, this, [view, model] {
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        if (selected.isEmpty())
            return;
        const int row = selected.first().row();
        // The last row has nothing below it, so nothing happens.
        if (row + 1 < model->rowCount())
            model->moveRows(QModelIndex(), row + 1, 1, QModelIndex(), row);
    });
    connect(upButton, &QPushButton::clicked, this, [view, model] {
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        if (selected.isEmpty())
            return;
        const int row = selected.first().row();
        // Row 0 cannot move up.
        if (row >= 1)
            model->moveRows(QModelIndex(), row, 1, QModelIndex(), row - 1);
    });
}

void ActivityEditor::fillWidgets(const MainLayoutProfile &profile)
{
    TUVO_TRACE_ENTRY;

    // Pairs each id list of the profile with the model that shows it.
    const QList<std::pair<const QList<int> *, StringListModel *>> lists{
        {&profile.row_A, qsoRowAFieldsModel},
        {&profile.row_B, qsoRowBFieldsModel},
        {&profile.detail_col_A, detailColAFieldsModel},
        {&profile.detail_col_B, detailColBFieldsModel},
        {&profile.detail_col_C, detailColCFieldsModel}};
    for (const auto &[ids, model] : lists) {
        for (const int id : *ids) {
            // Each id becomes its title, which is appended to the target list and removed from the
            // available list. Only the first exact, case-sensitive match is removed.
            const QString title = dynamicWidgets->getFieldLabelName4Index(id);
            const int row = model->rowCount();
            model->insertRows(row, 1);
            model->setData(model->index(row, 0), title);
            const QModelIndexList found = availableFieldsModel->match(
                availableFieldsModel->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (!found.isEmpty())
                availableFieldsModel->removeRows(found.first().row(), 1);
        }
    }

    // The window arrangement is kept to be written back unchanged by save, unless Clear resets it.
    mainGeometry = profile.main_geometry;
    mainState = profile.main_state;
    addlBandmaps = profile.addlbandmaps;
    darkMode = profile.dark_mode;
    tabsExpanded = profile.tabsexpanded ? 1 : 0;

    // With no arrangement stored, the label reads Unsaved and Clear is disabled. Otherwise it
    // keeps "Saved" from setupUi.
    if (mainGeometry.isEmpty() && mainState.isEmpty()) {
        ui->mainLayoutStateLabel->setText(unsavedText);
        ui->mainLayoutClearButton->setEnabled(false);
    }
}

// Titles become field ids in list order. A title with no id (negative) is dropped.
QList<int> ActivityEditor::getFieldIndexes(const StringListModel *model) const
{
    TUVO_TRACE_ENTRY;

    QList<int> ids;
    const QStringList titles = model->stringList();
    for (const QString &title : titles) {
        const int id = dynamicWidgets->getIndex4FieldLabelName(title);
        if (id >= 0)
            ids.append(id);
    }
    return ids;
}

// Titles are appended in the order given, then removed from the source from the highest row down,
// so that each removal does not shift rows still to be removed. With rows 1 and 4 selected, row 4
// goes first.
void ActivityEditor::moveField(StringListModel *source, StringListModel *destination,
                               const QModelIndexList &indexes)
{
    TUVO_TRACE_ENTRY;

    if (indexes.isEmpty())
        return;

    for (const QModelIndex &index : indexes) {
        const QString title = source->data(index, Qt::DisplayRole).toString();
        const int row = destination->rowCount();
        destination->insertRows(row, 1);
        destination->setData(destination->index(row, 0), title, Qt::EditRole);
    }

    QModelIndexList sorted = indexes;
    std::sort(sorted.begin(), sorted.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    for (const QModelIndex &index : std::as_const(sorted)) {
        // Skips an index that is invalid or past the end of the source list.
        if (index.isValid() && index.row() < source->rowCount())
            source->removeRows(index.row(), 1);
    }

    // The contest ID and STX rows depend on whether their fields sit in a layout list.
    setValueState();
}

// Resets the arrangement to an empty state with tabs expanded. It reaches the log only through
// save.
void ActivityEditor::clearMainLayoutClick()
{
    TUVO_TRACE_ENTRY;

    mainGeometry.clear();
    mainState.clear();
    addlBandmaps.clear();
    darkMode = 0;
    tabsExpanded = 1;
    ui->mainLayoutStateLabel->setText(unsavedText);
    ui->mainLayoutClearButton->setEnabled(false);
}

// While the name is locked (editing), no name counts as existing, so saving replaces the profile.
// The comparison is case-sensitive.
bool ActivityEditor::activityNameExists(const QString &name) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    if (!ui->activityNameEdit->isEnabled())
        return false;
    return MainLayoutProfilesManager::instance()->profileNameList().contains(name, Qt::CaseSensitive);
}

void ActivityEditor::profileNameChanged(const QString &name)
{
    TUVO_TRACE_ENTRY;

    // The name turns red while it matches another activity; otherwise it takes the application's
    // text colour.
    QPalette palette;
    palette.setColor(QPalette::Text, activityNameExists(name) ? QColor(Qt::red)
                                                              : QApplication::palette().color(QPalette::Text));
    ui->activityNameEdit->setPalette(palette);
}

void ActivityEditor::save()
{
    TUVO_TRACE_ENTRY;

    const QString name = ui->activityNameEdit->text();
    // An empty name leaves the dialog open with a hint and writes nothing.
    if (name.isEmpty()) {
        ui->activityNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

    if (activityNameExists(name)) {
        QMessageBox::warning(nullptr, tr("Tuvo Info"), tr("Activity name is already exists."), QMessageBox::Ok);
        return;
    }

    MainLayoutProfile layout;
    layout.profile_name = name;
    layout.row_A = getFieldIndexes(qsoRowAFieldsModel);
    layout.row_B = getFieldIndexes(qsoRowBFieldsModel);
    layout.detail_col_A = getFieldIndexes(detailColAFieldsModel);
    layout.detail_col_B = getFieldIndexes(detailColBFieldsModel);
    layout.detail_col_C = getFieldIndexes(detailColCFieldsModel);
    layout.main_geometry = mainGeometry;
    layout.main_state = mainState;
    layout.addlbandmaps = addlBandmaps;
    layout.dark_mode = darkMode;
    layout.tabsexpanded = tabsExpanded != 0;

    ActivityProfile activity;
    activity.profile_name = name;
    // The main layout entry always names the layout of the same name. Each other profile is stored
    // only when its box is ticked, and an unticked box means the activity leaves that profile
    // unchanged.
    activity.profiles.insert(ActivityProfile::MAIN_LAYOUT_PROFILE, {name, {}});
    if (ui->antennaProfileCheckbox->isChecked())
        activity.profiles.insert(ActivityProfile::ANT_PROFILE, {ui->antennaProfileCombo->currentText(), {}});
    if (ui->stationProfileCheckbox->isChecked())
        activity.profiles.insert(ActivityProfile::STATION_PROFILE, {ui->stationProfileCombo->currentText(), {}});
    if (ui->rigProfileCheckbox->isChecked())
        activity.profiles.insert(ActivityProfile::RIG_PROFILE,
                                 {ui->rigProfileCombo->currentText(),
                                  {{ActivityProfile::CONNECT, ui->rigAutoconnectCheckbox->isChecked()}}});
    if (ui->rotatorProfileCheckbox->isChecked())
        activity.profiles.insert(ActivityProfile::ROT_PROFILE,
                                 {ui->rotatorProfileCombo->currentText(),
                                  {{ActivityProfile::CONNECT, ui->rotatorAutoconnectCheckbox->isChecked()}}});
    // Index 0 is "Leave unchanged" and stores nothing. Index 1 is "Off" and stores an empty id;
    // higher indexes store the guide's id.
    if (ui->bandmapGuideCombo->currentIndex() > 0)
        activity.profiles.insert(ActivityProfile::BANDMAP_GUIDE_PROFILE,
                                 {ui->bandmapGuideCombo->currentData().toString(), {}});

    // Only ticked fields are stored. setValueState unticks hidden rows, so values of hidden rows
    // never get here.
    if (ui->contestIDCheckbox->isChecked())
        activity.fieldValues.insert(LogbookModel::COLUMN_CONTEST_ID, ui->contestIDEdit->text());
    if (ui->propagationModeCheckbox->isChecked())
        activity.fieldValues.insert(LogbookModel::COLUMN_PROP_MODE, ui->propagationModeCombo->currentText());
    if (ui->satModeCheckbox->isChecked())
        activity.fieldValues.insert(LogbookModel::COLUMN_SAT_MODE, ui->satModeCombo->currentText());
    if (ui->satNameCheckbox->isChecked())
        activity.fieldValues.insert(LogbookModel::COLUMN_SAT_NAME, ui->satNameEdit->text());
    if (ui->stxStringCheckbox->isChecked())
        activity.fieldValues.insert(LogbookModel::COLUMN_STX_STRING, ui->stxStringEdit->text());

    // The layout and the activity are stored in one write. One the log refused keeps the dialog
    // open with everything entered, and the managers get back what they held before, so the
    // operator can press OK again or cancel.
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    // Snapshots are taken before the additions so a refused write can undo both managers.
    const auto layoutsBefore = layouts->takeSnapshot();
    const auto activitiesBefore = activities->takeSnapshot();
    layouts->addProfile(name, layout);
    activities->addProfile(name, activity);
    // Because of &&, the activities are not written when writing the layouts fails.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
        [layouts, activities] { return layouts->writeProfiles() && activities->writeProfiles(); });
    if (!outcome.stored) {
        layouts->restoreSnapshot(layoutsBefore);
        activities->restoreSnapshot(activitiesBefore);
        StoreRefusal::tellDialogKept(this, tr("the activity"), outcome);
        return;
    }
    // Listeners hear of the new profiles only after the write succeeded.
    layouts->announceCurrent();
    activities->announceCurrent();

    accept();
}

/* -------------------------------------------------------------- values tab */

void ActivityEditor::setupValuesTab(const QString &activityName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << activityName;

    struct ProfileRow
    {
        QCheckBox *check;
        QComboBox *combo;
        QCheckBox *connectBox;
        QStringList names;
    };
    const QList<ProfileRow> rows{
        {ui->stationProfileCheckbox, ui->stationProfileCombo, nullptr,
         StationProfilesManager::instance()->profileNameList()},
        {ui->antennaProfileCheckbox, ui->antennaProfileCombo, nullptr,
         AntProfilesManager::instance()->profileNameList()},
        {ui->rigProfileCheckbox, ui->rigProfileCombo, ui->rigAutoconnectCheckbox,
         RigProfilesManager::instance()->profileNameList()},
        {ui->rotatorProfileCheckbox, ui->rotatorProfileCombo, ui->rotatorAutoconnectCheckbox,
         RotProfilesManager::instance()->profileNameList()}};
    // A kind with no profiles gets its row unticked and hidden. When all four are hidden,
    // spreadValueRows, run by setValueState, hides the whole Profiles group.
    for (const ProfileRow &row : rows) {
        row.combo->addItems(row.names);
        const bool offered = row.combo->count() > 0;
        if (!offered)
            row.check->setChecked(false);
        row.check->setVisible(offered);
        row.combo->setVisible(offered);
        if (row.connectBox)
            row.connectBox->setVisible(offered);
    }

    // setValueState finds the contest ID and STX string in the available list by these same
    // translated names.
    ui->contestIDCheckbox->setText(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_CONTEST_ID));
    ui->stxStringCheckbox->setText(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_STX_STRING));
    ui->propagationModeCheckbox->setText(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_PROP_MODE));
    ui->satModeCheckbox->setText(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_SAT_MODE));
    ui->satNameCheckbox->setText(LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_SAT_NAME));

    // Completion matches contest names by prefix, ignoring case.
    auto *contestCompleter = new QCompleter(Data::instance()->contestList(), ui->contestIDEdit);
    contestCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    contestCompleter->setFilterMode(Qt::MatchStartsWith);
    ui->contestIDEdit->setCompleter(contestCompleter);

    auto *satCompleter = new QCompleter(ui->satNameEdit);
    // The query model is parented to the completer and reads the satellite names once, on the
    // default connection.
    auto *satModel = new QSqlQueryModel(satCompleter);
    satModel->setQuery(QStringLiteral("SELECT name FROM sat_info"));
    satCompleter->setModel(satModel);
    satCompleter->setCompletionColumn(0);
    satCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    satCompleter->setFilterMode(Qt::MatchStartsWith);
    ui->satNameEdit->setCompleter(satCompleter);

    ui->propagationModeCombo->setModel(new QStringListModel(Data::instance()->propagationModesList(),
                                                            ui->propagationModeCombo));
    ui->satModeCombo->setModel(new QStringListModel(Data::instance()->satModesList(), ui->satModeCombo));

    bool hasGuide = false;
    QString guideId;
    if (!activityName.isEmpty()) {
        const ActivityProfile activity = ActivityProfilesManager::instance()->getProfile(activityName);
        // A stored profile is applied only if its name is still in the combo; otherwise the row
        // stays unticked.
        const QList<std::tuple<ActivityProfile::ProfileType, QCheckBox *, QComboBox *, QCheckBox *>> selections{
            {ActivityProfile::ANT_PROFILE, ui->antennaProfileCheckbox, ui->antennaProfileCombo, nullptr},
            {ActivityProfile::STATION_PROFILE, ui->stationProfileCheckbox, ui->stationProfileCombo, nullptr},
            {ActivityProfile::RIG_PROFILE, ui->rigProfileCheckbox, ui->rigProfileCombo, ui->rigAutoconnectCheckbox},
            {ActivityProfile::ROT_PROFILE, ui->rotatorProfileCheckbox, ui->rotatorProfileCombo,
             ui->rotatorAutoconnectCheckbox}};
        for (const auto &[type, check, combo, connectBox] : selections) {
            const ActivityProfile::ProfileSelection selection = activity.profiles.value(type);
            const int index = combo->findText(selection.name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            const bool found = activity.profiles.contains(type) && index >= 0;
            check->setChecked(found);
            if (!found)
                continue;
            combo->setCurrentIndex(index);
            if (connectBox)
                connectBox->setChecked(selection.params.value(ActivityProfile::CONNECT, false).toBool());
        }

        const auto guide = activity.profiles.constFind(ActivityProfile::BANDMAP_GUIDE_PROFILE);
        // A stored guide with an empty id means Off; no entry at all means Leave unchanged.
        if (guide != activity.profiles.constEnd()) {
            hasGuide = true;
            guideId = guide->name;
        }

        // The visibility rules run once all values are in place, so the order of the stored
        // values does not decide which of them survive.
        {
            // The block lasts for the whole loop, so choosing a propagation mode does not run
            // setValueState before the satellite values are set.
            const QSignalBlocker blockProp(ui->propagationModeCombo);
            for (auto it = activity.fieldValues.cbegin(); it != activity.fieldValues.cend(); ++it) {
                const QString value = it.value().toString();
                QCheckBox *check = nullptr;
                switch (it.key()) {
                case LogbookModel::COLUMN_CONTEST_ID:
                    check = ui->contestIDCheckbox;
                    ui->contestIDEdit->setText(value);
                    break;
                case LogbookModel::COLUMN_PROP_MODE:
                    check = ui->propagationModeCheckbox;
                    ui->propagationModeCombo->setCurrentText(value);
                    break;
                case LogbookModel::COLUMN_SAT_MODE:
                    check = ui->satModeCheckbox;
                    ui->satModeCombo->setCurrentText(value);
                    break;
                case LogbookModel::COLUMN_SAT_NAME:
                    check = ui->satNameCheckbox;
                    ui->satNameEdit->setText(value);
                    break;
                case LogbookModel::COLUMN_STX_STRING:
                    check = ui->stxStringCheckbox;
                    ui->stxStringEdit->setText(value);
                    break;
                default:
                    // Unknown keys are logged and skipped, leaving no checkbox ticked.
                    qCWarning(lcRuntime) << "Unsupported Parameter" << int(it.key());
                    break;
                }
                if (check) {
                    // With stateChanged blocked, setValueState runs once at the end, over all
                    // values.
                    const QSignalBlocker blockCheck(check);
                    check->setChecked(true);
                }
            }
        }
    }

    populateBandmapGuideCombo(hasGuide, guideId);
    setValueState();
}

void ActivityEditor::populateBandmapGuideCombo(bool hasGuide, const QString &guideId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << hasGuide << guideId;

    // The entries are laid out as index 0 with an invalid value, index 1 with an empty string, and
    // the guides from index 2.
    ui->bandmapGuideCombo->clear();
    ui->bandmapGuideCombo->addItem(tr("Leave unchanged"), QVariant());
    ui->bandmapGuideCombo->addItem(tr("Off"), QString());
    const QList<BandmapGuide::Profile> guides = BandmapGuide::profiles();
    for (const BandmapGuide::Profile &guide : guides)
        ui->bandmapGuideCombo->addItem(guide.title, guide.id);

    // Without a stored guide, or with an id no longer offered, the selection stays at 0, Leave
    // unchanged.
    int current = 0;
    if (hasGuide) {
        if (guideId.isEmpty()) {
            current = 1;
        } else {
            for (int i = 2; i < ui->bandmapGuideCombo->count(); ++i) {
                if (ui->bandmapGuideCombo->itemData(i).toString() == guideId) {
                    current = i;
                    break;
                }
            }
        }
    }
    ui->bandmapGuideCombo->setCurrentIndex(current);
}

void ActivityEditor::setValueState()
{
    TUVO_TRACE_ENTRY;

    // Each profile combo, and its Connect box, is enabled only while its row is ticked.
    ui->stationProfileCombo->setEnabled(ui->stationProfileCheckbox->isChecked());
    ui->antennaProfileCombo->setEnabled(ui->antennaProfileCheckbox->isChecked());
    ui->rigProfileCombo->setEnabled(ui->rigProfileCheckbox->isChecked());
    ui->rotatorProfileCombo->setEnabled(ui->rotatorProfileCheckbox->isChecked());
    ui->rigAutoconnectCheckbox->setEnabled(ui->rigProfileCheckbox->isChecked());
    ui->rotatorAutoconnectCheckbox->setEnabled(ui->rotatorProfileCheckbox->isChecked());

    const QStringList available = availableFieldsModel->stringList();
    const QList<std::tuple<int, QCheckBox *, QLineEdit *>> layoutRows{
        {LogbookModel::COLUMN_CONTEST_ID, ui->contestIDCheckbox, ui->contestIDEdit},
        {LogbookModel::COLUMN_STX_STRING, ui->stxStringCheckbox, ui->stxStringEdit}};
    for (const auto &[id, check, edit] : layoutRows) {
        // The contest ID and STX rows are shown only while their field sits in some layout list. A
        // field moved back to the available list gets its row unticked and hidden.
        const bool inLayout = !available.contains(LogbookModel::getFieldNameTranslation(id), Qt::CaseSensitive);
        if (!inLayout) {
            // Blocked so that unticking does not call this method again.
            const QSignalBlocker blocker(check);
            check->setChecked(false);
        }
        check->setVisible(inLayout);
        edit->setVisible(inLayout);
        // This reads the box after any untick above, so a hidden editor is also disabled.
        edit->setEnabled(check->isChecked());
    }

    ui->propagationModeCombo->setEnabled(ui->propagationModeCheckbox->isChecked());

    // The satellite rows are shown only while the propagation mode is ticked and shows the text
    // for "SAT". An empty text never counts as a match.
    const QString satelliteMode = Data::instance()->propagationModeIDToText(QStringLiteral("SAT"));
    const bool satellite = ui->propagationModeCheckbox->isChecked() && !satelliteMode.isEmpty()
                           && ui->propagationModeCombo->currentText() == satelliteMode;
    if (!satellite) {
        const QSignalBlocker blockMode(ui->satModeCheckbox);
        const QSignalBlocker blockName(ui->satNameCheckbox);
        ui->satModeCheckbox->setChecked(false);
        ui->satNameCheckbox->setChecked(false);
    }
    ui->satModeCheckbox->setVisible(satellite);
    ui->satModeCombo->setVisible(satellite);
    ui->satNameCheckbox->setVisible(satellite);
    ui->satNameEdit->setVisible(satellite);
    // Enabled from the boxes' state after any untick above.
    ui->satModeCombo->setEnabled(ui->satModeCheckbox->isChecked());
    ui->satNameEdit->setEnabled(ui->satNameCheckbox->isChecked());
    // Runs last, after every show and hide above, so the row stretches count the final rows.
    ui->spreadValueRows();
}

#include "moc_activityeditor.cpp"
