// The band status table against the plain statement it stands for (every band a CASE column
// over the contacts, the values written into its text): on a varied log, for many entities
// and callsigns, with and without a station profile, every cell in every role and every
// header must be the same.

#include <memory>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "common/dxcctablereference.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "models/dxcctablemodel.h"
#include "ui/dxcctablewidget.h"

namespace {

// Runs the statement on the default connection. On failure it logs the statement with the driver's
// error text and returns false, so a QVERIFY around it fails with the cause already printed.
bool exec(const QString &sql)
{
    QSqlQuery query;
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// Every cell in the roles a view asks for, and the raw value; rows by "\n", cells by "|".
QString dump(const QAbstractItemModel *model)
{
    // One line per column comes first: the header text, whether a background is set, and that
    // brush's colour name. A highlight present on only one side therefore changes the dump.
    QStringList lines;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QVariant background = model->headerData(column, Qt::Horizontal, Qt::BackgroundRole);
        lines << QStringLiteral("header %1 %2 %3")
                     .arg(model->headerData(column, Qt::Horizontal).toString())
                     .arg(background.isValid())
                     .arg(background.isValid() ? background.value<QBrush>().color().name() : QString());
    }
    // Rows follow the header lines in model order, so a row out of place shows up as a difference,
    // just as a wrong value does.
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // The EditRole value carries its type name as well as its text, so an int 3 ("3/int")
            // and a string "3" ("3/QString") never compare equal.
            const QVariant raw = index.data(Qt::EditRole);
            // There are seven fields separated by "/". The first arg() fills %1 to %4 with
            // strings, the next fills %5 with the alignment as a number, and the last fills %6 and
            // %7 with the value (or "NULL") and its type name; the multi-argument overload takes
            // strings only, so the number needs a call of its own.
            cells << QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                         .arg(index.data(Qt::DisplayRole).toString(), index.data(Qt::ToolTipRole).toString(),
                              index.data(Qt::BackgroundRole).value<QColor>().name(QColor::HexArgb),
                              index.data(Qt::ForegroundRole).value<QColor>().name(QColor::HexArgb))
                         .arg(index.data(Qt::TextAlignmentRole).toInt())
                         .arg(raw.isNull() ? QStringLiteral("NULL") : raw.toString(), QString::fromLatin1(raw.typeName()));
        }
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

} // namespace

// The table widget's model is dumped and compared, as text, with a DxccTableModel that runs the
// plain statement. The log and the subjects to look up are built once in initTestCase and walked
// by sameAsPlainStatement.
class TestDxccTableIdentity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void sameAsPlainStatement_data();
    void sameAsPlainStatement();
    void followsEveryChangeOfTheLog();

private:
    // Owns the test database for the whole run; it is dropped in cleanupTestCase only after the
    // station profile is cleared.
    std::unique_ptr<TestDatabase> m_db;
    // The 60 generated callsigns plus one with an apostrophe, every one of them used in the log.
    QStringList m_callsigns;
    // The entities of the log plus one that has no contacts.
    QList<int> m_entities;
};

