#ifndef UI_COMPONENT_QTABLEQSOVIEW_H
#define UI_COMPONENT_QTABLEQSOVIEW_H

#include <QTableView>

// The logbook table. A value entered in one cell is copied into the same column of every
// selected contact (never for time on, time off and callsign, which only the edited contact
// gets): the value as typed, stored with the edit in one write that does not wait for another
// writer, every contact or none, and nothing copied when the edit itself is refused. F2 does
// not start editing: the panel's "Edit Value" does, and asks first when several rows would
// change.
class QTableQSOView : public QTableView
{
    Q_OBJECT
public:
    explicit QTableQSOView(QWidget *parent = nullptr);

signals:
    // An edit, with its copies into the other selected rows, has ended: stored, or refused and
    // told, the table showing what the log holds.
    void dataCommitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;
};

#endif // UI_COMPONENT_QTABLEQSOVIEW_H
