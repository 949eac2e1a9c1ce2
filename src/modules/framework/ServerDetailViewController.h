#pragma once

#include "views/forms/QuickDetailViewController.h"

// The connection form of a saved server, as its registered ServerKind
// describes it: the kind's groups of fields, then "Save". Save completes the
// values with the kind's defaults and encrypts every secret typed anew (a
// secret field shows the stored encrypted text, and leaving it as it is
// keeps it, so a secret is never encrypted twice; an emptied field stays
// empty, for the list to refuse, rather than becoming the encryption of the
// empty text), then hands the server to the list, which validates and
// stores it.
//
// A module's form is a subclass that names its kind and answers
// createForm() with createKindForm(); it overrides Save only where its Part
// differs.
//
// Owned like any form; main thread only, but for the class side.
class ServerDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE bool Save(const QVariantMap &values);
    // The kind's size of the form's popover on a tablet.
    QSizeF popupContentSize() override;

    // The connection form of the kind (any thread); null while no kind of
    // that type is registered.
    static std::shared_ptr<FormRoot> createKindForm(int type);

protected:
    ServerDetailViewController(int type, QObject *parent);

    // The form's values as they are saved: the kind's defaults where the
    // form gives none, the secrets typed anew encrypted.
    QVariantMap completedValues(const QVariantMap &values) const;

private:
    int m_type;
};
