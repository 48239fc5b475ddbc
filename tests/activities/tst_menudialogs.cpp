// The main window's menu dialogs: which dialog each action runs and what it refreshes after,
// the modeless awards dialog, the alert dock, and the LoTW DXCC credit download with its
// entity choice, progress, summary, failure and cancel; LoTW is played by a local server and its
// password lives in a real Secret Service.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "logformat/logformat.h"
#include "models/logbookmodel.h"
#include "service/lotw/lotwbase.h"
#include "service/lotw/lotwdxcccreditdownloader.h"
#include "service/lotw/lotwownentities.h"
#include "ui/awardsdialog.h"
#include "ui/component/smartsearchbox.h"
#include "ui/logbookwidget.h"
#include "ui/mainwindow.h"

namespace {

void execSql(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

void addContact(const QString &callsign, const QVariant &myDxcc, const QVariant &myCountry,
                const QVariant &stationCallsign)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, my_dxcc, my_country_intl, "
                                 "station_callsign) VALUES (:callsign, '2024-05-01T10:00:00Z', '20m', 'CW', "
                                 ":my_dxcc, :my_country, :station_callsign)"));
    query.bindValue(QStringLiteral(":callsign"), callsign);
    query.bindValue(QStringLiteral(":my_dxcc"), myDxcc);
    query.bindValue(QStringLiteral(":my_country"), myCountry);
    query.bindValue(QStringLiteral(":station_callsign"), stationCallsign);
    if (!query.exec())
        qFatal("insert: %s", qPrintable(query.lastError().text()));
}

// One own contact: entity, country, station callsign (a null text stands for NULL).
struct Own
{
    // A negative entity stands for NULL: entityLabels binds it as an empty QVariant, so the
    // contact gets no my_dxcc.
    int dxcc;
    // A null string is stored as NULL, while an empty or blank one is stored as text, so the rows
    // can tell the two apart.
    QString country;
    QString callsign;
};

// Sorted callsigns whose text joined with ", " is exactly length characters long (≥ 29).
QStringList callsignsJoinedTo(int length)
{
    QStringList calls{QStringLiteral("OK1AA"), QStringLiteral("OK1AB"), QStringLiteral("OK1AC"),
                      QStringLiteral("OK1AD")};
    // Four five-letter callsigns plus the four ", " separators that join five items, 28
    // characters, fixed before the last callsign is sized.
    const int used = 4 * 5 + 4 * 2;
    // The fifth callsign takes the rest, so the joined text comes out exactly length long; for 49
    // it is "OK1AZ" plus sixteen X's, 21 characters, and being "OK1AZ…" it sorts after OK1AD,
    // keeping the list sorted.
    calls << QStringLiteral("OK1AZ") + QString(length - used - 5, QLatin1Char('X'));
    return calls;
}

} // namespace

// QTest::addColumn<QList<Own>> in entityLabels_data needs the list registered as a metatype.
Q_DECLARE_METATYPE(QList<Own>)

class TestMenuDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void dialogs_data();
    void dialogs();
    void filterDialogRefreshesFilterList();
    void statisticsWithoutWindow();
    void awardsAreModeless();
    void alertsShowDock();

    void entityLabels_data();
    void entityLabels();
    void creditsNeedLotwUser();
    void creditsNeedOwnEntity_data();
    void creditsNeedOwnEntity();
    void creditsProgress();
    void creditsFinish_data();
    void creditsFinish();
    void creditsCancelled();
    void creditsFailureShownAsText();
    void creditsServed();

private:
    QAction *action(const char *name) const;
    LogbookWidget *logbook() const;
    // Runs the menu action, picks the entity at index choice, and returns the new downloader;
    // with dropAnswer its request is dropped, so the test decides what it reports.
    LotwDXCCCreditDownloader *startCredits(QStringList *items = nullptr, int choice = 0, bool dropAnswer = true);
    QProgressDialog *progress() const;
    // Presses the progress dialog's Cancel button, as the operator does.
    void cancelProgress();

    std::unique_ptr<TestDatabase> m_log;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<HttpFixtureServer> m_server;
    // LoTW's credit answer; silent (held back) unless a test sets one.
    HttpFixtureServer::Reply m_creditReply;
};

