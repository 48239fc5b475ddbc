/*
 * Tests a POTA log export that splits stored contacts into park ADIF files named from the station
 * callsign, the park and a minute-level time stamp, while records that hunt a park from home go to
 * the stream the caller chose. Each test empties the contacts table, gets a fresh temporary folder
 * and inserts contacts through the test helpers. It then exports either through exportStored,
 * which drives exportStart, exportContact and exportEnd by hand on a buffer, or through
 * runExportLikeTheDialog, which goes through the LogFormat factory and runExport on a real file.
 * Results are compared as the POTA fields read back by potaRecords, with the time part of each
 * park file name reduced to T. Failure cases use a missing folder, refused names and links to
 * /dev/full.
 */
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "common/testdatabase.h"
#include "exporthelpers.h"
#include "logformat/potaadiformat.h"

// The POTA export against real files: which records go into which park file or the chosen
// file, how hostile names are kept inside the export folder, and what happens when a file
// cannot be opened or written.
class TestPotaAdiFormat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void parkFiles_data();
    void parkFiles();
    void noExportDirectoryWritesOnlyHeader();
    void hostileNames_data();
    void hostileNames();
    void parkFileCannotBeOpened();
    void filesCompleteAfterObjectIsGone();
    void writeErrorsAreCounted();
    void earlierParkFilesAreKept();
    void exportRun();
    void unwrittenContactsFailTheRun();
    void factoryMakesPota();

private:
    // What an export of the stored contacts left: each file of the folder with its records,
    // and the records of the chosen file.
    struct Result
    {
        // Listed in file name order. A name without the time part is prefixed with "(no time) ",
        // so a park file named in any other way shows up instead of matching.
        QStringList files;        // "name: record | record", the time part of the name as T
        QString chosen;           // records of the chosen file
        // Contacts the format reported as unwritten, read from failedContacts before the format is
        // destroyed.
        int failed = 0;
        // The format's writeProblems texts; tests look in them for the park or callsign they name.
        QStringList problems;
    };
    // With end false, exportEnd is never called, so the park files are completed only by
    // destroying the format.
    Result exportStored(const QString &directory, bool end = true);
    // Points the park file of this park (own call OK1ABC) at a full disk.
    void linkParkFileToFullDisk(const QString &park);
    // The export run of the stored contacts into the temporary folder; its result, and the
    // error it gave.
    long runExportLikeTheDialog(QString *error);

    // Created once in initTestCase and shared by every test; init empties its contacts table
    // before each one.
    std::unique_ptr<TestDatabase> m_db;
    // Replaced in init, which deletes the previous QTemporaryDir and, with it, that folder and its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The POTA fields of each record of an ADI text, records joined by " | ".
QString potaRecords(const QByteArray &adi)
{
    // QBuffer needs a non-const QByteArray, hence the local.
    QByteArray data = adi;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat reader(stream, true);
    // importStart runs before the first readContact.
    reader.importStart();
    QStringList records;
    QMap<QString, QVariant> contact;
    // Each call fills the map with one record and returns false after the last. The map is cleared
    // so that fields of one record cannot carry over into the next.
    while (reader.readContact(contact)) {
        QStringList fields;
        // Only these keys are kept, in this fixed order whatever the file's order, so comparisons
        // ignore band, mode, time and the rest. A record with none of them gives an empty string
        // between separators.
        for (const char *name : {"call", "my_sig", "my_sig_info", "sig", "sig_info", "my_pota_ref", "pota_ref"}) {
            const QString key = QString::fromLatin1(name);
            if (contact.contains(key))
                fields << key + QLatin1Char('=') + contact.value(key).toString();
        }
        records << fields.join(QLatin1Char(' '));
        contact.clear();
    }
    // Example: two records give "call=DL1A my_sig=POTA | call=K1A sig=POTA". No records give an
    // empty string, which is how the tests expect an empty chosen file.
    return records.join(QLatin1String(" | "));
}

