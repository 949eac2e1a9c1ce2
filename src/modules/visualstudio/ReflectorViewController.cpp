/*
 * Keeps the assembly record, its id and the delegate that each object-browser level carries, and
 * holds that delegate weakly by tracking it as a QObject.
 */
#include "modules/visualstudio/ReflectorViewController.h"

#include "modules/visualstudio/ReflectorProtocol.h"

ReflectorViewController::ReflectorViewController(QObject *parent)
    : ListSelectViewController(parent)
{
}

ReflectorViewController::ReflectorViewController(const FileInfo &fileInfo,
    const QString &assemblyId, ReflectorProtocol *delegate, QObject *parent)
    : ListSelectViewController(parent)
    , m_fileInfo(fileInfo)
    , m_assemblyId(assemblyId)
{
    setDelegate(delegate);
}

ReflectorProtocol *ReflectorViewController::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void ReflectorViewController::setDelegate(ReflectorProtocol *delegate)
{
    m_delegate = delegate;
    // A delegate that is not also a QObject gives a null tracker, so delegate() then returns null
    // as well.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}
