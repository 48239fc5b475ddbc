// The QSO entry form on a real database: its widget tree, the settings it keeps, the capture of
// the QSO frequency, the layout profiles with their tab chain, the tab pages, the shortcuts and
// the failures construction must survive.

#include <memory>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include "common/dialoganswerer.h"
#include "common/queuedcallcounter.h"
#include "common/screenshot.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "models/logbookmodel.h"
#include "rig/rig.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/component/freqqspinbox.h"
#include "ui/component/modeselectioncontroller.h"
#include "ui/component/newcontacteditline.h"
#include "ui/newcontactdynamicwidgets.h"
#include "ui/newcontactwidget.h"

namespace {

using IdList = QList<int>;

// The form as the program makes it, noting which objects its event filter was asked about.
class RecordingForm : public NewContactWidget
{
public:
    // Notes only QEvent::User events, which nothing but the tests sends. Every event still goes on
    // to the form's own filter, so the recording does not change behaviour; it just shows whether
    // the form is installed as a filter on an object.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::User)
            filtered.insert(watched);
        return NewContactWidget::eventFilter(watched, event);
    }
    QSet<QObject *> filtered;
};

// Looks up a descendant by object name and returns null when none matches, so callers that
// dereference it assume the widget exists.
template<typename T>
T *child(const QWidget &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

// Only widget items count; spacers and nested layouts in the row are skipped.
QStringList rowNames(const QHBoxLayout *row)
{
    QStringList names;
    for (int i = 0; i < row->count(); ++i) {
        if (QWidget *widget = row->itemAt(i)->widget())
            names << widget->objectName();
    }
    return names;
}

// A row whose field is not a widget contributes an empty name, so positions stay aligned with the
// layout rows.
QStringList columnNames(const QFormLayout *column, int from = 0)
{
    QStringList names;
    for (int row = from; row < column->rowCount(); ++row) {
        QLayoutItem *field = column->itemAt(row, QFormLayout::FieldRole);
        names << (field && field->widget() ? field->widget()->objectName() : QString());
    }
    return names;
}

// Falls back to the layout's object name for rows whose field is a nested layout, and gives an
// empty string when the row has no field.
QString layoutName(const QFormLayout *column, int row)
{
    QLayoutItem *field = column->itemAt(row, QFormLayout::FieldRole);
    if (!field)
        return QString();
    if (field->widget())
        return field->widget()->objectName();
    return field->layout() ? field->layout()->objectName() : QString();
}

// Removes the current layout profile and the profiles a test added.
void clearLayoutProfiles()
{
    // The current profile is cleared before the profiles are removed, leaving the form on its
    // classic layout.
    MainLayoutProfilesManager *manager = MainLayoutProfilesManager::instance();
    TUVO_STORED(manager->setCurProfile1(QString()));
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
}

// Only stores and selects the profile. An existing form shows it only after setupCustomUi.
void useLayout(const MainLayoutProfile &profile)
{
    MainLayoutProfilesManager *manager = MainLayoutProfilesManager::instance();
    manager->addProfile(profile.profile_name, profile);
    TUVO_STORED(manager->setCurProfile1(profile.profile_name));
}

// Every "newcontact/" key the form keeps goes, so that the next form starts from the defaults.
void removeFormSettings()
{
    // The LogParam cache is cleared too; otherwise values read before the rows were deleted would
    // still be served.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'newcontact/%'")));
    LogParam::clearCache();
}

} // namespace

class NewContactWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void widgetTree_data();
    void widgetTree();
    void hiddenAfterConstruction();
    void tabMnemonics_data();
    void tabMnemonics();

    void defaultsOnFreshDatabase();
    void settingsRestored();
    void unknownPropagationModeComesBackEmpty();

    void qsoFreqCapture_data();
    void qsoFreqCapture();
    void splitRecordsFirstTxFreq();

    void layoutProfiles_data();
    void layoutProfiles();
    void profileSwitchHidesDroppedFields();
    void layoutEditorTitles();
    void tabChain();
    void tabChainWithPowerFirst();

    void collapseAndExpand();
    void shortcutsFromAnotherWindow_data();
    void shortcutsFromAnotherWindow();

    void unpreparedPreviousContactQueries();
    void screenshot();

private:
    // State of the form that no widget shows.
    static double realRigFreq(const NewContactWidget &form) { return form.workingState().realRigFreq; }
    // As the rig reports its frequency.
    static void setRealRigFreq(NewContactWidget &form, double freq) { form.changeFrequency(VFO1, freq, freq, freq); }
    // The frequency captured for the QSO, 0.0 while nothing has been captured.
    static double qsoFreq(const NewContactWidget &form) { return form.workingState().qsoFreq; }
    // The first TX frequency captured while split is on, 0.0 otherwise.
    static double txFreq(const NewContactWidget &form) { return form.workingState().txFreq; }
    // As the rig reports split on.
    static void setSplit(NewContactWidget &form, bool on) { form.changeSplit(VFO1, on); }
    static QToolButton *expandButton(const NewContactWidget &form)
    {
        return child<QToolButton>(form, "expandCollapseButton");
    }

    std::unique_ptr<TestDatabase> m_db;
};

void NewContactWidgetTest::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(Data::instance());
}

// Each test starts with no layout profile and no stored form settings, so every form built begins
// from the defaults.
void NewContactWidgetTest::init()
{
    clearLayoutProfiles();
    removeFormSettings();
}

