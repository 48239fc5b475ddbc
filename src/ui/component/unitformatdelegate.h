#ifndef UI_COMPONENT_UNITFORMATDELEGATE_H
#define UI_COMPONENT_UNITFORMATDELEGATE_H

#include <QStyledItemDelegate>

// A number followed by a fixed unit ("14.074000 ", "100.000 W"), edited in a decimal spin box
// whose minimum (one step below zero) reads "Empty" and stores no value.
class UnitFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    UnitFormatDelegate(const QString &unit, int precision, double step, QObject *parent = nullptr);

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QString m_unit;
    int m_precision;
    double m_step;
};

// True for a text value that is empty: such a cell shows nothing rather than "0 unit" (a
// chat user without a locator has no distance). A null value never reaches displayText.
bool isEmptyUnitText(const QVariant &value);
// The number spin box both unit delegates edit with: precision decimals, from -step (shown as
// "Empty") to 1e12.
QWidget *createUnitSpinBox(QWidget *parent, int precision, double step);
// Writes the spin box's value, or a null value when it shows "Empty".
void writeUnitSpinBox(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index);

#endif // UI_COMPONENT_UNITFORMATDELEGATE_H
