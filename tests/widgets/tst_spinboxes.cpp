// The decimal and frequency spin boxes, offscreen over a migrated database whose band table
// decides the jump targets: comma handling under a comma locale, band jumps by keys and
// Ctrl + wheel, read-only boxes, selection after steps, and the debounced value signal.

#include <memory>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QWheelEvent>

#include "common/testdatabase.h"
#include "models/modeltesthelpers.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/component/freqqspinbox.h"

namespace {

using ModelTest::exec;

// The four ways perform() can ask for a band jump: two keys, and one Ctrl + wheel notch in either
// direction. Data-driven tests use it as a column type.
enum class Jump { PageUp, PageDown, WheelForward, WheelBack };

// The spin box's own line edit, where its text, cursor and selection live.
QLineEdit *editOf(QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>();
}

// Only the named bands stay enabled.
bool enableOnly(const QStringList &bands)
{
    // Every band is disabled first, then each named band is enabled on its own. A name must match
    // exactly one row, so a misspelled or duplicated name makes the caller's QVERIFY fail instead
    // of silently leaving fewer bands. An empty list leaves every band disabled.
    if (!exec(QStringLiteral("UPDATE bands SET enabled = 0")))
        return false;
    for (const QString &band : bands) {
        QSqlQuery query;
        query.prepare(QStringLiteral("UPDATE bands SET enabled = 1 WHERE name = :name"));
        query.bindValue(QStringLiteral(":name"), band);
        if (!query.exec() || query.numRowsAffected() != 1)
            return false;
    }
    return true;
}

void wheel(QWidget *widget, int deltaY, Qt::KeyboardModifiers modifiers)
{
    // The event lands at the widget's centre and has no pixel delta. Its vertical angle delta of
    // 120 is one standard wheel notch, so 120 means one step forward and -240 two steps back.
    // sendEvent delivers it synchronously, so callers can read the value right after.
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

void perform(FreqQSpinBox &box, Jump jump)
{
    // Page Up and Ctrl + wheel forward are expected to move up. Page Down and Ctrl + wheel back
    // are expected to move down.
    switch (jump) {
    case Jump::PageUp:
        QTest::keyClick(&box, Qt::Key_PageUp);
        break;
    case Jump::PageDown:
        QTest::keyClick(&box, Qt::Key_PageDown);
        break;
    case Jump::WheelForward:
        wheel(&box, 120, Qt::ControlModifier);
        break;
    case Jump::WheelBack:
        wheel(&box, -120, Qt::ControlModifier);
        break;
    }
}

// A frequency box as the contact form has it: kHz resolution up to the microwave bands.
void setUpFrequencyBox(FreqQSpinBox &box)
{
    // Plain wheel steps rely on the single step of 0.001: one notch takes 5.0 to 5.001.
    box.setDecimals(5);
    box.setRange(0.0, 300000.0);
    box.setSingleStep(0.001);
}

} // namespace

// The declaration is needed so that QTest::addColumn<Jump> and QFETCH(Jump, ...) accept the enum.
Q_DECLARE_METATYPE(Jump)

class TestSpinBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commaInsertsNothing_data();
    void commaInsertsNothing();
    void pointIsTheDecimalSeparator();
    void bandJumps_data();
    void bandJumps();
    void jumpsWithoutBands_data();
    void jumpsWithoutBands();
    void readOnlyBoxFallsThrough_data();
    void readOnlyBoxFallsThrough();
    void plainWheelSteps();
    void selectionAfterStep_data();
    void selectionAfterStep();
    void bandsFollowSettingsOnlyAfterLoad();
    void debounceBurstGivesLastValue();
    void debounceOffSendsAtOnce();
    void switchingOffFlushesOnce();
    void negativeIntervalActsAsZero();
    void bandJumpPassesThroughDebounce();

private:
    // The database is created once for the whole run and destroyed in cleanupTestCase. Every box
    // reads its band starts from it.
    std::unique_ptr<TestDatabase> m_db;
};

void TestSpinBoxes::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestSpinBoxes::cleanupTestCase()
{
    m_db.reset();
}

void TestSpinBoxes::init()
{
    // This runs before every data row. It restores 160m, 80m and 40m, with starts 1.8, 3.5 and
    // 7.0, so tests that change the enabled set cannot leak into later rows.
    QVERIFY(enableOnly({QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("40m")}));
}

void TestSpinBoxes::cleanup()
{
    // Two tests switch the default locale to German, and this puts it back after each one.
    QLocale::setDefault(QLocale::system());
}