void NewContactWidgetTest::widgetTree_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    // Enumeration values are wrapped with fromValue and compared by their integer values in
    // widgetTree.
    QTest::addColumn<QVariant>("expected");

    const QVariant click = QVariant::fromValue(Qt::ClickFocus);
    const QVariant none = QVariant::fromValue(Qt::NoFocus);

    // The form itself is found through its own object name, not through findChild.
    QTest::newRow("form focus") << "NewContactWidget" << "NewContactWidget" << "focusPolicy"
                                << QVariant::fromValue(Qt::TabFocus);
    QTest::newRow("callsign class") << "callsignEdit" << "NewContactEditLine" << "maxLength" << QVariant(25);
    QTest::newRow("callsign min width") << "callsignEdit" << "NewContactEditLine" << "minimumWidth" << QVariant(150);
    QTest::newRow("callsign max width") << "callsignEdit" << "NewContactEditLine" << "maximumWidth" << QVariant(300);
    QTest::newRow("sent report length") << "rstSentEdit" << "NewContactRSTEditLine" << "maxLength" << QVariant(6);
    // The reset at construction puts the default report of the restored mode (CW) in.
    QTest::newRow("sent report text") << "rstSentEdit" << "NewContactRSTEditLine" << "text" << QVariant("599");
    QTest::newRow("received report width") << "rstRcvdEdit" << "NewContactRSTEditLine" << "maximumWidth" << QVariant(65);
    QTest::newRow("received report text") << "rstRcvdEdit" << "NewContactRSTEditLine" << "text" << QVariant("599");
    QTest::newRow("mode focus") << "modeEdit" << "QComboBox" << "focusPolicy" << click;
    QTest::newRow("submode focus") << "submodeEdit" << "QComboBox" << "focusPolicy" << click;
    QTest::newRow("rx freq decimals") << "freqRXEdit" << "FreqQSpinBox" << "decimals" << QVariant(5);
    QTest::newRow("rx freq maximum") << "freqRXEdit" << "FreqQSpinBox" << "maximum" << QVariant(7500000.0);
    QTest::newRow("rx freq step") << "freqRXEdit" << "FreqQSpinBox" << "singleStep" << QVariant(0.001);
    QTest::newRow("rx freq suffix") << "freqRXEdit" << "FreqQSpinBox" << "suffix" << QVariant(" MHz");
    QTest::newRow("rx freq tracking") << "freqRXEdit" << "FreqQSpinBox" << "keyboardTracking" << QVariant(false);
    QTest::newRow("rx freq focus") << "freqRXEdit" << "FreqQSpinBox" << "focusPolicy" << click;
    // The TX box starts at the same 3.5 MHz that defaultsOnFreshDatabase expects as the fresh rig
    // frequency, and the RX band label shows 80m for it.
    QTest::newRow("tx freq value") << "freqTXEdit" << "FreqQSpinBox" << "value" << QVariant(3.5);
    QTest::newRow("tx freq suffix") << "freqTXEdit" << "FreqQSpinBox" << "suffix" << QVariant(" MHz");
    QTest::newRow("rx band") << "bandRXLabel" << "QLabel" << "text" << QVariant("80m");
    QTest::newRow("date read-only") << "dateEdit" << "QDateEdit" << "readOnly" << QVariant(true);
    QTest::newRow("date focus") << "dateEdit" << "QDateEdit" << "focusPolicy" << click;
    QTest::newRow("time read-only") << "timeOnEdit" << "QTimeEdit" << "readOnly" << QVariant(true);
    QTest::newRow("time spec") << "timeOnEdit" << "QTimeEdit" << "timeSpec" << QVariant::fromValue(Qt::UTC);
    QTest::newRow("duration read-only") << "qsoDurationEdit" << "QTimeEdit" << "readOnly" << QVariant(true);
    QTest::newRow("duration format") << "qsoDurationEdit" << "QTimeEdit" << "displayFormat" << QVariant("HH:mm:ss");
    QTest::newRow("start button focus") << "startTimerButton" << "QPushButton" << "focusPolicy" << none;
    QTest::newRow("stop button focus") << "stopTimerButton" << "QPushButton" << "focusPolicy" << none;
    QTest::newRow("save button focus") << "saveButton" << "QPushButton" << "focusPolicy" << none;
    QTest::newRow("reset button focus") << "resetButton" << "QPushButton" << "focusPolicy" << none;
    QTest::newRow("web button focus") << "webLookupButton" << "QPushButton" << "focusPolicy" << none;
    QTest::newRow("callbook button") << "callbookStatusButton" << "QPushButton" << "flat" << QVariant(true);
    QTest::newRow("info box") << "groupBox" << "QGroupBox" << "minimumWidth" << QVariant(200);
    QTest::newRow("tabs focus") << "qsoTabs" << "QTabWidget" << "focusPolicy" << none;
    QTest::newRow("dxcc table") << "dxccTableWidget" << "DxccTableWidget" << "focusPolicy" << none;
    QTest::newRow("station table") << "stationTableWidget" << "DxccTableWidget" << "selectionMode"
                                   << QVariant::fromValue(QAbstractItemView::NoSelection);
    QTest::newRow("qsl via") << "qslViaEdit" << "NewContactEditLine" << "maxLength" << QVariant(25);
    QTest::newRow("qsl sent box") << "qslSentBox" << "QComboBox" << "focusPolicy" << click;
    QTest::newRow("propagation box") << "propagationModeEdit" << "QComboBox" << "focusPolicy" << click;
    QTest::newRow("station profile box") << "stationProfileCombo" << "QComboBox" << "focusPolicy" << click;
    QTest::newRow("note rich text") << "noteEdit" << "QTextEdit" << "acceptRichText" << QVariant(false);
    QTest::newRow("note focus") << "noteEdit" << "QTextEdit" << "focusPolicy" << click;
    QTest::newRow("member list") << "memberListLabel" << "QLabel" << "textFormat" << QVariant::fromValue(Qt::RichText);
    QTest::newRow("grid editor") << "gridEdit" << "NewContactEditLine" << "maxLength" << QVariant(10);
    QTest::newRow("power editor") << "powerEdit" << "BaseDoubleSpinBox" << "specialValueText" << QVariant("Blank");
    QTest::newRow("stx editor") << "stxEdit" << "NewContactEditLine" << "text" << QVariant("001");
    QTest::newRow("sat name editor") << "satNameEdit" << "NewContactEditLine" << "enabled" << QVariant(false);
    QTest::newRow("sat mode editor") << "satModeEdit" << "QComboBox" << "enabled" << QVariant(false);
}

