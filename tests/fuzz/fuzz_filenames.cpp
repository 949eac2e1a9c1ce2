// Names typed for a file or a folder. A name that the local check passes is
// one entry of its folder: made there through the file store, it is the
// folder's one entry and nothing appears in the working folder (where Qt
// would put a name it read as a path of its own). A name that the remote
// check passes is one entry of a folder as Windows reads names, which a
// reading of its own here decides independently.
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "screens/FileInfo.h"
#include "tools/files/FileManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Removed at exit.
std::unique_ptr<QTemporaryDir> root;
QString working;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

[[noreturn]] void fail(const char *what, const QString &name)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(name));
    std::abort();
}

// Windows's reading: the name's trailing dots and spaces go; a colon names a
// drive or a stream; a device's name is one whatever its extension.
bool windowsReadsAsAnEntry(const QString &name)
{
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|(COM|LPT)[0-9\\x{B9}\\x{B2}\\x{B3}])"
                       " *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString read = name;
    read.remove(trailing);
    return !read.isEmpty() && read != QLatin1String(".") && read != QLatin1String("..")
        && !name.contains(u':') && !device.match(read).hasMatch();
}

void checkLocal(const QString &name)
{
    const FileInfo home = FileManager::getHomeDirectory();
    const QString folder = home.fullName();
    if (!FileManager::isNameInside(folder, name))
        fail("A plain name is not inside an empty folder", name);
    // A folder rather than a file: made with no flush to the disk, it keeps
    // the target quick.
    FileInfo file(name, true);
    file.setParent(home);
    if (FileManager::joinedPath(file) != folder + u'/' + name)
        fail("A plain name is joined to another path", name);
    try {
        if (!FileManager::createDirectory(file))
            fail("An empty folder already had the name", name);
    } catch (const Exception &) {
        // The file system may refuse a name (too long, say): then nothing
        // may have appeared anywhere.
        if (!entriesOf(folder).isEmpty() || !entriesOf(working).isEmpty())
            fail("A refused name left something behind", name);
        return;
    }
    if (entriesOf(folder) != QStringList { name } || !entriesOf(working).isEmpty())
        fail("A plain name landed outside its folder", name);
    FileManager::removeFileInfo(file);
    if (!entriesOf(folder).isEmpty())
        fail("A plain name's file could not be removed", name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    root = std::make_unique<QTemporaryDir>();
    if (!root->isValid() || !QDir(root->path()).mkdir(QStringLiteral("working")))
        std::abort();
    Paths::setRoot(root->filePath(QStringLiteral("root")));
    working = root->filePath(QStringLiteral("working"));
    QDir::setCurrent(working);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool plain = Paths::isPlainFileName(name);
    if (plain)
        checkLocal(name);
    const bool windows = Paths::isPlainWindowsFileName(name);
    if (windows != (plain && windowsReadsAsAnEntry(name)))
        fail(windows ? "A name Windows reads elsewhere was accepted"
                     : "A name Windows reads as an entry was refused",
            name);
    return 0;
}
