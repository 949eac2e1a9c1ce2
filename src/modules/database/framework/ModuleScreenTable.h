#pragma once

#include "modules/database/framework/ScreenRow.h"
#include "screens/BridgeScreenData.h"
#include "screens/Parent.h"

#include <QList>
#include <QString>

#include <memory>

// A module's screen table and the one factory every module uses: a new
// record of the module's BridgeScreenData subclass (so it carries the
// module's application tag), its segue taken from the node it is opened
// from (Parent::nextSegue), its identifier, then the fields of the row with
// exactly that identifier. An identifier no row names keeps the tag, the
// segue and the identifier alone, so its screen loads nothing.
//
// Built once per module (a function-local static) and read-only after;
// reading is safe from any thread, the records it makes belong to the
// caller.
class ModuleScreenTable
{
public:
    // What a row leaves to the table. Menu screens (a row with childScreens)
    // take the menu classes and no alternate row view.
    struct Defaults
    {
        ClassReference dataController {};
        ClassReference rowView {};
        ClassReference alternateRowView {};
        ClassReference detailViewController {};
        ClassReference menuDataController {};
        ClassReference menuRowView {};
    };

    ModuleScreenTable(const Defaults &defaults, const QList<ScreenRow> &rows);

    const QList<ScreenRow> &rows() const { return m_rows; }
    // The row of the identifier (exact comparison), or null.
    const ScreenRow *row(const QString &id) const;

    // A new record of the module's class T for the identifier, opened from
    // `parent` (may be null). Never null.
    template <class T> T *GetScreen(const QString &id, Parent *parent) const
    {
        auto record = std::make_unique<T>();
        fill(record.get(), id, parent);
        return record.release();
    }
    void fill(BridgeScreenData *record, const QString &id, Parent *parent) const;

    // "MySql.Database" -> "Velmora.Bridge.MySql.Database, Velmora.Bridge.MySql".
    static QString serviceType(const QString &shortType);

private:
    Defaults m_defaults;
    QList<ScreenRow> m_rows;
};
