// The band status table on fixture contacts in a migrated database: letters, tool tips and
// colours of the cells, the station filter, the highlighted band, and band names and
// callsigns that hold SQL text.

#include <memory>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "common/dxcctablereference.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "models/modeltesthelpers.h"
#include "models/dxcctablemodel.h"
#include "ui/dxcctablewidget.h"

namespace {

using ModelTest::exec;

// colours() compares painted pixels and BackgroundRole against this value; near() allows a small
// difference in each channel.
const QColor confirmedColor(76, 200, 80);   // the default colour of new band and mode
// Used for cells that have contacts but no confirmation from a source the settings count. With
// "nothing counts" every filled cell gets it.
const QColor workedColor(255, 165, 0);

// A statement with bound values.
bool execBound(const QString &sql, const QVariantList &values)
{
    // The SQL is prepared before anything is bound, so a syntax error shows up here with the
    // statement text in the warning.
    QSqlQuery query;
    if (!query.prepare(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    // Values bind positionally, in list order, to the ? placeholders. They reach the database as
    // values, never as SQL text.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    // Failure is reported with the statement and the driver's error, and the caller sees false, so
    // a QVERIFY on the result fails the test.
    qWarning() << sql << query.lastError().text();
    return false;
}

// The contacts are emptied first, so the fixture rows are the only contacts. The && skips the
// fixture file if the DELETE fails.
bool loadFixture()
{
    return ModelTest::exec(QStringLiteral("DELETE FROM contacts"))
           && ModelTest::execFile(QStringLiteral(TUVO_TEST_DATA_DIR "/widgets/dxcctable.sql"));
}

// Returns -1 when the query fails or yields no row. Tests compare the count before and after a
// call to show that no contact was added or removed.
int contactCount()
{
    QSqlQuery query;
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && query.next() ? query.value(0).toInt() : -1;
}

// Returns the first band of that name in the band plan list. A name the list lacks, such as a
// disabled one, gives a default-constructed Band.
Band band(const QString &name)
{
    for (const Band &band : BandPlan::bandsList(false, false)) {
        if (band.name == name)
            return band;
    }
    return Band();
}

// The table as text: "header|header...;" then one line per row, cells by "|", rows by ";".
QString render(const QAbstractItemModel *model, int role = Qt::DisplayRole)
{
    // Empty cells leave adjacent separators, e.g. "CW|W|W||W" has no letters in the 15m column.
    QStringList lines;
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    lines << headers.join(u'|');
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data(role).toString();
        lines << cells.join(u'|');
    }
    return lines.join(u';');
}

// Returns -1 when no header matches. model->index() then gives an invalid index, which
// lettersAndToolTips checks with isValid().
int columnOf(const QAbstractItemModel *model, const QString &header)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == header)
            return column;
    }
    return -1;
}

// Rows are found by the mode group text in column 0 ("CW", "DIGITAL", "PHONE").
int rowOf(const QAbstractItemModel *model, const QString &group)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == group)
            return row;
    }
    return -1;
}

// Only red, green and blue are compared, each within 8; alpha is ignored.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

// The columns expected after init() enables exactly these four bands, in this order, after the
// mode group column.
const QString header = QStringLiteral("Mode|40m|20m|15m|6m");

} // namespace

// The database and fixture are built once for all tests. Each test gets a fresh widget and model
// tester from init() and loses them in cleanup().
class TestDxccTableWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void table_data();
    void table();
    void lettersAndToolTips_data();
    void lettersAndToolTips();
    void colours_data();
    void colours();
    void highlightedBand();
    void hostileBandNames_data();
    void hostileBandNames();
    void clearAndEmptySubjects();
    void noEnabledBandChangesNothing();
    void failedQueryShowsAnEmptyTable();

private:
    // Lives for the whole run. cleanupTestCase() resets it after every per-test object is gone.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DxccTableWidget> m_table;
    // Checks every change of the table's model for consistency and reports breaches as QtTest
    // failures.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestDxccTableWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Snapshot of the migrated bands before any test edits them. init() copies it back so renames
    // and enabled flags never leak between tests.
    QVERIFY(exec(QStringLiteral("CREATE TABLE bands_seeded AS SELECT * FROM bands")));
    // Loaded once. Tests that alter contacts restore them themselves, as hostileBandNames does
    // with its scope guard.
    QVERIFY(loadFixture());
}

