// The main window's own modes: changeable shortcuts and the hold-to-transmit key, the contest
// menus and the contest's logbook filter, saved arrangements and the activity menu. A real
// database file, the real form and logbook.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/activityprofile.h"
#include "data/mainlayoutprofile.h"
#include "data/qsofilter.h"
#include "data/qsofiltermanager.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "ui/newcontactwidget.h"
#include "wiredwindow.h"
#include "ui/bandmapwidget.h"
#include "ui/component/smartsearchbox.h"
#include "ui/mainwindow.h"

namespace {

// A language whose key names and field titles differ from the English ones.
class RenamingTranslator : public QTranslator
{
public:
    // Returns the mapped text for six source texts and an empty string for anything else; context
    // and disambiguation are ignored. An empty answer makes QCoreApplication::translate fall back
    // to the source text, so only these six words change.
    QString translate(const char *, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        static const QHash<QString, QString> names = {{"Ctrl", "Strg"},     {"Shift", "Umschalt"},
                                                      {"Alt", "Wahl"},      {"Age", "Zz Alter"},
                                                      {"State", "Bundesland"}, {"Del", "Entf"}};
        return names.value(QString::fromLatin1(sourceText));
    }
    // Overridden because this translator loads no file, and the base class would report it as
    // empty.
    bool isEmpty() const override { return false; }
};

// Checked actions are named by objectName, or by text when they have none. The link-exchange rows
// expect titles such as "Gridsquare", which shows those actions carry no object name.
QStringList checkedNames(const QActionGroup *group)
{
    QStringList result;
    for (QAction *action : group->actions()) {
        if (action->isChecked())
            result.append(action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    return result;
}

// Returns -1 when the filter gives no WHERE clause, the query fails or it returns no row. A broken
// filter therefore never looks like a count of zero.
int countContacts(const QString &filterName)
{
    const QString where = QSOFilterManager::getWhereClause(filterName, QString());
    QSqlQuery query;
    if (where.isEmpty() || !query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + where) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Inserts one 20m CW contact whose start and end are the same time. The result of exec is not
// checked; the counts in contestStartAndStop show whether the row arrived.
void insertContact(const QString &callsign, const QDateTime &start, const QString &contestId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, contest_id) "
                                 "VALUES (:start, :start, :callsign, '20m', 'CW', 14.025, :contest)"));
    query.bindValue(QStringLiteral(":start"), start);
    query.bindValue(QStringLiteral(":callsign"), callsign);
    query.bindValue(QStringLiteral(":contest"), contestId);
    query.exec();
}

} // namespace

class TestMainWindowModes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void changeableActions();
    void builtInShortcuts();
    void restoreShortcuts_data();
    void restoreShortcuts();
    void cancelledSettingsPutStoredShortcutsBack();
    void shortcutsRoundTripUnderTranslation();
    void pttRelease_data();
    void pttRelease();

    void contestMenus_data();
    void contestMenus();
    void linkActionsFollowTheLanguage();
    void contestFilterExample();
    void contestStartAndStop_data();
    void contestStartAndStop();
    void contestChoicesAreStored();
    void contestSurvivesRestart();

    void layoutSources_data();
    void layoutSources();
    void switchingLayoutsSwapsBandmaps();
    void saveArrangement();
    void saveArrangementFailureReported();
    void activitiesMenu();
    void activityChange_data();
    void activityChange();

private:
    // Builds the window on first use. Because cleanup resets it, most tests get a fresh window and
    // can set stored settings before the window reads them.
    MainWindow &window();
    template<typename T>
    T *child(const char *name)
    {
        return window().findChild<T *>(QString::fromLatin1(name));
    }

    // Declared in this order so that, on destruction, the window goes first and the log recorder
    // last. cleanupTestCase resets them in the same order.
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowModes::initTestCase()
{
    m_log = std::make_unique<LogRecorder>();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(LogParam::setEnabledMemberlists({}));
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestMainWindowModes::init()
{
    // Runs before every test: a fresh log, no queued answers, message boxes answered with
    // NoButton, dialogs accepted and no contest running.
    QVERIFY(reopenLog());
    m_answerer->clear();
    m_answerer->setMessageBoxButton(QMessageBox::NoButton);
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->accept(); });
    QVERIFY(LogParam::setContestId(QString()));
    m_log->clear();
}

void TestMainWindowModes::cleanup()
{
    // The filter store keeps its statements on the log's connection, which a closing window
    // ends: the contest rows share one window, as a contest shares one run of the program.
    if (QTest::currentTestFunction() != QLatin1String("contestStartAndStop"))
        m_window.reset();
    // The stored shortcut map is dropped after every test, so a restoreShortcuts row without a map
    // really sees none.
    QSettings().remove(QStringLiteral("shortcuts"));
}

void TestMainWindowModes::cleanupTestCase()
{
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
    m_log.reset();
}

MainWindow &TestMainWindowModes::window()
{
    if (!m_window) {
        // The log is reopened before each new window, because closing the previous window ends the
        // log's connection (see cleanup).
        reopenLog();
        m_window = std::make_unique<MainWindow>();
    }
    return *m_window;
}

/* ------------------------------------------------------------ shortcuts */

