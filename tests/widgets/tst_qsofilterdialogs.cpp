// The user filter editors offscreen on a migrated database: the value editor that each kind of
// field gets, new and edit modes, the name checks, rows removed in the middle, failed stores,
// the list dialog, and screenshots of both.

#include <memory>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <ctime>

#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "data/data.h"
#include "data/qsofiltermanager.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/storerefusal.h"
#include "ui/qsofilterdetail.h"
#include "ui/qsofilterdialog.h"

namespace {

using LM = LogbookModel;

using ModelTest::exec;
using ModelTest::storedFilterRules;

// Builds a filter in memory. Each rule is {column, operator, value}, stored as
// "column|operator|value", as the expected strings in the tests show.
QSOFilter makeFilter(const QString &name, int matching, const QList<QSOFilterRule> &rules)
{
    QSOFilter filter;
    filter.filterName = name;
    filter.matchingType = matching;
    filter.rules = rules;
    return filter;
}

template<typename T>
T *child(QObject *parent, const QString &name)
{
    // Looks up a child by object name and returns null when none has that name. Rows number their
    // widgets by suffix, as in "fieldNameCombo0".
    return parent->findChild<T *>(name);
}

// More than a plain background inside the widget's rectangle on the picture.
bool drawn(const QImage &image, QWidget *root, QWidget *widget)
{
    // The widget's rect in root coordinates is clipped to the picture. A widget with less than
    // half of its width or height on the picture counts as not drawn.
    const QRect rect = QRect(widget->mapTo(root, QPoint(0, 0)), widget->size()).intersected(image.rect());
    if (rect.width() < widget->width() / 2 || rect.height() < widget->height() / 2)
        return false;
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    // More than three distinct colours means text or a frame was painted. A flat area, even with a
    // border and a highlight, stays at three or fewer.
    return colours.size() > 3;
}

} // namespace

class TestQsoFilterDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void valueEditorPerFieldClass_data();
    void valueEditorPerFieldClass();
    void fieldChangeShowsItsPage();
    void timeOnRoundTripsInUtc();
    void newMode_data();
    void newMode();
    void editModeReplacesTheRules();
    void blankStoresNullAndEqualMatchesNull();
    void removingAMiddleRow();
    void failedStoreKeepsTheEditor();
    void listDialog();
    void screenshots();

private:
    std::unique_ptr<TestDatabase> m_db;
    // The TZ value before the test, restored in cleanupTestCase.
    QByteArray m_oldTz;
};