void TestSpinBoxes::commaInsertsNothing_data()
{
    QTest::addColumn<bool>("frequencyBox");
    QTest::addColumn<int>("cursor");

    // In "7.000", position 0 is before the 7, 1 is after the integer part and 5 is the end. The
    // cursor must stay where it was, so the comma is neither inserted nor turned into a jump to
    // the fraction.
    QTest::newRow("decimal box, after the integer part") << false << 1;
    QTest::newRow("decimal box, at the end") << false << 5;
    QTest::newRow("decimal box, at the start") << false << 0;
    QTest::newRow("frequency box, after the integer part") << true << 1;
    QTest::newRow("frequency box, at the end") << true << 5;
}

void TestSpinBoxes::commaInsertsNothing()
{
    QFETCH(bool, frequencyBox);
    QFETCH(int, cursor);

    // The operator's locale writes decimals with a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both kinds of box go through the BaseDoubleSpinBox pointer, so the same checks cover the
    // base class and FreqQSpinBox.
    std::unique_ptr<BaseDoubleSpinBox> box(frequencyBox ? new FreqQSpinBox : new BaseDoubleSpinBox);
    box->setDecimals(3);
    box->setRange(0.0, 100000.0);
    box->setValue(7.0);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // Even under a comma locale the box shows a point, and the rest of the test relies on this.
    QCOMPARE(box->text(), QStringLiteral("7.000"));

    QSignalSpy changes(box.get(), &QDoubleSpinBox::valueChanged);
    // Deselecting first keeps the comma from replacing a selection. The comma is pressed twice so
    // that a repeated comma is checked as well. No valueChanged emissions means the value was
    // never touched, not just restored.
    editOf(box.get())->deselect();
    editOf(box.get())->setCursorPosition(cursor);
    QTest::keyClick(box.get(), Qt::Key_Comma);
    QTest::keyClick(box.get(), Qt::Key_Comma);

    QCOMPARE(box->text(), QStringLiteral("7.000"));
    QCOMPARE(box->value(), 7.0);
    QCOMPARE(editOf(box.get())->cursorPosition(), cursor);
    QCOMPARE(changes.count(), 0);
}

void TestSpinBoxes::pointIsTheDecimalSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    BaseDoubleSpinBox box;
    box.setDecimals(3);
    box.setRange(0.0, 100000.0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // The whole text is selected so that the typed text replaces it. The comma in "14,074" is
    // dropped, which gives 14074, while "14.074" is read as 14.074.
    editOf(&box)->selectAll();
    QTest::keyClicks(&box, QStringLiteral("14,074"));
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(box.value(), 14074.0);   // the comma was dropped, not read as a separator

    editOf(&box)->selectAll();
    QTest::keyClicks(&box, QStringLiteral("14.074"));
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(box.value(), 14.074);
    QCOMPARE(box.text(), QStringLiteral("14.074"));
}

void TestSpinBoxes::bandJumps_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<Jump>("jump");
    QTest::addColumn<double>("expected");

    // Enabled band starts: 1.8, 3.5, 7.0.
    const struct
    {
        const char *name;
        double start;
        double up;
        double down;
    } cases[] = {
        {"below every band", 1.0, 1.8, 1.8},
        {"zero", 0.0, 1.8, 1.8},
        {"on the first start", 1.8, 3.5, 1.8},
        {"inside the first band", 1.9, 3.5, 1.8},
        {"just below the second start", 3.499, 3.5, 1.8},
        {"on the second start", 3.5, 7.0, 1.8},
        {"just above the second start", 3.501, 7.0, 3.5},
        {"between second and third", 5.0, 7.0, 3.5},
        {"on the last start", 7.0, 7.0, 3.5},
        {"above every band", 14.2, 14.2, 7.0},
    };
    // Each case makes four rows. The key and the wheel in the same direction share one expected
    // value.
    for (const auto &c : cases) {
        QTest::addRow("%s, Page Up", c.name) << c.start << Jump::PageUp << c.up;
        QTest::addRow("%s, Page Down", c.name) << c.start << Jump::PageDown << c.down;
        QTest::addRow("%s, Ctrl + wheel forward", c.name) << c.start << Jump::WheelForward << c.up;
        QTest::addRow("%s, Ctrl + wheel back", c.name) << c.start << Jump::WheelBack << c.down;
    }
}

void TestSpinBoxes::bandJumps()
{
    QFETCH(double, start);
    QFETCH(Jump, jump);
    QFETCH(double, expected);

    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(start);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    perform(box, jump);
    QCOMPARE(box.value(), expected);
    // A second jump the same way goes one band further (or stays at the end).
    const double once = box.value();
    perform(box, jump);
    const bool up = jump == Jump::PageUp || jump == Jump::WheelForward;
    // The second target is recomputed by the same rules as the table. For example, from 5.0, Page
    // Down gives 3.5 and then 1.8. Page Up gives 7.0 and then stays at 7.0.
    const QList<double> starts{1.8, 3.5, 7.0};
    double twice = once;
    if (up) {
        for (double s : starts) {
            if (s > once) {
                twice = s;
                break;
            }
        }
    } else {
        twice = starts.first();
        for (double s : starts) {
            if (s < once)
                twice = s;
        }
    }
    QCOMPARE(box.value(), twice);
}

