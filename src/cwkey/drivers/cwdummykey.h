#ifndef CWKEY_DRIVERS_CWDUMMYKEY_H
#define CWKEY_DRIVERS_CWDUMMYKEY_H

#include "cwkey/drivers/cwkey.h"

// A key that keys nothing: it logs what it would send, for trying macros without a keyer.
// Always iambic B at 25 WPM, whatever the profile holds; it never fails.
class CWDummyKey : public CWKey
{
    Q_OBJECT
public:
    explicit CWDummyKey(QObject *parent = nullptr);

    bool open() override;
    bool close() override;
    bool sendText(const QString &text) override;
    bool setWPM(const short wpm) override;
    QString lastError() override;
    bool immediatelyStop() override;

private:
    bool isOpen = false;
};

#endif // CWKEY_DRIVERS_CWDUMMYKEY_H
