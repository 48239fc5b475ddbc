#ifndef LOGFORMAT_CABRILLOTEMPLATESTORE_H
#define LOGFORMAT_CABRILLOTEMPLATESTORE_H

#include <QList>
#include <QString>

// The Cabrillo templates kept in the database: each gives the text of the "CONTEST:" line, a
// default CATEGORY-MODE and the ordered columns of a QSO line. Read-only access for the
// exporter and the template dialogs; the operations run on the default database connection
// (the GUI thread) and report failures only as warnings in the debug log.
//
// CabrilloFormat inherits these, so callers write CabrilloFormat::templateList() and
// CabrilloFormat::TemplateInfo.
class CabrilloTemplateStore
{
public:
    struct TemplateInfo
    {
        int id = -1;                  // -1: no such template
        QString name;
        QString contestNameForHeader;
        QString defaultCategoryMode;
    };

    struct ColumnDef
    {
        int position = 0;
        QString dbField;              // column of "contacts"; empty for the transmitter column
        int width = 0;
        QString formatter;            // formatter id; empty means plain text
        QString label;                // heading in the editor; not written to the log
    };

    // Every template, ordered by name; empty when the table cannot be read.
    static QList<TemplateInfo> templateList();
    // The template with this id, or one with id -1 and empty texts.
    static TemplateInfo templateInfo(int templateId);
    // The template's columns by ascending position; empty for an unknown id.
    static QList<ColumnDef> loadTemplateColumns(int templateId);
};

#endif // LOGFORMAT_CABRILLOTEMPLATESTORE_H
