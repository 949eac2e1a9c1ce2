#include "AlertViewHelper.h"

#include "AlertCenter.h"
#include "LocalizedStrings.h"

Alert *AlertViewHelper::showAlertWithTitle(const QString &title, const QString &message,
                                           AlertViewDelegate *delegate, int tag)
{
    return AlertCenter::instance()->show(title, message,
                                         {LocalizedStrings::Cancel(), LocalizedStrings::OK()},
                                         tag, delegate);
}
