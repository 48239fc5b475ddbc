// The settings dialog's service pages on a real log and a real keyring: every log-in from the
// form to its store and back with no secret in a log line, the options that wait for a complete
// account, the Club Log application key, and the QRZ.com key table per station callsign.

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "core/passwordcipher.h"
#include "service/cloudlog/cloudlogbase.h"
#include "service/clublog/clublogbase.h"
#include "service/clublog/clubloguploader.h"
#include "service/eqsl/eqslbase.h"
#include "service/genericcallbook.h"
#include "service/hamqth/hamqthbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/lotw/lotwbase.h"
#include "service/lovdownloader.h"
#include "service/qrzcom/qrzbase.h"
#include "service/vhcchat/vhcchat.h"
#include "settingsdialogfixture.h"
#include "ui/settingsdialog.h"

using namespace SettingsDialogFixture;

namespace {

// One row per line edit in the service pages. The row gives the widget's object name, a reader of
// what the store now holds, the text typed into the field and the text expected back after Save.
// Rows marked secret are checked for password echo and for absence from log lines and log_param.
// They also make up the rows of emptiedSecretIsDeleted.
struct Login
{
    const char *widget;
    // Some getters need an argument, such as the QRZ password keyed by username or the web lookup
    // URL with a default, so those rows wrap the call in a lambda.
    std::function<QString()> stored;
    QString typed;
    QString kept; // what the store holds after Save
    bool secret;
};

// Builds a fresh list on each call. typed and kept differ only for the Club Log application key: "
// app key  5 " is kept as "app key  5", so the outer spaces are trimmed and the inner double space
// stays.
QList<Login> logins()
{
    return {
        {"hamQthUsernameEdit", &HamQTHBase::getUsername, "hamuser", "hamuser", false},
        {"hamQthPasswordEdit", &HamQTHBase::getPasswd, "ham-secret-1", "ham-secret-1", true},
        {"qrzUsernameEdit", &QRZBase::getUsername, "qrzuser", "qrzuser", false},
        {"qrzPasswordEdit", [] { return QRZBase::getPasswd(QRZBase::getUsername()); }, "qrz-secret-2", "qrz-secret-2",
         true},
        {"webLookupURLEdit", [] { return LogParam::getCallbookWebLookupURL(QString()); },
         "https://lookup.example/<DXCALL>", "https://lookup.example/<DXCALL>", false},
        {"lotwUsernameEdit", &LotwBase::getUsername, "lotwuser", "lotwuser", false},
        {"lotwPasswordEdit", &LotwBase::getPasswd, "lotw-secret-3", "lotw-secret-3", true},
        {"clublogEmailEdit", &ClubLogBase::getEmail, "op@example.org", "op@example.org", false},
        {"clublogPasswordEdit", &ClubLogBase::getPasswd, "clublog-secret-4", "clublog-secret-4", true},
        {"clublogApiKeyEdit", [] { return ClubLogBase::getApiKey(); }, "  app key  5 ", "app key  5", true},
        {"eqslUsernameEdit", &EQSLBase::getUsername, "eqsluser", "eqsluser", false},
        {"eqslPasswordEdit", &EQSLBase::getPasswd, "eqsl-secret-6", "eqsl-secret-6", true},
        {"hrdlogCallsignEdit", &HRDLogBase::getRegisteredCallsign, "OK1HRD", "OK1HRD", false},
        {"hrdlogUploadCodeEdit", &HRDLogBase::getUploadCode, "hrd-code-7", "hrd-code-7", true},
        {"qrzApiKeyEdit", [] { return QRZBase::getLogbookAPIKey(QRZBase::getInternalAPIUsername()); },
         "qrz-api-8", "qrz-api-8", true},
        {"wavelogAddQSOEndpointEdit", &CloudlogBase::getAPIEndpoint, "https://wavelog.example/index.php",
         "https://wavelog.example/index.php", false},
        {"wavelogApiKeyEdit", &CloudlogBase::getLogbookAPIKey, "wl-key-9", "wl-key-9", true},
        {"vhcUsernameEdit", &VHCChat::getUsername, "chatuser", "chatuser", false},
        {"vhcPasswordEdit", &VHCChat::getPasswd, "chat-secret-10", "chat-secret-10", true},
    };
}

// Looks the field up by object name. A missing name ends the whole run through qFatal, so a
// renamed widget fails loudly instead of being dereferenced as null.
QLineEdit *edit(SettingsDialog &dialog, const char *name)
{
    auto *widget = dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no edit %s", name);
    return widget;
}

QTableView *keyTable(SettingsDialog &dialog)
{
    return dialog.findChild<QTableView *>(QStringLiteral("qrzCallsignApiKeyTableView"));
}

// Collects the Qt::EditRole text of one column, row by row, so the key column yields the stored
// keys rather than what the masking delegate draws.
QStringList column(SettingsDialog &dialog, int columnIndex)
{
    QStringList texts;
    const QAbstractItemModel *model = keyTable(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, columnIndex).data(Qt::EditRole).toString();
    return texts;
}

// Types into the cell's editor and commits it with Return.
void typeIntoCell(QTableView *view, const QModelIndex &index, const QString &text)
{
    // Add already opens the new row's editor, so a second edit() is only issued when no editor is
    // open yet.
    if (!view->indexWidget(index))
        view->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(index));
    QVERIFY(editor);
    // Selecting all first makes the typed text replace whatever the cell held.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor from a queued call.
    QCoreApplication::processEvents();
}

