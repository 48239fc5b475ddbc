#ifndef UI_COMPONENT_DISTANCEFORMATDELEGATE_H
#define UI_COMPONENT_DISTANCEFORMATDELEGATE_H

#include <QStyledItemDelegate>
#include <memory>

class LogLocale;

// A distance stored in km, shown in the operator's unit (km or miles, read at every paint) and
// edited in km like UnitFormatDelegate.
class DistanceFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DistanceFormatDelegate(int precision, double step, QObject *parent = nullptr);
    ~DistanceFormatDelegate() override;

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
    int m_precision;
    double m_step;
    std::unique_ptr<LogLocale> m_locale;
};

#endif // UI_COMPONENT_DISTANCEFORMATDELEGATE_H
