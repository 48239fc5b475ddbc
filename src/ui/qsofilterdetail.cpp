/*
 * Implements the filter editor dialog. Each condition is a horizontal row added to
 * conditionsLayout: a field combo, an operator combo, a stacked value editor with one page per
 * kind of field, and a Remove button. Changing the field switches the stack to the page that
 * pageOfField picks. Loading a stored filter feeds each rule through addCondition, which hands the
 * same value string to every page. save walks the rows back by object name, encodes the shown
 * page's value as text, and passes the filter to QSOFilterManager; the dialog is accepted only if
 * the manager stored it.
 */
#include "ui/qsofilterdetail.h"
#include "ui_qsofilterdetail.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "data/data.h"
#include "data/qsofiltermanager.h"
#include "ui/component/logbookfieldcombobox.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.qsofilterdetail")

namespace {

using LM = LogbookModel;

// The pages of a row's stacked value editor, in the order they are added.
enum ValuePage {
    // The order here must match the order of the addWidget calls in addCondition, because
    // pageOfField's result is used directly as a stack index.
    PageLineEdit = 0,
    PageDate,
    PageDateTime,
    PageQslSent,
    PageQslVia,
    PageQslRcvd,
    PageUploadStatus,
    PageAntPath,
    PageBool,
    PageQsoComplete,
    PageDownloadStatus,
    PageMorseKeyType,
    PageEqslAg
};

// The text forms that rule values are stored in and parsed from, kept separate from the locale's
// display formats.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The page that edits the value of a field: the first class that claims the field decides.
int pageOfField(LM::ColumnID column)
{
    using D = QSOFilterDetail;
    if (D::isDateField(column))
        return PageDate;
    if (D::isDateTimeField(column))
        return PageDateTime;
    if (D::isQSLSentField(column))
        return PageQslSent;
    if (D::isQSLSentViaField(column))
        return PageQslVia;
    if (D::isQSLRcvdField(column))
        return PageQslRcvd;
    if (D::isUploadStatusField(column))
        return PageUploadStatus;
    if (D::isAntPathField(column))
        return PageAntPath;
    if (D::isBoolField(column))
        return PageBool;
    if (D::isQSOCompleteField(column))
        return PageQsoComplete;
    if (D::isDownloadStatusField(column))
        return PageDownloadStatus;
    if (D::isMorseKeyTypeField(column))
        return PageMorseKeyType;
    if (D::isEqslAgTypeField(column))
        return PageEqslAg;
    // A field that no class claims gets the free-text line edit.
    return PageLineEdit;
}

} // namespace

// Loading happens after the connections are made, so the name set in loadFilter already passes
// through filterNameChanged.
QSOFilterDetail::QSOFilterDetail(const QString &filterName, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSOFilterDetail)
    , filterName(filterName)
    , locale(std::make_unique<LogLocale>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;

    ui->setupUi(this);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QSOFilterDetail::save);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->addConditionButton, &QPushButton::clicked, this, [this] { addCondition(); });
    connect(ui->filterLineEdit, &QLineEdit::textChanged, this, &QSOFilterDetail::filterNameChanged);

    // Only a new filter loads the stored names that filterExists checks. For a stored filter the
    // list stays empty, so its own name is never flagged and save never refuses it as a duplicate.
    if (filterName.isEmpty())
        existingFilterNames = QSOFilterManager::instance()->getFilterList();
    else
        loadFilter(filterName);
}

QSOFilterDetail::~QSOFilterDetail()
{
    TUVO_TRACE_ENTRY;

    delete ui;
}

void QSOFilterDetail::loadFilter(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    ui->filterLineEdit->setText(name);
    // The name field is disabled so that a stored filter keeps its name.
    ui->filterLineEdit->setEnabled(false);

    const QSOFilter filter = QSOFilterManager::instance()->getFilter(name);
    // If the returned filter carries another name, loading stops after the name: the matching type
    // and the conditions stay at their defaults.
    if (filter.filterName != name)
        return;
    // matchingType is used directly as the combo index, just as save stores currentIndex.
    ui->matchingCombo->setCurrentIndex(filter.matchingType);
    for (const QSOFilterRule &rule : filter.rules)
        addCondition(rule.tableFieldIndex, rule.operatorId, rule.value);
}

