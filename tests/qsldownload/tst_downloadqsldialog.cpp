// The QSL download dialog with both services played by a local server: its form, services
// without an account, the callsign choice, the order of the services, a failing service, a
// cancel, the summary, and the saved dates (a date moves to today only when a service merged its
// confirmations; a log that cannot take them stops no download).

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/progressrun.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/eqsl/eqslbase.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "service/lotw/lotwbase.h"
#include "ui/downloadqsldialog.h"

using namespace ProgressRun;

namespace {

using Reply = HttpFixtureServer::Reply;

// The password contains &, + and =, which have special meaning in URL queries. cleanup checks
// after every test that the recorded log never shows it.
const QString kPassword = QStringLiteral("pw&+=1");

QDate todayUtc()
{
    // Dates that move are expected to equal the current UTC date, not the local one.
    return QDateTime::currentDateTimeUtc().date();
}

// Every text the summary shows.
QString summaryText(QDialog *summary)
{
    // Collects the plain text of every text edit and label in the summary, so the checks can find
    // a service marker whichever widget shows it.
    QString text;
    for (auto *edit : summary->findChildren<QPlainTextEdit *>())
        text += edit->toPlainText() + QLatin1Char('\n');
    for (auto *edit : summary->findChildren<QTextEdit *>())
        text += edit->toPlainText() + QLatin1Char('\n');
    for (auto *label : summary->findChildren<QLabel *>())
        text += label->text() + QLatin1Char('\n');
    return text;
}

// Lets the answerer keep the summary's text and close it: rejected (which closes the download
// dialog too) or accepted (which leaves it open).
void captureSummary(DialogAnswerer &answerer, QString &summary, bool accept = false)
{
    // Only a dialog whose class name is QSLImportStatDialog is handled here. The captured
    // reference to summary must outlive the answerer, which the callers ensure by declaring it
    // first.
    answerer.setDialogHandler([&summary, accept](QDialog *shown) {
        if (shown->metaObject()->className() == QByteArray("QSLImportStatDialog")) {
            summary = summaryText(shown);
            if (accept)
                shown->accept();
            else
                shown->reject();
        }
    });
}

} // namespace

class TestDownloadQSLDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void unconfiguredServices_data();
    void unconfiguredServices();
    void profileCallsignWins();
    void nothingChecked();
    void eqslFailsLotwRuns();
    void cancelDuringEqsl();
    void cancelDuringMerge();
    void lastDates_data();
    void lastDates();
    void pageInPlaceOfAReportKeepsTheDate();
    void choicesNotStoredStopNothing_data();
    void choicesNotStoredStopNothing();
    void screenshot();

private:
    // Both services checked in QSL mode with the dates and the callsign set.
    void prepare(DownloadQSLDialog &dialog, const QDate &date = QDate(2024, 1, 1));
    // Presses the OK button, which form shows is labelled "&Download".
    void download(DownloadQSLDialog &dialog);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    // Recreated in init for every test, so handlers set by one test never reach the next.
    std::unique_ptr<HttpFixtureServer> m_server;
};

void TestDownloadQSLDialog::initTestCase()
{
    // Set before anything is shown; the box titles checked below read "Tuvo Information" and "Tuvo
    // Error".
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    // Both accounts are saved with the same password; the eQSL username is upper case and the LoTW
    // one lower case.
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("N0CAL"), kPassword));
    QVERIFY(LotwBase::saveUsernamePassword(QStringLiteral("n0cal"), kPassword));
    // Two contacts whose station callsigns the LoTW callsign combo lists; form expects them
    // upper-cased as OK1ABC and N0CAL.
    addContact({{QStringLiteral("station_callsign"), QStringLiteral("n0cal")}});
    addContact({{QStringLiteral("station_callsign"), QStringLiteral("OK1ABC")}});
}