void NewContactWidgetTest::widgetTree()
{
    QFETCH(QString, object);
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    NewContactWidget form;
    // findChild searches descendants only, so the form is matched separately.
    QObject *target = object == form.objectName() ? &form : form.findChild<QObject *>(object);
    QVERIFY2(target, qPrintable(object));
    // The exact class of the object is compared, not a base class.
    QCOMPARE(QString::fromLatin1(target->metaObject()->className()), className);

    // A misspelled or missing property gives an invalid QVariant, which the next check reports by
    // name.
    QVariant actual = target->property(property.toLatin1().constData());
    QVERIFY2(actual.isValid(), qPrintable(property));
    // Comparing enums as ints keeps the check independent of the variant type the property
    // returns.
    if (expected.metaType().flags() & QMetaType::IsEnumeration)
        QCOMPARE(actual.toInt(), expected.toInt());
    else
        QCOMPARE(actual, expected);

    // The big callsign font is the same everywhere the form is shown.
    if (object == QLatin1String("callsignEdit")) {
        // The class name was checked above; the cast reads the font of the callsign editor.
        auto *edit = static_cast<QLineEdit *>(target);
        QCOMPARE(edit->font().pointSize(), 20);
        QCOMPARE(edit->font().weight(), QFont::Bold);
    }
}

void NewContactWidgetTest::hiddenAfterConstruction()
{
    NewContactWidget form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // These start hidden in a shown form: the TX frequency, the TX band, both frequency labels and
    // the dupe label.
    for (const char *name : {"freqTXEdit", "bandTXLabel", "freqRXLabel", "freqTXLabel", "dupeLabel"})
        QVERIFY2(!child<QWidget>(form, name)->isVisible(), name);
    for (const char *name : {"freqRXEdit", "bandRXLabel", "callsignEdit", "groupBox"})
        QVERIFY2(child<QWidget>(form, name)->isVisible(), name);
}

void NewContactWidgetTest::tabMnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("page");

    // The letters match the mnemonics in the tab texts checked by the screenshot test: "&Details",
    // "D&X Stats", "M&y Station", "My &Notes".
    QTest::newRow("Alt+X") << int(Qt::Key_X) << "dxStatTab";
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << "myStationTab";
    QTest::newRow("Alt+N") << int(Qt::Key_N) << "myNoteTab";
    QTest::newRow("Alt+D") << int(Qt::Key_D) << "detailTab";
}

void NewContactWidgetTest::tabMnemonics()
{
    QFETCH(int, key);
    QFETCH(QString, page);

    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *tabs = child<QTabWidget>(form, "qsoTabs");
    // Start away from the page, so that a mnemonic that does nothing shows.
    tabs->setCurrentIndex(page == QLatin1String("dxStatTab") ? 2 : 1);
    // The Alt key goes to a widget inside the form, so the mnemonics must work from the form's own
    // fields.
    form.findChild<QWidget *>(QStringLiteral("callsignEdit"))->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), page);
}

void NewContactWidgetTest::defaultsOnFreshDatabase()
{
    // Counts what reaches the rig object through its event filter. After the events are processed
    // it must still be zero, so building the form sends nothing to the rig.
    QueuedCallCounter rigCommands;
    Rig::instance()->installEventFilter(&rigCommands);
    NewContactWidget form;
    QCoreApplication::processEvents();

    QCOMPARE(realRigFreq(form), 3.5);
    QCOMPARE(child<QDoubleSpinBox>(form, "freqRXEdit")->value(), 3.5);
    QCOMPARE(child<QComboBox>(form, "modeEdit")->currentText(), QStringLiteral("CW"));
    QCOMPARE(child<QTabWidget>(form, "qsoTabs")->currentIndex(), 0);
    // All three sent-QSL boxes start on the Q item, shown as "Queued".
    for (const char *name : {"qslSentBox", "lotwQslSentBox", "eQSLSentBox"}) {
        auto *box = child<QComboBox>(form, name);
        QCOMPARE(box->currentData().toString(), QStringLiteral("Q"));
        QCOMPARE(box->currentText(), QStringLiteral("Queued"));
    }
    QCOMPARE(child<QComboBox>(form, "qslSentViaBox")->currentData().toString(), QString());
    QCOMPARE(child<QComboBox>(form, "qslSentViaBox")->currentText(), QString());
    QCOMPARE(child<QComboBox>(form, "propagationModeEdit")->currentText(), QString());
    // true means the tab pages are expanded, as collapseAndExpand shows.
    QVERIFY(form.getTabCollapseState());
    QCOMPARE(child<BaseDoubleSpinBox>(form, "powerEdit")->value(), 100.0);
    QCOMPARE(rigCommands.count, 0);
}

