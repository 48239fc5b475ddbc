// The card store on a migrated log file: bytes kept exactly, the key of a card, what a replace
// and a deleted contact do, and the gallery's lists and filter values on a small fixture.

#include <memory>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimeZone>

#include "common/testdatabase.h"
#include "data/qslstorage.h"
#include "models/modeltesthelpers.h"
#include "qslcards/contactrecord.h"

namespace {

// Storage reads take a QSqlRecord while writes take the numeric contactId; this returns the record
// for a given id.
QSqlRecord contact(int id)
{
    return contactRecord(id);
}

// A card is keyed by contact, source and name; the bytes are its payload.
QSLObject card(quint64 contactId, QSLObject::SourceType source, const QString &name, const QByteArray &bytes)
{
    QSLObject qsl;
    qsl.contactId = contactId;
    qsl.source = source;
    qsl.name = name;
    qsl.data = bytes;
    return qsl;
}

// Counts rows straight from contacts_qsl_cards, bypassing QSLStorage; when the query fails it
// returns -1, which never equals an expected count.
int cardCount()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts_qsl_cards")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Turns items into "CALLSIGN/name" strings so a whole list compares in one step; W1AW with
// w1aw.jpg gives "W1AW/w1aw.jpg".
QStringList callsigns(const QList<QSLGalleryItem> &items)
{
    QStringList list;
    for (const QSLGalleryItem &item : items)
        list << item.callsign + QLatin1Char('/') + item.name;
    return list;
}

} // namespace

class TestQSLStorage : public QObject
{
    Q_OBJECT
private slots:
    // Runs once: the database and the contacts fixture stay for all tests, while each test's cards
    // are removed by init.
    void initTestCase();
    void init();

    void bytesKeptExactly_data();
    void bytesKeptExactly();
    void keyAndReplace();
    void missingCards();
    void cardsGoWithTheirContact();
    void emptyStore();
    void filterValues();
    void galleryLists_data();
    void galleryLists();

private:
    void addFixtureCards();
    std::unique_ptr<TestDatabase> m_db;
};

void TestQSLStorage::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(ModelTest::execFile(QStringLiteral(TUVO_TEST_DATA_DIR "/qslcards/contacts.sql")));
}

void TestQSLStorage::init()
{
    // Only the cards table is emptied before each test; contacts, including those a test inserts,
    // remain.
    QVERIFY(ModelTest::exec(QStringLiteral("DELETE FROM contacts_qsl_cards")));
}

// The rows hold bytes that text handling tends to damage: embedded NULs, invalid UTF-8, all 256
// byte values, a PNG header and an empty array.
void TestQSLStorage::bytesKeptExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("plain card");
    // The length is passed explicitly; without it the literal would stop at its first NUL byte.
    QTest::newRow("NUL bytes") << QByteArray("\x00\x01\x00zz\x00", 6);
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\xc3\x28\xa0\xa1\x80", 7);
    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // 256 values repeated 40 times give 10240 bytes, enough to cover a larger payload.
    QTest::newRow("every byte value") << everyByte.repeated(40);
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16);
    QTest::newRow("empty") << QByteArray();
}

void TestQSLStorage::bytesKeptExactly()
{
    QFETCH(QByteArray, bytes);
    QSLStorage storage;
    const QSqlRecord qso = contact(1);
    // The card is read back in two ways below, through getQSL with the contact record and through
    // getQSLData with the bare id; both must return the same bytes.
    QVERIFY(storage.add(card(1, QSLObject::PAPER, QStringLiteral("card.png"), bytes)));

    const QSLObject read = storage.getQSL(qso, QSLObject::PAPER, QStringLiteral("card.png"));
    QCOMPARE(read.contactId, quint64(1));
    QCOMPARE(read.source, QSLObject::PAPER);
    QCOMPARE(read.name, QStringLiteral("card.png"));
    QCOMPARE(read.data, bytes);
    QCOMPARE(storage.getQSLData(1, QSLObject::PAPER, QStringLiteral("card.png")), bytes);

    // Stored as Base64 text, so that the file stays readable by other tools.
    QSqlQuery query;
    // Reads the raw row to check the stored form: the data column must equal the Base64 text of
    // the bytes, and PAPER must be stored as "0".
    QVERIFY(query.exec(QStringLiteral("SELECT data, source FROM contacts_qsl_cards")) && query.next());
    QCOMPARE(query.value(0).toByteArray(), bytes.toBase64());
    QCOMPARE(query.value(1).toString(), QStringLiteral("0"));
}

