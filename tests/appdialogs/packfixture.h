#ifndef TESTS_PACKFIXTURE_H
#define TESTS_PACKFIXTURE_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;

// Packs as the program writes them: an online copy of the open test log, changed by the given
// statements, gzip-compressed to packPath. False with a warning when a step fails.
bool makePack(const QString &packPath, const QStringList &statements);

// The statements that mark a copy as packed on platform, optionally with credentials sealed
// under passphrase (an empty credential list in the program's container format).
QStringList packedOn(const QString &platform, const QString &passphrase = QString());

// Stands in for the desktop's browser (QDesktopServices::setUrlHandler): records every address
// it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void record(const QUrl &url);
};

// Answers an open or save file dialog with path, as the operator types it into the name field.
void answerFileDialog(QDialog *dialog, const QString &path);

class QWidget;
// True when a picture of the shown widget is not blank (many colours); otherwise keeps the picture
// as fileName in the screenshot directory dir and says where in *where.
bool grabNotBlank(QWidget *widget, const QString &dir, const QString &fileName, QString *where);

// The files in the process's temporary directory (the test wrapper gives each test its own).
QStringList tempFiles();

#endif // TESTS_PACKFIXTURE_H
