// The searchable chooser over a real SqlListModel on a migrated database, offscreen: literal
// filtering, choosing by click and keys, the text and data selectors, the red border off the
// placeholder row, refreshing, and long lists that arrive in portions.

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTest>

#include "common/testdatabase.h"
#include "core/sqllistmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/smartsearchbox.h"

namespace {

using ModelTest::exec;

// Row 0 of every SqlListModel built here: the tests expect the list to show it above the query's
// rows, and any text that matches no row falls back to it.
const QString placeholder = QStringLiteral("All Countries");
// Name first and id second: the tests read the name with currentData(1) and the id with
// currentData(2), so Algeria gives 400. Ordering by name fixes the row numbers the tests expect,
// with Germany at 3 once the placeholder is counted.
const QString countriesQuery = QStringLiteral("SELECT name, id FROM test_countries ORDER BY name");
// Source rows under the placeholder, in query order.
const QStringList countries{"Algeria",          "Bonaire (Neth.)", "Germany", "Indonesia", "Niger",
                            "St. Kitts & Nevis", "Trinidad & Tobago", "U.S.A."};
// Compared as an exact string against the button's style sheet, so a change in spacing here is
// enough to fail every highlight check.
const QString highlightStyle = QStringLiteral("QPushButton { border: 2px solid red;   border-radius: 4px;   padding: 2px;}");

// The parts of a box, found as style sheets and tests find them.
struct Parts
{
    // The first push button found among the box's direct children; null if there is none, which
    // valid() reports.
    QPushButton *button;
    QDialog *popup;
    QLineEdit *search;
    QListView *list;

    // An empty name matches any object name. Limiting the button search to direct children stops a
    // push button deeper in the tree from being taken for it, while the popup, search field and
    // list are found at any depth by name.
    explicit Parts(SmartSearchBox &box)
        : button(box.findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        , popup(box.findChild<QDialog *>(QStringLiteral("SearchPopup")))
        , search(box.findChild<QLineEdit *>(QStringLiteral("SearchBox")))
        , list(box.findChild<QListView *>(QStringLiteral("SearchListView")))
    {
    }

    // Every later check dereferences these pointers, so a test checks this first.
    bool valid() const { return button && popup && search && list; }

    // The texts the list shows now, top to bottom.
    QStringList shown() const
    {
        // Reads the model the view holds, so a filtered popup gives only the matching rows, and
        // modelColumn() makes a box showing column 1 report that column.
        QStringList rows;
        const QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, list->modelColumn()).data().toString();
        return rows;
    }

    // An invalid current index gives an invalid variant and so an empty string, which equals
    // shown.value(0) when the filter leaves no rows.
    QString currentInList() const { return list->currentIndex().data().toString(); }
};

// Pixels of a pure-looking red in an image.
int redPixels(const QImage &image)
{
    // Counts pixels with red above 200 and green and blue below 60. Antialiased edges and the
    // style's own colours fall outside these limits, so a box with no red border counts 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

// One database for the whole run; a fresh model and box for each test.
class TestSmartSearchBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void partsAndPlaceholder();
    void filterIsLiteral_data();
    void filterIsLiteral();
    void returnChoosesFirstMatch();
    void clickChooses();
    void returnWithoutMatchesChoosesNothing();
    void escapeClosesAndClearsTheSearch();
    void setCurrentText_data();
    void setCurrentText();
    void setCurrentTextSignalsOnlyOnChange();
    void setCurrentData_data();
    void setCurrentData();
    void highlightOnlyOffRowZero();
    void keysInSearchField_data();
    void keysInSearchField();
    void keysInList();
    void withoutModel();
    void currentIndexFollowsTheFilter();
    void refreshModel_data();
    void refreshModel();
    void buttonWidthFollowsRowZero();
    void ampersandShowsOnTheButton();
    void longListIsSearchedToTheEnd();
    void otherModelsAndColumns();

private:
    void openPopup();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<SqlListModel> m_model;
    std::unique_ptr<SmartSearchBox> m_box;
};

// Tables are created once. test_calls gets rows 1 to 900 from the recursive WITH, and no test
// function resets it.
void TestSmartSearchBox::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(exec(QStringLiteral("CREATE TABLE test_countries (id INTEGER PRIMARY KEY, name TEXT)")));
    QVERIFY(exec(QStringLiteral("CREATE TABLE test_calls (n INTEGER)")));
    QVERIFY(exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 900) "
                                "INSERT INTO test_calls SELECT n FROM c")));
}

