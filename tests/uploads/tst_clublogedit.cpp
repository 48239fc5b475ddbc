// An edit in the contact detail dialog, opened from the real logbook panel of the real main
// window, reaches Club Log as a delete of the entry under the values it was uploaded with and
// an insert of the edited contact - also when the callsign, start time or band changed.

#include <memory>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "models/logbookmodel.h"
#include "service/clublog/clublogbase.h"
#include "multipartform.h"
#include "service/clublog/clubloguploader.h"
#include "ui/logbookwidget.h"
#include "ui/mainwindow.h"
#include "ui/qsodetaildialog.h"

using namespace UploadRequests;

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<std::pair<QString, QString>>;

// Its &, + and = must be percent-encoded in a form body, and each row checks at its end that the
// recorded log does not show it.
const QString kPassword = QStringLiteral("pw&+=1");

// Finds a button of the dialog by its exact text, mnemonic ampersand included. Returns the first
// match in findChildren order, or null when none matches, so callers test the pointer before
// clicking.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Returns the decoded value of the first item named "adif" in a URL-encoded request body, or an
// empty string when the body has none.
QString adifItem(const HttpFixtureServer::Request &request)
{
    for (const auto &[name, value] : formItems(request.body)) {
        if (name == QLatin1String("adif"))
            return value;
    }
    return QString();
}

} // namespace

class TestClubLogEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void editDeletesTheOldEntry_data();
    void editDeletesTheOldEntry();

private:
    // Held as unique_ptr so that cleanupTestCase can destroy them in a chosen order.
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<HttpFixtureServer> m_server;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestClubLogEdit::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_log = std::make_unique<LogRecorder>();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // With an empty list of enabled member lists, the window looks up no member lists.
    QVERIFY(LogParam::setEnabledMemberlists({}));
    registerMetaTypes();
    startRigThread();
    startRotThread();
    startCWKeyerThread();

    m_server = std::make_unique<HttpFixtureServer>();
    // The server must be listening before its URL is taken as Club Log's root below.
    QVERIFY(m_server->listen());
    for (const char *path : {"/realtime.php", "/delete.php"})
        m_server->setHandler(QString::fromLatin1(path), [](const HttpFixtureServer::Request &) { return Reply{200, "OK"}; });
    // The window's uploader takes its addresses as it is made.
    ClubLogBase::setRootURL(m_server->url(QString()));
    QVERIFY(ClubLogBase::saveUsernamePassword(QStringLiteral("op@example.org"), kPassword));
    // Uploading immediately is what makes a saved edit send requests at once rather than wait for
    // a batch.
    QVERIFY(ClubLogBase::saveUploadImmediatelyConfig(true));
    QVERIFY(ClubLogBase::saveApiKey(QStringLiteral("00112233445566778899aabbccddeeff00112233")));

    m_answerer = std::make_unique<DialogAnswerer>();
    // Any message box raised during the tests is answered with Yes.
    m_answerer->setMessageBoxButton(QMessageBox::Yes);
    // The window comes last, after the server address and credentials are stored, so its uploader
    // starts with them.
    m_window = std::make_unique<MainWindow>();
}

void TestClubLogEdit::cleanupTestCase()
{
    // The window goes first, before the answerer and the database that it was created alongside;
    // the server is destroyed with the test object.
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
    m_log.reset();
}

void TestClubLogEdit::editDeletesTheOldEntry_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("inserted");   // in the insert's ADIF
    QTest::addColumn<int>("insertStatus");  // Club Log's HTTP status for the insert
    QTest::addColumn<QString>("status");    // the contact's Club Log status afterwards; empty: nothing sent
    // For example, the callsign row expects the insert's ADIF to hold "<CALL:6>OK1NEW", where 6 is
    // the length of OK1NEW, and the contact to end with status Y.
    QTest::newRow("callsign") << "callsign" << "<CALL:6>OK1NEW" << 200 << "Y";
    QTest::newRow("start time") << "start" << "<QSO_DATE:8>20240203" << 200 << "Y";
    QTest::newRow("band") << "band" << "<BAND:3>40m" << 200 << "Y";
    // The old entry is gone from Club Log: the contact waits for the next batch.
    QTest::newRow("callsign, insert refused") << "callsign" << "<CALL:6>OK1NEW" << 500 << "M";
    // Club Log does not hold the name: its entry stays as it is.
    QTest::newRow("name only") << "name" << "" << 200 << "";
}

