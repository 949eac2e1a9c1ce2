#pragma once

#include "screens/TableDataController.h"

class VisualStudioViewController;

// The data controller of the workspace screen: its Home button leaves the
// workspace, its Save button saves the source document on show. Owned by
// the workspace; main thread only.
class VisualStudioHomeDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioHomeDataController(QObject *parent = nullptr);

    // The workspace that shows the screen (spelled so), or null.
    VisualStudioViewController *visualstudioViewContoller() const;

    void homeTouched(QObject *sender) override;
    Q_INVOKABLE void saveTouched(QObject *sender);
};
