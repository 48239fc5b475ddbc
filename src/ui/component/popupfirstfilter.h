#ifndef UI_COMPONENT_POPUPFIRSTFILTER_H
#define UI_COMPONENT_POPUPFIRSTFILTER_H

#include <QKeySequence>
#include <QObject>

// Lets an open popup (a combo box's drop-down, a completer's list, a menu) take a key before an
// application-wide shortcut on the same key does. Qt matches such shortcuts before the popup
// sees the key, so Escape meant to close a drop-down would run the shortcut and leave the
// drop-down open. While a popup is open the filter claims the key for the widget the key goes
// to, which then closes the popup as usual; with no popup open the shortcut runs.
//
// Installs itself on the application and leaves with its parent. GUI thread only.
class PopupFirstFilter : public QObject
{
    Q_OBJECT
public:
    PopupFirstFilter(const QKeySequence &key, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKeySequence m_key;
};

#endif // UI_COMPONENT_POPUPFIRSTFILTER_H
