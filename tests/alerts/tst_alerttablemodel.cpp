// The alert table model on a real log: alerts merge into one row per station, mode group and
// signal, age out from the spot's own time, and follow contacts stored and deleted.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>

#include "alerttesthelpers.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "link/spotalert.h"
#include "models/alerttablemodel.h"

namespace {

// Fixed time handed to every fresh model through setClock in init(). Spot ages and the aging limit
// are measured against it, so results never depend on when the test runs.
const QDateTime now(QDate(2026, 5, 1), QTime(13, 0, 0), Qt::UTC);

// Starts from the helper's base entry and sets source, rule names and frequency. Any field named
// in the edits map is then overwritten, which is how tests vary callsign, mode group, band or
// status without building a spot by hand.
SpotAlert alertOf(int source, const QStringList &rules, double freq, const QVariantMap &edits = {})
{
    SpotAlert alert;
    alert.source = source;
    alert.ruleNameList = rules;
    alert.spot = baseEntry();
    alert.spot.freq = freq;
    applySpotEdits(alert.spot, edits);
    return alert;
}

// A contact reduced to the four fields the model's contact slots are given here: callsign, dxcc,
// band and mode. Each field takes the type of its value, so dxcc is an int and the others are
// strings.
QSqlRecord contact(const QString &callsign, int dxcc, const QString &band, const QString &mode)
{
    QSqlRecord record;
    const QList<QPair<QString, QVariant>> fields{{QStringLiteral("callsign"), callsign},
                                                 {QStringLiteral("dxcc"), dxcc},
                                                 {QStringLiteral("band"), band},
                                                 {QStringLiteral("mode"), mode}};
    for (const auto &[name, value] : fields) {
        // The field has to exist before setValue can fill it, because QSqlRecord::setValue by name
        // only writes to fields already appended.
        record.append(QSqlField(name, value.metaType()));
        record.setValue(name, value);
    }
    return record;
}

// Display-role text of one cell, as a view would show it. The merge counter and frequency are
// compared through this text.
QString cell(const AlertTableModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

} // namespace

class TestAlertTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void merging_data();
    void merging();
    void ruleNamesMergeSorted();
    void clusterAlertOnWsjtxRow();
    void aging_data();
    void aging();
    void agingOffSendsNoReset();
    void sortValues_data();
    void sortValues();
    void callsignColours();
    void contactAddedStatus_data();
    void contactAddedStatus();
    void dupeFollowsTheLog();
    void deletedEntities();
    void refreshes();

private:
    // One database for the whole test case, created once in initTestCase. The model and tester are
    // rebuilt before each test function instead.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<AlertTableModel> m_model;
    // Checks every index and signal the model produces against Qt's model rules while the test
    // runs. Failures are reported as QtTest failures.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestAlertTableModel::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestAlertTableModel::init()
{
    // The tester is dropped first so it is never left attached to a model that is being replaced.
    m_tester.reset();
    m_model = std::make_unique<AlertTableModel>();
    // The model asks this clock, not the wall clock, for the current time. clusterAlertOnWsjtxRow
    // installs a later clock to push a row past its limit.
    m_model->setClock([] { return now; });
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Clears any contest a previous test set, so dupe counting stays off unless a test enables it.
    QVERIFY(LogParam::setContestId(QString()));
}

void TestAlertTableModel::merging_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<QVariantMap>("edits");
    QTest::addColumn<int>("rows");

    // The first alert is on 14.07400 MHz, CW, OK1ABC.
    QTest::newRow("same frequency") << 14.07400 << QVariantMap() << 1;
    // Exactly 5 kHz either side still merges into the first row. 5.5 kHz up and 5.1 kHz down give
    // a second row, because 14.07400 - 14.06890 = 0.0051 MHz.
    QTest::newRow("5 kHz up") << 14.07900 << QVariantMap() << 1;
    QTest::newRow("5 kHz down") << 14.06900 << QVariantMap() << 1;
    QTest::newRow("4.9 kHz up") << 14.07890 << QVariantMap() << 1;
    QTest::newRow("5.5 kHz up") << 14.07950 << QVariantMap() << 2;
    QTest::newRow("5.1 kHz down") << 14.06890 << QVariantMap() << 2;
    // Callsigns compare case-sensitively, so the lower-case form opens its own row.
    QTest::newRow("other letter case") << 14.07400 << QVariantMap{{"callsign", "ok1abc"}} << 2;
    QTest::newRow("other mode group") << 14.07400 << QVariantMap{{"modeGroup", "FTx"}} << 2;
}

