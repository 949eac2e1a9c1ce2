#pragma once

#include <QBitArray>
#include <QList>

#include <initializer_list>
#include <memory>

// A set of bits of fixed capacity; a screen's toolbar buttons are one, indexed
// by button code (capacity 45). The capacity is fixed at creation. Indexes
// outside 0..capacity-1 are ignored by the setters and read as clear, so a
// stray code from a module table can never write past the storage.
//
// Shared by a screen definition and the toolbar built from it (both hold the
// same set through std::shared_ptr). Not thread-safe for writers.
class BitManager
{
public:
    explicit BitManager(quint32 capacity);

    quint32 capacity() const { return m_capacity; }

    void setBit(quint32 index);
    void resetBit(quint32 index);
    bool getBit(quint32 index) const;
    void setBit(const quint32 *indexes, int length);
    void resetBit(const quint32 *indexes, int length);

    // The set bits, in increasing order.
    QList<quint32> setBits() const;

    // A button set (capacity 45) with the listed codes set.
    static std::shared_ptr<BitManager> createButtonVector(const quint32 *codes, int length);
    static std::shared_ptr<BitManager> createButtonVector(std::initializer_list<quint32> codes);

private:
    quint32 m_capacity;
    QBitArray m_bits;
};
