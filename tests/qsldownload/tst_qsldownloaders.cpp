// The eQSL and LoTW downloaders against a local server that plays the two web sites: the
// queries they send (items, order, encoding of the account), how each answer is judged, the
// merge into a real log with its progress, eQSL card pictures and their store, cancels. The
// passwords live in a real Secret Service; none may show in any log line.

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/tempdir.h"
#include "data/qslstorage.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "service/lotw/lotwdxcccreditdownloader.h"
#include "service/lotw/lotwqsldownloader.h"
#include "service/onlineservice.h"

// Registers the fixture server's Reply so data-driven rows can carry a whole canned answer in a
// QTest column (answersThatAreNoReport_data).
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<std::pair<QString, QString>>;

// The account name holds "+", "&", "=" and a non-ASCII letter, so any step that puts it into a
// query without escaping splits it or changes it, and the query checks below would see it.
const QString kUser = QStringLiteral("op+1&x=é");
// The password adds a blank, "#" and "%" to those characters; cleanup looks for this exact text in
// every recorded log line, and failures are checked against its percent-encoded form.
const QString kPassword = QStringLiteral("s3cr&t+x =#%ü");

// The query items of a request target, decoded.
Items queryItems(const QByteArray &target)
{
    // Pairs are kept in order, so comparisons against Items also check the order in which a
    // downloader adds its query items.
    Items items;
    // When the target has no "?", indexOf gives -1 and mid(0) takes the whole target as the query;
    // FullyDecoded below turns escapes such as %2B back into the typed characters.
    const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        items.append({item.first, item.second});
    return items;
}

// The query part left exactly as sent, escapes included, for checks on how characters were encoded
// on the wire.
QString rawQuery(const QByteArray &target)
{
    return QString::fromLatin1(target.mid(target.indexOf('?') + 1));
}

// Reads the full row the downloaders take as input for card requests; an unknown id or a failed
// query gives an empty QSqlRecord.
QSqlRecord contactRecord(qlonglong id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    // The ternary binds after "&&", so a record is returned only when exec succeeded and a row was
    // found.
    return query.exec() && query.next() ? query.record() : QSqlRecord();
}

} // namespace

// Each test talks to its own local fixture server and an emptied contacts table, while the
// database, log recorder, dialog answerer and stored credentials live for the whole run.
class TestQSLDownloaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eqslInboxQuery_data();
    void eqslInboxQuery();
    void eqslInboxPage_data();
    void eqslInboxPage();
    void eqslMerge();
    void eqslEmptyAdif();
    void answersThatAreNoReport_data();
    void answersThatAreNoReport();

    void cardQueryAndStore();
    void cardPage_data();
    void cardPage();
    void cardFileNameStaysInside_data();
    void cardFileNameStaysInside();
    void cardAbort_data();
    void cardAbort();

    void lotwReportQuery_data();
    void lotwReportQuery();
    void lotwRejection_data();
    void lotwRejection();
    void lotwMergeAndFailure();
    void lotwAbortThenNew();

    void creditQuery_data();
    void creditQuery();
    void creditAnswers_data();
    void creditAnswers();
    void creditWithoutAccount();

private:
    // Made once in initTestCase; init only deletes the rows of contacts, so every test starts with
    // no contacts.
    std::unique_ptr<TestDatabase> m_db;
    // Collects log lines across a test; init clears it and cleanup scans it for the password.
    std::unique_ptr<LogRecorder> m_log;
    // Replaced in every init, so handlers, replies and the request list never carry over from one
    // test to the next.
    std::unique_ptr<HttpFixtureServer> m_server;
    // Owned through its QObject parent, the test object, so it is not deleted by hand; cleanup
    // expects it never had to answer a dialog.
    DialogAnswerer *m_answerer = nullptr;
};

void TestQSLDownloaders::initTestCase()
{
    // Set before the database and the credential store are touched, so they work under this
    // application name.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The card tests write pictures into this directory and compare paths against it, so it must
    // be valid before any of them runs.
    QVERIFY(tempDir().isValid());
    m_log = std::make_unique<LogRecorder>();
    m_answerer = new DialogAnswerer(this);
    // Stored once for the whole run, in the real Secret Service; a failure to save would also show
    // as a dialog, which cleanup rejects.
    QVERIFY(EQSLBase::saveUsernamePassword(kUser, kPassword));
    QVERIFY(LotwBase::saveUsernamePassword(kUser, kPassword));
}

void TestQSLDownloaders::init()
{
    // A fresh server listens on a new port; the root URLs below must be set again because they
    // carry that port.
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // The eQSL root is the bare server URL, while the LoTW root ends in "/"; the handler paths in
    // both cases begin with "/qslcard" or "/lotwuser".
    EQSLBase::setRootURL(m_server->url(QString()));
    LotwBase::setRootURL(m_server->url(QStringLiteral("/")));
    QSqlQuery query;
    // Deleting rather than recreating keeps the schema and the stored settings made in
    // initTestCase.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    m_log->clear();
}

