#pragma once

#include "screens/BaseDataController.h"

class QueryStudioViewController;

// The base of the database modules' query data controllers, the data
// controller of the query studio's screen: the studio's toolbar (home, mail,
// save and open). A module's subclass adds the run itself,
//     Q_INVOKABLE void executeQuery(const Query &query);
// which the studio looks up by name: one paged call with the studio as
// delegate and receiver and the query's tag as the request's tag, after
// which the application delegate holds the studio (asyncQueryViewController).
//
// Owned by the studio; main thread only.
class QueryDataController : public BaseDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit QueryDataController(QObject *parent = nullptr);
    ~QueryDataController() override;

    // The studio this controller serves (its view controller), or null.
    QueryStudioViewController *queryViewController() const;

    // Back to the module's home screen.
    Q_INVOKABLE void homeTouched(QObject *sender);
    // The current tab's text in a new mail, subject "Script".
    Q_INVOKABLE void mailTouched(QObject *sender);
    // The current tab's text into a ".sql" file through the save dialog.
    Q_INVOKABLE void saveTouched(QObject *sender);
    // A ".sql" file into a new tab through the open dialog.
    Q_INVOKABLE void openTouched(QObject *sender);

    // The name the save dialog suggests for a tab title: the title, with
    // ".sql" when it has no extension of its own.
    static QString defaultFileName(const QString &title);
    // The recipient the mail starts with; the user replaces it.
    static QString mailPlaceholder();
};
