#pragma once

#include <QString>
#include <QVariant>

// The text form of any value, as report cells write it. Stateless; any thread.
class Strings
{
public:
    // The empty text for no value; a text itself; a number its decimal text;
    // anything else its description.
    static QString getString(const QVariant &value);
};