void TestQsoFilterDialogs::initTestCase()
{
    // Half an hour off whole hours and far from UTC: a moment read as local time shows.
    m_oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata");
    // tzset makes the C library pick up the new TZ before the database and any time conversion are
    // created.
    tzset();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestQsoFilterDialogs::cleanupTestCase()
{
    m_db.reset();
    // isNull tells an unset TZ from one set to an empty value, so the environment is restored
    // exactly.
    if (m_oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_oldTz);
    tzset();
}

void TestQsoFilterDialogs::init()
{
    // Every test starts with no filters and no contacts.
    QVERIFY(exec(QStringLiteral("DELETE FROM qso_filters")));
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // The trigger from failedStoreKeepsTheEditor is dropped here too, so a test that failed
    // halfway cannot leave later stores refused.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_rule")));
}

void TestQsoFilterDialogs::valueEditorPerFieldClass_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");

    // The callsign keeps its apostrophe, so quoting on the way to the log and back is tested.
    QTest::newRow("free text: callsign") << int(LM::COLUMN_CALLSIGN) << 0 << "valueLineEdit" << "DL1'A" << "DL1'A";
    QTest::newRow("date: QSL received") << int(LM::COLUMN_QSL_RDATE) << 1 << "valueDateEdit" << "2024-02-29"
                                        << "2024-02-29";
    QTest::newRow("date: QRZ upload") << int(LM::COLUMN_QRZCOM_QSO_UPLOAD_DATE) << 1 << "valueDateEdit" << "2023-12-31"
                                      << "2023-12-31";
    QTest::newRow("date and time: time off") << int(LM::COLUMN_END_TIME) << 2 << "valueDateTimeEdit"
                                             << "2024-01-01T00:00:00" << "2024-01-01T00:00:00";
    QTest::newRow("QSL sent") << int(LM::COLUMN_EQSL_QSL_SENT) << 3 << "valueCombo" << "Q" << "Q";
    QTest::newRow("QSL via") << int(LM::COLUMN_QSL_RCVD_VIA) << 4 << "valueCombo" << "E" << "E";
    QTest::newRow("QSL received") << int(LM::COLUMN_QSL_RCVD) << 5 << "valueCombo" << "R" << "R";
    QTest::newRow("upload status") << int(LM::COLUMN_HAMQTH_QSO_UPLOAD_STATUS) << 6 << "valueCombo" << "M" << "M";
    QTest::newRow("antenna path") << int(LM::COLUMN_ANT_PATH) << 7 << "valueCombo" << "L" << "L";
    QTest::newRow("boolean") << int(LM::COLUMN_SWL) << 8 << "valueCombo" << "Y" << "Y";
    QTest::newRow("QSO complete") << int(LM::COLUMN_QSO_COMPLETE) << 9 << "valueCombo" << "?" << "?";
    QTest::newRow("download status") << int(LM::COLUMN_QRZCOM_QSO_DOWNLOAD_STATUS) << 10 << "valueCombo" << "I"
                                     << "I";
    QTest::newRow("Morse key type") << int(LM::COLUMN_MY_MORSE_KEY_TYPE) << 11 << "valueCombo" << "BUG" << "BUG";
    QTest::newRow("eQSL AG") << int(LM::COLUMN_EQSL_AG) << 12 << "valueCombo" << "U" << "U";
    // A code missing from a list that starts with the blank entry selects that blank, which is
    // stored as NULL, shown as "<null>".
    QTest::newRow("code not in the list: first entry, blank")
        << int(LM::COLUMN_QSL_SENT_VIA) << 4 << "valueCombo" << "X" << "<null>";
    // Where the list has no blank, an unknown code selects its first code, "I" here.
    QTest::newRow("code not in a list without blank: first entry")
        << int(LM::COLUMN_QSL_SENT) << 3 << "valueCombo" << "X" << "I";
    QTest::newRow("blank code: NULL") << int(LM::COLUMN_FORCE_INIT) << 8 << "valueCombo" << " " << "<null>";
    // A date that cannot be read leaves the date editor at its default, and that default is what
    // gets stored.
    QTest::newRow("unreadable date: the default stored") << int(LM::COLUMN_DCL_QSLSDATE) << 1 << "valueDateEdit"
                                                         << "31.12.2023" << "2000-01-01";
}

