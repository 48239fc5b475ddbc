// The Antennas and CW Keyers pages of the settings form as the operator uses them: what the
// fields let through, the profile lists, the keyboard order and which changes reach the dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"

// Qt Test runs each private slot as a test and feeds every slot ending in _data to the slot of the
// same name without it, one row at a time; every test reaches the form through m_host.
class TestSettingsAntennasCw : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void spinBoxShows_data();
    void spinBoxShows();
    void spinBoxTyped_data();
    void spinBoxTyped();
    void decimalPointUnderCommaLocale_data();
    void decimalPointUnderCommaLocale();
    void typedLength_data();
    void typedLength();
    void richTextArrivesPlain();
    void macroEditHasNoMask();
    void keyerStartState();
    void baudRates();

    void profileLists_data();
    void profileLists();
    void doubleClickReachesTheDialog_data();
    void doubleClickReachesTheDialog();
    void connections_data();
    void connections();
    void typedPortReachesColourSlot();

    void focusSegments();
    void tabOnTheShownPage_data();
    void tabOnTheShownPage();

private:
    // Owned by the test object: init builds a fresh host and cleanup destroys it, so no value,
    // focus or recorded slot call set by one test is seen by the next.
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsAntennasCw::init()
{
    m_host = std::make_unique<SettingsFormHost>();
}

void TestSettingsAntennasCw::cleanup()
{
    // Destroying the host here drops the dialog with its widgets before the next test builds
    // another.
    m_host.reset();
}

void TestSettingsAntennasCw::spinBoxShows_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("shown");

    // A value of 0 shows the special text instead of a number, so the beam width box's minimum is
    // 0 and 0 reads as Unspecified.
    QTest::newRow("beam width 0") << "antAzBeamWidthSpinBox" << 0.0 << 0.0 << "Unspecified";
    QTest::newRow("beam width 0.1") << "antAzBeamWidthSpinBox" << 0.1 << 0.1 << "0.1°";
    QTest::newRow("beam width 45.5") << "antAzBeamWidthSpinBox" << 45.5 << 45.5 << "45.5°";
    // The box keeps one decimal: 45.56 is rounded to 45.6 before value() returns it, so kept
    // differs from value.
    QTest::newRow("beam width 45.56") << "antAzBeamWidthSpinBox" << 45.56 << 45.6 << "45.6°";
    QTest::newRow("beam width 99.9") << "antAzBeamWidthSpinBox" << 99.9 << 99.9 << "99.9°";
    QTest::newRow("beam width 100") << "antAzBeamWidthSpinBox" << 100.0 << 100.0 << "100.0°";
    // Out-of-range values are clamped, not refused: 100.1 becomes the maximum 100.0 and -5 becomes
    // the minimum 0, which then shows Unspecified.
    QTest::newRow("beam width 100.1") << "antAzBeamWidthSpinBox" << 100.1 << 100.0 << "100.0°";
    QTest::newRow("beam width -5") << "antAzBeamWidthSpinBox" << -5.0 << 0.0 << "Unspecified";
    // The offset box runs from -180 to 180, so -180.1 clamps to -180.0 and 181 to 180.0.
    QTest::newRow("offset -180.1") << "antAzOffsetSpinBox" << -180.1 << -180.0 << "-180.0°";
    QTest::newRow("offset -180") << "antAzOffsetSpinBox" << -180.0 << -180.0 << "-180.0°";
    QTest::newRow("offset -0.5") << "antAzOffsetSpinBox" << -0.5 << -0.5 << "-0.5°";
    QTest::newRow("offset 0") << "antAzOffsetSpinBox" << 0.0 << 0.0 << "0.0°";
    QTest::newRow("offset 12.34") << "antAzOffsetSpinBox" << 12.34 << 12.3 << "12.3°";
    QTest::newRow("offset 180") << "antAzOffsetSpinBox" << 180.0 << 180.0 << "180.0°";
    QTest::newRow("offset 181") << "antAzOffsetSpinBox" << 181.0 << 180.0 << "180.0°";
}

// The value a box keeps and how it shows it.
void TestSettingsAntennasCw::spinBoxShows()
{
    QFETCH(QString, spin);
    QFETCH(double, value);
    QFETCH(double, kept);
    QFETCH(QString, shown);
    auto *box = m_host->findChild<QDoubleSpinBox *>(spin);
    QVERIFY(box);
    box->setValue(value);
    QCOMPARE(box->value(), kept);
    QCOMPARE(box->text(), shown);
}

