/*
 * Unpacks a gzip-compressed log pack into a temporary SQLite file and checks it with
 * LogDatabase::inspectDatabase. It then reads the pack's base64 block of encrypted credentials
 * from its log_param table, over a read-only connection of its own. openImportDatabase runs on
 * each pick and leaves m_info, m_encryptedBlock and m_tempPath set. updateLoadButtonState enables
 * the load button from these, and accept proves the passphrase through verifyPassword before the
 * dialog closes. closeImportDatabase and takeDecompressedFile both drop the connection and the
 * side files first; the former then deletes the temporary file, while the latter hands its path
 * over.
 */
#include "ui/loaddatabasedialog.h"
#include "ui_loaddatabasedialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "core/debuglog.h"
#include "core/passwordcipher.h"
#include "ui/component/screenfit.h"
#include "ui/filecompressorprogress.h"

TUVO_LOGGING_MODULE("tuvo.ui.loaddatabasedialog")

namespace {
// A named connection used only while the pack is read, so the application's default connection to
// the open log is never involved.
const QString importConnectionName = QStringLiteral("LoadDatabaseDialogImport");

// Room left free on the temporary volume, so that decompressing a pack never fills it.
constexpr qint64 tempVolumeReserveBytes = 64LL * 1024 * 1024;

QString failureText(const QString &text)
{
    // The reason is escaped before it goes into the rich-text status label, so a path or message
    // holding < or & shows literally.
    return QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(text.toHtmlEscaped());
}

QString successText(const QString &text)
{
    return QStringLiteral("<span style=\"color: green;\">✓ %1</span>").arg(text.toHtmlEscaped());
}

QString platformNote(const QString &text, const QString &platform)
{
    return QStringLiteral("<br><span style=\"color: orange;\">⚠ %1 (%2)</span>")
        .arg(text.toHtmlEscaped(), platform.toHtmlEscaped());
}

// A pack is a copy of a log in write-ahead mode: opening it leaves the journal's side files,
// empty since nothing here writes.
void removeSideFiles(const QString &dbPath)
{
    // A file that does not exist just fails to be removed, so all three suffixes are tried
    // whatever the journal mode left behind.
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(dbPath + QLatin1String(suffix));
}

void removeImportConnection()
{
    // Called from paths where no connection was ever added; an absent name returns at once.
    if (!QSqlDatabase::contains(importConnectionName))
        return;
    {
        // The handle lives in its own block so it is destroyed before removeDatabase; a handle
        // still alive at that point leaves the connection in use.
        QSqlDatabase db = QSqlDatabase::database(importConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(importConnectionName);
}
} // namespace

LoadDatabaseDialog::LoadDatabaseDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LoadDatabaseDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    m_loadButton = ui->buttonBox->addButton(tr("Load && Restart"), QDialogButtonBox::AcceptRole);
    m_loadButton->setEnabled(false);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &LoadDatabaseDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->browseButton, &QPushButton::clicked, this, &LoadDatabaseDialog::browseFile);
    connect(ui->passwordEdit, &QLineEdit::textChanged, this, &LoadDatabaseDialog::updateLoadButtonState);
    ui->decryptGroup->setEnabled(false);
    // As tall as its content: the form's height left an empty band above the buttons.
    resize(width(), sizeHint().height());
}

LoadDatabaseDialog::~LoadDatabaseDialog()
{
    closeImportDatabase();
    delete ui;
}

QString LoadDatabaseDialog::getPassword() const
{
    return ui->passwordEdit->text();
}

bool LoadDatabaseDialog::isDifferentPlatform() const
{
    // False for an invalid pack, whatever platform it names.
    return m_info.valid && m_info.platform != LogDatabase::currentPlatform();
}

QString LoadDatabaseDialog::takeDecompressedFile()
{
    TUVO_TRACE_ENTRY;

    // The connection and side files go first. The temporary file itself stays, and clearing
    // m_tempPath stops closeImportDatabase (from the destructor or a later pick) from deleting it.
    // The result is empty when no pack is loaded.
    removeImportConnection();
    const QString path = m_tempPath;
    if (!path.isEmpty())
        removeSideFiles(path);
    m_tempPath.clear();
    return path;
}

void LoadDatabaseDialog::browseFile()
{
    TUVO_TRACE_ENTRY;

    const QString path = QFileDialog::getOpenFileName(this, tr("Select Database File"), QDir::homePath(),
                                                      tr("Tuvo Database Export (*.dbe);;All Files (*)"));
    if (path.isEmpty())
        return;
    loadFile(path);
}

void LoadDatabaseDialog::loadFile(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    // The previous pick's temporary file is deleted before a new one is made, so at most one
    // exists at a time.
    closeImportDatabase();
    m_selectedPath = path;
    ui->fileEdit->setText(path);
    openImportDatabase();
}

void LoadDatabaseDialog::setInvalid(const QString &reason)
{
    m_info.valid = false;
    m_info.errorMessage = reason;
    ui->statusLabel->setText(failureText(reason));
}

qint64 LoadDatabaseDialog::decompressLimit(const QString &tempPath)
{
    // The limit is the free bytes minus the 64 MiB reserve, never below zero. With 1024 MiB free
    // the limit is 960 MiB; with 50 MiB free it is 0. It is -1 when the volume cannot be read, and
    // that value is passed on as is.
    QStorageInfo volume(QFileInfo(tempPath).absolutePath());
    if (!volume.isValid())
        return -1;
    return qMax<qint64>(0, volume.bytesAvailable() - tempVolumeReserveBytes);
}

