// The card gallery on a migrated log file: the filter tree, the four sort orders and the
// debounced search, the window of thumbnails around the visible cards, badges and tooltips,
// Open through a recording desktop handler, favourites, export into a folder, and a picture.

#include <memory>

#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>
#include <QTreeWidget>
#include <QUrl>

#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "data/qslstorage.h"
#include "models/modeltesthelpers.h"
#include "ui/qslgallerydialog.h"

namespace {

using Dialog = QSLGalleryDialog;

// source is cast to SourceType; the open tests pass 0 and 1 and then expect that number in the
// copy's folder name.
bool store(quint64 contactId, const QString &name, const QByteArray &bytes, int source = QSLObject::PAPER)
{
    QSLObject qsl;
    qsl.contactId = contactId;
    qsl.source = QSLObject::SourceType(source);
    qsl.name = name;
    qsl.data = bytes;
    return QSLStorage().add(qsl);
}

// Encodes a filled picture of the given size in the given format; the encoded bytes are what a
// stored card holds.
QByteArray imageBytes(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A stripe, so that a picture of the card is more than one colour.
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 3, size.height()), Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// count small PNG cards spread over the eight contacts, in one transaction.
bool storeSmallCards(int count)
{
    // One small picture shared by every card, so hundreds of cards cost a single encode.
    const QByteArray png = imageBytes(QSize(30, 20), Qt::red, "PNG");
    // One transaction keeps hundreds of inserts fast; on the first failure the rollback leaves no
    // card stored.
    QSqlDatabase::database().transaction();
    for (int i = 0; i < count; ++i) {
        // Contacts cycle 1 to 8: card 0 goes to contact 1, card 7 to contact 8, and card 8 to
        // contact 1 again.
        if (!store(1 + i % 8, QStringLiteral("card%1.png").arg(i), png)) {
            QSqlDatabase::database().rollback();
            return false;
        }
    }
    return QSqlDatabase::database().commit();
}

// PDF-looking text, used wherever a card has to be a PDF; "noext" in badgesAndTooltips stores the
// same bytes without a suffix.
const QByteArray kPdf("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");

QString pdfComment()
{
    // The description the MIME database gives PDFs on this system, so the expected tooltips follow
    // the local wording.
    return QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).comment();
}

} // namespace

// Takes the URLs the gallery hands to the desktop, with the file's bytes at that moment.
class OpenedCards : public QObject
{
    Q_OBJECT
public:
    // Each open as the URL plus the file's bytes at that moment; init clears the list before each
    // test.
    QList<std::pair<QUrl, QByteArray>> opened;
public slots:
    void openUrl(const QUrl &url)
    {
        QFile file(url.toLocalFile());
        opened.append({url, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>")});
    }
};

class TestQSLGalleryDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void treeOnFixture();
    void emptyLog();
    void sortModes_data();
    void sortModes();
    void searchFollowsText();
    void thumbnailWindow_data();
    void thumbnailWindow();
    void badgesAndTooltips();
    void imageToolTipOnHover();
    void thumbnailsHeldNearView();
    void openWritesInsideFolder_data();
    void openWritesInsideFolder();
    void openOtherTypeAsks_data();
    void openOtherTypeAsks();
    void openIncompleteCopyOpensNothing();
    void saveProposesLastComponent();
    void favoriteToggle();
    void contextMenuEntries();
    void exportVisibleCards();
    void screenshotWithCards();

private:
    // Finds the card grid by its object name; the other lookups below work the same way.
    static QListWidget *list(Dialog &dialog) { return dialog.findChild<QListWidget *>(QStringLiteral("cardListWidget")); }
    static QTreeWidget *tree(Dialog &dialog) { return dialog.findChild<QTreeWidget *>(QStringLiteral("filterTree")); }
    // Reads each item's CallsignRole; with visibleOnly, items hidden by the search are skipped,
    // which is how the search tests see its effect.
    static QStringList callsigns(Dialog &dialog, bool visibleOnly = false);
    // The first item whose NameRole equals the name, or null; with duplicate names only the first
    // is found.
    static QListWidgetItem *itemNamed(Dialog &dialog, const QString &name);
    static QTreeWidgetItem *topNode(Dialog &dialog, const QString &text);
    // True once every item has its thumbnail flag set, and also for an empty list.
    static bool allLoaded(Dialog &dialog);
    // Answers the folder dialog with the given path, then clicks export.
    static void exportTo(Dialog &dialog, DialogAnswerer &answerer, const QString &folder);

    std::unique_ptr<TestDatabase> m_db;
    // Collects the program's log lines so tests can count them by category and message; reset in
    // cleanupTestCase after the handler is gone.
    std::unique_ptr<LogRecorder> m_log;
    OpenedCards m_opened;
};

void TestQSLGalleryDialog::initTestCase()
{
    // Country nodes follow this locale's collation.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The contacts shared by all tests; contacts 7 and 8 are added below.
    QVERIFY(ModelTest::execFile(QStringLiteral(TUVO_TEST_DATA_DIR "/qslcards/contacts.sql")));
    // Two callsigns equal apart from case, in a country that plain string order puts last.
    QVERIFY(ModelTest::exec(QStringLiteral(
        "INSERT INTO contacts (id, callsign, start_time, end_time, band, mode, cont, dxcc, country) VALUES "
        "(7, 'q1abc', '2021-02-10T10:00:00.000Z', '2021-02-10T10:01:00.000Z', '6m', 'CW', 'AF', 5, 'Åland Islands'), "
        "(8, 'Q1ABC', '2021-02-10T11:00:00.000Z', '2021-02-10T11:01:00.000Z', '6m', 'SSB', 'AF', 5, 'Åland Islands')")));
    // Opens now end in m_opened instead of a viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "openUrl");
    m_log = std::make_unique<LogRecorder>();
}

void TestQSLGalleryDialog::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_log.reset();
}

void TestQSLGalleryDialog::init()
{
    // Only the card table is emptied, so all eight contacts, including the two inserted above,
    // remain for every test.
    QVERIFY(ModelTest::exec(QStringLiteral("DELETE FROM contacts_qsl_cards")));
    m_opened.opened.clear();
    m_log->clear();
}

