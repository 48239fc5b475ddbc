// The paper QSL dialog on a migrated log file: rows in name order with their stars, imports
// that replace or add, removal, Open through a recording desktop handler with the exact bytes
// in the program's temporary folder, warnings instead of quiet failures, and a picture.

#include <memory>

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/tempdir.h"
#include "data/qslstorage.h"
#include "models/modeltesthelpers.h"
#include "qslcards/contactrecord.h"
#include "ui/paperqsldialog.h"

namespace {

// The filled star the favourite button shows for a card the store marks as favourite; kNoStar is
// the hollow one for every other card, and the tests compare button text against these two.
const QString kStar = QString(QChar(0x2605));
const QString kNoStar = QString(QChar(0x2606));

// The dialog takes its contact as a database row, so each test turns an id into that row here; the
// fixture file loaded in initTestCase decides which ids have rows.
QSqlRecord contact(int id)
{
    return contactRecord(id);
}

// Puts one paper card straight into the store without going through the dialog, so a test starts
// from rows it knows. It returns whether the store accepted the card, and every caller wraps it in
// QVERIFY so a failed setup stops the test at once.
bool store(quint64 contactId, const QString &name, const QByteArray &bytes)
{
    QSLObject qsl;
    qsl.contactId = contactId;
    qsl.source = QSLObject::PAPER;
    qsl.name = name;
    qsl.data = bytes;
    return QSLStorage().add(qsl);
}

// A small real PNG, so that the MIME database sees an image by content too.
QByteArray pngBytes(const QColor &colour)
{
    // A flat fill in one colour, so two calls with different colours give different bytes;
    // importReplacesOrAdds relies on this to tell the rescanned card from the stored one.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into bytes, so once save returns, the array holds the whole PNG file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Takes the URLs the dialog hands to the desktop instead of starting a viewer.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Filled in call order; init clears both lists before each test, so index 0 is always the
    // first Open of the running test.
    QList<QUrl> urls;
    // Read while the handler runs, so what is compared is what the viewer would have got then. An
    // unreadable path records a marker text that no expected card equals.
    QList<QByteArray> contents;
public slots:
    // QDesktopServices calls this by the slot name passed to setUrlHandler, so renaming it without
    // changing that string would stop the recording.
    void openUrl(const QUrl &url)
    {
        urls << url;
        QFile file(url.toLocalFile());
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
};

class TestPaperQSLDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rowsInNameOrder();
    void importReplacesOrAdds();
    void removeThenImport();
    void removeAnsweredNo();
    void openHandsExactBytes_data();
    void openHandsExactBytes();
    void openRefusesUnusableNames_data();
    void openRefusesUnusableNames();
    void openOtherTypeAsks();
    void unreadableFileWarns();
    void screenshotWithTwoCards();

private:
    // Returns the full path inside the current test's temporary folder, or an empty string if the
    // file could not be written completely.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Collects the text of each row's label in row order; a row whose label no longer exists shows
    // as "-".
    static QStringList rowNames(PaperQSLDialog &dialog);
    // Row widgets are found by object name, built from the kind plus the row index: the second
    // row's star is "favButton1". The result is null when no such widget exists.
    static QPushButton *button(PaperQSLDialog &dialog, const QString &kind, int row)
    {
        return dialog.findChild<QPushButton *>(kind + QString::number(row));
    }
    // Runs the dialog's import step on a path directly, so no file chooser has to be answered.
    static bool import(PaperQSLDialog &dialog, const QString &path) { return dialog.importFile(path); }
    // The dialog's own counter, not the number of visible rows: removeThenImport starts with two
    // rows, removes one and imports one, and expects 3.
    static int rowCount(PaperQSLDialog &dialog) { return dialog.fileRowCount; }

    // Owns the test database for the whole run; initTestCase loads the contacts once, and each
    // init only empties the card table.
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in every init, so each test writes its import files into a new empty folder, and
    // the old one goes when the pointer is replaced.
    std::unique_ptr<QTemporaryDir> m_files;
    // Must stay alive while it is the "file" handler; cleanupTestCase unregisters it before the
    // test object goes away.
    UrlRecorder m_recorder;
};

void TestPaperQSLDialog::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The contacts every test refers to by id; contacts 1 and 2 hold cards, and contact 3 is used
    // as one with none.
    QVERIFY(ModelTest::execFile(QStringLiteral(TUVO_TEST_DATA_DIR "/qslcards/contacts.sql")));
    // Every Open in the dialog now ends in the recorder instead of starting a viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "openUrl");
    // Open writes its copies under the program's temporary folder, so that folder must exist
    // before any test opens a card.
    QVERIFY(tempDir().isValid());
}