void TestAlertTableModel::merging()
{
    QFETCH(double, freq);
    QFETCH(QVariantMap, edits);
    QFETCH(int, rows);

    // A fresh row shows 0 in the updated column; the counter only rises when a later alert merges
    // into it.
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.07400));
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnUpdated), QStringLiteral("0"));

    // The spies are attached after the first alert, so they record only what the second alert
    // causes.
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    const SpotAlert second = alertOf(SpotAlert::DXSPOT, {"A"}, freq, edits);
    m_model->addAlert(second);

    QCOMPARE(m_model->rowCount(), rows);
    if (rows == 1) {
        // A merge raises the counter to 1 and shows the new alert's frequency with five decimals,
        // e.g. 14.07890.
        QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnUpdated), QStringLiteral("1"));
        // The row shows the latest alert.
        QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnFrequency), QString::number(freq, 'f', 5));
        // A merge sends one dataChanged covering the whole row, columns 0 to 7, rather than one
        // signal per changed cell.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), m_model->index(0, 0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), m_model->index(0, 7));
    } else {
        // The new one stands first, the first one below it, both never updated.
        QCOMPARE(inserted.size(), 1);
        // The second argument of rowsInserted is the first new row. 0 means a new alert is
        // inserted at the top, above older rows.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnCallsign), second.spot.callsign);
        QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnMode), second.spot.modeGroupString);
        QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnUpdated), QStringLiteral("0"));
        QCOMPARE(cell(*m_model, 1, AlertTableModel::ColumnUpdated), QStringLiteral("0"));
    }
}

void TestAlertTableModel::ruleNamesMergeSorted()
{
    // Rule names of merged alerts form a sorted union without duplicates. The sort is
    // case-sensitive, so "a" follows "C" in "A,B,C,a". Three alerts give counter 2 because only
    // the two merges count.
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"B"}, 14.074));
    QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnRuleName), QStringLiteral("B"));
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A", "B"}, 14.074));
    QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnRuleName), QStringLiteral("A,B"));
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"a", "C"}, 14.074));
    QCOMPARE(cell(*m_model, 0, AlertTableModel::ColumnRuleName), QStringLiteral("A,B,C,a"));
    QCOMPARE(m_model->getTableRecord(0).counter, qint64(2));
}

