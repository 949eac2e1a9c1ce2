#include "bridge/ResponseTable.h"

#include "bridge/CellStore.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

// Characters of a name, read eight bytes at a time: column names are short.
Q_ALWAYS_INLINE quint64 loadChars(const char16_t *at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

Q_ALWAYS_INLINE bool sameChars(const char16_t *a, const char16_t *b, qsizetype size)
{
    if (a == b)
        return true;
    if (size >= 4) {
        // The ends first (a name of four to eight characters is only these),
        // then what lies between.
        if (loadChars(a) != loadChars(b) || loadChars(a + size - 4) != loadChars(b + size - 4))
            return false;
        for (qsizetype i = 4; i < size - 4; i += 4) {
            if (loadChars(a + i) != loadChars(b + i))
                return false;
        }
        return true;
    }
    for (qsizetype i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Where a name's slot lies: its length and its first and last four
// characters (names of one table differ there far more often than in the
// middle; those that don't only share a run of slots).
Q_ALWAYS_INLINE quint64 fingerprint(const char16_t *chars, qsizetype size)
{
    quint64 ends = quint64(size);
    if (size >= 4) {
        ends ^= loadChars(chars) ^ std::rotl(loadChars(chars + size - 4), 29);
    } else {
        for (qsizetype i = 0; i < size; ++i)
            ends = (ends << 16) ^ chars[i];
    }
    return ends * 0x9e3779b97f4a7c15ull;
}

const char16_t *charsOf(const QString &name)
{
    return reinterpret_cast<const char16_t *>(name.constData());
}

} // namespace

// Columns that share a name form one group; a name's value comes from the
// group's last column that has a cell, which is what ToDictionary yields.
//
// A name finds its group in a small open-addressed table keyed by the
// name's characters: a few loads and one comparison, the same for every
// thread and every QString that holds the name, so a grid's loop pays for
// no general-purpose hash and keeps no memory per thread. Built once,
// then only read.
struct ResponseTable::ColumnIndex
{
    struct Slot
    {
        const char16_t *chars = nullptr; // the group's own name
        qsizetype size = 0;
        qint32 group = -1;
        bool single = true;
        // The Order of the group's column when it has only one: the usual
        // case, read without going back to the group or the columns.
        quint64 order = 0;
    };

    struct Group
    {
        QString name;
        QList<int> positions; // column positions, in column order
        const Slot *slot = nullptr; // where its name lies
    };

    ColumnIndex() = default;
    Q_DISABLE_COPY_MOVE(ColumnIndex) // groups point into places

    QList<Group> groups;
    QList<int> groupOfColumn; // by column position
    std::vector<Slot> places; // a power of two, at most a quarter full
    size_t mask = 0;
    int shift = 0;

    Q_ALWAYS_INLINE const Slot *find(const QString &name) const
    {
        const char16_t *chars = charsOf(name);
        const qsizetype size = name.size();
        for (size_t at = size_t(fingerprint(chars, size) >> shift);; at = (at + 1) & mask) {
            const Slot &slot = places[at];
            if (slot.group < 0)
                return nullptr;
            if (slot.size == size && sameChars(slot.chars, chars, size))
                return &slot;
        }
    }

    int groupOf(const QString &name) const
    {
        const Slot *slot = find(name);
        return slot ? slot->group : -1;
    }

    void build(const QList<ResponseColumn> &columns)
    {
        const size_t room = std::bit_ceil(std::max<size_t>(4, size_t(columns.size()) * 4));
        places.assign(room, Slot());
        mask = room - 1;
        shift = 64 - std::countr_zero(room);
        groupOfColumn.reserve(columns.size());
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ResponseColumn &column = columns.at(i);
            Slot *slot = const_cast<Slot *>(find(column.Name()));
            if (!slot) {
                groups.append(Group { column.Name(), {} });
                // The slot keeps the characters of the group's own copy.
                const QString &name = groups.last().name;
                size_t at = size_t(fingerprint(charsOf(name), name.size()) >> shift);
                while (places[at].group >= 0)
                    at = (at + 1) & mask;
                slot = &places[at];
                *slot = Slot { charsOf(name), name.size(), qint32(groups.size() - 1), true,
                    column.Order() };
            } else {
                slot->single = false;
            }
            groups[slot->group].positions.append(int(i));
            groups[slot->group].slot = slot;
            groupOfColumn.append(slot->group);
        }
    }
};

const ResponseTable::ColumnIndex &ResponseTable::index() const
{
    if (!m_index) [[unlikely]]
        buildIndex();
    return *m_index;
}

void ResponseTable::setColumns(const QList<ResponseColumn> &columns)
{
    m_columns = columns;
    m_index.reset();
}

void ResponseTable::appendColumn(const ResponseColumn &column)
{
    m_columns.append(column);
    m_index.reset();
}

void ResponseTable::setRows(const QList<ResponseRow> &rows)
{
    auto store = CellStore::make();
    store->reserveRows(size_t(rows.size()));
    for (const ResponseRow &row : rows) {
        if (row.m_store)
            store->appendRowFrom(*row.m_store, row.m_row);
        else
            store->appendRow(0);
    }
    m_store = std::move(store);
}

void ResponseTable::appendRow(const ResponseRow &row)
{
    // The row may be a view of this very table: it keeps the old store.
    const ResponseRow source = row;
    CellStore &store = ownStore();
    if (source.m_store)
        store.appendRowFrom(*source.m_store, source.m_row);
    else
        store.appendRow(0);
}

void ResponseTable::reserveRows(qsizetype count)
{
    ownStore().reserveRows(size_t(count));
}

int ResponseTable::rowCount() const
{
    return m_store ? int(m_store->rowCount()) : 0;
}

bool ResponseTable::isColumnExists(const QString &name) const
{
    return index().groupOf(name) >= 0;
}

QString ResponseTable::columnForHeader(const QString &header) const
{
    for (const ResponseColumn &column : m_columns) {
        if (column.Header() == header)
            return column.Name();
    }
    return {};
}

QVariantList ResponseTable::GetRowsForColumn(const QString &name) const
{
    QVariantList values;
    const int rows = rowCount();
    values.reserve(rows);
    const int group = index().groupOf(name);
    for (int row = 0; row < rows; ++row)
        values.append(group < 0 ? QVariant() : valueInGroup(quint32(row), group));
    return values;
}

QVariantMap ResponseTable::toDictionary() const
{
    QVariantList columns;
    columns.reserve(m_columns.size());
    for (const ResponseColumn &column : m_columns) {
        QVariantMap object;
        if (!column.Name().isNull())
            object.insert(QStringLiteral("Name"), column.Name());
        if (!column.Header().isNull())
            object.insert(QStringLiteral("Header"), column.Header());
        if (!column.Type().isNull())
            object.insert(QStringLiteral("Type"), column.Type());
        object.insert(QStringLiteral("Length"), qint64(column.Length()));
        object.insert(QStringLiteral("Order"), column.Order());
        columns.append(object);
    }
    QVariantList rows;
    const quint32 rowTotal = quint32(rowCount());
    rows.reserve(rowTotal);
    for (quint32 row = 0; row < rowTotal; ++row) {
        QVariantList cells;
        const quint32 count = m_store->cellCount(row);
        cells.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 cell = m_store->cellAt(row, i);
            QVariantMap object;
            object.insert(QStringLiteral("Column"), m_store->column(row, i));
            if (m_store->hasValue(cell))
                object.insert(QStringLiteral("Value"), m_store->value(cell));
            cells.append(object);
        }
        QVariantMap object;
        object.insert(QStringLiteral("Order"), m_store->order(row));
        object.insert(QStringLiteral("Columns"), cells);
        rows.append(object);
    }
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("Columns"), columns);
    dictionary.insert(QStringLiteral("Rows"), rows);
    return dictionary;
}

