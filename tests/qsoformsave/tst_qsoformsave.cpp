// What a save of the QSO entry form stores, on a real database with the real country file: the
// contest serial the station was given, also after the log refused the contact once (a trigger
// refuses the insert; a refused contact from another program is kept and keeps its number), the
// club member numbers of the station saved, not of a callsign the operator typed before, and that
// a contact on a frequency in no band comes back from the log's own exports and weekly backup.

#include <memory>
#include <tuple>
#include <utility>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "link/unstoredcontacts.h"
#include "logformat/adiformat.h"
#include "logformat/adxformat.h"
#include "logformat/contactbackup.h"
#include "models/logbookmodel.h"
#include "service/clubstatusquery.h"
#include "service/membershipqe.h"
#include "ui/component/freqqspinbox.h"
#include "ui/newcontactwidget.h"

using FormTestSetup::child;
using FormTestSetup::exec;
using FormTestSetup::textOf;

namespace {

// Columns handed to FormTestSetup::useLayout in init, so every test starts with the contest id and
// the sent and received serial fields on the form; tests that need other fields switch to the
// classic layout themselves.
const QList<int> contestRow = {LogbookModel::COLUMN_CONTEST_ID, LogbookModel::COLUMN_SRX,
                               LogbookModel::COLUMN_SRX_STRING, LogbookModel::COLUMN_STX,
                               LogbookModel::COLUMN_STX_STRING};

// With refuse set, a BEFORE INSERT trigger aborts every insert into contacts with an error, as a
// full disk would; with it cleared, the trigger is dropped again. Returns whether the statement
// ran, and dropping fails when no trigger exists.
bool refuseContacts(bool refuse)
{
    return exec(refuse ? QStringLiteral("CREATE TRIGGER refuse_contacts BEFORE INSERT ON contacts"
                                        " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                       : QStringLiteral("DROP TRIGGER refuse_contacts"));
}

// A contact as a digital-mode program hands it over.
QSqlRecord external(const QString &callsign, const QDateTime &start)
{
    // The record takes the column layout of the contacts table from the default connection, so
    // every column not set below stays null.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("start_time"), start);
    // The contact lasts one minute: the end time is sixty seconds after the start.
    record.setValue(QStringLiteral("end_time"), start.addSecs(60));
    record.setValue(QStringLiteral("freq"), 14.074);
    record.setValue(QStringLiteral("band"), QStringLiteral("20m"));
    record.setValue(QStringLiteral("mode"), QStringLiteral("FT8"));
    return record;
}

// -1 when no contact of callsign is stored.
int storedSerial(const QString &callsign)
{
    QSqlQuery query;
    // Newest first, so a callsign stored twice yields the serial of its latest contact.
    query.prepare(QStringLiteral("SELECT stx FROM contacts WHERE callsign = :call ORDER BY id DESC"));
    query.bindValue(QStringLiteral(":call"), callsign);
    // A failed query and a callsign with no contact both give -1; a stored contact whose stx is
    // null would read as 0, not -1.
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

class QsoFormSaveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedSaveKeepsSerial_data();
    void refusedSaveKeepsSerial();
    void externalContactZones_data();
    void externalContactZones();
    void memberNumberOfTheStationSaved_data();
    void memberNumberOfTheStationSaved();
    void contactInNoBandComesBack_data();
    void contactInNoBandComesBack();

private:
    // Opened once for the whole run; each test empties the log in init instead of reopening it.
    std::unique_ptr<TestDatabase> m_db;
    // Made anew for each test and dropped in cleanup, so the count of dialogs answered starts from
    // zero in every test.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void QsoFormSaveTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void QsoFormSaveTest::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    // Removes the serials kept from earlier tests, so numbering starts afresh; each test then sets
    // its own contest parameters.
    QVERIFY(LogParam::removeContestSeqnos());
    // Every new form starts on 14.025 MHz; the frequency test types over this value.
    QVERIFY(LogParam::setNewContactFreq(14.025));
    FormTestSetup::useHomeStation();
    FormTestSetup::useLayout(contestRow);
    m_answerer = std::make_unique<DialogAnswerer>();
    // Removes the file of unstored contacts, so a contact kept by an earlier test cannot be stored
    // into this one.
    QFile::remove(UnstoredContacts::defaultFilePath());
}

void QsoFormSaveTest::cleanup()
{
    m_answerer.reset();
    // IF EXISTS, because a test that failed between refuseContacts(true) and refuseContacts(false)
    // leaves the trigger behind, and it would refuse every insert of the tests that follow.
    exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_contacts"));
}

void QsoFormSaveTest::refusedSaveKeepsSerial_data()
{
    QTest::addColumn<int>("seqnoType");      // 1: one sequence; 2: one per band
    QTest::addColumn<QString>("running");    // the contest already stored, "" none
    QTest::addColumn<QString>("typedSerial"); // what the operator leaves in the field
    QTest::addColumn<bool>("external");      // the refused contact came from another program
    QTest::addColumn<int>("sent");           // the serial the form's station must be stored with

    // The typed "005" is read as the number 5 and stored as it is, because contest TEST is already
    // running.
    QTest::newRow("running contest") << 1 << "TEST" << "005" << false << 5;
    QTest::newRow("running contest, number typed without zeros") << 1 << "TEST" << "17" << false << 17;
    QTest::newRow("running contest, per band") << 2 << "TEST" << "012" << false << 12;
    // With no contest stored, or another one running as in the next row, the typed 057 is not used
    // and numbering starts at 1.
    QTest::newRow("first contact of a new contest") << 1 << "" << "057" << false << 1;
    QTest::newRow("another contest running") << 1 << "OLD" << "057" << false << 1;
    // The refused contact, not the form's, takes the typed number; the form's contact gets the one
    // after it, as checked at the end of the test.
    QTest::newRow("refused contact from another program") << 1 << "TEST" << "005" << true << 5;
    QTest::newRow("refused contact from another program, per band") << 2 << "TEST" << "009" << true << 9;
}

void QsoFormSaveTest::refusedSaveKeepsSerial()
{
    QFETCH(int, seqnoType);
    QFETCH(QString, running);
    QFETCH(QString, typedSerial);
    QFETCH(bool, external);
    QFETCH(int, sent);

    // Both parameters are written to the log before the form is created.
    QVERIFY(LogParam::setContestSeqnoType(seqnoType));
    QVERIFY(LogParam::setContestId(running));
    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    child<QLineEdit>(form, "contestIDEdit")->setText(QStringLiteral("TEST"));
    child<QLineEdit>(form, "stxEdit")->setText(typedSerial);
    // keyClicks rather than setText, so the form sees real typing: setText does not emit
    // textEdited.
    QTest::keyClicks(child<QLineEdit>(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    // Received serial with a leading zero; after the save it must come back from the stored record
    // as the same text, not as 42.
    child<QLineEdit>(form, "srxEdit")->setText(QStringLiteral("042"));

    QVERIFY(refuseContacts(true));
    // The contact from another program is refused without a dialog; only the form's own save is
    // answered below.
    if (external) {
        form.saveExternalContact(::external(QStringLiteral("OK2XYZ"), QDateTime::currentDateTimeUtc()));
    } else {
        form.saveContact();
        // The operator is told, and the contact stays in the form.
        QVERIFY(m_answerer->waitForAnswered(1));
        QCOMPARE(child<QLineEdit>(form, "callsignEdit")->text(), QStringLiteral("DL1ABC"));
    }
    // A refused contact, from either path, must not be reported as added.
    QCOMPARE(added.count(), 0);
    QVERIFY(refuseContacts(false));

    form.saveContact();
    // The form's contact is the first one reported, even when a kept contact from another program
    // is stored in the same round.
    QCOMPARE(added.at(0).at(0).value<QSqlRecord>().value("callsign").toString(), QStringLiteral("DL1ABC"));
    QCOMPARE(textOf(added.at(0).at(0).value<QSqlRecord>(), "srx"), QStringLiteral("042"));
    // Worked example, row "refused contact from another program": typed 005, so OK2XYZ is stored
    // with 5, DL1ABC with 6, and the serial field then shows 7.
    if (external) {
        // The refused contact was kept with its number, and is stored once the log takes the
        // form's contact: the form's station got the next number.
        QTRY_COMPARE(storedSerial(QStringLiteral("OK2XYZ")), sent);
        // Both the form's contact and the kept one emit contactAdded.
        QCOMPARE(added.count(), 2);
        QCOMPARE(storedSerial(QStringLiteral("DL1ABC")), sent + 1);
        QCOMPARE(child<QLineEdit>(form, "stxEdit")->text().toInt(), sent + 2);
        return;
    }
    QCOMPARE(added.count(), 1);
    QCOMPARE(storedSerial(QStringLiteral("DL1ABC")), sent);
    // The next number follows the one stored.
    QCOMPARE(child<QLineEdit>(form, "stxEdit")->text().toInt(), sent + 1);
}

void QsoFormSaveTest::externalContactZones_data()
{
    QTest::addColumn<QString>("callsign");
    // The same value is sent as both the CQ and the ITU zone.
    QTest::addColumn<QVariant>("sentZone");    // the sender's CQ and ITU zone; null: none sent
    QTest::addColumn<bool>("inForm");          // the form shows the station, its zone fields emptied
    QTest::addColumn<QVariant>("cqz");         // stored; null: none
    QTest::addColumn<QVariant>("ituz");

    const QVariant none;
    // 14 and 28 are the zones the country file gives for DL1ABC's entity; a sent zone of 0,
    // whether as a number or as the text "0", counts as no zone sent.
    QTest::newRow("sender's zone 0: the entity's") << "DL1ABC" << QVariant(0) << false << QVariant(14) << QVariant(28);
    QTest::newRow("sender's zone as text 0: the entity's") << "DL1ABC" << QVariant("0") << false << QVariant(14)
                                                            << QVariant(28);
    QTest::newRow("sender's zone 1 stays") << "DL1ABC" << QVariant(1) << false << QVariant(1) << QVariant(1);
    QTest::newRow("no zone sent: the entity's") << "DL1ABC" << none << false << QVariant(14) << QVariant(28);
    // QQ1ABC matches no entity, so there is no zone to fall back on and both columns stay null.
    QTest::newRow("no entity, zone 0 sent: none") << "QQ1ABC" << QVariant(0) << false << none << none;
    QTest::newRow("zone fields emptied in the form: none") << "DL1ABC" << QVariant(0) << true << none << none;
}

void QsoFormSaveTest::externalContactZones()
{
    QFETCH(QString, callsign);
    QFETCH(QVariant, sentZone);
    QFETCH(bool, inForm);
    QFETCH(QVariant, cqz);
    QFETCH(QVariant, ituz);

    NewContactWidget form;
    // The form is showing the same station with both zone fields cleared; the stored contact must
    // then carry no zones, although the entity has them.
    if (inForm) {
        QTest::keyClicks(child<QLineEdit>(form, "callsignEdit"), callsign);
        child<QLineEdit>(form, "cqzEdit")->clear();
        child<QLineEdit>(form, "ituEdit")->clear();
    }
    QSqlRecord record = ::external(callsign, QDateTime(QDate(2024, 3, 15), QTime(12, 34), Qt::UTC));
    record.setValue(QStringLiteral("cqz"), sentZone);
    record.setValue(QStringLiteral("ituz"), sentZone);
    // The log was emptied in init, so the single row read below is this contact.
    form.saveExternalContact(record);

    QSqlQuery query(QStringLiteral("SELECT cqz, ituz FROM contacts"));
    QVERIFY(query.next());
    // A null stored value would read as 0 through toInt, so an expected null is checked with
    // isNull; this keeps "no zone" apart from zone 0.
    for (const auto &[stored, expected] : {std::pair{query.value(0), cqz}, std::pair{query.value(1), ituz}}) {
        if (expected.isNull())
            QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        else
            QCOMPARE(stored.toInt(), expected.toInt());
    }
}

void QsoFormSaveTest::memberNumberOfTheStationSaved_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("firstCall");   // typed first; its clubs answer with number 1234
    QTest::addColumn<QString>("operatorText"); // what the operator then types into the field, "" nothing
    QTest::addColumn<QString>("savedCall");    // typed over the first
    QTest::addColumn<QString>("savedAnswer");  // the saved station's number in its answer, "" no answer
    QTest::addColumn<QString>("stored");

    const struct
    {
        const char *club;
        const char *field;
        const char *column;
    } clubs[] = {{"SKCC", "skccEdit", "skcc"}, {"UKSMG", "uksmgEdit", "uksmg"}, {"FISTS", "fistsEdit", "fists"}};
    for (const auto &c : clubs) {
        // Rows are named "club: case", for example "SKCC: callsign kept".
        const auto row = [&c](const char *name) -> QTestData & { return QTest::addRow("%s: %s", c.club, name); };
        // DL1AB gets member number 1234 and is then corrected to DL1ABC, for which no answer
        // arrives: the stored number is empty, not 1234.
        row("callsign corrected, no answer for it") << c.club << c.field << c.column << "DL1AB" << "" << "DL1ABC"
                                                    << "" << "";
        row("callsign corrected, its own answer") << c.club << c.field << c.column << "DL1AB" << "" << "DL1ABC"
                                                  << "5678" << "5678";
        row("another station typed over") << c.club << c.field << c.column << "W1AW" << "" << "DL1ABC" << ""
                                          << "";
        // The callsign is never changed, so the answer for it, 1234, is what is stored.
        row("callsign kept") << c.club << c.field << c.column << "DL1ABC" << "" << "DL1ABC" << "" << "1234";
        // The operator replaces 1234 with 777; the later answer 5678 for the saved callsign does
        // not overwrite what was typed.
        row("number typed by the operator") << c.club << c.field << c.column << "DL1AB" << "777" << "DL1ABC"
                                            << "5678" << "777";
    }
}

void QsoFormSaveTest::memberNumberOfTheStationSaved()
{
    QFETCH(QString, club);
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QString, firstCall);
    QFETCH(QString, operatorText);
    QFETCH(QString, savedCall);
    QFETCH(QString, savedAnswer);
    QFETCH(QString, stored);

    // Builds a club status answer with a single entry, for the club of the row, marked as a new
    // club and carrying the given member number.
    const auto answer = [&club](const QString &number) {
        ClubStatusQuery::ClubInfo info;
        info.status = ClubStatusQuery::NewClub;
        info.memberId = number;
        return QMap<QString, ClubStatusQuery::ClubInfo>{{club, info}};
    };

    FormTestSetup::useClassicLayout();
    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    auto *callsignEdit = child<QLineEdit>(form, "callsignEdit");
    auto *numberEdit = child<QLineEdit>(form, qPrintable(field));
    QTest::keyClicks(callsignEdit, firstCall);
    // The answer is emitted on the MembershipQE instance as if the service had replied, and the
    // field is checked right after the emit, so the answer reaches the form within it.
    emit MembershipQE::instance()->clubStatusResult(firstCall, answer(QStringLiteral("1234")));
    QCOMPARE(numberEdit->text(), QStringLiteral("1234"));
    if (!operatorText.isEmpty()) {
        numberEdit->clear();
        QTest::keyClicks(numberEdit, operatorText);
    }

    // A corrected callsign is typed on; another one over the first.
    if (savedCall.startsWith(firstCall)) {
        QTest::keyClicks(callsignEdit, savedCall.mid(firstCall.size()));
    } else {
        callsignEdit->selectAll();
        QTest::keyClicks(callsignEdit, savedCall);
    }
    if (!savedAnswer.isEmpty())
        emit MembershipQE::instance()->clubStatusResult(savedCall, answer(savedAnswer));

    form.saveContact();
    QCOMPARE(added.count(), 1);
    QSqlQuery query;
    // The column name comes from the test data and is put into the text, since a column name
    // cannot be a bound value.
    QVERIFY(query.exec(QStringLiteral("SELECT callsign, %1 FROM contacts").arg(column)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), savedCall);
    QCOMPARE(query.value(1).toString(), stored);
}

void QsoFormSaveTest::contactInNoBandComesBack_data()
{
    QTest::addColumn<QString>("typed");   // into the form's frequency, as the operator types it
    QTest::addColumn<double>("freq");     // stored, MHz
    QTest::addColumn<QString>("band");    // stored; empty: none

    // 14025 is taken as MHz, far above any band, and stored that way.
    QTest::newRow("kHz typed for MHz") << "14025" << 14025.0 << "";
    QTest::newRow("just below 20 m") << "13.99999" << 13.99999 << "";
    // 14 MHz lies in 20 m: a control row that must keep its band through every round and draw no
    // warning.
    QTest::newRow("20 m: a band, a control") << "14" << 14.0 << "20m";
    QTest::newRow("just above 20 m") << "14.35001" << 14.35001 << "";
    QTest::newRow("just below 160 m") << "1.79999" << 1.79999 << "";
    QTest::newRow("just above 10 m") << "29.70001" << 29.70001 << "";
    QTest::newRow("between 630 m and 160 m") << "1.2" << 1.2 << "";
    QTest::newRow("a tenth of a kilohertz") << "0.0001" << 0.0001 << "";
    // Zero is accepted by the frequency field and stored as a contact in no band.
    QTest::newRow("zero, the form's least") << "0" << 0.0 << "";
    QTest::newRow("just above 1 mm") << "250000.00001" << 250000.00001 << "";
    QTest::newRow("just below the sub-millimetre band") << "299999.99999" << 299999.99999 << "";
}

// A contact saved from the form with a frequency that lies in no band is stored without a band;
// the ADI and ADX exports and the weekly backup bring it back into an emptied log with the same
// frequency and no band, the import summary warning of it once.
void QsoFormSaveTest::contactInNoBandComesBack()
{
    QFETCH(QString, typed);
    QFETCH(double, freq);
    QFETCH(QString, band);

    // The form lives only in this block; everything after it works on the database alone.
    FormTestSetup::useClassicLayout();
    {
        NewContactWidget form;
        QSignalSpy added(&form, &NewContactWidget::contactAdded);
        QTest::keyClicks(child<QLineEdit>(form, "callsignEdit"), QStringLiteral("DL1ABC"));
        auto *freqEdit = child<FreqQSpinBox>(form, "freqRXEdit");
        // The whole field is selected first, so the typing replaces the 14.025 preset set in init.
        freqEdit->selectAll();
        QTest::keyClicks(freqEdit, typed);
        // Return commits the typed text, so the value is read after it has been parsed.
        QTest::keyClick(freqEdit, Qt::Key_Return);
        QCOMPARE(freqEdit->value(), freq);
        form.saveContact();
        QCOMPARE(added.count(), 1);
    }
    // Each contact as "freq|band|mode|station_callsign", the frequency with five decimals and a
    // null band as an empty string, so that a reimport that writes '' instead of null still
    // compares equal. For example, 14025 MHz with no band begins "14025.00000||".
    const auto stored = [] {
        QSqlQuery query(QStringLiteral("SELECT freq, COALESCE(band, ''), mode, station_callsign FROM contacts"));
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(QString::number(query.value(0).toDouble(), 'f', 5), query.value(1).toString(),
                             query.value(2).toString(), query.value(3).toString());
        return rows;
    };
    const QStringList saved = stored();
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved.constFirst().startsWith(QString::number(freq, 'f', 5) + QLatin1Char('|') + band + QLatin1Char('|')),
             qPrintable(saved.constFirst()));

    // The exports, and the weekly backup in the data directory.
    QByteArray adi;
    QByteArray adx;
    // Both exports write into byte arrays; each must report exactly one contact exported.
    for (auto [data, asAdx] : {std::pair{&adi, false}, std::pair{&adx, true}}) {
        QTextStream stream(data, QIODevice::WriteOnly);
        std::unique_ptr<LogFormat> format;
        if (asAdx)
            format = std::make_unique<AdxFormat>(stream);
        else
            format = std::make_unique<AdiFormat>(stream, true);
        QCOMPARE(format->runExport(), 1L);
        stream.flush();
    }
    // A fixed backup date gives a known file name, built from the same date below; the file is
    // removed after it is read, so it does not stay in the data directory.
    const QDate backupDate(2031, 3, 3);
    QVERIFY(ContactBackup::backupAllQSOsToADX(true, backupDate));
    const QString backupPath = LogDatabase::dataDir().filePath(
        QStringLiteral("tuvo_backup_%1.adx").arg(backupDate.toString(QStringLiteral("yyyyMMdd"))));
    QFile backupFile(backupPath);
    QVERIFY(backupFile.open(QIODevice::ReadOnly));
    const QByteArray backup = backupFile.readAll();
    backupFile.close();
    QVERIFY(QFile::remove(backupPath));

    // The frequency is filled in in its shortest form, so 14025 MHz appears as "14025" and
    // 13.99999 as "13.99999".
    const QString warning = QStringLiteral("[QSO#1]: Warning - The frequency %1 MHz lies in no band; the contact is "
                                           "kept without a band (");
    // Each source is imported into a log emptied just before, and must give back exactly the row
    // that was saved from the form.
    for (const auto &[name, data, asAdx] : {std::tuple{"ADI export", adi, false}, std::tuple{"ADX export", adx, true},
                                           std::tuple{"weekly backup", backup, true}}) {
        QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
        // Copied because the structured binding is const, and QBuffer reads through a pointer to a
        // byte array it may change.
        QByteArray input = data;
        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTextStream stream(&buffer);
        std::unique_ptr<LogFormat> format;
        if (asAdx)
            format = std::make_unique<AdxFormat>(stream);
        else
            format = std::make_unique<AdiFormat>(stream, true);
        QString summary;
        QTextStream summaryStream(&summary);
        unsigned long warnings = 0;
        unsigned long errors = 0;
        const unsigned long imported = format->runImport(summaryStream, nullptr, &warnings, &errors);
        summaryStream.flush();
        const QStringList lines = summary.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(imported == 1 && errors == 0, qPrintable(QLatin1String(name) + QLatin1Char('\n') + summary));
        QCOMPARE(stored(), saved);
        // A contact in no band adds one warning line before the "Imported" line; a contact with a
        // band, as in the 20 m row, gives the "Imported" line alone.
        if (band.isEmpty()) {
            QCOMPARE(warnings, 1UL);
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines.at(0).startsWith(warning.arg(QString::number(freq, 'f', QLocale::FloatingPointShortest))),
                     qPrintable(QLatin1String(name) + QLatin1Char('\n') + summary));
        } else {
            QCOMPARE(warnings, 0UL);
            QCOMPARE(lines.size(), 1);
        }
        QVERIFY2(lines.constLast().startsWith(QStringLiteral("[QSO#1]: Imported (")), qPrintable(summary));
    }
}

QTEST_MAIN(QsoFormSaveTest)
#include "tst_qsoformsave.moc"