// Builds one contact's columns for insertContact: own call OK1ABC, 20m, SSB and a start time.
// Entries in columns are inserted last and replace a default of the same name.
QVariantMap contact(const QString &call, std::initializer_list<std::pair<const char *, QVariant>> columns,
                    const QString &start = QStringLiteral("2024-06-01T10:00:00Z"))
{
    QVariantMap map{{"callsign", call},
                    {"station_callsign", "OK1ABC"},
                    {"band", "20m"},
                    {"mode", "SSB"},
                    {"start_time", QDateTime::fromString(start, Qt::ISODate)}};
    for (const auto &[name, value] : columns)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

// Matches the stamp that ends a park file name, e.g. "-20240601-0905.adif" for 2024-06-01 09:05. A
// name ending in a counter such as "-2.adif" does not match.
const QRegularExpression timePart(QStringLiteral("-\\d{8}-\\d{4}\\.adif$"));

} // namespace

void TestPotaAdiFormat::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // A failure in initTestCase stops the whole test case.
    QVERIFY(m_db->isValid());
}

void TestPotaAdiFormat::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // Resetting deletes the previous QTemporaryDir, which removes its folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

TestPotaAdiFormat::Result TestPotaAdiFormat::exportStored(const QString &directory, bool end)
{
    Result result;
    QByteArray chosen;
    {
        // Buffer and stream live in this scope, so the chosen bytes are complete before they are
        // parsed below.
        QBuffer buffer(&chosen);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        auto format = std::make_unique<PotaAdiFormat>(stream);
        format->setExportDirectory(directory);
        format->exportStart();
        for (const QSqlRecord &record : storedContacts())
            format->exportContact(record);
        if (end)
            format->exportEnd();
        // Counts and problems are read while the format still exists. The reset after them is what
        // filesCompleteAfterObjectIsGone expects to complete the park files.
        result.failed = format->failedContacts();
        result.problems = format->writeProblems();
        format.reset();
        // Flushed after the format is gone, so anything it left in the stream reaches the buffer.
        stream.flush();
    }
    result.chosen = potaRecords(chosen);

    // Park files led to a full disk are links: never read those.
    const QDir dir(directory);
    // Sorted by name so expected lists follow file name order; e.g. the empty park "OK1ABC@-"
    // sorts before "OK1ABC@US-", since '-' comes before 'U'.
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        QString shown = name;
        if (!shown.contains(timePart))
            shown.prepend(QLatin1String("(no time) "));
        // Example: "OK1ABC@US-0001-20240601-0905.adif" is shown as "OK1ABC@US-0001-T.adif".
        shown.replace(timePart, QStringLiteral("-T.adif"));
        result.files << shown + QLatin1String(": ") + potaRecords(fileBytes(dir.filePath(name)));
    }
    return result;
}

