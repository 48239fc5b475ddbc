#ifndef UI_DELETEHIGHLIGHTEDDXSERVERWHENDELPRESSEDEVENTFILTER_H
#define UI_DELETEHIGHLIGHTEDDXSERVERWHENDELPRESSEDEVENTFILTER_H

#include <QObject>

// Installed on the cluster server combo box: Control+Delete (no other modifier) asks for the
// current server to be deleted and is consumed; every other event passes.
class DeleteHighlightedDXServerWhenDelPressedEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void deleteServerItem();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // UI_DELETEHIGHLIGHTEDDXSERVERWHENDELPRESSEDEVENTFILTER_H
