// Text from outside the program shown where Qt could take it for markup: an entity's name from a
// country file loaded as the program loads one, a club directory served by a local server, a
// callbook's answer from a local server, the lines of a DX cluster and of a chat room from local
// servers. Each shows as the text it is: a label holds it in plain format, a tool tip and a
// rich-text cell show it literally, a box says it in plain format, and no picture of the widgets
// holds the colour of the markup's font or picture.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "chat/chatserver.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "dxcluster/clusterserver.h"
#include "link/wsjtxentry.h"
#include "models/chatmessagemodel.h"
#include "models/dxtablemodel.h"
#include "models/toalltablemodel.h"
#include "models/userlistmodel.h"
#include "models/wsjtxtablemodel.h"
#include "outsidetext/outsidetexthelpers.h"
#include "service/callbookmanager.h"
#include "service/hamqth/hamqthbase.h"
#include "service/lovdownloader.h"
#include "service/membershipqe.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/component/newcontacteditline.h"
#include "ui/dxwidget.h"
#include "ui/newcontactwidget.h"
#include "ui/settingsdialog.h"
#include "ui/vhcchatwidget.h"

using FormTestSetup::child;
using namespace OutsideText;

namespace {

const QString chatUser = QStringLiteral("ok1abc");
const QByteArray chatPassword = "s3cr3t-pw";
const QString callbookPassword = QStringLiteral("outside-pass");
const QString contentTarget = QStringLiteral("/repo/lists/content.csv");

} // namespace

class TestOutsideTextShown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entityName_data();
    void entityName();
    void clubDirectory_data();
    void clubDirectory();
    void callbookName_data();
    void callbookName();
    void clusterLines_data();
    void clusterLines();
    void chatRoom_data();
    void chatRoom();

private:
    // A chat room panel in room 2 whose user list (users) has arrived; null when the login failed.
    std::unique_ptr<VHCChatWidget> openRoom(const QList<QByteArray> &users);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<ChatServer> m_chatServer;
    QTemporaryDir m_dir;
    QString m_picture;
};

void TestOutsideTextShown::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    // Every look-up asks the tables the country file was loaded into.
    Data::setDxccLookupCacheEnabled(false);
    QVERIFY(m_dir.isValid());
    m_picture = m_dir.filePath(QStringLiteral("markup.png"));
    QVERIFY(writeMarkupPicture(m_picture));
    m_chatServer = std::make_unique<ChatServer>();
    QVERIFY2(m_chatServer->start(), qPrintable(m_chatServer->errorString()));
}

void TestOutsideTextShown::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    FormTestSetup::useClassicLayout();
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
}

void TestOutsideTextShown::cleanup()
{
    m_answerer.reset();
}

// ---- A country file

void TestOutsideTextShown::entityName_data()
{
    addRows(QStringLiteral("Japan"), m_picture);
}

void TestOutsideTextShown::entityName()
{
    QFETCH(QString, text);
    QVERIFY(loadCountryFile(339, text));
    const DxccEntity entity = Data::instance()->lookupDxcc(QStringLiteral("JA1ABC"));
    QCOMPARE(entity.dxcc, 339);
    QCOMPARE(entity.country, text);

    // The QSO form's entity label.
    NewContactWidget form;
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(child<NewContactEditLine>(form, "callsignEdit"), QStringLiteral("JA1ABC"));
    auto *info = child<QLabel>(form, "dxccInfo");
    QCOMPARE(info->text(), text);
    QCOMPARE(markupPixels(info->grab().toImage()), 0);
    QCOMPARE(info->textFormat(), Qt::PlainText);

    // The tool tips of a station of the entity in the cluster, WSJT-X and chat tables.
    const QString shown = text + QStringLiteral(" [") + Data::statusToText(DxccStatus::NewEntity) + QLatin1Char(']');
    DxSpot spot;
    spot.callsign = QStringLiteral("JA1ABC");
    spot.dxcc = entity;
    spot.status = DxccStatus::NewEntity;
    spot.freq = 14.025;
    spot.dateTime = QDateTime::currentDateTimeUtc();
    DxTableModel spots;
    QVERIFY(spots.addEntry(spot, false, 0, 0));
    QCOMPARE(shownToolTip(spots.index(0, DxTableModel::ColumnCallsign).data(Qt::ToolTipRole).toString()), shown);

    WsjtxEntry decode;
    decode.callsign = spot.callsign;
    decode.dxcc = entity;
    decode.status = DxccStatus::NewEntity;
    decode.receivedTime = QDateTime::currentDateTimeUtc();
    WsjtxTableModel decodes;
    decodes.addOrReplaceEntry(decode);
    QCOMPARE(shownToolTip(decodes.index(0, WsjtxTableModel::ColumnCallsign).data(Qt::ToolTipRole).toString()), shown);

    VHCUsersInfo user;
    user.callsign = spot.callsign;
    user.dxcc = entity;
    user.status = DxccStatus::NewEntity;
    UserListModel users;
    users.updateList({user});
    QCOMPARE(shownToolTip(users.index(0, UserListModel::ColumnCallsign).data(Qt::ToolTipRole).toString()), shown);
}