void TestSmartSearchBox::cleanupTestCase()
{
    // Destroyed after the last test, once no model or box is left.
    m_db.reset();
}

// Refills the countries each time because the refresh cases insert, rename and delete rows. The
// ids are not in name order, so an id can never be taken for a row number.
void TestSmartSearchBox::init()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM test_countries")));
    QVERIFY(exec(QStringLiteral("INSERT INTO test_countries (id, name) VALUES "
                                "(400, 'Algeria'), (520, 'Bonaire (Neth.)'), (230, 'Germany'), (327, 'Indonesia'), "
                                "(187, 'Niger'), (249, 'St. Kitts & Nevis'), (90, 'Trinidad & Tobago'), "
                                "(291, 'U.S.A.')")));
    // The box keeps a raw pointer to this model, so the model has to outlive it.
    m_model = std::make_unique<SqlListModel>(countriesQuery, placeholder);
    m_box = std::make_unique<SmartSearchBox>();
    m_box->setModel(m_model.get());
    m_box->resize(200, 30);
    m_box->show();
    // Key clicks and the focus checks in openPopup need an active window, not just an exposed one.
    QApplication::setActiveWindow(m_box.get());
    QVERIFY(QTest::qWaitForWindowActive(m_box.get()));
}

// The box goes first so it never points at a model that has already been destroyed.
void TestSmartSearchBox::cleanup()
{
    m_box.reset();
    m_model.reset();
}

// Opens the popup the way the operator does, by clicking the button, and checks that typing goes
// straight into the search field.
void TestSmartSearchBox::openPopup()
{
    Parts parts(*m_box);
    QTest::mouseClick(parts.button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(parts.popup));
    QVERIFY(parts.search->hasFocus());
}

// Checks the defaults: an empty button, an empty current text and index 0 until something is
// chosen.
void TestSmartSearchBox::partsAndPlaceholder()
{
    Parts parts(*m_box);
    QVERIFY(parts.valid());
    QCOMPARE(parts.search->placeholderText(), QStringLiteral("Search"));
    QVERIFY(parts.search->isClearButtonEnabled());
    QVERIFY(!parts.popup->isVisible());
    QCOMPARE(m_box->focusProxy(), parts.button);
    // Nothing chosen until the owner chooses.
    QCOMPARE(parts.button->text(), QString());
    QCOMPARE(m_box->currentText(), QString());
    QCOMPARE(m_box->currentIndex(), 0);

    openPopup();
    // Right under the box's left edge, wherever the platform puts a popup moved there.
    QWidget probe(nullptr, Qt::Popup);
    probe.move(m_box->mapToGlobal(QPoint(0, m_box->height())));
    probe.show();
    QCOMPARE(parts.popup->pos(), probe.pos());
    probe.hide();
    // Unfiltered, the list is the placeholder followed by the countries in query order.
    QCOMPARE(parts.shown(), QStringList{placeholder} + countries);
    QVERIFY(parts.list->minimumWidth() > 40);
}

