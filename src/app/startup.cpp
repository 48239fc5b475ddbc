#include "app/startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/appguard.h"
#include "app/apprestart.h"
#include "app/listrefresh.h"
#include "app/signalwatcher.h"
#include "app/terminationrequest.h"
#include "core/dbschemamigration.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/operatornotice.h"
#include "cwkey/cwkeyer.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/bandplan.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/dxspot.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "link/spotalert.h"
#include "link/wsjtxentry.h"
#include "logformat/contactbackup.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/rig.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/rotator.h"
#include "service/callbookresponsedata.h"
#include "service/clublog/clublogbase.h"
#include "service/clubstatusquery.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/mainwindow.h"
#include "ui/noticeboxes.h"
#include "ui/splashscreen.h"

TUVO_LOGGING_MODULE("tuvo.core.main")

QThread *rigThread = nullptr;
QThread *rotThread = nullptr;
QThread *cwKeyerThread = nullptr;

namespace {

constexpr int workerStopTimeoutMs = 5000;
// A logout sends SIGKILL a few seconds after SIGTERM; the program ends on its own before that.
constexpr int terminationDeadlineMs = 10000;

// With TUVO_STARTUP_TIMING set, one line goes to standard output once the main window has
// been painted for the first time, and another once it has been painted with its stored
// arrangement of docks applied; the start-up benchmark times the process up to them.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(MainWindow *window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
        QObject::connect(window, &MainWindow::layoutApplied, this, [this] {
            m_layoutApplied = true;
            m_window->update();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        if (!m_paintReported) {
            m_paintReported = true;
            report("startup: main window painted\n");
        }
        if (m_layoutApplied) {
            qApp->removeEventFilter(this);
            report("startup: layout painted\n");
        }
        return false;
    }

private:
    void report(const char *line)
    {
        // Queued behind the rest of this paint and its flush to the screen.
        QTimer::singleShot(0, this, [line] {
            std::fputs(line, stdout);
            std::fflush(stdout);
        });
    }

    MainWindow *m_window;
    bool m_paintReported = false;
    bool m_layoutApplied = false;
};

template<typename Worker>
void startWorkerThread(QThread *&thread, Worker *worker)
{
    thread = new QThread;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &Worker::start);
    thread->start();
}

void showSplashMessage(SplashScreen *splash, const QString &text)
{
    splash->showMessage(text, Qt::AlignBottom | Qt::AlignCenter, SplashScreen::messageColor());
    QCoreApplication::processEvents();
}

// details: what the failing step found out (the file or folder and the cause), below the text.
// Both go to the log too: a start without anyone at the screen still says why it ended.
void criticalBox(const QString &text, const QString &details = QString())
{
    qCCritical(lcRuntime).noquote() << "Start-up error:" << text << details;
    QMessageBox box(QMessageBox::Critical, QMessageBox::tr("Tuvo Error"), text, QMessageBox::Ok);
    box.setInformativeText(details);
    box.exec();
}

// The log failed SQLite's check: says so, where the file and its backups are, and asks how to
// go on. Read-only is the default, also for Escape or a closed box; nullopt means quit.
std::optional<LogDatabase::OpenMode> askHowToOpenDamagedLog(const LogDatabase &db)
{
    constexpr qsizetype problemsShown = 3;
    constexpr qsizetype backupsShown = 3;

    const QStringList problems = db.integrityProblems();
    QStringList problemLines;
    for (const QString &problem : problems.first(std::min(problemsShown, problems.size())))
        problemLines << problem.toHtmlEscaped();
    if (problems.size() > problemsShown)
        problemLines << QMessageBox::tr("... and %n more", nullptr, int(problems.size() - problemsShown));

    const QString backupDir = QDir::toNativeSeparators(LogDatabase::dataDir().absolutePath()).toHtmlEscaped();
    const QStringList backups = ContactBackup::backupFileNames();
    QString backupText;
    if (backups.isEmpty()) {
        backupText = QMessageBox::tr("No backup of the log was found in %1.").arg(backupDir);
    } else {
        QStringList newest;
        for (qsizetype i = backups.size() - 1; i >= 0 && newest.size() < backupsShown; --i)
            newest << backups.at(i).toHtmlEscaped();
        backupText = QMessageBox::tr("The last good backups are in %1:<br>%2")
                         .arg(backupDir, newest.join(QStringLiteral("<br>")));
    }

    QMessageBox box(QMessageBox::Critical, QMessageBox::tr("Tuvo Error"),
                    QMessageBox::tr("<b>The log file is damaged.</b><p>File: %1<p>SQLite's check found:<br>%2<p>%3"
                                    "<p>No backup is written or removed while the log is damaged. <i>Open "
                                    "Read-Only</i> shows the log without writing into the damaged file; <i>Open "
                                    "Anyway</i> lets you change it. To recover, keep a copy of the damaged file and "
                                    "import the newest backup into a new log.")
                        .arg(QDir::toNativeSeparators(LogDatabase::dbFilePath()).toHtmlEscaped(),
                             problemLines.join(QStringLiteral("<br>")), backupText));
    box.setTextFormat(Qt::RichText);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Ignore | QMessageBox::Close);
    box.button(QMessageBox::Ok)->setText(QMessageBox::tr("Open Read-Only"));
    box.button(QMessageBox::Ignore)->setText(QMessageBox::tr("Open Anyway"));
    box.button(QMessageBox::Close)->setText(QMessageBox::tr("Quit"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);

    switch (box.exec()) {
    case QMessageBox::Ignore:
        return LogDatabase::OpenMode::ReadWrite;
    case QMessageBox::Close:
        return std::nullopt;
    default:
        return LogDatabase::OpenMode::ReadOnly;
    }
}

} // namespace

