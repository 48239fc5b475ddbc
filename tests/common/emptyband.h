#ifndef TESTS_EMPTYBAND_H
#define TESTS_EMPTYBAND_H

#include <QGroupBox>
#include <QList>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVector>
#include <QWidget>

// The height in pixels of the tallest horizontal band of a shown area in which nothing is drawn
// that the user reads or works: no field, label, button or table. Bare containers (plain pages,
// stacks, tab widgets) count as empty; of a group box only its title counts. A form that leaves
// an empty stretch under its rows has a tall band; one whose rows share the height has none.
inline int tallestEmptyBand(const QWidget *area)
{
    QVector<bool> used(area->height(), false);
    const auto cover = [&](int top, int height) {
        for (int y = qMax(0, top); y < qMin(area->height(), top + height); ++y)
            used[y] = true;
    };
    const QList<QWidget *> widgets = area->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible() || widget->isWindow())
            continue;
        const int top = widget->mapTo(area, QPoint(0, 0)).y();
        if (qobject_cast<const QGroupBox *>(widget))
            cover(top, widget->fontMetrics().height());
        else if (!qobject_cast<const QStackedWidget *>(widget) && !qobject_cast<const QTabWidget *>(widget)
                 && qstrcmp(widget->metaObject()->className(), "QWidget") != 0)
            cover(top, widget->height());
    }
    int tallest = 0;
    int run = 0;
    for (const bool isUsed : used) {
        run = isUsed ? 0 : run + 1;
        tallest = qMax(tallest, run);
    }
    return tallest;
}

#endif // TESTS_EMPTYBAND_H