// First stores an empty key for every callsign currently listed, then saves each new key before
// replacing the list, so keys left by an earlier test do not linger.
void storeKeys(const QList<std::pair<QString, QString>> &keys)
{
    for (const QString &callsign : QRZBase::getLogbookAPIAddlCallsigns())
        QVERIFY(QRZBase::saveLogbookAPIKey(QString(), callsign));
    QStringList callsigns;
    for (const auto &[callsign, key] : keys) {
        QVERIFY(QRZBase::saveLogbookAPIKey(key, callsign));
        callsigns << callsign;
    }
    QVERIFY(QRZBase::setLogbookAPIAddlCallsigns(callsigns));
}

} // namespace

// Slots run in declaration order. qrzKeysKeptWhenTheStoreFails is declared last because it leaves
// the keyring locked. The fixture objects live for the whole run and are shared by every slot.
class TestSettingsServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loginsRoundTrip();
    void tqslRootReadsAsEmpty();
    void optionSwitches_data();
    void optionSwitches();
    void clubLogWithoutApplicationKey();
    void emptiedSecretIsDeleted_data();
    void emptiedSecretIsDeleted();
    void clubLogKeyInCredentialStore();
    void plainHttpKeyWarning_data();
    void plainHttpKeyWarning();
    void qrzKeyTable();
    void qrzKeysKeptWhenTheStoreFails();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Shared with the answerer; a test can replace its handler to decide what happens to dialogs
    // that open.
    std::shared_ptr<Answers> m_answers;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Captures log lines so tests can assert that no secret was written and that particular
    // messages appeared.
    std::unique_ptr<LogRecorder> m_recorder;
};

void TestSettingsServices::initTestCase()
{
    m_db = openLog();
    QVERIFY(m_db);
    m_answers = std::make_shared<Answers>();
    m_answerer = answerDialogs(m_answers);
    // After the log is open: opening it installs the program's own message handler.
    m_recorder = std::make_unique<LogRecorder>();
}

// Tears the fixture down in the reverse order of initTestCase.
void TestSettingsServices::cleanupTestCase()
{
    m_recorder.reset();
    m_answerer.reset();
    m_db.reset();
}

// Runs before every slot and every data row, so answered dialogs and recorded lines counted by a
// test come only from that test.
void TestSettingsServices::init()
{
    m_answerer->clear();
    m_recorder->clear();
}

// Fills every field, saves, and checks each store. It then reopens the dialog to check the fields
// read back with secrets masked, and saves once more.
void TestSettingsServices::loginsRoundTrip()
{
    {
        // Scoped so this dialog is destroyed before the stores are read back.
        SettingsDialog dialog;
        for (const Login &login : logins())
            edit(dialog, login.widget)->setText(login.typed);
        dialog.writeSettings();
    }
    for (const Login &login : logins())
        QVERIFY2(login.stored() == login.kept, login.widget);

    // A new dialog reads only from the stores, which proves the values were persisted and not just
    // held by the first dialog.
    SettingsDialog dialog;
    for (const Login &login : logins()) {
        QVERIFY2(edit(dialog, login.widget)->text() == login.kept, login.widget);
        if (login.secret)
            QVERIFY2(edit(dialog, login.widget)->echoMode() == QLineEdit::Password, login.widget);
    }
    dialog.writeSettings();

    // Written twice and read twice: no secret in any log line, nor in the log's settings, which
    // a pack carries.
    QVERIFY(!m_recorder->lines().isEmpty());
    // Only secret rows are checked; usernames and URLs may appear in logs and settings.
    for (const Login &login : logins()) {
        if (!login.secret)
            continue;
        QVERIFY2(m_recorder->showing(login.kept).isEmpty(), login.widget);
        QSqlQuery query;
        // instr matches the secret as a substring of any value, so a secret embedded in a larger
        // setting is caught too.
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE instr(value, :secret) > 0"));
        query.bindValue(QStringLiteral(":secret"), login.kept);
        QVERIFY(query.exec() && query.next());
        QVERIFY2(query.value(0).toInt() == 0, login.widget);
    }
    // No message box may open. The Wavelog address in the table is https, so the plain-http key
    // warning does not fire.
    QCOMPARE(m_answerer->answered().size(), 0);
}

