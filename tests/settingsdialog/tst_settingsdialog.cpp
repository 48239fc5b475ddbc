// The settings dialog on a real log file and keyring: every row of the settings table it owns
// from the store to the widget and back, the checks that guard Save, Cancel putting the profiles
// back, the Bands and Modes tables, the validation colours and the danger zone.

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QDoubleSpinBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "cwkey/drivers/cwkey.h"
#include "data/antprofile.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "link/networknotification.h"
#include "link/wsjtxudpreceiver.h"
#include "service/eqsl/eqslbase.h"
#include "service/hamqth/hamqthbase.h"
#include "settingsdialog/settingsfixture.h"
#include "ui/passworddelegate.h"
#include "ui/settingsdialog.h"
#include "ui/uppercaseuniquedelegate.h"

namespace {

// A widget's value as the settings table sees it: a number, a text or a check state.
QVariant widgetValue(QWidget *widget)
{
    // Tried in this order, a spin box gives its int value, a line edit its text, and any checkable
    // button (check box or radio button) its checked state. Any other widget, or a null pointer,
    // gives an invalid QVariant, which compares unequal to every expected value in the row checks.
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        return spin->value();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->isChecked();
    return QVariant();
}

// The counterpart of widgetValue: converts the QVariant to the widget's own type and sets it. A
// null pointer or a widget of another type is left alone without a failure. In Qt, setting false
// on the checked button of an auto-exclusive radio pair has no effect, so a pair only switches
// when its other button is checked.
void setWidgetValue(QWidget *widget, const QVariant &value)
{
    if (auto *spin = qobject_cast<QSpinBox *>(widget))
        spin->setValue(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(value.toString());
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setChecked(value.toBool());
}

// One row of the settings table: where it is stored, how to read and write it there.
struct SettingRow
{
    // Object name looked up with findChild on the dialog.
    const char *widget;
    // Reads the value straight from the store, without the dialog.
    std::function<QVariant()> read;
    // Writes straight to the store, without the dialog.
    std::function<void(const QVariant &)> write;
    QVariant defaultShown; // invalid: the system locale decides, compared with read()
    // Written with write() before a dialog is built in settingsRows and cancelWritesNothing.
    QVariant stored;
    // What a freshly built dialog is expected to show for stored. The two differ where the widget
    // adjusts the value: a stored TTL of 0 is expected to show as 1.
    QVariant shown;
    // Put into the widget before Save or Cancel.
    QVariant edited;
    // What read() is expected to give after Save. For the log id the edited value is "OTHER", yet
    // "LOG123" is expected, because that field is only shown.
    QVariant written;
};

// A row's position is its data-row index in settingsRows, so inserting a row renumbers the rows
// after it. Traced for wsjtPortSpin: an empty log shows 2237, then 2300 is stored and shown, 2400
// is typed, and 2400 is read back after Save.
QList<SettingRow> settingRows()
{
    // Each read and write builds its own LogLocale through this lambda, so the rows share no
    // locale object with one another or with the dialog.
    const auto locale = [] { return std::make_shared<LogLocale>(); };
    // wsjtMulticastTTLSpin has two rows, one storing 0 and one storing 7, so both its lower edge
    // and an ordinary value are traced. In every radio pair the second row reads and writes the
    // negation of the first row's flag: checking timeFormat12RadioButton writes
    // setUse24hFormat(false).
    return {
        {"wsjtPortSpin", [] { return int(WsjtxUDPReceiver::getConfigPort()); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigPort(v.toInt())); }, 2237, 2300, 2300, 2400, 2400},
        {"wsjtForwardEdit", [] { return WsjtxUDPReceiver::getConfigForwardAddresses(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigForwardAddresses(v.toString())); }, QString(),
         "10.0.0.1:2240", "10.0.0.1:2240", "10.0.0.2:2241 10.0.0.3:2242", "10.0.0.2:2241 10.0.0.3:2242"},
        {"wsjtMulticastCheckbox", [] { return WsjtxUDPReceiver::getConfigMulticastJoin(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigMulticastJoin(v.toBool())); }, false, true, true, false,
         false},
        {"wsjtMulticastAddressEdit", [] { return WsjtxUDPReceiver::getConfigMulticastAddress(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigMulticastAddress(v.toString())); }, QString(),
         "224.0.0.1", "224.0.0.1", "239.255.0.2", "239.255.0.2"},
        {"wsjtMulticastTTLSpin", [] { return WsjtxUDPReceiver::getConfigMulticastTTL(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigMulticastTTL(v.toInt())); }, 1, 0, 1, 1, 1},
        {"wsjtMulticastTTLSpin", [] { return WsjtxUDPReceiver::getConfigMulticastTTL(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigMulticastTTL(v.toInt())); }, 1, 7, 7, 255, 255},
        {"wsjtColorCqSpotsCheckbox", [] { return WsjtxUDPReceiver::getConfigOutputColorCQSpot(); },
         [](const QVariant &v) { TUVO_STORED(WsjtxUDPReceiver::saveConfigOutputColorCQSpot(v.toBool())); }, false, true, true,
         false, false},
        {"notifQSOEdit", [] { return NetworkNotification::getNotifQSOAdiAddrs(); },
         [](const QVariant &v) { TUVO_STORED(NetworkNotification::saveNotifQSOAdiAddrs(v.toString())); }, QString(),
         "127.0.0.1:9001", "127.0.0.1:9001", "127.0.0.1:9002", "127.0.0.1:9002"},
        {"notifDXSpotsEdit", [] { return NetworkNotification::getNotifDXSpotAddrs(); },
         [](const QVariant &v) { TUVO_STORED(NetworkNotification::saveNotifDXSpotAddrs(v.toString())); }, QString(),
         "127.0.0.1:9003", "127.0.0.1:9003", "", ""},
        {"notifWSJTXCQSpotsEdit", [] { return NetworkNotification::getNotifWSJTXCQSpotAddrs(); },
         [](const QVariant &v) { TUVO_STORED(NetworkNotification::saveNotifWSJTXCQSpotAddrs(v.toString())); }, QString(),
         "127.0.0.1:9004", "127.0.0.1:9004", "127.0.0.2:9004", "127.0.0.2:9004"},
        {"notifSpotAlertEdit", [] { return NetworkNotification::getNotifSpotAlertAddrs(); },
         [](const QVariant &v) { TUVO_STORED(NetworkNotification::saveNotifSpotAlertAddrs(v.toString())); }, QString(),
         "127.0.0.1:9005", "127.0.0.1:9005", "127.0.0.2:9005", "127.0.0.2:9005"},
        {"notifRigEdit", [] { return NetworkNotification::getNotifRigStateAddrs(); },
         [](const QVariant &v) { TUVO_STORED(NetworkNotification::saveNotifRigStateAddrs(v.toString())); }, QString(),
         "127.0.0.1:9006", "127.0.0.1:9006", "127.0.0.2:9006", "127.0.0.2:9006"},
        // Shown only: the log id identifies this log and is never written here.
        {"notifLogIDEdit", [] { return LogParam::getLogId(); },
         [](const QVariant &v) { TUVO_STORED(LogParam::setLogId(v.toString())); }, QVariant(), "LOG123", "LOG123", "OTHER",
         "LOG123"},
        {"dxccConfirmedByLotwCheckBox", [] { return LogParam::getDxccConfirmedByLotw(); },
         [](const QVariant &v) { TUVO_STORED(LogParam::setDxccConfirmedByLotw(v.toBool())); }, true, false, false, true, true},
        {"dxccConfirmedByPaperCheckBox", [] { return LogParam::getDxccConfirmedByPaper(); },
         [](const QVariant &v) { TUVO_STORED(LogParam::setDxccConfirmedByPaper(v.toBool())); }, true, false, false, true, true},
        {"dxccConfirmedByEqslCheckBox", [] { return LogParam::getDxccConfirmedByEqsl(); },
         [](const QVariant &v) { TUVO_STORED(LogParam::setDxccConfirmedByEqsl(v.toBool())); }, false, true, true, false, false},
        {"timeFormat24RadioButton", [locale] { return locale()->getUse24hFormat(); },
         [locale](const QVariant &v) { locale()->setUse24hFormat(v.toBool()); }, QVariant(), false, false, true, true},
        {"timeFormat12RadioButton", [locale] { return !locale()->getUse24hFormat(); },
         [locale](const QVariant &v) { locale()->setUse24hFormat(!v.toBool()); }, QVariant(), false, false, true,
         true},
        {"dateFormatSystemRadioButton", [locale] { return locale()->getUseSystemDateFormat(); },
         [locale](const QVariant &v) { locale()->setUseSystemDateFormat(v.toBool()); }, true, false, false, true,
         true},
        {"dateFormatCustomRadioButton", [locale] { return !locale()->getUseSystemDateFormat(); },
         [locale](const QVariant &v) { locale()->setUseSystemDateFormat(!v.toBool()); }, false, false, false, true,
         true},
        {"unitFormatMetricRadioButton", [locale] { return locale()->getUseMetricFormat(); },
         [locale](const QVariant &v) { locale()->setUseMetricFormat(v.toBool()); }, QVariant(), false, false, true,
         true},
        {"unitFormatImperialRadioButton", [locale] { return !locale()->getUseMetricFormat(); },
         [locale](const QVariant &v) { locale()->setUseMetricFormat(!v.toBool()); }, QVariant(), false, false, true,
         true},
    };
}

// Brings the rows of settingRows back to an empty log's defaults. The network, others and colour
// keys are deleted from log_param, LogParam's cache is dropped so getters do not answer from
// memory, and the locale keys are removed from QSettings. A failing QVERIFY here returns from this
// helper only, and the caller goes on.
void clearStoredSettings()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'network/%' OR name LIKE 'others/%' "
                                      "OR name = 'wsjtx/output/colorcqspot'")));
    LogParam::clearCache();
    QSettings settings;
    for (const char *key : {"use24hformat", "usesystemdateformat", "customdateformatstring", "usemetricformat"})
        settings.remove(QString::fromLatin1(key));
}