void TestDownloadQSLDialog::init()
{
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // Both services' root URLs point at the local server, so every request in these tests goes to
    // it.
    EQSLBase::setRootURL(m_server->url(QString()));
    LotwBase::setRootURL(m_server->url(QString()));
    // The eQSL inbox page only holds a link; the ADI file itself is fetched by a second request to
    // the linked path.
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "<a href=\"/downloadedfiles/x.adi\">.ADI file</a>"};
    });
    m_server->setReply(QStringLiteral("/downloadedfiles/x.adi"), Reply{200, fixture(QStringLiteral("eqsl-inbox.adi"))});
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"), [](const HttpFixtureServer::Request &) {
        return Reply{200, fixture(QStringLiteral("lotw-report.adi"))};
    });
    // Some tests store other choices through the dialog, so both services are switched back on in
    // QSL mode before each test.
    for (const QString &service : {QStringLiteral("eqsl"), QStringLiteral("lotw")}) {
        QVERIFY(LogParam::setDownloadQSLEnabled(service, true));
        QVERIFY(LogParam::setDownloadQSLQsoQsl(service, true));
    }
    // Emptied so cleanup only sees messages from the current test.
    m_log->clear();
}

void TestDownloadQSLDialog::cleanup()
{
    QVERIFY(m_log->showing(kPassword).isEmpty());
}

void TestDownloadQSLDialog::prepare(DownloadQSLDialog &dialog, const QDate &date)
{
    child<QGroupBox>(dialog, "eqslGroupBox")->setChecked(true);
    child<QGroupBox>(dialog, "lotwGroupBox")->setChecked(true);
    child<QComboBox>(dialog, "eqslDateTypeCombo")->setCurrentIndex(0);
    child<QComboBox>(dialog, "lotwDateTypeCombo")->setCurrentIndex(0);
    child<QDateEdit>(dialog, "eqslDateEdit")->setDate(date);
    child<QDateEdit>(dialog, "lotwDateEdit")->setDate(date);
}

void TestDownloadQSLDialog::download(DownloadQSLDialog &dialog)
{
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

void TestDownloadQSLDialog::form()
{
    DownloadQSLDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Download QSLs"));
    // Index 0 is "QSLs Since" and index 1 is "QSOs Since"; lastDates relies on this order.
    for (const char *name : {"eqslDateTypeCombo", "lotwDateTypeCombo"}) {
        auto *combo = child<QComboBox>(dialog, name);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("QSLs Since"));
        QCOMPARE(combo->itemText(1), QStringLiteral("QSOs Since"));
    }
    const QString format = LogLocale().formatDateShortWithYYYY();
    QCOMPARE(child<QDateEdit>(dialog, "eqslDateEdit")->displayFormat(), format);
    QCOMPARE(child<QDateEdit>(dialog, "lotwDateEdit")->displayFormat(), format);
    QCOMPARE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Download"));
    QVERIFY(!child<QComboBox>(dialog, "lotwMyCallsignCombo")->isEditable());
    QCOMPARE(child<QLabel>(dialog, "eqslQTHProfileLabel")->text(), QStringLiteral("eQSL QTH Profile"));
    QCOMPARE(child<QLabel>(dialog, "lotwMyCallsignLabel")->text(), QStringLiteral("My Callsign"));
    QVERIFY(child<QLineEdit>(dialog, "eqslQTHProfileEdit")->minimumWidth() >= 200);

    // The callsigns of the log, upper case, no placeholder.
    auto *callsigns = child<QComboBox>(dialog, "lotwMyCallsignCombo");
    QStringList texts;
    for (int i = 0; i < callsigns->count(); ++i)
        texts << callsigns->itemText(i);
    QCOMPARE(texts, (QStringList{"OK1ABC", "N0CAL"}));

    QStringList order;
    QWidget *widget = child<QGroupBox>(dialog, "eqslGroupBox");
    // Walks the focus chain eight steps, skipping unnamed widgets, Qt-internal ones named with
    // "qt_" and those that take no focus, to capture the tab order the user sees.
    for (int i = 0; i < 8; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))
               || widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"eqslGroupBox", "eqslDateTypeCombo", "eqslDateEdit", "eqslQTHProfileEdit",
                                 "lotwGroupBox", "lotwDateTypeCombo", "lotwDateEdit", "lotwMyCallsignCombo"}));
}

void TestDownloadQSLDialog::unconfiguredServices_data()
{
    QTest::addColumn<bool>("eqslConfigured");
    QTest::addColumn<bool>("lotwConfigured");
    QTest::newRow("eQSL without account") << false << true;
    QTest::newRow("LoTW without account") << true << false;
}

