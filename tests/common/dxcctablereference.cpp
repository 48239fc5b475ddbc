/*
 * Builds the reference SQL for the band status table and sets up a station profile for its tests.
 * dxccTablePlainStatement uses sqlQuoted for band comparisons, but only doubles apostrophes for
 * the column aliases. It then puts three CASE maxima per band into a summary CTE, which is joined
 * to every distinct dxcc group of the modes table. useStationProfile writes through the shared
 * StationProfilesManager, so its effect outlasts the call.
 */
#include "common/dxcctablereference.h"

#include <QStringList>

#include "data/bandplan.h"
#include "data/stationprofile.h"

QString sqlQuoted(const QString &text)
{
    // Example: 2m becomes '2m', and O'Brien becomes 'O''Brien'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString dxccTablePlainStatement(const QList<Band> &bands, const QString &stationFilter, const QString &condition)
{
    QStringList summary;
    QStringList output;
    for (const Band &band : bands) {
        const QString name = sqlQuoted(band.name);
        // The alias is placed inside single quotes that the templates below write, so only its
        // apostrophes are doubled and no outer quotes are added.
        const QString alias = QString(band.name).replace(u'\'', QStringLiteral("''"));
        for (const char *service : {"eqsl", "lotw", "paper"}) {
            // The paper service reads qsl_rcvd; eqsl and lotw read eqsl_qsl_rcvd and
            // lotw_qsl_rcvd.
            const QString column = QLatin1String(service) == QLatin1String("paper")
                                       ? QStringLiteral("qsl_rcvd")
                                       : QLatin1String(service) + QStringLiteral("_qsl_rcvd");
            // Per band and service: 2 when a contact on that band is confirmed ('Y'), 1 when only
            // unconfirmed ones exist, 0 when none is on it. Band 20m with lotw gives the column
            // '20m_lotw'.
            summary << QStringLiteral(" MAX(CASE WHEN band = %1 THEN  CASE WHEN (%2 = 'Y') THEN 2 ELSE 1 END  ELSE 0 END) as '%3_%4'")
                           .arg(name, column, alias, QLatin1String(service));
        }
        // The three per-service values are joined as text, so 2, 1 and 0 give '210'.
        output << QStringLiteral(" c.'%1_eqsl' || c.'%1_lotw'|| c.'%1_paper' as '%1'").arg(alias);
    }
    // The outer join from every distinct dxcc of modes keeps groups without matching contacts as
    // rows with null band columns.
    return QStringLiteral("WITH dxcc_summary AS ( SELECT m.dxcc , %1 FROM contacts c LEFT OUTER JOIN modes m on c.mode = m.name"
                          " WHERE %2 AND %3 GROUP BY m.dxcc ) SELECT translate_to_locale(m.dxcc), %4 FROM"
                          " (SELECT DISTINCT dxcc FROM modes) m LEFT OUTER JOIN dxcc_summary c ON c.dxcc = m.dxcc ORDER BY m.dxcc")
        .arg(summary.join(u','), stationFilter, condition, output.join(u','));
}

bool useStationProfile(const QString &name, int dxcc)
{
    StationProfilesManager *manager = StationProfilesManager::instance();
    // An empty name only clears the selection; nothing is added or saved.
    if (name.isEmpty())
        return manager->setCurProfile1(QString());
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JN79US");
    profile.dxcc = dxcc;
    manager->addProfile(name, profile);
    // The profile is selected only after it was saved successfully.
    return manager->save() && manager->setCurProfile1(name);
}