// row comes from conditionCount, which only grows, so object names stay unique after removals. For
// example, after rows 0, 1 and 2 exist and row 1 is removed, the next row is numbered 3.
void QSOFilterDetail::addCondition(int fieldIndex, int operatorId, const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fieldIndex << operatorId << value;

    const int row = conditionCount;
    auto *conditionLayout = new QHBoxLayout();
    conditionLayout->setObjectName(QStringLiteral("conditionLayout%1").arg(row));

    auto *fieldNameCombo = new LogbookFieldComboBox(this);
    fieldNameCombo->setObjectName(QStringLiteral("fieldNameCombo%1").arg(row));
    fieldNameCombo->populate(false, 0);
    fieldNameCombo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    conditionLayout->addWidget(fieldNameCombo);

    auto *conditionCombo = new QComboBox(this);
    conditionCombo->setObjectName(QStringLiteral("conditionCombo%1").arg(row));
    // An operator id is a position in this list. save stores currentIndex and loading restores it,
    // so reordering these entries changes what saved filters mean.
    conditionCombo->addItems({tr("Equal"), tr("Not Equal"), tr("Contains"), tr("Not Contains"), tr("Greater Than"),
                              tr("Less Than"), tr("Starts with"), tr("RegExp")});
    if (operatorId >= 0)
        conditionCombo->setCurrentIndex(operatorId);
    conditionLayout->addWidget(conditionCombo);

    auto *stackedValueEdit = new QStackedWidget(this);
    stackedValueEdit->setObjectName(QStringLiteral("stackedValueEdit%1").arg(row));
    stackedValueEdit->setMaximumSize(16777215, 30);
    const QSizePolicy valuePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    stackedValueEdit->setSizePolicy(valuePolicy);
    const Data *data = Data::instance();
    // Every page receives the same value string. Pages that cannot parse it keep their defaults,
    // so the stored value ends up on whichever page the field selects.
    stackedValueEdit->addWidget(createLineEdit(value, row, valuePolicy));
    stackedValueEdit->addWidget(createDateEdit(value, row, valuePolicy));
    stackedValueEdit->addWidget(createDateTimeEdit(value, row, valuePolicy));
    // Each combo page lists a map from Data, its keys stored as UserRole codes and its values
    // shown as text.
    stackedValueEdit->addWidget(createComboBox(data->qslSentEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->qslViaEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->qslRcvdEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->uploadStatusEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->antPathEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->boolEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->qsoCompleteEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->downloadStatusEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->morseKeyTypeEnum, value, row, valuePolicy));
    stackedValueEdit->addWidget(createComboBox(data->eqslAgEnum, value, row, valuePolicy));
    conditionLayout->addWidget(stackedValueEdit);

    // Connected before the stored field is chosen below, so that choosing it also switches the
    // page.
    connect(fieldNameCombo, &QComboBox::currentIndexChanged, stackedValueEdit, [fieldNameCombo, stackedValueEdit](int) {
        // The field combo's UserRole data is the column id, cast here to the model's enum.
        const auto column = static_cast<LM::ColumnID>(fieldNameCombo->currentData(Qt::UserRole).toInt());
        stackedValueEdit->setCurrentIndex(pageOfField(column));
    });

    if (fieldIndex >= 0) {
        // A field id the combo does not list leaves the first field chosen.
        const int found = fieldNameCombo->findData(fieldIndex, Qt::UserRole, Qt::MatchExactly);
        if (found >= 0)
            fieldNameCombo->setCurrentIndex(found);
    }

    auto *removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setObjectName(QStringLiteral("removeButton%1").arg(row));
    conditionLayout->addWidget(removeButton);

    // The row goes from the form at once, so that a save right after no longer sees it; its
    // widgets, the clicked button among them, are deleted only once the click has returned.
    connect(removeButton, &QPushButton::clicked, this, [this, conditionLayout] {
        // Taking the row out of conditionsLayout first is what hides it from save, which walks
        // only that layout.
        ui->conditionsLayout->removeItem(conditionLayout);
        while (QLayoutItem *item = conditionLayout->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        // The layout loses its parent before deleteLater, so that deleteLater alone destroys it.
        conditionLayout->setParent(nullptr);
        conditionLayout->deleteLater();
    });

    ui->conditionsLayout->addLayout(conditionLayout);
    // Counted only after the row is in place, so the next row gets the next number.
    conditionCount++;
}

QLineEdit *QSOFilterDetail::createLineEdit(const QString &value, int row, const QSizePolicy &sizePolicy)
{
    auto *edit = new QLineEdit();
    edit->setObjectName(QStringLiteral("valueLineEdit%1").arg(row));
    edit->setSizePolicy(sizePolicy);
    // The text is set as given, so the line edit holds the stored value even when another page is
    // shown.
    edit->setText(value);
    return edit;
}

QDateEdit *QSOFilterDetail::createDateEdit(const QString &value, int row, const QSizePolicy &sizePolicy)
{
    auto *edit = new QDateEdit();
    edit->setObjectName(QStringLiteral("valueDateEdit%1").arg(row));
    edit->setSizePolicy(sizePolicy);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setCalendarPopup(true);
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(locale->formatDateShortWithYYYY());
    // Only text in kDateFormat is taken. Any other form, such as a value in the date-and-time
    // form, leaves the editor's default date.
    if (!value.isEmpty()) {
        const QDate date = QDate::fromString(value, kDateFormat);
        if (date.isValid())
            edit->setDate(date);
    }
    return edit;
}

QDateTimeEdit *QSOFilterDetail::createDateTimeEdit(const QString &value, int row, const QSizePolicy &sizePolicy)
{
    auto *edit = new QDateTimeEdit();
    edit->setObjectName(QStringLiteral("valueDateTimeEdit%1").arg(row));
    edit->setSizePolicy(sizePolicy);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(locale->formatDateShortWithYYYY() + QLatin1Char(' ') + locale->formatTimeLongWithoutTZ());
    if (!value.isEmpty()) {
        // The parsed text carries no zone, so it is marked UTC before it is shown; save converts
        // back with toUTC. For example, a stored 12:00:00 is shown as 12:00:00 and saved
        // unchanged.
        QDateTime dateTime = QDateTime::fromString(value, kDateTimeFormat);
        if (dateTime.isValid()) {
            dateTime.setTimeSpec(Qt::UTC);
            edit->setDateTime(dateTime);
        }
    }
    return edit;
}

QComboBox *QSOFilterDetail::createComboBox(const QMap<QString, QString> &values, const QString &value, int row,
                                           const QSizePolicy &sizePolicy)
{
    auto *combo = new QComboBox();
    combo->setObjectName(QStringLiteral("valueCombo%1").arg(row));
    combo->setSizePolicy(sizePolicy);
    combo->setFocusPolicy(Qt::ClickFocus);
    // QMap iterates in key order, so items appear sorted by code, not by shown text.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        combo->addItem(it.value(), it.key());
    // An empty or unknown value selects the first item, so a combo page always shows an entry.
    const int found = value.isEmpty() ? -1 : combo->findData(value, Qt::UserRole, Qt::MatchExactly);
    combo->setCurrentIndex(found >= 0 ? found : 0);
    return combo;
}

void QSOFilterDetail::save()
{
    TUVO_TRACE_ENTRY;

    // Both refusals return before anything is built and leave the dialog open: an empty name puts
    // a hint into the placeholder, and a stored name brings up a warning.
    const QString name = ui->filterLineEdit->text();
    if (name.isEmpty()) {
        ui->filterLineEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }
    if (filterExists(name)) {
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Info"), QMessageBox::tr("Filter name is already exists."),
                             QMessageBox::Ok);
        return;
    }

    QSOFilter filter;
    filter.filterName = name;
    filter.matchingType = ui->matchingCombo->currentIndex();

    // Items of conditionsLayout that are not row layouts are skipped.
    for (int i = 0; i < ui->conditionsLayout->count(); ++i) {
        auto *conditionLayout = qobject_cast<QHBoxLayout *>(ui->conditionsLayout->itemAt(i)->layout());
        if (!conditionLayout)
            continue;
        QSOFilterRule rule;
        // Only the first three widgets of a row are read, which leaves out the Remove button. They
        // are told apart by their object names, not by their positions.
        for (int j = 0; j < 3 && j < conditionLayout->count(); ++j) {
            QWidget *widget = conditionLayout->itemAt(j)->widget();
            if (!widget)
                continue;
            const QString objectName = widget->objectName();
            if (objectName.contains(QLatin1String("fieldNameCombo"))) {
                rule.tableFieldIndex = static_cast<QComboBox *>(widget)->currentData(Qt::UserRole).toInt();
            } else if (objectName.contains(QLatin1String("conditionCombo"))) {
                rule.operatorId = static_cast<QComboBox *>(widget)->currentIndex();
            } else if (objectName.contains(QLatin1String("stackedValueEdit"))) {
                // Only the page currently shown gives the value; the other pages' contents are
                // dropped.
                QWidget *page = static_cast<QStackedWidget *>(widget)->currentWidget();
                if (!page) {
                    qCCritical(lcRuntime) << "Unexpected empty Stack - null pointer";
                    continue;
                }
                const QString pageName = page->objectName();
                if (pageName.contains(QLatin1String("valueLineEdit"))) {
                    rule.value = static_cast<QLineEdit *>(page)->text();
                } else if (pageName.contains(QLatin1String("valueDateTimeEdit"))) {
                    rule.value = static_cast<QDateTimeEdit *>(page)->dateTime().toUTC().toString(kDateTimeFormat);
                } else if (pageName.contains(QLatin1String("valueDateEdit"))) {
                    // A date page always yields a date string, even when it still shows its
                    // default date.
                    rule.value = static_cast<QDateEdit *>(page)->date().toString(kDateFormat);
                } else if (pageName.contains(QLatin1String("valueCombo"))) {
                    const QString code = static_cast<QComboBox *>(page)->currentData(Qt::UserRole).toString();
                    // A code of exactly one space is saved as an empty string.
                    rule.value = code == QLatin1String(" ") ? QString() : code;
                } else {
                    qCWarning(lcRuntime) << "Unknown object name" << pageName;
                }
            } else {
                qCWarning(lcRuntime) << "Unknown object name" << objectName;
            }
        }
        // The rule is appended even when some of its widgets were not recognised; those parts keep
        // QSOFilterRule's defaults.
        filter.rules.append(rule);
    }

    // Stored without waiting for another writer; the editor stays open with the filter when the
    // log does not take it.
    const LogWriteTransaction::Outcome outcome = QSOFilterManager::instance()->save(filter);
    if (!outcome.stored) {
        StoreRefusal::tellDialogKept(this, tr("the QSO filter %1").arg(name), outcome);
        return;
    }
    // The dialog closes only after the manager reports the filter stored.
    accept();
}

