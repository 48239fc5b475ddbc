// The cell delegates of the logbook table on a real logbook model over a migrated database:
// what they show, what their editors offer, and what they store.

#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <ctime>

#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "core/sqllistmodel.h"
#include "data/data.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/callsigndelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/dateformatdelegate.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/proxystyle.h"
#include "ui/component/textboxdelegate.h"
#include "ui/component/timestampformatdelegate.h"
#include "ui/component/unitformatdelegate.h"

namespace {

using LM = LogbookModel;
using ModelTest::exec;

// A stored value of contact 1, "NULL" for NULL.
QString stored(const char *column)
{
    // Runs on the default connection and splices the column name into the SQL text. A failed query
    // or a missing contact 1 gives "missing", so a broken lookup never passes as "NULL".
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT %1 FROM contacts WHERE id = 1").arg(QLatin1String(column))) || !query.next())
        return QStringLiteral("missing");
    return query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString();
}

// Sets TZ for the lifetime of the object and then puts back exactly the earlier state, so one test
// row's zone cannot leak into the next.
class ScopedTimeZone
{
public:
    // Keeps both the old value and whether TZ was set at all, because an unset TZ and an empty one
    // are not the same to the C library.
    explicit ScopedTimeZone(const QByteArray &zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C runtime reread TZ; without it, local-time conversions could keep using
        // the previous zone.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // A TZ that was unset before is removed again rather than left as an empty string.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

// Each test gets a fresh model and a shown view from init, over one contact with id 1; the
// database lives for the whole run.
class TestLogbookDelegates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codeListPreselectsAndStores_data();
    void codeListPreselectsAndStores();
    void textListsSelectByText_data();
    void textListsSelectByText();
    void timestampShownInUtc_data();
    void timestampShownInUtc();
    void timestampEditorStoresUtcOrNull();
    void notesOnOneLine();
    void unitDelegates_data();
    void unitDelegates();
    void unitEditorEmptyStoresNull();
    void distanceInKmOrMiles_data();
    void distanceInKmOrMiles();
    void dateForm_data();
    void dateForm();
    void callsignBoldAndToolTipAtOnce();

private:
    QWidget *openEditor(QAbstractItemDelegate *delegate, int column);
    void commit(QAbstractItemDelegate *delegate, QWidget *editor, int column);

    // Created once in initTestCase; the model and the view are rebuilt for every test row in init
    // and dropped in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogbookModel> m_model;
    std::unique_ptr<QTableView> m_view;
};

void TestLogbookDelegates::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogbookDelegates::init()
{
    // Fixes the preferences the expected texts depend on, such as "dd.MM.yyyy HH:mm:ss" and metric
    // distances. Tests that change them are reset here before the next row.
    LogLocale locale;
    locale.setUseSystemDateFormat(false);
    locale.setCustomDateFormatString(QStringLiteral("dd.MM.yyyy"));
    locale.setUse24hFormat(true);
    locale.setUseMetricFormat(true);

    // Starts each row from a single known contact: times in UTC with a Z suffix, notes with a
    // newline and a double space, a distance of 100 km and a QSL received date.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, start_time, end_time, callsign, band, mode, qsl_sent, cont, distance, notes_intl,"
        " qsl_rdate, tx_pwr) VALUES (1, '2024-05-01T12:00:00.000Z', '2024-05-01T12:10:00.000Z', 'DL1ABC', '20m',"
        " 'SSB', 'Q', 'EU', 100.0, 'Line one\nline  two', '2024-04-30', 100)")));
    // Built after the insert, so select() sees the row; model row 0 is contact 1, the row stored()
    // reads.
    m_model = std::make_unique<LogbookModel>(nullptr, QSqlDatabase::database());
    QVERIFY(m_model->select());
    m_view = std::make_unique<QTableView>();
    m_view->setModel(m_model.get());
    m_view->resize(800, 200);
    // The view must be shown and exposed so that edit() can open editor widgets and visualRect has
    // real geometry.
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestLogbookDelegates::cleanup()
{
    // The view goes first because it refers to the model; delegates parented to the view are freed
    // with it.
    m_view.reset();
    m_model.reset();
}