void TestQSLDownloaders::cleanup()
{
    // No secret in any log line, and no credential store error box.
    for (const QString &secret : {kPassword})
        QVERIFY2(m_log->showing(secret).isEmpty(), qPrintable(m_log->showing(secret).value(0).message));
    // A dialog answered by DialogAnswerer during the test means some code asked the user
    // something, for example about the credential store, which fails the test with that dialog's
    // text.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

/* --------------------------------------------------------------------------- eQSL inbox */

void TestQSLDownloaders::eqslInboxQuery_data()
{
    // A start date, whether it counts contacts or confirmations, and a QTH nickname are the three
    // inputs of receiveQSL that shape the inbox query.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("qsoSince");
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<Items>("expected");   // before UserName and Password

    // In contacts-since mode the upper bound is the day after today, in month/day/year form, so
    // the row must compute it at run time.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
    QTest::newRow("confirmations since, nickname")
        << QDate(2024, 3, 7) << false << QStringLiteral("Home & QTH")
        << Items{{"QTHNickname", "Home & QTH"}, {"RcvdSince", "20240307"}};
    QTest::newRow("contacts since, no nickname")
        << QDate(2024, 3, 7) << true << QString() << Items{{"LimitDateLo", "03/07/2024"}, {"LimitDateHi", tomorrow}};
    // An invalid date drops every date item, leaving only the nickname before the account items.
    QTest::newRow("invalid date") << QDate() << false << QStringLiteral("P") << Items{{"QTHNickname", "P"}};
}

void TestQSLDownloaders::eqslInboxQuery()
{
    QFETCH(QDate, start);
    QFETCH(bool, qsoSince);
    QFETCH(QString, nickname);
    QFETCH(Items, expected);

    // This page text is an answer with nothing to merge; the test expects it to end in completion,
    // not failure.
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "You have no log entries"};
    });
    EQSLQSLDownloader downloader;
    QSignalSpy complete(&downloader, &EQSLQSLDownloader::receiveQSLComplete);
    downloader.receiveQSL(start, qsoSince, nickname);
    // wait() returns false on timeout, so a downloader that never completes fails here rather than
    // hanging.
    QVERIFY(complete.wait());
    // Exactly one request: with no entries there is no link to follow and no second download.
    QCOMPARE(m_server->requests().size(), 1);
    // The account items come last in the query, the name before the password, after the items
    // listed in the row.
    expected << std::pair<QString, QString>{"UserName", kUser} << std::pair<QString, QString>{"Password", kPassword};
    QCOMPARE(queryItems(m_server->requests().first().target), expected);
    // Zero counts, no failure.
    const auto stats = complete.first().first().value<QSLMergeStat>();
    QCOMPARE(stats.downloadedQSOs, 0);
    QVERIFY(stats.newQSLs.isEmpty());
}

void TestQSLDownloaders::eqslInboxPage_data()
{
    QTest::addColumn<QByteArray>("page");
    // An empty failure means the row expects the .ADI link to be followed and the run to complete.
    QTest::addColumn<QString>("failure");   // empty: the link is followed

    // An upper-case HREF, so the link must be found whatever the case of the tag.
    const QByteArray link = "<A HREF=\"/downloadedfiles/x.adi\">.ADI file</A>";
    QTest::newRow("link") << QByteArray("<html>" + link + "</html>") << QString();
    // A page that both rejects the account and holds a link must fail; the rejection wins, and the
    // link is not followed.
    QTest::newRow("rejection beats a link") << QByteArray("No such Username/Password found " + link)
                                            << QStringLiteral("Incorrect Password or QTHProfile Id");
    QTest::newRow("unknown callsign") << QByteArray("No such Callsign found")
                                      << QStringLiteral("Incorrect Password or QTHProfile Id");
    // A page with neither a rejection nor a link fails with its own message.
    QTest::newRow("no link") << QByteArray("<html>Please try later</html>")
                             << QStringLiteral("ADIF file not found in eQSL response");
}

void TestQSLDownloaders::eqslInboxPage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, failure);

    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"),
                         [page](const HttpFixtureServer::Request &) { return Reply{200, page}; });
    // The link target serves a real inbox file so the "link" row can complete; it is never fetched
    // in the failure rows.
    m_server->setReply(QStringLiteral("/downloadedfiles/x.adi"), Reply{200, fixture(QStringLiteral("eqsl-inbox.adi"))});
    EQSLQSLDownloader downloader;
    QSignalSpy complete(&downloader, &EQSLQSLDownloader::receiveQSLComplete);
    QSignalSpy failed(&downloader, &EQSLQSLDownloader::receiveQSLFailed);
    downloader.receiveQSL(QDate(2024, 1, 1), false, QString());
    // Waits for either outcome, since each row expects only one of the two signals.
    QTRY_VERIFY(complete.count() + failed.count() > 0);
    if (failure.isEmpty()) {
        QCOMPARE(complete.count(), 1);
        // The last request proves the link was followed, using the path taken from the page's
        // HREF.
        QCOMPARE(m_server->requests().last().target, QByteArray("/downloadedfiles/x.adi"));
    } else {
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), failure);
        // A failing row makes no second request, so the ADIF file is never downloaded.
        QCOMPARE(m_server->requests().size(), 1);
    }
}

