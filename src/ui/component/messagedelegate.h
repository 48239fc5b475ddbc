#ifndef UI_COMPONENT_MESSAGEDELEGATE_H
#define UI_COMPONENT_MESSAGEDELEGATE_H

#include <QHash>
#include <QList>
#include <QSize>
#include <QStyledItemDelegate>

class QAbstractItemModel;

class QTextDocument;

// Paints a chat message (rich display text, kind in Qt::UserRole) as a coloured speech bubble:
// own lines (kind 0) grey at the left, received ones at the right in the colour of their kind.
// A list view lays out every row again when one is added, so the size of each row is kept for
// the width it was laid out at; changes of the model's rows move or drop the kept sizes.
// One model per delegate.
class MessageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MessageDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Starts over for another model, and follows that model's row changes.
    void watchModel(const QAbstractItemModel *model) const;
    void clearSizes() const;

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

    // The sizes of the rows (an invalid size: not laid out yet) for each width asked for. A view
    // lays its rows out at more than one width (with and without its scroll bar), so a few are kept.
    mutable const QAbstractItemModel *m_sizedModel = nullptr;
    mutable QHash<int, QList<QSize>> m_sizes;
};

#endif // UI_COMPONENT_MESSAGEDELEGATE_H
