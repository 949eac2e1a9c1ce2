#pragma once

#include <QString>

// What an object-browser level asks of the one that opens member sources:
// the source of the node of that id in the opened assembly. Main thread.
class ReflectorProtocol
{
public:
    virtual ~ReflectorProtocol() = default;

    virtual void decompile(const QString &itemId, const QString &assemblyId) = 0;
};