void installLayerHandlers()
{
    OperatorNotice::setHandler(std::make_unique<NoticeBoxes>());

    DBSchemaMigration::Hooks hooks;
    hooks.backup = [](bool force) { return ContactBackup::backupAllQSOsToADX(force); };
    hooks.refreshLists = [](bool force) { return ListRefresh::updateExternalResource(force); };
    hooks.entities = [](const QStringList &callsigns) {
        // A short-lived lookup object: the shared one prepares its queries once, and must not do
        // so on the schema of an unfinished migration.
        Data data;
        QList<DBSchemaMigration::Entity> entities;
        entities.reserve(callsigns.size());
        for (const QString &callsign : callsigns) {
            const DxccEntity entity = data.lookupDxcc(callsign);
            entities.append({entity.dxcc, entity.ituz, entity.cqz, entity.country});
        }
        return entities;
    };
    DBSchemaMigration::setHooks(std::move(hooks));
}

void registerMetaTypes()
{
    // Records that travel through queued connections between threads. Keep this order:
    // VFOID, ClubStatusQuery::ClubInfo, QMap<QString,ClubStatusQuery::ClubInfo>, VHCChatMsg,
    // VHCUsersInfo, DxSpot, BandPlan::BandPlanMode, SpotAlert, Rig::Status, Band,
    // CallbookResponseData; each is added here when its subsystem exists.
    qRegisterMetaType<VFOID>("VFOID");
    qRegisterMetaType<ClubStatusQuery::ClubInfo>("ClubStatusQuery::ClubInfo");
    qRegisterMetaType<QMap<QString, ClubStatusQuery::ClubInfo>>("QMap<QString,ClubStatusQuery::ClubInfo>");
    qRegisterMetaType<VHCChatMsg>("VHCChatMsg");
    qRegisterMetaType<VHCUsersInfo>("VHCUsersInfo");
    qRegisterMetaType<QList<VHCUsersInfo>>("QList<VHCUsersInfo>");
    qRegisterMetaType<DxSpot>("DxSpot");
    qRegisterMetaType<BandPlan::BandPlanMode>("BandPlan::BandPlanMode");
    qRegisterMetaType<SpotAlert>("SpotAlert");
    qRegisterMetaType<Rig::Status>("Rig::Status");
    qRegisterMetaType<Band>("Band");
    qRegisterMetaType<CallbookResponseData>("CallbookResponseData");
    qRegisterMetaType<WsjtxEntry>("WsjtxEntry");
}

