// The DXCC entities as the log's views and pickers read them, with the Club Log list loaded,
// with only the country file, and with no list at all (a first start offline): the DXCC award,
// the DXCC submission list and the logbook's country filter give the same entities and counts,
// and every entity picker offers the same current entities, so that a station profile can be
// made before any list was downloaded.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <memory>

#include "awards/awardkinds.h"
#include "awardtestlog.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "models/awardstablemodel.h"
#include "service/lovdownloader.h"
#include "ui/alertruledetail.h"
#include "ui/dxccsubmissiondialog.h"
#include "ui/logbookwidget.h"
#include "ui/qsodetaildialog.h"
#include "ui/settingsdialog.h"

namespace {

// Which country lists the log holds.
enum Lists
{
    ClubLogAndCountryFile,
    CountryFileOnly,
    NoList,
};

// Loads a list from a file as the downloader loads its cached copy.
bool loadList(LOVDownloader::SourceType type, const QByteArray &content)
{
    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(type);
    QFile file(LogDatabase::dataDir().filePath(source.fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(source);
    return finished.count() == 1 && finished.at(0).at(0).toBool();
}

QByteArray testData(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool empty(const QStringList &tables)
{
    QSqlQuery query;
    for (const QString &table : tables) {
        if (!query.exec(QStringLiteral("DELETE FROM ") + table))
            return false;
    }
    return true;
}

// Column 0 of every row of a list model, without its placeholder row.
QStringList ids(const QAbstractItemModel *model, int firstRow)
{
    QStringList values;
    for (int row = firstRow; row < model->rowCount(); ++row)
        values << model->index(row, 0).data().toString();
    values.sort();
    return values;
}

// The list behind a combo box or a search box.
const QAbstractItemModel *listOf(const QWidget *picker)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(picker))
        return combo->model();
    const auto *proxy = picker ? picker->findChild<QSortFilterProxyModel *>() : nullptr;
    return proxy ? proxy->sourceModel() : nullptr;
}

// Column 0 of every row of a picker's list, without its placeholder row.
QStringList ids(const QWidget *picker, int firstRow)
{
    const QAbstractItemModel *model = listOf(picker);
    if (!model)
        return {QStringLiteral("no list")};
    return ids(model, firstRow);
}

} // namespace

class TestEntityLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void viewsGiveTheSameEntitiesAndCounts();
    void pickersOfferTheSameEntities();
    void stationProfileWithoutAnyList();

private:
    bool useLists(Lists lists);

    std::unique_ptr<TestDatabase> m_db;
    QByteArray m_clubLog;
    QByteArray m_countryFile;
};

void TestEntityLists::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_clubLog = FileCompressor::gunzip(testData(QStringLiteral("clublog/cty-2026-04-01.xml.gz")));
    m_countryFile = testData(QStringLiteral("cty/cty.csv"));
    QVERIFY(!m_clubLog.isEmpty());
    QVERIFY(!m_countryFile.isEmpty());
}

void TestEntityLists::init()
{
    QVERIFY(loadAwardSql(QStringLiteral("entitylists.sql")));
}

bool TestEntityLists::useLists(Lists lists)
{
    if (!empty({QStringLiteral("dxcc_zone_exceptions_clublog"), QStringLiteral("dxcc_prefixes_clublog"),
                QStringLiteral("dxcc_entities_clublog"), QStringLiteral("dxcc_prefixes_oskv"),
                QStringLiteral("dxcc_entities_oskv")}))
        return false;
    if (lists != NoList && !loadList(LOVDownloader::CTY, m_countryFile))
        return false;
    return lists != ClubLogAndCountryFile || loadList(LOVDownloader::CLUBLOGCTY, m_clubLog);
}

void TestEntityLists::viewsGiveTheSameEntitiesAndCounts()
{
    QWidget host;
    std::unique_ptr<BandTableAward> dxcc;
    for (BandTableAward *candidate : createAwardList()) {
        if (!dxcc && candidate->getKey() == QLatin1String("dxcc"))
            dxcc.reset(candidate);
        else
            delete candidate;
    }
    QVERIFY(dxcc);
    dxcc->createWidget(&host);
    AwardFilterParams filter;
    filter.myEntity = QStringLiteral("503");
    filter.modeGroups = {QStringLiteral("'NONE'"), QStringLiteral("'CW'"), QStringLiteral("'PHONE'"),
                         QStringLiteral("'DIGITAL'")};
    filter.confirmedConditions = {QStringLiteral("1=2 "), QStringLiteral(" lotw_qsl_rcvd = 'Y' "),
                                  QStringLiteral(" qsl_rcvd = 'Y' ")};

    QStringList seen[3];
    for (const Lists lists : {ClubLogAndCountryFile, CountryFileOnly, NoList}) {
        QVERIFY(useLists(lists));
        QStringList &views = seen[lists];

        // The award: its summary rows whole, how many entities it lists, which of them deleted.
        dxcc->updateData(filter);
        AwardsTableModel *model = dxcc->model();
        while (model->canFetchMore())
            model->fetchMore();
        int entities = 0;
        QStringList deleted;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QSqlRecord record = model->record(row);
            QStringList values;
            for (int column = 0; column < record.count(); ++column)
                values << record.value(column).toString();
            if (values.at(0) != QLatin1String("3")) {
                views << QStringLiteral("award: ") + values.join(u'|');
                continue;
            }
            ++entities;
            if (values.at(2).endsWith(QLatin1String("(DELETED)")))
                deleted << values.mid(3).join(u'|');
        }
        views << QStringLiteral("award entities: %1").arg(entities)
              << QStringLiteral("award deleted: ") + deleted.join(u';');

        // The submission list: the contacts that stand for the slots.
        {
            DXCCSubmissionDialog dialog;
            chooseOwnEntity(dialog.findChild<QComboBox *>(QStringLiteral("myEntityComboBox")), QStringLiteral("503"));
            const QAbstractItemModel *list = dialog.findChild<QTableView *>(QStringLiteral("submissionTableView"))->model();
            views << QStringLiteral("submission: ") + ids(list, 0).join(u',');
        }

        // The logbook's country filter: the entities of the log's contacts.
        {
            LogbookWidget logbook;
            views << QStringLiteral("filter: ")
                         + ids(logbook.findChild<QWidget *>(QStringLiteral("countrySelectFilter")), 1).join(u',');
        }
    }

    // Germany, the United States, Canada, Switzerland and the deleted GDR worked; 340 current
    // entities and the GDR listed.
    QVERIFY2(seen[ClubLogAndCountryFile].contains(QStringLiteral("award entities: 341")),
             qPrintable(seen[ClubLogAndCountryFile].join(u'\n')));
    QVERIFY(seen[ClubLogAndCountryFile].contains(QStringLiteral("filter: 1,229,230,287,291")));
    QVERIFY(seen[ClubLogAndCountryFile].contains(QStringLiteral("submission: 1,2,4,5")));
    QCOMPARE(seen[CountryFileOnly], seen[ClubLogAndCountryFile]);
    QCOMPARE(seen[NoList], seen[ClubLogAndCountryFile]);
}

