/*
 * Combines a QKeySequenceEdit and a clear button in a row without margins. The recorder's
 * editingFinished is passed on unchanged, while the button empties the recorder silently and emits
 * clearPress instead.
 */
#include "ui/component/keysequenceedit.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QStyle>

KeySequenceEdit::KeySequenceEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    button = new QPushButton(this);
    button->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    button->setToolTip(tr("Clear"));

    keySequenceEdit = new QKeySequenceEdit(this);
    layout->addWidget(keySequenceEdit);
    layout->addWidget(button);

    connect(button, &QPushButton::clicked, this, [this]() {
        {
            // Clearing is not a recorded sequence: only clearPress tells of it.
            const QSignalBlocker blocker(keySequenceEdit);
            keySequenceEdit->clear();
        }
        emit clearPress();
    });
    connect(keySequenceEdit, &QKeySequenceEdit::editingFinished, this, &KeySequenceEdit::editingFinished);

    // Focus given to this widget goes to the recorder, so tabbing in starts recording.
    setFocusProxy(keySequenceEdit);
}

QKeySequence KeySequenceEdit::keySequence() const
{
    return keySequenceEdit->keySequence();
}

void KeySequenceEdit::setKeySequence(const QKeySequence &sequence)
{
    keySequenceEdit->setKeySequence(sequence);
}

#include "moc_keysequenceedit.cpp"
