// The mode and submode boxes bound to the real modes table, under the three option sets the
// program uses: the QSO form, the contact detail dialog and the logbook's cell editor.

#include <memory>

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "models/modeltesthelpers.h"
#include "data/data.h"
#include "ui/component/modeselectioncontroller.h"

namespace {

using ModelTest::exec;

// Collects the text of every item in list order, including empty entries, so expectations can
// spell a leading blank submode entry as QString().
QStringList items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// The where clause is pasted in verbatim, so an empty string lists every mode. A failed query
// yields an empty list rather than a test error, and the name order is the order the box contents
// are compared against.
QStringList modeNames(const QString &where)
{
    QSqlQuery query;
    QStringList names;
    if (!query.exec(QStringLiteral("SELECT name FROM modes %1 ORDER BY name").arg(where)))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Gives a null string both when the mode has no row and when the query fails, so callers cannot
// tell the two apart.
QString reportOf(const QString &mode)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT rprt FROM modes WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), mode);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// The three option sets; Fixture and fillsWithoutSignals turn each one into the controller's
// constructor flags.
enum class Options
{
    Form,
    Detail,
    CellEditor
};

// Both boxes in a shown window, and the controller with the options of one user.
struct Fixture
{
    // Form and Detail pass true as the third constructor argument, and only Form passes true for
    // the last three. Those are the rows where listsModes expects enabled modes only, and where
    // applyCurrentMode expects the form's behaviour.
    explicit Fixture(Options options)
    {
        // The window is shown before the controller exists, so the boxes already sit in a visible
        // parent when it first fills them.
        window.resize(300, 60);
        window.show();
        const bool form = options == Options::Form;
        const bool detail = options == Options::Detail;
        controller = std::make_unique<ModeSelectionController>(modeBox, submodeBox, form || detail, form, form,
                                                               form);
    }

    // A mode that is not listed makes findText return -1, which clears the selection.
    // applyCurrentMode is called explicitly, and the tests count exactly one report per call.
    void choose(const QString &mode)
    {
        modeBox->setCurrentIndex(modeBox->findText(mode));
        controller->applyCurrentMode();
    }

    // Members are destroyed in reverse order, so the controller goes before the window deletes the
    // two boxes it owns.
    QWidget window;
    QComboBox *modeBox = new QComboBox(&window);
    QComboBox *submodeBox = new QComboBox(&window);
    // Built last in the constructor body, after the boxes exist and the window is shown.
    std::unique_ptr<ModeSelectionController> controller;
};

// Every change signal of a box, counted together.
struct BoxSignals
{
    // Both spies attach at construction, so only signals emitted after this point are counted.
    explicit BoxSignals(QComboBox *box)
        : index(box, &QComboBox::currentIndexChanged)
        , text(box, &QComboBox::currentTextChanged)
    {
    }
    // A single change of index usually raises both signals, so any nonzero sum means the box
    // reported a change.
    int count() const { return int(index.count() + text.count()); }

    QSignalSpy index;
    QSignalSpy text;
};

} // namespace

// Registers Options with the meta-type system, as QTest::addColumn and QFETCH need for a custom
// column type.
Q_DECLARE_METATYPE(Options)

class TestModeSelectionController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listsModes_data();
    void listsModes();
    void applyCurrentMode_data();
    void applyCurrentMode();
    void reloadModel_data();
    void reloadModel();
    void fillsWithoutSignals_data();
    void fillsWithoutSignals();
    void keepsTheOwnersBlocking();
    void nullBoxBindsNothing();
    void failedSelectAnnouncesNoReport();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestModeSelectionController::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Takes a one-time snapshot of the seeded modes, so later tests can undo their edits to the
    // table.
    QVERIFY(exec(QStringLiteral("CREATE TABLE modes_seeded AS SELECT * FROM modes")));
}

void TestModeSelectionController::cleanupTestCase()
{
    m_db.reset();
}

void TestModeSelectionController::init()
{
    // Every test starts from the seeded modes.
    QVERIFY(exec(QStringLiteral("DELETE FROM modes")));
    // Rows deleted or inserted by a previous test, such as the AAA mode, are gone again.
    QVERIFY(exec(QStringLiteral("INSERT INTO modes SELECT * FROM modes_seeded")));
}

void TestModeSelectionController::listsModes_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<bool>("enabledOnly");

    QTest::newRow("form: enabled modes") << Options::Form << true;
    QTest::newRow("detail dialog: enabled modes") << Options::Detail << true;
    QTest::newRow("cell editor: every mode") << Options::CellEditor << false;
}