// Each field class has its page, every row has all thirteen, and a value goes back as stored.
void TestQsoFilterDialogs::valueEditorPerFieldClass()
{
    QFETCH(int, column);
    QFETCH(int, page);
    QFETCH(QString, editor);
    QFETCH(QString, value);
    QFETCH(QString, stored);

    // The stored rule uses operator 1, which the dialog must show as "Not Equal".
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(QStringLiteral("f"), 0, {{column, 1, value}})).stored);
    QSOFilterDetail detail(QStringLiteral("f"));
    auto *stack = child<QStackedWidget>(&detail, QStringLiteral("stackedValueEdit0"));
    QVERIFY(stack);
    // Thirteen pages: 0 is the line edit, 1 the date edit, 2 the date-time edit, and 3 to 12 a
    // combo for each coded field class, as the data rows show.
    QCOMPARE(stack->count(), 13);
    QCOMPARE(stack->currentIndex(), page);
    QCOMPARE(stack->currentWidget()->objectName(), editor + QLatin1Char('0'));
    QCOMPARE(child<QComboBox>(&detail, QStringLiteral("fieldNameCombo0"))->currentData().toInt(), column);
    QCOMPARE(child<QComboBox>(&detail, QStringLiteral("conditionCombo0"))->currentText(), QStringLiteral("Not Equal"));

    // Every field belongs to at most one class.
    const auto id = static_cast<LM::ColumnID>(column);
    const QList<bool> classes = {QSOFilterDetail::isDateField(id),          QSOFilterDetail::isDateTimeField(id),
                                 QSOFilterDetail::isQSLSentField(id),       QSOFilterDetail::isQSLSentViaField(id),
                                 QSOFilterDetail::isQSLRcvdField(id),       QSOFilterDetail::isUploadStatusField(id),
                                 QSOFilterDetail::isAntPathField(id),       QSOFilterDetail::isBoolField(id),
                                 QSOFilterDetail::isQSOCompleteField(id),   QSOFilterDetail::isDownloadStatusField(id),
                                 QSOFilterDetail::isMorseKeyTypeField(id),  QSOFilterDetail::isEqslAgTypeField(id)};
    // The predicates are listed in page order, so page p must be the only class that is true at
    // index p - 1, and free-text fields match none.
    QCOMPARE(classes.count(true), page == 0 ? 0 : 1);
    if (page > 0)
        QVERIFY(classes.at(page - 1));

    if (auto *combo = qobject_cast<QComboBox *>(stack->currentWidget())) {
        // Codes in ascending order, blank first where the list has it, shown by their texts.
        QStringList codes;
        for (int i = 0; i < combo->count(); ++i)
            codes << combo->itemData(i).toString();
        QStringList sorted = codes;
        sorted.sort();
        // Codes must already be in ascending order. The blank " " sorts before letters, so where a
        // list has a blank, it comes first.
        QCOMPARE(codes, sorted);
        // An unknown "X" falls back to the first code, and any other value must be selected as
        // given.
        QCOMPARE(combo->currentData().toString(), value == QLatin1String("X") ? codes.first() : value);
        QCOMPARE(combo->focusPolicy(), Qt::ClickFocus);
    }

    detail.save();
    QCOMPARE(detail.result(), int(QDialog::Accepted));
    // Saving writes the rule back with the value the editor holds, which is "stored" rather than
    // the value read in.
    QCOMPARE(storedFilterRules(QStringLiteral("f")), QStringList{QStringLiteral("%1|1|%2").arg(column).arg(stored)});
}

// Choosing another field shows the page of its class; the value editors keep their values.
void TestQsoFilterDialogs::fieldChangeShowsItsPage()
{
    // An empty name opens the editor in new mode with no rows, and addCondition adds row 0 on the
    // free-text page with the first operator.
    QSOFilterDetail detail{QString()};
    detail.addCondition();
    auto *fields = child<QComboBox>(&detail, QStringLiteral("fieldNameCombo0"));
    auto *stack = child<QStackedWidget>(&detail, QStringLiteral("stackedValueEdit0"));
    QCOMPARE(stack->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&detail, QStringLiteral("conditionCombo0"))->currentIndex(), 0);

    const QList<QPair<int, int>> steps = {{LM::COLUMN_QSL_SENT_VIA, 4}, {LM::COLUMN_START_TIME, 2},
                                          {LM::COLUMN_BAND, 0},         {LM::COLUMN_HAMLOGEU_QSO_UPLOAD_DATE, 1},
                                          {LM::COLUMN_MORSE_KEY_TYPE, 11}, {LM::COLUMN_DCL_QSL_RCVD, 5}};
    // Each change of field switches row 0's value stack to its class page, including from one
    // combo class to another.
    for (const auto &[column, page] : steps) {
        fields->setCurrentIndex(fields->findData(column));
        QCOMPARE(stack->currentIndex(), page);
    }
}

