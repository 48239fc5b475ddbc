// The mode and submode cell editors in a table view over the logbook model on a migrated
// database: what they offer, what they store, and which keys commit.

#include <memory>

#include <QAbstractItemView>
#include <QComboBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "common/testdatabase.h"
#include "models/modeltesthelpers.h"
#include "models/logbookmodel.h"
#include "ui/component/modesubmodedelegate.h"
#include "ui/component/modesubmodeeditor.h"
#include "ui/component/submodedelegate.h"

namespace {

using LM = LogbookModel;

using ModelTest::exec;

// Stored mode and submode of a contact, NULL shown as "NULL".
QString storedPair(int id)
{
    // Yields "missing" when the id has no row or the query fails, so every outcome compares as
    // text.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT mode, submode FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    // A NULL column reads as "NULL", unlike an empty string, which lets the tests tell a stored
    // NULL submode from an empty one.
    const auto text = [&query](int column) {
        return query.value(column).isNull() ? QStringLiteral("NULL") : query.value(column).toString();
    };
    return text(0) + u'/' + text(1);
}

// Same as the helper in the controller test, but takes the editor's box pointer.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Exact, case-sensitive matching. An unmatched text, or an empty text on a box with no blank item,
// gives -1 and clears the selection.
void choose(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// Each test gets four fresh contacts, and a new model and view with the delegates installed as the
// logbook panel installs them.
class TestModeSubmodeDelegate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void modeSubmodeEditorOpensWithThePair();
    void modeSubmodeCommit_data();
    void modeSubmodeCommit();
    void returnInOpenListPicksTheItem();
    void otherKeysAreNotIntercepted_data();
    void otherKeysAreNotIntercepted();
    void submodeEditor_data();
    void submodeEditor();
    void editorsOfferDisabledModes();

private:
    // Opens the editor of a contact's cell and returns it (null when none opened).
    ModeSubmodeEditor *openEditor(int id, int column);
    // Scans every row comparing the id column. It returns -1 when the id is absent, which makes
    // the model index invalid.
    int rowOf(int id) const;

    // The view is declared after the model, and cleanup also resets it first, so the view never
    // outlives the model it shows.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogbookModel> m_model;
    std::unique_ptr<QTableView> m_view;
};

void TestModeSubmodeDelegate::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestModeSubmodeDelegate::cleanupTestCase()
{
    m_db.reset();
}

// Contact 2 has a NULL submode and contact 4 uses DYNAMIC, which the rows below treat as a
// disabled mode.
void TestModeSubmodeDelegate::init()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, start_time, callsign, band, mode, submode) VALUES "
        "(1, '2024-01-01T10:00:00.000Z', 'DL1AA', '20m', 'SSB', 'USB'),"
        "(2, '2024-01-02T10:00:00.000Z', 'OK1BB', '40m', 'CW', NULL),"
        "(3, '2024-01-03T10:00:00.000Z', 'G3CC', '20m', 'MFSK', 'FT4'),"
        "(4, '2024-01-04T10:00:00.000Z', 'F4DD', '20m', 'DYNAMIC', 'VARA HF')")));

    m_model = std::make_unique<LogbookModel>(nullptr, QSqlDatabase::database());
    // The model must load the four rows before row lookups or edits can work.
    QVERIFY(m_model->select());
    m_view = std::make_unique<QTableView>();
    m_view->setModel(m_model.get());
    // As the logbook panel installs them.
    m_view->setItemDelegateForColumn(LM::COLUMN_SUBMODE, new SubmodeDelegate(m_view.get()));
    m_view->setItemDelegateForColumn(LM::COLUMN_MODE_SUBMODE, new ModeSubmodeDelegate(m_view.get()));
    m_view->resize(900, 300);
    m_view->show();
    // Editing needs an exposed view, otherwise edit() may open no editor.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestModeSubmodeDelegate::cleanup()
{
    m_view.reset();
    m_model.reset();
}

int TestModeSubmodeDelegate::rowOf(int id) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->index(row, LM::COLUMN_ID).data().toInt() == id)
            return row;
    }
    return -1;
}

ModeSubmodeEditor *TestModeSubmodeDelegate::openEditor(int id, int column)
{
    // Scrolled to and made current before edit(), so the editor opens on a visible, current cell.
    const QModelIndex index = m_model->index(rowOf(id), column);
    m_view->scrollTo(index);
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    // Searches the view's descendants. It relies on at most one editor being open and returns null
    // when edit() opened none.
    return m_view->findChild<ModeSubmodeEditor *>();
}

