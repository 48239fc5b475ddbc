/*
 * Moves one contact's values between the detail form's widgets and the model, picking a transfer
 * rule for each widget by looking its object name up in a fixed table. Names the table lacks fall
 * back to QItemDelegate, which moves the widget's user property. setEditorData fills a widget and
 * then stores a snapshot of what it shows in a dynamic property. setModelData compares the
 * widget's current showing with that snapshot; if they match, it writes the model's own stored
 * value back instead of reading the widget. The same snapshot lets eventFilter pass an Escape on
 * to the dialog when the base filter's revert changed nothing visible.
 */
#include "ui/qsoeditmapperdelegate.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QTextEdit>

#include "data/data.h"
#include "models/logbookmodel.h"
#include "ui/component/newcontacteditline.h"
#include "ui/component/smartsearchbox.h"


namespace {

// The dynamic property that keeps what a widget showed right after its last fill.
const char *const kFilledState = "tuvoFilledState";

// Kinds of value transfer, one per rule in fillEditor and setModelData; Default leaves the widget
// to the base delegate.
enum class Transfer
{
    Default,
    TextCombo,
    RxFrequency,
    Band,
    CodeList,
    PropagationMode,
    SatelliteMode,
    Country,
    QslDate,
    ReceivedDate,
    ReceivedStatus,
    Note,
};

// Looks the editor's object name up in a static table built on the first call. An unknown or empty
// name yields Default, so a renamed widget falls back to the base delegate's handling.
Transfer transferOf(const QString &name)
{
    static const QHash<QString, Transfer> kinds = {
        {QStringLiteral("modeEdit"), Transfer::TextCombo},
        {QStringLiteral("submodeEdit"), Transfer::TextCombo},
        {QStringLiteral("contEdit"), Transfer::TextCombo},
        {QStringLiteral("freqRXEdit"), Transfer::RxFrequency},
        {QStringLiteral("bandRXCombo"), Transfer::Band},
        {QStringLiteral("bandTXCombo"), Transfer::Band},
        {QStringLiteral("qslPaperSentStatusBox"), Transfer::CodeList},
        {QStringLiteral("qslPaperReceiveStatusBox"), Transfer::CodeList},
        {QStringLiteral("qslEqslSentStatusBox"), Transfer::CodeList},
        {QStringLiteral("qslLotwSentStatusBox"), Transfer::CodeList},
        {QStringLiteral("qslSentViaBox"), Transfer::CodeList},
        {QStringLiteral("propagationModeEdit"), Transfer::PropagationMode},
        {QStringLiteral("satModeEdit"), Transfer::SatelliteMode},
        {QStringLiteral("countryBox"), Transfer::Country},
        {QStringLiteral("myCountryBox"), Transfer::Country},
        {QStringLiteral("qslEqslSentDateEdit"), Transfer::QslDate},
        {QStringLiteral("qslLotwSentDateEdit"), Transfer::QslDate},
        {QStringLiteral("qslPaperReceiveDateEdit"), Transfer::QslDate},
        {QStringLiteral("qslPaperSentDateEdit"), Transfer::QslDate},
        {QStringLiteral("qslEqslReceiveDateLabel"), Transfer::ReceivedDate},
        {QStringLiteral("qslLotwReceiveDateLabel"), Transfer::ReceivedDate},
        {QStringLiteral("qslEqslReceiveStatusLabel"), Transfer::ReceivedStatus},
        {QStringLiteral("qslLotwReceiveStatusLabel"), Transfer::ReceivedStatus},
        {QStringLiteral("noteEdit"), Transfer::Note},
    };
    return kinds.value(name, Transfer::Default);
}

} // namespace

QSOEditMapperDelegate::QSOEditMapperDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

bool QSOEditMapperDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Only an Escape key press counts. Other events go straight to the base filter and take no
    // snapshot.
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    const auto *editor = qobject_cast<const QWidget *>(object);
    // before stays an invalid QVariant unless this is an Escape on a widget, so the comparison
    // below runs only in that case.
    const QVariant before = escape && editor ? shownState(editor) : QVariant();
    // The base filter reverts the field first (the mapper refills it from the model).
    const bool handled = QItemDelegate::eventFilter(object, event);
    if (escape) {
        // The signal goes out for every Escape on a filtered object, whether or not anything was
        // reverted.
        emit keyEscapePressed(object);
        // An Escape that had nothing to revert goes on to the dialog, which closes as its
        // Cancel button closes it.
        if (editor && shownState(editor) == before)
            return false;
    }
    // Non-Escape events, and Escapes that did revert something, keep the base filter's answer, so
    // the dialog does not see them.
    return handled;
}

