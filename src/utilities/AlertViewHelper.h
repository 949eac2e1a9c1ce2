#pragma once

#include <QString>

class Alert;
class AlertViewDelegate;

// The tagged Cancel/OK confirmation alert that destructive and remote
// actions ask before they proceed. Class methods only; main thread only.
class AlertViewHelper
{
public:
    AlertViewHelper() = delete;

    // Shows the alert at once. Button 0 is "Cancel", button 1 is the OK
    // button ("Ok"); the delegate gets the index and reads the tag from the
    // alert. A delegate that is a QObject is not called once destroyed.
    static Alert *showAlertWithTitle(const QString &title, const QString &message,
                                     AlertViewDelegate *delegate, int tag);
};
