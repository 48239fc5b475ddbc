/*
 * A styled item delegate whose one change to the standard look is a bold font, set while the style
 * option is built.
 */
#ifndef UI_COMPONENT_CALLSIGNDELEGATE_H
#define UI_COMPONENT_CALLSIGNDELEGATE_H

#include <QStyledItemDelegate>

// The callsign column in bold.
class CallsignDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CallsignDelegate(QObject *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

#endif // UI_COMPONENT_CALLSIGNDELEGATE_H