void TestDxccTableWidget::cleanupTestCase()
{
    m_db.reset();
}

void TestDxccTableWidget::init()
{
    // Bands are restored from the snapshot first, so the enable step below always starts from the
    // seeded rows.
    QVERIFY(exec(QStringLiteral("DELETE FROM bands")));
    QVERIFY(exec(QStringLiteral("INSERT INTO bands SELECT * FROM bands_seeded")));
    // The boolean expression enables exactly 40m, 20m, 15m and 6m and disables every other band.
    QVERIFY(exec(QStringLiteral("UPDATE bands SET enabled = (name IN ('40m', '20m', '15m', '6m'))")));
    // No station profile: as table_data shows, contacts from every own entity count.
    QVERIFY(useStationProfile(QString(), 0));
    // These three settings are the defaults the letter and tool tip tests expect: LoTW and paper
    // confirm, eQSL does not.
    QVERIFY(LogParam::setDxccConfirmedByLotw(true));
    QVERIFY(LogParam::setDxccConfirmedByPaper(true));
    QVERIFY(LogParam::setDxccConfirmedByEqsl(false));

    m_table = std::make_unique<DxccTableWidget>();
    // A fixed size keeps the painted checks in colours() and highlightedBand() working on a known
    // layout.
    m_table->resize(600, 200);
    // Created after the widget, on the widget's model, so it sees every later reset and fill.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_table->model(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestDxccTableWidget::cleanup()
{
    // The tester goes first because it watches the model of the table that is destroyed next.
    m_tester.reset();
    m_table.reset();
}

void TestDxccTableWidget::table_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("profileDxcc");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("expected");

    // One row per mode group; W is worked, L LoTW, P paper and e eQSL, as the tool tips in
    // lettersAndToolTips spell out.
    const QString entity230 = header + QStringLiteral(";CW|W|W||W;DIGITAL|e||eL|;PHONE||LP|P|L");
    QTest::newRow("entity, no station profile: every own entity counts") << "" << 0 << 230 << "" << entity230;
    // With own entity 503 the 6m contacts drop out: CW 6m loses W and PHONE 6m loses L.
    QTest::newRow("entity, profile of own entity 503")
        << "home" << 503 << 230 << "" << header + QStringLiteral(";CW|W|W||;DIGITAL|e||eL|;PHONE||LP|P|");
    // With profile DXCC 0 only contacts made from own entity 0 count, which leaves just the W in
    // CW 6m.
    QTest::newRow("entity, profile with DXCC 0: only own entity 0")
        << "nowhere" << 0 << 230 << "" << header + QStringLiteral(";CW||||W;DIGITAL||||;PHONE||||");
    // The three mode group rows appear even when no contact matches, all cells empty.
    QTest::newRow("entity without contacts: a row per mode group")
        << "" << 0 << 1 << "" << header + QStringLiteral(";CW||||;DIGITAL||||;PHONE||||");
    QTest::newRow("another entity") << "" << 0 << 503 << "" << header + QStringLiteral(";CW||L||;DIGITAL||||;PHONE||||");
    // The lower-case callsign still finds contacts. The rows differ from the entity rows because
    // only that station's contacts count.
    QTest::newRow("callsign in lower case") << "" << 0 << 0 << "dl1aa"
                                            << header + QStringLiteral(";CW||W||;DIGITAL||||;PHONE|||P|");
    // The quote is matched as part of the callsign, so the fixture contact with that call shows up
    // as worked on 40m CW.
    QTest::newRow("callsign holding a quote") << "" << 0 << 0 << "x'y"
                                              << header + QStringLiteral(";CW|W|||;DIGITAL||||;PHONE||||");
    // This and the next two rows hold SQL text. Each must match nothing and change no contact,
    // which table() checks with contactCount().
    QTest::newRow("callsign closing the literal")
        << "" << 0 << 0 << "DL1AA' OR '1'='1" << header + QStringLiteral(";CW||||;DIGITAL||||;PHONE||||");
    QTest::newRow("callsign with a comment") << "" << 0 << 0 << "' OR 1=1 --"
                                             << header + QStringLiteral(";CW||||;DIGITAL||||;PHONE||||");
    QTest::newRow("callsign ending the statement")
        << "" << 0 << 0 << "X'; DELETE FROM contacts; --" << header + QStringLiteral(";CW||||;DIGITAL||||;PHONE||||");
}

