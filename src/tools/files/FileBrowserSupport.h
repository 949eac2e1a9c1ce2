#pragma once

#include <QString>
#include <QVariant>

class BaseDataController;
class FileBrowserViewController;
class QObject;

// What the file-browser data controllers share: finding their dialog,
// reading the name a form typed and closing a form after a save. Class
// methods only; main thread only.
class FileBrowserSupport
{
public:
    FileBrowserSupport() = delete;

    // The dialog that owns the controller, or null.
    static FileBrowserViewController *dialogOf(const BaseDataController *controller);
    // The "name" of a form's record: a file item, a map or an object.
    static QString nameOf(const QVariant &record);
    // The form's afterSave(): it closes and the screen under it reloads.
    static void afterSave(QObject *form);
};