// Walks the list in display order, so the result also shows the sort order.
QStringList TestQSLGalleryDialog::callsigns(Dialog &dialog, bool visibleOnly)
{
    QStringList result;
    for (int row = 0; row < list(dialog)->count(); ++row) {
        const QListWidgetItem *item = list(dialog)->item(row);
        if (!visibleOnly || !item->isHidden())
            result << item->data(Dialog::CallsignRole).toString();
    }
    return result;
}

QListWidgetItem *TestQSLGalleryDialog::itemNamed(Dialog &dialog, const QString &name)
{
    for (int row = 0; row < list(dialog)->count(); ++row) {
        if (list(dialog)->item(row)->data(Dialog::NameRole).toString() == name)
            return list(dialog)->item(row);
    }
    return nullptr;
}

// Without Qt::MatchRecursive, findItems searches only the top-level nodes; the first match or
// null.
QTreeWidgetItem *TestQSLGalleryDialog::topNode(Dialog &dialog, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree(dialog)->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Reads ThumbnailLoadedRole on every item; tests poll this while thumbnails load.
bool TestQSLGalleryDialog::allLoaded(Dialog &dialog)
{
    for (int row = 0; row < list(dialog)->count(); ++row) {
        if (!list(dialog)->item(row)->data(Dialog::ThumbnailLoadedRole).toBool())
            return false;
    }
    return true;
}

void TestQSLGalleryDialog::treeOnFixture()
{
    // One card per contact, so every contact shows up in each group of the tree.
    for (int id = 1; id <= 8; ++id)
        QVERIFY(store(id, QStringLiteral("card%1.png").arg(id), "x"));

    Dialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QSL Card Gallery"));
    // The size a new gallery opens with.
    QCOMPARE(dialog.size(), QSize(900, 600));
    QStringList top;
    for (int i = 0; i < tree(dialog)->topLevelItemCount(); ++i)
        top << tree(dialog)->topLevelItem(i)->text(0);
    QCOMPARE(top, QStringList({"All QSL Cards", "Favorites", "By Country", "By Date", "By Band", "By Mode",
                               "By Continent"}));
    // The "All QSL Cards" node is current from the start.
    QCOMPARE(tree(dialog)->currentItem(), topNode(dialog, QStringLiteral("All QSL Cards")));
    for (const char *group : {"By Country", "By Date", "By Band", "By Mode", "By Continent"}) {
        const QTreeWidgetItem *node = topNode(dialog, group);
        // The group headings can be clicked but not selected, and carry no node kind; selecting
        // one lists every card.
        QVERIFY(!(node->flags() & Qt::ItemIsSelectable));
        QVERIFY(node->flags() & Qt::ItemIsEnabled);
        QVERIFY(!node->data(0, Dialog::NodeKindRole).isValid());
    }

    auto children = [&](const QString &group) {
        QStringList texts;
        const QTreeWidgetItem *node = topNode(dialog, group);
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    };
    // The country without an entity and the empty country name have no node.
    QCOMPARE(children("By Country"), QStringList({"Åland Islands", "Czech Republic", "England", "Fed. Rep. of Germany",
                                                  "United States of America"}));
    // The first country node carries the entity number 5 of the two inserted contacts, not its
    // name.
    QCOMPARE(topNode(dialog, "By Country")->child(0)->data(0, Dialog::NodeValueRole).toInt(), 5);
    // Years run newest first, and months run upward inside a year.
    QCOMPARE(children("By Date"), QStringList({"2024", "2023", "2022", "2021"}));
    const QTreeWidgetItem *year2024 = topNode(dialog, "By Date")->child(0);
    QStringList months;
    for (int i = 0; i < year2024->childCount(); ++i)
        months << year2024->child(i)->text(0);
    QCOMPARE(months, QStringList({"01", "03", "04"}));
    // Bands are in plain text order, so "10m" comes before "160m" and "2m" after "20m".
    QCOMPARE(children("By Band"), QStringList({"10m", "160m", "20m", "2m", "40m", "6m"}));
    QCOMPARE(children("By Mode"), QStringList({"CW", "FM", "FT8", "RTTY", "SSB"}));
    QCOMPARE(children("By Continent"), QStringList({"AF", "EU", "NA"}));

    // Each node kind asks its own list.
    tree(dialog)->setCurrentItem(year2024->child(1));
    QCOMPARE(callsigns(dialog), QStringList({"W1AW", "OK1AA"}));
    tree(dialog)->setCurrentItem(topNode(dialog, "By Country")->child(0));
    // Åland Islands holds contacts 7 and 8, one card each.
    QCOMPARE(callsigns(dialog).size(), 2);
    // The third band, "20m".
    tree(dialog)->setCurrentItem(topNode(dialog, "By Band")->child(2));
    QCOMPARE(callsigns(dialog), QStringList({"OK2BB", "OK1AA"}));
    // The third continent, "NA".
    tree(dialog)->setCurrentItem(topNode(dialog, "By Continent")->child(2));
    QCOMPARE(callsigns(dialog), QStringList({"W1AW"}));
    // A group heading that becomes current lists all cards.
    tree(dialog)->setCurrentItem(topNode(dialog, "By Band"));
    QCOMPARE(callsigns(dialog).size(), 8);
    // The status text counts the listed cards.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("8 QSL card(s)"));
}

void TestQSLGalleryDialog::emptyLog()
{
    Dialog dialog;
    // All seven top-level nodes exist even with no cards, but none has children.
    QCOMPARE(tree(dialog)->topLevelItemCount(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(tree(dialog)->topLevelItem(i)->childCount(), 0);
    QCOMPARE(list(dialog)->count(), 0);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("0 QSL card(s)"));
    // Export stays off while no card is listed.
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton"))->isEnabled());
}

void TestQSLGalleryDialog::sortModes_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("expected");   // upper-cased: q1abc and Q1ABC may swap
    QTest::newRow("date newest") << 0
                                 << QStringList({"OK2BB", "W1AW", "OK1AA", "ZZ9ZZ", "DL1ABC", "G4XYZ", "Q1ABC", "Q1ABC"});
    QTest::newRow("date oldest") << 1
                                 << QStringList({"Q1ABC", "Q1ABC", "G4XYZ", "DL1ABC", "ZZ9ZZ", "OK1AA", "W1AW", "OK2BB"});
    QTest::newRow("callsign a-z") << 2
                                  << QStringList({"DL1ABC", "G4XYZ", "OK1AA", "OK2BB", "Q1ABC", "Q1ABC", "W1AW", "ZZ9ZZ"});
    QTest::newRow("callsign z-a") << 3
                                  << QStringList({"ZZ9ZZ", "W1AW", "Q1ABC", "Q1ABC", "OK2BB", "OK1AA", "G4XYZ", "DL1ABC"});
}

void TestQSLGalleryDialog::sortModes()
{
    QFETCH(int, entry);
    QFETCH(QStringList, expected);
    // Every card has the same name, so any order seen comes from the contact's callsign and time.
    for (int id = 1; id <= 8; ++id)
        QVERIFY(store(id, QStringLiteral("card.png"), "x"));

    Dialog dialog;
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->count(), 4);
    // A new dialog starts at the first sort entry, newest date first.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->currentIndex(), 0);
    dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->setCurrentIndex(entry);
    // Each entry's data equals its index, so the entry number doubles as the sort mode.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->currentData().toInt(), entry);
    QStringList upper;
    for (const QString &call : callsigns(dialog))
        upper << call.toUpper();
    QCOMPARE(upper, expected);
    // The date text is the contact's start in UTC.
    const QString oldest = entry == 1 ? list(dialog)->item(2)->data(Dialog::DateTextRole).toString() : QString();
    if (entry == 1)
        QVERIFY2(oldest.contains(QLatin1String("2022")), qPrintable(oldest));
}

