#ifndef TESTS_SETTINGSFORM_SETTINGSDIALOGFIXTURE_H
#define TESTS_SETTINGSFORM_SETTINGSDIALOGFIXTURE_H

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QColorDialog;
class QDialog;
class QFileDialog;
class DialogAnswerer;
class TestDatabase;

// What the tests of the real settings dialog's look-up and service pages share: a fresh log with
// one current station profile, and answers to the menus and dialogs the pages open.
namespace SettingsDialogFixture {

// A fresh log whose current station profile "Home" has the callsign given.
std::unique_ptr<TestDatabase> openLog(const QString &callsign = QStringLiteral("OK1TST"));

// Replaces the current station profile's callsign; an empty name leaves no profile current.
void useStation(const QString &profileName, const QString &callsign);

// Chooses the action with the text in the next popup menu (an empty text closes it with no
// choice); the menu's action texts go to *texts.
void answerNextMenu(const QString &text, QStringList *texts = nullptr);

// Answers every modal dialog: message boxes with their escape button; the colour dialog with
// colour (its starting colour noted); file dialogs with the file (empty: cancelled, the folder
// they showed noted); any other dialog with handler, else accept().
struct Answers
{
    QColor color;
    QColor startColor;
    QString file;
    QString shownDirectory;
    std::function<void(QDialog *)> handler;
};
std::unique_ptr<DialogAnswerer> answerDialogs(const std::shared_ptr<Answers> &answers);

} // namespace SettingsDialogFixture

#endif // TESTS_SETTINGSFORM_SETTINGSDIALOGFIXTURE_H
