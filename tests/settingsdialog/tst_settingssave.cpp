// Save of the settings dialog against a real log file and a real keyring, with the faults made
// for real: the log held for writing by another program, a read-only log file, a file size
// limit that a write runs into, one row of a page refused by the log, a locked keyring.
// Afterwards the stored state is all old or all new; the window keeps answering while Save
// waits; one save runs at a time; a save that changed no secret leaves the keyring alone.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "common/dialoganswerer.h"
#include "common/filesizelimit.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "link/wsjtxudpreceiver.h"
#include "service/eqsl/eqslbase.h"
#include "service/hamqth/hamqthbase.h"
#include "ui/settingsdialog.h"

namespace {

const QString failureText = QStringLiteral("The settings could not be saved");

StationProfile station(const QString &name, const QString &callsign)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.locator = QStringLiteral("JO70FD");
    profile.cqz = 15;
    profile.ituz = 28;
    profile.dxcc = 503;
    profile.country = QStringLiteral("Czech Republic");
    return profile;
}

// Everything the dialog stores in the log, one line a row, in a fixed order.
QStringList storedState()
{
    QStringList lines;
    for (const char *table : {"log_param", "station_profiles", "rig_profiles", "ant_profiles"}) {
        QSqlQuery query;
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))))
            return {QStringLiteral("<cannot read %1>").arg(QLatin1String(table))};
        while (query.next()) {
            QStringList values{QLatin1String(table)};
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            lines << values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList tableNames(const char *table)
{
    QSqlQuery query(QStringLiteral("SELECT profile_name FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The edits the tests make, of several kinds: a new station profile through its page, a
// setting of the Network page and a password.
void editForm(SettingsDialog &dialog)
{
    const auto edit = [&dialog](const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); };
    StationProfilesManager::instance()->addProfile(QStringLiteral("Portable"),
                                                   station(QStringLiteral("Portable"), QStringLiteral("OK1ABC/P")));
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(2300);
    edit("notifQSOEdit")->setText(QStringLiteral("127.0.0.1:9100"));
    edit("hamQthPasswordEdit")->setText(QStringLiteral("new-secret"));
}

bool holdsNewState()
{
    LogParam::clearCache();
    return WsjtxUDPReceiver::getConfigPort() == 2300 && tableNames("station_profiles").contains(QLatin1String("Portable"))
           && HamQTHBase::getPasswd() == QLatin1String("new-secret");
}

// The sqlite3 shell, another program, holding the log's write lock until it ends.
class LockHolder
{
public:
    bool start(const QString &dbPath)
    {
        if (!m_shell.start(QStringLiteral("sqlite3"), {dbPath}, 0, PeerProcess::Readiness::Started))
            return false;
        m_shell.process().write("BEGIN IMMEDIATE;\nSELECT 'lock held';\n");
        QDeadlineTimer deadline(20000);
        while (!m_shell.output().contains("lock held") && !deadline.hasExpired())
            m_shell.process().waitForReadyRead(100);
        return m_shell.output().contains("lock held");
    }
    void release()
    {
        if (!m_shell.isRunning())
            return;
        m_shell.process().write("ROLLBACK;\n.quit\n");
        m_shell.process().closeWriteChannel();
        if (!m_shell.process().waitForFinished(10000))
            m_shell.stop();
    }
    ~LockHolder() { release(); }

private:
    PeerProcess m_shell;
};

} // namespace

class TestSettingsSave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void refusedRowKeepsEverything_data();
    void refusedRowKeepsEverything();
    void windowAnswersWhileTheLockIsWaitedFor();
    void oneSaveAtATime();
    void unchangedSecretsLeaveTheKeyringAlone();
    // Leaves the keyring locked: last.
    void lockedKeyring();

private:
    bool reopenLog();
    QList<DialogAnswerer::Answered> boxes() const;

    // Below /tmp rather than the test's private temporary directory: "nobody" must reach the log.
    QTemporaryDir m_parent{QStringLiteral("/tmp/tst_settingssave-XXXXXX")};
    QByteArray m_oldTmpDir;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // The log was opened read-only: a failed row leaves it so, and cleanup() opens it again.
    bool m_readOnlyLog = false;
};

void TestSettingsSave::initTestCase()
{
    QVERIFY(m_parent.isValid());
    QVERIFY(::chmod(m_parent.path().toLocal8Bit().constData(), 0777) == 0);
    m_oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_parent.path().toLocal8Bit());
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_db->dbPath().startsWith(m_parent.path()));
    // Another user reaches the log's directory and its journal files, not the log itself.
    for (QDir dir(m_db->dataDir()); dir.path().startsWith(m_parent.path()); dir.cdUp())
        QVERIFY(::chmod(dir.path().toLocal8Bit().constData(), 0777) == 0);
    m_answerer = std::make_unique<DialogAnswerer>();
    // The dialog under test is left to the test.
    m_answerer->setDialogHandler([](QDialog *) {});
}

