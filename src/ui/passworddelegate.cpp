/*
 * Masks a secret in a table cell: the shown text is a password-mode QLineEdit's display text, and
 * editing opens a QLineEdit in password echo mode.
 */
#include "ui/passworddelegate.h"

#include <QLineEdit>

QWidget *PasswordDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)

    auto *editor = new QLineEdit(parent);
    editor->setEchoMode(QLineEdit::Password);
    return editor;
}

QString PasswordDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    Q_UNUSED(locale)

    // The style's own mask, as a password field beside the table shows it.
    QLineEdit masked;
    masked.setEchoMode(QLineEdit::Password);
    // A value with no text form gives an empty string, and so an empty cell.
    masked.setText(value.toString());
    return masked.displayText();
}

#include "moc_passworddelegate.cpp"
