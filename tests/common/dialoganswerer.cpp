/*
 * A timer started in the constructor polls every 20 ms, so answering goes on inside the modal
 * loops the boxes run. Each poll records every visible modal top-level dialog, passes the record
 * to the observer, then closes it: a message box through a chosen button, any other dialog through
 * the handler or accept(). waitForAnswered() keeps processing events, so polls run while it waits.
 */
#include "common/dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

DialogAnswerer::DialogAnswerer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer->start();
}

bool DialogAnswerer::waitForAnswered(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_answered.size() < count && !deadline.hasExpired())
        QTest::qWait(10);
    return m_answered.size() >= count;
}

QList<DialogAnswerer::Answered> DialogAnswerer::messageBoxes() const
{
    QList<Answered> boxes;
    for (const Answered &answer : m_answered) {
        if (answer.className == QLatin1String("QMessageBox"))
            boxes << answer;
    }
    return boxes;
}

void DialogAnswerer::poll()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        // A dialog that the handler leaves open stays visible and modal, so it is recorded again
        // on every later poll.
        if (!dialog || !dialog->isVisible() || !dialog->isModal())
            continue;

        Answered record;
        record.className = QString::fromLatin1(dialog->metaObject()->className());
        record.title = dialog->windowTitle();

        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            record.text = box->text();
            record.textFormat = box->textFormat();
            // Button order: the chosen standard button if the box has it, then the escape button,
            // then the default button, then the first button. A box with no buttons at all is
            // ended with done(0).
            QAbstractButton *button = m_button != QMessageBox::NoButton ? box->button(m_button) : nullptr;
            if (!button)
                button = box->escapeButton() ? box->escapeButton() : static_cast<QAbstractButton *>(box->defaultButton());
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constFirst();
            m_answered.append(record);
            if (m_observer)
                m_observer(record);
            if (button)
                button->click();
            else
                box->done(0);
        } else {
            m_answered.append(record);
            if (m_observer)
                m_observer(record);
            if (m_dialogHandler)
                m_dialogHandler(dialog);
            else
                dialog->accept();
        }
    }
}