// The filter matches a case-insensitive substring, and pattern characters stand for themselves. If
// "s.a" were a pattern, the dot would match any character, so "sia" in Indonesia would match too;
// taken literally, only U.S.A. contains it. The placeholder is filtered like any other row, as
// "all c" shows.
void TestSmartSearchBox::filterIsLiteral_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("ger") << "ger" << QStringList{"Algeria", "Germany", "Niger"};
    QTest::newRow("GER, ignoring case") << "GER" << QStringList{"Algeria", "Germany", "Niger"};
    QTest::newRow("a dot is a dot") << "." << QStringList{"Bonaire (Neth.)", "St. Kitts & Nevis", "U.S.A."};
    QTest::newRow("s.a is not a pattern") << "s.a" << QStringList{"U.S.A."};
    QTest::newRow("parenthesis") << "(n" << QStringList{"Bonaire (Neth.)"};
    QTest::newRow("open bracket") << "[" << QStringList{};
    QTest::newRow("star") << "*" << QStringList{};
    QTest::newRow("backslash") << "\\" << QStringList{};
    QTest::newRow("ampersand") << "&" << QStringList{"St. Kitts & Nevis", "Trinidad & Tobago"};
    QTest::newRow("caret and dollar") << "^A$" << QStringList{};
    QTest::newRow("placeholder itself") << "all c" << QStringList{placeholder};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

// The first match becomes the current and selected row. With no matches there is no selection, and
// currentInList gives the empty string that shown.value(0) returns.
void TestSmartSearchBox::filterIsLiteral()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);

    Parts parts(*m_box);
    openPopup();
    QTest::keyClicks(parts.search, typed);
    QCOMPARE(parts.shown(), shown);
    // The first match is the one Return would choose.
    QCOMPARE(parts.currentInList(), shown.value(0));
    QCOMPARE(parts.list->selectionModel()->hasSelection(), !shown.isEmpty());
}

// The spy is made after choosing the placeholder, so it counts only the change that Return makes.
void TestSmartSearchBox::returnChoosesFirstMatch()
{
    Parts parts(*m_box);
    m_box->setCurrentText(placeholder);
    QSignalSpy changed(m_box.get(), &SmartSearchBox::currentTextChanged);

    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("ger"));
    QTest::keyClick(parts.search, Qt::Key_Return);

    // "ger" leaves Algeria, Germany and Niger, and Return takes the first of them.
    QCOMPARE(m_box->currentText(), QStringLiteral("Algeria"));
    QCOMPARE(parts.button->text(), QStringLiteral("Algeria"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Algeria"));
    QVERIFY(!parts.popup->isVisible());
    QVERIFY(parts.search->text().isEmpty());
    // The filter is gone: the index is the source row again.
    QCOMPARE(m_box->currentIndex(), 1);
    QCOMPARE(m_box->currentData(2).toInt(), 400);
    QCOMPARE(parts.shown().size(), countries.size() + 1);
}

// The click lands at the centre of the row's visual rectangle in the filtered list. The index then
// expected is the row among the countries plus one for the placeholder: Trinidad & Tobago, sixth
// from zero, gives 7.
void TestSmartSearchBox::clickChooses()
{
    Parts parts(*m_box);
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("t"));
    const int row = parts.shown().indexOf(QStringLiteral("Trinidad & Tobago"));
    QVERIFY(row >= 0);
    const QModelIndex index = parts.list->model()->index(row, 0);
    QTest::mouseClick(parts.list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      parts.list->visualRect(index).center());

    QCOMPARE(m_box->currentText(), QStringLiteral("Trinidad & Tobago"));
    QVERIFY(!parts.popup->isVisible());
    QCOMPARE(m_box->currentIndex(), countries.indexOf(QStringLiteral("Trinidad & Tobago")) + 1);
}

// With no rows shown, Return, Down and Enter all leave everything as it was: the popup stays open,
// focus and typed text stay in the search field, and no signal is sent.
void TestSmartSearchBox::returnWithoutMatchesChoosesNothing()
{
    Parts parts(*m_box);
    m_box->setCurrentText(QStringLiteral("Germany"));
    QSignalSpy changed(m_box.get(), &SmartSearchBox::currentTextChanged);

    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("xyz"));
    QTest::keyClick(parts.search, Qt::Key_Return);
    QTest::keyClick(parts.search, Qt::Key_Down);
    QTest::keyClick(parts.search, Qt::Key_Enter);

    QVERIFY(parts.popup->isVisible());
    QVERIFY(parts.search->hasFocus());
    QCOMPARE(parts.search->text(), QStringLiteral("xyz"));
    QCOMPARE(m_box->currentText(), QStringLiteral("Germany"));
    QCOMPARE(changed.count(), 0);
}

