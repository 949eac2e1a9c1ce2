#pragma once

#include "screens/TableDataController.h"

// A table data controller that names its own image for the first row only,
// and none (nil) for every other row.
class DynamicImageController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DynamicImageController(QObject *parent = nullptr);

    Q_INVOKABLE QString getDynamicImage(qint64 index);
};
