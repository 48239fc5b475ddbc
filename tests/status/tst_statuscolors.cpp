/*
 * Checks Data's status texts, the status colour table built from the defaults and the stored
 * colours, the text colour chosen for a coloured row, and the HTML form of a colour. Before each
 * test, init stores an empty colour map through LogParam and reloads Data's table, so each row
 * starts from the defaults unless it stores colours of its own. Colour lookups pass a fallback
 * colour that no default uses, so getting it back shows that the status has no colour. Text colour
 * checks pass the base that the background is laid over, because a translucent background needs
 * that base to judge it.
 */
#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <memory>

#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"

namespace {

using S = DxccStatus;

// The colour statusToColor is expected to give for a dupe when nothing is stored under "dupe". Its
// alpha of 100 leaves it translucent, so the base it is drawn over decides the text colour.
const QColor dupeGrey(109, 109, 109, 100);
// One of the two text colours textColorForBackground is expected to pick from; it is used for
// light backgrounds.
const QColor darkText(17, 17, 17);
// The other text colour, used for dark backgrounds.
const QColor lightText(240, 240, 240);
// A colour no default uses. A lookup that returns it shows that the status got no colour.
const QColor fallback(1, 2, 3);

} // namespace

// Status texts, the colour table built from the defaults and the stored colours, and the text
// colour chosen for a background.
class TestStatusColors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void statusToText_data();
    void statusToText();
    void defaultColors_data();
    void defaultColors();
    void storedColors_data();
    void storedColors();
    void constructorLoadsStoredColors();
    void qsoStatusColorFromConfig_data();
    void qsoStatusColorFromConfig();
    void textColorForBackground_data();
    void textColorForBackground();
    void transparentBackground();
    void colorToHTMLColor();

private:
    // The test database lives for the whole run and is released in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestStatusColors::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestStatusColors::init()
{
    // An empty map clears every stored colour. Without the reload, Data would keep the table from
    // the previous row or test, because the reload is what makes it read the stored map again.
    QVERIFY(LogParam::setQSOStatusColors({}));
    Data::reloadQsoStatusColors();
}

void TestStatusColors::cleanupTestCase()
{
    m_db.reset();
}

void TestStatusColors::statusToText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // Statuses are bit values. 6 is NewBand and NewMode together and has its own text, while 0, 3
    // (NewEntity and NewBand) and 64 match no text and come back as "Unknown".
    QTest::newRow("1") << 1 << "New Entity";
    QTest::newRow("2") << 2 << "New Band";
    QTest::newRow("4") << 4 << "New Mode";
    QTest::newRow("6") << 6 << "New Band&Mode";
    QTest::newRow("8") << 8 << "New Slot";
    QTest::newRow("16") << 16 << "Worked";
    QTest::newRow("32") << 32 << "Confirmed";
    QTest::newRow("64") << 64 << "Unknown";
    QTest::newRow("0") << 0 << "Unknown";
    QTest::newRow("3") << 3 << "Unknown";
}

void TestStatusColors::statusToText()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    // The cast lets values that name no enumerator, such as 0, 3 and 64, reach statusToText.
    QCOMPARE(Data::statusToText(static_cast<DxccStatus>(status)), text);
}

void TestStatusColors::defaultColors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DxccStatus>("status");
    QTest::addColumn<QColor>("color");   // invalid: the status has no colour

    // The name is the key that a stored colour would use. NewBand, NewMode and NewBandMode share
    // "newBandMode", and Confirmed and UnknownStatus have no default colour.
    QTest::newRow("new entity") << "newEntity" << S::NewEntity << QColor(255, 58, 9);
    QTest::newRow("new band") << "newBandMode" << S::NewBand << QColor(76, 200, 80);
    QTest::newRow("new mode") << "newBandMode" << S::NewMode << QColor(76, 200, 80);
    QTest::newRow("new band and mode") << "newBandMode" << S::NewBandMode << QColor(76, 200, 80);
    QTest::newRow("new slot") << "newSlot" << S::NewSlot << QColor(30, 180, 230);
    QTest::newRow("worked") << "worked" << S::Worked << QColor(255, 165, 0);
    QTest::newRow("confirmed") << "confirmed" << S::Confirmed << QColor();
    QTest::newRow("unknown") << "unknown" << S::UnknownStatus << QColor();
}