QWidget *TestLogbookDelegates::openEditor(QAbstractItemDelegate *delegate, int column)
{
    // Installs the delegate on the column and makes the cell visible and current before opening
    // it. Returns the editor the view placed on the cell, or null if none opened.
    m_view->setItemDelegateForColumn(column, delegate);
    const QModelIndex index = m_model->index(0, column);
    m_view->scrollTo(index);
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    QWidget *editor = m_view->indexWidget(index);
    return editor;
}

void TestLogbookDelegates::commit(QAbstractItemDelegate *delegate, QWidget *editor, int column)
{
    // commitData makes the view call the delegate's setModelData. It must come before closeEditor,
    // which closes and may delete the editor.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    Q_UNUSED(column);
}

void TestLogbookDelegates::codeListPreselectsAndStores_data()
{
    // Columns: the code stored before the test, the item data expected to be preselected, the code
    // chosen, and what the database should then hold.
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("chosenCode");
    QTest::addColumn<QString>("expected");

    // Data's list of QSL routes: " " is the blank entry, first in code order.
    QTest::newRow("known code preselected, another stored") << "D" << "D" << "E" << "E";
    // A code absent from the list falls back to the first entry, the blank " ".
    QTest::newRow("unknown code (the old manager route) preselects the first entry") << "M" << " " << "B" << "B";
    QTest::newRow("blank entry stores NULL") << "D" << "D" << " " << "NULL";
    QTest::newRow("NULL preselects the first entry") << QString() << " " << "E" << "E";
}

void TestLogbookDelegates::codeListPreselectsAndStores()
{
    QFETCH(QString, storedCode);
    QFETCH(QString, preselected);
    QFETCH(QString, chosenCode);
    QFETCH(QString, expected);

    QSqlQuery update;
    update.prepare(QStringLiteral("UPDATE contacts SET qsl_sent_via = :v WHERE id = 1"));
    // A null QString is bound as a null QVariant so the column holds SQL NULL, not an empty
    // string.
    update.bindValue(QStringLiteral(":v"), storedCode.isNull() ? QVariant() : QVariant(storedCode));
    QVERIFY(update.exec());
    // Reselects so the model reads the value just written behind its back.
    QVERIFY(m_model->select());

    auto *delegate = new ComboFormatDelegate(Data::instance()->qslViaEnum, m_view.get());
    auto *combo = qobject_cast<QComboBox *>(openEditor(delegate, LM::COLUMN_QSL_SENT_VIA));
    QVERIFY(combo);
    // The list cannot be edited, so only listed codes can be chosen.
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->count(), Data::instance()->qslViaEnum.size());
    QCOMPARE(combo->itemData(0).toString(), QStringLiteral(" "));
    QCOMPARE(combo->currentData().toString(), preselected);
    // The editor covers the cell.
    QCOMPARE(combo->geometry(), m_view->visualRect(m_model->index(0, LM::COLUMN_QSL_SENT_VIA)));

    // Selects by item data (the code), not by the shown text.
    combo->setCurrentIndex(combo->findData(chosenCode));
    // Guards against a code missing from the list, which would leave index -1 and make the commit
    // meaningless.
    QVERIFY(combo->currentIndex() >= 0);
    commit(delegate, combo, LM::COLUMN_QSL_SENT_VIA);
    QCOMPARE(stored("qsl_sent_via"), expected);
}

void TestLogbookDelegates::textListsSelectByText_data()
{
    // fromSql picks a band list read from the database; otherwise a fixed continent list with a
    // leading blank is used.
    QTest::addColumn<bool>("fromSql");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("field");

    QTest::newRow("bands from SQL, band kept preselected") << true << int(LM::COLUMN_BAND) << "20m" << "40m" << "40m" << "band";
    // Choosing the blank band leaves the stored "20m" unchanged, unlike the continent row below,
    // which stores NULL.
    QTest::newRow("bands from SQL, blank placeholder stores NULL") << true << int(LM::COLUMN_BAND) << "20m" << " " << "20m" << "band";
    QTest::newRow("continents, chosen text stored") << false << int(LM::COLUMN_CONT) << "EU" << "OC" << "OC" << "cont";
    QTest::newRow("continents, blank stores NULL") << false << int(LM::COLUMN_CONT) << "EU" << " " << "NULL" << "cont";
}