void TestModeSelectionController::listsModes()
{
    QFETCH(Options, options);
    QFETCH(bool, enabledOnly);

    const QStringList disabled = modeNames(QStringLiteral("WHERE enabled = 0"));
    // Precondition: the seed has at least one disabled mode, DYNAMIC among them, so the
    // enabled-only rows have something to leave out.
    QVERIFY(disabled.contains(QStringLiteral("DYNAMIC")));

    Fixture fixture(options);
    const QStringList expected = modeNames(enabledOnly ? QStringLiteral("WHERE enabled = 1") : QString());
    QCOMPARE(items(*fixture.modeBox), expected);
    // Each disabled mode is listed exactly when every mode is expected, that is, only for the cell
    // editor.
    for (const QString &mode : disabled)
        QCOMPARE(fixture.modeBox->findText(mode) >= 0, !enabledOnly);
}

void TestModeSelectionController::applyCurrentMode_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("mode");
    // Expected submode items in order. An index of -1 means nothing is selected, and the report is
    // the text of the last defaultReportChanged signal.
    QTest::addColumn<QStringList>("submodes");
    QTest::addColumn<int>("submodeIndex");
    QTest::addColumn<bool>("submodeBoxHidden");
    QTest::addColumn<bool>("submodeBoxEnabled");
    QTest::addColumn<QString>("report");

    const QStringList ssb{QString(), QStringLiteral("LSB"), QStringLiteral("USB")};
    const QStringList none;

    // Form with SSB picks index 1, the first real submode after the blank entry; Detail keeps
    // index 0. For a mode without submodes, Form hides the box, while Detail and the cell editor
    // keep it visible but disabled.
    QTest::newRow("form, SSB: first submode selected") << Options::Form << "SSB" << ssb << 1 << false << true << "59";
    QTest::newRow("form, CW: submode box hidden") << Options::Form << "CW" << none << -1 << true << true << "599";
    QTest::newRow("form, FT8: negative report") << Options::Form << "FT8" << none << -1 << true << true << "-1";
    // An empty report column stands for a mode whose announced report is an empty string.
    QTest::newRow("form, OLIVIA: no report") << Options::Form << "OLIVIA"
                                              << QStringList{QString(), QStringLiteral("OLIVIA 4/125"),
                                                             QStringLiteral("OLIVIA 4/250"), QStringLiteral("OLIVIA 8/250"),
                                                             QStringLiteral("OLIVIA 8/500"), QStringLiteral("OLIVIA 16/500"),
                                                             QStringLiteral("OLIVIA 16/1000"), QStringLiteral("OLIVIA 32/1000")}
                                              << 1 << false << true << "";
    QTest::newRow("detail, SSB: empty entry stays selected") << Options::Detail << "SSB" << ssb << 0 << false << true << "59";
    QTest::newRow("detail, CW: submode box disabled") << Options::Detail << "CW" << none << -1 << false << false << "599";
    QTest::newRow("cell editor, CW: submode box disabled") << Options::CellEditor << "CW" << none << -1 << false << false << "599";
    // The cell editor offers DYNAMIC even though it is disabled, with its submodes and the blank
    // entry selected.
    QTest::newRow("cell editor, disabled DYNAMIC") << Options::CellEditor << "DYNAMIC"
                                                    << QStringList{QString(), QStringLiteral("VARA HF"),
                                                                   QStringLiteral("VARA SATELLITE"), QStringLiteral("VARA FM 1200"),
                                                                   QStringLiteral("VARA FM 9600"), QStringLiteral("FREEDATA")}
                                                    << 0 << false << true << "";
}