void TestQSLGalleryDialog::searchFollowsText()
{
    for (int id = 1; id <= 8; ++id)
        QVERIFY(store(id, QStringLiteral("card.png"), "x"));
    Dialog dialog;
    QLineEdit *search = dialog.findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    QCOMPARE(search->placeholderText(), QStringLiteral("Search by callsign..."));

    // The text is trimmed and matched without regard to case, so " ab " finds DL1ABC, Q1ABC and
    // q1abc.
    search->setText(QStringLiteral(" ab "));
    // Typing only starts the search timer; the list changes once it fires.
    QVERIFY(dialog.searchTimer->isActive());
    // Polled until the debounced filter has run.
    QTRY_COMPARE(callsigns(dialog, true).size(), 3);
    QStringList found = callsigns(dialog, true);
    found.sort();
    QCOMPARE(found, QStringList({"DL1ABC", "Q1ABC", "q1abc"}));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("3 QSL card(s)"));
    // Export is on as long as at least one card is visible.
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton"))->isEnabled());

    search->setText(QStringLiteral("xyz9"));
    QTRY_COMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("0 QSL card(s)"));
    QVERIFY(callsigns(dialog, true).isEmpty());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton"))->isEnabled());

    // Text that is only spaces trims to nothing and shows every card again.
    search->setText(QStringLiteral("   "));
    QTRY_COMPARE(callsigns(dialog, true).size(), 8);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("8 QSL card(s)"));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton"))->isEnabled());

    // A sort change keeps the text and shows all cards; the next change filters again.
    search->setText(QStringLiteral("ok"));
    QTRY_COMPARE(callsigns(dialog, true).size(), 2);
    // The sort change reloads the list with every card shown while the text stays in the box.
    dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->setCurrentIndex(2);
    QCOMPARE(search->text(), QStringLiteral("ok"));
    QCOMPARE(callsigns(dialog, true).size(), 8);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("8 QSL card(s)"));
    search->setText(QStringLiteral("ok2"));
    QTRY_COMPARE(callsigns(dialog, true), QStringList({"OK2BB"}));

    // A node change clears the text without starting the filter.
    tree(dialog)->setCurrentItem(topNode(dialog, QStringLiteral("Favorites")));
    tree(dialog)->setCurrentItem(topNode(dialog, QStringLiteral("All QSL Cards")));
    QVERIFY(search->text().isEmpty());
    // The node change cleared the text without starting another debounced search.
    QVERIFY(!dialog.searchTimer->isActive());
    QCOMPARE(callsigns(dialog, true).size(), 8);
}

void TestQSLGalleryDialog::thumbnailWindow_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("columns");   // 1: the viewport is narrower than a card
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("topRow");   // the grid row at the viewport's top
    QTest::addColumn<int>("topItem");   // under the top-left corner; -1: none
    QTest::addColumn<int>("bottomItem");   // under the bottom-right corner; -1: none
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");   // -1: the cards whose rectangles meet the viewport, widened by ten
    // One card per row, so the top corner falls on card 20; sixteen rows are in view, up to card
    // 35, and the window widens both by ten, giving 10 to 45.
    QTest::newRow("corners on 20 and 35") << 100 << 1 << 0 << 20 << 20 << 35 << 10 << 45;
    QTest::newRow("corners on 0 and 15") << 100 << 1 << 0 << 0 << 0 << 15 << 0 << 25;
    // Four cards per row from row 5: the top corner hits card 20 and the bottom-right corner the
    // spare pixel, so the window is computed without a bottom card.
    QTest::newRow("bottom corner beside the cards") << 100 << 4 << 0 << 5 << 20 << -1 << 10 << 45;
    // Only 12 cards: the window stops at the last card, 11, instead of going ten past the view.
    QTest::newRow("bottom corner below the last card") << 12 << 1 << 0 << 0 << 0 << -1 << 0 << 11;
    // 97 cards in rows of four: row 21 starts at card 84, and 84 minus 10 gives 74. The last row
    // holds only card 96, so the window ends there.
    QTest::newRow("last row partly filled") << 97 << 4 << 0 << 21 << 84 << -1 << 74 << 96;
    // With spacing both corners fall in gaps between cards, so the expected window is computed
    // from the rectangles that meet the view.
    QTest::newRow("corners in the spacing, top") << 100 << 4 << 10 << 0 << -1 << -1 << -1 << -1;
    QTest::newRow("corners in the spacing, middle") << 100 << 4 << 10 << 11 << -1 << -1 << -1 << -1;
    QTest::newRow("corners in the spacing, end") << 100 << 4 << 10 << 21 << -1 << -1 << -1 << -1;
}