void TestSettingsAntennasCw::spinBoxTyped_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");

    QTest::newRow("beam width 45.5") << "antAzBeamWidthSpinBox" << "45.5" << 45.5;
    QTest::newRow("beam width 100") << "antAzBeamWidthSpinBox" << "100" << 100.0;
    // Typing is checked keystroke by keystroke: after "10" the next "1" would give 101 above the
    // maximum 100 and is refused, leaving 10.
    QTest::newRow("beam width 101") << "antAzBeamWidthSpinBox" << "101" << 10.0;
    // Only one decimal can be typed, so the second 5 of 45.55 is refused and 45.5 stays.
    QTest::newRow("beam width 45.55") << "antAzBeamWidthSpinBox" << "45.55" << 45.5;
    // The minus sign is refused because the minimum is 0, so "-7" leaves only the 7.
    QTest::newRow("beam width minus") << "antAzBeamWidthSpinBox" << "-7" << 0.0;
    QTest::newRow("offset -180") << "antAzOffsetSpinBox" << "-180" << -180.0;
    QTest::newRow("offset -181") << "antAzOffsetSpinBox" << "-181" << -18.0;
    QTest::newRow("offset 179.9") << "antAzOffsetSpinBox" << "179.9" << 179.9;
    QTest::newRow("offset 180.5") << "antAzOffsetSpinBox" << "180.5" << 180.0;
    QTest::newRow("offset 12.34") << "antAzOffsetSpinBox" << "12.34" << 12.3;
    QTest::newRow("default speed 25") << "cwDefaulSpeed" << "25" << 25.0;
    QTest::newRow("default speed 999") << "cwDefaulSpeed" << "999" << 999.0;
    // cwDefaulSpeed stops at 999: after "100" a further 0 is refused, leaving 100.
    QTest::newRow("default speed 1000") << "cwDefaulSpeed" << "1000" << 100.0;
    QTest::newRow("default speed minus") << "cwDefaulSpeed" << "-5" << 5.0;
    // 1023 is below the minimum 1024 but could still grow into a valid number, so typing accepts
    // it; on Enter the box falls back to its last valid value, the default 6789.
    QTest::newRow("network port 1023") << "cwNetPortSpin" << "1023" << 6789.0;
    QTest::newRow("network port 1024") << "cwNetPortSpin" << "1024" << 1024.0;
    QTest::newRow("network port 65535") << "cwNetPortSpin" << "65535" << 65535.0;
    // The sixth digit would pass 65535 and is refused, leaving 6553.
    QTest::newRow("network port 65536") << "cwNetPortSpin" << "65536" << 6553.0;
}

// Typed over the whole number and confirmed: what the box refuses never arrives.
void TestSettingsAntennasCw::spinBoxTyped()
{
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(double, value);
    auto *box = m_host->findChild<QAbstractSpinBox *>(spin);
    QVERIFY(box);
    // Selecting all first makes the typed text replace the shown number and its suffix instead of
    // adding to them.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    // The spin boxes share QAbstractSpinBox but not value(): the decimal boxes are read directly
    // and the integer ones are widened to double so one data column serves both.
    if (auto *decimal = qobject_cast<QDoubleSpinBox *>(box))
        QCOMPARE(decimal->value(), value);
    else
        QCOMPARE(double(qobject_cast<QSpinBox *>(box)->value()), value);
}

void TestSettingsAntennasCw::decimalPointUnderCommaLocale_data()
{
    QTest::addColumn<QString>("spin");
    QTest::newRow("beam width") << "antAzBeamWidthSpinBox";
    QTest::newRow("offset") << "antAzOffsetSpinBox";
}

// Built under a locale that writes a decimal comma, the boxes still read and show a point, and
// the comma key does nothing: "2,5" cannot become 2.5 on one desk and 25 on another.
void TestSettingsAntennasCw::decimalPointUnderCommaLocale()
{
    QFETCH(QString, spin);
    // A default-constructed QLocale copies the current default, so this is the locale to put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SettingsFormHost host;
    // The default is restored right after the host is built, before any check can fail and return
    // early, so only the form's construction sees the German locale and later tests are not
    // affected.
    QLocale::setDefault(previous);
    auto *box = host.findChild<QDoubleSpinBox *>(spin);
    QVERIFY(box);

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12.5"));
    QCOMPARE(box->value(), 12.5);
    // Even under German the text keeps the point and the degree suffix.
    QCOMPARE(box->text(), QStringLiteral("12.5°"));

    box->selectAll();
    // The comma is refused as a keystroke, so "2,5" arrives as "25" and Enter confirms 25.0.
    QTest::keyClicks(box, QStringLiteral("2,5"));
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(box->value(), 25.0);
}