void TestQSLStorage::keyAndReplace()
{
    QSLStorage storage;
    const QSqlRecord qso = contact(1);
    const QString name = QStringLiteral("front.jpg");
    // The key is contact, source and name, compared case-sensitively: these four adds differ in
    // one part each, so four rows exist.
    QVERIFY(storage.add(card(1, QSLObject::PAPER, name, "paper")));
    QVERIFY(storage.add(card(1, QSLObject::EQSL, name, "eqsl")));
    QVERIFY(storage.add(card(1, QSLObject::PAPER, QStringLiteral("Front.jpg"), "other case")));
    QVERIFY(storage.add(card(2, QSLObject::PAPER, name, "other contact")));
    QCOMPARE(cardCount(), 4);
    QCOMPARE(storage.getQSLData(1, QSLObject::PAPER, name), QByteArray("paper"));
    QCOMPARE(storage.getQSLData(1, QSLObject::EQSL, name), QByteArray("eqsl"));
    // The names must come back in exactly this order: "Front.jpg" before "front.jpg", which
    // matches a byte-wise ascending order because 'F' comes before 'f'.
    QCOMPARE(storage.getAvailableQSLNames(qso, QSLObject::PAPER), QStringList({QStringLiteral("Front.jpg"), name}));
    QCOMPARE(storage.getAvailableQSLNames(qso, QSLObject::EQSL), QStringList({name}));

    // The favourite mark belongs to one exact key; the same name under another source or another
    // contact stays unmarked.
    QVERIFY(storage.setFavorite(1, QSLObject::PAPER, name, true));
    QVERIFY(storage.isFavorite(1, QSLObject::PAPER, name));
    QVERIFY(!storage.isFavorite(1, QSLObject::EQSL, name));
    QVERIFY(!storage.isFavorite(2, QSLObject::PAPER, name));

    // The same key again replaces the bytes and drops the favourite mark.
    QVERIFY(storage.add(card(1, QSLObject::PAPER, name, "rescanned")));
    QCOMPARE(cardCount(), 4);
    QCOMPARE(storage.getQSLData(1, QSLObject::PAPER, name), QByteArray("rescanned"));
    QVERIFY(!storage.isFavorite(1, QSLObject::PAPER, name));

    // Toggling twice comes back to the first state.
    QVERIFY(storage.setFavorite(1, QSLObject::PAPER, name, true));
    QVERIFY(storage.setFavorite(1, QSLObject::PAPER, name, false));
    QVERIFY(!storage.isFavorite(1, QSLObject::PAPER, name));

    // Removing the EQSL card leaves the PAPER card with the same name and contact untouched.
    QVERIFY(storage.remove(qso, QSLObject::EQSL, name));
    QCOMPARE(cardCount(), 3);
    QCOMPARE(storage.getQSLData(1, QSLObject::PAPER, name), QByteArray("rescanned"));
}

void TestQSLStorage::missingCards()
{
    QSLStorage storage;
    const QSqlRecord qso = contact(1);
    QVERIFY(storage.add(card(1, QSLObject::PAPER, QStringLiteral("a.png"), "a")));

    // Removing a card that does not exist and marking it as a favourite both report success but
    // change nothing: the count stays 1 and no mark appears anywhere.
    QVERIFY(storage.remove(qso, QSLObject::PAPER, QStringLiteral("missing.png")));
    QVERIFY(storage.setFavorite(1, QSLObject::PAPER, QStringLiteral("missing.png"), true));
    QCOMPARE(cardCount(), 1);
    QVERIFY(!storage.isFavorite(1, QSLObject::PAPER, QStringLiteral("a.png")));
    QVERIFY(!storage.isFavorite(1, QSLObject::PAPER, QStringLiteral("missing.png")));

    // A lookup that finds nothing still returns an object with the requested key fields filled in;
    // only its data is empty.
    const QSLObject missing = storage.getQSL(qso, QSLObject::EQSL, QStringLiteral("a.png"));
    QCOMPARE(missing.contactId, quint64(1));
    QCOMPARE(missing.source, QSLObject::EQSL);
    QCOMPARE(missing.name, QStringLiteral("a.png"));
    QVERIFY(missing.data.isEmpty());
    QVERIFY(storage.getQSLData(3, QSLObject::PAPER, QStringLiteral("a.png")).isEmpty());
    QVERIFY(storage.getAvailableQSLNames(contact(3), QSLObject::PAPER).isEmpty());
}