// ---- The club directory

void TestOutsideTextShown::clubDirectory_data()
{
    addRows(QStringLiteral("Club"), m_picture);
}

void TestOutsideTextShown::clubDirectory()
{
    QFETCH(QString, text);

    // The directory names the club by the text and describes it with the text.
    HttpFixtureServer server;
    QVERIFY(server.listen());
    const QString description = text + QStringLiteral(" members");
    server.setReply(contentTarget, {200, (text + QLatin1Char(',') + description + QStringLiteral(",club.txt,3,10\n")).toUtf8()});
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), server.url(contentTarget)));
    {
        LOVDownloader downloader;
        QSignalSpy finished(&downloader, &LOVDownloader::finished);
        downloader.update(LOVDownloader::MEMBERSHIPCONTENTLIST, true);
        QVERIFY(finished.count() == 1 || finished.wait(20000));
        QVERIFY(finished.at(0).at(0).toBool());
    }

    // File > Settings, Clubs: the club's box says its description in its tool tip.
    {
        SettingsDialog dialog;
        QCheckBox *box = nullptr;
        for (QCheckBox *candidate : dialog.findChildren<QCheckBox *>()) {
            if (candidate->text() == text)
                box = candidate;
        }
        QVERIFY(box);
        QCOMPARE(shownToolTip(box->toolTip()), description + QStringLiteral(" (members: 10)"));
    }

    // The club's list cannot be downloaded: the box names the club as the directory does.
    QVERIFY(LogParam::setEnabledMemberlists({text}));
    MembershipQE service;
    service.updateLists();
    QVERIFY(QTest::qWaitFor([&service] { return !service.isDownloading(); }, 20000));
    QVERIFY(m_answerer->waitForAnswered(1));
    const DialogAnswerer::Answered box = m_answerer->answered().constFirst();
    QCOMPARE(box.textFormat, Qt::PlainText);
    QVERIFY2(box.text.contains(text), qPrintable(box.text));
    QVERIFY(LogParam::setEnabledMemberlists({}));
}

// ---- A callbook

void TestOutsideTextShown::callbookName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // in the form and stored; empty: left out

    // The service's markup is read as markup, and what then still looks like markup is left out.
    QTest::newRow("large font and picture")
        << QStringLiteral("<font color=%1 size=6>Jan Novak</font><img src=file://%2>").arg(markupColourName, m_picture)
        << "Jan Novak";
    QTest::newRow("link") << "<a href=\"http://127.0.0.1:9/\">Jan Novak</a>" << "Jan Novak";
    QTest::newRow("character reference") << "Jan &amp; Eva" << "Jan & Eva";
    QTest::newRow("lone less-than") << "Jan < Eva" << "Jan < Eva";
    QTest::newRow("escaped markup") << "&lt;b&gt;Jan&lt;/b&gt;" << "";
}