// The old default, the file-system root, names no program: it shows, and is saved, as empty.
void TestSettingsServices::tqslRootReadsAsEmpty()
{
    // Stores the old root value directly, bypassing the dialog.
    QVERIFY(LogParam::setLotwTQSLPath(QStringLiteral("/")));
    {
        SettingsDialog dialog;
        QCOMPARE(edit(dialog, "tqslPathEdit")->text(), QString());
        QCOMPARE(edit(dialog, "tqslPathEdit")->placeholderText(), QStringLiteral("Leave empty for auto-detection"));
        dialog.writeSettings();
    }
    // The result is empty rather than the fallback "unset", so Save wrote an empty path.
    QCOMPARE(LotwBase::getTQSLPath(QStringLiteral("unset")), QString());

    // Surrounding spaces are trimmed both when shown and when saved back.
    QVERIFY(LogParam::setLotwTQSLPath(QStringLiteral(" /opt/tqsl/bin/tqsl ")));
    SettingsDialog dialog;
    QCOMPARE(edit(dialog, "tqslPathEdit")->text(), QStringLiteral("/opt/tqsl/bin/tqsl"));
    dialog.writeSettings();
    QCOMPARE(LotwBase::getTQSLPath(QStringLiteral("unset")), QStringLiteral("/opt/tqsl/bin/tqsl"));
}

// Each row: the service, what is stored (name, secret, switch), what the switch shows.
void TestSettingsServices::optionSwitches_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("shownOn");
    QTest::addColumn<bool>("shownEnabled");

    // The same four cases run for Club Log and HRDLog; svc only names the rows.
    for (const QString &service : {QStringLiteral("clublog"), QStringLiteral("hrdlog")}) {
        const char *svc = service == QLatin1String("clublog") ? "Club Log" : "HRDLog";
        QTest::addRow("%s: complete, on", svc) << service << "OK1NAME" << "secret" << true << true << true;
        QTest::addRow("%s: complete, off", svc) << service << "OK1NAME" << "secret" << false << false << true;
        // Example: the switch is stored on, but with no secret it shows off and disabled.
        QTest::addRow("%s: no secret, on", svc) << service << "OK2NOSECRET" << "" << true << false << false;
        QTest::addRow("%s: nothing, on", svc) << service << "" << "" << true << false << false;
    }
}

// Stores the account and the switch through the service API, then checks how the dialog presents
// them and how the switch follows edits to the two fields.
void TestSettingsServices::optionSwitches()
{
    QFETCH(QString, service);
    QFETCH(QString, name);
    QFETCH(QString, secret);
    QFETCH(bool, on);
    QFETCH(bool, shownOn);
    QFETCH(bool, shownEnabled);

    const bool clublog = service == QLatin1String("clublog");
    if (clublog) {
        QVERIFY(ClubLogBase::saveUsernamePassword(name, secret));
        QVERIFY(ClubLogBase::saveUploadImmediatelyConfig(on));
    } else {
        QVERIFY(HRDLogBase::saveUploadCode(name, secret));
        QVERIFY(HRDLogBase::saveOnAirEnabled(on));
    }

    SettingsDialog dialog;
    QLineEdit *nameEdit = edit(dialog, clublog ? "clublogEmailEdit" : "hrdlogCallsignEdit");
    QLineEdit *secretEdit = edit(dialog, clublog ? "clublogPasswordEdit" : "hrdlogUploadCodeEdit");
    auto *box = dialog.findChild<QCheckBox *>(clublog ? QStringLiteral("clublogUploadImmediatelyCheckbox")
                                                      : QStringLiteral("hrdlogOnAirCheckBox"));
    QCOMPARE(secretEdit->text(), secret);
    QCOMPARE(box->isChecked(), shownOn);
    QCOMPARE(box->isEnabled(), shownEnabled);

    // Clearing the secret switches the option off; typing it again only allows it.
    secretEdit->clear();
    QVERIFY(!box->isEnabled());
    QVERIFY(!box->isChecked());
    QTest::keyClicks(secretEdit, QStringLiteral("again"));
    // The switch is enabled only when both fields are filled. In the "nothing" rows the name is
    // empty, so typing a secret alone leaves it disabled.
    QCOMPARE(box->isEnabled(), !nameEdit->text().isEmpty());
    QVERIFY(!box->isChecked());
    nameEdit->setText(QStringLiteral("OK2NEW"));
    QVERIFY(box->isEnabled());
    box->setChecked(true);
    // Emptying the name also unchecks a checked switch, not just the secret.
    nameEdit->clear();
    QVERIFY(!box->isChecked());
}

