/*
 * Backs the start-up ADI table: a five-column item model of files, each tied to a station profile
 * and a QSL-sent default code, plus four combos of default codes. setup builds the model, its
 * delegates and the combos; read reloads the rows from LogParam and notes the read-position key of
 * each row; write gathers the rows, clears positions of rows removed or re-profiled, gives new
 * files a starting position, then stores the configs and combo codes. Edits reach
 * adifRecoveryItemChanged, which keeps the hidden code, the path-exists flag and the profile check
 * in step. When station profiles change, the profile delegate is rebuilt and the rows are checked
 * again.
 */
#include "ui/settings/startupadisettingspage.h"
#include "ui_settingsdialog.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/adifrecoveryconfig.h"
#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "ui/component/comboformatdelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// The column order matches the header labels in setupAdifRecoveryTab and the item order appended
// in appendAdifRecoveryRow.
enum AdifRecoveryColumn
{
    ADIF_ENABLED,
    ADIF_PATH,
    ADIF_PROFILE,
    ADIF_QSL_SENT,
    ADIF_LAST_RECOVERY
};

// Whether the file of a start-up ADI path cell exists.
constexpr int adifPathExistsRole = Qt::UserRole + 1;

// The path column of the start-up ADI table: a tick and green while the file is there, a cross
// and red while it is not, so that a mistyped or moved file is seen before the next start.
class AdifRecoveryPathDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~AdifRecoveryPathDelegate() override = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The flag comes from updateAdifRecoveryPathState; a cell that was never checked reads
        // false and is drawn as missing.
        const bool exists = index.data(adifPathExistsRole).toBool();
        // The model keeps the plain path in the edit role; the mark exists only in the drawn text,
        // so editing and saving never see it.
        const QString path = index.data(Qt::EditRole).toString();
        opt.text = QStringLiteral("%1 %2").arg(QString(exists ? QChar(0x2713) : QChar(0x2717)), path);
        const QBrush brush(exists ? QColor(Qt::darkGreen) : QColor(Qt::red));
        // Both normal and highlighted text in every colour group get the brush, so the colour
        // holds on selected rows and in inactive windows.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            opt.palette.setBrush(group, QPalette::Text, brush);
            opt.palette.setBrush(group, QPalette::HighlightedText, brush);
        }
        // Without a widget in the option, the application style draws the cell.
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }
};

} // namespace

// The page keeps locale by reference, so the locale must outlive the page.
StartupAdiSettingsPage::StartupAdiSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, const LogLocale &locale)
    : SettingsPage(ui, dialog, ui->adifFilesSyncQSLTab)
    , locale(locale)
    , stationProfManager(StationProfilesManager::instance())
{
}

StartupAdiSettingsPage::~StartupAdiSettingsPage() = default;

void StartupAdiSettingsPage::setup()
{
    setupAdifRecoveryTab();
}

void StartupAdiSettingsPage::read()
{
    loadAdifRecoveryTable();
}

bool StartupAdiSettingsPage::write(LogWriteTransaction &)
{
    return saveAdifRecoveryTable();
}

void StartupAdiSettingsPage::stationProfilesChanged()
{
    // The delegate takes the new names first; the check then unticks rows whose profile is no
    // longer among them.
    refreshAdifRecoveryProfileDelegate();
    checkAdifRecoveryRows();
}

QString StartupAdiSettingsPage::qslSentStatusText(const QString &code)
{
    // Maps a stored code to its translated text; "custom" has its own text, and any other unknown
    // or empty code shows as "Queued".
    if (code == QLatin1String("I"))
        return tr("Ignored");
    if (code == QLatin1String("R"))
        return tr("Requested");
    if (code == QLatin1String("N"))
        return tr("No");
    if (code == QLatin1String("Y"))
        return tr("Yes");
    if (code == QLatin1String("custom"))
        return tr("Custom");
    return tr("Queued");
}