void TestMenuDialogs::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // The handler reads m_creditReply on each request rather than once, so whatever a test puts
    // there before the download starts is what LoTW answers.
    m_server->setHandler(QStringLiteral("/lotwuser/logbook/qslcards.php"),
                         [this](const HttpFixtureServer::Request &) { return m_creditReply; });
    // All LoTW traffic goes to the local fixture server; this must be set before any download is
    // started.
    LotwBase::setRootURL(m_server->url(QString()));
    // The '+' in the password is there so creditsServed can check that it travels percent-encoded
    // as %2B.
    QVERIFY(LotwBase::saveUsernamePassword(QStringLiteral("OK1ABC"), QStringLiteral("pw+1")));
    // The window is made last, once the LoTW root and the credentials are in place.
    m_window = std::make_unique<MainWindow>();
}

void TestMenuDialogs::cleanupTestCase()
{
    // The window goes first, while the test database it was built on still exists.
    m_window.reset();
    m_log.reset();
}

void TestMenuDialogs::init()
{
    // Each test starts from an empty log.
    execSql(QStringLiteral("DELETE FROM contacts"));
    // creditsNeedLotwUser clears the username, so it is restored for every test.
    QVERIFY(LogParam::setLotwUsername(QStringLiteral("OK1ABC")));
    m_creditReply = HttpFixtureServer::Reply();
    // By default the server holds its credit answer back, so a started download stays pending
    // until the test itself emits a result or cancels.
    m_creditReply.silent = true;
    // Reloads the table so the model reflects the emptied log before the test looks at it.
    logbook()->updateTable();
}

void TestMenuDialogs::cleanup()
{
    // Nothing of a download outlives its test, and nothing it left behind opens a box later.
    DialogAnswerer answerer;
    // Any box still appearing while the test waits is rejected here and counted, which makes the
    // final count fail the test instead of leaving the box for the next one.
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    // QTRY_ gives queued deletions time to run before the check fails.
    QTRY_VERIFY(m_window->findChildren<LotwDXCCCreditDownloader *>().isEmpty());
    QTRY_VERIFY(m_window->findChildren<QProgressDialog *>().isEmpty());
    QCOMPARE(answerer.answered().size(), 0);
}

QAction *TestMenuDialogs::action(const char *name) const
{
    auto *found = m_window->findChild<QAction *>(QString::fromLatin1(name));
    // A missing action aborts the whole run, because every caller would otherwise dereference a
    // null pointer.
    if (!found)
        qFatal("no action %s", name);
    return found;
}

LogbookWidget *TestMenuDialogs::logbook() const
{
    // Found by object name; callers use the result without a null check.
    return m_window->findChild<LogbookWidget *>(QStringLiteral("logbookWidget"));
}

QProgressDialog *TestMenuDialogs::progress() const
{
    // Returns the first progress dialog under the window, or null once it has gone.
    return m_window->findChild<QProgressDialog *>();
}

void TestMenuDialogs::cancelProgress()
{
    QProgressDialog *dialog = progress();
    QVERIFY(dialog);
    QPushButton *cancel = nullptr;
    // The button is matched by its visible text; if several match, the last one found is used.
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Cancel"))
            cancel = button;
    QVERIFY(cancel);
    cancel->click();
}

void TestMenuDialogs::dialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog");
    // Whether the window emits logbookUpdated after the dialog is closed, even on Cancel.
    QTest::addColumn<bool>("refreshes");

    QTest::newRow("import") << "actionImport" << "ImportDialog" << true;
    QTest::newRow("export") << "actionExport" << "ExportDialog" << true;
    QTest::newRow("upload") << "actionServiceUpload" << "UploadQSODialog" << true;
    QTest::newRow("QSL download") << "actionServiceDownload" << "DownloadQSLDialog" << true;
    QTest::newRow("Cabrillo") << "actionExportCabrillo" << "CabrilloExportDialog" << false;
    QTest::newRow("labels") << "actionPrintQslLabels" << "QSLPrintLabelDialog" << false;
    QTest::newRow("DXCC submission") << "actionDXCCSubmission" << "DXCCSubmissionDialog" << false;
    QTest::newRow("gallery") << "actionQSLGallery" << "QSLGalleryDialog" << false;
    QTest::newRow("filters") << "actionQSOFilters" << "QSOFilterDialog" << false;
}