void TestDxccTableWidget::table()
{
    QFETCH(QString, profile);
    QFETCH(int, profileDxcc);
    QFETCH(int, dxcc);
    QFETCH(QString, callsign);
    QFETCH(QString, expected);

    QVERIFY(useStationProfile(profile, profileDxcc));
    // Counted before the call so that any statement carried in the callsign that altered contacts
    // makes the count differ.
    const int contacts = contactCount();
    // An empty callsign selects the entity path; every row passes 20m as the highlighted band.
    if (callsign.isEmpty())
        m_table->setDxcc(dxcc, band(QStringLiteral("20m")));
    else
        m_table->setDxCallsign(callsign, band(QStringLiteral("20m")));

    // Even an all-empty table stays visible; only clearing or an empty subject hides it (see
    // clearAndEmptySubjects).
    QVERIFY(!m_table->isHidden());
    QCOMPARE(render(m_table->model()), expected);
    QCOMPARE(contactCount(), contacts);
    QCOMPARE(m_table->objectName(), QStringLiteral("dxccTableView"));
    QVERIFY(m_table->verticalHeader()->isHidden());
    // Only the first column, the mode group, is checked for sizing to its contents.
    QCOMPARE(m_table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
}

void TestDxccTableWidget::lettersAndToolTips_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("toolTip");

    // Each tool tip spells out the cell's letters in the same order, joined by ", ".
    QTest::newRow("worked only in CW") << "CW" << "20m" << "W" << "Worked";
    QTest::newRow("band worked in CW, nothing in other groups") << "DIGITAL" << "20m" << "" << "";
    QTest::newRow("LoTW and paper") << "PHONE" << "20m" << "LP" << "LoTW, Paper";
    // The e is shown although init() turns eQSL confirmation off: the letters do not depend on the
    // confirmation settings.
    QTest::newRow("eQSL on one of two contacts") << "DIGITAL" << "40m" << "e" << "eQSL";
    QTest::newRow("eQSL and LoTW") << "DIGITAL" << "15m" << "eL" << "eQSL, LoTW";
    QTest::newRow("paper, eQSL unset") << "PHONE" << "15m" << "P" << "Paper";
    QTest::newRow("LoTW from an unknown own entity") << "PHONE" << "6m" << "L" << "LoTW";
    // A 6m CW contact with a mode the mode table does not know adds nothing beyond the W already
    // there.
    QTest::newRow("unknown mode not counted") << "CW" << "6m" << "W" << "Worked";
}

void TestDxccTableWidget::lettersAndToolTips()
{
    QFETCH(QString, group);
    QFETCH(QString, band);
    QFETCH(QString, letters);
    QFETCH(QString, toolTip);

    // The leading :: reaches the band() helper, which the fetched QString named band hides.
    m_table->setDxcc(230, ::band(QStringLiteral("20m")));
    const QAbstractItemModel *model = m_table->model();
    const QModelIndex cell = model->index(rowOf(model, group), columnOf(model, band));
    QVERIFY(cell.isValid());
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), letters);
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), toolTip);
    // Band cells are centred. The mode group column returns no alignment, as the next check shows.
    QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // The mode group column is the query's own.
    QCOMPARE(model->index(cell.row(), 0).data(Qt::TextAlignmentRole), QVariant());
}

