/*
 * Builds the generated form on this dialog, naming the dialog first when asked so setupUi keeps
 * that name. It also appends each recorded slot call for calledSlots().
 */
#include "settingsformhost.h"

SettingsFormHost::SettingsFormHost(const QString &presetName, QWidget *parent)
    : QDialog(parent)
{
    if (!presetName.isEmpty())
        setObjectName(presetName);
    form.setupUi(this);
}

QStringList SettingsFormHost::calledSlots() const
{
    QStringList names;
    for (const Call &call : m_calls)
        names << call.slot;
    return names;
}

void SettingsFormHost::record(const char *slot, const QVariant &argument)
{
    m_calls.append({QString::fromLatin1(slot), argument});
}