void TestQSLDownloaders::eqslMerge()
{
    // Callsign, mode and UTC start time are set so that one record in the eqsl-inbox fixture
    // matches this contact during the merge.
    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("DL1EQ")},
                                     {QStringLiteral("mode"), QStringLiteral("SSB")},
                                     {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, 5), Qt::UTC)}});
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        // A lower-case link this time, read from the same kind of inbox page.
        return Reply{200, "<a href=\"/downloadedfiles/in.adi\">.ADI file</a>"};
    });
    m_server->setReply(QStringLiteral("/downloadedfiles/in.adi"), Reply{200, fixture(QStringLiteral("eqsl-inbox.adi"))});

    EQSLQSLDownloader downloader;
    QStringList order;
    // The order list records the sequence of signals; the progress lambda adds only one entry for
    // a run of progress signals in a row.
    connect(&downloader, &EQSLQSLDownloader::receiveQSLStarted, this, [&order] { order << "started"; });
    connect(&downloader, &EQSLQSLDownloader::receiveQSLProgress, this, [&order](qulonglong p) {
        if (order.last() != QLatin1String("progress"))
            order << "progress";
        // Every progress value, not only the last, must be a percentage of at most 100.
        QVERIFY(p <= 100);
    });
    QSignalSpy complete(&downloader, &EQSLQSLDownloader::receiveQSLComplete);
    // The spy is connected before this lambda, so the spy has recorded the signal by the time
    // "complete" is appended.
    connect(&downloader, &EQSLQSLDownloader::receiveQSLComplete, this, [&order] { order << "complete"; });
    downloader.receiveQSL(QDate(2024, 1, 1), false, QString());
    QVERIFY(complete.wait());
    // Started must come before any progress, and completion after both; a missing progress run or
    // a second start would change this list.
    QCOMPARE(order, (QStringList{"started", "progress", "complete"}));
    // The matched contact's eQSL received flag turns to "Y" after the merge.
    QCOMPARE(contactValue(id, QStringLiteral("eqsl_qsl_rcvd")).toString(), QStringLiteral("Y"));
    QVERIFY(complete.first().first().value<QSLMergeStat>().downloadedQSOs > 0);
}

void TestQSLDownloaders::eqslEmptyAdif()
{
    // An empty file is no inbox: nothing merges, and the download failed.
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        // The inbox page itself is fine; only the file behind its link is empty.
        return Reply{200, "<a href=\"/downloadedfiles/empty.adi\">.ADI file</a>"};
    });
    m_server->setReply(QStringLiteral("/downloadedfiles/empty.adi"), Reply{200, QByteArray()});
    EQSLQSLDownloader downloader;
    QSignalSpy started(&downloader, &EQSLQSLDownloader::receiveQSLStarted);
    QSignalSpy complete(&downloader, &EQSLQSLDownloader::receiveQSLComplete);
    QSignalSpy failed(&downloader, &EQSLQSLDownloader::receiveQSLFailed);
    downloader.receiveQSL(QDate(2024, 1, 1), false, QString());
    QVERIFY(failed.wait());
    // An empty file is judged like any other answer that is not a report.
    QCOMPARE(failed.first().first().toString(), QStringLiteral("eQSL did not answer with a report"));
    // Neither started nor completed: an answer judged as no report never starts the merge.
    QCOMPARE(started.count() + complete.count(), 0);
}

void TestQSLDownloaders::answersThatAreNoReport_data()
{
    QTest::addColumn<bool>("lotw");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");

    const QByteArray report = fixture(QStringLiteral("lotw-report.adi"));
    const QByteArray inbox = fixture(QStringLiteral("eqsl-inbox.adi"));
    // An HTML page with title and body text, shared by the LoTW and eQSL rows; the expected
    // failures show the page reduced to its text, the title first, tags dropped and blanks joined.
    const Reply maintenance{200, "<!DOCTYPE html><html><head><title>LoTW</title></head><body><h1>Down for maintenance</h1>"
                                 "<p>Please try again <b>later</b>.</p></body></html>"};
    QTest::newRow("LoTW: a web page") << true << maintenance
                                      << "LoTW did not answer with a report: LoTW Down for maintenance Please try again later.";
    // A page that reduces to no text gives the short failure with no text after the colon.
    QTest::newRow("LoTW: markup only") << true << Reply{200, "<html><body></body></html>"}
                                       << "LoTW did not answer with a report";
    QTest::newRow("LoTW: the report without its end mark")
        << true << Reply{200, report.left(report.indexOf("<APP_LoTW_EOF>"))}
        << "The report of LoTW ends before its end mark; nothing of it was merged";
    QTest::newRow("LoTW: the report cut short in transfer")
        << true << Reply{200, report, false, {}, false, 0, 0, true} << "was cut short";
    QTest::newRow("LoTW: beyond the limit of a report")
        << true << Reply{200, report.left(report.indexOf("<APP_LoTW_EOF>")), false, {}, false, 2 * 1024 * 1024}
        << "The answer of LoTW is larger than";
    QTest::newRow("eQSL: a web page in place of the file") << false << maintenance
                                                           << "eQSL did not answer with a report: LoTW Down for maintenance Please try again later.";
    QTest::newRow("eQSL: the file cut short in transfer")
        << false << Reply{200, inbox, false, {}, false, 0, 0, true} << "was cut short";
}