void TestPotaAdiFormat::parkFiles_data()
{
    QTest::addColumn<QList<QVariantMap>>("contacts");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");

    // An empty chosen string means the chosen stream received no record, only what exportStart
    // wrote.
    QTest::newRow("one own park") << QList<QVariantMap>{contact("DL1A", {{"my_pota_ref", "US-0001"}})}
                                  << QStringList{"OK1ABC@US-0001-T.adif: call=DL1A my_sig=POTA my_sig_info=US-0001"}
                                  << "";
    // Each own park is crossed with each hunted park: 2 by 2 gives two files of two records each,
    // with sig and sig_info taken from the hunted list.
    QTest::newRow("two own parks with two hunted parks")
        << QList<QVariantMap>{contact("DL1A", {{"my_pota_ref", "US-0001,US-0002"}, {"pota_ref", "US-0003,US-0004"}})}
        << QStringList{"OK1ABC@US-0001-T.adif: "
                       "call=DL1A my_sig=POTA my_sig_info=US-0001 sig=POTA sig_info=US-0003 | "
                       "call=DL1A my_sig=POTA my_sig_info=US-0001 sig=POTA sig_info=US-0004",
                       "OK1ABC@US-0002-T.adif: "
                       "call=DL1A my_sig=POTA my_sig_info=US-0002 sig=POTA sig_info=US-0003 | "
                       "call=DL1A my_sig=POTA my_sig_info=US-0002 sig=POTA sig_info=US-0004"}
        << "";
    // A hunted park with no own activity goes to the chosen stream, not to a park file.
    QTest::newRow("hunted park from home")
        << QList<QVariantMap>{contact("K1A", {{"pota_ref", "US-0003"}})} << QStringList()
        << "call=K1A sig=POTA sig_info=US-0003";
    // An own activity of another programme keeps the contact out of both the park files and the
    // chosen stream.
    QTest::newRow("summit activation hunting a park")
        << QList<QVariantMap>{contact("K1A", {{"pota_ref", "US-0003"}, {"my_sig", "SOTA"}, {"my_sig_info", "W1/HA-001"}})}
        << QStringList() << "";
    // my_sig is matched without regard to case, and its text is written as stored.
    QTest::newRow("own activity as sig pair, lower case kept")
        << QList<QVariantMap>{contact("K1A", {{"my_sig", "pota"}, {"my_sig_info", "US-0005"}})}
        << QStringList{"OK1ABC@US-0005-T.adif: call=K1A my_sig=pota my_sig_info=US-0005"} << "";
    // With my_sig POTA and no park, the name has nothing between @ and the time part, and the
    // record has no my_sig_info.
    QTest::newRow("activation without a park")
        << QList<QVariantMap>{contact("K1A", {{"my_sig", "POTA"}, {"pota_ref", "US-0003"}})}
        << QStringList{"OK1ABC@-T.adif: call=K1A my_sig=POTA sig=POTA sig_info=US-0003"} << "";
    // A single reference is used as stored, blanks included, in both the file name and
    // my_sig_info.
    QTest::newRow("blanks around the one own park stay")
        << QList<QVariantMap>{contact("K1A", {{"my_pota_ref", " US-0001 "}})}
        << QStringList{"OK1ABC@ US-0001 -T.adif: call=K1A my_sig=POTA my_sig_info= US-0001 "} << "";
    // The blank item of the list becomes an empty park with a file of its own, like the case
    // without a park.
    QTest::newRow("blank park in a list")
        << QList<QVariantMap>{contact("K1A", {{"my_pota_ref", "US-0001, ,US-0002"}})}
        << QStringList{"OK1ABC@-T.adif: call=K1A my_sig=POTA",
                       "OK1ABC@US-0001-T.adif: call=K1A my_sig=POTA my_sig_info=US-0001",
                       "OK1ABC@US-0002-T.adif: call=K1A my_sig=POTA my_sig_info=US-0002"}
        << "";
    // Contacts of one park on different days go into the same file of this export.
    QTest::newRow("one park on two days, one file")
        << QList<QVariantMap>{contact("K1A", {{"my_pota_ref", "US-0001"}}, "2024-06-01T10:00:00Z"),
                              contact("K2A", {{"my_pota_ref", "US-0001"}}, "2024-06-03T10:00:00Z")}
        << QStringList{"OK1ABC@US-0001-T.adif: call=K1A my_sig=POTA my_sig_info=US-0001 | "
                       "call=K2A my_sig=POTA my_sig_info=US-0001"}
        << "";
    // Another programme's reference alone produces neither a file nor a chosen record.
    QTest::newRow("no POTA at all") << QList<QVariantMap>{contact("K1A", {{"sig", "WWFF"}, {"sig_info", "KFF-1"}})}
                                    << QStringList() << "";
}

void TestPotaAdiFormat::parkFiles()
{
    QFETCH(QList<QVariantMap>, contacts);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);

    for (const QVariantMap &columns : contacts)
        QVERIFY(insertContact(columns) > 0);
    const Result result = exportStored(m_dir->path());
    QCOMPARE(result.files, files);
    QCOMPARE(result.chosen, chosen);
    QCOMPARE(result.failed, 0);
    QVERIFY(result.problems.isEmpty());
}

