/*
 * Builds a service's full name from its short type, adding an assembly part named after the type's
 * first section.
 */
#include "screens/ServiceNaming.h"

QString ServiceNaming::name(const QString &shortType) const
{
    if (shortType.isEmpty())
        return QString();
    if (!assemblyPart)
        return prefix + shortType;
    const QString module = shortType.section(QLatin1Char('.'), 0, 0);
    return prefix + shortType + QStringLiteral(", ") + prefix + module;
}