void LoadDatabaseDialog::openImportDatabase()
{
    TUVO_TRACE_ENTRY;

    // Reset first, so every early return leaves m_info invalid and the load button disabled.
    m_info = DatabaseInfo();
    const auto failEarly = [this] {
        ui->decryptGroup->setEnabled(false);
        ui->passwordEdit->clear();
        m_encryptedBlock.clear();
        updateLoadButtonState();
    };

    {
        // The XXXXXX part becomes a unique name. Auto-remove is off because the file must outlive
        // this block: it is written and opened by path afterwards.
        QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/tuvo_import_XXXXXX.db"));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            setInvalid(tr("Cannot create temporary file"));
            failEarly();
            return;
        }
        m_tempPath = temp.fileName();
    }

    // Writes the pack's decompressed bytes into the temporary file, shows progress on this dialog,
    // and stays within decompressLimit.
    if (!FileCompressorProgress::gunzipFileWithProgress(m_selectedPath, m_tempPath, this, tr("Decompressing database..."),
                                                decompressLimit(m_tempPath))) {
        setInvalid(tr("Cannot decompress database file"));
        QFile::remove(m_tempPath);
        m_tempPath.clear();
        failEarly();
        return;
    }

    // When the pack is invalid the temporary file stays; closeImportDatabase removes it at the
    // next pick or on destruction.
    m_info = LogDatabase::instance()->inspectDatabase(m_tempPath);
    if (!m_info.valid) {
        ui->statusLabel->setText(failureText(m_info.errorMessage));
        failEarly();
        return;
    }

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), importConnectionName);
        db.setDatabaseName(m_tempPath);
        // Only read here: a pack from elsewhere is not to be changed before it is imported.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            qCWarning(lcRuntime) << "Cannot open import database:" << db.lastError().text();
            // The handle is released before removeImportConnection, so the connection is not in
            // use when it is removed.
            db = QSqlDatabase();
            removeImportConnection();
            setInvalid(tr("Cannot open database"));
            ui->decryptGroup->setEnabled(false);
            m_encryptedBlock.clear();
            updateLoadButtonState();
            return;
        }
        QSqlQuery query(db);
        // No row, or a failed query (for example when there is no log_param table), leaves
        // m_encryptedBlock empty, and the pack then counts as carrying no credentials.
        if (query.exec(QStringLiteral("SELECT value FROM log_param WHERE name = 'security/encryptedpasswords'"))
            && query.next()) {
            const QString value = query.value(0).toString();
            if (!value.isEmpty())
                m_encryptedBlock = QByteArray::fromBase64(value.toLatin1());
        }
    }
    // With the read done, the file is no longer open when it is handed on, and the empty side
    // files made by opening it are removed.
    removeImportConnection();
    removeSideFiles(m_tempPath);

    QString status = successText(tr("Valid database"));
    // A different platform is only a warning; the pack still counts as valid.
    if (m_info.platform != LogDatabase::currentPlatform())
        status += platformNote(tr("Different platform"), m_info.platform);
    ui->statusLabel->setText(status);

    if (m_encryptedBlock.isEmpty()) {
        ui->decryptGroup->setEnabled(false);
        ui->passwordStatusLabel->setText(tr("No encrypted credentials in database"));
    } else {
        ui->decryptGroup->setEnabled(true);
        ui->passwordStatusLabel->setText(tr("Password required to import credentials"));
    }
    // Clearing fires textChanged, and with it updateLoadButtonState, only when the field held
    // text; the explicit call below covers an empty field.
    ui->passwordEdit->clear();
    updateLoadButtonState();
}

void LoadDatabaseDialog::closeImportDatabase()
{
    TUVO_TRACE_ENTRY;

    removeImportConnection();
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        removeSideFiles(m_tempPath);
        m_tempPath.clear();
    }
    m_encryptedBlock.clear();
}

void LoadDatabaseDialog::updateLoadButtonState()
{
    // The label is reset only while the field has text. After verifyPassword clears the field, its
    // failure text stays until the operator types again.
    if (!m_encryptedBlock.isEmpty() && !ui->passwordEdit->text().isEmpty())
        ui->passwordStatusLabel->setText(tr("Password required to import credentials"));
    // Enabled for a valid pack that either carries no credentials or has a passphrase typed. The
    // passphrase itself is checked only in accept.
    m_loadButton->setEnabled(m_info.valid && (m_encryptedBlock.isEmpty() || !ui->passwordEdit->text().isEmpty()));
}

bool LoadDatabaseDialog::verifyPassword()
{
    TUVO_TRACE_ENTRY;

    if (m_encryptedBlock.isEmpty())
        return true;

    QByteArray plaintext;
    // A successful decryption alone is not taken as proof: the plaintext must also parse as JSON.
    bool ok = PasswordCipher::decrypt(ui->passwordEdit->text(), m_encryptedBlock, plaintext);
    if (ok) {
        QJsonParseError error;
        QJsonDocument::fromJson(plaintext, &error);
        ok = error.error == QJsonParseError::NoError;
    }
    // The credentials are imported at the next start; none stay in memory here.
    plaintext.fill('\0');
    if (!ok) {
        // Clearing the field runs updateLoadButtonState, which keeps this text for an empty field.
        ui->passwordEdit->clear();
        ui->passwordStatusLabel->setText(failureText(tr("Invalid password")));
        ui->passwordEdit->setFocus();
        return false;
    }
    return true;
}

void LoadDatabaseDialog::accept()
{
    TUVO_TRACE_ENTRY;

    // On a wrong passphrase the dialog stays open, with the field cleared and focused.
    if (verifyPassword())
        QDialog::accept();
}

#include "moc_loaddatabasedialog.cpp"
