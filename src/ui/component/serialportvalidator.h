#ifndef UI_COMPONENT_SERIALPORTVALIDATOR_H
#define UI_COMPONENT_SERIALPORTVALIDATOR_H

#include <QValidator>

// Accepts the name of a serial port as the operating system spells it: "COM" and a number on
// Windows, an absolute device path elsewhere ("/dev/ttyUSB0", "/dev/pts/3"). An empty text is
// acceptable (no port). Anything else is intermediate, never invalid: the field keeps what was
// typed (a stored "ttyUSB0" stays visible and can be corrected) and shows it as not acceptable,
// and the form refuses to store it.
class SerialPortValidator : public QValidator
{
    Q_OBJECT
public:
    enum class Naming
    {
        ComName,     // Windows: COM1, COM12
        DevicePath   // Linux, macOS: /dev/ttyUSB0
    };

    // The naming of the platform the program was built for.
    explicit SerialPortValidator(QObject *parent = nullptr);
    SerialPortValidator(Naming naming, QObject *parent = nullptr);

    static Naming nativeNaming();
    static bool isValidPortName(const QString &text, Naming naming);

    State validate(QString &input, int &pos) const override;

private:
    Naming m_naming;
};

#endif // UI_COMPONENT_SERIALPORTVALIDATOR_H