void TestEntityLists::pickersOfferTheSameEntities()
{
    QSqlRecord contact;
    {
        QSqlQuery query(QStringLiteral("SELECT * FROM contacts WHERE id = 1"));
        QVERIFY(query.next());
        contact = query.record();
    }

    // Without a keyring the settings dialog says so in a box.
    DialogAnswerer answerer;
    QStringList seen[3];
    for (const Lists lists : {ClubLogAndCountryFile, CountryFileOnly, NoList}) {
        QVERIFY(useLists(lists));
        QStringList &pickers = seen[lists];
        {
            SettingsDialog dialog;
            pickers << QStringLiteral("station: ")
                           + ids(dialog.findChild<QWidget *>(QStringLiteral("stationCountryCombo")), 1).join(u',');
        }
        {
            AlertRuleDetail editor{QString()};
            for (const char *name : {"countryCombo", "spotterCountryCombo"})
                pickers << QString::fromLatin1(name) + QStringLiteral(": ")
                               + ids(editor.findChild<QWidget *>(QString::fromLatin1(name)), 1).join(u',');
        }
        {
            QSODetailDialog dialog(contact);
            for (const char *name : {"countryBox", "myCountryBox"})
                pickers << QString::fromLatin1(name) + QStringLiteral(": ")
                               + ids(dialog.findChild<QWidget *>(QString::fromLatin1(name)), 1).join(u',');
        }
    }

    // The station and alert pickers offer the 340 current entities, the contact's boxes every
    // entity, the deleted ones too.
    for (const QString &picker : std::as_const(seen[ClubLogAndCountryFile])) {
        const qsizetype count = picker.section(QStringLiteral(": "), 1).split(u',').size();
        QCOMPARE(count, picker.startsWith(QLatin1String("station")) || picker.contains(QLatin1String("Combo:"))
                            ? 340
                            : 402);
    }
    QCOMPARE(seen[CountryFileOnly], seen[ClubLogAndCountryFile]);
    QCOMPARE(seen[NoList], seen[ClubLogAndCountryFile]);
}

// Before any country list was loaded, the station page offers the compiled-in entities: a
// profile is added with a country chosen by hand.
void TestEntityLists::stationProfileWithoutAnyList()
{
    QVERIFY(useLists(NoList));
    DialogAnswerer answerer;
    SettingsDialog dialog;

    dialog.findChild<QLineEdit *>(QStringLiteral("stationProfileNameEdit"))->setText(QStringLiteral("Home"));
    dialog.findChild<QLineEdit *>(QStringLiteral("stationCallsignEdit"))->setText(QStringLiteral("OK1XYZ"));
    dialog.findChild<QLineEdit *>(QStringLiteral("stationLocatorEdit"))->setText(QStringLiteral("JO70FD"));
    auto *country = dialog.findChild<QComboBox *>(QStringLiteral("stationCountryCombo"));
    const int row = country->findText(QStringLiteral("Czech Republic"));
    QVERIFY(row > 0);
    country->setCurrentIndex(row);
    dialog.findChild<QLineEdit *>(QStringLiteral("stationCQZEdit"))->setText(QStringLiteral("15"));
    dialog.findChild<QLineEdit *>(QStringLiteral("stationITUEdit"))->setText(QStringLiteral("28"));
    dialog.findChild<QPushButton *>(QStringLiteral("stationAddProfileButton"))->click();

    const QAbstractItemModel *profiles =
        dialog.findChild<QListView *>(QStringLiteral("stationProfilesListView"))->model();
    QCOMPARE(profiles->rowCount(), 1);
    QCOMPARE(profiles->index(0, 0).data().toString(), QStringLiteral("Home"));
    // Nothing refused the profile (a box about the missing keyring may come).
    for (const DialogAnswerer::Answered &box : answerer.answered())
        QVERIFY2(!box.text.contains(QLatin1String("must not be empty")), qPrintable(box.text));
}

QTEST_MAIN(TestEntityLists)
#include "tst_entitylists.moc"