void TestQSLGalleryDialog::thumbnailWindow()
{
    QFETCH(int, cards);
    QFETCH(int, columns);
    QFETCH(int, spacing);
    QFETCH(int, topRow);
    QFETCH(int, topItem);
    QFETCH(int, bottomItem);
    QFETCH(int, start);
    QFETCH(int, end);

    QVERIFY(storeSmallCards(cards));

    Dialog dialog;
    // Large enough for every wanted viewport size below.
    dialog.resize(1400, 1500);
    QListWidget *grid = list(dialog);
    grid->setSpacing(spacing);
    // Small cards, so that sixteen rows of them fit on the screen.
    grid->setIconSize(QSize(40, 20));
    // A scroll bar that is always on keeps the viewport width from changing when the bar would
    // appear.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // One card plus the spacing: the step from one grid row or column to the next.
    const QSize cell = grid->visualItemRect(grid->item(0)).size() + QSize(spacing, spacing);
    // A card fits on a row only with a pixel to spare: the right-hand corner never lies on
    // a card of a row that holds more than one.
    const QSize wanted = columns == 1 ? QSize(cell.width() - 10, 16 * cell.height())
                                      : QSize(4 * cell.width() + spacing + 1, 4 * cell.height() + spacing);
    // Grows or shrinks the widget by what the viewport lacks; up to three rounds, since the frame
    // and layout may change after each resize.
    for (int attempt = 0; attempt < 3 && grid->viewport()->size() != wanted; ++attempt) {
        grid->setFixedSize(grid->size() + wanted - grid->viewport()->size());
        QTest::qWait(20);
    }
    QCOMPARE(grid->viewport()->size(), wanted);
    // Scrolls by whole rows in pixels; the compare makes sure the value was not clamped at the
    // end.
    grid->verticalScrollBar()->setValue(topRow * cell.height());
    QCOMPARE(grid->verticalScrollBar()->value(), topRow * cell.height());

    const QRect viewport = grid->viewport()->rect();
    // indexAt gives an invalid index in a gap or past the cards, whose row is -1.
    QCOMPARE(grid->indexAt(viewport.topLeft()).row(), topItem);
    QCOMPARE(grid->indexAt(viewport.bottomRight()).row(), bottomItem);
    if (end < 0) {
        int first = -1;
        int last = -1;
        for (int row = 0; row < cards; ++row) {
            if (grid->visualItemRect(grid->item(row)).intersects(viewport)) {
                first = first < 0 ? row : first;
                last = row;
            }
        }
        QVERIFY(first >= 0);
        // Widens the cards that meet the view by ten on each side, clamped to the first and last
        // card.
        start = qMax(0, first - 10);
        end = qMin(cards - 1, last + 10);
    }

    // The window is a pair of the first and last row to load.
    QCOMPARE(dialog.thumbnailWindow(), qMakePair(start, end));
    // Stops background loading so only the call below sets flags.
    dialog.thumbnailTimer->stop();
    // Clears every flag, so what loadVisibleThumbnails does next can be measured on its own.
    for (int row = 0; row < cards; ++row)
        grid->item(row)->setData(Dialog::ThumbnailLoadedRole, false);
    dialog.loadVisibleThumbnails();
    for (int row = 0; row < cards; ++row)
        QCOMPARE(grid->item(row)->data(Dialog::ThumbnailLoadedRole).toBool(), row >= start && row <= end);
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.ui.qslgallerydialog.runtime"), QStringLiteral("Loading thumbnails"))
                 .isEmpty());
}

