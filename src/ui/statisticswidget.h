#ifndef UI_STATISTICSWIDGET_H
#define UI_STATISTICSWIDGET_H

#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/loglocale.h"

class MapPageController;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPieSeries;
class QSqlQuery;
class QStackedWidget;
class QWebEngineView;

// The statistics window: charts of the stored contacts (per year, month, weekday, hour, mode,
// band, continent, propagation; the confirmed share; the top countries and big grid squares; a
// distance histogram) and the log on the map page (stations with paths, worked and confirmed
// grids, the farthest contact), all narrowed by the own-station, band, date-range and user
// filters.
//
// One top-level window for the whole run. It computes nothing while hidden: a refresh asked for
// meanwhile is remembered and carried out at the next showing, so following every logged
// contact costs nothing until the operator looks. Statements run synchronously on the default
// connection; GUI thread only. Filter texts from the log and translated captions are written
// into the statements as literals with their apostrophes doubled.
class StatisticsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsWidget(QWidget *parent = nullptr);
    ~StatisticsWidget() override;

public slots:
    void mainStatChanged(int index);
    void dateRangeCheckBoxChanged(int state);
    void changeTheme(int themeMode, bool isDark);
    // Fresh lists and a fresh chart or map view now when shown, else at the next showing.
    void refreshWidget();
    // Recomputes and redraws the current kind; nothing while hidden.
    void refreshGraph();

protected:
    bool event(QEvent *event) override;

private:
    void buildForm();
    void initializeWidget();
    void refreshCombos();
    void refreshCombo(QComboBox *combo, const QString &sql);
    void setSubTypesCombo(int mainIndex);
    QStringList filterConditions() const;
    // The statement of a chart kind; empty for a sub-type it does not know.
    QString chartStatement(int mainIndex, int subIndex, const QString &conditions) const;
    void drawBarGraphs(const QString &title, QSqlQuery &query);
    void drawPieGraph(const QString &title, QPieSeries *series);
    void drawPercents(const QString &conditions);
    void showChart(QChart *chart);

    // The "Show on Map" views.
    void refreshMap(const QStringList &conditions);
    QString mapStateKey(const QStringList &conditions) const;
    void drawMyLocationsOnMap(QSqlQuery &query);
    // With a distance unit, column 4 holds the distance and the label gets it on a second line.
    void drawPointsOnMap(QSqlQuery &query, const QString &distanceUnit = QString());
    void drawFilledGridsOnMap(QSqlQuery &query);
    // The map page's controller, made and attached at the first showing.
    MapPageController *map();

    // The form.
    QGroupBox *groupBox = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QLabel *rangeLabel = nullptr;
    QCheckBox *useDateRangeCheckBox = nullptr;
    QDateTimeEdit *startDateEdit = nullptr;
    QLabel *toLabel = nullptr;
    QDateTimeEdit *endDateEdit = nullptr;
    QLabel *bandLabel = nullptr;
    QComboBox *bandCombo = nullptr;
    QLabel *userFilterLabel = nullptr;
    QComboBox *userFilterCombo = nullptr;
    QLabel *label_2 = nullptr;
    QCheckBox *lotwCheckBox = nullptr;
    QCheckBox *eqslCheckBox = nullptr;
    QCheckBox *paperCheckBox = nullptr;
    QLabel *label = nullptr;
    QComboBox *statTypeMainCombo = nullptr;
    QComboBox *statTypeSecCombo = nullptr;
    QLabel *myCalLabel = nullptr;
    QComboBox *myCallCombo = nullptr;
    QLabel *myGridLabel = nullptr;
    QComboBox *myGridCombo = nullptr;
    QLabel *myRigLabel = nullptr;
    QComboBox *myRigCombo = nullptr;
    QLabel *myAntennaLabel = nullptr;
    QComboBox *myAntennaCombo = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *graphPage = nullptr;
    QWidget *mapPage = nullptr;
    QChartView *graphView = nullptr;
    QWebEngineView *mapView = nullptr;   // made with the controller by map()

    MapPageController *mapController = nullptr;   // child of this window, made by map()
    std::optional<bool> darkTheme;                // the last theme given, for a later page
    LogLocale locale;
    bool initialized = false;
    bool refreshPending = true;
    bool mapRedrawNeeded = true;
    QString lastMapStateKey;
};

#endif // UI_STATISTICSWIDGET_H