void TestMenuDialogs::dialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    QFETCH(bool, refreshes);

    // One contact exists before the dialog opens.
    addContact(QStringLiteral("OK1AAA"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
    // The spy is made before the trigger, so it counts any refresh caused by the action.
    QSignalSpy updated(logbook(), &LogbookWidget::logbookUpdated);
    DialogAnswerer answerer;
    // Cancelled, and a contact arrives meanwhile: a refreshed log shows it.
    answerer.setDialogHandler([](QDialog *shown) {
        addContact(QStringLiteral("OK1BBB"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
        shown->reject();
    });
    // The answerer closes the dialog from inside the action, so trigger() returns only after it
    // has been handled.
    this->action(qPrintable(action))->trigger();

    // Exactly one dialog must have opened, and of the expected class.
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().className, dialog);
    // Actions without a refresh are checked only for the absence of the signal.
    QCOMPARE(updated.count() > 0, refreshes);
    if (refreshes)
        QTRY_COMPARE(m_window->findChild<LogbookModel *>()->rowCount(), 2);
}

void TestMenuDialogs::filterDialogRefreshesFilterList()
{
    auto *filters = m_window->findChild<SmartSearchBox *>(QStringLiteral("userSelectFilter"));
    QVERIFY(filters);
    const QString none = filters->currentText();
    // "DX only" is not an item yet, so setting it leaves the current text unchanged, as the next
    // check proves.
    filters->setCurrentText(QStringLiteral("DX only"));
    QCOMPARE(filters->currentText(), none);

    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *shown) {
        // The filter is written to the database while the dialog is open, as if the operator had
        // saved it there.
        execSql(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES ('DX only', 0)"));
        shown->reject();
    });
    action("actionQSOFilters")->trigger();
    QCOMPARE(answerer.answered().size(), 1);
    // The new filter can be chosen at once.
    filters->setCurrentText(QStringLiteral("DX only"));
    QCOMPARE(filters->currentText(), QStringLiteral("DX only"));

    // Restores the box and removes the row, then reloads the list so later tests see the original
    // filters.
    filters->setCurrentText(none);
    execSql(QStringLiteral("DELETE FROM qso_filters"));
    logbook()->refreshUserFilter();
}

void TestMenuDialogs::statisticsWithoutWindow()
{
    // The top-level widgets that already exist, so that only ones opened by the action count.
    const QWidgetList before = QApplication::topLevelWidgets();
    DialogAnswerer answerer;
    action("actionStatistics")->trigger();
    // Gives anything the action opens time to appear before the checks.
    QTest::qWait(60);
    QCOMPARE(answerer.answered().size(), 0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(widget) || !widget->isVisible(), widget->metaObject()->className());
}

void TestMenuDialogs::awardsAreModeless()
{
    // Two contacts of entity 503 with NULL country and station callsign.
    addContact(QStringLiteral("OK1AAA"), 503, QString(), QString());
    addContact(QStringLiteral("DL1BBB"), 503, QString(), QString());
    logbook()->updateTable();
    auto *model = m_window->findChild<LogbookModel *>();
    QTRY_COMPARE(model->rowCount(), 2);

    action("actionAwards")->trigger();
    // QPointer lets the test see later whether the dialog was destroyed.
    QPointer<AwardsDialog> awards = m_window->findChild<AwardsDialog *>();
    QVERIFY(awards);
    QVERIFY(awards->isVisible());
    // trigger() returned while the dialog is still open, and it is not modal, so the log stays
    // usable beside it.
    QVERIFY(!awards->isModal());

    // A selected condition acts as a filter on the log: only OK1AAA's row remains.
    emit awards->awardConditionSelected(QString(), QString(), QStringLiteral("callsign = 'OK1AAA'"));
    QTRY_COMPARE(model->rowCount(), 1);

    awards->close();
    // Closing destroys the dialog, and its filter is lifted, so both rows return.
    QTRY_VERIFY(awards.isNull());
    QTRY_COMPARE(model->rowCount(), 2);
}

void TestMenuDialogs::alertsShowDock()
{
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("alertDockWidget"));
    QVERIFY(dock);
    for (const char *name : {"actionShowAlerts", "actionAlerts"}) {
        // The dock is hidden before each action, so each of the two actions must show it by
        // itself.
        dock->hide();
        action(name)->trigger();
        QVERIFY2(!dock->isHidden(), name);
    }
}

