/*
 * Edits the Cabrillo templates kept in the database: each template's name, contest, default mode
 * and the ordered columns of its QSO line. All editing happens on the in-memory list `templates`;
 * every list row stores the index of its template in that list, and `currentTemplateIndex` names
 * the one shown in the editor, which is copied back whenever the selection moves, a template is
 * copied or exported, or the dialog is accepted. Deleting only marks a template; nothing reaches
 * the database until `accept()`. `accept()` writes deletions, insertions and updates in one
 * transaction and keeps the dialog open on any failure. Templates can also be imported from and
 * exported to `.tct` INI files.
 */
#include "ui/cabrillotemplatedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

#include "core/debuglog.h"
#include "core/filenamepart.h"
#include "data/data.h"
#include "ui/component/logbookfieldcombobox.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.cabrillotemplatedialog")

namespace {

// Cell order of the columns table; it must match the header labels set in `buildForm()`.
enum TableColumn { SeqColumn = 0, FieldColumn, FormatterColumn, WidthColumn, LabelColumn };

// Range of the width spin box. Widths read from the database or a file are clamped into it only
// for display, so 0 shows as 1 and 45 as 30.
constexpr int MinWidth = 1;
constexpr int MaxWidth = 30;
// Width used when a file gives no width for a column, or when a row has no width editor.
constexpr int DefaultFileWidth = 5;

// Texts are stored as texts, empty ones too: a null text would be bound as NULL, which the
// column of the field refuses and the seeded templates do not hold.
QString storedText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QString documentsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString templateFileFilter()
{
    return CabrilloTemplateDialog::tr("Tuvo Cabrillo Template (*.tct)");
}

} // namespace

CabrilloTemplateDialog::CabrilloTemplateDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Form>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    buildForm();
    // Kept so that every column row built later fills its formatter combo from the same list.
    formatters = CabrilloFormat::formatterOptions();
    for (const CabrilloOptions::Option &option : CabrilloFormat::modeOptions())
        ui->defaultModeCombo->addItem(option.second, option.first);
    populateContestCombo();

    // The list follows typing; the template takes the name when the editor is saved.
    connect(ui->nameEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        QListWidgetItem *item = ui->templateList->currentItem();
        // Without a valid current template (for example after a deletion), typing renames no item.
        if (item && isValidIndex(currentTemplateIndex))
            item->setText(text);
    });

    loadTemplatesFromDB();
    populateTemplateList();
    // Selecting the first row runs `templateSelectionChanged()`, which fills the editor.
    if (!templates.isEmpty())
        ui->templateList->setCurrentRow(0);

    // Wide enough for the first template's columns; the label column then takes what is left.
    auto *mainLayout = qobject_cast<QBoxLayout *>(layout());
    // Width of the left column plus the table's whole header. The header is still in
    // ResizeToContents mode here, so its length is the sum of the column widths; stretching the
    // last section is turned on only afterwards, so it cannot inflate that sum.
    const QMargins margins = mainLayout->contentsMargins();
    const int wanted = margins.left() + mainLayout->itemAt(0)->sizeHint().width() + mainLayout->spacing()
                       + 2 * ui->columnsTable->frameWidth() + ui->columnsTable->horizontalHeader()->length()
                       + margins.right();
    // Only widens the dialog, never narrows it below the 850 set in `buildForm()`.
    resize(std::max(width(), wanted), height());
    ui->columnsTable->horizontalHeader()->setStretchLastSection(true);
}

CabrilloTemplateDialog::~CabrilloTemplateDialog() = default;

