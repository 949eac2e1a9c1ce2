#pragma once

#include "bridge/LargeBlockCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A growable array of plain values kept in one block: from malloc while it
// is small, from the LargeBlockCache once it reaches a megabyte, so that the
// buffers of a large page are written into memory that the previous page
// used. Unlike a std::vector it grows by remapping pages rather than copying
// them, and squeeze() hands unused room back without a copy. Used for the
// cell store's columns of values. Not thread-safe; copies are deep.
template <typename T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    ~PodBuffer() { release(); }
    PodBuffer(const PodBuffer &other) { append(other.m_data, other.m_size); }
    PodBuffer(PodBuffer &&other) noexcept
        : m_data(other.m_data)
        , m_size(other.m_size)
        , m_capacity(other.m_capacity)
        , m_block(other.m_block)
    {
        other.m_data = nullptr;
        other.m_size = other.m_capacity = other.m_block = 0;
    }
    PodBuffer &operator=(PodBuffer other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_block, other.m_block);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }
    const T &back() const { return m_data[m_size - 1]; }

    Q_ALWAYS_INLINE void push_back(const T &value)
    {
        if (m_size == m_capacity) [[unlikely]]
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    // Room for `count` more values at the end; answers where they go.
    Q_ALWAYS_INLINE T *extend(size_t count)
    {
        if (m_size + count > m_capacity) [[unlikely]]
            grow(m_size + count);
        T *at = m_data + m_size;
        m_size += count;
        return at;
    }
    void append(const T *values, size_t count)
    {
        if (count)
            std::memcpy(static_cast<void *>(extend(count)), values, count * sizeof(T));
    }
    void reserve(size_t capacity)
    {
        if (capacity > m_capacity)
            resize(capacity);
    }
    // Gives the unused room back.
    void squeeze()
    {
        if (m_capacity > m_size)
            resize(m_size);
    }

private:
    void grow(size_t minimum)
    {
        size_t capacity = m_capacity < 16 ? 16 : m_capacity + m_capacity / 2;
        resize(capacity < minimum ? minimum : capacity);
    }
    void resize(size_t capacity)
    {
        const size_t bytes = capacity * sizeof(T);
        if (capacity == 0) {
            release();
            m_data = nullptr;
            m_capacity = m_block = 0;
            return;
        }
        if (bytes >= LargeBlockCache::Threshold) {
            LargeBlockCache::Block block { m_data, m_block };
            if (m_block == 0) {
                block = LargeBlockCache::take(bytes);
                if (m_size)
                    std::memcpy(block.data, static_cast<void *>(m_data), m_size * sizeof(T));
                std::free(m_data);
            } else if (bytes > m_block) {
                block = LargeBlockCache::grow(block, bytes);
            } else if (capacity < m_capacity) {
                LargeBlockCache::dropTail(block, bytes);
            }
            m_data = static_cast<T *>(block.data);
            m_block = block.size;
            m_capacity = capacity;
            return;
        }
        if (m_block) {
            T *small = static_cast<T *>(std::malloc(bytes));
            if (!small)
                throw std::bad_alloc();
            std::memcpy(
                static_cast<void *>(small), m_data, std::min(m_size, capacity) * sizeof(T));
            LargeBlockCache::give({ m_data, m_block });
            m_data = small;
            m_block = 0;
            m_capacity = capacity;
            return;
        }
        void *moved = std::realloc(static_cast<void *>(m_data), bytes);
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T *>(moved);
        m_capacity = capacity;
    }
    void release()
    {
        if (m_block)
            LargeBlockCache::give({ m_data, m_block });
        else
            std::free(m_data);
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    // The size of the cache's block that holds the values; 0 while they are
    // in a malloc block.
    size_t m_block = 0;
};
