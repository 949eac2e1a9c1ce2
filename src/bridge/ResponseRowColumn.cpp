#include "ResponseRowColumn.h"

#include "RunTime.h"

bool ResponseRowColumn::hasValue() const
{
    return !RunTime::isNil(m_value);
}
