// The DX-cluster panel, shown, against a loopback server that floods it: text without line
// ends, megabytes in one write, random bytes, thousands of lines at once. The connection's text
// is taken in passes of at most one chunk with the window's event loop running between them, the
// console keeps within its caps, a long line is cut once, and the spot that follows the flood is
// listed. Last, the console page is shown. (How late the event loop answers meanwhile is a
// figure of tuvo-bench clusterflood.)
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <numeric>

#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "dxcluster/clusterserver.h"
#include "dxcluster/clustertesthelpers.h"
#include "link/dxclusterclient.h"

using namespace ClusterTest;

namespace {

const QByteArray spotLine("DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z");
const QByteArray warmUpLine("DX de OK1XYZ:      7025.0  W1AW         cq      1829Z");

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(107);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray shortLines(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "line " + QByteArray::number(i) + " of the flood\r\n";
    return lines;
}

QString cutNote()
{
    return QStringLiteral("[The line above was longer than %1 bytes: the rest of it was dropped.]").arg(DxWidget::maxLineBytes);
}

} // namespace

class TestDxClusterFlood : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void floodKeepsWindowPrompt_data();
    void floodKeepsWindowPrompt();
    void lineCutOnceWherever_data();
    void lineCutOnceWherever();

private:
    void connectPanel();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ClusterServer> m_server;
    std::unique_ptr<DxWidget> m_widget;
};

void TestDxClusterFlood::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void TestDxClusterFlood::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    useStation(QStringLiteral("OK1TST"));
    m_server = startOnlyServer();
    QVERIFY(m_server);
}

void TestDxClusterFlood::cleanup()
{
    m_widget.reset();
    m_server.reset();
}

void TestDxClusterFlood::connectPanel()
{
    m_widget = std::make_unique<DxWidget>();
    m_widget->resize(900, 600);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
    connectTo(*m_widget, m_server->address(QStringLiteral("ok1tst")));
    QVERIFY(m_server->waitForConnections(m_server->connections() + 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_widget->loginState(), 2, 10000);
    // What the program does once, at its first spot and the first showing of the console
    // (lookups prepared, fonts loaded), is done before any measurement: a spot of another
    // station, shown on the console page, which is cleared again.
    QVERIFY(m_server->send(warmUpLine + "\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*m_widget, "dxTableModel"), 1, 10000);
    auto *pages = child<QComboBox>(*m_widget, "viewModeCombo");
    auto *log = child<QPlainTextEdit>(*m_widget, "log");
    pages->setCurrentIndex(4);
    log->repaint();
    log->clear();
    pages->setCurrentIndex(0);
}

void TestDxClusterFlood::floodKeepsWindowPrompt_data()
{
    QTest::addColumn<QByteArray>("flood");
    QTest::addColumn<int>("cutNotes");   // -1: not counted (random text)

    QTest::newRow("1 MB without a line end") << QByteArray(1024 * 1024, 'x') << 1;
    QTest::newRow("8 MB in one write") << QByteArray(8 * 1024 * 1024, 'y') << 1;
    QTest::newRow("64 KB of random bytes") << randomBytes(64 * 1024) << -1;
    QTest::newRow("10,000 short lines in one write") << shortLines(10000) << 0;
}

void TestDxClusterFlood::floodKeepsWindowPrompt()
{
    QFETCH(QByteArray, flood);
    QFETCH(int, cutNotes);

    connectPanel();
    int spots = 0;
    connect(m_widget.get(), &DxWidget::newSpot, m_widget.get(), [&spots](const DxSpot &spot) {
        spots += spot.callsign == QLatin1String("JA1ABC") ? 1 : 0;
    });
    auto *console = child<QPlainTextEdit>(*m_widget, "log");
    auto *client = m_widget->findChild<DxClusterClient *>(QStringLiteral("clusterClient"));
    QVERIFY(client);

    // The passes over the connection's text, and the turns of the window's event loop between
    // them: a timer due at every turn, started before the flood.
    QList<qsizetype> passBytes;
    int ticks = 0;
    int ticksAfterFirstPass = -1;   // at the last pass
    connect(client, &DxClusterClient::receivePassDone, this, [&](qsizetype readBytes) {
        passBytes << readBytes;
        if (passBytes.size() == 1)
            ticks = 0;
        ticksAfterFirstPass = ticks;
    });
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&ticks] { ++ticks; });
    turn.start();

    const QByteArray sent = flood + "\r\n" + spotLine + "\r\n";
    QVERIFY(m_server->send(sent));
    QTRY_COMPARE_WITH_TIMEOUT(spots, 1, 120000);
    QTRY_COMPARE_WITH_TIMEOUT(std::accumulate(passBytes.cbegin(), passBytes.cend(), qsizetype(0)), sent.size(), 10000);
    turn.stop();
    // The console page comes up too.
    child<QComboBox>(*m_widget, "viewModeCombo")->setCurrentIndex(4);
    console->repaint();

    // No pass took more than its chunk, so a flood larger than one took several, and the
    // event loop turned between the first and the last of them.
    for (const qsizetype bytes : std::as_const(passBytes))
        QVERIFY2(bytes <= DxWidget::readChunkBytes, qPrintable(QString::number(bytes)));
    QVERIFY(passBytes.size() > sent.size() / DxWidget::readChunkBytes);
    QVERIFY2(ticksAfterFirstPass > 0, qPrintable(QStringLiteral("%1 passes, no turn of the event loop between them")
                                                      .arg(passBytes.size())));
    QCOMPARE(rows(*m_widget, "dxTableModel"), 2);
    QCOMPARE(m_widget->pendingLineBytes(), 0);

    const QTextDocument *document = console->document();
    QVERIFY(document->blockCount() <= DxWidget::maxConsoleBlocks);
    int notes = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY2(block.text().size() <= DxWidget::maxLineBytes, qPrintable(QString::number(block.text().size())));
        notes += block.text() == cutNote() ? 1 : 0;
    }
    if (cutNotes >= 0)
        QCOMPARE(notes, cutNotes);
    QCOMPARE(document->lastBlock().text(), QString::fromLatin1(spotLine));
    if (flood.startsWith("line ")) {
        // The newest lines are kept.
        QCOMPARE(document->blockCount(), DxWidget::maxConsoleBlocks);
        QCOMPARE(document->lastBlock().previous().text(), QStringLiteral("line 9999 of the flood"));
    }
}

