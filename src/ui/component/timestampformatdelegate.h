#ifndef UI_COMPONENT_TIMESTAMPFORMATDELEGATE_H
#define UI_COMPONENT_TIMESTAMPFORMATDELEGATE_H

#include <QStyledItemDelegate>
#include <memory>

class LogLocale;

// Time on and time off: shown and edited in UTC, whatever the computer's time zone, in the
// operator's date format and long time format.
class TimestampFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TimestampFormatDelegate(QObject *parent = nullptr);
    ~TimestampFormatDelegate() override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // A stored time (ISO text, with "T" or a blank, with or without zone; a zone-less text is
    // UTC) as a UTC date and time; invalid when it is none.
    static QDateTime toUtc(const QVariant &value);

private:
    QString format() const;

    std::unique_ptr<LogLocale> m_locale;
};

#endif // UI_COMPONENT_TIMESTAMPFORMATDELEGATE_H