// With a Club Log password set but no application key, both the uploader and the country list
// download must refuse and say why.
void TestSettingsServices::clubLogWithoutApplicationKey()
{
    QVERIFY(ClubLogBase::saveUsernamePassword(QStringLiteral("op@example.org"), QStringLiteral("clublog-secret")));
    {
        SettingsDialog dialog;
        // Whitespace only is trimmed to empty, and the next check confirms no key is kept.
        edit(dialog, "clublogApiKeyEdit")->setText(QStringLiteral("   "));
        dialog.writeSettings();
    }
    QCOMPARE(ClubLogBase::getApiKey(), QString());

    ClubLogUploader uploader;
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    // QTRY_COMPARE spins the event loop until the error arrives or the wait times out.
    uploader.uploadAdif(QByteArrayLiteral("<CALL:4>OK1A<EOR>"), QStringLiteral("OK1TST"), false);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(finished.count(), 0);
    // The first argument of the first uploadError emission.
    const QString message = failed.constFirst().constFirst().toString();
    QVERIFY2(message.contains(QStringLiteral("application key")), qPrintable(message));
    // The password is set, so the message must blame the application key and not the password.
    QVERIFY2(!message.contains(QStringLiteral("password")), qPrintable(message));

    // The country list of Club Log is not fetched, and the log says why.
    m_recorder->clear();
    LOVDownloader downloader;
    QSignalSpy skipped(&downloader, &LOVDownloader::noUpdate);
    QSignalSpy done(&downloader, &LOVDownloader::finished);
    downloader.update(LOVDownloader::CLUBLOGCTY, true);
    // The download reports noUpdate and never finished.
    QTRY_COMPARE(skipped.count(), 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(m_recorder->matching(QStringLiteral("tuvo.core.lovdownloader.runtime"),
                                  QStringLiteral("Clublog CTY.XML not downloaded: the Club Log application key is not set"))
                 .size(),
             1);
}

// Each row: the field holding a stored secret, how to read the secret back.
void TestSettingsServices::emptiedSecretIsDeleted_data()
{
    QTest::addColumn<QString>("widget");
    // Only secret rows become data rows, one per secret field.
    for (const Login &login : logins()) {
        if (login.secret)
            QTest::newRow(login.widget) << QString::fromLatin1(login.widget);
    }
}

void TestSettingsServices::emptiedSecretIsDeleted()
{
    QFETCH(QString, widget);
    // Left unset here; the loop fills it from the row whose widget matches.
    Login login;
    for (const Login &candidate : logins()) {
        if (QString::fromLatin1(candidate.widget) == widget)
            login = candidate;
    }

    // Every account complete, as the operator had it.
    {
        SettingsDialog dialog;
        for (const Login &each : logins())
            edit(dialog, each.widget)->setText(each.typed);
        QVERIFY(dialog.writeSettings());
    }
    // Confirms the secret really was stored before the field is emptied.
    QCOMPARE(login.stored(), login.kept);

    // The field emptied and saved: the secret is gone and no longer used.
    {
        SettingsDialog dialog;
        QCOMPARE(edit(dialog, login.widget)->text(), login.kept);
        edit(dialog, login.widget)->clear();
        QVERIFY(dialog.writeSettings());
    }
    // The emptied field removes the stored secret; its reader now returns empty.
    QCOMPARE(login.stored(), QString());
    SettingsDialog dialog;
    QCOMPARE(edit(dialog, login.widget)->text(), QString());
    // The other secrets stay.
    for (const Login &each : logins()) {
        if (each.secret && QLatin1String(each.widget) != widget)
            QVERIFY2(each.stored() == each.kept, each.widget);
    }
}

// Follows a Club Log application key from a plain log_param row into the credential store, through
// an exported pack, into the dialog and finally to Delete All Passwords.
void TestSettingsServices::clubLogKeyInCredentialStore()
{
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    // Counts plain rows under the Club Log key name, returning -1 if the query yields no row at
    // all.
    const auto clearRows = [] {
        QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE name = 'services/clublog/apikey'"));
        return query.next() ? query.value(0).toInt() : -1;
    };
    // Starts with no key in the store, whatever earlier tests left.
    QVERIFY(ClubLogBase::saveApiKey(QString()));

    // A key an earlier version kept in clear is read from there until it is moved, once.
    QSqlQuery plant;
    // The planted value has surrounding spaces; the read below must return the trimmed key.
    QVERIFY(plant.exec(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES "
                                      "('services/clublog/apikey', ' %1 ')")
                           .arg(key)));
    // Drops LogParam's cache so the planted row is read instead of a cached value.
    LogParam::clearCache();
    QCOMPARE(ClubLogBase::getApiKey(), key);
    // The move deletes the plain row and saves the key under storage key "ClublogAppKey", user
    // "application".
    QVERIFY(ClubLogBase::moveClearApiKeyToCredentialStore());
    QCOMPARE(clearRows(), 0);
    QCOMPARE(CredentialStore::instance()->getPassword(QStringLiteral("ClublogAppKey"), QStringLiteral("application")),
             key);
    QCOMPARE(ClubLogBase::getApiKey(), key);
    // A second move with nothing left to move still succeeds.
    QVERIFY(ClubLogBase::moveClearApiKeyToCredentialStore());

    // A key already in the store wins over a clear one found later (an old pack unpacked).
    QVERIFY(plant.exec(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES "
                                      "('services/clublog/apikey', 'older')")));
    // Example: the store holds key and the plain row says "older"; the move drops the plain row
    // and leaves the stored key in place.
    QVERIFY(ClubLogBase::moveClearApiKeyToCredentialStore());
    QCOMPARE(clearRows(), 0);
    QCOMPARE(ClubLogBase::getApiKey(), key);

    // A pack carries it only inside the sealed credentials.
    QVERIFY(CredentialStore::instance()->exportPasswords(QStringLiteral("pack passphrase")));
    QByteArray document;
    QVERIFY(PasswordCipher::decrypt(QStringLiteral("pack passphrase"), LogParam::getEncryptedPasswords(), document));
    QVERIFY(LogParam::removeEncryptedPasswords());
    bool sealed = false;
    // Looks for one credential entry whose storagekey is ClublogAppKey and whose password is the
    // key.
    for (const QJsonValue &value : QJsonDocument::fromJson(document).object().value(QStringLiteral("credentials")).toArray()) {
        const QJsonObject credential = value.toObject();
        sealed = sealed
                 || (credential.value(QStringLiteral("storagekey")).toString() == QLatin1String("ClublogAppKey")
                     && credential.value(QStringLiteral("password")).toString() == key);
    }
    QVERIFY(sealed);
    // After the export the key must still appear in no log_param value in clear.
    QSqlQuery anywhere;
    anywhere.prepare(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE instr(value, :key) > 0"));
    anywhere.bindValue(QStringLiteral(":key"), key);
    QVERIFY(anywhere.exec() && anywhere.next());
    QCOMPARE(anywhere.value(0).toInt(), 0);

    // The dialog shows it from the store, and Delete All Passwords reaches it.
    {
        SettingsDialog dialog;
        QCOMPARE(edit(dialog, "clublogApiKeyEdit")->text(), key);
    }
    // Deleting all passwords also clears the application key.
    CredentialStore::instance()->deleteAllPasswords();
    QCOMPARE(ClubLogBase::getApiKey(), QString());
}