// Lists every station profile marked selected in its table, joined with commas. It gives an empty
// string when none is selected, "A,B" when two are, and "<error>" when the query fails, so a match
// with one name also proves exactly one row is selected.
QString selectedStationRow()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT profile_name FROM station_profiles WHERE selected = 1")))
        return QStringLiteral("<error>");
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names.join(QLatin1Char(','));
}

// What the window's close button sends: a close event that comes from the window system.
void closeByWindowButton(QWidget &window)
{
    // A stack QCloseEvent marked spontaneous, which the dialog can tell apart from a close()
    // called by the program. QCoreApplication::sendEvent clears that mark, hence the direct call
    // to event() below.
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Delivered as the application delivers such an event, which keeps it spontaneous.
    static_cast<QObject &>(window).event(&event);
}

// Counts the contacts rows with a query run at construction. It gives -1 when no row comes back,
// so a failed query never matches an expected count.
int contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Answers the next message box with the given button and notes the button it had as default.
class BoxAnswer : public QObject
{
public:
    // The timer starts at once and fires every 20 ms. QMessageBox::exec runs its own event loop,
    // so the timeout is served while a box waits, and a box opened inside a synchronous click() is
    // answered before click() returns.
    explicit BoxAnswer(QMessageBox::StandardButton answer)
        : answer(answer)
    {
        connect(&timer, &QTimer::timeout, this, [this]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                // Boxes that are hidden, such as one already answered, are skipped, so each
                // visible box is recorded once per answer.
                if (!box || !box->isVisible())
                    continue;
                titles << box->windowTitle();
                texts << box->text();
                // The default is noted before the click. The tests compare the first default with
                // No to show that a stray Enter on the confirmation would not go ahead.
                defaults << box->standardButton(box->defaultButton());
                // this->answer is the member, because the constructor's parameter of the same name
                // is not captured. When the box has no such button its default is clicked instead,
                // so a later information box is still dismissed.
                QAbstractButton *button = box->button(this->answer);
                if (!button)
                    button = box->defaultButton();
                button->click();
            }
        });
        timer.start(20);
    }

    QMessageBox::StandardButton answer;
    // titles, texts and defaults grow together, one entry per box in the order the boxes appeared,
    // so index 1 is the second box.
    QStringList titles;
    QStringList texts;
    QList<QMessageBox::StandardButton> defaults;
    // Owned by the object, so polling stops when the BoxAnswer goes out of scope at the end of the
    // test.
    QTimer timer;
};

} // namespace

// QtTest runs the private slots in the order declared. noStationProfile has to stay first: it
// checks that no station profile exists, and it ends by saving and selecting one, which later
// saves need.
class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void noStationProfile();
    void buttons_data();
    void buttons();
    void settingsRows_data();
    void settingsRows();
    void cancelWritesNothing();
    void customDateFormatOnlyWithCustom();
    void pendingProfileEdit();
    void unaddedProfile_data();
    void unaddedProfile();
    void numbersOutOfRange_data();
    void numbersOutOfRange();
    void multicastAddress_data();
    void multicastAddress();
    void forwardLoop_data();
    void forwardLoop();
    void validationColoursAndVisibility();
    void bandsAndModes();
    void profilesBackAfterClosing_data();
    void profilesBackAfterClosing();
    void deleteAllQSOs_data();
    void deleteAllQSOs();
    void deleteAllPasswords_data();
    void deleteAllPasswords();
    void passwordDelegate_data();
    void passwordDelegate();
    void upperCaseUniqueDelegate_data();
    void upperCaseUniqueDelegate();