void QSOFilterDetail::filterNameChanged(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    // Turns the name red while it matches a stored name, and back to the application's text colour
    // otherwise. Because the list of stored names is filled only for a new filter, the red appears
    // only there.
    QPalette palette = ui->filterLineEdit->palette();
    const QColor colour = filterExists(name) ? QColor(Qt::red) : qApp->palette().color(QPalette::Text);
    palette.setColor(QPalette::All, QPalette::Text, colour);
    ui->filterLineEdit->setPalette(palette);
}

bool QSOFilterDetail::filterExists(const QString &name) const
{
    // The match is exact and case-sensitive, so names that differ only in case count as different.
    return existingFilterNames.contains(name, Qt::CaseSensitive);
}

// Date-only fields: the QSL sent and received dates and the upload and download dates of the
// services. pageOfField tests them first.
bool QSOFilterDetail::isDateField(LogbookModel::ColumnID columnId)
{
    switch (columnId) {
    case LM::COLUMN_QSL_RDATE:
    case LM::COLUMN_QSL_SDATE:
    case LM::COLUMN_LOTW_QSLRDATE:
    case LM::COLUMN_LOTW_QSLSDATE:
    case LM::COLUMN_CLUBLOG_QSO_UPLOAD_DATE:
    case LM::COLUMN_EQSL_QSLRDATE:
    case LM::COLUMN_EQSL_QSLSDATE:
    case LM::COLUMN_HRDLOG_QSO_UPLOAD_DATE:
    case LM::COLUMN_QRZCOM_QSO_UPLOAD_DATE:
    case LM::COLUMN_HAMLOGEU_QSO_UPLOAD_DATE:
    case LM::COLUMN_HAMQTH_QSO_UPLOAD_DATE:
    case LM::COLUMN_DCL_QSLRDATE:
    case LM::COLUMN_DCL_QSLSDATE:
    case LM::COLUMN_QRZCOM_QSO_DOWNLOAD_DATE:
        return true;
    default:
        return false;
    }
}