// Escape closes the popup and empties the search, but the choice stands.
void TestSmartSearchBox::escapeClosesAndClearsTheSearch()
{
    Parts parts(*m_box);
    m_box->setCurrentText(QStringLiteral("Niger"));
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("ger"));
    QTest::keyClick(parts.search, Qt::Key_Escape);

    QVERIFY(!parts.popup->isVisible());
    QVERIFY(parts.search->text().isEmpty());
    QCOMPARE(m_box->currentText(), QStringLiteral("Niger"));
    // The cleared filter marks the chosen item again for the next opening.
    QCOMPARE(parts.shown().size(), countries.size() + 1);
    QCOMPARE(parts.currentInList(), QStringLiteral("Niger"));
    openPopup();
    QCOMPARE(parts.currentInList(), QStringLiteral("Niger"));
}

// Only the whole text, in any case, chooses a row; anything else falls back to row 0. The index
// counts the placeholder, so U.S.A., the eighth country, is row 8.
void TestSmartSearchBox::setCurrentText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("index");

    QTest::newRow("exact") << "Germany" << "Germany" << 3;
    QTest::newRow("other case") << "gERMANY" << "Germany" << 3;
    QTest::newRow("the placeholder") << "all countries" << placeholder << 0;
    QTest::newRow("unknown") << "Atlantis" << placeholder << 0;
    QTest::newRow("a part is not enough") << "Germ" << placeholder << 0;
    QTest::newRow("empty") << "" << placeholder << 0;
    QTest::newRow("last row") << "u.s.a." << "U.S.A." << 8;
}

void TestSmartSearchBox::setCurrentText()
{
    QFETCH(QString, text);
    QFETCH(QString, chosen);
    QFETCH(int, index);

    m_box->setCurrentText(text);
    QCOMPARE(m_box->currentText(), chosen);
    QCOMPARE(m_box->currentIndex(), index);
    // The button doubles each '&' so it shows as a character and not as a mnemonic.
    QCOMPARE(Parts(*m_box).button->text(), QString(chosen).replace('&', "&&"));
}

// The signal follows the chosen text, not the requested one. Atlantis replaces an empty button
// with the placeholder, so it signals once. Lemuria gives the placeholder again, so it does not
// signal. GERMANY then germany both give Germany, which adds one signal.
void TestSmartSearchBox::setCurrentTextSignalsOnlyOnChange()
{
    QSignalSpy changed(m_box.get(), &SmartSearchBox::currentTextChanged);

    m_box->setCurrentText(QStringLiteral("Atlantis"));   // the button was empty
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), placeholder);
    m_box->setCurrentText(QStringLiteral("Lemuria"));    // row 0 again
    QCOMPARE(changed.count(), 1);
    m_box->setCurrentText(QStringLiteral("GERMANY"));
    m_box->setCurrentText(QStringLiteral("germany"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("Germany"));
}

// n picks what the value is compared with: 2 is the id column, where 230 and "90" both match; 1 is
// the name column, matched case by case; 0 is the query row, where 0 is Algeria and -1 is the
// placeholder.
void TestSmartSearchBox::setCurrentData_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("id as number") << QVariant(230) << 2 << "Germany";
    QTest::newRow("id as text") << QVariant(QStringLiteral("90")) << 2 << "Trinidad & Tobago";
    QTest::newRow("unknown id") << QVariant(1) << 2 << placeholder;
    QTest::newRow("name column") << QVariant(QStringLiteral("Niger")) << 1 << "Niger";
    QTest::newRow("name column is exact") << QVariant(QStringLiteral("niger")) << 1 << placeholder;
    QTest::newRow("query row") << QVariant(0) << 0 << "Algeria";
    QTest::newRow("placeholder query row") << QVariant(-1) << 0 << placeholder;
}