void TestQsoFilterDialogs::timeOnRoundTripsInUtc()
{
    const QString moment = QStringLiteral("2024-05-01T12:00:00");
    // The stored moment is UTC. Read as local time in Kolkata (UTC+5:30), 12:00 would show as
    // 17:30, so the check below would fail.
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(QStringLiteral("f"), 0, {{LM::COLUMN_START_TIME, 4, moment}})).stored);
    QSOFilterDetail detail(QStringLiteral("f"));
    auto *edit = child<QDateTimeEdit>(&detail, QStringLiteral("valueDateTimeEdit0"));
    QVERIFY(edit);

    LogLocale locale;
    // The editor's format is the log locale's short date with a four-digit year, then its long
    // time without a zone.
    const QString format = locale.formatDateShortWithYYYY() + QLatin1Char(' ') + locale.formatTimeLongWithoutTZ();
    QCOMPARE(edit->displayFormat(), format);
    QCOMPARE(edit->text(), QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC).toString(format));
    QCOMPARE(edit->dateTime().toUTC(), QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC));

    detail.save();
    // Saving writes the same UTC text back, with no shift.
    QCOMPARE(storedFilterRules(QStringLiteral("f")), QStringList{QStringLiteral("1|4|") + moment});
}

void TestQsoFilterDialogs::newMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("saved");

    // A name colliding with a stored one turns the field red and blocks the save. The check is
    // case-sensitive, so "contest" counts as new.
    QTest::newRow("stored name") << "Contest" << true << false;
    QTest::newRow("other letter case is new") << "contest" << false << true;
    QTest::newRow("new name") << "Contest 2" << false << true;
    // An empty name is neither red nor saved, gets no message box, and shows the "Must not be
    // empty" placeholder.
    QTest::newRow("empty") << "" << false << false;
}

void TestQsoFilterDialogs::newMode()
{
    QFETCH(QString, name);
    QFETCH(bool, red);
    QFETCH(bool, saved);

    // The stored filter "Contest" must come out of every row unchanged.
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(QStringLiteral("Contest"), 1, {{LM::COLUMN_BAND, 0, "20m"}})).stored);
    DialogAnswerer answerer;
    QSOFilterDetail detail{QString()};
    detail.show();
    auto *nameEdit = child<QLineEdit>(&detail, QStringLiteral("filterLineEdit"));
    QVERIFY(nameEdit->isEnabled());
    QCOMPARE(detail.windowTitle(), QStringLiteral("QSO Filter Detail"));

    QTest::keyClicks(nameEdit, name);
    // Both the active and inactive text colours are checked, so the red stays when focus leaves
    // the field.
    QCOMPARE(nameEdit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red), red);
    QCOMPARE(nameEdit->palette().color(QPalette::Inactive, QPalette::Text) == QColor(Qt::red), red);
    // The overload takes column, operator and value, and fills in the new row directly.
    detail.addCondition(LM::COLUMN_MODE, 2, QStringLiteral("FT"));

    child<QDialogButtonBox>(&detail, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    if (red) {
        QVERIFY(answerer.waitForAnswered(1));
        QCOMPARE(answerer.answered().constFirst().title, QStringLiteral("Tuvo Info"));
        QCOMPARE(answerer.answered().constFirst().text, QStringLiteral("Filter name is already exists."));
    } else {
        QTest::qWait(50);
        QVERIFY(answerer.answered().isEmpty());
    }
    // A saved dialog hides itself, and a refused one stays open.
    QCOMPARE(detail.isVisible(), !saved);
    QCOMPARE(nameEdit->placeholderText(), name.isEmpty() ? QStringLiteral("Must not be empty") : QString());
    // The stored filter of that name is untouched unless the name was new.
    QCOMPARE(storedFilterRules(QStringLiteral("Contest")), QStringList{QStringLiteral("7|0|20m")});
    // For the colliding row the name is "Contest", so its rules are still the original band rule.
    QCOMPARE(storedFilterRules(name), saved ? QStringList{QStringLiteral("8|2|FT")} : red ? QStringList{"7|0|20m"} : QStringList());
}