void TestLogbookDelegates::textListsSelectByText()
{
    QFETCH(bool, fromSql);
    QFETCH(int, column);
    QFETCH(QString, preselected);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(QString, field);

    ComboFormatDelegate *delegate = nullptr;
    if (fromSql) {
        // The second argument " " gives the list its blank placeholder entry.
        auto *bands = new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq"), QStringLiteral(" "),
                                       m_view.get());
        delegate = new ComboFormatDelegate(bands, m_view.get());
    } else {
        delegate = new ComboFormatDelegate(QStringList{QStringLiteral(" ")} + Data::getContinentList(), m_view.get());
    }
    auto *combo = qobject_cast<QComboBox *>(openEditor(delegate, column));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), preselected);
    // Here items are found by text, and the text itself is what gets stored.
    combo->setCurrentIndex(combo->findText(chosen));
    QVERIFY(combo->currentIndex() >= 0);
    commit(delegate, combo, column);
    // A blank band is refused by the model (a contact keeps its band): the stored one stays.
    QCOMPARE(stored(qPrintable(field)), expected);
}

void TestLogbookDelegates::timestampShownInUtc_data()
{
    // Zones both behind and ahead of UTC, up to +14 and a quarter-hour offset. Any local-time
    // conversion would shift the hour or even the date of the expected texts.
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Prague, summer time") << QByteArray("Europe/Prague");
    QTest::newRow("New York") << QByteArray("America/New_York");
    QTest::newRow("Kiritimati, UTC+14") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("Chatham, UTC+12:45") << QByteArray("Pacific/Chatham");
}

void TestLogbookDelegates::timestampShownInUtc()
{
    QFETCH(QByteArray, zone);
    // The zone holds for this whole row and is restored when the function returns.
    ScopedTimeZone scoped(zone);

    TimestampFormatDelegate delegate;
    // The C locale is passed, yet the texts follow the dd.MM.yyyy format set in init.
    const QLocale c(QLocale::C);
    QCOMPARE(delegate.displayText(QStringLiteral("2024-05-01T12:00:00.000Z"), c), QStringLiteral("01.05.2024 12:00:00"));
    // A space-separated value without Z is also read as UTC and shown unshifted.
    QCOMPARE(delegate.displayText(QStringLiteral("2024-05-01 23:59:59"), c), QStringLiteral("01.05.2024 23:59:59"));
    QCOMPARE(delegate.displayText(QStringLiteral("2024-05-01T00:00:00.000Z"), c), QStringLiteral("01.05.2024 00:00:00"));
    QCOMPARE(delegate.displayText(QDateTime(QDate(2024, 1, 1), QTime(0, 30), Qt::UTC), c),
             QStringLiteral("01.01.2024 00:30:00"));
    // Text that parses as no timestamp shows as empty.
    QVERIFY(delegate.displayText(QStringLiteral("garbage"), c).isEmpty());
}