void TestPotaAdiFormat::noExportDirectoryWritesOnlyHeader()
{
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}})) > 0);
    QVERIFY(insertContact(contact("K1A", {{"pota_ref", "US-0003"}})) > 0);

    QByteArray chosen;
    // Here the buffer and stream outlive the format's block, so the flush after it catches
    // whatever the format wrote.
    QBuffer buffer(&chosen);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    {
        // No export directory is set, yet failedContacts still reports zero for the activation.
        PotaAdiFormat format(stream);
        format.exportStart();
        for (const QSqlRecord &record : storedContacts())
            format.exportContact(record);
        format.exportEnd();
        QCOMPARE(format.failedContacts(), 0);
    }
    stream.flush();
    // The chosen stream holds only the header: a leading space before ADIF_VER, ending in EOH and
    // a blank line, with no record end.
    QVERIFY(chosen.startsWith(" <ADIF_VER:5>3.1.7\n"));
    QVERIFY(chosen.endsWith("<EOH>\n\n"));
    QVERIFY(!chosen.contains("<eor>"));
    // No park file appears in the temporary folder.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestPotaAdiFormat::hostileNames_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("park");
    QTest::addColumn<QString>("file");   // empty: refused

    // Path separators and reserved characters each become one underscore, in callsign and park
    // alike, while @ and the time part stay.
    QTest::newRow("portable callsign") << "OK1ABC/P" << "US-0001" << "OK1ABC_P@US-0001-T.adif";
    QTest::newRow("absolute callsign") << "/tmp/x" << "US-0001" << "_tmp_x@US-0001-T.adif";
    QTest::newRow("backslash and drive") << "C:\\x" << "US-0001" << "C__x@US-0001-T.adif";
    QTest::newRow("reserved characters") << "A<B>C" << "U\"S|0?0*1" << "A_B_C@U_S_0_0_1-T.adif";
    // The C0 control, DEL and the C1 control U+0085 each become one underscore, giving US_0001__.
    QTest::newRow("control characters") << "OK1ABC" << QString::fromUtf8("US\x01" "0001\x7f\xc2\x85")
                                        << "OK1ABC@US_0001__-T.adif";
    // Dots that do not form a ".." path segment are kept as they are.
    QTest::newRow("dots that are no segment") << "OK1ABC" << "...x" << "OK1ABC@...x-T.adif";
    // A ".." segment, split by / or \, or a park that is "..", makes parkFileName refuse the name
    // and return a null string.
    QTest::newRow("callsign climbing out") << "../../evil" << "US-0001" << "";
    QTest::newRow("park climbing out") << "OK1ABC" << "US/../../x" << "";
    QTest::newRow("park climbing out with backslashes") << "OK1ABC" << "..\\x" << "";
    QTest::newRow("park that is a parent") << "OK1ABC" << ".." << "";
}