void TestQSLGalleryDialog::badgesAndTooltips()
{
    QVERIFY(store(1, QStringLiteral("scan.pdf"), kPdf));
    // PDF bytes under a name without a suffix, to compare against the badged PDF icon.
    QVERIFY(store(2, QStringLiteral("noext"), kPdf));
    QVERIFY(store(3, QStringLiteral("empty.jpg"), QByteArray()));
    QVERIFY(store(4, QStringLiteral("front.jpg"), imageBytes(QSize(1200, 800), Qt::yellow, "JPEG")));
    // Bytes that start like a PNG but do not decode.
    QVERIFY(store(5, QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16)));
    // Clears the lines from storing, so only the dialog's own store calls are counted below.
    m_log->clear();

    Dialog dialog;
    // Thumbnails arrive later, so the test waits for all of them.
    QTRY_VERIFY(allLoaded(dialog));
    auto iconImage = [](const QListWidgetItem *item) {
        // The icon painted at 150 by 112 in ARGB32, so transparency can be read.
        return item->icon().pixmap(QSize(150, 112)).toImage().convertToFormat(QImage::Format_ARGB32);
    };

    // A PDF gets the file icon with its badge and the "name (description)" tooltip.
    const QListWidgetItem *pdf = itemNamed(dialog, QStringLiteral("scan.pdf"));
    QCOMPARE(pdf->toolTip(), QStringLiteral("scan.pdf (%1)").arg(pdfComment()));
    QVERIFY(!pdf->data(Dialog::ImageToolTipRole).toBool());
    const QImage pdfIcon = iconImage(pdf);
    const QImage plainIcon = iconImage(itemNamed(dialog, QStringLiteral("noext")));
    QCOMPARE(pdfIcon.size(), QSize(150, 112));
    // The top-left corner is transparent: the file icon does not fill the whole area.
    QCOMPARE(pdfIcon.pixelColor(0, 0).alpha(), 0);
    // The badge: dark box with white text below the middle; none without a suffix.
    QSet<QRgb> badgeColours;
    QSet<QRgb> plainColours;
    // A 30 by 22 area below the middle of the 150 by 112 icon, where the badge is expected.
    for (int y = 74; y < 96; ++y) {
        for (int x = 60; x < 90; ++x) {
            badgeColours.insert(pdfIcon.pixel(x, y));
            plainColours.insert(plainIcon.pixel(x, y));
        }
    }
    QVERIFY(badgeColours.contains(qRgb(255, 255, 255)));
    // Different pixels in that area show that the badge is drawn only where there is a suffix.
    QVERIFY(badgeColours != plainColours);
    // A broken image gets the badge of its suffix.
    QVERIFY(iconImage(itemNamed(dialog, QStringLiteral("broken.png"))) != plainIcon);

    // A card without bytes keeps the placeholder, has no tooltip and is asked for once.
    QListWidgetItem *empty = itemNamed(dialog, QStringLiteral("empty.jpg"));
    // The centre of a card without bytes keeps the grey of the placeholder.
    QCOMPARE(iconImage(empty).pixelColor(75, 56), QColor(220, 220, 220));
    QVERIFY(empty->toolTip().isEmpty());
    // Two more rounds of loading; the store log must still name the empty card only once, so it is
    // not asked for again.
    dialog.loadVisibleThumbnails();
    dialog.loadVisibleThumbnails();
    int asked = 0;
    for (const LogRecorder::Line &line : m_log->matching(QStringLiteral("tuvo.core.qslstorage.function.parameters")))
        asked += line.message.contains(QLatin1String("empty.jpg"));
    QCOMPARE(asked, 1);
    // Opening a card without bytes hands nothing to the desktop and logs it once.
    dialog.openItem(empty);
    QVERIFY(m_opened.opened.isEmpty());
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.ui.qslgallerydialog.runtime"), QStringLiteral("No QSL data for")).size(), 1);

    // An image card holds its thumbnail only; its tooltip image is made when asked for.
    const QListWidgetItem *front = itemNamed(dialog, QStringLiteral("front.jpg"));
    const QImage thumb = iconImage(front);
    // 1200 by 800 scaled to 150 wide keeps its proportion as 150 by 100.
    QCOMPARE(front->icon().availableSizes().value(0), QSize(150, 100));
    // Left: the blue stripe; right: the yellow fill, with high red and green.
    QVERIFY(thumb.pixelColor(10, 50).blue() > 100);
    QVERIFY(thumb.pixelColor(140, 50).red() > 200 && thumb.pixelColor(140, 50).green() > 200);
    QVERIFY(front->toolTip().isEmpty());
    // The image tooltip is not stored on the item but made when asked for.
    QVERIFY(front->data(Dialog::ImageToolTipRole).toBool());
    const QString tip = dialog.imageToolTip(list(dialog)->indexFromItem(front));
    const QString head = QStringLiteral("<img src='data:image/jpeg;base64, ");
    QVERIFY2(tip.startsWith(head) && tip.endsWith(QLatin1String("' width='600'>")), qPrintable(tip.left(60)));
    // Cuts off the head and the 14 characters of "' width='600'>", leaving only the base64 text.
    const QByteArray encoded = tip.mid(head.size(), tip.size() - head.size() - 14).toLatin1();
    // The tooltip picture is 600 wide, and 1200 by 800 scales to 600 by 400.
    QCOMPARE(QImage::fromData(QByteArray::fromBase64(encoded)).size(), QSize(600, 400));
}

