#ifndef LOGFORMAT_CABRILLOFORMAT_H
#define LOGFORMAT_CABRILLOFORMAT_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "logformat/cabrillooptions.h"
#include "logformat/cabrillotemplatestore.h"
#include "logformat/logformat.h"

// A contest log in the Cabrillo 3.0 text form: START-OF-LOG, CREATED-BY, the CONTEST line of
// the template, the header lines from HeaderData, one "QSO:" line per contact laid out by
// the template's columns, and END-OF-LOG. Export only. Every line ends in a single line feed;
// the text goes out in the stream's encoding.
//
// Set the template, header and transmitter before the export starts: exportStart reads the
// template and decides whether the log is multi-operator, which then governs every QSO line.
class CabrilloFormat : public LogFormat, public CabrilloTemplateStore, public CabrilloOptions
{
    Q_OBJECT

public:
    // The header values, in the order of the header lines; the category fields carry the
    // values of the option lists.
    struct HeaderData
    {
        QString callsign;
        QString name;
        QString email;
        QString operators;
        QString address;             // up to 6 lines
        QString gridLocator;
        QString categoryOperator;
        QString categoryBand;
        QString categoryPower;
        QString categoryMode;
        QString categoryAssisted;
        QString categoryStation;
        QString categoryTransmitter;
        QString categoryTime;
        QString categoryOverlay;
        QString location;
        QString club;
        QString offtime;
        QString soapbox;             // any number of lines
    };

    explicit CabrilloFormat(QTextStream &stream);
    ~CabrilloFormat() override;

    void setTemplateId(int templateId);
    void setHeaderData(const HeaderData &data);
    void setTransmitterId(int transmitterId);

    void exportStart() override;
    void exportEnd() override;
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;

    // Reads the template into contestName and columns; both empty for an unknown template.
    void loadTemplate();
    // Tag to value: CALLSIGN always, every other tag only when its value is not empty.
    QMap<QString, QString> buildHeaderFields() const;
    // One tag over lines of at most 75 characters, wrapped at blanks, blank lines skipped;
    // at most maxLines lines (0 or less: no limit).
    void writeMultiLineField(const QString &tag, const QString &text, int maxLines);

    // One column value through its formatter, then padded with blanks or cut to the width
    // (a width of 0 or less leaves it as it is). Unknown formatter ids leave the value.
    static QString formatField(const QString &value, const QString &formatter, int width);

private:
    const QString cabrilloVersion = QStringLiteral("3.0");
    const QString createdBy = QStringLiteral("Tuvo");
    int templateId = -1;
    int transmitterId = 0;
    HeaderData headerData;
    QList<ColumnDef> columns;
    QString contestName;
    bool multiOperator = false;
    const QStringList headerTags;
};

#endif // LOGFORMAT_CABRILLOFORMAT_H