void TestSettingsAntennasCw::typedLength_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");

    // Each of the three profile name edits is tried below, at, and above 25 characters; the
    // expected text is the typed length cut at 25, e.g. 40 typed keeps 25.
    for (const char *name : {"antProfileNameEdit", "cwProfileNameEdit", "cwShortcutProfileNameEdit"}) {
        for (int typed : {1, 24, 25, 26, 40})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name).arg(typed))) << name << typed << qMin(typed, 25);
    }
    // F1's short text holds 7 characters, so 8 and 12 typed keep 7.
    for (int typed : {6, 7, 8, 12})
        QTest::newRow(qPrintable(QStringLiteral("F1 short %1").arg(typed))) << "cwShortcutF1ShortEdit" << typed
                                                                            << qMin(typed, 7);
    // F2 to F7 hold only 5, giving 18 rows here: six keys times three lengths.
    for (int key = 2; key <= 7; ++key) {
        for (int typed : {4, 5, 6}) {
            const QString edit = QStringLiteral("cwShortcutF%1ShortEdit").arg(key);
            QTest::newRow(qPrintable(QStringLiteral("F%1 short %2").arg(key).arg(typed))) << edit << typed
                                                                                         << qMin(typed, 5);
        }
    }
}

void TestSettingsAntennasCw::typedLength()
{
    QFETCH(QString, edit);
    QFETCH(int, typed);
    QFETCH(int, kept);
    auto *field = m_host->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    QTest::keyClicks(field, QString(typed, QLatin1Char('W')));
    QCOMPARE(field->text(), QString(kept, QLatin1Char('W')));
}

// A description copied from a web page keeps its words and loses its formatting.
void TestSettingsAntennasCw::richTextArrivesPlain()
{
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::showPage(m_host->form.antennasTab);
    QTextEdit *description = m_host->form.antDescEdit;
    // The clipboard takes ownership of the MIME data, so it is not deleted here; it carries both
    // an HTML and a plain form of the same words.
    auto *copied = new QMimeData;
    copied->setHtml(QStringLiteral("<b>Yagi</b> <span style=\"color:#ff0000\">5 el</span><br><i>40 m</i>"));
    copied->setText(QStringLiteral("Yagi 5 el\n40 m"));
    QApplication::clipboard()->setMimeData(copied);
    description->setFocus();
    description->paste();

    QCOMPARE(description->toPlainText(), QStringLiteral("Yagi 5 el\n40 m"));
    const QString html = description->toHtml();
    // Bold is written as font-weight:700 and italics as font-style:italic in the edit's HTML; none
    // of these nor the red colour may survive the paste. The HTML is printed when the check fails.
    QVERIFY2(!html.contains(QLatin1String("font-weight:700")) && !html.contains(QLatin1String("font-style:italic"))
                 && !html.contains(QLatin1String("#ff0000")),
             qPrintable(html));
}

// Placeholders in angle brackets are typed as they are.
void TestSettingsAntennasCw::macroEditHasNoMask()
{
    QLineEdit *macro = m_host->form.cwShortcutF1MacroEdit;
    // An input mask would treat characters such as < and > as mask syntax, so the mask must be
    // empty and an empty edit must show nothing.
    QCOMPARE(macro->inputMask(), QString());
    QCOMPARE(macro->displayText(), QString());
    QTest::keyClicks(macro, QStringLiteral("<DXCALL> TU <RSTN> <++>"));
    QCOMPARE(macro->text(), QStringLiteral("<DXCALL> TU <RSTN> <++>"));
}