private:
    // The boxes recorded by the answerer since its last clear(); each test clears it just before
    // the step it checks.
    QList<DialogAnswerer::Answered> messageBoxes() const;

    // Lives for the whole run and is dropped in cleanupTestCase after the answerer.
    std::unique_ptr<TestDatabase> m_db;
    // Null between a test that resets it and the next init.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestSettingsDialog::initTestCase()
{
    // One database for every slot; a failed isValid stops the run here instead of in each test.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestSettingsDialog::init()
{
    // init runs before every test function. The answerer is created only when missing, because
    // deleteAllQSOs and deleteAllPasswords drop it so that a BoxAnswer alone meets their boxes;
    // the next init builds it again.
    if (m_answerer)
        return;
    m_answerer = std::make_unique<DialogAnswerer>();
    // The dialog under test and its busy indicator are left to the test.
    m_answerer->setDialogHandler([](QDialog *) {});
}

QList<DialogAnswerer::Answered> TestSettingsDialog::messageBoxes() const
{
    return m_answerer->messageBoxes();
}

void TestSettingsDialog::cleanupTestCase()
{
    // Dropped in reverse order of creation.
    m_answerer.reset();
    m_db.reset();
}

void TestSettingsDialog::noStationProfile()
{
    // Precondition of this first test: no station profile in the manager. That is why the save
    // below is refused.
    QVERIFY(StationProfilesManager::instance()->profileNameList().isEmpty());
    clearStoredSettings();

    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);

    // The defaults of an empty log.
    for (const SettingRow &row : settingRows()) {
        QWidget *widget = dialog.findChild<QWidget *>(QString::fromLatin1(row.widget));
        QVERIFY2(widget, row.widget);
        // Rows with an invalid defaultShown depend on the system locale, so they are compared with
        // what the store reports instead of with a fixed value.
        const QVariant expected = row.defaultShown.isValid() ? row.defaultShown : row.read();
        QVERIFY2(widgetValue(widget) == expected, row.widget);
    }

    m_answerer->clear();
    // A save without a station profile is refused with a single warning. The dialog stays open, so
    // finished is not emitted.
    dialog.save();
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(messageBoxes().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(messageBoxes().first().text, QStringLiteral("Please, define at least one Station Locations Profile"));
    QCOMPARE(finished.count(), 0);

    // Cancel, Escape and the window's close button follow one rule: each asks, and the answer
    // that a stray Enter or Escape gives keeps the dialog open.
    const QString question = QStringLiteral("Please, define at least one Station Locations Profile<p>Without one no "
                                            "contact can be logged. Close the settings anyway?");
    m_answerer->clear();
    // All three ways run against this one dialog, which works only because none of them closes it.
    // Three boxes with the same title and question are expected.
    dialog.cancelled();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    closeByWindowButton(dialog);
    QCOMPARE(messageBoxes().size(), 3);
    for (const DialogAnswerer::Answered &answer : messageBoxes()) {
        QCOMPARE(answer.title, QStringLiteral("Tuvo Warning"));
        QCOMPARE(answer.text, question);
    }
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());

    // "Close Anyway" closes it as rejected, whichever way was taken; a profile added in the
    // dialog and not saved is still none.
    m_answerer->setMessageBoxButton(QMessageBox::Close);
    // A new dialog for each way, since each way closes its dialog. The profile added after the
    // dialog opens reaches only the manager's memory, and after the rejection the manager is
    // expected to hold no profile again.
    for (const char *way : {"cancel", "escape", "close button"}) {
        SettingsDialog leaving;
        leaving.show();
        QVERIFY(QTest::qWaitForWindowExposed(&leaving));
        StationProfilesManager::instance()->addProfile(QStringLiteral("Unsaved"),
                                                       stationProfile(QStringLiteral("Unsaved"), QStringLiteral("OK1ABC")));
        QSignalSpy leftSpy(&leaving, &QDialog::finished);
        m_answerer->clear();
        if (qstrcmp(way, "cancel") == 0)
            leaving.cancelled();
        else if (qstrcmp(way, "escape") == 0)
            QTest::keyClick(&leaving, Qt::Key_Escape);
        else
            closeByWindowButton(leaving);
        // The way goes into the failure message, so a failure names which way of closing broke.
        QVERIFY2(leftSpy.count() == 1, way);
        QCOMPARE(leaving.result(), int(QDialog::Rejected));
        QCOMPARE(messageBoxes().size(), 1);
        QCOMPARE(messageBoxes().first().text, question);
        QVERIFY(StationProfilesManager::instance()->profileNameList().isEmpty());
    }
    // NoButton hands the choice back to the answerer's default for the rest of the test.
    m_answerer->setMessageBoxButton(QMessageBox::NoButton);

    // The danger zone's deletion of all passwords closes without the question.
    {
        SettingsDialog danger;
        danger.show();
        QSignalSpy closed(&danger, &QDialog::finished);
        // Yes answers the confirmation, and the second box is the notice. Two boxes are expected
        // and the dialog finishes once, with no "Close the settings anyway?" question between
        // them.
        m_answerer->setMessageBoxButton(QMessageBox::Yes);
        m_answerer->clear();
        danger.findChild<QPushButton *>(QStringLiteral("deleteAllPasswordsButton"))->click();
        // Reset before the checks: a failing QCOMPARE returns from the test and would leave Yes in
        // force for later tests.
        m_answerer->setMessageBoxButton(QMessageBox::NoButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(messageBoxes().size(), 2);
        QCOMPARE(messageBoxes().last().text, QStringLiteral("All passwords have been deleted"));
    }
    // A close the program asks for itself (its end on a termination signal) is not held up.
    m_answerer->clear();
    // close() called by the program gives a close event that is not spontaneous. Unlike the window
    // button, it is expected to reject without asking.
    dialog.close();
    QCOMPARE(messageBoxes().size(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Leaves one saved station profile, selected as the first current profile, which the saves in
    // later tests rely on.
    auto *manager = StationProfilesManager::instance();
    manager->addProfile(QStringLiteral("Home"), stationProfile(QStringLiteral("Home"), QStringLiteral("OK1ABC")));
    QVERIFY(manager->save());
    QVERIFY(manager->setCurProfile1(QStringLiteral("Home")));
}

void TestSettingsDialog::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Save accepts") << int(QDialogButtonBox::Save) << int(QDialog::Accepted);
    QTest::newRow("Cancel rejects") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TestSettingsDialog::buttons()
{
    QFETCH(int, button);
    QFETCH(int, result);

    SettingsDialog dialog;
    // -1 is neither Accepted nor Rejected, so the result compared below can only have been set by
    // the button.
    dialog.setResult(-1);
    dialog.show();
    // The dialog must be exposed so the simulated mouse click lands on a shown button.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::StandardButton(button)), Qt::LeftButton);
    // Both buttons close the dialog; only the result tells them apart.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
}

void TestSettingsDialog::settingsRows_data()
{
    QTest::addColumn<int>("row");
    const QList<SettingRow> rows = settingRows();
    // The stored value goes into the row name so that the two wsjtMulticastTTLSpin rows are told
    // apart, as "wsjtMulticastTTLSpin 0" and "wsjtMulticastTTLSpin 7".
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%s %s", rows.at(i).widget, qPrintable(rows.at(i).stored.toString())) << i;
}

void TestSettingsDialog::settingsRows()
{
    QFETCH(int, row);
    const SettingRow setting = settingRows().at(row);
    // Written before the dialog is built, because the dialog is expected to show the stored value
    // right after construction, without being shown.
    setting.write(setting.stored);

    SettingsDialog dialog;
    QWidget *widget = dialog.findChild<QWidget *>(QString::fromLatin1(setting.widget));
    QVERIFY(widget);
    QCOMPARE(widgetValue(widget), setting.shown);

    setWidgetValue(widget, setting.edited);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Accepted only because a station profile exists since noStationProfile.
    dialog.save();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The cache is dropped so that read() sees what the save put into the store.
    LogParam::clearCache();
    QCOMPARE(setting.read(), setting.written);
}

void TestSettingsDialog::cancelWritesNothing()
{
    clearStoredSettings();
    const QList<SettingRow> rows = settingRows();
    // Every row's stored value is written first, in list order.
    for (const SettingRow &row : rows)
        row.write(row.stored);
    // The radio pairs store one flag each: the second of a pair wrote last.
    QList<QVariant> before;
    for (const SettingRow &row : rows)
        before << row.read();

    SettingsDialog dialog;
    // Every widget gets its edited value, so a write on Cancel would show up in the reads below.
    for (const SettingRow &row : rows)
        setWidgetValue(dialog.findChild<QWidget *>(QString::fromLatin1(row.widget)), row.edited);
    // cancelled() is the slot behind Cancel; the dialog is never shown here.
    dialog.cancelled();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    LogParam::clearCache();
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY2(rows.at(i).read() == before.at(i), rows.at(i).widget);
}

void TestSettingsDialog::customDateFormatOnlyWithCustom()
{
    // The same LogLocale is read after each dialog, so its getters are expected to report what the
    // dialog stored.
    LogLocale locale;
    locale.setUseSystemDateFormat(true);
    locale.setCustomDateFormatString(QStringLiteral("dd.MM.yyyy"));

    {
        // With the system format selected, a custom format typed into the field is not stored, and
        // the old string stays.
        SettingsDialog dialog;
        dialog.findChild<QLineEdit *>(QStringLiteral("dateFormatStringEdit"))->setText(QStringLiteral("yyyy/MM/dd"));
        dialog.save();
    }
    QCOMPARE(locale.getCustomDateFormatString(), QStringLiteral("dd.MM.yyyy"));

    {
        // Checking the custom radio button first makes Save store both the string and the flag.
        SettingsDialog dialog;
        dialog.findChild<QRadioButton *>(QStringLiteral("dateFormatCustomRadioButton"))->setChecked(true);
        dialog.findChild<QLineEdit *>(QStringLiteral("dateFormatStringEdit"))->setText(QStringLiteral("yyyy/MM/dd"));
        dialog.save();
    }
    QCOMPARE(locale.getCustomDateFormatString(), QStringLiteral("yyyy/MM/dd"));
    QCOMPARE(locale.getUseSystemDateFormat(), false);
    // Back to the system format for the tests after this one.
    locale.setUseSystemDateFormat(true);
}

void TestSettingsDialog::pendingProfileEdit()
{
    // The receiver port serves as a marker: 2237 before the save and 2250 typed. It still reads
    // 2237 after the refused Save, so nothing was stored.
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(2237));
    SettingsDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Rig and antenna profiles both loaded for editing: the antenna page comes first.
    dialog.findChild<QPushButton *>(QStringLiteral("rigAddProfileButton"))->setText(QStringLiteral("Modify"));
    // A button reading "Modify" stands for a profile loaded into its form and changed but not
    // confirmed. The test sets the text directly instead of loading a profile.
    dialog.findChild<QPushButton *>(QStringLiteral("antAddProfileButton"))->setText(QStringLiteral("Modify"));
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(2250);

    m_answerer->clear();
    dialog.save();
    QCOMPARE(finished.count(), 0);
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(messageBoxes().first().text,
             QStringLiteral("Press <b>Modify</b> to confirm the profile changes or <b>Cancel</b>."));
    // Expects the equipment tab, index 1, with its first sub-tab, the antenna page.
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 1);
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("equipmentTabWidget"))->currentIndex(), 0);
    QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), 2237);

    // With the antenna back to Add, the rig page is still pending, so the second refusal moves to
    // equipment sub-tab 2.
    dialog.findChild<QPushButton *>(QStringLiteral("antAddProfileButton"))->setText(QStringLiteral("Add"));
    m_answerer->clear();
    dialog.save();
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("equipmentTabWidget"))->currentIndex(), 2);
    QCOMPARE(finished.count(), 0);
}