void TestModeSelectionController::applyCurrentMode()
{
    QFETCH(Options, options);
    QFETCH(QString, mode);
    QFETCH(QStringList, submodes);
    QFETCH(int, submodeIndex);
    QFETCH(bool, submodeBoxHidden);
    QFETCH(bool, submodeBoxEnabled);
    QFETCH(QString, report);

    Fixture fixture(options);
    // Attached after construction, so any report sent while the fixture was built is not counted.
    QSignalSpy reports(fixture.controller.get(), &ModeSelectionController::defaultReportChanged);
    // From a mode with submodes and from one without, the result is the same.
    for (const QString &before : {QStringLiteral("SSB"), QStringLiteral("CW")}) {
        fixture.choose(before);
        fixture.choose(mode);
        QCOMPARE(fixture.modeBox->currentText(), mode);
        QCOMPARE(items(*fixture.submodeBox), submodes);
        QCOMPARE(fixture.submodeBox->currentIndex(), submodeIndex);
        QCOMPARE(fixture.submodeBox->isHidden(), submodeBoxHidden);
        QCOMPARE(fixture.submodeBox->isEnabled(), submodeBoxEnabled);
        QCOMPARE(reports.count(), 2);
        QCOMPARE(reports.last().at(0).toString(), report);
        // Cleared so that the next pass, and the no-selection check below, count only their own
        // signals.
        reports.clear();
    }

    // No mode selected: no submodes and an empty report.
    fixture.modeBox->setCurrentIndex(-1);
    fixture.controller->applyCurrentMode();
    QCOMPARE(fixture.submodeBox->count(), 0);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().at(0).toString(), QString());
}

void TestModeSelectionController::reloadModel_data()
{
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    // SQL run between choosing and reloading. Several statements are joined with ';' and split
    // apart before they run.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expectedMode");
    QTest::addColumn<QString>("expectedSubmode");
    QTest::addColumn<QString>("expectedReport");

    // Disabling some other mode must leave the current mode, submode and report untouched.
    QTest::newRow("form: selected mode still enabled")
        << Options::Form << "SSB" << "USB" << "UPDATE modes SET enabled = 0 WHERE name = 'AM'"
        << "SSB" << "USB" << "59";
    // The first enabled mode by name other than SSB is the form's fallback once SSB is disabled.
    // This checks that it has no submodes, so the USB choice cannot carry over and the expected
    // submode is empty.
    const QString firstOther = modeNames(QStringLiteral("WHERE enabled = 1 AND name <> 'SSB'")).value(0);
    QVERIFY(Data::instance()->submodesForMode(firstOther).isEmpty());
    QTest::newRow("form: selected mode disabled, first enabled mode lacks the submode")
        << Options::Form << "SSB" << "USB" << "UPDATE modes SET enabled = 0 WHERE name = 'SSB'"
        << firstOther << "" << reportOf(firstOther);
    // AAA sorts first and does list USB, so the fallback keeps the submode that was chosen and
    // announces AAA's report of 55.
    QTest::newRow("form: selected mode disabled, first enabled mode lists the submode")
        << Options::Form << "SSB" << "USB"
        << "UPDATE modes SET enabled = 0 WHERE name = 'SSB';"
           "INSERT INTO modes (name, submodes, rprt, dxcc, enabled) VALUES ('AAA', '[\"LSB\",\"USB\"]', '55', 'PHONE', 1)"
        << "AAA" << "USB" << "55";
    QTest::newRow("form: a new report is announced")
        << Options::Form << "CW" << "" << "UPDATE modes SET rprt = '579' WHERE name = 'CW'" << "CW" << "" << "579";
    // Detail does not fall back to another mode: after SSB is disabled the box ends with no
    // selection and an empty report.
    QTest::newRow("detail: selected mode disabled, nothing selected")
        << Options::Detail << "SSB" << "LSB" << "UPDATE modes SET enabled = 0 WHERE name = 'SSB'" << "" << "" << "";
    QTest::newRow("cell editor: a disabled mode stays listed")
        << Options::CellEditor << "SSB" << "LSB" << "UPDATE modes SET enabled = 0 WHERE name = 'SSB'"
        << "SSB" << "LSB" << "59";
    // Even the cell editor, which keeps disabled modes, has nothing to show once the row is
    // deleted.
    QTest::newRow("cell editor: selected mode deleted")
        << Options::CellEditor << "SSB" << "LSB" << "DELETE FROM modes WHERE name = 'SSB'" << "" << "" << "";
}

void TestModeSelectionController::reloadModel()
{
    QFETCH(Options, options);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(QString, change);
    QFETCH(QString, expectedMode);
    QFETCH(QString, expectedSubmode);
    QFETCH(QString, expectedReport);

    Fixture fixture(options);
    fixture.choose(mode);
    // The submode is picked straight on the box, without applyCurrentMode, as a user would pick
    // it.
    fixture.submodeBox->setCurrentIndex(fixture.submodeBox->findText(submode));
    QCOMPARE(fixture.submodeBox->currentText(), submode);

    for (const QString &statement : change.split(u';'))
        QVERIFY(exec(statement));
    // Created after the SQL changes and after the earlier choose, so exactly the one report from
    // reloadModel is counted.
    QSignalSpy reports(fixture.controller.get(), &ModeSelectionController::defaultReportChanged);
    fixture.controller->reloadModel();

    QCOMPARE(fixture.modeBox->currentText(), expectedMode);
    QCOMPARE(fixture.submodeBox->currentText(), expectedSubmode);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().at(0).toString(), expectedReport);
}