void TestAlertTableModel::clusterAlertOnWsjtxRow()
{
    SpotAlert wsjtx = alertOf(SpotAlert::WSJTXCQSPOT, {"FT8"}, 14.074, {{"modeGroup", "FTx"}});
    // The decode is 590 s old at the fixed clock, so a 10 s clock step later brings it to exactly
    // 600 s.
    wsjtx.spot.dateTime = now.addSecs(-590);
    wsjtx.spot.spotter = QStringLiteral("OK1XYZ");
    m_model->addAlert(wsjtx);

    // 1 kHz above the decode and in the same mode group, so the cluster spot merges into the
    // WSJT-X row.
    SpotAlert cluster = alertOf(SpotAlert::DXSPOT, {"DX"}, 14.075, {{"modeGroup", "FTx"}, {"comment", "FT8 -12dB"}});
    cluster.spot.dateTime = now;
    cluster.spot.spotter = QStringLiteral("W3LPL");
    // Every field set here differs from the decode's, so the checks below can tell which side each
    // value came from.
    cluster.spot.dxcc_spotter.dxcc = 291;
    cluster.spot.dxcc_spotter.country = QStringLiteral("United States");
    cluster.spot.band = QStringLiteral("40m");
    cluster.spot.decode.message.clear();
    cluster.spot.status = DxccStatus::Worked;
    m_model->addAlert(cluster);

    QCOMPARE(m_model->rowCount(), 1);
    const AlertTableModel::AlertTableRecord record = m_model->getTableRecord(0);
    // A cluster alert on a WSJT-X row takes only comment, spotter and spotter country. Source,
    // time, frequency, band, status, decode text and grid stay the decode's. The counter and
    // merged rule names still update, while alert.ruleNameList keeps only "FT8".
    QCOMPARE(record.alert.source, int(SpotAlert::WSJTXCQSPOT));
    QCOMPARE(record.counter, qint64(1));
    QCOMPARE(record.ruleNames, QStringList({"DX", "FT8"}));
    QCOMPARE(record.alert.spot.comment, QStringLiteral("FT8 -12dB"));
    QCOMPARE(record.alert.spot.spotter, QStringLiteral("W3LPL"));
    QCOMPARE(record.alert.spot.dxcc_spotter.country, QStringLiteral("United States"));
    // Everything else is still the decode's.
    QCOMPARE(record.alert.spot.dateTime, now.addSecs(-590));
    QCOMPARE(record.alert.spot.freq, 14.074);
    QCOMPARE(record.alert.spot.band, QStringLiteral("20m"));
    QCOMPARE(record.alert.spot.status, DxccStatus::NewEntity);
    QCOMPARE(record.alert.spot.decode.message, QStringLiteral("CQ OK1ABC JN79"));
    QCOMPARE(record.alert.spot.grid, QStringLiteral("JN79"));
    QCOMPARE(record.alert.ruleNameList, QStringList{"FT8"});

    // Ten minutes after the decode the row goes, though the cluster spot is fresh.
    m_model->aging(600);
    QCOMPARE(m_model->rowCount(), 1);
    m_model->setClock([] { return now.addSecs(10); });
    m_model->aging(600);
    QCOMPARE(m_model->rowCount(), 0);

    // A WSJT-X alert on a cluster row replaces it whole.
    m_model->addAlert(cluster);
    m_model->addAlert(wsjtx);
    QCOMPARE(m_model->getTableRecord(0).alert.source, int(SpotAlert::WSJTXCQSPOT));
    QCOMPARE(m_model->getTableRecord(0).alert.spot.spotter, QStringLiteral("OK1XYZ"));
}

void TestAlertTableModel::aging_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QList<int>>("ages");   // seconds before now of each spot
    QTest::addColumn<QList<int>>("kept");

    // Rows survive only while their age is under the limit: 599 s stays, 600 s goes. A spot dated
    // in the future has a negative age and stays. A limit of 0 or less turns aging off.
    QTest::newRow("ten minutes") << 600 << QList<int>{0, 1, 599, 600, 601, 3600} << QList<int>{0, 1, 599};
    QTest::newRow("one minute") << 60 << QList<int>{59, 60, 61} << QList<int>{59};
    QTest::newRow("spot from the future") << 60 << QList<int>{-120, 60} << QList<int>{-120};
    QTest::newRow("never") << 0 << QList<int>{0, 600, 100000} << QList<int>{0, 600, 100000};
    QTest::newRow("negative") << -60 << QList<int>{0, 600} << QList<int>{0, 600};
}

void TestAlertTableModel::aging()
{
    QFETCH(int, seconds);
    QFETCH(QList<int>, ages);
    QFETCH(QList<int>, kept);

    // Each spot its own station, so nothing merges.
    for (int age : ages) {
        // Each spot gets a callsign built from its age, e.g. K599, so no two rows merge.
        SpotAlert alert = alertOf(SpotAlert::DXSPOT, {"A"}, 14.074, {{"callsign", QStringLiteral("K%1").arg(age)}});
        alert.spot.dateTime = now.addSecs(-age);
        m_model->addAlert(alert);
    }
    m_model->aging(seconds);

    QList<int> left;
    // New rows go in at the top, so reading from the last row up yields the ages in the order they
    // were added, which is the order of the kept list.
    for (int row = m_model->rowCount() - 1; row >= 0; --row)
        left << int(m_model->getTableRecord(row).alert.spot.dateTime.secsTo(now));
    QCOMPARE(left, kept);
}

