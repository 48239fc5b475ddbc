/*
 * Helpers shared by the settings-form tests. openLog makes a test database and, only when it is
 * valid, a current profile through useStation, which first removes every existing profile.
 * answerNextMenu polls for the next visible popup menu and closes it with Return or Escape.
 * answerDialogs builds one DialogAnswerer whose handler picks an answer by dialog type. The
 * handler shares the Answers object with the test through shared_ptr, reading what to answer and
 * writing back what the dialog showed.
 */
#include "settingsdialogfixture.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "common/dialoganswerer.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "data/stationprofile.h"

namespace SettingsDialogFixture {

std::unique_ptr<TestDatabase> openLog(const QString &callsign)
{
    auto db = std::make_unique<TestDatabase>();
    // An invalid database gives null without touching the station profiles.
    if (!db->isValid())
        return nullptr;
    useStation(QStringLiteral("Home"), callsign);
    return db;
}

void useStation(const QString &profileName, const QString &callsign)
{
    auto *manager = StationProfilesManager::instance();
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    // An empty name adds nothing, leaving no profile to make current.
    if (!profileName.isEmpty()) {
        StationProfile profile;
        profile.profile_name = profileName;
        profile.callsign = callsign;
        profile.locator = QStringLiteral("JO70AB");
        manager->addProfile(profileName, profile);
    }
    TUVO_STORED(manager->save());
    TUVO_STORED(manager->setCurProfile1(profileName));
}

void answerNextMenu(const QString &text, QStringList *texts)
{
    // Parented to the application so it outlives this call. It polls every 20 ms because the menu
    // is expected to open only after this call returns.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text, texts]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        // Stopped and deleted once a visible menu is found, so each call answers one menu.
        timer->stop();
        timer->deleteLater();
        QAction *chosen = nullptr;
        // Every action's text is collected even after a match; with repeated texts, the last match
        // is chosen.
        for (QAction *action : menu->actions()) {
            if (texts)
                *texts << action->text();
            if (!text.isEmpty() && action->text() == text)
                chosen = action;
        }
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    timer->start();
}

std::unique_ptr<DialogAnswerer> answerDialogs(const std::shared_ptr<Answers> &answers)
{
    auto answerer = std::make_unique<DialogAnswerer>();
    answerer->setDialogHandler([answers](QDialog *dialog) {
        if (auto *colors = qobject_cast<QColorDialog *>(dialog)) {
            // The starting colour is noted before any answer, and an invalid colour in Answers
            // cancels the dialog.
            answers->startColor = colors->currentColor();
            if (answers->color.isValid()) {
                colors->setCurrentColor(answers->color);
                colors->accept();
            } else {
                colors->reject();
            }
        } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            // The folder is noted before the answer, so it is the one the dialog opened on.
            answers->shownDirectory = files->directory().absolutePath();
            if (answers->file.isEmpty()) {
                files->reject();
            } else {
                // The name goes into the dialog's line edit whole: selectFile() leaves the edit
                // alone once it has the focus, and the dialog then has nothing to accept.
                if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(answers->file);
                else
                    files->selectFile(answers->file);
                // accept() is protected on the file dialog; its Open button is not.
                QMetaObject::invokeMethod(files, "accept");
            }
        } else if (dialog->inherits("SettingsDialog")) {
            // The dialog under test, shown by the test itself.
        } else if (answers->handler) {
            answers->handler(dialog);
        } else {
            dialog->accept();
        }
    });
    return answerer;
}

} // namespace SettingsDialogFixture
