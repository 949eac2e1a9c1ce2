#include "bridge/ResponseTable.h"

#include "bridge/CellStore.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

// Column names are short and looked up once per cell: a plain FNV-1a hash
// and a memcmp beat the seeded general-purpose string hash several times.
struct NameHash
{
    size_t operator()(const QString &name) const noexcept
    {
        size_t hash = 14695981039346656037ull;
        const QChar *data = name.constData();
        for (qsizetype i = 0, n = name.size(); i < n; ++i) {
            hash ^= data[i].unicode();
            hash *= 1099511628211ull;
        }
        return hash;
    }
};

struct NameEqual
{
    bool operator()(const QString &a, const QString &b) const noexcept
    {
        return a.size() == b.size()
            && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
    }
};

} // namespace

// Columns that share a name form one group; a name's value comes from the
// group's last column that has a cell, which is what ToDictionary yields.
struct ResponseTable::ColumnIndex
{
    std::unordered_map<QString, int, NameHash, NameEqual> groupOfName;
    QList<QList<int>> groups; // column positions, in column order
    QList<int> groupOfColumn; // by column position

    int groupOf(const QString &name) const
    {
        const auto found = groupOfName.find(name);
        return found == groupOfName.end() ? -1 : found->second;
    }
};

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
    return group < 0 ? -1 : columns.groups.at(group).first();
}

QVariant ResponseTable::value(int row, const QString &columnName) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int group = groupOfName(columnName);
    return group < 0 ? QVariant() : valueInGroup(quint32(row), group);
}

int ResponseTable::groupOfName(const QString &name) const
{
    // A loop that reads cells by name asks for the same few names over and
    // over: each thread remembers the names it resolved last, by where their
    // characters lie, and takes a remembered group once the name is seen to
    // be the group's own. Only a name new to the loop is hashed.
    struct Resolved
    {
        const ColumnIndex *index = nullptr;
        const QChar *name = nullptr;
        int group = -1;
    };
    static thread_local std::array<Resolved, 64> resolved;

    const ColumnIndex &columns = index();
    Resolved &slot = resolved[(quintptr(name.constData()) >> 4) % resolved.size()];
    if (slot.index == &columns && slot.name == name.constData()
        && slot.group < columns.groups.size()) {
        const QString &known = m_columns.at(columns.groups.at(slot.group).first()).Name();
        if (known.size() == name.size()
            && (known.constData() == name.constData()
                || std::memcmp(
                       known.constData(), name.constData(), size_t(name.size()) * sizeof(QChar))
                    == 0))
            return slot.group;
    }
    const int group = columns.groupOf(name);
    if (group >= 0)
        slot = { &columns, name.constData(), group };
    return group;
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

const ResponseTable::ColumnIndex &ResponseTable::index() const
{
    if (!m_index) {
        auto built = std::make_shared<ColumnIndex>();
        built->groupOfName.reserve(m_columns.size());
        built->groupOfColumn.reserve(m_columns.size());
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const QString &name = m_columns.at(i).Name();
            const auto [found, added]
                = built->groupOfName.try_emplace(name, int(built->groups.size()));
            const int group = found->second;
            if (added)
                built->groups.append(QList<int>());
            built->groups[group].append(int(i));
            built->groupOfColumn.append(group);
        }
        m_index = std::move(built);
    }
    return *m_index;
}

QVariant ResponseTable::valueInGroup(quint32 row, int group) const
{
    const QList<int> &positions = m_index->groups.at(group);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const int cell = m_store->lastPosition(row, m_columns.at(*it).Order());
        if (cell >= 0)
            return m_store->plainValue(m_store->cellAt(row, quint32(cell)));
    }
    return {};
}

CellStore &ResponseTable::ownStore()
{
    if (!m_store)
        m_store = CellStore::make();
    else if (m_store.use_count() > 1)
        m_store = CellStore::copyOf(*m_store);
    return *m_store;
}
