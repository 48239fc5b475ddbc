/*
 * Collects a passphrase typed twice, or proposes a random one, and enables Ok only when the two
 * edits match. Both edits run validatePasswords on every change, and generatePassword fills both
 * at once, so one check decides whether Ok is enabled. The caller reads the answers through the
 * getters after exec returns.
 */
#include "ui/exportpassworddialog.h"
#include "ui_exportpassworddialog.h"

#include <QPushButton>
#include <QRandomGenerator64>

#include "core/debuglog.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.exportpassworddialog")

ExportPasswordDialog::ExportPasswordDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ExportPasswordDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->passwordEdit, &QLineEdit::textChanged, this, &ExportPasswordDialog::validatePasswords);
    connect(ui->confirmEdit, &QLineEdit::textChanged, this, &ExportPasswordDialog::validatePasswords);
    connect(ui->generateButton, &QPushButton::clicked, this, &ExportPasswordDialog::generatePassword);
    // Stays disabled until validatePasswords sees a non-empty passphrase equal to its
    // confirmation.
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

ExportPasswordDialog::~ExportPasswordDialog()
{
    // The form object is held through a raw pointer and freed here.
    delete ui;
}

QString ExportPasswordDialog::getPassword() const
{
    return ui->passwordEdit->text();
}

bool ExportPasswordDialog::getDeletePasswords() const
{
    return ui->deletePasswordsCheckBox->isChecked();
}

QString ExportPasswordDialog::passwordAlphabet()
{
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz"
                                                   "ABCDEFGHJKLMNOPQRSTUVWXYZ"
                                                   "23456789"
                                                   "@$&!#%*");
    return alphabet;
}

void ExportPasswordDialog::validatePasswords()
{
    const QString password = ui->passwordEdit->text();
    if (password.isEmpty()) {
        // Back to hidden text once the proposal is gone; clearing the confirmation re-enters
        // this slot, which then finds nothing more to do.
        ui->confirmEdit->clear();
        ui->passwordEdit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        ui->confirmEdit->setEchoMode(QLineEdit::Password);
    }
    // The comparison is exact, with case and spaces counted, so "abc" and "abc " keep Ok disabled.
    ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(!password.isEmpty() && ui->confirmEdit->text() == password);
}

void ExportPasswordDialog::generatePassword()
{
    TUVO_TRACE_ENTRY;

    const QString alphabet = passwordAlphabet();
    Q_ASSERT(alphabet.size() == 64);
    // The top 6 bits of one 32-bit draw index the 64 characters evenly.
    QRandomGenerator *generator = QRandomGenerator64::system();
    QString password;
    password.reserve(generatedPasswordLength);
    for (int i = 0; i < generatedPasswordLength; ++i)
        password.append(alphabet.at(int(generator->generate() >> 26)));

    // Each setText runs validatePasswords again. After the second call the pair matches, so Ok
    // becomes enabled.
    ui->passwordEdit->setText(password);
    ui->confirmEdit->setText(password);
    // Readable, so that it can be written down.
    ui->passwordEdit->setEchoMode(QLineEdit::Normal);
    ui->confirmEdit->setEchoMode(QLineEdit::Normal);
}

#include "moc_exportpassworddialog.cpp"