void TestPotaAdiFormat::hostileNames()
{
    QFETCH(QString, callsign);
    QFETCH(QString, park);
    QFETCH(QString, file);

    // Given as a my_sig pair, so the park is used as one reference, unchanged.
    QVariantMap columns = contact("DL1A", {{"my_sig", "POTA"}, {"my_sig_info", park}});
    // Replaces the OK1ABC default so the hostile callsign reaches the file name.
    columns.insert(QStringLiteral("station_callsign"), callsign);
    QVERIFY(insertContact(columns) > 0);

    // The export folder lies inside the temporary folder, which must receive nothing else.
    const QString folder = m_dir->filePath(QStringLiteral("a/b/out"));
    QVERIFY(QDir().mkpath(folder));
    // ignoreMessage must be set before the warning is emitted; an expected message that never
    // comes fails the test.
    if (file.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refusing POTA park file name")));
    const Result result = exportStored(folder);

    if (file.isEmpty()) {
        QVERIFY(result.files.isEmpty());
        QCOMPARE(result.failed, 1);
        QCOMPARE(result.problems.size(), 1);
        QVERIFY2(result.problems.first().contains(park), qPrintable(result.problems.first()));
    } else {
        QCOMPARE(result.files.size(), 1);
        QCOMPARE(result.files.first().section(QLatin1String(": "), 0, 0), file);
        QCOMPARE(result.failed, 0);
    }
    // Nothing went anywhere but the export folder.
    QStringList everything;
    // Hidden entries and directories are listed too, so every trace left anywhere is counted.
    QDirIterator it(m_dir->path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        everything << QDir(m_dir->path()).relativeFilePath(it.next());
    everything.sort();
    QCOMPARE(everything.filter(QRegularExpression(QStringLiteral("^a/b/out/"))).size(), file.isEmpty() ? 0 : 1);
    // Example: the folders a, a/b and a/b/out make 3 entries, and a written park file makes 4, so
    // a file outside out breaks the count.
    QCOMPARE(everything.size(), file.isEmpty() ? 3 : 4);
    // The fixed time 09:05 on 2024-06-01 gives the suffix -20240601-0905.adif, replaced by -T.adif
    // to compare with the expected name; refused names come back as a null QString.
    QCOMPARE(PotaAdiFormat::parkFileName(callsign, park, QDateTime(QDate(2024, 6, 1), QTime(9, 5))).replace(
                 QStringLiteral("-20240601-0905.adif"), QStringLiteral("-T.adif")),
             file.isEmpty() ? QString() : file);
}

void TestPotaAdiFormat::parkFileCannotBeOpened()
{
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}})) > 0);
    QVERIFY(insertContact(contact("DL2A", {{"my_pota_ref", "US-0001,US-0002"}})) > 0);
    QVERIFY(insertContact(contact("K1A", {{"pota_ref", "US-0003"}})) > 0);

    // This folder does not exist, so every attempt to open a park file fails.
    const QString missing = m_dir->filePath(QStringLiteral("missing"));
    // One warning per attempt: DL1A to US-0001, then DL2A to US-0001 and to US-0002.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not open POTA park file for writing")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not open POTA park file for writing")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not open POTA park file for writing")));
    const Result result = exportStored(missing);
    // Each attempt failed anew; the two activations are counted once each, and the hunted
    // park still reached the chosen file.
    QCOMPARE(result.failed, 2);
    // One problem per park, in the order of first failure, although US-0001 failed twice.
    QCOMPARE(result.problems.size(), 2);
    QVERIFY(result.problems.at(0).contains(QStringLiteral("US-0001")));
    QVERIFY(result.problems.at(1).contains(QStringLiteral("US-0002")));
    QCOMPARE(result.chosen, QStringLiteral("call=K1A sig=POTA sig_info=US-0003"));
}

void TestPotaAdiFormat::filesCompleteAfterObjectIsGone()
{
    // 200 contacts, each in two parks, so each park file should hold 200 records.
    for (int i = 0; i < 200; ++i)
        QVERIFY(insertContact(contact(QStringLiteral("DL%1A").arg(i), {{"my_pota_ref", "US-0001,US-0002"}})) > 0);

    // No export end: the park files are whole once the object is gone.
    const Result result = exportStored(m_dir->path(), false);
    QCOMPARE(result.files.size(), 2);
    for (const QString &file : result.files) {
        // 200 records joined give 199 separators.
        QCOMPARE(file.count(QLatin1String(" | ")), 199);
        // mid(7, 7) takes the park from the shown name, since "OK1ABC@" is 7 characters. Ending on
        // DL199A shows the last record reached the file.
        QVERIFY(file.endsWith(QLatin1String("call=DL199A my_sig=POTA my_sig_info=") + file.mid(7, 7)));
    }
}

