// The line edits of the contact form and the settings, offscreen in real windows: focus by
// key, by program, by switching windows and through popups against cursor, selection and
// signals; report fields with their focus position and mask; the space key; the serial-port
// list for both naming schemes; completion of the last of several comma-separated values.

#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMenu>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include "ui/component/multiselectcompleter.h"
#include "ui/component/newcontacteditline.h"
#include "ui/component/newcontactrsteditline.h"
#include "ui/component/serialporteditline.h"

namespace {

using Ports = QList<SerialPortEditLine::Port>;

// How a field gains the focus.
enum class Entry { TabKey, BacktabKey, Mouse, Shortcut, Other, WindowSwitch, PopupClosed };

// A window with three fields in focus order: before, the field under test, after.
struct Form
{
    // Owns all three edits through the widget tree, so they go when the Form goes.
    QWidget window;
    QLineEdit *before = nullptr;
    NewContactEditLine *field = nullptr;
    QLineEdit *after = nullptr;

    // The field is parented after before and ahead of after, so the default Tab order runs before,
    // field, after. The window takes ownership of the passed widget.
    explicit Form(NewContactEditLine *tested)
    {
        auto *layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        field = tested;
        field->setParent(&window);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
    }

    // Returns false when activation times out, so callers can wrap it in QVERIFY.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

// Another top-level window takes the activation, then gives it back.
void switchWindowsAndBack(QWidget &window)
{
    // The temporary window takes activation, then gives it back; processEvents delivers the focus
    // changes at each step. It is destroyed when the function returns.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// A context menu opens over the field and closes again.
void openAndClosePopup(QWidget *over)
{
    // The menu opens at a point 5 pixels inside the field, mapped to global coordinates, and
    // closes without choosing anything.
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(over->mapToGlobal(QPoint(5, 5)));
    // A failing QVERIFY here returns from this helper only; the calling test carries on.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QCoreApplication::processEvents();
}

// Tab enters from before and Shift+Tab from after with real key clicks. Mouse, shortcut and
// program entry call setFocus with that reason, without a click.
void enter(Form &form, Entry entry)
{
    switch (entry) {
    case Entry::TabKey:
        form.before->setFocus();
        QTest::keyClick(form.before, Qt::Key_Tab);
        break;
    case Entry::BacktabKey:
        form.after->setFocus();
        QTest::keyClick(form.after, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Entry::Mouse:
        form.field->setFocus(Qt::MouseFocusReason);
        break;
    case Entry::Shortcut:
        form.field->setFocus(Qt::ShortcutFocusReason);
        break;
    case Entry::Other:
        form.field->setFocus(Qt::OtherFocusReason);
        break;
    case Entry::WindowSwitch:
        switchWindowsAndBack(form.window);
        break;
    case Entry::PopupClosed:
        openAndClosePopup(form.field);
        break;
    }
    // Delivers focus events still queued, so the checks after enter() see the settled state.
    QCoreApplication::processEvents();
}

// The entries visible in a completer's popup.
QStringList shownCompletions(QCompleter *completer)
{
    QStringList shown;
    // Returns an empty list when the popup is hidden. A hidden popup and an empty shown list
    // therefore both compare equal to an empty list.
    if (!completer->popup()->isVisible())
        return shown;
    // completionModel() holds only the entries that match the current prefix, in popup order.
    const QAbstractItemModel *model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

} // namespace

// Registers Entry so that QTest::addColumn<Entry> and QFETCH can carry it.
Q_DECLARE_METATYPE(Entry)

class TestFormLineEdits : public QObject
{
    Q_OBJECT
private slots:
    void focusInByOperator_data();
    void focusInByOperator();
    void focusComingBack_data();
    void focusComingBack();
    void focusOut_data();
    void focusOut();
    void setTextShowsTheStart_data();
    void setTextShowsTheStart();
    void reportCursorOnFocus_data();
    void reportCursorOnFocus();
    void spaceKey_data();
    void spaceKey();
    void reportMaskLength_data();
    void reportMaskLength();

    void serialPortChoices_data();
    void serialPortChoices();
    void serialPortListOpensOnEveryEntry();
    void serialPortListOfThisMachine();

    void multiselectSplitPath_data();
    void multiselectSplitPath();
    void multiselectCompletion_data();
    void multiselectCompletion();
    void multiselectWithoutEdit();
};

void TestFormLineEdits::focusInByOperator_data()
{
    QTest::addColumn<Entry>("entry");

    QTest::newRow("Tab") << Entry::TabKey;
    QTest::newRow("Shift+Tab") << Entry::BacktabKey;
    QTest::newRow("mouse") << Entry::Mouse;
    QTest::newRow("shortcut") << Entry::Shortcut;
    QTest::newRow("by program") << Entry::Other;
}

// Whatever the entry, an operator's focus puts the cursor at the end (6, the length of "OK1ABC")
// and drops the selection made before showing. focusIn fires once and focusOut never.
void TestFormLineEdits::focusInByOperator()
{
    QFETCH(Entry, entry);

    Form form(new NewContactEditLine);
    form.field->setText(QStringLiteral("OK1ABC"));
    form.field->setSelection(1, 2);
    QVERIFY(form.show());
    // The field starts unfocused, so the entry is a real change of focus.
    form.before->setFocus();
    QSignalSpy focusIn(form.field, &NewContactEditLine::focusIn);
    QSignalSpy focusOut(form.field, &NewContactEditLine::focusOut);

    enter(form, entry);
    QVERIFY(form.field->hasFocus());
    QCOMPARE(form.field->cursorPosition(), 6);
    QVERIFY(!form.field->hasSelectedText());
    QCOMPARE(focusIn.count(), 1);
    QCOMPARE(focusOut.count(), 0);
}

void TestFormLineEdits::focusComingBack_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("selectionKept");

    // The selection survives a popup (it is the popup's business), not a window switch.
    QTest::newRow("window switch") << Entry::WindowSwitch << false;
    QTest::newRow("popup") << Entry::PopupClosed << true;
}

// The field already has the focus, and the entry only gives it back: the cursor stays at 3 and
// neither signal fires.
void TestFormLineEdits::focusComingBack()
{
    QFETCH(Entry, entry);
    QFETCH(bool, selectionKept);

    Form form(new NewContactEditLine);
    form.field->setText(QStringLiteral("OK1ABC"));
    QVERIFY(form.show());
    form.field->setFocus(Qt::OtherFocusReason);
    // Start 1, length 2 selects "K1".
    form.field->setSelection(1, 2);   // cursor after "OK1"
    QCOMPARE(form.field->cursorPosition(), 3);
    QSignalSpy focusIn(form.field, &NewContactEditLine::focusIn);
    QSignalSpy focusOut(form.field, &NewContactEditLine::focusOut);

    enter(form, entry);
    QVERIFY(form.field->hasFocus());
    QCOMPARE(form.field->cursorPosition(), 3);
    // Only the window switch drops the selection; after a popup "K1" is still selected.
    QCOMPARE(form.field->selectedText(), selectionKept ? QStringLiteral("K1") : QString());
    QCOMPARE(focusIn.count(), 0);
    QCOMPARE(focusOut.count(), 0);
}

// Leaving to another field resets the cursor to 0 and emits focusOut once. Losing the window or a
// popup's focus keeps the cursor at 4 and emits nothing.
void TestFormLineEdits::focusOut_data()
{
    QTest::addColumn<Entry>("leave");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("focusOutCount");

    QTest::newRow("Tab") << Entry::TabKey << 0 << 1;
    QTest::newRow("to another field by program") << Entry::Other << 0 << 1;
    QTest::newRow("window switch") << Entry::WindowSwitch << 4 << 0;
    QTest::newRow("popup") << Entry::PopupClosed << 4 << 0;
}

void TestFormLineEdits::focusOut()
{
    QFETCH(Entry, leave);
    QFETCH(int, cursor);
    QFETCH(int, focusOutCount);

    Form form(new NewContactEditLine);
    form.field->setText(QStringLiteral("Prague, Old Town"));
    QVERIFY(form.show());
    form.field->setFocus(Qt::OtherFocusReason);
    // 4 is inside the text, so both a reset to 0 and a kept position can be told apart from the
    // end.
    form.field->setCursorPosition(4);
    QSignalSpy focusOut(form.field, &NewContactEditLine::focusOut);

    switch (leave) {
    case Entry::TabKey:
        // Tab from the field itself, so the focus lands on after.
        QTest::keyClick(form.field, Qt::Key_Tab);
        QVERIFY(form.after->hasFocus());
        break;
    case Entry::Other:
        form.before->setFocus(Qt::OtherFocusReason);
        break;
    case Entry::WindowSwitch: {
        // Checked while away: the edit must not move its cursor on leaving either.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
        QCOMPARE(form.field->cursorPosition(), cursor);
        QCOMPARE(focusOut.count(), 0);
        QApplication::setActiveWindow(&form.window);
        break;
    }
    default:
        // Only the popup case reaches here.
        enter(form, leave);
        break;
    }
    QCoreApplication::processEvents();
    // Checked again once the focus has settled back, whichever way it left.
    QCOMPARE(form.field->cursorPosition(), cursor);
    QVERIFY(!form.field->hasSelectedText());
    QCOMPARE(focusOut.count(), focusOutCount);
}

void TestFormLineEdits::setTextShowsTheStart_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("DL");
    QTest::newRow("long") << QStringLiteral("A very long comment that does not fit into the field at all, by far");
}

// A long text set into the narrow field must still show its start: cursor at 0 and nothing
// selected.
void TestFormLineEdits::setTextShowsTheStart()
{
    QFETCH(QString, text);

    NewContactEditLine field;
    // 60 pixels is narrower than the long row's text, so that text overflows.
    field.resize(60, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy changed(&field, &QLineEdit::textChanged);

    field.setText(text);
    QCOMPARE(field.text(), text);
    QCOMPARE(field.cursorPosition(), 0);
    QVERIFY(!field.hasSelectedText());
    // Setting an empty text into the already empty field changes nothing, so textChanged does not
    // fire.
    QCOMPARE(changed.count(), text.isEmpty() ? 0 : 1);
}

void TestFormLineEdits::reportCursorOnFocus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("focusPosition");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("cursor");

    // On operator entry the cursor goes to the configured focus position when it lies within the
    // text. Past the end it falls back to 0: "599" at 4 gives 0, "5" at 2 gives 0, "5" at 1 gives
    // 1.
    QTest::newRow("599 at 1, Tab") << "599" << 1 << Entry::TabKey << 1;
    QTest::newRow("599 at 1, mouse") << "599" << 1 << Entry::Mouse << 1;
    QTest::newRow("599 at 0, Tab") << "599" << 0 << Entry::TabKey << 0;
    QTest::newRow("599 at 3 (the end), Tab") << "599" << 3 << Entry::TabKey << 3;
    QTest::newRow("599 at 4 (past the end), Tab") << "599" << 4 << Entry::TabKey << 0;
    QTest::newRow("59 at 1, Shift+Tab") << "59" << 1 << Entry::BacktabKey << 1;
    QTest::newRow("-10 at 1, Tab") << "-10" << 1 << Entry::TabKey << 1;
    // An empty text holds only position 0, so focus position 1 falls back to 0.
    QTest::newRow("empty at 1, Tab") << "" << 1 << Entry::TabKey << 0;
    QTest::newRow("empty at 0, Tab") << "" << 0 << Entry::TabKey << 0;
    QTest::newRow("5 at 2, Tab") << "5" << 2 << Entry::TabKey << 0;
    QTest::newRow("5 at 1, Tab") << "5" << 1 << Entry::TabKey << 1;
    // Window switch and popup start with the cursor at the end (3). The switch ends at the focus
    // position 1, the closed popup at 0.
    QTest::newRow("599 at 1, window switch") << "599" << 1 << Entry::WindowSwitch << 1;
    QTest::newRow("599 at 1, popup closed") << "599" << 1 << Entry::PopupClosed << 0;
}

void TestFormLineEdits::reportCursorOnFocus()
{
    QFETCH(QString, text);
    QFETCH(int, focusPosition);
    QFETCH(Entry, entry);
    QFETCH(int, cursor);

    auto *report = new NewContactRSTEditLine;
    Form form(report);
    report->setText(text);
    // Set before showing, so the first entry already uses it.
    report->setFocusCursorPosition(focusPosition);
    QVERIFY(form.show());
    // For these two entries the field must already have the focus. The cursor is moved to the end,
    // so any other position comes from the entry.
    if (entry == Entry::WindowSwitch || entry == Entry::PopupClosed) {
        report->setFocus(Qt::OtherFocusReason);
        report->end(false);
    }

    enter(form, entry);
    QVERIFY(report->hasFocus());
    QCOMPARE(report->text(), text);
    QCOMPARE(report->cursorPosition(), cursor);
    QVERIFY(!report->hasSelectedText());
}

void TestFormLineEdits::spaceKey_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("spaceMovesFocus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("moved");

    QTest::newRow("report field, moves") << true << true << "59" << true;
    QTest::newRow("report field, plain") << true << false << "59" << false;
    QTest::newRow("grid field, moves") << false << true << "JO70" << true;
    QTest::newRow("name field, plain") << false << false << "Jan Novak" << false;
}

// Types the text up to its first blank, then presses Space. With spaceMovesFocus the focus goes to
// after; otherwise it stays in the field.
void TestFormLineEdits::spaceKey()
{
    QFETCH(bool, report);
    QFETCH(bool, spaceMovesFocus);
    QFETCH(QString, text);
    QFETCH(bool, moved);

    // A report field fits Form because Form takes a NewContactEditLine pointer.
    Form form(report ? new NewContactRSTEditLine : new NewContactEditLine);
    form.field->setSpaceMovesFocus(spaceMovesFocus);
    QVERIFY(form.show());
    form.field->setFocus(Qt::TabFocusReason);

    // The part before the first blank: "Jan" of "Jan Novak", while "59" and "JO70" stay whole.
    const QString head = text.section(QLatin1Char(' '), 0, 0);
    QTest::keyClicks(form.field, head);
    QTest::keyClick(form.field, Qt::Key_Space);
    QCOMPARE(form.after->hasFocus(), moved);
    QCOMPARE(form.field->hasFocus(), !moved);
    if (moved) {
        // The Space that moved the focus was typed into neither field: the field holds the text
        // unchanged and after stays empty.
        QCOMPARE(form.field->text(), text);
        QVERIFY(form.after->text().isEmpty());
    } else if (!report) {
        // In a plain field the Space became a blank, so typing the rest completes "Jan Novak".
        QTest::keyClicks(form.field, text.section(QLatin1Char(' '), 1));
        QCOMPARE(form.field->text(), text);
    } else {
        // A report takes no blanks.
        QCOMPARE(form.field->text(), text);
    }
}

// The input mask has one x per allowed character and follows the maximum length. Characters typed
// beyond it are dropped.
void TestFormLineEdits::reportMaskLength_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // -1 leaves the length as constructed, which takes seven characters: "59+20dB9" keeps
    // "59+20dB".
    QTest::newRow("as built") << -1 << "xxxxxxx;" << "59+20dB9" << "59+20dB";
    QTest::newRow("3") << 3 << "xxx;" << "5999" << "599";
    QTest::newRow("3, exactly") << 3 << "xxx;" << "599" << "599";
    QTest::newRow("6, as the form sets it") << 6 << "xxxxxx;" << "-10dB12" << "-10dB1";
    QTest::newRow("1") << 1 << "x;" << "59" << "5";
}

void TestFormLineEdits::reportMaskLength()
{
    QFETCH(int, maxLength);
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    NewContactRSTEditLine report;
    // A negative maxLength means keep the edit as built.
    if (maxLength >= 0) {
        report.setMaxLength(maxLength);
        QCOMPARE(report.maxLength(), maxLength);
    }
    // Qt reports a mask without its default blank: compare with one set by hand.
    QLineEdit reference;
    reference.setInputMask(mask);
    QCOMPARE(report.inputMask(), reference.inputMask());
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    report.setFocus(Qt::OtherFocusReason);
    // Typing starts at the first mask position.
    report.home(false);

    QTest::keyClicks(&report, typed);
    QCOMPARE(report.text(), kept);
}

// Each Port is built from a port name and its system location, as serialPortListOfThisMachine
// fills them.
void TestFormLineEdits::serialPortChoices_data()
{
    QTest::addColumn<Ports>("ports");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("listed");

    // With COM names the choices are the port names. Where other names sit beside them, the opened
    // list shows only the COM ones (CNCA0 is a choice but not listed).
    QTest::newRow("COM names")
        << Ports{{"COM1", "COM1"}, {"COM7", "COM7"}} << QStringList{"COM1", "COM7"} << QStringList{"COM1", "COM7"};
    QTest::newRow("COM names beside others")
        << Ports{{"CNCA0", "\\\\.\\CNCA0"}, {"COM3", "\\\\.\\COM3"}, {"COM12", "\\\\.\\COM12"}}
        << QStringList{"CNCA0", "COM3", "COM12"} << QStringList{"COM3", "COM12"};
    // Device names yield the system locations as choices, all of them listed.
    QTest::newRow("device names")
        << Ports{{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"ttyACM1", "/dev/ttyACM1"}}
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM1"}
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM1"};
    QTest::newRow("one device name")
        << Ports{{"cu.usbserial-1410", "/dev/cu.usbserial-1410"}} << QStringList{"/dev/cu.usbserial-1410"}
        << QStringList{"/dev/cu.usbserial-1410"};
    // "com1" in lower case is treated like a device name, so its location is used.
    QTest::newRow("lower-case com is no COM name")
        << Ports{{"com1", "/dev/com1"}} << QStringList{"/dev/com1"} << QStringList{"/dev/com1"};
    // No ports give no choices, and no popup shows.
    QTest::newRow("no ports") << Ports{} << QStringList{} << QStringList{};
}

void TestFormLineEdits::serialPortChoices()
{
    QFETCH(Ports, ports);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, listed);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *edit = new SerialPortEditLine(ports, &window);
    layout->addWidget(before);
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();

