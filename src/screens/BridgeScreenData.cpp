/*
 * Holds a bridge-backed screen definition. operationName cuts at the first colon, so
 * "run:withRow:" gives "run", and a null selector stays null.
 */
#include "screens/BridgeScreenData.h"

BridgeScreenData::BridgeScreenData(QObject *parent)
    : ScreenData(parent)
{
}

BridgeScreenData::~BridgeScreenData() = default;

QString BridgeScreenData::operationName(const QString &selector)
{
    if (selector.isNull())
        return selector;
    const qsizetype colon = selector.indexOf(QLatin1Char(':'));
    return colon < 0 ? selector : selector.left(colon);
}