void TestModeSubmodeDelegate::modeSubmodeEditorOpensWithThePair()
{
    ModeSubmodeEditor *editor = openEditor(1, LM::COLUMN_MODE_SUBMODE);
    QVERIFY(editor);
    QCOMPARE(editor->modeBox()->currentText(), QStringLiteral("SSB"));
    QCOMPARE(editor->submodeBox()->currentText(), QStringLiteral("USB"));
    QVERIFY(!editor->modeBox()->isHidden());
    // A mode with submodes offers a blank entry first, ahead of its submodes.
    QCOMPARE(items(editor->submodeBox()), (QStringList{QString(), QStringLiteral("LSB"), QStringLiteral("USB")}));

    // Choosing another mode refills the submodes for it.
    choose(editor->modeBox(), QStringLiteral("CW"));
    // A mode without submodes leaves the submode box empty and disabled rather than hidden.
    QCOMPARE(editor->submodeBox()->count(), 0);
    QVERIFY(!editor->submodeBox()->isEnabled());
    choose(editor->modeBox(), QStringLiteral("MFSK"));
    QVERIFY(items(editor->submodeBox()).contains(QStringLiteral("FT4")));
    QVERIFY(editor->submodeBox()->isEnabled());

    // A contact without submode.
    QTest::keyClick(editor->modeBox(), Qt::Key_Escape);
    QTRY_VERIFY(!m_view->findChild<ModeSubmodeEditor *>());
    editor = openEditor(2, LM::COLUMN_MODE_SUBMODE);
    QVERIFY(editor);
    QCOMPARE(editor->modeBox()->currentText(), QStringLiteral("CW"));
    // A NULL stored submode opens as the empty text.
    QCOMPARE(editor->submodeBox()->currentText(), QString());
}

void TestModeSubmodeDelegate::modeSubmodeCommit_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    // The key is kept as an int in the table and cast back to Qt::Key when it is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onSubmodeBox");
    QTest::addColumn<QString>("stored");

    // The empty submode finds no item in CW's empty list, so nothing is selected and the submode
    // is stored as NULL.
    QTest::newRow("SSB/USB to CW by Return") << 1 << "CW" << "" << int(Qt::Key_Return) << false << "CW/NULL";
    QTest::newRow("SSB/USB to SSB/LSB by Enter on the submode box") << 1 << "SSB" << "LSB" << int(Qt::Key_Enter) << true << "SSB/LSB";
    QTest::newRow("CW to SSB without submode") << 2 << "SSB" << "" << int(Qt::Key_Return) << false << "SSB/NULL";
    QTest::newRow("CW to MFSK/FT4") << 2 << "MFSK" << "FT4" << int(Qt::Key_Return) << true << "MFSK/FT4";
    // A disabled mode can still be committed with one of its submodes, here from the MFSK/FT4
    // contact.
    QTest::newRow("to a disabled mode") << 3 << "DYNAMIC" << "VARA FM 1200" << int(Qt::Key_Return) << false << "DYNAMIC/VARA FM 1200";
}

void TestModeSubmodeDelegate::modeSubmodeCommit()
{
    QFETCH(int, id);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(int, key);
    QFETCH(bool, onSubmodeBox);
    QFETCH(QString, stored);

    ModeSubmodeEditor *editor = openEditor(id, LM::COLUMN_MODE_SUBMODE);
    QVERIFY(editor);
    choose(editor->modeBox(), mode);
    choose(editor->submodeBox(), submode);
    QCOMPARE(editor->submodeBox()->currentText(), submode);

    // Return and Enter commit from either box, whether the mode box or the submode box has the
    // key.
    QTest::keyClick(onSubmodeBox ? editor->submodeBox() : editor->modeBox(), Qt::Key(key));
    // The pair is stored by the time keyClick returns, while closing the editor may take longer.
    QCOMPARE(storedPair(id), stored);
    QTRY_VERIFY(!m_view->findChild<ModeSubmodeEditor *>());
    // The view shows what is stored.
    const QModelIndex cell = m_model->index(rowOf(id), LM::COLUMN_MODE_SUBMODE);
    // The combined cell shows the submode when there is one and the mode otherwise: SSB/LSB shows
    // "LSB" and CW/NULL shows "CW".
    QCOMPARE(cell.data().toString(), submode.isEmpty() ? mode : submode);
}