void TestMainWindowModes::changeableActions()
{
    QStringList names;
    for (QAction *action : window().getUserDefinedShortcutActionList())
        names.append(action->objectName());
    QStringList expected = {"actionQuit",          "actionNewContact",        "actionSaveContact",
                            "actionSearchCallsign", "actionAddBandmapMark",   "actionBandSwitchDown",
                            "actionBandSwitchUp",  "actionUseNearestCallsign", "actionCWSpeedUp",
                            "actionCWSpeedDown",   "actionCWProfileUp",       "actionCWProfileDown",
                            "actionPTTOn",         "actionServiceUpload",     "actionServiceDownload",
                            "actionHaltCW",        "actionSearch",            "actionDeleteContact"};
    // There are 18 changeable actions. Both lists are sorted before comparing, so the order the
    // window returns them in does not matter.
    QCOMPARE(names.size(), 18);
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(child<QAction>("actionHaltCW")->shortcut(), QKeySequence(QStringLiteral("Alt+T")));
    QCOMPARE(child<QAction>("actionSearch")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    // Ctrl+D must work from any window of the program, not only the focused main window.
    QCOMPARE(child<QAction>("actionSearch")->shortcutContext(), Qt::ApplicationShortcut);
}

void TestMainWindowModes::builtInShortcuts()
{
    const QStringList before = window().getBuiltInStaticShortcutList();
    auto *panel = child<QWidget>("rigWidget");
    // Two QShortcuts and two buttons are added. The one with an empty sequence adds nothing, and
    // the two buttons that share Alt+G are both listed, so the list grows by 3: one Ctrl+Shift+F9
    // and two Alt+G.
    new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F9")), panel);
    new QShortcut(QKeySequence(), panel);
    auto *first = new QPushButton(panel);
    first->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    auto *second = new QPushButton(child<QWidget>("logbookWidget"));
    second->setShortcut(QKeySequence(QStringLiteral("Alt+G")));

    const QStringList after = window().getBuiltInStaticShortcutList();
    QCOMPARE(after.size(), before.size() + 3);
    // Entries are compared in native text, the form the list holds.
    const QString ctrlShiftF9 = QKeySequence(QStringLiteral("Ctrl+Shift+F9")).toString(QKeySequence::NativeText);
    const QString altG = QKeySequence(QStringLiteral("Alt+G")).toString(QKeySequence::NativeText);
    QCOMPARE(after.count(ctrlShiftF9), before.count(ctrlShiftF9) + 1);
    QCOMPARE(after.count(altG), before.count(altG) + 2);
    // Shortcut objects come before buttons.
    QVERIFY(after.indexOf(ctrlShiftF9) < after.lastIndexOf(altG));
}

void TestMainWindowModes::restoreShortcuts_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("expectedQuit");
    QTest::addColumn<QString>("expectedSave");
    QTest::addColumn<int>("changedLines");

    // changedLines counts the log lines holding "Changed". For example, "missing entry kept"
    // stores only actionQuit, so Save keeps Ctrl+S and one line is logged.
    QTest::newRow("no map: defaults") << false << QVariantMap() << "Ctrl+Q" << "Ctrl+S" << 0;
    QTest::newRow("missing entry kept") << true << QVariantMap{{"actionQuit", "Ctrl+Shift+Q"}} << "Ctrl+Shift+Q"
                                        << "Ctrl+S" << 1;
    QTest::newRow("empty text removes") << true << QVariantMap{{"actionSaveContact", ""}} << "Ctrl+Q" << "" << 1;
    QTest::newRow("equal text logs nothing") << true << QVariantMap{{"actionQuit", "Ctrl+Q"}} << "Ctrl+Q" << "Ctrl+S"
                                             << 0;
    QTest::newRow("both changed") << true << QVariantMap{{"actionQuit", "F10"}, {"actionSaveContact", "Alt+F2"}}
                                  << "F10" << "Alt+F2" << 2;
}

void TestMainWindowModes::restoreShortcuts()
{
    QFETCH(bool, stored);
    QFETCH(QVariantMap, map);
    QFETCH(QString, expectedQuit);
    QFETCH(QString, expectedSave);
    QFETCH(int, changedLines);

    // The map must be stored before window() builds the window, because the restore happens when
    // the window is constructed.
    if (stored)
        QSettings().setValue(QStringLiteral("shortcuts"), map);
    // The log is cleared here so that only the lines the construction writes are counted.
    m_log->clear();
    window();
    QCOMPARE(child<QAction>("actionQuit")->shortcut().toString(QKeySequence::PortableText), expectedQuit);
    QCOMPARE(child<QAction>("actionSaveContact")->shortcut().toString(QKeySequence::PortableText), expectedSave);
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.ui.mainwindow.runtime"), QStringLiteral("Changed")).size(),
             changedLines);
}

void TestMainWindowModes::cancelledSettingsPutStoredShortcutsBack()
{
    // child() builds the window after this write, so the restored Ctrl+Shift+Q is what the
    // cancelled dialog must bring back.
    QSettings().setValue(QStringLiteral("shortcuts"), QVariantMap{{"actionQuit", "Ctrl+Shift+Q"}});
    QAction *quit = child<QAction>("actionQuit");
    QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Q")));

    // The handler changes the shortcut while the settings dialog is open, then rejects it.
    // Cancelling must put the stored value back, not keep F5.
    m_answerer->setDialogHandler([quit](QDialog *dialog) {
        quit->setShortcut(QKeySequence(QStringLiteral("F5")));
        dialog->reject();
    });
    window().showSettings();
    QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Q")));

    // Accepted, the edit is stored.
    m_answerer->setDialogHandler([quit](QDialog *dialog) {
        // An emptied shortcut is stored as an empty string. The map holds all 18 changeable
        // actions, not only the one that was edited.
        quit->setShortcut(QKeySequence());
        dialog->accept();
    });
    window().showSettings();
    QCOMPARE(QSettings().value(QStringLiteral("shortcuts")).toMap().value(QStringLiteral("actionQuit")).toString(),
             QString());
    QCOMPARE(QSettings().value(QStringLiteral("shortcuts")).toMap().size(), 18);
}

