#pragma once

#include <QValidator>

// What the colour picker's fields let the user type, judged on the text as
// it would be after the keystroke: the hexadecimal field up to 6 characters
// of "0123456789ABCDEF" (typed letters are capitalised), a number field up
// to 3 digits and not above its largest value. Anything else is refused.
//
// Owned by its field; main thread only.
class ColorFieldValidator : public QValidator
{
    Q_OBJECT
public:
    // A number field of values up to `maximum`.
    ColorFieldValidator(int maximum, QObject *parent);
    // The hexadecimal field.
    explicit ColorFieldValidator(QObject *parent);

    State validate(QString &input, int &pos) const override;

private:
    int m_maximum = 0;
    bool m_hexadecimal = false;
};
