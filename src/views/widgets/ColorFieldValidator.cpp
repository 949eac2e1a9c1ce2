/*
 * Judges a field's whole text after each keystroke. The constructor picks hexadecimal or number
 * mode, and both modes use ColorPickerController::stringIsValid with its character sets.
 */
#include "views/widgets/ColorFieldValidator.h"

#include "views/widgets/ColorPickerController.h"

ColorFieldValidator::ColorFieldValidator(int maximum, QObject *parent)
    : QValidator(parent)
    , m_maximum(maximum)
{
}

ColorFieldValidator::ColorFieldValidator(QObject *parent)
    : QValidator(parent)
    , m_hexadecimal(true)
{
}

QValidator::State ColorFieldValidator::validate(QString &input, int &) const
{
    if (m_hexadecimal) {
        // Capitalising in place changes the field's own text, so typed lower-case letters show as
        // capitals.
        input = input.toUpper();
        if (input.size() > 6)
            return Invalid;
        return ColorPickerController::stringIsValid(
                   input, QString::fromLatin1(ColorPickerController::HexadecimalCharacters))
            ? Acceptable
            : Invalid;
    }
    if (input.size() > 3)
        return Invalid;
    if (!ColorPickerController::stringIsValid(
            input, QString::fromLatin1(ColorPickerController::DecimalCharacters)))
        return Invalid;
    // With maximum 255, "256" is refused. An empty text is Acceptable, since no character fails
    // and toInt gives 0.
    return input.toInt() > m_maximum ? Invalid : Acceptable;
}
