#ifndef UI_QSLGALLERYDIALOG_H
#define UI_QSLGALLERYDIALOG_H

#include <QDialog>

// The gallery of stored QSL cards. So far it shows none: it only closes.
class QSLGalleryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QSLGalleryDialog(QWidget *parent = nullptr);
};

#endif // UI_QSLGALLERYDIALOG_H
