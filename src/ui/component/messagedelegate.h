#ifndef UI_COMPONENT_MESSAGEDELEGATE_H
#define UI_COMPONENT_MESSAGEDELEGATE_H

#include <QStyledItemDelegate>

class QTextDocument;

// Paints a chat message (rich display text, kind in Qt::UserRole) as a coloured speech bubble:
// own lines (kind 0) grey at the left, received ones at the right in the colour of their kind.
class MessageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MessageDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Lays the text out for a row of the given width.
    void layOut(QTextDocument &document, const QString &text, int rowWidth) const;

    int d_radius;
    int d_toppadding;
    int d_bottompadding;
    int d_leftpadding;
    int d_rightpadding;
    int d_verticalmargin;
    int d_horizontalmargin;
    int d_pointerwidth;
    int d_pointerheight;
    float d_widthfraction;
};

#endif // UI_COMPONENT_MESSAGEDELEGATE_H
