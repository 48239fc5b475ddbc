// The alert panel, the rule list and the rule editor, offscreen on a real log: aging and its
// setting, tuning by double click through the sorted view, the rule list's in-place state and
// buttons, and the editor's encoding, decoding and checks, each read back from "alert_rules".
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include "alerttesthelpers.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "link/alertrule.h"
#include "link/spotalert.h"
#include "ui/alertruledetail.h"
#include "ui/alertsettingdialog.h"
#include "ui/alertwidget.h"
#include "ui/component/checkboxdelegate.h"

namespace {

// Builds a cluster-style alert from baseEntry with the given source, callsign and frequency. Its
// time is set ageSeconds before the current UTC time, so aging compares real offsets: an alert
// made with age 320 is already past a five-minute limit when it is added.
SpotAlert alertOf(int source, const QString &callsign, qint64 ageSeconds, double freq = 14.074)
{
    SpotAlert alert;
    alert.source = source;
    alert.ruleNameList = {QStringLiteral("R")};
    alert.spot = baseEntry();
    alert.spot.callsign = callsign;
    alert.spot.freq = freq;
    alert.spot.dateTime = QDateTime::currentDateTimeUtc().addSecs(-ageSeconds);
    return alert;
}

// The stored row of a rule, column by column.
QVariantMap storedRule(const QString &name)
{
    // Runs on the default connection. When the query fails or no row has that name it returns an
    // empty map, so a missing rule reads as empty strings in the comparisons below.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM alert_rules WHERE rule_name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    QVariantMap row;
    if (!query.exec() || !query.next())
        return row;
    const QSqlRecord record = query.record();
    // Keys are the table's own column names, such as "dx_logstatus" or "band", so callers look
    // values up by column name rather than by position.
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}

QStringList storedNames()
{
    QStringList names;
    // Sorted by rule_name in the database's own order. Tests that compare whole lists, such as
    // {"added", "first"}, depend on that order.
    QSqlQuery query(QStringLiteral("SELECT rule_name FROM alert_rules ORDER BY rule_name"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

template<typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

void clickOk(QDialog *dialog)
{
    // Presses the real Ok button of the dialog's "buttonBox", so the editor's own OK handling,
    // checks and saving run as they would for the operator.
    QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QStringList tickedBands(QDialog *dialog)
{
    QStringList ticked;
    // The result follows findChildren order, not the grid's layout order, which is why callers
    // sort it before comparing.
    const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->objectName().startsWith(QLatin1String("band_")) && box->isChecked())
            ticked << box->text();
    }
    return ticked;
}

// Keeps the texts the delegate writes instead of only drawing them.
class RecordingCheckBoxDelegate : public CheckBoxDelegate
{
public:
    using CheckBoxDelegate::CheckBoxDelegate;
    // Mutable because drawDisplay is const; the list grows with every paint pass, so callers check
    // contains() rather than an exact count.
    mutable QStringList texts;

protected:
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override
    {
        // The text is recorded first and then passed on unchanged, so the pixel checks on the same
        // view still see normal painting.
        texts << text;
        CheckBoxDelegate::drawDisplay(painter, option, rect, text);
    }
};

} // namespace

class TestAlertPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Panel
    void agingSetting();
    void agingTick_data();
    void agingTick();
    void doubleClickTunes();
    void alertsShareOneRepaint();
    void burstHoldsRepaintsOnly();
    void ruleListCloseReloadsRules_data();
    void ruleListCloseReloadsRules();
    void headerStateStored();

    // Editor
    void newRuleDefaults();
    void listEncoding_data();
    void listEncoding();
    void memberGroup();
    void bandDecodingWholeItems_data();
    void bandDecodingWholeItems();
    void allStatus();
    void validation_data();
    void validation();
    void existingRuleRoundTrip();

    // Rule list
    void ruleListOrderAndState();
    void stateToggledInPlace_data();
    void stateToggledInPlace();
    void nameDoubleClickOpensEditor();
    void editAndRemoveButtons();

private:
    // Owns the test database for the whole run; it is created once in initTestCase and outlives
    // every test function.
    std::unique_ptr<TestDatabase> m_db;
};

// Runs once before all tests: database, country file and band table are shared by every test that
// follows.
void TestAlertPanel::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The country boxes list the entities of the country file.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    QSqlQuery query;
    // Every band row is enabled for the whole run; the band tests expect boxes for bands from 160m
    // down to 6mm to exist.
    QVERIFY(query.exec(QStringLiteral("UPDATE bands SET enabled = 1")));
}

// Runs before each test and data row. It removes all rules and resets aging to 0, the stored panel
// layout to empty and the club lists to none, so no test sees another's rules or settings.
void TestAlertPanel::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM alert_rules")));
    QVERIFY(LogParam::setAlertAging(0));
    QVERIFY(LogParam::setAlertWidgetState(QByteArray()));
    QVERIFY(LogParam::setEnabledMemberlists({}));
}

