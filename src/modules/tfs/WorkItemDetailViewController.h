#pragma once

#include "views/forms/QuickDetailViewController.h"

// The work-item form: the type (a choice when adding, a label when editing),
// title, description, area, iteration, state, reason and assignee (typed in
// freely when the server names no users), and Save. Its choices come from
// the calling screen's look-ups, made before the form is shown; a choice
// starts on its first item ("None") unless the work item's value is one of
// its items. Save hands the work item to the calling data controller, which
// checks it and sends it; the form closes when the bridge has taken it.
//
// Owned like any form; main thread only, but for the class side.
class WorkItemDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit WorkItemDetailViewController(QObject *parent = nullptr);

    // The frame: titled "WorkItem", its fields are added when it is shown.
    static std::shared_ptr<FormRoot> createForm();
    void createFields() override;
    // Puts every choice without one on its first item.
    void EnableDisable(bool enable) override;
    Q_INVOKABLE void Save(const QVariantMap &values, QObject *sender);
    QSizeF popupContentSize() override;
};
