#ifndef UI_PAPERQSLDIALOG_H_INCLUDED
#define UI_PAPERQSLDIALOG_H_INCLUDED

#include <QDialog>
#include <QHash>
#include <QSqlRecord>
#include <QStringList>

class QPushButton;
class QSLStorage;

namespace Ui {
class PaperQSLDialog;
}

// The paper QSL card files of one contact. An imported file is copied, bytes and all, into the
// log's card store under its file name; the file itself stays untouched. One row per card with
// Remove, Open (a copy in the program's temporary folder, handed to the desktop) and a
// favourite star. Every change is written at once; Close has nothing to save. Run modally, GUI
// thread only.
class PaperQSLDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PaperQSLDialog(const QSqlRecord &qso, QWidget *parent = nullptr);
    ~PaperQSLDialog() override;

public slots:
    void addFileClick();

private:
    friend class TestPaperQSLDialog;

    // Stores the file as a card and shows its row; false (after warning the operator) when the
    // file cannot be read or stored.
    bool importFile(const QString &path);
    void showAvailableFiles();
    // fileName is the imported file's path, or with storedName a card name from the store.
    void addFileToDialog(const QString &fileName, const QString &storedName = QString());
    void removeCard(const QString &name, QLayout *row);
    void openCard(const QString &name);
    void toggleFavorite(const QString &name, QPushButton *star);
    void warn(const QString &text);

    Ui::PaperQSLDialog *ui = nullptr;
    QSLStorage *qslStorage = nullptr;
    QSqlRecord qsoRecord;
    int fileRowCount = 0;
    QStringList fileNames;
    QHash<QString, QPushButton *> starButtons;
};

#endif // UI_PAPERQSLDIALOG_H_INCLUDED