void TestAlertTableModel::agingOffSendsNoReset()
{
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074));
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelAboutToBeReset);
    // Aging that is switched off, and an empty list of deleted entities, must not reset the model.
    // An enabled aging pass resets it exactly once.
    m_model->aging(0);
    m_model->aging(-1);
    m_model->updateSpotsDxccStatusWhenQSODeleted({});
    QCOMPARE(reset.size(), 0);
    m_model->aging(60);
    QCOMPARE(reset.size(), 1);
}

void TestAlertTableModel::sortValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("sortValue");
    QTest::addColumn<QString>("display");

    const QDateTime time(QDate(2026, 5, 1), QTime(12, 30, 15), Qt::UTC);
    QTest::newRow("rule name") << 0 << QVariant(QStringLiteral("A,B")) << "A,B";
    QTest::newRow("callsign") << 1 << QVariant(QStringLiteral("OK1ABC")) << "OK1ABC";
    QTest::newRow("frequency") << 2 << QVariant(14.0745) << "14.07450";
    QTest::newRow("mode") << 3 << QVariant(QStringLiteral("CW")) << "CW";
    // The two alerts in sortValues merge, so the updated column holds 1, returned as qulonglong.
    QTest::newRow("updated") << 4 << QVariant(qulonglong(1)) << "1";
    // An empty display string means only part of the text is checked: the last-update time has to
    // contain "30:15".
    QTest::newRow("last update") << 5 << QVariant(time) << "";
    QTest::newRow("comment") << 6 << QVariant(QStringLiteral("CQ TEST up 2")) << "CQ TEST up 2";
    QTest::newRow("member") << 7 << QVariant(QStringLiteral("LZDX,HSC")) << "LZDX,HSC";
}

void TestAlertTableModel::sortValues()
{
    QFETCH(int, column);
    QFETCH(QVariant, sortValue);
    QFETCH(QString, display);

    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"B"}, 14.0745, {{"members", "LZDX,HSC"}}));
    // The second alert merges into the first, giving one row with rule names "A,B" and counter 1.
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.0745, {{"members", "LZDX,HSC"}}));

    const QModelIndex index = m_model->index(0, column);
    // Qt::UserRole carries the sort value. Comparing meta types too makes, for example, the
    // frequency sort as a double rather than as text.
    const QVariant value = index.data(Qt::UserRole);
    QCOMPARE(value.metaType(), sortValue.metaType());
    QCOMPARE(value, sortValue);
    if (!display.isEmpty())
        QCOMPARE(index.data().toString(), display);
    else
        QVERIFY(index.data().toString().contains(QLatin1String("30:15")));
    // Only horizontal headers exist, and no cell is editable.
    QCOMPARE(m_model->headerData(column, Qt::Horizontal).toString().isEmpty(), false);
    QVERIFY(!m_model->headerData(column, Qt::Vertical).isValid());
    QVERIFY(!m_model->flags(index).testFlag(Qt::ItemIsEditable));
}

void TestAlertTableModel::callsignColours()
{
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074));
    const QModelIndex call = m_model->index(0, AlertTableModel::ColumnCallsign);
    const QColor plain = call.data(Qt::BackgroundRole).value<QColor>();
    // The callsign cell's background comes from Data::statusToColor for the row's status with the
    // dupe flag off, and it has a foreground colour. Other columns, such as mode, carry neither
    // role.
    QCOMPARE(plain, Data::statusToColor(DxccStatus::NewEntity, false, Qt::transparent));
    QVERIFY(call.data(Qt::ForegroundRole).value<QColor>().isValid());
    QVERIFY(!m_model->index(0, AlertTableModel::ColumnMode).data(Qt::BackgroundRole).isValid());
    QVERIFY(!m_model->index(0, AlertTableModel::ColumnMode).data(Qt::ForegroundRole).isValid());

    // A dupe takes the dupe colour, whatever its status.
    SpotAlert dupe = alertOf(SpotAlert::DXSPOT, {"A"}, 14.074);
    // A dupeCount of 1 merges into the row and switches the colour to the dupe variant of the same
    // status.
    dupe.spot.dupeCount = 1;
    m_model->addAlert(dupe);
    QCOMPARE(call.data(Qt::BackgroundRole).value<QColor>(), Data::statusToColor(DxccStatus::NewEntity, true, Qt::transparent));
    QVERIFY(call.data(Qt::BackgroundRole).value<QColor>() != plain);
}

