/*
 * Paints each list row as a filled speech bubble holding the row's rich text, and reports a row
 * size measured from the same text layout. paint and sizeHint both call layOut, so the text wraps
 * at the same width whether it is measured or drawn. sizeHint keeps measured sizes per row width
 * in m_sizes. watchModel ties that store to the model's signals: inserts and removals shift the
 * kept entries, and data changes invalidate them. A reset, layout change, move, or any insert or
 * removal at row 0 drops everything.
 */
#include "ui/component/messagedelegate.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextOption>

MessageDelegate::MessageDelegate(QObject *parent)
    : QStyledItemDelegate(parent),
      d_radius(10),
      d_toppadding(0),
      d_bottompadding(0),
      d_leftpadding(2),
      d_rightpadding(2),
      d_verticalmargin(2),
      d_horizontalmargin(2),
      d_pointerwidth(5),
      d_pointerheight(5),
      d_widthfraction(0.95f)
{
}

void MessageDelegate::layOut(QTextDocument &document, const QString &text, int rowWidth) const
{
    QTextOption textOption = document.defaultTextOption();
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(textOption);
    document.setHtml(text);
    // The wrap width is a fraction of the row width, minus the margin, pointer and both paddings:
    // a 400-pixel row gives 400 * 0.95 - 2 - 5 - 2 - 2 = 369.
    document.setTextWidth(float(rowWidth) * d_widthfraction - float(d_horizontalmargin) - float(d_pointerwidth)
                          - float(d_leftpadding) - float(d_rightpadding));
}

void MessageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const int kind = index.data(Qt::UserRole).toInt();

    QTextDocument document;
    // The same layout width as sizeHint, so the bubble fits the height the view reserved for the
    // row.
    layOut(document, text, option.rect.width());
    const qreal height = document.size().height();
    const qreal r = d_radius;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Only row 0 is pushed down by the vertical margin, matching the extra margin sizeHint adds to
    // row 0's height.
    painter->translate(option.rect.left() + d_horizontalmargin,
                       option.rect.top() + (index.row() == 0 ? d_verticalmargin : 0));

    QColor colour;
    // The kind in Qt::UserRole picks the colour: 0 grey, 2 green, 3 red, any other value cyan.
    switch (kind) {
    case 0: colour = QColor(0xc0, 0xc0, 0xc0); break;
    case 2: colour = QColor(0x00, 0xff, 0x00); break;
    case 3: colour = QColor(0xff, 0x00, 0x00); break;
    default: colour = QColor(0x00, 0xff, 0xff); break;
    }

    const qreal bottom = d_toppadding + height + d_bottompadding;
    // The right edge uses textWidth, the wrap width, so every bubble spans the full wrap width
    // however short its text.
    const qreal right = d_pointerwidth + document.textWidth() + d_leftpadding + d_rightpadding;

    // The outline runs from the bottom-left point along the bottom and around three rounded
    // corners. The top-left corner starts past the pointer width, and closing the path back to (0,
    // bottom) draws the pointer's slanted edge from d_pointerheight above the bottom.
    QPainterPath path;
    path.moveTo(0, bottom);
    path.lineTo(right - r, bottom);
    path.arcTo(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r, 270, 90);
    path.lineTo(right, r);
    path.arcTo(right - 2 * r, 0, 2 * r, 2 * r, 0, 90);
    path.lineTo(d_pointerwidth + r, 0);
    path.arcTo(d_pointerwidth, 0, 2 * r, 2 * r, 90, 90);
    path.lineTo(d_pointerwidth, bottom - d_pointerheight);
    path.closeSubpath();

    const QPointF centre = path.boundingRect().center();
    // For any kind but 0, the bubble is shifted to the right edge of the row and rotated 180
    // degrees about its centre. This puts the pointer at the top right instead of the bottom left.
    if (kind != 0) {
        painter->translate(option.rect.width() - path.boundingRect().width() - d_horizontalmargin - d_pointerwidth, 0);
        painter->translate(centre);
        painter->rotate(180);
        painter->translate(-centre);
    }

    painter->setPen(colour);
    painter->setBrush(QBrush(colour, Qt::SolidPattern));
    painter->drawPath(path);

    // The rotation is undone before the text is drawn, so the text stays upright; the shift to the
    // right remains.
    if (kind != 0) {
        painter->translate(centre);
        painter->rotate(-180);
        painter->translate(-centre);
    }

    QAbstractTextDocumentLayout::PaintContext context;
    // The text is black in every colour group, so it stays the same on the fixed bubble colours
    // whatever the palette or the row's state.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setColor(group, QPalette::Text, QColor("black"));

    // In a rotated bubble the pointer lies on the right, so the text starts after the left padding
    // only; otherwise it starts past the pointer.
    painter->translate(kind != 0 ? d_leftpadding : d_pointerwidth + d_leftpadding, 0);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize MessageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    constexpr int keptWidths = 4;
    watchModel(index.model());
    const int width = option.rect.width();
    // A fifth distinct width throws away all four kept widths rather than one of them.
    if (!m_sizes.contains(width) && m_sizes.size() >= keptWidths)
        m_sizes.clear();   // the view is being resized: old widths will not come back soon
    // operator[] creates an empty list the first time a width is seen.
    QList<QSize> &sizes = m_sizes[width];
    const int row = index.row();
    // An invalid QSize marks a row that has not been measured at this width yet.
    if (row >= 0 && row < sizes.size() && sizes.at(row).isValid())
        return sizes.at(row);

    QTextDocument document;
    layOut(document, index.data(Qt::DisplayRole).toString(), width);
    // int() truncates the fractional document height; one pixel is added on top of the padding and
    // margin.
    const int height = int(d_toppadding + document.size().height() + d_bottompadding + d_verticalmargin + 1);
    // The width uses idealWidth, the widest line actually laid out, while the height comes from
    // the text wrapped at the full wrap width.
    const QSize size(int(document.idealWidth() + d_horizontalmargin + d_pointerwidth + d_leftpadding + d_rightpadding),
                     row == 0 ? height + d_verticalmargin : height);
    // A negative row (an invalid index) is measured but not kept.
    if (row >= 0) {
        if (row >= sizes.size())
            sizes.resize(row + 1);
        sizes[row] = size;
    }
    return size;
}

