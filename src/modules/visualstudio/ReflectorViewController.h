#pragma once

#include "screens/FileInfo.h"
#include "views/grids/ListSelectViewController.h"

#include <QPointer>

class ReflectorProtocol;

// One level of an object-browser page: the namespaces, types or members
// below a node of an opened assembly. Every level of a page carries the
// assembly (its file record and the id the machine gave it when opened) and
// the one that opens member sources.
//
// Owned by the page's navigation stack; the delegate is a weak link (a
// QObject), never owned. Main thread only.
class ReflectorViewController : public ListSelectViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReflectorViewController(QObject *parent = nullptr);
    ReflectorViewController(const FileInfo &fileInfo, const QString &assemblyId,
        ReflectorProtocol *delegate, QObject *parent = nullptr);

    FileInfo fileInfo() const { return m_fileInfo; }
    void setFileInfo(const FileInfo &fileInfo) { m_fileInfo = fileInfo; }
    QString assemblyId() const { return m_assemblyId; }
    void setAssemblyId(const QString &id) { m_assemblyId = id; }
    // Null once the delegate is gone.
    ReflectorProtocol *delegate() const;
    void setDelegate(ReflectorProtocol *delegate);

private:
    FileInfo m_fileInfo;
    QString m_assemblyId;
    QPointer<QObject> m_delegateObject;
    ReflectorProtocol *m_delegate = nullptr;
};
