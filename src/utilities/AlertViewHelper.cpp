/*
 * Shows the shared Cancel/OK confirmation through AlertCenter, passing the caller's tag and
 * delegate.
 */
#include "utilities/AlertViewHelper.h"

#include "platform/AlertCenter.h"
#include "utilities/LocalizedStrings.h"

Alert *AlertViewHelper::showAlertWithTitle(const QString &title, const QString &message,
                                           AlertViewDelegate *delegate, int tag)
{
    // The order of this list fixes the indices the delegate receives: Cancel is 0, OK is 1.
    return AlertCenter::instance()->show(title, message,
                                         {LocalizedStrings::Cancel(), LocalizedStrings::OK()},
                                         tag, delegate);
}
