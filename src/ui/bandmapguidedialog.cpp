/*
 * Edits a working list of band-map guide profiles in a modal dialog. loadGuides copies the stored
 * profiles into m_guides, the list widget shows their titles, and the name edit and range table
 * edit the guide at m_editorIndex. Edits reach m_guides only through saveCurrentGuide, which runs
 * when the selection moves, before a copy or export, and on OK. populateGuideList rebuilds the
 * list with its signals blocked and keeps m_editorIndex only while it is still in range. accept
 * sorts, checks and stores all guides together, and it closes the dialog only when the store takes
 * them.
 */
#include "ui/bandmapguidedialog.h"

#include <algorithm>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/debuglog.h"
#include "core/filenamepart.h"
#include "data/data.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.bandmapguidedialog")

namespace {

// Colour for a range whose colour is invalid, used both when a row is built and whenever a colour
// button is set.
const QColor FallbackColor(0x4D, 0x8E, 0xF7);

// Cell indices in the range table; they must follow the order of the header labels given in
// buildForm.
enum RangeColumn
{
    FromColumn = 0,
    ToColumn = 1,
    ColorColumn = 2,
    LabelColumn = 3
};

} // namespace

// The choosers are assigned first so that a test can replace them once construction is done. The
// row chosen below is the guide whose id is the current stored profile id, or row 0 when none
// matches. loadGuides never leaves m_guides empty, so row 0 exists.
BandmapGuideDialog::BandmapGuideDialog(QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    chooseImportFile = [this](const QString &startDir) {
        return QFileDialog::getOpenFileName(this, tr("Import Guide"), startDir,
                                            tr("Tuvo Bandmap Guide (*.tbg);;JSON (*.json)"));
    };
    chooseExportFile = [this](const QString &proposedPath) {
        return QFileDialog::getSaveFileName(this, tr("Export Guide"), proposedPath, tr("Tuvo Bandmap Guide (*.tbg)"));
    };

    buildForm();
    loadGuides();
    populateGuideList();

    const QString currentId = BandmapGuide::currentProfileId();
    int row = 0;
    for (int i = 0; i < m_guides.size(); ++i) {
        if (m_guides.at(i).id == currentId) {
            row = i;
            break;
        }
    }
    // populateGuideList left no row current, so this call always changes the row, emits
    // currentRowChanged and fills the editor through guideSelectionChanged.
    m_guideList->setCurrentRow(row);

    const QMargins margins = layout()->contentsMargins();
    // Width that shows every table column beside the left column: for a 200 px left column, 6 px
    // spacing, 9 px side margins, a 1 px frame and a 500 px header, the result is 726, below the
    // 760 set in buildForm, so no resize happens.
    const int wanted = m_leftColumn->sizeHint().width() + layout()->spacing() + margins.left() + margins.right()
                       + 2 * m_rangesTable->frameWidth() + m_rangesTable->horizontalHeader()->length();
    if (wanted > width())
        resize(wanted, height());
}

BandmapGuideDialog::~BandmapGuideDialog() = default;

