/*
 * Builds the optional fields of the contact form and the lookups between their column ids, titles
 * and widgets. The constructor registers each field through initializeWidgets, which always stores
 * a FieldEntry with the translated column title and, only when widgets are wanted, also makes a
 * hidden row widget with a label above an editor. configureEditors then gives the editors their
 * limits, validators, completers and tool tips, so it must run after every editor exists. Later
 * the form asks getRowWidget, or getLabel and getEditor, for each id of its layout profile; those
 * calls make the widgets visible and set their focus policy.
 */
#include "ui/newcontactdynamicwidgets.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSqlTableModel>
#include <QStringListModel>
#include <QVBoxLayout>
#include <limits>

#include "core/debuglog.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "models/logbookmodel.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/component/newcontacteditline.h"

TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {
// Translates in the "NewContactWidget" context, so these tool tips share their translations with
// the form's own texts.
QString trForm(const char *text)
{
    return QCoreApplication::translate("NewContactWidget", text);
}
} // namespace

// Each field is registered once under its column id; a second call with the same id would replace
// the first entry in the hash. The object names passed here become the prefixes of the widgets'
// object names, such as "gridEdit" and "gridWidget".
NewContactDynamicWidgets::NewContactDynamicWidgets(bool initWidgets, QWidget *parent)
    : parent(parent)
    , initWidgets(initWidgets)
{
    TUVO_TRACE_ENTRY;

    initializeWidgets(LogbookModel::COLUMN_NAME_INTL, QStringLiteral("name"), nameLabel, nameEdit);
    initializeWidgets(LogbookModel::COLUMN_QTH_INTL, QStringLiteral("qth"), qthLabel, qthEdit);
    initializeWidgets(LogbookModel::COLUMN_GRIDSQUARE, QStringLiteral("grid"), gridLabel, gridEdit);
    initializeWidgets(LogbookModel::COLUMN_COMMENT_INTL, QStringLiteral("comment"), commentLabel, commentEdit);
    initializeWidgets(LogbookModel::COLUMN_CONT, QStringLiteral("cont"), contLabel, contEdit);
    initializeWidgets(LogbookModel::COLUMN_ITUZ, QStringLiteral("itu"), ituLabel, ituEdit);
    initializeWidgets(LogbookModel::COLUMN_CQZ, QStringLiteral("cqz"), cqzLabel, cqzEdit);
    initializeWidgets(LogbookModel::COLUMN_STATE, QStringLiteral("state"), stateLabel, stateEdit);
    initializeWidgets(LogbookModel::COLUMN_CNTY, QStringLiteral("county"), countyLabel, countyEdit);
    initializeWidgets(LogbookModel::COLUMN_AGE, QStringLiteral("age"), ageLabel, ageEdit);
    initializeWidgets(LogbookModel::COLUMN_VUCC_GRIDS, QStringLiteral("vucc"), vuccLabel, vuccEdit);
    initializeWidgets(LogbookModel::COLUMN_DARC_DOK, QStringLiteral("dok"), dokLabel, dokEdit);
    initializeWidgets(LogbookModel::COLUMN_IOTA, QStringLiteral("iota"), iotaLabel, iotaEdit);
    initializeWidgets(LogbookModel::COLUMN_POTA_REF, QStringLiteral("pota"), potaLabel, potaEdit);
    initializeWidgets(LogbookModel::COLUMN_SOTA_REF, QStringLiteral("sota"), sotaLabel, sotaEdit);
    initializeWidgets(LogbookModel::COLUMN_WWFF_REF, QStringLiteral("wwff"), wwffLabel, wwffEdit);
    initializeWidgets(LogbookModel::COLUMN_SIG_INTL, QStringLiteral("sig"), sigLabel, sigEdit);
    initializeWidgets(LogbookModel::COLUMN_SIG_INFO_INTL, QStringLiteral("sigInfo"), sigInfoLabel, sigInfoEdit);
    initializeWidgets(LogbookModel::COLUMN_EMAIL, QStringLiteral("email"), emailLabel, emailEdit);
    initializeWidgets(LogbookModel::COLUMN_WEB, QStringLiteral("url"), urlLabel, urlEdit);
    initializeWidgets(LogbookModel::COLUMN_SAT_NAME, QStringLiteral("satName"), satNameLabel, satNameEdit);
    initializeWidgets(LogbookModel::COLUMN_SAT_MODE, QStringLiteral("satMode"), satModeLabel, satModeEdit);
    initializeWidgets(LogbookModel::COLUMN_CONTEST_ID, QStringLiteral("contestID"), contestIDLabel, contestIDEdit);
    initializeWidgets(LogbookModel::COLUMN_SRX_STRING, QStringLiteral("srx_string"), srxStringLabel, srxStringEdit);
    initializeWidgets(LogbookModel::COLUMN_STX_STRING, QStringLiteral("stx_string"), stxStringLabel, stxStringEdit);
    initializeWidgets(LogbookModel::COLUMN_SRX, QStringLiteral("srx"), srxLabel, srxEdit);
    initializeWidgets(LogbookModel::COLUMN_STX, QStringLiteral("stx"), stxLabel, stxEdit);
    initializeWidgets(LogbookModel::COLUMN_RX_PWR, QStringLiteral("rx_pwr"), rxPWRLabel, rxPWREdit);
    initializeWidgets(LogbookModel::COLUMN_TX_PWR, QStringLiteral("power"), powerLabel, powerEdit);
    initializeWidgets(LogbookModel::COLUMN_RIG_INTL, QStringLiteral("rigDX"), rigDXLabel, rigDXEdit);
    initializeWidgets(LogbookModel::COLUMN_QSLMSG_INTL, QStringLiteral("qslMsgS"), qslMsgSLabel, qslMsgSEdit);
    initializeWidgets(LogbookModel::COLUMN_SKCC, QStringLiteral("skcc"), skccLabel, skccEdit);
    initializeWidgets(LogbookModel::COLUMN_UKSMG, QStringLiteral("uksmg"), uksmgLabel, uksmgEdit);
    initializeWidgets(LogbookModel::COLUMN_FISTS, QStringLiteral("fists"), fistsLabel, fistsEdit);
    initializeWidgets(LogbookModel::COLUMN_FISTS_CC, QStringLiteral("fistscc"), fistsCCLabel, fistsCCEdit);

    // configureEditors dereferences every editor pointer, so it runs only when initializeWidgets
    // made them; without widgets all of them stay null.
    if (initWidgets)
        configureEditors();
}