void TestDownloadQSLDialog::unconfiguredServices()
{
    QFETCH(bool, eqslConfigured);
    QFETCH(bool, lotwConfigured);

    // An empty username makes that service's group disabled and unchecked, with a tooltip pointing
    // to Settings. Both usernames are set back at the end for the later tests.
    QVERIFY(LogParam::setEqslUsername(eqslConfigured ? QStringLiteral("N0CAL") : QString()));
    QVERIFY(LogParam::setLotwUsername(lotwConfigured ? QStringLiteral("n0cal") : QString()));
    DownloadQSLDialog dialog;
    auto *eqsl = child<QGroupBox>(dialog, "eqslGroupBox");
    auto *lotw = child<QGroupBox>(dialog, "lotwGroupBox");
    QCOMPARE(eqsl->isEnabled(), eqslConfigured);
    QCOMPARE(eqsl->isChecked(), eqslConfigured);
    QCOMPARE(lotw->isEnabled(), lotwConfigured);
    QCOMPARE(lotw->isChecked(), lotwConfigured);
    if (!eqslConfigured)
        QCOMPARE(eqsl->toolTip(), QStringLiteral("eQSL is not configured properly.<p> Please, use <b>Settings</b> dialog to configure it.</p>"));
    if (!lotwConfigured)
        QCOMPARE(lotw->toolTip(), QStringLiteral("LoTW is not configured properly.<p> Please, use <b>Settings</b> dialog to configure it.</p>"));
    QVERIFY(LogParam::setEqslUsername(QStringLiteral("N0CAL")));
    QVERIFY(LogParam::setLotwUsername(QStringLiteral("n0cal")));
}

void TestDownloadQSLDialog::profileCallsignWins()
{
    // With no station profile active, the stored last callsign N0CAL is selected. Once profile
    // "club" is current, its callsign OK1ABC is selected instead.
    QVERIFY(LogParam::setDownloadQSLLotwLastMyCallsign(QStringLiteral("N0CAL")));
    {
        DownloadQSLDialog dialog;
        QCOMPARE(child<QComboBox>(dialog, "lotwMyCallsignCombo")->currentText(), QStringLiteral("N0CAL"));
    }
    StationProfile station;
    station.profile_name = QStringLiteral("club");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    DownloadQSLDialog dialog;
    QCOMPARE(child<QComboBox>(dialog, "lotwMyCallsignCombo")->currentText(), QStringLiteral("OK1ABC"));
    // The current profile is cleared so later dialogs fall back to the stored callsign again.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QString()));
}

void TestDownloadQSLDialog::nothingChecked()
{
    DownloadQSLDialog dialog;
    child<QGroupBox>(dialog, "eqslGroupBox")->setChecked(false);
    child<QGroupBox>(dialog, "lotwGroupBox")->setChecked(false);
    DialogAnswerer answerer;
    download(dialog);
    QVERIFY(answerer.waitForAnswered(1));
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Information"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("No service selected"));
    // With nothing checked, only the information box appears and no request reaches the server.
    QCOMPARE(m_server->requests().size(), 0);
}

