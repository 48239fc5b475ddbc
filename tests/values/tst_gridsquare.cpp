/*
 * Tests Gridsquare, the Maidenhead locator value. The tests cover parsing locators of 2 to 8
 * characters to the centre of their cell, turning a position into a 6-character locator, and
 * great-circle distance and bearing to another value or to a raw position. They also cover
 * converting kilometres to the operator's unit through LogLocale, and the three shared regular
 * expressions. Invalid input must give an invalid value with an empty grid and NaN coordinates.
 * Distance or bearing calls with an invalid end must return false and write 0. initTestCase names
 * the organisation and application so that QSettings has a store of its own for this test, and
 * cleanup clears that store after each test function.
 */
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <cmath>

#include "core/loglocale.h"
#include "data/gridsquare.h"

class TestGridsquare : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void locatorToCentre_data();
    void locatorToCentre();
    void invalidLocators_data();
    void invalidLocators();
    void positionToLocator_data();
    void positionToLocator();
    void invalidPositions_data();
    void invalidPositions();

    void distanceAndBearing_data();
    void distanceAndBearing();
    void invalidEndsGiveZeroAndFalse();
    void antipodesOfEverySquare();
    void positionsThatAreNoNumbers_data();
    void positionsThatAreNoNumbers();
    void distanceInOperatorsUnit_data();
    void distanceInOperatorsUnit();

    void mapDisplayGrid_data();
    void mapDisplayGrid();
    void patterns_data();
    void patterns();
};

void TestGridsquare::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("tuvo-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_gridsquare"));
}

void TestGridsquare::cleanup()
{
    QSettings().clear();
}

void TestGridsquare::locatorToCentre_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    // Field J is index 9 and N is index 13, so the cell spans 0 to 20 degrees east and 40 to 50
    // degrees north, with its centre at 45, 10.
    QTest::newRow("field") << QStringLiteral("JN") << QStringLiteral("JN") << 45.0 << 10.0;
    // Square digits add 2 degrees of longitude and 1 degree of latitude each. 7 and 9 give a cell
    // from (49 N, 14 E), with its centre at 49.5, 15.
    QTest::newRow("square") << QStringLiteral("JN79") << QStringLiteral("JN79") << 49.5 << 15.0;
    // Subsquare M is index 12 in steps of 5' of longitude and 2.5' of latitude. That reaches 15
    // and 49.5, and half a step more gives the centre at 15.041667, 49.520833. getGrid returns the
    // letters in upper case.
    QTest::newRow("subsquare, lower case") << QStringLiteral("jn79mm") << QStringLiteral("JN79MM")
                                           << 49.520833 << 15.041667;
    // The extended digits split a subsquare into tenths. Digit 5 adds 5 × 0.0083333 degrees of
    // longitude and 5 × 0.0041667 degrees of latitude, and half a step more gives the centre.
    QTest::newRow("extended square") << QStringLiteral("JN79MM55") << QStringLiteral("JN79MM55")
                                     << 49.522917 << 15.045833;
    // Centres never reach ±90 or ±180. The smallest cell's centre lies 0.0041667 degrees of
    // longitude and 0.0020833 degrees of latitude inside the edge.
    QTest::newRow("south-west corner") << QStringLiteral("AA00AA00") << QStringLiteral("AA00AA00")
                                       << -89.997917 << -179.995833;
    QTest::newRow("north-east corner") << QStringLiteral("RR99XX99") << QStringLiteral("RR99XX99")
                                       << 89.997917 << 179.995833;
}

void TestGridsquare::locatorToCentre()
{
    QFETCH(QString, locator);
    QFETCH(double, lat);
    QFETCH(double, lon);

    const Gridsquare grid(locator);
    QVERIFY(grid.isValid());
    QTEST(grid.getGrid(), "grid");
    // Coordinates are compared within 1e-6 degrees, and a failure prints the actual value to 8
    // places.
    QVERIFY2(std::fabs(grid.getLatitude() - lat) < 1e-6, qPrintable(QString::number(grid.getLatitude(), 'f', 8)));
    QVERIFY2(std::fabs(grid.getLongitude() - lon) < 1e-6, qPrintable(QString::number(grid.getLongitude(), 'f', 8)));
}