void TestDxccTableWidget::colours_data()
{
    // The three settings applied after the table is filled, to test that painting reads them.
    QTest::addColumn<bool>("byLotw");
    QTest::addColumn<bool>("byPaper");
    QTest::addColumn<bool>("byEqsl");
    // Per cell of entity 230 ("group band"): c confirmed colour, w worked colour, - none.
    QTest::addColumn<QString>("expected");

    // Cells: CW 20m (W), PHONE 20m (LP), DIGITAL 40m (e), DIGITAL 15m (eL), PHONE 15m (P),
    // PHONE 6m (L), DIGITAL 20m (empty).
    QTest::newRow("default settings: LoTW and paper") << true << true << false << "w c w c c c -";
    // A cell is painted confirmed when one of its letters is a source that counts. Here DIGITAL
    // 40m "e" and DIGITAL 15m "eL" qualify, but PHONE 20m "LP" does not.
    QTest::newRow("only eQSL") << false << false << true << "w w c c w w -";
    QTest::newRow("only paper") << false << true << false << "w c w w c w -";
    QTest::newRow("only LoTW") << true << false << false << "w c w c w c -";
    // Every filled cell falls back to the worked colour; the empty DIGITAL 20m cell stays
    // unpainted.
    QTest::newRow("nothing counts") << false << false << false << "w w w w w w -";
    // CW 20m holds only W, so it stays worked even when every source counts.
    QTest::newRow("everything counts") << true << true << true << "w c c c c c -";
}

void TestDxccTableWidget::colours()
{
    QFETCH(bool, byLotw);
    QFETCH(bool, byPaper);
    QFETCH(bool, byEqsl);
    QFETCH(QString, expected);

    m_table->setDxcc(230, band(QStringLiteral("20m")));
    // The widget must be shown and exposed before grab() renders real pixels.
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    // Settings are read at every repaint: a change after the query shows.
    QVERIFY(LogParam::setDxccConfirmedByLotw(byLotw));
    QVERIFY(LogParam::setDxccConfirmedByPaper(byPaper));
    QVERIFY(LogParam::setDxccConfirmedByEqsl(byEqsl));
    // grab() renders the widget into a pixmap in widget coordinates, taken after the settings
    // change.
    const QImage image = m_table->grab().toImage();

    // Same order as the words in each expected string.
    static const std::pair<const char *, const char *> cells[] = {{"CW", "20m"},      {"PHONE", "20m"}, {"DIGITAL", "40m"},
                                                                  {"DIGITAL", "15m"}, {"PHONE", "15m"}, {"PHONE", "6m"},
                                                                  {"DIGITAL", "20m"}};
    const QStringList kinds = expected.split(u' ');
    const QAbstractItemModel *model = m_table->model();
    // visualRect() is in viewport coordinates; this offset moves it into the grabbed image's
    // coordinates.
    const QPoint viewportOffset = m_table->viewport()->mapTo(m_table.get(), QPoint(0, 0));
    // An empty cell should show the palette's base colour.
    const QColor base = m_table->palette().color(QPalette::Base);
    for (int i = 0; i < kinds.size(); ++i) {
        const QModelIndex cell = model->index(rowOf(model, QLatin1String(cells[i].first)),
                                              columnOf(model, QLatin1String(cells[i].second)));
        const QColor wanted = kinds.at(i) == u'c' ? confirmedColor : kinds.at(i) == u'w' ? workedColor : base;
        const QRect rect = m_table->visualRect(cell).translated(viewportOffset);
        // Samples a point 3 pixels in from the cell's top-left corner, away from its edge.
        const QColor painted = image.pixelColor(rect.topLeft() + QPoint(3, 3));
        QVERIFY2(near(painted, wanted), qPrintable(QStringLiteral("%1 %2: painted %3, expected %4")
                                                       .arg(QLatin1String(cells[i].first), QLatin1String(cells[i].second),
                                                            painted.name(), wanted.name())));
        if (kinds.at(i) == u'-') {
            // An empty cell supplies no background, so the view paints base.
            QCOMPARE(cell.data(Qt::BackgroundRole), QVariant());
        } else {
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), wanted);
            // The text stays readable on the colour.
            const QColor text = cell.data(Qt::ForegroundRole).value<QColor>();
            QVERIFY(text.isValid());
            // The foreground's lightness must differ from the background's by more than 60.
            QVERIFY(qAbs(text.lightness() - wanted.lightness()) > 60);
        }
    }
}