// U.S.A. is chosen first, so a value that matches nothing visibly falls back to the placeholder
// instead of leaving the earlier choice in place.
void TestSmartSearchBox::setCurrentData()
{
    QFETCH(QVariant, value);
    QFETCH(int, n);
    QFETCH(QString, chosen);

    m_box->setCurrentText(QStringLiteral("U.S.A."));
    m_box->setCurrentData(value, n);
    QCOMPARE(m_box->currentText(), chosen);
    // The placeholder row has no query data, so its name column reads as empty.
    QCOMPARE(m_box->currentData(1).toString(), chosen == placeholder ? QString() : chosen);
}

// With the highlight off no style sheet is set. Switching it on restyles nothing until the next
// choice, even when that choice repeats the same text. The red count above twice the width shows
// the border is actually drawn.
void TestSmartSearchBox::highlightOnlyOffRowZero()
{
    Parts parts(*m_box);
    m_box->setCurrentText(placeholder);
    const int redWhenDefault = redPixels(parts.button->grab().toImage());
    QCOMPARE(redWhenDefault, 0);

    // Off: no border anywhere.
    m_box->setCurrentText(QStringLiteral("Germany"));
    QCOMPARE(parts.button->styleSheet(), QString());

    m_box->setHighlightNonDefault(true);
    // Takes effect at the next choice, also when the text does not change.
    QCOMPARE(parts.button->styleSheet(), QString());
    m_box->setCurrentText(QStringLiteral("Germany"));
    QCOMPARE(parts.button->styleSheet(), highlightStyle);
    QVERIFY(redPixels(parts.button->grab().toImage()) > 2 * parts.button->width());

    // Atlantis also falls to row 0, so it clears the border just as choosing the placeholder does.
    const QStringList order{placeholder, "Algeria", placeholder, "U.S.A.", "Atlantis"};
    for (const QString &text : order) {
        m_box->setCurrentText(text);
        const bool rowZero = m_box->currentIndex() == 0;
        QCOMPARE(parts.button->styleSheet(), rowZero ? QString() : highlightStyle);
        QCOMPARE(redPixels(parts.button->grab().toImage()) > 0, !rowZero);
    }

    // Chosen in the popup.
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("niger"));
    QTest::keyClick(parts.search, Qt::Key_Return);
    QCOMPARE(parts.button->styleSheet(), highlightStyle);
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("all"));
    QTest::keyClick(parts.search, Qt::Key_Return);
    QCOMPARE(m_box->currentIndex(), 0);
    QCOMPARE(parts.button->styleSheet(), QString());
}

// Keys are stored as ints and cast back to Qt::Key when sent. Down or Up in the search field moves
// focus into the list and steps from the current row, stopping at the ends. With nothing chosen,
// Down lands on row 0 and Up on the last row.
void TestSmartSearchBox::keysInSearchField_data()
{
    QTest::addColumn<QString>("chosen");   // empty: nothing chosen before
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("current");

    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("nothing chosen, Down") << "" << "" << QList<int>{down} << placeholder;
    QTest::newRow("nothing chosen, Up") << "" << "" << QList<int>{up} << "U.S.A.";
    QTest::newRow("chosen, Down") << "Germany" << "" << QList<int>{down} << "Indonesia";
    QTest::newRow("chosen, Up") << "Germany" << "" << QList<int>{up} << "Bonaire (Neth.)";
    QTest::newRow("last row, Down stays") << "U.S.A." << "" << QList<int>{down} << "U.S.A.";
    QTest::newRow("row 0, Up stays") << placeholder << "" << QList<int>{up} << placeholder;
    QTest::newRow("filtered, Down") << "" << "ger" << QList<int>{down} << "Germany";
    QTest::newRow("filtered, Up") << "" << "ger" << QList<int>{up} << "Algeria";
    QTest::newRow("filtered, one row") << "" << "s.a" << QList<int>{down} << "U.S.A.";
}