// Each row: the Wavelog address, whether a key is typed, whether Save warns first.
void TestSettingsServices::plainHttpKeyWarning_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("warned");

    QTest::newRow("http to another host") << "http://wavelog.example/index.php" << "wl-key" << true;
    QTest::newRow("http to an address of another host") << "http://192.0.2.10/" << "wl-key" << true;
    // The scheme is matched without regard to case.
    QTest::newRow("HTTP in capitals") << "HTTP://wavelog.example" << "wl-key" << true;
    QTest::newRow("http without a key") << "http://wavelog.example/index.php" << "" << false;
    QTest::newRow("https to another host") << "https://wavelog.example/index.php" << "wl-key" << false;
    QTest::newRow("http to localhost") << "http://localhost/index.php" << "wl-key" << false;
    QTest::newRow("http to 127.0.0.1 with a port") << "http://127.0.0.1:8086/index.php" << "wl-key" << false;
    QTest::newRow("http to another loopback address") << "http://127.1.2.3/" << "wl-key" << false;
    QTest::newRow("http to ::1") << "http://[::1]:8086/" << "wl-key" << false;
}

// Each row saves through save(): first refusing the warning, then accepting it. It checks whether
// the dialog closed and which endpoint was stored, and finally that a stored address is not warned
// about again.
void TestSettingsServices::plainHttpKeyWarning()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, key);
    QFETCH(bool, warned);
    useStation(QStringLiteral("Home"), QStringLiteral("OK1TST"));
    // Baseline: an https address and no key, so a refused save can be recognised by the old
    // address staying.
    QVERIFY(CloudlogBase::setAPIEndpoint(QStringLiteral("https://old.example/index.php")));
    QVERIFY(CloudlogBase::saveLogbookAPIKey(QString()));

    // Refused first (the box's escape button), then saved anyway.
    for (QMessageBox::StandardButton answer : {QMessageBox::NoButton, QMessageBox::Save}) {
        SettingsDialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        edit(dialog, "wavelogAddQSOEndpointEdit")->setText(endpoint);
        edit(dialog, "wavelogApiKeyEdit")->setText(key);
        m_answerer->clear();
        m_answerer->setMessageBoxButton(answer);
        dialog.save();
        // Reset at once so later message boxes are not answered with Save.
        m_answerer->setMessageBoxButton(QMessageBox::NoButton);

        QCOMPARE(m_answerer->answered().size(), warned ? 1 : 0);
        // Example: for a warned row the refusing pass gives saved false, so the dialog does not
        // finish and the old https address stays.
        const bool saved = !warned || answer == QMessageBox::Save;
        QCOMPARE(finished.count(), saved ? 1 : 0);
        QCOMPARE(CloudlogBase::getAPIEndpoint(), saved ? endpoint : QStringLiteral("https://old.example/index.php"));
        if (warned) {
            const QString text = m_answerer->answered().constFirst().text;
            // The warning names the scheme and the host taken from the endpoint.
            QVERIFY2(text.contains(QLatin1String("http://")) && text.contains(QUrl(endpoint).host()), qPrintable(text));
        }
        // Without a warning the first pass already saved, so the Save pass is skipped.
        if (!warned)
            break;
    }
    // Saved once: the next save of the same address asks no more.
    SettingsDialog again;
    QSignalSpy finished(&again, &QDialog::finished);
    m_answerer->clear();
    again.save();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_answerer->answered().size(), 0);
}

