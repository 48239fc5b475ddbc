// Not UI_QSOFILTERDETAIL_H: the header uic generates from the form guards itself with that.
#ifndef UI_QSOFILTERDETAIL_H_INCLUDED
#define UI_QSOFILTERDETAIL_H_INCLUDED

#include <QDialog>
#include <QMap>
#include <QSizePolicy>
#include <QStringList>

#include <memory>

#include "models/logbookmodel.h"

class LogLocale;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;

namespace Ui {
class QSOFilterDetail;
}

// Edits one user QSO filter: its name, whether all or any conditions must hold, and its rows of
// conditions (field, operator, value). The value editor follows the kind of field: a date
// picker, a date-and-time editor (UTC), a list of the permitted codes, or free text. Nothing is
// stored before OK succeeds. Modal; GUI thread only, on the default connection.
class QSOFilterDetail : public QDialog
{
    Q_OBJECT
public:
    // An empty name opens a new filter (the name is editable and must not be a stored one);
    // otherwise the stored filter of that name is shown, its name fixed.
    explicit QSOFilterDetail(const QString &filterName, QWidget *parent = nullptr);
    ~QSOFilterDetail() override;

    // The classes of contact fields that get their own value editor.
    static bool isDateField(LogbookModel::ColumnID columnId);
    static bool isDateTimeField(LogbookModel::ColumnID columnId);
    static bool isQSLSentField(LogbookModel::ColumnID columnId);
    static bool isQSLSentViaField(LogbookModel::ColumnID columnId);
    static bool isQSLRcvdField(LogbookModel::ColumnID columnId);
    static bool isUploadStatusField(LogbookModel::ColumnID columnId);
    static bool isAntPathField(LogbookModel::ColumnID columnId);
    static bool isBoolField(LogbookModel::ColumnID columnId);
    static bool isQSOCompleteField(LogbookModel::ColumnID columnId);
    static bool isDownloadStatusField(LogbookModel::ColumnID columnId);
    static bool isMorseKeyTypeField(LogbookModel::ColumnID columnId);
    static bool isEqslAgTypeField(LogbookModel::ColumnID columnId);

public slots:
    // Adds a row of condition; a negative field or operator leaves the row's first entry.
    void addCondition(int fieldIndex = -1, int operatorId = -1, const QString &value = QString());
    // Checks the name, stores the filter and closes; on any refusal the dialog stays open.
    void save();
    void filterNameChanged(const QString &name);

private:
    void loadFilter(const QString &name);
    bool filterExists(const QString &name) const;

    // Page editors of a row's value: made without a parent, the row's stacked widget takes them.
    QLineEdit *createLineEdit(const QString &value, int row, const QSizePolicy &sizePolicy);
    QDateEdit *createDateEdit(const QString &value, int row, const QSizePolicy &sizePolicy);
    QDateTimeEdit *createDateTimeEdit(const QString &value, int row, const QSizePolicy &sizePolicy);
    QComboBox *createComboBox(const QMap<QString, QString> &values, const QString &value, int row,
                              const QSizePolicy &sizePolicy);

    Ui::QSOFilterDetail *ui = nullptr;
    QString filterName;
    int conditionCount = 0;   // rows made so far; numbers their object names, never decreases
    QStringList existingFilterNames;
    std::unique_ptr<LogLocale> locale;
};

#endif // UI_QSOFILTERDETAIL_H_INCLUDED