// The search text is left as typed; Return in the list chooses the current row and closes the
// popup.
void TestSmartSearchBox::keysInSearchField()
{
    QFETCH(QString, chosen);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, current);

    Parts parts(*m_box);
    if (!chosen.isEmpty())
        m_box->setCurrentText(chosen);
    openPopup();
    QTest::keyClicks(parts.search, typed);
    for (int key : keys)
        QTest::keyClick(parts.search, Qt::Key(key));

    QVERIFY(parts.list->hasFocus());
    QCOMPARE(parts.currentInList(), current);
    QCOMPARE(parts.search->text(), typed);

    QTest::keyClick(parts.list, Qt::Key_Return);
    QCOMPARE(m_box->currentText(), current);
    QVERIFY(!parts.popup->isVisible());
}

// Up from row 0 of the list gives focus back to the search field and leaves the current row where
// it was.
void TestSmartSearchBox::keysInList()
{
    Parts parts(*m_box);
    m_box->setCurrentText(QStringLiteral("Algeria"));
    openPopup();

    // Up from Algeria reaches row 0; the next Up goes back to the search field.
    QTest::keyClick(parts.search, Qt::Key_Up);
    QVERIFY(parts.list->hasFocus());
    QCOMPARE(parts.currentInList(), placeholder);
    QTest::keyClick(parts.list, Qt::Key_Up);
    QVERIFY(parts.search->hasFocus());
    QCOMPARE(parts.currentInList(), placeholder);

    // Arrows move inside the list; typing goes on with the search.
    QTest::keyClick(parts.search, Qt::Key_Down);
    QTest::keyClick(parts.list, Qt::Key_Down);
    QTest::keyClick(parts.list, Qt::Key_Down);
    QVERIFY(parts.list->hasFocus());
    QCOMPARE(parts.currentInList(), QStringLiteral("Germany"));
    // Typing in the list goes on in the search field. "ni" leaves Niger and Trinidad & Tobago, and
    // the first of them becomes current.
    QTest::keyClicks(parts.list, QStringLiteral("ni"));
    QVERIFY(parts.search->hasFocus());
    QCOMPARE(parts.search->text(), QStringLiteral("ni"));
    QCOMPARE(parts.shown(), (QStringList{"Niger", "Trinidad & Tobago"}));
    QCOMPARE(parts.currentInList(), QStringLiteral("Niger"));
    QTest::keyClick(parts.search, Qt::Key_Down);
    QCOMPARE(parts.currentInList(), QStringLiteral("Trinidad & Tobago"));
    QTest::keyClick(parts.list, Qt::Key_Up);
    QVERIFY(parts.list->hasFocus());
    QCOMPARE(parts.currentInList(), QStringLiteral("Niger"));
    QTest::keyClick(parts.list, Qt::Key_Enter);
    QCOMPARE(m_box->currentText(), QStringLiteral("Niger"));
    QVERIFY(!parts.popup->isVisible());
}

// Without a model, every setter and refreshModel is a no-op and sends no signal. The popup still
// opens, and Down and Return leave it open because there is nothing to choose.
void TestSmartSearchBox::withoutModel()
{
    SmartSearchBox box;
    QSignalSpy changed(&box, &SmartSearchBox::currentTextChanged);
    box.setCurrentText(QStringLiteral("Germany"));
    box.setCurrentData(230, 2);
    box.refreshModel();
    QCOMPARE(box.currentText(), QString());
    QCOMPARE(box.currentIndex(), 0);
    QVERIFY(!box.currentData(1).isValid());
    QCOMPARE(changed.count(), 0);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Parts parts(box);
    QTest::mouseClick(parts.button, Qt::LeftButton);
    QVERIFY(parts.popup->isVisible());
    QTest::keyClick(parts.search, Qt::Key_Down);
    QTest::keyClick(parts.search, Qt::Key_Return);
    QVERIFY(parts.popup->isVisible());
}

