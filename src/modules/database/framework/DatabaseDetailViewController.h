#pragma once

#include "views/forms/QuickDetailViewController.h"

// The connection form of a database server: the shared server form, whose
// Save completes the values with the kind's defaults, encrypts a newly typed
// password (the field shows the stored encrypted text, and leaving it as it
// is keeps it, so a password is never encrypted twice; an emptied field
// stays empty, for the list to refuse, rather than becoming the encryption
// of the empty text) and hands the server to the list, which validates and
// stores it.
//
// Owned like any form; main thread only, but for the class side.
class DatabaseDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE bool Save(const QVariantMap &values);

protected:
    explicit DatabaseDetailViewController(QObject *parent = nullptr);

    // The values a kind puts in when the form has none for their keys.
    virtual QVariantMap defaults() const = 0;
};