// Lays out the guide list with its file and guide buttons on the left, and the name, ranges and
// OK/Cancel on the right, then connects every control to its slot.
void BandmapGuideDialog::buildForm()
{
    setWindowTitle(tr("Bandmap Guide"));
    setModal(true);
    setObjectName(QStringLiteral("BandmapGuideDialog"));

    // An empty icon name leaves the button without an icon, as the two range buttons are.
    const auto makeButton = [this](const char *name, const QString &text, const QString &tip, const QString &icon) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        if (!icon.isEmpty())
            button->setIcon(QIcon::fromTheme(icon));
        return button;
    };

    m_leftColumn = new QWidget(this);
    m_leftColumn->setObjectName(QStringLiteral("leftColumn"));
    auto *left = new QVBoxLayout(m_leftColumn);
    left->setContentsMargins(0, 0, 0, 0);
    auto *fileRow = new QHBoxLayout;
    m_importButton = makeButton("importGuideButton", tr("Import"), tr("Import guide"), QStringLiteral("document-open"));
    m_exportButton =
        makeButton("exportGuideButton", tr("Export"), tr("Export guide"), QStringLiteral("document-save-as"));
    fileRow->addWidget(m_importButton);
    fileRow->addWidget(m_exportButton);
    left->addLayout(fileRow);
    m_guideList = new QListWidget(this);
    m_guideList->setObjectName(QStringLiteral("guideList"));
    left->addWidget(m_guideList);
    auto *guideRow = new QHBoxLayout;
    m_newButton = makeButton("newButton", tr("New"), tr("New guide"), QStringLiteral("document-new"));
    m_copyButton = makeButton("copyButton", tr("Copy"), tr("Copy guide"), QStringLiteral("edit-copy"));
    m_deleteButton = makeButton("deleteButton", tr("Delete"), tr("Delete guide"), QStringLiteral("edit-delete"));
    guideRow->addWidget(m_newButton);
    guideRow->addWidget(m_copyButton);
    guideRow->addWidget(m_deleteButton);
    left->addLayout(guideRow);

    auto *right = new QVBoxLayout;
    m_nameLabel = new QLabel(tr("Guide Name:"), this);
    m_nameLabel->setObjectName(QStringLiteral("nameEditorLabel"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_rangesLabel = new QLabel(tr("Ranges:"), this);
    m_rangesLabel->setObjectName(QStringLiteral("rangesLabel"));
    m_rangesTable = new QTableWidget(0, 4, this);
    m_rangesTable->setObjectName(QStringLiteral("rangesTable"));
    m_rangesTable->setHorizontalHeaderLabels({tr("From"), tr("To"), tr("Color"), tr("Label")});
    m_rangesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rangesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rangesTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rangesTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rangesTable->horizontalHeader()->setStretchLastSection(true);
    m_rangesTable->verticalHeader()->setVisible(false);
    m_rangesTable->verticalHeader()->setDefaultSectionSize(25);
    m_rangesTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_rangesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the general ResizeToContents, so that only the label column stretches and the
    // other three stay at their content width.
    m_rangesTable->horizontalHeader()->setSectionResizeMode(LabelColumn, QHeaderView::Stretch);
    auto *rangeRow = new QHBoxLayout;
    m_addRangeButton = makeButton("addRangeButton", tr("Add"), tr("Add range"), QString());
    m_removeRangeButton = makeButton("removeRangeButton", tr("Remove"), tr("Remove selected range"), QString());
    rangeRow->addStretch();
    rangeRow->addWidget(m_addRangeButton);
    rangeRow->addWidget(m_removeRangeButton);
    rangeRow->addStretch();
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    right->addWidget(m_nameLabel);
    right->addWidget(m_nameEdit);
    right->addWidget(m_rangesLabel);
    right->addWidget(m_rangesTable);
    right->addLayout(rangeRow);
    right->addWidget(m_buttonBox);

    auto *main = new QHBoxLayout(this);
    // Stretch 0 against 1: extra width goes to the editor side, never to the list.
    main->addWidget(m_leftColumn, 0);
    main->addLayout(right, 1);
    resize(760, 460);

    // Connects to the overridden accept, so that checking and storing happen before the dialog
    // closes.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &BandmapGuideDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &BandmapGuideDialog::reject);
    connect(m_guideList, &QListWidget::currentRowChanged, this, &BandmapGuideDialog::guideSelectionChanged);
    // Name edits are copied into the list item as they are typed; code that loads a name blocks
    // this signal.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &BandmapGuideDialog::guideNameChanged);
    connect(m_newButton, &QPushButton::clicked, this, &BandmapGuideDialog::newGuide);
    connect(m_copyButton, &QPushButton::clicked, this, &BandmapGuideDialog::copyGuide);
    connect(m_deleteButton, &QPushButton::clicked, this, &BandmapGuideDialog::deleteGuide);
    connect(m_importButton, &QPushButton::clicked, this, &BandmapGuideDialog::importGuide);
    connect(m_exportButton, &QPushButton::clicked, this, &BandmapGuideDialog::exportGuide);
    connect(m_addRangeButton, &QPushButton::clicked, this, &BandmapGuideDialog::addRange);
    connect(m_removeRangeButton, &QPushButton::clicked, this, &BandmapGuideDialog::removeRange);
}

// With no stored guides the dialog starts with the example profile, so the list is never empty on
// opening; deletes can empty it later.
void BandmapGuideDialog::loadGuides()
{
    TUVO_TRACE_ENTRY;
    m_guides = BandmapGuide::profiles();
    if (m_guides.isEmpty())
        m_guides = {BandmapGuide::exampleProfile()};
}

void BandmapGuideDialog::populateGuideList()
{
    TUVO_TRACE_ENTRY;
    // The editor was written back by the caller; the rebuild must not write it again.
    const int editor = m_editorIndex;
    m_editorIndex = -1;
    m_guideList->blockSignals(true);
    m_guideList->clear();
    for (int i = 0; i < m_guides.size(); ++i) {
        auto *item = new QListWidgetItem(m_guides.at(i).title, m_guideList);
        // The item holds its index into m_guides; guideSelectionChanged reads this instead of the
        // row.
        item->setData(Qt::UserRole, i);
    }
    // No row is current afterwards, so that choosing any row shows it in the editor.
    m_guideList->setCurrentRow(-1);
    m_guideList->blockSignals(false);
    // The kept index lets the next selection change write the editor into the guide it came from.
    // For example, newGuide appends and selects the new row, and that change first saves the
    // editor into the old index. An index that no longer exists becomes -1.
    m_editorIndex = editor < m_guides.size() ? editor : -1;
}

// Writes the editor back into the guide it showed, then loads the guide of the new current item.
// Without a current item the editor is emptied, and the name is cleared without emitting
// textChanged.
void BandmapGuideDialog::guideSelectionChanged()
{
    TUVO_TRACE_ENTRY;
    if (m_editorIndex >= 0 && m_editorIndex < m_guides.size())
        saveCurrentGuide();

    QListWidgetItem *item = m_guideList->currentItem();
    if (item) {
        m_editorIndex = item->data(Qt::UserRole).toInt();
        showGuideEditor(m_editorIndex);
    } else {
        m_editorIndex = -1;
        m_nameEdit->blockSignals(true);
        m_nameEdit->clear();
        m_nameEdit->blockSignals(false);
        m_rangesTable->setRowCount(0);
    }
}

// The item shows the text untrimmed; the guide's own title changes only in saveCurrentGuide, and
// there it is trimmed.
void BandmapGuideDialog::guideNameChanged(const QString &text)
{
    TUVO_TRACE_ENTRY;
    if (QListWidgetItem *item = m_guideList->currentItem())
        item->setText(text);
}

// An index outside m_guides leaves the editor as it is. The title is set with signals blocked, so
// it is not echoed into the list item.
void BandmapGuideDialog::showGuideEditor(int index)
{
    TUVO_TRACE_ENTRY;
    if (index < 0 || index >= m_guides.size())
        return;
    m_nameEdit->blockSignals(true);
    m_nameEdit->setText(m_guides.at(index).title);
    m_nameEdit->blockSignals(false);
    populateRangesTable(m_guides.at(index).ranges);
}

// Works on a sorted copy, so the profile itself is not reordered. Setting the count to zero first
// drops the old rows with their cell widgets before the new rows are built.
void BandmapGuideDialog::populateRangesTable(const QList<BandmapGuide::Range> &ranges)
{
    TUVO_TRACE_ENTRY;
    QList<BandmapGuide::Range> sorted = ranges;
    sortRangesByFrom(&sorted);
    m_rangesTable->setRowCount(0);
    m_rangesTable->setRowCount(sorted.size());
    for (int row = 0; row < sorted.size(); ++row)
        setupRangeRow(row, sorted.at(row));
    m_rangesTable->resizeColumnsToContents();
}

// Fills one row with cell widgets: two MHz spin boxes (six decimals, so 1 Hz resolution, a 1 kHz
// step, 0 to 999999.999999), a colour button and a label edit. Each spin box takes focus only by
// click or tab and carries this dialog's event filter, so the wheel changes only a focused box.
void BandmapGuideDialog::setupRangeRow(int row, const BandmapGuide::Range &range)
{
    const auto makeSpin = [this](double value) {
        auto *spin = new BaseDoubleSpinBox(m_rangesTable);
        spin->setDecimals(6);
        spin->setRange(0.0, 999999.999999);
        spin->setSingleStep(0.001);
        spin->setSuffix(tr(" MHz"));
        spin->setFocusPolicy(Qt::StrongFocus);
        spin->installEventFilter(this);
        spin->setValue(value);
        return spin;
    };
    m_rangesTable->setCellWidget(row, FromColumn, makeSpin(range.from));
    m_rangesTable->setCellWidget(row, ToColumn, makeSpin(range.to));

    auto *colorButton = new QPushButton(m_rangesTable);
    // An invalid range colour becomes FallbackColor before it reaches the button.
    setColorButton(colorButton, range.color.isValid() ? range.color : FallbackColor);
    // The lambda keeps the button pointer, so a click opens the colour chooser for this very cell;
    // the dialog is the connection context.
    connect(colorButton, &QPushButton::clicked, this, [this, colorButton] { chooseColor(colorButton); });
    m_rangesTable->setCellWidget(row, ColorColumn, colorButton);

    m_rangesTable->setCellWidget(row, LabelColumn, new QLineEdit(range.label, m_rangesTable));
}

// Reads every row back into ranges. A cell whose widget is missing or of another type leaves that
// field at the Range default. Labels are trimmed, and the result is sorted by from, so row order
// in the table does not matter.
QList<BandmapGuide::Range> BandmapGuideDialog::readRangesFromTable() const
{
    QList<BandmapGuide::Range> ranges;
    for (int row = 0; row < m_rangesTable->rowCount(); ++row) {
        BandmapGuide::Range range;
        if (auto *from = qobject_cast<QDoubleSpinBox *>(m_rangesTable->cellWidget(row, FromColumn)))
            range.from = from->value();
        if (auto *to = qobject_cast<QDoubleSpinBox *>(m_rangesTable->cellWidget(row, ToColumn)))
            range.to = to->value();
        if (auto *button = qobject_cast<QPushButton *>(m_rangesTable->cellWidget(row, ColorColumn)))
            range.color = colorFromButton(button);
        if (auto *label = qobject_cast<QLineEdit *>(m_rangesTable->cellWidget(row, LabelColumn)))
            range.label = label->text().trimmed();
        ranges.append(range);
    }
    sortRangesByFrom(&ranges);
    return ranges;
}

// A null list is ignored. std::sort is not stable, so ranges with equal from may change places.
void BandmapGuideDialog::sortRangesByFrom(QList<BandmapGuide::Range> *ranges)
{
    if (!ranges)
        return;
    std::sort(ranges->begin(), ranges->end(),
              [](const BandmapGuide::Range &a, const BandmapGuide::Range &b) { return a.from < b.from; });
}

// Nothing happens without a valid editor index. The title is trimmed, and an empty title is kept
// as it is; validateGuides rejects it on OK.
void BandmapGuideDialog::saveCurrentGuide()
{
    TUVO_TRACE_ENTRY;
    if (m_editorIndex < 0 || m_editorIndex >= m_guides.size())
        return;
    BandmapGuide::Profile &guide = m_guides[m_editorIndex];
    guide.title = m_nameEdit->text().trimmed();
    guide.ranges = readRangesFromTable();
}

// The new row goes to the end unsorted; readRangesFromTable sorts it into place. Making it current
// lets Remove act on it at once.
void BandmapGuideDialog::addRange()
{
    TUVO_TRACE_ENTRY;
    const int row = m_rangesTable->rowCount();
    m_rangesTable->insertRow(row);
    setupRangeRow(row, BandmapGuide::defaultRange());
    m_rangesTable->setCurrentCell(row, FromColumn);
}

// Without a current row, currentRow is -1 and nothing is removed.
void BandmapGuideDialog::removeRange()
{
    TUVO_TRACE_ENTRY;
    const int row = m_rangesTable->currentRow();
    if (row >= 0)
        m_rangesTable->removeRow(row);
}

// Appends a guide with a fresh id, one default range and a title made unique (for example "New
// Guide (1)"). The editor is not saved here: selecting the new row below writes it into the guide
// it showed.
void BandmapGuideDialog::newGuide()
{
    TUVO_TRACE_ENTRY;
    BandmapGuide::Profile guide;
    guide.id = BandmapGuide::newProfileId();
    guide.title = tr("New Guide");
    resolveGuideNameConflict(&guide);
    guide.ranges = {BandmapGuide::defaultRange()};
    m_guides.append(guide);
    populateGuideList();
    m_guideList->setCurrentRow(m_guides.size() - 1);
}

// Duplicates the guide in the editor under a fresh id, titled "Copy - " and the old title, made
// unique if that title is taken.
void BandmapGuideDialog::copyGuide()
{
    TUVO_TRACE_ENTRY;
    if (m_editorIndex < 0 || m_editorIndex >= m_guides.size())
        return;
    // Saved first, so that the copy holds edits not yet written back.
    saveCurrentGuide();
    BandmapGuide::Profile copy = m_guides.at(m_editorIndex);
    copy.id = BandmapGuide::newProfileId();
    copy.title = tr("Copy - %1").arg(m_guides.at(m_editorIndex).title);
    resolveGuideNameConflict(&copy);
    m_guides.append(copy);
    populateGuideList();
    m_guideList->setCurrentRow(m_guides.size() - 1);
}

void BandmapGuideDialog::deleteGuide()
{
    TUVO_TRACE_ENTRY;
    if (m_editorIndex < 0 || m_editorIndex >= m_guides.size())
        return;
    // Guides are exchanged between operators as files: their names are text, never markup.
    QMessageBox box(QMessageBox::Question, tr("Delete Guide"),
                    tr("Delete guide '%1'?").arg(m_guides.at(m_editorIndex).title),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The index is dropped before the rebuild, so the next selection change does not write the
    // editor into the guide that moved into the deleted slot.
    m_guides.removeAt(m_editorIndex);
    m_editorIndex = -1;
    populateGuideList();
    // With no guide left no row can become current, so the editor is emptied here.
    if (m_guides.isEmpty()) {
        m_nameEdit->blockSignals(true);
        m_nameEdit->clear();
        m_nameEdit->blockSignals(false);
        m_rangesTable->setRowCount(0);
    } else {
        // The current row was -1 after the rebuild, so selecting row 0 emits the change and shows
        // that guide.
        m_guideList->setCurrentRow(0);
    }
}

QString BandmapGuideDialog::documentsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A missing chooser or a cancelled choice yields an empty path, and nothing happens. A profile
// that fails isValid is not added, and the reader's error text is shown. Otherwise the guide is
// appended with sorted ranges and a unique title, then selected. The selection change writes the
// editor back first.
void BandmapGuideDialog::importGuide()
{
    TUVO_TRACE_ENTRY;
    const QString path = chooseImportFile ? chooseImportFile(documentsPath()) : QString();
    if (path.isEmpty())
        return;
    QString error;
    BandmapGuide::Profile guide = BandmapGuide::readProfileFromFile(path, &error);
    if (!guide.isValid()) {
        QMessageBox::critical(this, tr("Import Failed"), error, QMessageBox::Ok);
        return;
    }
    sortRangesByFrom(&guide.ranges);
    resolveGuideNameConflict(&guide);
    m_guides.append(guide);
    populateGuideList();
    m_guideList->setCurrentRow(m_guides.size() - 1);
}

// Builds an export name from a title. simplified collapses runs of spaces, so "  CW  and SSB "
// becomes "CW and SSB", then "CW_and_SSB" before fileNamePart. When fileNamePart returns a null
// string, the fallback only turns dots into underscores. The ".tbg" suffix is always added.
QString BandmapGuideDialog::proposedFileName(const QString &title)
{
    QString name = title.simplified();
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The title may hold path separators and characters no file system takes in a name.
    QString part = fileNamePart(name);
    if (part.isNull())
        part = QString(name).replace(QLatin1Char('.'), QLatin1Char('_'));
    return part + QStringLiteral(".tbg");
}

// Nothing happens without a guide in the editor. The editor is saved first, so the file holds what
// is on screen. The proposed path is the documents folder plus proposedFileName, and a failed
// write shows the writer's error text.
void BandmapGuideDialog::exportGuide()
{
    TUVO_TRACE_ENTRY;
    if (m_editorIndex < 0 || m_editorIndex >= m_guides.size())
        return;
    saveCurrentGuide();
    const BandmapGuide::Profile &guide = m_guides.at(m_editorIndex);
    const QString proposal = documentsPath() + QLatin1Char('/') + proposedFileName(guide.title);
    const QString path = chooseExportFile ? chooseExportFile(proposal) : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!BandmapGuide::writeProfileToFile(guide, path, &error))
        QMessageBox::critical(this, tr("Export Failed"), error, QMessageBox::Ok);
}

// Trims the title, uses "New Guide" for an empty one, then adds " (1)", " (2)", … until no guide
// with another id has exactly that title. If "Copy - A" and "Copy - A (1)" both exist, the result
// is "Copy - A (2)". A null guide is ignored.
void BandmapGuideDialog::resolveGuideNameConflict(BandmapGuide::Profile *guide) const
{
    if (!guide)
        return;
    QString base = guide->title.trimmed();
    if (base.isEmpty())
        base = tr("New Guide");
    guide->title = base;
    const auto taken = [this, guide] {
        return std::any_of(m_guides.cbegin(), m_guides.cend(), [guide](const BandmapGuide::Profile &other) {
            return other.id != guide->id && other.title == guide->title;
        });
    };
    int counter = 1;
    while (taken()) {
        guide->title = QStringLiteral("%1 (%2)").arg(base).arg(counter);
        ++counter;
    }
}

// Checks the guides in list order and stops at the first fault. It selects that guide, points at
// the bad field, warns and returns false. A duplicate is any trimmed title equal to an earlier
// guide's, so the second of a pair is the one flagged.
bool BandmapGuideDialog::validateGuides()
{
    TUVO_TRACE_ENTRY;
    // Guides are exchanged between operators as files: their names are text, never markup.
    const auto warn = [this](const QString &text) {
        QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    for (int i = 0; i < m_guides.size(); ++i) {
        const BandmapGuide::Profile &guide = m_guides.at(i);
        const QString title = guide.title.trimmed();
        if (title.isEmpty()) {
            QMessageBox::warning(this, tr("Tuvo Warning"), tr("Guide name cannot be empty."), QMessageBox::Ok);
            // Moving the selection writes the editor back and shows the faulty guide.
            m_guideList->setCurrentRow(i);
            m_nameEdit->setFocus();
            return false;
        }
        for (int j = 0; j < i; ++j) {
            if (m_guides.at(j).title.trimmed() == title) {
                warn(tr("Guide name '%1' is already used.").arg(title));
                m_guideList->setCurrentRow(i);
                m_nameEdit->setFocus();
                m_nameEdit->selectAll();
                return false;
            }
        }
        for (int r = 0; r < guide.ranges.size(); ++r) {
            if (guide.ranges.at(r).isValid())
                continue;
            warn(tr("Guide '%1' contains an invalid range.").arg(guide.title));
            m_guideList->setCurrentRow(i);
            // Range r matches table row r because both the guide's ranges and the table rows are
            // sorted by from.
            m_rangesTable->setCurrentCell(r, FromColumn);
            return false;
        }
    }
    return true;
}

void BandmapGuideDialog::accept()
{
    TUVO_TRACE_ENTRY;
    // The editor is written back and every guide's ranges are put in from order before they are
    // checked, so the check and the stored profiles see the same order.
    saveCurrentGuide();
    for (BandmapGuide::Profile &guide : m_guides)
        sortRangesByFrom(&guide.ranges);
    if (!validateGuides())
        return;
    // All guides in one write that does not wait for another writer: the dialog stays open with
    // them when the log does not take them.
    LogWriteTransaction::Outcome outcome;
    // On refusal the dialog stays open, and the reason is told through StoreRefusal; only success
    // reaches QDialog::accept.
    if (!BandmapGuide::saveProfiles(m_guides, &outcome)) {
        StoreRefusal::tellDialogKept(this, tr("the bandmap guides"), outcome);
        return;
    }
    QDialog::accept();
}

// Offers the button's colour with alpha; an invalid result, as returned on cancel, leaves the
// button unchanged.
void BandmapGuideDialog::chooseColor(QPushButton *button)
{
    TUVO_TRACE_ENTRY;
    const QColor color = QColorDialog::getColor(colorFromButton(button), this, tr("Guide Color"),
                                                QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    if (color.isValid())
        setColorButton(button, color);
}

// Keeps the colour in the button's "color" property for colorFromButton. The background and text
// colours are painted through a style sheet, with text chosen to contrast with the colour. The
// sheet uses HexRgb, so alpha is kept in the property but not shown.
void BandmapGuideDialog::setColorButton(QPushButton *button, const QColor &color)
{
    if (!button)
        return;
    const QColor used = color.isValid() ? color : FallbackColor;
    button->setProperty("color", used);
    const QPalette palette = button->palette();
    const QColor text = Data::textColorForBackground(used, palette.color(QPalette::ButtonText),
                                                     palette.color(QPalette::Button));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                              .arg(used.name(QColor::HexRgb), text.name(QColor::HexRgb)));
}

// A null button, or one without the property, gives an invalid colour.
QColor BandmapGuideDialog::colorFromButton(const QPushButton *button)
{
    return button ? button->property("color").value<QColor>() : QColor();
}

// Swallows wheel events on any watched widget that lacks focus, which here are the range spin
// boxes. Scrolling over the table therefore does not change their values; the event is marked
// ignored. All other events go on to QDialog.
bool BandmapGuideDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && !widget->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_bandmapguidedialog.cpp"
