#pragma once

#include <QVariantList>

// Turns a plain array of integers into a list of number values, in order
// (data controllers hand their column widths to the view layer this way).
// Class operations only; safe from any thread.
class Numbers
{
public:
    Numbers() = delete;

    static QVariantList createNSNumberArray(const qint32 *values, quint32 length);
};