// The reverse mapping compares translated texts, so it only works with the same texts that
// qslSentStatusText and the cell's combo use; "Queued" and any unknown text give "Q".
QString StartupAdiSettingsPage::qslSentStatusFromText(const QString &text)
{
    if (text == tr("Ignored"))
        return QStringLiteral("I");
    if (text == tr("Requested"))
        return QStringLiteral("R");
    if (text == tr("No"))
        return QStringLiteral("N");
    if (text == tr("Yes"))
        return QStringLiteral("Y");
    if (text == tr("Custom"))
        return QStringLiteral("custom");
    return QStringLiteral("Q");
}

void StartupAdiSettingsPage::setupAdifRecoveryTab()
{
    TUVO_TRACE_ENTRY;

    // Parented to the dialog, with one column for each value of AdifRecoveryColumn.
    adifRecoveryModel = new QStandardItemModel(0, 5, dialog);
    adifRecoveryModel->setHorizontalHeaderLabels(
        {tr("Enabled"), tr("Path"), tr("Station Profile"), tr("Missing QSL Sent"), tr("Last Recovery")});
    // The dialog is the connection's context, so the handler stops when the dialog is destroyed.
    QObject::connect(adifRecoveryModel, &QStandardItemModel::itemChanged, dialog,
                     [this](QStandardItem *item) { adifRecoveryItemChanged(item); });

    QTableView *view = ui->adifFileTableView;
    view->setModel(adifRecoveryModel);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(ADIF_PATH, QHeaderView::Stretch);

    // The model must exist first, since refreshAdifRecoveryProfileDelegate returns early without
    // it.
    refreshAdifRecoveryProfileDelegate();
    // The cell combo offers the texts of qslSentStatusText, so qslSentStatusFromText can turn an
    // edited cell back into its code.
    view->setItemDelegateForColumn(ADIF_QSL_SENT,
                                   new ComboFormatDelegate(QStringList{tr("Queued"), tr("Ignored"), tr("Requested"),
                                                                       tr("No"), tr("Yes"), tr("Custom")},
                                                           view));
    view->setItemDelegateForColumn(ADIF_PATH, new AdifRecoveryPathDelegate(view));

    // The combos are filled before the defaults are selected, because the selection searches their
    // items.
    fillAdifRecoveryQslSentCombos();
    loadAdifRecoveryQslSentDefaults();
}

void StartupAdiSettingsPage::fillAdifRecoveryQslSentCombos()
{
    for (QComboBox *combo : {ui->adifRecoveryQslSentStatusPaperCombo, ui->adifRecoveryQslSentStatusEqslCombo,
                             ui->adifRecoveryQslSentStatusLotwCombo, ui->adifRecoveryQslSentStatusDclCombo}) {
        combo->clear();
        // The default combos offer five codes and, unlike the table cells, no "custom".
        for (const char *code : {"Q", "R", "I", "N", "Y"}) {
            const QString value = QString::fromLatin1(code);
            combo->addItem(qslSentStatusText(value), value);
        }
    }
}

void StartupAdiSettingsPage::loadAdifRecoveryQslSentDefaults()
{
    const std::pair<QComboBox *, QString> defaults[] = {
        {ui->adifRecoveryQslSentStatusPaperCombo, LogParam::getAdifRecoveryQslSentStatusPaper()},
        {ui->adifRecoveryQslSentStatusLotwCombo, LogParam::getAdifRecoveryQslSentStatusLotw()},
        {ui->adifRecoveryQslSentStatusEqslCombo, LogParam::getAdifRecoveryQslSentStatusEqsl()},
        {ui->adifRecoveryQslSentStatusDclCombo, LogParam::getAdifRecoveryQslSentStatusDcl()},
    };
    for (const auto &[combo, code] : defaults) {
        // The stored code is matched exactly, case included, against the item data; an unknown or
        // empty code selects the first item, "Q".
        const int row = combo->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(row >= 0 ? row : 0);
    }
}

void StartupAdiSettingsPage::refreshAdifRecoveryProfileDelegate()
{
    if (!adifRecoveryModel)
        return;
    QTableView *view = ui->adifFileTableView;
    QAbstractItemDelegate *previous = view->itemDelegateForColumn(ADIF_PROFILE);
    // Each refresh creates a fresh delegate with the current profile names; the old one is deleted
    // through the event loop rather than at once.
    view->setItemDelegateForColumn(ADIF_PROFILE, new ComboFormatDelegate(stationProfManager->profileNameList(), view));
    if (previous)
        previous->deleteLater();
}