void TestPaperQSLDialog::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestPaperQSLDialog::init()
{
    // Only the cards are wiped, so the contact rows from the fixture stay the same from test to
    // test.
    QVERIFY(ModelTest::exec(QStringLiteral("DELETE FROM contacts_qsl_cards")));
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_recorder.urls.clear();
    m_recorder.contents.clear();
}

QString TestPaperQSLDialog::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    // A short write counts as a failure, and the empty path then makes the import under test fail
    // instead of reading half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QStringList TestPaperQSLDialog::rowNames(PaperQSLDialog &dialog)
{
    QStringList names;
    // Walks up to the dialog's row counter, so removed rows show up as "-" rather than shifting
    // the later names down.
    for (int row = 0; row < dialog.fileRowCount; ++row) {
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileLabel%1").arg(row));
        names << (label ? label->text() : QStringLiteral("-"));
    }
    return names;
}

void TestPaperQSLDialog::rowsInNameOrder()
{
    // 90 letters plus ".png" make 94 characters, longer than the label shows.
    const QString longName = QString(90, QLatin1Char('x')) + QStringLiteral(".png");
    QVERIFY(store(1, QStringLiteral("b.png"), pngBytes(Qt::red)));
    // Stored second but listed first: rows follow the name order, not the order of storing, and
    // bytes that are not a real JPEG are still listed.
    QVERIFY(store(1, QStringLiteral("a.jpg"), "not really a jpeg"));
    QVERIFY(store(1, QStringLiteral("c.pdf"), "%PDF-1.4"));
    QVERIFY(store(1, longName, pngBytes(Qt::blue)));
    // A card of another contact, which must not appear in contact 1's dialog.
    QVERIFY(store(2, QStringLiteral("other.png"), "other contact"));
    QVERIFY(QSLStorage().setFavorite(1, QSLObject::PAPER, QStringLiteral("b.png"), true));

    PaperQSLDialog dialog(contact(1));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Manage QSL Card"));
    // The long name is cut to its first 80 characters, all of them the letter x.
    QCOMPARE(rowNames(dialog), QStringList({"a.jpg", "b.png", "c.pdf", longName.left(80)}));
    QCOMPARE(button(dialog, "favButton", 0)->text(), kNoStar);
    QCOMPARE(button(dialog, "favButton", 1)->text(), kStar);

    // Image cards show their picture as tool tip; a PDF has none.
    const QString tip = dialog.findChild<QLabel *>(QStringLiteral("fileLabel1"))->toolTip();
    // An image card's tooltip embeds its own bytes as a base64 data URL, so the check below finds
    // the exact PNG it was given.
    QVERIFY2(tip.startsWith(QLatin1String("<img src='data:image/png;base64, ")), qPrintable(tip.left(60)));
    QVERIFY(tip.contains(QString::fromLatin1(pngBytes(Qt::red).toBase64())));
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("fileLabel2"))->toolTip().isEmpty());

    // The star toggles in the store and on screen, twice back to the start.
    QTest::mouseClick(button(dialog, "favButton", 0), Qt::LeftButton);
    QCOMPARE(button(dialog, "favButton", 0)->text(), kStar);
    QVERIFY(QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("a.jpg")));
    QTest::mouseClick(button(dialog, "favButton", 0), Qt::LeftButton);
    QCOMPARE(button(dialog, "favButton", 0)->text(), kNoStar);
    QVERIFY(!QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("a.jpg")));

    // A contact without stored cards gets a dialog with no rows at all.
    PaperQSLDialog empty(contact(3));
    QCOMPARE(rowNames(empty), QStringList());
}