namespace {

// One profile page: how to fill its form so that Add passes, the table its profiles go to and
// the tabs that show it.
struct ProfilePage
{
    // As it appears in the unadded-profile question; unaddedProfile checks the text for it.
    const char *name;
    // Object name of the page's profile-name line edit.
    const char *nameEdit;
    // Table that storedProfiles counts in.
    const char *table;
    int equipmentTab; // -1: the Station tab
    // Fills in what, besides the name, lets Add pass. It is empty for the CW keyer and rotator
    // pages, where the name alone is enough.
    std::function<void(SettingsDialog &)> fill;
};

// Positions matter: unaddedProfile_data refers to row 1, the antenna page, and row 6, the
// rotator-button page, by their place in this list.
QList<ProfilePage> profilePages()
{
    const auto edit = [](SettingsDialog &dialog, const char *name) {
        return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    return {
        {"station", "stationProfileNameEdit", "station_profiles", -1,
         [edit](SettingsDialog &dialog) {
             // The callsign's look-up finds nothing in this log: country and zones by hand after it.
             edit(dialog, "stationCallsignEdit")->setText(QStringLiteral("OK1XYZ"));
             edit(dialog, "stationLocatorEdit")->setText(QStringLiteral("JO70FD"));
             auto *country = dialog.findChild<QComboBox *>(QStringLiteral("stationCountryCombo"));
             // Looks for the country entry whose column-0 display value equals 503, the id
             // unaddedProfile inserts. With no match, the combo is left as it is.
             const QModelIndexList hit = country->model()->match(country->model()->index(0, 0), Qt::DisplayRole,
                                                                 503, 1, Qt::MatchExactly);
             if (!hit.isEmpty())
                 country->setCurrentIndex(hit.first().row());
             edit(dialog, "stationCQZEdit")->setText(QStringLiteral("15"));
             edit(dialog, "stationITUEdit")->setText(QStringLiteral("28"));
         }},
        {"antenna", "antProfileNameEdit", "ant_profiles", 0,
         [](SettingsDialog &dialog) {
             dialog.findChild<QTextEdit *>(QStringLiteral("antDescEdit"))->setPlainText(QStringLiteral("Dipole"));
         }},
        {"CW keyer", "cwProfileNameEdit", "cwkey_profiles", 1, [](SettingsDialog &) {}},
        {"CW shortcut", "cwShortcutProfileNameEdit", "cwshortcut_profiles", 1,
         [edit](SettingsDialog &dialog) { edit(dialog, "cwShortcutF1MacroEdit")->setText(QStringLiteral("CQ")); }},
        {"rig", "rigProfileNameEdit", "rig_profiles", 2,
         [](SettingsDialog &dialog) {
             dialog.findChild<QDoubleSpinBox *>(QStringLiteral("rigTXFreqMaxSpinBox"))->setValue(30);
         }},
        {"rotator", "rotProfileNameEdit", "rot_profiles", 3, [](SettingsDialog &) {}},
        {"rotator button", "rotUsrButtonProfileNameEdit", "rot_user_buttons_profiles", 3,
         [edit](SettingsDialog &dialog) { edit(dialog, "rotUsrButton1Edit")->setText(QStringLiteral("EU")); }},
    };
}

// The table name goes in with arg(), since a table name cannot be a bound parameter; the profile
// name is bound. Returns -1 when the query fails, so a failure never reads as 0 or 1.
int storedProfiles(const QString &table, const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE profile_name = :name").arg(table));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Forgets a profile of any kind, in memory and in its table.
void forgetProfile(const QString &name)
{
    // The generic lambda takes each of the seven managers through the same removeProfile and save
    // calls. The name is removed from every kind, whichever page added it, and each save writes
    // the removal to its table.
    const auto forget = [&name](auto *manager) {
        manager->removeProfile(name);
        QVERIFY(manager->save());
    };
    forget(StationProfilesManager::instance());
    forget(AntProfilesManager::instance());
    forget(CWKeyProfilesManager::instance());
    forget(CWShortcutProfilesManager::instance());
    forget(RigProfilesManager::instance());
    forget(RotProfilesManager::instance());
    forget(RotUsrButtonsProfilesManager::instance());
}

} // namespace

void TestSettingsDialog::unaddedProfile_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QMessageBox::StandardButton>("answer"); // Yes: "Add"
    QTest::addColumn<bool>("named");

    const QList<ProfilePage> pages = profilePages();
    // Three rows per page, 21 in all, each named after its page and its answer.
    for (int i = 0; i < pages.size(); ++i) {
        QTest::addRow("%s: Add", pages.at(i).name) << i << QMessageBox::Yes << true;
        QTest::addRow("%s: Discard", pages.at(i).name) << i << QMessageBox::Discard << true;
        QTest::addRow("%s: Cancel", pages.at(i).name) << i << QMessageBox::Cancel << true;
    }
    // Add refuses a form without a name: the save stops at it.
    QTest::newRow("antenna without a name: Add") << 1 << QMessageBox::Yes << false;
    // Without a name, Discard still saves, because the form is dropped instead of added.
    QTest::newRow("rotator button without a name: Discard") << 6 << QMessageBox::Discard << false;
}

void TestSettingsDialog::unaddedProfile()
{
    QFETCH(int, page);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, named);
    const ProfilePage profilePage = profilePages().at(page);
    const QString name = QStringLiteral("Unadded");
    QSqlQuery country;
    // Inserts the country row that the station page's fill looks for. INSERT OR REPLACE keeps the
    // repeated runs, one per data row, from failing on the existing id.
    QVERIFY(country.exec(QStringLiteral("INSERT OR REPLACE INTO dxcc_entities_oskv (id, name, prefix, cont, cqz, "
                                        "ituz) VALUES (503, 'Czech Republic', 'OK', 'EU', 15, 28)")));
    // A station profile from noStationProfile is needed; otherwise the save would stop at the
    // missing-profile warning before the unadded-profile question.
    QVERIFY(!StationProfilesManager::instance()->profileNameList().isEmpty());
    // Marker: 2237 stored and 2260 typed. The port read after the save tells whether Save stored
    // the form.
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(2237));

    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto *nameEdit = dialog.findChild<QLineEdit *>(QString::fromLatin1(profilePage.nameEdit));
    if (named)
        nameEdit->setText(name);
    profilePage.fill(dialog);
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(2260);

    // The answer is set for this save only and reset right after, so later boxes get the default
    // again.
    m_answerer->setMessageBoxButton(answer);
    m_answerer->clear();
    dialog.save();
    m_answerer->setMessageBoxButton(QMessageBox::NoButton);

    QVERIFY(!messageBoxes().isEmpty());
    const QString asked = messageBoxes().first().text;
    QVERIFY2(asked.contains(QLatin1String("was filled in but not added")), qPrintable(asked));
    QVERIFY2(asked.contains(QString::fromLatin1(profilePage.name)), qPrintable(asked));
    // The profile name appears in bold only when the form was named.
    QCOMPARE(asked.contains(QStringLiteral("<b>Unadded</b>")), named);
    // The page is shown while the question is asked.
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(),
             profilePage.equipmentTab < 0 ? 0 : 1);
    if (profilePage.equipmentTab >= 0)
        QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("equipmentTabWidget"))->currentIndex(),
                 profilePage.equipmentTab);

    // Discard saves whether or not there is a name. Yes with a name adds the profile and then
    // saves. Yes without a name meets Add's refusal in a second box. Cancel does nothing. So
    // "antenna: Cancel" expects no finish, port 2237 and no row in ant_profiles.
    const bool saved = answer == QMessageBox::Discard || (answer == QMessageBox::Yes && named);
    QCOMPARE(finished.count(), saved ? 1 : 0);
    LogParam::clearCache();
    QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), saved ? 2260 : 2237);
    // Only Yes with a name leaves a row in the page's table, and exactly one.
    QCOMPARE(storedProfiles(QString::fromLatin1(profilePage.table), name), answer == QMessageBox::Yes && named ? 1 : 0);
    if (!saved) {
        // Back at the form, as it was typed.
        QVERIFY(dialog.isVisible());
        QCOMPARE(nameEdit->text(), named ? name : QString());
        if (!named) {
            QCOMPARE(messageBoxes().size(), 2);
            QCOMPARE(messageBoxes().last().text, QStringLiteral("Profile Name must not be empty"));
        }
    }
    // Removed from every manager so the next data row starts without it.
    forgetProfile(name);
}

