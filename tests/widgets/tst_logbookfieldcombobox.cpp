// The field chooser over the contacts table of a migrated database: every column once, in the
// collation order of the titles (column number on equal titles), the two kinds of item data,
// the optional first item, selecting by field name, and titles under a translation.

#include <memory>

#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "common/testdatabase.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/logbookfieldcombobox.h"

namespace {

// Number of field items in a box with no first item; boxes with a first item hold one more.
constexpr int fieldCount = 181;

// Items of a box as (text, data) from the first real field on.
struct Item
{
    QString text;
    QVariant data;
};

// Copies text and data of the items from index from to the end.
QList<Item> items(const QComboBox &box, int from = 0)
{
    QList<Item> result;
    for (int i = from; i < box.count(); ++i)
        result.append({box.itemText(i), box.itemData(i)});
    return result;
}

// Finds an item by integer data, so it suits only boxes filled with column numbers; gives -1 when
// absent.
int positionOfColumn(const QComboBox &box, int columnId)
{
    return box.findData(columnId);
}

} // namespace

// One database for the whole run; cleanup restores the default locale that the translation test
// changes.
class TestLogbookFieldComboBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void columnNumbersInTitleOrder();
    void fieldNames();
    void fieldListEntries();
    void firstItem_data();
    void firstItem();
    void refillReplacesItems();
    void selectField_data();
    void selectField();
    void nullBox();
    void translatedTitlesInLocaleOrder_data();
    void translatedTitlesInLocaleOrder();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogbookFieldComboBox::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogbookFieldComboBox::cleanupTestCase()
{
    m_db.reset();
}

void TestLogbookFieldComboBox::cleanup()
{
    // Undoes the QLocale::setDefault of the translation test so later tests sort and compare in
    // the system locale.
    QLocale::setDefault(QLocale::system());
}

void TestLogbookFieldComboBox::columnNumbersInTitleOrder()
{
    LogbookFieldComboBox box;
    // false asks for column numbers as item data, and mode 0 for no first item, as in the
    // first-item rows.
    box.populate(false, 0);
    QCOMPARE(box.count(), fieldCount);

    const QList<Item> all = items(box);
    QSet<int> seen;
    for (int i = 0; i < all.size(); ++i) {
        const Item &item = all.at(i);
        // The data must be a real int, not a number held as text.
        QCOMPARE(item.data.typeId(), QMetaType::Int);
        const int id = item.data.toInt();
        // Every id lies below the virtual mode/submode column.
        QVERIFY2(id >= 0 && id < LogbookModel::COLUMN_MODE_SUBMODE, qPrintable(QString::number(id)));
        seen.insert(id);
        QCOMPARE(item.text, LogbookModel::getFieldNameTranslation(id));
        if (i == 0)
            continue;
        const Item &previous = all.at(i - 1);
        // Titles must rise in collation order; equal titles must have rising column numbers.
        const int order = previous.text.localeAwareCompare(item.text);
        QVERIFY2(order < 0 || (order == 0 && previous.data.toInt() < id),
                 qPrintable(previous.text + QStringLiteral(" before ") + item.text));
    }
    QCOMPARE(seen.size(), fieldCount);

    // Not in column order, and no virtual mode/submode column.
    QVERIFY(all.first().data.toInt() != 0 || all.at(1).data.toInt() != 1);
    QCOMPARE(box.findData(int(LogbookModel::COLUMN_MODE_SUBMODE)), -1);

    // Columns that share a title come in column order, side by side.
    const QList<QPair<int, int>> shared{{LogbookModel::COLUMN_EQ_CALL, LogbookModel::COLUMN_OWNER_CALLSIGN},
                                        {LogbookModel::COLUMN_MY_STREET, LogbookModel::COLUMN_MY_STREET_INTL}};
    for (const auto &[first, second] : shared) {
        QCOMPARE(box.itemText(positionOfColumn(box, first)), box.itemText(positionOfColumn(box, second)));
        QCOMPARE(positionOfColumn(box, second), positionOfColumn(box, first) + 1);
    }
}