// Fills the caller's label and editor pointers and records the field. Both pointers are reset to
// null first, so without widgets the public members stay null rather than keeping old values.
template<typename EditorType>
void NewContactDynamicWidgets::initializeWidgets(int id, const QString &objectName, QLabel *&label,
                                                 EditorType *&editor)
{
    FieldEntry entry;
    entry.objectName = objectName;
    // The title comes from the logbook model, so the form shows the same title as the logbook's
    // column header.
    entry.fieldLabel = LogbookModel::getFieldNameTranslation(id);

    label = nullptr;
    editor = nullptr;

    // The row widget is a child of the parent, and so are the label and editor until a detail
    // column takes them out; the parent therefore owns all three and deletes them.
    if (initWidgets) {
        auto *rowWidget = new QWidget(parent);
        rowWidget->setObjectName(objectName + QStringLiteral("Widget"));
        auto *layout = new QVBoxLayout(rowWidget);
        layout->setObjectName(objectName + QStringLiteral("Layout"));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *newLabel = new QLabel(entry.fieldLabel, rowWidget);
        newLabel->setObjectName(objectName + QStringLiteral("Label"));
        // EditorType is the declared type of the member pointer, so each field gets the editor
        // class it is declared with (a line edit, combo box or spin box).
        auto *newEditor = new EditorType(rowWidget);
        newEditor->setObjectName(objectName + QStringLiteral("Edit"));
        layout->addWidget(newLabel);
        layout->addWidget(newEditor);
        // Hidden until the layout places it; rows the profile does not name stay hidden.
        rowWidget->hide();

        label = newLabel;
        editor = newEditor;
        entry.label = newLabel;
        entry.editor = newEditor;
        entry.rowWidget = rowWidget;
    }

    // The entry is stored with or without widgets, so the title lookups work for layout editors
    // that make no widgets.
    fieldIndex2WidgetMapping.insert(id, entry);
}

