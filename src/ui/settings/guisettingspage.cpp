/*
 * Edits the GUI preferences in three groups. Time, date and unit formats are read from the
 * LogLocale in read() and written back only in saved(). Each status colour lives on its button as
 * two dynamic properties: loadQsoStatusColors() fills them from LogParam, chooseQsoStatusColor()
 * and restoreDefaultQsoStatusColors() change them, and saveQsoStatusColors() writes only what
 * differs from Data's defaults. The shortcut table is a ShortcutEditorModel over the main window's
 * actions. setup() must run before read(), because the colour buttons that read() fills are
 * created in setupQsoStatusColorsTable().
 */
#include "ui/settings/guisettingspage.h"
#include "ui_settingsdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "data/data.h"
#include "ui/mainwindow.h"
#include "ui/shortcutdelegate.h"
#include "ui/shortcuteditormodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Column of the colour buttons; setupQsoStatusColorsTable() puts them there and
// qsoStatusColorButtons() looks for them there.
constexpr int qsoStatusColorColumn = 2;

// Each button carries the status key it edits and the colour now chosen; these properties are the
// only copy of the edited colours until write().
const char *const statusColorKeyProperty = "qsoStatusColorKey";
const char *const statusColorProperty = "color";

// Both an invalid QColor and a fully transparent one mean no colour, e.g. QColor() and the
// QColor(0, 0, 0, 0) set by the No Color menu entry.
bool isNoColor(const QColor &color)
{
    return !color.isValid() || color.alpha() == 0;
}

} // namespace

GuiSettingsPage::GuiSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, LogLocale &locale)
    : SettingsPage(ui, dialog, ui->guiTab)
    , locale(locale)
{
}

GuiSettingsPage::~GuiSettingsPage() = default;

void GuiSettingsPage::setup()
{
    // The form shows the custom date fields only while Custom is chosen.
    ui->dateFormatResultLabel->setVisible(false);
    ui->dateFormatStringEdit->setVisible(false);
    ui->dateFormatDocLabel->setVisible(false);

    // The colour table must exist before read() runs, since loadQsoStatusColors() only fills
    // buttons it finds in the table.
    setupShortcutEditor();
    setupQsoStatusColorsTable();
}

void GuiSettingsPage::read()
{
    const bool use24h = locale.getUse24hFormat();
    ui->timeFormat24RadioButton->setChecked(use24h);
    ui->timeFormat12RadioButton->setChecked(!use24h);
    const bool systemDate = locale.getUseSystemDateFormat();
    ui->dateFormatSystemRadioButton->setChecked(systemDate);
    ui->dateFormatCustomRadioButton->setChecked(!systemDate);
    // The custom format text is filled even while System is chosen, so switching to Custom shows
    // the last format.
    ui->dateFormatStringEdit->setText(locale.getCustomDateFormatString());
    const bool metric = locale.getUseMetricFormat();
    ui->unitFormatMetricRadioButton->setChecked(metric);
    ui->unitFormatImperialRadioButton->setChecked(!metric);

    loadQsoStatusColors();
}

bool GuiSettingsPage::write(LogWriteTransaction &)
{
    // The transaction is not used here; a refused colour write fails the whole save.
    return saveQsoStatusColors();
}

void GuiSettingsPage::saved()
{
    // The display preferences live outside the log.
    locale.setUse24hFormat(ui->timeFormat24RadioButton->isChecked());
    locale.setUseSystemDateFormat(ui->dateFormatSystemRadioButton->isChecked());
    // Going back to the system format keeps the last custom format for the next time.
    if (!ui->dateFormatSystemRadioButton->isChecked())
        locale.setCustomDateFormatString(ui->dateFormatStringEdit->text());
    locale.setUseMetricFormat(ui->unitFormatMetricRadioButton->isChecked());

    // Runs after the commit, so the colours Data reloads are the ones write() stored.
    Data::reloadQsoStatusColors();
}

void GuiSettingsPage::setupShortcutEditor()
{
    // When the parent is not a MainWindow the cast gives null, and the model gets empty lists.
    const auto *mainWindow = qobject_cast<const MainWindow *>(dialog->parentWidget());
    const QList<QAction *> actions = mainWindow ? mainWindow->getUserDefinedShortcutActionList() : QList<QAction *>();
    const QStringList builtIn = mainWindow ? mainWindow->getBuiltInStaticShortcutList() : QStringList();

    // Parented to the view, so it is destroyed with it.
    auto *model = new ShortcutEditorModel(actions, builtIn, ui->shortcutsTableView);
    ui->shortcutsTableView->setModel(model);
    ui->shortcutsTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->shortcutsTableView->setItemDelegateForColumn(1, new ShortcutDelegate(ui->shortcutsTableView));
    // The dialog as context drops this connection when the dialog goes; the message is shown in
    // bold.
    QObject::connect(model, &ShortcutEditorModel::conflictDetected, dialog, [this](const QString &message) {
        ui->shortcutInfoLabel->setText(QStringLiteral("<b>") + message + QStringLiteral("</b>"));
    });
    // Any later edit of the model clears the conflict message.
    QObject::connect(model, &ShortcutEditorModel::dataChanged, ui->shortcutInfoLabel, &QLabel::clear);
}

