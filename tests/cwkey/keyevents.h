#ifndef TESTS_CWKEY_KEYEVENTS_H
#define TESTS_CWKEY_KEYEVENTS_H

#include <QStringList>

class CWKey;
class CWKeyer;
class QObject;

// Writes every signal of a key or of the keyer into events, in the order they reach
// context's thread: "error:<error>|<detail>", "wpm:<n>", "echo:<text>", "button:<n>", and for
// the keyer "connected:<profile>" and "disconnected". events must outlive context.
void recordKeyEvents(CWKey *key, QObject *context, QStringList *events);
void recordKeyerEvents(CWKeyer *keyer, QObject *context, QStringList *events);

#endif // TESTS_CWKEY_KEYEVENTS_H