void TestLogbookFieldComboBox::fieldNames()
{
    LogbookFieldComboBox box;
    box.populate(true, 0);
    QCOMPARE(box.count(), fieldCount);

    // The table record gives column names by position, so a column number can be mapped to its
    // field name.
    const QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    LogbookFieldComboBox byId;
    byId.populate(false, 0);
    QSet<QString> names;
    for (int i = 0; i < box.count(); ++i) {
        // Same order in both modes; the name is that of the column with the item's number.
        QCOMPARE(box.itemText(i), byId.itemText(i));
        QCOMPARE(box.itemData(i).typeId(), QMetaType::QString);
        // The field name of each item is the table column at that item's column number.
        QCOMPARE(box.itemData(i).toString(), record.fieldName(byId.itemData(i).toInt()));
        names.insert(box.itemData(i).toString());
    }
    // Field names are unique, so each field appears exactly once.
    QCOMPARE(names.size(), fieldCount);
    QCOMPARE(box.itemText(box.findData(QStringLiteral("callsign"))), QStringLiteral("Call"));
    QCOMPARE(box.itemText(box.findData(QStringLiteral("id"))), LogbookModel::getFieldNameTranslation(0));
    QCOMPARE(box.itemText(box.findData(QStringLiteral("eqsl_ag"))), QStringLiteral("eQSL AG"));
}

void TestLogbookFieldComboBox::fieldListEntries()
{
    // The static list gives each field's column number, title and field name without a box.
    const QList<LogbookFieldComboBox::FieldEntry> entries = LogbookFieldComboBox::fieldList();
    QCOMPARE(entries.size(), fieldCount);
    const auto call = std::find_if(entries.cbegin(), entries.cend(), [](const auto &entry) {
        return entry.columnId == LogbookModel::COLUMN_CALLSIGN;
    });
    QVERIFY(call != entries.cend());
    QCOMPARE(call->title, QStringLiteral("Call"));
    QCOMPARE(call->fieldName, QStringLiteral("callsign"));
}

void TestLogbookFieldComboBox::firstItem_data()
{
    // Mode 0 adds no first item; mode 1 adds an empty one and ignores the text; any other mode,
    // negative ones included, adds one titled by the text.
    QTest::addColumn<bool>("dataIsFieldName");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstText");
    // The first item's data is an empty QString when data is field names and -1 when it is column
    // numbers.
    QTest::addColumn<QVariant>("firstData");

    QTest::newRow("filter editor: no first item") << false << 0 << "Empty" << fieldCount << "" << QVariant();
    QTest::newRow("template editor: empty first item") << true << 1 << "" << fieldCount + 1 << "" << QVariant(QString());
    QTest::newRow("mode 1 ignores the text") << true << 1 << "Empty" << fieldCount + 1 << "" << QVariant(QString());
    QTest::newRow("mode 1, column numbers") << false << 1 << "" << fieldCount + 1 << "" << QVariant(-1);
    QTest::newRow("label dialog: Empty") << true << 2 << "Empty" << fieldCount + 1 << "Empty" << QVariant(QString());
    QTest::newRow("mode 2, column numbers") << false << 2 << "Empty" << fieldCount + 1 << "Empty" << QVariant(-1);
    QTest::newRow("any other mode acts as 2") << false << 7 << "None" << fieldCount + 1 << "None" << QVariant(-1);
    QTest::newRow("negative mode acts as 2") << true << -1 << "None" << fieldCount + 1 << "None" << QVariant(QString());
}

void TestLogbookFieldComboBox::firstItem()
{
    QFETCH(bool, dataIsFieldName);
    QFETCH(int, mode);
    QFETCH(QString, emptyText);
    QFETCH(int, count);
    QFETCH(QString, firstText);
    QFETCH(QVariant, firstData);

    // The label dialog fills a plain combo box of its form.
    QComboBox plain;
    LogbookFieldComboBox own;
    // The static fill on a plain QComboBox and the member fill must give identical boxes.
    LogbookFieldComboBox::populateFields(&plain, dataIsFieldName, mode, emptyText);
    own.populate(dataIsFieldName, mode, emptyText);

    for (QComboBox *box : {static_cast<QComboBox *>(&plain), static_cast<QComboBox *>(&own)}) {
        QCOMPARE(box->count(), count);
        // Without a first item, item 0 is already a field with a non-empty title.
        if (count == fieldCount) {
            QVERIFY(!box->itemText(0).isEmpty());
            continue;
        }
        QCOMPARE(box->itemText(0), firstText);
        QCOMPARE(box->itemData(0).typeId(), firstData.typeId());
        QCOMPARE(box->itemData(0), firstData);
        // The first item is selected after the fill.
        QCOMPARE(box->currentIndex(), 0);
    }
}

void TestLogbookFieldComboBox::refillReplacesItems()
{
    LogbookFieldComboBox box;
    box.addItem(QStringLiteral("stale"));
    // Each fill first clears the box: neither the item added by hand nor the earlier "Empty"
    // survives.
    box.populate(true, 2, QStringLiteral("Empty"));
    box.populate(false, 1);
    QCOMPARE(box.count(), fieldCount + 1);
    QCOMPARE(box.findText(QStringLiteral("stale")), -1);
    QCOMPARE(box.findText(QStringLiteral("Empty")), -1);
    // The current fill's first item, with column-number data -1.
    QCOMPARE(box.itemData(0).toInt(), -1);
}