void TestClubLogEdit::editDeletesTheOldEntry()
{
    QFETCH(QString, changed);
    QFETCH(QString, inserted);
    QFETCH(int, insertStatus);
    QFETCH(QString, status);

    // Only the insert's status varies by row; /delete.php keeps answering 200 from initTestCase.
    m_server->setHandler(QStringLiteral("/realtime.php"), [insertStatus](const HttpFixtureServer::Request &) {
        return Reply{insertStatus, "OK"};
    });

    QSqlQuery query;
    // Emptying the table leaves the inserted contact as the only row, so row 0 of the view is it.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // The contact starts as already sent to Club Log (status Y) under OK1ABC, 20m, 2024-01-31
    // 23:59:58; these are the values the delete must carry.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, dxcc, station_callsign, "
        "my_gridsquare, clublog_qso_upload_status, clublog_qso_upload_date) VALUES ('2024-01-31T23:59:58.000Z', "
        "'2024-02-01T00:00:30.000Z', 'OK1ABC', '20m', 'CW', 14.025, 503, 'OK1TST', 'JO70', 'Y', '2024-02-01')")));
    const qlonglong id = query.lastInsertId().toLongLong();
    // Requests recorded by earlier rows are skipped by indexing from this count.
    const int before = m_server->requests().size();

    auto *logbook = m_window->findChild<LogbookWidget *>();
    auto *table = m_window->findChild<QTableView *>(QStringLiteral("contactTable"));
    auto *uploader = m_window->findChild<ClubLogUploader *>();
    QVERIFY(logbook && table && uploader);
    logbook->updateTable();
    // The model fills asynchronously, so the count is polled until it reaches one.
    QTRY_COMPARE(table->model()->rowCount(), 1);

    // acting makes the handler act on the first detail dialog only; saved tells the test that Save
    // was found and clicked.
    bool acting = false;
    bool saved = false;
    m_answerer->setDialogHandler([&](QDialog *dialog) {
        if (acting || !qobject_cast<QSODetailDialog *>(dialog))
            return;
        acting = true;
        if (QPushButton *edit = button(dialog, QStringLiteral("&Edit")))
            edit->click();
        if (changed == QLatin1String("callsign"))
            dialog->findChild<QLineEdit *>(QStringLiteral("callsignEdit"))->setText(QStringLiteral("OK1NEW"));
        else if (changed == QLatin1String("name"))
            dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Pavel"));
        else if (changed == QLatin1String("start"))
            dialog->findChild<QDateTimeEdit *>(QStringLiteral("dateTimeOnEdit"))
                ->setDateTime(QDateTime(QDate(2024, 2, 3), QTime(10, 0, 0), Qt::UTC));
        else {
            // 7.025 MHz lies in 40m, so frequency and band stay consistent with each other.
            dialog->findChild<QDoubleSpinBox *>(QStringLiteral("freqTXEdit"))->setValue(7.025);
            dialog->findChild<QComboBox *>(QStringLiteral("bandTXCombo"))->setCurrentText(QStringLiteral("40m"));
        }
        // Saved outside the answerer's own call, so that it can answer a question of the save.
        QTimer::singleShot(0, dialog, [&saved, dialog] {
            if (QPushButton *save = button(dialog, QStringLiteral("&Save"))) {
                save->click();
                saved = true;
            }
            dialog->reject();
        });
    });

    QSignalSpy uploaded(uploader, &ClubLogUploader::uploadedQSO);
    QSignalSpy failed(uploader, &ClubLogUploader::uploadError);
    // The check of saved right after this passes only if the dialog is shown and saved, zero timer
    // included, before the emit returns.
    emit table->doubleClicked(table->model()->index(0, LogbookModel::COLUMN_CALLSIGN));
    QVERIFY(saved);
    QSqlQuery read;
    // Empty status is the name-only row: the edit must send nothing to Club Log.
    if (status.isEmpty()) {
        // Nothing goes; a new contact logged after the edit is the next request.
        QSqlQuery add;
        QVERIFY(add.exec(QStringLiteral(
            "INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, dxcc, station_callsign) VALUES "
            "('2024-02-05T10:00:00.000Z', '2024-02-05T10:01:00.000Z', 'OK1NXT', '20m', 'CW', 14.025, 503, 'OK1TST')")));
        QVERIFY(read.exec(QStringLiteral("SELECT * FROM contacts WHERE callsign = 'OK1NXT'")) && read.next());
        // Uploading a fresh contact makes one request; finding it at index before proves the edit
        // sent none.
        uploader->insertQSOImmediately(read.record());
        QVERIFY(uploaded.wait());
        QCOMPARE(m_server->requests().size(), before + 1);
        QCOMPARE(m_server->requests().at(before).target, QByteArray("/realtime.php"));
        QVERIFY(adifItem(m_server->requests().at(before)).contains(QLatin1String("OK1NXT")));
        // The edited contact keeps the Y it had before the edit.
        QVERIFY(read.exec(QStringLiteral("SELECT clublog_qso_upload_status FROM contacts WHERE id = %1").arg(id)) && read.next());
        QCOMPARE(read.value(0).toString(), QStringLiteral("Y"));
        QVERIFY(m_log->showing(kPassword).isEmpty());
        m_answerer->setDialogHandler({});
        return;
    }
    // An acknowledged insert emits uploadedQSO with the contact's id; a refused one emits
    // uploadError and no uploadedQSO.
    if (insertStatus == 200) {
        QVERIFY(uploaded.wait());
        QCOMPARE(uploaded.first().first().toLongLong(), id);
    } else {
        QVERIFY(failed.wait());
        QCOMPARE(uploaded.size(), 0);
    }

    // Exactly two requests: the delete first, then the insert.
    QCOMPARE(m_server->requests().size(), before + 2);
    const HttpFixtureServer::Request &deletion = m_server->requests().at(before);
    QCOMPARE(deletion.target, QByteArray("/delete.php"));
    // Items from the fifth on carry the old values: start_time 2024-01-31T23:59:58.000Z becomes
    // "2024-01-31 23:59:58" and band 20m becomes bandid 20, whatever field changed.
    QCOMPARE(formItems(deletion.body).mid(4),
             (Items{{"dxcall", "OK1ABC"}, {"datetime", "2024-01-31 23:59:58"}, {"bandid", "20"}}));
    const HttpFixtureServer::Request &insertion = m_server->requests().at(before + 1);
    QCOMPARE(insertion.target, QByteArray("/realtime.php"));
    const QString adif = adifItem(insertion);
    // The whole ADIF is printed when the expected field is missing.
    QVERIFY2(adif.contains(inserted, Qt::CaseInsensitive), qPrintable(adif));

    // Acknowledged: marked sent again, today in UTC; refused: modified, for the next batch.
    QVERIFY(read.exec(QStringLiteral("SELECT clublog_qso_upload_status, clublog_qso_upload_date = date('now') FROM contacts")));
    // The database holds only the one edited contact, so the first row is it.
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), status);
    if (status == QLatin1String("Y"))
        QVERIFY(read.value(1).toBool());
    // The password may go in request bodies but must never reach the recorded log.
    QVERIFY(m_log->showing(kPassword).isEmpty());
    // The handler captures this row's locals by reference, so it is cleared before they go out of
    // scope.
    m_answerer->setDialogHandler({});
}

QTEST_MAIN(TestClubLogEdit)
#include "tst_clublogedit.moc"