void TestQSLDownloaders::answersThatAreNoReport()
{
    QFETCH(bool, lotw);
    QFETCH(Reply, reply);
    QFETCH(QString, failure);

    // One contact that would match the LoTW report and one that would match the eQSL inbox, so a
    // partial merge would show in their flags.
    const qlonglong lotwContact = addContact({{QStringLiteral("callsign"), QStringLiteral("K1NEW")},
                                              {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, 10), Qt::UTC)}});
    const qlonglong eqslContact = addContact({{QStringLiteral("callsign"), QStringLiteral("DL1EQ")},
                                              {QStringLiteral("mode"), QStringLiteral("SSB")},
                                              {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, 5), Qt::UTC)}});
    // The same reply serves the LoTW report and, further down, the eQSL file behind the link, so
    // one row covers either service.
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"), [reply](const HttpFixtureServer::Request &) { return reply; });
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "<a href=\"/downloadedfiles/in.adi\">.ADI file</a>"};
    });
    m_server->setHandler(QStringLiteral("/downloadedfiles/in.adi"), [reply](const HttpFixtureServer::Request &) { return reply; });
    // A report of 1 MiB at most, so that a row can pass it.
    const qint64 limit = OnlineService::answerLimitBytes(OnlineService::AnswerKind::Report);
    OnlineService::setAnswerLimitBytes(OnlineService::AnswerKind::Report, 1024 * 1024);
    const auto restore = qScopeGuard([limit] { OnlineService::setAnswerLimitBytes(OnlineService::AnswerKind::Report, limit); });

    // Both downloaders are driven through the base class, whose signals the spies below watch.
    std::unique_ptr<GenericQSLDownloader> downloader;
    if (lotw)
        downloader = std::make_unique<LotwQSLDownloader>();
    else
        downloader = std::make_unique<EQSLQSLDownloader>();
    QSignalSpy started(downloader.get(), &GenericQSLDownloader::receiveQSLStarted);
    QSignalSpy complete(downloader.get(), &GenericQSLDownloader::receiveQSLComplete);
    QSignalSpy failed(downloader.get(), &GenericQSLDownloader::receiveQSLFailed);
    downloader->receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
    // A longer wait than the default, since some rows transfer a report of more than a megabyte.
    QVERIFY(failed.wait(30000));
    const QString error = failed.first().first().toString();
    QVERIFY2(error.contains(failure), qPrintable(error));
    // A failure message must not carry the password in its escaped form, as it would appear in a
    // request address.
    QVERIFY2(!error.contains(OnlineService::percentEncoded(kPassword)), qPrintable(error));
    QCOMPARE(started.count() + complete.count(), 0);
    // Both flags stay "N", so nothing of a rejected answer reached the log.
    QCOMPARE(contactValue(lotwContact, QStringLiteral("lotw_qsl_rcvd")).toString(), QStringLiteral("N"));
    QCOMPARE(contactValue(eqslContact, QStringLiteral("eqsl_qsl_rcvd")).toString(), QStringLiteral("N"));
}

/* --------------------------------------------------------------------------- eQSL cards */

void TestQSLDownloaders::cardQueryAndStore()
{
    // Every part of the date and time has its leading zeros.
    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("DL1EQ")},
                                     {QStringLiteral("band"), QStringLiteral("20m")},
                                     {QStringLiteral("mode"), QStringLiteral("SSB")},
                                     {QStringLiteral("start_time"), QDateTime(QDate(2023, 12, 31), QTime(3, 8), Qt::UTC)}});
    // The length is given because the literal holds a blank and raw bytes; it covers all 12 bytes.
    const QByteArray picture("\xff\xd8\xff\xe0 picture", 12);
    m_server->setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"), [](const HttpFixtureServer::Request &) {
        // The picture is found in the page's img tag, and its src names the second request.
        return Reply{200, "<center><img src=\"/p.jpg\" alt=\"card\"></center>"};
    });
    m_server->setReply(QStringLiteral("/p.jpg"), Reply{200, picture});

    // The file name joins the start date as yyyyMMdd, the contact id and the callsign, in the
    // temporary directory.
    const QString expectedPath = tempDir().path() + QDir::separator() + QStringLiteral("20231231_%1_DL1EQ_eqsl.jpg").arg(id);
    {
        // The downloader lives only in this block; destroying it before the checks shows that the
        // file and the store remain after it is gone.
        EQSLQSLDownloader downloader;
        QSignalSpy found(&downloader, &EQSLQSLDownloader::QSLImageFound);
        downloader.getQSLImage(contactRecord(id));
        QVERIFY(found.wait());
        QCOMPARE(found.first().first().toString(), expectedPath);
    }
    // One request for the card page and one for the picture.
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(queryItems(m_server->requests().first().target),
             (Items{{"UserName", kUser}, {"Password", kPassword}, {"CallsignFrom", "DL1EQ"}, {"QSOYear", "2023"},
                    {"QSOMonth", "12"}, {"QSODay", "31"}, {"QSOHour", "03"}, {"QSOMinute", "08"}, {"QSOBand", "20m"},
                    {"QSOMode", "SSB"}}));
    QFile file(expectedPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), picture);
    file.close();
    // The same bytes are kept in QSLStorage under the contact id, the EQSL type and the bare file
    // name.
    QCOMPARE(QSLStorage().getQSLData(quint64(id), QSLObject::EQSL, QFileInfo(expectedPath).fileName()), picture);

    // The second request comes from the store, the file written again, before the call returns.
    QVERIFY(QFile::remove(expectedPath));
    // A new downloader for the same record, the picture file now deleted.
    EQSLQSLDownloader downloader;
    QSignalSpy found(&downloader, &EQSLQSLDownloader::QSLImageFound);
    downloader.getQSLImage(contactRecord(id));
    // No wait: QSLImageFound has been emitted before getQSLImage returns, as the existing comment
    // states.
    QCOMPARE(found.count(), 1);
    // The request count is still 2, so nothing went to the server the second time.
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), picture);
}