void TestSettingsAntennasCw::keyerStartState()
{
    const Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(form.cwDefaulSpeed->minimum(), 0);
    QCOMPARE(form.cwDefaulSpeed->maximum(), 999);
    // The speed box starts at 20 and shows it with the suffix " WPM".
    QCOMPARE(form.cwDefaulSpeed->value(), 20);
    QCOMPARE(form.cwDefaulSpeed->text(), QStringLiteral("20 WPM"));
    form.cwDefaulSpeed->setValue(25);
    QCOMPARE(form.cwDefaulSpeed->text(), QStringLiteral("25 WPM"));
    form.cwDefaulSpeed->setValue(0);
    // 0, its minimum, shows the special text N/A instead of a number.
    QCOMPARE(form.cwDefaulSpeed->text(), QStringLiteral("N/A"));

    QCOMPARE(form.cwNetPortSpin->minimum(), 1024);
    QCOMPARE(form.cwNetPortSpin->maximum(), 65535);
    QCOMPARE(form.cwNetPortSpin->value(), 6789);

    // The serial page is the stack's first page and is shown first; the network page is the second
    // of its two.
    QCOMPARE(form.cwStackedWidget->currentWidget(), form.cwSerialPage);
    QCOMPARE(form.cwStackedWidget->count(), 2);
    QCOMPARE(form.cwStackedWidget->widget(1), form.cwNetworkPage);
    QCOMPARE(form.antAzBeamWidthSpinBox->text(), QStringLiteral("Unspecified"));
    QCOMPARE(form.antAzOffsetSpinBox->text(), QStringLiteral("0.0°"));
    // The dialog fills these.
    QCOMPARE(form.cwModelSelect->count(), 0);
    QCOMPARE(form.cwKeyModeSelect->count(), 0);
    QCOMPARE(form.cwSidetoneFreqCombo->count(), 0);
}

// The eight rates, highest first, plain texts that the dialog reads as numbers; nothing else
// can be chosen or typed.
void TestSettingsAntennasCw::baudRates()
{
    // Entries carry no item data, so the dialog has only the text to turn into a rate.
    QComboBox *baud = m_host->form.cwBaudSelect;
    QStringList rates;
    for (int i = 0; i < baud->count(); ++i) {
        rates << baud->itemText(i);
        QVERIFY(!baud->itemData(i).isValid());
    }
    QCOMPARE(rates, (QStringList{"115200", "57600", "38400", "19200", "9600", "4800", "2400", "1200"}));
    QCOMPARE(baud->currentIndex(), 0);
    QVERIFY(!baud->isEditable());
    // On a non-editable combo box typed keys only search the existing entries, so "300" adds
    // nothing and eight entries remain.
    QTest::keyClicks(baud, QStringLiteral("300"));
    QCOMPARE(baud->count(), 8);
}

void TestSettingsAntennasCw::profileLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("antennas") << "antProfilesListView";
    QTest::newRow("keyers") << "cwProfilesListView";
    QTest::newRow("shortcuts") << "cwShortcutListView";
}

// A list takes no focus from a click, offers no context menu and is never edited in place.
void TestSettingsAntennasCw::profileLists()
{
    QFETCH(QString, list);
    // The antennas list is checked with antProfileNameEdit; the keyer list and the shortcut list
    // both with cwProfileNameEdit.
    QLineEdit *holder = list.startsWith(QLatin1String("ant")) ? m_host->form.antProfileNameEdit
                                                               : m_host->form.cwProfileNameEdit;
    SettingsForm::checkProfileList(*m_host, m_host->findChild<QListView *>(list), holder);
}

