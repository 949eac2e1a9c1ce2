#include "tools/files/FileBrowserSupport.h"

#include "platform/DebugHelper.h"
#include "screens/BaseDataController.h"
#include "screens/ClassRegistry.h"
#include "screens/FileInfo.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/FileBrowserViewController.h"
#include "views/QuickDetailViewController.h"

FileBrowserViewController *FileBrowserSupport::dialogOf(const BaseDataController *controller)
{
    return controller ? qobject_cast<FileBrowserViewController *>(controller->viewController())
                      : nullptr;
}

QString FileBrowserSupport::nameOf(const QVariant &record)
{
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
    if (auto *detail = qobject_cast<QuickDetailViewController *>(form))
        detail->afterSave();
    else if (form)
        DebugHelper::singleton()->logMessage(
            QStringLiteral("The form %1 cannot be closed after its save")
                .arg(QString::fromLatin1(form->metaObject()->className())));
}

void FileBrowserSupport::showPreview(const QString &file, bool cloud, QObject *screen)
{
    const QString previewClass = QStringLiteral("TrelkPreviewController");
    const QMetaObject *type = ClassRegistry::lookup(previewClass);
    QObject *preview = type ? type->newInstance(Q_ARG(QObject *, nullptr)) : nullptr;
    if (!preview
        || !QMetaObject::invokeMethod(preview, "createPreviewController", Qt::DirectConnection,
            Q_ARG(QString, file), Q_ARG(bool, cloud), Q_ARG(QObject *, screen))) {
        delete preview;
        MessageHelper::ShowMessage(LocalizedStrings::FormNotShown(previewClass), true);
    }
}