void TestMenuDialogs::entityLabels_data()
{
    QTest::addColumn<QList<Own>>("contacts");
    QTest::addColumn<QStringList>("labels");

    const QString czech = QStringLiteral("Czech Republic");
    // The lower-case "ok1abc" merges with "OK1ABC", and the callsigns are listed sorted and upper
    // case.
    QTest::newRow("country and callsigns") << QList<Own>{{503, czech, QStringLiteral("ok1abc")},
                                                         {503, czech, QStringLiteral("OK1ABC/P")},
                                                         {503, czech, QStringLiteral("OK1ABC")}}
                                           << QStringList{QStringLiteral("503 - Czech Republic (OK1ABC, OK1ABC/P)")};
    // A NULL or blank country becomes "Unknown DXCC Entity", and a NULL callsign adds nothing to
    // the list.
    QTest::newRow("no country name") << QList<Own>{{291, QString(), QStringLiteral("W1AW")}, {291, QStringLiteral("  "), QString()}}
                                     << QStringList{QStringLiteral("291 - Unknown DXCC Entity (W1AW)")};
    // With only NULL or blank station callsigns the label has no parentheses at all.
    QTest::newRow("no station callsign") << QList<Own>{{230, QStringLiteral("Germany"), QString()},
                                                       {230, QStringLiteral("Germany"), QStringLiteral(" ")}}
                                         << QStringList{QStringLiteral("230 - Germany")};
    // "Czechia" sorts after "Czech Republic" because 'i' follows the space, so the greater name is
    // the one shown.
    QTest::newRow("largest country name") << QList<Own>{{503, czech, QStringLiteral("OK1ABC")},
                                                        {503, QStringLiteral("Czechia"), QStringLiteral("OK1ABC")}}
                                          << QStringList{QStringLiteral("503 - Czechia (OK1ABC, OK1ABC)")};
    // Entity 0 and a NULL entity give no choice, and the choices are ordered by entity number, so
    // 1 comes before 503.
    QTest::newRow("ascending, 0 and none left out")
        << QList<Own>{{503, czech, QStringLiteral("OK1ABC")}, {0, czech, QStringLiteral("OK1XYZ")},
                      {-1, czech, QStringLiteral("OK1XYZ")}, {1, QStringLiteral("Canada"), QStringLiteral("VE1AA")}}
        << QStringList{QStringLiteral("1 - Canada (VE1AA)"), QStringLiteral("503 - Czech Republic (OK1ABC)")};

    // Lengths 49 and 50 are shown whole; 51 and 52 are cut to their first 50 characters followed
    // by "...".
    for (const int length : {49, 50, 51, 52}) {
        QList<Own> contacts;
        const QStringList calls = callsignsJoinedTo(length);
        for (const QString &call : calls)
            contacts.append({503, czech, call});
        const QString joined = calls.join(QStringLiteral(", "));
        // Guards the helper: the joined text must have exactly the intended length, or the row
        // would test a different case.
        QCOMPARE(joined.size(), length);
        const QString shown = length > 50 ? joined.left(50) + QStringLiteral("...") : joined;
        QTest::addRow("callsigns of %d characters", length)
            << contacts << QStringList{QStringLiteral("503 - Czech Republic (%1)").arg(shown)};
    }
}