void StartupAdiSettingsPage::appendAdifRecoveryRow(const AdifRecoveryConfig &config)
{
    auto *enabled = new QStandardItem;
    // The enabled cell is a check box only; its text is not editable.
    enabled->setCheckable(true);
    enabled->setEditable(false);
    enabled->setCheckState(config.enabled ? Qt::Checked : Qt::Unchecked);

    auto *path = new QStandardItem(config.path);
    // The path state is set before the row is in the model, so no item change is reported for it.
    updateAdifRecoveryPathState(path);

    auto *profile = new QStandardItem(config.stationProfileName);

    // A code this version does not know is kept as it is until the cell is edited.
    const QString code = config.qslSentStatusDefault.isEmpty() ? QStringLiteral("Q") : config.qslSentStatusDefault;
    auto *status = new QStandardItem(qslSentStatusText(code));
    // The code travels in the user role beside the shown text, and collectAdifRecoveryConfigs
    // reads it first. Example: a stored "X" shows "Queued" but is saved as "X" until the cell is
    // edited.
    status->setData(code, Qt::UserRole);

    // The last reading is looked up under the path and profile key; a time that is not valid
    // leaves the cell empty.
    const AdifRecoveryState state
        = LogParam::getAdifRecoveryState(adifRecoveryStateKey(config.path, config.stationProfileName));
    QString lastRecovery;
    if (state.lastRecoveryAt.isValid())
        lastRecovery = state.lastRecoveryAt.toLocalTime().toString(locale.formatDateShortWithYYYY() + QLatin1Char(' ')
                                                                   + locale.formatTimeLongWithoutTZ());
    auto *last = new QStandardItem(lastRecovery);
    // The time is shown only; saving never reads this column.
    last->setEditable(false);

    adifRecoveryModel->appendRow({enabled, path, profile, status, last});
}

void StartupAdiSettingsPage::updateAdifRecoveryPathState(QStandardItem *item)
{
    if (!item)
        return;
    // Written only when changed: each write is an item change that comes back here.
    const bool exists = QFile::exists(item->text().trimmed());
    // Example: a file that was deleted flips the flag from true to false once; setting it to false
    // again would only report a change and come back here.
    if (item->data(adifPathExistsRole) != QVariant(exists))
        item->setData(exists, adifPathExistsRole);
    const QString toolTip = exists ? tr("File exists") : tr("File does not exist");
    if (item->toolTip() != toolTip)
        item->setToolTip(toolTip);
}

void StartupAdiSettingsPage::checkAdifRecoveryRows()
{
    if (!adifRecoveryModel)
        return;

    // With signals blocked, the unticking and colouring below do not reach
    // adifRecoveryItemChanged, which would call this method again for the profile column.
    const QSignalBlocker blocker(adifRecoveryModel);
    const QStringList names = stationProfManager->profileNameList();
    for (int row = 0; row < adifRecoveryModel->rowCount(); ++row) {
        QStandardItem *enabled = adifRecoveryModel->item(row, ADIF_ENABLED);
        QStandardItem *profile = adifRecoveryModel->item(row, ADIF_PROFILE);
        if (!enabled || !profile)
            continue;
        const QString name = profile->text().trimmed();
        // A name is valid only when it is non-empty after trimming and matches one of the current
        // profile names exactly.
        const bool valid = !name.isEmpty() && names.contains(name);
        profile->setForeground(valid ? QBrush() : QBrush(Qt::red));
        profile->setToolTip(valid ? QString()
                                  : tr("Station Profile does not exist. Select another profile and enable this "
                                       "row again."));
        // Rows are only turned off here, never on: a row made valid again stays off until its box
        // is ticked by hand.
        if (!valid)
            enabled->setCheckState(Qt::Unchecked);
    }
    // The view heard nothing while the model was quiet.
    ui->adifFileTableView->viewport()->update();
}