// The key is what LogParam stores and what Data::defaultStatusColor() takes; the titles and
// descriptions are translated; the list's order is the table's row order.
QList<GuiSettingsPage::QsoStatusColorDefinition> GuiSettingsPage::qsoStatusColorDefinitions()
{
    return {
        {QStringLiteral("dupe"), tr("Duplicate"), tr("Already worked QSO")},
        {QStringLiteral("newEntity"), tr("New Entity"), tr("DXCC entity not worked yet")},
        {QStringLiteral("newBandMode"), tr("New Band / Mode"), tr("New band, mode, or band and mode")},
        {QStringLiteral("newSlot"), tr("New Slot"), tr("New band and mode combination")},
        {QStringLiteral("worked"), tr("Worked"), tr("Worked but not confirmed")},
        {QStringLiteral("confirmed"), tr("Confirmed"), tr("Confirmed QSO; no highlight by default")},
    };
}

void GuiSettingsPage::setupQsoStatusColorsTable()
{
    TUVO_TRACE_ENTRY;

    QTableWidget *table = ui->qsoStatusColorsTable;
    const QList<QsoStatusColorDefinition> definitions = qsoStatusColorDefinitions();
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({tr("Status"), tr("Description"), tr("Color")});
    table->verticalHeader()->setVisible(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(qsoStatusColorColumn, QHeaderView::ResizeToContents);
    table->setRowCount(int(definitions.size()));

    for (int row = 0; row < definitions.size(); ++row) {
        const QsoStatusColorDefinition &definition = definitions.at(row);
        auto *title = new QTableWidgetItem(definition.title);
        // Only enabled: the title and description cells cannot be selected or edited.
        title->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, 0, title);
        auto *description = new QTableWidgetItem(definition.description);
        description->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, 1, description);

        // The button has no colour property until loadQsoStatusColors(); until then
        // qsoStatusColorFromButton() returns an invalid colour, which saveQsoStatusColors() skips.
        auto *button = new QPushButton(table);
        button->setMinimumWidth(75);
        button->setProperty(statusColorKeyProperty, definition.key);
        QObject::connect(button, &QPushButton::clicked, dialog, [this, button]() { chooseQsoStatusColor(button); });
        table->setCellWidget(row, qsoStatusColorColumn, button);
    }

    // Every status at once, without a scroll bar.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length()
                          + 2 * table->frameWidth());
}

// Collects buttons row by row; a cell without a QPushButton is skipped, so before setup() the list
// is empty.
QList<QPushButton *> GuiSettingsPage::qsoStatusColorButtons() const
{
    QList<QPushButton *> buttons;
    for (int row = 0; row < ui->qsoStatusColorsTable->rowCount(); ++row) {
        if (auto *button = qobject_cast<QPushButton *>(ui->qsoStatusColorsTable->cellWidget(row, qsoStatusColorColumn)))
            buttons << button;
    }
    return buttons;
}

void GuiSettingsPage::loadQsoStatusColors()
{
    TUVO_TRACE_ENTRY;

    const QVariantMap stored = LogParam::getQSOStatusColors();
    for (QPushButton *button : qsoStatusColorButtons()) {
        const QString key = button->property(statusColorKeyProperty).toString();
        // Text is trimmed; an empty or unparsable value falls back to the default, while
        // "#80ff0000" gives red with alpha 0x80.
        const QString text = stored.value(key).toString().trimmed();
        QColor color;
        if (!text.isEmpty())
            color = QColor::fromString(text);
        if (text.isEmpty() || !color.isValid())
            color = Data::defaultStatusColor(key);
        setQsoStatusColorButton(button, color);
    }
}