void TestGridsquare::invalidLocators_data()
{
    QTest::addColumn<QString>("locator");

    // Only lengths 2, 4, 6 and 8 are accepted. That includes rejecting 10, even though
    // mapDisplayGrid accepts 10 characters by cutting them to 8.
    QTest::newRow("empty") << QString();
    QTest::newRow("length 1") << QStringLiteral("J");
    QTest::newRow("length 3") << QStringLiteral("JN7");
    QTest::newRow("length 5") << QStringLiteral("JN79M");
    QTest::newRow("length 7") << QStringLiteral("JN79MM5");
    QTest::newRow("length 9") << QStringLiteral("JN79MM55A");
    QTest::newRow("length 10") << QStringLiteral("JN79MM55AA");
    QTest::newRow("field beyond R") << QStringLiteral("SN79");
    QTest::newRow("square not digits") << QStringLiteral("JNAA");
    QTest::newRow("subsquare beyond X") << QStringLiteral("JN79YY");
    QTest::newRow("extension not digits") << QStringLiteral("JN79MMAA");
    // Leading and trailing spaces are not trimmed; they make the locator invalid.
    QTest::newRow("leading space") << QStringLiteral(" JN79");
    QTest::newRow("trailing space") << QStringLiteral("JN79 ");
    // U+0669 is a decimal digit outside ASCII, and only 0-9 are accepted as square digits.
    QTest::newRow("non-Latin digit") << QStringLiteral("JN7\u0669");
}

void TestGridsquare::invalidLocators()
{
    QFETCH(QString, locator);

    const Gridsquare grid(locator);
    QVERIFY(!grid.isValid());
    QVERIFY(grid.getGrid().isEmpty());
    // Invalid values report NaN coordinates, not 0, so they cannot be mistaken for a position at
    // the origin.
    QVERIFY(std::isnan(grid.getLatitude()));
    QVERIFY(std::isnan(grid.getLongitude()));
}

void TestGridsquare::positionToLocator_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("grid");

    QTest::newRow("centre of JN79") << 49.5 << 15.0 << QStringLiteral("JN79MM");
    // 0, 0 is the south-west corner of JJ00AA, so a position on a cell boundary belongs to the
    // cell to its north and east.
    QTest::newRow("origin") << 0.0 << 0.0 << QStringLiteral("JJ00AA");
    QTest::newRow("near the south pole, west of the antimeridian") << -89.999 << -179.999
                                                                   << QStringLiteral("AA00AA");
    QTest::newRow("near the north pole, east of the antimeridian") << 89.999 << 179.999
                                                                   << QStringLiteral("RR99XX");
    // Longitude -70.6 + 180 = 109.4 gives field F (100), square 4 (8), and 1.4 / (5/60) = 16.8,
    // which is Q. Latitude -33.9 + 90 = 56.1 gives F (50), 6, and 0.1 / (2.5/60) = 2.4, which is
    // C.
    QTest::newRow("southern and western") << -33.9 << -70.6 << QStringLiteral("FF46QC");
}

void TestGridsquare::positionToLocator()
{
    QFETCH(double, lat);
    QFETCH(double, lon);

    const Gridsquare grid(lat, lon);
    QVERIFY(grid.isValid());
    QTEST(grid.getGrid(), "grid");
    // The value keeps the position it was given, not the centre of its locator.
    QCOMPARE(grid.getLatitude(), lat);
    QCOMPARE(grid.getLongitude(), lon);
}

void TestGridsquare::invalidPositions_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    // The accepted range is open at both ends, so exactly ±90 and ±180 are rejected, and RR99XX
    // above needs 89.999 and 179.999.
    QTest::newRow("north pole") << 90.0 << 0.0;
    QTest::newRow("south pole") << -90.0 << 0.0;
    QTest::newRow("antimeridian east") << 0.0 << 180.0;
    QTest::newRow("antimeridian west") << 0.0 << -180.0;
    QTest::newRow("latitude NaN") << qQNaN() << 0.0;
    QTest::newRow("longitude NaN") << 0.0 << qQNaN();
}

void TestGridsquare::invalidPositions()
{
    QFETCH(double, lat);
    QFETCH(double, lon);

    const Gridsquare grid(lat, lon);
    QVERIFY(!grid.isValid());
    QVERIFY(grid.getGrid().isEmpty());
    QVERIFY(std::isnan(grid.getLatitude()));
    QVERIFY(std::isnan(grid.getLongitude()));
}

void TestGridsquare::distanceAndBearing_data()
{
    QTest::addColumn<Gridsquare>("from");
    QTest::addColumn<Gridsquare>("to");
    QTest::addColumn<double>("distanceKm");
    QTest::addColumn<double>("bearing");

    QTest::newRow("JN79 to FN31") << Gridsquare(QStringLiteral("JN79")) << Gridsquare(QStringLiteral("FN31"))
                                  << 6517.62 << 298.74;
    QTest::newRow("FN31 to JN79") << Gridsquare(QStringLiteral("FN31")) << Gridsquare(QStringLiteral("JN79"))
                                  << 6517.62 << 49.49;
    QTest::newRow("to itself") << Gridsquare(QStringLiteral("JN79MM")) << Gridsquare(QStringLiteral("JN79MM"))
                               << 0.0 << 0.0;
    // 179.9999999999 stays inside the open longitude range and gives almost exactly half the
    // circumference, 20016 km. That implies an Earth radius of about 6371 km.
    QTest::newRow("half a great circle") << Gridsquare(0.0, 0.0) << Gridsquare(0.0, 179.9999999999)
                                         << 20016.0 << 90.0;
}

