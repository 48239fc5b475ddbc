/*
 * Tests the band-map guide on a fresh test database: the built-in example profile and how its
 * ranges merge, the JSON text kept under the bandmap/guide/ log parameters, the fallback for the
 * current profile, the changed signal, and export to and import from guide files. Every test
 * starts with no bandmap/guide parameters and a cleared LogParam cache. The guide therefore reads
 * either the example or whatever the test wrote through saveProfiles or
 * LogParam::setBandmapGuideProfiles. Small helpers build a two-range sample profile, gather titles
 * in order and write raw bytes to a file. File tests work inside a QTemporaryDir, and one of them
 * caps the file size with FileSizeLimit to force a short write.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/filesizelimit.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "database/databasetestutil.h"
#include "data/bandmapguide.h"

namespace {

using Guide = BandmapGuide;
using Range = BandmapGuide::Range;
using Profile = BandmapGuide::Profile;

// Lowercase 8-4-4-4-12 hex form, anchored at both ends. It checks every id the guide makes up:
// newProfileId, stored profiles without an id, and profiles read from files. Braces or uppercase
// would fail the match.
const QRegularExpression uuidPattern(
    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// Titles in list order, so one comparison checks the order in which profiles are read and that
// dropped profiles leave no gap.
QStringList titles(const QList<Profile> &profiles)
{
    QStringList result;
    for (const Profile &profile : profiles)
        result << profile.title;
    return result;
}

// Two touching ranges, 14.0–14.07 CW and 14.07–14.1 DIGITAL, both valid and opaque. Saving and
// reading this profile gives it back unchanged, which storedForm relies on when it compares
// against a fresh copy.
Profile sampleProfile(const QString &id, const QString &title)
{
    return Profile{id, title,
                   {Range{14.0, 14.07, QColor(0x4D8EF7), QStringLiteral("CW")},
                    Range{14.07, 14.1, QColor(0xA6A435), QStringLiteral("DIGITAL")}}};
}

// True only when the file opened and every byte was written, so a test never runs on partial
// content.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Band-map guides on a fresh database: the example guide, the stored and file forms and the
// change notification.
class TestBandmapGuide : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void exampleProfile();
    void exampleProfileMerges_data();
    void exampleProfileMerges();
    void freshDatabase();
    void storedForm();
    void readStoredText_data();
    void readStoredText();
    void parsedCopyFollowsTheStoredText();
    void currentProfile();
    void changedOnlyOnRealChanges();
    void fileRoundTrip();
    void readProfileFromFile_data();
    void readProfileFromFile();
    void writeFailure();
    void writeStoppedShortKeepsTheOlderFile();

private:
    // Opened once for the whole run and released in cleanupTestCase. Tests share it and depend on
    // init to clear the guide parameters between them.
    std::unique_ptr<TestDatabase> m_db;
};

void TestBandmapGuide::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

// Every test starts with nothing stored.
void TestBandmapGuide::init()
{
    // Deleting the rows alone is not enough: LogParam caches values, so without clearCache a test
    // would still read what the previous test stored.
    QVERIFY(execSql(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'bandmap/guide/%'")));
    LogParam::clearCache();
}

void TestBandmapGuide::cleanupTestCase()
{
    m_db.reset();
}

// Every example range is valid, carries one of three labels with that label's fixed colour, and
// the ranges are sorted without overlap.
void TestBandmapGuide::exampleProfile()
{
    const Profile example = Guide::exampleProfile();
    QCOMPARE(example.id, QStringLiteral("iaru-region-1"));
    QCOMPARE(example.title, QStringLiteral("IARU Region 1"));
    QCOMPARE(example.ranges.size(), 72);

    const QHash<QString, QColor> colors{{QStringLiteral("CW"), QColor(0x4D8EF7)},
                                        {QStringLiteral("DIGITAL"), QColor(0xA6A435)},
                                        {QStringLiteral("PHONE"), QColor(0xD92F2F)}};
    for (qsizetype i = 0; i < example.ranges.size(); ++i) {
        const Range &range = example.ranges.at(i);
        QVERIFY(range.isValid());
        QVERIFY2(colors.contains(range.label), qPrintable(range.label));
        QCOMPARE(range.color, colors.value(range.label));
        if (i > 0) {
            const Range &previous = example.ranges.at(i - 1);
            // Edges never go back: a range may start exactly where the previous one ended, but not
            // before it.
            QVERIFY(previous.to <= range.from);
            // Touching neighbours of one group would have been merged.
            QVERIFY(previous.to != range.from || previous.label != range.label);
        }
    }
}

void TestBandmapGuide::exampleProfileMerges_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("label");

    // Each row names one merged example range by its start. For example, 20 m digital runs from
    // 14.07 to 14.099 as a single DIGITAL range, and the range right after it keeps CW.
    QTest::newRow("160 m digital and FT8") << 1.838 << 1.843 << "DIGITAL";
    QTest::newRow("20 m digital run") << 14.07 << 14.099 << "DIGITAL";
    QTest::newRow("20 m beacons stay CW") << 14.099 << 14.101 << "CW";
    QTest::newRow("2 m FT4 between phone") << 144.12 << 144.123 << "DIGITAL";
    QTest::newRow("2 m FT8 between phone") << 144.174 << 144.176 << "DIGITAL";
    QTest::newRow("3 cm after the gap") << 10489.755 << 10489.99 << "PHONE";
}

void TestBandmapGuide::exampleProfileMerges()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, label);

    const QList<Range> ranges = Guide::exampleProfile().ranges;
    // qFuzzyCompare is used on the start because the edges are doubles; find_if takes the first
    // match.
    const auto found = std::find_if(ranges.cbegin(), ranges.cend(),
                                    [from](const Range &range) { return qFuzzyCompare(range.from, from); });
    QVERIFY(found != ranges.cend());
    QCOMPARE(found->to, to);
    QCOMPARE(found->label, label);
    // The range before the found one must not both touch it and share its label, or the two would
    // have been merged.
    QVERIFY(std::prev(found)->to != from || std::prev(found)->label != label);

    // Only the 3 cm row has a gap before it. The previous PHONE range ends at 10489.745, 0.01
    // short of 10489.755, so the two stay apart even though their labels match.
    if (qFuzzyCompare(from, 10489.755)) {
        // The range before the gap ends at the gap.
        QCOMPARE(std::prev(found)->to, 10489.745);
        QCOMPARE(std::prev(found)->label, QStringLiteral("PHONE"));
    }
}

// With nothing stored, the only profile is the example. The stored current id is empty, yet
// currentProfile falls back to the example, and the guide is off. profileExists is case-sensitive
// and rejects an empty id.
void TestBandmapGuide::freshDatabase()
{
    const QList<Profile> profiles = Guide::profiles();
    QCOMPARE(profiles.size(), 1);
    QCOMPARE(profiles.first(), Guide::exampleProfile());
    QVERIFY(Guide::profileExists(QStringLiteral("iaru-region-1")));
    QVERIFY(!Guide::profileExists(QString()));
    QVERIFY(!Guide::profileExists(QStringLiteral("IARU-REGION-1")));
    QCOMPARE(Guide::currentProfileId(), QString());
    QCOMPARE(Guide::currentProfile().id, QStringLiteral("iaru-region-1"));
    QVERIFY(!Guide::isEnabled());

    // The default range spans 14.0–14.1 in the CW colour with no label.
    QCOMPARE(Guide::defaultRange(), (Range{14.0, 14.1, QColor(0x4D8EF7), QString()}));
    const QString id = Guide::newProfileId();
    QVERIFY2(uuidPattern.match(id).hasMatch(), qPrintable(id));
    // Two calls must give different ids, so each id is made fresh rather than taken from anything
    // stored.
    QVERIFY(id != Guide::newProfileId());
}

void TestBandmapGuide::storedForm()
{
    // Saving an empty list stores an empty profiles array with version 1 rather than nothing.
    // Reading it therefore does not fall back to the example, and currentProfile returns a default
    // Profile.
    QVERIFY(Guide::saveProfiles({}));
    QCOMPARE(LogParam::getBandmapGuideProfiles(), QStringLiteral("{\"profiles\":[],\"version\":1}"));
    QVERIFY(Guide::profiles().isEmpty());
    QCOMPARE(Guide::currentProfile(), Profile());

    // Invalid ranges and untitled profiles are not stored; colours lose their alpha.
    Profile mine = sampleProfile(QStringLiteral("p1"), QStringLiteral("Mine"));
    // The alpha set here must not reach the stored text, which keeps only #rrggbb. The 7.0–7.0
    // range is empty and the default QColor is invalid, so both ranges are dropped; p2 goes
    // because its title is only spaces.
    mine.ranges.first().color.setAlpha(100);
    mine.ranges.append(Range{7.0, 7.0, QColor(Qt::red), QStringLiteral("empty")});
    mine.ranges.append(Range{7.0, 7.1, QColor(), QStringLiteral("no colour")});
    QVERIFY(Guide::saveProfiles({mine, Profile{QStringLiteral("p2"), QStringLiteral("  "), {}}}));
    // Keys come out in sorted order and whole numbers lose their fraction (14, not 14.0). Each
    // profile also gets its own version field.
    QCOMPARE(LogParam::getBandmapGuideProfiles(),
             QStringLiteral("{\"profiles\":[{\"id\":\"p1\",\"ranges\":["
                            "{\"color\":\"#4d8ef7\",\"from\":14,\"label\":\"CW\",\"to\":14.07},"
                            "{\"color\":\"#a6a435\",\"from\":14.07,\"label\":\"DIGITAL\",\"to\":14.1}],"
                            "\"title\":\"Mine\",\"version\":1}],\"version\":1}"));
    // What is read back equals the untouched sample: the alpha is gone and the dropped ranges are
    // absent.
    QCOMPARE(Guide::profiles(), QList<Profile>{sampleProfile(QStringLiteral("p1"), QStringLiteral("Mine"))});
}

void TestBandmapGuide::readStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("firstRanges");   // ranges of the first profile read
    QTest::addColumn<bool>("damaged");

    // One otherwise valid range, with %1 as the colour text, so these rows differ only in the
    // colour.
    const QString range = QStringLiteral("{\"from\":14,\"to\":14.07,\"color\":\"%1\",\"label\":\"CW\"}");
    // The title is trimmed. name is read when title is missing or not a string. An element that is
    // not an object, or whose title is blank, is skipped.
    QTest::newRow("title trimmed")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"  Contest  \"}]}" << QStringList{"Contest"} << 0 << false;
    QTest::newRow("name instead of title")
        << "{\"profiles\":[{\"id\":\"a\",\"name\":\"Old\"}]}" << QStringList{"Old"} << 0 << false;
    QTest::newRow("title wins over name")
        << "{\"profiles\":[{\"id\":\"a\",\"name\":\"Old\",\"title\":\"New\"}]}" << QStringList{"New"} << 0
        << false;
    QTest::newRow("title not text, name used")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":5,\"name\":\"Old\"}]}" << QStringList{"Old"} << 0 << false;
    QTest::newRow("blank title dropped")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\" \"},{\"id\":\"b\",\"title\":\"B\"}]}"
        << QStringList{"B"} << 0 << false;
    QTest::newRow("non-object element dropped")
        << "{\"profiles\":[3,{\"id\":\"b\",\"title\":\"B\"}]}" << QStringList{"B"} << 0 << false;
    QTest::newRow("good range, SVG colour name")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"A\",\"ranges\":[" + range.arg("steelblue") + "]}]}"
        << QStringList{"A"} << 1 << false;
    // #12345 has five digits and does not parse as a colour, so the range goes while the profile
    // stays with no ranges.
    QTest::newRow("colour that does not parse dropped")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"A\",\"ranges\":[" + range.arg("#12345") + "]}]}"
        << QStringList{"A"} << 0 << false;
    QTest::newRow("to equal to from dropped")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"A\",\"ranges\":[{\"from\":14,\"to\":14,"
           "\"color\":\"#ff0000\"}]}]}"
        << QStringList{"A"} << 0 << false;
    // Edges given as strings are not taken as numbers, so the range is dropped.
    QTest::newRow("edges as text dropped")
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"A\",\"ranges\":[{\"from\":\"14\",\"to\":\"15\","
           "\"color\":\"#ff0000\"}]}]}"
        << QStringList{"A"} << 0 << false;
    // Parseable text with no usable profiles gives an empty list, never the example. Only text
    // that fails to parse, or a top-level array, logs a warning.
    QTest::newRow("empty list: no example") << "{\"profiles\":[],\"version\":1}" << QStringList() << 0 << false;
    QTest::newRow("profiles not a list") << "{\"profiles\":{}}" << QStringList() << 0 << false;
    QTest::newRow("damaged text: no example") << "{\"profiles\":[" << QStringList() << 0 << true;
    QTest::newRow("a list, not an object") << "[]" << QStringList() << 0 << true;
}

void TestBandmapGuide::readStoredText()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, titles);
    QFETCH(int, firstRanges);
    QFETCH(bool, damaged);

    // Writing through LogParam goes around saveProfiles, so this exercises the reader on any text
    // a row supplies.
    QVERIFY(LogParam::setBandmapGuideProfiles(stored));
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot parse bandmap guide profiles")));
    const QList<Profile> profiles = Guide::profiles();
    QCOMPARE(::titles(profiles), titles);
    if (!profiles.isEmpty())
        QCOMPARE(profiles.first().ranges.size(), firstRanges);
    // When nothing usable is read, currentProfile is an empty Profile rather than the example.
    if (profiles.isEmpty())
        QCOMPARE(Guide::currentProfile(), Profile());
}

void TestBandmapGuide::parsedCopyFollowsTheStoredText()
{
    // A stored profile without an id gets a fresh one, kept while the stored text stays.
    QVERIFY(LogParam::setBandmapGuideProfiles(QStringLiteral("{\"profiles\":[{\"title\":\"No id\"}]}")));
    const QString id = Guide::profiles().first().id;
    QVERIFY2(uuidPattern.match(id).hasMatch(), qPrintable(id));
    // Two reads give the same generated id, so the parsed copy is kept until the stored text
    // changes rather than parsed again with a new id.
    QCOMPARE(Guide::profiles().first().id, id);
    QVERIFY(Guide::profileExists(id));

    // A text written past the guide is read as well.
    QVERIFY(LogParam::setBandmapGuideProfiles(QStringLiteral("{\"profiles\":[{\"id\":\"x\",\"title\":\"Other\"}]}")));
    QCOMPARE(titles(Guide::profiles()), QStringList{QStringLiteral("Other")});

    // After saveProfiles the new list is what gets read, and with no current id stored,
    // currentProfile falls back to its first profile.
    QVERIFY(Guide::saveProfiles({sampleProfile(QStringLiteral("s"), QStringLiteral("Saved"))}));
    QCOMPARE(titles(Guide::profiles()), QStringList{QStringLiteral("Saved")});
    QCOMPARE(Guide::currentProfile().id, QStringLiteral("s"));
}

void TestBandmapGuide::currentProfile()
{
    QVERIFY(Guide::saveProfiles({sampleProfile(QStringLiteral("a"), QStringLiteral("A")),
                         sampleProfile(QStringLiteral("b"), QStringLiteral("B"))}));
    QVERIFY(Guide::setCurrentProfileId(QStringLiteral("b")));
    QCOMPARE(Guide::currentProfile().title, QStringLiteral("B"));

    // Saving a list without the current profile leaves the id; the first profile stands in.
    QVERIFY(Guide::saveProfiles({sampleProfile(QStringLiteral("a"), QStringLiteral("A"))}));
    QCOMPARE(Guide::currentProfileId(), QStringLiteral("b"));
    QCOMPARE(Guide::currentProfile().title, QStringLiteral("A"));
}

void TestBandmapGuide::changedOnlyOnRealChanges()
{
    // The spy watches the single instance, because changed is emitted from that object.
    QSignalSpy changed(Guide::instance(), &BandmapGuide::changed);

    QVERIFY(Guide::setEnabled(false));   // the default, stored or not
    QCOMPARE(changed.count(), 0);
    QVERIFY(Guide::setEnabled(true));
    QCOMPARE(changed.count(), 1);
    QVERIFY(Guide::isEnabled());
    QVERIFY(Guide::setEnabled(true));
    QCOMPARE(changed.count(), 1);

    // An empty id equals the unstored default, so no signal is sent. 'b' is stored as current even
    // though no profiles were saved in this test.
    QVERIFY(Guide::setCurrentProfileId(QString()));
    QCOMPARE(changed.count(), 1);
    QVERIFY(Guide::setCurrentProfileId(QStringLiteral("b")));
    QCOMPARE(changed.count(), 2);
    QVERIFY(Guide::setCurrentProfileId(QStringLiteral("b")));
    QCOMPARE(changed.count(), 2);

    // Saving always notifies, and receivers already read the new list.
    QStringList seen;
    // context owns the connection, so the lambda is disconnected when this test ends and cannot
    // fire in later tests.
    QObject context;
    connect(Guide::instance(), &BandmapGuide::changed, &context,
            [&seen] { seen = titles(Guide::profiles()); });
    const QList<Profile> list{sampleProfile(QStringLiteral("b"), QStringLiteral("B"))};
    QVERIFY(Guide::saveProfiles(list));
    QVERIFY(Guide::saveProfiles(list));
    // Two saves of the same list add two signals to the earlier two, for a total of four.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(seen, QStringList{QStringLiteral("B")});
}

void TestBandmapGuide::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contest.tbg"));
    Profile profile = sampleProfile(QStringLiteral("original"), QStringLiteral("Contest"));
    // A translucent colour and a backwards range (1.0 down to 0.5), both exported to check what
    // the file form keeps.
    profile.ranges.first().color = QColor(0x11, 0x22, 0x33, 0x80);
    profile.ranges.append(Range{1.0, 0.5, QColor(Qt::red), QStringLiteral("backwards")});

    // Sentinel value: success must leave the error text untouched, on both the write and the read.
    QString error = QStringLiteral("untouched");
    QVERIFY(Guide::writeProfileToFile(profile, path, &error));
    QCOMPARE(error, QStringLiteral("untouched"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The file form carries no id, and invalid ranges are left out just as in the stored form.
    QVERIFY(!content.contains("\"id\""));
    QVERIFY(!content.contains("original"));
    QVERIFY(!content.contains("backwards"));
    // Unlike the compact stored text, the file is indented JSON.
    QVERIFY(content.contains("\n    \"ranges\": ["));   // indented
    QVERIFY(content.contains("\"version\": 1"));

    const Profile back = Guide::readProfileFromFile(path, &error);
    QCOMPARE(error, QStringLiteral("untouched"));
    // Reading makes up a fresh UUID instead of reusing the exported 'original'.
    QVERIFY2(uuidPattern.match(back.id).hasMatch(), qPrintable(back.id));
    QCOMPARE(back.title, profile.title);
    QCOMPARE(back.ranges.size(), 2);
    // Alpha 0x80 is dropped on export, so only #112233 comes back.
    QCOMPARE(back.ranges.at(0).color, QColor(0x11, 0x22, 0x33));
    QCOMPARE(back.ranges.at(0).color.name(), QStringLiteral("#112233"));
    QCOMPARE(back.ranges.at(1), profile.ranges.at(1));
    QCOMPARE(back.ranges.at(0).from, profile.ranges.at(0).from);
    QCOMPARE(back.ranges.at(0).to, profile.ranges.at(0).to);
    QCOMPARE(back.ranges.at(0).label, profile.ranges.at(0).label);
}

void TestBandmapGuide::readProfileFromFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");   // empty: the read fails
    QTest::addColumn<int>("ranges");
    QTest::addColumn<QString>("error");   // "%1": the path; "*": any text after the fixed start

    const QByteArray range = "{\"from\":7,\"to\":7.04,\"color\":\"#4d8ef7\",\"label\":\"CW\"}";
    // The reader accepts the file form and the stored form, taking the stored form's first
    // profile. Without a title it uses name, then the file's complete base name: my.guide.tbg
    // gives my.guide, since only the last suffix is cut.
    QTest::newRow("file form") << "g.tbg" << "{\"title\":\"Mine\",\"ranges\":[" + range + "]}"
                               << "Mine" << 1 << QString();
    QTest::newRow("id in the file is replaced")
        << "g.tbg" << QByteArray("{\"id\":\"iaru-region-1\",\"title\":\"Mine\"}") << "Mine" << 0 << QString();
    QTest::newRow("name instead of title") << "g.json" << QByteArray("{\"name\":\"Old\"}") << "Old" << 0
                                           << QString();
    QTest::newRow("stored form: first profile only")
        << "g.tbg"
        << "{\"profiles\":[{\"id\":\"a\",\"title\":\"First\",\"ranges\":[" + range
               + "]},{\"id\":\"b\",\"title\":\"Second\"}],\"version\":1}"
        << "First" << 1 << QString();
    QTest::newRow("empty stored list: named after the file")
        << "my.guide.tbg" << QByteArray("{\"profiles\":[],\"version\":1}") << "my.guide" << 0 << QString();
    QTest::newRow("no title: named after the file") << "dx.tbg" << QByteArray("{}") << "dx" << 0 << QString();
    // '.tbg' has an empty base name, so there is no fallback title and the read fails with the
    // missing-title error.
    QTest::newRow("no title and no base name")
        << ".tbg" << QByteArray("{\"ranges\":[]}") << QString() << 0
        << QStringLiteral("Invalid guide file: missing title");
    QTest::newRow("damaged JSON") << "g.tbg" << QByteArray("{\"title\":") << QString() << 0
                                  << QStringLiteral("Invalid guide file: *");
    QTest::newRow("JSON list") << "g.tbg" << QByteArray("[{\"title\":\"A\"}]") << QString() << 0
                               << QStringLiteral("Invalid guide file: *");
    // An empty fileName means no file is written, and the read is pointed at absent.tbg in the
    // empty directory.
    QTest::newRow("missing file") << QString() << QByteArray() << QString() << 0
                                  << QStringLiteral("Cannot open file: %1");
}

void TestBandmapGuide::readProfileFromFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(int, ranges);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName.isEmpty() ? QStringLiteral("absent.tbg") : fileName);
    if (!fileName.isEmpty())
        QVERIFY(writeFile(path, content));

    QString message;
    const Profile profile = Guide::readProfileFromFile(path, &message);
    // On failure the result is a default Profile and only the message is compared.
    if (title.isEmpty()) {
        QCOMPARE(profile, Profile());
        // For '*' rows the message must start with the fixed text and have more after it, such as
        // the parser's own error.
        if (error.endsWith(QLatin1Char('*'))) {
            QVERIFY2(message.startsWith(error.chopped(1)) && message.size() > error.size(),
                     qPrintable(message));
        } else {
            // The path replaces %1, as in 'Cannot open file: <path>'.
            QCOMPARE(message, error.arg(path));
        }
        return;
    }
    QCOMPARE(message, QString());
    QCOMPARE(profile.title, title);
    QCOMPARE(profile.ranges.size(), ranges);
    // Each successful read gets a generated id, even when the file names one, such as
    // iaru-region-1.
    QVERIFY2(uuidPattern.match(profile.id).hasMatch(), qPrintable(profile.id));
    // Nothing is stored by reading a file.
    QCOMPARE(LogParam::getBandmapGuideProfiles(), QString());
}

void TestBandmapGuide::writeFailure()
{
    QTemporaryDir dir;
    // The missing/dir parent does not exist in the new temporary directory, so opening the file
    // for writing cannot succeed.
    const QString path = dir.filePath(QStringLiteral("missing/dir/guide.tbg"));
    QString error;
    QVERIFY(!Guide::writeProfileToFile(Guide::exampleProfile(), path, &error));
    QCOMPARE(error, QStringLiteral("Failed to write file: %1").arg(path));
    // The error pointer is optional: without it the write still fails and still leaves no file
    // behind.
    QVERIFY(!Guide::writeProfileToFile(Guide::exampleProfile(), path));
    QVERIFY(!QFile::exists(path));
}

void TestBandmapGuide::writeStoppedShortKeepsTheOlderFile()
{
    // A full disk lets a small write stop short without an error the commit sees: the export
    // must fail and leave an earlier file of that name as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.tbg"));
    const QByteArray older("older guide");
    {
        // Writes a known older file at the target path, closed at the end of the block before the
        // export starts.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(older), older.size());
    }
    QString error;
    {
        // FileSizeLimit(64) caps file size while in scope. The example's JSON holds 72 ranges and
        // cannot fit in 64 bytes, so the write stops short. The block ends before the checks, so
        // reading the file back is not limited.
        FileSizeLimit limit(64);
        QVERIFY(limit.isValid());
        QVERIFY(!Guide::writeProfileToFile(Guide::exampleProfile(), path, &error));
    }
    QCOMPARE(error, QStringLiteral("Failed to write file: %1").arg(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
    // Hidden files are listed too, so this shows the failed export leaves no temporary file next
    // to guide.tbg.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"guide.tbg"});
}

QTEST_MAIN(TestBandmapGuide)
#include "tst_bandmapguide.moc"