void TestPotaAdiFormat::writeErrorsAreCounted()
{
    // /dev/full is the Linux device on which every write fails for lack of space; without it the
    // test is skipped.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}})) > 0);
    QVERIFY(insertContact(contact("DL2A", {{"my_pota_ref", "US-0002"}})) > 0);
    QVERIFY(insertContact(contact("DL3A", {{"my_pota_ref", "US-0001"}})) > 0);
    // Opening the US-0001 park file succeeds, but every write to it fails.
    linkParkFileToFullDisk(QStringLiteral("US-0001"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not write POTA park file")));
    const Result result = exportStored(m_dir->path());
    // DL1A and DL3A went into the park file that failed; DL2A is safe.
    QCOMPARE(result.failed, 2);
    // One problem for the park, though two contacts were lost to it.
    QCOMPARE(result.problems.size(), 1);
    QVERIFY2(result.problems.at(0).contains(QStringLiteral("US-0001")), qPrintable(result.problems.at(0)));
    // The link is left out by exportStored's NoSymLinks listing, so only the good park file is
    // read.
    QVERIFY(result.files.contains(QStringLiteral("OK1ABC@US-0002-T.adif: call=DL2A my_sig=POTA my_sig_info=US-0002")));
}

// Park files are named to the minute: an export never overwrites one that is there already (a
// second export within the minute), it takes the name with a counter.
void TestPotaAdiFormat::earlierParkFilesAreKept()
{
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}})) > 0);
    // Under the minute of the export and the next, should the minute turn meanwhile.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    // Files are put under both the current minute and the next, so the export finds its plain name
    // taken whichever minute it runs in.
    for (const QDateTime &time : {now, now.addSecs(60)}) {
        const QString name = PotaAdiFormat::parkFileName(QStringLiteral("OK1ABC"), QStringLiteral("US-0001"), time);
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("an earlier export\n") > 0);
        earlier << name;
    }

    for (int run = 0; run < 3; ++run) {
        const Result result = exportStored(m_dir->path());
        QCOMPARE(result.failed, 0);
        QVERIFY(result.problems.isEmpty());
    }

    // The earlier files keep their contents; no export overwrote them.
    for (const QString &name : std::as_const(earlier))
        QCOMPARE(fileBytes(m_dir->filePath(name)), QByteArray("an earlier export\n"));
    QStringList counters;
    const QStringList names = QDir(m_dir->path()).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (earlier.contains(name))
            continue;
        QCOMPARE(potaRecords(fileBytes(m_dir->filePath(name))), QStringLiteral("call=DL1A my_sig=POTA my_sig_info=US-0001"));
        // The text after the last dash is the counter with the extension, e.g. "2.adif".
        counters << name.section(QLatin1Char('-'), -1);
    }
    // Three exports, three files, each with its counter (numbered again should the minute
    // have turned between them).
    QCOMPARE(counters.size(), 3);
    // The plain name counts as the first, so counters start at 2; three runs within one minute
    // give 2, 3 and 4.
    for (const QString &counter : std::as_const(counters))
        QVERIFY2(QStringList({"2.adif", "3.adif", "4.adif"}).contains(counter), qPrintable(counters.join(' ')));
}

void TestPotaAdiFormat::linkParkFileToFullDisk(const QString &park)
{
    // Under the minute of the export and the next, should the minute turn meanwhile.
    const QDateTime now = QDateTime::currentDateTime();
    // Links both the current and the next minute's names, as earlierParkFilesAreKept does with
    // files.
    for (const QDateTime &time : {now, now.addSecs(60)}) {
        const QString name = PotaAdiFormat::parkFileName(QStringLiteral("OK1ABC"), park, time);
        // Either a new link or a file already at that name lets the test go on.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_dir->filePath(name)) || QFile::exists(m_dir->filePath(name)));
    }
}

long TestPotaAdiFormat::runExportLikeTheDialog(QString *error)
{
    // As the export dialog does it: the chosen file in text mode, POTA contacts only, the park
    // files next to the chosen file, and the format gone before the file is closed.
    QFile chosen(m_dir->filePath(QStringLiteral("hunted.adi")));
    // -2 means the setup failed, apart from any export result.
    if (!chosen.open(QIODevice::WriteOnly | QIODevice::Text))
        return -2;
    QTextStream stream(&chosen);
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("POTA"), stream));
    auto *pota = qobject_cast<PotaAdiFormat *>(format.get());
    // The factory must yield a PotaAdiFormat for "POTA".
    if (!pota)
        return -2;
    pota->setPotaOnly(true);
    // The chosen file's canonical folder, so park files go beside hunted.adi.
    pota->setExportDirectory(QFileInfo(chosen.fileName()).canonicalPath());
    QSignalSpy progress(format.get(), &LogFormat::exportProgress);
    const long written = format->runExport();
    *error = format->lastError();
    // Checked only when runExport did not fail: a run that worked must report progress and end on
    // 100, else -3.
    if (written >= 0 && (progress.isEmpty() || progress.last().at(0).toFloat() != 100.0f))
        return -3;
    // The format is destroyed before the stream flush and before the QFile closes at return.
    format.reset();
    stream.flush();
    return written;
}

