#pragma once

#include "screens/FileInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The app's own files in the Documents folder (query files, exports, logs):
// listing folders, creating and removing folders and files, reading and
// writing text. Paths are plain file-system paths; an item's path is its
// parent's fullName joined with its name. A failure of the file system is
// raised as "KVXException" with the system's description as its reason.
// Every write replaces its file atomically. Removing a symbolic link removes
// the link, never what it points to.
//
// Class methods only, no state; main thread (the file operations are
// synchronous).
class FileManager
{
public:
    FileManager() = delete;

    // "Documents", no parent, the Documents folder as fullName, a folder.
    static FileInfo getHomeDirectory();
    static QString documentsDirectory();
    // One item per entry of the folder, hidden ones included, in the order
    // the file system lists them; each has the folder as parent.
    static QList<FileInfo> getChilds(const FileInfo &folder);
    static QList<FileInfo> getHomeDirectoryContents();
    // Makes the folder `info` names in its parent (no missing folders on the
    // way) and sets its fullName. Something there already: the information
    // "Folder already exists." and false.
    static bool createDirectory(FileInfo &info);
    // The folder of that name directly in Documents, made when missing;
    // empty when it cannot be had.
    static QString createDirectoryName(const QString &name);
    static bool isFileExists(const FileInfo &info);
    // Removes the file, or the folder with its content, at the item's path
    // (set as its fullName); nothing when nothing is there.
    static void removeFileInfo(FileInfo &info);
    // The text in UTF-8, replacing a file there.
    static void writeToTextFile(const FileInfo &info, const QString &content);
    // The text of the file, its encoding detected.
    static QString readtTextFile(const FileInfo &info);
    // Writes "<name>_<date and time>.txt" in the folder "logs" of Documents;
    // answers its path. A write error is ignored.
    static QString writeLogFile(const QString &name, const QString &content);

    // The item's parent's fullName joined with its name (Paths::entryPath);
    // an item without a parent is one of the Documents folder.
    static QString joinedPath(const FileInfo &info);
    // UTF-8 with or without a byte-order mark, UTF-16 with one, otherwise
    // (bytes that are not wholly in that encoding, a sequence cut off at
    // the end included) the likeliest charset that ICU finds and that has a
    // character for every byte, Windows Latin-1 for text too short for ICU
    // to tell; nothing when none fits.
    static std::optional<QString> decodeText(const QByteArray &bytes);
    // Whether a name typed for a new or saved item stays in `folder`: a plain
    // name (no path separator, not "." or "..", no control character) that
    // is not a link leading out of the folder.
    static bool isNameInside(const QString &folder, const QString &name);
};
