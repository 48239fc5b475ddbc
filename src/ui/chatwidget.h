#ifndef UI_CHATWIDGET_H
#define UI_CHATWIDGET_H

#include <QWidget>
#include <QSet>
#include <QSqlRecord>

class NewContactWidget;

// Stands in for the chat panel for the on-line chat rooms until it is built:
// it shows its name and logs the calls the main window makes.
class ChatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChatWidget(QWidget *parent = nullptr);

public slots:
    void registerContactWidget(NewContactWidget *contactWidget);

    // Until the panel is built each of these only writes its name to the debug log.
    void reloadStationProfile();
    void recalculateDxccStatus();
    void resetDupe();
    void recalculateDupe();
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void setChatCallsign(const QString &callsign);

signals:
    void prepareQSOInfo(QString callsign, QString grid);
    void beamingRequested(double bearing);
};

#endif // UI_CHATWIDGET_H
