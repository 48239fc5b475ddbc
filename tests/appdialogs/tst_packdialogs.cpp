/*
 * Tests drive two dialogs through their child widgets, looked up by object name. The password
 * tests check when OK is enabled and that emptying the password clears the confirmation and masks
 * both fields again. They also check that generated passwords are 12 characters drawn from a
 * 64-character alphabet, and that both accepting and cancelling leave the password and the delete
 * flag readable afterwards. The platform tests build the settings table from one platform
 * parameter and three profile parameters, check each row's layout, read typed values back through
 * both getters, and answer the file dialog opened by a row's browse button through DialogAnswerer.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/dialoganswerer.h"
#include "packfixture.h"
#include "ui/component/serialporteditline.h"
#include "ui/exportpassworddialog.h"
#include "ui/platformsettingsdialog.h"

class TestPackDialogs : public QObject
{
    Q_OBJECT
private slots:
    void passwordOk_data();
    void passwordOk();
    void emptyingPasswordClearsConfirmation();
    void randomPassword();
    void passwordDialogAnswers();

    void platformRows();
    void platformValues();
    void platformBrowse_data();
    void platformBrowse();
};

namespace {
// Gathers the password dialog's widgets by object name. The OK lookup dereferences the "buttonBox"
// search directly, so the dialog must have a child of that name or construction crashes; the other
// fields are simply null when missing.
struct PasswordParts
{
    explicit PasswordParts(QDialog &dialog)
        : password(dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit")))
        , confirm(dialog.findChild<QLineEdit *>(QStringLiteral("confirmEdit")))
        , generate(dialog.findChild<QPushButton *>(QStringLiteral("generateButton")))
        , deleteBox(dialog.findChild<QCheckBox *>(QStringLiteral("deletePasswordsCheckBox")))
        , ok(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok))
    {
    }
    QLineEdit *password;
    QLineEdit *confirm;
    QPushButton *generate;
    QCheckBox *deleteBox;
    QPushButton *ok;
};
} // namespace

void TestPackDialogs::passwordOk_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("enabled");

    // OK is expected only when both fields are non-empty and equal character for character: case,
    // a trailing space or a shorter prefix all count as different, while spaces alone or non-ASCII
    // text are valid content.
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("confirmation only") << "" << "secret" << false;
    QTest::newRow("password only") << "secret" << "" << false;
    QTest::newRow("same") << "secret" << "secret" << true;
    QTest::newRow("letter case differs") << "Secret" << "secret" << false;
    QTest::newRow("confirmation longer") << "secret" << "secret " << false;
    QTest::newRow("confirmation a prefix") << "secret" << "secre" << false;
    QTest::newRow("only spaces, same") << "   " << "   " << true;
    QTest::newRow("one character") << "x" << "x" << true;
    QTest::newRow("non-ASCII") << "pässwörd€" << "pässwörd€" << true;
}

void TestPackDialogs::passwordOk()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(bool, enabled);

    ExportPasswordDialog dialog;
    PasswordParts parts(dialog);
    // A fresh dialog starts with OK disabled and the delete-passwords box unchecked.
    QVERIFY(!parts.ok->isEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Pack Data & Settings"));
    QVERIFY(!parts.deleteBox->isChecked());

    // The password first, then its confirmation.
    parts.password->setText(password);
    // The confirmation is set after the password, so the row "confirmation only" checks that a
    // confirmation typed while the password is empty does not stay either.
    parts.confirm->setText(confirmation);
    QCOMPARE(parts.ok->isEnabled(), enabled);
    // An empty password also empties the confirmation.
    QCOMPARE(parts.confirm->text(), password.isEmpty() ? QString() : confirmation);
    QCOMPARE(dialog.getPassword(), password);
}

void TestPackDialogs::emptyingPasswordClearsConfirmation()
{
    ExportPasswordDialog dialog;
    PasswordParts parts(dialog);
    // Generating shows both fields in clear text and fills both, so OK becomes enabled without
    // typing.
    parts.generate->click();
    QCOMPARE(parts.password->echoMode(), QLineEdit::Normal);
    QCOMPARE(parts.confirm->echoMode(), QLineEdit::Normal);
    QVERIFY(parts.ok->isEnabled());

    // Clearing the password empties the confirmation and masks the fields again: the password as
    // PasswordEchoOnEdit, the confirmation as Password.
    parts.password->clear();
    QCOMPARE(parts.confirm->text(), QString());
    QCOMPARE(parts.password->echoMode(), QLineEdit::PasswordEchoOnEdit);
    QCOMPARE(parts.confirm->echoMode(), QLineEdit::Password);
    QVERIFY(!parts.ok->isEnabled());
}

void TestPackDialogs::randomPassword()
{
    const QString alphabet = ExportPasswordDialog::passwordAlphabet();
    // 64 characters, and the set check below shows that none repeats.
    QCOMPARE(alphabet.size(), 64);
    QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 64);
    // None of the look-alike characters in this literal may be in the alphabet.
    for (const QChar confusable : QStringLiteral("loI01"))
        QVERIFY2(!alphabet.contains(confusable), qPrintable(QString(confusable)));

    ExportPasswordDialog dialog;
    PasswordParts parts(dialog);
    QSet<QString> seen;
    // Twenty presses, each checked for length 12, a matching confirmation, characters only from
    // the alphabet and an enabled OK.
    for (int press = 0; press < 20; ++press) {
        parts.generate->click();
        const QString password = parts.password->text();
        QCOMPARE(password.size(), 12);
        QCOMPARE(parts.confirm->text(), password);
        for (const QChar c : password)
            QVERIFY2(alphabet.contains(c), qPrintable(password));
        QVERIFY(parts.ok->isEnabled());
        seen.insert(password);
    }
    // A second press replaces the proposal.
    QCOMPARE(seen.size(), 20);

    // One changed character of the confirmation disables OK until it matches again.
    const QString password = parts.password->text();
    // Keeps the first 11 characters and swaps the last one for 'a', or for 'b' when it already is
    // 'a', so exactly one character differs.
    parts.confirm->setText(password.left(11) + (password.at(11) == QLatin1Char('a') ? 'b' : 'a'));
    QVERIFY(!parts.ok->isEnabled());
    parts.confirm->setText(password);
    QVERIFY(parts.ok->isEnabled());
}

void TestPackDialogs::passwordDialogAnswers()
{
    // Runs once accepting and once cancelling; both ways the entered values must still be
    // returned.
    for (const bool accept : {true, false}) {
        ExportPasswordDialog dialog;
        PasswordParts parts(dialog);
        parts.password->setText(QStringLiteral("pass word"));
        parts.confirm->setText(QStringLiteral("pass word"));
        parts.deleteBox->setChecked(true);
        // A zero-delay timer on the dialog fires inside exec()'s own event loop, where it presses
        // OK or Cancel.
        QTimer::singleShot(0, &dialog, [&] {
            if (accept)
                parts.ok->click();
            else
                dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.getPassword(), QStringLiteral("pass word"));
        QVERIFY(dialog.getDeletePasswords());
    }
}

namespace {
// A single platform parameter; its source value is what the table shows as the placeholder of its
// row.
QList<PlatformParameter> oneParameter()
{
    PlatformParameter parameter;
    parameter.key = QStringLiteral("lotw/tqslpath");
    parameter.label = QStringLiteral("TQSL Path");
    parameter.sourceValue = QStringLiteral("C:/Program Files/TrustedQSL/tqsl.exe");
    return {parameter};
}

// Three parameters of one profile: two ports and one program path, the program marked by isExec
// and stored in a different column.
QList<ProfileParameter> threeProfileParameters()
{
    const auto make = [](const QString &label, const QString &value, bool isExec) {
        ProfileParameter parameter;
        parameter.tableName = QStringLiteral("rig_profiles");
        parameter.profileName = QStringLiteral("IC-7300");
        parameter.columnName = isExec ? QStringLiteral("rigctld_path") : QStringLiteral("port_pathname");
        parameter.label = label;
        parameter.sourceValue = value;
        parameter.isExec = isExec;
        return parameter;
    };
    return {make(QStringLiteral("Rig: IC-7300"), QStringLiteral("COM3"), false),
            make(QStringLiteral("Rig rigctld: IC-7300"), QStringLiteral("C:/hamlib/rigctld.exe"), true),
            make(QStringLiteral("CW Keyer: WinKey"), QStringLiteral("COM7"), false)};
}

// The value column holds a container widget per row; the edit inside it is named after its row.
// Returns null when the cell has no widget.
QLineEdit *rowEdit(QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 1);
    return cell ? cell->findChild<QLineEdit *>(QStringLiteral("lineEdit_%1").arg(row)) : nullptr;
}

// The first push button inside the row's value cell, or null when the row has no browse button.
QPushButton *rowButton(QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 1);
    return cell ? cell->findChild<QPushButton *>() : nullptr;
}
} // namespace

void TestPackDialogs::platformRows()
{
    PlatformSettingsDialog dialog;
    dialog.setParameters(oneParameter(), threeProfileParameters());
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("settingsTable"));
    QVERIFY(table);
    // One platform row followed by the three profile rows, in the order they were passed.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Setting"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
    // The cells themselves are not editable; values are only entered through the line edits inside
    // them.
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Platform-specific Settings"));

    const QStringList labels{"TQSL Path", "Rig: IC-7300", "Rig rigctld: IC-7300", "CW Keyer: WinKey"};
    const QStringList placeholders{"C:/Program Files/TrustedQSL/tqsl.exe", "COM3", "C:/hamlib/rigctld.exe", "COM7"};
    const QList<bool> browse{true, false, true, false};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(table->item(row, 0)->text(), labels.at(row));
        QLineEdit *edit = rowEdit(table, row);
        QVERIFY2(edit, qPrintable(QString::number(row)));
        QCOMPARE(edit->placeholderText(), placeholders.at(row));
        QVERIFY(edit->text().isEmpty());
        // Only the path rows, 0 and 2, have a browse button; the port rows, 1 and 3, have none.
        QCOMPARE(rowButton(table, row) != nullptr, browse.at(row));
        if (browse.at(row))
            QCOMPARE(rowButton(table, row)->text(), QStringLiteral("..."));
        // Port names complete from this machine's ports.
        QCOMPARE(qobject_cast<SerialPortEditLine *>(edit) != nullptr, !browse.at(row) && row > 0);
    }
}

void TestPackDialogs::platformValues()
{
    PlatformSettingsDialog dialog;
    dialog.setParameters(oneParameter(), threeProfileParameters());
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("settingsTable"));

    // All empty: both lists come back, every new value empty.
    for (const PlatformParameter &parameter : dialog.getParameters())
        QVERIFY(parameter.newValue.isEmpty());
    // The profile getter returns all three entries, including the program path.
    QCOMPARE(dialog.getProfilePortParameters().size(), 3);
    for (const ProfileParameter &parameter : dialog.getProfilePortParameters())
        QVERIFY(parameter.newValue.isEmpty());

    // Row 2 gets nothing typed, so the program entry at profile index 1 must come back with an
    // empty new value.
    const QStringList typed{"/usr/bin/tqsl", "/dev/ttyUSB0", "", "/dev/ttyACM1"};
    for (int row = 0; row < 4; ++row)
        QTest::keyClicks(rowEdit(table, row), typed.at(row));

    const QList<PlatformParameter> parameters = dialog.getParameters();
    QCOMPARE(parameters.size(), 1);
    QCOMPARE(parameters.at(0).key, QStringLiteral("lotw/tqslpath"));
    QCOMPARE(parameters.at(0).newValue, typed.at(0));
    const QList<ProfileParameter> profiles = dialog.getProfilePortParameters();
    for (int i = 0; i < 3; ++i) {
        // Entries come back in the order passed, matched here by label.
        QCOMPARE(profiles.at(i).label, threeProfileParameters().at(i).label);
        QCOMPARE(profiles.at(i).newValue, typed.at(i + 1));
    }
}

void TestPackDialogs::platformBrowse_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("pick");

    // Rows 0 and 2 are the two rows that have a browse button.
    QTest::newRow("platform row") << 0 << true;
    QTest::newRow("profile program row") << 2 << true;
    QTest::newRow("cancelled") << 2 << false;
}

void TestPackDialogs::platformBrowse()
{
    QFETCH(int, row);
    QFETCH(bool, pick);

    QTemporaryDir dir;
    // An empty file is created so that the file dialog has an existing file to pick.
    const QString picked = dir.filePath(QStringLiteral("rigctld"));
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    PlatformSettingsDialog dialog;
    dialog.setParameters(oneParameter(), threeProfileParameters());
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("settingsTable"));
    // Every row gets a distinct starting text, so any row changed by mistake shows in the check
    // below.
    for (int r = 0; r < 4; ++r)
        rowEdit(table, r)->setText(QStringLiteral("before %1").arg(r));

    DialogAnswerer answerer;
    QString title;
    answerer.setDialogHandler([&](QDialog *shown) {
        title = shown->windowTitle();
        // An empty path answers the dialog as cancelled.
        answerFileDialog(shown, pick ? picked : QString());
    });
    rowButton(table, row)->click();
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(title, QStringLiteral("Select File"));
    // Only the browsed row changes, and only when a file was picked; a cancelled dialog leaves its
    // text as it was.
    for (int r = 0; r < 4; ++r)
        QCOMPARE(rowEdit(table, r)->text(), r == row && pick ? picked : QStringLiteral("before %1").arg(r));

    // Rows outside the table ask nothing.
    dialog.browseForPath(-1);
    // Both indexes lie outside rows 0 to 3; no further dialog may be answered.
    dialog.browseForPath(4);
    QCOMPARE(answerer.answered().size(), 1);
}

QTEST_MAIN(TestPackDialogs)
#include "tst_packdialogs.moc"
