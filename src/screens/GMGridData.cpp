/*
 * Stores a child definition in the cell's data as a shared pointer, so the tile shares its
 * ownership, and reads it back only when the data holds that type.
 */
#include "screens/GMGridData.h"

#include "screens/ScreenData.h"

void GMGridData::setScreenData(const QSharedPointer<ScreenData> &screen)
{
    m_data = QVariant::fromValue(screen);
}

ScreenData *GMGridData::screenData() const
{
    if (m_data.metaType() != QMetaType::fromType<QSharedPointer<ScreenData>>())
        return nullptr;
    return m_data.value<QSharedPointer<ScreenData>>().data();
}
