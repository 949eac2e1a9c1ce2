/*
 * Makes viewers by registered class name through ClassRegistry and the meta-object's newInstance,
 * after asking the refusal hook set by the application whether that name may be made. Each failure
 * ends in an error message and a null result. showPreview() makes the preview viewer this way,
 * then calls its createPreviewController directly, and deletes the viewer when that call fails.
 */
#include "screens/Viewers.h"

#include "screens/ClassRegistry.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QMetaObject>

namespace {

Viewers::Refusal &refusalHook()
{
    static Viewers::Refusal instance;
    return instance;
}

} // namespace

void Viewers::setRefusal(Refusal refusal)
{
    refusalHook() = std::move(refusal);
}

QObject *Viewers::make(const QString &className, QGenericArgument first, QGenericArgument second,
    QGenericArgument third, QGenericArgument fourth)
{
    // An unset hook refuses nothing, and an empty reason lets the make go on.
    if (const Refusal &why = refusalHook()) {
        if (const QString reason = why(className); !reason.isEmpty()) {
            MessageHelper::ShowMessage(reason, true);
            return nullptr;
        }
    }
    const QMetaObject *type = ClassRegistry::lookup(className);
    QObject *viewer = type ? type->newInstance(first, second, third, fourth) : nullptr;
    if (!viewer)
        MessageHelper::ShowMessage(LocalizedStrings::FormNotShown(className), true);
    return viewer;
}

void Viewers::showPreview(const QString &file, bool cloud, QObject *screen)
{
    const QString previewClass = QStringLiteral("TrelkPreviewController");
    QObject *preview = make(previewClass, Q_ARG(QObject *, nullptr));
    if (preview
        && !QMetaObject::invokeMethod(preview, "createPreviewController", Qt::DirectConnection,
            Q_ARG(QString, file), Q_ARG(bool, cloud), Q_ARG(QObject *, screen))) {
        delete preview;
        MessageHelper::ShowMessage(LocalizedStrings::FormNotShown(previewClass), true);
    }
}