void TestSettingsDialog::numbersOutOfRange_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: stored

    // Each row is named "box typed", for example "rigNetPortSpin 70000".
    const auto row = [](const char *box, const char *typed, const char *refusal) {
        QTest::addRow("%s %s", box, typed) << QString::fromLatin1(box) << QString::fromLatin1(typed)
                                           << QString::fromUtf8(refusal);
    };
    // The CW keyer port at and around both ends, and the typing that used to lose a digit.
    row("cwNetPortSpin", "1023", "CW Keyer Port must be between 1024 and 65535, not 1023.");
    row("cwNetPortSpin", "1024", "");
    row("cwNetPortSpin", "6790", "");
    row("cwNetPortSpin", "65535", "");
    row("cwNetPortSpin", "65536", "CW Keyer Port must be between 1024 and 65535, not 65536.");
    row("cwNetPortSpin", "99999", "CW Keyer Port must be between 1024 and 65535, not 99999.");
    row("cwDefaulSpeed", "999", "");
    // The speed and bearing messages end with their unit. The text checks in numbersOutOfRange
    // remove the spin's suffix before comparing.
    row("cwDefaulSpeed", "1000", "Default Speed must be between 1 and 999, not 1000 WPM.");
    row("rigNetPortSpin", "0", "Rig Port must be between 1 and 65535, not 0.");
    row("rigNetPortSpin", "1", "");
    row("rigNetPortSpin", "70000", "Rig Port must be between 1 and 65535, not 70000.");
    row("rotNetPortSpin", "4534", "");
    row("rotNetPortSpin", "123456", "Rotator Port must be between 1 and 65535, not 123456.");
    row("rotUsrButtonSpinBox2", "359", "");
    row("rotUsrButtonSpinBox2", "360", "Button Bearing must be between 0 and 359, not 360\u00b0.");
    // The network page's port is refused by Save.
    row("wsjtPortSpin", "1024", "WSJT-X Port must be between 1025 and 65534, not 1024.");
    // Both ends of the receiver port's accepted range, 1025 and 65534, are stored; one step past
    // either end is refused.
    row("wsjtPortSpin", "1025", "");
    row("wsjtPortSpin", "65534", "");
    row("wsjtPortSpin", "65535", "WSJT-X Port must be between 1025 and 65534, not 65535.");
}

void TestSettingsDialog::numbersOutOfRange()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    // Marker for the Save path: a refused port leaves 2237 in the store.
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(2237));

    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    const auto edit = [&dialog](const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); };
    const auto combo = [&dialog](const char *name) { return dialog.findChild<QComboBox *>(QString::fromLatin1(name)); };

    // The page that uses the box, with a name for its profile.
    QPushButton *add = nullptr;
    const QString name = QStringLiteral("Ranged");
    if (box.startsWith(QLatin1String("cw"))) {
        QComboBox *model = combo("cwModelSelect");
        // The keyer model is chosen by its item data rather than by its position in the combo.
        model->setCurrentIndex(model->findData(int(CWKey::CWDAEMON_KEYER)));
        edit("cwProfileNameEdit")->setText(name);
        add = dialog.findChild<QPushButton *>(QStringLiteral("cwAddProfileButton"));
    } else if (box.startsWith(QLatin1String("rig"))) {
        combo("rigPortTypeCombo")->setCurrentIndex(1);
        edit("rigProfileNameEdit")->setText(name);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("rigTXFreqMaxSpinBox"))->setValue(30);
        add = dialog.findChild<QPushButton *>(QStringLiteral("rigAddProfileButton"));
    } else if (box.startsWith(QLatin1String("rotUsr"))) {
        edit("rotUsrButtonProfileNameEdit")->setText(name);
        add = dialog.findChild<QPushButton *>(QStringLiteral("rotUsrButtonAddProfileButton"));
    } else if (box.startsWith(QLatin1String("rot"))) {
        combo("rotPortTypeCombo")->setCurrentIndex(1);
        edit("rotProfileNameEdit")->setText(name);
        add = dialog.findChild<QPushButton *>(QStringLiteral("rotAddProfileButton"));
    }

    // Typed as an operator types, then the field is left.
    auto *spin = dialog.findChild<QSpinBox *>(box);
    QVERIFY(spin);
    // selectAll and then typing replaces the whole text, as an operator overwriting the field
    // would. The focus-out that follows is when a spin box would fix up its text.
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &left);
    // The typed number must survive leaving the field, even 99999, so a refusal comes from Add or
    // Save and not from the spin box clamping the value.
    QCOMPARE(spin->text().remove(spin->suffix()).trimmed(), typed);

    m_answerer->clear();
    // Profile boxes are checked by their page's Add. The receiver port has no page, so Save checks
    // it.
    if (add)
        add->click();
    else
        dialog.save();

    if (!refusal.isEmpty()) {
        QCOMPARE(messageBoxes().size(), 1);
        QCOMPARE(messageBoxes().first().title, QStringLiteral("Tuvo Warning"));
        QCOMPARE(messageBoxes().first().text, refusal);
        // Not rewritten: the typed number stays for the operator to correct.
        QCOMPARE(spin->text().remove(spin->suffix()).trimmed(), typed);
    } else {
        QCOMPARE(messageBoxes().size(), 0);
    }
    // The Save path: finished is emitted only when accepted, and the stored port is either the
    // typed one or the old 2237.
    if (!add) {
        QCOMPARE(finished.count(), refusal.isEmpty() ? 1 : 0);
        LogParam::clearCache();
        QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), refusal.isEmpty() ? typed.toInt() : 2237);
        return;
    }
    // The number the profile holds; -1 without a profile of that name.
    int stored = -1;
    if (box == QLatin1String("cwNetPortSpin") && CWKeyProfilesManager::instance()->profileNameList().contains(name))
        stored = CWKeyProfilesManager::instance()->getProfile(name).netport;
    else if (box == QLatin1String("cwDefaulSpeed") && CWKeyProfilesManager::instance()->profileNameList().contains(name))
        stored = int(CWKeyProfilesManager::instance()->getProfile(name).default_speed);
    else if (box.startsWith(QLatin1String("rig")) && RigProfilesManager::instance()->profileNameList().contains(name))
        stored = RigProfilesManager::instance()->getProfile(name).netport;
    else if (box.startsWith(QLatin1String("rotUsr"))
             && RotUsrButtonsProfilesManager::instance()->profileNameList().contains(name))
        stored = int(RotUsrButtonsProfilesManager::instance()->getProfile(name).values.value(1));
    else if (box.startsWith(QLatin1String("rot")) && RotProfilesManager::instance()->profileNameList().contains(name))
        stored = RotProfilesManager::instance()->getProfile(name).netport;
    // "rigNetPortSpin 70000" is refused, so no "Ranged" rig profile exists and stored stays -1.
    // "rigNetPortSpin 1" is added and reads back 1.
    QCOMPARE(stored, refusal.isEmpty() ? typed.toInt() : -1);
    // Closing without Save puts the managers back, as profilesBackAfterClosing shows, so the next
    // row starts without "Ranged".
    dialog.cancelled();
}

