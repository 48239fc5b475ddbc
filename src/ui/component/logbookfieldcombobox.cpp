/*
 * Fills combo boxes with the columns of the contacts table, each under its translated title.
 * fieldList pairs every column number below COLUMN_MODE_SUBMODE with the database column at that
 * position and sorts the pairs. populateFields clears a box, adds an optional first item and then
 * one item per entry, storing either the column name or the column number as item data;
 * selectField finds an item by its column name.
 */
#include "ui/component/logbookfieldcombobox.h"

#include <algorithm>

#include <QSqlDatabase>
#include <QSqlRecord>

#include "core/debuglog.h"
#include "models/logbookmodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.logbookfieldcombobox")

LogbookFieldComboBox::LogbookFieldComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

QList<LogbookFieldComboBox::FieldEntry> LogbookFieldComboBox::fieldList()
{
    TUVO_TRACE_ENTRY;

    // The contacts record of the default connection; its field positions are used as the column
    // numbers.
    const QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));

    QList<FieldEntry> entries;
    // Columns from COLUMN_MODE_SUBMODE on are never listed.
    for (int columnId = 0; columnId < LogbookModel::COLUMN_MODE_SUBMODE; ++columnId) {
        const QString title = LogbookModel::getFieldNameTranslation(columnId);
        // Columns without a translated title, or past the table's last field (empty name), are
        // skipped.
        if (title.isEmpty())
            continue;
        const QString fieldName = record.fieldName(columnId);
        if (fieldName.isEmpty())
            continue;
        entries.append({columnId, title, fieldName});
    }
    if (entries.isEmpty())
        qCWarning(lcRuntime) << "No fields of contacts found";

    // Some columns share a title (a text and its international form, two owner callsigns):
    // the column number keeps their order the same at every fill.
    std::sort(entries.begin(), entries.end(), [](const FieldEntry &a, const FieldEntry &b) {
        const int order = a.title.localeAwareCompare(b.title);
        return order < 0 || (order == 0 && a.columnId < b.columnId);
    });
    return entries;
}

void LogbookFieldComboBox::populateFields(QComboBox *box, bool dataIsFieldName, int emptyItemMode,
                                          const QString &emptyItemText)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dataIsFieldName << emptyItemMode << emptyItemText;

    if (!box)
        return;
    box->clear();
    if (emptyItemMode != 0) {
        const QVariant emptyData = dataIsFieldName ? QVariant(QString()) : QVariant(-1);
        // Mode 1 shows an empty text and any other nonzero mode shows emptyItemText; the data ""
        // or -1 matches no listed field, since entries with empty names are dropped and column
        // numbers start at 0.
        box->addItem(emptyItemMode == 1 ? QString() : emptyItemText, emptyData);
    }
    const QList<FieldEntry> entries = fieldList();
    for (const FieldEntry &entry : entries) {
        box->addItem(entry.title, dataIsFieldName ? QVariant(entry.fieldName) : QVariant(entry.columnId));
    }
}

void LogbookFieldComboBox::populate(bool dataIsFieldName, int emptyItemMode, const QString &emptyItemText)
{
    populateFields(this, dataIsFieldName, emptyItemMode, emptyItemText);
}

void LogbookFieldComboBox::selectField(QComboBox *box, const QString &fieldName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fieldName;

    if (!box)
        return;
    // Matches the field name exactly and case-sensitively against item data, as filled with
    // dataIsFieldName true.
    const int found = box->findData(fieldName, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        box->setCurrentIndex(found);
}

#include "moc_logbookfieldcombobox.cpp"
