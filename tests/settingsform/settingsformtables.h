#ifndef TESTS_SETTINGSFORM_SETTINGSFORMTABLES_H
#define TESTS_SETTINGSFORM_SETTINGSFORMTABLES_H

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// What the settings form must hold, page by page: the widgets that the dialog and other callers
// reach by object name, the texts that the retranslation applies, the texts that never pass
// through the catalogues, and the keyboard focus chain. Each page adds its own tables here and
// lists them in the all...() functions.
namespace SettingsForm {

struct Widget
{
    const char *objectName;
    const char *className;   // the exact class, as its meta-object names it
};

// One text that the form applies. property is a Qt property of the widget ("text", "toolTip",
// "title", "windowTitle", "placeholderText", "inputMask", "prefix", "suffix",
// "specialValueText", "styleSheet"), "tabText" for the caption of a page in its tab widget, or
// "item<N>" for entry N of a combo box. An empty objectName names the dialog itself; an empty
// source is a text that the form sets empty without a lookup.
struct Text
{
    const char *objectName;
    const char *property;
    const char *source;
};

extern const QList<Widget> frameWidgets;
extern const QList<Widget> stationWidgets;
extern const QList<Widget> antennaWidgets;
extern const QList<Widget> cwWidgets;
extern const QList<Widget> rigWidgets;
extern const QList<Widget> rotWidgets;
extern const QList<Widget> callbookWidgets;
extern const QList<Widget> clubsWidgets;
extern const QList<Widget> syncQslWidgets;
extern const QList<Widget> chatWidgets;
extern const QList<Widget> bandsWidgets;
extern const QList<Widget> networkWidgets;
extern const QList<Widget> guiWidgets;
extern const QList<Widget> dangerWidgets;
QList<Widget> allWidgets();

extern const QList<Text> frameTexts;
extern const QList<Text> stationTexts;
extern const QList<Text> antennaTexts;
extern const QList<Text> cwTexts;
extern const QList<Text> rigTexts;
extern const QList<Text> rotTexts;
extern const QList<Text> callbookTexts;
extern const QList<Text> clubsTexts;
extern const QList<Text> syncQslTexts;
extern const QList<Text> chatTexts;
extern const QList<Text> bandsTexts;
extern const QList<Text> networkTexts;
extern const QList<Text> guiTexts;
extern const QList<Text> dangerTexts;
QList<Text> allTexts();

// Texts set directly by the set-up: the same in every language, never looked up.
extern const QList<Text> fixedTexts;

// The whole focus chain of the form in link order: 185 widgets, 184 links.
extern const QStringList focusChain;

// The widget of that object name under host (host itself for an empty name), or null.
QWidget *find(QWidget *host, const char *objectName);
// The current value of the text, read as a user sees it.
QString read(QWidget *host, const Text &text);
// "stationCallsignEdit.toolTip", for messages and data row names.
QString describe(const Text &text);
// Shows the page or widget: every tab widget around it turns to the page that holds it.
void bringForward(QWidget *widget);
// The named widgets that Tab can reach, in the order of the focus chain from its first widget on.
QStringList tabStops(QWidget *host);
// count of those stops from first on; empty when first is not among them.
QStringList tabStopsFrom(QWidget *host, const QString &first, qsizetype count);
// Presses Tab from start on, on the shown page, until count widgets have had the focus; their
// names in that order.
QStringList tabThrough(QWidget *start, qsizetype count);

} // namespace SettingsForm

#endif // TESTS_SETTINGSFORM_SETTINGSFORMTABLES_H
