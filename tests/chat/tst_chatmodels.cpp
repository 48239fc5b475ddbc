// The chat room's models and delegates: the message text as rich text (escaped), the user
// table's cells, colours, tool tips and sort keys, distances in km or miles with empty cells
// for users without a locator, and the speech bubbles as they are painted.

#include <QAbstractItemModelTester>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "data/data.h"
#include "data/stationprofile.h"
#include "models/chatmessagemodel.h"
#include "models/userlistmodel.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/htmldelegate.h"
#include "ui/component/messagedelegate.h"
#include "ui/component/unitformatdelegate.h"

namespace {

// The fixed time "1207" is what every expected header in messageText_data begins with.
VHCChatMsg message(const QString &sender, const QString &text, const QStringList &rules = {})
{
    VHCChatMsg msg;
    msg.time = QStringLiteral("1207");
    msg.sender = sender;
    msg.message = text;
    msg.highlightRules = rules;
    return msg;
}

// Country, entity number and a comment derived from the callsign are filled in the same way for
// every user, so tool tips and comment cells are predictable.
VHCUsersInfo userInfo(const QString &callsign, const QString &grid, DxccStatus status = DxccStatus::Worked,
                      quint64 dupe = 0)
{
    VHCUsersInfo info;
    info.callsign = callsign;
    info.grid = Gridsquare(grid);
    info.stationComment = QStringLiteral("comment of ") + callsign;
    info.dxcc.country = QStringLiteral("Germany");
    info.dxcc.dxcc = 230;
    info.status = status;
    info.dupeCount = dupe;
    return info;
}

// Turns an invalid QVariant into "<invalid>", so the data rows can expect "no value" as a string,
// distinct from an empty string.
QString text(const QVariant &value)
{
    return value.isValid() ? value.toString() : QStringLiteral("<invalid>");
}

} // namespace

class TestChatModels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void messageText_data();
    void messageText();
    void messageRows();
    void userCells_data();
    void userCells();
    void userTableSortsNumbers();
    void distancesInUnitsAndEmpty_data();
    void distancesInUnitsAndEmpty();
    void bubbles();
    void commentCellShowsMarkupAsText();

private:
    // Created once; init() resets the station and the unit setting before each test function.
    std::unique_ptr<TestDatabase> m_db;
};

void TestChatModels::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestChatModels::init()
{
    // Runs before every test function because userTableSortsNumbers switches to no station and
    // distancesInUnitsAndEmpty switches units.
    FormTestSetup::useHomeStation();   // JN89
    LogLocale().setUseMetricFormat(true);
}

void TestChatModels::messageText_data()
{
    QTest::addColumn<VHCChatMsg>("msg");
    QTest::addColumn<QString>("expected");

    // An empty sender is shown as "Server", and each newline in the text becomes <br/>.
    QTest::newRow("server answer on two lines")
        << message(QString(), QStringLiteral("Welcome\nSecond line"))
        << "<font size=\"2\">1207 Server </b></font><br/>Welcome<br/>Second line";
    // The names of the matching rules follow the sender, joined by ", " inside parentheses.
    QTest::newRow("sender and two rules")
        << message(QStringLiteral("OK1ABC"), QStringLiteral("hi"), {QStringLiteral("a"), QStringLiteral("b")})
        << "<font size=\"2\">1207 OK1ABC (a, b)</b></font><br/>hi";
    // A message without text yields an empty display string, header included.
    QTest::newRow("empty text, no header") << message(QStringLiteral("OK1ABC"), QString()) << QString();
    // Sender, rule names and text are all HTML-escaped, quotes and ampersands too, so their markup
    // shows as literal text.
    QTest::newRow("markup shows as text")
        << message(QStringLiteral("<b>Server</b>"), QStringLiteral("<img src=\"file:///etc/passwd\"> & <a href=x>go</a>"),
                   {QStringLiteral("<i>r</i>")})
        << "<font size=\"2\">1207 &lt;b&gt;Server&lt;/b&gt; (&lt;i&gt;r&lt;/i&gt;)</b></font><br/>"
           "&lt;img src=&quot;file:///etc/passwd&quot;&gt; &amp; &lt;a href=x&gt;go&lt;/a&gt;";
    // Percent sequences in the sender and the text must come out unchanged.
    QTest::newRow("percent signs kept") << message(QStringLiteral("%1"), QStringLiteral("100% %2"))
                                        << "<font size=\"2\">1207 %1 </b></font><br/>100% %2";
}

