#ifndef UI_INPUTPASSWORDDIALOG_H
#define UI_INPUTPASSWORDDIALOG_H

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

// Asks for one password, with the choice to keep it in the credential store (ticked at start).
// The caller runs it modally and reads the answer after Accepted.
class InputPasswordDialog : public QDialog
{
    Q_OBJECT
public:
    // text is rich text shown above the password field.
    InputPasswordDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    QString getPassword() const;
    bool getRememberPassword() const;

private:
    QLabel *m_comment = nullptr;
    QLineEdit *m_passwordLineEdit = nullptr;
    QCheckBox *m_rememberCheckBox = nullptr;
};

#endif // UI_INPUTPASSWORDDIALOG_H