void TestMenuDialogs::entityLabels()
{
    QFETCH(QList<Own>, contacts);
    QFETCH(QStringList, labels);

    int n = 0;
    // Each contact gets its own callsign, DX1, DX2 and so on, and empty fields are bound as NULL.
    for (const Own &own : contacts)
        addContact(QStringLiteral("DX%1").arg(++n), own.dxcc < 0 ? QVariant() : QVariant(own.dxcc),
                   own.country.isNull() ? QVariant() : QVariant(own.country),
                   own.callsign.isNull() ? QVariant() : QVariant(own.callsign));

    QList<LotwOwnEntities::Choice> choices;
    QString error;
    // The choices are read straight from the log, with no dialog involved.
    QVERIFY(LotwOwnEntities::load(&choices, &error));
    QStringList shown;
    for (const LotwOwnEntities::Choice &choice : std::as_const(choices)) {
        shown << choice.label;
        // Each label starts with its entity number and " - ".
        QVERIFY(choice.label.startsWith(choice.entity + QStringLiteral(" - ")));
    }
    QCOMPARE(shown, labels);

    // The operator is offered the same labels, the first one preselected.
    QStringList items;
    // The combo items are captured from the prompt, and its request is dropped at once.
    startCredits(&items);
    QCOMPARE(items, labels);
    // Ends the download, whose progress dialog is still open after its request was dropped.
    cancelProgress();
}

void TestMenuDialogs::creditsNeedLotwUser()
{
    // This contact has an entity, so only the missing username can stop the download.
    addContact(QStringLiteral("OK1AAA"), 503, QString(), QStringLiteral("OK1ABC"));
    // An empty username stands for LoTW not being set up.
    QVERIFY(LogParam::setLotwUsername(QString()));
    DialogAnswerer answerer;
    action("actionServiceDownloadLotwDXCCCredits")->trigger();
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(answerer.answered().first().text,
             QStringLiteral("LoTW is not configured properly.<p>Please, use <b>Settings</b> dialog to configure it.</p>"));
    // The warning comes before any downloader is created.
    QVERIFY(!m_window->findChild<LotwDXCCCreditDownloader *>());
}

void TestMenuDialogs::creditsNeedOwnEntity_data()
{
    QTest::addColumn<QVariant>("dxcc");
    // An invalid variant means no contact is added at all.
    QTest::newRow("no contacts") << QVariant();
    // A valid but null int binds as NULL, so the contact exists but has no entity.
    QTest::newRow("entity not set") << QVariant(QMetaType(QMetaType::Int));
    // Entity 0 is not offered as a choice, so a log holding only 0 has no usable entity either.
    QTest::newRow("entity 0 only") << QVariant(0);
}

void TestMenuDialogs::creditsNeedOwnEntity()
{
    QFETCH(QVariant, dxcc);
    if (dxcc.isValid())
        addContact(QStringLiteral("OK1AAA"), dxcc, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));

    DialogAnswerer answerer;
    action("actionServiceDownloadLotwDXCCCredits")->trigger();
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(answerer.answered().first().text,
             QStringLiteral("Cannot determine a local DXCC entity from logbook contacts."));
    QVERIFY(!m_window->findChild<LotwDXCCCreditDownloader *>());
}