void TestModeSubmodeDelegate::returnInOpenListPicksTheItem()
{
    ModeSubmodeEditor *editor = openEditor(1, LM::COLUMN_MODE_SUBMODE);
    QVERIFY(editor);
    QComboBox *modeBox = editor->modeBox();
    modeBox->showPopup();
    QTRY_VERIFY(modeBox->view()->isVisible());

    // Return in the open list picks the highlighted mode and keeps the editor open.
    QAbstractItemView *list = modeBox->view();
    // Highlights FM in the popup's own list, at the box's model column, without selecting it on
    // the box.
    list->setCurrentIndex(list->model()->index(modeBox->findText(QStringLiteral("FM")), modeBox->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!modeBox->view()->isVisible());
    QCOMPARE(modeBox->currentText(), QStringLiteral("FM"));
    // The editor is still the same object and nothing has been stored: Return in an open list only
    // picks the item.
    QCOMPARE(m_view->findChild<ModeSubmodeEditor *>(), editor);
    QCOMPARE(storedPair(1), QStringLiteral("SSB/USB"));

    // The same key on the closed box commits and closes.
    QTest::keyClick(modeBox, Qt::Key_Return);
    // FM has no submodes, so committing stores a NULL submode.
    QCOMPARE(storedPair(1), QStringLiteral("FM/NULL"));
    QTRY_VERIFY(!m_view->findChild<ModeSubmodeEditor *>());
}

void TestModeSubmodeDelegate::otherKeysAreNotIntercepted_data()
{
    QTest::addColumn<int>("column");

    // Both editor types share the key handling: in the submode column only the submode box is
    // used.
    QTest::newRow("mode and submode") << int(LM::COLUMN_MODE_SUBMODE);
    QTest::newRow("submode") << int(LM::COLUMN_SUBMODE);
}

void TestModeSubmodeDelegate::otherKeysAreNotIntercepted()
{
    QFETCH(int, column);

    ModeSubmodeEditor *editor = openEditor(1, column);
    QVERIFY(editor);
    QComboBox *box = column == LM::COLUMN_SUBMODE ? editor->submodeBox() : editor->modeBox();
    QCOMPARE(box->currentText(), column == LM::COLUMN_SUBMODE ? QStringLiteral("USB") : QStringLiteral("SSB"));

    // Arrow keys reach the box and change its choice; nothing is stored yet.
    const int before = box->currentIndex();
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->currentIndex(), before - 1);
    QCOMPARE(storedPair(1), QStringLiteral("SSB/USB"));
    QCOMPARE(m_view->findChild<ModeSubmodeEditor *>(), editor);

    // Escape reaches the view, which closes the editor without storing.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!m_view->findChild<ModeSubmodeEditor *>());
    QCOMPARE(storedPair(1), QStringLiteral("SSB/USB"));
}

void TestModeSubmodeDelegate::submodeEditor_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("stored");

    const QStringList ssb{QString(), QStringLiteral("LSB"), QStringLiteral("USB")};
    QTest::newRow("USB to LSB") << 1 << "LSB" << ssb << "SSB/LSB";
    // Choosing the blank entry stores NULL, not an empty string.
    QTest::newRow("empty choice stores NULL") << 1 << "" << ssb << "SSB/NULL";
    QTest::newRow("submodes of a disabled mode") << 4 << "FREEDATA"
                                                 << QStringList{QString(), QStringLiteral("VARA HF"),
                                                                QStringLiteral("VARA SATELLITE"), QStringLiteral("VARA FM 1200"),
                                                                QStringLiteral("VARA FM 9600"), QStringLiteral("FREEDATA")}
                                                 << "DYNAMIC/FREEDATA";
    // CW offers no items, so choosing the empty text selects nothing and the commit stores NULL.
    QTest::newRow("mode without submodes") << 2 << "" << QStringList() << "CW/NULL";
}

void TestModeSubmodeDelegate::submodeEditor()
{
    QFETCH(int, id);
    QFETCH(QString, submode);
    QFETCH(QStringList, offered);
    QFETCH(QString, stored);

    ModeSubmodeEditor *editor = openEditor(id, LM::COLUMN_SUBMODE);
    QVERIFY(editor);
    // The submode column's editor hides its mode box and offers only the current mode's submodes.
    QVERIFY(editor->modeBox()->isHidden());
    QVERIFY(!editor->submodeBox()->isHidden());
    QCOMPARE(items(editor->submodeBox()), offered);

    choose(editor->submodeBox(), submode);
    QCOMPARE(editor->submodeBox()->currentText(), submode);
    QTest::keyClick(editor->submodeBox(), Qt::Key_Return);
    QCOMPARE(storedPair(id), stored);
    QTRY_VERIFY(!m_view->findChild<ModeSubmodeEditor *>());
}

void TestModeSubmodeDelegate::editorsOfferDisabledModes()
{
    QSqlQuery query;
    // Every mode in name order, the order the editor's list is compared against.
    QVERIFY(query.exec(QStringLiteral("SELECT name FROM modes ORDER BY name")));
    QStringList all;
    while (query.next())
        all << query.value(0).toString();
    // Precondition: at least one mode is disabled, so listing every mode differs from listing the
    // enabled ones.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM modes WHERE enabled = 0")) && query.next());
    QVERIFY(query.value(0).toInt() > 0);

    ModeSubmodeEditor *editor = openEditor(1, LM::COLUMN_MODE_SUBMODE);
    QVERIFY(editor);
    QCOMPARE(items(editor->modeBox()), all);
}

QTEST_MAIN(TestModeSubmodeDelegate)
#include "tst_modesubmodedelegate.moc"
