#ifndef UI_COMPONENT_DATEFORMATDELEGATE_H
#define UI_COMPONENT_DATEFORMATDELEGATE_H

#include <QStyledItemDelegate>
#include <memory>

class LogLocale;

// A date column ("yyyy-MM-dd" texts) shown in the operator's date format and edited in a date
// box whose minimum (1 January 1900) reads "Blank" and stores no value.
class DateFormatDelegate : public QStyledItemDelegate
{
public:
    explicit DateFormatDelegate(QObject *parent = nullptr);
    ~DateFormatDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // Writes the text "yyyy-MM-dd", the form every other writer of date columns uses, so date
    // filters and exports find the value.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // The date of a stored value: "yyyy-MM-dd", or an ISO date and time left by older writers.
    static QDate toDate(const QVariant &value);

private:
    std::unique_ptr<LogLocale> m_locale;
};

#endif // UI_COMPONENT_DATEFORMATDELEGATE_H