void TestSettingsDialog::multicastAddress_data()
{
    QTest::addColumn<bool>("join");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("saved");

    // Join decides whether the address is checked at all. Without Join an incomplete address is
    // stored. With Join the address must be a complete multicast address, anywhere from the lowest
    // to the highest, written without leading zeros.
    QTest::newRow("incomplete, join") << true << "239.1" << false;
    QTest::newRow("incomplete, no join") << false << "239.1" << true;
    QTest::newRow("unicast, join") << true << "" << false;
    QTest::newRow("lowest, join") << true << "224.0.0.0" << true;
    QTest::newRow("highest, join") << true << "239.255.255.255" << true;
    QTest::newRow("leading zero, join") << true << "239.01.1.1" << false;
}

void TestSettingsDialog::multicastAddress()
{
    QFETCH(bool, join);
    QFETCH(QString, address);
    QFETCH(bool, saved);

    // A known address is stored first, so a refused case can show it was left unchanged.
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastAddress(QStringLiteral("224.1.1.1")));
    SettingsDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.findChild<QCheckBox *>(QStringLiteral("wsjtMulticastCheckbox"))->setChecked(join);
    dialog.findChild<QLineEdit *>(QStringLiteral("wsjtMulticastAddressEdit"))->setText(address);
    m_answerer->clear();
    dialog.save();
    QCOMPARE(finished.count(), saved ? 1 : 0);
    LogParam::clearCache();
    QCOMPARE(WsjtxUDPReceiver::getConfigMulticastAddress(), saved ? address : QStringLiteral("224.1.1.1"));
    if (!saved) {
        QCOMPARE(messageBoxes().size(), 1);
        QCOMPARE(messageBoxes().first().text,
                 QStringLiteral("WSJTX Multicast is enabled but the Address is not a multicast address."));
        // A refusal is expected to leave the main tab widget at index 8.
        QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 8);
    }
}

void TestSettingsDialog::forwardLoop_data()
{
    QTest::addColumn<QString>("forward");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("saved");

    // An entry loops when it points at this machine, through the loopback or the any-address, on
    // the receiving port. One such entry among several is enough. A different port on either side,
    // or another host, is stored.
    QTest::newRow("loopback, same port") << "127.0.0.1:2237" << 2237 << false;
    QTest::newRow("any address, same port") << "0.0.0.0:2237" << 2237 << false;
    QTest::newRow("second entry loops") << "10.1.1.1:2237 127.0.0.1:2237" << 2237 << false;
    QTest::newRow("loopback, next port") << "127.0.0.1:2238" << 2237 << true;
    QTest::newRow("loopback, port moved") << "127.0.0.1:2237" << 2238 << true;
    QTest::newRow("other host, same port") << "10.1.1.1:2237" << 2237 << true;
}

void TestSettingsDialog::forwardLoop()
{
    QFETCH(QString, forward);
    QFETCH(int, port);
    QFETCH(bool, saved);

    // The forward list is emptied first, so a refused save reads back as empty.
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QString()));
    SettingsDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Both fields are taken from the form at Save. "loopback, port moved" keeps the list's port
    // and moves the receiving port instead.
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(port);
    dialog.findChild<QLineEdit *>(QStringLiteral("wsjtForwardEdit"))->setText(forward);
    m_answerer->clear();
    dialog.save();
    QCOMPARE(finished.count(), saved ? 1 : 0);
    LogParam::clearCache();
    QCOMPARE(WsjtxUDPReceiver::getConfigForwardAddresses(), saved ? forward : QString());
    if (!saved) {
        QCOMPARE(messageBoxes().size(), 1);
        QCOMPARE(messageBoxes().first().text,
                 QStringLiteral("Loop detected. Raw UDP forward uses the same port as the WSJT-X receiving port."));
        QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 8);
    }
}

void TestSettingsDialog::validationColoursAndVisibility()
{
    // Join is off at first, so the multicast fields start hidden.
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastJoin(false));
    SettingsDialog dialog;
    auto *join = dialog.findChild<QCheckBox *>(QStringLiteral("wsjtMulticastCheckbox"));
    auto *address = dialog.findChild<QLineEdit *>(QStringLiteral("wsjtMulticastAddressEdit"));
    const QStringList multicastFields = {"wsjtMulticastAddressLabel", "wsjtMulticastAddressEdit",
                                         "wsjtMulticastTTLLabel", "wsjtMulticastTTLSpin"};
    // isHidden, not isVisible: the dialog is never shown, so isVisible would be false for every
    // child either way.
    for (const QString &name : multicastFields)
        QVERIFY2(dialog.findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    join->setChecked(true);
    for (const QString &name : multicastFields)
        QVERIFY2(!dialog.findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    join->setChecked(false);
    for (const QString &name : multicastFields)
        QVERIFY2(dialog.findChild<QWidget *>(name)->isHidden(), qPrintable(name));

    // The normal colour is the application palette's text colour. An unacceptable address is
    // expected in plain red in both the active and the inactive group, so the colour holds whether
    // or not the window has focus.
    const QColor normal = QApplication::palette().color(QPalette::Text);
    // "239.1.1." lacks its last part and is red. An empty field is red too, even though Join is
    // off again by now.
    const QList<QPair<QString, bool>> cases = {{"2", false},         {"239.1", false},        {"239.1.1.1", true},
                                               {"239.1.1.", false},  {"224.0.0.0", true},     {"", false},
                                               {"230.10.200.255", true}};
    for (const auto &[text, acceptable] : cases) {
        address->setText(text);
        QCOMPARE(address->palette().color(QPalette::Active, QPalette::Text), acceptable ? normal : QColor(Qt::red));
        QCOMPARE(address->palette().color(QPalette::Inactive, QPalette::Text), acceptable ? normal : QColor(Qt::red));
    }

    // A first digit other than 2 cannot be typed at all.
    address->clear();
    // Each attempt starts from an empty field and none of these first characters gets in; "239"
    // typed afterwards does.
    for (const char *typed : {"1", "3", "9", "a", "."}) {
        QTest::keyClicks(address, QString::fromLatin1(typed));
        QCOMPARE(address->text(), QString());
    }
    QTest::keyClicks(address, QStringLiteral("239"));
    QCOMPARE(address->text(), QStringLiteral("239"));

    // The date preview.
    dialog.findChild<QRadioButton *>(QStringLiteral("dateFormatCustomRadioButton"))->setChecked(true);
    // yyyy-MM-dd renders today's date in ISO form, so the preview label can be compared with
    // QDate::toString(Qt::ISODate).
    dialog.findChild<QLineEdit *>(QStringLiteral("dateFormatStringEdit"))->setText(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("dateFormatResultLabel"))->text(),
             QDate::currentDate().toString(Qt::ISODate));
}

