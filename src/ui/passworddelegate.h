#ifndef UI_PASSWORDDELEGATE_H
#define UI_PASSWORDDELEGATE_H

#include <QStyledItemDelegate>

// A secret in a table cell: shown masked, one mask character per character, and edited in a
// line edit in password echo mode.
class PasswordDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

#endif // UI_PASSWORDDELEGATE_H