void StartupAdiSettingsPage::adifRecoveryItemChanged(QStandardItem *item)
{
    if (!item)
        return;

    switch (item->column()) {
    case ADIF_QSL_SENT: {
        // The text chosen through the combo is turned back into a code; "Custom" gives "custom".
        const QString code = qslSentStatusFromText(item->text());
        // Setting the data reports a change that comes back here; by then the code matches and
        // nothing more is set.
        if (item->data(Qt::UserRole).toString() != code)
            item->setData(code, Qt::UserRole);
        break;
    }
    case ADIF_PATH:
        updateAdifRecoveryPathState(item);
        break;
    case ADIF_PROFILE:
        checkAdifRecoveryRows();
        break;
    default:
        break;
    }
}

void StartupAdiSettingsPage::loadAdifRecoveryTable()
{
    TUVO_TRACE_ENTRY;

    // Both key sets are cleared with the rows, so removals from an earlier reading do not carry
    // into this one.
    adifRecoveryModel->removeRows(0, adifRecoveryModel->rowCount());
    adifRecoveryLoadedKeys.clear();
    adifRecoveryRemovedKeys.clear();
    for (const AdifRecoveryConfig &config : LogParam::getAdifRecoveryConfigs()) {
        appendAdifRecoveryRow(config);
        // Only rows read from the log get a loaded key; rows added later have none until a save.
        adifRecoveryLoadedKeys.insert(adifRecoveryStateKey(config.path, config.stationProfileName));
    }
    // Marks rows whose profile was deleted since they were saved.
    checkAdifRecoveryRows();
}

void StartupAdiSettingsPage::addAdifRecoveryFile()
{
    TUVO_TRACE_ENTRY;

    // A cancelled dialog gives an empty list and adds no row.
    const QStringList files = QFileDialog::getOpenFileNames(dialog, tr("Select ADIF File"), QDir::homePath(),
                                                            tr("ADIF Files (*.adi *.adif);;All Files (*)"));
    // New rows take the current profile and start enabled with the code "Q".
    const QString profileName = stationProfManager->getCurProfile1().profile_name;
    for (const QString &file : files) {
        AdifRecoveryConfig config;
        config.enabled = true;
        config.stationProfileName = profileName;
        config.qslSentStatusDefault = QStringLiteral("Q");
        config.path = normalizeAdifRecoveryPath(file);
        appendAdifRecoveryRow(config);
    }
}

void StartupAdiSettingsPage::removeAdifRecoveryFile()
{
    TUVO_TRACE_ENTRY;

    QList<int> rows;
    // selectedRows gives only rows whose every column is selected.
    for (const QModelIndex &index : ui->adifFileTableView->selectionModel()->selectedRows())
        rows << index.row();
    // From the bottom up, so that each removal leaves the rows still to go where they were.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : std::as_const(rows)) {
        const QStandardItem *path = adifRecoveryModel->item(row, ADIF_PATH);
        const QStandardItem *profile = adifRecoveryModel->item(row, ADIF_PROFILE);
        const QString pathText = path ? path->text().trimmed() : QString();
        // The file forgets its read position, even when it is added again before Save.
        if (!pathText.isEmpty())
            adifRecoveryRemovedKeys.insert(
                adifRecoveryStateKey(pathText, profile ? profile->text().trimmed() : QString()));
        adifRecoveryModel->removeRow(row);
    }
}

