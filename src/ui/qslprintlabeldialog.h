#ifndef UI_QSLPRINTLABELDIALOG_H
#define UI_QSLPRINTLABELDIALOG_H

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QVariantList>

#include "core/loglocale.h"
#include "ui/qslprintlabelrenderer.h"

class QSqlQuery;
class QTimer;
struct QSLPrintLabelForm;

// The operator's window for address labels of outgoing QSL cards: it selects the contacts that
// still need a card (own callsign or station profile, dates, QSL-sent state, a user filter),
// groups them into labels of up to N contacts per station, shows the sheet or card in a live
// preview, prints it, writes it as a PDF or one JPG per card, and then offers to mark exactly
// the labelled contacts as QSL sent. Its 44 "qsllabel/" settings are read once when it is built
// and written together when it goes, if the operator changed any; a layout the log refuses then
// is reported over the parent. Modal, GUI thread only, on the default database connection.
class QSLPrintLabelDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSLPrintLabelDialog(QWidget *parent = nullptr);
    ~QSLPrintLabelDialog() override;

    // The labels of the last refresh, as the renderer holds them.
    const QList<QSLLabelData> &currentLabels() const { return labels; }
    const QSLPrintLabelRenderer &labelRenderer() const { return renderer; }
    // The contacts behind the labels of the last refresh, in label order.
    const QList<qlonglong> &labelledContactIds() const { return contactIds; }

    // "NNN_<callsign>_<date>_<time>.jpg": the card image file of label index.
    static QString imageExportFileName(const QSLLabelData &label, int index);

public slots:
    void toggleDateRange();
    void toggleMyCallsign();
    void toggleStationProfile();
    void toggleQslSent();
    void toggleUserFilter();
    void refreshData();
    void updatePreview();
    void prevPage();
    void nextPage();
    void print();
    void exportPdf();
    void exportCardImages();
    void templateChanged(int index);
    void skipChanged(int value);
    void zoomChanged(int value);
    void customTemplateFieldChanged();
    void printModeChanged(int index);
    void cardLayoutChanged();
    void selectLabelTextColor();
    void selectCardLabelBackgroundColor();
    void selectCardBackgroundImage();
    void clearCardBackgroundImage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupForm();
    void connectForm();
    void loadSettings();
    void saveSettings();
    // The 44 settings as the form and the members hold them; false when the log refused one.
    [[nodiscard]] bool writeSettings() const;
    // The operator's label and card settings as the form shows them, the preview zoom aside.
    QVariantList layoutSettings() const;
    void populateQSLSentCombo();
    void populateExtraColumnCombo();

    QString buildWhereClause() const;
    void bindWhereClause(QSqlQuery &query) const;
    void buildLabels();
    void askAndMarkQslSent();

    QSLPrintMode currentPrintMode() const;
    QPageSize::PageSizeId currentOutputPageSize() const;
    LabelTemplate currentLabelTemplate() const;
    QSLCardLayout buildCardLayout() const;
    LabelTemplate buildCustomTemplate() const;
    LabelStyleOptions buildStyleOptions() const;
    static QString buttonContrastTextColor(const QColor &color);

    void updateRendererOptions();
    void updatePageNavigation();
    void populateTemplateFields(const LabelTemplate &labelTemplate);
    void setTemplateFieldsEnabled(bool enabled);
    void updatePrintModeUi();
    void updateCardBackgroundUi();
    void updateCardLabelBackgroundColorUi();
    void updateLabelTextColorUi();
    void setSectionExpanded(int section, bool expanded);
    // After an output: a failure is said in a warning box and nothing is offered for marking;
    // a success offers to mark the labelled contacts as sent.
    void finishPrinting(bool printed, const QString &title, const QString &what);

    QSLPrintLabelForm *ui = nullptr;
    LogLocale locale;
    QSLPrintLabelRenderer renderer;
    QList<QSLLabelData> labels;
    QList<qlonglong> contactIds;   // of the contacts on the labels, for marking them sent
    QImage cardBackgroundImage;
    QColor labelTextColor;
    QColor cardLabelBackgroundColor;
    int currentPage = 0;
    int zoom = 100;
    // What loadSettings showed: a close stores only what differs from it.
    QVariantList loadedLayout;
    int loadedZoom = 100;
};

#endif // UI_QSLPRINTLABELDIALOG_H