void TestSettingsAntennasCw::doubleClickReachesTheDialog_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("row");
    const QList<std::pair<const char *, const char *>> lists = {
        {"antProfilesListView", "doubleClickAntProfile(QModelIndex)"},
        {"cwProfilesListView", "doubleClickCWKeyProfile(QModelIndex)"},
        {"cwShortcutListView", "doubleClickCWShortcutProfile(QModelIndex)"},
    };
    // Each of the three lists is double-clicked on row 0 and row 2, giving six rows, each with the
    // slot it must reach.
    for (const auto &[list, slot] : lists) {
        for (int row : {0, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1 row %2").arg(list).arg(row))) << list << slot << row;
    }
}

void TestSettingsAntennasCw::doubleClickReachesTheDialog()
{
    QFETCH(QString, list);
    QFETCH(QString, slot);
    QFETCH(int, row);
    SettingsForm::checkDoubleClick(*m_host, m_host->findChild<QListView *>(list), slot, row);
}

void TestSettingsAntennasCw::connections_data()
{
    // Every other widget that the operator can change on the two pages reaches nothing.
    SettingsForm::addConnectionRows({"antennasTab", "cwTab"},
                                    {
                                        {"antAddProfileButton", {"addAntProfile()"}},
                                        {"antDelProfileButton", {"delAntProfile()"}},
                                        {"antProfilesListView", {"doubleClickAntProfile(QModelIndex)"}},
                                        {"cwAddProfileButton", {"addCWKeyProfile()"}},
                                        {"cwDelProfileButton", {"delCWKeyProfile()"}},
                                        {"cwProfilesListView", {"doubleClickCWKeyProfile(QModelIndex)"}},
                                        {"cwModelSelect", {"cwKeyChanged(int)"}},
                                        {"cwKeyModeSelect", {"cwModeChanged(int)"}},
                                        {"cwStackedWidget", {"cwKeyStackWidgetChanged(int)"}},
                                        {"cwPortEdit", {"adjustCWKeyCOMPortTextColor()"}},
                                        {"cwShortcutAddProfileButton", {"addCWShortcutProfile()"}},
                                        {"cwShortcutDelProfileButton", {"delCWShortcutProfile()"}},
                                        {"cwShortcutListView", {"doubleClickCWShortcutProfile(QModelIndex)"}},
                                    });
}

void TestSettingsAntennasCw::connections()
{
    // widget and reached are columns made by addConnectionRows in connections_data.
    QFETCH(QString, widget);
    QFETCH(QStringList, reached);
    SettingsForm::checkConnection(*m_host, widget, reached);
}

// Each character typed into the port is a text change that the dialog colours.
void TestSettingsAntennasCw::typedPortReachesColourSlot()
{
    // "/dev/ttyUSB0" is 12 characters and each keystroke changes the text once, hence 12 calls to
    // the colour slot.
    QTest::keyClicks(m_host->form.cwPortEdit, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(m_host->calledSlots(), QStringList(12, QStringLiteral("adjustCWKeyCOMPortTextColor()")));
    // The recorded calls are dropped so that only the one change made by clear() is counted next.
    m_host->clearCalls();
    m_host->form.cwPortEdit->clear();
    QCOMPARE(m_host->calledSlots(), QStringList{"adjustCWKeyCOMPortTextColor()"});
}

// From the Station page's last button the chain runs through the Antennas page, the keyer
// profiles and the shortcut profiles; the keyer's network fields are linked elsewhere.
void TestSettingsAntennasCw::focusSegments()
{
    // 6 + 11 + 17 gives 34 names of the chain starting at antProfileNameEdit, and the last of them
    // must be cwShortcutDelProfileButton.
    const QStringList expected = SettingsForm::chainSegment(QStringLiteral("antProfileNameEdit"), 6 + 11 + 17);
    QCOMPARE(expected.last(), QStringLiteral("cwShortcutDelProfileButton"));
    QVERIFY(!expected.contains(QStringLiteral("cwNetPortSpin")) && !expected.contains(QStringLiteral("cwHostNameEdit")));
    // Tab pressed from the Station page's delete button must visit the same 34 widgets in the same
    // order.
    QCOMPARE(SettingsForm::tabSegment(m_host->form.stationDelProfileButton, int(expected.size())), expected);
}

void TestSettingsAntennasCw::tabOnTheShownPage_data()
{
    QTest::addColumn<int>("stackPage");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // On the serial page Tab from the baud selection jumps straight to the keyer Add button.
    QTest::newRow("serial page") << 0 << "cwBaudSelect" << "cwAddProfileButton";
    QTest::newRow("serial page, speed") << 0 << "cwDefaulSpeed" << "cwPortEdit";
    // With the network page shown, Tab from cwDefaulSpeed skips the serial fields and reaches the
    // Add button.
    QTest::newRow("network page") << 1 << "cwDefaulSpeed" << "cwAddProfileButton";
}

// Tab skips the fields of the hidden connection page.
void TestSettingsAntennasCw::tabOnTheShownPage()
{
    QFETCH(int, stackPage);
    QFETCH(QString, from);
    QFETCH(QString, to);
    SettingsForm::checkTabWalk(*m_host, m_host->form.cwTab, m_host->form.cwStackedWidget, stackPage, {from, to});
}

// QTEST_MAIN builds the application object that the widgets need and runs every test slot of the
// class.
QTEST_MAIN(TestSettingsAntennasCw)
#include "tst_settingsantennascw.moc"