void TestModeSelectionController::fillsWithoutSignals_data()
{
    QTest::addColumn<Options>("options");

    QTest::newRow("form") << Options::Form;
    QTest::newRow("detail dialog") << Options::Detail;
    QTest::newRow("cell editor") << Options::CellEditor;
}

void TestModeSelectionController::fillsWithoutSignals()
{
    QFETCH(Options, options);

    // From construction on, the owner sees only the changes it makes itself.
    QWidget window;
    auto *modeBox = new QComboBox(&window);
    auto *submodeBox = new QComboBox(&window);
    // The spies attach before the controller is built, so any signals from the initial fill are
    // counted too.
    BoxSignals modeSignals(modeBox);
    BoxSignals submodeSignals(submodeBox);
    const bool form = options == Options::Form;
    // Built directly instead of through Fixture so the spies can come first; the window is never
    // shown here.
    ModeSelectionController controller(modeBox, submodeBox, options != Options::CellEditor, form, form, form);
    QCOMPARE(modeSignals.count(), 0);

    // The test's own selection is made under a blocker. After that, neither applyCurrentMode nor
    // reloadModel may make either box emit, whatever the mode or option set.
    for (const QString &mode : {QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("PSK")}) {
        {
            const QSignalBlocker blocker(modeBox);
            modeBox->setCurrentIndex(modeBox->findText(mode));
        }
        controller.applyCurrentMode();
        controller.reloadModel();
    }
    // Disabling the selected PSK makes the form pick another mode and the detail dialog drop the
    // selection, and even those changes must stay silent.
    QVERIFY(exec(QStringLiteral("UPDATE modes SET enabled = 0 WHERE name = 'PSK'")));
    controller.reloadModel();

    QCOMPARE(modeSignals.count(), 0);
    QCOMPARE(submodeSignals.count(), 0);
}

void TestModeSelectionController::keepsTheOwnersBlocking()
{
    Fixture fixture(Options::Form);
    fixture.choose(QStringLiteral("SSB"));
    QVERIFY(!fixture.modeBox->signalsBlocked());
    QVERIFY(!fixture.submodeBox->signalsBlocked());

    // The owner blocks the submode box itself. The controller's refills must leave it blocked, and
    // must leave the mode box unblocked as before.
    fixture.submodeBox->blockSignals(true);
    fixture.choose(QStringLiteral("CW"));
    fixture.controller->reloadModel();
    QVERIFY(fixture.submodeBox->signalsBlocked());
    QVERIFY(!fixture.modeBox->signalsBlocked());
}

void TestModeSelectionController::nullBoxBindsNothing()
{
    QComboBox modeBox;
    // With a null submode box the controller does nothing at all: it does not fill the mode box
    // and announces no report on either call.
    ModeSelectionController controller(&modeBox, nullptr, true, true, true, true);
    QSignalSpy reports(&controller, &ModeSelectionController::defaultReportChanged);
    controller.applyCurrentMode();
    controller.reloadModel();
    QCOMPARE(modeBox.count(), 0);
    QCOMPARE(reports.count(), 0);
}

void TestModeSelectionController::failedSelectAnnouncesNoReport()
{
    QVERIFY(exec(QStringLiteral("ALTER TABLE modes RENAME TO modes_gone")));
    // The guard renames the table back even when a later check returns early; it is created only
    // after the rename has succeeded.
    const auto restore = qScopeGuard([] { exec(QStringLiteral("ALTER TABLE modes_gone RENAME TO modes")); });
    Fixture fixture(Options::Form);
    QSignalSpy reports(fixture.controller.get(), &ModeSelectionController::defaultReportChanged);
    fixture.controller->applyCurrentMode();
    // Both boxes stay empty because the modes select fails, and the form's rule still hides the
    // submode box.
    QCOMPARE(fixture.modeBox->count(), 0);
    QCOMPARE(fixture.submodeBox->count(), 0);
    QVERIFY(fixture.submodeBox->isHidden());
    // Only the explicit applyCurrentMode announces anything, and it announces an empty report.
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().at(0).toString(), QString());
}

QTEST_MAIN(TestModeSelectionController)
#include "tst_modeselectioncontroller.moc"