// The first cast that matches decides the result. Any other widget type, labels included, gives an
// invalid QVariant, which setModelData treats as never filled, so such widgets are always read.
QVariant QSOEditMapperDelegate::shownState(const QWidget *editor)
{
    // Index and text are kept together, so a change of either one makes the snapshot differ.
    if (const auto *box = qobject_cast<const SmartSearchBox *>(editor))
        return QVariantList{box->currentIndex(), box->currentText()};
    if (const auto *combo = qobject_cast<const QComboBox *>(editor))
        return QVariantList{combo->currentIndex(), combo->currentText()};
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(editor))
        return text->toPlainText();
    if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(editor))
        return spin->value();
    // QDateEdit derives from QDateTimeEdit, so date editors land here as well.
    if (const auto *dateTime = qobject_cast<const QDateTimeEdit *>(editor))
        return dateTime->dateTime();
    return QVariant();
}

// The snapshot is taken after the fill, so it records what the widget could show of the value
// rather than the value itself. For example, a mode text missing from the combo is recorded as
// index -1.
void QSOEditMapperDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    fillEditor(editor, index);
    editor->setProperty(kFilledState, shownState(editor));
}

// Each case returns once it has filled its widget. A case whose widget is not of the expected type
// breaks out to the base delegate, as Band and Default do. Country, QslDate, ReceivedDate and
// ReceivedStatus return even when the cast fails, leaving the widget untouched.
void QSOEditMapperDelegate::fillEditor(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data();

    switch (transferOf(editor->objectName())) {
    case Transfer::TextCombo:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A text the list lacks shows no item rather than whatever was current.
            combo->setCurrentIndex(combo->findText(value.toString()));
            return;
        }
        break;
    case Transfer::RxFrequency:
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            // A null value converts to 0.0, and QDoubleSpinBox clamps whatever it is given to its
            // range.
            spin->setValue(value.toDouble());
            return;
        }
        break;
    case Transfer::CodeList:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Matches the stored code against each item's UserRole data, exactly and
            // case-sensitively. A code that no item carries leaves no item selected.
            combo->setCurrentIndex(combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
            return;
        }
        break;
    case Transfer::PropagationMode:
    case Transfer::SatelliteMode:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QString code = value.toString();
            // The model holds a code while the combo lists display texts, so the code is turned
            // into its text through Data. An empty code skips the lookup and selects an item with
            // empty text, if one exists.
            const QString name = code.isEmpty() ? QString()
                : transferOf(editor->objectName()) == Transfer::PropagationMode
                    ? Data::instance()->propagationModeIDToText(code)
                    : Data::instance()->satModeIDToText(code);
            combo->setCurrentIndex(combo->findText(name));
            return;
        }
        break;
    case Transfer::Country:
        // Passes 1, the same argument setModelData gives currentData when it writes this field
        // back.
        if (auto *box = qobject_cast<SmartSearchBox *>(editor))
            box->setCurrentData(value, 1);
        return;
    case Transfer::QslDate:
        if (auto *dateEdit = qobject_cast<QDateEdit *>(editor)) {
            const QDate date = value.toDate();
            // A null or unparsable date is shown as the editor's minimum date. setModelData turns
            // the minimum back into null, so the minimum serves as the empty marker.
            if (value.isNull() || !date.isValid())
                dateEdit->setDate(dateEdit->minimumDate());
            else
                dateEdit->setDate(date);
        }
        return;
    case Transfer::ReceivedDate:
        if (auto *label = qobject_cast<QLabel *>(editor)) {
            // Only a non-empty value touches the label. It is formatted with the locale member's
            // short date format with a four-digit year.
            if (!value.toString().isEmpty())
                label->setText(value.toDate().toString(locale.formatDateShortWithYYYY()));
        }
        return;
    case Transfer::ReceivedStatus:
        if (auto *label = qobject_cast<QLabel *>(editor)) {
            // Only the exact text Y gets the done icon; anything else, null included, gets close.
            const QString icon = value.toString() == QLatin1String("Y") ? QStringLiteral("done") : QStringLiteral("close");
            label->setText(QStringLiteral("<img src=':/icons/%1-24px.svg'></td>").arg(icon));
            // The raw value is kept on the label as a property, because the label's text now holds
            // only markup.
            label->setProperty("originvalue", value);
        }
        return;
    case Transfer::Note:
        if (auto *note = qobject_cast<QTextEdit *>(editor)) {
            note->setPlainText(value.toString());
            // Turning off rich text after the fill makes later pastes and drops into the note
            // arrive as plain text.
            note->setAcceptRichText(false);
            return;
        }
        break;
    case Transfer::Band:
    case Transfer::Default:
        break;
    }

    // Band combos, unnamed widgets and any rule whose cast failed end here, where the base
    // delegate fills the widget's user property.
    QItemDelegate::setEditorData(editor, index);
    if (auto *line = qobject_cast<NewContactEditLine *>(editor))
        line->home(false);
}

