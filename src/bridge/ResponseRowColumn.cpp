#include "bridge/ResponseRowColumn.h"

#include "utilities/RunTime.h"

bool ResponseRowColumn::hasValue() const
{
    return !RunTime::isNil(m_value);
}