// Runs once, from the constructor, with all editors made. The limits below bound what the operator
// can type; they are not checks at save time.
void NewContactDynamicWidgets::configureEditors()
{
    // Used as the upper bound of the integer validators, which therefore accept any non-negative
    // int.
    const int intMax = std::numeric_limits<int>::max();

    nameEdit->setMaxLength(50);
    qthEdit->setMaxLength(75);

    gridEdit->setMaximumWidth(100);
    gridEdit->setMaxLength(10);
    gridEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The validator is parented to the edit, so it is deleted with it.
    gridEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), gridEdit));
    gridEdit->setSpaceMovesFocus(true);

    contEdit->setMaximumWidth(50);
    contEdit->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // An empty first item lets the form show "no continent": resetContact and setDxccInfo select
    // it by setting empty text.
    contEdit->addItem(QString());
    contEdit->addItems(Data::getContinentList());

    ituEdit->setMaximumWidth(40);
    ituEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ituEdit->setMaxLength(2);
    // The zone ranges come from Data; with a maximum length of 2 a zone of three digits cannot be
    // entered.
    ituEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), ituEdit));
    ituEdit->setSpaceMovesFocus(true);

    cqzEdit->setMaximumWidth(40);
    cqzEdit->setMaxLength(2);
    cqzEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    cqzEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), cqzEdit));
    cqzEdit->setSpaceMovesFocus(true);

    ageEdit->setMaximumWidth(40);
    ageEdit->setMaxLength(3);
    // Three digits at most, so 0 to 999.
    ageEdit->setValidator(new QIntValidator(0, 999, ageEdit));
    ageEdit->setSpaceMovesFocus(true);

    vuccEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), vuccEdit));
    // VUCC grids are checked only against the regular expression; the tool tip explains the
    // expected form.
    vuccEdit->setToolTip(trForm("two or four adjacent Maidenhead grid locators, each four characters long, "
                                "(ex. EN98,FM08,EM97,FM07)"));

    dokEdit->setToolTip(trForm("the contacted station's DARC DOK (District Location Code) (ex. A01)"));

    // Contains-matching finds a reference by any part of it; the model is declared
    // case-sensitively sorted, so the list Data returns should be sorted that way.
    auto *iotaCompleter = new QCompleter(Data::instance()->iotaIDList(), iotaEdit);
    iotaCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    iotaCompleter->setFilterMode(Qt::MatchContains);
    iotaCompleter->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    iotaEdit->setCompleter(iotaCompleter);
    iotaEdit->setSpaceMovesFocus(true);

    wwffEdit->setToolTip(trForm("World Wide Flora & Fauna"));
    sigEdit->setToolTip(trForm("Special Activity Group"));
    sigInfoEdit->setToolTip(trForm("Special Activity Group Information"));

    // The satellite fields start disabled and out of the tab chain; propModeChanged enables them
    // only for the satellite propagation mode.
    satNameEdit->setFocusPolicy(Qt::ClickFocus);
    satNameEdit->setEnabled(false);
    // The model reads the sat_info table of the default database connection once, at construction;
    // it is owned by the edit.
    auto *satModel = new QSqlTableModel(satNameEdit);
    satModel->setTable(QStringLiteral("sat_info"));
    satModel->select();
    auto *satCompleter = new QCompleter(satModel, satNameEdit);
    satCompleter->setCompletionColumn(satModel->fieldIndex(QStringLiteral("name")));
    satCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    satNameEdit->setCompleter(satCompleter);

    satModeEdit->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    satModeEdit->setFocusPolicy(Qt::ClickFocus);
    satModeEdit->setEnabled(false);
    // An empty first mode, so that setCurrentIndex(-1) and an empty selection both mean no
    // satellite mode.
    QStringList satModes{QString()};
    satModes << Data::instance()->satModesList();
    satModeEdit->setModel(new QStringListModel(satModes, satModeEdit));

    contestIDEdit->setToolTip(trForm("It is not the name of the contest but it is an assigned<br>Contest ID "
                                     "(ex. CQ-WW-CW for CQ WW DX Contest (CW)) "));

    srxEdit->setValidator(new QIntValidator(0, intMax, srxEdit));
    stxEdit->setValidator(new QIntValidator(0, intMax, stxEdit));
    // The sent serial starts as "001"; setSTXSeq replaces it with the stored sequence once a band
    // is known.
    stxEdit->setText(QStringLiteral("001"));

    // Received power from 0 to 100000 with up to 9 decimals.
    rxPWREdit->setValidator(new QDoubleValidator(0, 100000, 9, rxPWREdit));

    powerEdit->setMaximum(1000000);
    powerEdit->setValue(0);
    powerEdit->setDecimals(3);
    // The special text is shown instead of the number whenever the value equals the box's minimum,
    // so a zero power reads as "Blank".
    powerEdit->setSpecialValueText(trForm("Blank"));
    powerEdit->setSuffix(trForm(" W"));

    rigDXEdit->setToolTip(trForm("Description of the contacted station's equipment"));

    uksmgEdit->setValidator(new QIntValidator(0, intMax, uksmgEdit));
    fistsEdit->setValidator(new QIntValidator(0, intMax, fistsEdit));
    fistsCCEdit->setValidator(new QIntValidator(0, intMax, fistsCCEdit));
}