void TestPotaAdiFormat::exportRun()
{
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}}, "2024-06-01T10:00:00Z")) > 0);
    QVERIFY(insertContact(contact("W1AW", {{"sig", "WWFF"}, {"sig_info", "KFF-0001"}})) > 0);
    QVERIFY(insertContact(contact("K1A", {{"pota_ref", "US-0003"}})) > 0);
    QVERIFY(insertContact(contact("DL2A", {{"my_pota_ref", "US-0001,US-0002"}}, "2024-06-02T10:00:00Z")) > 0);

    QString error;
    // Three written: DL1A, DL2A once though in two parks, and K1A to hunted.adi; the WWFF contact
    // is not counted.
    QCOMPARE(runExportLikeTheDialog(&error), 3L);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QByteArray chosen = fileBytes(m_dir->filePath(QStringLiteral("hunted.adi")));
    QVERIFY(chosen.startsWith(" <ADIF_VER:5>3.1.7\n"));
    QCOMPARE(potaRecords(chosen), QStringLiteral("call=K1A sig=POTA sig_info=US-0003"));
    QStringList parks;
    // Only *.adif names are park files; hunted.adi does not match.
    for (const QString &name : QDir(m_dir->path()).entryList({QStringLiteral("*.adif")}, QDir::Files, QDir::Name))
        parks << name.section(QLatin1Char('-'), 0, 1) + QLatin1String(": ") + potaRecords(fileBytes(m_dir->filePath(name)));
    QCOMPARE(parks, QStringList({"OK1ABC@US-0001: call=DL1A my_sig=POTA my_sig_info=US-0001 | "
                                 "call=DL2A my_sig=POTA my_sig_info=US-0001",
                                 "OK1ABC@US-0002: call=DL2A my_sig=POTA my_sig_info=US-0002"}));
}

void TestPotaAdiFormat::unwrittenContactsFailTheRun()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    QVERIFY(insertContact(contact("DL1A", {{"my_pota_ref", "US-0001"}})) > 0);
    QVariantMap hostile = contact("DL2A", {{"my_pota_ref", "US-0001"}});
    // A ../ callsign gets its park file name refused.
    hostile.insert(QStringLiteral("station_callsign"), QStringLiteral("../OK1ABC"));
    QVERIFY(insertContact(hostile) > 0);
    QVERIFY(insertContact(contact("DL3A", {{"my_pota_ref", "US-0002"}})) > 0);
    QVERIFY(insertContact(contact("K1A", {{"pota_ref", "US-0003"}})) > 0);
    // Writes for US-0002 fail on /dev/full.
    linkParkFileToFullDisk(QStringLiteral("US-0002"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refusing POTA park file name")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not write POTA park file")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Export failed:")));
    QString error;
    // -1: the whole run fails because contacts were left unwritten.
    QCOMPARE(runExportLikeTheDialog(&error), -1L);
    // The two are DL2A, whose name was refused, and DL3A, whose write failed; the error names the
    // callsign and the park.
    QVERIFY2(error.startsWith(QStringLiteral("2 contact(s) could not be written")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("../OK1ABC")) && error.contains(QStringLiteral("US-0002")), qPrintable(error));

    // What could be written was written all the same.
    QCOMPARE(potaRecords(fileBytes(m_dir->filePath(QStringLiteral("hunted.adi")))),
             QStringLiteral("call=K1A sig=POTA sig_info=US-0003"));
    // The first name matching the US-0001 pattern; an empty string if none matched, which then
    // fails the compare.
    const QString good = QDir(m_dir->path()).entryList({QStringLiteral("OK1ABC@US-0001-*")}).value(0);
    QCOMPARE(potaRecords(fileBytes(m_dir->filePath(good))), QStringLiteral("call=DL1A my_sig=POTA my_sig_info=US-0001"));
}

void TestPotaAdiFormat::factoryMakesPota()
{
    QString text;
    QTextStream stream(&text);
    // Built on a QString stream, since only the type of the factory's result is checked.
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("POTA"), stream));
    QVERIFY(qobject_cast<PotaAdiFormat *>(format.get()));
    QSqlRecord record;
    // Reading from the empty stream yields no record.
    QVERIFY(!format->importNext(record));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestPotaAdiFormat)
#include "tst_potaadiformat.moc"