void TestDxccTableIdentity::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());

    // Enabled bands, one with a quote in its name; 30m is worked but not shown.
    QVERIFY(exec(QStringLiteral("UPDATE bands SET enabled = (name IN ('160m', '40m', '20m', '15m', '10m', '6m', '2m', '70cm'))")));
    // The doubled quote is SQL escaping; the stored name is Q's. With the eight enabled above this
    // should make the nine bands that sameAsPlainStatement expects.
    QVERIFY(exec(QStringLiteral("INSERT INTO bands (name, start_freq, end_freq, enabled) VALUES ('Q''s', 1000.0, 1001.0, 1)")));

    // A varied log: callsigns of several entities, modes of every group plus an unknown one and
    // none, bands shown and not, no band, confirmations Y, N, R and I, own entities.
    const QStringList bands = {"160m", "40m", "20m", "15m", "10m", "6m", "2m", "70cm", "Q's", "30m", ""};
    const QStringList modes = {"CW", "SSB", "FM", "AM", "FT8", "RTTY", "PSK", "MFSK", "NOTAMODE", ""};
    const QStringList confirmations = {"Y", "N", "R", "I"};
    const QList<int> entities = {230, 503, 291, 1, 339, 0};
    // QVariant() is a NULL my_dxcc, and 0 is a separate value from it.
    const QList<QVariant> own = {503, 503, 230, 0, QVariant()};
    // A fixed seed, so every run builds the same log and a failure can be reproduced.
    QRandomGenerator random(31);
    // All 3000 inserts go in under one transaction; the commit is checked after the loop.
    QSqlDatabase::database().transaction();
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    // The digit is i % 10 and the last letter is 'A' + i / 10, so i = 23 gives "X3ABC" and i runs
    // the letters A to F.
    for (int i = 0; i < 60; ++i)
        m_callsigns << QStringLiteral("X%1AB%2").arg(i % 10).arg(QChar(u'A' + i / 10));
    // The apostrophe makes the callsign condition in sameAsPlainStatement pass through sqlQuoted.
    m_callsigns << QStringLiteral("O'K1A");
    for (int i = 0; i < 3000; ++i) {
        // bounded() returns an index in [0, size), so each entry of a list can be picked; the
        // lambda works for QStringList and QList alike.
        const auto pick = [&random](const auto &list) { return list.at(random.bounded(int(list.size()))); };
        const QString band = pick(bands);
        const QString mode = pick(modes);
        const auto text = [](const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); };
        insert.addBindValue(pick(m_callsigns));
        // Only the seconds vary, as i % 60 padded to two digits: i = 125 gives
        // "2024-01-01T00:00:05Z". Many contacts therefore share a time.
        insert.addBindValue(QStringLiteral("2024-01-01T00:00:%1Z").arg(i % 60, 2, 10, QLatin1Char('0')));
        insert.addBindValue(text(band));
        insert.addBindValue(text(mode));
        insert.addBindValue(pick(entities));
        insert.addBindValue(pick(own));
        // The three confirmation columns are picked independently, so a contact can be confirmed
        // on one and not on another.
        insert.addBindValue(pick(confirmations));
        insert.addBindValue(pick(confirmations));
        insert.addBindValue(pick(confirmations));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QVERIFY(QSqlDatabase::database().commit());
    m_entities = entities;
    // Has no contacts, so the table for it comes only from the bands and modes.
    m_entities << 9999;  // no contacts
}

void TestDxccTableIdentity::cleanupTestCase()
{
    // Goes back to the state the "no station profile" row uses before the database is dropped.
    QVERIFY(useStationProfile(QString(), 0));
    m_db.reset();
}

void TestDxccTableIdentity::sameAsPlainStatement_data()
{
    // An empty profile name means no station profile. profileDxcc is the entity that profile is
    // given.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("profileDxcc");
    QTest::addColumn<bool>("eqslCounts");

    QTest::newRow("no station profile") << "" << 0 << false;
    QTest::newRow("profile of entity 503") << "home" << 503 << false;
    QTest::newRow("profile of entity 0") << "nowhere" << 0 << false;
    QTest::newRow("eQSL counts") << "" << 0 << true;
}