void TestQSLStorage::cardsGoWithTheirContact()
{
    // A separate contact 90 is inserted so that deleting it cannot touch the fixture contacts the
    // other tests rely on.
    QVERIFY(ModelTest::exec(QStringLiteral(
        "INSERT INTO contacts (id, callsign, start_time, end_time, band, mode) VALUES "
        "(90, 'OK9DEL', '2024-05-01T00:00:00.000Z', '2024-05-01T00:01:00.000Z', '20m', 'CW')")));
    QSLStorage storage;
    QVERIFY(storage.add(card(90, QSLObject::PAPER, QStringLiteral("a.png"), "a")));
    QVERIFY(storage.add(card(90, QSLObject::EQSL, QStringLiteral("b.jpg"), "b")));
    QVERIFY(storage.add(card(1, QSLObject::PAPER, QStringLiteral("a.png"), "kept")));
    QCOMPARE(cardCount(), 3);
    // Deleting the contact has to take both of its cards with it, so the count goes from 3 to 1
    // and only contact 1's card remains.
    QVERIFY(ModelTest::exec(QStringLiteral("DELETE FROM contacts WHERE id = 90")));
    QCOMPARE(cardCount(), 1);
    QCOMPARE(storage.getQSLData(1, QSLObject::PAPER, QStringLiteral("a.png")), QByteArray("kept"));
}

void TestQSLStorage::emptyStore()
{
    // Contacts exist but no card does, so every filter list and gallery must be empty: the values
    // come only from contacts that have cards.
    QSLStorage storage;
    const QSLStorage::FilterValues values = storage.getDistinctFilterValues();
    QVERIFY(values.countries.isEmpty());
    QVERIFY(values.yearMonths.isEmpty());
    QVERIFY(values.bands.isEmpty());
    QVERIFY(values.modes.isEmpty());
    QVERIFY(values.continents.isEmpty());
    QVERIFY(storage.getGalleryItems().isEmpty());
    QVERIFY(storage.getGalleryItemsFavorite().isEmpty());
    QVERIFY(storage.getGalleryItemsByBand(QStringLiteral("20m")).isEmpty());
}

// Contact 6 has no card: its band, mode and year must not appear.
void TestQSLStorage::addFixtureCards()
{
    // Six cards spread over five contacts: contact 1 holds a PAPER and an EQSL card. Two cards are
    // marked as favourites.
    QSLStorage storage;
    QVERIFY(storage.add(card(1, QSLObject::PAPER, QStringLiteral("ok1aa.png"), "1")));
    QVERIFY(storage.add(card(1, QSLObject::EQSL, QStringLiteral("ok1aa-eqsl.jpg"), "1e")));
    QVERIFY(storage.add(card(2, QSLObject::PAPER, QStringLiteral("w1aw.jpg"), "2")));
    QVERIFY(storage.add(card(3, QSLObject::EQSL, QStringLiteral("dl1abc.jpg"), "3")));
    QVERIFY(storage.add(card(4, QSLObject::PAPER, QStringLiteral("zz9zz.pdf"), "4")));
    QVERIFY(storage.add(card(5, QSLObject::PAPER, QStringLiteral("ok2bb.png"), "5")));
    QVERIFY(storage.setFavorite(2, QSLObject::PAPER, QStringLiteral("w1aw.jpg"), true));
    QVERIFY(storage.setFavorite(3, QSLObject::EQSL, QStringLiteral("dl1abc.jpg"), true));
}

void TestQSLStorage::filterValues()
{
    addFixtureCards();
    // A fresh QSLStorage reads what another instance wrote, so these values have to come from the
    // database.
    const QSLStorage::FilterValues values = QSLStorage().getDistinctFilterValues();
    // Bands are sorted as strings: "160m" comes before "20m", and "20m" before "2m" because '0'
    // sorts before 'm'.
    QCOMPARE(values.bands, QStringList({"10m", "160m", "20m", "2m"}));
    QCOMPARE(values.modes, QStringList({"CW", "FM", "FT8", "SSB"}));
    QCOMPARE(values.continents, QStringList({"EU", "NA"}));
    // DXCC 0 and the empty country are left out.
    QMap<QString, int> countries;
    countries.insert(QStringLiteral("Czech Republic"), 503);
    countries.insert(QStringLiteral("Fed. Rep. of Germany"), 230);
    countries.insert(QStringLiteral("United States of America"), 291);
    QCOMPARE(values.countries, countries);
    // Months are two-digit strings grouped under their year: 2023 has only November, and 2024 has
    // January, March and April.
    QMap<QString, QStringList> yearMonths;
    yearMonths.insert(QStringLiteral("2023"), {"11"});
    yearMonths.insert(QStringLiteral("2024"), {"01", "03", "04"});
    QCOMPARE(values.yearMonths, yearMonths);
}