void TestQSLDownloaders::cardPage_data()
{
    QTest::addColumn<QByteArray>("page");
    // Each row gives a page, and the expected text of QSLImageError, or empty when the picture is
    // found.
    QTest::addColumn<QString>("error");   // empty: the picture is found

    QTest::newRow("picture") << QByteArray("<img src=\"/p.jpg\" alt=\"x\">") << QString();
    // When a page holds both a warning and an error, the error text after "Error: " is reported,
    // up to the end of its line.
    QTest::newRow("error beats warning")
        << QByteArray("Warning: older card --\nError: No match on eQSL_User, QSO_Date\n") << QStringLiteral("No match on eQSL_User, QSO_Date");
    // The text of a warning runs from after "Warning: " up to the " --" mark.
    QTest::newRow("warning") << QByteArray("Warning: Card not yet approved --<br>") << QStringLiteral("Card not yet approved");
    QTest::newRow("rejection") << QByteArray("No such Username/Password found") << QStringLiteral("Incorrect Username or password");
    // Any page without a picture, warning, error or rejection gives the generic error.
    QTest::newRow("unknown") << QByteArray("<html>maintenance</html>") << QStringLiteral("Unknown Error");
}

void TestQSLDownloaders::cardPage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, error);

    // A contact with a callsign only, enough for the record to make a card query.
    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("W1AW")}});
    m_server->setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"),
                         [page](const HttpFixtureServer::Request &) { return Reply{200, page}; });
    // Serves the picture only for the "picture" row, whose page links to /p.jpg.
    m_server->setReply(QStringLiteral("/p.jpg"), Reply{200, "JPEG"});
    EQSLQSLDownloader downloader;
    QSignalSpy found(&downloader, &EQSLQSLDownloader::QSLImageFound);
    QSignalSpy failed(&downloader, &EQSLQSLDownloader::QSLImageError);
    downloader.getQSLImage(contactRecord(id));
    // Waits for the first outcome; the exact count is checked only after the round trip below.
    QTRY_VERIFY(found.count() + failed.count() > 0);
    QVERIFY(m_server->roundTripAfterStoreRead());
    // Exactly one signal in all, so an error row does not also report a picture, nor a picture row
    // an error.
    QCOMPARE(found.count() + failed.count(), 1);
    if (error.isEmpty())
        QCOMPARE(found.count(), 1);
    else
        QCOMPARE(failed.first().first().toString(), error);
}

void TestQSLDownloaders::cardFileNameStaysInside_data()
{
    QTest::addColumn<QString>("callsign");
    // The callsign part of the file name expected for each callsign.
    QTest::addColumn<QString>("part");

    // Every path separator becomes "_", so "DL/W1AW/P" gives "DL_W1AW_P".
    QTest::newRow("portable") << QStringLiteral("DL/W1AW/P") << QStringLiteral("DL_W1AW_P");
    // Each dot and backslash becomes its own "_", so the six characters before W1AW give six
    // underscores.
    QTest::newRow("backslash") << QStringLiteral("..\\..\\W1AW") << QStringLiteral("______W1AW");
    // Control characters become "_" too, the line feed and the trailing tab alike.
    QTest::newRow("control character") << QStringLiteral("W1\nAW\t") << QStringLiteral("W1_AW_");
    // A callsign of only dots and slashes gives five underscores and never a parent-directory
    // step.
    QTest::newRow("dots") << QStringLiteral("../..") << QStringLiteral("_____");
}

void TestQSLDownloaders::cardFileNameStaysInside()
{
    QFETCH(QString, callsign);
    QFETCH(QString, part);

    const qlonglong id = addContact({{QStringLiteral("callsign"), callsign}});
    // The static name builder is checked apart from any download, on the same record.
    const QString name = EQSLQSLDownloader::QSLImageFilename(contactRecord(id));
    // The expected date part is 20240105, the only start date these rows can have, as they set
    // none.
    QCOMPARE(name, QStringLiteral("20240105_%1_%2_eqsl.jpg").arg(id).arg(part));

    m_server->setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"), [](const HttpFixtureServer::Request &) {
        // The src is read even though the tag ends right after it.
        return Reply{200, "<img src=\"/p.jpg\" alt"};
    });
    m_server->setReply(QStringLiteral("/p.jpg"), Reply{200, "JPEG"});
    EQSLQSLDownloader downloader;
    QSignalSpy found(&downloader, &EQSLQSLDownloader::QSLImageFound);
    downloader.getQSLImage(contactRecord(id));
    QVERIFY(found.wait());
    const QFileInfo written(found.first().first().toString());
    // The written picture must lie directly in the temporary directory, whatever characters its
    // callsign had.
    QCOMPARE(written.absolutePath(), QFileInfo(tempDir().path()).absoluteFilePath());
    QVERIFY(written.exists());
}

