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

    // Whether a name names one entry of a folder and nothing else: not
    // empty, no path separator ("/" or "\\"), not "." or "..", no control
    // character.
    static bool isPlainFileName(const QString &name);
};