void TestDownloadQSLDialog::eqslFailsLotwRuns()
{
    // eQSL answers with a page reporting a bad login; the dialog has to show an error and still
    // run LoTW.
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "<b>No such Username/Password found</b>"};
    });
    DownloadQSLDialog dialog;
    prepare(dialog);
    dialog.show();

    QString summary;
    QList<Qt::TextFormat> formats;
    DialogAnswerer answerer;
    // Records the text format of each visible message box at the moment it is answered; the error
    // must be shown as plain text.
    answerer.setObserver([&formats](const DialogAnswerer::Answered &) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible())
                formats.append(box->textFormat());
        }
    });
    captureSummary(answerer, summary);
    download(dialog);
    QTRY_VERIFY(!summary.isEmpty());
    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Error"));
    QCOMPARE(shown.at(0).text, QStringLiteral("eQSL update failed: Incorrect Password or QTHProfile Id"));
    QCOMPARE(formats.value(0), Qt::PlainText);
    QCOMPARE(shown.at(1).className, QStringLiteral("QSLImportStatDialog"));
    QVERIFY2(summary.contains(QLatin1String("* LoTW")), qPrintable(summary));
    QVERIFY2(!summary.contains(QLatin1String("* eQSL")), qPrintable(summary));
    // eQSL first, then LoTW.
    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(m_server->requests().at(0).target.startsWith("/qslcard/DownloadInBox.cfm"));
    QVERIFY(m_server->requests().at(1).target.startsWith("/lotwuser/lotwreport.adi"));
    // Closing the summary closes the dialog.
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestDownloadQSLDialog::cancelDuringEqsl()
{
    // A silent reply leaves the request unanswered. The handler captures the reply by reference,
    // so assigning a new value later changes what the same handler returns.
    Reply stalled;
    stalled.silent = true;
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"),
                         [&stalled](const HttpFixtureServer::Request &) { return stalled; });
    DownloadQSLDialog dialog;
    prepare(dialog);
    child<QGroupBox>(dialog, "eqslGroupBox")->setChecked(false);
    dialog.show();

    // A completed LoTW run first: its result waits for the next summary.
    DialogAnswerer answerer;
    QString summary;
    // Accepting the summary leaves the download dialog open for the next run.
    captureSummary(answerer, summary, true);   // stays in the download dialog
    download(dialog);
    QTRY_VERIFY(!summary.isEmpty());
    QVERIFY(dialog.isVisible());

    // Now eQSL and LoTW; eQSL is cancelled while its request waits.
    summary.clear();
    answerer.clear();
    child<QGroupBox>(dialog, "eqslGroupBox")->setChecked(true);
    const qsizetype before = m_server->requests().size();
    download(dialog);
    // Exactly one new request means the eQSL inbox request is waiting while the progress dialog
    // shows.
    QTRY_COMPARE(m_server->requests().size(), before + 1);
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = visibleProgress(dialog)));
    QCOMPARE(progress->labelText(), QStringLiteral("Downloading from eQSL"));
    progress->findChild<QPushButton *>()->click();
    QVERIFY(m_server->roundTripAfterStoreRead());
    // The count stays one higher than before the second run, so LoTW never started after the
    // cancel; no summary or box appears either.
    QCOMPARE(m_server->requests().size(), before + 1);
    QVERIFY(summary.isEmpty());
    QCOMPARE(boxes(answerer).size(), 0);

    // The dialog takes the next run after the cancel; it ends in a summary again.
    stalled = Reply{200, "No such Callsign found"};
    child<QGroupBox>(dialog, "lotwGroupBox")->setChecked(false);
    captureSummary(answerer, summary);
    download(dialog);
    QTRY_VERIFY(!summary.isEmpty());
}

// A cancel once the merge has begun: the merge runs to its end and its summary shows, and no
// later service runs.
void TestDownloadQSLDialog::cancelDuringMerge()
{
    DownloadQSLDialog dialog;
    prepare(dialog);
    dialog.show();

    QString summary;
    DialogAnswerer answerer;
    captureSummary(answerer, summary);
    download(dialog);
    // The downloader exists only after Download is pressed, so the connection is made afterwards.
    // The cancel is clicked when receiveQSLStarted fires, after the download has begun.
    auto *downloader = dialog.findChild<EQSLQSLDownloader *>();
    QVERIFY(downloader);
    bool cancelled = false;
    connect(downloader, &EQSLQSLDownloader::receiveQSLStarted, this, [&dialog, &cancelled] {
        if (QProgressDialog *progress = visibleProgress(dialog)) {
            progress->findChild<QPushButton *>()->click();
            cancelled = true;
        }
    });
    QTRY_VERIFY(!summary.isEmpty());
    QVERIFY(cancelled);
    QVERIFY2(summary.contains(QLatin1String("* eQSL")), qPrintable(summary));
    QVERIFY(m_server->roundTripAfterStoreRead());
    // No LoTW request is made, although LoTW was checked, because the cancel stops the services
    // after eQSL.
    for (const auto &request : m_server->requests())
        QVERIFY(!request.target.startsWith("/lotwuser/"));
}

void TestDownloadQSLDialog::lastDates_data()
{
    // eqslMoves and lotwMoves tell whether each stored date is expected to become today; type 1 is
    // "QSOs Since".
    QTest::addColumn<bool>("eqslChecked");
    QTest::addColumn<int>("eqslType");
    QTest::addColumn<bool>("eqslFails");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("eqslMoves");
    QTest::addColumn<bool>("lotwMoves");

    //                                       eQSL on, type, fails, cancel  eQSL today, LoTW today
    QTest::newRow("unchecked keeps shown")    << false << 0 << false << false << false << true;
    QTest::newRow("failed keeps shown")       << true << 0 << true << false << false << true;
    QTest::newRow("QSL mode moves to today")  << true << 0 << false << false << true << true;
    QTest::newRow("QSOs Since keeps shown")   << true << 1 << false << false << false << true;
    QTest::newRow("cancel keeps both shown")  << true << 0 << false << true << false << false;
}