void TestGridsquare::distanceAndBearing()
{
    QFETCH(Gridsquare, from);
    QFETCH(Gridsquare, to);
    QFETCH(double, distanceKm);
    QFETCH(double, bearing);

    // Outputs start at -1 so that the check shows the call really wrote them.
    double km = -1;
    QVERIFY(from.distanceTo(to, km));
    QVERIFY2(std::fabs(km - distanceKm) < 0.01, qPrintable(QString::number(km, 'f', 4)));
    // The position overload is the same computation.
    double kmToPosition = -1;
    QVERIFY(from.distanceTo(to.getLatitude(), to.getLongitude(), kmToPosition));
    QCOMPARE(kmToPosition, km);

    double degrees = -1;
    QVERIFY(from.bearingTo(to, degrees));
    QVERIFY2(std::fabs(degrees - bearing) < 0.01, qPrintable(QString::number(degrees, 'f', 4)));
    // Bearings are normalized to the range [0, 360).
    QVERIFY(degrees >= 0 && degrees < 360);
}

void TestGridsquare::invalidEndsGiveZeroAndFalse()
{
    const Gridsquare valid(QStringLiteral("JN79"));
    const Gridsquare invalid(QStringLiteral("XX"));

    // Each failing call must both return false and set out to 0, so out is reset to -1 before
    // every call.
    double out = -1;
    QVERIFY(!invalid.distanceTo(valid, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!invalid.distanceTo(49.5, 15.0, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!valid.distanceTo(invalid, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!invalid.bearingTo(valid, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!invalid.bearingTo(49.5, 15.0, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!valid.bearingTo(invalid, out));
    QCOMPARE(out, 0.0);
}

// Rounding can carry the haversine term past 1 at the antipode: every four-character square
// to the square exactly opposite must measure half a great circle.
void TestGridsquare::antipodesOfEverySquare()
{
    int squares = 0;
    QStringList wrong;
    for (char field1 = 'A'; field1 <= 'R'; ++field1) {
        for (char field2 = 'A'; field2 <= 'R'; ++field2) {
            for (char square1 = '0'; square1 <= '9'; ++square1) {
                for (char square2 = '0'; square2 <= '9'; ++square2) {
                    const char text[] = {field1, field2, square1, square2};
                    const QString locator = QString::fromLatin1(text, 4);
                    const Gridsquare from(locator);
                    // The centres of the four-character squares lie on odd longitudes and on
                    // half-degree latitudes: the antipode of one is the centre of another.
                    const double lon = from.getLongitude() > 0 ? from.getLongitude() - 180 : from.getLongitude() + 180;
                    // The position built from the antipode keeps its exact coordinates, as
                    // positionToLocator checks, so the raw antipode is what gets measured.
                    const Gridsquare to(-from.getLatitude(), lon);
                    double km = -1;
                    const bool ok = from.distanceTo(to.getLatitude(), to.getLongitude(), km);
                    ++squares;
                    // Non-finite results, or results more than 1 m from half a circle, are
                    // collected, so one failure message can give the count and an example.
                    if (!ok || !std::isfinite(km) || std::fabs(km - 20016.0) > 0.001)
                        wrong << locator + QLatin1Char(' ') + QString::number(km);
                }
            }
        }
    }
    // 18 × 18 fields × 10 × 10 squares = 32400, which confirms every square was visited.
    QCOMPARE(squares, 32400);
    QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + QStringLiteral(" wrong, e.g. ") + wrong.value(0)));
}

void TestGridsquare::positionsThatAreNoNumbers_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("latitude NaN") << qQNaN() << 15.0;
    QTest::newRow("longitude NaN") << 49.5 << qQNaN();
    QTest::newRow("both NaN") << qQNaN() << qQNaN();
    // Infinite coordinates are rejected in the same way as NaN: the call returns false and writes
    // 0.
    QTest::newRow("latitude infinite") << qInf() << 15.0;
    QTest::newRow("longitude minus infinite") << 49.5 << -qInf();
}

void TestGridsquare::positionsThatAreNoNumbers()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    const Gridsquare valid(QStringLiteral("JN79"));
    double out = -1;
    QVERIFY(!valid.distanceTo(lat, lon, out));
    QCOMPARE(out, 0.0);
    out = -1;
    QVERIFY(!valid.bearingTo(lat, lon, out));
    QCOMPARE(out, 0.0);
}

void TestGridsquare::distanceInOperatorsUnit_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("unit");

    QTest::newRow("metric") << true << 10008.0 << QStringLiteral("km");
    // 10008 km × 0.6213711922 = 6218.68 miles; with metric the value stays the same and the unit
    // is km.
    QTest::newRow("imperial") << false << 6218.68 << QStringLiteral("miles");
}

