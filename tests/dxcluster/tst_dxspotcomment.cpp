// The readers of a spot's comment on their own, without a panel, a log or the country file:
// mode keywords, the four kinds of references and the split, and the readers called from many
// threads at once.
#include <QtConcurrent>
#include <QTest>

#include <numeric>

#include "data/dxspotcomment.h"

namespace {

// A spot of a station of the given entity, continent and frequency, with the comment.
DxSpot spotWith(const QString &comment, int dxcc = 0, const QString &continent = QString(), double freqMHz = 14.025)
{
    // Only the fields the readers consult are set: the comment, the entity number, the continent
    // and the frequency in MHz. Every other field keeps its default.
    DxSpot spot;
    spot.comment = comment;
    spot.dxcc.dxcc = dxcc;
    spot.dxcc.cont = continent;
    spot.freq = freqMHz;
    return spot;
}

qint64 hz(double freqMHz)
{
    return qRound64(freqMHz * 1e6);
}

// The four contains flags as letters: W, P, S, I.
QString flagsOf(const DxSpot &spot)
{
    // The letters always come in the order W, P, S, I. A spot carrying POTA and IOTA gives "PI",
    // and a spot with no flag gives an empty string, which is what the flags column of
    // references_data expects.
    return QString(spot.containsWWFF ? QStringLiteral("W") : QString()) + (spot.containsPOTA ? QStringLiteral("P") : QString())
           + (spot.containsSOTA ? QStringLiteral("S") : QString()) + (spot.containsIOTA ? QStringLiteral("I") : QString());
}

} // namespace

// Drives the static DxSpotComment readers directly on hand-made spots, so each rule can be checked
// without the panel's own trimming or lookups.
class TestDxSpotComment : public QObject
{
    Q_OBJECT
private slots:
    void modeGroup_data();
    void modeGroup();
    void referenceLeavesFoundAlone();
    void references_data();
    void references();
    void split_data();
    void split();
    void readersOnManyThreads();
};

// Each row pairs a comment with the BandPlan mode that modeGroup must return. A keyword counts
// only as a whole word between blanks or ends, or inside angle brackets, in any case.
void TestDxSpotComment::modeGroup_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("mode");

    QTest::newRow("CW") << "CW tnx" << int(BandPlan::BAND_MODE_CW);
    QTest::newRow("angle brackets, any case") << "loud <cw>" << int(BandPlan::BAND_MODE_CW);
    QTest::newRow("between runs of blanks") << "  up   cw  " << int(BandPlan::BAND_MODE_CW);
    // A comma right after the keyword breaks the word boundary, so the row expects no mode at all
    // rather than CW.
    QTest::newRow("glued to a comma") << "CW, tnx" << int(BandPlan::BAND_MODE_UNKNOWN);
    // CW at the start of a longer word must not match, so CWOPS gives no mode.
    QTest::newRow("inside a word") << "CWOPS member" << int(BandPlan::BAND_MODE_UNKNOWN);
    QTest::newRow("FT8") << "FT8 -10dB" << int(BandPlan::BAND_MODE_FT8);
    QTest::newRow("FT4") << "ft4" << int(BandPlan::BAND_MODE_FT4);
    QTest::newRow("FT2") << "<FT2>" << int(BandPlan::BAND_MODE_FT2);
    // MSK144 and SSTV carry no group of their own; both expect the general digital mode.
    QTest::newRow("MSK144 is digital") << "msk144 meteor" << int(BandPlan::BAND_MODE_DIGITAL);
    QTest::newRow("SSTV is digital") << "sstv pic" << int(BandPlan::BAND_MODE_DIGITAL);
    // CW takes precedence even when FT8 comes first in the text. The outcome depends on which
    // keyword is checked first, not on where each keyword stands.
    QTest::newRow("CW before FT8 whatever the order") << "FT8 CW" << int(BandPlan::BAND_MODE_CW);
    QTest::newRow("SSB is phone") << "SSB" << int(BandPlan::BAND_MODE_PHONE);
    // FM counts as phone only inside angle brackets. The next row shows that a bare FM is left
    // unread.
    QTest::newRow("FM only in brackets") << "<FM>" << int(BandPlan::BAND_MODE_PHONE);
    QTest::newRow("bare FM is none") << "FM" << int(BandPlan::BAND_MODE_UNKNOWN);
    // USB and LSB keep their own sideband modes instead of the plain phone mode that SSB gets.
    QTest::newRow("USB") << "usb" << int(BandPlan::BAND_MODE_USB);
    QTest::newRow("LSB") << "LSB" << int(BandPlan::BAND_MODE_LSB);
    QTest::newRow("nothing") << "" << int(BandPlan::BAND_MODE_UNKNOWN);
}

