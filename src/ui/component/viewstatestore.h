#ifndef UI_COMPONENT_VIEWSTATESTORE_H
#define UI_COMPONENT_VIEWSTATESTORE_H

#include <QString>

#include <functional>

// Stores what a window remembers of how it was last seen (a column layout, a splitter, a
// geometry, a filter choice, a last folder, the form's defaults): every value of one moment in
// one write that does not wait for another writer. Such a value is no change the operator made:
// one that was not stored is named in one log line, and the window goes on as it is. Window
// thread only; writes must not process events.
class ViewStateStore
{
public:
    // what names the state in the log line. True when every value was stored.
    static bool store(const QString &what, const std::function<bool()> &writes);
};

#endif // UI_COMPONENT_VIEWSTATESTORE_H