void TestAlertTableModel::contactAddedStatus_data()
{
    QTest::addColumn<QString>("spotGroup");
    QTest::addColumn<int>("spotStatus");
    QTest::addColumn<int>("qsoDxcc");
    QTest::addColumn<QString>("qsoBand");
    QTest::addColumn<QString>("qsoMode");
    QTest::addColumn<int>("expected");

    const int newEntity = int(DxccStatus::NewEntity), newMode = int(DxccStatus::NewMode),
              newBand = int(DxccStatus::NewBand), worked = int(DxccStatus::Worked);
    // The base spot is entity 503 on 20m. A contact with the same entity, band and mode group
    // makes it Worked; another band or mode group leaves NewBand or NewMode, and another entity
    // changes nothing.
    QTest::newRow("same slot") << "CW" << newEntity << 503 << "20m" << "CW" << worked;
    QTest::newRow("other mode group") << "CW" << newEntity << 503 << "20m" << "SSB" << newMode;
    // The status is never raised: a NewMode spot stays NewMode after a contact in another mode.
    QTest::newRow("new mode stays") << "CW" << newMode << 503 << "20m" << "SSB" << newMode;
    QTest::newRow("other band") << "CW" << newEntity << 503 << "40m" << "CW" << newBand;
    QTest::newRow("other entity") << "CW" << newEntity << 230 << "20m" << "CW" << newEntity;
    // FT8 and RTTY contacts both settle an FTx spot, while a CW contact leaves it a new mode.
    QTest::newRow("FT8 contact, FTx spot") << "FTx" << newEntity << 503 << "20m" << "FT8" << worked;
    QTest::newRow("RTTY contact, FTx spot") << "FTx" << newMode << 503 << "20m" << "RTTY" << worked;
    QTest::newRow("CW contact, FTx spot") << "FTx" << newMode << 503 << "20m" << "CW" << newMode;
}

void TestAlertTableModel::contactAddedStatus()
{
    QFETCH(QString, spotGroup);
    QFETCH(int, spotStatus);
    QFETCH(int, qsoDxcc);
    QFETCH(QString, qsoBand);
    QFETCH(QString, qsoMode);
    QFETCH(int, expected);

    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074, {{"modeGroup", spotGroup}, {"status", spotStatus}}));
    // Spied after the alert is added, so only the contact's reset is counted; each added contact
    // resets the model once.
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // The contact's callsign differs from the spot's, so the status follows entity, band and mode
    // rather than the station.
    m_model->updateSpotsStatusWhenQSOAdded(contact(QStringLiteral("OK1XYZ"), qsoDxcc, qsoBand, qsoMode));
    QCOMPARE(int(m_model->getTableRecord(0).alert.spot.status), expected);
    QCOMPARE(reset.size(), 1);

    // An edited contact changes nothing.
    m_model->updateSpotsStatusWhenQSOUpdated(contact(QStringLiteral("OK1ABC"), 503, "20m", "CW"));
    QCOMPARE(int(m_model->getTableRecord(0).alert.spot.status), expected);
}