// The panel reads the stored aging value when it is built, and the spin box writes every change
// straight back to LogParam with no OK step.
void TestAlertPanel::agingSetting()
{
    QVERIFY(LogParam::setAlertAging(5));
    AlertWidget panel;
    auto *spin = child<QSpinBox>(&panel, "clearAlertOlderSpinBox");
    QCOMPARE(spin->value(), 5);
    QCOMPARE(LogParam::getAlertAging(), 5);
    QCOMPARE(spin->specialValueText(), QStringLiteral("Never"));
    QCOMPARE(spin->maximum(), 9999);

    spin->setValue(7);
    QCOMPARE(LogParam::getAlertAging(), 7);
    // Zero is the "Never" setting: it is stored as 0 and shown with the special value text instead
    // of a number.
    spin->setValue(0);
    QCOMPARE(LogParam::getAlertAging(), 0);
    QCOMPARE(spin->text(), QStringLiteral("Never"));
}

// Each row gives a limit in minutes, alert ages in seconds and the count expected to remain. With
// five minutes, that is 300 s: ages 10 and 290 stay, while the alerts aged 300 and 320 are at or
// past the limit by the time aging runs, so 2 are left.
void TestAlertPanel::agingTick_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<int>("left");

    // A zero limit keeps everything, even an alert aged 100000 seconds.
    QTest::newRow("never") << 0 << QList<int>{10, 400, 100000} << 3;
    QTest::newRow("five minutes") << 5 << QList<int>{10, 290, 300, 320} << 2;
}

void TestAlertPanel::agingTick()
{
    QFETCH(int, minutes);
    QFETCH(QList<int>, ages);
    QFETCH(int, left);

    AlertWidget panel;
    child<QSpinBox>(&panel, "clearAlertOlderSpinBox")->setValue(minutes);
    // Callsigns K10, K290 and so on differ, so each alert becomes its own row and the count equals
    // ages.size().
    for (int age : ages)
        panel.addAlert(alertOf(SpotAlert::DXSPOT, QStringLiteral("K%1").arg(age), age));
    QCOMPARE(panel.alertCount(), ages.size());

    // alertAging is called directly rather than waiting for a timer. alertsCleared is expected
    // once per pass even in the "never" row, where nothing is removed.
    QSignalSpy cleared(&panel, &AlertWidget::alertsCleared);
    panel.alertAging();
    QCOMPARE(panel.alertCount(), left);
    QCOMPARE(cleared.size(), 1);

    // Clearing everything empties the panel and signals a second time.
    panel.clearAllAlerts();
    QCOMPARE(panel.alertCount(), 0);
    QCOMPARE(cleared.size(), 2);
}

// An alert is listed at once and painted with the next pass of the event loop, together with
// the other alerts that arrived before it.
void TestAlertPanel::alertsShareOneRepaint()
{
    AlertWidget panel;
    panel.resize(800, 300);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *view = child<QTableView>(&panel, "alertTableView");
    // What the window shows: the offscreen screen reads the window's painted buffer.
    const auto shown = [&panel] { return panel.screen()->grabWindow(panel.winId()).toImage(); };
    QCoreApplication::processEvents();
    // processEvents lets the first paint finish, so this baseline is the empty table as shown.
    const QImage empty = shown();

    panel.addAlert(alertOf(SpotAlert::DXSPOT, QStringLiteral("DL1ABC"), 10));
    panel.addAlert(alertOf(SpotAlert::DXSPOT, QStringLiteral("JA1XYZ"), 5, 7.010));
    // The rows are already in the model, but the window is unchanged until the event loop runs.
    // QTRY_VERIFY keeps running the loop until one repaint shows both alerts.
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(shown(), empty);
    QTRY_VERIFY(shown() != empty);
}

