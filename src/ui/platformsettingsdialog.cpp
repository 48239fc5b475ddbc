/*
 * Builds a two-column table with a label and a value field per parameter, then reads the fields
 * back into copies of the given lists. Rows are made once by setParameters: platform parameters
 * first, then profile parameters. m_platformRowCount is the row offset of the profile rows. Each
 * field is found again by an object name built from its row, inside that row's cell widget.
 */
#include "ui/platformsettingsdialog.h"
#include "ui_platformsettingsdialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/debuglog.h"
#include "ui/component/screenfit.h"
#include "ui/component/serialporteditline.h"

TUVO_LOGGING_MODULE("tuvo.ui.platformsettingsdialog")

namespace {
// The row number is part of the object name, so rowEdit can find the field of a given row inside
// that row's cell.
QString editName(int row)
{
    return QStringLiteral("lineEdit_%1").arg(row);
}
} // namespace

PlatformSettingsDialog::PlatformSettingsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PlatformSettingsDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    // Continue is added in the accept role and wired to accept; the box's own rejection closes
    // with reject.
    m_continueButton = ui->buttonBox->addButton(tr("Continue"), QDialogButtonBox::AcceptRole);
    connect(m_continueButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The label column fits its text, and the value column takes the remaining width.
    ui->settingsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->settingsTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

PlatformSettingsDialog::~PlatformSettingsDialog()
{
    delete ui;
}

void PlatformSettingsDialog::addValueCell(int row, const QString &placeholder, bool withBrowse, bool serialPort)
{
    auto *cell = new QWidget(ui->settingsTable);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // A serial port field is a QLineEdit too, so rowEdit finds either kind by its object name.
    QLineEdit *edit = serialPort ? new SerialPortEditLine(cell) : new QLineEdit(cell);
    edit->setObjectName(editName(row));
    edit->setPlaceholderText(placeholder);
    layout->addWidget(edit);
    if (withBrowse) {
        auto *browse = new QPushButton(QStringLiteral("..."), cell);
        browse->setFixedWidth(30);
        // The lambda captures the row, so each browse button writes its path into its own row's
        // field.
        connect(browse, &QPushButton::clicked, this, [this, row] { browseForPath(row); });
        layout->addWidget(browse);
    }
    ui->settingsTable->setCellWidget(row, 1, cell);
}

void PlatformSettingsDialog::setParameters(const QList<PlatformParameter> &parameters,
                                           const QList<ProfileParameter> &profileParameters)
{
    TUVO_TRACE_ENTRY;

    m_parameters = parameters;
    m_profileParameters = profileParameters;
    // Offset of the first profile row: with 3 platform and 2 profile parameters, the profile rows
    // are 3 and 4, and getProfilePortParameters reads them as i + 3.
    m_platformRowCount = int(parameters.size());
    ui->settingsTable->setRowCount(int(parameters.size() + profileParameters.size()));

    int row = 0;
    for (const PlatformParameter &parameter : parameters) {
        ui->settingsTable->setItem(row, 0, new QTableWidgetItem(parameter.label));
        // Platform rows always get a browse button and a plain line edit.
        addValueCell(row, parameter.sourceValue, true, false);
        ++row;
    }
    for (const ProfileParameter &parameter : profileParameters) {
        ui->settingsTable->setItem(row, 0, new QTableWidgetItem(parameter.label));
        // A program path can be browsed for; a port name completes from this machine's ports.
        addValueCell(row, parameter.sourceValue, parameter.isExec, !parameter.isExec);
        ++row;
    }
}

QLineEdit *PlatformSettingsDialog::rowEdit(int row) const
{
    QWidget *cell = ui->settingsTable->cellWidget(row, 1);
    return cell ? cell->findChild<QLineEdit *>(editName(row)) : nullptr;
}

void PlatformSettingsDialog::browseForPath(int row)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    // A row outside the table does nothing.
    if (row < 0 || row >= ui->settingsTable->rowCount())
        return;
    // A cancelled picker leaves the field as it was.
    const QString path = QFileDialog::getOpenFileName(this, tr("Select File"), QString(), tr("All Files (*)"));
    if (path.isEmpty())
        return;
    if (QLineEdit *edit = rowEdit(row))
        edit->setText(path);
}

QList<PlatformParameter> PlatformSettingsDialog::getParameters() const
{
    TUVO_TRACE_ENTRY;

    // Copies of the lists given to setParameters; before that call, both getters return empty
    // lists.
    QList<PlatformParameter> result = m_parameters;
    for (int i = 0; i < result.size(); ++i) {
        if (QLineEdit *edit = rowEdit(i)) {
            result[i].newValue = edit->text();
            qCDebug(lcRuntime) << "new value" << edit->text();
        }
    }
    return result;
}

QList<ProfileParameter> PlatformSettingsDialog::getProfilePortParameters() const
{
    TUVO_TRACE_ENTRY;

    QList<ProfileParameter> result = m_profileParameters;
    for (int i = 0; i < result.size(); ++i) {
        // Profile field i sits m_platformRowCount rows down the table.
        if (QLineEdit *edit = rowEdit(i + m_platformRowCount)) {
            result[i].newValue = edit->text();
            qCDebug(lcRuntime) << "new value" << edit->text();
        }
    }
    return result;
}

#include "moc_platformsettingsdialog.cpp"