QList<AdifRecoveryConfig> StartupAdiSettingsPage::collectAdifRecoveryConfigs() const
{
    const QStringList names = stationProfManager->profileNameList();
    QList<AdifRecoveryConfig> configs;
    QSet<QString> seen;
    // Rows without a path or a profile are left out; of several rows with the same normalised path
    // and profile, only the first is kept.
    for (int row = 0; row < adifRecoveryModel->rowCount(); ++row) {
        const QStandardItem *pathItem = adifRecoveryModel->item(row, ADIF_PATH);
        const QString pathText = pathItem ? pathItem->text().trimmed() : QString();
        if (pathText.isEmpty())
            continue;
        const QStandardItem *profileItem = adifRecoveryModel->item(row, ADIF_PROFILE);
        const QString profile = profileItem ? profileItem->text().trimmed() : QString();
        if (profile.isEmpty())
            continue;
        const QString path = normalizeAdifRecoveryPath(pathText);
        // Path and profile are joined with a separator character so that each pair gives one
        // string.
        const QString identity = path + QChar(0x1F) + profile;
        if (seen.contains(identity))
            continue;
        seen.insert(identity);

        AdifRecoveryConfig config;
        const QStandardItem *enabled = adifRecoveryModel->item(row, ADIF_ENABLED);
        // A row whose profile is gone stays off, whatever its box shows.
        config.enabled = enabled && enabled->checkState() == Qt::Checked && names.contains(profile);
        const QStandardItem *status = adifRecoveryModel->item(row, ADIF_QSL_SENT);
        if (!status)
            config.qslSentStatusDefault = QStringLiteral("Q");
        else {
            // The code kept in the cell wins; the shown text is only used when that code is empty.
            config.qslSentStatusDefault = status->data(Qt::UserRole).toString();
            if (config.qslSentStatusDefault.isEmpty())
                config.qslSentStatusDefault = qslSentStatusFromText(status->text());
        }
        config.stationProfileName = profile;
        config.path = path;
        configs << config;
    }
    return configs;
}

bool StartupAdiSettingsPage::saveAdifRecoveryTable()
{
    TUVO_TRACE_ENTRY;

    const QList<AdifRecoveryConfig> configs = collectAdifRecoveryConfigs();
    // These are the keys of the rows that will be saved, after duplicates and incomplete rows were
    // dropped.
    QSet<QString> currentKeys;
    for (const AdifRecoveryConfig &config : configs)
        currentKeys.insert(adifRecoveryStateKey(config.path, config.stationProfileName));

    // A file gone from the list, or now read for another profile, forgets its old position.
    for (const QString &key : std::as_const(adifRecoveryLoadedKeys)) {
        if (!currentKeys.contains(key) && !LogParam::removeAdifRecoveryState(key))
            return false;
    }
    // Any refusal from the log returns false at once, leaving the later steps undone.
    for (const QString &key : std::as_const(adifRecoveryRemovedKeys)) {
        if (!LogParam::removeAdifRecoveryState(key))
            return false;
    }

    // A file without a position starts at its current end: only what is appended later is read.
    for (const AdifRecoveryConfig &config : configs) {
        const QString key = adifRecoveryStateKey(config.path, config.stationProfileName);
        // An offset of zero or more is a known position; anything below zero means none, as after
        // a removal above.
        if (LogParam::getAdifRecoveryState(key).offset >= 0)
            continue;
        const QFileInfo file(config.path);
        AdifRecoveryState state;
        state.path = config.path;
        // Example: a file of 12000 bytes gets offset 12000; a missing file gets -1, so it still
        // has no position and is given one again at the next save.
        state.offset = file.exists() ? file.size() : -1;
        state.lastRecoveryAt = QDateTime::currentDateTimeUtc();
        state.lastMessage = tr("Startup ADI initialized");
        if (!LogParam::setAdifRecoveryState(key, state))
            return false;
    }

    // The configs are stored only after every position step succeeded; the chain stops at the
    // first refused setter, and the combos give their codes, not their texts.
    return LogParam::setAdifRecoveryConfigs(configs)
           && LogParam::setAdifRecoveryQslSentStatusPaper(
               ui->adifRecoveryQslSentStatusPaperCombo->currentData().toString())
           && LogParam::setAdifRecoveryQslSentStatusLotw(
               ui->adifRecoveryQslSentStatusLotwCombo->currentData().toString())
           && LogParam::setAdifRecoveryQslSentStatusEqsl(
               ui->adifRecoveryQslSentStatusEqslCombo->currentData().toString())
           && LogParam::setAdifRecoveryQslSentStatusDcl(ui->adifRecoveryQslSentStatusDclCombo->currentData().toString());
}