void TestOutsideTextShown::callbookName()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    CallbookManager::clearCache();
    CallbookFixture callbook;
    QVERIFY(callbook.start());
    callbook.setAccount(CallbookFixture::HamQTH, QStringLiteral("op"), callbookPassword);
    callbook.addStation(CallbookFixture::HamQTH, QStringLiteral("DL1ABC"),
                        {{"callsign", "dl1abc"}, {"adr_name", text}, {"qth", text}});
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("hamqth")));
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), callbookPassword));

    NewContactWidget form;
    QTest::keyClicks(child<NewContactEditLine>(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    QTest::keyClick(child<NewContactEditLine>(form, "callsignEdit"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(callbook.requests(CallbookFixture::HamQTH).size(), 2, 15000);
    auto *name = child<NewContactEditLine>(form, "nameEdit");
    auto *qth = child<NewContactEditLine>(form, "qthEdit");
    QTRY_COMPARE_WITH_TIMEOUT(name->text(), shown, 15000);
    QCOMPARE(qth->text(), shown);

    form.saveContact();
    const QSqlRecord stored = FormTestSetup::storedRow(QStringLiteral("callsign = 'DL1ABC'"));
    QCOMPARE(FormTestSetup::textOf(stored, "name_intl"), shown);
    QCOMPARE(FormTestSetup::textOf(stored, "qth_intl"), shown);
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("none")));
    QVERIFY(HamQTHBase::saveUsernamePassword(QString(), QString()));
}

// ---- A DX cluster

void TestOutsideTextShown::clusterLines_data()
{
    addRows(QStringLiteral("cq up"), m_picture);
}

void TestOutsideTextShown::clusterLines()
{
    QFETCH(QString, text);

    // The only server the panel knows, connected by hand.
    ClusterServer server;
    QVERIFY(server.listen());
    QVERIFY(LogParam::setDXCServerList({server.address()}));
    QVERIFY(LogParam::setDXCLastServer(QString()));
    QVERIFY(LogParam::setDXCAutoconnect(false));
    QVERIFY(LogParam::setDXCKeepQSOs(false));
    DxWidget panel;
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    child<QComboBox>(panel, "serverSelect")->setEditText(server.address(QStringLiteral("ok1tst")));
    QTest::mouseClick(child<QPushButton>(panel, "connectButton"), Qt::LeftButton);
    QVERIFY(server.waitForConnections(1));
    QTRY_COMPARE_WITH_TIMEOUT(panel.loginState(), 2, 10000);

    // A spot whose comment is the text, then an announcement that is the text.
    QVERIFY(server.send("DX de OK1XYZ:     14025.0  JA1ABC       " + text.toUtf8() + "      1830Z\r\n"));
    auto *spots = child<QAbstractItemModel>(panel, "dxTableModel");
    QTRY_COMPARE_WITH_TIMEOUT(spots->rowCount(), 1, 10000);
    QCOMPARE(spots->index(0, DxTableModel::ColumnComment).data().toString(), text);
    auto *spotTable = child<QTableView>(panel, "dxTable");
    QVERIFY(!spotTable->isColumnHidden(DxTableModel::ColumnComment));
    QCOMPARE(markupPixels(spotTable->grab().toImage()), 0);

    QVERIFY(server.send("To ALL de OK1XYZ <1830Z> : " + text.toUtf8() + "\r\n"));
    auto *announcements = child<QAbstractItemModel>(panel, "toAllTableModel");
    QTRY_COMPARE_WITH_TIMEOUT(announcements->rowCount(), 1, 10000);
    QStringList cells;
    for (int column = 0; column < announcements->columnCount(); ++column)
        cells << announcements->index(0, column).data().toString();
    QVERIFY2(cells.contains(text), qPrintable(cells.join(QLatin1Char('|'))));
    child<QStackedWidget>(panel, "stack")->setCurrentWidget(child<QWidget>(panel, "toAllPage"));
    QCOMPARE(markupPixels(child<QTableView>(panel, "toAllTable")->grab().toImage()), 0);
}

// ---- A chat room

std::unique_ptr<VHCChatWidget> TestOutsideTextShown::openRoom(const QList<QByteArray> &users)
{
    if (!LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")) || !LogParam::setVHCChatPort(m_chatServer->port())
        || !m_chatServer->playLogin(chatUser, chatPassword, 2, users, "/set qra JN89"))
        return nullptr;
    auto panel = std::make_unique<VHCChatWidget>(2, chatUser, QString::fromLatin1(chatPassword), nullptr);
    QSignalSpy listed(panel.get(), &VHCChatWidget::userListUpdated);
    if (!listed.wait(5000))
        return nullptr;
    return panel;
}

void TestOutsideTextShown::chatRoom_data()
{
    addRows(QStringLiteral("hello"), m_picture);
}

void TestOutsideTextShown::chatRoom()
{
    QFETCH(QString, text);

    // A station whose comment is the text, and one whose callsign is markup.
    const QString partner = QStringLiteral("<b>OK2ABC</b>");
    std::unique_ptr<VHCChatWidget> panel = openRoom({"OK1AAA JN79AA " + text.toUtf8(), partner.toUtf8() + " JN89AA qrv"});
    QVERIFY(panel);
    panel->resize(900, 600);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));

    // A line of DL1ABC that is the text.
    auto *chat = panel->findChild<VHCChat *>();
    QSignalSpy arrived(chat, &VHCChat::chatMsg);
    QVERIFY(m_chatServer->send("1201Z DL1ABC> " + text.toUtf8() + "\r\n"));
    QVERIFY(!arrived.isEmpty() || arrived.wait(5000));
    auto *list = child<QListView>(*panel, "messageListView");
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() > 0, 5000);
    const QString message = list->model()->index(list->model()->rowCount() - 1, 0).data().toString();
    QVERIFY2(shownHtml(message).endsWith(text), qPrintable(shownHtml(message)));
    QCOMPARE(markupPixels(list->grab().toImage()), 0);

    // The user table: the comment cell is drawn as rich text.
    auto *table = child<QTableView>(*panel, "usersTableView");
    int commentRow = -1;
    int partnerRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString callsign = table->model()->index(row, UserListModel::ColumnCallsign).data().toString();
        commentRow = callsign == QLatin1String("OK1AAA") ? row : commentRow;
        partnerRow = callsign == partner ? row : partnerRow;
    }
    QVERIFY(commentRow >= 0 && partnerRow >= 0);
    QCOMPARE(shownHtml(table->model()->index(commentRow, UserListModel::ColumnComment).data().toString()), text);
    QCOMPARE(markupPixels(table->grab().toImage()), 0);

    // The station chosen to talk to is named as it calls itself.
    emit table->doubleClicked(table->model()->index(partnerRow, UserListModel::ColumnCallsign));
    auto *toLabel = child<QLabel>(*panel, "toLabel");
    QCOMPARE(toLabel->text(), partner);
    QCOMPARE(toLabel->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestOutsideTextShown)
#include "tst_outsidetextshown.moc"