void NewContactWidgetTest::settingsRestored()
{
    const QStringList propModes = Data::instance()->propagationModesList();
    QVERIFY(propModes.size() > 2);
    // The third entry is taken so that the restored value differs from the empty default.
    const QString propText = propModes.at(2);
    // The setting is kept as an ID, and the form converts it back to the shown text.
    const QString propId = Data::instance()->propagationModeTextToID(propText);
    QVERIFY(!propId.isEmpty());

    QueuedCallCounter rigCommands;
    Rig::instance()->installEventFilter(&rigCommands);
    {
        NewContactWidget form;
        auto *mode = child<QComboBox>(form, "modeEdit");
        mode->setCurrentText(QStringLiteral("SSB"));
        QCOMPARE(mode->currentText(), QStringLiteral("SSB"));
        // The text is set without a user signal, so the controller is asked to refill the submodes
        // for SSB before USB can be chosen.
        form.findChild<ModeSelectionController *>()->applyCurrentMode();
        auto *submode = child<QComboBox>(form, "submodeEdit");
        const int usb = submode->findText(QStringLiteral("USB"));
        QVERIFY(usb >= 0);
        submode->setCurrentIndex(usb);
        setRealRigFreq(form, 14.074);
        child<BaseDoubleSpinBox>(form, "powerEdit")->setValue(50.0);
        child<QTabWidget>(form, "qsoTabs")->setCurrentIndex(2);
        // Selects a QSL box's item by its stored data code, not by its shown text.
        auto choose = [&form](const char *box, const char *data) {
            auto *combo = child<QComboBox>(form, box);
            combo->setCurrentIndex(combo->findData(QString::fromLatin1(data)));
        };
        choose("qslSentBox", "N");
        choose("lotwQslSentBox", "Y");
        choose("eQSLSentBox", "R");
        choose("qslSentViaBox", "D");
        child<QComboBox>(form, "propagationModeEdit")->setCurrentText(propText);
        // Unchecking the expand button collapses the tab pages, so the collapsed state is saved.
        expandButton(form)->setChecked(false);

        form.finalizeBeforeAppExit();
    }
    // The operator's choices above went to the rig; restoring them must not.
    QCoreApplication::processEvents();
    rigCommands.count = 0;

    // The saved frequency is the rig frequency reported above, and the propagation mode is saved
    // as its ID.
    QCOMPARE(LogParam::getNewContactFreq(), 14.074);
    QCOMPARE(LogParam::getNewContactPropMode(), propId);

    NewContactWidget form;
    QCoreApplication::processEvents();
    QCOMPARE(realRigFreq(form), 14.074);
    QCOMPARE(child<QComboBox>(form, "modeEdit")->currentText(), QStringLiteral("SSB"));
    QCOMPARE(child<QComboBox>(form, "submodeEdit")->currentText(), QStringLiteral("USB"));
    QCOMPARE(child<BaseDoubleSpinBox>(form, "powerEdit")->value(), 50.0);
    QCOMPARE(child<QTabWidget>(form, "qsoTabs")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(form, "qslSentBox")->currentData().toString(), QStringLiteral("N"));
    QCOMPARE(child<QComboBox>(form, "lotwQslSentBox")->currentData().toString(), QStringLiteral("Y"));
    QCOMPARE(child<QComboBox>(form, "eQSLSentBox")->currentData().toString(), QStringLiteral("R"));
    QCOMPARE(child<QComboBox>(form, "qslSentViaBox")->currentData().toString(), QStringLiteral("D"));
    QCOMPARE(child<QComboBox>(form, "propagationModeEdit")->currentText(), propText);
    QVERIFY(!form.getTabCollapseState());
    QCOMPARE(rigCommands.count, 0);
}

void NewContactWidgetTest::unknownPropagationModeComesBackEmpty()
{
    // A choice no longer offered falls back to the default instead of a stale item.
    QVERIFY(LogParam::setNewContactPropMode(QStringLiteral("NO-SUCH-MODE")));
    // An unknown QSL code comes back as N here, while a fresh database starts on Q.
    QVERIFY(LogParam::setNewContactQslSent(QStringLiteral("X")));
    NewContactWidget form;
    QCOMPARE(child<QComboBox>(form, "propagationModeEdit")->currentText(), QString());
    QCOMPARE(child<QComboBox>(form, "qslSentBox")->currentData().toString(), QStringLiteral("N"));
}