void TestDxSpotComment::modeGroup()
{
    QFETCH(QString, comment);
    QFETCH(int, mode);
    // The enum is cast to int to match the int column, so a failure prints the two numbers side by
    // side.
    QCOMPARE(int(DxSpotComment::modeGroup(comment)), mode);
}

// reference() takes the caller's pattern. The pattern here has two captures, letters and one to
// five digits, and must sit between blanks or at the ends of the comment.
void TestDxSpotComment::referenceLeavesFoundAlone()
{
    const QRegularExpression pattern(QStringLiteral(R"((?:^|\s)([a-z]{2})-(\d{1,5})(?:\s|$))"),
                                     QRegularExpression::CaseInsensitiveOption);
    // Runs once with found false and once with found true. A comment without a match must hand the
    // flag back exactly as it came in, not clear it.
    for (const bool before : {false, true}) {
        bool found = before;
        // The 4 is the padding width checked further down; "T" is passed through unchanged in
        // every call here.
        QCOMPARE(DxSpotComment::reference(QStringLiteral("nothing here"), found, pattern, QStringLiteral("T"), 4), QString());
        QCOMPARE(found, before);
    }
    bool found = false;
    // Upper-cased, padded to four digits, and never cut.
    QCOMPARE(DxSpotComment::reference(QStringLiteral("at us-7"), found, pattern, QStringLiteral("T"), 4),
             QStringLiteral("US-0007"));
    // A match sets found to true.
    QVERIFY(found);
    // found is already true from the call above. Five digits exceed the width of four, so the
    // number is kept whole rather than cut to fit.
    QCOMPARE(DxSpotComment::reference(QStringLiteral("us-12345"), found, pattern, QStringLiteral("T"), 4),
             QStringLiteral("US-12345"));
}

// Each row gives a comment, the spot's entity number and continent, and the flag name handed to
// readPota. The refs list is in the fixed order WWFF, POTA, SOTA, IOTA, and flags holds the
// letters built by flagsOf.
void TestDxSpotComment::references_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("continent");
    QTest::addColumn<QString>("flag");   // of the entity, as the country list names it
    QTest::addColumn<QStringList>("refs");   // WWFF, POTA, SOTA, IOTA
    QTest::addColumn<QString>("flags");

    // All four references empty: the expected result wherever nothing is read.
    const QStringList none{"", "", "", ""};
    QTest::newRow("WWFF padded") << "dlff-12" << 230 << "EU" << "de" << QStringList{"DLFF-0012", "", "", ""} << "W";
    // A blank in place of the dash is accepted, and the result is written with the dash.
    QTest::newRow("WWFF with a blank") << "DLFF 0012 qrv" << 230 << "EU" << "de" << QStringList{"DLFF-0012", "", "", ""}
                                       << "W";
    // A keyword with no reference still sets the contains flag, while the reference stays empty.
    QTest::newRow("WWFF keyword alone") << "wwff activation" << 230 << "EU" << "de" << none << "W";
    QTest::newRow("POTA of the entity, padded") << "POTA us-123" << 291 << "NA" << "us"
                                                << QStringList{"", "US-0123", "", ""} << "P";
    QTest::newRow("POTA five digits kept") << "US-12345" << 291 << "NA" << "us" << QStringList{"", "US-12345", "", ""}
                                           << "P";
    // The POTA prefix must match the entity's flag. DE under "us" yields nothing, and no P is set
    // because the comment holds no POTA keyword.
    QTest::newRow("POTA of another entity is none") << "DE-0123" << 291 << "NA" << "us" << none << "";
    // The at sign directly after the number still ends the reference.
    QTest::newRow("POTA before an at sign") << "de-0042@home" << 230 << "EU" << "de" << QStringList{"", "DE-0042", "", ""}
                                            << "P";
    // The "scotland" and "wales" flags both accept the GB prefix, as the next row confirms.
    QTest::newRow("POTA of Scotland is GB") << "GB-0123 park" << 279 << "EU" << "scotland"
                                            << QStringList{"", "GB-0123", "", ""} << "P";
    QTest::newRow("POTA of Wales is GB") << "gb-1" << 294 << "EU" << "wales" << QStringList{"", "GB-0001", "", ""} << "P";
    // With entity 0 no POTA reference is taken, even though the prefix matches the flag; the
    // keyword alone still sets P.
    QTest::newRow("POTA of an unknown entity: keyword only") << "POTA US-123" << 0 << "" << "us" << none << "P";
    QTest::newRow("SOTA") << "G/LD-001" << 223 << "EU" << "england" << QStringList{"", "", "G/LD-001", ""} << "S";
    QTest::newRow("SOTA padded") << "sota g/ld-1" << 223 << "EU" << "england" << QStringList{"", "", "G/LD-001", ""}
                                 << "S";
    // FT8 in the comment suppresses the SOTA reference. The next row shows that ft4 does the same,
    // and that the keyword still sets S.
    QTest::newRow("no SOTA with FT8") << "G/LD-001 FT8" << 223 << "EU" << "england" << none << "";
    QTest::newRow("no SOTA with ft4, keyword kept") << "sota G/LD-001 ft4" << 223 << "EU" << "england" << none << "S";
    // "eu 5" with a blank is accepted and the number is padded to three digits, but only when EU
    // is the spot's own continent.
    QTest::newRow("IOTA of the own continent") << "eu 5" << 230 << "EU" << "de" << QStringList{"", "", "", "EU-005"} << "I";
    QTest::newRow("IOTA of another continent is none") << "eu 5" << 462 << "AF" << "za" << none << "";
    // With no continent, the IOTA reference is dropped and only the keyword flag remains.
    QTest::newRow("IOTA without a continent: keyword only") << "IOTA EU-005" << 0 << "" << "" << none << "I";
    // One comment carries all four kinds; each reader takes only its own reference, so none of
    // them consumes another's text.
    QTest::newRow("all four") << "WWFF KFF-0001 POTA US-0001 W7W/LC-001 NA-001" << 291 << "NA" << "us"
                              << QStringList{"KFF-0001", "US-0001", "W7W/LC-001", "NA-001"} << "WPSI";
}

