#ifndef TESTS_IMPORTEXPORT_MODALSCRIPT_H
#define TESTS_IMPORTEXPORT_MODALSCRIPT_H

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QSettings>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the modal boxes and dialogs a test triggers, as the operator would, and records each:
// message boxes get the button whose text the script names (else their default, escape or first
// button), file dialogs the path the script gives (else they are cancelled). It polls from a
// timer, which fires inside the nested event loops of the boxes and of the import's progress.
// Qt's file dialog opens where the last one was left, from a settings file shared by every
// run: a temporary directory of an earlier run is gone, and the dialog then refuses names.
inline void forgetFileDialogHistory()
{
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
}

class ModalScript : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QString detailedText;
        QStringList buttons;
    };

    explicit ModalScript(QObject *parent = nullptr)
        : QObject(parent)
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // The text of the button to press on message boxes (empty: the default choice).
    QString buttonText;
    // The answer of file dialogs (empty: cancel).
    QString filePath;
    // Called for every other modal dialog; default: reject it.
    std::function<void(QDialog *)> otherDialog;
    // Called before a message box is answered; returning true means the callback closed it.
    std::function<bool(QMessageBox *)> onBox;

    QList<Seen> seen;

    QStringList titles() const
    {
        QStringList result;
        for (const Seen &s : seen)
            result << s.title;
        return result;
    }

    const Seen *find(const QString &title) const
    {
        for (const Seen &s : seen)
            if (s.title == title)
                return &s;
        return nullptr;
    }

    bool waitFor(int count, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (seen.size() < count && !deadline.hasExpired())
            QTest::qWait(10);
        return seen.size() >= count;
    }

private:
    void poll()
    {
        if (m_busy)
            return;
        m_busy = true;
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            QPointer<QDialog> dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible() || !dialog->isModal() || m_handled.contains(dialog.data()))
                continue;
            // The dialogs under test are answered by the test itself.
            if (dialog->objectName() == QLatin1String("ImportDialog")
                || dialog->objectName() == QLatin1String("ExportDialog"))
                continue;
            // Progress is shown, not answered.
            if (dialog->inherits("QProgressDialog"))
                continue;
            Seen record;
            record.className = QString::fromLatin1(dialog->metaObject()->className());
            record.title = dialog->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(dialog.data())) {
                record.text = box->text();
                record.detailedText = box->detailedText();
                for (QAbstractButton *button : box->buttons())
                    record.buttons << button->text();
                seen.append(record);
                m_handled.append(dialog.data());
                if (onBox && onBox(box))
                    continue;
                QAbstractButton *chosen = nullptr;
                for (QAbstractButton *button : box->buttons())
                    if (!buttonText.isEmpty() && button->text() == buttonText)
                        chosen = button;
                if (!chosen)
                    chosen = box->defaultButton() ? static_cast<QAbstractButton *>(box->defaultButton()) : box->escapeButton();
                if (!chosen && !box->buttons().isEmpty())
                    chosen = box->buttons().constFirst();
                if (chosen)
                    chosen->click();
                else
                    box->done(0);
            } else if (auto *files = qobject_cast<QFileDialog *>(dialog.data())) {
                // The dialog reads its directory in the background and may refuse a name it
                // has not listed yet: the answer is given again at every poll until it closes.
                if (!m_fileDialogs.contains(files)) {
                    m_fileDialogs.append(files);
                    m_fileAttempts = 0;
                    seen.append(record);
                }
                // The overwrite question would need an answer from inside this poll.
                files->setOption(QFileDialog::DontConfirmOverwrite);
                if (filePath.isEmpty() || ++m_fileAttempts > 200) {
                    files->reject();
                } else {
                    // The name goes into the dialog's line edit whole: a selection made through
                    // the dialog's directory model can be undone by its background listing.
                    const QFileInfo info(filePath);
                    if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        edit->setText(info.absoluteFilePath());
                    else
                        files->selectFile(info.absoluteFilePath());
                    static_cast<QDialog *>(files)->accept();   // QFileDialog::accept is protected
                }
            } else {
                seen.append(record);
                m_handled.append(dialog.data());
                if (otherDialog)
                    otherDialog(dialog);
                else
                    dialog->reject();
            }
        }
        for (qsizetype i = m_fileDialogs.size() - 1; i >= 0; --i) {
            bool alive = false;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget == m_fileDialogs.at(i) && widget->isVisible())
                    alive = true;
            if (!alive)
                m_fileDialogs.removeAt(i);
        }
        // A closed box may be followed by another at the same address.
        for (qsizetype i = m_handled.size() - 1; i >= 0; --i) {
            QDialog *d = m_handled.at(i);
            bool alive = false;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget == d && d->isVisible())
                    alive = true;
            if (!alive)
                m_handled.removeAt(i);
        }
        m_busy = false;
    }

    QTimer m_timer;
    QList<QDialog *> m_handled;
    QList<QDialog *> m_fileDialogs;
    int m_fileAttempts = 0;
    bool m_busy = false;
};

// A picture with many colours: a dialog that drew its controls, not a blank window.
inline bool isNotBlank(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() >= 8;
}

#endif // TESTS_IMPORTEXPORT_MODALSCRIPT_H
