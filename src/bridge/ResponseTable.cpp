#include "bridge/ResponseTable.h"

#include "utilities/RunTime.h"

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
    values.reserve(m_rows.size());
    const int group = index().groupOf(name);
    for (const ResponseRow &row : m_rows)
        values.append(group < 0 ? QVariant() : valueInGroup(row, group));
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
    rows.reserve(m_rows.size());
    for (const ResponseRow &row : m_rows) {
        QVariantList cells;
        cells.reserve(row.Columns().size());
        for (const ResponseRowColumn &cell : row.Columns()) {
            QVariantMap object;
            object.insert(QStringLiteral("Column"), cell.Column());
            if (cell.hasValue())
                object.insert(QStringLiteral("Value"), cell.Value());
            cells.append(object);
        }
        QVariantMap object;
        object.insert(QStringLiteral("Order"), row.Order());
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
    if (row < 0 || row >= m_rows.size())
        return {};
    const int group = index().groupOf(columnName);
    return group < 0 ? QVariant() : valueInGroup(m_rows.at(row), group);
}

QVariant ResponseTable::value(int row, int columnIndex) const
{
    if (row < 0 || row >= m_rows.size() || columnIndex < 0 || columnIndex >= m_columns.size())
        return {};
    return valueInGroup(m_rows.at(row), index().groupOfColumn.at(columnIndex));
}

void ResponseTable::setValue(int row, const QString &columnName, const QVariant &value)
{
    m_rows[row].SetColumnValue(columnName, value, m_columns);
}

QVariantMap ResponseTable::rowDictionary(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).ToDictionary(m_columns);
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

QVariant ResponseTable::valueInGroup(const ResponseRow &row, int group) const
{
    const QList<int> &positions = m_index->groups.at(group);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const int cell = row.cellIndexForColumn(m_columns.at(*it).Order());
        if (cell >= 0) {
            const QVariant &value = row.Columns().at(cell).Value();
            return RunTime::isNil(value) ? QVariant() : value;
        }
    }
    return {};
}
