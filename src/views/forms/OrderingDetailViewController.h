#pragma once

#include "views/forms/QuickDetailViewController.h"

#include <QList>
#include <QPair>

// A list of entries that the user puts in order by dragging, then saves.
// The entries come from the calling data controller, which may declare
//   Q_INVOKABLE QVariant getOrderingData();
// answering either a QVariantMap of entry key to title (shown in key order)
// or, to keep an order of its own, a QVariantList of [key, title] pairs; and
//   Q_INVOKABLE bool onOrderingComplete(const QStringList &keys);
// which receives the keys in the order shown and answers true to close the
// form. A data controller that declares neither gets a form with only its
// Save button, which does nothing.
//
// Owned like any form; main thread only, but for the class side.
class OrderingDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OrderingDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    void createFields() override;
    Q_INVOKABLE void onSave(QObject *sender) override;
    // 400 wide, calculateHeight() of the number of entries high.
    QSizeF popupContentSize() override;

    // The calling data controller's entries as (key, title), in order.
    QList<QPair<QString, QString>> orderingData() const;
};