void TestSettingsSave::cleanupTestCase()
{
    m_answerer.reset();
    m_db.reset();
    qputenv("TMPDIR", m_oldTmpDir);
}

void TestSettingsSave::cleanup()
{
    if (!m_readOnlyLog)
        return;
    m_readOnlyLog = false;
    if (::geteuid() == 0)
        ::setfsuid(0);
    ::chmod(m_db->dbPath().toLocal8Bit().constData(), 0644);
    QVERIFY(reopenLog());
}

bool TestSettingsSave::reopenLog()
{
    m_db->close();
    return LogDatabase::instance()->openDatabase();
}

QList<DialogAnswerer::Answered> TestSettingsSave::boxes() const
{
    QList<DialogAnswerer::Answered> found;
    for (const DialogAnswerer::Answered &answer : m_answerer->answered()) {
        if (answer.className == QLatin1String("QMessageBox"))
            found << answer;
    }
    return found;
}

void TestSettingsSave::init()
{
    auto *stations = StationProfilesManager::instance();
    for (const QString &name : stations->profileNameList())
        stations->removeProfile(name);
    stations->addProfile(QStringLiteral("Home"), station(QStringLiteral("Home"), QStringLiteral("OK1ABC")));
    QVERIFY(stations->save());
    QVERIFY(stations->setCurProfile1(QStringLiteral("Home")));
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(2237));
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("ok1abc"), QStringLiteral("old-secret")));
    QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("old-secret"));
    m_answerer->clear();
}

void TestSettingsSave::failedSaveKeepsEverything_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("lock held by another program") << "lock";
    QTest::newRow("read-only log file") << "read-only";
    QTest::newRow("file size limit") << "size";
}

void TestSettingsSave::failedSaveKeepsEverything()
{
    QFETCH(QString, cause);

    const QStringList before = storedState();
    QVERIFY(!before.isEmpty());

    // Made before the dialog opens where the dialog's own reading must still work.
    LockHolder lock;
    const QByteArray path = m_db->dbPath().toLocal8Bit();
    const bool root = ::geteuid() == 0;
    if (cause == QLatin1String("read-only")) {
        QVERIFY(::chmod(path.constData(), 0444) == 0);
        for (const char *journal : {"-wal", "-shm"})
            ::chmod((path + journal).constData(), 0666);
        // Root may write any file: the log is opened as "nobody" (file access only).
        if (root)
            ::setfsuid(65534);
        m_readOnlyLog = true;
        QVERIFY(reopenLog());
    }

    {
        auto dialog = std::make_unique<SettingsDialog>();
        dialog->show();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        editForm(*dialog);

        std::optional<FileSizeLimit> limit;
        if (cause == QLatin1String("lock")) {
            QVERIFY(lock.start(m_db->dbPath()));
        } else if (cause == QLatin1String("size")) {
            QSqlQuery checkpoint;
            QVERIFY(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            checkpoint.finish();
            limit.emplace(1);
            QVERIFY(limit->isValid());
        }

        m_answerer->clear();
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
        // The lock is waited for a while before Save gives up.
        QTRY_VERIFY2_WITH_TIMEOUT(!boxes().isEmpty(), "the failure box", 60000);
        limit.reset();
        QCOMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Error"));
        QVERIFY2(boxes().first().text.startsWith(failureText), qPrintable(boxes().first().text));

        // The dialog stays with what was typed and takes input again.
        QCOMPARE(finished.count(), 0);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->isEnabled());
        QCOMPARE(dialog->findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->value(), 2300);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("hamQthPasswordEdit"))->text(),
                 QStringLiteral("new-secret"));

        // Nothing was stored, in the log or in the keyring.
        LogParam::clearCache();
        QCOMPARE(storedState(), before);
        QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("old-secret"));

        // With the cause gone the same form is saved whole.
        lock.release();
        if (cause == QLatin1String("read-only")) {
            dialog->reject();
            dialog.reset();
            if (root)
                ::setfsuid(0);
            QVERIFY(::chmod(path.constData(), 0644) == 0);
            m_readOnlyLog = false;
            QVERIFY(reopenLog());
            // Closed without saving: the profile managers are the tables again.
            QCOMPARE(StationProfilesManager::instance()->profileNameList(), tableNames("station_profiles"));
            dialog = std::make_unique<SettingsDialog>();
            dialog->show();
            editForm(*dialog);
        }
        QSignalSpy saved(dialog.get(), &QDialog::finished);
        m_answerer->clear();
        dialog->save();
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 20000);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(boxes().size(), 0);
    }
    QVERIFY(holdsNewState());
    QCOMPARE(StationProfilesManager::instance()->profileNameList(), tableNames("station_profiles"));
}