void TestPaperQSLDialog::importReplacesOrAdds()
{
    QVERIFY(store(1, QStringLiteral("card.png"), pngBytes(Qt::red)));
    QVERIFY(QSLStorage().setFavorite(1, QSLObject::PAPER, QStringLiteral("card.png"), true));
    PaperQSLDialog dialog(contact(1));
    QCOMPARE(button(dialog, "favButton", 0)->text(), kStar);

    // Same name: the stored card is replaced, no second row, and the star follows the store.
    const QByteArray rescanned = pngBytes(Qt::green);
    // Importing a file named like a stored card replaces that card's bytes rather than adding a
    // row.
    QVERIFY(import(dialog, writeFile(QStringLiteral("card.png"), rescanned)));
    QCOMPARE(rowCount(dialog), 1);
    QCOMPARE(QSLStorage().getQSLData(1, QSLObject::PAPER, QStringLiteral("card.png")), rescanned);
    // After the replace the store reports no favourite, and the button shows the store's state,
    // not the state it had before.
    QCOMPARE(button(dialog, "favButton", 0)->text(), kNoStar);
    QVERIFY(!QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("card.png")));

    // A name that differs in letter case is another card with its own row, appended.
    QDir(m_files->path()).mkdir(QStringLiteral("sub"));
    QVERIFY(import(dialog, writeFile(QStringLiteral("sub/Card.png"), "upper")));
    QCOMPARE(rowNames(dialog), QStringList({"card.png", "Card.png"}));
    QCOMPARE(QSLStorage().getQSLData(1, QSLObject::PAPER, QStringLiteral("Card.png")), QByteArray("upper"));
    // The setting keeps the folder of the last file imported successfully, here the subfolder.
    QCOMPARE(QSettings().value(QStringLiteral("paperqslimport/last_path")).toString(),
             QDir(m_files->path()).filePath(QStringLiteral("sub")));

    // The imported file itself stays as it was.
    QFile original(m_files->filePath(QStringLiteral("card.png")));
    // Import copies the bytes into the store and leaves the source file as it was.
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), rescanned);
}

void TestPaperQSLDialog::removeThenImport()
{
    QVERIFY(store(1, QStringLiteral("a.png"), "a"));
    QVERIFY(store(1, QStringLiteral("b.png"), "b"));
    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    // The Yes answer confirms the removal question.
    answerer.setMessageBoxButton(QMessageBox::Yes);

    QTest::mouseClick(button(dialog, "removeButton", 0), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Delete"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("Delete QSL?"));
    QCOMPARE(QSLStorage().getAvailableQSLNames(contact(1), QSLObject::PAPER), QStringList({"b.png"}));
    // Polled, so a removal whose widgets go away only once the event loop runs still passes.
    QTRY_VERIFY(!dialog.findChild<QLabel *>(QStringLiteral("fileLabel0")));
    // The other row keeps its index in its object name; rows are not renumbered after a removal.
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("fileLabel1")));

    QVERIFY(import(dialog, writeFile(QStringLiteral("a.png"), "again")));
    // The re-imported card becomes a new row numbered after the two that existed, so its label is
    // "fileLabel2".
    QCOMPARE(rowCount(dialog), 3);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileLabel2"))->text(), QStringLiteral("a.png"));
    QCOMPARE(QSLStorage().getQSLData(1, QSLObject::PAPER, QStringLiteral("a.png")), QByteArray("again"));
}

void TestPaperQSLDialog::removeAnsweredNo()
{
    QVERIFY(store(1, QStringLiteral("a.png"), "a"));
    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    QTest::mouseClick(button(dialog, "removeButton", 0), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(QSLStorage().getAvailableQSLNames(contact(1), QSLObject::PAPER), QStringList({"a.png"}));
    // Gives a deferred removal time to happen, so a row wrongly removed after the No answer would
    // be caught below.
    QTest::qWait(20);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("fileLabel0")));
}

void TestPaperQSLDialog::openHandsExactBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("PNG card") << "front.png" << pngBytes(Qt::yellow);
    // The explicit length of 18 keeps the embedded zero byte and everything after it in the card.
    QTest::newRow("PDF card") << "card.pdf" << QByteArray("%PDF-1.4\n\x00\xff binary", 18);
    QTest::newRow("bytes that are not text") << "scan.jpg" << QByteArray("\xff\xd8\xff\x00\x00\xfe", 6);
    // A stored name that climbs up; the copy must still land inside the temporary folder.
    QTest::newRow("name climbing up") << "../../escape.png" << QByteArray("up");
    // The same climb with backslashes, which count as separators on Windows and as plain
    // characters elsewhere.
    QTest::newRow("Windows separators") << "..\\..\\win.png" << QByteArray("win");
    // An empty card must still open, as an empty file.
    QTest::newRow("empty card") << "empty.png" << QByteArray();
}

void TestPaperQSLDialog::openHandsExactBytes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(store(1, name, bytes));
    // The same name at another contact must not share the copy.
    QVERIFY(store(2, name, "other contact's card"));

    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    QTest::mouseClick(button(dialog, "openButton", 0), Qt::LeftButton);
    // These names and types open without any question or warning.
    QCOMPARE(answerer.answered().size(), 0);
    QCOMPARE(m_recorder.urls.size(), 1);
    const QUrl url = m_recorder.urls.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(m_recorder.contents.first(), bytes);
    // The absolute path resolves any "..", so the prefix check below cannot pass for a file that
    // left the temporary folder.
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    QVERIFY2(path.startsWith(QDir(tempDir().path()).absolutePath() + QLatin1Char('/')), qPrintable(path));
    QVERIFY(!QFileInfo(path).fileName().contains(QLatin1Char('/')));

    PaperQSLDialog other(contact(2));
    QTest::mouseClick(button(other, "openButton", 0), Qt::LeftButton);
    QCOMPARE(m_recorder.urls.size(), 2);
    // A different URL for the other contact's card of the same name.
    QVERIFY(m_recorder.urls.at(1) != url);
    QCOMPARE(m_recorder.contents.at(1), QByteArray("other contact's card"));
    // Opening contact 2's card left contact 1's copy with its own bytes.
    QFile first(path);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), bytes);
}