void TestSettingsServices::qrzKeyTable()
{
    // Seeds two callsigns with keys through the service API.
    storeKeys({{"OK1AB", "key-ab"}, {"OK2CD", "key-cd"}});
    {
        SettingsDialog dialog;
        QTableView *view = keyTable(dialog);
        auto *model = qobject_cast<QStandardItemModel *>(view->model());
        QVERIFY(model);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Callsign"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("API Key"));
        QCOMPARE(column(dialog, 0), (QStringList{"OK1AB", "OK2CD"}));
        QCOMPARE(column(dialog, 1), (QStringList{"key-ab", "key-cd"}));

        // Keys show masked.
        auto *keyDelegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForColumn(1));
        QVERIFY(keyDelegate);
        const QString shown = keyDelegate->displayText(QStringLiteral("key-ab"), QLocale());
        QCOMPARE(shown.size(), 6);
        QVERIFY(!shown.contains(QStringLiteral("key")));

        // A new row opens its callsign editor; the callsign is stored upper-case.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qrzCallsignApiKeyAddButton")), Qt::LeftButton);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(view->currentIndex(), model->index(2, 0));
        QVERIFY(qobject_cast<QLineEdit *>(view->indexWidget(model->index(2, 0))));
        // Typed "ok3ef" is stored as "OK3EF".
        typeIntoCell(view, model->index(2, 0), QStringLiteral("ok3ef"));
        QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("OK3EF"));
        // The key is set on the model directly, without an editor.
        model->setData(model->index(2, 1), QStringLiteral("key-ef"));

        // A duplicate is refused; the cell keeps its value.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qrzCallsignApiKeyAddButton")), Qt::LeftButton);
        // "ok1ab" becomes "OK1AB", which row 0 already holds, so a box is raised and the cell
        // stays empty. It may open after this call returns, hence the wait.
        typeIntoCell(view, model->index(3, 0), QStringLiteral("ok1ab"));
        QVERIFY(m_answerer->waitForAnswered(1));
        QCOMPARE(m_answerer->answered().constLast().title, QStringLiteral("Duplicate value"));
        QCOMPARE(m_answerer->answered().constLast().text, QStringLiteral("The value must be unique."));
        QCOMPARE(model->index(3, 0).data().toString(), QString());
        // A key on a row with no callsign; Save must drop it.
        model->setData(model->index(3, 1), QStringLiteral("key-orphan"));

        // A callsign without a key.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qrzCallsignApiKeyAddButton")), Qt::LeftButton);
        typeIntoCell(view, model->index(4, 0), QStringLiteral("ok4gh"));

        // OK2CD goes.
        view->setCurrentIndex(model->index(1, 1));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qrzCallsignApiKeyDelButton")), Qt::LeftButton);
        QCOMPARE(column(dialog, 0), (QStringList{"OK1AB", "OK3EF", "", "OK4GH"}));

        dialog.writeSettings();
    }
    // Rows with an empty callsign or an empty key are not saved, so only OK1AB and OK3EF remain.
    QCOMPARE(QRZBase::getLogbookAPIAddlCallsigns(), (QStringList{"OK1AB", "OK3EF"}));
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("OK1AB")), QStringLiteral("key-ab"));
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("OK3EF")), QStringLiteral("key-ef"));
    // The deleted row's key is removed from the store, and OK4GH never got one.
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("OK2CD")), QString());
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("OK4GH")), QString());
    // Saving a new key did not put it in any log line.
    QVERIFY(m_recorder->showing(QStringLiteral("key-ef")).isEmpty());

    // Next time the dropped rows are gone.
    SettingsDialog dialog;
    QCOMPARE(column(dialog, 0), (QStringList{"OK1AB", "OK3EF"}));
    QCOMPARE(column(dialog, 1), (QStringList{"key-ab", "key-ef"}));

    // Cancel stores nothing.
    keyTable(dialog)->model()->removeRow(0);
    dialog.reject();
    QCOMPARE(QRZBase::getLogbookAPIAddlCallsigns(), (QStringList{"OK1AB", "OK3EF"}));
}

