/*
 * Gives each new record an upper-case UUID text, without braces, as its id.
 */
#include "bridge/FilterExtended.h"

#include <QUuid>

FilterExtended::FilterExtended()
    : m_id(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
}
