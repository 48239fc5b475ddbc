#include "ui/component/serialportvalidator.h"

#include <QRegularExpression>

SerialPortValidator::SerialPortValidator(QObject *parent)
    : SerialPortValidator(nativeNaming(), parent)
{
}

SerialPortValidator::SerialPortValidator(Naming naming, QObject *parent)
    : QValidator(parent)
    , m_naming(naming)
{
}

SerialPortValidator::Naming SerialPortValidator::nativeNaming()
{
#ifdef Q_OS_WIN
    return Naming::ComName;
#else
    return Naming::DevicePath;
#endif
}

bool SerialPortValidator::isValidPortName(const QString &text, Naming naming)
{
    if (naming == Naming::ComName) {
        static const QRegularExpression comName(QStringLiteral("^COM[1-9][0-9]{0,2}$"),
                                                QRegularExpression::CaseInsensitiveOption);
        return comName.match(text).hasMatch();
    }

    // An absolute path of named components: no blanks or control characters, no empty, "." or
    // ".." component, so the text names one device and not a directory.
    if (!text.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    const QStringList components = text.mid(1).split(QLatin1Char('/'));
    for (const QString &component : components) {
        if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
    }
    return true;
}

QValidator::State SerialPortValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)

    if (input.isEmpty() || isValidPortName(input, m_naming))
        return Acceptable;
    return Intermediate;
}

#include "moc_serialportvalidator.cpp"