void TestPaperQSLDialog::openRefusesUnusableNames_data()
{
    QTest::addColumn<QString>("name");
    // Names that leave no usable file name to write the copy under; each one must end in a
    // warning, not an Open.
    QTest::newRow("dot dot") << "..";
    QTest::newRow("dot") << ".";
    QTest::newRow("ends in a separator") << "cards/";
    QTest::newRow("parent behind a path") << "x/..";
}

void TestPaperQSLDialog::openRefusesUnusableNames()
{
    QFETCH(QString, name);
    QVERIFY(store(1, name, "x"));
    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    QTest::mouseClick(button(dialog, "openButton", 0), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(m_recorder.urls.size(), 0);
}

void TestPaperQSLDialog::openOtherTypeAsks()
{
    // A script is not a card type that opens without asking; the first answer is No.
    QVERIFY(store(1, QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n"));
    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    QTest::mouseClick(button(dialog, "openButton", 0), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(m_recorder.urls.size(), 0);

    answerer.setMessageBoxButton(QMessageBox::Yes);
    QTest::mouseClick(button(dialog, "openButton", 0), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 2);
    QCOMPARE(m_recorder.urls.size(), 1);
    // After the Yes answer the viewer gets the script's exact bytes.
    QCOMPARE(m_recorder.contents.first(), QByteArray("#!/bin/sh\necho hi\n"));
}

void TestPaperQSLDialog::unreadableFileWarns()
{
    // A known value beforehand, so the check at the end shows that failed imports leave the last
    // folder alone.
    QSettings().setValue(QStringLiteral("paperqslimport/last_path"), QStringLiteral("/before"));
    PaperQSLDialog dialog(contact(1));
    DialogAnswerer answerer;
    // A file that does not exist, then a folder instead of a file; each should fail with its own
    // warning.
    QVERIFY(!import(dialog, m_files->filePath(QStringLiteral("missing.png"))));
    QVERIFY(!import(dialog, m_files->path()));
    // One warning for each failed import, never a quiet failure.
    QCOMPARE(answerer.answered().size(), 2);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(rowCount(dialog), 0);
    QVERIFY(QSLStorage().getAvailableQSLNames(contact(1), QSLObject::PAPER).isEmpty());
    QCOMPARE(QSettings().value(QStringLiteral("paperqslimport/last_path")).toString(), QStringLiteral("/before"));
}

void TestPaperQSLDialog::screenshotWithTwoCards()
{
    QVERIFY(store(1, QStringLiteral("ok1aa-front.png"), pngBytes(Qt::red)));
    QVERIFY(store(1, QStringLiteral("ok1aa-back.pdf"), "%PDF-1.4"));
    QVERIFY(QSLStorage().setFavorite(1, QSLObject::PAPER, QStringLiteral("ok1aa-front.png"), true));
    PaperQSLDialog dialog(contact(1));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // grab paints the dialog into a pixmap, so the pixel checks below read what was drawn.
    const QImage image = dialog.grab().toImage();
    Screenshot shot(QStringLiteral("paperqsldialog.png"));
    QVERIFY(shot.save(image));
    // Both rows, each with its three buttons and label, must really be shown.
    for (int row = 0; row < 2; ++row) {
        for (const QString &kind : {QStringLiteral("removeButton"), QStringLiteral("openButton"), QStringLiteral("favButton")})
            QVERIFY(button(dialog, kind, row) && button(dialog, kind, row)->isVisible());
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("fileLabel%1").arg(row));
        QVERIFY(label && label->isVisible());
        // The label's rectangle in the dialog's coordinates, the same ones as the grabbed image.
        const QRect rect(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        QSet<QRgb> colours;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                colours.insert(image.pixel(x, y));
        }
        // More than two colours inside the label means its text was drawn, not just its
        // background.
        QVERIFY(colours.size() > 2);
    }
}

QTEST_MAIN(TestPaperQSLDialog)
#include "tst_paperqsldialog.moc"