void TestSettingsDialog::bandsAndModes()
{
    SettingsDialog dialog;
    auto *bands = dialog.findChild<QTableView *>(QStringLiteral("bandTableView"));
    auto *modes = dialog.findChild<QTableView *>(QStringLiteral("modeTableView"));
    // Both views are expected to hold QSqlTableModel models; the edits below go through them to
    // the bands table.
    auto *bandModel = qobject_cast<QSqlTableModel *>(bands->model());
    auto *modeModel = qobject_cast<QSqlTableModel *>(modes->model());
    QVERIFY(bandModel && modeModel);
    // More than ten rows in each shows the tables were filled from the log, and it ensures that
    // row 3, used below, exists.
    QVERIFY(bandModel->rowCount() > 10);
    QVERIFY(modeModel->rowCount() > 10);

    // Walks the header in visual order and skips hidden sections, so the list reads as the user
    // sees it from left to right.
    const auto shownHeaders = [](QTableView *view) {
        QStringList headers;
        QHeaderView *header = view->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                headers << view->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return headers;
    };
    QCOMPARE(shownHeaders(bands),
             (QStringList{"Name", "Start (MHz)", "End (MHz)", "SAT Mode", "State"}));
    // Logical column 6 is expected at visual position 4, moved there from its place in the table's
    // own column order.
    QCOMPARE(bands->horizontalHeader()->visualIndex(6), 4);
    QCOMPARE(shownHeaders(modes), (QStringList{"Name", "Report", "DXCC", "State"}));

    // Bands are expected in ascending order of start frequency, column 2, and modes in ascending
    // order of name, column 1.
    for (int row = 1; row < bandModel->rowCount(); ++row)
        QVERIFY(bandModel->index(row - 1, 2).data().toDouble() <= bandModel->index(row, 2).data().toDouble());
    for (int row = 1; row < modeModel->rowCount(); ++row)
        QVERIFY(modeModel->index(row - 1, 1).data().toString() <= modeModel->index(row, 1).data().toString());

    // Names cannot be edited.
    QStyleOptionViewItem option;
    // Column 1 holds the name in both views; a null editor from its delegate means that cell
    // cannot be edited.
    for (QTableView *view : {bands, modes}) {
        const QModelIndex name = view->model()->index(0, 1);
        QVERIFY(!view->itemDelegateForColumn(1)->createEditor(view->viewport(), option, name));
    }

    // A frequency edit is in the table at once, before and whatever the dialog's answer.
    const QModelIndex start = bandModel->index(3, 2);
    // The name is kept so the row can be read back from the table by name.
    const QString bandName = bandModel->index(3, 1).data().toString();
    QWidget *editor = bands->itemDelegateForColumn(2)->createEditor(bands->viewport(), option, start);
    auto *spin = qobject_cast<QDoubleSpinBox *>(editor);
    QVERIFY(spin);
    spin->setValue(1.234567);
    // setModelData alone, without Save, is expected to write the value: the SELECT below reads
    // 1.234567 from bands right away.
    bands->itemDelegateForColumn(2)->setModelData(spin, bandModel, start);
    QSqlQuery query;
    QVERIFY(query.prepare(QStringLiteral("SELECT start_freq, end_freq FROM bands WHERE name = :name")));
    query.bindValue(QStringLiteral(":name"), bandName);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toDouble(), 1.234567);

    // "Empty" stores no value.
    const QModelIndex end = bandModel->index(bandModel->rowCount() - 1, 3);
    const QString endBand = bandModel->index(bandModel->rowCount() - 1, 1).data().toString();
    // At its minimum the spin shows the special text "Empty". Written through column 3's delegate
    // into the last band's end frequency, it is expected to store NULL.
    spin->setValue(spin->minimum());
    QCOMPARE(spin->text(), QStringLiteral("Empty"));
    bands->itemDelegateForColumn(3)->setModelData(spin, bandModel, end);
    delete editor;
    // Cancel comes before the reads, which are then expected to show that both edits stayed in the
    // table.
    dialog.cancelled();

    // The prepared query is bound again and run for each band name; value(1) is end_freq and
    // value(0) is start_freq.
    query.bindValue(QStringLiteral(":name"), endBand);
    QVERIFY(query.exec() && query.next());
    QVERIFY(query.value(1).isNull());
    query.bindValue(QStringLiteral(":name"), bandName);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toDouble(), 1.234567);
}

void TestSettingsDialog::profilesBackAfterClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
}

void TestSettingsDialog::profilesBackAfterClosing()
{
    QFETCH(QString, how);

    // The manager's memory is emptied, refilled with two profiles and saved, so the table holds
    // exactly these two, whatever earlier tests left.
    auto *manager = StationProfilesManager::instance();
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    manager->addProfile(QStringLiteral("Home"), stationProfile(QStringLiteral("Home"), QStringLiteral("OK1ABC")));
    manager->addProfile(QStringLiteral("Portable"), stationProfile(QStringLiteral("Portable"), QStringLiteral("OK1ABC/P")));
    QVERIFY(manager->save());
    // The selection goes to the table: selectedStationRow reads it from there right after.
    QVERIFY(manager->setCurProfile1(QStringLiteral("Home")));
    QCOMPARE(selectedStationRow(), QStringLiteral("Home"));

    SettingsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy finished(&dialog, &QDialog::finished);
    // What the station page does to the manager while the dialog is open.
    manager->addProfile(QStringLiteral("Club"), stationProfile(QStringLiteral("Club"), QStringLiteral("OK1KHL")));
    manager->addProfile(QStringLiteral("Portable"), stationProfile(QStringLiteral("Portable"), QStringLiteral("OK1XYZ/P")));
    manager->removeProfile(QStringLiteral("Home"));
    // Nothing reaches the table before Save.
    QCOMPARE(selectedStationRow(), QStringLiteral("Home"));

    // The "close" row calls close(), a close asked for by the program. With profiles present it is
    // expected to reject the same way as the other two.
    if (how == QLatin1String("cancel"))
        dialog.cancelled();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // After the rejection the manager is back to the saved state: the two names, Portable's first
    // callsign and Home as current profile. Club is gone and Home is back.
    QCOMPARE(manager->profileNameList(), (QStringList{"Home", "Portable"}));
    QCOMPARE(manager->getProfile(QStringLiteral("Portable")).callsign, QStringLiteral("OK1ABC/P"));
    QCOMPARE(manager->getCurProfile1().profile_name, QStringLiteral("Home"));
    QCOMPARE(selectedStationRow(), QStringLiteral("Home"));

    // Save keeps them.
    SettingsDialog saving;
    // Here the added profile is kept by Save, and the list is expected as Club, Home, Portable.
    manager->addProfile(QStringLiteral("Club"), stationProfile(QStringLiteral("Club"), QStringLiteral("OK1KHL")));
    saving.save();
    QCOMPARE(saving.result(), int(QDialog::Accepted));
    QCOMPARE(manager->profileNameList(), (QStringList{"Club", "Home", "Portable"}));
    // Club is removed and saved so later tests find only the two profiles.
    manager->removeProfile(QStringLiteral("Club"));
    QVERIFY(manager->save());
}

void TestSettingsDialog::deleteAllQSOs_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("refusedByTrigger");
    QTest::newRow("No") << QMessageBox::No << false;
    QTest::newRow("Yes") << QMessageBox::Yes << false;
    // The third row makes the DELETE fail through a trigger, to reach the error path.
    QTest::newRow("Yes, refused") << QMessageBox::Yes << true;
}