bool QSOFilterDetail::isDateTimeField(LogbookModel::ColumnID columnId)
{
    // Only the contact's start and end times get the date-and-time page.
    return columnId == LM::COLUMN_START_TIME || columnId == LM::COLUMN_END_TIME;
}

bool QSOFilterDetail::isQSLSentField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_QSL_SENT || columnId == LM::COLUMN_LOTW_QSL_SENT
        || columnId == LM::COLUMN_EQSL_QSL_SENT || columnId == LM::COLUMN_DCL_QSL_SENT;
}

bool QSOFilterDetail::isQSLSentViaField(LogbookModel::ColumnID columnId)
{
    // The received route and the sent route share the same list of codes.
    return columnId == LM::COLUMN_QSL_RCVD_VIA || columnId == LM::COLUMN_QSL_SENT_VIA;
}

bool QSOFilterDetail::isQSLRcvdField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_QSL_RCVD || columnId == LM::COLUMN_LOTW_QSL_RCVD
        || columnId == LM::COLUMN_EQSL_QSL_RCVD || columnId == LM::COLUMN_DCL_QSL_RCVD;
}

bool QSOFilterDetail::isUploadStatusField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_CLUBLOG_QSO_UPLOAD_STATUS || columnId == LM::COLUMN_HRDLOG_QSO_UPLOAD_STATUS
        || columnId == LM::COLUMN_QRZCOM_QSO_UPLOAD_STATUS || columnId == LM::COLUMN_HAMLOGEU_QSO_UPLOAD_STATUS
        || columnId == LM::COLUMN_HAMQTH_QSO_UPLOAD_STATUS;
}

bool QSOFilterDetail::isAntPathField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_ANT_PATH;
}

bool QSOFilterDetail::isBoolField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_FORCE_INIT || columnId == LM::COLUMN_QSO_RANDOM || columnId == LM::COLUMN_SILENT_KEY
        || columnId == LM::COLUMN_SWL;
}

bool QSOFilterDetail::isQSOCompleteField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_QSO_COMPLETE;
}

bool QSOFilterDetail::isDownloadStatusField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_QRZCOM_QSO_DOWNLOAD_STATUS;
}

bool QSOFilterDetail::isMorseKeyTypeField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_MORSE_KEY_TYPE || columnId == LM::COLUMN_MY_MORSE_KEY_TYPE;
}

bool QSOFilterDetail::isEqslAgTypeField(LogbookModel::ColumnID columnId)
{
    return columnId == LM::COLUMN_EQSL_AG;
}

#include "moc_qsofilterdetail.cpp"
