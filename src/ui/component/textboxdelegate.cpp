/*
 * Paints a cell's edit value with QItemDelegate's drawDisplay and drawFocus, after simplified()
 * turns line breaks and blank runs into single blanks. The cell is edited in a QTextEdit that
 * reads and writes plain text. updateEditorGeometry sizes that editor to its own size hint,
 * starting at the cell's top-left.
 */
#include "ui/component/textboxdelegate.h"

#include <QTextEdit>

TextBoxDelegate::TextBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void TextBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // For example, "a\n  b " is painted as "a b"; the stored text is not changed.
    const QString text = index.data(Qt::EditRole).toString().simplified();
    drawDisplay(painter, option, option.rect, text);
    drawFocus(painter, option, option.rect);
}

QWidget *TextBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return new QTextEdit(parent);
}

void TextBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *textEdit = qobject_cast<QTextEdit *>(editor);
    if (!textEdit)
        return;
    // Rich text off, so pasted formatting arrives as plain text and toPlainText returns what was
    // typed.
    textEdit->setAcceptRichText(false);
    textEdit->setPlainText(index.data(Qt::EditRole).toString());
}

void TextBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *textEdit = qobject_cast<QTextEdit *>(editor);
    if (!textEdit || !model)
        return;
    model->setData(index, textEdit->toPlainText(), Qt::EditRole);
}

void TextBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    // Keeps only the cell's top-left corner; width and height come from the editor's size hint, so
    // the editor can cover neighbouring cells.
    editor->setGeometry(QRect(option.rect.topLeft(), editor->sizeHint()));
}

#include "moc_textboxdelegate.cpp"