void TestQSLGalleryDialog::imageToolTipOnHover()
{
    QVERIFY(store(1, QStringLiteral("front.png"), imageBytes(QSize(300, 200), Qt::magenta, "PNG")));
    QVERIFY(store(2, QStringLiteral("back.pdf"), kPdf));
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(allLoaded(dialog));

    // Sends the tooltip event the viewport would get at the centre of the row's card, then reads
    // what the tooltip shows, or an empty string.
    auto hover = [&](int row) {
        // Hides any earlier tip first, so an old text cannot be read as the new one.
        QToolTip::hideText();
        const QPoint at = list(dialog)->visualItemRect(list(dialog)->item(row)).center();
        QHelpEvent event(QEvent::ToolTip, at, list(dialog)->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list(dialog)->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Newest first: the PDF of W1AW, then the PNG of OK1AA.
    QCOMPARE(hover(0), QStringLiteral("back.pdf (%1)").arg(pdfComment()));
    const QString imageTip = hover(1);
    QVERIFY2(imageTip.startsWith(QLatin1String("<img src='data:image/")), qPrintable(imageTip.left(40)));
    QVERIFY(imageTip.endsWith(QLatin1String("width='600'>")));
    QToolTip::hideText();
}

void TestQSLGalleryDialog::thumbnailsHeldNearView()
{
    // More cards than thumbnails are held: scrolling to the end gives the first ones back.
    const int cards = 700;
    QVERIFY(storeSmallCards(cards));

    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *grid = list(dialog);
    QScrollBar *scrollBar = grid->verticalScrollBar();
    // Steps one viewport height at a time to past the end, loading at each stop as scrolling
    // would.
    for (int value = 0; value <= scrollBar->maximum() + grid->viewport()->height();
         value += grid->viewport()->height()) {
        scrollBar->setValue(value);
        dialog.loadVisibleThumbnails();
    }
    // Stops background loading so the flags stay as the walk left them.
    dialog.thumbnailTimer->stop();
    QVERIFY(grid->item(cards - 1)->data(Dialog::ThumbnailLoadedRole).toBool());
    // The first card's thumbnail was released on the way down, and its icon is the grey
    // placeholder again.
    QVERIFY(!grid->item(0)->data(Dialog::ThumbnailLoadedRole).toBool());
    QCOMPARE(grid->item(0)->icon().pixmap(QSize(150, 112)).toImage().pixelColor(75, 56), QColor(220, 220, 220));
    int held = 0;
    for (int row = 0; row < cards; ++row)
        held += grid->item(row)->data(Dialog::ThumbnailLoadedRole).toBool();
    // Some thumbnails are held, but never more than 600 at once.
    QVERIFY2(held > 0 && held <= 600, qPrintable(QString::number(held)));

    // Back at the top, the first cards get their thumbnails again.
    scrollBar->setValue(0);
    // Loading again at the top reloads the first card.
    dialog.loadVisibleThumbnails();
    QVERIFY(grid->item(0)->data(Dialog::ThumbnailLoadedRole).toBool());
    QVERIFY(grid->item(0)->icon().pixmap(QSize(150, 112)).toImage().pixelColor(100, 56) != QColor(220, 220, 220));
}

void TestQSLGalleryDialog::openWritesInsideFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("JPEG") << "front.jpg" << "front.jpg" << 0 << imageBytes(QSize(40, 30), Qt::green, "JPEG");
    QTest::newRow("PDF from eQSL") << "card.pdf" << "card.pdf" << 1 << kPdf;
    // Only the last part of the name is used for the file name: "../evil.jpg" becomes "evil.jpg".
    QTest::newRow("name climbing up") << "../evil.jpg" << "evil.jpg" << 0 << QByteArray("\xff\xd8\xff\x00", 4);
    QTest::newRow("name with a folder") << "a/b.jpg" << "b.jpg" << 1 << QByteArray("b");
    QTest::newRow("Windows separators") << "..\\..\\win.png" << "win.png" << 0 << QByteArray("w");
}

void TestQSLGalleryDialog::openWritesInsideFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QFETCH(int, source);
    QFETCH(QByteArray, bytes);
    QVERIFY(store(2, name, bytes, source));
    // The same name at contact 3 must get a copy of its own.
    QVERIFY(store(3, name, "another contact's card", source));

    QString folder;
    {
        Dialog dialog;
        // No temporary folder exists until the first Open.
        QVERIFY(!dialog.tempDir);
        DialogAnswerer answerer;
        QListWidgetItem *item = list(dialog)->item(0);   // W1AW, contact 2
        QCOMPARE(item->data(Dialog::CallsignRole).toString(), QStringLiteral("W1AW"));
        // A double-click goes the same way as openItem.
        emit list(dialog)->itemDoubleClicked(item);
        dialog.openItem(list(dialog)->item(1));
        QCOMPARE(answerer.answered().size(), 0);
        QCOMPARE(m_opened.opened.size(), 2);
        QVERIFY(dialog.tempDir && dialog.tempDir->isValid());
        folder = QDir(dialog.tempDir->path()).absolutePath();

        const QString path = m_opened.opened.at(0).first.toLocalFile();
        QCOMPARE(m_opened.opened.at(0).second, bytes);
        // Each copy goes to folder/qsl-<contact>-<source>/<last part of the name>, so cards of the
        // same name stay apart.
        QCOMPARE(path, QStringLiteral("%1/qsl-2-%2/%3").arg(folder).arg(source).arg(fileName));
        // The other contact's card of the same name has its own copy.
        QCOMPARE(m_opened.opened.at(1).first.toLocalFile(), QStringLiteral("%1/qsl-3-%2/%3").arg(folder).arg(source).arg(fileName));
        QCOMPARE(m_opened.opened.at(1).second, QByteArray("another contact's card"));
        QVERIFY(QFile::exists(path));
    }
    // The temporary folder and its copies go away with the dialog.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestQSLGalleryDialog::openOtherTypeAsks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("shell script") << "run.sh";
    QTest::newRow("desktop entry") << "x.desktop";
    QTest::newRow("disk image") << "card.iso";
}

void TestQSLGalleryDialog::openOtherTypeAsks()
{
    QFETCH(QString, name);
    // The same script bytes under each name; the suffix alone decides whether the dialog asks.
    const QByteArray bytes("#!/bin/sh\necho hi\n");
    QVERIFY(store(1, name, bytes));
    Dialog dialog;
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    dialog.openItem(list(dialog)->item(0));
    QCOMPARE(answerer.answered().size(), 1);
    // The question names the card.
    QVERIFY(answerer.answered().first().text.contains(name));
    QVERIFY(m_opened.opened.isEmpty());

    answerer.setMessageBoxButton(QMessageBox::Yes);
    dialog.openItem(list(dialog)->item(0));
    QCOMPARE(answerer.answered().size(), 2);
    QCOMPARE(m_opened.opened.size(), 1);
    QCOMPARE(m_opened.opened.first().second, bytes);
}

void TestQSLGalleryDialog::openIncompleteCopyOpensNothing()
{
    QVERIFY(store(1, QStringLiteral("a.png"), "a"));
    QVERIFY(store(1, QStringLiteral("b.png"), "b"));
    Dialog dialog;
    // No temporary folder can be made: nothing opens, and the next open tries again.
    QTemporaryDir blocked;
    QFile notAFolder(blocked.filePath(QStringLiteral("file")));
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // Keeps the old value; null means TMPDIR was unset and must be unset again.
    const QByteArray oldTmp = qEnvironmentVariableIsSet("TMPDIR") ? qgetenv("TMPDIR") : QByteArray();
    qputenv("TMPDIR", notAFolder.fileName().toLocal8Bit());
    dialog.openItem(itemNamed(dialog, QStringLiteral("a.png")));
    // A second try after the failure: the log must show two attempts, so a failure is not
    // remembered.
    dialog.openItem(itemNamed(dialog, QStringLiteral("a.png")));
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    QVERIFY(!dialog.tempDir);
    QVERIFY(m_opened.opened.isEmpty());
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.ui.qslgallerydialog.runtime"),
                             QStringLiteral("Cannot create temporary directory")).size(), 2);

    // With TMPDIR restored, the next Open makes the folder and works.
    dialog.openItem(itemNamed(dialog, QStringLiteral("a.png")));
    QCOMPARE(m_opened.opened.size(), 1);
    // A folder where the copy should go: the copy cannot be completed.
    QVERIFY(QDir(dialog.tempDir->path()).mkpath(QStringLiteral("qsl-1-0/b.png")));
    dialog.openItem(itemNamed(dialog, QStringLiteral("b.png")));
    QCOMPARE(m_opened.opened.size(), 1);
    const auto warnings = m_log->matching(QStringLiteral("tuvo.ui.qslgallerydialog.runtime"),
                                          QStringLiteral("Cannot write temporary file"));
    QCOMPARE(warnings.size(), 1);
}

