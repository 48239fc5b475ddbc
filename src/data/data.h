#ifndef DATA_DATA_H
#define DATA_DATA_H

#include <QObject>
#include <QString>

// The process-wide lookup object for callsigns, entities and reference lists.
class Data : public QObject
{
    Q_OBJECT
public:
    // A new debug-log path in the data directory, stamped with the current local time.
    static QString debugFilename();
};

#endif // DATA_DATA_H