    // The completer's model must be a QStringListModel holding the choices.
    auto *model = qobject_cast<QStringListModel *>(edit->completer()->model());
    QVERIFY(model);
    QCOMPARE(model->stringList(), entries);
    QCOMPARE(edit->completer()->popup()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(edit->completer()->popup()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // Entering by Tab opens the list without any typing.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(edit->hasFocus());
    QCOMPARE(shownCompletions(edit->completer()), listed);

    if (!listed.isEmpty()) {
        // Choosing the last listed entry fills the field.
        QAbstractItemView *popup = edit->completer()->popup();
        // Each Down moves one row, the first selecting row 0, so listed.size() presses land on the
        // last entry, e.g. two presses pick COM12 after COM3.
        for (int i = 0; i < listed.size(); ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        // Return takes the current entry into the field and closes the popup.
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(edit->text(), listed.last());
        QVERIFY(!popup->isVisible());
    }
}

// The list must reopen on each of three entries, and Escape must close it without reopening.
void TestFormLineEdits::serialPortListOpensOnEveryEntry()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *edit = new SerialPortEditLine(Ports{{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}}, &window);
    layout->addWidget(before);
    layout->addWidget(edit);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAbstractItemView *popup = edit->completer()->popup();

    for (int entry = 0; entry < 3; ++entry) {
        // Offscreen, a closed popup keeps the activation: give it back to the window.
        before->setFocus(Qt::TabFocusReason);
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(before->hasFocus());
        QVERIFY(!popup->isVisible());
        // A programmatic focus with the Tab reason counts as an operator entry and opens the list.
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(popup->isVisible());
        QCOMPARE(shownCompletions(edit->completer()), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
        // Escape closes the list for good: the focus it gives back does not reopen it.
        QTest::keyClick(popup, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!popup->isVisible());
        // No popup is left active after Escape.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(edit->hasFocus());
    }

    // Typing narrows the list.
    QTest::keyClicks(edit, QStringLiteral("/dev/ttyU"));
    QCOMPARE(shownCompletions(edit->completer()), QStringList{"/dev/ttyUSB0"});
}

void TestFormLineEdits::serialPortListOfThisMachine()
{
    // Built from this machine's ports, which may be none, so the test holds on any host.
    Ports ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation()});

    SerialPortEditLine edit;
    auto *model = qobject_cast<QStringListModel *>(edit.completer()->model());
    QVERIFY(model);
    // A default-constructed edit must offer the same choices as choices() computes from the same
    // ports.
    QCOMPARE(model->stringList(), SerialPortEditLine::choices(ports, nullptr));
}

void TestFormLineEdits::multiselectSplitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("item");

