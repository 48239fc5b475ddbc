/*
 * Header-only helper for the rig panel tests; the guard keeps its inline function from being
 * defined twice in one translation unit.
 */
#ifndef TESTS_RIGPANEL_RIGPANELWIRING_H
#define TESTS_RIGPANEL_RIGPANELWIRING_H

#include <QObject>

#include "data/rigprofile.h"
#include "rig/rig.h"
#include "ui/rigwidget.h"

// Connects the rig worker and the profile manager to the panel as the main window does.
inline void wirePanelAsTheWindowDoes(RigWidget *panel)
{
    // Rig::instance() is the rig worker's object. When it runs in another thread, these default
    // connections deliver its reports to the panel as queued calls.
    Rig *rig = Rig::instance();
    QObject::connect(rig, &Rig::frequencyChanged, panel, &RigWidget::updateFrequency);
    QObject::connect(rig, &Rig::splitChanged, panel, &RigWidget::updateSplit);
    QObject::connect(rig, &Rig::modeChanged, panel, &RigWidget::updateMode);
    QObject::connect(rig, &Rig::powerChanged, panel, &RigWidget::updatePWR);
    QObject::connect(rig, &Rig::vfoChanged, panel, &RigWidget::updateVFO);
    QObject::connect(rig, &Rig::ritChanged, panel, &RigWidget::updateRIT);
    QObject::connect(rig, &Rig::xitChanged, panel, &RigWidget::updateXIT);
    QObject::connect(rig, &Rig::pttChanged, panel, &RigWidget::updatePTT);
    QObject::connect(rig, &Rig::rigConnected, panel, &RigWidget::rigConnected);
    QObject::connect(rig, &Rig::rigDisconnected, panel, &RigWidget::rigDisconnected);
    // A profile change makes the panel rebuild its profile combo.
    QObject::connect(RigProfilesManager::instance(), &RigProfilesManager::profileChanged, panel,
                     &RigWidget::refreshRigProfileCombo);
}

#endif // TESTS_RIGPANEL_RIGPANELWIRING_H