// Under a burst the table takes every alert at once, paints them at most once per interval,
// and shows them all once an interval passes without an alert.
void TestAlertPanel::burstHoldsRepaintsOnly()
{
    AlertWidget panel;
    panel.resize(800, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *view = child<QTableView>(&panel, "alertTableView");
    // The rows as the window shows them: the offscreen screen reads the window's painted buffer.
    const auto shown = [&panel, view] {
        const QImage window = panel.screen()->grabWindow(panel.winId()).toImage();
        return window.copy(QRect(view->viewport()->mapTo(&panel, QPoint(0, 0)), view->viewport()->size()));
    };
    const auto alert = [&panel](int i) {
        // Each alert gets its own callsign and frequency, so every call adds a new row instead of
        // updating an old one.
        panel.addAlert(alertOf(SpotAlert::DXSPOT, QStringLiteral("DL%1ABC").arg(i), 10, 14.010 + 0.01 * i));
    };

    // Measures whether the whole burst fits inside one repaint interval; the hold is only proven
    // if it does.
    QElapsedTimer interval;
    interval.start();
    // Up to alertsPaintedAtOnce alerts, each followed by an event-loop pass, are painted normally
    // and set no hold.
    for (int i = 0; i < AlertWidget::alertsPaintedAtOnce; ++i) {
        alert(i);
        QCoreApplication::processEvents();
        QVERIFY(!panel.alertRepaintsHeld());
    }
    // The short wait lets the last of these rows be laid out and painted before the baseline is
    // taken.
    QTest::qWait(20);   // the last of them laid out and painted
    const QImage fewAlerts = shown();
    // One alert over the limit inside the same interval starts holding repaints.
    alert(AlertWidget::alertsPaintedAtOnce);
    QCoreApplication::processEvents();
    // If the interval has already passed, the hold may have ended on its own, so the checks below
    // would prove nothing and the test is skipped.
    if (interval.elapsed() >= AlertWidget::alertRepaintIntervalMs)
        QSKIP("the machine was too slow to add the alerts within one interval");

    QVERIFY(panel.alertRepaintsHeld());
    QCOMPARE(view->model()->rowCount(), AlertWidget::alertsPaintedAtOnce + 1);
    QCOMPARE(panel.alertCount(), AlertWidget::alertsPaintedAtOnce + 1);
    // All rows are counted in the model and the panel, yet the viewport still shows the earlier
    // picture.
    QCOMPARE(shown(), fewAlerts);

    // Once an interval goes by without a new alert, the hold is released and the held rows are
    // painted.
    QTRY_VERIFY(!panel.alertRepaintsHeld());
    QTRY_VERIFY(shown() != fewAlerts);
}

// Double-clicking a row sends tuneWsjtx for an alert that came from WSJT-X and tuneDx for a
// cluster alert.
void TestAlertPanel::doubleClickTunes()
{
    AlertWidget panel;
    panel.resize(800, 300);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *view = child<QTableView>(&panel, "alertTableView");

    SpotAlert wsjtx = alertOf(SpotAlert::WSJTXCQSPOT, QStringLiteral("DL1ABC"), 10);
    wsjtx.spot.modeGroupString = QStringLiteral("FTx");
    panel.addAlert(wsjtx);
    panel.addAlert(alertOf(SpotAlert::DXSPOT, QStringLiteral("JA1XYZ"), 5, 7.010));
    // Two cluster alerts update the WSJT-X row; it keeps its source.
    SpotAlert fromCluster = alertOf(SpotAlert::DXSPOT, QStringLiteral("DL1ABC"), 0);
    fromCluster.spot.modeGroupString = QStringLiteral("FTx");
    fromCluster.spot.comment = QStringLiteral("via cluster");
    panel.addAlert(fromCluster);
    panel.addAlert(fromCluster);

    QSignalSpy dx(&panel, &AlertWidget::tuneDx);
    QSignalSpy reply(&panel, &AlertWidget::tuneWsjtx);
    // Finds the row whose column 1 holds the callsign and emits doubleClicked on it directly,
    // without a mouse event. It returns the row, or -1 when no row matches.
    const auto doubleClickRowOf = [view](const QString &callsign) {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 1);
            if (index.data().toString() == callsign) {
                emit view->doubleClicked(index);
                return row;
            }
        }
        return -1;
    };

    // Sorted by "Updated", descending: the WSJT-X row (2 updates) stands above.
    QCOMPARE(doubleClickRowOf(QStringLiteral("DL1ABC")), 0);
    QCOMPARE(reply.size(), 1);
    QCOMPARE(dx.size(), 0);
    // The decode message is the one the entry already carries, not one built from DL1ABC, while
    // the comment comes from the latest cluster update.
    const WsjtxEntry entry = reply.at(0).at(0).value<WsjtxEntry>();
    QCOMPARE(entry.decode.message, QStringLiteral("CQ OK1ABC JN79"));
    QCOMPARE(entry.comment, QStringLiteral("via cluster"));

    QCOMPARE(doubleClickRowOf(QStringLiteral("JA1XYZ")), 1);
    QCOMPARE(dx.size(), 1);
    QCOMPARE(reply.size(), 1);
    // A cluster row passes its spot as a DxSpot with the spot's callsign and frequency.
    QCOMPARE(dx.at(0).at(0).value<DxSpot>().callsign, QStringLiteral("JA1XYZ"));
    QCOMPARE(dx.at(0).at(0).value<DxSpot>().freq, 7.010);
}

// The list dialog is both accepted and rejected, to show that closing it either way counts.
void TestAlertPanel::ruleListCloseReloadsRules_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("closed") << false;
}

void TestAlertPanel::ruleListCloseReloadsRules()
{
    QFETCH(bool, accept);

    AlertWidget panel;
    DialogAnswerer answerer;
    QString seen;
    // Records which dialog class opened and closes it at once, either accepting or rejecting it.
    answerer.setDialogHandler([&seen, accept](QDialog *dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        accept ? dialog->accept() : dialog->reject();
    });
    // rulesChanged is expected exactly once after the list closes, in both rows.
    QSignalSpy changed(&panel, &AlertWidget::rulesChanged);
    // The context menu's entry.
    QList<QAction *> actions = child<QTableView>(&panel, "alertTableView")->actions();
    // The context menu's order is fixed; entry 0 is the one that opens the rule list.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Edit Rules"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Column Visibility..."));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("Clear"));
    actions.at(0)->trigger();
    QCOMPARE(seen, QStringLiteral("AlertSettingDialog"));
    QCOMPARE(changed.size(), 1);
}