void TestMainWindowModes::shortcutsRoundTripUnderTranslation()
{
    RenamingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Confirms the translator is in effect: "Ctrl" shows as "Strg" in native text.
    QVERIFY(QKeySequence(QStringLiteral("Ctrl+Q")).toString(QKeySequence::NativeText).startsWith("Strg"));

    child<QAction>("actionQuit")->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Q")));
    child<QAction>("actionPTTOn")->setShortcut(QKeySequence(QStringLiteral("Alt+F12")));
    window().saveUserDefinedShortcuts();
    const QVariantMap stored = QSettings().value(QStringLiteral("shortcuts")).toMap();
    // Stored as portable English text even while the key names are translated.
    QCOMPARE(stored.value(QStringLiteral("actionQuit")).toString(), QStringLiteral("Ctrl+Shift+Q"));
    m_window.reset();

    // Read back under the same language and under English.
    window();
    QCOMPARE(child<QAction>("actionQuit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Q")));
    QCOMPARE(child<QAction>("actionPTTOn")->shortcut(), QKeySequence(QStringLiteral("Alt+F12")));
    // "Del" translates to "Entf", so this checks that a default shortcut also survives a build
    // under the language.
    QCOMPARE(child<QAction>("actionDeleteContact")->shortcut(), QKeySequence(QStringLiteral("Del")));
    // Removing the translator and building again shows the stored text does not depend on the
    // language it was saved under.
    QCoreApplication::removeTranslator(&translator);
    m_window.reset();
    window();
    QCOMPARE(child<QAction>("actionQuit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Q")));
    QCOMPARE(child<QAction>("actionPTTOn")->shortcut(), QKeySequence(QStringLiteral("Alt+F12")));
}

void TestMainWindowModes::pttRelease_data()
{
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("offs");

    const int alt = Qt::AltModifier;
    // offs is the number of off signals expected after the release. Releasing either Alt or
    // backslash ends the transmission, and so does losing focus to a dock, a dialog or another
    // program.
    QTest::newRow("exact release") << "Alt+\\" << true << int(Qt::Key_Backslash) << alt << false << "window" << 1;
    QTest::newRow("auto-repeat sends nothing") << "Alt+\\" << true << int(Qt::Key_Backslash) << alt << true
                                               << "window" << 0;
    QTest::newRow("modifier released first") << "Alt+\\" << true << int(Qt::Key_Alt) << 0 << false << "window" << 1;
    QTest::newRow("key released without modifier")
        << "Alt+\\" << true << int(Qt::Key_Backslash) << 0 << false << "window" << 1;
    QTest::newRow("released in a floating dock") << "Alt+\\" << true << int(Qt::Key_Backslash) << alt << false
                                                 << "dock" << 1;
    QTest::newRow("released in a dialog") << "Alt+\\" << true << int(Qt::Key_Backslash) << alt << false << "dialog"
                                          << 1;
    QTest::newRow("program deactivated") << "Alt+\\" << true << 0 << 0 << false << "deactivate" << 1;
    // Releasing A with Alt sends no off, and with no keying first there is nothing to end. After a
    // move to Ctrl+F12, only F12 ends the transmission, not the old Alt+backslash.
    QTest::newRow("other key") << "Alt+\\" << true << int(Qt::Key_A) << alt << false << "window" << 0;
    QTest::newRow("not keyed") << "Alt+\\" << false << int(Qt::Key_Backslash) << alt << false << "window" << 0;
    QTest::newRow("moved shortcut") << "Ctrl+F12" << true << int(Qt::Key_F12) << int(Qt::ControlModifier) << false
                                    << "window" << 1;
    QTest::newRow("old shortcut after the move")
        << "Ctrl+F12" << true << int(Qt::Key_Backslash) << alt << false << "window" << 0;
}

