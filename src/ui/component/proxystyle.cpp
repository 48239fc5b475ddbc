/*
 * Wraps a style and changes one of its hints.
 */
#include "ui/component/proxystyle.h"

ProxyStyle::ProxyStyle(QStyle *style)
    : QProxyStyle(style)
{
}

int ProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    // Tool tips show without waiting; every other hint comes from the wrapped style.
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

#include "moc_proxystyle.cpp"