// While a filter is active, currentIndex is the row in the filtered list. Niger is 5 unfiltered
// and 2 under "ger". It is 0 once "tob" hides Niger. Escape restores 5.
void TestSmartSearchBox::currentIndexFollowsTheFilter()
{
    Parts parts(*m_box);
    m_box->setCurrentText(QStringLiteral("Niger"));
    QCOMPARE(m_box->currentIndex(), 5);
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("ger"));
    QCOMPARE(m_box->currentIndex(), 2);   // Algeria, Germany, Niger
    QTest::keyClick(parts.search, Qt::Key_Backspace);
    QTest::keyClick(parts.search, Qt::Key_Backspace);
    QTest::keyClick(parts.search, Qt::Key_Backspace);
    QTest::keyClicks(parts.search, QStringLiteral("tob"));
    QCOMPARE(m_box->currentIndex(), 0);   // filtered out
    QTest::keyClick(parts.search, Qt::Key_Escape);
    QCOMPARE(m_box->currentIndex(), 5);
}

// Austria sorts before Germany, so Germany moves from row 3 to row 4 with no signal. A renamed or
// deleted row drops back to the placeholder and signals once. Deleting every row while the
// placeholder is chosen changes nothing.
void TestSmartSearchBox::refreshModel_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("signalCount");

    QTest::newRow("text kept, row moved") << "Germany" << "INSERT INTO test_countries (id, name) VALUES (1, 'Austria')"
                                          << "Germany" << 4 << 0;
    QTest::newRow("text kept, nothing changed") << "Niger" << "" << "Niger" << 5 << 0;
    QTest::newRow("text gone") << "Germany" << "UPDATE test_countries SET name = 'Fed. Rep. of Germany' WHERE id = 230"
                               << placeholder << 0 << 1;
    QTest::newRow("row deleted") << "U.S.A." << "DELETE FROM test_countries WHERE id = 291" << placeholder << 0 << 1;
    QTest::newRow("placeholder chosen") << placeholder << "DELETE FROM test_countries" << placeholder << 0 << 0;
}

void TestSmartSearchBox::refreshModel()
{
    QFETCH(QString, chosen);
    QFETCH(QString, change);
    QFETCH(QString, after);
    QFETCH(int, index);
    QFETCH(int, signalCount);

    // The highlight is on, so the empty-style check also proves that refreshModel restyles the
    // button for the row it ends on.
    m_box->setHighlightNonDefault(true);
    m_box->setCurrentText(chosen);
    QSignalSpy changed(m_box.get(), &SmartSearchBox::currentTextChanged);
    if (!change.isEmpty())
        QVERIFY(exec(change));

    m_box->refreshModel();
    QCOMPARE(m_box->currentText(), after);
    QCOMPARE(m_box->currentIndex(), index);
    QCOMPARE(changed.count(), signalCount);
    QCOMPARE(Parts(*m_box).button->styleSheet().isEmpty(), index == 0);
}

// The button is capped at the advance of row 0's text plus 35.
void TestSmartSearchBox::buttonWidthFollowsRowZero()
{
    Parts parts(*m_box);
    m_box->setCurrentText(QStringLiteral("Trinidad & Tobago"));
    QCOMPARE(parts.button->maximumWidth(), m_box->fontMetrics().horizontalAdvance(placeholder) + 35);

    // A list without a placeholder: its first row decides.
    SqlListModel plain(countriesQuery, QString());
    m_box->setModel(&plain);
    m_box->setCurrentText(QStringLiteral("Germany"));
    QCOMPARE(parts.button->maximumWidth(), m_box->fontMetrics().horizontalAdvance(QStringLiteral("Algeria")) + 35);

    // A blank placeholder has no width: the button is not capped at a space.
    SqlListModel blank(countriesQuery, QStringLiteral(" "));
    // Declared after the blank model, so it is destroyed first and never points at a destroyed
    // model.
    SmartSearchBox box;
    box.setModel(&blank);
    box.adjustButtonWidth();
    box.setCurrentText(QStringLiteral("Trinidad & Tobago"));
    QCOMPARE(Parts(box).button->maximumWidth(), QWIDGETSIZE_MAX);
    // Puts the shared model back before the local models go out of scope at the end of the
    // function.
    m_box->setModel(m_model.get());
}