void TestQSLGalleryDialog::saveProposesLastComponent()
{
    const QByteArray bytes = imageBytes(QSize(20, 20), Qt::cyan, "PNG");
    // A stored name with folders; the save dialog should offer only its last part.
    QVERIFY(store(1, QStringLiteral("../cards/evil.png"), bytes));
    QTemporaryDir target;
    Dialog dialog;
    DialogAnswerer answerer;
    QString proposed;
    // Handles every dialog the answerer meets: anything but a file dialog is rejected, and the
    // file dialog is answered.
    answerer.setDialogHandler([&](QDialog *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        if (!files) {
            shown->reject();
            return;
        }
        // What the dialog offered: its folder joined with the last part of the first selected
        // file.
        proposed = QDir(files->directory()).filePath(files->selectedFiles().value(0).section(QLatin1Char('/'), -1));
        // The target is new, but this keeps an overwrite question from getting in the way.
        files->setOption(QFileDialog::DontConfirmOverwrite);
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(target.filePath(QStringLiteral("saved.png")));
        static_cast<QDialog *>(files)->accept();
    });
    dialog.saveItem(list(dialog)->item(0));
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Save QSL Card"));
    // The offer is the home folder with just "evil.png", nothing from the stored folders.
    QCOMPARE(proposed, QDir(QDir::homePath()).filePath(QStringLiteral("evil.png")));
    QFile saved(target.filePath(QStringLiteral("saved.png")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
}

void TestQSLGalleryDialog::favoriteToggle()
{
    QVERIFY(store(1, QStringLiteral("a.png"), "a"));
    Dialog dialog;
    QListWidgetItem *item = list(dialog)->item(0);
    QVERIFY(!item->data(Dialog::FavoriteRole).toBool());
    dialog.toggleFavorite(item);
    QVERIFY(item->data(Dialog::FavoriteRole).toBool());
    QVERIFY(QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("a.png")));

    // The Favorites node lists it; removing the star there keeps it until the next reload.
    tree(dialog)->setCurrentItem(topNode(dialog, QStringLiteral("Favorites")));
    // Only the starred card is listed under Favorites.
    QCOMPARE(list(dialog)->count(), 1);
    dialog.toggleFavorite(list(dialog)->item(0));
    QVERIFY(!list(dialog)->item(0)->data(Dialog::FavoriteRole).toBool());
    QVERIFY(!QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("a.png")));
    // Unstarring in the Favorites view keeps the item listed until the list is loaded again.
    QCOMPARE(list(dialog)->count(), 1);
    // The sort change reloads the Favorites list, which is now empty.
    dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->setCurrentIndex(1);
    QCOMPARE(list(dialog)->count(), 0);

    // A store that refuses the change leaves the star as it was.
    tree(dialog)->setCurrentItem(topNode(dialog, QStringLiteral("All QSL Cards")));
    item = list(dialog)->item(0);
    // A temporary trigger aborts every update on the card table, so the store refuses the change.
    QVERIFY(ModelTest::exec(QStringLiteral("CREATE TEMP TRIGGER refuse_favorite BEFORE UPDATE ON contacts_qsl_cards "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    dialog.toggleFavorite(item);
    // The trigger is dropped before the checks, so a failed check cannot leave it behind for other
    // tests.
    QVERIFY(ModelTest::exec(QStringLiteral("DROP TRIGGER refuse_favorite")));
    QVERIFY(!item->data(Dialog::FavoriteRole).toBool());
    QVERIFY(!QSLStorage().isFavorite(1, QSLObject::PAPER, QStringLiteral("a.png")));
}

void TestQSLGalleryDialog::contextMenuEntries()
{
    QVERIFY(store(1, QStringLiteral("a.png"), imageBytes(QSize(20, 20), Qt::red, "PNG")));
    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *grid = list(dialog);

    // Chooses the entry with the given text from the menu once it shows, recording the entries.
    auto choose = [](const QString &text, QStringList *entries) {
        // Polls every 10 ms, so the menu is found whether or not showing it blocks the code that
        // asked for it.
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, text, entries] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll->stop();
            poll->deleteLater();
            entries->clear();
            for (QAction *action : menu->actions())
                *entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
            for (QAction *action : menu->actions()) {
                if (action->text() == text)
                    action->trigger();
            }
            // Closes the menu once the entry has run.
            menu->close();
        });
        poll->start(10);
    };
    const QPoint onCard = grid->visualItemRect(grid->item(0)).center();
    QStringList entries;
    choose(QStringLiteral("Add to Favorites"), &entries);
    emit grid->customContextMenuRequested(onCard);
    // An unstarred card offers "Add to Favorites", then a separator, Open and Save.
    QCOMPARE(entries, QStringList({"Add to Favorites", "-", "Open", "Save..."}));
    QVERIFY(grid->item(0)->data(Dialog::FavoriteRole).toBool());

    choose(QStringLiteral("Open"), &entries);
    emit grid->customContextMenuRequested(onCard);
    // After the first choice the same card offers "Remove from Favorites".
    QCOMPARE(entries.value(0), QStringLiteral("Remove from Favorites"));
    QCOMPARE(m_opened.opened.size(), 1);

    // Beside the cards no menu shows.
    const QRect viewport = grid->viewport()->rect();
    // A point beside the card in the view's corner, where no card is.
    emit grid->customContextMenuRequested(viewport.bottomRight() - QPoint(2, 2));
    QVERIFY(!QApplication::activePopupWidget());
    // Waits long enough for a late menu to show.
    QTest::qWait(30);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestQSLGalleryDialog::exportTo(Dialog &dialog, DialogAnswerer &answerer, const QString &folder)
{
    // Types the folder into the file dialog and accepts it; other dialogs are rejected.
    answerer.setDialogHandler([folder](QDialog *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        if (!files) {
            shown->reject();
            return;
        }
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(folder);
        static_cast<QDialog *>(files)->accept();
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton")), Qt::LeftButton);
}

void TestQSLGalleryDialog::exportVisibleCards()
{
    // Visible (callsigns holding "1"): W1AW, OK1AA, DL1ABC, Q1ABC, q1abc, newest first.
    QVERIFY(store(2, QStringLiteral("card.jpg"), "W1AW's card"));
    QVERIFY(store(1, QStringLiteral("card.jpg"), "OK1AA's card"));
    // No bytes: skipped by the export, so only four of the five visible cards get written.
    QVERIFY(store(3, QStringLiteral("missing.jpg"), QByteArray()));
    // Written as "up.pdf": only the last part of the name is used.
    QVERIFY(store(8, QStringLiteral("../up.pdf"), kPdf));
    QVERIFY(store(7, QStringLiteral("other.png"), "other"));
    // Contact 6's callsign has no "1", so it is hidden and not exported; the same goes for contact
    // 4.
    QVERIFY(store(6, QStringLiteral("hidden.jpg"), "hidden"));
    QVERIFY(store(4, QStringLiteral("card.jpg"), "hidden too"));

    Dialog dialog;
    dialog.findChild<QLineEdit *>(QStringLiteral("searchEdit"))->setText(QStringLiteral("1"));
    QTRY_COMPARE(callsigns(dialog, true).size(), 5);
    QTemporaryDir folder;
    auto contents = [&folder] {
        QMap<QString, QByteArray> files;
        const QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>"));
        }
        return files;
    };
    QMap<QString, QByteArray> expected;
    expected.insert(QStringLiteral("card.jpg"), "W1AW's card");
    // Two cards are both called card.jpg: the first in list order, W1AW, keeps the name, and the
    // next gets the "1-" prefix.
    expected.insert(QStringLiteral("1-card.jpg"), "OK1AA's card");
    expected.insert(QStringLiteral("up.pdf"), kPdf);
    expected.insert(QStringLiteral("other.png"), "other");

    DialogAnswerer answerer;
    exportTo(dialog, answerer, folder.path());
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Export QSL Cards"));
    QCOMPARE(contents(), expected);
    // Four of the five visible cards written; the missing one has no bytes.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("Exported 4 of 5 cards"));

    // Files already there: one question; No writes nothing.
    QFile changed(folder.filePath(QStringLiteral("card.jpg")));
    // One file changed, so it can be shown that the No answer keeps it.
    QVERIFY(changed.open(QIODevice::WriteOnly) && changed.write("kept") == 4);
    changed.close();
    dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->clear();
    answerer.clear();
    answerer.setMessageBoxButton(QMessageBox::No);
    exportTo(dialog, answerer, folder.path());
    // Two answers: the folder dialog, then one question that counts all four files already there.
    QCOMPARE(answerer.answered().size(), 2);
    QCOMPARE(answerer.answered().at(1).className, QStringLiteral("QMessageBox"));
    QVERIFY(answerer.answered().at(1).text.contains(QLatin1String("4 file(s)")));
    QMap<QString, QByteArray> kept = expected;
    kept.insert(QStringLiteral("card.jpg"), "kept");
    QCOMPARE(contents(), kept);
    // The No answer leaves the status text empty.
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().isEmpty());

    // Yes overwrites them; a target that cannot be written is not counted.
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("other.png"))));
    // A folder under the name of a card, so that card cannot be written.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("other.png")));
    answerer.clear();
    answerer.setMessageBoxButton(QMessageBox::Yes);
    exportTo(dialog, answerer, folder.path());
    QCOMPARE(answerer.answered().size(), 2);
    expected.insert(QStringLiteral("other.png"), "<dir>");
    QCOMPARE(contents(), expected);
    // With Yes the three writable files are replaced, and the failed one is left out of the count.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text(), QStringLiteral("Exported 3 of 5 cards"));

    // A cancelled folder choice does nothing.
    answerer.clear();
    // Rejects the folder dialog.
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->clear();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("exportFilteredButton")), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().isEmpty());
}

