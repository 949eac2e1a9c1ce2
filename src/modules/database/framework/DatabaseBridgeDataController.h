#pragma once

#include "modules/database/framework/DatabaseDialect.h"
#include "screens/TableDataController.h"

// The data controller of a database module's object screens: the framework
// loads, pages, searches and sorts their rows; this adds the object actions
// every database module has, by its dialect. Script fetches the selected
// object's script and opens it in the query studio; on the tables screen,
// Delete opens the table's drop statement in the studio, never running it,
// and Add and Edit hand over to the table designer. Nothing here changes
// the server by itself. A tap on a row only selects it; the disclosure
// navigates.
//
// A module's subclass names its dialect; where its Part differs it
// overrides one action and keeps the rest, using the pieces below.
//
// Owned by its grid view controller; main thread only.
class DatabaseBridgeDataController : public TableDataController
{
    Q_OBJECT
public:
    ~DatabaseBridgeDataController() override;

    const DatabaseDialect &dialect() const { return m_dialect; }

    // A tap only selects; the disclosure navigates.
    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // The selected object's script into the query studio.
    Q_INVOKABLE virtual void scriptTouched(QObject *sender);
    // Both open the table designer (on the tables screen only).
    Q_INVOKABLE virtual void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE virtual void showTableAddEditScreen();
    // The selected table's drop statement into the query studio; answers
    // false, so the list stays as it is.
    Q_INVOKABLE virtual bool deleteRow();

    // The dialect's drop statement of a table, both names quoted.
    QString dropTableStatement(const QString &context, const QString &table) const;

    // The key values of a script target as texts, for a call that names the
    // object by all of them; throws (an Exception whose reason the toolbar
    // shows in an "Error" alert) when one is missing, since an empty text
    // would name another object, or none.
    static QVariantList requiredKeyValues(const DatabaseDialect::ScriptTarget &target);

protected:
    DatabaseBridgeDataController(DatabaseDialect dialect, QObject *parent);

    // The context of the module's calls, read up the path; invalid without.
    QVariant contextValue() const;
    // The object of a script on the selected row.
    DatabaseDialect::ScriptTarget scriptTarget() const;
    // Asks for a script (paged and read from `column`, or single and read
    // from the first row when `column` is empty) and opens it in the
    // studio. A reply without the script opens the studio without one.
    void requestScript(const QString &type, const QString &method, const QVariantList &parameters,
        const QString &column);
    // The text in the query studio, where the user reviews and runs it.
    void openInStudio(const QString &text);

private:
    DatabaseDialect m_dialect;
};