void MessageDelegate::clearSizes() const
{
    m_sizes.clear();
}

void MessageDelegate::watchModel(const QAbstractItemModel *model) const
{
    if (model == m_sizedModel)
        return;
    // connect and disconnect need a non-const receiver, while sizeHint, the caller, is const.
    auto *self = const_cast<MessageDelegate *>(this);
    if (m_sizedModel)
        disconnect(m_sizedModel, nullptr, self, nullptr);
    m_sizedModel = model;
    clearSizes();
    if (!model)
        return;
    // Forgetting the destroyed model makes the next sizeHint connect again and start from empty
    // sizes.
    connect(model, &QAbstractItemModel::destroyed, self, [self] {
        self->m_sizedModel = nullptr;
        self->clearSizes();
    });
    connect(model, &QAbstractItemModel::modelReset, self, [self] { self->clearSizes(); });
    connect(model, &QAbstractItemModel::layoutChanged, self, [self] { self->clearSizes(); });
    connect(model, &QAbstractItemModel::rowsMoved, self, [self] { self->clearSizes(); });
    connect(model, &QAbstractItemModel::rowsInserted, self, [self](const QModelIndex &, int first, int last) {
        // Row 0 has an extra margin: a row put before it changes its size.
        if (first == 0) {
            self->clearSizes();
            return;
        }
        // Inserting rows 5 to 6 into a list of 10 kept sizes puts two invalid sizes at 5 and moves
        // old rows 5 to 9 to 7 to 11. Rows past the end of a list were never kept, so nothing is
        // inserted for them.
        for (QList<QSize> &sizes : self->m_sizes) {
            if (first < sizes.size())
                sizes.insert(first, last - first + 1, QSize());
        }
    });
    connect(model, &QAbstractItemModel::rowsRemoved, self, [self](const QModelIndex &, int first, int last) {
        if (first == 0) {
            self->clearSizes();
            return;
        }
        for (QList<QSize> &sizes : self->m_sizes) {
            if (first < sizes.size())
                sizes.remove(first, qMin<qsizetype>(last - first + 1, sizes.size() - first));
        }
    });
    connect(model, &QAbstractItemModel::dataChanged, self,
            [self](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (QList<QSize> &sizes : self->m_sizes) {
                    // Changed rows are marked unmeasured at every kept width; rows past a list's
                    // end are skipped.
                    for (int row = topLeft.row(); row <= bottomRight.row() && row < sizes.size(); ++row)
                        sizes[row] = QSize();
                }
            });
}

#include "moc_messagedelegate.cpp"