void TestAlertPanel::headerStateStored()
{
    QByteArray afterDialog;
    {
        AlertWidget panel;
        auto *view = child<QTableView>(&panel, "alertTableView");
        DialogAnswerer answerer;
        // The handler acts for the operator inside the column dialog, hiding column 3 before
        // accepting.
        answerer.setDialogHandler([view](QDialog *dialog) {
            // What the operator's untick of "Mode" does.
            view->hideColumn(3);
            dialog->accept();
        });
        // The trigger opens the column dialog; the answerer waits until it has handled one dialog.
        child<QAction>(&panel, "actionColumnVisibility")->trigger();
        QVERIFY(answerer.waitForAnswered(1));
        // Accepting the column dialog stores the header state at once, so it is no longer empty.
        afterDialog = LogParam::getAlertWidgetState();
        QVERIFY(!afterDialog.isEmpty());

        // Moving a section is not stored by itself; finalizeBeforeAppExit writes the new state,
        // which then differs from the one after the dialog.
        view->horizontalHeader()->moveSection(0, 5);
        panel.finalizeBeforeAppExit();
        QVERIFY(LogParam::getAlertWidgetState() != afterDialog);
    }
    // A fresh panel restores both the hidden column and the moved section from the stored state.
    AlertWidget reopened;
    auto *view = child<QTableView>(&reopened, "alertTableView");
    QVERIFY(view->isColumnHidden(3));
    QCOMPARE(view->horizontalHeader()->visualIndex(0), 5);
}

void TestAlertPanel::newRuleDefaults()
{
    // An empty name opens the editor for a new rule; only the name is filled in before OK.
    AlertRuleDetail editor{QString()};
    editor.show();
    child<QLineEdit>(&editor, "ruleNameEdit")->setText(QStringLiteral("Untouched"));
    clickOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));

    const QVariantMap row = storedRule(QStringLiteral("Untouched"));
    // These are the values stored for a form left as it opens. Values are compared as strings, so
    // 1 and "1" both match.
    const QVariantMap expected{{"rule_name", "Untouched"}, {"enabled", 1}, {"source", 3}, {"dx_callsign", ".*"},
                               {"dx_country", 0}, {"dx_logstatus", 127}, {"dx_continent", "*"},
                               {"spot_comment", ".*"}, {"mode", "*"}, {"band", "*"}, {"spotter_country", 0},
                               {"spotter_continent", "*"}, {"dx_member", "*"}, {"ituz", 0}, {"cqz", 0},
                               {"pota", 0}, {"sota", 0}, {"iota", 0}, {"wwff", 0}};
    // On a mismatch the message shows the column and its stored value; a column missing from the
    // row reads as an empty string.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(row.value(it.key()).toString() == it.value().toString(),
                 qPrintable(it.key() + QStringLiteral(": ") + row.value(it.key()).toString()));
}

// Each row names the group box to tick, the boxes to tick inside it, the column to read and the
// value expected. A ticked group stores "NOTHING" followed by "|" and the ticked items in the
// form's own order, not the order they were ticked: sa, af, eu gives "NOTHING|AF|EU|SA", and 2m,
// 20m, 160m gives "NOTHING|160m|20m|2m".
void TestAlertPanel::listEncoding_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");

    QTest::newRow("modes CW FTx") << "modes" << QStringList{"ftxcheckbox", "cwcheckbox"} << "mode" << "NOTHING|CW|FTx";
    // A ticked group with no box ticked still narrows the rule: it stores "NOTHING" alone, not
    // "*".
    QTest::newRow("modes none") << "modes" << QStringList{} << "mode" << "NOTHING";
    QTest::newRow("all modes") << "modes" << QStringList{"cwcheckbox", "phonecheckbox", "digitalcheckbox", "ftxcheckbox"}
                               << "mode" << "NOTHING|CW|PHONE|DIGITAL|FTx";
    // With no group ticked, boxes ticked inside it are ignored and the column keeps "*".
    QTest::newRow("boxes without group") << "" << QStringList{"cwcheckbox", "eucheckbox", "band_20m"} << "mode" << "*";
    QTest::newRow("continents") << "continent" << QStringList{"sacheckbox", "afcheckbox", "eucheckbox"}
                                << "dx_continent" << "NOTHING|AF|EU|SA";
    QTest::newRow("spotter continents") << "continent_spotter" << QStringList{"nacheckbox_spotter"}
                                        << "spotter_continent" << "NOTHING|NA";
    QTest::newRow("bands in grid order") << "bands" << QStringList{"band_2m", "band_20m", "band_160m"}
                                         << "band" << "NOTHING|160m|20m|2m";
}

void TestAlertPanel::listEncoding()
{
    QFETCH(QString, group);
    QFETCH(QStringList, boxes);
    QFETCH(QString, column);
    QFETCH(QString, stored);

    AlertRuleDetail editor{QString()};
    editor.show();
    child<QLineEdit>(&editor, "ruleNameEdit")->setText(QStringLiteral("Lists"));
    // An empty group name leaves every group box unchecked.
    if (!group.isEmpty())
        editor.findChild<QGroupBox *>(group)->setChecked(true);
    for (const QString &box : boxes) {
        auto *checkBox = editor.findChild<QCheckBox *>(box);
        QVERIFY2(checkBox, qPrintable(box));
        checkBox->setChecked(true);
    }
    clickOk(&editor);
    QCOMPARE(storedRule(QStringLiteral("Lists")).value(column).toString(), stored);
}

