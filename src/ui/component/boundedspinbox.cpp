#include "ui/component/boundedspinbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Ten digits reach every number a spin box can hold; longer texts are not numbers to refuse
// but typing to ignore.
const QRegularExpression &wholeNumber()
{
    static const QRegularExpression regEx(QStringLiteral("^[+-]?\\d{1,10}$"));
    return regEx;
}

} // namespace

BoundedSpinBox::BoundedSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

bool BoundedSpinBox::typedNumber(const QString &text, qlonglong *number) const
{
    QString core = text;
    if (!prefix().isEmpty() && core.startsWith(prefix()))
        core.remove(0, prefix().size());
    if (!suffix().isEmpty() && core.endsWith(suffix()))
        core.chop(suffix().size());
    core = core.trimmed();
    if (!wholeNumber().match(core).hasMatch())
        return false;
    bool ok = false;
    *number = core.toLongLong(&ok);
    return ok;
}

bool BoundedSpinBox::holdsOutOfRange() const
{
    const QString text = lineEdit()->text();
    if (!specialValueText().isEmpty() && text == specialValueText())
        return false;
    qlonglong number = 0;
    return typedNumber(text, &number) && (number < minimum() || number > maximum());
}

int BoundedSpinBox::lowest() const
{
    return specialValueText().isEmpty() ? minimum() : minimum() + 1;
}

QValidator::State BoundedSpinBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid)
        return state;
    // A number beyond a bound stays in the field for the form to refuse with the range.
    qlonglong number = 0;
    return typedNumber(input, &number) ? QValidator::Intermediate : QValidator::Invalid;
}

void BoundedSpinBox::focusOutEvent(QFocusEvent *event)
{
    if (!holdsOutOfRange()) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    // The spin box would put its last value back: only the editor learns that the focus left.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void BoundedSpinBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && holdsOutOfRange()) {
        // Left to the dialog (its default button), whose checks name the range.
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void BoundedSpinBox::showEvent(QShowEvent *event)
{
    // Shown again (another tab chosen and back), the spin box rewrites its text from its value.
    const bool keep = holdsOutOfRange();
    const QString typed = lineEdit()->text();
    QSpinBox::showEvent(event);
    if (keep && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}

#include "moc_boundedspinbox.cpp"
