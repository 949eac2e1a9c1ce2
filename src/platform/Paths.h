#pragma once

#include <QString>

// Every folder the app writes to: the user's Documents folder, the private
// "Private Documents" folder of the store, new temporary folders and the
// settings file. A test (or OSTRADA_ROOT in the environment) points them all
// under one root folder, so that nothing touches the user's real files.
// Class methods only; any thread.
class Paths
{
public:
    Paths() = delete;

    // Puts Documents, application data, temporary folders and the settings
    // under `root`; an empty root returns to the standard locations.
    static void setRoot(const QString &root);
    static QString root();

    // A folder of ours under the user's Documents, created when missing.
    static QString documentsDirectory();
    // The application's data folder (the parent of "Private Documents").
    static QString applicationDataDirectory();
    // "Private Documents" in the application's data folder, created with
    // owner-only access when missing. Throws Exception named
    // "'Private Documents' exists, and is a file" when a file is in the way,
    // or "Failed creating directory" when it cannot be made.
    static QString privateDocumentsDirectory();
    // A newly created private (0700) temporary folder that the caller owns
    // and removes; empty when none could be made.
    static QString temporaryFolder();
    // A new private (0700) temporary folder for work that ends with this
    // process (an export's files while they are made), named
    // "<application>-work-<process id>-XXXXXX": removed by
    // releaseWorkFolder(), by removeWorkFoldersInUse() as the process ends
    // without its work, and at a later start by removeStaleWorkFolders()
    // once the process that made it has ended. Empty when none could be
    // made.
    static QString workFolder();
    static void releaseWorkFolder(const QString &folder);
    // Removes every folder of work not released yet; waits for no work.
    static void removeWorkFoldersInUse();
    // Removes the folders of work that ended processes of this user left in
    // the temporary folder, named as workFolder() names them and no other;
    // answers how many.
    static int removeStaleWorkFolders();

    // Whether a name names one entry of a folder and nothing else: not
    // empty, no path separator ("/" or "\\"), not "." or "..", no control
    // character.
    static bool isPlainFileName(const QString &name);
    // The path of the entry `name` of `folder`, joined as text: Qt reads a
    // path that starts with ":" as a resource and QDir::filePath keeps an
    // absolute name whole, so a joined path must never start with the name.
    // The name is checked by the caller (isPlainFileName); an empty folder
    // stands for the working folder.
    static QString entryPath(const QString &folder, const QString &name);
    // Whether a Windows machine reads the name as one entry of a folder, as
    // the bridge machine's file service does: a plain file name that, with
    // its trailing dots and spaces dropped as Windows drops them, is not
    // empty, "." or "..", holds no ":" (a drive, as in "C:x", or a stream)
    // and is no device name ("CON", "PRN", "AUX", "NUL", "COM0" to "COM9",
    // "LPT0" to "LPT9", "CONIN$", "CONOUT$"), with or without an extension.
    static bool isPlainWindowsFileName(const QString &name);
};