void TestDxSpotComment::references()
{
    QFETCH(QString, comment);
    QFETCH(int, dxcc);
    QFETCH(QString, continent);
    QFETCH(QString, flag);
    QFETCH(QStringList, refs);
    QFETCH(QString, flags);

    DxSpot spot = spotWith(comment, dxcc, continent);
    // The readers are called one after another on the same spot; each writes only its own
    // reference and flag.
    DxSpotComment::readWwff(spot);
    DxSpotComment::readPota(spot, flag);
    DxSpotComment::readSota(spot);
    DxSpotComment::readIota(spot);
    QCOMPARE(QStringList({spot.wwffRef, spot.potaRef, spot.sotaRef, spot.iotaRef}), refs);
    QCOMPARE(flagsOf(spot), flags);
    // None of the readers may change the comment text.
    QCOMPARE(spot.comment, comment);
}

void TestDxSpotComment::split_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<double>("freqMHz");
    // freqTX is preset to 7 MHz in split(), so an expected 7000000 means readSplit did not touch
    // it.
    QTest::addColumn<qint64>("txHz");   // 7 MHz: the value before, left alone

    // "up N" adds N kHz to the spot frequency: 14.025 MHz + 2 kHz = 14.027 MHz, or 14027000 Hz.
    QTest::newRow("up 2") << "cw up 2" << 14.025 << qint64(14027000);
    // For a range or a slash only the first number counts: "1.5/3" gives 14.025 + 0.0015 = 14.0265
    // MHz.
    QTest::newRow("up with a range") << "up 2-5" << 14.025 << qint64(14027000);
    QTest::newRow("up with a slash") << "UP 1.5/3" << 14.025 << qint64(14026500);
    QTest::newRow("2 up") << "2 up" << 14.025 << qint64(14027000);
    // A bare UP, and UP 0 too, means 1 kHz up: 14026000 Hz.
    QTest::newRow("bare up") << "UP" << 14.025 << qint64(14026000);
    QTest::newRow("up 0 is bare up") << "UP 0" << 14.025 << qint64(14026000);
    QTest::newRow("down 3") << "down 3" << 14.025 << qint64(14022000);
    QTest::newRow("dwn 1.5") << "dwn 1.5" << 14.025 << qint64(14023500);
    // A number before DN is subtracted: 14.025 MHz − 5 kHz = 14020000 Hz.
    QTest::newRow("5 dn") << "5 DN" << 14.025 << qint64(14020000);
    // A QSX number is read as MHz up to and including 1000, and as kHz above that. So 14.030 gives
    // 14030000 Hz, 1000 gives 1000000000 Hz, and 1000.5 gives 1000500 Hz.
    QTest::newRow("QSX in kHz") << "QSX 14030" << 14.025 << qint64(14030000);
    QTest::newRow("QSX in kHz on 160 m") << "qsx 1830" << 1.825 << qint64(1830000);
    QTest::newRow("QSX in MHz") << "QSX 14.030" << 14.025 << qint64(14030000);
    QTest::newRow("QSX of 1000 is MHz") << "QSX 1000" << 14.025 << qint64(1000000000);
    QTest::newRow("QSX just above 1000 is kHz") << "QSX 1000.5" << 14.025 << qint64(1000500);
    QTest::newRow("listening") << "listening 14.035" << 14.025 << qint64(14035000);
    QTest::newRow("lsn") << "LSN 7.155" << 7.150 << qint64(7155000);
    // An explicit QSX frequency wins over a relative "up" in the same comment.
    QTest::newRow("QSX wins over up") << "up 5 QSX 14.030" << 14.025 << qint64(14030000);
    QTest::newRow("up inside a word") << "SUPER" << 14.025 << qint64(7000000);
    QTest::newRow("no split") << "tnx qso" << 14.025 << qint64(7000000);
    // Without a spot frequency there is nothing to add to, so freqTX keeps its 7 MHz.
    QTest::newRow("no frequency") << "up 2" << 0.0 << qint64(7000000);
    QTest::newRow("no comment") << "" << 14.025 << qint64(7000000);
}

