#pragma once

#include "screens/TableDataController.h"

// The result grid ("SCREEN_QUERY_RESULT"): shows a reply that the screen
// below already holds, the query studio's last result or the reply a module
// action left in its data controller's extraData. It makes no bridge call of
// its own; the table picker switches among the reply's tables.
//
// Owned by its grid view controller; main thread only.
class QueryResultDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit QueryResultDataController(QObject *parent = nullptr);

    // The first table of that reply; none when the screen below holds no
    // paged reply or one without tables.
    Q_INVOKABLE void loadData(Parent *node) override;
};