void setupTranslator(QApplication *app, const QString &lang, const QString &translationFile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lang << translationFile;

    const QString localeName = lang.isEmpty() ? QLocale::system().name() : lang;

    auto *qtTranslator = new QTranslator(app);
    if (qtTranslator->load(QStringLiteral("qt_") + localeName,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qCDebug(lcRuntime) << "The toolkit's own texts from" << qtTranslator->filePath();
        QCoreApplication::installTranslator(qtTranslator);
    }

    if (!translationFile.isEmpty()) {
        qCDebug(lcRuntime) << "External translation file defined - trying to load it";
        auto *translator = new QTranslator(app);
        if (translator->load(translationFile)) {
            qCDebug(lcRuntime) << "Loaded successfully" << translator->filePath();
            QCoreApplication::installTranslator(translator);
            return;
        }
        qWarning() << "External translation file not found";
        translator->deleteLater();
    }

    QStringList searchDirs{QCoreApplication::applicationDirPath()};
    searchDirs << QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    const QString fileName = QStringLiteral("i18n%1tuvo_%2").arg(QDir::separator(), localeName);

    for (const QString &dir : std::as_const(searchDirs)) {
        qCDebug(lcRuntime) << "Looking for a translation in" << dir << fileName;
        auto *translator = new QTranslator(app);
        if (translator->load(fileName, dir)) {
            qCDebug(lcRuntime) << "Loaded successfully" << translator->filePath();
            QCoreApplication::installTranslator(translator);
            return;
        }
        translator->deleteLater();
    }

    qCDebug(lcRuntime) << "Looking for a translation in Tuvo's resources";
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral(":/i18n/tuvo_") + localeName)) {
        qCDebug(lcRuntime) << "Loaded successfully" << translator->filePath();
        QCoreApplication::installTranslator(translator);
        return;
    }
    translator->deleteLater();
    qCDebug(lcRuntime) << "Cannot find any translation file";
}

void createDataDirectory()
{
    TUVO_TRACE_ENTRY;

    const QDir dataDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    qCDebug(lcRuntime) << dataDir.path();
    if (!dataDir.exists())
        dataDir.mkpath(dataDir.path());
}

void createProfileManagers()
{
    TUVO_TRACE_ENTRY;

    StationProfilesManager::instance();
    RigProfilesManager::instance();
    RotProfilesManager::instance();
    AntProfilesManager::instance();
    CWKeyProfilesManager::instance();
    CWShortcutProfilesManager::instance();
    RotUsrButtonsProfilesManager::instance();
    MainLayoutProfilesManager::instance();
    ActivityProfilesManager::instance();
}

void startRigThread()
{
    TUVO_TRACE_ENTRY;
    // Hamlib's model table is process-wide; fill it before the rig thread can read it.
    HamlibRigDrv::loadBackends();
    startWorkerThread(rigThread, Rig::instance());
}

void startRotThread()
{
    TUVO_TRACE_ENTRY;
    // Hamlib's rotator models are loaded once, before the rotator thread or a settings page
    // can read them.
    HamlibRotDrv::loadBackends();
    startWorkerThread(rotThread, Rotator::instance());
}

void startCWKeyerThread()
{
    TUVO_TRACE_ENTRY;
    startWorkerThread(cwKeyerThread, CWKeyer::instance());
}

void stopWorkerThread(QThread *&thread, const QString &name)
{
    TUVO_TRACE_ENTRY;

    if (!thread)
        return;

    thread->quit();
    if (thread->wait(workerStopTimeoutMs)) {
        delete thread;
        thread = nullptr;
        return;
    }
    qCWarning(lcRuntime).noquote() << name << "thread did not stop within timeout";
}

