#ifndef TESTS_AWARDS_AWARDTESTLOG_H
#define TESTS_AWARDS_AWARDTESTLOG_H

#include <QComboBox>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QTranslator>

#include "common/formtestsetup.h"
#include "data/stationprofile.h"

// What the award tests share: the small log of tests/data/awards and a translation that puts
// an apostrophe into every caption an award table quotes.

// Runs the statements of an SQL file of tests/data/awards (one statement ends with ";" at the
// end of a line). False, with a warning, on the first that fails.
inline bool loadAwardSql(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/awards/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString statement;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("--")))
            continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            QSqlQuery query;
            if (!query.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
                return false;
            }
            statement.clear();
        }
    }
    return true;
}

// The enabled bands of the tests' tables: 40m, 20m and 2m (then SAT and EME).
inline bool enableTestBands()
{
    QSqlQuery query;
    return query.exec(QStringLiteral("UPDATE bands SET enabled = (name IN ('40m', '20m', '2m'))"));
}

// Makes current the row of an own-entity box (column 0 the entity number) that holds entity.
inline void chooseOwnEntity(QComboBox *box, const QString &entity)
{
    for (int row = 0; row < box->count(); ++row) {
        if (box->model()->index(row, 0).data().toString() == entity)
            box->setCurrentIndex(row);
    }
}

// Makes the only station profile one of the entity (0: no station profile at all).
inline void useStationOfEntity(int dxcc)
{
    if (dxcc == 0) {
        FormTestSetup::useStations({}, QString());
        return;
    }
    StationProfile station = FormTestSetup::stationAt(QStringLiteral("Home"), QStringLiteral("JO70FD"));
    station.dxcc = dxcc;
    FormTestSetup::useStations({station}, station.profile_name);
}

// The rows of a test of the own entity a dialog opens on, for a log whose first own entity is
// first and that also holds contacts from 230 and 503 (not from 291): the station profile's
// entity (0 for no station profile) and the entity chosen.
inline void stationEntityRows(const QString &first)
{
    QTest::addColumn<int>("profileEntity");
    QTest::addColumn<QString>("selected");

    QTest::newRow("no station profile: the first row") << 0 << first;
    QTest::newRow("the profile's entity, not the lowest") << 503 << "503";
    QTest::newRow("the profile's entity, the lowest") << 230 << "230";
    QTest::newRow("an entity the log has no contact from: the first row") << 291 << first;
}

// Every caption of the award tables with an apostrophe in it.
class ApostropheTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString text = QString::fromUtf8(sourceText);
        const QString where = QString::fromUtf8(context);
        if (where == QLatin1String("QObject")
            && (text == QLatin1String("TOTAL Worked") || text == QLatin1String("TOTAL Confirmed")
                || text == QLatin1String("Confirmed") || text == QLatin1String("Worked")))
            return text + QStringLiteral(" d'it");
        if (where == QLatin1String("AwardsDialog")
            && (text == QLatin1String("DELETED") || text == QLatin1String("Europe")
                || text == QLatin1String("North America")))
            return text + QStringLiteral(" l'a");
        return QString();
    }
};

#endif // TESTS_AWARDS_AWARDTESTLOG_H
