#include "ui/component/screenfit.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.screenfit")

ScreenFit::ScreenFit(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

void ScreenFit::keepOnScreen(QWidget *window)
{
    if (!window || window->findChild<ScreenFit *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new ScreenFit(window);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window is mapped and, for a dialog, before the toolkit
    // centres it over its parent.
    if (event->type() == QEvent::Show && watched == parent())
        fit(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

QMargins ScreenFit::frameMargins(const QWidget *window)
{
    // The window manager frames a window once it is mapped; until then the frame of the window
    // it opens over is the best guess.
    const QWidget *parentWindow = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    for (const QWidget *framed : {window, parentWindow}) {
        if (framed && framed->windowHandle() && !framed->windowHandle()->frameMargins().isNull())
            return framed->windowHandle()->frameMargins();
    }
    return QMargins();
}

void ScreenFit::fit(QWidget *window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    const QSize room = area.size().shrunkBy(frame);
    if (room.isEmpty())
        return;

    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > room.width() || least.height() > room.height())
        scrollContent(window);
    // A minimum of the window's own gives way as well.
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));

    const QSize size = window->size().boundedTo(room);
    if (size != window->size()) {
        qCDebug(lcRuntime) << window->objectName() << "from" << window->size() << "to" << size << "on" << area;
        window->resize(size);
    }

    // A dialog nobody placed is centred over its parent by the toolkit, which keeps it on the
    // screen; a window placed by its code or a restored geometry is moved here.
    if (!window->testAttribute(Qt::WA_Moved))
        return;
    const QSize outer = size.grownBy(frame);
    // For a window, pos() is where its frame begins.
    const QPoint placed = window->pos();
    const QPoint onScreen(std::clamp(placed.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                          std::clamp(placed.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (onScreen != placed) {
        qCDebug(lcRuntime) << window->objectName() << "moved from" << placed << "to" << onScreen;
        window->move(onScreen);
    }
}

void ScreenFit::scrollContent(QWidget *window)
{
    QLayout *layout = window->layout();
    if (!layout || window->findChild<QScrollArea *>(QLatin1String(scrollAreaName), Qt::FindDirectChildrenOnly))
        return;
    qCDebug(lcRuntime) << window->objectName() << "needs" << window->minimumSizeHint() << ": its content scrolls";

    // The button boxes stay below the scroll area, in sight.
    QList<QWidget *> buttons;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *box = qobject_cast<QDialogButtonBox *>(layout->itemAt(i)->widget()))
            buttons << box;
    }
    for (QWidget *box : std::as_const(buttons))
        layout->removeWidget(box);
    const QMargins margins = layout->contentsMargins();

    auto *content = new QWidget;
    // Takes the layout, and with it every widget it holds, from the window.
    content->setLayout(layout);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(scrollAreaName));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, buttons.isEmpty() ? 0 : margins.bottom());
    outer->addWidget(scroll, 1);
    for (QWidget *box : std::as_const(buttons)) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(margins.left(), 0, margins.right(), 0);
        row->addWidget(box);
        outer->addLayout(row);
    }
    // The window's minimum follows the new layout before the window is sized.
    outer->activate();
}