// The order is that of the hash, so it may differ between runs; callers that need an order must
// sort.
QStringList NewContactDynamicWidgets::getAllFieldLabelNames() const
{
    QStringList names;
    names.reserve(fieldIndex2WidgetMapping.size());
    for (const FieldEntry &entry : fieldIndex2WidgetMapping)
        names << entry.fieldLabel;
    return names;
}

QString NewContactDynamicWidgets::getFieldLabelName4Index(int id) const
{
    // An unknown id yields a default FieldEntry, whose title is empty.
    return fieldIndex2WidgetMapping.value(id).fieldLabel;
}

// A linear search over all fields; should two fields have the same title, which one is returned
// depends on the hash order.
int NewContactDynamicWidgets::getIndex4FieldLabelName(const QString &name) const
{
    for (auto it = fieldIndex2WidgetMapping.cbegin(); it != fieldIndex2WidgetMapping.cend(); ++it) {
        if (it->fieldLabel == name)
            return it.key();
    }
    return -1;
}

// Used for detail columns: the label is made visible and never takes focus.
QLabel *NewContactDynamicWidgets::getLabel(int id) const
{
    const auto it = fieldIndex2WidgetMapping.constFind(id);
    if (it == fieldIndex2WidgetMapping.cend() || !it->label)
        return nullptr;
    it->label->setVisible(true);
    // Labels take no focus, so Tab never stops on them.
    it->label->setFocusPolicy(Qt::NoFocus);
    return it->label;
}

QWidget *NewContactDynamicWidgets::getEditor(int id) const
{
    const auto it = fieldIndex2WidgetMapping.constFind(id);
    if (it == fieldIndex2WidgetMapping.cend() || !it->editor)
        return nullptr;
    it->editor->setVisible(true);
    // Editors in detail columns get ClickFocus, which keeps them out of the Tab chain;
    // getRowWidget gives StrongFocus instead.
    it->editor->setFocusPolicy(Qt::ClickFocus);
    return it->editor;
}

QWidget *NewContactDynamicWidgets::getRowWidget(int id) const
{
    const auto it = fieldIndex2WidgetMapping.constFind(id);
    // A row widget exists only together with its label and editor, so once it is found both may be
    // dereferenced below.
    if (it == fieldIndex2WidgetMapping.cend() || !it->rowWidget)
        return nullptr;
    it->rowWidget->setVisible(true);
    it->label->setVisible(true);
    it->label->setFocusPolicy(Qt::NoFocus);
    it->editor->setVisible(true);
    // In a row the editor is reachable by Tab, for the tab order setupCustomUiRowsTabOrder sets.
    it->editor->setFocusPolicy(Qt::StrongFocus);
    // A detail column may hold label and editor from an earlier layout: take them back.
    QLayout *layout = it->rowWidget->layout();
    // QFormLayout::addRow re-parents label and editor to the column's widget; adding them to the
    // row layout moves them back under the row widget.
    layout->addWidget(it->label);
    layout->addWidget(it->editor);
    return it->rowWidget;
}