void TestQSLStorage::galleryLists_data()
{
    // kind chooses the gallery method in galleryLists; first and second are its arguments, with
    // dxcc converted to a number there.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("expected");

    // All six cards, newest contact first; the two OK1AA cards share a contact and so share a
    // start time.
    QTest::newRow("all, newest first") << "all" << "" << ""
                                       << QStringList({"OK2BB/ok2bb.png", "W1AW/w1aw.jpg", "OK1AA/ok1aa-eqsl.jpg",
                                                       "OK1AA/ok1aa.png", "ZZ9ZZ/zz9zz.pdf", "DL1ABC/dl1abc.jpg"});
    QTest::newRow("band 20m") << "band" << "20m" << "" << QStringList({"OK2BB/ok2bb.png", "OK1AA/ok1aa-eqsl.jpg", "OK1AA/ok1aa.png"});
    // A band must match exactly: "2m" must not also pick up the 20m cards.
    QTest::newRow("band 2m is not 20m") << "band" << "2m" << "" << QStringList({"ZZ9ZZ/zz9zz.pdf"});
    QTest::newRow("band without cards") << "band" << "40m" << "" << QStringList();
    QTest::newRow("mode SSB") << "mode" << "SSB" << "" << QStringList({"W1AW/w1aw.jpg"});
    QTest::newRow("continent NA") << "cont" << "NA" << "" << QStringList({"W1AW/w1aw.jpg"});
    QTest::newRow("dxcc 503") << "dxcc" << "503" << "" << QStringList({"OK2BB/ok2bb.png", "OK1AA/ok1aa-eqsl.jpg", "OK1AA/ok1aa.png"});
    QTest::newRow("year 2023") << "year" << "2023" << "" << QStringList({"DL1ABC/dl1abc.jpg"});
    QTest::newRow("March 2024") << "yearmonth" << "2024" << "03"
                                << QStringList({"W1AW/w1aw.jpg", "OK1AA/ok1aa-eqsl.jpg", "OK1AA/ok1aa.png"});
    // Months are compared as two-digit text, so "3" finds nothing although "03" finds three cards.
    QTest::newRow("one-digit month matches nothing") << "yearmonth" << "2024" << "3" << QStringList();
    // Only the two cards marked in addFixtureCards appear.
    QTest::newRow("favourites") << "fav" << "" << "" << QStringList({"W1AW/w1aw.jpg", "DL1ABC/dl1abc.jpg"});
}

void TestQSLStorage::galleryLists()
{
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, expected);
    addFixtureCards();

    QSLStorage storage;
    QList<QSLGalleryItem> items;
    if (kind == QLatin1String("all"))
        items = storage.getGalleryItems();
    else if (kind == QLatin1String("band"))
        items = storage.getGalleryItemsByBand(first);
    else if (kind == QLatin1String("mode"))
        items = storage.getGalleryItemsByMode(first);
    else if (kind == QLatin1String("cont"))
        items = storage.getGalleryItemsByContinent(first);
    else if (kind == QLatin1String("dxcc"))
        items = storage.getGalleryItemsByDxcc(first.toInt());
    else if (kind == QLatin1String("year"))
        items = storage.getGalleryItemsByYear(first);
    else if (kind == QLatin1String("yearmonth"))
        items = storage.getGalleryItemsByYearMonth(first, second);
    else
        items = storage.getGalleryItemsFavorite();

    // Cards of one contact come in the order the statement yields; compare them as a set.
    QStringList got = callsigns(items);
    // The size, a non-increasing start time along the whole list, and then equal contents after
    // sorting are checked. Together they allow cards with the same start time in any order.
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i + 1 < items.size(); ++i)
        QVERIFY(items.at(i).startTime >= items.at(i + 1).startTime);
    QStringList sortedGot = got;
    QStringList sortedExpected = expected;
    sortedGot.sort();
    sortedExpected.sort();
    QCOMPARE(sortedGot, sortedExpected);

    // Spot-checks the fields that are not part of the strings: W1AW's card is contact 2, paper,
    // marked as a favourite, started 2024-03-20 18:00 UTC. The OK1AA cards are never favourites.
    for (const QSLGalleryItem &item : items) {
        if (item.callsign == QLatin1String("W1AW")) {
            QCOMPARE(item.contactId, quint64(2));
            QCOMPARE(item.source, int(QSLObject::PAPER));
            // Seconds since the epoch are compared so that the zone startTime carries does not
            // matter, only the instant.
            QCOMPARE(item.startTime.toSecsSinceEpoch(), QDateTime(QDate(2024, 3, 20), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
            QCOMPARE(item.country, QStringLiteral("United States of America"));
            QVERIFY(item.favorite);
        }
        if (item.callsign == QLatin1String("OK1AA"))
            QVERIFY(!item.favorite);
    }
}

QTEST_GUILESS_MAIN(TestQSLStorage)
#include "tst_qslstorage.moc"
