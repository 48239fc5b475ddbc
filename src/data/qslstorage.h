#ifndef DATA_QSLSTORAGE_H
#define DATA_QSLSTORAGE_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QSqlQuery;
class QSqlRecord;

// One stored card with its raw file bytes (never the stored Base64 text).
class QSLObject
{
public:
    enum SourceType
    {
        PAPER = 0,
        EQSL = 1,
    };

    // In which form a constructor receives the card's bytes.
    enum DataFormat
    {
        BASE64FORM = 0,
        RAWBYTES = 1,
    };

    QSLObject() = default;
    // contactId comes from the record's "id"; BASE64FORM decodes the bytes.
    QSLObject(const QSqlRecord &qso, SourceType source, const QString &name, const QByteArray &bytes,
              DataFormat format);

    quint64 contactId = 0;
    SourceType source = PAPER;
    QString name;
    QByteArray data;
};

// One card as the gallery lists it: the contact's details without the image bytes.
struct QSLGalleryItem
{
    quint64 contactId = 0;
    int source = QSLObject::PAPER;
    QString name;
    QString callsign;
    QDateTime startTime;
    QString country;   // in the user's language
    bool favorite = false;
};

// The card files of the contacts, kept in the log file (table contacts_qsl_cards) so that they
// travel with it. A card is keyed by contact, source and name; deleting a contact deletes its
// cards. Every operation is one statement on the default connection, so GUI thread only; no
// state besides the gallery's query text. Failures end in an empty or false result and a
// debug line, never in a message to the operator.
class QSLStorage : public QObject
{
    Q_OBJECT
public:
    // The distinct values over the contacts that have a card, each list and key order plain
    // string order ("160m" before "20m" before "2m").
    struct FilterValues
    {
        QMap<QString, int> countries;   // translated country name -> DXCC entity
        QMap<QString, QStringList> yearMonths;   // "2024" -> "01".."12"
        QStringList bands;
        QStringList modes;
        QStringList continents;
    };

    explicit QSLStorage(QObject *parent = nullptr);
    ~QSLStorage() override;

    // Adds the card or replaces the one with the same key; a replaced card loses its favourite mark.
    bool add(const QSLObject &qsl);
    // True also when no card matched.
    bool remove(const QSqlRecord &qso, QSLObject::SourceType source, const QString &name);
    // In ascending name order.
    QStringList getAvailableQSLNames(const QSqlRecord &qso, QSLObject::SourceType source) const;
    // Empty data when there is no such card.
    QSLObject getQSL(const QSqlRecord &qso, QSLObject::SourceType source, const QString &name) const;
    QByteArray getQSLData(quint64 contactId, int source, const QString &name) const;
    bool isFavorite(quint64 contactId, QSLObject::SourceType source, const QString &name) const;
    // True also when no card matched.
    bool setFavorite(quint64 contactId, QSLObject::SourceType source, const QString &name, bool favorite);

    FilterValues getDistinctFilterValues() const;
    // Every gallery list is newest contact first.
    QList<QSLGalleryItem> getGalleryItems() const;
    QList<QSLGalleryItem> getGalleryItemsByBand(const QString &band) const;
    QList<QSLGalleryItem> getGalleryItemsByMode(const QString &mode) const;
    QList<QSLGalleryItem> getGalleryItemsByContinent(const QString &continent) const;
    QList<QSLGalleryItem> getGalleryItemsByDxcc(int dxcc) const;
    QList<QSLGalleryItem> getGalleryItemsByYear(const QString &year) const;
    // year with four digits, month with two ("03").
    QList<QSLGalleryItem> getGalleryItemsByYearMonth(const QString &year, const QString &month) const;
    QList<QSLGalleryItem> getGalleryItemsFavorite() const;

private:
    static QList<QSLGalleryItem> fetchGalleryItems(QSqlQuery &query);
    // Prepares the base query with tail, binds the string values (":dxcc" as int) and fetches.
    QList<QSLGalleryItem> galleryQuery(const QString &tail, const QList<QPair<QString, QVariant>> &bindings,
                                       const QString &emptyMessage) const;

    QString galleryBaseQuery;
};

#endif // DATA_QSLSTORAGE_H
