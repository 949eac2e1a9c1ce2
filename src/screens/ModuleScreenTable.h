#pragma once

#include "screens/BridgeScreenData.h"
#include "screens/Parent.h"
#include "screens/ScreenRow.h"
#include "screens/ServiceNaming.h"

#include <QList>
#include <QString>

#include <memory>

// A module's screen table and the one factory every module uses: a new
// record of the module's BridgeScreenData subclass (so it carries the
// module's application tag), its segue taken from the node it is opened
// from (Parent::nextSegue), its identifier, then the fields of the row with
// exactly that identifier. An identifier no row names keeps the tag, the
// segue and the identifier alone, so its screen loads nothing. The rows
// write their service types short; the table's naming rule makes them the
// bridge's names (ServiceNaming), and the module's actions name their own
// calls through the same rule (serviceType()).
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

    ModuleScreenTable(const Defaults &defaults, const QList<ScreenRow> &rows,
        const ServiceNaming &naming = ServiceNaming::withAssembly());

    const QList<ScreenRow> &rows() const { return m_rows; }
    const Defaults &defaults() const { return m_defaults; }
    const ServiceNaming &naming() const { return m_naming; }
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

    // The bridge's name of a short service type, by the table's rule.
    QString serviceType(const QString &shortType) const { return m_naming.name(shortType); }

private:
    Defaults m_defaults;
    QList<ScreenRow> m_rows;
    ServiceNaming m_naming;
};
