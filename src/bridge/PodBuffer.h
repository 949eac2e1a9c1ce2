#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A growable array of plain values kept in one malloc block. Unlike a
// std::vector it grows and shrinks with realloc, which moves a large block by
// remapping its pages rather than copying them, and squeeze() hands unused
// room back without a copy. Used for the cell store's columns of values.
// Not thread-safe; copies are deep.
template <typename T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    ~PodBuffer() { std::free(m_data); }
    PodBuffer(const PodBuffer &other) { append(other.m_data, other.m_size); }
    PodBuffer(PodBuffer &&other) noexcept
        : m_data(other.m_data)
        , m_size(other.m_size)
        , m_capacity(other.m_capacity)
    {
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    PodBuffer &operator=(PodBuffer other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }

    // The block itself, as allocated (for handing its pages back before it
    // is freed).
    void *block() { return m_data; }
    size_t blockSize() const { return m_capacity * sizeof(T); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](size_t i) { return m_data[i]; }
    const T &operator[](size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }
    const T &back() const { return m_data[m_size - 1]; }

    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    // Room for `count` more values at the end; answers where they go.
    T *extend(size_t count)
    {
        if (m_size + count > m_capacity)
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
        if (capacity == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
        void *moved = std::realloc(static_cast<void *>(m_data), capacity * sizeof(T));
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T *>(moved);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
