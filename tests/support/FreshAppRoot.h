#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// The start of every test program: a new temporary folder as the
// application root, under which lie the documents, the settings file, the
// store and the temporary folders, with what earlier tests left in the
// process forgotten (useFreshAppRoot). A member of the test object, set up in
// initTestCase; renew() gives one test function an empty root of its own.
// The root goes, and the standard folders come back, with the object.
class FreshAppRoot
{
public:
    FreshAppRoot();
    ~FreshAppRoot();
    FreshAppRoot(const FreshAppRoot &) = delete;
    FreshAppRoot &operator=(const FreshAppRoot &) = delete;

    // Test mode for the standard folders, then a new root. False when no
    // temporary folder could be made.
    bool setUp();
    // The same for the named test program: its settings and folders go by
    // that name.
    bool setUp(const QString &program);
    // A new, empty root in place of the current one.
    bool renew();
    QString path() const;
    // A path below the root.
    QString filePath(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> m_root;
};