void TestAlertPanel::memberGroup()
{
    {
        AlertRuleDetail editor{QString()};
        editor.show();
        bool shown = false;
        for (QLabel *label : editor.findChild<QGroupBox *>(QStringLiteral("memberGroupBox"))->findChildren<QLabel *>())
            shown = shown || (label->text() == QStringLiteral("No Club List is enabled") && label->isVisible());
        QVERIFY(shown);
        child<QLineEdit>(&editor, "ruleNameEdit")->setText(QStringLiteral("No clubs"));
        editor.findChild<QGroupBox *>(QStringLiteral("memberGroupBox"))->setChecked(true);
        clickOk(&editor);
        QCOMPARE(storedRule(QStringLiteral("No clubs")).value("dx_member").toString(), QString());
    }

    // Three enabled lists give three boxes in the member group.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("HSC"), QStringLiteral("LZDX"), QStringLiteral("EPC")}));
    {
        AlertRuleDetail editor{QString()};
        editor.show();
        auto *group = editor.findChild<QGroupBox *>(QStringLiteral("memberGroupBox"));
        QList<QCheckBox *> boxes = group->findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 3);
        child<QLineEdit>(&editor, "ruleNameEdit")->setText(QStringLiteral("Clubs"));
        group->setChecked(true);
        for (QCheckBox *box : boxes)
            box->setChecked(box->text() != QLatin1String("LZDX"));
        clickOk(&editor);
        // Ticked clubs are stored comma-separated in the order the lists were enabled, so leaving
        // out LZDX gives "HSC,EPC".
        QCOMPARE(storedRule(QStringLiteral("Clubs")).value("dx_member").toString(), QStringLiteral("HSC,EPC"));
    }
    // Reopening the stored rule ticks the group and the same clubs again; the editor need not be
    // shown for findChildren to see them.
    AlertRuleDetail reopened(QStringLiteral("Clubs"));
    QVERIFY(reopened.findChild<QGroupBox *>(QStringLiteral("memberGroupBox"))->isChecked());
    QStringList ticked;
    for (QCheckBox *box : reopened.findChild<QGroupBox *>(QStringLiteral("memberGroupBox"))->findChildren<QCheckBox *>()) {
        if (box->isChecked())
            ticked << box->text();
    }
    QCOMPARE(ticked, QStringList({"HSC", "EPC"}));
}

// Each row pairs a stored band value with the boxes expected ticked. Items must match whole: "2mm"
// ticks neither "2m" nor "20m", and "20m" does not tick "2m".
void TestAlertPanel::bandDecodingWholeItems_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QStringList>("ticked");

    QTest::newRow("6mm") << "NOTHING|6mm" << QStringList{"6mm"};
    QTest::newRow("4mm") << "NOTHING|4mm" << QStringList{"4mm"};
    QTest::newRow("2mm and 20m") << "NOTHING|2mm|20m" << QStringList{"20m", "2mm"};
    QTest::newRow("20m") << "NOTHING|20m" << QStringList{"20m"};
    QTest::newRow("2m") << "NOTHING|2m" << QStringList{"2m"};
    QTest::newRow("none") << "NOTHING" << QStringList{};
    // "*" leaves the band group unchecked with no box ticked, while "NOTHING" ticks the group and
    // no boxes.
    QTest::newRow("any") << "*" << QStringList{};
}

void TestAlertPanel::bandDecodingWholeItems()
{
    QFETCH(QString, band);
    QFETCH(QStringList, ticked);

    AlertRule rule;
    // makeOpenRule fills a rule that matches everything; only its band value is changed before
    // saving.
    makeOpenRule(rule, QStringLiteral("Bands"));
    rule.band = band;
    QVERIFY(rule.save());

    AlertRuleDetail editor(QStringLiteral("Bands"));
    editor.show();
    QCOMPARE(editor.findChild<QGroupBox *>(QStringLiteral("bands"))->isChecked(), band != QLatin1String("*"));
    QStringList shown = tickedBands(&editor);
    shown.sort();
    ticked.sort();
    QCOMPARE(shown, ticked);
    // Saved again, the rule stays as narrow as it was.
    clickOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // Items are compared as sorted sets, because the editor writes them in its own order.
    QStringList items = storedRule(QStringLiteral("Bands")).value("band").toString().split('|');
    QStringList before = band.split('|');
    items.sort();
    before.sort();
    QCOMPARE(items, before);
}