void TestQSLDownloaders::cardAbort_data()
{
    // Chooses which of the two requests is still open when the abort comes.
    QTest::addColumn<bool>("whilePicture");
    QTest::newRow("page pending") << false;
    QTest::newRow("picture pending") << true;
}

void TestQSLDownloaders::cardAbort()
{
    QFETCH(bool, whilePicture);

    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("W1AW")}});
    Reply page{200, "<img src=\"/p.jpg\" alt"};
    // With whilePicture false the card page never answers; otherwise it answers, and the picture
    // request is the one left open.
    page.silent = !whilePicture;
    m_server->setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"), [page](const HttpFixtureServer::Request &) { return page; });
    Reply picture{200, "JPEG"};
    // The picture never answers in either row, so the only possible end is the abort.
    picture.silent = true;
    m_server->setReply(QStringLiteral("/p.jpg"), picture);

    EQSLQSLDownloader downloader;
    QSignalSpy found(&downloader, &EQSLQSLDownloader::QSLImageFound);
    QSignalSpy failed(&downloader, &EQSLQSLDownloader::QSLImageError);
    QSignalSpy failedInbox(&downloader, &EQSLQSLDownloader::receiveQSLFailed);
    downloader.getQSLImage(contactRecord(id));
    // Aborts only once the pending request has reached the server: the first for the page, the
    // second for the picture.
    QTRY_COMPARE(m_server->requests().size(), whilePicture ? 2 : 1);
    downloader.abortDownload();
    QVERIFY(m_server->roundTripAfterStoreRead());
    // An abort gives no signal of any kind, not even the inbox failure.
    QCOMPARE(found.count() + failed.count() + failedInbox.count(), 0);
}

/* --------------------------------------------------------------------------- LoTW report */

void TestQSLDownloaders::lotwReportQuery_data()
{
    QTest::addColumn<bool>("qsoSince");
    // Items expected before the login and password items, which are added in the test body.
    QTest::addColumn<Items>("expected");

    QTest::newRow("confirmations") << false
                                   << Items{{"qso_query", "1"}, {"qso_qsldetail", "yes"}, {"qso_owncall", "OK1ABC/P"},
                                            {"qso_qsl", "yes"}, {"qso_qslsince", "2024-03-07"}};
    QTest::newRow("contacts") << true
                              << Items{{"qso_query", "1"}, {"qso_qsldetail", "yes"}, {"qso_owncall", "OK1ABC/P"},
                                       {"qso_qsl", "no"}, {"qso_qsorxsince", "2024-03-07"}};
}

void TestQSLDownloaders::lotwReportQuery()
{
    QFETCH(bool, qsoSince);
    QFETCH(Items, expected);

    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"),
                         [](const HttpFixtureServer::Request &) { return Reply{200, "<eoh>\n<APP_LoTW_EOF>"}; });
    LotwQSLDownloader downloader;
    QSignalSpy complete(&downloader, &LotwQSLDownloader::receiveQSLComplete);
    downloader.receiveQSL(QDate(2024, 3, 7), qsoSince, QStringLiteral("OK1ABC/P"));
    QVERIFY(complete.wait());
    // For LoTW the items are named login and password and come after the query items.
    expected << std::pair<QString, QString>{"login", kUser} << std::pair<QString, QString>{"password", kPassword};
    const QByteArray target = m_server->requests().first().target;
    QCOMPARE(queryItems(target), expected);
    // "&" and "+" travel as escapes, so they arrive as typed.
    QVERIFY2(rawQuery(target).contains(QLatin1String("password=s3cr%26t%2Bx%20%3D%23%25%C3%BC")), target.constData());
    QVERIFY(rawQuery(target).contains(QLatin1String("login=op%2B1%26x%3D%C3%A9")));
}

void TestQSLDownloaders::lotwRejection_data()
{
    QTest::addColumn<QByteArray>("body");
    // Whether the body should be taken as a rejection of the account.
    QTest::addColumn<bool>("rejected");

    const QByteArray words = "Username/password incorrect";
    QTest::newRow("short page") << QByteArray("<html><body>" + words + "</body></html>") << true;
    // The COMMENT length 27 is the length of the rejection words, so the words form a field of a
    // real record.
    QByteArray large = "<eoh>\n<COMMENT:27>" + words + "<eor>\n";
    // The end mark and its line feed are 15 bytes, so the padding brings the body to exactly
    // 10,000 bytes.
    large += QByteArray(10000 - large.size() - 15, ' ') + "<APP_LoTW_EOF>\n";
    // At 10,000 bytes the same words inside a report do not reject it, and the run completes.
    QTest::newRow("10,000 bytes") << large << false;
    QByteArray justBelow = words;
    // The words padded with blanks to 9,999 bytes still count as a rejection.
    justBelow += QByteArray(9999 - justBelow.size(), ' ');
    QTest::newRow("9,999 bytes") << justBelow << true;
}

void TestQSLDownloaders::lotwRejection()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, rejected);

    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"),
                         [body](const HttpFixtureServer::Request &) { return Reply{200, body}; });
    LotwQSLDownloader downloader;
    QSignalSpy started(&downloader, &LotwQSLDownloader::receiveQSLStarted);
    QSignalSpy complete(&downloader, &LotwQSLDownloader::receiveQSLComplete);
    QSignalSpy failed(&downloader, &LotwQSLDownloader::receiveQSLFailed);
    downloader.receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
    QTRY_VERIFY(complete.count() + failed.count() > 0);
    if (rejected) {
        // A rejection never starts the merge.
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Incorrect login or password"));
        QCOMPARE(started.count(), 0);
    } else {
        QCOMPARE(complete.count(), 1);
    }
}

