#ifndef LOGFORMAT_POTAADIFORMAT_H
#define LOGFORMAT_POTAADIFORMAT_H

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "logformat/adiformat.h"

class QFile;

// POTA contacts as ADI: one file per activated park in the export directory, named
// "<station callsign>@<park>-<yyyyMMdd-hhmm of the export>.adif" ("...-2.adif", "-3", ... when
// a file of that name is there already: no export overwrites another), and the contacts hunted from
// no park of one's own into the chosen file (this object's stream). Before writing, the POTA
// references move into the SIG and SIG_INFO fields, and a contact at or with several parks
// becomes one record per pair of parks.
//
// The callsign and park go into the file name with path separators, reserved and control
// characters replaced by "_"; a part with a ".." path segment is refused. Contacts that could
// not be written to a park file (refused name, file not opened, write error) are counted and
// described, and once the export has ended they make the export run fail with that
// description; the other contacts are written all the same. exportEnd writes the park files
// out and checks them; the destructor closes them.
class PotaAdiFormat : public AdiFormat
{
    Q_OBJECT

public:
    explicit PotaAdiFormat(QTextStream &stream);
    ~PotaAdiFormat() override;

    // The directory of the park files; while it is empty nothing is written.
    void setExportDirectory(const QString &directory);

    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;
    void exportEnd() override;
    bool importNext(QSqlRecord &record) override;

    // Contacts of this export of which at least one record could not be written, and why.
    int failedContacts() const { return int(m_failedContacts.size()); }
    QStringList writeProblems() const { return m_writeProblems; }
    // The park files this export created (none was there before), for a caller that must
    // take a failed or cancelled export back.
    QStringList createdFiles() const { return m_createdFiles; }

    // The file name of a park file: the parts sanitised as above; null when a part is refused.
    static QString parkFileName(const QString &callsign, const QString &park, const QDateTime &exportTime);

protected:
    QString outputError() const override;

private:
    struct PotaParkFile;

    bool isValidPotaRecord(const QSqlRecord &record) const;
    void preparePotaField(QSqlRecord &record, const QString &referenceColumn, const QString &infoColumn,
                          const QString &activityColumn);
    void moveFieldValue(QSqlRecord &record, const QString &from, const QString &to);
    void expandParkRecord(QList<QSqlRecord> &records, const QString &column);
    // The writer of the record's park file, opened on first use, which then holds the
    // current contact; null when the file cannot be named or opened.
    AdiFormat *getActivatorParkFormatter(const QSqlRecord &record);
    // Opens the park file under name, or under name with a counter when a file has it; false
    // (with the problem noted) when none can be opened.
    bool openNewParkFile(const QString &name, PotaParkFile &parkFile);
    // Notes a problem once, however many contacts it hits.
    void addWriteProblem(const QString &problem);

    QString exportDirectory;
    const QDateTime exportTime;
    std::map<QString, std::unique_ptr<PotaParkFile>> parkFiles;   // by file name
    int m_currentContact = -1;            // sequence number of the contact being exported
    QSet<int> m_failedContacts;
    QStringList m_writeProblems;
    QStringList m_createdFiles;
    bool m_ended = false;
};

#endif // LOGFORMAT_POTAADIFORMAT_H
