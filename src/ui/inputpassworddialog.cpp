/*
 * Builds the password prompt entirely in code: a rich-text note, a masked line edit and a
 * "remember" box that starts ticked, above OK and Cancel wired to accept and reject. The two
 * getters only read the widgets back. They give the operator's answer once exec() has returned,
 * and no other state is kept.
 */
#include "ui/inputpassworddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "ui/component/screenfit.h"

// The dialog belongs to the DX-cluster login and logs with it.
TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

InputPasswordDialog::InputPasswordDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    setObjectName(QStringLiteral("InputPasswordDialog"));
    resize(400, 126);
    setWindowTitle(title);

    auto *layout = new QVBoxLayout(this);
    m_comment = new QLabel(this);
    m_comment->setObjectName(QStringLiteral("comment"));
    m_comment->setTextFormat(Qt::RichText);
    m_comment->setText(text);
    layout->addWidget(m_comment);

    m_passwordLineEdit = new QLineEdit(this);
    m_passwordLineEdit->setObjectName(QStringLiteral("passwordLineEdit"));
    // Password echo mode only masks what is shown while typing; getPassword still returns the
    // plain text.
    m_passwordLineEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_passwordLineEdit);

    m_rememberCheckBox = new QCheckBox(tr("Remember Password"), this);
    m_rememberCheckBox->setObjectName(QStringLiteral("rememberCheckBox"));
    m_rememberCheckBox->setToolTip(tr("The password will be stored in the Credential Store."));
    // Ticked at start, so a caller that stores on getRememberPassword keeps the password unless
    // the operator unticks the box.
    m_rememberCheckBox->setChecked(true);
    layout->addWidget(m_rememberCheckBox);

    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The focus goes to the password field, so the operator can type as soon as the dialog opens.
    m_passwordLineEdit->setFocus();
}

QString InputPasswordDialog::getPassword() const
{
    return m_passwordLineEdit->text();
}

bool InputPasswordDialog::getRememberPassword() const
{
    return m_rememberCheckBox->isChecked();
}

#include "moc_inputpassworddialog.cpp"
