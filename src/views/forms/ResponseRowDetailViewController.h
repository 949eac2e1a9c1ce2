#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"
#include "views/forms/QuickDetailViewController.h"

class BaseViewController;

// A read-only view of one bridge row: one line per shown column (header and
// value), or, where the two do not fit the grid's width, a header line with
// the value in a multi-line text under it. Image columns ("QDGUDP...") and
// hidden columns are left out. The main grid screen builds the definition
// with createResponseRowDetailWithTitle() and pushes the form on both
// devices; it has no Save button.
//
// Owned like any form; main thread only.
class ResponseRowDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ResponseRowDetailViewController(QObject *parent = nullptr);

    // Titled `title`, or "Detail" when it is empty. `parentController` is
    // the grid screen whose view width decides one line or two.
    static std::shared_ptr<FormRoot> createResponseRowDetailWithTitle(const QString &title,
        const QList<ResponseColumn> &columns, const ResponseRow &row,
        BaseViewController *parentController);
    // Builds that definition into this form; the main grid screen makes the
    // form through the class registry and calls this by name.
    Q_INVOKABLE void createResponseRowDetailWithTitle(const QString &title,
        const QList<ResponseColumn> &columns, const ResponseRow &row, QObject *parentController);
    // The text a cell value shows: "%@" of it, without leading and trailing
    // spaces and tabs (empty for a missing value).
    static QString displayText(const QVariant &value);
};
