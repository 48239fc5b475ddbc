#ifndef UI_WSJTXWIDGET_H
#define UI_WSJTXWIDGET_H

#include <QHash>
#include <QWidget>

#include "core/wsjtxentry.h"
#include "core/wsjtxmessage.h"

// The WSJT-X panel as far as the alerts and notifications need it: every CQ decode becomes a
// spot (entity, band, status and dupe count looked up, distance from the station's locator)
// and goes out through CQSpot. The frequency and mode come from the last status of the same
// program; a decode before any status has neither. GUI thread.
class WsjtxWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WsjtxWidget(QWidget *parent = nullptr);

public slots:
    void statusReceived(WsjtxStatus status);
    void decodeReceived(WsjtxDecode decode);

signals:
    void CQSpot(WsjtxEntry entry);

private:
    QHash<QString, WsjtxStatus> m_lastStatus;   // by program id
};

#endif // UI_WSJTXWIDGET_H
