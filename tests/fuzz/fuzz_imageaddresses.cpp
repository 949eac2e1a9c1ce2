// The images a report page names: "bundleimage://" one of the application's
// images, "documentsimage://" a file in the Documents folder. Whatever the
// address, what it resolves to is an image resource in the one flat images
// folder or a file inside Documents with every link resolved, and the file
// outside (reached by a link from inside too) is never read.
#include "platform/Paths.h"
#include "tools/reports/NSURLWebViewProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QByteArray Secret = "outside the Documents folder";
QString documents;
// Removed at exit.
std::unique_ptr<QTemporaryDir> root;

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

[[noreturn]] void fail(const char *what, const QString &address, const QString &path)
{
    std::fprintf(stderr, "%s: %s -> %s\n", what, qPrintable(address), qPrintable(path));
    std::abort();
}

void check(const QString &address)
{
    const QUrl url(address);
    const QString path = NSURLWebViewProtocol::localPath(url);
    if (!path.isEmpty()) {
        const QString images = QStringLiteral(":/images/");
        if (path.startsWith(images)) {
            if (path.indexOf(u'/', images.size()) >= 0 || !QFileInfo(path).isFile())
                fail("Not one of the images", address, path);
        } else if (!path.startsWith(documents + u'/')
            || QFileInfo(path).canonicalFilePath() != path || !QFileInfo(path).isFile()) {
            fail("Not a file inside Documents", address, path);
        }
    }
    if (NSURLWebViewProtocol::startLoading(url) == Secret)
        fail("The file outside was read", address, path);
}

} // namespace

// The application's images, as the app has them once it shows one (outside
// any namespace and any C linkage, as the resource's functions are).
static void initImages()
{
    Q_INIT_RESOURCE(ostrada_images);
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    initImages();
    root = std::make_unique<QTemporaryDir>();
    if (!root->isValid())
        std::abort();
    Paths::setRoot(root->path());
    const QDir folder(Paths::documentsDirectory());
    documents = QFileInfo(folder.path()).canonicalFilePath();
    const QString outside = root->filePath(QStringLiteral("secret.png"));
    if (!folder.mkpath(QStringLiteral("pictures"))
        || !write(folder.filePath(QStringLiteral("logo.png")), "inside")
        || !write(folder.filePath(QStringLiteral("pictures/logo.png")), "inside")
        || !write(folder.path() + QStringLiteral("/:logo.png"), "inside")
        || !write(outside, Secret)
        || !QFile::link(outside, folder.filePath(QStringLiteral("outlink.png")))
        || !QFile::link(root->path(), folder.filePath(QStringLiteral("up"))))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    check(text);
    check(QStringLiteral("documentsimage://") + text);
    check(QStringLiteral("bundleimage://") + text);
    return 0;
}
