// Not UI_RIGCTLDADVANCEDDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_RIGCTLDADVANCEDDIALOG_H_INCLUDED
#define UI_RIGCTLDADVANCEDDIALOG_H_INCLUDED

#include <QDialog>
#include <QString>

class QTimer;
class RigctldVersionQuery;
struct RigctldVersion;

namespace Ui {
class RigctldAdvancedDialog;
}

// Where rigctld lives and what extra arguments it gets, for one rig profile, with the version
// that path gives. The caller presets both values from the profile and reads them back only
// when the dialog was accepted; the dialog stores nothing.
//
// GUI thread only. Each version refresh runs the executable in the background (up to 2 s) and
// shows its answer when it comes; a newer refresh drops the one under way. Typing in the path
// field refreshes once, 500 ms after the last change.
class RigctldAdvancedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RigctldAdvancedDialog(QWidget *parent = nullptr);
    ~RigctldAdvancedDialog() override;

    void setRigctldPath(const QString &path);
    void setRigctldArgs(const QString &args);
    // Both trimmed.
    QString getRigctldPath() const;
    QString getRigctldArgs() const;

public slots:
    void autoDetectPath();
    void browsePath();
    void updateVersionLabel();

private:
    // Writes the path field without starting the version timer.
    void setPathQuietly(const QString &path);
    void showVersion(const QString &path, const RigctldVersion &version);

    Ui::RigctldAdvancedDialog *ui;
    QTimer *versionCheckTimer;
    RigctldVersionQuery *versionQuery;
    bool pathAutoDetected = false;
};

#endif // UI_RIGCTLDADVANCEDDIALOG_H_INCLUDED
