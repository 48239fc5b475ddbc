/*
 * Packs the live log into a gzip-compressed ".dbe" file, and readies a chosen pack as the pending
 * import for the next start. Packing copies the database to a temporary file while the sealed
 * credentials and platform name sit in it. It then removes those rows through removeTransientRows
 * and compresses the copy to the chosen name. Unpacking runs the load dialog and lets the operator
 * review platform parameters for a pack from another platform. It clears what an earlier unpack
 * left, stores the new parameters and passphrase, and moves the decompressed file to the pending
 * import path before calling restart.
 */
#include "ui/databasetransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryFile>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/platformparametermanager.h"
#include "ui/exportpassworddialog.h"
#include "ui/filecompressorprogress.h"
#include "ui/loaddatabasedialog.h"
#include "ui/platformsettingsdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.databasetransfer")

namespace {
// Both rows go in one write transaction. Because of the &&, the platform name is not touched when
// the password removal reports failure. A failed store only logs, and the caller goes on either
// way.
void removeTransientRows()
{
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
        [] { return LogParam::removeEncryptedPasswords() && LogParam::removeSourcePlatform(); });
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The sealed credentials stay in the log until the next start removes them:"
                             << outcome.reason();
}

// The menu action's text as a window title: in a menu "&&" stands for one ampersand and a single
// "&" marks the mnemonic; a title shows the text as the menu draws it.
QString asTitle(const QString &menuText)
{
    QString title;
    title.reserve(menuText.size());
    for (qsizetype i = 0; i < menuText.size(); ++i) {
        // At an ampersand the index moves to the next character, which is then copied whatever it
        // is: "&&" yields one "&", "&P" yields "P", and a lone trailing "&" is dropped by the
        // break. Example: "Pack Data && Settings" becomes "Pack Data & Settings".
        if (menuText.at(i) == QLatin1Char('&') && ++i == menuText.size())
            break;
        title += menuText.at(i);
    }
    return title;
}

QString packTitle()
{
    return asTitle(DatabaseTransfer::tr("Pack Data && Settings"));
}

QString unpackTitle()
{
    return asTitle(DatabaseTransfer::tr("Unpack Data && Settings"));
}
} // namespace

void DatabaseTransfer::showDumpDB(QWidget *parent)
{
    TUVO_TRACE_ENTRY;

    ExportPasswordDialog passwordDialog(parent);
    if (passwordDialog.exec() != QDialog::Accepted)
        return;
    const QString passphrase = passwordDialog.getPassword();
    const bool deletePasswords = passwordDialog.getDeletePasswords();

    QString target = QFileDialog::getSaveFileName(parent, packTitle(), QDir::homePath(),
                                                  tr("Database files (*.dbe);;All files (*)"));
    if (target.isEmpty())
        return;
    // The suffix is added unless the name already ends with it in any case: "log" becomes
    // "log.dbe", while "log.DBE" stays.
    if (!target.endsWith(QStringLiteral(".dbe"), Qt::CaseInsensitive))
        target += QStringLiteral(".dbe");

    QString tempPath;
    {
        // The temporary file only reserves a name here. Auto-removal is off so the name outlives
        // the object, which closes at the end of the block before the database is copied into it.
        // Every later failure removes the file by hand.
        QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/tuvo_pack_XXXXXX.db"));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            QMessageBox::warning(parent, packTitle(), tr("Failed to create temporary file."));
            return;
        }
        tempPath = temp.fileName();
    }

    // The sealed credentials and the platform name are in the live log only from here to the
    // end of the copy, never while a dialog waits for the operator; a kill in between leaves
    // them to the next start, which removes them.
    QString notStored;
    // notStored receives the log's reason when the sealed credentials could not be written there.
    // An empty reason means the encryption itself failed, and that picks the message below.
    if (!CredentialStore::instance()->exportPasswords(passphrase, &notStored)) {
        QFile::remove(tempPath);
        QMessageBox::warning(parent, packTitle(),
                             notStored.isEmpty() ? tr("Failed to encrypt credentials.")
                                                 : tr("The encrypted credentials were not stored in the log: %1.")
                                                       .arg(notStored));
        return;
    }
    const bool copied = LogDatabase::instance()->atomicCopy(tempPath);
    // This runs before the copy's result is looked at, so the transient rows leave the live log
    // whether or not the copy succeeded.
    removeTransientRows();
    if (!copied) {
        QFile::remove(tempPath);
        QMessageBox::warning(parent, packTitle(), tr("Failed to dump the database."));
        return;
    }

    const bool compressed = FileCompressorProgress::gzipFileWithProgress(tempPath, target, parent,
                                                                 tr("Compressing database..."));
    QFile::remove(tempPath);
    // A failed compression leaves the target as it was: an earlier pack of that name stays.
    if (!compressed) {
        QMessageBox::warning(parent, packTitle(), tr("Failed to compress the database."));
        return;
    }

    // Reached only after a complete pack, so a failed pack never costs the stored credentials.
    if (deletePasswords)
        CredentialStore::instance()->deleteAllPasswords();

    QMessageBox::information(parent, packTitle(), tr("Database successfully dumped to\n%1").arg(target));
}

