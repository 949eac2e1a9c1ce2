#pragma once

#include <QHash>
#include <QList>

#include <initializer_list>
#include <utility>

// A dictionary that remembers the order in which its keys were first
// inserted: iteration, keys() and values() follow that order. Setting the
// value of a key that is already present keeps its place. Used where the
// order carries meaning, such as the positional parameters of a bridge call
// built from a screen definition's parameter map.
//
// Value type (implicitly shared lists); not thread-safe for writers.
template <typename Key, typename Value> class OrderedDictionary
{
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> entries)
    {
        for (const Entry &entry : entries)
            insert(entry.first, entry.second);
    }

    void insert(const Key &key, const Value &value)
    {
        const auto found = m_index.constFind(key);
        if (found != m_index.constEnd()) {
            m_entries[*found].second = value;
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.append(Entry(key, value));
    }

    bool remove(const Key &key)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return false;
        m_entries.removeAt(*found);
        reindex();
        return true;
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    bool contains(const Key &key) const { return m_index.contains(key); }
    Value value(const Key &key, const Value &fallback = Value()) const
    {
        const auto found = m_index.constFind(key);
        return found == m_index.constEnd() ? fallback : m_entries.at(*found).second;
    }

    qsizetype count() const { return m_entries.size(); }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            result.append(entry.first);
        return result;
    }

    QList<Value> values() const
    {
        QList<Value> result;
        result.reserve(m_entries.size());
        for (const Entry &entry : m_entries)
            result.append(entry.second);
        return result;
    }

    const QList<Entry> &entries() const { return m_entries; }
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    friend bool operator==(const OrderedDictionary &a, const OrderedDictionary &b)
    {
        return a.m_entries == b.m_entries;
    }
    friend bool operator!=(const OrderedDictionary &a, const OrderedDictionary &b)
    {
        return !(a == b);
    }

private:
    void reindex()
    {
        m_index.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries.at(i).first, i);
    }

    QList<Entry> m_entries;
    QHash<Key, qsizetype> m_index;
};
