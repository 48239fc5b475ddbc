#ifndef UI_COMPONENT_PROXYSTYLE_H
#define UI_COMPONENT_PROXYSTYLE_H

#include <QProxyStyle>

// Shows tool tips of the logbook table at once: the contact card of a callsign is the point
// of hovering over it.
class ProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit ProxyStyle(QStyle *style = nullptr);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

#endif // UI_COMPONENT_PROXYSTYLE_H
