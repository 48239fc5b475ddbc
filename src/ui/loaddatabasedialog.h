// Not UI_LOADDATABASEDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_LOADDATABASEDIALOG_H_INCLUDED
#define UI_LOADDATABASEDIALOG_H_INCLUDED

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "core/logdatabase.h"

class QPushButton;

namespace Ui {
class LoadDatabaseDialog;
}

// First step of unpacking a database pack: the operator picks a pack, the dialog decompresses
// it to a temporary file, inspects it, and proves the passphrase of the credentials it carries
// before "Load && Restart" accepts. The open log is never touched. The temporary file belongs
// to the dialog (deleted on a second pick and on destruction) until the caller takes it.
class LoadDatabaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoadDatabaseDialog(QWidget *parent = nullptr);
    ~LoadDatabaseDialog() override;

    // Empty when the pack holds no credentials.
    QString getPassword() const;
    // True for a valid pack written on another platform.
    bool isDifferentPlatform() const;
    // Hands the decompressed file to the caller, who deletes or moves it from then on.
    QString takeDecompressedFile();

    // Opens a pack as if the operator had picked it.
    void loadFile(const QString &path);

public slots:
    void accept() override;
    void browseFile();
    void updateLoadButtonState();

private:
    void openImportDatabase();
    void closeImportDatabase();
    bool verifyPassword();
    void setInvalid(const QString &reason);
    // What a decompressed pack may take of the temporary volume.
    static qint64 decompressLimit(const QString &tempPath);

    Ui::LoadDatabaseDialog *ui;
    QPushButton *m_loadButton = nullptr;
    QString m_selectedPath;
    DatabaseInfo m_info;
    QByteArray m_encryptedBlock;
    QString m_tempPath;
};

#endif // UI_LOADDATABASEDIALOG_H_INCLUDED
