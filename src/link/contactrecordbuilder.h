#ifndef LINK_CONTACTRECORDBUILDER_H
#define LINK_CONTACTRECORDBUILDER_H

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <limits>
#include <optional>

class PropConditions;
class StationProfile;

// Builds the row of "contacts" for a new contact: from what the QSO form shows, and the
// completion every new contact gets before it is written (a contact typed into the form and one
// handed over by another program alike): the station profile's fields, the QSL defaults, prefix,
// distance, rotator position, solar indices, power, band, satellite data, rig and antenna, and
// the contest exchange. It reads the form through plain values, so that it runs without one.
//
// GUI thread, on the default database connection; the rotator and the propagation source are
// only read. Apart from the record, nothing is changed: what completing means for the form (a
// new contest, the next serial, a warning) comes back as a Completion.
class ContactRecordBuilder
{
public:
    // The contact as the form shows it, texts as typed (the builder upper-cases and strips
    // accents where the column wants it).
    struct FormValues
    {
        QDateTime start;   // UTC, whole seconds
        QDateTime end;
        QString callsign;   // the upper-cased callsign the lookups accepted
        QString rstSent;
        QString rstRcvd;
        QString name;
        QString qth;
        QString grid;
        double freqTX = 0.0;   // MHz
        double freqRX = 0.0;   // MHz
        QString mode;
        QString submode;
        QString cqz;   // zone fields as typed
        QString ituz;
        int dxcc = 0;      // the partner's entity; ignored while country is empty
        QString country;
        QString cont;
        QString county;
        QString state;
        QString iota;
        QString sig;
        QString sigInfo;
        QString qslSentVia;   // the code of the route chosen ("B", "D", "E"), empty for none
        // Kilometres to the partner's locator; NaN unless the position came from the locator.
        double distance = std::numeric_limits<double>::quiet_NaN();
        QString altitude;   // "1234 m" as the summit label shows it, or empty
        QString sota;
        QString pota;
        QString dok;
        QString vucc;
        QString wwff;
        QString comment;
        QString notes;
        QString qslVia;
        QString age;
        QString email;
        QString web;
        QString rigDX;
        QString qslMsg;
        QString skcc;
        QString uksmg;
        QString fists;
        QString fistsCC;
    };

    // The contest exchange fields; one the form's layout does not place has no value.
    struct Exchange
    {
        std::optional<QString> contestID;
        std::optional<QString> srxString;
        std::optional<QString> stxString;
        std::optional<QString> srx;
        std::optional<QString> stx;
        std::optional<QString> rxPwr;
        bool srxStringUpperCase = false;   // the received exchange mirrors the locator
    };

    // What the form offers every record it completes, read when the record is completed.
    struct FormDefaults
    {
        // The station in the form: the received exchange belongs to it, and to no other.
        QString callsign;
        QString qslSent = QStringLiteral("N");   // sent status codes chosen ("N", "Y", "R" ...)
        QString lotwQslSent = QStringLiteral("N");
        QString eqslQslSent = QStringLiteral("N");
        double powerW = 0.0;   // 0: none
        QString propagationMode;   // the translated name shown, empty for none
        QString satMode;           // the translated name shown
        QString satName;
        QString bandTX;   // the band shown for the transmit frequency
        QString rig;      // rig and antenna profile names
        QString antenna;
        Exchange exchange;
    };

    // What completing a record means beyond it, for the form to do in this order.
    struct Completion
    {
        // The contest ID without accents, for the form to show; empty when there is none.
        QString contestID;
        // The record opens a new contest, begun at its start_time: the serials start over.
        bool startsContest = false;
        // The sent serial the record took from the form; the form shows the next one.
        std::optional<int> sentSerial;
        // Exchange values the form holds are not stored: there is no contest ID.
        bool exchangeLost = false;
    };

    // Sent serials are shown with at least three digits.
    static QString serialText(int number);
    // The serial the first contact of a new contest is given.
    static constexpr int firstSerial = 1;

    // An empty record of every column of "contacts" but "id", in table order.
    static QSqlRecord contactColumns();

    // The solar indices come from there; none until set. Not owned.
    void setPropConditions(PropConditions *conditions) { m_propConditions = conditions; }

    // The record of a contact typed into the form: every column the form fills.
    static QSqlRecord fromForm(const FormValues &values);

    // Brings the plain and international text columns in step: a plain value fills an empty
    // international one, an international value fills an empty plain one without accents.
    static void reconcileIntlFields(QSqlRecord &record);

    // Fills what the record leaves empty (some fields always: the received QSL flags, the
    // distance, the rotator position) from the profile, the form's defaults and the station's
    // sources. The record must hold callsign and start_time.
    Completion addAddlFields(QSqlRecord &record, const StationProfile &profile, const FormDefaults &defaults) const;

    // Whether a contact with this contest ID opens a new contest: the running one is another
    // (compared exactly).
    static bool startsContest(const QString &contestID);

    // A contact handed over by another program: zones that are none taken out, the entity's
    // number, country, zones and continent (by its number, else by callsign), the locator tidied.
    static void addEntityFields(QSqlRecord &record, const QString &callsign);

    // The record is of the station the form shows: what the sender left empty comes from the
    // form; the form's place only when the locators agree, and then the form's zones win.
    static void takeFormValues(QSqlRecord &record, const FormValues &form);

    // Reads the one ADIF record of another program's message into the record (every column of
    // "contacts" but "id", values cleared), as the import reads a file: a value longer than its
    // field holds is cut, with a warning line that names the field and its length. Returns why
    // the record must be refused (a key value that cannot be one, such as a callsign of a
    // kilobyte), or an empty text.
    static QString readAdif(const QString &adif, QSqlRecord &record);

    // The same limits for a record another program's message filled column by column: a text
    // longer than its column holds is cut, with a warning line; a key column's value is not
    // cut, the answer then says why the record must be refused. "fields" is left alone: each
    // value in it was held to its limit by readAdif.
    static QString limitValues(QSqlRecord &record);

    // Writes a completed record as a new row: only the columns of the table that carry a value.
    // On success the record gets the new row's id in front; false with the driver's error text.
    static bool insert(QSqlRecord &record, QString &error);

private:
    PropConditions *m_propConditions = nullptr;
};

#endif // LINK_CONTACTRECORDBUILDER_H
