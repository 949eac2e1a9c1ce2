/*
 * Keeps a fixed-capacity bit set over a QBitArray, where out-of-range indexes are dropped on write
 * and read as clear. The array overloads apply the single-bit calls in turn. setBits scans every
 * index up to the capacity. createButtonVector builds a shared set of BUTTON_SET_CAPACITY bits
 * with the given codes set.
 */
#include "screens/BitManager.h"

#include "screens/ButtonCode.h"

BitManager::BitManager(quint32 capacity)
    : m_capacity(capacity)
    , m_bits(qsizetype(capacity))
{
}

void BitManager::setBit(quint32 index)
{
    if (index < m_capacity)
        m_bits.setBit(qsizetype(index));
}

void BitManager::resetBit(quint32 index)
{
    if (index < m_capacity)
        m_bits.clearBit(qsizetype(index));
}

bool BitManager::getBit(quint32 index) const
{
    return index < m_capacity && m_bits.testBit(qsizetype(index));
}

void BitManager::setBit(const quint32 *indexes, int length)
{
    // A null array, or a length of zero or less, sets nothing.
    for (int i = 0; indexes && i < length; ++i)
        setBit(indexes[i]);
}

void BitManager::resetBit(const quint32 *indexes, int length)
{
    for (int i = 0; indexes && i < length; ++i)
        resetBit(indexes[i]);
}

QList<quint32> BitManager::setBits() const
{
    QList<quint32> result;
    for (quint32 i = 0; i < m_capacity; ++i) {
        if (m_bits.testBit(qsizetype(i)))
            result.append(i);
    }
    return result;
}

std::shared_ptr<BitManager> BitManager::createButtonVector(const quint32 *codes, int length)
{
    auto set = std::make_shared<BitManager>(BUTTON_SET_CAPACITY);
    set->setBit(codes, length);
    return set;
}

std::shared_ptr<BitManager> BitManager::createButtonVector(std::initializer_list<quint32> codes)
{
    return createButtonVector(codes.begin(), int(codes.size()));
}
