// One walk through the real main window, from the keyboard to the log and back: a contact typed
// into the form and saved with Enter lands in the database file and in the logbook, a cell edit
// reaches the file, the detail dialog opens on it, and a confirmed delete removes it. The details
// of each step are the per-area tests' business.

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "models/logbookmodel.h"
#include "ui/mainwindow.h"
#include "ui/qsodetaildialog.h"

using LM = LogbookModel;

namespace {

// The stored contacts as "callsign rst_sent rst_rcvd station_callsign", in id order.
QStringList storedContacts()
{
    QStringList rows;
    QSqlQuery query(QStringLiteral("SELECT callsign, rst_sent, rst_rcvd, station_callsign FROM contacts ORDER BY id"));
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toString()}
                    .join(QLatin1Char(' '));
    return rows;
}

// The logbook view's row of that callsign; -1 when it shows none.
int viewRow(QTableView *table, const QString &callsign)
{
    const QAbstractItemModel *model = table->model();
    if (!model)
        return -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, LM::COLUMN_CALLSIGN).data().toString() == callsign)
            return row;
    }
    return -1;
}

// Selects the text of a field and types over it, as the operator does.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestMainWindowEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fromKeysToTheLog();
    void deleteKeyActsOnlyInTheLogbook();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestMainWindowEndToEnd::init()
{
    // A fresh log for each walk: a closing main window closes the log it ran on.
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    // No club list download, and no settings dialog on the first show: a station is stored.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    FormTestSetup::useHomeStation();
}

void TestMainWindowEndToEnd::cleanup()
{
    m_db.reset();
}

void TestMainWindowEndToEnd::fromKeysToTheLog()
{
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    QString detailCallsign;
    answerer.setDialogHandler([&detailCallsign](QDialog *dialog) {
        // Progress is shown, not answered: rejecting it would cancel the work.
        if (qobject_cast<QProgressDialog *>(dialog))
            return;
        if (qobject_cast<QSODetailDialog *>(dialog)) {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("callsignEdit")))
                detailCallsign = edit->text();
        }
        dialog->reject();
    });

    MainWindow window;
    window.resize(1280, 720);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    auto *callsign = FormTestSetup::child<QLineEdit>(window, "callsignEdit");
    auto *rstSent = FormTestSetup::child<QLineEdit>(window, "rstSentEdit");
    auto *rstRcvd = FormTestSetup::child<QLineEdit>(window, "rstRcvdEdit");
    auto *table = FormTestSetup::child<QTableView>(window, "contactTable");

    // Typed and saved with Enter.
    typeInto(callsign, QStringLiteral("OK2XYZ"));
    typeInto(rstSent, QStringLiteral("579"));
    typeInto(rstRcvd, QStringLiteral("559"));
    QTest::keyClick(rstRcvd, Qt::Key_Return);
    QTRY_COMPARE(storedContacts(), QStringList{QStringLiteral("OK2XYZ 579 559 OK1TST")});
    QTRY_VERIFY(viewRow(table, QStringLiteral("OK2XYZ")) >= 0);
    int row = viewRow(table, QStringLiteral("OK2XYZ"));
    QCOMPARE(table->model()->index(row, LM::COLUMN_RST_SENT).data().toString(), QStringLiteral("579"));
    // The form is ready for the next contact.
    QCOMPARE(callsign->text(), QString());
    QCOMPARE(answerer.answered().size(), 0);

    // A cell changed in the logbook reaches the file.
    const QModelIndex cell = table->model()->index(row, LM::COLUMN_RST_RCVD);
    table->setColumnHidden(LM::COLUMN_RST_RCVD, false);
    table->scrollTo(cell);
    table->setFocus();
    table->setCurrentIndex(cell);
    // The table's context menu: "Edit Value" (F2 does not edit in this table).
    auto *editValue = window.findChild<QAction *>(QStringLiteral("actionEditContact"));
    QVERIFY(editValue && table->actions().contains(editValue));
    editValue->trigger();
    QLineEdit *cellEditor = nullptr;
    QTRY_VERIFY((cellEditor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    cellEditor->selectAll();
    QTest::keyClicks(cellEditor, QStringLiteral("449"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QTRY_COMPARE(storedContacts(), QStringList{QStringLiteral("OK2XYZ 579 449 OK1TST")});
    row = viewRow(table, QStringLiteral("OK2XYZ"));
    QCOMPARE(table->model()->index(row, LM::COLUMN_RST_RCVD).data().toString(), QStringLiteral("449"));

    // A double click opens the detail dialog on the contact.
    const QModelIndex call = table->model()->index(row, LM::COLUMN_CALLSIGN);
    table->scrollTo(call);
    const QPoint centre = table->visualRect(call).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE(detailCallsign, QStringLiteral("OK2XYZ"));
    QCOMPARE(storedContacts(), QStringList{QStringLiteral("OK2XYZ 579 449 OK1TST")});

    // Delete, the question answered Yes. The window has the keyboard again once the dialog is
    // gone.
    answerer.clear();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    table->selectRow(viewRow(table, QStringLiteral("OK2XYZ")));
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(storedContacts(), QStringList());
    QTRY_COMPARE(viewRow(table, QStringLiteral("OK2XYZ")), -1);
    QStringList questions;
    for (const DialogAnswerer::Answered &seen : answerer.answered())
        if (seen.className == QLatin1String("QMessageBox"))
            questions << seen.title + QStringLiteral(": ") + seen.text;
    QCOMPARE(questions, QStringList{QStringLiteral("Delete: Delete the selected contacts?")});
}

// Delete deletes logbook contacts only while the logbook has the focus, and the question it
// asks takes a stray Enter as No.
void TestMainWindowEndToEnd::deleteKeyActsOnlyInTheLogbook()
{
    QVERIFY(FormTestSetup::exec(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, band, mode, station_callsign) "
        "VALUES ('DL9DEL', '2024-03-01T10:00:00', '2024-03-01T10:01:00', '20m', 'CW', 'OK1TST')")));
    const QStringList stored{QStringLiteral("DL9DEL   OK1TST")};
    QCOMPARE(storedContacts(), stored);

    // Each question is answered with Enter; what it offered as default is kept.
    QStringList questions;
    QList<QMessageBox::StandardButton> defaults;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, &answer, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        questions << box->text();
        defaults << (box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton);
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start();

    MainWindow window;
    window.resize(1280, 720);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *table = FormTestSetup::child<QTableView>(window, "contactTable");
    QTRY_VERIFY(viewRow(table, QStringLiteral("DL9DEL")) >= 0);
    table->selectRow(viewRow(table, QStringLiteral("DL9DEL")));

    // In the form's fields Delete is the field's own key.
    for (const char *name : {"callsignEdit", "modeEdit", "rstSentEdit"}) {
        auto *field = FormTestSetup::child<QWidget>(window, name);
        QVERIFY2(field && field->isVisible(), name);
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(questions, QStringList());
        QCOMPARE(storedContacts(), stored);
        QVERIFY2(table->selectionModel()->hasSelection(), name);
    }

    // In the logbook it asks; Enter takes the default, No.
    table->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QTest::keyClick(table, Qt::Key_Delete);
    QTRY_COMPARE(questions, QStringList{QStringLiteral("Delete the selected contacts?")});
    QCOMPARE(defaults, QList<QMessageBox::StandardButton>{QMessageBox::No});
    QCOMPARE(storedContacts(), stored);
    QTRY_VERIFY(viewRow(table, QStringLiteral("DL9DEL")) >= 0);
}

TUVO_WEBVIEW_TEST_MAIN(TestMainWindowEndToEnd)

#include "tst_mainwindowendtoend.moc"
