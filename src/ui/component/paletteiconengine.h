#ifndef UI_COMPONENT_PALETTEICONENGINE_H
#define UI_COMPONENT_PALETTEICONENGINE_H

#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QString>

// A one-colour SVG icon drawn in the text colour of the application's palette at the moment it
// is painted, so it stays visible on the buttons of every colour theme and follows a theme
// change without being set again. Only the SVG's shape counts; its own colours are replaced.
// GUI thread only.
class PaletteIconEngine : public QIconEngine
{
public:
    // offPath: the picture of the Off state; onPath: of the On state (empty: the same).
    explicit PaletteIconEngine(const QString &offPath, const QString &onPath = QString());

    static QIcon icon(const QString &offPath, const QString &onPath = QString());

    // The colour an icon in this mode is drawn in, from the application's palette.
    static QColor colorFor(QIcon::Mode mode);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    QString m_offPath;
    QString m_onPath;
};

#endif // UI_COMPONENT_PALETTEICONENGINE_H
