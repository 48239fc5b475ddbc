// The start-up refresh of the reference lists with the real downloader against a local HTTP
// server: the order of the lists and their "(n/8)" labels, fresh lists left alone, the force
// flag, one warning box per failed list, and a download the user cancels.

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QDate>
#include <QElapsedTimer>
#include <QUrl>

#include <memory>

#include "app/listrefresh.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logparam.h"
#include "service/clublog/clublogbase.h"
#include "reference/referencetables.h"

using namespace ReferenceTables;

namespace {

const QString clubLogKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

struct ListSource
{
    const char *urlKey;
    const char *path;      // the address below the server
    const char *fixture;   // below tests/data
    const char *table;     // holds rows once the list imported
};

// In the order of the refresh.
const ListSource lists[] = {
    {"LOV/cty_url", "/bigcty/cty.csv", "cty/cty.csv", "dxcc_entities_oskv"},
    {"LOV/clublogcty_url", "/cty.php", "reference/clublog_cases.xml", "dxcc_entities_clublog"},
    {"LOV/sat_url", "/satslist.csv", "reference/satslist.csv", "sat_info"},
    {"LOV/sotasummits_url", "/summitslist.csv", "reference/sota_summits.csv", "sota_summits"},
    {"LOV/wwffdirectory_url", "/wwff_directory.csv", "reference/wwff_directory.csv", "wwff_directory"},
    {"LOV/iota_url", "/download-file.html?path=groups.json", "reference/iota_groups.json", "iota"},
    {"LOV/pota_url", "/all_parks_ext.csv", "reference/pota_parks.csv", "pota_directory"},
    {"LOV/membershipcontent_url", "/content.csv", "reference/content.csv", "membership_directory"},
};

// The request target of a list: the Club Log address carries the key.
QByteArray target(const ListSource &list)
{
    QByteArray path(list.path);
    if (path == "/cty.php")
        path += "?api=" + clubLogKey.toLatin1();
    return path;
}

const QStringList allLabels = {
    "Updating DXCC Entities (1/8) ...", "Updating Clublog CTY.XML (2/8) ...",
    "Updating Sats Info (3/8) ...",     "Updating SOTA Summits (4/8) ...",
    "Updating WWFF Records (5/8) ...",  "Updating IOTA Records (6/8) ...",
    "Updating POTA Records (7/8) ...",  "Updating Membership Directory Records (8/8) ...",
};

QStringList allTargets()
{
    QStringList targets;
    for (const ListSource &list : lists)
        targets << QString::fromLatin1(target(list));
    return targets;
}

// Records the label of every progress dialog as it is shown.
class LabelRecorder : public QObject
{
public:
    QStringList labels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched))
                labels << dialog->labelText();
        }
        return false;
    }
};

} // namespace

class TestListRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void refreshRuns_data();
    void refreshRuns();
    void failedListsWarnOncePerList_data();
    void failedListsWarnOncePerList();
    void refusedListNamesTheCause_data();
    void refusedListNamesTheCause();
    void userCancelAbortsTheDownload();

private:
    void pointListsAt(quint16 port);
    void serveAllLists();
    // Runs the refresh, recording its labels, boxes and the messages it logged.
    void refresh(bool force);
    QStringList requestTargets() const;
    QStringList boxes() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<HttpFixtureServer> m_server;
    std::unique_ptr<DialogAnswerer> m_answerer;
    LabelRecorder m_labels;
    QStringList m_logged;
};

void TestListRefresh::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    qApp->installEventFilter(&m_labels);
}

void TestListRefresh::cleanupTestCase()
{
    qApp->removeEventFilter(&m_labels);
    m_db.reset();
}

void TestListRefresh::init()
{
    QVERIFY(reset());
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    pointListsAt(QUrl(m_server->url(QString())).port());
    QVERIFY(ClubLogBase::saveApiKey(clubLogKey));

    m_answerer = std::make_unique<DialogAnswerer>();
    // The progress dialogs end by themselves; boxes get their default button.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        if (!qobject_cast<QProgressDialog *>(dialog))
            dialog->accept();
    });
    m_labels.labels.clear();
}

void TestListRefresh::cleanup()
{
    m_answerer.reset();
    m_server.reset();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void TestListRefresh::pointListsAt(quint16 port)
{
    for (const ListSource &list : lists)
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(list.urlKey),
                                          QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(list.path)));
}

