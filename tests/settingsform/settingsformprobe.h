#ifndef TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H
#define TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H

#include <QList>
#include <QPoint>
#include <QStringList>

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

} // namespace SettingsForm

#endif // TESTS_SETTINGSFORM_SETTINGSFORMPROBE_H