void TestSpinBoxes::jumpsWithoutBands_data()
{
    QTest::addColumn<Jump>("jump");

    QTest::newRow("Page Up") << Jump::PageUp;
    QTest::newRow("Page Down") << Jump::PageDown;
    QTest::newRow("Ctrl + wheel forward") << Jump::WheelForward;
    QTest::newRow("Ctrl + wheel back") << Jump::WheelBack;
}

void TestSpinBoxes::jumpsWithoutBands()
{
    QFETCH(Jump, jump);

    // The empty list disables every band. The spy then shows that the jump keys and Ctrl + wheel
    // leave the value untouched.
    QVERIFY(enableOnly({}));
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(14.074);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy changes(&box, &QDoubleSpinBox::valueChanged);

    // No band to jump to, and no large step of the spin box in its place.
    perform(box, jump);
    QCOMPARE(box.value(), 14.074);
    QCOMPARE(changes.count(), 0);
}

void TestSpinBoxes::readOnlyBoxFallsThrough_data()
{
    // The test reuses the four jump rows.
    jumpsWithoutBands_data();
}

void TestSpinBoxes::readOnlyBoxFallsThrough()
{
    QFETCH(Jump, jump);

    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(5.0);
    box.setReadOnly(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // A plain read-only spin box does nothing on these: neither does this one.
    perform(box, jump);
    // While read-only, the box keeps 5.0 for every jump.
    QCOMPARE(box.value(), 5.0);

    box.setReadOnly(false);
    perform(box, jump);
    // Once editable, 5.0 lies between 3.5 and 7.0, so the jump lands on one of them depending on
    // the row's direction.
    QVERIFY(box.value() == 7.0 || box.value() == 3.5);
}

void TestSpinBoxes::plainWheelSteps()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(5.0);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // Without Ctrl the wheel does a normal single step of 0.001 per notch. Two notches back from
    // 5.001 give 4.999.
    wheel(&box, 120, Qt::NoModifier);
    QCOMPARE(box.value(), 5.001);
    wheel(&box, -240, Qt::NoModifier);
    QCOMPARE(box.value(), 4.999);
}

void TestSpinBoxes::selectionAfterStep_data()
{
    QTest::addColumn<bool>("selectAllOnStep");
    QTest::addColumn<int>("key");

    QTest::newRow("select on step, arrow up") << true << int(Qt::Key_Up);
    QTest::newRow("select on step, arrow down") << true << int(Qt::Key_Down);
    QTest::newRow("select on step, band jump up") << true << int(Qt::Key_PageUp);
    QTest::newRow("select on step, band jump down") << true << int(Qt::Key_PageDown);
    QTest::newRow("no select, arrow up") << false << int(Qt::Key_Up);
    QTest::newRow("no select, arrow down") << false << int(Qt::Key_Down);
    QTest::newRow("no select, band jump up") << false << int(Qt::Key_PageUp);
    QTest::newRow("no select, band jump down") << false << int(Qt::Key_PageDown);
}

void TestSpinBoxes::selectionAfterStep()
{
    QFETCH(bool, selectAllOnStep);
    QFETCH(int, key);

    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(5.0);
    box.show();
    // The box is activated and given focus so that key clicks go to it and the selection in its
    // line edit is kept.
    box.activateWindow();
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    editOf(&box)->selectAll();
    box.setSelectAllOnStep(selectAllOnStep);
    // Switching it off drops the selection at once.
    QCOMPARE(editOf(&box)->hasSelectedText(), selectAllOnStep);

    const double before = box.value();
    QTest::keyClick(&box, Qt::Key(key));
    // Every row must change the value: arrows step by 0.001, and the page keys jump from 5.0 to
    // 7.0 or 3.5.
    QVERIFY(box.value() != before);
    if (selectAllOnStep)
        QCOMPARE(editOf(&box)->selectedText(), box.text());
    else
        QVERIFY(!editOf(&box)->hasSelectedText());
}

void TestSpinBoxes::bandsFollowSettingsOnlyAfterLoad()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setValue(5.0);

    // 60m (5.102) enabled, 40m disabled in the settings.
    QVERIFY(enableOnly({QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("60m")}));
    QTest::keyClick(&box, Qt::Key_PageUp);
    QCOMPARE(box.value(), 7.0);

    box.loadBands();
    box.setValue(5.0);
    QTest::keyClick(&box, Qt::Key_PageUp);
    // After the reload, 60m starting at 5.102 is the highest enabled start. A second Page Up
    // therefore stays at 5.102.
    QCOMPARE(box.value(), 5.102);
    QTest::keyClick(&box, Qt::Key_PageUp);
    QCOMPARE(box.value(), 5.102);
}