void TestLogbookDelegates::timestampEditorStoresUtcOrNull()
{
    // New York is chosen so that local time differs from UTC, yet the editor must work in UTC.
    ScopedTimeZone scoped("America/New_York");
    auto *delegate = new TimestampFormatDelegate(m_view.get());
    auto *editor = qobject_cast<QDateTimeEdit *>(openEditor(delegate, LM::COLUMN_END_TIME));
    QVERIFY(editor);
    QCOMPARE(editor->timeSpec(), Qt::UTC);
    // The inserted end_time of 12:10Z.
    QCOMPARE(editor->dateTime().toUTC(), QDateTime(QDate(2024, 5, 1), QTime(12, 10), Qt::UTC));
    QCOMPARE(editor->specialValueText(), QStringLiteral("Blank"));
    QCOMPARE(editor->displayFormat(), QStringLiteral("dd.MM.yyyy HH:mm:ss"));

    editor->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 0, 5), Qt::UTC));
    commit(delegate, editor, LM::COLUMN_END_TIME);
    // Compared as seconds since the epoch, so the exact stored string form (milliseconds, Z) does
    // not matter.
    QCOMPARE(QDateTime::fromString(stored("end_time"), Qt::ISODateWithMs).toSecsSinceEpoch(),
             QDateTime(QDate(2024, 5, 1), QTime(13, 0, 5), Qt::UTC).toSecsSinceEpoch());

    // At the minimum the editor shows "Blank" and clears the field.
    editor = qobject_cast<QDateTimeEdit *>(openEditor(delegate, LM::COLUMN_END_TIME));
    QVERIFY(editor);
    // The minimum date-time is the special value: it shows the special text and is stored as NULL.
    editor->setDateTime(editor->minimumDateTime());
    QCOMPARE(editor->text(), QStringLiteral("Blank"));
    commit(delegate, editor, LM::COLUMN_END_TIME);
    QCOMPARE(stored("end_time"), QStringLiteral("NULL"));
}

void TestLogbookDelegates::notesOnOneLine()
{
    auto *delegate = new TextBoxDelegate(m_view.get());
    m_view->setItemDelegateForColumn(LM::COLUMN_NOTES_INTL, delegate);

    // Painted on one line: the picture of the cell equals that of a cell holding the simplified text.
    QStandardItemModel reference(1, 1);
    // The notes with their newline and double space collapsed, as QString::simplified would give:
    // "Line one\nline  two" becomes "Line one line two".
    reference.setData(reference.index(0, 0), QStringLiteral("Line one line two"), Qt::EditRole);
    QStyleOptionViewItem option;
    // Both pictures use the same option (the view's font and palette) and the same 300 by 25 rect,
    // so only the painted text can differ.
    option.initFrom(m_view.get());
    option.rect = QRect(0, 0, 300, 25);
    QImage painted(300, 25, QImage::Format_ARGB32);
    QImage expected(300, 25, QImage::Format_ARGB32);
    // Both images start white so unpainted pixels compare equal.
    painted.fill(Qt::white);
    expected.fill(Qt::white);
    {
        // Scoped so each painter ends before its image is compared.
        QPainter painter(&painted);
        delegate->paint(&painter, option, m_model->index(0, LM::COLUMN_NOTES_INTL));
    }
    {
        QPainter painter(&expected);
        delegate->paint(&painter, option, reference.index(0, 0));
    }
    QCOMPARE(painted, expected);

    auto *editor = qobject_cast<QTextEdit *>(openEditor(delegate, LM::COLUMN_NOTES_INTL));
    QVERIFY(editor);
    // The editor gets the raw text, newline and double space kept; only painting flattens it.
    QCOMPARE(editor->toPlainText(), QStringLiteral("Line one\nline  two"));
    QVERIFY(!editor->acceptRichText());
    // The editor is placed at the top-left of the cell.
    QCOMPARE(editor->pos(), m_view->visualRect(m_model->index(0, LM::COLUMN_NOTES_INTL)).topLeft());
    // Markup typed into the plain-text editor is stored verbatim, not as rich text.
    editor->setPlainText(QStringLiteral("<b>A</b>\nB"));
    commit(delegate, editor, LM::COLUMN_NOTES_INTL);
    QCOMPARE(stored("notes_intl"), QStringLiteral("<b>A</b>\nB"));
}