void DatabaseTransfer::showLoadDB(QWidget *parent, const std::function<void()> &restart)
{
    TUVO_TRACE_ENTRY;

    QString decompressed;
    QString passphrase;
    bool differentPlatform = false;
    {
        // The load dialog is destroyed at the end of this block. From then on, the decompressed
        // file it handed over is this function's to remove or move.
        LoadDatabaseDialog loadDialog(parent);
        if (loadDialog.exec() != QDialog::Accepted)
            return;
        passphrase = loadDialog.getPassword();
        differentPlatform = loadDialog.isDifferentPlatform();
        decompressed = loadDialog.takeDecompressedFile();
    }

    const QString paramsPath = PlatformParameterManager::pendingParamsFilePath();
    QList<PlatformParameter> parameters;
    QList<ProfileParameter> profileParameters;
    bool reviewed = false;
    // A pack from another platform that carries no platform or profile parameters skips the
    // review, so reviewed stays false and no parameters file is written. Cancelling the review
    // discards the decompressed pack.
    if (differentPlatform) {
        const DatabaseInfo info = LogDatabase::instance()->inspectDatabase(decompressed);
        parameters = PlatformParameterManager::getParameters(decompressed, info.platform);
        profileParameters = PlatformParameterManager::getProfileParameters(decompressed, info.platform);
        if (!parameters.isEmpty() || !profileParameters.isEmpty()) {
            PlatformSettingsDialog platformDialog(parent);
            platformDialog.setParameters(parameters, profileParameters);
            if (platformDialog.exec() != QDialog::Accepted) {
                QFile::remove(decompressed);
                return;
            }
            parameters = platformDialog.getParameters();
            profileParameters = platformDialog.getProfilePortParameters();
            reviewed = true;
        }
    }

    // What an earlier unpack left for the next start belongs to the pack it prepared; the next
    // start would apply it to this one.
    QFile::remove(paramsPath);
    // Together with the removal above, this leaves no earlier passphrase or parameter file behind.
    // Each is written again below only when this unpack has one; an empty passphrase stores
    // nothing.
    CredentialStore::instance()->deleteImportPassphrase();

    if (reviewed)
        PlatformParameterManager::saveParametersToFile(parameters, profileParameters, paramsPath);
    if (!passphrase.isEmpty())
        CredentialStore::instance()->saveImportPassphrase(passphrase);

    const QString pendingPath = LogDatabase::pendingImportFilePath();
    qCDebug(lcRuntime) << "Decompressed file:" << decompressed << "exists:" << QFile::exists(decompressed)
                       << "Pending path:" << pendingPath;

    if (QFile::exists(pendingPath))
        QFile::remove(pendingPath);

    // A failed rename falls back to a copy followed by removal of the source. restart is called
    // only once the pack sits at the pending path.
    if (QFile::rename(decompressed, pendingPath)) {
        restart();
        return;
    }
    qCDebug(lcRuntime) << "Rename failed, trying copy";
    if (QFile::copy(decompressed, pendingPath)) {
        QFile::remove(decompressed);
        restart();
        return;
    }

    qCWarning(lcRuntime) << "Copy also failed from" << decompressed << "to" << pendingPath;
    // When neither move worked, everything this unpack prepared is undone: the parameters file,
    // the stored passphrase and the decompressed file.
    QFile::remove(paramsPath);
    QMessageBox::warning(parent, unpackTitle(), tr("Failed to prepare database for import."));
    CredentialStore::instance()->deleteImportPassphrase();
    QFile::remove(decompressed);
}
