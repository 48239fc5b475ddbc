#ifndef UI_QSLIMPORTSTATDIALOG_H_INCLUDED
#define UI_QSLIMPORTSTATDIALOG_H_INCLUDED

#include <QDialog>
#include <QHash>
#include <QString>

struct QSLMergeStat;

namespace Ui {
class QSLImportStatDialog;
}

// The summary after downloaded confirmations were merged into the log: four counts and the
// texts of the new, updated and unmatched ones, and of the values not stored for failing the
// field checks. Error texts are only counted. Run modally and
// discarded; Close ends it rejected.
class QSLImportStatDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSLImportStatDialog(const QSLMergeStat &stats, QWidget *parent = nullptr);
    // One result per service, keyed by the service's display name; blocks follow the hash's order.
    explicit QSLImportStatDialog(const QHash<QString, QSLMergeStat> &stats, QWidget *parent = nullptr);
    ~QSLImportStatDialog() override;

private:
    void setupForm();
    void showStat(qulonglong updated, qulonglong downloaded, qulonglong unmatched, qulonglong errors,
                  const QString &newQSLs, const QString &updatedQSOs, const QString &unmatchedQSLs,
                  const QString &warnings);

    Ui::QSLImportStatDialog *ui = nullptr;
};

#endif // UI_QSLIMPORTSTATDIALOG_H_INCLUDED