LotwDXCCCreditDownloader *TestMenuDialogs::startCredits(QStringList *items, int choice, bool dropAnswer)
{
    DialogAnswerer answerer;
    QString title;
    // Captured by reference: the handler runs inside trigger() below, so title and items are
    // filled before it returns.
    answerer.setDialogHandler([&](QDialog *shown) {
        // The progress window shows while the password is read from the credential store,
        // which waits in an event loop of its own: it is the download's, not the test's.
        if (qobject_cast<QProgressDialog *>(shown))
            return;
        auto *input = qobject_cast<QInputDialog *>(shown);
        if (!input) {
            // Any other box is rejected, which leaves title empty so the caller gets nullptr.
            shown->reject();
            return;
        }
        title = input->windowTitle();
        if (items)
            *items = input->comboBoxItems();
        // value() returns an empty string for an index out of range, so a bad choice selects
        // nothing.
        input->setTextValue(input->comboBoxItems().value(choice));
        input->accept();
    });
    action("actionServiceDownloadLotwDXCCCredits")->trigger();
    // Without the entity prompt no download started.
    if (title != QStringLiteral("LoTW DXCC Credits"))
        return nullptr;
    auto *downloader = m_window->findChild<LotwDXCCCreditDownloader *>();
    if (downloader && dropAnswer)
        downloader->abortDownload();
    return downloader;
}

