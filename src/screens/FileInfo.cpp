/*
 * Stores a file item; its parent is held as a shared immutable copy, so copies of a record share
 * one parent chain.
 */
#include "screens/FileInfo.h"

FileInfo::FileInfo(const QString &name, bool isDir, const QString &fullName)
    : m_name(name)
    , m_isDir(isDir)
    , m_fullName(fullName)
{
}

FileInfo FileInfo::parent() const
{
    return m_parent ? *m_parent : FileInfo();
}

void FileInfo::setParent(const FileInfo &parent)
{
    m_parent = std::make_shared<const FileInfo>(parent);
}

bool operator==(const FileInfo &a, const FileInfo &b)
{
    if (a.m_name != b.m_name || a.m_isDir != b.m_isDir || a.m_fullName != b.m_fullName)
        return false;
    // The same parent pointer, or no parent on either side, is equal without walking; otherwise
    // the parents are compared by value up the chain.
    if (a.m_parent == b.m_parent)
        return true;
    if (!a.m_parent || !b.m_parent)
        return false;
    return *a.m_parent == *b.m_parent;
}
