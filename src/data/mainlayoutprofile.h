#ifndef DATA_MAINLAYOUTPROFILE_H
#define DATA_MAINLAYOUTPROFILE_H

#include <utility>

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include "data/profilemanager.h"

class QDataStream;

// A named arrangement of the main window and the QSO-entry form. The field lists hold
// ContactColumn::ID values in display order.
class MainLayoutProfile
{
public:
    QString profile_name;
    QList<int> row_A;
    QList<int> row_B;
    QList<int> detail_col_A;
    QList<int> detail_col_B;
    QList<int> detail_col_C;
    QByteArray main_geometry;   // QWidget::saveGeometry
    QByteArray main_state;      // QMainWindow::saveState, version 0
    int dark_mode = 0;          // 0 native, 1 dark, 2 light theme
    bool tabsexpanded = true;
    QList<std::pair<QString, QString>> addlbandmaps;   // (band-map widget id, band)

    bool operator==(const MainLayoutProfile &other) const;
    bool operator!=(const MainLayoutProfile &other) const { return !(*this == other); }

    // The built-in layout used when no layout profile is current.
    static MainLayoutProfile getClassicLayout();
};

QDataStream &operator<<(QDataStream &out, const MainLayoutProfile &profile);
QDataStream &operator>>(QDataStream &in, MainLayoutProfile &profile);

Q_DECLARE_METATYPE(MainLayoutProfile)

class MainLayoutProfilesManager : public ProfileManagerSQL<MainLayoutProfile>
{
    Q_OBJECT
public:
    MainLayoutProfilesManager();

    static MainLayoutProfilesManager *instance();

    // The rows of save() (ProfileManagerSQL).
    [[nodiscard]] bool writeProfiles() override;

    // The stored text forms; stateless, usable on any thread. Ids are joined by "," and
    // band maps as "id/band" items joined by ","; neither form escapes anything.
    static QString toDBStringList(const QList<int> &list);
    static QList<int> toIntList(const QString &text);
    static QString toDBStringList(const QList<std::pair<QString, QString>> &list);
    static QList<std::pair<QString, QString>> toPairStringList(const QString &text);
};

#endif // DATA_MAINLAYOUTPROFILE_H