void TestMenuDialogs::creditsProgress()
{
    addContact(QStringLiteral("OK1AAA"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
    LotwDXCCCreditDownloader *downloader = startCredits();
    QVERIFY(downloader);
    QProgressDialog *dialog = progress();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->labelText(), QStringLiteral("Downloading LoTW DXCC credits"));
    // A range of 0 to 0 makes QProgressDialog show a busy indicator while nothing is known about
    // the size.
    QCOMPARE(dialog->maximum(), 0);

    // The test emits the downloader's signals itself, standing in for real progress.
    emit downloader->downloadStarted();
    QCOMPARE(dialog->labelText(), QStringLiteral("Processing LoTW DXCC credits"));
    QCOMPARE(dialog->minimum(), 0);
    // Once processing starts the range becomes 0 to 100, and the value follows downloadProgress.
    QCOMPARE(dialog->maximum(), 100);
    emit downloader->downloadProgress(40);
    QCOMPARE(dialog->value(), 40);
    cancelProgress();
}

void TestMenuDialogs::creditsFinish_data()
{
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Nothing new: the summary comes all the same.
    QTest::newRow("complete") << true << "QSLImportStatDialog" << "LoTW DXCC Credit Import Summary" << "";
    QTest::newRow("failed") << false << "QMessageBox" << "Tuvo Error" << "LoTW DXCC credit import failed: HTTP 503";
}

void TestMenuDialogs::creditsFinish()
{
    QFETCH(bool, complete);
    QFETCH(QString, className);
    QFETCH(QString, title);
    QFETCH(QString, text);

    addContact(QStringLiteral("OK1AAA"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
    LotwDXCCCreditDownloader *downloader = startCredits();
    QVERIFY(downloader);
    // Created after the start, so only a refresh caused by the result is counted.
    QSignalSpy updated(logbook(), &LogbookWidget::logbookUpdated);

    bool progressGone = false;
    DialogAnswerer answerer;
    // Runs when a box is answered and records whether the progress dialog was already gone or
    // hidden at that moment, so it must close before the result is shown.
    answerer.setObserver([this, &progressGone](const DialogAnswerer::Answered &) {
        progressGone = !progress() || !progress()->isVisible();
    });
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    if (complete)
        emit downloader->downloadComplete(QSLMergeStat());
    else
        emit downloader->downloadFailed(QStringLiteral("HTTP 503"));
    // Gives a second box, if any, time to appear.
    QTest::qWait(60);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().className, className);
    QCOMPARE(answerer.answered().first().title, title);
    // The summary's text is not compared; its row has an empty text.
    if (!text.isEmpty())
        QCOMPARE(answerer.answered().first().text, text);
    QVERIFY(progressGone);
    // The log is refreshed on success only.
    QCOMPARE(updated.count() > 0, complete);
}

// The service's own words reach the box as they are: a tag in them is text, never markup.
void TestMenuDialogs::creditsFailureShownAsText()
{
    addContact(QStringLiteral("OK1AAA"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
    LotwDXCCCreditDownloader *downloader = startCredits();
    QVERIFY(downloader);

    QList<Qt::TextFormat> formats;
    DialogAnswerer answerer;
    // Collects the text format of each visible message box at the moment a box is answered.
    answerer.setObserver([&formats](const DialogAnswerer::Answered &) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible())
                formats.append(box->textFormat());
        }
    });
    // Holds bold and link markup that must reach the box unrendered.
    const QString reply = QStringLiteral("<b>Login</b> <a href=\"https://example.invalid\">expired</a>");
    emit downloader->downloadFailed(reply);
    // Waits until one box has been answered.
    QVERIFY(answerer.waitForAnswered(1));
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Error"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("LoTW DXCC credit import failed: ") + reply);
    // Exactly one visible box was seen, and it shows plain text.
    QCOMPARE(formats, QList<Qt::TextFormat>{Qt::PlainText});
}

void TestMenuDialogs::creditsCancelled()
{
    addContact(QStringLiteral("OK1AAA"), 503, QStringLiteral("Czech Republic"), QStringLiteral("OK1ABC"));
    // LoTW holds its answer back; the operator cancels while waiting.
    const qsizetype before = m_server->requests().size();
    // The request is kept this time, so it really reaches the server and waits on its silent
    // reply.
    QPointer<LotwDXCCCreditDownloader> downloader = startCredits(nullptr, 0, false);
    QVERIFY(downloader);
    // The request is now pending at the server.
    QTRY_COMPARE(m_server->requests().size(), before + 1);

    DialogAnswerer answerer;
    cancelProgress();
    // Cancelling destroys the downloader, and QPointer turns null when that happens.
    QTRY_VERIFY(downloader.isNull());
    QTRY_VERIFY(!progress());
    QTest::qWait(60);
    // A cancel opens no box of its own.
    QCOMPARE(answerer.answered().size(), 0);
}

// A whole run against the served answer: the credits reach the log and the summary shows.
void TestMenuDialogs::creditsServed()
{
    // Own entity 230 from station DL1ABC, the entity the operator picks below.
    addContact(QStringLiteral("W1DAY"), 230, QStringLiteral("Germany"), QStringLiteral("DL1ABC"));
    // Sets the time and worked entity on every row, which here is just W1DAY, so the row can match
    // the served record.
    execSql(QStringLiteral("UPDATE contacts SET start_time = '2024-01-05T12:00:00Z', dxcc = 291"));
    QFile credits(QStringLiteral(TUVO_TEST_DATA_DIR "/qslmerge/lotw-credits.adi"));
    QVERIFY(credits.open(QIODevice::ReadOnly));
    // A 200 answer whose body is the fixture file; setting it before the trigger lets the handler
    // serve it to this download.
    m_creditReply = HttpFixtureServer::Reply{200, credits.readAll()};

    QString title;
    DialogAnswerer answerer;
    answerer.setDialogHandler([&title](QDialog *shown) {
        // The progress dialog is left alone so the download can go on.
        if (qobject_cast<QProgressDialog *>(shown))
            return;
        if (auto *input = qobject_cast<QInputDialog *>(shown)) {
            // The first entity is chosen, here the only one, 230.
            input->setTextValue(input->comboBoxItems().value(0));
            input->accept();
            return;
        }
        // Any other box is taken for the result: its title is recorded and the box rejected.
        title = shown->windowTitle();
        shown->reject();
    });
    action("actionServiceDownloadLotwDXCCCredits")->trigger();
    // Waits until the summary box has shown.
    QTRY_COMPARE(title, QStringLiteral("LoTW DXCC Credit Import Summary"));
    QSqlQuery query(QStringLiteral("SELECT credit_granted FROM contacts WHERE callsign = 'W1DAY'"));
    QVERIFY(query.next());
    // The served credit was written to the contact.
    QVERIFY(!query.value(0).toString().isEmpty());
    // The query went with the entity and the password encoded in full.
    const QByteArray target = m_server->requests().last().target;
    // The chosen entity goes in the query, and the password's '+' travels as %2B.
    QVERIFY2(target.contains("entity=230") && target.contains("password=pw%2B1"), target.constData());
}

QTEST_MAIN(TestMenuDialogs)
#include "tst_menudialogs.moc"