void TestAlertPanel::allStatus()
{
    AlertRuleDetail editor{QString()};
    editor.show();
    // "All" starts ticked. While it is ticked, the six status boxes show ticked but are disabled.
    auto *all = child<QCheckBox>(&editor, "allCheckbox");
    const QList<QCheckBox *> six{child<QCheckBox>(&editor, "newEntityCheckbox"), child<QCheckBox>(&editor, "newBandCheckbox"),
                                 child<QCheckBox>(&editor, "newModeCheckbox"), child<QCheckBox>(&editor, "newSlotCheckbox"),
                                 child<QCheckBox>(&editor, "workedCheckbox"), child<QCheckBox>(&editor, "confirmedCheckbox")};
    QVERIFY(all->isChecked());
    for (QCheckBox *box : six)
        QVERIFY(box->isChecked() && !box->isEnabled());

    // Unticking "All" enables the six boxes and leaves them all ticked, ready to be narrowed.
    all->setChecked(false);
    for (QCheckBox *box : six)
        QVERIFY(box->isChecked() && box->isEnabled());

    // Untick New Entity and New Mode; the four boxes left add up to the stored mask.
    six.at(0)->setChecked(false);
    six.at(2)->setChecked(false);
    child<QLineEdit>(&editor, "ruleNameEdit")->setText(QStringLiteral("Status"));
    clickOk(&editor);
    // New Band, New Slot, Worked, Confirmed.
    QCOMPARE(storedRule(QStringLiteral("Status")).value("dx_logstatus").toInt(), 2 + 8 + 16 + 32);

    // Ticking "All" again ticks and disables every box, including the two unticked above.
    all->setChecked(true);
    for (QCheckBox *box : six)
        QVERIFY(box->isChecked() && !box->isEnabled());
}

// "message" is the info box text expected after OK, and "nameRed" whether the name field turns
// red. "(" and "[" are invalid patterns, while "^DL" and "FT8" are valid.
void TestAlertPanel::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("message");   // empty: no box
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("nameRed");

    // An empty name shows no box: the name field only gets the "Must not be empty" placeholder and
    // nothing is stored.
    QTest::newRow("empty name") << "" << "(" << "[" << "" << false << false;
    QTest::newRow("taken name") << "Existing" << "(" << "[" << "Rule name is already exists." << false << true;
    // With both patterns bad, only the callsign message appears, so a single box is shown for each
    // OK.
    QTest::newRow("both patterns bad") << "New" << "(" << "[" << "Callsign Regular Expression is incorrect." << false << false;
    QTest::newRow("comment bad") << "New" << "^DL" << "[" << "Comment Regular Expression is incorrect." << false << false;
    // The taken-name check treats "existing" as a different name from "Existing", so this rule is
    // stored next to it.
    QTest::newRow("name in other case") << "existing" << "^DL" << "FT8" << "" << true << false;
}

void TestAlertPanel::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, callsign);
    QFETCH(QString, comment);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    QFETCH(bool, nameRed);

    // Each data row saves "Existing" again; init removes it between rows, so storedNames counts 1,
    // or 2 when the new rule was stored.
    AlertRule existing;
    makeOpenRule(existing, QStringLiteral("Existing"));
    QVERIFY(existing.save());

    DialogAnswerer answerer;
    AlertRuleDetail editor{QString()};
    editor.show();
    auto *nameEdit = child<QLineEdit>(&editor, "ruleNameEdit");
    auto *callEdit = child<QLineEdit>(&editor, "dxCallsignEdit");
    auto *commentEdit = child<QLineEdit>(&editor, "spotCommentEdit");
    // The name is typed key by key so the editor checks it as it changes; the patterns are set at
    // once.
    QTest::keyClicks(nameEdit, name);
    callEdit->setText(callsign);
    commentEdit->setText(comment);
    const QColor red(Qt::red);
    // The name is read in the palette's current color group, the callsign in Inactive and the
    // comment in Disabled. The editor's red must show in each of them for the matching bad input.
    QCOMPARE(nameEdit->palette().color(QPalette::Text) == red, nameRed);
    QCOMPARE(callEdit->palette().color(QPalette::Inactive, QPalette::Text) == red, callsign == QLatin1String("("));
    QCOMPARE(commentEdit->palette().color(QPalette::Disabled, QPalette::Text) == red, comment == QLatin1String("["));

    clickOk(&editor);
    if (message.isEmpty()) {
        QCOMPARE(answerer.answered().size(), 0);
    } else {
        QCOMPARE(answerer.answered().size(), 1);
        QCOMPARE(answerer.answered().at(0).title, QStringLiteral("Tuvo Info"));
        QCOMPARE(answerer.answered().at(0).text, message);
    }
    if (name.isEmpty())
        QCOMPARE(nameEdit->placeholderText(), QStringLiteral("Must not be empty"));
    // The editor closes only when it stored the rule; otherwise it stays open.
    QCOMPARE(editor.isVisible(), !stored);
    QCOMPARE(storedNames().size(), stored ? 2 : 1);
    // What was entered stays for correcting.
    if (!stored) {
        QCOMPARE(nameEdit->text(), name);
        QCOMPARE(callEdit->text(), callsign);
    }
}

