/*
 * Stands in for the settings dialog around its generated form, so a test can drive the form's
 * widgets and see which slots their connections reach. The constructor's setupUi wires the form's
 * connections to the slots declared here, so each slot the form names must exist with a matching
 * signature. Every slot hands record() its own signature, written out by hand, along with its
 * argument. record() appends a Call to m_calls in firing order. A test reads that log through
 * calls() or calledSlots() and can empty it with clearCalls() before the step it checks.
 */
#ifndef TESTS_SETTINGSFORM_SETTINGSFORMHOST_H
#define TESTS_SETTINGSFORM_SETTINGSFORMHOST_H

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ui_settingsdialog.h"

// A dialog that hosts the settings form the way the settings dialog does, with every slot the
// form's connections name. Each slot only records its call, so a test sees exactly which
// connection fired, in which order and with which argument; none of them closes the dialog.
class SettingsFormHost : public QDialog
{
    Q_OBJECT
public:
    // One entry per slot invocation, kept in the order the connections fired.
    struct Call
    {
        QString slot;        // the normalised signature, e.g. "sotaChanged(QString)"
        QVariant argument;   // invalid for slots without an argument
    };

    // presetName: an object name given to the dialog before the form is set up.
    explicit SettingsFormHost(const QString &presetName = QString(), QWidget *parent = nullptr);

    // Public so tests reach the form's widgets directly; it is filled by setupUi in the
    // constructor.
    Ui_SettingsDialog form;