// Runs last: the keyring stays locked.
void TestSettingsServices::qrzKeysKeptWhenTheStoreFails()
{
    // Two keys are stored while the keyring is still unlocked.
    storeKeys({{"OK1AB", "key-ab"}, {"OK2CD", "key-cd"}});
    SettingsDialog dialog;
    QStandardItemModel *model = qobject_cast<QStandardItemModel *>(keyTable(dialog)->model());
    // A changed key for OK1AB and a removed OK2CD row, both needing keyring writes.
    model->setData(model->index(0, 1), QStringLiteral("key-ab-new"));
    model->removeRow(1);

    // A locked collection refuses every write.
    QProcess::execute(QStringLiteral("secret-tool"), {QStringLiteral("lock"), QStringLiteral("--collection=login")});
    // Any dialog that opens during the save is rejected.
    m_answers->handler = [](QDialog *other) { other->reject(); };
    dialog.writeSettings();

    // Nothing was deleted after the failed write: both callsigns stay listed with their keys.
    QCOMPARE(QRZBase::getLogbookAPIAddlCallsigns(), (QStringList{"OK1AB", "OK2CD"}));
    // No deletion of QRZ keys is logged in the dialog's category, and the new key appears in no
    // log line.
    QVERIFY(m_recorder->matching(QStringLiteral("tuvo.ui.settingsdialog.runtime"), QStringLiteral("Deleting QRZ")).isEmpty());
    QVERIFY(m_recorder->showing(QStringLiteral("key-ab-new")).isEmpty());
}

// Creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestSettingsServices)
#include "tst_settingsservices.moc"
