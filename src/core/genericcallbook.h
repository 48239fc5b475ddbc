#ifndef CORE_GENERICCALLBOOK_H
#define CORE_GENERICCALLBOOK_H

#include <QString>

// What other panels ask of the callbook services.
class GenericCallbook
{
public:
    // The given template, or when it is empty the stored one ("callbook/weblookupurl"), or the
    // built-in QRZ.com page; with replace, every "<DXCALL>" becomes the callsign as passed (the
    // caller encodes it for an address).
    static QString getWebLookupURL(const QString &callsign, const QString &urlTemplate = QString(),
                                   bool replace = true);
};

#endif // CORE_GENERICCALLBOOK_H
