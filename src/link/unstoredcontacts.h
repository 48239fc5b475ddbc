#ifndef LINK_UNSTOREDCONTACTS_H
#define LINK_UNSTOREDCONTACTS_H

#include <QList>
#include <QSqlRecord>
#include <QString>

// Contacts handed over by other programs (WSJT-X, JTDX, fldigi) that the log could not take
// (held lock, full disk, read-only file), kept until it can: in memory and in a small file beside
// the log, so that they survive the end of the program. The file is rewritten whole after each
// change, atomically (an interrupted write leaves the previous file), and removed once nothing
// is kept. Values keep their kinds (texts, numbers, date-times).
//
// GUI thread; no database access of its own.
class UnstoredContacts
{
public:
    struct Entry
    {
        QSqlRecord record;
        // Completed as the form completes an external contact (band, DXCC, station profile ...):
        // only the insert is left. Otherwise it never passed the duplicate check.
        bool completed = false;
    };

    // "unstored-contacts.json" in the log's directory.
    static QString defaultFilePath();

    explicit UnstoredContacts(const QString &filePath = defaultFilePath());

    QString filePath() const { return m_filePath; }

    // Reads the contacts kept by an earlier run into records of the given columns (those of
    // "contacts" without "id"); names the table no longer has are dropped. A missing file is no
    // error. False when the file cannot be read or is not such a list: it is then left alone (and
    // set aside on the next save as "unstored-contacts.json.unreadable") for the operator.
    bool load(const QSqlRecord &columns);

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype count() const { return m_entries.size(); }
    const QList<Entry> &entries() const { return m_entries; }

    void append(const Entry &entry);
    // Removes the first kept contact (once stored or found in the log).
    void removeFirst();
    // Replaces the first kept contact (completed after a retry whose insert failed again).
    void replaceFirst(const Entry &entry);

    // Writes the kept contacts to the file, or removes it when none are kept. False with the
    // reason when the file cannot be written: the contacts are still kept in memory.
    bool save(QString *error = nullptr);

private:
    QString m_filePath;
    QList<Entry> m_entries;
    bool m_unreadable = false;   // the file found at load could not be read
};

#endif // LINK_UNSTOREDCONTACTS_H
