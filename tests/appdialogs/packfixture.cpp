/*
 * Helpers for the dialog tests. makePack copies the open log with atomicCopy into a temporary
 * directory, runs the statements on that copy through makeDatabase, and gzips the result to the
 * pack path. packedOn builds the statements that mark a copy with a platform and, optionally, with
 * sealed credentials. answerFileDialog fills in and accepts a QFileDialog. grabNotBlank checks a
 * widget screenshot for content. tempFiles lists the temporary directory, so tests can spot
 * leftover files.
 */
#include "packfixture.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QSet>
#include <QWidget>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "core/passwordcipher.h"
#include "secure/securetestutil.h"

bool makePack(const QString &packPath, const QStringList &statements)
{
    // QTemporaryDir deletes the copy when the function returns. Only the gzip at packPath outlives
    // the call.
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("copy.db"));
    if (!LogDatabase::instance()->atomicCopy(copy)) {
        qWarning() << "cannot copy the test log";
        return false;
    }
    // The statements run on the copy only, so the live log never gets the pack's rows.
    if (!makeDatabase(copy, statements))
        return false;
    return FileCompressor::gzipFile(copy, packPath);
}

QStringList packedOn(const QString &platform, const QString &passphrase)
{
    QStringList statements{
        QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES ('sourceplatform', '%1')").arg(platform)};
    if (!passphrase.isEmpty()) {
        QByteArray sealed;
        // If sealing fails, only a warning is logged. The row is still appended with whatever
        // sealed holds.
        if (!PasswordCipher::encrypt(passphrase, QByteArrayLiteral("{\"credentials\":[],\"padding\":\"\"}"), sealed))
            qWarning() << "cannot seal";
        // The sealed bytes are stored as Base64 text, so they fit in the text value column.
        statements.append(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES "
                                         "('security/encryptedpasswords', '%1')")
                              .arg(QString::fromLatin1(sealed.toBase64())));
    }
    return statements;
}

void UrlRecorder::record(const QUrl &url)
{
    opened.append(url);
}

void answerFileDialog(QDialog *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    // A dialog that is not a file dialog cannot be answered with a path, so it is rejected and
    // does not block the test.
    if (!files) {
        dialog->reject();
        return;
    }
    // An empty path stands for the operator cancelling.
    if (path.isEmpty()) {
        files->reject();
        return;
    }
    auto *nameEdit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // If the name field is not found, the dialog is rejected rather than left open.
    if (!nameEdit) {
        files->reject();
        return;
    }
    nameEdit->setText(path);
    // Accepting makes the dialog take the text in the name field as its choice.
    static_cast<QDialog *>(files)->accept();
}

QStringList tempFiles()
{
    // Hidden is included so that dot-files left behind also show up in before and after
    // comparisons.
    return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);
}

bool grabNotBlank(QWidget *widget, const QString &dir, const QString &fileName, QString *where)
{
    const QImage image = widget->grab().toImage();
    QSet<QRgb> colours;
    // Only every third pixel in each direction is sampled. For example, a 300×200 grab gives
    // 100×67 = 6700 samples, and 8 or more distinct colours count as not blank.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    if (colours.size() >= 8)
        return true;
    // For a blank grab, the directory is created if needed and the image is kept there. The caller
    // must pass a non-null where.
    QDir().mkpath(dir);
    *where = QDir(dir).filePath(fileName);
    image.save(*where);
    return false;
}