void TestChatModels::messageText()
{
    QFETCH(VHCChatMsg, msg);
    QFETCH(QString, expected);

    ChatMessageModel model;
    // The first argument comes back under Qt::UserRole for that row.
    model.addMessage(3, msg);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), expected);
    QCOMPARE(model.data(model.index(0), Qt::UserRole).toInt(), 3);
    QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());
    QCOMPARE(model.getMessage(model.index(0)).sender, msg.sender);
}

void TestChatModels::messageRows()
{
    ChatMessageModel model;
    // The tester checks the model's signals and indexes on each change and reports problems as
    // QtTest failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    for (int n = 0; n < 3; ++n) {
        model.addMessage(n, message(QStringLiteral("A"), QStringLiteral("x")));
        QCOMPARE(inserted.size(), n + 1);
        // rowsInserted carries (parent, first, last). Each addMessage must append exactly one row,
        // at index n.
        QCOMPARE(inserted.last().at(1).toInt(), n);
        QCOMPARE(inserted.last().at(2).toInt(), n);
    }
    QCOMPARE(model.rowCount(), 3);
    // Outside the list: nothing.
    QVERIFY(!model.data(model.index(3), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(-1), Qt::UserRole).isValid());
    QCOMPARE(model.getMessage(model.index(7)).sender, QString());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestChatModels::userCells_data()
{
    QTest::addColumn<VHCUsersInfo>("user");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("expected");

    // The expected distance and bearing from JN89 are computed with the same Gridsquare calls the
    // model uses, rather than written as fixed numbers.
    const VHCUsersInfo near = userInfo(QStringLiteral("OK1AAA"), QStringLiteral("JN79"));
    double km = 0;
    double deg = 0;
    QVERIFY(Gridsquare(QStringLiteral("JN89")).distanceTo(Gridsquare(QStringLiteral("JN79")), km));
    QVERIFY(Gridsquare(QStringLiteral("JN89")).bearingTo(Gridsquare(QStringLiteral("JN79")), deg));

    QTest::newRow("callsign") << near << 0 << int(Qt::DisplayRole) << "OK1AAA";
    QTest::newRow("grid") << near << 1 << int(Qt::DisplayRole) << "JN79";
    // The distance cell shows one decimal and the bearing cell none.
    QTest::newRow("distance, one decimal") << near << 2 << int(Qt::DisplayRole) << QString::number(km, 'f', 1);
    QTest::newRow("bearing, no decimals") << near << 3 << int(Qt::DisplayRole) << QString::number(deg, 'f', 0);
    QTest::newRow("comment") << near << 4 << int(Qt::DisplayRole) << "comment of OK1AAA";
    VHCUsersInfo marked = near;
    marked.stationComment = QStringLiteral("<img src=\"x\"> & co");
    QTest::newRow("comment escaped") << marked << 4 << int(Qt::DisplayRole) << "&lt;img src=&quot;x&quot;&gt; &amp; co";
    // "nonsense" gives an invalid locator, so the grid, distance and bearing cells are expected to
    // be empty.
    const VHCUsersInfo noGrid = userInfo(QStringLiteral("G4XYZ"), QStringLiteral("nonsense"));
    QTest::newRow("no locator, empty grid") << noGrid << 1 << int(Qt::DisplayRole) << QString();
    QTest::newRow("no locator, empty distance") << noGrid << 2 << int(Qt::DisplayRole) << QString();
    QTest::newRow("no locator, empty bearing") << noGrid << 3 << int(Qt::DisplayRole) << QString();
    // The tool tip is given on the callsign column only: the country, then the status text in
    // brackets.
    QTest::newRow("tool tip") << near << 0 << int(Qt::ToolTipRole)
                              << QStringLiteral("Germany [") + Data::statusToText(DxccStatus::Worked) + QLatin1Char(']');
    QTest::newRow("no tool tip elsewhere") << near << 1 << int(Qt::ToolTipRole) << "<invalid>";
    QTest::newRow("no colour elsewhere") << near << 2 << int(Qt::BackgroundRole) << "<invalid>";
    // The distance's sort key is the one-decimal text turned back into a float, so it is rounded
    // the same way as the displayed value.
    QTest::newRow("sort key of the distance") << near << 2 << int(Qt::UserRole) << QVariant(QString::number(km, 'f', 1).toFloat()).toString();
    // A user without a distance sorts with key 0, which puts them before every real distance.
    QTest::newRow("sort key without distance") << noGrid << 2 << int(Qt::UserRole) << "0";
    // The bearing's sort key is the rounded whole number of degrees.
    QTest::newRow("sort key of the bearing") << near << 3 << int(Qt::UserRole) << QString::number(qRound(deg));
    QTest::newRow("sort key of the callsign") << near << 0 << int(Qt::UserRole) << "OK1AAA";
    QTest::newRow("other roles") << near << 0 << int(Qt::DecorationRole) << "<invalid>";
    // The model has columns 0 to 4, so column 5 has no data.
    QTest::newRow("no column 5") << near << 5 << int(Qt::DisplayRole) << "<invalid>";
}

