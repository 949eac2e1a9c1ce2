#pragma once

#include <QSettings>

// The application's settings store, the one way the app opens it. The
// settings file holds the application password, so it is made (or narrowed)
// readable by the user only before anything is read from or written to it;
// a later write replaces the file with a copy that keeps those rights. Any
// thread, like QSettings.
class AppSettings : public QSettings
{
public:
    explicit AppSettings(QObject *parent = nullptr);
};