int ResponseTable::indexOfColumn(const QString &name) const
{
    const ColumnIndex &columns = index();
    const int group = columns.groupOf(name);
    return group < 0 ? -1 : columns.groups.at(group).positions.first();
}

QVariant ResponseTable::value(int row, const QString &columnName) const
{
    const CellStore *store = m_store.get();
    if (!store || quint32(row) >= store->rowCount())
        return {};
    const ColumnIndex::Slot *slot = index().find(columnName);
    return slot ? valueInGroup(quint32(row), slot->group) : QVariant();
}

QVariant ResponseTable::value(int row, int columnIndex) const
{
    if (row < 0 || row >= rowCount() || columnIndex < 0 || columnIndex >= m_columns.size())
        return {};
    return valueInGroup(quint32(row), index().groupOfColumn.at(columnIndex));
}

void ResponseTable::setValue(int row, const QString &columnName, const QVariant &value)
{
    if (row < 0 || row >= rowCount())
        return;
    quint64 order = 0;
    for (const ResponseColumn &column : m_columns) {
        if (column.Name() == columnName) {
            order = column.Order();
            break;
        }
    }
    ownStore().setColumnValue(quint32(row), order, value);
}

QVariantMap ResponseTable::rowDictionary(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return this->row(row).ToDictionary(m_columns);
}

void ResponseTable::prepareIndex() const
{
    index();
}

QVariant ResponseTable::valueInGroup(quint32 row, int group) const
{
    const ColumnIndex::Group &columns = m_index->groups[group];
    if (columns.slot->single) {
        const int cell = m_store->lastPosition(row, columns.slot->order);
        return cell < 0 ? QVariant() : m_store->plainValue(m_store->cellAt(row, quint32(cell)));
    }
    const QList<int> &positions = columns.positions;
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const int cell = m_store->lastPosition(row, m_columns.at(*it).Order());
        if (cell >= 0)
            return m_store->plainValue(m_store->cellAt(row, quint32(cell)));
    }
    return {};
}

void ResponseTable::buildIndex() const
{
    auto built = std::make_shared<ColumnIndex>();
    built->build(m_columns);
    m_index = std::move(built);
}

CellStore &ResponseTable::ownStore()
{
    if (!m_store)
        m_store = CellStore::make();
    else if (m_store.use_count() > 1)
        m_store = CellStore::copyOf(*m_store);
    return *m_store;
}
