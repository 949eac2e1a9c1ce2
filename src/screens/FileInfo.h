#pragma once

#include <QMetaType>
#include <QString>

#include <memory>

// One file or folder as the file browsers show it: in the Documents folder,
// in the cloud documents or on the machine behind the bridge. `fullName` is
// the item's full path for a local item, the document's name for a cloud
// item and the server's path for a remote one; `parent` is the folder that
// holds it (none for a root, a cloud document or a file picked on a server).
// A value record: copies share the parent chain, which never changes once
// set. Any thread.
class FileInfo
{
    Q_GADGET
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(bool isDir READ isDir WRITE setIsDir)
    Q_PROPERTY(QString fullName READ fullName WRITE setFullName)
public:
    FileInfo() = default;
    FileInfo(const QString &name, bool isDir, const QString &fullName = QString());

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isDir() const { return m_isDir; }
    void setIsDir(bool isDir) { m_isDir = isDir; }
    QString fullName() const { return m_fullName; }
    void setFullName(const QString &fullName) { m_fullName = fullName; }

    bool hasParent() const { return m_parent != nullptr; }
    // The folder that holds the item; an empty record when it has none.
    FileInfo parent() const;
    void setParent(const FileInfo &parent);
    void clearParent() { m_parent.reset(); }

    friend bool operator==(const FileInfo &a, const FileInfo &b);
    friend bool operator!=(const FileInfo &a, const FileInfo &b) { return !(a == b); }

private:
    QString m_name;
    bool m_isDir = false;
    QString m_fullName;
    std::shared_ptr<const FileInfo> m_parent;
};

Q_DECLARE_METATYPE(FileInfo)