void TestSettingsSave::refusedRowKeepsEverything_data()
{
    QTest::addColumn<QString>("row");      // the row of log_param the log refuses
    QTest::addColumn<bool>("removal");     // Save removes the row, else writes it

    QTest::newRow("DXCC credit, first row") << "others/dxccconfirmedbylotw" << false;
    QTest::newRow("DXCC credit, last row") << "others/dxccconfirmedbyeqsl" << false;
    QTest::newRow("network, first row") << "network/listener/wsjtx/port" << false;
    QTest::newRow("network, last row") << "network/notif/rig/state/addrs" << false;
    QTest::newRow("callbook, first row") << "callbook/primary" << false;
    QTest::newRow("callbook, last row") << "callbook/weblookupurl" << false;
    QTest::newRow("TQSL path") << "services/lotw/callbook/tqsl" << false;
    QTest::newRow("Club Log, upload at once") << "services/clublog/logbook/uploadimmediately" << false;
    QTest::newRow("Club Log, old key in clear removed") << "services/clublog/apikey" << true;
    QTest::newRow("HRDLog on air") << "services/hrdlog/logbook/onair" << false;
    QTest::newRow("QRZ.com callsigns") << "services/qrzcom/logbook/apicallsigns" << false;
    QTest::newRow("Wavelog address, the services' last row") << "services/cloudlog/logbook/endpoint" << false;
    QTest::newRow("club lists") << "memberlist/enabledlists" << false;
    QTest::newRow("status colours") << "gui/qso_status_colors" << false;
    QTest::newRow("start-up ADI files, first row") << "adifrecovery/files" << false;
    QTest::newRow("start-up ADI, last row") << "adifrecovery/qsl_sent_status/dcl" << false;
}

// One row of a page refused by the log inside Save's transaction, as a full disk refuses the
// write that meets it; here a trigger of this connection places the refusal at each row of the
// pages in turn. The rest of the transaction could still be committed: Save must not commit it.
void TestSettingsSave::refusedRowKeepsEverything()
{
    QFETCH(QString, row);
    QFETCH(bool, removal);

    QSqlQuery sql;
    // A key in clear of an older version, left to Save to remove once a new key is typed.
    if (removal)
        QVERIFY(sql.exec(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES ('%1', 'OLD-KEY')")
                             .arg(row)));
    // A club directory, so that the Clubs page has lists to choose from.
    QVERIFY(sql.exec(QStringLiteral("DELETE FROM membership_directory")));
    QVERIFY(sql.exec(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, last_update, "
                                    "num_records) VALUES ('AGCW', 'Telegraphy club', 'agcw.csv', '2025-01-01', 10)")));
    const auto cleanDirectory = qScopeGuard([] { QSqlQuery("DELETE FROM membership_directory"); });
    LogParam::clearCache();
    const QStringList before = storedState();

    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    editForm(dialog);
    if (removal)
        dialog.findChild<QLineEdit *>(QStringLiteral("clublogApiKeyEdit"))->setText(QStringLiteral("NEW-KEY"));

    const QString when = removal ? QStringLiteral("BEFORE DELETE ON main.log_param WHEN OLD.name = '%1'")
                                 : QStringLiteral("BEFORE INSERT ON main.log_param WHEN NEW.name = '%1'");
    QVERIFY2(sql.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_row %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(when.arg(row))),
             qPrintable(sql.lastError().text()));
    const auto dropTrigger = [] { return QSqlQuery().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_row")); };
    const auto dropAtEnd = qScopeGuard(dropTrigger);

    m_answerer->clear();
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
    QTRY_VERIFY2_WITH_TIMEOUT(!boxes().isEmpty(), "the failure box", 30000);
    QCOMPARE(boxes().size(), 1);
    QCOMPARE(boxes().first().title, QStringLiteral("Tuvo Error"));
    QVERIFY2(boxes().first().text.startsWith(failureText), qPrintable(boxes().first().text));
    QCOMPARE(finished.count(), 0);
    LogParam::clearCache();
    QCOMPARE(storedState(), before);
    QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("old-secret"));

    // Taken, the same form is saved whole, the row with it.
    QVERIFY(dropTrigger());
    m_answerer->clear();
    dialog.save();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(boxes().size(), 0);
    QVERIFY(holdsNewState());
    QCOMPARE(TestDatabase::storedSetting(m_db->dbPath(), row).isNull(), removal);
}