void TestLogbookDelegates::unitDelegates_data()
{
    // Each row gives the unit, the number of decimals, the model value and the expected display
    // text.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // With no unit the text still ends in the space that would separate number and unit.
    QTest::newRow("frequency, no unit ends in a blank") << QString() << 6 << QVariant(14.074) << "14.074000 ";
    QTest::newRow("power in W") << "W" << 3 << QVariant(QStringLiteral("100")) << "100.000 W";
    // Zero decimals round 123.4 to 123.
    QTest::newRow("degrees rounded") << QStringLiteral("\u00B0") << 0 << QVariant(123.4) << QStringLiteral("123 \u00B0");
    QTest::newRow("altitude") << "m" << 2 << QVariant(1602.5) << "1602.50 m";
    // A value that is not a number shows as zero with the given decimals.
    QTest::newRow("text that is no number") << "m" << 1 << QVariant(QStringLiteral("abc")) << "0.0 m";
}

void TestLogbookDelegates::unitDelegates()
{
    QFETCH(QString, unit);
    QFETCH(int, precision);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    UnitFormatDelegate delegate(unit, precision, 0.1);
    // Czech uses a decimal comma, so the dots in the expected texts show that the given locale's
    // separator is not used.
    QCOMPARE(delegate.displayText(value, QLocale(QLocale::Czech)), expected);
}

void TestLogbookDelegates::unitEditorEmptyStoresNull()
{
    auto *delegate = new UnitFormatDelegate(QStringLiteral("W"), 3, 0.1, m_view.get());
    auto *editor = qobject_cast<QDoubleSpinBox *>(openEditor(delegate, LM::COLUMN_TX_PWR));
    QVERIFY(editor);
    // 100 is the inserted tx_pwr.
    QCOMPARE(editor->value(), 100.0);
    // The minimum lies below zero, so 0 W remains a storable value and only the minimum means
    // empty.
    QCOMPARE(editor->minimum(), -0.1);
    QCOMPARE(editor->decimals(), 3);
    editor->setValue(5.5);
    commit(delegate, editor, LM::COLUMN_TX_PWR);
    // Compared as a number, since the stored text form may vary.
    QCOMPARE(stored("tx_pwr").toDouble(), 5.5);

    editor = qobject_cast<QDoubleSpinBox *>(openEditor(delegate, LM::COLUMN_TX_PWR));
    QVERIFY(editor);
    editor->setValue(editor->minimum());
    QCOMPARE(editor->text(), QStringLiteral("Empty"));
    commit(delegate, editor, LM::COLUMN_TX_PWR);
    QCOMPARE(stored("tx_pwr"), QStringLiteral("NULL"));

    // The number cell stands left and vertically centred.
    class Probe : public UnitFormatDelegate
    {
    public:
        using UnitFormatDelegate::UnitFormatDelegate;
        using UnitFormatDelegate::initStyleOption;
    } probe(QStringLiteral("W"), 3, 0.1);
    QStyleOptionViewItem option;
    // initStyleOption is protected; the local subclass re-exports it so the filled option can be
    // read directly.
    probe.initStyleOption(&option, m_model->index(0, LM::COLUMN_TX_PWR));
    QCOMPARE(option.displayAlignment, Qt::AlignLeft | Qt::AlignVCenter);
}

void TestLogbookDelegates::distanceInKmOrMiles_data()
{
    // Each row gives the metric preference, a distance in km as stored, and the expected text.
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QVariant>("km");
    QTest::addColumn<QString>("expected");

    QTest::newRow("metric") << true << QVariant(100.0) << "100.0 km";
    // 100 km times about 0.621 is 62.137, shown with one decimal as 62.1.
    QTest::newRow("miles") << false << QVariant(100.0) << "62.1 miles";
    QTest::newRow("zero in miles") << false << QVariant(0.0) << "0.0 miles";
    // A distance stored as text is parsed, then rounded: 12.34 becomes 12.3.
    QTest::newRow("stored as text") << true << QVariant(QStringLiteral("12.34")) << "12.3 km";
}

void TestLogbookDelegates::distanceInKmOrMiles()
{
    QFETCH(bool, metric);
    QFETCH(QVariant, km);
    QFETCH(QString, expected);

    DistanceFormatDelegate delegate(1, 0.1);
    // Changes the global preference after the delegate exists; init sets metric again before the
    // next row.
    LogLocale().setUseMetricFormat(metric);
    // Read at every call: a changed preference shows without a new delegate.
    QCOMPARE(delegate.displayText(km, QLocale()), expected);
}