void TestMainWindowModes::pttRelease()
{
    QFETCH(QString, shortcut);
    QFETCH(bool, keyed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, where);
    QFETCH(int, offs);

    QAction *ptt = child<QAction>("actionPTTOn");
    // Triggering the action keys once. The spy is cleared afterwards, so only the signals sent by
    // the release are counted.
    ptt->setShortcut(QKeySequence(shortcut));
    QSignalSpy spy(&window(), &MainWindow::altBackslash);
    if (keyed)
        ptt->trigger();
    QCOMPARE(spy.count(), keyed ? 1 : 0);
    spy.clear();

    QWidget *target = &window();
    std::unique_ptr<QDialog> dialog;
    // The dock is floated and shown so its widget sits in another top-level window. The dialog is
    // a separate top-level with no parent.
    if (where == QLatin1String("dock")) {
        auto *dock = child<QDockWidget>("rigDockWidget");
        dock->setFloating(true);
        dock->show();
        target = dock->widget();
    } else if (where == QLatin1String("dialog")) {
        dialog = std::make_unique<QDialog>();
        target = dialog.get();
    }
    if (where == QLatin1String("deactivate")) {
        // Deactivation is simulated by sending the application state signal directly, not by
        // moving focus.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    } else {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QApplication::sendEvent(target, &release);
        // A second release of the same key never sends a second off.
        QKeyEvent again(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
        // The auto-repeat row sends only the repeating release, because a repeat must not end the
        // transmission.
        if (!autoRepeat)
            QApplication::sendEvent(target, &again);
    }
    QCOMPARE(spy.count(), offs);
    // Every off signal carries false.
    for (const QList<QVariant> &args : std::as_const(spy))
        QCOMPARE(args.at(0).toBool(), false);
}

/* -------------------------------------------------------------- contest */

void TestMainWindowModes::contestMenus_data()
{
    QTest::addColumn<QVariant>("seq");
    QTest::addColumn<QVariant>("dupe");
    QTest::addColumn<QVariant>("link");
    QTest::addColumn<QStringList>("checkedSeq");
    QTest::addColumn<QStringList>("checkedDupe");
    QTest::addColumn<QStringList>("checkedLink");

    // A null QVariant stores no value, so the defaults answer. The other rows map stored numbers
    // to the checked entry, for example link 12 to "Gridsquare" and 19 to "State". Out-of-range
    // values 7, 0 and 999 check no entry.
    QTest::newRow("defaults") << QVariant() << QVariant() << QVariant() << QStringList{"actionSeqSingle"}
                              << QStringList{"actionDupeAllBands"} << QStringList{"actionLinkExchangeNone"};
    QTest::newRow("stored choices") << QVariant(2) << QVariant(3) << QVariant(12) << QStringList{"actionSeqPerBand"}
                                    << QStringList{"actionDupeEachBandMode"} << QStringList{"Gridsquare"};
    QTest::newRow("no check") << QVariant(1) << QVariant(4) << QVariant(19) << QStringList{"actionSeqSingle"}
                              << QStringList{"actionDupeNoCheck"} << QStringList{"State"};
    QTest::newRow("out of range checks nothing") << QVariant(7) << QVariant(0) << QVariant(999) << QStringList()
                                                 << QStringList() << QStringList();
}

void TestMainWindowModes::contestMenus()
{
    QFETCH(QVariant, seq);
    QFETCH(QVariant, dupe);
    QFETCH(QVariant, link);
    QFETCH(QStringList, checkedSeq);
    QFETCH(QStringList, checkedDupe);
    QFETCH(QStringList, checkedLink);

    // An invalid value stores no value: the defaults answer.
    QVERIFY(LogParam::setContestSeqnoType(seq));
    QVERIFY(LogParam::setContestDupeType(dupe));
    QVERIFY(LogParam::setContestLinkExchangeType(link));

    auto *seqMenu = child<QMenu>("menuSequence");
    auto *dupeMenu = child<QMenu>("menuDupeCheck");
    auto *linkMenu = child<QMenu>("menuLinkExchange");
    // Each menu's exclusive group is found as a child of the menu.
    auto *seqGroup = seqMenu->findChild<QActionGroup *>();
    auto *dupeGroup = dupeMenu->findChild<QActionGroup *>();
    auto *linkGroup = linkMenu->findChild<QActionGroup *>();
    QVERIFY(seqGroup && dupeGroup && linkGroup);
    QCOMPARE(checkedNames(seqGroup), checkedSeq);
    QCOMPARE(checkedNames(dupeGroup), checkedDupe);
    QCOMPARE(checkedNames(linkGroup), checkedLink);
    // There are nine link entries, "None" included.
    QCOMPARE(linkGroup->actions().size(), 9);
    // Reset is a plain command and must stay outside the exclusive sequence group.
    QVERIFY(!seqGroup->actions().contains(child<QAction>("actionSeqReset")));

    QStringList titles;
    for (QAction *action : linkMenu->actions()) {
        if (!action->isSeparator())
            titles.append(action->text());
    }
    // After "None", the fields are listed in alphabetical order of their titles.
    QCOMPARE(titles, QStringList({"None", "Age", "CQZ", "Gridsquare", "ITU", "Name", "QTH", "RcvPWR", "State"}));
}

void TestMainWindowModes::linkActionsFollowTheLanguage()
{
    // cleanup reset the window, so child() builds the menu here while the translator is installed.
    // The translator is removed before the checks, so a failed compare does not leave it
    // installed.
    RenamingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QStringList titles;
    for (QAction *action : child<QMenu>("menuLinkExchange")->actions()) {
        if (!action->isSeparator())
            titles.append(action->text());
    }
    QCoreApplication::removeTranslator(&translator);
    // Still nine entries, now sorted by the translated titles.
    QCOMPARE(titles.size(), 9);
    // "Age" is now called "Zz Alter" and sorts last; "State" became "Bundesland".
    QCOMPARE(titles.constLast(), QStringLiteral("Zz Alter"));
    QCOMPARE(titles.at(1), QStringLiteral("Bundesland"));
}

void TestMainWindowModes::contestFilterExample()
{
    const QSOFilter filter =
        MainWindow::createContestFilter(QStringLiteral("CQ-WW-CW"), QDateTime(QDate(2024, 3, 2), QTime(12, 0), Qt::UTC));
    // The filter name uses the contest id and the start time to the minute, "YYYY/MM/DD HH:MM",
    // while the first rule's value keeps the full ISO time with seconds.
    QCOMPARE(filter.filterName, QStringLiteral("CQ-WW-CW-2024/03/02 12:00"));
    QCOMPARE(filter.matchingType, 0);
    QCOMPARE(filter.rules.size(), 2);
    QCOMPARE(filter.rules.at(0).tableFieldIndex, 1);
    QCOMPARE(filter.rules.at(0).operatorId, 4);
    QCOMPARE(filter.rules.at(0).value, QStringLiteral("2024-03-02T12:00:00"));
    QCOMPARE(filter.rules.at(1).tableFieldIndex, 50);
    QCOMPARE(filter.rules.at(1).operatorId, 2);
    QCOMPARE(filter.rules.at(1).value, QStringLiteral("CQ-WW-CW"));
}

void TestMainWindowModes::contestStartAndStop_data()
{
    QTest::addColumn<bool>("withFilter");
    QTest::addColumn<int>("answer");
    // These rows share one window (see cleanup), like contests that follow each other in one run
    // of the program.
    QTest::newRow("no filter asks nothing") << false << int(QMessageBox::Yes);
    QTest::newRow("yes removes the filter") << true << int(QMessageBox::Yes);
    QTest::newRow("no closes the filter") << true << int(QMessageBox::No);
}

void TestMainWindowModes::contestStartAndStop()
{
    QFETCH(bool, withFilter);
    QFETCH(int, answer);

    // The contacts table is emptied so the counts see only this row's contacts.
    QSqlQuery(QStringLiteral("DELETE FROM contacts")).exec();
    // The start has 7 seconds: the filter name drops them, and the rule keeps them.
    const QDateTime start(QDate(2024, 3, 2), QTime(12, 0, 7), Qt::UTC);
    const QString contest = QStringLiteral("CQ-WW-CW");
    QSignalSpy stopped(&window(), &MainWindow::contestStopped);
    QAction *stop = child<QAction>("actionContestStop");
    QAction *perBand = child<QAction>("actionSeqPerBand");
    auto *label = child<QLabel>("contestLabel");
    auto *userFilter = child<SmartSearchBox>("userSelectFilter");
    QString filterName;

    if (withFilter) {
        QVERIFY(LogParam::setContestId(contest));
        // Starting stores the filter name, lists and chooses it, locks per-band numbering, enables
        // Stop and Reset, and shows the label.
        window().startContest(contest, start);
        filterName = QStringLiteral("CQ-WW-CW-2024/03/02 12:00");
        QCOMPARE(LogParam::getContestFilter(), filterName);
        QCOMPARE(QSOFilterManager::instance()->getFilter(filterName).rules.size(), 2);
        // Listed and chosen.
        QVERIFY(userFilter);
        QCOMPARE(userFilter->currentText(), filterName);
        QVERIFY(stop->isEnabled());
        QVERIFY(!perBand->isEnabled());
        QVERIFY(child<QAction>("actionSeqReset")->isEnabled());
        QVERIFY(label->isVisibleTo(&window()));
        QVERIFY(label->text().contains(contest));

        // The contact that started the contest, one of another contest, one before it.
        insertContact(QStringLiteral("OK1AA"), start, contest);
        insertContact(QStringLiteral("OK1BB"), start.addSecs(60), QStringLiteral("ARRL-DX"));
        insertContact(QStringLiteral("OK1CC"), start.addSecs(-60), contest);
        // Only OK1AA matches: OK1BB belongs to another contest and OK1CC comes 60 s before the
        // start.
        QCOMPARE(countContacts(filterName), 1);
    } else {
        // No filter is stored, so stopping has nothing to ask about.
        QVERIFY(LogParam::setContestFilter(QString()));
    }

    // The answer is queued before stopContest opens its question.
    m_answerer->setMessageBoxButton(QMessageBox::StandardButton(answer));
    window().stopContest();

    QCOMPARE(m_answerer->answered().size(), withFilter ? 1 : 0);
    if (withFilter) {
        QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Contest"));
        QCOMPARE(m_answerer->answered().constFirst().text,
                 QStringLiteral("Do you want to remove the Contest filter %1?").arg(filterName));
        const QSOFilter kept = QSOFilterManager::instance()->getFilter(filterName);
        // With Yes, the filter is removed and getFilter returns one with no rules.
        if (answer == QMessageBox::Yes) {
            QVERIFY(kept.rules.isEmpty());
            // Gone from the logbook's list: it cannot be chosen any more.
            userFilter->setCurrentText(filterName);
            QVERIFY(userFilter->currentText() != filterName);
        } else {
            // With No, the filter gains a third rule that ends it at the stop, so OK1DD, inserted
            // 120 s later, stays outside and the count stays 1. The filter is then removed so the
            // next row starts without it.
            QCOMPARE(kept.rules.size(), 3);
            // A contact after the stop is outside.
            insertContact(QStringLiteral("OK1DD"), QDateTime::currentDateTimeUtc().addSecs(120), contest);
            QCOMPARE(countContacts(filterName), 1);
            QVERIFY(QSOFilterManager::instance()->remove(filterName).stored);
        }
    }
    // Whatever the answer, stopping signals once, clears the stored filter, disables Stop, unlocks
    // per-band numbering and hides the label.
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(LogParam::getContestFilter(), QString());
    QVERIFY(!stop->isEnabled());
    QVERIFY(perBand->isEnabled());
    QVERIFY(!label->isVisibleTo(&window()));
    QVERIFY(LogParam::setContestId(QString()));
}

void TestMainWindowModes::contestChoicesAreStored()
{
    QSignalSpy dupeChanged(&window(), &MainWindow::dupeTypeChanged);
    // actionDupeEachBand is triggered twice, and the second trigger still signals: three triggers
    // give three signals. Each time, the stored type equals the action's data.
    for (const char *name : {"actionDupeEachBand", "actionDupeEachBand", "actionDupeNoCheck"}) {
        child<QAction>(name)->trigger();
        QCOMPARE(LogParam::getContestDupeType(), child<QAction>(name)->data().toInt());
    }
    QCOMPARE(dupeChanged.count(), 3);
    child<QAction>("actionSeqPerBand")->trigger();
    QCOMPARE(LogParam::getContestSeqnoType(), 2);
    child<QAction>("actionLinkExchangeNone")->trigger();
    // "None" stores -1.
    QCOMPARE(LogParam::getContestLinkExchangeType(), -1);
    for (QAction *action : child<QMenu>("menuLinkExchange")->actions()) {
        // The link actions are found by their titles, because they have no object names.
        if (action->text() == QLatin1String("Name")) {
            action->trigger();
            QCOMPARE(LogParam::getContestLinkExchangeType(), 107);
        }
    }
}

void TestMainWindowModes::contestSurvivesRestart()
{
    QVERIFY(LogParam::setContestId(QStringLiteral("SP-DX")));
    // The window is reset after the id is stored. child() then builds a new window, which must
    // start in contest mode from the stored id alone.
    m_window.reset();
    QVERIFY(child<QAction>("actionContestStop")->isEnabled());
    QVERIFY(!child<QAction>("actionSeqSingle")->isEnabled());
    QVERIFY(child<QLabel>("contestLabel")->text().contains(QLatin1String("SP-DX")));
    QVERIFY(LogParam::setContestId(QString()));
}

/* ------------------------------------------------------ layouts, activities */

void TestMainWindowModes::layoutSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("profileTheme");
    QTest::addColumn<int>("storedTheme");
    QTest::addColumn<QStringList>("bandmaps");
    QTest::addColumn<int>("expectedTheme");

    // With no current layout, the stored theme 2 and stored bandmap apply. A profile with geometry
    // gives its theme 1 and its bandmap. A profile without geometry gives its bandmaps but keeps
    // the stored theme.
    QTest::newRow("no profile: stored values") << "none" << 1 << 2 << QStringList{"bmstored"} << 2;
    QTest::newRow("profile with geometry") << "full" << 1 << 2 << QStringList{"bmprofile"} << 1;
    QTest::newRow("profile without geometry") << "empty" << 1 << 2 << QStringList{"bmprofile"} << 2;
}