void TestListRefresh::serveAllLists()
{
    for (const ListSource &list : lists)
        m_server->setReply(QString::fromLatin1(target(list)), {200, fixture(QString::fromLatin1(list.fixture)), false});
}

void TestListRefresh::refresh(bool force)
{
    m_labels.labels.clear();
    m_answerer->clear();
    // The refresh says at debug level which lists needed nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ntuvo.core.migration.runtime.debug=true"));
    bool result = false;
    {
        MessageLog log;
        result = ListRefresh::updateExternalResource(force);
        m_logged = log.messages();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QVERIFY(result);
    // The dialog went with the refresh.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(widget));
}

QStringList TestListRefresh::requestTargets() const
{
    QStringList targets;
    for (const HttpFixtureServer::Request &request : m_server->requests())
        targets << QString::fromLatin1(request.target);
    return targets;
}

QStringList TestListRefresh::boxes() const
{
    QStringList out;
    for (const DialogAnswerer::Answered &answered : m_answerer->answered())
        if (answered.className == QLatin1String("QMessageBox"))
            out << answered.title + QLatin1Char('|') + answered.text;
    return out;
}

void TestListRefresh::refreshRuns_data()
{
    QTest::addColumn<bool>("refreshedBefore");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("downloads");

    QTest::newRow("first start: every list downloaded") << false << false << true;
    QTest::newRow("fresh lists: nothing downloaded") << true << false << false;
    QTest::newRow("forced: fresh lists downloaded again") << true << true << true;
}

void TestListRefresh::refreshRuns()
{
    QFETCH(bool, refreshedBefore);
    QFETCH(bool, force);
    QFETCH(bool, downloads);

    serveAllLists();
    if (refreshedBefore) {
        refresh(false);
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(m_server->requests().size(), qsizetype(std::size(lists)));
    }
    const qsizetype requestsBefore = m_server->requests().size();

    refresh(force);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_labels.labels, allLabels);
    QCOMPARE(requestTargets().mid(requestsBefore), downloads ? allTargets() : QStringList());
    QCOMPARE(m_logged.filter(QStringLiteral("Update was canceled")).size(), downloads ? 0 : 8);
    QCOMPARE(boxes(), QStringList());
    for (const ListSource &list : lists)
        QVERIFY2(count(QString::fromLatin1(list.table)) > 0, list.table);
}

void TestListRefresh::failedListsWarnOncePerList_data()
{
    QTest::addColumn<QList<int>>("failing");      // index into the lists; their replies fail
    QTest::addColumn<bool>("nothingListening");
    QTest::addColumn<QStringList>("expectedBoxes");

    QTest::newRow("country file and SOTA answer 500")
        << QList<int>{0, 3} << false
        << QStringList{"Tuvo Warning|DXCC Entities Update Failed", "Tuvo Warning|SOTA Summits Update Failed"};
    QTest::newRow("satellite list that does not import")
        << QList<int>{2} << false
        << QStringList{"Tuvo Warning|Sats Info Update Failed\n\nThe new list was refused: it holds no rows."};

    QStringList everyList;
    for (const QString &label : allLabels)
        everyList << "Tuvo Warning|" + label.mid(9, label.indexOf(QLatin1String(" (")) - 9) + " Update Failed";
    QTest::newRow("nothing listening: one box per list") << QList<int>() << true << everyList;
}

void TestListRefresh::failedListsWarnOncePerList()
{
    QFETCH(QList<int>, failing);
    QFETCH(bool, nothingListening);
    QFETCH(QStringList, expectedBoxes);

    serveAllLists();
    for (const int index : failing) {
        // A list that answers with an error, or with a body of nothing its parser can use.
        const HttpFixtureServer::Reply reply = index == 2 ? HttpFixtureServer::Reply{200, "no;list;here\n", false}
                                                          : HttpFixtureServer::Reply{500, "broken", false};
        m_server->setReply(QString::fromLatin1(target(lists[index])), reply);
    }
    if (nothingListening)
        pointListsAt(PeerProcess::freeTcpPort());

    refresh(false);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(boxes(), expectedBoxes);
    QCOMPARE(m_labels.labels, allLabels);
    // A failure does not stop the lists after it.
    QCOMPARE(requestTargets(), nothingListening ? QStringList() : allTargets());
    for (int index = 1; index < int(std::size(lists)); ++index) {
        const bool imported = !nothingListening && !failing.contains(index);
        QCOMPARE(count(QString::fromLatin1(lists[index].table)) > 0, imported);
    }
    // The country tables are never left empty: a failed download gives the shipped copy, without
    // a date, so that the next start downloads again.
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    const bool countryFileFailed = nothingListening || failing.contains(0);
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")).isValid(), !countryFileFailed);
}