void TestDxClusterFlood::lineCutOnceWherever_data()
{
    QTest::addColumn<QList<qsizetype>>("writes");   // sizes of the writes of one line without its end

    const qsizetype max = DxWidget::maxLineBytes;
    QTest::newRow("one byte short of the limit") << QList<qsizetype>{max - 1};
    QTest::newRow("at the limit") << QList<qsizetype>{max};
    QTest::newRow("one byte past the limit") << QList<qsizetype>{max + 1};
    QTest::newRow("past the limit over two writes") << QList<qsizetype>{max - 10, 11};
    QTest::newRow("ten writes of 10 KiB") << QList<qsizetype>(10, 10 * 1024);
    QTest::newRow("a read's worth and one byte") << QList<qsizetype>{DxWidget::readChunkBytes + 1};
}

void TestDxClusterFlood::lineCutOnceWherever()
{
    QFETCH(QList<qsizetype>, writes);

    connectPanel();
    auto *socket = m_widget->findChild<QTcpSocket *>(QStringLiteral("clusterSocket"));
    QVERIFY(socket);
    QCOMPARE(socket->readBufferSize(), DxWidget::socketBufferBytes);

    qsizetype length = 0;
    for (const qsizetype size : std::as_const(writes)) {
        QVERIFY(m_server->send(QByteArray(size, 'z')));
        length += size;
        // The unfinished line never piles up beyond the limit.
        QTRY_VERIFY(socket->bytesAvailable() == 0);
        QVERIFY(m_widget->pendingLineBytes() <= DxWidget::maxLineBytes);
    }
    QVERIFY(m_server->send("\r\n" + spotLine + "\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(*m_widget, "dxTableModel"), 2, 10000);

    const QString expected = length > DxWidget::maxLineBytes
                                 ? QString(DxWidget::maxLineBytes, QLatin1Char('z')) + QLatin1Char('\n') + cutNote()
                                 : QString(length, QLatin1Char('z'));
    QCOMPARE(console(*m_widget), expected + QLatin1Char('\n') + QString::fromLatin1(spotLine));
}

QTEST_MAIN(TestDxClusterFlood)
#include "tst_dxclusterflood.moc"