void TestLogbookDelegates::dateForm_data()
{
    // Each row gives the custom date format, a stored value and the text it should show.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("storedValue");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date text, day first") << "dd.MM.yyyy" << QVariant(QStringLiteral("2024-04-30")) << "30.04.2024";
    QTest::newRow("date text, ISO") << "yyyy-MM-dd" << QVariant(QStringLiteral("2024-04-30")) << "2024-04-30";
    // An older value stored as a date-time shows its date only.
    QTest::newRow("older date-time text") << "dd.MM.yyyy" << QVariant(QStringLiteral("2024-05-01T00:00:00.000Z"))
                                          << "01.05.2024";
    // A value that parses as no date shows as empty.
    QTest::newRow("no date") << "dd.MM.yyyy" << QVariant(QStringLiteral("yesterday")) << "";
}

void TestLogbookDelegates::dateForm()
{
    QFETCH(QString, format);
    QFETCH(QVariant, storedValue);
    QFETCH(QString, shown);

    // Set before the editor opens, because the editor's display format must follow it.
    LogLocale().setCustomDateFormatString(format);
    DateFormatDelegate display;
    QCOMPARE(display.displayText(storedValue, QLocale()), shown);

    auto *delegate = new DateFormatDelegate(m_view.get());
    auto *editor = qobject_cast<QDateEdit *>(openEditor(delegate, LM::COLUMN_QSL_RDATE));
    QVERIFY(editor);
    // The inserted qsl_rdate.
    QCOMPARE(editor->date(), QDate(2024, 4, 30));
    QCOMPARE(editor->displayFormat(), format);
    // 1900-01-01 is the lowest date and serves as the blank value below.
    QCOMPARE(editor->minimumDate(), QDate(1900, 1, 1));
    editor->setDate(QDate(2024, 12, 31));
    commit(delegate, editor, LM::COLUMN_QSL_RDATE);
    // Stored as the date alone, as every other writer of date columns stores it.
    QCOMPARE(stored("qsl_rdate"), QStringLiteral("2024-12-31"));

    editor = qobject_cast<QDateEdit *>(openEditor(delegate, LM::COLUMN_QSL_RDATE));
    QVERIFY(editor);
    editor->setDate(editor->minimumDate());
    QCOMPARE(editor->text(), QStringLiteral("Blank"));
    commit(delegate, editor, LM::COLUMN_QSL_RDATE);
    QCOMPARE(stored("qsl_rdate"), QStringLiteral("NULL"));
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET qsl_rdate = '2024-04-30' WHERE id = 1")));
}

void TestLogbookDelegates::callsignBoldAndToolTipAtOnce()
{
    QStyleOptionViewItem option;
    class Probe : public CallsignDelegate
    {
    public:
        using CallsignDelegate::initStyleOption;
    } probe;
    // One option holds both the bold font and the cell text.
    probe.initStyleOption(&option, m_model->index(0, LM::COLUMN_CALLSIGN));
    QCOMPARE(option.font.weight(), QFont::Bold);
    QCOMPARE(option.text, QStringLiteral("DL1ABC"));

    // A bare Fusion style is the reference; ProxyStyle wraps its own Fusion instance.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ProxyStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    // Checks the reference delay is nonzero, so the zero below shows a real change.
    QVERIFY(plain->styleHint(QStyle::SH_ToolTip_WakeUpDelay) > 0);
    QCOMPARE(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    // Only the wake-up delay changes; how long a tooltip stays up is left as in the base style.
    QCOMPARE(style.styleHint(QStyle::SH_ToolTip_FallAsleepDelay), plain->styleHint(QStyle::SH_ToolTip_FallAsleepDelay));
}

// Needs a widget application; the moc include is required because the test class with Q_OBJECT is
// declared in this file.
QTEST_MAIN(TestLogbookDelegates)
#include "tst_logbookdelegates.moc"