void TestQSLDownloaders::lotwMergeAndFailure()
{
    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("K1NEW")},
                                     {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, 10), Qt::UTC)}});
    // The real fixture report, which the file's other checks show to be more than 4096 bytes long.
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"), [](const HttpFixtureServer::Request &) {
        return Reply{200, fixture(QStringLiteral("lotw-report.adi"))};
    });
    {
        LotwQSLDownloader downloader;
        QSignalSpy progress(&downloader, &LotwQSLDownloader::receiveQSLProgress);
        QSignalSpy complete(&downloader, &LotwQSLDownloader::receiveQSLComplete);
        downloader.receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
        QVERIFY(complete.wait());
        // At least one progress signal, and the last one no higher than 100.
        QVERIFY(progress.count() > 0);
        QVERIFY(progress.last().first().toULongLong() <= 100);
        QCOMPARE(contactValue(id, QStringLiteral("lotw_qsl_rcvd")).toString(), QStringLiteral("Y"));
    }
    // The debug log has the size and the head of the report, not all of it.
    bool head = false;
    // Looks through the LoTW runtime log lines for text from the first part of the report.
    for (const auto &line : m_log->matching(QStringLiteral("tuvo.core.lotw.runtime")))
        head = head || line.message.contains(QLatin1String("ARRL Logbook of the World Status Report"));
    QVERIFY(head);
    // The report is longer than 4096 bytes, so keeping every line below 600 characters means it is
    // never logged whole.
    QVERIFY(fixture(QStringLiteral("lotw-report.adi")).size() > 4096);
    for (const auto &line : m_log->matching(QStringLiteral("tuvo.core.lotw.runtime")))
        QVERIFY2(line.message.size() < 600, qPrintable(line.message.left(200)));

    // A failed request tells why without the secret in the address.
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"),
                         [](const HttpFixtureServer::Request &) { return Reply{503, "busy"}; });
    LotwQSLDownloader downloader;
    QSignalSpy failed(&downloader, &LotwQSLDownloader::receiveQSLFailed);
    downloader.receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
    QVERIFY(failed.wait());
    const QString error = failed.first().first().toString();
    QVERIFY2(error.contains(QLatin1String("503")), qPrintable(error));
    QVERIFY2(!error.contains(OnlineService::percentEncoded(kPassword)), qPrintable(error));
    // The address in the failure text shows the password replaced by the masking text.
    QVERIFY(error.contains(QLatin1String("***MASKED***")));
}

void TestQSLDownloaders::lotwAbortThenNew()
{
    Reply stalled;
    stalled.silent = true;
    // The lambda holds stalled by reference, so the assignment further down changes the reply of
    // the next request.
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"), [&stalled](const HttpFixtureServer::Request &) { return stalled; });
    LotwQSLDownloader downloader;
    QSignalSpy started(&downloader, &LotwQSLDownloader::receiveQSLStarted);
    QSignalSpy complete(&downloader, &LotwQSLDownloader::receiveQSLComplete);
    QSignalSpy failed(&downloader, &LotwQSLDownloader::receiveQSLFailed);
    downloader.receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
    // Aborts only once the first request has reached the server and is held there.
    QTRY_COMPARE(m_server->requests().size(), 1);
    downloader.abortDownload();
    QVERIFY(m_server->roundTripAfterStoreRead());
    // The abort produced no signal, neither start, completion nor failure.
    QCOMPARE(started.count() + complete.count() + failed.count(), 0);

    stalled = Reply{200, "<eoh>\n<APP_LoTW_EOF>\n"};
    // The same downloader takes a new run after the abort and completes it without a failure.
    downloader.receiveQSL(QDate(2024, 1, 1), false, QStringLiteral("N0CAL"));
    QVERIFY(complete.wait());
    QCOMPARE(failed.count(), 0);
}

/* --------------------------------------------------------------------------- LoTW credits */

void TestQSLDownloaders::creditQuery_data()
{
    // The DXCC entity number to ask for; empty means no entity item.
    QTest::addColumn<QString>("entity");
    QTest::addColumn<Items>("expected");

    // With an entity, its item follows login and password.
    QTest::newRow("with entity") << QStringLiteral("291")
                                 << Items{{"login", kUser}, {"password", kPassword}, {"entity", "291"}};
    // With no entity, the query holds the account items only.
    QTest::newRow("without entity") << QString() << Items{{"login", kUser}, {"password", kPassword}};
}

void TestQSLDownloaders::creditQuery()
{
    QFETCH(QString, entity);
    QFETCH(Items, expected);

    // An empty credit report, enough for the download to complete.
    m_server->setHandler(QStringLiteral("/lotwuser/logbook/qslcards.php"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "<eoh>\n<APP_LoTW_EOF>"};
    });
    LotwDXCCCreditDownloader downloader;
    QSignalSpy complete(&downloader, &LotwDXCCCreditDownloader::downloadComplete);
    downloader.downloadCredits(entity);
    QVERIFY(complete.wait());
    const QByteArray target = m_server->requests().first().target;
    QCOMPARE(queryItems(target), expected);
    // A "+" goes as %2B: left as it is, it would arrive as a blank.
    QVERIFY2(rawQuery(target).contains(QLatin1String("%2B")), target.constData());
    // No "+" appears anywhere in the raw query, so none can be read back as a blank.
    QVERIFY(!rawQuery(target).contains(QLatin1Char('+')));
}