void TestGridsquare::distanceInOperatorsUnit()
{
    QFETCH(bool, metric);
    QFETCH(double, expected);

    LogLocale locale;
    // The unit comes from the LogLocale passed in, so each row sets the metric flag explicitly.
    locale.setUseMetricFormat(metric);

    QString unit;
    const double distance = Gridsquare::distance2localeUnitDistance(10008.0, unit, locale);
    QVERIFY2(std::fabs(distance - expected) < 0.01, qPrintable(QString::number(distance, 'f', 4)));
    QTEST(unit, "unit");
    QCOMPARE(Gridsquare::localeDistanceCoef(locale), metric ? 1.0 : 0.6213711922);
}

void TestGridsquare::mapDisplayGrid_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("grid");

    QTest::newRow("valid locator as it is") << QStringLiteral("JN79mm") << true << QStringLiteral("JN79MM");
    // mapDisplayGrid drops the last two characters of a 10-character locator and then checks the 8
    // that remain. Other input is checked as it is.
    QTest::newRow("10 characters drawn as 8") << QStringLiteral("JN79MM55AA") << true << QStringLiteral("JN79MM55");
    QTest::newRow("invalid 8 characters stay invalid") << QStringLiteral("JN79MMAA") << false << QString();
    // Cutting to 8 characters does not rescue an invalid field such as ZZ.
    QTest::newRow("10 characters with a bad start") << QStringLiteral("ZZ79MM55AA") << false << QString();
}

void TestGridsquare::mapDisplayGrid()
{
    QFETCH(QString, locator);

    const Gridsquare grid = Gridsquare::mapDisplayGrid(locator);
    QTEST(grid.isValid(), "valid");
    QTEST(grid.getGrid(), "grid");
}

void TestGridsquare::patterns_data()
{
    QTest::addColumn<int>("pattern"); // 0 locator, 1 extension, 2 VUCC
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("locator: 8 characters, mixed case") << 0 << QStringLiteral("jn79Mm55") << true;
    QTest::newRow("locator: 2 characters") << 0 << QStringLiteral("JN") << true;
    QTest::newRow("locator: 3 characters") << 0 << QStringLiteral("JN7") << false;
    QTest::newRow("locator: field beyond R") << 0 << QStringLiteral("SN79") << false;
    // The extension pattern needs a subsquare letter pair from A to X, optionally followed by a
    // digit pair.
    QTest::newRow("extension: letters") << 1 << QStringLiteral("ab") << true;
    QTest::newRow("extension: letters and digits") << 1 << QStringLiteral("AB12") << true;
    QTest::newRow("extension: empty") << 1 << QString() << false;
    QTest::newRow("extension: one letter") << 1 << QStringLiteral("A") << false;
    QTest::newRow("extension: digits alone") << 1 << QStringLiteral("12") << false;
    QTest::newRow("extension: beyond X") << 1 << QStringLiteral("YY") << false;
    // The VUCC pattern needs exactly two or four locators of 4 or 6 characters, separated by
    // commas with optional spaces. Three locators, one locator or an 8-character locator do not
    // match.
    QTest::newRow("VUCC: two") << 2 << QStringLiteral("JN79,JN89ab") << true;
    QTest::newRow("VUCC: four with spaces") << 2 << QStringLiteral("JN79, JN89,  JO70,JO80") << true;
    QTest::newRow("VUCC: three") << 2 << QStringLiteral("JN79,JN89,JO70") << false;
    QTest::newRow("VUCC: one") << 2 << QStringLiteral("JN79") << false;
    QTest::newRow("VUCC: 8-character square") << 2 << QStringLiteral("JN79MM55,JN89") << false;
}

void TestGridsquare::patterns()
{
    QFETCH(int, pattern);
    QFETCH(QString, text);

    const QRegularExpression &regEx = pattern == 0   ? Gridsquare::gridRegEx()
                                      : pattern == 1 ? Gridsquare::gridExtRegEx()
                                                     : Gridsquare::gridVUCCRegEx();
    QTEST(regEx.match(text).hasMatch(), "matches");
}

QTEST_GUILESS_MAIN(TestGridsquare)
#include "tst_gridsquare.moc"
