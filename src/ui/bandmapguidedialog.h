#ifndef UI_BANDMAPGUIDEDIALOG_H
#define UI_BANDMAPGUIDEDIALOG_H

#include <functional>

#include <QDialog>
#include <QList>

#include "data/bandmapguide.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// Creates, copies, deletes, imports, exports and edits the band-map guides. It works on a
// copy of all stored guides; only OK, after every guide passed its checks, stores them (all
// together). Cancel leaves the store as it was. It never changes which guide is current or
// whether guides are shown. Modal, GUI thread.
class BandmapGuideDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BandmapGuideDialog(QWidget *parent = nullptr);
    ~BandmapGuideDialog() override;

    // The file choosers: given the proposed path (save) or the folder to start in (open),
    // they return the chosen path, or an empty text when the operator chose none. Tests
    // replace them.
    std::function<QString(const QString &startDir)> chooseImportFile;
    std::function<QString(const QString &proposedPath)> chooseExportFile;

    // The guides as the dialog holds them now (the editor not yet written back).
    QList<BandmapGuide::Profile> workingGuides() const { return m_guides; }
    // The export file name proposed for a guide title, without the folder.
    static QString proposedFileName(const QString &title);

public slots:
    void accept() override;

private slots:
    void guideSelectionChanged();
    void guideNameChanged(const QString &text);
    void newGuide();
    void copyGuide();
    void deleteGuide();
    void importGuide();
    void exportGuide();
    void addRange();
    void removeRange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void loadGuides();
    void populateGuideList();
    void showGuideEditor(int index);
    void populateRangesTable(const QList<BandmapGuide::Range> &ranges);
    void setupRangeRow(int row, const BandmapGuide::Range &range);
    QList<BandmapGuide::Range> readRangesFromTable() const;
    static void sortRangesByFrom(QList<BandmapGuide::Range> *ranges);
    void saveCurrentGuide();
    void resolveGuideNameConflict(BandmapGuide::Profile *guide) const;
    bool validateGuides();
    void chooseColor(QPushButton *button);
    static void setColorButton(QPushButton *button, const QColor &color);
    static QColor colorFromButton(const QPushButton *button);
    static QString documentsPath();

    QList<BandmapGuide::Profile> m_guides;
    int m_editorIndex = -1;

    QWidget *m_leftColumn = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QListWidget *m_guideList = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_rangesLabel = nullptr;
    QTableWidget *m_rangesTable = nullptr;
    QPushButton *m_addRangeButton = nullptr;
    QPushButton *m_removeRangeButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};

#endif // UI_BANDMAPGUIDEDIALOG_H