void TestQsoFilterDialogs::editModeReplacesTheRules()
{
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(
        QStringLiteral("f"), 1,
        {{LM::COLUMN_BAND, 0, "20m"}, {LM::COLUMN_QSL_RCVD, 1, "R"}, {LM::COLUMN_CALLSIGN, 6, "DL"}})).stored);
    QSOFilterDetail detail(QStringLiteral("f"));
    auto *nameEdit = child<QLineEdit>(&detail, QStringLiteral("filterLineEdit"));
    // In edit mode the name cannot be changed, and it is never shown red, even though it matches a
    // stored filter.
    QVERIFY(!nameEdit->isEnabled());
    QCOMPARE(nameEdit->text(), QStringLiteral("f"));
    QCOMPARE(nameEdit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red), false);
    QCOMPARE(child<QComboBox>(&detail, QStringLiteral("matchingCombo"))->currentIndex(), 1);

    // Each stored rule is a row with its field, operator and value, in the order read.
    QStringList rows;
    for (int row = 0; row < 3; ++row) {
        auto *stack = child<QStackedWidget>(&detail, QStringLiteral("stackedValueEdit%1").arg(row));
        QWidget *page = stack->currentWidget();
        // Free-text rows are read from their line edit, and coded rows by their combo's visible
        // text.
        const QString value = qobject_cast<QLineEdit *>(page) ? static_cast<QLineEdit *>(page)->text()
                                                               : static_cast<QComboBox *>(page)->currentText();
        rows << QStringLiteral("%1|%2|%3")
                    .arg(child<QComboBox>(&detail, QStringLiteral("fieldNameCombo%1").arg(row))->currentData().toInt())
                    .arg(child<QComboBox>(&detail, QStringLiteral("conditionCombo%1").arg(row))->currentIndex())
                    .arg(value);
    }
    // The QSL received row shows the text that Data::qslRcvdEnum maps "R" to, while the code
    // itself is stored.
    QCOMPARE(rows, (QStringList{"7|0|20m", "22|1|" + Data::instance()->qslRcvdEnum.value("R"), "3|6|DL"}));

    // OK replaces the stored rules with the rows on screen.
    child<QComboBox>(&detail, QStringLiteral("matchingCombo"))->setCurrentIndex(0);
    child<QComboBox>(&detail, QStringLiteral("conditionCombo2"))->setCurrentIndex(7);
    child<QLineEdit>(&detail, QStringLiteral("valueLineEdit2"))->setText(QStringLiteral("^DL[0-9]"));
    // Removing row 0 leaves the other rows under their old names, which is why "valueLineEdit2" is
    // still there.
    child<QPushButton>(&detail, QStringLiteral("removeButton0"))->click();
    child<QDialogButtonBox>(&detail, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(detail.result(), int(QDialog::Accepted));
    // The stored list holds only the two remaining rows in their order, with the new operator and
    // value on the last one.
    QCOMPARE(storedFilterRules(QStringLiteral("f")), (QStringList{"22|1|R", "3|7|^DL[0-9]"}));
    QCOMPARE(QSOFilterManager::instance()->getFilter(QStringLiteral("f")).matchingType, 0);
}

