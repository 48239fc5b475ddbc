#ifndef UI_COMPONENT_PROFILECHOICE_H
#define UI_COMPONENT_PROFILECHOICE_H

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QString>

#include "core/logwritetransaction.h"

class QWidget;

// The operator's choice of the current profile in a combo box. The profile manager stores the
// choice in one write that does not wait for another writer. One the log does not take leaves
// the profile in use as it was: the combo shows that one again and a box says why. In a
// read-only log the manager keeps the choice in memory, as designed, and so does the combo.
// Window thread only.
class ProfileChoice
{
    Q_DECLARE_TR_FUNCTIONS(ProfileChoice)

public:
    // Makes name the current profile of manager (a ProfileManagerSQL); what names the kind of
    // profile for the operator. True when name is the current profile now.
    template<typename Manager>
    static bool choose(Manager *manager, const QString &name, QComboBox *combo, QWidget *parent, const QString &what)
    {
        LogWriteTransaction::Outcome outcome;
        if (manager->setCurProfile1(name, &outcome))
            return true;
        // Shown again: the profile in use, as the manager holds it.
        if (combo) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentText(manager->getCurProfile1().profile_name);
        }
        refuse(parent, what, name, outcome);
        return false;
    }

private:
    static void refuse(QWidget *parent, const QString &what, const QString &name,
                       const LogWriteTransaction::Outcome &outcome);
};

#endif // UI_COMPONENT_PROFILECHOICE_H