namespace {

// The first lines of a fixture, each with its line end.
QByteArray firstLines(const QByteArray &whole, int lines)
{
    qsizetype end = 0;
    for (int line = 0; line < lines; ++line)
        end = whole.indexOf('\n', end) + 1;
    return whole.left(end);
}

} // namespace

void TestListRefresh::refusedListNamesTheCause_data()
{
    QTest::addColumn<int>("index");           // into the lists
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<bool>("listInUse");      // every list imported before, the refused one due again
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("cause");

    const QByteArray countryFile = fixture(QStringLiteral("cty/cty.csv"));
    QTest::newRow("forced: the country file's first 31 lines")
        << 0 << firstLines(countryFile, 31) << true << true
        << "The new list was refused: it holds 30 rows against 340 in use. The list in use is kept.";
    QByteArray mostOfIt = countryFile.left(countryFile.size() * 9 / 10);
    mostOfIt.truncate(mostOfIt.lastIndexOf('\n') + 1);
    QTest::newRow("country file without entities in use")
        << 0 << mostOfIt << true << false
        << "The new list was refused: it lacks 76 of the 340 entities in use. The list in use is kept.";
    QTest::newRow("satellite list cut short") << 2 << fixture(QStringLiteral("reference/satslist.csv")).chopped(1)
                                              << false << false
                                              << "The new list was refused: it was cut short (it does not end with a "
                                                 "line end).";
}

// A list refused for what it held gets the box of a failed list, and the box says why.
void TestListRefresh::refusedListNamesTheCause()
{
    QFETCH(int, index);
    QFETCH(QByteArray, served);
    QFETCH(bool, listInUse);
    QFETCH(bool, force);
    QFETCH(QString, cause);

    serveAllLists();
    if (listInUse) {
        refresh(false);
        QCOMPARE(boxes(), QStringList());
        QVERIFY(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), QDate::currentDate().addDays(-8)));
    }
    m_server->setReply(QString::fromLatin1(target(lists[index])), {200, served, false});

    refresh(force);
    if (QTest::currentTestFailed())
        return;
    const QString label = allLabels.at(index);
    const QString name = label.mid(9, label.indexOf(QLatin1String(" (")) - 9);
    QCOMPARE(boxes(), QStringList{"Tuvo Warning|" + name + " Update Failed\n\n" + cause});
    QCOMPARE(m_logged.filter(QStringLiteral("failed - the operator is warned")).size(), 1);
}

void TestListRefresh::userCancelAbortsTheDownload()
{
    serveAllLists();
    // The country file never finishes arriving.
    m_server->setReply(QString::fromLatin1(target(lists[0])), {200, fixture(QStringLiteral("cty/cty.csv")), true});

    bool clicked = false;
    connect(m_server.get(), &HttpFixtureServer::requestReceived, this, [this, &clicked] {
        if (m_server->requests().size() != 1)
            return;
        QTimer::singleShot(50, this, [&clicked] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QProgressDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                    button->click();
                    clicked = true;
                }
            }
        });
    });

    QElapsedTimer timer;
    timer.start();
    refresh(false);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(clicked);
    // Before the download's transfer time-out (60 s) could end it: the click ended it.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    // What the user cancelled was not refreshed: the one warning names it. The country tables
    // were empty, so the shipped copy fills them.
    QCOMPARE(boxes(), QStringList{"Tuvo Warning|DXCC Entities Update Failed"});
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    QVERIFY(!LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")).isValid());
    // The lists after it run as usual.
    QCOMPARE(requestTargets(), allTargets());
    for (int index = 1; index < int(std::size(lists)); ++index)
        QVERIFY2(count(QString::fromLatin1(lists[index].table)) > 0, lists[index].table);
}

QTEST_MAIN(TestListRefresh)

#include "tst_listrefresh.moc"
