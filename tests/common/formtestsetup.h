#ifndef TESTS_COMMON_FORMTESTSETUP_H
#define TESTS_COMMON_FORMTESTSETUP_H

#include <memory>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class HttpFixtureServer;
class QSqlRecord;
class RigProfile;
class StationProfile;
class TestDatabase;

// What the QSO form tests share: a fresh log with the real country file, and the log, station
// and layout every test case starts from.
namespace FormTestSetup {

// A fresh log (real SQLite file, migrated) with the real country file loaded, the statements
// of beforeData run, and then the data service started, so that lists it reads at its start
// (reference directories) can be filled first. Callsign lookups never reach the POTA service.
// Null, with a warning, when any step fails.
std::unique_ptr<TestDatabase> openLog(const QStringList &beforeData = {});

// A local server of the POTA activator list of the test data (K1ABC in US-0001 on 14.244 MHz and
// more), with the POTA spot cache pointed at it and waited for until it knows K1ABC. Null, with a
// warning, when the list cannot be served or does not arrive within 10 s.
std::unique_ptr<HttpFixtureServer> serveActivators();

// A local server of the solar data of the test data (flux 150, K index 2.5, an A index that is
// no number), with the propagation source pointed at it and every other propagation download at
// a closed port. Null, with a warning, when it cannot be served.
std::unique_ptr<HttpFixtureServer> serveSolarData();

// Runs one statement on the default connection; false, with the driver's error, on failure.
bool exec(const QString &statement);

// A value of a record as text; a null value (of any type) is the empty text.
QString textOf(const QSqlRecord &record, const char *name);

// The log as each test case starts: no contacts, no trigger refusing them, no contest running
// and no cached entity statuses.
bool startEmpty();

// Replaces every station profile by profiles; current names the selected one ("" for none).
void useStations(const QList<StationProfile> &profiles, const QString &current);

// A station profile of OK1TST with this name and locator.
StationProfile stationAt(const QString &name, const QString &locator);

// A profile named "Home" of an operator in Brno: Jana, entity 503 (Czech Republic), CQ zone 15,
// ITU zone 28, summit "ok/jm-001".
StationProfile stationInBrno(const QString &callsign, const QString &locator, const QString &operatorCall = {});

// A contact as a digital-mode program hands it over (a record of every column of "contacts"),
// ended a minute after its start.
QSqlRecord externalContact(const QString &callsign, const QDateTime &start, const QVariant &freq = 14.074,
                           const QVariant &band = QStringLiteral("20m"), const QString &mode = QStringLiteral("FT8"));

// The latest stored contact matching the condition (an SQL expression), empty when none does.
QSqlRecord storedRow(const QString &where);

// The only station profile, current: "Home", OK1TST in JN89.
void useHomeStation();

// A main window made after this downloads no club list at start (none enabled, no address).
bool noClubListsAtStart();

// A main window made after this sends its propagation downloads to a closed local port, so that
// no test resolves a public host.
void noPropagationDownloads();

// Replaces every rig profile by profiles; current names the selected one ("" for none). False
// when the profiles or the selection cannot be stored.
bool useRigs(const QList<RigProfile> &profiles, const QString &current);

// The classic layout: no stored layout, none selected.
void useClassicLayout();

// The classic layout with rowA as its first row of fields, selected.
void useLayout(const QList<int> &rowA);

// A widget of the form by its object name; a missing one ends the test run.
template<typename T = QWidget>
T *child(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

} // namespace FormTestSetup

#endif // TESTS_COMMON_FORMTESTSETUP_H