void TestStatusColors::defaultColors()
{
    QFETCH(QString, name);
    QFETCH(DxccStatus, status);
    QFETCH(QColor, color);

    QCOMPARE(Data::defaultStatusColor(name), color);
    // An invalid default means no colour, and the lookup then returns the fallback it was given.
    QCOMPARE(Data::statusToColor(status, false, fallback), color.isValid() ? color : fallback);
    // With the dupe flag set, the status does not matter: every status gives dupeGrey.
    QCOMPARE(Data::statusToColor(status, true, fallback), dupeGrey);
    QCOMPARE(Data::statusToColor(status, true, fallback).alpha(), 100);
}

void TestStatusColors::storedColors_data()
{
    // The map handed to LogParam::setQSOStatusColors, with colour names as keys and colour texts
    // as values.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QList<QColor>>("colors");   // of 1, 2, 4, 6, 8, 16, 32; invalid: none
    QTest::addColumn<QColor>("dupe");

    // The defaults, as listed in defaultColors_data.
    const QColor entity(255, 58, 9), bandMode(76, 200, 80), slot(30, 180, 230), worked(255, 165, 0);
    QTest::newRow("nothing stored") << QVariantMap()
                                    << QList<QColor>{entity, bandMode, bandMode, bandMode, slot, worked, {}}
                                    << dupeGrey;
    // "#ff112233" has its alpha first; ff makes it opaque 0x112233, which applies to all three
    // band and mode statuses.
    QTest::newRow("band and mode alike")
        << QVariantMap{{"newBandMode", "#ff112233"}}
        << QList<QColor>{entity, QColor(0x112233), QColor(0x112233), QColor(0x112233), slot, worked, {}}
        << dupeGrey;
    // An alpha of 00 makes Worked fully transparent, which counts as no colour, so the lookup
    // gives the fallback.
    QTest::newRow("transparent worked is uncoloured")
        << QVariantMap{{"worked", "#00ffa500"}}
        << QList<QColor>{entity, bandMode, bandMode, bandMode, slot, {}, {}} << dupeGrey;
    // A text that is not a colour, or only blanks, leaves the default in place instead of clearing
    // it.
    QTest::newRow("unreadable keeps the default")
        << QVariantMap{{"newSlot", "not a colour"}, {"newEntity", "  "}}
        << QList<QColor>{entity, bandMode, bandMode, bandMode, slot, worked, {}} << dupeGrey;
    // " green " is trimmed and read as a colour name, (0, 128, 0), giving Confirmed a colour it
    // has no default for. "#80ff0000" keeps its alpha of 0x80.
    QTest::newRow("confirmed, names and blanks")
        << QVariantMap{{"confirmed", " green "}, {"newEntity", "#80ff0000"}}
        << QList<QColor>{QColor(255, 0, 0, 0x80), bandMode, bandMode, bandMode, slot, worked,
                         QColor(0, 128, 0)}
        << dupeGrey;
    // The dupe colour keeps an alpha of 0 and is returned as stored, unlike a status colour, where
    // alpha 0 means no colour.
    QTest::newRow("dupe keeps any alpha")
        << QVariantMap{{"dupe", "#00123456"}}
        << QList<QColor>{entity, bandMode, bandMode, bandMode, slot, worked, {}} << QColor(0x12, 0x34, 0x56, 0);
}

void TestStatusColors::storedColors()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QList<QColor>, colors);
    QFETCH(QColor, dupe);

    QVERIFY(LogParam::setQSOStatusColors(stored));
    Data::reloadQsoStatusColors();

    // The statuses are listed in the same order as the entries of the "colors" column.
    const QList<S> statuses{S::NewEntity, S::NewBand, S::NewMode, S::NewBandMode, S::NewSlot, S::Worked,
                            S::Confirmed};
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const QColor expected = colors.at(i).isValid() ? colors.at(i) : fallback;
        QCOMPARE(Data::statusToColor(statuses.at(i), false, fallback), expected);
    }
    // Worked stands for any status here, since the dupe flag overrides the status.
    QCOMPARE(Data::statusToColor(S::Worked, true, fallback), dupe);
}

void TestStatusColors::constructorLoadsStoredColors()
{
    // The map is stored without a reload, so only the construction of Data below can bring this
    // colour into the table.
    QVERIFY(LogParam::setQSOStatusColors({{QStringLiteral("newSlot"), QStringLiteral("#ff010203")}}));
    {
        Data data;
        // The check runs while data still exists. Afterwards the map is cleared and reloaded, and
        // the default (30, 180, 230) comes back.
        QCOMPARE(Data::statusToColor(S::NewSlot, false, fallback), QColor(1, 2, 3));
    }
    QVERIFY(LogParam::setQSOStatusColors({}));
    Data::reloadQsoStatusColors();
    QCOMPARE(Data::statusToColor(S::NewSlot, false, fallback), QColor(30, 180, 230));
}

