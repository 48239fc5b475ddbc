/*
 * Checks the date, time and unit choices that LogLocale takes from the process default locale, and
 * the user choices placed over them. Each data-driven slot sets a locale with QLocale::setDefault
 * before it builds a LogLocale, so the object picks up that locale. After every row, cleanup
 * clears the settings store and resets the default locale to C. The last slot shows that a choice
 * saved through one LogLocale is seen by another that was created earlier.
 */
#include <QCoreApplication>
#include <QSettings>
#include <QTest>

#include "core/loglocale.h"

// Each row forces a locale as the process default, which LogLocale builds on, and starts from
// empty preferences.
class TestLogLocale : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void systemDatePattern_data();
    void systemDatePattern();
    void customDatePattern();
    void shortTime_data();
    void shortTime();
    void longTimeWithoutZone_data();
    void longTimeWithoutZone();
    void dateTimeJoinsDateAndTime();
    void metricDefault_data();
    void metricDefault();
    void savedPreferenceReachesExistingObjects();
};

void TestLogLocale::initTestCase()
{
    // QSettings with no arguments finds its store by organization and application name, so names
    // used only by this test keep its writes apart from other stores and give cleanup a store it
    // may clear.
    QCoreApplication::setOrganizationName(QStringLiteral("tuvo-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_loglocale"));
}

void TestLogLocale::cleanup()
{
    // Removes every key the last row wrote, so a stored 24-hour or date choice cannot leak into
    // the next row.
    QSettings().clear();
    // Goes back to the C locale so a slot that sets no locale of its own does not inherit the last
    // row's.
    QLocale::setDefault(QLocale::c());
}

void TestLogLocale::systemDatePattern_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");

    // A two-digit year becomes four digits in place, and the separators and field order stay as
    // they were; en_GB already has yyyy and must come through unchanged.
    QTest::newRow("M/d/yy widened") << QStringLiteral("en_US") << QStringLiteral("M/d/yyyy");
    QTest::newRow("dd.MM.yy widened") << QStringLiteral("de_DE") << QStringLiteral("dd.MM.yyyy");
    QTest::newRow("yy first widened") << QStringLiteral("eu_ES") << QStringLiteral("yyyy/M/d");
    QTest::newRow("four digits kept") << QStringLiteral("en_GB") << QStringLiteral("dd/MM/yyyy");
}

void TestLogLocale::systemDatePattern()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    const LogLocale logLocale;
    QTEST(logLocale.formatDateShortWithYYYY(), "expected");
    // A fresh object with nothing stored reports that the system pattern is in use.
    QVERIFY(logLocale.getUseSystemDateFormat());
}

void TestLogLocale::customDatePattern()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    LogLocale logLocale;

    // Switched off without a pattern of its own: the system pattern stays in force.
    logLocale.setUseSystemDateFormat(false);
    QCOMPARE(logLocale.formatDateShortWithYYYY(), QStringLiteral("M/d/yyyy"));
    QCOMPARE(logLocale.getCustomDateFormatString(), QStringLiteral("M/d/yyyy"));

    // Once a pattern is stored, it replaces the system one while the switch is off.
    logLocale.setCustomDateFormatString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(logLocale.formatDateShortWithYYYY(), QStringLiteral("yyyy-MM-dd"));

    // The custom pattern only counts while the system pattern is off.
    logLocale.setUseSystemDateFormat(true);
    QCOMPARE(logLocale.formatDateShortWithYYYY(), QStringLiteral("M/d/yyyy"));
}

void TestLogLocale::shortTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariant>("use24h"); // invalid: not stored
    QTest::addColumn<QString>("expected");

    QTest::newRow("24-hour system, default") << QStringLiteral("de_DE") << QVariant() << QStringLiteral("HH:mm");
    QTest::newRow("24-hour system, 24h on") << QStringLiteral("de_DE") << QVariant(true) << QStringLiteral("HH:mm");
    // Turning 24 hours off on a 24-hour locale gives a fixed pattern with two-digit hours and a
    // lowercase marker, not any pattern of the locale's own.
    QTest::newRow("24-hour system, 24h off") << QStringLiteral("de_DE") << QVariant(false)
                                             << QStringLiteral("hh:mm ap");
    QTest::newRow("12-hour system, default") << QStringLiteral("en_US") << QVariant() << QStringLiteral("h:mm AP");
    // The marker goes, the blank before it stays.
    QTest::newRow("12-hour system, 24h on") << QStringLiteral("en_US") << QVariant(true) << QStringLiteral("h:mm ");
    // When the marker comes first, removing it leaves the blank that followed it at the start.
    QTest::newRow("12-hour system, marker first, 24h on") << QStringLiteral("ko_KR") << QVariant(true)
                                                          << QStringLiteral(" h:mm");
}

