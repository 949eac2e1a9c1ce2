#pragma once

#include <QString>

// How a screen table's short service types become the names the bridge
// knows. Most services carry an assembly part named after their module
// ("MySql.Database" -> "Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql");
// some are named without one ("VisualStudio.Service" ->
// "Velmora.Bridge.VisualStudio.Service"), and a table whose types are written
// in full takes them as they stand (an empty prefix, no assembly part).
// Plain value; any thread.
struct ServiceNaming
{
    QString prefix = QStringLiteral("Velmora.Bridge.");
    bool assemblyPart = true;

    // The service type of a short type; empty for an empty one.
    QString name(const QString &shortType) const;

    static ServiceNaming withAssembly() { return {}; }
    static ServiceNaming withoutAssembly() { return { QStringLiteral("Velmora.Bridge."), false }; }
    static ServiceNaming asWritten() { return { QString(), false }; }
};
