#pragma once

#include <QString>

// Points every folder and the settings file at `root` and forgets what an
// earlier test left in the process (registered defaults, the device profile).
// The vendor address goes to a closed local port (an address given in the
// environment is dropped), so nothing a test starts ever leaves the machine.
void useFreshAppRoot(const QString &root);