// Blank on QSL via stores NULL, and Equal NULL then selects the contacts without a value.
void TestQsoFilterDialogs::blankStoresNullAndEqualMatchesNull()
{
    // Three contacts, only DL2B without a QSL via value, so the NULL rule must select exactly one.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, qsl_sent_via) VALUES "
                                "('DL1A', '2024-01-01T00:00:00.000Z', '20m', 'CW', 'B'), "
                                "('DL2B', '2024-01-01T00:01:00.000Z', '20m', 'CW', NULL), "
                                "('DL3C', '2024-01-01T00:02:00.000Z', '20m', 'CW', 'D')")));
    QSOFilterDetail detail{QString()};
    child<QLineEdit>(&detail, QStringLiteral("filterLineEdit"))->setText(QStringLiteral("no via"));
    detail.addCondition(LM::COLUMN_QSL_SENT_VIA, 0, QStringLiteral("B"));
    auto *combo = qobject_cast<QComboBox *>(child<QStackedWidget>(&detail, QStringLiteral("stackedValueEdit0"))->currentWidget());
    QVERIFY(combo);
    QCOMPARE(combo->currentData().toString(), QStringLiteral("B"));
    // The blank entry has the code " " and sits at index 0.
    combo->setCurrentIndex(combo->findData(QStringLiteral(" ")));
    QCOMPARE(combo->currentIndex(), 0);
    detail.save();
    // The blank is stored as NULL, not as a space.
    QCOMPARE(storedFilterRules(QStringLiteral("no via")), QStringList{QStringLiteral("122|0|<null>")});

    QSqlQuery query;
    // getWhereClause turns the stored filter into SQL, so this checks that an Equal rule against
    // NULL matches SQL NULL values.
    QVERIFY(query.exec(QStringLiteral("SELECT callsign FROM contacts WHERE ")
                       + QSOFilterManager::getWhereClause(QStringLiteral("no via"), QString())));
    QStringList calls;
    while (query.next())
        calls << query.value(0).toString();
    QCOMPARE(calls, QStringList{QStringLiteral("DL2B")});
}

void TestQsoFilterDialogs::removingAMiddleRow()
{
    QSOFilterDetail detail{QString()};
    detail.show();
    child<QLineEdit>(&detail, QStringLiteral("filterLineEdit"))->setText(QStringLiteral("f"));
    auto *add = child<QPushButton>(&detail, QStringLiteral("addConditionButton"));
    // Four clicks add rows 0 to 3, one for each column below.
    for (int i = 0; i < 4; ++i)
        add->click();
    const QList<int> columns = {LM::COLUMN_BAND, LM::COLUMN_MODE, LM::COLUMN_CALLSIGN, LM::COLUMN_NAME};
    for (int row = 0; row < 4; ++row) {
        auto *fields = child<QComboBox>(&detail, QStringLiteral("fieldNameCombo%1").arg(row));
        fields->setCurrentIndex(fields->findData(columns.at(row)));
        child<QLineEdit>(&detail, QStringLiteral("valueLineEdit%1").arg(row))->setText(QString::number(row));
    }

    QPointer<QPushButton> remove = child<QPushButton>(&detail, QStringLiteral("removeButton1"));
    remove->click();
    // Off the form at once; the widgets go once the click has returned.
    auto *conditions = child<QVBoxLayout>(&detail, QStringLiteral("conditionsLayout"));
    // The removed row leaves the layout before its widgets are deleted.
    QCOMPARE(conditions->count(), 3);
    QTRY_VERIFY(remove.isNull());
    QVERIFY(!child<QComboBox>(&detail, QStringLiteral("fieldNameCombo1")));
    // Row numbers are not shifted after a removal, so the old row 2 keeps its name and is removed
    // next.
    child<QPushButton>(&detail, QStringLiteral("removeButton2"))->click();

    add->click();
    // The new row is numbered 4, after every row added so far, not after the number of rows left.
    auto *lastFields = child<QComboBox>(&detail, QStringLiteral("fieldNameCombo4"));
    QVERIFY(lastFields);
    lastFields->setCurrentIndex(lastFields->findData(int(LM::COLUMN_COMMENT)));
    QVERIFY(child<QComboBox>(&detail, QStringLiteral("fieldNameCombo0")));
    QVERIFY(child<QComboBox>(&detail, QStringLiteral("fieldNameCombo3")));
    // Rows 0, 3 and 4 remain in the layout.
    QCOMPARE(conditions->count(), 3);

    detail.save();
    // The stored rules are rows 0, 3 and 4 in form order. The new comment row has no value, so it
    // is stored as NULL.
    QCOMPARE(storedFilterRules(QStringLiteral("f")), (QStringList{"7|0|0", "10|0|3", "47|0|<null>"}));
}