void TestDxSpotComment::split()
{
    QFETCH(QString, comment);
    QFETCH(double, freqMHz);
    QFETCH(qint64, txHz);

    DxSpot spot = spotWith(comment, 0, QString(), freqMHz);
    // 7 MHz differs from every split result in the table, so a value left alone can be told apart
    // from one that was written.
    spot.freqTX = 7.0;
    DxSpotComment::readSplit(spot);
    QCOMPARE(hz(spot.freqTX), txHz);
    // readSplit must never move the spot's own frequency.
    QCOMPARE(hz(spot.freq), hz(freqMHz));
}

void TestDxSpotComment::readersOnManyThreads()
{
    // Each spot names a park of its own programme; the programmes' patterns are made while the
    // others are being read.
    QList<int> indexes(4000);
    // Fills the indexes 0 to 3999.
    std::iota(indexes.begin(), indexes.end(), 0);
    // Builds "Q" followed by i % 26 and (i / 26) % 26 as letters. For i = 7 this gives "QHA", and
    // for i = 27 it gives "QBB"; the codes repeat every 676 indexes.
    const auto code = [](int i) { return QStringLiteral("Q") + QChar(u'A' + i % 26) + QChar(u'A' + (i / 26) % 26); };
    // blockingMapped runs the lambda on the global thread pool and returns the results in the
    // order of the indexes.
    const QStringList results = QtConcurrent::blockingMapped<QStringList>(indexes, [&code](int i) {
        // For i = 7 the comment is "pota QHA-7 eu 7" with continent EU. Entity 1 is nonzero, so
        // readPota does not treat the spot as an unknown entity.
        DxSpot spot = spotWith(QStringLiteral("pota %1-%2 %3 %4").arg(code(i)).arg(i).arg(QLatin1String(i % 2 ? "eu" : "as")).arg(i % 50),
                               1, i % 2 ? QStringLiteral("EU") : QStringLiteral("AS"));
        // The flag is the lower-cased code, so the POTA reader is asked for a different programme
        // from one thread to the next.
        DxSpotComment::readPota(spot, code(i).toLower());
        DxSpotComment::readIota(spot);
        return spot.potaRef + QLatin1Char(' ') + spot.iotaRef;
    });
    for (int i = 0; i < indexes.size(); ++i) {
        // For i = 7 the expected string is "QHA-0007 EU-007". Since i stays below 4000, the POTA
        // number is always padded to four digits.
        const QString expected = QStringLiteral("%1-%2 %3-%4")
                                     .arg(code(i))
                                     .arg(i, 4, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(i % 2 ? "EU" : "AS"))
                                     .arg(i % 50, 3, 10, QLatin1Char('0'));
        QCOMPARE(results.at(i), expected);
    }
}

// Runs without a QApplication's widgets, since no panel is built here.
QTEST_GUILESS_MAIN(TestDxSpotComment)

#include "tst_dxspotcomment.moc"