void NewContactWidgetTest::qsoFreqCapture_data()
{
    // Whether editing the field takes the current RX frequency as the QSO frequency.
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("captured");

    for (const char *name : {"callsignEdit", "rstSentEdit", "rstRcvdEdit", "nameEdit", "qthEdit", "commentEdit",
                             "noteEdit", "contEdit", "ituEdit", "cqzEdit", "stateEdit", "countyEdit", "ageEdit",
                             "iotaEdit", "sotaEdit", "potaEdit", "sigEdit", "sigInfoEdit", "dokEdit", "vuccEdit",
                             "wwffEdit", "qslSentBox", "lotwQslSentBox", "eQSLSentBox", "qslSentViaBox",
                             "qslViaEdit", "emailEdit", "urlEdit", "gridEdit", "contestIDEdit", "srx_stringEdit",
                             "stx_stringEdit", "srxEdit", "rx_pwrEdit", "rigDXEdit", "qslMsgSEdit", "skccEdit",
                             "uksmgEdit", "fistsEdit", "fistsccEdit"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // A mode chosen by the operator rewrites both reports with the mode's default.
    QTest::newRow("modeEdit") << QStringLiteral("modeEdit") << true;
    // Edits to these fields leave the QSO frequency uncaptured.
    for (const char *name : {"freqRXEdit", "freqTXEdit", "submodeEdit", "dateEdit", "timeOnEdit",
                             "powerEdit", "stxEdit", "satNameEdit", "satModeEdit", "rigEdit", "antennaEdit",
                             "stationProfileCombo", "propagationModeEdit"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

namespace {
// Changes the widget's value as an edit would.
void editField(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Toggles between "12" and "21", so the text always changes whatever it held before.
        edit->setText(edit->text() == QLatin1String("12") ? QStringLiteral("21") : QStringLiteral("12"));
    } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
        text->setPlainText(QStringLiteral("note"));
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A box with fewer than two items gets two added, so moving the index is always a real
        // change.
        if (combo->count() < 2)
            combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        // Moves to the next item and wraps: an index of -1 becomes 0, and the last index becomes
        // 0.
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
        spin->setValue(spin->value() + 1.0);
    } else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(widget)) {
        // 25 hours changes both the date and the time of day.
        dateTime->setDateTime(dateTime->dateTime().addSecs(3600 * 25));
    } else {
        QFAIL("no way to edit this widget");
    }
}
} // namespace

void NewContactWidgetTest::qsoFreqCapture()
{
    QFETCH(QString, field);
    QFETCH(bool, captured);

    NewContactWidget form;
    QCOMPARE(qsoFreq(form), 0.0);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    // Setting the RX frequency on its own captures nothing, so the capture seen later comes from
    // the edited field.
    rx->setValue(14.025);
    QCOMPARE(qsoFreq(form), 0.0);

    QWidget *widget = form.findChild<QWidget *>(field);
    QVERIFY2(widget, qPrintable(field));
    editField(widget);
    // The RX box itself moves to 15.025 when edited, yet must capture nothing. The TX check is
    // skipped for it.
    if (field == QLatin1String("freqRXEdit")) {
        QCOMPARE(qsoFreq(form), 0.0);
        return;
    }
    QCOMPARE(qsoFreq(form), captured ? 14.025 : 0.0);
    // Without split the TX frequency is never taken.
    QCOMPARE(txFreq(form), 0.0);
}

void NewContactWidgetTest::splitRecordsFirstTxFreq()
{
    NewContactWidget form;
    // Split is switched on before any edit, so the first capture also takes the TX frequency.
    setSplit(form, true);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    auto *call = child<QLineEdit>(form, "callsignEdit");
    rx->setValue(7.010);
    tx->setValue(7.015);

    // The first keystroke in the callsign captures both frequencies: 7.010 for the QSO and 7.015
    // for TX.
    QTest::keyClicks(call, QStringLiteral("O"));
    QCOMPARE(qsoFreq(form), 7.010);
    QCOMPARE(txFreq(form), 7.015);

    // Later edits follow the RX frequency but keep the first TX frequency.
    rx->setValue(7.020);
    tx->setValue(7.025);
    QTest::keyClicks(call, QStringLiteral("K"));
    QCOMPARE(qsoFreq(form), 7.020);
    QCOMPARE(txFreq(form), 7.015);
    // A note edit also keeps the first TX frequency.
    child<QTextEdit>(form, "noteEdit")->setPlainText(QStringLiteral("split up 5"));
    QCOMPARE(txFreq(form), 7.015);
}

void NewContactWidgetTest::layoutProfiles_data()
{
    // With false, no profile is stored and the classic layout is expected.
    QTest::addColumn<bool>("useProfile");
    // Logbook column ids placed in rows A and B and in detail columns A to C; the want lists name
    // the widgets expected there in order.
    QTest::addColumn<IdList>("rowA");
    QTest::addColumn<IdList>("rowB");
    QTest::addColumn<IdList>("colA");
    QTest::addColumn<IdList>("colB");
    QTest::addColumn<IdList>("colC");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QStringList>("wantRowA");
    QTest::addColumn<QStringList>("wantRowB");
    QTest::addColumn<QStringList>("wantColA");
    QTest::addColumn<QStringList>("wantColB");
    QTest::addColumn<QStringList>("wantColC");
    // How many "Missing fieldIndex2WidgetMapping" warnings setupCustomUi must print.
    QTest::addColumn<int>("warnings");

    using LM = LogbookModel;
    const QStringList classicRowA{"nameWidget", "qthWidget", "gridWidget", "commentWidget"};
    const QStringList classicColA{"contEdit", "ituEdit", "cqzEdit", "stateEdit", "countyEdit", "ageEdit", "vuccEdit"};
    const QStringList classicColB{"dokEdit", "iotaEdit", "potaEdit", "sotaEdit", "wwffEdit", "sigEdit", "sigInfoEdit"};

    // Without a profile the classic layout applies: four fields in row A, seven in each of columns
    // A and B, and email and URL in column C.
    QTest::newRow("no profile: classic") << false << IdList() << IdList() << IdList() << IdList() << IdList() << true
                                         << classicRowA << QStringList() << classicColA << classicColB
                                         << QStringList{"emailEdit", "urlEdit"} << 0;
    QTest::newRow("profile without fields") << true << IdList() << IdList() << IdList() << IdList() << IdList()
                                            << true << QStringList() << QStringList() << QStringList()
                                            << QStringList() << QStringList() << 0;
    QTest::newRow("both rows and all columns")
        << true << IdList{LM::COLUMN_TX_PWR, LM::COLUMN_SRX} << IdList{LM::COLUMN_CONTEST_ID, LM::COLUMN_STX}
        << IdList{LM::COLUMN_SAT_NAME} << IdList{LM::COLUMN_SAT_MODE, LM::COLUMN_SKCC} << IdList{LM::COLUMN_FISTS}
        << true << QStringList{"powerWidget", "srxWidget"} << QStringList{"contestIDWidget", "stxWidget"}
        << QStringList{"satNameEdit"} << QStringList{"satModeEdit", "skccEdit"} << QStringList{"fistsEdit"} << 0;
    // NAME_INTL is in both row A and column A. Row A still lists nameWidget, but nameEdit moves to
    // column A on the details page.
    QTest::newRow("row and column: the column wins")
        << true << IdList{LM::COLUMN_NAME_INTL, LM::COLUMN_QTH_INTL} << IdList() << IdList{LM::COLUMN_NAME_INTL}
        << IdList() << IdList() << true << QStringList{"nameWidget", "qthWidget"} << QStringList()
        << QStringList{"nameEdit"} << QStringList() << QStringList() << 0;
    // Five ids have no widget: 9999, ID, -1, CALLSIGN and MODE_SUBMODE. Each gives one warning and
    // is skipped, while the valid ids are still placed.
    QTest::newRow("unknown ids skipped")
        << true << IdList{9999, LM::COLUMN_NAME_INTL, LM::COLUMN_ID} << IdList{LM::COLUMN_QTH_INTL, -1}
        << IdList{LM::COLUMN_CALLSIGN} << IdList{LM::COLUMN_EMAIL, LM::COLUMN_MODE_SUBMODE} << IdList()
        << true << QStringList{"nameWidget"} << QStringList{"qthWidget"} << QStringList() << QStringList{"emailEdit"}
        << QStringList() << 5;
    // tabsexpanded false makes setupCustomUi collapse the tab pages.
    QTest::newRow("collapsed pages") << true << IdList{LM::COLUMN_GRIDSQUARE} << IdList() << IdList() << IdList()
                                     << IdList{LM::COLUMN_EMAIL} << false << QStringList{"gridWidget"}
                                     << QStringList() << QStringList() << QStringList() << QStringList{"emailEdit"}
                                     << 0;
}

void NewContactWidgetTest::layoutProfiles()
{
    QFETCH(bool, useProfile);
    QFETCH(IdList, rowA);
    QFETCH(IdList, rowB);
    QFETCH(IdList, colA);
    QFETCH(IdList, colB);
    QFETCH(IdList, colC);
    QFETCH(bool, expanded);
    QFETCH(QStringList, wantRowA);
    QFETCH(QStringList, wantRowB);
    QFETCH(QStringList, wantColA);
    QFETCH(QStringList, wantColB);
    QFETCH(QStringList, wantColC);
    QFETCH(int, warnings);

    // The form exists before the profile is stored, so the profile takes effect only through
    // setupCustomUi.
    NewContactWidget form;
    if (useProfile) {
        MainLayoutProfile profile;
        profile.profile_name = QStringLiteral("test layout");
        profile.row_A = rowA;
        profile.row_B = rowB;
        profile.detail_col_A = colA;
        profile.detail_col_B = colB;
        profile.detail_col_C = colC;
        profile.tabsexpanded = expanded;
        useLayout(profile);
    }
    // One expectation per warning. The pattern allows a minus sign for the -1 id.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Missing fieldIndex2WidgetMapping for index -?\\d+$")));
    form.setupCustomUi();

    QCOMPARE(rowNames(child<QHBoxLayout>(form, "customRowALayout")), wantRowA);
    QCOMPARE(rowNames(child<QHBoxLayout>(form, "customRowBLayout")), wantRowB);
    QCOMPARE(columnNames(child<QFormLayout>(form, "detailColA")), wantColA);
    QCOMPARE(columnNames(child<QFormLayout>(form, "detailColB")), wantColB);
    auto *colCLayout = child<QFormLayout>(form, "detailColC");
    // The first four rows of column C are fixed layouts, checked just below, so the profile's
    // fields start at row 4.
    QCOMPARE(columnNames(colCLayout, 4), wantColC);
    QCOMPARE(layoutName(colCLayout, 0), QStringLiteral("horizontalLayout_8"));
    QCOMPARE(layoutName(colCLayout, 1), QStringLiteral("horizontalLayout_10"));
    QCOMPARE(layoutName(colCLayout, 2), QStringLiteral("horizontalLayout_9"));
    QCOMPARE(layoutName(colCLayout, 3), QStringLiteral("propagationModeEdit"));
    QCOMPARE(form.getTabCollapseState(), expanded);

    // A field placed in a column sits on the details page, not in its (now empty) row widget.
    for (const QString &name : wantColA + wantColB + wantColC)
        QCOMPARE(form.findChild<QWidget *>(name)->parentWidget()->objectName(), QStringLiteral("detailTab"));
}

void NewContactWidgetTest::profileSwitchHidesDroppedFields()
{
    using LM = LogbookModel;
    RecordingForm form;
    auto *nameWidget = child<QWidget>(form, "nameWidget");
    auto *qthWidget = child<QWidget>(form, "qthWidget");
    auto *emailEdit = child<QWidget>(form, "emailEdit");
    QVERIFY(!nameWidget->isHidden());
    QVERIFY(!emailEdit->isHidden());

    QEvent probe(QEvent::User);
    // Probes whether the form is filtering events for the name widget before the switch.
    QCoreApplication::sendEvent(nameWidget, &probe);
    QVERIFY(form.filtered.contains(nameWidget));

    MainLayoutProfile profile;
    profile.profile_name = QStringLiteral("qth only");
    profile.row_A = {LM::COLUMN_QTH_INTL};
    useLayout(profile);
    form.setupCustomUi();

    // Fields left out of the new profile are hidden, and the form stops filtering the name widget
    // while still filtering the QTH widget.
    QVERIFY(nameWidget->isHidden());
    QVERIFY(emailEdit->isHidden());
    QVERIFY(!qthWidget->isHidden());
    form.filtered.clear();
    QCoreApplication::sendEvent(nameWidget, &probe);
    QCoreApplication::sendEvent(qthWidget, &probe);
    QVERIFY(!form.filtered.contains(nameWidget));
    QVERIFY(form.filtered.contains(qthWidget));

    // A hidden field keeps what was typed into it.
    child<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("Anna"));
    // Clearing the current profile brings the classic layout back on the next setupCustomUi.
    QVERIFY(MainLayoutProfilesManager::instance()->setCurProfile1(QString()));
    form.setupCustomUi();
    QVERIFY(!nameWidget->isHidden());
    QCOMPARE(child<QLineEdit>(form, "nameEdit")->text(), QStringLiteral("Anna"));
}

void NewContactWidgetTest::layoutEditorTitles()
{
    // Built with false and no parent, it offers field titles without creating any editors, so
    // every row widget, editor and nameEdit is null.
    NewContactDynamicWidgets titles(false, nullptr);
    QStringList names = titles.getAllFieldLabelNames();
    // The 35 titles are distinct. Each one maps to a column id and back, and matches the logbook
    // model's translated field name.
    QCOMPARE(names.size(), 35);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 35);
    for (const QString &name : names) {
        const int id = titles.getIndex4FieldLabelName(name);
        QVERIFY2(id >= 0, qPrintable(name));
        QCOMPARE(name, LogbookModel::getFieldNameTranslation(id));
        QCOMPARE(titles.getFieldLabelName4Index(id), name);
        QVERIFY(!titles.getRowWidget(id));
        QVERIFY(!titles.getEditor(id));
    }
    QCOMPARE(titles.getIndex4FieldLabelName(QStringLiteral("No such title")), -1);
    // The callsign column has no title in the layout editor.
    QCOMPARE(titles.getFieldLabelName4Index(LogbookModel::COLUMN_CALLSIGN), QString());
    QVERIFY(!titles.nameEdit);
}