void TestQSLGalleryDialog::screenshotWithCards()
{
    QVERIFY(store(1, QStringLiteral("ok1aa.jpg"), imageBytes(QSize(600, 400), QColor(200, 40, 40), "JPEG")));
    QVERIFY(store(2, QStringLiteral("w1aw.png"), imageBytes(QSize(300, 200), QColor(40, 160, 40), "PNG")));
    QVERIFY(store(3, QStringLiteral("dl1abc.pdf"), kPdf));
    QVERIFY(QSLStorage().setFavorite(2, QSLObject::PAPER, QStringLiteral("w1aw.png"), true));

    Dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(allLoaded(dialog));
    const QImage image = dialog.grab().toImage();
    // Keep::Always asks Screenshot to keep this picture.
    Screenshot shot(QStringLiteral("qslgallerydialog.png"), Screenshot::Keep::Always);
    QVERIFY(shot.save(image));

    auto colours = [&image](const QRect &rect) {
        QSet<QRgb> found;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                found.insert(image.pixel(x, y));
        }
        return found;
    };
    QVERIFY(tree(dialog)->isVisible());
    const QRect treeRect(tree(dialog)->mapTo(&dialog, QPoint(0, 0)), tree(dialog)->size());
    QVERIFY(treeRect.width() > 50);
    // More than two colours in the tree's area means its nodes were drawn.
    QVERIFY(colours(treeRect).size() > 2);

    // Every card shows more than the grey placeholder, and the favourite its gold star.
    const QRgb grey = qRgb(220, 220, 220);
    const QPoint origin = list(dialog)->viewport()->mapTo(&dialog, QPoint(0, 0));
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list(dialog)->visualItemRect(list(dialog)->item(row)).translated(origin);
        // The icon area: 150 by 112, centred in the cell and 4 pixels below its top.
        const QRect icon(cell.x() + (cell.width() - 150) / 2, cell.y() + 4, 150, 112);
        QSet<QRgb> found = colours(icon);
        found.remove(grey);
        QVERIFY2(found.size() > 3, qPrintable(list(dialog)->item(row)->data(Dialog::NameRole).toString()));
        const bool favorite = list(dialog)->item(row)->data(Dialog::FavoriteRole).toBool();
        // Gold in the 17 by 17 top-right corner of the icon exactly when the card is a favourite.
        QCOMPARE(colours(QRect(icon.right() - 16, icon.top(), 17, 17)).contains(qRgb(255, 215, 0)), favorite);
    }
}

QTEST_MAIN(TestQSLGalleryDialog)
#include "tst_qslgallerydialog.moc"