void TestAlertPanel::existingRuleRoundTrip()
{
    // Two lists are enabled, so the LZDX box exists for the stored member.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("HSC"), QStringLiteral("LZDX")}));
    AlertRule rule;
    rule.ruleName = QStringLiteral("Everything");
    rule.enabled = false;
    // A source mask of 2 opens with only the WSJT-X box ticked, as the checks below expect.
    rule.sourceMap = 2;
    rule.dxCallsign = QStringLiteral("^(DL|OK)");
    rule.dxCountry = 230;
    // 32 is Confirmed, as allStatus shows; 1 and 4 are the two boxes allStatus left out of its
    // sum. The checks below expect New Entity and Confirmed ticked and New Band unticked.
    rule.dxLogStatusMap = 1 + 4 + 32;
    rule.dxContinent = QStringLiteral("NOTHING|AN|OC");
    rule.dxComment = QStringLiteral("FT8");
    rule.dxMember = {QStringLiteral("LZDX")};
    rule.mode = QStringLiteral("NOTHING|PHONE|DIGITAL");
    rule.band = QStringLiteral("NOTHING|40m|6m");
    rule.spotterCountry = 291;
    rule.spotterContinent = QStringLiteral("NOTHING|AS");
    rule.ituz = 28;
    rule.cqz = 14;
    rule.pota = true;
    rule.sota = false;
    rule.iota = true;
    rule.wwff = true;
    QVERIFY(rule.save());
    // A snapshot of every column, to compare with the row written again by OK.
    const QVariantMap before = storedRule(rule.ruleName);

    AlertRuleDetail editor(rule.ruleName);
    editor.show();
    auto *name = child<QLineEdit>(&editor, "ruleNameEdit");
    QCOMPARE(name->text(), rule.ruleName);
    // The name field is disabled for an existing rule, so OK writes the same rule rather than a
    // new one.
    QVERIFY(!name->isEnabled());
    QVERIFY(!child<QCheckBox>(&editor, "ruleEnabledCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "dxcCheckBox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "wsjtxCheckBox")->isChecked());
    QCOMPARE(child<QLineEdit>(&editor, "dxCallsignEdit")->text(), rule.dxCallsign);
    QCOMPARE(child<QLineEdit>(&editor, "spotCommentEdit")->text(), rule.dxComment);
    QCOMPARE(child<QLineEdit>(&editor, "ituEdit")->text(), QStringLiteral("28"));
    QCOMPARE(child<QLineEdit>(&editor, "cqzEdit")->text(), QStringLiteral("14"));
    QVERIFY(!child<QCheckBox>(&editor, "allCheckbox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "newEntityCheckbox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "newBandCheckbox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "confirmedCheckbox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "ancheckbox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "eucheckbox")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "ascheckbox_spotter")->isChecked());
    QVERIFY(child<QCheckBox>(&editor, "phonecheckbox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "cwcheckbox")->isChecked());
    QStringList bands = tickedBands(&editor);
    bands.sort();
    QCOMPARE(bands, QStringList({"40m", "6m"}));
    QVERIFY(child<QCheckBox>(&editor, "potaCheckbox")->isChecked());
    QVERIFY(!child<QCheckBox>(&editor, "sotaCheckbox")->isChecked());

    // OK with nothing changed writes the same row again.
    clickOk(&editor);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    // Every column must come back unchanged: decoding and encoding again lose nothing.
    QCOMPARE(storedRule(rule.ruleName), before);

    // A rule that is gone reopens on the form's own state, with its name fixed.
    AlertRuleDetail missing(QStringLiteral("Gone"));
    QCOMPARE(child<QLineEdit>(&missing, "ruleNameEdit")->text(), QStringLiteral("Gone"));
    QVERIFY(!child<QLineEdit>(&missing, "ruleNameEdit")->isEnabled());
}

void TestAlertPanel::ruleListOrderAndState()
{
    for (const char *name : {"b rule", "C rule", "a rule"}) {
        AlertRule rule;
        makeOpenRule(rule, QString::fromLatin1(name));
        // "C rule" is saved disabled and the other two enabled.
        rule.enabled = name[0] != 'C';
        QVERIFY(rule.save());
    }
    AlertSettingDialog dialog;
    auto *view = child<QTableView>(&dialog, "rulesTableView");
    // The recorder is set on the State column before the dialog is shown, so the first paint
    // already goes through it.
    auto *delegate = new RecordingCheckBoxDelegate(view);
    view->setItemDelegateForColumn(1, delegate);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Alerts Rules"));
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        names << view->model()->index(row, 0).data().toString();
    // Rules are listed by name in the order shown, with "C rule" ahead of the lowercase names.
    QCOMPARE(names, QStringList({"C rule", "a rule", "b rule"}));
    QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("State"));
    // Only Name and State stay visible; every other column of the model is hidden.
    for (int column = 2; column < view->model()->columnCount(); ++column)
        QVERIFY(view->isColumnHidden(column));

    // The disabled rule's cell on the dark brush, the others plain.
    const QImage image = view->viewport()->grab().toImage();
    const QColor dark = view->palette().color(QPalette::Active, QPalette::Dark);
    const QRect disabledCell = view->visualRect(view->model()->index(0, 1));
    const QRect enabledCell = view->visualRect(view->model()->index(1, 1));
    QCOMPARE(image.pixelColor(disabledCell.right() - 10, disabledCell.center().y()).rgb(), dark.rgb());
    QVERIFY(image.pixelColor(enabledCell.right() - 10, enabledCell.center().y()).rgb() != dark.rgb());
    // Both labels are painted with five leading spaces before the state word.
    QVERIFY(delegate->texts.contains(QStringLiteral("     Disabled")));
    QVERIFY(delegate->texts.contains(QStringLiteral("     Enabled")));
}

void TestAlertPanel::stateToggledInPlace_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled to disabled") << true;
    QTest::newRow("disabled to enabled") << false;
}

void TestAlertPanel::stateToggledInPlace()
{
    QFETCH(bool, enabled);

    AlertRule rule;
    makeOpenRule(rule, QStringLiteral("Toggle"));
    rule.enabled = enabled;
    QVERIFY(rule.save());

    AlertSettingDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = child<QTableView>(&dialog, "rulesTableView");
    // What the double click starts.
    view->edit(view->model()->index(0, 1));
    QCheckBox *editor = nullptr;
    // The in-place editor is a QCheckBox inside the viewport; it may be created after edit()
    // returns, so the test waits for it.
    QTRY_VERIFY((editor = view->viewport()->findChild<QCheckBox *>()) != nullptr);
    QCOMPARE(editor->isChecked(), enabled);

    // One click on the box itself.
    QStyleOptionButton option;
    option.initFrom(editor);
    // The click lands on the middle of the check indicator, where one click toggles the box.
    const QRect box = editor->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, editor);
    QTest::mouseClick(editor, Qt::LeftButton, {}, box.center());
    // A single click writes the flipped state to "alert_rules" without any further step.
    QTRY_COMPARE(storedRule(QStringLiteral("Toggle")).value("enabled").toInt(), enabled ? 0 : 1);
    // Afterwards the in-place box is gone or hidden, so the edit has ended.
    QTRY_VERIFY(!view->viewport()->findChild<QCheckBox *>() || !view->viewport()->findChild<QCheckBox *>()->isVisible());
}

void TestAlertPanel::nameDoubleClickOpensEditor()
{
    AlertRule rule;
    makeOpenRule(rule, QStringLiteral("Open me"));
    QVERIFY(rule.save());

    AlertSettingDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = child<QTableView>(&dialog, "rulesTableView");

    DialogAnswerer answerer;
    QString opened;
    answerer.setDialogHandler([&opened](QDialog *editor) {
        if (auto *name = editor->findChild<QLineEdit *>(QStringLiteral("ruleNameEdit")))
            opened = name->text();
        editor->reject();
    });
    // An edit is started on the name cell before the double click; afterwards no line editor may
    // stay in the viewport, so names are changed only in the rule editor.
    view->edit(view->model()->index(0, 0));
    emit view->doubleClicked(view->model()->index(0, 0));
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().at(0).className, QStringLiteral("AlertRuleDetail"));
    QCOMPARE(opened, QStringLiteral("Open me"));
    QVERIFY(!view->viewport()->findChild<QLineEdit *>());
}