void NewContactWidgetTest::tabChain()
{
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    child<QWidget>(form, "callsignEdit")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("callsignEdit"));

    QStringList visited;
    // Seven Tabs from the callsign pass through six fields and wrap back to the callsign.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"rstSentEdit", "rstRcvdEdit", "nameEdit", "qthEdit", "gridEdit", "commentEdit",
                                   "callsignEdit"}));

    // Shift+Tab walks the same circle backwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("commentEdit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("gridEdit"));
}

void NewContactWidgetTest::tabChainWithPowerFirst()
{
    using LM = LogbookModel;
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *rstRcvd = child<QWidget>(form, "rstRcvdEdit");
    // The callsign chain before the profile, used to check that placing the power box first does
    // not change it.
    QWidget *successorBefore = rstRcvd->nextInFocusChain();

    MainLayoutProfile profile;
    profile.profile_name = QStringLiteral("power first");
    profile.row_A = {LM::COLUMN_TX_PWR, LM::COLUMN_SIG_INTL, LM::COLUMN_SIG_INFO_INTL};
    profile.row_B = {LM::COLUMN_SKCC};
    useLayout(profile);
    form.setupCustomUi();

    // The power box has neither line edit nor combo box: nothing is chained to or from it.
    QCOMPARE(rstRcvd->nextInFocusChain(), successorBefore);
    auto *sig = child<QWidget>(form, "sigEdit");
    sig->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), sig);
    QStringList visited;
    // After the last row field, skccEdit, the chain wraps to the callsign and the reports, leaving
    // out the power box.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"sigInfoEdit", "skccEdit", "callsignEdit", "rstSentEdit", "rstRcvdEdit"}));
}