    // Returns a reference to the live log, so later calls and clearCalls() change what a held
    // reference shows.
    const QList<Call> &calls() const { return m_calls; }
    // Only the signatures, in call order; a slot fired twice appears twice.
    QStringList calledSlots() const;
    void clearCalls() { m_calls.clear(); }

public slots:
    // These two only record, so whatever the form connects to save() or cancelled() leaves the
    // host open and unchanged.
    void save() { record("save()"); }
    void cancelled() { record("cancelled()"); }
    void addStationProfile() { record("addStationProfile()"); }
    void deleteStationProfile() { record("deleteStationProfile()"); }
    // Index arguments are kept in the QVariant as given, so a test can read back which row was
    // double-clicked.
    void doubleClickStationProfile(const QModelIndex &index) { record("doubleClickStationProfile(QModelIndex)", index); }
    void stationCallsignChanged() { record("stationCallsignChanged()"); }
    void adjustLocatorTextColor() { record("adjustLocatorTextColor()"); }
    void adjustVUCCLocatorTextColor() { record("adjustVUCCLocatorTextColor()"); }
    void adjustOperatorTextColor() { record("adjustOperatorTextColor()"); }
    // The QString the signal carried is kept as the argument, so a test sees each intermediate
    // text in turn.
    void sotaChanged(const QString &text) { record("sotaChanged(QString)", text); }
    void sotaEditFinished() { record("sotaEditFinished()"); }
    void wwffChanged(const QString &text) { record("wwffChanged(QString)", text); }
    void wwffEditFinished() { record("wwffEditFinished()"); }
    void potaChanged(const QString &text) { record("potaChanged(QString)", text); }
    void potaEditFinished() { record("potaEditFinished()"); }
    void addAntProfile() { record("addAntProfile()"); }
    void delAntProfile() { record("delAntProfile()"); }
    void doubleClickAntProfile(const QModelIndex &index) { record("doubleClickAntProfile(QModelIndex)", index); }
    void addCWKeyProfile() { record("addCWKeyProfile()"); }
    void delCWKeyProfile() { record("delCWKeyProfile()"); }
    void doubleClickCWKeyProfile(const QModelIndex &index) { record("doubleClickCWKeyProfile(QModelIndex)", index); }
    // Int arguments are stored as given, so a test can compare the value the signal passed.
    void cwKeyChanged(int value) { record("cwKeyChanged(int)", value); }
    void cwModeChanged(int value) { record("cwModeChanged(int)", value); }
    void cwKeyStackWidgetChanged(int value) { record("cwKeyStackWidgetChanged(int)", value); }
    void adjustCWKeyCOMPortTextColor() { record("adjustCWKeyCOMPortTextColor()"); }
    void addCWShortcutProfile() { record("addCWShortcutProfile()"); }
    void delCWShortcutProfile() { record("delCWShortcutProfile()"); }
    void doubleClickCWShortcutProfile(const QModelIndex &index) { record("doubleClickCWShortcutProfile(QModelIndex)", index); }
    void addRigProfile() { record("addRigProfile()"); }
    void delRigProfile() { record("delRigProfile()"); }
    void doubleClickRigProfile(const QModelIndex &index) { record("doubleClickRigProfile(QModelIndex)", index); }
    // The rig slots follow the same pattern: one record() call each, with the int the signal
    // carried.
    void rigChanged(int value) { record("rigChanged(int)", value); }
    void rigInterfaceChanged(int value) { record("rigInterfaceChanged(int)", value); }
    void rigShareChanged(int value) { record("rigShareChanged(int)", value); }
    void rigPortTypeChanged(int value) { record("rigPortTypeChanged(int)", value); }
    void rigStackWidgetChanged(int value) { record("rigStackWidgetChanged(int)", value); }
    void adjustRigCOMPortTextColor() { record("adjustRigCOMPortTextColor()"); }
    void rigGetFreqChanged(int value) { record("rigGetFreqChanged(int)", value); }
    void rigRXOffsetChanged(int value) { record("rigRXOffsetChanged(int)", value); }
    void rigTXOffsetChanged(int value) { record("rigTXOffsetChanged(int)", value); }
    void assignedKeyChanged(int value) { record("assignedKeyChanged(int)", value); }
    void rigFlowControlChanged(int value) { record("rigFlowControlChanged(int)", value); }
    void rigPTTTypeChanged(int value) { record("rigPTTTypeChanged(int)", value); }
    void showRigctldAdvanced() { record("showRigctldAdvanced()"); }
    void rotStackWidgetChanged(int value) { record("rotStackWidgetChanged(int)", value); }
    void rotChanged(int value) { record("rotChanged(int)", value); }
    void doubleClickRotProfile(const QModelIndex &index) { record("doubleClickRotProfile(QModelIndex)", index); }
    void addRotProfile() { record("addRotProfile()"); }
    void delRotProfile() { record("delRotProfile()"); }
    void adjustRotCOMPortTextColor() { record("adjustRotCOMPortTextColor()"); }
    void rotPortTypeChanged(int value) { record("rotPortTypeChanged(int)", value); }
    void rotInterfaceChanged(int value) { record("rotInterfaceChanged(int)", value); }
    void addRotUsrButtonsProfile() { record("addRotUsrButtonsProfile()"); }
    void delRotUsrButtonsProfile() { record("delRotUsrButtonsProfile()"); }
    void doubleClickRotUsrButtonsProfile(const QModelIndex &index) { record("doubleClickRotUsrButtonsProfile(QModelIndex)", index); }
    void primaryCallbookChanged(int value) { record("primaryCallbookChanged(int)", value); }
    void secondaryCallbookChanged(int value) { record("secondaryCallbookChanged(int)", value); }
    void testWebLookupURL() { record("testWebLookupURL()"); }
    void clublogSettingChanged() { record("clublogSettingChanged()"); }
    void hrdlogSettingChanged() { record("hrdlogSettingChanged()"); }
    void tqslPathBrowse() { record("tqslPathBrowse()"); }
    void tqslAutoDetect() { record("tqslAutoDetect()"); }
    void qrzAddCallsignAPIKey() { record("qrzAddCallsignAPIKey()"); }
    void qrzDelCallsignAPIKey() { record("qrzDelCallsignAPIKey()"); }
    void addAdifRecoveryFile() { record("addAdifRecoveryFile()"); }
    void removeAdifRecoveryFile() { record("removeAdifRecoveryFile()"); }
    void editBandmapGuide() { record("editBandmapGuide()"); }
    void bandmapGuideChanged(int value) { record("bandmapGuideChanged(int)", value); }
    void joinMulticastChanged(int value) { record("joinMulticastChanged(int)", value); }
    void adjustWSJTXMulticastAddrTextColor() { record("adjustWSJTXMulticastAddrTextColor()"); }
    void updateDateFormatResult() { record("updateDateFormatResult()"); }
    void restoreDefaultQsoStatusColors() { record("restoreDefaultQsoStatusColors()"); }
    // The last two slots also only record, so triggering them from a test deletes nothing.
    void onDeleteAllQSOs() { record("onDeleteAllQSOs()"); }
    void onDeleteAllPasswords() { record("onDeleteAllPasswords()"); }

private:
    // Each caller must spell the signature as the Call comment shows, since tests compare these
    // strings; the argument defaults to an invalid QVariant.
    void record(const char *slot, const QVariant &argument = QVariant());

    // Written only by record() and cleared only by clearCalls().
    QList<Call> m_calls;
};

#endif // TESTS_SETTINGSFORM_SETTINGSFORMHOST_H