// The log refuses a rule: nothing of the filter is stored, the editor stays open with the change
// and a box says why in the log's words.
void TestQsoFilterDialogs::failedStoreKeepsTheEditor()
{
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(QStringLiteral("f"), 0, {{LM::COLUMN_BAND, 0, "20m"}})).stored);
    // The trigger aborts every insert into the rule table with the message "refused".
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse_rule BEFORE INSERT ON qso_filter_rules "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    DialogAnswerer answerer;
    QSOFilterDetail detail(QStringLiteral("f"));
    detail.show();
    child<QLineEdit>(&detail, QStringLiteral("valueLineEdit0"))->setText(QStringLiteral("40m"));
    child<QDialogButtonBox>(&detail, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();

    QVERIFY(answerer.waitForAnswered(1));
    QCOMPARE(answerer.answered().constFirst().title, QStringLiteral("Tuvo Warning"));
    // The box text comes from StoreRefusal, with the filter named and the log's own message passed
    // through.
    QCOMPARE(answerer.answered().constFirst().text, StoreRefusal::dialogKeptText(QStringLiteral("the QSO filter f"),
                                                                                 QStringLiteral("refused")));
    QVERIFY(detail.isVisible());
    QCOMPARE(child<QLineEdit>(&detail, QStringLiteral("valueLineEdit0"))->text(), QStringLiteral("40m"));
    // The old rule is still stored, so the failed store changed nothing of the filter.
    QCOMPARE(storedFilterRules(QStringLiteral("f")), QStringList{QStringLiteral("7|0|20m")});
}

void TestQsoFilterDialogs::listDialog()
{
    QSOFilterManager *manager = QSOFilterManager::instance();
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        QVERIFY(manager->save(makeFilter(name, 0, {{LM::COLUMN_BAND, 0, name}})).stored);

    QSOFilterDialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QSO Filters"));
    auto *list = child<QListView>(&dialog, QStringLiteral("filtersListView"));
    // The tester watches the list's model through every step below and reports inconsistencies as
    // test failures.
    QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The names are sorted before comparing, so the tests do not depend on the order the list
    // shows.
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown << list->model()->index(row, list->modelColumn()).data().toString();
        shown.sort();
        return shown;
    };
    QCOMPARE(names(), (QStringList{"a", "b", "c"}));

    // Edit without a selection does nothing; with one it opens the editor on that filter.
    DialogAnswerer answerer;
    QString opened;
    // Each editor the list opens is answered here. An editor in edit mode keeps its name, a new
    // one is named "new one", and both are saved at once.
    answerer.setDialogHandler([&opened](QDialog *d) {
        auto *detail = qobject_cast<QSOFilterDetail *>(d);
        QVERIFY(detail);
        auto *nameEdit = detail->findChild<QLineEdit *>(QStringLiteral("filterLineEdit"));
        opened = nameEdit->text();
        if (nameEdit->isEnabled())
            nameEdit->setText(QStringLiteral("new one"));
        detail->save();
    });
    child<QPushButton>(&dialog, QStringLiteral("editFilterButton"))->click();
    // Without a selection Edit opens nothing, so the handler never ran.
    QCOMPARE(answerer.answered().size(), 0);
    const QModelIndex second = list->model()->index(1, list->modelColumn());
    const QString secondName = second.data().toString();
    list->selectionModel()->select(second, QItemSelectionModel::ClearAndSelect);
    child<QPushButton>(&dialog, QStringLiteral("editFilterButton"))->click();
    QCOMPARE(opened, secondName);

    // Add opens a new filter and the list shows it afterwards.
    child<QPushButton>(&dialog, QStringLiteral("addFilterButton"))->click();
    // The name read from the add editor is empty, because it opened in new mode.
    QCOMPARE(opened, QString());
    QCOMPARE(names(), (QStringList{"a", "b", "c", "new one"}));

    // Remove deletes the current filter at once, with its rules, and nothing is selected after.
    list->setCurrentIndex(list->model()->index(1, list->modelColumn()));
    child<QPushButton>(&dialog, QStringLiteral("removeFilterButton"))->click();
    // Remove works on the current index, not on the selection, and clears the selection
    // afterwards.
    QVERIFY(!list->selectionModel()->hasSelection());
    QStringList expected{"a", "b", "c", "new one"};
    expected.removeOne(secondName);
    QCOMPARE(names(), expected);
    // The manager's list must match what the dialog shows.
    QCOMPARE(manager->getFilterList(), expected);
    // The removed filter's rules are gone from the database too.
    QCOMPARE(storedFilterRules(secondName), QStringList());

    // Without a current index nothing goes.
    list->setCurrentIndex(QModelIndex());
    child<QPushButton>(&dialog, QStringLiteral("removeFilterButton"))->click();
    // With no current index, Remove deletes nothing.
    QCOMPARE(manager->getFilterList(), expected);
}