void NewContactWidgetTest::collapseAndExpand()
{
    NewContactWidget form;
    // The same size as the screenshot, so the tab bar and pages have room for the height checks.
    form.resize(971, 425);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *tabs = child<QTabWidget>(form, "qsoTabs");
    // The pages live in the tab widget's internal stack, whose visibility shows whether they are
    // expanded.
    auto *pages = tabs->findChild<QStackedWidget *>();
    QVERIFY(pages);
    QVERIFY(pages->isVisible());
    QCOMPARE(tabs->cornerWidget(Qt::TopLeftCorner), expandButton(form));

    // Collapsing hides the pages and caps the tab widget at the tab bar's height. The actual
    // height shrinks later, so it is polled.
    QTest::mouseClick(expandButton(form), Qt::LeftButton);
    QVERIFY(!form.getTabCollapseState());
    QVERIFY(!pages->isVisible());
    QCOMPARE(tabs->maximumHeight(), tabs->tabBar()->sizeHint().height());
    QTRY_VERIFY(tabs->height() <= tabs->tabBar()->sizeHint().height());

    QTabBar *bar = tabs->tabBar();
    // Clicking a tab while collapsed expands the pages, selects that tab and lifts the height cap.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QVERIFY(form.getTabCollapseState());
    QVERIFY(pages->isVisible());
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(tabs->maximumHeight(), QWIDGETSIZE_MAX);

    // Clicking a tab of expanded pages leaves them expanded.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QVERIFY(form.getTabCollapseState());
}

