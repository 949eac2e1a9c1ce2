/*
 * Builds a paged reply from a JSON view J whose values can be visited in any order. readReply
 * picks the top-level keys, reads the reply's own fields through FieldRules, then hands each table
 * to readTable, which reads the page fields, the columns and the rows into a CellStore before
 * building the column index. Each nested reader first checks that its value is an object, and
 * names its owner only when something fails. The first exception discards the whole reply. Unknown
 * keys are refused only in column and cell objects, after their known fields are read.
 */
#pragma once

#include "bridge/MatrixReplyRules.h"

#include <memory>

namespace MatrixReplyRules {

// The reading of a whole reply from a value that can be looked at in any
// order: QtJson and simdjson's document.
template <typename J> class TreeReader : FieldRules<J>
{
    using Rules = FieldRules<J>;

public:
    using Value = typename J::Value;

    static MatrixReplyParser::Reply readReply(const Value &root)
    {
        const auto reply = [] { return QStringLiteral("the reply"); };
        const Fields<Value, 4> fields = J::pick(root, ReplyKeys);
        MatrixReplyParser::Reply read;
        // The reply's own fields are read before any table, so a bad "Success" or text field fails
        // ahead of any table error.
        Rules::readReplyFields(read, fields.values.data());
        const Value &tables = fields.values[3];
        // A missing or null "Tables" leaves the list empty; any other non-list value raises.
        if (Rules::isList(tables, reply, latin1(ReplyKeys[3]))) {
            read.tables.reserve(J::size(tables));
            // Tables count from 0 here, and where() shows them from 1, so the first is "table 1".
            qsizetype index = 0;
            J::forEach(tables,
                [&](const Value &table) { read.tables.append(readTable(table, index++)); });
        }
        return read;
    }

private:
    template <typename Owner> static void requireObject(const Value &value, const Owner &what)
    {
        if (J::kind(value) != Kind::Object)
            fail(QStringLiteral("%1 is not an object").arg(what()));
    }

    template <size_t N, typename Owner>
    [[noreturn]] static void failUnknownKey(
        const Value &object, const Owner &owner, const Keys<N> &keys)
    {
        const QString key = J::unknownKey(object, keys);
        // A null key gives the message without a name.
        if (key.isNull())
            fail(QStringLiteral("%1 holds an unknown key").arg(owner()));
        fail(QStringLiteral("%1 holds the unknown key \"%2\"").arg(owner(), key));
    }

    template <typename Owner>
    static ResponseColumn readColumn(const Value &value, const Owner &owner)
    {
        requireObject(value, owner);
        const Fields<Value, 6> fields = J::pick(value, ColumnKeys);
        ResponseColumn column = Rules::readColumnFields(fields.values.data(), owner);
        // The known fields are read first, so a bad value is reported before an extra key.
        if (fields.unknown)
            failUnknownKey(value, owner, ColumnKeys);
        return column;
    }

    static void readRow(
        CellStore &cells, const Value &value, qsizetype rowIndex, const QString &tableName)
    {
        const auto owner
            = [&] { return tableName + QStringLiteral(", ") + where("row", rowIndex); };
        requireObject(value, owner);
        const Fields<Value, 2> fields = J::pick(value, RowKeys);
        // "Order" is required, because readUnsigned raises on an undefined value. The row is
        // appended before its cells are read.
        const quint32 row
            = cells.appendRow(Rules::readUnsigned(fields.values[0], owner, latin1(RowKeys[0])));

        const Value &cellList = fields.values[1];
        if (!Rules::isList(cellList, owner, latin1(RowKeys[1])))
            return;
        // Only the first row sizes the cell store: its cell count times cells.rowCapacity(). For
        // example, 5 cells with a capacity of 100 rows reserve 500 cells.
        if (rowIndex == 0)
            cells.reserveCells(size_t(J::size(cellList)) * cells.rowCapacity());
        qsizetype cellIndex = 0;
        J::forEach(cellList, [&](const Value &cellValue) {
            const auto cellOwner = [&] {
                return QStringLiteral("%1, %2, %3")
                    .arg(tableName, where("row", rowIndex), where("cell", cellIndex));
            };
            requireObject(cellValue, cellOwner);
            const Fields<Value, 2> cell = J::pick(cellValue, CellKeys);
            const quint64 column = Rules::readCellColumn(cell.values[0], cellOwner);
            // A JSON null, or no "Value", is no value.
            J::store(cells, row, column, cell.values[1]);
            // As with columns, the value is stored before an extra key raises. The exception
            // discards the store anyway.
            if (cell.unknown)
                failUnknownKey(cellValue, cellOwner, CellKeys);
            ++cellIndex;
        });
    }

    static ResponseTable readTable(const Value &value, qsizetype tableIndex)
    {
        const QString name = where("table", tableIndex);
        const auto owner = [&name] { return name; };
        requireObject(value, owner);
        const Fields<Value, 5> fields = J::pick(value, TableKeys);
        ResponseTable table;
        Rules::readTableFields(table, fields.values.data(), owner);

        QList<ResponseColumn> columns;
        if (Rules::isList(fields.values[3], owner, latin1(TableKeys[3]))) {
            columns.reserve(J::size(fields.values[3]));
            J::forEach(fields.values[3], [&](const Value &column) {
                // The size of the list before appending is this column's index, which is used in
                // its owner name.
                const qsizetype index = columns.size();
                columns.append(readColumn(
                    column, [&] { return name + QStringLiteral(", ") + where("column", index); }));
            });
        }
        table.setColumns(columns);

        if (Rules::isList(fields.values[4], owner, latin1(TableKeys[4]))) {
            // A store is made only when "Rows" is a list; otherwise the table gets no cell store.
            auto cells = CellStore::make();
            cells->reserveRows(size_t(J::size(fields.values[4])));
            qsizetype rowIndex = 0;
            J::forEach(fields.values[4],
                [&](const Value &row) { readRow(*cells, row, rowIndex++, name); });
            cells->squeeze();
            table.setCellStore(std::move(cells));
        }
        // The index is built whether or not there were rows, so every table comes out ready for
        // the grids.
        table.prepareIndex();
        return table;
    }
};

} // namespace MatrixReplyRules
