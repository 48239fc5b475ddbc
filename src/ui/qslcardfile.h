#ifndef UI_QSLCARDFILE_H_INCLUDED
#define UI_QSLCARDFILE_H_INCLUDED

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QWidget;

// Copies of stored QSL cards written into the operator's folders, for the desktop's viewer or
// for keeping. Card names come from other machines and downloads, so a name never steers
// where a copy goes: only its last component under either separator names the file, a name
// that leaves nothing usable ("", ".", "..") names none, and a path is used only when it
// resolves inside the folder meant for it. GUI thread only.
class QSLCardFile
{
    Q_DECLARE_TR_FUNCTIONS(QSLCardFile)
public:
    enum class OpenResult
    {
        Opened,
        UnusableName,   // the card's name cannot name a file
        NoFolder,   // the contact's folder cannot be made
        Declined,   // the operator did not want a file of another type opened
        WriteFailed,   // the copy was not completely written; nothing was opened
    };

    // The file name a card's name gives; empty when it gives none.
    static QString fileName(const QString &cardName);
    // folder joined with fileName, or empty when the result would not lie directly in folder.
    static QString pathInside(const QString &folder, const QString &fileName);
    // The folder below base that holds the opened copies of one contact's cards of one source,
    // so that same-named cards of two contacts never share a copy; made when missing. Empty
    // when it cannot be made.
    static QString contactFolder(const QString &base, quint64 contactId, int source);
    // Whether the desktop may open the file without asking: an image or a PDF document, judged
    // by the name's extension as the desktop will judge it.
    static bool opensWithoutAsking(const QString &fileName);
    // Writes bytes to path completely or not at all (an existing file stays as it was then).
    static bool write(const QString &path, const QByteArray &bytes);
    // Writes a copy of the card into its contact's folder below base and hands it to the
    // desktop; a name of another type than image or PDF asks the operator first (parent is the
    // question's parent). target, when given, receives the copy's path once it is known.
    static OpenResult open(QWidget *parent, const QString &base, quint64 contactId, int source,
                           const QString &cardName, const QByteArray &bytes, QString *target = nullptr);
};

#endif // UI_QSLCARDFILE_H_INCLUDED