void TestChatModels::userCells()
{
    QFETCH(VHCUsersInfo, user);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QString, expected);

    UserListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.updateList({user});
    QCOMPARE(text(model.data(model.index(0, column), role)), expected);
    // Only one user was added, so row 1 does not exist.
    QCOMPARE(text(model.data(model.index(1, 0), Qt::DisplayRole)), QStringLiteral("<invalid>"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Distance"));
    QVERIFY(!model.headerData(2, Qt::Vertical).isValid());
}

void TestChatModels::userTableSortsNumbers()
{
    UserListModel model;
    // The rows are set up for the checks below: W1AW is far away and a new entity, G4XYZ has a
    // dupe count of 2, DL1ABC has an unknown status, and XX1XX has no locator.
    model.updateList({userInfo(QStringLiteral("W1AW"), QStringLiteral("FN31"), DxccStatus::NewEntity),
                      userInfo(QStringLiteral("G4XYZ"), QStringLiteral("IO91"), DxccStatus::Worked, 2),
                      userInfo(QStringLiteral("OK1AAA"), QStringLiteral("JN79"), DxccStatus::Confirmed),
                      userInfo(QStringLiteral("DL1ABC"), QStringLiteral("JO62"), DxccStatus::UnknownStatus),
                      userInfo(QStringLiteral("XX1XX"), QString())});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorting uses the numeric UserRole keys rather than the display text.
    proxy.setSortRole(Qt::UserRole);
    proxy.sort(UserListModel::ColumnDistance);
    QStringList order;
    for (int row = 0; row < proxy.rowCount(); ++row)
        order << proxy.index(row, 0).data().toString();
    // As text "1xxx.x" (London) would come before "3xx.x" (Berlin) and "7x.x".
    QCOMPARE(order, QStringList({"XX1XX", "OK1AAA", "DL1ABC", "G4XYZ", "W1AW"}));

    // The callsign's colours: the status colour, the dupe colour for a dupe, none without.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const bool dupe = row == 1;
        const DxccStatus statuses[] = {DxccStatus::NewEntity, DxccStatus::Worked, DxccStatus::Confirmed,
                                       DxccStatus::UnknownStatus, DxccStatus::Worked};
        // The background is the status colour, the dupe colour when dupe is true, or transparent
        // when neither applies. The text colour is derived from that background.
        const QColor background = Data::statusToColor(statuses[row], dupe, QColor(Qt::transparent));
        QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), background);
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), Data::textColorForBackground(background, QColor(), QColor()));
    }
    // Three fixed cases: a new entity has its own default colour, the dupe colour replaces Worked
    // for G4XYZ, and an unknown status stays transparent.
    QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), Data::defaultStatusColor(QStringLiteral("newEntity")));
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), Data::defaultStatusColor(QStringLiteral("dupe")));
    QCOMPARE(model.index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::transparent));

    // Without a station locator there is no distance at all.
    FormTestSetup::useStations({}, QString());
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row, UserListModel::ColumnDistance).data().toString(), QString());
        QCOMPARE(model.index(row, UserListModel::ColumnAzimuth).data().toString(), QString());
    }
    FormTestSetup::useHomeStation();
    // The distance is back after the home station returns, without a new updateList, so the cells
    // follow the current station when they are read.
    QVERIFY(!model.index(0, UserListModel::ColumnDistance).data().toString().isEmpty());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestChatModels::distancesInUnitsAndEmpty_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("bearing");

    // The bearing text does not change with the unit setting. In miles, 100 km becomes 100 /
    // 1.609344 = 62.137, shown as 62.1.
    QTest::newRow("km") << true << QVariant(QStringLiteral("100.0")) << "100.0 km" << QStringLiteral("100 \u00B0");
    QTest::newRow("miles") << false << QVariant(QStringLiteral("100.0")) << "62.1 miles" << QStringLiteral("100 \u00B0");
    // Empty text, in km or in miles, gives an empty cell for both delegates rather than a number
    // with a unit.
    QTest::newRow("empty text, empty cell") << true << QVariant(QString()) << QString() << QString();
    QTest::newRow("empty text in miles") << false << QVariant(QStringLiteral("")) << QString() << QString();
    // Numbers, zero among them, show as before.
    QTest::newRow("zero") << true << QVariant(0.0) << "0.0 km" << QStringLiteral("0 \u00B0");
}