void TestAlertTableModel::dupeFollowsTheLog()
{
    // A contest with dupes per band and mode.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    // Dupe type 3 counts dupes per band and mode, as the comment above says.
    QVERIFY(LogParam::setContestDupeType(3));

    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074));
    // The DL1ABC alert is added last and so sits in row 0; the OK1ABC alert is in row 1.
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 7.010, {{"callsign", "DL1ABC"}, {"band", "40m"}}));
    const auto dupes = [this] {
        return QList<quint64>{m_model->getTableRecord(0).alert.spot.dupeCount,
                              m_model->getTableRecord(1).alert.spot.dupeCount};
    };

    // Each matching contact adds one to the matching row's dupe count, so two contacts give 2.
    m_model->updateSpotsStatusWhenQSOAdded(contact(QStringLiteral("OK1ABC"), 503, "20m", "CW"));
    QCOMPARE(dupes(), (QList<quint64>{0, 1}));
    m_model->updateSpotsStatusWhenQSOAdded(contact(QStringLiteral("OK1ABC"), 503, "20m", "CW"));
    QCOMPARE(dupes(), (QList<quint64>{0, 2}));
    // Another mode, another callsign: no dupe.
    m_model->updateSpotsStatusWhenQSOAdded(contact(QStringLiteral("OK1ABC"), 503, "20m", "SSB"));
    // DL1ABD is one letter off DL1ABC, and no dupe is counted, so callsigns must match exactly.
    m_model->updateSpotsStatusWhenQSOAdded(contact(QStringLiteral("DL1ABD"), 230, "40m", "CW"));
    QCOMPARE(dupes(), (QList<quint64>{0, 2}));

    // Deleting a matching contact takes one off the count.
    m_model->updateSpotsDupeWhenQSODeleted(contact(QStringLiteral("OK1ABC"), 503, "20m", "CW"));
    QCOMPARE(dupes(), (QList<quint64>{0, 1}));
    // A row at 0 stays at 0.
    m_model->updateSpotsDupeWhenQSODeleted(contact(QStringLiteral("DL1ABC"), 230, "40m", "CW"));
    QCOMPARE(dupes(), (QList<quint64>{0, 1}));

    // resetDupe zeroes every row, whatever the log holds.
    m_model->resetDupe();
    QCOMPARE(dupes(), (QList<quint64>{0, 0}));
    // The contest is cleared again so the shared database does not carry it into other tests.
    QVERIFY(LogParam::setContestId(QString()));
}

void TestAlertTableModel::deletedEntities()
{
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074, {{"status", int(DxccStatus::Worked)}}));
    SpotAlert german = alertOf(SpotAlert::DXSPOT, {"A"}, 7.010,
                               {{"callsign", "DL1ABC"}, {"band", "40m"}, {"status", int(DxccStatus::Worked)}});
    // The base spot is entity 503, and the German alert sits in row 0 because it came last.
    german.spot.dxcc.dxcc = 230;
    m_model->addAlert(german);

    // The log is empty: the entity of the deleted contacts is new again; the other stays.
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    // Row 1 is on entity 503, one of the deleted ones, and turns NewEntity because the log has no
    // contacts left. Entity 100 matches no row, and row 0's entity 230 keeps Worked.
    m_model->updateSpotsDxccStatusWhenQSODeleted({503, 100});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(m_model->getTableRecord(1).alert.spot.status, DxccStatus::NewEntity);
    QCOMPARE(m_model->getTableRecord(0).alert.spot.status, DxccStatus::Worked);
}

void TestAlertTableModel::refreshes()
{
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestDupeType(1));
    m_model->addAlert(alertOf(SpotAlert::DXSPOT, {"A"}, 14.074, {{"status", int(DxccStatus::Confirmed)}}));

    // The empty log: no dupe, a new entity.
    SpotAlert dupe = alertOf(SpotAlert::DXSPOT, {"A"}, 14.074);
    dupe.spot.dupeCount = 3;
    m_model->addAlert(dupe);
    // The recalculations ignore the stored values and work from the log. With no contacts in it,
    // the merged dupe count of 3 falls to 0 and the Confirmed status becomes NewEntity.
    m_model->recalculateDupe();
    QCOMPARE(m_model->getTableRecord(0).alert.spot.dupeCount, quint64(0));
    m_model->recalculateDxccStatus();
    QCOMPARE(m_model->getTableRecord(0).alert.spot.status, DxccStatus::NewEntity);

    m_model->clear();
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(LogParam::setContestId(QString()));
}

QTEST_MAIN(TestAlertTableModel)

#include "tst_alerttablemodel.moc"
