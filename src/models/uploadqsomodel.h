#ifndef MODELS_UPLOADQSOMODEL_H
#define MODELS_UPLOADQSOMODEL_H

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>

// The contacts an upload would send, one row a contact: its time (UTC, formatted for display),
// callsign, mode and the names of the services it goes to. A row keeps only those values and a
// bit per service, so that a log of 100,000 unsent contacts costs a few megabytes, not a
// QStandardItem per cell. Read-only; GUI thread.
class UploadQSOModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TimeColumn = 0, CallsignColumn, ModeColumn, UploadToColumn, ColumnCount };

    struct Row
    {
        qulonglong id = 0;
        qint64 startMSecs = 0;    // UTC milliseconds since the epoch
        QString callsign;
        QString mode;
        quint32 services = 0;     // bit k: the service of serviceNames' index k takes the contact
    };

    // serviceNames in processing order; dateTimeFormat a QDateTime format for the time column.
    UploadQSOModel(const QStringList &serviceNames, const QString &dateTimeFormat, QObject *parent = nullptr);

    void setRows(QVector<Row> rows);
    const QVector<Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The service names of the mask joined by ", ", in processing order.
    QString uploadTo(quint32 services) const;

private:
    QStringList m_serviceNames;
    QString m_dateTimeFormat;
    QVector<Row> m_rows;
};

#endif // MODELS_UPLOADQSOMODEL_H