void TestChatModels::distancesInUnitsAndEmpty()
{
    QFETCH(bool, metric);
    QFETCH(QVariant, value);
    QFETCH(QString, distance);
    QFETCH(QString, bearing);

    LogLocale().setUseMetricFormat(metric);
    DistanceFormatDelegate distanceDelegate(1, 0.1);
    UnitFormatDelegate bearingDelegate(QStringLiteral("\u00B0"), 0, 1);
    QCOMPARE(distanceDelegate.displayText(value, QLocale()), distance);
    QCOMPARE(bearingDelegate.displayText(value, QLocale()), bearing);
    // Puts km back for whatever runs next.
    LogLocale().setUseMetricFormat(true);
}

void TestChatModels::bubbles()
{
    ChatMessageModel model;
    // The rows are built for four kinds of line: row 0 is by OK1TST and is treated as an own line,
    // row 1 is ordinary, row 2 names OK1TST in its text, and row 3 matched a rule.
    model.addMessage(0, message(QStringLiteral("OK1TST"), QStringLiteral("my own line")));
    model.addMessage(1, message(QStringLiteral("OK1ABC"), QStringLiteral("an ordinary line")));
    model.addMessage(2, message(QStringLiteral("OK1ABC"), QStringLiteral("OK1TST: about me")));
    model.addMessage(3, message(QStringLiteral("OK1ABC"), QStringLiteral("sked!"), {QStringLiteral("rule")}));

    QListView view;
    auto *delegate = new MessageDelegate(&view);
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(420, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    Screenshot shot(QStringLiteral("chat_bubbles.png"));
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.save(image));

    // One expected bubble colour per row, in the order the rows were added; row 0's is the grey of
    // an own line.
    const QList<QColor> colours{QColor(0xc0, 0xc0, 0xc0), QColor(0x00, 0xff, 0xff), QColor(0x00, 0xff, 0x00),
                                QColor(0xff, 0x00, 0x00)};
    const int width = view.viewport()->width();
    int ownRight = 0;
    // For each row, its area is scanned for pixels of exactly that row's colour, keeping the
    // leftmost and rightmost x found.
    for (int row = 0; row < model.rowCount(); ++row) {
        // Limited to the grabbed image, so no pixel outside it is read.
        const QRect rect = view.visualRect(model.index(row)).intersected(image.rect());
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(row)));
        int left = width;
        int right = -1;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = 0; x < width; ++x) {
                if (QColor(image.pixel(x, y)) == colours.at(row)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        // right stays -1 when not a single pixel of the row's colour was found.
        QVERIFY2(right >= 0, qPrintable(QStringLiteral("row %1 has no bubble of its colour").arg(row)));
        if (row == 0) {
            // Own line: grey, from the left margin.
            QVERIFY2(left <= 8, qPrintable(QString::number(left)));
            ownRight = right;
        } else {
            // Received: standing off the left edge, reaching further right than an own line.
            QVERIFY2(left > 8, qPrintable(QStringLiteral("row %1 starts at %2").arg(row).arg(left)));
            // ownRight was taken from row 0, so every received bubble is compared with the own
            // line's right edge.
            QVERIFY2(right > ownRight, qPrintable(QStringLiteral("row %1 ends at %2").arg(row).arg(right)));
        }
    }

    // The first row is taller by the vertical margin than the same message further down.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 100);
    ChatMessageModel twice;
    twice.addMessage(1, message(QStringLiteral("A"), QStringLiteral("same")));
    twice.addMessage(1, message(QStringLiteral("A"), QStringLiteral("same")));
    // Two identical messages are measured, so any difference in height comes from the row
    // position: the first row is expected to be 2 pixels taller.
    QCOMPARE(delegate->sizeHint(option, twice.index(0)).height(), delegate->sizeHint(option, twice.index(1)).height() + 2);
}

