/*
 * Fills a mode combo box from the SQL table modes and a submode combo box from the submodes that
 * Data returns for the selected mode, and emits the selected mode's default report. The
 * constructor builds both models with the boxes' signals blocked. applyCurrentMode reads the
 * record under the mode box's current row and passes its submodes to applySubmodes. reloadModel
 * selects the table again and restores the previously shown mode and submode texts. The
 * constructor flags choose filtering, the submode preselection, hiding versus disabling, and the
 * fallback mode.
 */
#include "ui/component/modeselectioncontroller.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QStringListModel>

#include "core/debuglog.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.ui.modeselectioncontroller")

ModeSelectionController::ModeSelectionController(QComboBox *modeBox, QComboBox *submodeBox,
                                                 bool enabledOnly, bool selectFirstSubmode,
                                                 bool hideEmptySubmodes, bool fallbackToFirstMode,
                                                 QObject *parent)
    : QObject(parent)
    , m_modeBox(modeBox)
    , m_submodeBox(submodeBox)
    , m_enabledOnly(enabledOnly)
    , m_selectFirstSubmode(selectFirstSubmode)
    , m_hideEmptySubmodes(hideEmptySubmodes)
    , m_fallbackToFirstMode(fallbackToFirstMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabledOnly << selectFirstSubmode << hideEmptySubmodes << fallbackToFirstMode;

    // Without both boxes no models are created, and the later methods all return early on the null
    // models.
    if (!m_modeBox || !m_submodeBox)
        return;

    // Blocked so that setting the models emits none of the boxes' change signals to their owner.
    const QSignalBlocker modeBlocker(m_modeBox);
    const QSignalBlocker submodeBlocker(m_submodeBox);

    m_modeModel = new QSqlTableModel(this, QSqlDatabase::database());
    m_modeModel->setTable(QStringLiteral("modes"));
    if (m_enabledOnly)
        m_modeModel->setFilter(QStringLiteral("enabled = true"));
    m_nameColumn = m_modeModel->fieldIndex(QStringLiteral("name"));
    m_modeModel->setSort(m_nameColumn, Qt::AscendingOrder);
    // A failed select leaves the box empty; applyCurrentMode then announces no report.
    m_modeModel->select();

    m_modeBox->setModel(m_modeModel);
    m_modeBox->setModelColumn(m_nameColumn);

    m_submodeModel = new QStringListModel(this);
    m_submodeBox->setModel(m_submodeModel);
}

QSqlRecord ModeSelectionController::currentRecord() const
{
    if (!m_modeModel || !m_modeBox)
        return QSqlRecord();
    // The box shows this model's rows in the same order, so its current index addresses the record
    // directly; index -1 gives an empty record.
    return m_modeModel->record(m_modeBox->currentIndex());
}

void ModeSelectionController::applyCurrentMode()
{
    TUVO_TRACE_ENTRY;

    if (!m_modeModel || !m_submodeModel || !m_modeBox || !m_submodeBox)
        return;

    const QSqlRecord record = currentRecord();
    if (m_modeBox->currentIndex() < 0 || record.isEmpty()) {
        applySubmodes({});
        emit defaultReportChanged(QString());
        return;
    }

    // The record's name picks the submodes; a null rprt value is announced as an empty report.
    applySubmodes(Data::instance()->submodesForMode(record.value(QStringLiteral("name")).toString()));
    const QVariant report = record.value(QStringLiteral("rprt"));
    emit defaultReportChanged(report.isNull() ? QString() : report.toString());
}

void ModeSelectionController::applySubmodes(const QList<QString> &submodes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << submodes;

    const QSignalBlocker blocker(m_submodeBox);

    // Submodes {"USB", "LSB"} become {"", "USB", "LSB"}, so index 1 selects "USB".
    if (!submodes.isEmpty()) {
        // The empty entry stands for "no submode".
        m_submodeModel->setStringList(QStringList{QString()} + submodes);
        if (m_hideEmptySubmodes)
            m_submodeBox->setVisible(true);
        else
            m_submodeBox->setEnabled(true);
        if (m_selectFirstSubmode)
            m_submodeBox->setCurrentIndex(1);
        return;
    }

    m_submodeModel->setStringList({});
    if (m_hideEmptySubmodes)
        m_submodeBox->setVisible(false);
    else
        m_submodeBox->setEnabled(false);
    // Index -1 clears any selection in the emptied box.
    if (m_selectFirstSubmode)
        m_submodeBox->setCurrentIndex(-1);
}

void ModeSelectionController::reloadModel()
{
    TUVO_TRACE_ENTRY;

    if (!m_modeModel || !m_modeBox || !m_submodeBox)
        return;

    // The texts are read before select() refills the model, because refilling loses the box's
    // selection.
    const QString mode = m_modeBox->currentText();
    const QString submode = m_submodeBox->currentText();

    // Destroyed in reverse order: the submode box's state comes back first.
    const QSignalBlocker modeBlocker(m_modeBox);
    const QSignalBlocker submodeBlocker(m_submodeBox);

    m_modeModel->select();

    const Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchCaseSensitive;
    int modeIndex = m_modeBox->findText(mode, exactly);
    // When the mode is no longer listed, row 0 is chosen only if fallback is on and the box has
    // rows; otherwise -1 selects nothing.
    if (modeIndex < 0)
        modeIndex = m_fallbackToFirstMode && m_modeBox->count() > 0 ? 0 : -1;
    m_modeBox->setCurrentIndex(modeIndex);

    // This refills the submode list, which loses the old submode, so the submode is restored
    // afterwards.
    applyCurrentMode();

    // An empty submode keeps whatever applySubmodes selected.
    if (!submode.isEmpty()) {
        const int submodeIndex = m_submodeBox->findText(submode, exactly);
        if (submodeIndex >= 0)
            m_submodeBox->setCurrentIndex(submodeIndex);
    }
}

#include "moc_modeselectioncontroller.cpp"