void TestAlertPanel::editAndRemoveButtons()
{
    for (const char *name : {"first", "second"}) {
        AlertRule rule;
        makeOpenRule(rule, QString::fromLatin1(name));
        QVERIFY(rule.save());
    }
    AlertSettingDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = child<QTableView>(&dialog, "rulesTableView");
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *editor) { editor->reject(); });

    // Nothing selected and no current row: Edit and Remove change nothing.
    view->setCurrentIndex(QModelIndex());
    QTest::mouseClick(child<QPushButton>(&dialog, "editRuleButton"), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 0);
    QTest::mouseClick(child<QPushButton>(&dialog, "removeRuleButton"), Qt::LeftButton);
    QCOMPARE(storedNames(), QStringList({"first", "second"}));

    // Row 1 holds "second"; Edit opens the rule editor for it.
    view->selectRow(1);
    QTest::mouseClick(child<QPushButton>(&dialog, "editRuleButton"), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().at(0).className, QStringLiteral("AlertRuleDetail"));

    view->selectRow(1);
    // Removing the selected row deletes "second" from the table and the list, leaving one row and
    // no selection.
    QTest::mouseClick(child<QPushButton>(&dialog, "removeRuleButton"), Qt::LeftButton);
    QCOMPARE(storedNames(), QStringList({"first"}));
    QCOMPARE(view->model()->rowCount(), 1);
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());

    // Add opens an empty editor; a rule it stores shows in the list.
    answerer.setDialogHandler([](QDialog *editor) {
        editor->findChild<QLineEdit *>(QStringLiteral("ruleNameEdit"))->setText(QStringLiteral("added"));
        QMetaObject::invokeMethod(editor, "save");
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "addRuleButton"), Qt::LeftButton);
    // The rule saved from Add shows up in the list.
    QCOMPARE(storedNames(), QStringList({"added", "first"}));
    QCOMPARE(view->model()->rowCount(), 2);
}

// Builds the application the widgets need and runs each private slot in declaration order, with
// init before each one.
QTEST_MAIN(TestAlertPanel)

#include "tst_alertpanel.moc"