void TestLogbookFieldComboBox::selectField_data()
{
    // Each row starts from the item titled "Name"; only an exact field name in a box with
    // field-name data moves the selection.
    QTest::addColumn<bool>("dataIsFieldName");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("current");

    // Starting from the item titled "Name".
    QTest::newRow("callsign") << true << "callsign" << "Call";
    QTest::newRow("first column") << true << "id" << LogbookModel::getFieldNameTranslation(0);
    QTest::newRow("last column") << true << "eqsl_ag" << "eQSL AG";
    QTest::newRow("unknown name") << true << "no_such_field" << "Name";
    QTest::newRow("case matters") << true << "CALLSIGN" << "Name";
    QTest::newRow("a title is no name") << true << "Call" << "Name";
    // The empty name selects the empty first item that mode 1 adds.
    QTest::newRow("the empty first item") << true << "" << "";
    QTest::newRow("column-number items") << false << "callsign" << "Name";
}

void TestLogbookFieldComboBox::selectField()
{
    QFETCH(bool, dataIsFieldName);
    QFETCH(QString, fieldName);
    QFETCH(QString, current);

    LogbookFieldComboBox box;
    box.populate(dataIsFieldName, 1);
    // The starting item is found by whichever kind of data the box holds.
    box.setCurrentIndex(dataIsFieldName ? box.findData(QStringLiteral("name_intl"))
                                        : box.findData(int(LogbookModel::COLUMN_NAME_INTL)));
    QCOMPARE(box.currentText(), QStringLiteral("Name"));

    LogbookFieldComboBox::selectField(&box, fieldName);
    QCOMPARE(box.currentText(), current);
}

void TestLogbookFieldComboBox::nullBox()
{
    // Both calls must return quietly on a null box; the test passes if nothing crashes.
    LogbookFieldComboBox::populateFields(nullptr, true, 2, QStringLiteral("Empty"));
    LogbookFieldComboBox::selectField(nullptr, QStringLiteral("callsign"));
}

void TestLogbookFieldComboBox::translatedTitlesInLocaleOrder_data()
{
    // Each row gives a collation locale and the order the three translated titles must appear in.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("order");

    // German sorts Ö with O; Swedish puts it after Z.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QStringList{"Öffnung", "Ozean", "Zuhause"};
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                             << QStringList{"Ozean", "Zuhause", "Öffnung"};
}

void TestLogbookFieldComboBox::translatedTitlesInLocaleOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, order);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString qmPath = dir.filePath(QStringLiteral("titles.qm"));
    // Builds a translation file that renames three LogbookModel titles, so the sort sees non-ASCII
    // titles.
    QVERIFY(ModelTest::makeTranslation(
        qmPath, "de",
        "<context><name>LogbookModel</name>"
        "<message><source>Call</source><translation>Öffnung</translation></message>"
        "<message><source>QTH</source><translation>Zuhause</translation></message>"
        "<message><source>Comment</source><translation>Ozean</translation></message>"
        "</context>"));
    QTranslator translator;
    QVERIFY(translator.load(qmPath));

    // Filled before the translator is installed, so it keeps the untranslated titles.
    LogbookFieldComboBox before;
    before.populate(true, 0);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The checked order of the titles depends on this default locale.
    QLocale::setDefault(locale);

    LogbookFieldComboBox box;
    box.populate(true, 0);
    // The translator is removed only after the fill; the box keeps the titles it was given.
    QCoreApplication::removeTranslator(&translator);

    // A change of language shows at the next fill only.
    QCOMPARE(before.itemText(before.findData(QStringLiteral("callsign"))), QStringLiteral("Call"));
    QCOMPARE(box.itemText(box.findData(QStringLiteral("callsign"))), QStringLiteral("Öffnung"));
    QCOMPARE(box.itemText(box.findData(QStringLiteral("qth_intl"))), QStringLiteral("Zuhause"));
    QCOMPARE(box.itemText(box.findData(QStringLiteral("comment_intl"))), QStringLiteral("Ozean"));
    QCOMPARE(box.count(), fieldCount);

    QStringList seen;
    // Picks out just the three translated titles, in the order the box holds them.
    for (int i = 0; i < box.count(); ++i) {
        if (order.contains(box.itemText(i)))
            seen << box.itemText(i);
    }
    QCOMPARE(seen, order);
}

QTEST_MAIN(TestLogbookFieldComboBox)
#include "tst_logbookfieldcombobox.moc"