void TestMainWindowModes::layoutSources()
{
    QFETCH(QString, source);
    QFETCH(int, profileTheme);
    QFETCH(int, storedTheme);
    QFETCH(QStringList, bandmaps);
    QFETCH(int, expectedTheme);

    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    MainLayoutProfile layout;
    layout.profile_name = QStringLiteral("Contest layout");
    layout.dark_mode = profileTheme;
    layout.addlbandmaps = {{QStringLiteral("bmprofile"), QStringLiteral("20m")}};
    if (source == QLatin1String("full")) {
        // The geometry and state come from a throwaway 900x700 window, just so the bytes are real.
        QMainWindow shape;
        shape.resize(900, 700);
        layout.main_geometry = shape.saveGeometry();
        layout.main_state = shape.saveState(0);
    }
    layouts->addProfile(layout.profile_name, layout);
    QVERIFY(layouts->save());
    // "none" selects no profile, the classic arrangement.
    QVERIFY(layouts->setCurProfile1(source == QLatin1String("none") ? QString() : layout.profile_name));
    QVERIFY(LogParam::setMainWindowDarkMode(storedTheme));
    QVERIFY(LogParam::setMainWindowBandmapWidgets(
        MainLayoutProfilesManager::toDBStringList(QList<std::pair<QString, QString>>{{"bmstored", "40m"}})));

    // A style sheet applied once wraps the style: asked before the window exists, as it does.
    const bool fusion = QApplication::style()->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    // The spy is made before setLayoutGeometry, so every theme change from the restore is caught.
    QSignalSpy themes(&window(), &MainWindow::themeChanged);
    window().setLayoutGeometry();
    QStringList open;
    for (BandmapWidget *bandmap : BandmapWidget::nonVfoBandmaps())
        open.append(bandmap->objectName());
    QCOMPARE(open, bandmaps);
    // The window made its first arrangement when it was built; the start-up restore comes last.
    QTRY_VERIFY_WITH_TIMEOUT(themes.count() >= 1, 5000);
    // The wait lets late theme signals arrive, so constLast is the final one. Without the fusion
    // style, 0 is expected.
    QTest::qWait(600);
    QCOMPARE(themes.constLast().at(0).toInt(), fusion ? expectedTheme : 0);

    // The profile is unselected and removed, and the window closed, so the next row starts clean.
    QVERIFY(layouts->setCurProfile1(QString()));
    layouts->removeProfile(layout.profile_name);
    QVERIFY(layouts->save());
    m_window.reset();
}