void TestLogLocale::shortTime()
{
    QFETCH(QString, locale);
    QFETCH(QVariant, use24h);
    QLocale::setDefault(QLocale(locale));

    LogLocale logLocale;
    // An invalid QVariant means setUse24hFormat is never called, so the locale's own hour system
    // decides.
    if (use24h.isValid())
        logLocale.setUse24hFormat(use24h.toBool());
    QTEST(logLocale.formatTimeShort(), "expected");
}

void TestLogLocale::longTimeWithoutZone_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("withoutZone");

    // In every row the zone token goes together with the punctuation around it (brackets,
    // parentheses or a comma), and the rest of the pattern stays, including any 12-hour marker.
    QTest::newRow("bare token") << QStringLiteral("de_DE") << QStringLiteral("HH:mm:ss");
    QTest::newRow("token first") << QStringLiteral("zh_CN") << QStringLiteral("HH:mm:ss");
    QTest::newRow("token in parentheses") << QStringLiteral("es_ES") << QStringLiteral("H:mm:ss");
    QTest::newRow("token after a comma") << QStringLiteral("be_BY") << QStringLiteral("HH:mm:ss");
    QTest::newRow("token in square brackets, 12-hour") << QStringLiteral("zh_HK") << QStringLiteral("APh:mm:ss");
    QTest::newRow("12-hour with marker and comma") << QStringLiteral("sq_AL") << QStringLiteral("h:mm:ss AP");
}

void TestLogLocale::longTimeWithoutZone()
{
    QFETCH(QString, locale);
    QFETCH(QString, withoutZone);
    QLocale::setDefault(QLocale(locale));

    const LogLocale logLocale;
    QCOMPARE(logLocale.formatTimeLongWithoutTZ(), withoutZone);
    // The long form is the zone-free pattern with " ttt" added, so the zone ends up last even
    // where the locale put it first.
    QCOMPARE(logLocale.formatTimeLong(), withoutZone + QStringLiteral(" ttt"));
}

void TestLogLocale::dateTimeJoinsDateAndTime()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    LogLocale logLocale;
    logLocale.setUse24hFormat(true);

    // The date pattern, one blank, then the short time; the trailing blank left by dropping the
    // en_US marker is kept.
    QCOMPARE(logLocale.formatDateTimeShortWithYYYY(), QStringLiteral("M/d/yyyy h:mm "));
}

void TestLogLocale::metricDefault_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("metric");

    QTest::newRow("metric system") << QStringLiteral("de_DE") << true;
    QTest::newRow("US system") << QStringLiteral("en_US") << false;
    // en_GB also expects false, so only the metric measurement system counts; Qt reports the UK
    // system as imperial.
    QTest::newRow("UK system") << QStringLiteral("en_GB") << false;
}

void TestLogLocale::metricDefault()
{
    QFETCH(QString, locale);
    QFETCH(bool, metric);
    QLocale::setDefault(QLocale(locale));

    LogLocale logLocale;
    QCOMPARE(logLocale.getUseMetricFormat(), metric);
    // A stored choice overrides the locale in both directions.
    logLocale.setUseMetricFormat(!metric);
    QCOMPARE(logLocale.getUseMetricFormat(), !metric);
}

void TestLogLocale::savedPreferenceReachesExistingObjects()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const LogLocale reader;
    // reader is built and queried once before the other object stores anything.
    QCOMPARE(reader.formatTimeShort(), QStringLiteral("HH:mm"));

    LogLocale settingsDialog;
    settingsDialog.setUse24hFormat(false);
    // reader sees the new value without being rebuilt, so it does not keep the value it saw when
    // it was constructed.
    QCOMPARE(reader.getUse24hFormat(), false);
    QCOMPARE(reader.formatTimeShort(), QStringLiteral("hh:mm ap"));
}

// QTEST_GUILESS_MAIN starts a QCoreApplication, which is enough for QSettings and QLocale.
QTEST_GUILESS_MAIN(TestLogLocale)
#include "tst_loglocale.moc"
