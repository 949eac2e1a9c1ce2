#pragma once

#include <QString>
#include <QVariant>

class BaseDataController;
class FileBrowserViewController;
class QObject;

// What the file-browser data controllers share: finding their dialog,
// reading the name a form typed, closing a form after a save, and handing a
// file to the file preview. Class methods only; main thread only.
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
    // Opens the file in the file preview from the screen (a cloud document
    // by its name); says so when no preview is there.
    static void showPreview(const QString &file, bool cloud, QObject *screen);
};
