#include "settingsformprobe.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "settingsformhost.h"

namespace SettingsForm {

namespace {

bool isOwnPart(const QWidget *widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

bool isInput(QWidget *widget)
{
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
           || qobject_cast<QTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
           || qobject_cast<QComboBox *>(widget) || qobject_cast<QStackedWidget *>(widget)
           || qobject_cast<QListView *>(widget);
}

void stepOnce(QAbstractSpinBox *spin)
{
    if (auto *box = qobject_cast<QSpinBox *>(spin))
        box->setValue(box->value() < box->maximum() ? box->value() + 1 : box->value() - 1);
    else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(spin))
        decimal->setValue(decimal->value() < decimal->maximum() ? decimal->value() + 1 : decimal->value() - 1);
}

} // namespace

QList<QWidget *> inputWidgets(QWidget *page)
{
    QList<QWidget *> found;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!isOwnPart(widget) && isInput(widget))
            found << widget;
    }
    return found;
}

QStringList poke(SettingsFormHost &host, QWidget *widget)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *list = qobject_cast<QListView *>(widget);
    if (combo) {
        while (combo->count() < 2)
            combo->addItem(QStringLiteral("entry %1").arg(combo->count()));
    }
    if (list) {
        if (!list->model())
            list->setModel(new QStringListModel({QStringLiteral("Home"), QStringLiteral("Portable")}, list));
        showPage(list);
        if (!QTest::qWaitForWindowExposed(list->window()))
            return {QStringLiteral("<window not shown>")};
        QCoreApplication::processEvents();
    }
    host.clearCalls();

    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->click();
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(edit->text() + QStringLiteral("5"));
    else if (auto *text = qobject_cast<QTextEdit *>(widget))
        text->setPlainText(text->toPlainText() + QStringLiteral("5"));
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        stepOnce(spin);
    else if (combo)
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    else if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        stack->setCurrentIndex((stack->currentIndex() + 1) % stack->count());
    else if (list)
        doubleClick(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    return host.calledSlots();
}

void doubleClick(QWidget *widget, const QPoint &position)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

QStringList tabSegment(QWidget *from, int count)
{
    QStringList names;
    for (QWidget *widget = from->nextInFocusChain(); widget != from && names.size() < count;
         widget = widget->nextInFocusChain()) {
        if (!isOwnPart(widget) && (widget->focusPolicy() & Qt::TabFocus))
            names << widget->objectName();
    }
    return names;
}

void showPage(QWidget *page)
{
    // A tab widget keeps its pages in a stack of its own, so a page is a grandchild of it.
    for (QWidget *widget = page; widget; widget = widget->parentWidget()) {
        QWidget *stack = widget->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(widget) >= 0)
            tabs->setCurrentWidget(widget);
    }
}

} // namespace SettingsForm