void TestMainWindowModes::switchingLayoutsSwapsBandmaps()
{
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    QMainWindow shape;
    // Two layouts, each with a single bandmap and valid geometry, so switching between them has
    // something to apply.
    for (const auto &[name, id, band] : {std::tuple{"First", "bmfirst", "20m"}, std::tuple{"Second", "bmsecond", "40m"}}) {
        MainLayoutProfile layout;
        layout.profile_name = QString::fromLatin1(name);
        layout.main_geometry = shape.saveGeometry();
        layout.main_state = shape.saveState(0);
        layout.addlbandmaps = {{QString::fromLatin1(id), QString::fromLatin1(band)}};
        layouts->addProfile(layout.profile_name, layout);
    }
    QVERIFY(layouts->save());
    // The window starts in the classic arrangement before any layout is chosen.
    QVERIFY(layouts->setCurProfile1(QString()));
    QSignalSpy themes(&window(), &MainWindow::themeChanged);
    window().setLayoutGeometry();
    QTRY_VERIFY_WITH_TIMEOUT(themes.count() >= 1, 5000);

    const auto openIds = [] {
        QStringList ids;
        for (BandmapWidget *bandmap : BandmapWidget::nonVfoBandmaps())
            ids.append(bandmap->objectName());
        return ids;
    };
    QVERIFY(layouts->setCurProfile1(QStringLiteral("First")));
    // QTRY because the swap may finish after setCurProfile1 returns.
    QTRY_COMPARE_WITH_TIMEOUT(openIds(), QStringList{"bmfirst"}, 5000);
    QVERIFY(layouts->setCurProfile1(QStringLiteral("Second")));
    QTRY_COMPARE_WITH_TIMEOUT(openIds(), QStringList{"bmsecond"}, 5000);
    // No layout: the arrangement stays as it is.
    QVERIFY(layouts->setCurProfile1(QString()));
    // The wait gives a wrong swap time to happen before the open bandmaps are checked.
    QTest::qWait(100);
    QCOMPARE(openIds(), QStringList{"bmsecond"});

    for (const char *name : {"First", "Second"})
        layouts->removeProfile(QString::fromLatin1(name));
    QVERIFY(layouts->save());
    m_window.reset();
}