    // splitPath() returns a single item: the text after the last comma with leading blanks
    // dropped, or the whole text when there is no comma.
    QTest::newRow("no comma") << "XX-00" << "XX-00";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("second item") << "XX-0001, XX-00" << "XX-00";
    QTest::newRow("third item") << "XX-0001, XX-0002, XY" << "XY";
    QTest::newRow("no space after the comma") << "XX-0001,XX-00" << "XX-00";
    // Only blanks follow the comma, so the item is empty.
    QTest::newRow("comma and two spaces") << "XX-0001,  " << "";
    QTest::newRow("trailing comma") << "XX-0001," << "";
    // A tab is not a space, so it stays at the start of the item.
    QTest::newRow("only spaces are skipped") << "XX-0001,\tXX" << "\tXX";
    QTest::newRow("spaces inside the item stay") << "XX-0001, New York" << "New York";
}

void TestFormLineEdits::multiselectSplitPath()
{
    QFETCH(QString, path);
    QFETCH(QString, item);

    // An empty list is enough because splitPath() works on the text alone.
    MultiselectCompleter completer(QStringList{});
    QCOMPARE(completer.splitPath(path), QStringList{item});
}

void TestFormLineEdits::multiselectCompletion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("result");

    // Used where the last item is empty, so every entry matches.
    const QStringList all{"XX-0001", "XX-0042", "XX-0050", "XY-0001"};
    // Choosing row 1 replaces only the last item. The earlier items stay, joined by a comma and
    // one space.
    QTest::newRow("second item") << "XX-0001, XX-00" << QStringList{"XX-0001", "XX-0042", "XX-0050"} << 1
                                 << "XX-0001, XX-0042";
    QTest::newRow("no comma replaces the whole text") << "XX-00" << QStringList{"XX-0001", "XX-0042", "XX-0050"}
                                                      << 1 << "XX-0042";
    // The two blanks after the comma are not kept: choosing XY-0001 yields a single space after
    // the comma.
    QTest::newRow("trailing comma and two spaces") << "XX-0001,  " << all << 3 << "XX-0001, XY-0001";
    QTest::newRow("trailing comma") << "XX-0001," << all << 2 << "XX-0001, XX-0050";
    // The completer ignores case, so "xy" offers XY-0001, and choosing it replaces the lower-case
    // text.
    QTest::newRow("third item, ignoring case") << "XX-0001, XX-0050, xy" << QStringList{"XY-0001"} << 0
                                               << "XX-0001, XX-0050, XY-0001";
    // Nothing matches, so no popup shows and the test ends with the text as typed.
    QTest::newRow("nothing matches") << "XX-0001, ZZ" << QStringList{} << -1 << "XX-0001, ZZ";
}

