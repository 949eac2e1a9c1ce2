#pragma once

#include <QString>

// Reads one text from the settings store (stored value, else registered
// default). Stateless; any thread.
class Settings
{
public:
    static QString GetSettings(const QString &key);
};