void TestDownloadQSLDialog::lastDates()
{
    QFETCH(bool, eqslChecked);
    QFETCH(int, eqslType);
    QFETCH(bool, eqslFails);
    QFETCH(bool, cancel);
    QFETCH(bool, eqslMoves);
    QFETCH(bool, lotwMoves);

    // A normal inbox page by default, an HTTP 500 for the failing row, and a silent reply for the
    // cancel row so the cancel can land while the request waits.
    Reply inbox{200, "<a href=\"/downloadedfiles/x.adi\">.ADI file</a>"};
    if (eqslFails)
        inbox = Reply{500, "broken"};
    if (cancel)
        inbox.silent = true;
    m_server->setHandler(QStringLiteral("/qslcard/DownloadInBox.cfm"), [inbox](const HttpFixtureServer::Request &) { return inbox; });

    const QDate shown(2024, 2, 3);
    DownloadQSLDialog dialog;
    prepare(dialog, shown);
    child<QGroupBox>(dialog, "eqslGroupBox")->setChecked(eqslChecked);
    child<QComboBox>(dialog, "eqslDateTypeCombo")->setCurrentIndex(eqslType);
    dialog.show();

    bool summaryShown = false;
    DialogAnswerer answerer;
    answerer.setDialogHandler([&summaryShown](QDialog *shown) {
        if (shown->metaObject()->className() == QByteArray("QSLImportStatDialog")) {
            summaryShown = true;
            shown->reject();
        }
    });
    download(dialog);
    // Pressing Download stores the dates shown, not today's.
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("eqsl")), shown);
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("lotw")), shown);
    if (cancel) {
        // The single request is the eQSL inbox, left unanswered; LoTW has not started, which is
        // why its date does not move in the cancel row.
        QTRY_VERIFY(m_server->requests().size() == 1);
        QProgressDialog *progress = nullptr;
        QTRY_VERIFY((progress = visibleProgress(dialog)));
        progress->findChild<QPushButton *>()->click();
        QVERIFY(m_server->roundTripAfterStoreRead());
    } else {
        QTRY_VERIFY(summaryShown);
    }
    // Only a service that merged in QSL mode moves its date to today; unchecked, failed, "QSOs
    // Since" and cancelled runs keep the shown date.
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("eqsl")), eqslMoves ? todayUtc() : shown);
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("lotw")), lotwMoves ? todayUtc() : shown);
    // The checked state and the date type from the form are stored too: type 0 stores QSL mode as
    // true.
    QCOMPARE(LogParam::getDownloadQSLEnabled(QStringLiteral("eqsl")), eqslChecked);
    QCOMPARE(LogParam::getDownloadQSLQsoQsl(QStringLiteral("eqsl")), eqslType == 0);

    // A reopened dialog shows the stored dates.
    DownloadQSLDialog again;
    QCOMPARE(child<QDateEdit>(again, "eqslDateEdit")->date(), LogParam::getDownloadQSLLastDate(QStringLiteral("eqsl")));
}

void TestDownloadQSLDialog::pageInPlaceOfAReportKeepsTheDate()
{
    // Both services answer 200 with a web page where the report belongs: nothing is merged, each
    // says it failed, and neither date moves, so that the next download asks from it again.
    const QByteArray page = "<html><body><h1>Service unavailable</h1></body></html>";
    // The web page replaces both the eQSL ADI file and the LoTW report; the eQSL inbox still links
    // to the file, so the failure comes from the file's content.
    m_server->setReply(QStringLiteral("/downloadedfiles/x.adi"), Reply{200, page});
    m_server->setHandler(QStringLiteral("/lotwuser/lotwreport.adi"),
                         [page](const HttpFixtureServer::Request &) { return Reply{200, page}; });

    const QDate shown(2024, 2, 3);
    DownloadQSLDialog dialog;
    prepare(dialog, shown);
    dialog.show();
    QString summary;
    DialogAnswerer answerer;
    captureSummary(answerer, summary);
    download(dialog);
    QTRY_VERIFY(!summary.isEmpty());

    QStringList errors;
    for (const DialogAnswerer::Answered &box : answerer.answered()) {
        if (box.title == QLatin1String("Tuvo Error"))
            errors << box.text;
    }
    // Each service reports its own failure, with the page's heading in the message, eQSL first.
    QCOMPARE(errors, (QStringList{QStringLiteral("eQSL update failed: eQSL did not answer with a report: Service unavailable"),
                                  QStringLiteral("LoTW update failed: LoTW did not answer with a report: Service unavailable")}));
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("eqsl")), shown);
    QCOMPARE(LogParam::getDownloadQSLLastDate(QStringLiteral("lotw")), shown);
}