void TestSettingsDialog::deleteAllQSOs()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, refusedByTrigger);
    // The boxes are answered and looked at here.
    m_answerer.reset();

    QSqlQuery query;
    // Exactly five contacts before each row, so a count of 5 or 0 tells whether the deletion
    // happened.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    for (int i = 0; i < 5; ++i) {
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, mode, band, freq) "
                                             "VALUES (:call, :time, 'CW', '20m', 14.025)")));
        query.bindValue(QStringLiteral(":call"), QStringLiteral("OK%1AA").arg(i));
        // i + 1 gives the five rows distinct start times.
        query.bindValue(QStringLiteral(":time"), QStringLiteral("2026-01-0%1T10:00:00Z").arg(i + 1));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    if (refusedByTrigger)
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER keep_contacts BEFORE DELETE ON contacts "
                                          "BEGIN SELECT RAISE(ABORT, 'kept'); END")));

    QVERIFY(WsjtxUDPReceiver::saveConfigPort(2237));
    SettingsDialog dialog;
    dialog.show();
    // Marker port 2290. With Yes it is expected not to be stored, because the dialog finishes
    // through the deletion and not through Save.
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(2290);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Created just before the click, so its timer is running while the question's event loop
    // waits.
    BoxAnswer boxes(answer);
    dialog.findChild<QPushButton *>(QStringLiteral("deleteAllQSOsButton"))->click();

    if (answer == QMessageBox::No) {
        // After No, the test waits 100 ms to make sure nothing closes the dialog later.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0);
        QVERIFY(dialog.isVisible());
        QCOMPARE(contactCount(), 5);
    } else {
        // QTRY_COMPARE keeps processing events until finished arrives or the check times out.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepted even when the deletion is refused; only the count differs, 5 with the trigger
        // and 0 without it.
        QCOMPARE(contactCount(), refusedByTrigger ? 5 : 0);
        // The form's edits are not stored.
        LogParam::clearCache();
        QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), 2237);
    }
    // The first box is the question, and its default button is No, so a stray Enter does not
    // delete.
    QVERIFY(!boxes.defaults.isEmpty());
    QCOMPARE(boxes.defaults.first(), QMessageBox::No);
    if (refusedByTrigger) {
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.titles.at(1), QStringLiteral("Error"));
        QCOMPARE(boxes.texts.at(1), QStringLiteral("Failed to delete all QSOs."));
        // Dropped so that later rows can delete contacts.
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER keep_contacts")));
    } else {
        QCOMPARE(boxes.texts.size(), 1);
    }
}

void TestSettingsDialog::deleteAllPasswords_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No") << QMessageBox::No;
    QTest::newRow("Yes") << QMessageBox::Yes;
}

void TestSettingsDialog::deleteAllPasswords()
{
    QFETCH(QMessageBox::StandardButton, answer);
    m_answerer.reset();

    // Credentials for two services are stored through their own classes and read back, so the test
    // starts from known passwords.
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("ok1abc"), QStringLiteral("hamqth secret")));
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1ABC"), QStringLiteral("eqsl secret")));
    QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("hamqth secret"));
    QCOMPARE(EQSLBase::getPasswd(), QStringLiteral("eqsl secret"));

    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    BoxAnswer boxes(answer);
    dialog.findChild<QPushButton *>(QStringLiteral("deleteAllPasswordsButton"))->click();

    QVERIFY(!boxes.defaults.isEmpty());
    QCOMPARE(boxes.defaults.first(), QMessageBox::No);
    // With No nothing is deleted and the dialog stays open.
    if (answer == QMessageBox::No) {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("hamqth secret"));
        QCOMPARE(EQSLBase::getPasswd(), QStringLiteral("eqsl secret"));
        return;
    }
    // After Yes the dialog closes as rejected, following a second box that announces the deletion.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(boxes.titles.size(), 2);
    QCOMPARE(boxes.titles.at(1), QStringLiteral("Delete Passwords"));
    QCOMPARE(boxes.texts.at(1), QStringLiteral("All passwords have been deleted"));
    // Looked up directly in CredentialStore under the service names and the same user names as
    // saved; both are expected empty.
    QCOMPARE(CredentialStore::instance()->getPassword(QStringLiteral("HamQTH"), QStringLiteral("ok1abc")), QString());
    QCOMPARE(CredentialStore::instance()->getPassword(QStringLiteral("eQSL"), QStringLiteral("OK1ABC")), QString());
}

void TestSettingsDialog::passwordDelegate_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("empty") << "";
    QTest::newRow("one") << "x";
    QTest::newRow("key") << "ABCD-1234-EFGH";
    QTest::newRow("blanks and accents") << QStringLiteral("p\u00e4ss w\u00f6rd");
}

void TestSettingsDialog::passwordDelegate()
{
    QFETCH(QString, secret);
    PasswordDelegate delegate;
    // The shown text has the secret's length, does not contain its first character and is one
    // character repeated. An empty secret shows as empty, and "x" shows as one character other
    // than x.
    const QString shown = delegate.displayText(secret, QLocale());
    QCOMPARE(shown.size(), secret.size());
    QVERIFY(!secret.isEmpty() ? !shown.contains(secret.at(0)) : shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(shown, QString(shown.size(), shown.at(0)));

    QWidget parent;
    // Built with an invalid index and parented to parent, so the editor is deleted along with it.
    auto *editor = qobject_cast<QLineEdit *>(delegate.createEditor(&parent, QStyleOptionViewItem(), QModelIndex()));
    QVERIFY(editor);
    // The editor hides the typed text as well.
    QCOMPARE(editor->echoMode(), QLineEdit::Password);
}

void TestSettingsDialog::upperCaseUniqueDelegate_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");

    // Typed text is uppercased before the uniqueness check. So row 0's value typed in lower case
    // into row 1 collides with row 0, one box appears and row 1 keeps its old value.
    QTest::newRow("duplicate in lower case") << 1 << "ab1cd" << "OK1XYZ" << true;
    QTest::newRow("duplicate as typed") << 2 << "AB1CD" << "" << true;
    QTest::newRow("new callsign") << 1 << "ok2abc" << "OK2ABC" << false;
    // A row that gets its own value again is not a duplicate, and the lower-case copy in column 1
    // is not counted against row 0.
    QTest::newRow("own value again") << 0 << "ab1cd" << "AB1CD" << false;
    // Only whole values collide, so a prefix of another row's value is stored.
    QTest::newRow("prefix of another") << 2 << "ab1c" << "AB1C" << false;
}

void TestSettingsDialog::upperCaseUniqueDelegate()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, refused);

    // 3 rows by 2 columns. Row 2 of column 0 stays unset, which "duplicate as typed" expects to
    // read back as an empty string.
    QStandardItemModel model(3, 2);
    model.setData(model.index(0, 0), QStringLiteral("AB1CD"));
    model.setData(model.index(1, 0), QStringLiteral("OK1XYZ"));
    model.setData(model.index(0, 1), QStringLiteral("ab1cd"));
    UpperCaseUniqueDelegate delegate;
    QWidget parent;
    auto *editor = qobject_cast<QLineEdit *>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(row, 0)));
    QVERIFY(editor);
    editor->setText(typed);

    m_answerer->clear();
    // The check runs here: setModelData either writes the uppercased text or shows a "Duplicate
    // value" box and leaves the cell as it was.
    delegate.setModelData(editor, &model, model.index(row, 0));
    QCOMPARE(model.index(row, 0).data(Qt::EditRole).toString(), stored);
    QCOMPARE(messageBoxes().size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(messageBoxes().first().title, QStringLiteral("Duplicate value"));
        QCOMPARE(messageBoxes().first().text, QStringLiteral("The value must be unique."));
    }
}

// QTEST_MAIN builds the QApplication the widgets need and runs the slots in their declared order.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