void NewContactWidgetTest::shortcutsFromAnotherWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("F8 start timer") << int(Qt::Key_F8);
    QTest::newRow("F9 stop timer") << int(Qt::Key_F9);
    QTest::newRow("F10 save") << int(Qt::Key_F10);
    QTest::newRow("Esc reset") << int(Qt::Key_Escape);
}

void NewContactWidgetTest::shortcutsFromAnotherWindow()
{
    QFETCH(int, key);

    NewContactWidget form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // F10 saves: without a station callsign that ends in a box.
    DialogAnswerer answerer;

    // Looks the shortcut up by key among all of the form's shortcuts; if two match, the last one
    // found wins.
    QShortcut *shortcut = nullptr;
    for (QShortcut *candidate : form.findChildren<QShortcut *>()) {
        if (candidate->key() == QKeySequence(key))
            shortcut = candidate;
    }
    QVERIFY(shortcut);
    // An application-wide context is what lets the key fire while another window has focus.
    QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
    QSignalSpy activated(shortcut, &QShortcut::activated);

    // The key is typed into a separate window's focused line edit, away from the form.
    QWidget other;
    auto *edit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    // Exactly one activation, so the key is not handled twice.
    QCOMPARE(activated.count(), 1);
}

void NewContactWidgetTest::unpreparedPreviousContactQueries()
{
    QSqlQuery query;
    // The missing table and renamed column make both previous-contact queries fail to prepare. The
    // guard undoes the renames in reverse order.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE contacts_autovalue RENAME TO contacts_autovalue_away")));
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE contacts RENAME COLUMN gridsquare TO gridsquare_away")));
    auto restore = qScopeGuard([] {
        QSqlQuery back;
        back.exec(QStringLiteral("ALTER TABLE contacts RENAME COLUMN gridsquare_away TO gridsquare"));
        back.exec(QStringLiteral("ALTER TABLE contacts_autovalue_away RENAME TO contacts_autovalue"));
    });

    // Each failed prepare must print its warning, and the form must still come up with CW and the
    // four classic row A fields.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot prepare prevQSOExactMatchQuery statement")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Cannot prepare prevQSOBaseCallMatchQuery statement")));
    NewContactWidget form;
    QCOMPARE(child<QComboBox>(form, "modeEdit")->currentText(), QStringLiteral("CW"));
    QCOMPARE(rowNames(child<QHBoxLayout>(form, "customRowALayout")).size(), 4);
}

void NewContactWidgetTest::screenshot()
{
    Screenshot shot(QStringLiteral("newcontactwidget.png"));
    NewContactWidget form;
    form.resize(971, 425);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = form.grab().toImage();
    QVERIFY(shot.save(image));

    QSet<QRgb> colours;
    // Every third pixel in each direction is sampled. More than eight distinct colours counts as a
    // painted form.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 8, "the form is blank");

    // Each key widget must be visible, larger than 10 pixels each way, and lie wholly inside the
    // form's rectangle.
    for (const char *name : {"callsignEdit", "groupBox", "qsoTabs", "nameEdit", "qthEdit", "gridEdit", "commentEdit"}) {
        auto *widget = child<QWidget>(form, name);
        QVERIFY2(widget->isVisible() && widget->width() > 10 && widget->height() > 10, name);
        QVERIFY2(form.rect().contains(QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size())), name);
    }
    auto *tabs = child<QTabWidget>(form, "qsoTabs");
    QCOMPARE(tabs->count(), 4);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    // The four tab texts carry the mnemonics that tabMnemonics presses.
    QCOMPARE(texts, (QStringList{"&Details", "D&X Stats", "M&y Station", "My &Notes"}));
}

QTEST_MAIN(NewContactWidgetTest)
#include "tst_newcontactwidget.moc"
