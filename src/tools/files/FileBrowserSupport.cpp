/*
 * Static helpers shared by the file-browser data controllers. They locate the owning dialog, read
 * a typed name from whichever record shape a form hands over, and close a form after a successful
 * save.
 */
#include "tools/files/FileBrowserSupport.h"

#include "platform/DebugHelper.h"
#include "screens/BaseDataController.h"
#include "screens/FileInfo.h"
#include "views/forms/QuickDetailViewController.h"
#include "views/grids/FileBrowserViewController.h"

FileBrowserViewController *FileBrowserSupport::dialogOf(const BaseDataController *controller)
{
    // qobject_cast gives null when the view controller is not a file dialog.
    return controller ? qobject_cast<FileBrowserViewController *>(controller->viewController())
                      : nullptr;
}

QString FileBrowserSupport::nameOf(const QVariant &record)
{
    // Three record shapes are read. Any other shape, or a null object, gives an empty name, which
    // callers refuse.
    if (record.metaType() == QMetaType::fromType<FileInfo>())
        return record.value<FileInfo>().name();
    if (record.metaType() == QMetaType::fromType<QVariantMap>())
        return record.toMap().value(QStringLiteral("name")).toString();
    if (record.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        if (const QObject *object = record.value<QObject *>())
            return object->property("name").toString();
    }
    return QString();
}

void FileBrowserSupport::afterSave(QObject *form)
{
    // Only a QuickDetailViewController can be closed. Other forms are logged by class name, and
    // null is ignored.
    if (auto *detail = qobject_cast<QuickDetailViewController *>(form))
        detail->afterSave();
    else if (form)
        DebugHelper::singleton()->logMessage(
            QStringLiteral("The form %1 cannot be closed after its save")
                .arg(QString::fromLatin1(form->metaObject()->className())));
}
