#ifndef TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H
#define TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

class QHeaderView;
class QImage;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QWidget;
class SettingsFormHost;

// What an operator does to the settings form's widgets, for tests that watch which of the
// dialog's slots each action reaches.
namespace SettingsForm {

// The widgets of the page that an operator can change or press, by object name in creation
// order; the inner parts of the toolkit's widgets are left out.
QList<QWidget *> inputWidgets(QWidget *page);

// Changes the widget once as an operator would: clicks a button, edits a text, steps a spin box,
// picks the next entry of a combo box, turns a stacked widget to its next page, double clicks a
// list row. Preparation (entries for an empty combo box, rows for an empty list, the page brought
// forward) happens first and is not recorded; the host records only the change itself. Returns
// the slots it reached, in call order.
QStringList poke(SettingsFormHost &host, QWidget *widget);

// The events of a real double click: the view acts on the second press only after a first one.
void doubleClick(QWidget *widget, const QPoint &position);

// The next count widgets after from in the focus chain that take focus by Tab, by object name.
QStringList tabSegment(QWidget *from, int count);

// Brings the page forward in every tab widget it lies in.
void showPage(QWidget *page);

// The checks that every page repeats, for use inside a test function (they fail it as QVERIFY
// does). A profile list takes no focus from a click (focusHolder keeps it), offers no context
// menu and is never edited in place.
void checkProfileList(SettingsFormHost &host, QListView *view, QLineEdit *focusHolder);
// A double click on the row reaches the slot, once, with that row's index.
void checkDoubleClick(SettingsFormHost &host, QListView *view, const QString &slot, int row);
// Data rows "widget", "reached" (QStringList): every widget an operator can change on the named
// pages, with the slots it must reach in order; the widgets not in connected must reach none.
void addConnectionRows(const QStringList &pages, const QHash<QString, QStringList> &connected);
// Changing the widget once reaches exactly these slots and leaves the dialog open.
void checkConnection(SettingsFormHost &host, const QString &widget, const QStringList &reached);
// With the stacked widget on stackPage, Tab from the first widget of walk visits the others.
void checkTabWalk(SettingsFormHost &host, QWidget *page, QStackedWidget *stack, int stackPage,
                  const QStringList &walk);
// The part of the form's focus chain from first on, count widgets long.
QStringList chainSegment(const QString &first, int count);

// Drags the far edge of the header's section by delta pixels, as an operator resizes a row or a
// column with the mouse.
void dragSectionEdge(QHeaderView *header, int logical, int delta);

// Where widget lies in ancestor's coordinates.
QRect rectIn(QWidget *widget, QWidget *ancestor);
// The number of colours in the area of a picture (every second pixel both ways): a drawn widget
// has several, a blank area one.
int colourCount(const QImage &image, const QRect &area);
// Whether the rich-text label shows the words in bold, as the label lays its text out.
bool showsBold(const QLabel *label, const QString &words);

// An icon theme made current for the life of the object, with one icon of the given context
// (e.g. "places") or with none, so that a form set up meanwhile shows either the theme's icon
// or its fallback. The former theme comes back when it goes.
class IconTheme
{
public:
    IconTheme(const QString &context, const QString &iconName, bool withIcon);
    ~IconTheme();
    IconTheme(const IconTheme &) = delete;
    IconTheme &operator=(const IconTheme &) = delete;

    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_dir;
    QStringList m_searchPaths;
    QString m_themeName;
    bool m_valid = false;
};

} // namespace SettingsForm

#endif // TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H