void TestChatModels::commentCellShowsMarkupAsText()
{
    UserListModel model;
    VHCUsersInfo tagged = userInfo(QStringLiteral("OK1AAA"), QStringLiteral("JN79"));
    tagged.stationComment = QStringLiteral("<b>bold</b> station");
    VHCUsersInfo plain = tagged;
    plain.stationComment = QStringLiteral("bold station");
    model.updateList({tagged, plain});

    HTMLDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 600, 20);
    // The model escapes the comment, and the delegate lays out the escaped text, so the tags count
    // as visible characters and make the cell wider.
    const QSize taggedSize = delegate.sizeHint(option, model.index(0, UserListModel::ColumnComment));
    const QSize plainSize = delegate.sizeHint(option, model.index(1, UserListModel::ColumnComment));
    // The tags are shown, so they take room of their own.
    QVERIFY2(taggedSize.width() > plainSize.width(), qPrintable(QStringLiteral("%1 %2").arg(taggedSize.width()).arg(plainSize.width())));
    QVERIFY(plainSize.height() > 0);

    QImage image(600, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painted in the selected state. The test then looks for any non-white pixel along the middle
    // line, y = 10, to show that something was drawn.
    option.state |= QStyle::State_Selected;
    delegate.paint(&painter, option, model.index(0, UserListModel::ColumnComment));
    painter.end();
    bool drawn = false;
    for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = image.pixel(x, 10) != qRgb(255, 255, 255);
    QVERIFY(drawn);
}

// The moc include is needed for the Q_OBJECT test class declared in this .cpp file.
QTEST_MAIN(TestChatModels)
#include "tst_chatmodels.moc"
