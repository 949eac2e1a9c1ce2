#pragma once

#include "tools/files/CloudFileBrowserDataController.h"

// The general cloud browser ("SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID"): the
// cloud dialog's rows, where opening a row shows the document in the file
// preview. Owned by its screen; main thread only.
class GeneralCloudFileBrowserController : public CloudFileBrowserDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit GeneralCloudFileBrowserController(QObject *parent = nullptr);

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
};
