/*
 * Turns a stored card's name into a safe file name, places it in a per-contact folder below a base
 * directory, and writes the bytes there through QSaveFile. open runs these steps in order
 * (fileName, contactFolder, pathInside, the type question, write) and then hands the copy to the
 * desktop. fileName strips any directory part from the name. pathInside accepts only a path that
 * resolves to a direct child of its folder, so no card name can place a file elsewhere.
 */
#include "ui/qslcardfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.qslcardfile")

QString QSLCardFile::fileName(const QString &cardName)
{
    // lastIndexOf gives -1 when a separator is absent, so the whole name stays when neither
    // appears; "a/b\c.jpg" gives cut 3 and the component "c.jpg".
    const qsizetype cut = qMax(cardName.lastIndexOf(QLatin1Char('/')), cardName.lastIndexOf(QLatin1Char('\\')));
    const QString component = cardName.mid(cut + 1);
    // A name ending in a separator leaves an empty component.
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        return QString();
    return component;
}

QString QSLCardFile::pathInside(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return QString();
    const QDir dir(folder);
    // The trailing slash stops a sibling with the same prefix from passing: for folder "/tmp/qsl",
    // "/tmp/qsl2/x" fails startsWith("/tmp/qsl/").
    QString root = QDir::cleanPath(dir.absolutePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString path = QDir::cleanPath(dir.absoluteFilePath(fileName));
    // This refuses a path outside the root, the root itself, and any slash after the root. For
    // example, "sub/x.jpg" resolves to root + "sub/x.jpg" and is refused because it lies one
    // folder deeper.
    if (!path.startsWith(root) || path.size() == root.size() || path.indexOf(QLatin1Char('/'), root.size()) >= 0)
        return QString();
    return path;
}

QString QSLCardFile::contactFolder(const QString &base, quint64 contactId, int source)
{
    // For contact 42 and source 1 the folder is "qsl-42-1" below base; mkpath also succeeds when
    // the folder already exists.
    const QString folder = pathInside(base, QStringLiteral("qsl-%1-%2").arg(contactId).arg(source));
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

bool QSLCardFile::opensWithoutAsking(const QString &fileName)
{
    // Only the extension is consulted, never the bytes.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // "image/" as a prefix: disk images ("application/x-cd-image") are no pictures.
    return mime.name().startsWith(QLatin1String("image/")) || mime.inherits(QStringLiteral("application/pdf"));
}

bool QSLCardFile::write(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces path only on commit.
    QSaveFile file(path);
    // Unbuffered: a write that stops short (a full disk) then shows in its count, where a
    // buffered one would be committed short without an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // Discards the temporary file, so an earlier file at path is untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QSLCardFile::OpenResult QSLCardFile::open(QWidget *parent, const QString &base, quint64 contactId, int source,
                                          const QString &cardName, const QByteArray &bytes, QString *target)
{
    const QString name = fileName(cardName);
    if (name.isEmpty())
        return OpenResult::UnusableName;
    const QString folder = contactFolder(base, contactId, source);
    if (folder.isEmpty())
        return OpenResult::NoFolder;
    const QString path = pathInside(folder, name);
    if (path.isEmpty())
        return OpenResult::UnusableName;
    // target is filled before the question and the write, so a caller can report the path of a
    // WriteFailed result.
    if (target)
        *target = path;
    qCDebug(lcRuntime) << "Using temp file" << path;

    if (!opensWithoutAsking(name)) {
        // The card's name may come from another machine: shown as text, never as markup.
        QMessageBox box(QMessageBox::Question, tr("Tuvo Warning"),
                        tr("The QSL card %1 is neither an image nor a PDF document. Open it with its default "
                           "application anyway?")
                            .arg(cardName),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        if (box.exec() != QMessageBox::Yes)
            return OpenResult::Declined;
    }
    if (!write(path, bytes))
        return OpenResult::WriteFailed;
    // The desktop's answer is not checked: Opened means written and handed over.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return OpenResult::Opened;
}
