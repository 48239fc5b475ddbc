// Not UI_EXPORTPASSWORDDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_EXPORTPASSWORDDIALOG_H_INCLUDED
#define UI_EXPORTPASSWORDDIALOG_H_INCLUDED

#include <QDialog>
#include <QString>

namespace Ui {
class ExportPasswordDialog;
}

// Asks for the passphrase that seals the stored credentials inside a database pack, typed
// twice, and whether the credentials are to leave the credential store once the pack is
// written. It stores nothing; the caller reads both answers after acceptance.
class ExportPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportPasswordDialog(QWidget *parent = nullptr);
    ~ExportPasswordDialog() override;

    // Exactly as typed, spaces included.
    QString getPassword() const;
    bool getDeletePasswords() const;

    // The characters a proposed passphrase is drawn from: 64 of them, none that reads like
    // another ("l", "o", "I", "0", "1").
    static QString passwordAlphabet();
    static constexpr int generatedPasswordLength = 12;

public slots:
    void validatePasswords();
    void generatePassword();

private:
    Ui::ExportPasswordDialog *ui;
};

#endif // UI_EXPORTPASSWORDDIALOG_H_INCLUDED