// Works in two stages. An untouched widget gives back the model's own EditRole value; otherwise
// the rule for its kind reads the widget. Kinds without a rule, and rules whose cast fails, end in
// the base delegate.
void QSOEditMapperDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const Transfer transfer = transferOf(editor->objectName());
    if (transfer == Transfer::ReceivedDate || transfer == Transfer::ReceivedStatus)
        return;   // shown, never edited

    // Untouched since the fill: the stored value goes back, so that nothing the widget cannot
    // show is lost. The model's rules still run on it (twins, prefix, distance, altitudes).
    const QVariant filled = editor->property(kFilledState);
    // filled is invalid for a widget that was never filled or that shownState does not know.
    // Example: a mode stored as a text the combo lacks fills as index -1. If the operator leaves
    // it alone, the snapshot still matches and the stored text is written back instead of an empty
    // one.
    if (filled.isValid() && filled == shownState(editor)) {
        model->setData(index, index.data(Qt::EditRole), Qt::EditRole);
        return;
    }

    switch (transfer) {
    case Transfer::TextCombo:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        break;
    case Transfer::Band:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // An index of 0 or no selection stores null, so the first item acts as the no-band
            // entry; any later item stores its text.
            model->setData(index, combo->currentIndex() <= 0 ? QVariant() : QVariant(combo->currentText()),
                           Qt::EditRole);
            return;
        }
        break;
    case Transfer::CodeList:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Stores the UserRole code of the current item; with no item current this gives an
            // invalid QVariant.
            model->setData(index, combo->currentData(Qt::UserRole), Qt::EditRole);
            return;
        }
        break;
    case Transfer::PropagationMode:
    case Transfer::SatelliteMode:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Turns the shown text back into its code through Data, the inverse of the lookup in
            // fillEditor.
            const QString code = transfer == Transfer::PropagationMode
                ? Data::instance()->propagationModeTextToID(combo->currentText())
                : Data::instance()->satModeTextToID(combo->currentText());
            model->setData(index, code, Qt::EditRole);
            return;
        }
        break;
    case Transfer::Country:
        if (auto *box = qobject_cast<SmartSearchBox *>(editor)) {
            // countryBox writes its name into COLUMN_COUNTRY_INTL. Any other name of the Country
            // kind, here myCountryBox, writes into COLUMN_MY_COUNTRY_INTL.
            const int nameColumn = editor->objectName() == QLatin1String("countryBox")
                ? LogbookModel::COLUMN_COUNTRY_INTL
                : LogbookModel::COLUMN_MY_COUNTRY_INTL;
            const QModelIndex nameIndex = index.sibling(index.row(), nameColumn);
            // An index of 0 or below counts as no country and clears the field and its name column
            // together, so the two never disagree.
            if (box->currentIndex() > 0) {
                model->setData(index, box->currentData(1), Qt::EditRole);
                model->setData(nameIndex, box->currentData(3), Qt::EditRole);
            } else {
                model->setData(index, QVariant(), Qt::EditRole);
                model->setData(nameIndex, QVariant(), Qt::EditRole);
            }
        }
        return;
    case Transfer::QslDate:
        if (auto *dateEdit = qobject_cast<QDateEdit *>(editor)) {
            const QDate date = dateEdit->date();
            // The minimum date, the empty marker that fillEditor sets, is saved as null. Any other
            // date is saved as a QDate.
            model->setData(index, date == dateEdit->minimumDate() ? QVariant() : QVariant(date), Qt::EditRole);
        }
        return;
    case Transfer::Note:
        if (auto *note = qobject_cast<QTextEdit *>(editor)) {
            model->setData(index, note->toPlainText(), Qt::EditRole);
            return;
        }
        break;
    case Transfer::RxFrequency:
    // RxFrequency has no write rule of its own, so a changed spin box goes through the base
    // delegate.
    case Transfer::ReceivedDate:
    case Transfer::ReceivedStatus:
    case Transfer::Default:
        break;
    }
    QItemDelegate::setModelData(editor, model, index);
}

#include "moc_qsoeditmapperdelegate.cpp"