void TestDxccTableWidget::highlightedBand()
{
    const QAbstractItemModel *model = m_table->model();
    // Collects the names of headers that carry a BackgroundRole. A brush other than dark grey
    // returns a one-item marker list, so the comparison fails.
    const auto highlighted = [model] {
        QStringList names;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant brush = model->headerData(column, Qt::Horizontal, Qt::BackgroundRole);
            if (brush.isValid()) {
                if (brush.value<QBrush>() != QBrush(Qt::darkGray))
                    return QStringList{QStringLiteral("wrong brush")};
                names << model->headerData(column, Qt::Horizontal).toString();
            }
        }
        return names;
    };

    // The highlight follows the band of the latest call, whether it came through setDxcc or
    // setDxCallsign.
    m_table->setDxcc(230, band(QStringLiteral("20m")));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("20m")});
    m_table->setDxCallsign(QStringLiteral("DL1AA"), band(QStringLiteral("40m")));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("40m")});
    m_table->setDxcc(230, band(QStringLiteral("6m")));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("6m")});

    // The same name with other edges or another satellite designator is another band.
    Band other = band(QStringLiteral("15m"));
    // Moving the upper edge by 0.05 is enough to lose the highlight, so the match is on more than
    // the name.
    other.end += 0.05;
    m_table->setDxcc(230, other);
    QCOMPARE(highlighted(), QStringList());
    Band satellite = band(QStringLiteral("15m"));
    satellite.satDesignator = QStringLiteral("X");
    m_table->setDxcc(230, satellite);
    QCOMPARE(highlighted(), QStringList());
    // A band that is not shown.
    m_table->setDxcc(230, band(QStringLiteral("160m")));
    QCOMPARE(highlighted(), QStringList());
    // A default-constructed Band highlights nothing.
    m_table->setDxcc(230, Band());
    QCOMPARE(highlighted(), QStringList());

    // Painted: the highlighted header is darker than the others.
    m_table->setDxcc(230, band(QStringLiteral("20m")));
    m_table->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_table.get()));
    const QImage image = m_table->grab().toImage();
    const QHeaderView *headerView = m_table->horizontalHeader();
    const QPoint headerOffset = headerView->mapTo(m_table.get(), QPoint(0, 0));
    const auto lightness = [&](int column) {
        // The sample point is 3 pixels into the section, at half the header height. headerOffset
        // then moves it into the grabbed image.
        const QPoint at(headerView->sectionViewportPosition(column) + 3, headerView->height() / 2);
        return image.pixelColor(at + headerOffset).lightness();
    };
    const int col40 = columnOf(model, QStringLiteral("40m"));
    const int col20 = columnOf(model, QStringLiteral("20m"));
    const int col15 = columnOf(model, QStringLiteral("15m"));
    // The highlighted 20m header must be more than 40 lightness units darker than 40m. The failure
    // message shows the 20m value.
    QVERIFY2(lightness(col20) + 40 < lightness(col40), qPrintable(QString::number(lightness(col20))));
    // Two plain headers paint alike.
    QCOMPARE(lightness(col40), lightness(col15));
}

void TestDxccTableWidget::hostileBandNames_data()
{
    QTest::addColumn<QString>("name");

    // Each name carries a quote or SQL text, so it tests the name as a value everywhere it is
    // used.
    QTest::newRow("trailing quote") << "20m'";
    QTest::newRow("quote inside") << "20m' x";
    QTest::newRow("closing the CASE") << "a' THEN 2 ELSE 1 END) AS x, ('";
    QTest::newRow("comment") << "20m'--";
    QTest::newRow("double quote") << "20m\"";
    QTest::newRow("statement end") << "x'); DROP TABLE contacts; --";
}

