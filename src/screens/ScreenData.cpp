/*
 * Constructs screen definitions; the next segue is passed through unchanged.
 */
#include "screens/ScreenData.h"

ScreenData::ScreenData(QObject *parent)
    : QObject(parent)
{
}

ScreenData::~ScreenData() = default;

QString ScreenData::nextSegueFrom(const QString &segue)
{
    return segue;
}