// The signal and currentText carry the real text, and only the button's label doubles the
// ampersand. A change of case alone is not a change, so there is no second signal.
void TestSmartSearchBox::ampersandShowsOnTheButton()
{
    Parts parts(*m_box);
    QSignalSpy changed(m_box.get(), &SmartSearchBox::currentTextChanged);
    m_box->setCurrentText(QStringLiteral("St. Kitts & Nevis"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("St. Kitts & Nevis"));
    QCOMPARE(m_box->currentText(), QStringLiteral("St. Kitts & Nevis"));
    // Shown with its ampersand, not as a mnemonic.
    QCOMPARE(parts.button->text(), QStringLiteral("St. Kitts && Nevis"));
    QVERIFY(parts.button->shortcut().isEmpty());
    m_box->setCurrentText(QStringLiteral("st. kitts & nevis"));
    QCOMPARE(changed.count(), 1);
}

void TestSmartSearchBox::longListIsSearchedToTheEnd()
{
    // 900 rows below "Any", so CALL900 sits at row 900, reached only if the whole list is
    // searched.
    SqlListModel calls(QStringLiteral("SELECT 'CALL' || n, n FROM test_calls ORDER BY n"), QStringLiteral("Any"));
    m_box->setModel(&calls);
    m_box->setCurrentText(QStringLiteral("call900"));
    QCOMPARE(m_box->currentText(), QStringLiteral("CALL900"));
    QCOMPARE(m_box->currentIndex(), 900);

    Parts parts(*m_box);
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("CALL89"));
    // CALL89 plus CALL890 to CALL899 makes 11 rows.
    QCOMPARE(parts.shown().size(), 11);   // CALL89, CALL890 .. CALL899
    QTest::keyClick(parts.search, Qt::Key_Down);
    QTest::keyClick(parts.list, Qt::Key_End);
    QTest::keyClick(parts.list, Qt::Key_Return);
    QCOMPARE(m_box->currentText(), QStringLiteral("CALL899"));

    // After refreshModel the new row can be chosen by its id. The row is deleted again because
    // test_calls is filled only once, and the shared model is restored before the local one is
    // destroyed.
    QVERIFY(exec(QStringLiteral("INSERT INTO test_calls VALUES (901)")));
    m_box->refreshModel();
    m_box->setCurrentData(901, 2);
    QCOMPARE(m_box->currentText(), QStringLiteral("CALL901"));
    QVERIFY(exec(QStringLiteral("DELETE FROM test_calls WHERE n = 901")));
    m_box->setModel(m_model.get());
}

// A QStringListModel is chosen from and searched like a query model. setStringList resets the
// model and drops the choice, and refreshModel does not choose anything again.
void TestSmartSearchBox::otherModelsAndColumns()
{
    // A plain list model: chosen and searched, but refreshModel leaves it alone.
    QStringListModel modes(QStringList{"", "CW", "SSB", "FT8"});
    m_box->setModel(&modes);
    m_box->setCurrentText(QStringLiteral("cw"));
    QCOMPARE(m_box->currentText(), QStringLiteral("CW"));
    modes.setStringList({"", "RTTY"});
    m_box->refreshModel();
    QCOMPARE(m_box->currentText(), QString());   // the reset dropped the choice; nothing re-chose

    // The second column of a query is shown, searched and compared.
    SqlListModel byId(QStringLiteral("SELECT name, CAST(id AS TEXT) FROM test_countries ORDER BY id"), QStringLiteral("-"));
    m_box->setModel(&byId);
    m_box->setModelColumn(1);
    m_box->setCurrentText(QStringLiteral("230"));
    QCOMPARE(m_box->currentText(), QStringLiteral("230"));
    QCOMPARE(m_box->currentData(1).toString(), QStringLiteral("Germany"));
    Parts parts(*m_box);
    openPopup();
    QTest::keyClicks(parts.search, QStringLiteral("9"));
    QCOMPARE(parts.shown(), (QStringList{"90", "249", "291"}));
    // Column 0 and the shared model are put back before the local models are destroyed.
    m_box->setModelColumn(0);
    m_box->setModel(m_model.get());
}

QTEST_MAIN(TestSmartSearchBox)
#include "tst_smartsearchbox.moc"