void TestQsoFilterDialogs::screenshots()
{
    // The four rules fill rows with a line edit, a date edit, a date-time edit and a combo, so
    // every kind of editor appears in the screenshot.
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(
        QStringLiteral("Worked on 20m"), 1,
        {{LM::COLUMN_CALLSIGN, 6, "DL"}, {LM::COLUMN_QSL_RDATE, 4, "2024-02-29"},
         {LM::COLUMN_START_TIME, 5, "2024-05-01T12:00:00"}, {LM::COLUMN_QSL_RCVD, 0, "Y"}})).stored);
    // A second filter with no rules gives the list dialog two rows to show.
    QVERIFY(QSOFilterManager::instance()->save(makeFilter(QStringLiteral("Contest"), 0, {})).stored);

    {
        Screenshot screenshot(QStringLiteral("qsofilterdetail.png"));
        QSOFilterDetail detail(QStringLiteral("Worked on 20m"));
        detail.show();
        QVERIFY(QTest::qWaitForWindowExposed(&detail));
        // The checks below run on this grabbed picture, the same one saved as the screenshot.
        const QImage image = detail.grab().toImage();
        QVERIFY(screenshot.save(image));
        QVERIFY(detail.width() >= 648);
        for (const char *name : {"filterLineEdit", "matchingCombo", "addConditionButton", "fieldNameCombo0",
                                    "valueLineEdit0", "valueDateEdit1", "valueDateTimeEdit2", "removeButton3"}) {
            auto *widget = child<QWidget>(&detail, name);
            QVERIFY2(widget && widget->isVisible(), qPrintable(name));
            // Each named widget must be visible and show more than a flat background in the saved
            // picture.
            QVERIFY2(drawn(image, &detail, widget), qPrintable(name));
        }
        // Row 3 holds the QSL received rule, so its value page is a combo.
        auto *combo = qobject_cast<QComboBox *>(child<QStackedWidget>(&detail, "stackedValueEdit3")->currentWidget());
        QVERIFY(combo && combo->isVisible() && drawn(image, &detail, combo));
        // The rows stand one below the other.
        for (int row = 1; row < 4; ++row) {
            QVERIFY(child<QWidget>(&detail, QStringLiteral("fieldNameCombo%1").arg(row))->y()
                    > child<QWidget>(&detail, QStringLiteral("fieldNameCombo%1").arg(row - 1))->y());
        }
    }
    {
        Screenshot screenshot(QStringLiteral("qsofilterdialog.png"));
        QSOFilterDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        QVERIFY(screenshot.save(image));
        for (const char *name : {"filtersListView", "addFilterButton", "editFilterButton", "removeFilterButton"}) {
            auto *widget = child<QWidget>(&dialog, name);
            QVERIFY2(widget && widget->isVisible() && drawn(image, &dialog, widget), qPrintable(name));
        }
        auto *list = child<QListView>(&dialog, QStringLiteral("filtersListView"));
        // Both stored filters are listed, and the second row has a valid visual rect.
        QCOMPARE(list->model()->rowCount(), 2);
        QVERIFY(list->visualRect(list->model()->index(1, list->modelColumn())).isValid());
    }
}

QTEST_MAIN(TestQsoFilterDialogs)
#include "tst_qsofilterdialogs.moc"
