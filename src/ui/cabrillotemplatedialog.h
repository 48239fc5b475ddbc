#ifndef UI_CABRILLOTEMPLATEDIALOG_H
#define UI_CABRILLOTEMPLATEDIALOG_H

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "logformat/cabrilloformat.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSqlQuery;
class QTableWidget;

// The Cabrillo template manager: lists the templates of the database and edits one at a time
// (name, contest name for the header, default category mode and the columns of a QSO line);
// makes, copies and deletes templates and exchanges single templates as "*.tct" files. Every
// change goes to a working copy; OK writes it in one transaction on the default connection
// and closes only when that committed, Cancel writes nothing. Run modally with exec(); GUI
// thread only.
class CabrilloTemplateDialog : public QDialog
{
    Q_OBJECT
public:
    // One template of the working copy.
    struct TemplateData
    {
        int id = -1;                  // -1: not stored yet
        QString name;
        QString contest;
        QString mode;
        QList<CabrilloFormat::ColumnDef> columns;
        bool isNew = true;            // inserted at OK
        bool modified = true;         // rewritten at OK
        bool deleted = false;         // removed at OK; no longer listed
    };

    explicit CabrilloTemplateDialog(QWidget *parent = nullptr);
    ~CabrilloTemplateDialog() override;

    // Makes the listed template with this database id current; nothing when none has it.
    void selectTemplate(int templateId);

    struct Form
    {
        QPushButton *loadTemplateButton = nullptr;
        QPushButton *exportTemplateButton = nullptr;
        QListWidget *templateList = nullptr;
        QPushButton *newButton = nullptr;
        QPushButton *copyButton = nullptr;
        QPushButton *deleteButton = nullptr;
        QLineEdit *nameEdit = nullptr;
        QComboBox *contestCombo = nullptr;
        QComboBox *defaultModeCombo = nullptr;
        QLabel *columnsLabel = nullptr;
        QTableWidget *columnsTable = nullptr;
        QPushButton *moveUpButton = nullptr;
        QPushButton *moveDownButton = nullptr;
        QPushButton *addColumnButton = nullptr;
        QPushButton *removeColumnButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    const Form &form() const { return *ui; }
    // The working copy, deleted templates included.
    const QList<TemplateData> &workingCopy() const { return templates; }

    // Reads a template file; an empty name (and the error text, when asked for) on failure.
    static TemplateData readTemplateFromFile(const QString &path, QString *error = nullptr);
    // Writes a template file; keys of an existing file that are not written stay.
    static bool writeTemplateToFile(const TemplateData &data, const QString &path, QString *error = nullptr);
    // The file name proposed for a template's export.
    static QString proposedFileName(const QString &templateName);

    // A template file holds at most this many columns; more are taken for a damaged file.
    static constexpr int MaxColumns = 100;

public slots:
    void accept() override;
    void templateSelectionChanged();
    void newTemplate();
    void copyTemplate();
    void deleteTemplate();
    void addColumn();
    void removeColumn();
    void moveColumnUp();
    void moveColumnDown();
    void loadTemplate();
    void exportTemplate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void populateContestCombo();
    void loadTemplatesFromDB();
    void populateTemplateList();
    void showTemplateEditor(int index);
    void populateColumnsTable(const QList<CabrilloFormat::ColumnDef> &columns);
    void setupColumnRow(int row, const CabrilloFormat::ColumnDef &column);
    QList<CabrilloFormat::ColumnDef> readColumnsFromTable() const;
    void saveCurrentTemplate();
    void moveColumn(int delta);
    bool saveTemplateColumns(QSqlQuery &query, int templateId, const QList<CabrilloFormat::ColumnDef> &columns,
                             QString *error);
    bool isValidIndex(int index) const { return index >= 0 && index < templates.size(); }
    void appendAndShow(const TemplateData &data);

    std::unique_ptr<Form> ui;
    QList<TemplateData> templates;
    int currentTemplateIndex = -1;
    QList<CabrilloOptions::Option> formatters;
};

#endif // UI_CABRILLOTEMPLATEDIALOG_H
