/*
 * Copies length integers from values, in order, into int QVariants; a null array gives an empty
 * list.
 */
#include "screens/Numbers.h"

QVariantList Numbers::createNSNumberArray(const qint32 *values, quint32 length)
{
    QVariantList result;
    if (!values)
        return result;
    result.reserve(qsizetype(length));
    for (quint32 i = 0; i < length; ++i)
        result.append(QVariant(int(values[i])));
    return result;
}