void TestStatusColors::qsoStatusColorFromConfig_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QColor>("color");

    // Eight digits carry the alpha first: 0x80, then red 0x10, green 0x20, blue 0x30.
    QTest::newRow("alpha first") << QVariant("#80102030") << QColor(0x10, 0x20, 0x30, 0x80);
    QTest::newRow("six digits") << QVariant("#102030") << QColor(0x10, 0x20, 0x30);
    QTest::newRow("SVG name with blanks") << QVariant(" red ") << QColor(Qt::red);
    QTest::newRow("empty") << QVariant("") << QColor();
    // Absent differs from empty: no "worked" key is put in the map at all.
    QTest::newRow("absent") << QVariant() << QColor();
    // Three digits after "#" are no readable colour, so the result is invalid.
    QTest::newRow("unreadable") << QVariant("#12") << QColor();
}

void TestStatusColors::qsoStatusColorFromConfig()
{
    QFETCH(QVariant, value);
    QFETCH(QColor, color);

    QVariantMap stored;
    // Only a valid value is inserted, so the "absent" row passes a map without the key.
    if (value.isValid())
        stored.insert(QStringLiteral("worked"), value);
    QCOMPARE(Data::qsoStatusColorFromConfig(stored, QStringLiteral("worked")), color);
}

void TestStatusColors::textColorForBackground_data()
{
    QTest::addColumn<QColor>("background");
    // The colour the background is drawn over. An invalid base is given with an opaque background.
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");

    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::white) << darkText;
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white) << lightText;
    // A grey of 128 already gets dark text and one of 109 gets light text, so the switch lies
    // between them.
    QTest::newRow("128 grey") << QColor(128, 128, 128) << QColor(Qt::white) << darkText;
    QTest::newRow("109 grey") << QColor(109, 109, 109) << QColor(Qt::white) << lightText;
    // Laid over white, the 109 grey at alpha 100 becomes about 255 - 146 × 100 / 255 ≈ 197 per
    // channel, as the row name gives, so dark text follows.
    QTest::newRow("dupe grey over white: 197") << dupeGrey << QColor(Qt::white) << darkText;
    // Over black, the same grey becomes about 109 × 100 / 255 ≈ 43 per channel, so light text
    // follows.
    QTest::newRow("dupe grey over black") << dupeGrey << QColor(Qt::black) << lightText;
    // This repeats after the over-black row, so a result remembered for dupeGrey over black must
    // not come back for white.
    QTest::newRow("dupe grey over white again") << dupeGrey << QColor(Qt::white) << darkText;
    // Black at alpha 100 over white comes to about 155 per channel, dark enough only for the row
    // over black to get light text.
    QTest::newRow("translucent black over white") << QColor(0, 0, 0, 100) << QColor(Qt::white) << darkText;
    QTest::newRow("translucent black over black") << QColor(0, 0, 0, 100) << QColor(Qt::black) << lightText;
    QTest::newRow("new entity red") << QColor(255, 58, 9) << QColor() << darkText;
}

void TestStatusColors::textColorForBackground()
{
    QFETCH(QColor, background);
    QFETCH(QColor, base);
    QFETCH(QColor, text);

    QCOMPARE(Data::textColorForBackground(background, QColor(Qt::blue), base), text);
    // The second call with the same arguments must give the same colour from the cache.
    QCOMPARE(Data::textColorForBackground(background, QColor(Qt::blue), base), text);   // cached
}

void TestStatusColors::transparentBackground()
{
    const QColor transparent(10, 20, 30, 0);
    // A fully transparent background gives the passed default text colour, whatever the base.
    QCOMPARE(Data::textColorForBackground(transparent, QColor(Qt::blue), QColor(Qt::white)), QColor(Qt::blue));
    // An invalid background is treated like a transparent one.
    QCOMPARE(Data::textColorForBackground(QColor(), QColor(Qt::blue), QColor()), QColor(Qt::blue));
    // With no default colour given either, the text colour of the application palette is returned.
    QCOMPARE(Data::textColorForBackground(transparent, QColor(), QColor()),
             QGuiApplication::palette().color(QPalette::Text));
}

void TestStatusColors::colorToHTMLColor()
{
    // The alpha is dropped and the digits come out in lower case.
    QCOMPARE(Data::colorToHTMLColor(QColor(0x11, 0xAB, 0x33, 0x44)), QStringLiteral("#11ab33"));
    QCOMPARE(Data::colorToHTMLColor(dupeGrey), QStringLiteral("#6d6d6d"));
}

QTEST_MAIN(TestStatusColors)
#include "tst_statuscolors.moc"
