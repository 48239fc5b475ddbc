#ifndef UI_ASPECTRATIOLABEL_H
#define UI_ASPECTRATIOLABEL_H

#include <QLabel>

// A label that shows its pixmap scaled (with scaled contents on) at the largest size that
// keeps the pixmap's proportions, centred: it pads the short side with contents margins.
class AspectRatioLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AspectRatioLabel(QWidget *parent = nullptr);

public slots:
    void setPixmap(const QPixmap &pixmap);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMargins();

    int m_pixmapWidth = 0;
    int m_pixmapHeight = 0;
};

#endif // UI_ASPECTRATIOLABEL_H
