#ifndef SERVICE_EQSL_EQSLQSLDOWNLOADER_H
#define SERVICE_EQSL_EQSLQSLDOWNLOADER_H

#include <QObject>
#include <QString>

class QSqlRecord;

// Fetches the eQSL card image of a contact. Until the eQSL service exists it answers from its
// configured result (a file path or an error text), else from the contact's stored eQSL card
// written to a temporary file, else with an error; always after the call returns.
class EQSLQSLDownloader : public QObject
{
    Q_OBJECT
public:
    explicit EQSLQSLDownloader(QObject *parent = nullptr);

    void getQSLImage(const QSqlRecord &qso);

    // The answer of every later getQSLImage: a non-empty path is found, else error.
    static void setPendingAnswer(const QString &path, const QString &error);
    // How often abortDownload was called in this process (tests).
    static int abortCount();

public slots:
    void abortDownload();

signals:
    void QSLImageFound(const QString &path);
    void QSLImageError(const QString &error);

private:
    bool m_aborted = false;
};

#endif // SERVICE_EQSL_EQSLQSLDOWNLOADER_H