void CabrilloTemplateDialog::buildForm()
{
    setObjectName(QStringLiteral("CabrilloTemplateDialog"));
    setWindowTitle(tr("Cabrillo Template Manager"));
    resize(850, 550);

    auto button = [this](const char *name, const QString &text, const QString &toolTip, const QString &icon) {
        // An empty icon name gives a button with no icon, rather than a theme lookup of an empty
        // name.
        auto *b = new QPushButton(icon.isEmpty() ? QIcon() : QIcon::fromTheme(icon), text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(toolTip);
        return b;
    };

    auto *mainLayout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *fileButtons = new QHBoxLayout;
    ui->loadTemplateButton = button("loadTemplateButton", tr("Import"), tr("Import template"),
                                    QStringLiteral("document-open"));
    ui->exportTemplateButton = button("exportTemplateButton", tr("Export"), tr("Export template"),
                                      QStringLiteral("document-save-as"));
    fileButtons->addWidget(ui->loadTemplateButton);
    fileButtons->addWidget(ui->exportTemplateButton);
    left->addLayout(fileButtons);
    ui->templateList = new QListWidget(this);
    ui->templateList->setObjectName(QStringLiteral("templateList"));
    ui->templateList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    left->addWidget(ui->templateList, 1);
    auto *templateButtons = new QHBoxLayout;
    ui->newButton = button("newButton", tr("New"), tr("New template"), QStringLiteral("document-new"));
    ui->copyButton = button("copyButton", tr("Copy"), tr("Copy existing template"), QStringLiteral("edit-copy"));
    ui->deleteButton = button("deleteButton", tr("Delete"), tr("Delete template"), QStringLiteral("edit-delete"));
    templateButtons->addWidget(ui->newButton);
    templateButtons->addWidget(ui->copyButton);
    templateButtons->addWidget(ui->deleteButton);
    left->addLayout(templateButtons);
    mainLayout->addLayout(left, 0);

    auto *right = new QVBoxLayout;
    auto *formLayout = new QFormLayout;
    ui->nameEdit = new QLineEdit(this);
    ui->nameEdit->setObjectName(QStringLiteral("nameEdit"));
    ui->contestCombo = new QComboBox(this);
    ui->contestCombo->setObjectName(QStringLiteral("contestCombo"));
    ui->contestCombo->setEditable(true);
    ui->defaultModeCombo = new QComboBox(this);
    ui->defaultModeCombo->setObjectName(QStringLiteral("defaultModeCombo"));
    ui->defaultModeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->defaultModeCombo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    formLayout->addRow(tr("Template Name:"), ui->nameEdit);
    formLayout->addRow(tr("Contest Name:"), ui->contestCombo);
    formLayout->addRow(tr("Default Mode:"), ui->defaultModeCombo);
    right->addLayout(formLayout);
    ui->columnsLabel = new QLabel(tr("QSO Line Columns:"), this);
    ui->columnsLabel->setObjectName(QStringLiteral("columnsLabel"));
    right->addWidget(ui->columnsLabel);

    auto *tableRow = new QHBoxLayout;
    ui->columnsTable = new QTableWidget(0, 5, this);
    ui->columnsTable->setObjectName(QStringLiteral("columnsTable"));
    ui->columnsTable->setHorizontalHeaderLabels({tr("Seq."), tr("QSO Field"), tr("Formatter"), tr("Width"), tr("Label")});
    ui->columnsTable->setToolTip(tr("Contest name as required by the rules. It is possible to enter a custom string if "
                                    "it is not included in the list."));
    ui->columnsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->columnsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->columnsTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->columnsTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui->columnsTable->verticalHeader()->setVisible(false);
    ui->columnsTable->verticalHeader()->setMinimumSectionSize(25);
    ui->columnsTable->verticalHeader()->setDefaultSectionSize(25);
    ui->columnsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableRow->addWidget(ui->columnsTable, 1);
    auto *arrows = new QVBoxLayout;
    // The arrow buttons take their icons from the application's resources, not the icon theme, and
    // have no text.
    ui->moveUpButton = button("moveUpButton", QString(), QString(), QString());
    ui->moveUpButton->setIcon(QIcon(QStringLiteral(":/icons/baseline-play_up-24px.svg")));
    ui->moveDownButton = button("moveDownButton", QString(), QString(), QString());
    ui->moveDownButton->setIcon(QIcon(QStringLiteral(":/icons/baseline-play_down-24px.svg")));
    arrows->addStretch();
    arrows->addWidget(ui->moveUpButton);
    arrows->addWidget(ui->moveDownButton);
    arrows->addStretch();
    tableRow->addLayout(arrows);
    right->addLayout(tableRow, 1);

    auto *columnButtons = new QHBoxLayout;
    ui->addColumnButton = button("addColumnButton", tr("Add"), tr("Add line"), QString());
    ui->removeColumnButton = button("removeColumnButton", tr("Remove"), tr("Remove selected line"), QString());
    columnButtons->addStretch();
    columnButtons->addWidget(ui->addColumnButton);
    columnButtons->addWidget(ui->removeColumnButton);
    columnButtons->addStretch();
    right->addLayout(columnButtons);
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    right->addWidget(ui->buttonBox);
    mainLayout->addLayout(right, 1);

    // Each widget is chained to the next one in the array, so Tab runs from the name field down to
    // the template list.
    QWidget *order[] = {ui->nameEdit,        ui->contestCombo,       ui->defaultModeCombo,
                        ui->newButton,       ui->copyButton,         ui->deleteButton,
                        ui->addColumnButton, ui->removeColumnButton, ui->templateList};
    // Starts at 1 so that every pair (i-1, i) is linked once; nine widgets give eight links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ui->loadTemplateButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::loadTemplate);
    connect(ui->exportTemplateButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::exportTemplate);
    connect(ui->templateList, &QListWidget::currentRowChanged, this, &CabrilloTemplateDialog::templateSelectionChanged);
    connect(ui->newButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::newTemplate);
    connect(ui->copyButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::copyTemplate);
    connect(ui->deleteButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::deleteTemplate);
    connect(ui->addColumnButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::addColumn);
    connect(ui->removeColumnButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::removeColumn);
    connect(ui->moveUpButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::moveColumnUp);
    connect(ui->moveDownButton, &QPushButton::clicked, this, &CabrilloTemplateDialog::moveColumnDown);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &CabrilloTemplateDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CabrilloTemplateDialog::populateContestCombo()
{
    TUVO_TRACE_ENTRY;
    // The combo is editable, so a contest not in this list can still be typed and saved.
    ui->contestCombo->addItems(Data::instance()->contestList());
}

void CabrilloTemplateDialog::loadTemplatesFromDB()
{
    TUVO_TRACE_ENTRY;

    // Replaces any in-memory state. Each template's columns are fetched by its id with a separate
    // call.
    templates.clear();
    const QList<CabrilloFormat::TemplateInfo> stored = CabrilloFormat::templateList();
    for (const CabrilloFormat::TemplateInfo &info : stored) {
        TemplateData data;
        data.id = info.id;
        data.name = info.name;
        data.contest = info.contestNameForHeader;
        data.mode = info.defaultCategoryMode;
        data.columns = CabrilloFormat::loadTemplateColumns(info.id);
        // Marks the template as already stored and unchanged, so `accept()` neither inserts it nor
        // rewrites it until it has been shown and saved from the editor.
        data.isNew = false;
        data.modified = false;
        templates.append(data);
    }
}

void CabrilloTemplateDialog::populateTemplateList()
{
    TUVO_TRACE_ENTRY;

    // Clearing changes the current row, which saves the editor into the current template.
    ui->templateList->clear();
    // Rows skip deleted templates but keep each template's own list index as data. With templates
    // [A, B deleted, C], row 0 holds 0 and row 1 holds 2, so a row number is never used directly
    // as an index.
    for (int i = 0; i < templates.size(); ++i) {
        if (templates.at(i).deleted)
            continue;
        auto *item = new QListWidgetItem(templates.at(i).name, ui->templateList);
        item->setData(Qt::UserRole, i);
    }
}

void CabrilloTemplateDialog::selectTemplate(int templateId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << templateId;

    // Searches by database id, not list index. Nothing is selected if no visible template has that
    // id.
    for (int row = 0; row < ui->templateList->count(); ++row) {
        const int index = ui->templateList->item(row)->data(Qt::UserRole).toInt();
        if (isValidIndex(index) && templates.at(index).id == templateId) {
            ui->templateList->setCurrentRow(row);
            return;
        }
    }
}

void CabrilloTemplateDialog::templateSelectionChanged()
{
    TUVO_TRACE_ENTRY;

    // The editor is written back before switching; otherwise edits to the template being left
    // would be lost.
    if (isValidIndex(currentTemplateIndex))
        saveCurrentTemplate();
    QListWidgetItem *item = ui->templateList->currentItem();
    if (!item) {
        // No current row, as while the list is being cleared, leaves no template tied to the
        // editor.
        currentTemplateIndex = -1;
        return;
    }
    currentTemplateIndex = item->data(Qt::UserRole).toInt();
    showTemplateEditor(currentTemplateIndex);
}

// Sets `modified` on every call, whether or not anything changed, so any stored template that has
// been shown in the editor is rewritten by `accept()`.
void CabrilloTemplateDialog::saveCurrentTemplate()
{
    TUVO_TRACE_ENTRY;

    if (!isValidIndex(currentTemplateIndex))
        return;
    TemplateData &data = templates[currentTemplateIndex];
    data.name = ui->nameEdit->text();
    data.contest = ui->contestCombo->currentText();
    data.mode = ui->defaultModeCombo->currentData().toString();
    data.columns = readColumnsFromTable();
    data.modified = true;
}

void CabrilloTemplateDialog::showTemplateEditor(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    if (!isValidIndex(index))
        return;
    const TemplateData &data = templates.at(index);
    ui->nameEdit->setText(data.name);
    // An exact, case-sensitive match selects a listed contest; any other name, an empty one
    // included, is put into the edit text as a custom contest.
    const int contest = ui->contestCombo->findText(data.contest, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (contest >= 0)
        ui->contestCombo->setCurrentIndex(contest);
    else
        ui->contestCombo->setEditText(data.contest);
    const int mode = ui->defaultModeCombo->findData(data.mode, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown mode code leaves the combo on whatever it showed before, and that mode is what
    // the next save stores.
    if (mode >= 0)
        ui->defaultModeCombo->setCurrentIndex(mode);
    populateColumnsTable(data.columns);
}

void CabrilloTemplateDialog::populateColumnsTable(const QList<CabrilloFormat::ColumnDef> &columns)
{
    TUVO_TRACE_ENTRY;

    // Setting the count to 0 first drops every old row together with its cell widgets, so each row
    // is rebuilt from fresh editors.
    ui->columnsTable->setRowCount(0);
    ui->columnsTable->setRowCount(int(columns.size()));
    for (int row = 0; row < columns.size(); ++row)
        setupColumnRow(row, columns.at(row));
    // Shrinks or grows the columns to fit the new editors. The last column still stretches once
    // the constructor has enabled that.
    ui->columnsTable->resizeColumnsToContents();
}

void CabrilloTemplateDialog::setupColumnRow(int row, const CabrilloFormat::ColumnDef &column)
{
    // The sequence cell only shows the position. It is read-only and is never read back, because
    // `readColumnsFromTable()` numbers rows by their order.
    auto *seq = new QTableWidgetItem(QString::number(column.position));
    seq->setFlags(seq->flags() & ~Qt::ItemIsEditable);
    ui->columnsTable->setItem(row, SeqColumn, seq);

    auto *fieldCombo = new LogbookFieldComboBox(ui->columnsTable);
    // Built as a child of the table, which owns it from `setCellWidget()` on.
    fieldCombo->populate(true, 1);
    LogbookFieldComboBox::selectField(fieldCombo, column.dbField);
    ui->columnsTable->setCellWidget(row, FieldColumn, fieldCombo);

    auto *formatterCombo = new QComboBox(ui->columnsTable);
    for (const CabrilloOptions::Option &formatter : std::as_const(formatters))
        formatterCombo->addItem(formatter.second, formatter.first);
    const int formatterIndex = formatterCombo->findData(column.formatter, Qt::UserRole,
                                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A formatter code not in the list, an empty one included, falls back to the first formatter.
    formatterCombo->setCurrentIndex(formatterIndex >= 0 ? formatterIndex : 0);
    ui->columnsTable->setCellWidget(row, FormatterColumn, formatterCombo);

    auto *widthSpin = new QSpinBox(ui->columnsTable);
    widthSpin->setRange(MinWidth, MaxWidth);
    widthSpin->setValue(std::clamp(column.width, MinWidth, MaxWidth));
    ui->columnsTable->setCellWidget(row, WidthColumn, widthSpin);

    auto *labelEdit = new QLineEdit(column.label, ui->columnsTable);
    ui->columnsTable->setCellWidget(row, LabelColumn, labelEdit);

    // The wheel scrolls the table unless the operator clicked or tabbed into the editor.
    for (QWidget *editor : {static_cast<QWidget *>(fieldCombo), static_cast<QWidget *>(formatterCombo),
                            static_cast<QWidget *>(widthSpin)}) {
        // StrongFocus keeps the wheel from giving these editors focus. Together with
        // `eventFilter()`, an unfocused editor never changes value under the wheel.
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->installEventFilter(this);
    }

    // The transmitter id takes no contact field and one character.
    const auto applyFormatter = [fieldCombo, widthSpin, labelEdit](const QString &formatter) {
        if (formatter == CabrilloFormat::FORMATTER_TRANSMITTER_ID) {
            fieldCombo->setEnabled(false);
            fieldCombo->setCurrentIndex(0);
            widthSpin->setValue(1);
            labelEdit->setText(QStringLiteral("t"));
        } else {
            // Leaving the transmitter id formatter only enables the field again. The width, label
            // and field set for it stay until changed by hand.
            fieldCombo->setEnabled(true);
        }
    };
    // Applied once at build time, so a row loaded with the transmitter id formatter starts
    // disabled and forced to width 1.
    applyFormatter(formatterCombo->currentData().toString());
    connect(formatterCombo, &QComboBox::currentIndexChanged, this,
            [formatterCombo, applyFormatter] { applyFormatter(formatterCombo->currentData().toString()); });
}

bool CabrilloTemplateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // Only the widgets this dialog installed itself on reach here, namely the field, formatter
        // and width editors of each row.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && !widget->hasFocus()) {
            // Ignored and taken: the editor keeps its value and the table under it scrolls.
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QList<CabrilloFormat::ColumnDef> CabrilloTemplateDialog::readColumnsFromTable() const
{
    // Positions come from row order, 1-based, so moves and removals renumber implicitly. A row
    // whose editor is missing yields an empty text, or width 5 for the width cell.
    QList<CabrilloFormat::ColumnDef> columns;
    for (int row = 0; row < ui->columnsTable->rowCount(); ++row) {
        CabrilloFormat::ColumnDef column;
        column.position = row + 1;
        auto *fieldCombo = qobject_cast<QComboBox *>(ui->columnsTable->cellWidget(row, FieldColumn));
        auto *formatterCombo = qobject_cast<QComboBox *>(ui->columnsTable->cellWidget(row, FormatterColumn));
        auto *widthSpin = qobject_cast<QSpinBox *>(ui->columnsTable->cellWidget(row, WidthColumn));
        auto *labelEdit = qobject_cast<QLineEdit *>(ui->columnsTable->cellWidget(row, LabelColumn));
        column.dbField = fieldCombo ? fieldCombo->currentData().toString() : QString();
        column.formatter = formatterCombo ? formatterCombo->currentData().toString() : QString();
        column.width = widthSpin ? widthSpin->value() : DefaultFileWidth;
        column.label = labelEdit ? labelEdit->text() : QString();
        columns.append(column);
    }
    return columns;
}

void CabrilloTemplateDialog::addColumn()
{
    TUVO_TRACE_ENTRY;

    // The new row is appended after the last one and gets the next position.
    const int row = ui->columnsTable->rowCount();
    ui->columnsTable->insertRow(row);
    CabrilloFormat::ColumnDef column;
    column.position = row + 1;
    // Default new column: the callsign field, 13 wide, with no label. The empty formatter code
    // makes `setupColumnRow()` choose the first formatter unless one has an empty code.
    column.dbField = QStringLiteral("callsign");
    column.width = 13;
    setupColumnRow(row, column);
    ui->columnsTable->scrollToItem(ui->columnsTable->item(row, SeqColumn));
    // The new row becomes current, so Remove and the arrow buttons act on it right away.
    ui->columnsTable->setCurrentCell(row, SeqColumn);
}

void CabrilloTemplateDialog::removeColumn()
{
    TUVO_TRACE_ENTRY;

    const int row = ui->columnsTable->currentRow();
    // Nothing happens when no row is current.
    if (row < 0)
        return;
    ui->columnsTable->removeRow(row);
    // Only the shown sequence numbers are refreshed; stored positions are recomputed from row
    // order on the next read.
    for (int r = 0; r < ui->columnsTable->rowCount(); ++r) {
        if (QTableWidgetItem *seq = ui->columnsTable->item(r, SeqColumn))
            seq->setText(QString::number(r + 1));
    }
}

void CabrilloTemplateDialog::moveColumnUp()
{
    moveColumn(-1);
}

void CabrilloTemplateDialog::moveColumnDown()
{
    moveColumn(+1);
}

void CabrilloTemplateDialog::moveColumn(int delta)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << delta;

    const int row = ui->columnsTable->currentRow();
    const int target = row + delta;
    // Moving the top row up or the bottom row down does nothing. For example, row 0 with delta -1
    // gives target -1.
    if (row < 0 || target < 0 || target >= ui->columnsTable->rowCount())
        return;
    // Cell widgets cannot be moved between rows, so the table is read into definitions, two
    // entries are swapped, positions are renumbered and every row is rebuilt. The moved row stays
    // current at its new place.
    QList<CabrilloFormat::ColumnDef> columns = readColumnsFromTable();
    columns.swapItemsAt(row, target);
    for (int i = 0; i < columns.size(); ++i)
        columns[i].position = i + 1;
    populateColumnsTable(columns);
    ui->columnsTable->setCurrentCell(target, SeqColumn);
}

void CabrilloTemplateDialog::appendAndShow(const TemplateData &data)
{
    templates.append(data);
    // Rebuilding clears the list first, which writes the editor back into the template shown so
    // far before the new one is selected.
    populateTemplateList();
    // The appended template is the last entry of `templates`, and deleted ones are skipped, so it
    // is always the list's last row.
    ui->templateList->setCurrentRow(ui->templateList->count() - 1);
}

void CabrilloTemplateDialog::newTemplate()
{
    TUVO_TRACE_ENTRY;

    // A fresh template has no contest and no database id. It starts with four columns: frequency,
    // mode, date and time.
    TemplateData data;
    data.name = tr("New Template");
    data.mode = QStringLiteral("CW");
    const struct
    {
        const char *field;
        int width;
        const char *formatter;
        const char *label;
    } columns[] = {
        {"freq", 5, "freq_khz", "Freq"},
        {"mode", 2, "mode_cabrillo", "Mode"},
        {"start_time", 10, "date_yyyy_mm_dd", "Date"},
        {"start_time", 4, "time_hhmm", "Time"},
    };
    for (const auto &c : columns) {
        CabrilloFormat::ColumnDef column;
        column.position = int(data.columns.size()) + 1;
        column.dbField = QLatin1String(c.field);
        column.width = c.width;
        column.formatter = QLatin1String(c.formatter);
        column.label = QLatin1String(c.label);
        data.columns.append(column);
    }
    appendAndShow(data);
}

void CabrilloTemplateDialog::copyTemplate()
{
    TUVO_TRACE_ENTRY;

    if (!isValidIndex(currentTemplateIndex))
        return;
    // The editor's unsaved edits are saved first, so the copy matches what is on screen.
    saveCurrentTemplate();
    // `source` refers into `templates`. It is read in full before `appendAndShow()` appends, which
    // could move the list's storage.
    const TemplateData &source = templates.at(currentTemplateIndex);
    TemplateData copy;
    copy.name = tr("Copy - %1").arg(source.name);
    copy.contest = source.contest;
    copy.mode = source.mode;
    copy.columns = source.columns;
    appendAndShow(copy);
}

void CabrilloTemplateDialog::deleteTemplate()
{
    TUVO_TRACE_ENTRY;

    if (!isValidIndex(currentTemplateIndex))
        return;
    // Templates are exchanged between operators as files: their names are text, never markup.
    QMessageBox box(QMessageBox::Question, tr("Delete Template"),
                    tr("Delete template '%1'?").arg(templates.at(currentTemplateIndex).name),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The template only gets the deleted mark; a stored one is removed from the database by
    // `accept()`.
    templates[currentTemplateIndex].deleted = true;
    // Cleared before rebuilding the list, so the selection change that clearing causes does not
    // write the editor back into the template just deleted.
    currentTemplateIndex = -1;
    populateTemplateList();
    if (ui->templateList->count() > 0)
        ui->templateList->setCurrentRow(0);
}

void CabrilloTemplateDialog::loadTemplate()
{
    TUVO_TRACE_ENTRY;

    const QString path = QFileDialog::getOpenFileName(this, tr("Import Template"), documentsDir(), templateFileFilter());
    if (path.isEmpty())
        return;
    QString error;
    TemplateData data = readTemplateFromFile(path, &error);
    // `readTemplateFromFile()` signals failure with an empty name and fills `error`.
    if (data.name.isEmpty()) {
        QMessageBox::critical(this, tr("Import Failed"), error);
        return;
    }

    const QString base = data.name;
    QString candidate = base;
    int counter = 0;
    // Only templates not marked deleted count as taken, so an import may reuse the name of one
    // deleted in the same session.
    const auto taken = [this](const QString &name) {
        return std::any_of(templates.cbegin(), templates.cend(),
                           [&name](const TemplateData &t) { return !t.deleted && t.name == name; });
    };
    // Suffixes count up from the base name. If "Sprint" and "Sprint (1)" are taken, the import
    // becomes "Sprint (2)".
    while (taken(candidate))
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(++counter);
    data.name = candidate;
    appendAndShow(data);
}

CabrilloTemplateDialog::TemplateData CabrilloTemplateDialog::readTemplateFromFile(const QString &path, QString *error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        // An empty template, whose empty name is the failure sign the caller checks.
        return TemplateData();
    };
    if (!QFile::exists(path))
        return fail(tr("File not found: %1").arg(path));
    QSettings file(path, QSettings::IniFormat);
    // The INI format is read by QSettings. Any status other than NoError rejects the file before
    // any value is used.
    if (file.status() != QSettings::NoError)
        return fail(tr("Cannot open file: %1").arg(path));

    TemplateData data;
    file.beginGroup(QStringLiteral("Template"));
    data.name = file.value(QStringLiteral("name")).toString().trimmed();
    data.contest = file.value(QStringLiteral("contest")).toString().trimmed();
    // A file without a mode gets CW. Names, contests and modes are trimmed.
    data.mode = file.value(QStringLiteral("mode"), QStringLiteral("CW")).toString().trimmed();
    file.endGroup();
    // A template without a name is rejected, because an empty name is also how failure is
    // reported.
    if (data.name.isEmpty())
        return fail(tr("Invalid template file: missing name"));

    file.beginGroup(QStringLiteral("Columns"));
    const int count = file.value(QStringLiteral("count"), 0).toInt();
    // Files are exchanged between operators: a damaged count must not make a table of
    // millions of rows.
    if (count > MaxColumns)
        return fail(tr("Invalid template file: %1 columns (at most %2)").arg(count).arg(MaxColumns));
    // Columns are read as col1 to colN. A zero or negative count gives no columns, and missing
    // keys give empty texts and width 5.
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("col%1").arg(i);
        CabrilloFormat::ColumnDef column;
        column.position = i;
        column.dbField = file.value(key + QStringLiteral(".db_field")).toString();
        column.formatter = file.value(key + QStringLiteral(".formatter")).toString();
        column.width = file.value(key + QStringLiteral(".width"), DefaultFileWidth).toInt();
        column.label = file.value(key + QStringLiteral(".label")).toString();
        data.columns.append(column);
    }
    file.endGroup();
    return data;
}

bool CabrilloTemplateDialog::writeTemplateToFile(const TemplateData &data, const QString &path, QString *error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    // QSettings merges into an existing file, so keys that are not set here stay in it. Reading is
    // bounded by the count written below.
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Template"));
    file.setValue(QStringLiteral("name"), data.name);
    file.setValue(QStringLiteral("contest"), data.contest);
    file.setValue(QStringLiteral("mode"), data.mode);
    // Written for the file's reader, but `readTemplateFromFile()` does not check it.
    file.setValue(QStringLiteral("version"), 1);
    file.endGroup();
    file.beginGroup(QStringLiteral("Columns"));
    file.setValue(QStringLiteral("count"), int(data.columns.size()));
    for (int i = 0; i < data.columns.size(); ++i) {
        const CabrilloFormat::ColumnDef &column = data.columns.at(i);
        const QString key = QStringLiteral("col%1").arg(i + 1);
        file.setValue(key + QStringLiteral(".db_field"), column.dbField);
        file.setValue(key + QStringLiteral(".formatter"), column.formatter);
        file.setValue(key + QStringLiteral(".width"), column.width);
        file.setValue(key + QStringLiteral(".label"), column.label);
    }
    file.endGroup();
    // Writes to disk now, so that the status checked next covers the write.
    file.sync();
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = tr("Failed to write file: %1").arg(path);
        return false;
    }
    return true;
}

QString CabrilloTemplateDialog::proposedFileName(const QString &templateName)
{
    // Whitespace is collapsed and spaces become underscores: "CQ  WW DX" turns into "CQ_WW_DX"
    // before `fileNamePart()` sees it.
    QString name = templateName.simplified();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // A name is the operator's text, and files travel: nothing in it may leave the folder or
    // be refused by another system.
    QString part = fileNamePart(name);
    // When `fileNamePart()` gives a null string for the name, its dots become underscores and the
    // result goes through `fileNamePart()` once more.
    if (part.isNull())
        part = QString(name).replace(QLatin1Char('.'), QLatin1Char('_'));
    part = fileNamePart(part);
    return part + QStringLiteral(".tct");
}

void CabrilloTemplateDialog::exportTemplate()
{
    TUVO_TRACE_ENTRY;

    if (!isValidIndex(currentTemplateIndex))
        return;
    // The editor is saved first, so the file holds what is on screen.
    saveCurrentTemplate();
    const TemplateData &data = templates.at(currentTemplateIndex);
    // The proposed path is in the documents folder. The operator may pick any other path in the
    // dialog.
    const QString proposed = documentsDir() + QLatin1Char('/') + proposedFileName(data.name);
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Template"), proposed, templateFileFilter());
    if (path.isEmpty())
        return;
    QString error;
    if (!writeTemplateToFile(data, path, &error))
        QMessageBox::critical(this, tr("Export Failed"), error);
}

bool CabrilloTemplateDialog::saveTemplateColumns(QSqlQuery &query, int templateId,
                                                 const QList<CabrilloFormat::ColumnDef> &columns, QString *error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << templateId;

    // `error` is written without a null check, so callers must pass a valid pointer.
    const auto fail = [&query, error] {
        *error = query.lastError().text();
        qCWarning(lcRuntime) << *error;
        return false;
    };
    // A template's columns are replaced as a whole: every stored row is deleted, then each column
    // is inserted again.
    if (!query.prepare(QStringLiteral("DELETE FROM cabrillo_template_columns WHERE template_id = :tid")))
        return fail();
    query.bindValue(QStringLiteral(":tid"), templateId);
    if (!query.exec())
        return fail();
    // Prepared once and bound again for each column. A template with no columns is left with no
    // column rows.
    if (!query.prepare(QStringLiteral("INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, "
                                      "formatter, label) VALUES (:tid, :pos, :field, :width, :fmt, :label)")))
        return fail();
    for (const CabrilloFormat::ColumnDef &column : columns) {
        query.bindValue(QStringLiteral(":tid"), templateId);
        query.bindValue(QStringLiteral(":pos"), column.position);
        query.bindValue(QStringLiteral(":field"), storedText(column.dbField));
        query.bindValue(QStringLiteral(":width"), column.width);
        query.bindValue(QStringLiteral(":fmt"), storedText(column.formatter));
        query.bindValue(QStringLiteral(":label"), storedText(column.label));
        if (!query.exec())
            return fail();
    }
    return true;
}

void CabrilloTemplateDialog::accept()
{
    TUVO_TRACE_ENTRY;

    // The editor's state is taken into its template before anything is written.
    saveCurrentTemplate();
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCWarning(lcRuntime) << "Failed to start transaction";
        QMessageBox::critical(this, tr("Tuvo Error"), tr("Cannot start database transaction."));
        return;
    }

    QSqlQuery query(db);
    QString error;
    // Every failure rolls the whole run back and names the template it stopped at.
    const auto fail = [&](const TemplateData &data, bool insertFailed = false) {
        qCWarning(lcRuntime) << error;
        query.finish();
        db.rollback();
        QMessageBox box(insertFailed ? QMessageBox::Warning : QMessageBox::Critical,
                        insertFailed ? tr("Tuvo Warning") : tr("Tuvo Error"),
                        tr("Cannot save template '%1': %2").arg(data.name, error), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    const auto run = [&query, &error]() {
        if (query.exec())
            return true;
        error = query.lastError().text();
        return false;
    };
    const auto prepare = [&query, &error](const QString &statement) {
        if (query.prepare(statement))
            return true;
        error = query.lastError().text();
        return false;
    };

    // Deletions first, so that a template may take the name of one deleted in the same run.
    for (const TemplateData &data : std::as_const(templates)) {
        // A template that is new and deleted never reached the database, so it needs no DELETE.
        if (!data.deleted || data.isNew)
            continue;
        if (!prepare(QStringLiteral("DELETE FROM cabrillo_templates WHERE id = :id"))) {
            fail(data);
            return;
        }
        query.bindValue(QStringLiteral(":id"), data.id);
        if (!run()) {
            fail(data);
            return;
        }
    }
    for (const TemplateData &data : std::as_const(templates)) {
        // Stored templates that were neither deleted nor marked modified are not touched.
        if (data.deleted)
            continue;
        if (data.isNew) {
            if (!prepare(QStringLiteral("INSERT INTO cabrillo_templates (name, contest_name_for_header, "
                                        "default_category_mode) VALUES (:name, :contest, :mode)"))) {
                fail(data);
                return;
            }
            query.bindValue(QStringLiteral(":name"), storedText(data.name));
            query.bindValue(QStringLiteral(":contest"), storedText(data.contest));
            query.bindValue(QStringLiteral(":mode"), storedText(data.mode));
            if (!run()) {
                fail(data, true);
                return;
            }
            // The new template's columns are stored under the id the insert just produced.
            const int id = query.lastInsertId().toInt();
            if (!saveTemplateColumns(query, id, data.columns, &error)) {
                fail(data);
                return;
            }
        } else if (data.modified) {
            if (!prepare(QStringLiteral("UPDATE cabrillo_templates SET name = :name, contest_name_for_header = "
                                        ":contest, default_category_mode = :mode WHERE id = :id"))) {
                fail(data);
                return;
            }
            query.bindValue(QStringLiteral(":name"), storedText(data.name));
            query.bindValue(QStringLiteral(":contest"), storedText(data.contest));
            query.bindValue(QStringLiteral(":mode"), storedText(data.mode));
            query.bindValue(QStringLiteral(":id"), data.id);
            // The columns are saved only if the template row was updated; either failure stops the
            // whole run.
            if (!run() || !saveTemplateColumns(query, data.id, data.columns, &error)) {
                fail(data);
                return;
            }
        }
    }
    // The last statement is released before the commit.
    query.finish();
    if (!db.commit()) {
        qCWarning(lcRuntime) << "Failed to commit transaction" << db.lastError().text();
        // A failed commit is rolled back and the dialog stays open, so the operator can try again
        // or cancel.
        db.rollback();
        QMessageBox::critical(this, tr("Tuvo Error"), tr("Cannot save the templates: %1").arg(db.lastError().text()));
        return;
    }
    // The dialog closes only after everything has been committed.
    QDialog::accept();
}

#include "moc_cabrillotemplatedialog.cpp"