int runApplication(int argc, char *argv[])
{
    bool styleGiven = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strstr(argv[i], "-style")) {
            styleGiven = true;
            break;
        }
    }

    // The statistics window's map is a web view: the web engine needs contexts shared before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TUVO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::tr("Tuvo Help"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {{QStringLiteral("n"), QStringLiteral("namespace")},
         QCoreApplication::translate("main", "Run with the specific namespace."),
         QCoreApplication::translate("main", "namespace")},
        {{QStringLiteral("t"), QStringLiteral("translation")},
         QCoreApplication::translate("main", "Translation file - absolute or relative path and QM file name."),
         QCoreApplication::translate("main", "path/QM-filename")},
        {{QStringLiteral("l"), QStringLiteral("language")},
         QCoreApplication::translate("main", "Set language. <code> example: 'en' or 'en_US'. Ignore environment setting."),
         QCoreApplication::translate("main", "code")},
        {{QStringLiteral("d"), QStringLiteral("debug")},
         QCoreApplication::translate("main", "Writes debug messages to the debug file")},
        {QStringLiteral("import-pending"),
         QCoreApplication::translate("main", "Process pending database import (internal use)")},
        {{QStringLiteral("f"), QStringLiteral("force-update")},
         QCoreApplication::translate("main", "Force update of all value lists (DXCC, SATs, etc.)")},
    });
    parser.process(app);

    const QString environment = parser.value(QStringLiteral("namespace"));
    const QString translationFile = parser.value(QStringLiteral("translation"));
    const QString lang = parser.value(QStringLiteral("language"));
    setDebugLogToFileEnabled(parser.isSet(QStringLiteral("debug")));
    const bool importPending = parser.isSet(QStringLiteral("import-pending"));
    const bool forceUpdate = parser.isSet(QStringLiteral("force-update"));

    if (importPending) {
        // The copy that restarted us for the import is still quitting.
        qCDebug(lcRuntime) << "Start postponed";
        QCoreApplication::processEvents();
        QThread::msleep(1000);
    }

    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(environment.isEmpty()
                                             ? QStringLiteral("Tuvo")
                                             : QStringLiteral("Tuvo-") + environment);
    if (!styleGiven)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Before anything else logs: the watcher below traces its construction, and that trace must
    // meet the handler and the default rules, not Qt's defaults.
    qInstallMessageHandler(debugMessageOutput);
    registerMetaTypes();
    installLayerHandlers();
    applyDebugLevel(4);
    setupTranslator(&app, lang, translationFile);

    // A termination signal (a logout, a plain kill) is remembered for the rest of the run. From
    // then on every modal dialog is ended as the operator's Escape ends it, so that no dialog
    // holds the program. During the start the reference list refresh stops and the program ends
    // once the database step is over, before the main window is built; while the window is
    // built it is closed as soon as it stands; in the main loop the loop ends once no modal
    // dialog is left, and the window then closes as Quit closes it, layout and panels saved.
    // Whatever still holds the program ends with it a few seconds later.
    bool inMainLoop = false;
    QPointer<MainWindow> mainWindow;
    TerminationRequest termination;
    // The test suite lifts the last resort (TUVO_TERMINATION_DEADLINE_MS) so that a clean end,
    // told by exit code 0, does not depend on how fast a busy machine closes the window.
    bool deadlineSet = false;
    const int deadlineMs = qEnvironmentVariableIntValue("TUVO_TERMINATION_DEADLINE_MS", &deadlineSet);
    SignalWatcher signalWatcher(nullptr, deadlineSet && deadlineMs > 0 ? deadlineMs : terminationDeadlineMs);
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &app, [&] {
        if (TerminationRequest::isRequested())
            return;
        termination.request();
        if (!mainWindow)
            DBSchemaMigration::stopListRefresh();
    });
    QObject::connect(&termination, &TerminationRequest::settled, &app, [&inMainLoop] {
        // Every loop is left, the nested ones of dialogs that were still ending included, and
        // none opens again until the main loop has returned.
        if (inMainLoop)
            QCoreApplication::exit(0);
    });

    // Keyed by the product word alone, so copies in other namespaces are refused too.
    AppGuard guard(QStringLiteral("Tuvo"));
    if (!guard.tryToRun()) {
        // A lock file that cannot be made or opened says nothing about another copy: the file
        // or its folder is the operator's to mend.
        if (guard.lockFileRefused()) {
            criticalBox(QMessageBox::tr("Tuvo cannot open its lock file %1: %2.")
                            .arg(QDir::toNativeSeparators(guard.lockFile()), guard.errorString()),
                        QMessageBox::tr("The lock stops a second copy of Tuvo from starting. Make the file "
                                        "readable and writable for this account, or remove it while no copy of "
                                        "Tuvo runs."));
        } else if (!guard.errorString().isEmpty()) {
            criticalBox(QMessageBox::tr("Tuvo cannot write into the folder %1: %2.")
                            .arg(QDir::toNativeSeparators(guard.lockDirectory()), guard.errorString()),
                        QMessageBox::tr("Tuvo keeps its logs there, and the lock that stops a second copy from "
                                        "starting. Make the folder writable for this account."));
        } else {
            criticalBox(QMessageBox::tr("Tuvo is already running"));
        }
        return 1;
    }

    const QPixmap pixmap(QStringLiteral(":/res/tuvo.png"));
    SplashScreen splash(pixmap);
    splash.show();
    while (!splash.painted) {
        QThread::usleep(1000);
        QCoreApplication::processEvents();
    }

    createDataDirectory();

    LogDatabase *db = LogDatabase::instance();
    // An exchange of the log that a kill stopped is undone or finished first, so that what
    // follows sees either the pending file or a complete log, never a state in between.
    const bool exchangeSettled = db->recoverInterruptedImport();
    if (db->hasPendingImport()) {
        showSplashMessage(&splash, QObject::tr("Importing Database"));
        if (!exchangeSettled || !db->processPendingImport()) {
            criticalBox(QMessageBox::tr("Failed to process pending database import."));
            return 1;
        }
        if (db->hasPasswordImportFailed()) {
            QMessageBox::warning(
                nullptr, QMessageBox::tr("Tuvo Warning"),
                QMessageBox::tr("The database was imported successfully, but the passwords packed with it could "
                                "not be restored (decryption failed or the data is corrupted). The passwords "
                                "stored on this computer were left as they were; enter any that are missing in "
                                "Settings."));
        }
    } else {
        showSplashMessage(&splash, QObject::tr("Opening Database"));
        LogDatabase::OpenMode openMode = LogDatabase::OpenMode::ReadWrite;
        if (!db->checkIntegrity()) {
            const std::optional<LogDatabase::OpenMode> chosen = askHowToOpenDamagedLog(*db);
            if (!chosen)
                return 1;
            openMode = *chosen;
        }
        if (!db->openDatabase(openMode)) {
            criticalBox(QMessageBox::tr("Could not connect to database."), db->errorText());
            return 1;
        }

        showSplashMessage(&splash, QObject::tr("Backuping Database"));
        // A damaged log gets no backup, so that the good ones stay as they are; a read-only one
        // does not change, and could not record the date of its backup either.
        if (!db->isDamaged() && !db->isReadOnly() && !DBSchemaMigration::backupAllQSOsToADX(false)) {
            criticalBox(QMessageBox::tr("Could not export a Tuvo database to ADIF as a backup.<p>"
                                        "Try to export your log to ADIF manually"));
        }

        showSplashMessage(&splash, QObject::tr("Migrating Database"));
        if (!db->schemaVersionUpgrade(forceUpdate)) {
            criticalBox(QMessageBox::tr("Database migration failed."), db->errorText());
            return 1;
        }
        db->removePackLeftovers();
    }

    if (TerminationRequest::isRequested()) {
        qCInfo(lcRuntime) << "Ended during the start";
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
        return 0;
    }

    // Earlier versions kept the Club Log application key in clear in the log, where every pack
    // carried it; until it is moved its readers still find it there.
    if (!db->isReadOnly())
        ClubLogBase::moveClearApiKeyToCredentialStore();

    showSplashMessage(&splash, QObject::tr("Starting Application"));
    // The workers read profiles from the first open on: the managers must exist by then.
    createProfileManagers();
    startRigThread();
    startRotThread();
    startCWKeyerThread();

    int result = 0;
    {
        const QIcon icon(QStringLiteral(":/res/tuvo.png"));
        auto window = std::make_unique<MainWindow>();
        // Held from here on: a termination signal during the rest of the start closes it.
        mainWindow = window.get();
        QObject::connect(window.get(), &MainWindow::restartRequested, window.get(),
                         [] { AppRestart::restartApplication(); });
        window->setWindowIcon(icon);
        if (qEnvironmentVariableIsSet("TUVO_STARTUP_TIMING"))
            new FirstPaintReporter(window.get());
        window->show();
        // Not finish(): it waits for the window to be exposed in an event loop of its own (a
        // second, when the window is not shown yet), where the first-run settings or a close of
        // the window would run before the main loop and under the splash screen.
        splash.close();
        window->setLayoutGeometry();
        window->checkNewVersion();

        // A request that came while the window was built keeps the loop from running. Either
        // way the window that a request left open is closed as Quit closes it, so that its
        // layout, its extra band maps and its panels' state are kept, only without a question
        // nobody may be there to answer; Quit has closed it already.
        if (!TerminationRequest::isRequested()) {
            inMainLoop = true;
            result = QApplication::exec();
            inMainLoop = false;
        }
        if (TerminationRequest::isRequested() && window->isVisible())
            window->closeForTermination();
        mainWindow = nullptr;
    }

    stopWorkerThread(cwKeyerThread, QStringLiteral("CWKeyer"));
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    stopWorkerThread(rigThread, QStringLiteral("Rig"));

    return result;
}