void TestDxccTableIdentity::sameAsPlainStatement()
{
    QFETCH(QString, profile);
    QFETCH(int, profileDxcc);
    QFETCH(bool, eqslCounts);

    // The profile and the eQSL option are set before the widget is built, so its first read
    // already sees them.
    QVERIFY(useStationProfile(profile, profileDxcc));
    QVERIFY(LogParam::setDxccConfirmedByEqsl(eqslCounts));
    // "1 = 1" holds for every row, so the same statement text serves both cases; profile "home"
    // gives "1 = 1 AND c.my_dxcc = 503".
    const QString stationFilter = profile.isEmpty() ? QStringLiteral("1 = 1")
                                                    : QStringLiteral("1 = 1 AND c.my_dxcc = %1").arg(profileDxcc);
    const QList<Band> bands = BandPlan::bandsList(false, true);
    // These are the eight bands enabled in initTestCase plus Q's; 30m is worked but not counted.
    QCOMPARE(bands.size(), 9);

    DxccTableWidget table;
    // The tester checks the model's contract while the test drives it, and reports any breach as a
    // QtTest failure.
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.resize(800, 200);
    table.show();
    // The reference has only its query from the plain statement; its headers are set by hand in
    // compareWith to what the widget must show.
    DxccTableModel reference;

    // The highlighted band walks over every column, and off the table.
    int step = 0;
    // Steps run modulo bands.size() + 1 = 10. Steps 0 to 8 highlight bands 0 to 8, step 9 gives
    // Band() with no highlight, and step 10 starts again at band 0.
    const auto highlighted = [&bands, &step]() { return step % (bands.size() + 1) < bands.size() ? bands.at(step % (bands.size() + 1)) : Band(); };
    const auto compareWith = [&](const QString &condition, const Band &band) {
        reference.setQuery(dxccTablePlainStatement(bands, stationFilter, condition));
        // A statement the driver refuses would leave an empty reference, so its error is checked
        // first.
        QVERIFY2(!reference.lastError().isValid(), qPrintable(reference.lastError().text()));
        reference.setHeaderData(0, Qt::Horizontal, QStringLiteral("Mode"));
        for (int i = 0; i < bands.size(); ++i) {
            reference.setHeaderData(i + 1, Qt::Horizontal, bands.at(i).name);
            // Only the highlighted band's header gets the dark grey brush; the others get an
            // invalid QVariant, which dump shows as no background.
            reference.setHeaderData(i + 1, Qt::Horizontal,
                                    bands.at(i) == band ? QVariant(QBrush(Qt::darkGray)) : QVariant(), Qt::BackgroundRole);
        }
        // An empty reference could match an empty widget without testing anything, so it must have
        // rows, even for the entity with no contacts.
        QVERIFY(reference.rowCount() > 0);
        QCOMPARE(dump(table.model()), dump(&reference));
        QVERIFY(table.isVisible());
        // Each subject must leave the table shown and its mode column sized to its contents.
        QCOMPARE(table.horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    };

    for (const int entity : std::as_const(m_entities)) {
        const Band band = highlighted();
        // Incremented before the entity-0 branch too, so the highlight walk goes on across both
        // loops.
        ++step;
        table.setDxcc(entity, band);
        // Entity 0 hides the widget and leaves no rows, so there is nothing to compare.
        if (entity == 0) {
            QVERIFY(!table.isVisible());
            QCOMPARE(table.model()->rowCount(), 0);
            continue;
        }
        compareWith(QStringLiteral("c.dxcc = %1").arg(entity), band);
    }
    for (const QString &callsign : std::as_const(m_callsigns)) {
        const Band band = highlighted();
        ++step;
        // Typed in lower case half of the time.
        table.setDxCallsign(step % 2 ? callsign.toLower() : callsign, band);
        compareWith(QStringLiteral("c.callsign = ") + sqlQuoted(callsign), band);
    }
    // A callsign with no contacts and no highlight is the last subject.
    table.setDxCallsign(QStringLiteral("NOBODY"), Band());
    compareWith(QStringLiteral("c.callsign = 'NOBODY'"), Band());
    // Leaves the eQSL option off for the tests that follow.
    QVERIFY(LogParam::setDxccConfirmedByEqsl(false));
}

// A repeated call reads nothing while the log stands still, and reads again after a change
// on this connection, a commit by another, inside a transaction and after its rollback.
void TestDxccTableIdentity::followsEveryChangeOfTheLog()
{
    QVERIFY(useStationProfile(QString(), 0));
    const QList<Band> bands = BandPlan::bandsList(false, true);
    DxccTableWidget table;
    DxccTableModel reference;
    // Each modelReset counts as one reading of the log; every count below is the total since the
    // clear at the start.
    QSignalSpy resets(table.model(), &QAbstractItemModel::modelReset);
    // No header background is set here, because the comparisons follow calls with Band().
    const auto sameAsReference = [&](const QString &condition) {
        reference.setQuery(dxccTablePlainStatement(bands, QStringLiteral("1 = 1"), condition));
        reference.setHeaderData(0, Qt::Horizontal, QStringLiteral("Mode"));
        for (int i = 0; i < bands.size(); ++i)
            reference.setHeaderData(i + 1, Qt::Horizontal, bands.at(i).name);
        return dump(table.model()) == dump(&reference);
    };
    const QString entity = QStringLiteral("c.dxcc = 291");
    // Flips the eQSL confirmation of the lowest-id contact of entity 291: 'Y' becomes 'N' and
    // anything else becomes 'Y'. Running it twice gives the value back.
    const QString update = QStringLiteral("UPDATE contacts SET eqsl_qsl_rcvd = CASE eqsl_qsl_rcvd WHEN 'Y' THEN 'N' ELSE 'Y' END"
                                          " WHERE id = (SELECT MIN(id) FROM contacts WHERE dxcc = 291)");

    table.setDxcc(291, Band());
    QVERIFY(sameAsReference(entity));
    resets.clear();
    // Only the highlight changes while the log stands still, and no reset is expected.
    for (int i = 0; i < 3; ++i)
        table.setDxcc(291, bands.at(i));
    QCOMPARE(resets.count(), 0);

    const QString before = dump(table.model());
    QVERIFY(exec(update));
    table.setDxcc(291, Band());
    // A change made on this connection forces exactly one reread.
    QCOMPARE(resets.count(), 1);
    QVERIFY(sameAsReference(entity));
    // The flip must be visible in the table, or the reread would prove nothing.
    QVERIFY(dump(table.model()) != before);

    {
        // A second connection to the same file. Its statement commits on its own, outside this
        // connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        // CW contacts count as phone for a while.
        QVERIFY2(query.exec(QStringLiteral("UPDATE modes SET dxcc = 'PHONE' WHERE name = 'CW'")),
                 qPrintable(query.lastError().text()));
        // The connection is closed and its QSqlDatabase and QSqlQuery go out of scope before
        // removeDatabase, which warns while a connection is still in use.
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Taken before the next call, so the dump after it must differ because CW counted as phone.
    const QString beforeOther = dump(table.model());
    table.setDxcc(291, Band());
    QCOMPARE(resets.count(), 2);
    QVERIFY(sameAsReference(entity));
    QVERIFY(dump(table.model()) != beforeOther);
    // Changing the mode back on this connection is another change: the third reset.
    QVERIFY(exec(QStringLiteral("UPDATE modes SET dxcc = 'CW' WHERE name = 'CW'")));
    table.setDxcc(291, Band());
    QCOMPARE(resets.count(), 3);
    QVERIFY(sameAsReference(entity));

    // Inside a transaction, both calls below read again even with no change between them, taking
    // the count from 3 to 5.
    QVERIFY(QSqlDatabase::database().transaction());
    QVERIFY(exec(update));
    table.setDxcc(291, Band());
    QVERIFY(sameAsReference(entity));
    table.setDxcc(291, Band());  // no reuse inside a transaction
    QCOMPARE(resets.count(), 5);
    // The rollback undoes the flip, and the next call must read it back: reset 6.
    QVERIFY(QSqlDatabase::database().rollback());
    table.setDxcc(291, Band());
    QCOMPARE(resets.count(), 6);
    QVERIFY(sameAsReference(entity));

    // Another subject, and back, and a station profile: each its own statement.
    table.setDxCallsign(m_callsigns.first(), Band());
    // The callsign and then entity 291 again each give a reread, 7 and 8.
    table.setDxcc(291, Band());
    QCOMPARE(resets.count(), 8);
    // Switching the station profile forces one more reread, even for the same entity.
    QVERIFY(useStationProfile(QStringLiteral("home"), 503));
    table.setDxcc(291, Band());
    QCOMPARE(resets.count(), 9);
    QVERIFY(useStationProfile(QString(), 0));
    // After clear() the same entity is read from scratch, and it must still match the reference
    // with no profile.
    table.clear();
    table.setDxcc(291, Band());
    QVERIFY(sameAsReference(entity));
}

QTEST_MAIN(TestDxccTableIdentity)
#include "tst_dxcctableidentity.moc"