bool GuiSettingsPage::saveQsoStatusColors() const
{
    TUVO_TRACE_ENTRY;

    // Only what differs from the built-in colours, so that a later change of those reaches every
    // status the operator left alone.
    QVariantMap colors;
    for (const QPushButton *button : qsoStatusColorButtons()) {
        const QString key = button->property(statusColorKeyProperty).toString();
        const QColor chosen = qsoStatusColorFromButton(button);
        const QColor builtIn = Data::defaultStatusColor(key);
        if (!chosen.isValid())
            continue;
        // Two no-colour values match whatever their RGB, e.g. transparent red against an invalid
        // default; otherwise the full RGBA, alpha included, must match.
        const bool equal = (isNoColor(chosen) && isNoColor(builtIn))
                           || (!isNoColor(chosen) && !isNoColor(builtIn) && chosen.rgba() == builtIn.rgba());
        if (!equal)
            colors.insert(key, chosen.name(QColor::HexArgb));
    }
    // The whole map is replaced: a status missing from it falls back to its default, and
    // all-default gives an empty map.
    return LogParam::setQSOStatusColors(colors);
}

void GuiSettingsPage::restoreDefaultQsoStatusColors()
{
    TUVO_TRACE_ENTRY;

    // Only the buttons change; nothing reaches the log until write().
    for (QPushButton *button : qsoStatusColorButtons())
        setQsoStatusColorButton(button, Data::defaultStatusColor(button->property(statusColorKeyProperty).toString()));
}

void GuiSettingsPage::chooseQsoStatusColor(QPushButton *button)
{
    TUVO_TRACE_ENTRY;

    // exec() below blocks until the menu closes, so the stack menu outlives its use.
    QMenu menu(dialog);
    QAction *chooseAction = menu.addAction(tr("Choose Color..."));
    QAction *defaultAction = menu.addAction(tr("Default"));
    QAction *noColorAction = menu.addAction(tr("No Color"));
    // Opens just below the button, or at the cursor when there is no button.
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    QAction *chosen = menu.exec(at);
    // A dismissed menu changes nothing.
    if (!chosen || !button)
        return;

    const QString key = button->property(statusColorKeyProperty).toString();
    const QColor builtIn = Data::defaultStatusColor(key);
    if (chosen == defaultAction) {
        setQsoStatusColorButton(button, builtIn);
    } else if (chosen == noColorAction) {
        setQsoStatusColorButton(button, QColor(0, 0, 0, 0));
    } else if (chosen == chooseAction) {
        // The colour dialog starts from the current colour, else the default, else the palette's
        // highlight, so it never opens on a transparent colour.
        QColor initial = qsoStatusColorFromButton(button);
        if (isNoColor(initial))
            initial = builtIn;
        if (isNoColor(initial))
            initial = QApplication::palette().color(QPalette::Highlight);
        // ShowAlphaChannel allows translucent colours; a cancelled dialog returns an invalid
        // colour and the button keeps its colour.
        const QColor color = QColorDialog::getColor(initial, dialog, tr("Status Color"),
                                                    QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        if (color.isValid())
            setQsoStatusColorButton(button, color);
    }
}

QColor GuiSettingsPage::qsoStatusColorFromButton(const QPushButton *button) const
{
    if (!button)
        return QColor();
    const QVariant value = button->property(statusColorProperty);
    // A button never set gives an invalid QColor.
    return value.isValid() ? value.value<QColor>() : QColor();
}

void GuiSettingsPage::setQsoStatusColorButton(QPushButton *button, const QColor &color) const
{
    if (!button)
        return;

    // Stored before any early return, so a no-colour choice is also seen by saveQsoStatusColors().
    button->setProperty(statusColorProperty, color);
    if (isNoColor(color)) {
        button->setText(tr("No color"));
        button->setToolTip(tr("No highlight. Click to choose a color or set no color."));
        // An empty style sheet returns the button to its normal look.
        button->setStyleSheet(QString());
        return;
    }

    // A translucent colour reads as laid over the button, so the text contrasts with that mix.
    const QPalette palette = button->palette();
    const QColor text = Data::textColorForBackground(color, palette.color(QPalette::ButtonText),
                                                     palette.color(QPalette::Button));
    // The colour alone is the label; the text colour below applies only if text is set later.
    button->setText(QString());
    button->setToolTip(tr("Click to change color or set no color."));
    // E.g. QColor(255, 0, 0, 128) gives the background "rgba(255, 0, 0, 128)".
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                              .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                                       .arg(color.red())
                                       .arg(color.green())
                                       .arg(color.blue())
                                       .arg(color.alpha()),
                                   text.name()));
}

void GuiSettingsPage::updateDateFormatResult()
{
    // Formats today's date with the text as it stands, so the label previews the custom format.
    ui->dateFormatResultLabel->setText(QDate::currentDate().toString(ui->dateFormatStringEdit->text()));
}