void TestSpinBoxes::debounceBurstGivesLastValue()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setDebounceInterval(250);
    box.setDebounceEnabled(true);
    QSignalSpy debounced(&box, &FreqQSpinBox::debouncedValueChanged);

    QElapsedTimer sinceLast;
    const QList<double> values{14.001, 14.002, 14.003, 14.004, 14.005};
    // Changes come 100 ms apart, which is shorter than the 250 ms interval, so nothing may be
    // emitted during the burst.
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            QTest::qWait(100);
        box.setValue(values.at(i));
        sinceLast.start();
        QCOMPARE(debounced.count(), 0);
    }
    QVERIFY(debounced.wait(2000));
    // A coarse timer may fire up to 5 % early; a timer started by an earlier change would be
    // 100 ms early or more.
    QVERIFY2(sinceLast.elapsed() >= 250 * 95 / 100 - 1, qPrintable(QString::number(sinceLast.elapsed())));
    // The extra 400 ms shows that the burst gave exactly one emission, carrying the last value.
    QTest::qWait(400);
    QCOMPARE(debounced.count(), 1);
    QCOMPARE(debounced.at(0).at(0).toDouble(), 14.005);
}

void TestSpinBoxes::debounceOffSendsAtOnce()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    QSignalSpy debounced(&box, &FreqQSpinBox::debouncedValueChanged);

    const QList<double> values{14.001, 14.002, 14.003};
    // Debounce is off here, so each setValue emits at once, in order.
    for (double value : values)
        box.setValue(value);
    QCOMPARE(debounced.count(), 3);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(debounced.at(i).at(0).toDouble(), values.at(i));
}

void TestSpinBoxes::switchingOffFlushesOnce()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    box.setDebounceInterval(250);
    box.setDebounceEnabled(true);
    QSignalSpy debounced(&box, &FreqQSpinBox::debouncedValueChanged);

    box.setValue(7.010);
    box.setValue(7.020);
    QCOMPARE(debounced.count(), 0);
    // Switching debounce off emits the pending value at once. The two changes collapse into a
    // single 7.020.
    box.setDebounceEnabled(false);
    QCOMPARE(debounced.count(), 1);
    QCOMPARE(debounced.at(0).at(0).toDouble(), 7.020);
    // The timer does not fire later, and switching off again sends nothing more.
    QTest::qWait(500);
    box.setDebounceEnabled(false);
    QCOMPARE(debounced.count(), 1);

    // Nothing pending: switching on and off sends nothing.
    box.setDebounceEnabled(true);
    box.setDebounceEnabled(false);
    QCOMPARE(debounced.count(), 1);
}

void TestSpinBoxes::negativeIntervalActsAsZero()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    // A negative interval behaves like zero: each change is emitted at once even while debounce is
    // on.
    box.setDebounceInterval(-5);
    box.setDebounceEnabled(true);
    QSignalSpy debounced(&box, &FreqQSpinBox::debouncedValueChanged);

    box.setValue(21.074);
    QCOMPARE(debounced.count(), 1);
    box.setValue(21.075);
    QCOMPARE(debounced.count(), 2);
    QCOMPARE(debounced.at(1).at(0).toDouble(), 21.075);
    // Nothing is left pending for a later flush.
    box.flushDebounced();
    box.setDebounceEnabled(false);
    QTest::qWait(200);
    QCOMPARE(debounced.count(), 2);
}

void TestSpinBoxes::bandJumpPassesThroughDebounce()
{
    FreqQSpinBox box;
    setUpFrequencyBox(box);
    // The start value is set before debounce is on and before the spy exists, so it is never
    // counted.
    box.setValue(1.0);
    box.setDebounceInterval(100);
    box.setDebounceEnabled(true);
    QSignalSpy debounced(&box, &FreqQSpinBox::debouncedValueChanged);

    // Three jumps take 1.0 to 1.8, then 3.5, then 7.0 within the 100 ms interval. They yield a
    // single debounced emission of 7.0.
    QTest::keyClick(&box, Qt::Key_PageUp);
    QTest::keyClick(&box, Qt::Key_PageUp);
    QTest::keyClick(&box, Qt::Key_PageUp);
    QCOMPARE(debounced.count(), 0);
    QVERIFY(debounced.wait(2000));
    QTest::qWait(200);
    QCOMPARE(debounced.count(), 1);
    QCOMPARE(debounced.at(0).at(0).toDouble(), 7.0);
}

// QTEST_MAIN supplies main() and runs every private slot. The moc include is needed because
// TestSpinBoxes is declared in this source file.
QTEST_MAIN(TestSpinBoxes)
#include "tst_spinboxes.moc"