void TestMainWindowModes::saveArrangement()
{
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    MainLayoutProfile layout;
    layout.profile_name = QStringLiteral("Portable");
    layouts->addProfile(layout.profile_name, layout);
    QVERIFY(layouts->save());

    // Classic: nothing to save into.
    QVERIFY(layouts->setCurProfile1(QString()));
    // With no current layout, saving changes no profile, and the Save action stays disabled.
    window().saveProfileLayoutGeometry();
    QCOMPARE(layouts->getProfile(layout.profile_name), layout);
    QVERIFY(!child<QAction>("actionSaveGeometry")->isEnabled());

    // Each theme action is saved as its number: dark 1, light 2, native 0.
    for (const auto &[action, expected] : {std::pair{"actionThemeDark", 1}, std::pair{"actionThemeLight", 2},
                                           std::pair{"actionThemeNative", 0}}) {
        QVERIFY(layouts->setCurProfile1(layout.profile_name));
        // Opening a bandmap before the save checks that the save records the open bandmaps.
        window().openNonVfoBandmap(QStringLiteral("bmsaved"), QStringLiteral("10m"));
        child<QAction>(action)->setChecked(true);
        QSignalSpy changes(layouts, &ProfileSignalSlot::profileChanged);
        QSignalSpy themes(&window(), &MainWindow::themeChanged);
        const QPoint place = window().pos();
        window().saveProfileLayoutGeometry();
        const MainLayoutProfile saved = layouts->getProfile(layout.profile_name);
        QCOMPARE(saved.dark_mode, expected);
        QVERIFY(!saved.main_geometry.isEmpty());
        QVERIFY(!saved.main_state.isEmpty());
        QCOMPARE(saved.addlbandmaps,
                 (QList<std::pair<QString, QString>>{{QStringLiteral("bmsaved"), QStringLiteral("10m")}}));
        QCOMPARE(saved.tabsexpanded, child<NewContactWidget>("newContactWidget")->getTabCollapseState());
        // Stored, not re-applied.
        QTest::qWait(600);
        // Saving must neither signal a profile change nor re-apply the theme or move the window.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(themes.count(), 0);
        QCOMPARE(window().pos(), place);
        QVERIFY(layouts->setCurProfile1(QString()));
    }
    layouts->removeProfile(layout.profile_name);
    QVERIFY(layouts->save());
    m_window.reset();
}

// A write the database refuses is said, and the profile keeps what the table holds.
void TestMainWindowModes::saveArrangementFailureReported()
{
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    MainLayoutProfile layout;
    layout.profile_name = QStringLiteral("Portable");
    layouts->addProfile(layout.profile_name, layout);
    QVERIFY(layouts->save());
    QVERIFY(layouts->setCurProfile1(layout.profile_name));
    window().openNonVfoBandmap(QStringLiteral("bmrefused"), QStringLiteral("15m"));

    QSqlQuery query;
    // The trigger aborts every insert into the layout table, so this save is refused by the
    // database.
    QVERIFY2(query.exec(QStringLiteral("CREATE TRIGGER fail_layouts BEFORE INSERT ON main_layout_profiles "
                                       "BEGIN SELECT RAISE(ABORT, 'locked'); END")),
             qPrintable(query.lastError().text()));
    window().saveProfileLayoutGeometry();
    // The trigger is dropped right after the save, so only that one save is refused.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER fail_layouts")));

    // Waits because the warning box may be shown after saveProfileLayoutGeometry returns.
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Tuvo Warning"));
    // The profile still equals what was added, with no half-saved geometry.
    QCOMPARE(layouts->getProfile(layout.profile_name), layout);

    // Pressed again once the database takes it, the arrangement is stored.
    m_answerer->clear();
    window().saveProfileLayoutGeometry();
    QVERIFY(!layouts->getProfile(layout.profile_name).main_geometry.isEmpty());
    // The short wait gives a late warning a chance to appear before checking there was none.
    QTest::qWait(60);
    QCOMPARE(m_answerer->answered().size(), 0);

    QVERIFY(layouts->setCurProfile1(QString()));
    layouts->removeProfile(layout.profile_name);
    QVERIFY(layouts->save());
    m_window.reset();
}

