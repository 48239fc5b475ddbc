/*
 * Paints item text as HTML: the style draws the cell's background, selection and icon with the
 * text removed, then a QTextDocument draws the markup inside the style's text rectangle. sizeHint
 * lays the same markup out at the cell's width.
 */
#include "ui/component/htmldelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

void HTMLDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem options = option;
    initStyleOption(&options, index);

    QStyle *style = options.widget ? options.widget->style() : QApplication::style();

    QTextDocument document;
    document.setHtml(options.text);
    // Emptying the text keeps the style from also drawing the raw markup.
    options.text = QString();
    style->drawControl(QStyle::CE_ItemViewItem, &options, painter, options.widget);

    QAbstractTextDocumentLayout::PaintContext context;
    if (options.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text, options.palette.color(QPalette::Active, QPalette::HighlightedText));

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &options, options.widget);
    painter->save();
    painter->translate(textRect.topLeft());
    // The clip rectangle is in the translated coordinates and keeps the text inside its rectangle.
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize HTMLDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem options = option;
    initStyleOption(&options, index);

    QTextDocument document;
    document.setHtml(options.text);
    // Wrapping at the option's width yields the height; the width returned is the document's ideal
    // width.
    document.setTextWidth(options.rect.width());
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

#include "moc_htmldelegate.cpp"