void TestDownloadQSLDialog::choicesNotStoredStopNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("lock") << "lock";
    QTest::newRow("read-only") << "read-only";
}

// The form's choices and the dates are only what the next opening offers: a log that cannot
// store them says so in the debug log, and both services are still asked and their answers
// summed up. Nothing of the choices is stored.
void TestDownloadQSLDialog::choicesNotStoredStopNothing()
{
    QFETCH(QString, fault);

    // Old dates and an old QTH profile are stored first; finding them unchanged at the end shows
    // that nothing was written.
    const QDate before(2023, 5, 6);
    for (const QString &service : {QStringLiteral("eqsl"), QStringLiteral("lotw")})
        QVERIFY(LogParam::setDownloadQSLLastDate(service, before));
    QVERIFY(LogParam::setDownloadQSLEqslLastQTHProfile(QStringLiteral("home")));

    UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
    // begin() puts the log into the chosen unwritable state until end() is called below; the
    // dialog runs completely inside that window.
    QVERIFY(broken.begin());
    m_log->clear();
    {
        DownloadQSLDialog dialog;
        prepare(dialog, QDate(2024, 2, 3));
        child<QLineEdit>(dialog, "eqslQTHProfileEdit")->setText(QStringLiteral("portable"));
        dialog.show();
        QString summary;
        DialogAnswerer answerer;
        captureSummary(answerer, summary);
        download(dialog);
        // A longer timeout than QTRY's default is given to this run.
        QTRY_VERIFY_WITH_TIMEOUT(!summary.isEmpty(), 30000);
        QVERIFY2(summary.contains(QLatin1String("* eQSL")) && summary.contains(QLatin1String("* LoTW")),
                 qPrintable(summary));
        // The storage failure is reported only in the debug log, so the summary is the only box
        // shown.
        QCOMPARE(boxes(answerer).size(), 1);   // the summary alone
    }
    QStringList asked;
    for (const auto &request : m_server->requests())
        asked << QString::fromLatin1(request.target.split('?').first());
    QCOMPARE(asked, (QStringList{"/qslcard/DownloadInBox.cfm", "/downloadedfiles/x.adi", "/lotwuser/lotwreport.adi"}));

    const QString category = QStringLiteral("tuvo.ui.downloadqsldialog.runtime");
    // One message about the choices for the whole run, and it has to include the reason the broken
    // log gives.
    const auto choices = m_log->matching(category, QStringLiteral("The download choices were not remembered"));
    QCOMPARE(choices.size(), 1);
    QVERIFY2(choices.first().message.contains(broken.reason()), qPrintable(choices.first().message));
    // Both services merged in QSL mode: each date would have moved to today.
    QCOMPARE(m_log->matching(category, QStringLiteral("The date of the")).size(), 2);

    broken.end();
    // With the log writable again, the earlier dates and QTH profile are still stored.
    for (const QString &service : {QStringLiteral("eqsl"), QStringLiteral("lotw")})
        QCOMPARE(LogParam::getDownloadQSLLastDate(service), before);
    QCOMPARE(LogParam::getDownloadQSLEqslLastQTHProfile(), QStringLiteral("home"));
}

void TestDownloadQSLDialog::screenshot()
{
    Screenshot shot(QStringLiteral("downloadqsldialog.png"), Screenshot::Keep::Always);
    DownloadQSLDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    // Both groups and the buttons are drawn, not a blank window.
    for (const char *name : {"eqslGroupBox", "lotwGroupBox", "buttonBox"}) {
        auto *widget = child<QWidget>(dialog, name);
        QVERIFY(widget->isVisible());
        QVERIFY(widget->height() > 10);
    }
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    // More than three distinct colours among every third pixel tells a drawn dialog apart from a
    // blank grab.
    QVERIFY(colours.size() > 3);
}

QTEST_MAIN(TestDownloadQSLDialog)
#include "tst_downloadqsldialog.moc"