void TestQSLDownloaders::creditAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    // The expected failure text; empty when the answer should be merged.
    QTest::addColumn<QString>("failure");   // empty: merged
    // Whether the test contact ends up with a credit_granted value.
    QTest::addColumn<bool>("credited");

    // A login page made larger than 20,000 bytes, with the rejection words at its start.
    QByteArray login = "<html><head><title>Login</title></head><body><p>The username/password you entered is not "
                       "recognized.</p>";
    while (login.size() < 20000)
        login += "<div class=\"pad\">Please try again</div>";
    login += "</body></html>";
    QString loginText = QString::fromLatin1(login);
    // The expected failure is built the same way the page is reduced: p and div tags become
    // blanks, the other tags go, blanks are joined and the first 500 characters are kept.
    loginText.replace(QRegularExpression(QStringLiteral("</?(p|div)\\b[^>]*>")), QStringLiteral(" "));
    loginText.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    loginText = loginText.simplified().left(500);

    const QByteArray credits = fixture(QStringLiteral("lotw-credits.adi"));
    // The credit fixture cut just before its end mark.
    QByteArray cut = credits.left(credits.indexOf("<APP_LoTW_EOF>"));
    QTest::newRow("complete") << credits << QString() << true;
    // A page this large carrying the rejection words is reported by its text, not as a rejected
    // login.
    QTest::newRow("20,000-byte login page") << login << loginText << false;
    // The same words in a short body mean a rejected account.
    QTest::newRow("short login page") << QByteArray("The username/password you entered is not recognized")
                                      << QStringLiteral("Incorrect login or password") << false;
    QTest::newRow("markup only") << QByteArray("<html> <body>\n</body> </html>")
                                 << QStringLiteral("LoTW returned a non-ADIF response") << false;
    // Without its end mark the report is not merged, and the contact gets no credit.
    QTest::newRow("no end marker") << cut << QStringLiteral("Incomplete LoTW DXCC credit response") << false;
    // The fixture's header ends in a lower-case "<eoh>".
    QByteArray upper = credits;
    upper.replace("<eoh>", "<EOH>");
    // The header end is found in either case, so this row still merges.
    QTest::newRow("upper-case EOH") << upper << QString() << true;
    QByteArray withLength = credits;
    withLength.replace("<APP_LoTW_EOF>", "<app_lotw_eof:0>");
    // An end mark written in lower case with a zero length field also ends the report.
    QTest::newRow("end marker with a length") << withLength << QString() << true;
}

void TestQSLDownloaders::creditAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QFETCH(bool, credited);

    // Callsign and start time set so that one credit in the fixture falls on this contact.
    const qlonglong id = addContact({{QStringLiteral("callsign"), QStringLiteral("W1OWN")},
                                     {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 23), QTime(12, 0), Qt::UTC)}});
    m_server->setHandler(QStringLiteral("/lotwuser/logbook/qslcards.php"),
                         [body](const HttpFixtureServer::Request &) { return Reply{200, body}; });
    LotwDXCCCreditDownloader downloader;
    QSignalSpy started(&downloader, &LotwDXCCCreditDownloader::downloadStarted);
    QSignalSpy complete(&downloader, &LotwDXCCCreditDownloader::downloadComplete);
    QSignalSpy failed(&downloader, &LotwDXCCCreditDownloader::downloadFailed);
    downloader.downloadCredits(QStringLiteral("291"));
    // Waits for either outcome; started counts only in the rows that merge.
    QTRY_VERIFY(complete.count() + failed.count() > 0);
    if (failure.isEmpty()) {
        QCOMPARE(complete.count(), 1);
        QCOMPARE(started.count(), 1);
    } else {
        QCOMPARE(failed.first().first().toString(), failure);
        QCOMPARE(started.count(), 0);
    }
    // A merged answer leaves credit_granted set, a failing one leaves it empty.
    QCOMPARE(!contactValue(id, QStringLiteral("credit_granted")).toString().isEmpty(), credited);
}

void TestQSLDownloaders::creditWithoutAccount()
{
    // Kept so the account name can be put back for the tests after this one.
    const QString user = LotwBase::getUsername();
    // Clears the LoTW account name while the stored password stays.
    QVERIFY(LogParam::setLotwUsername(QString()));
    LotwDXCCCreditDownloader downloader;
    QSignalSpy failed(&downloader, &LotwDXCCCreditDownloader::downloadFailed);
    downloader.downloadCredits(QStringLiteral("291"));
    // Checked without waiting, so the failure comes before downloadCredits returns.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("LoTW is not configured properly"));
    QVERIFY(m_server->roundTripAfterStoreRead());
    // No request at all reached the server without an account name.
    QCOMPARE(m_server->requests().size(), 0);
    // Puts the account name back, so later tests run with the stored account again.
    QVERIFY(LogParam::setLotwUsername(user));
}

QTEST_MAIN(TestQSLDownloaders)
#include "tst_qsldownloaders.moc"