void TestSettingsSave::windowAnswersWhileTheLockIsWaitedFor()
{
    const QStringList before = storedState();
    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    editForm(dialog);

    LockHolder lock;
    QVERIFY(lock.start(m_db->dbPath()));
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Save)->click();

    // The click came back while the lock is still held: the window runs on, busy and closed to
    // input, and nothing is stored yet.
    QCOMPARE(finished.count(), 0);
    QVERIFY(!buttons->isEnabled());
    QVERIFY(!dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->isEnabled());
    QCOMPARE(dialog.cursor().shape(), Qt::BusyCursor);
    QTest::qWait(300);
    QCOMPARE(finished.count(), 0);
    // Neither Escape nor the close button ends a save under way.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    QVERIFY(dialog.isVisible());
    LogParam::clearCache();
    QCOMPARE(storedState(), before);

    // The other program lets go: the save finishes on its own.
    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(boxes().size(), 0);
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(holdsNewState());
}

void TestSettingsSave::oneSaveAtATime()
{
    SettingsDialog dialog;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    editForm(dialog);
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));

    // The new password goes to the keyring, whose answer is waited for while events run: the
    // operator's further clicks and Enters arrive then.
    bool insideSave = false;
    bool nestedRan = false;
    bool buttonsEnabled = true;
    QTimer::singleShot(0, &dialog, [&] {
        nestedRan = insideSave;
        buttonsEnabled = buttons->isEnabled();
        buttons->button(QDialogButtonBox::Save)->click();
        QTest::keyClick(&dialog, Qt::Key_Return);
        dialog.save();
    });
    insideSave = true;
    dialog.save();
    insideSave = false;

    QVERIFY2(nestedRan, "the keyring was waited for without running events");
    QVERIFY(!buttonsEnabled);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(holdsNewState());
}

void TestSettingsSave::unchangedSecretsLeaveTheKeyringAlone()
{
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1ABC"), QStringLiteral("eqsl-secret")));
    SettingsDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.findChild<QSpinBox *>(QStringLiteral("wsjtPortSpin"))->setValue(2301);

    // Every wait for the keyring runs events: none may run during this save.
    bool insideSave = false;
    bool ranInside = false;
    QTimer::singleShot(0, &dialog, [&] { ranInside = insideSave; });
    insideSave = true;
    dialog.save();
    insideSave = false;
    QVERIFY(!ranInside);
    QCOMPARE(finished.count(), 1);
    LogParam::clearCache();
    QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), 2301);
    QCOMPARE(HamQTHBase::getPasswd(), QStringLiteral("old-secret"));
    QCOMPARE(EQSLBase::getPasswd(), QStringLiteral("eqsl-secret"));
}

void TestSettingsSave::lockedKeyring()
{
    SettingsDialog dialog;
    QSignalSpy finished(&dialog, &QDialog::finished);
    editForm(dialog);
    const QStringList before = storedState();

    // A locked collection refuses every write. (The tool locks it, then may crash on its way out.)
    QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("lock"), QStringLiteral("--collection=login")});
    m_answerer->clear();
    dialog.save();
    QCOMPARE(finished.count(), 0);
    QVERIFY(!boxes().isEmpty());
    QVERIFY2(boxes().last().text.startsWith(failureText), qPrintable(boxes().last().text));
    LogParam::clearCache();
    QCOMPARE(storedState(), before);

    // The password put back as it was: the rest is saved without the keyring.
    dialog.findChild<QLineEdit *>(QStringLiteral("hamQthPasswordEdit"))->setText(QStringLiteral("old-secret"));
    m_answerer->clear();
    dialog.save();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(boxes().size(), 0);
    LogParam::clearCache();
    QCOMPARE(int(WsjtxUDPReceiver::getConfigPort()), 2300);
    QVERIFY(tableNames("station_profiles").contains(QLatin1String("Portable")));
}

QTEST_MAIN(TestSettingsSave)
#include "tst_settingssave.moc"