void TestDxccTableWidget::hostileBandNames()
{
    QFETCH(QString, name);

    // Band names are edited in the settings; the contacts follow the renamed band.
    QVERIFY(execBound(QStringLiteral("UPDATE bands SET name = ? WHERE name = '20m'"), {name}));
    QVERIFY(execBound(QStringLiteral("UPDATE contacts SET band = ? WHERE band = '20m'"), {name}));
    // The guard puts the contacts back even when a later QCOMPARE returns early. The bands need no
    // guard because init() reloads them from bands_seeded.
    const auto restore = qScopeGuard([name] { execBound(QStringLiteral("UPDATE contacts SET band = '20m' WHERE band = ?"), {name}); });
    const int contacts = contactCount();

    // The renamed band is looked up by its new name, so the highlight can match it.
    m_table->setDxcc(230, band(name));
    QCOMPARE(render(m_table->model()),
             QStringLiteral("Mode|40m|%1|15m|6m;CW|W|W||W;DIGITAL|e||eL|;PHONE||LP|P|L").arg(name));
    // Column 2 is the renamed band's place between 40m and 15m.
    QCOMPARE(m_table->model()->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::darkGray));

    // For DL2BB only PHONE on the renamed band has a confirmation (LP). The contact count shows
    // nothing else was touched.
    m_table->setDxCallsign(QStringLiteral("DL2BB"), band(name));
    QCOMPARE(render(m_table->model()), QStringLiteral("Mode|40m|%1|15m|6m;CW||||;DIGITAL||||;PHONE||LP||").arg(name));
    QCOMPARE(contactCount(), contacts);
}

void TestDxccTableWidget::clearAndEmptySubjects()
{
    m_table->show();
    // Each pass fills the table for entity 230 first, then empties it a different way: clear(),
    // DXCC 0, or an empty callsign.
    for (int subject = 0; subject < 3; ++subject) {
        m_table->setDxcc(230, band(QStringLiteral("20m")));
        QVERIFY(!m_table->isHidden());
        QCOMPARE(m_table->model()->rowCount(), 3);
        switch (subject) {
        case 0:
            m_table->clear();
            break;
        case 1:
            m_table->setDxcc(0, band(QStringLiteral("20m")));
            break;
        default:
            m_table->setDxCallsign(QString(), band(QStringLiteral("20m")));
            break;
        }
        // Emptying hides the table and leaves a model with no rows and no columns.
        QVERIFY(m_table->isHidden());
        QCOMPARE(m_table->model()->rowCount(), 0);
        QCOMPARE(m_table->model()->columnCount(), 0);
    }
}

void TestDxccTableWidget::noEnabledBandChangesNothing()
{
    m_table->setDxcc(230, band(QStringLiteral("20m")));
    const QString shown = render(m_table->model());
    // With every band disabled, the following calls must not replace the table.
    QVERIFY(exec(QStringLiteral("UPDATE bands SET enabled = 0")));

    m_table->setDxcc(503, band(QStringLiteral("40m")));
    // Both a new entity and a new callsign leave the earlier rows in place, and the table stays
    // visible.
    QCOMPARE(render(m_table->model()), shown);
    m_table->setDxCallsign(QStringLiteral("OK1XX"), band(QStringLiteral("40m")));
    QCOMPARE(render(m_table->model()), shown);
    QVERIFY(!m_table->isHidden());

    // Cleared, it stays cleared and hidden.
    m_table->clear();
    m_table->setDxcc(503, band(QStringLiteral("40m")));
    QVERIFY(m_table->isHidden());
    QCOMPARE(m_table->model()->rowCount(), 0);
}

void TestDxccTableWidget::failedQueryShowsAnEmptyTable()
{
    // Renaming the modes table makes the table's query fail. The scope guard renames it back for
    // the later tests.
    QVERIFY(exec(QStringLiteral("ALTER TABLE modes RENAME TO modes_gone")));
    const auto restore = qScopeGuard([] { exec(QStringLiteral("ALTER TABLE modes_gone RENAME TO modes")); });
    // Cleared first, so the empty model can only come from the failed query.
    m_table->clear();
    m_table->setDxcc(230, band(QStringLiteral("20m")));
    // A failed query still shows the table, just with no rows.
    QVERIFY(!m_table->isHidden());
    QCOMPARE(m_table->model()->rowCount(), 0);
}

QTEST_MAIN(TestDxccTableWidget)
#include "tst_dxcctablewidget.moc"
