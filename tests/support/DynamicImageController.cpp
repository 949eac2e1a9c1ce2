/*
 * Names the image "database" for index 0 and returns an empty string for every other index,
 * negative ones included.
 */
#include "support/DynamicImageController.h"

DynamicImageController::DynamicImageController(QObject *parent)
    : TableDataController(parent)
{
}

QString DynamicImageController::getDynamicImage(qint64 index)
{
    return index == 0 ? QStringLiteral("database") : QString();
}