void TestMainWindowModes::activitiesMenu()
{
    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    // Three activities are added in non-alphabetical order, and none is current.
    for (const char *name : {"SOTA", "Field Day", "Contest"}) {
        ActivityProfile activity;
        activity.profile_name = QString::fromLatin1(name);
        activities->addProfile(activity.profile_name, activity);
    }
    QVERIFY(activities->save());
    QVERIFY(activities->setCurProfile1(QString()));

    auto *button = child<QPushButton>("activityButton");
    QMenu *menu = button->menu();
    QStringList entries;
    for (QAction *action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    // The menu lists Classic, then the activities sorted by name, then Save, then Edit, with
    // separators between. Index 3 is therefore "Field Day" and index 4 is "SOTA".
    QCOMPARE(entries, QStringList({"Classic", "|", "Contest", "Field Day", "SOTA", "|",
                                   child<QAction>("actionSaveGeometry")->text(), "|",
                                   child<QAction>("actionActivitiesEdit")->text()}));
    QCOMPARE(button->text(), QStringLiteral("Classic"));
    QVERIFY(menu->actions().at(0)->isChecked());
    QVERIFY(!child<QAction>("actionSaveGeometry")->isEnabled());

    // Choosing an activity, then Classic.
    QSignalSpy finished(activities, &ActivityProfilesManager::changeFinished);
    menu->actions().at(3)->trigger();
    QCOMPARE(activities->getCurProfile1().profile_name, QStringLiteral("Field Day"));
    QCOMPARE(button->text(), QStringLiteral("Field Day"));
    QVERIFY(child<QAction>("actionSaveGeometry")->isEnabled());
    QCOMPARE(finished.count(), 1);
    // Classic clears both the activity and the layout profile, and disables saving the
    // arrangement.
    menu->actions().at(0)->trigger();
    QCOMPARE(activities->getCurProfile1().profile_name, QString());
    QCOMPARE(MainLayoutProfilesManager::instance()->getCurProfile1().profile_name, QString());
    QCOMPARE(button->text(), QStringLiteral("Classic"));
    QVERIFY(!child<QAction>("actionSaveGeometry")->isEnabled());

    // A rebuild while an activity is current applies it again; the editor rebuilds the menu.
    QVERIFY(activities->setCurProfile1(QStringLiteral("SOTA")));
    finished.clear();
    window().showEditLayout();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(button->text(), QStringLiteral("SOTA"));
    QVERIFY(button->menu()->actions().at(4)->isChecked());
    QVERIFY(child<QAction>("actionSaveGeometry")->isEnabled());

    QVERIFY(activities->setCurProfile1(QString()));
    for (const char *name : {"SOTA", "Field Day", "Contest"})
        activities->removeProfile(QString::fromLatin1(name));
    QVERIFY(activities->save());
}

void TestMainWindowModes::activityChange_data()
{
    QTest::addColumn<QVariant>("rigWanted");
    QTest::addColumn<QVariant>("rotWanted");
    QTest::addColumn<bool>("rigOn");
    QTest::addColumn<bool>("rotOn");
    QTest::addColumn<bool>("rigProfileIsCurrent");
    QTest::addColumn<bool>("expectRigOn");
    QTest::addColumn<bool>("expectRotOn");
    QTest::addColumn<int>("rigRequests");

    // rigRequests counts rig open or close requests. "connect true while on" still makes one
    // request, because the rig is reopened. An unset flag, or a current rig profile other than the
    // activity's, makes none. The rotator follows only its own flag.
    QTest::newRow("connect true while off") << QVariant(true) << QVariant() << false << false << true << true
                                            << false << 1;
    QTest::newRow("connect true while on: reopened") << QVariant(true) << QVariant() << true << false << true << true
                                                      << false << 1;
    QTest::newRow("connect false while on") << QVariant(false) << QVariant() << true << false << true << false
                                            << false << 1;
    QTest::newRow("unset leaves the rig") << QVariant() << QVariant() << true << false << true << true << false << 0;
    QTest::newRow("other rig profile untouched") << QVariant(false) << QVariant() << true << false << false << true
                                                 << false << 0;
    QTest::newRow("rotator by its own flag") << QVariant() << QVariant(true) << false << false << true << false << true
                                             << 0;
}

void TestMainWindowModes::activityChange()
{
    QFETCH(QVariant, rigWanted);
    QFETCH(QVariant, rotWanted);
    QFETCH(bool, rigOn);
    QFETCH(bool, rotOn);
    QFETCH(bool, rigProfileIsCurrent);
    QFETCH(bool, expectRigOn);
    QFETCH(bool, expectRotOn);
    QFETCH(int, rigRequests);

    RigProfilesManager *rigs = RigProfilesManager::instance();
    RotProfilesManager *rots = RotProfilesManager::instance();
    RigProfile rig;
    rig.profile_name = QStringLiteral("Dummy rig");
    rigs->addProfile(rig.profile_name, rig);
    RigProfile otherRig;
    otherRig.profile_name = QStringLiteral("Other rig");
    rigs->addProfile(otherRig.profile_name, otherRig);
    QVERIFY(rigs->save());
    RotProfile rot;
    rot.profile_name = QStringLiteral("Dummy rotator");
    rots->addProfile(rot.profile_name, rot);
    QVERIFY(rots->save());

    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Portable");
    ActivityProfile::ProfileSelection rigSelection;
    rigSelection.name = rig.profile_name;
    // An invalid QVariant adds no CONNECT parameter, so the activity says nothing about
    // connecting.
    if (rigWanted.isValid())
        rigSelection.params.insert(ActivityProfile::CONNECT, rigWanted);
    activity.profiles.insert(ActivityProfile::RIG_PROFILE, rigSelection);
    ActivityProfile::ProfileSelection rotSelection;
    rotSelection.name = rot.profile_name;
    if (rotWanted.isValid())
        rotSelection.params.insert(ActivityProfile::CONNECT, rotWanted);
    activity.profiles.insert(ActivityProfile::ROT_PROFILE, rotSelection);
    ActivityProfilesManager::instance()->addProfile(activity.profile_name, activity);
    QVERIFY(ActivityProfilesManager::instance()->save());

    QAction *connectRig = child<QAction>("actionConnectRig");
    QAction *connectRot = child<QAction>("actionConnectRotator");
    {
        // Signals are blocked so setting the starting checks does not itself open or close the rig
        // or rotator.
        const QSignalBlocker blockRig(connectRig);
        const QSignalBlocker blockRot(connectRot);
        connectRig->setChecked(rigOn);
        connectRot->setChecked(rotOn);
    }
    // In the "other rig" row, the activity names a rig profile that is not current, so its connect
    // flag must not touch the rig.
    QVERIFY(rigs->setCurProfile1(rigProfileIsCurrent ? rig.profile_name : otherRig.profile_name));
    QVERIFY(rots->setCurProfile1(rot.profile_name));
    m_log->clear();

    // Called directly with the profile name instead of through the menu.
    window().handleActivityChange(activity.profile_name);

    QCOMPARE(connectRig->isChecked(), expectRigOn);
    QCOMPARE(connectRot->isChecked(), expectRotOn);
    // Each open or close request to the rig writes one entry line on the calling thread.
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.rig.rig.function.entered")).size(), rigRequests);

    {
        // Unchecked with signals blocked, so the reset sends no requests of its own.
        const QSignalBlocker blockRig(connectRig);
        const QSignalBlocker blockRot(connectRot);
        connectRig->setChecked(false);
        connectRot->setChecked(false);
    }
    // The requests the rig answers with an error box are answered here.
    QTest::qWait(200);
    // The activity is removed; the rig and rotator profiles stay for the next rows, which add them
    // again under the same names.
    ActivityProfilesManager::instance()->removeProfile(activity.profile_name);
    QVERIFY(ActivityProfilesManager::instance()->save());
}

QTEST_MAIN(TestMainWindowModes)
#include "tst_mainwindowmodes.moc"
