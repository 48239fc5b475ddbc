#ifndef UI_DXWIDGET_H
#define UI_DXWIDGET_H

#include <QList>
#include <QWidget>
#include <QHash>
#include <QSqlRecord>
#include "data/dxspot.h"
#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"

class QAction;
struct CredentialDescriptor;

class NewContactWidget;

// Stands in for the DX-cluster panel (spots, announcements, console) until it is built:
// it shows its name and logs the calls the main window makes.
class DxWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit DxWidget(QWidget *parent = nullptr);

    void finalizeBeforeAppExit() override;

    // The cluster passwords are kept per server address: the credential registry lists the
    // secrets of the servers the panel knows now. Replaced whole, never edited in place, so a
    // reader on another thread sees the old list or the new one.
    static QList<CredentialDescriptor> credentialDescriptors();
    static void setCredentialDescriptors(const QList<CredentialDescriptor> &descriptors);

public slots:
    void registerContactWidget(NewContactWidget *contactWidget);

    // Until the panel is built each of these only writes its name to the debug log.
    void recalculateTrend();
    void setTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void reloadSetting();
    void refreshStatusColors();
    void prepareQSOSpot(const QSqlRecord &record);
    void setLastQSO(const QSqlRecord &record);
    void setDxTrend(const QHash<QString, QHash<QString, QHash<QString, int>>> &trend);

signals:
    void newFilteredSpot(DxSpot spot);
    void newSpot(DxSpot spot);
    void newWCYSpot(WCYSpot spot);
    void newWWVSpot(WWVSpot spot);
    void newToAllSpot(ToAllSpot spot);
    void tuneDx(DxSpot spot);
    void tuneBand(QString band);

private:
    QAction *m_actionSearch = nullptr;
};

#endif // UI_DXWIDGET_H