void TestFormLineEdits::multiselectCompletion()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    QFETCH(int, chosen);
    QFETCH(QString, result);

    QLineEdit edit;
    auto *completer = new MultiselectCompleter({"XX-0001", "XX-0042", "XX-0050", "XY-0001"}, &edit);
    // As the reference fields set it up.
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    // Declares the word list as already sorted case-sensitively, which it is.
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    edit.setCompleter(completer);
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();

    QTest::keyClicks(&edit, typed);
    // Typing alone never completes inline: the text is exactly what was typed.
    QCOMPARE(edit.text(), typed);
    QCOMPARE(shownCompletions(completer), offered);
    if (chosen < 0)
        return;

    QAbstractItemView *popup = completer->popup();
    // chosen + 1 presses of Down select row chosen.
    for (int i = 0; i <= chosen; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(edit.text(), result);
}

void TestFormLineEdits::multiselectWithoutEdit()
{
    // Unattached, a completion is the item alone.
    MultiselectCompleter completer({"XX-0001", "XX-0042"});
    // Only the last item, "XX-004", acts as the prefix, so XX-0042 is the only match.
    completer.setCompletionPrefix(QStringLiteral("XX-0001, XX-004"));
    QCOMPARE(completer.completionCount(), 1);
    QVERIFY(completer.setCurrentRow(0));
    QCOMPARE(completer.currentCompletion(), QStringLiteral("XX-0042"));
    // With no edit to read, pathFromIndex() gives the entry alone, without the earlier items.
    QCOMPARE(completer.pathFromIndex(completer.model()->index(1, 0)), QStringLiteral("XX-0042"));
}

QTEST_MAIN(TestFormLineEdits)
#include "tst_formlineedits.moc"
