#ifndef TESTS_SETTINGSFORM_SETTINGSPAGEHELPERS_H
#define TESTS_SETTINGSFORM_SETTINGSPAGEHELPERS_H

// Reaching the widgets of the real settings dialog by their object names, for the tests of its
// profile pages.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include "common/dialoganswerer.h"
#include "data/stationprofile.h"
#include "ui/settingsdialog.h"

namespace SettingsPages {

template<typename T>
T *child(const SettingsDialog &dialog, const QString &name)
{
    T *widget = dialog.findChild<T *>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

inline QComboBox *combo(const SettingsDialog &dialog, const QString &name) { return child<QComboBox>(dialog, name); }
inline QCheckBox *box(const SettingsDialog &dialog, const QString &name) { return child<QCheckBox>(dialog, name); }
inline QLineEdit *edit(const SettingsDialog &dialog, const QString &name) { return child<QLineEdit>(dialog, name); }
inline QSpinBox *spin(const SettingsDialog &dialog, const QString &name) { return child<QSpinBox>(dialog, name); }
inline QDoubleSpinBox *dspin(const SettingsDialog &dialog, const QString &name)
{
    return child<QDoubleSpinBox>(dialog, name);
}
inline QPushButton *button(const SettingsDialog &dialog, const QString &name)
{
    return child<QPushButton>(dialog, name);
}

// Makes the row with that item data current; false when no row has it.
inline bool choose(QComboBox *combo, const QVariant &data)
{
    const int row = combo->findData(data);
    if (row < 0)
        return false;
    combo->setCurrentIndex(row);
    return true;
}

inline QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int row = 0; row < combo->count(); ++row)
        texts << combo->itemText(row);
    return texts;
}

// The names a profile list shows, in its order.
inline QStringList listNames(const SettingsDialog &dialog, const QString &view)
{
    QStringList names;
    QAbstractItemModel *model = child<QListView>(dialog, view)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

inline QModelIndex rowNamed(const SettingsDialog &dialog, const QString &view, const QString &name)
{
    QAbstractItemModel *model = child<QListView>(dialog, view)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    }
    return QModelIndex();
}

// Adds the named row to the list's selection.
inline void selectRow(const SettingsDialog &dialog, const QString &view, const QString &name)
{
    child<QListView>(dialog, view)->selectionModel()->select(rowNamed(dialog, view, name), QItemSelectionModel::Select);
}

// Removes every profile of a manager from memory.
void removeAll(auto *manager)
{
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
}

// The message boxes among what the answerer answered.
inline QList<DialogAnswerer::Answered> messageBoxes(const DialogAnswerer &answerer)
{
    QList<DialogAnswerer::Answered> found;
    for (const DialogAnswerer::Answered &answer : answerer.answered()) {
        if (answer.className == QLatin1String("QMessageBox"))
            found << answer;
    }
    return found;
}

// A stored station profile, without which the dialog does not save.
inline bool storeHomeStation()
{
    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70AB");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    return StationProfilesManager::instance()->save();
}

} // namespace SettingsPages

#endif // TESTS_SETTINGSFORM_SETTINGSPAGEHELPERS_H
