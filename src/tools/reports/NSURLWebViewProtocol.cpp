/*
 * Maps the two image schemes to a file and reads it. startLoading asks localPath, which checks the
 * scheme with canInitWithRequest and splits the decoded address with extractFileName. It then
 * looks among the application's resource images, or under the canonical Documents folder. A
 * failing step at any point yields an empty path, and so no bytes.
 */
#include "tools/reports/NSURLWebViewProtocol.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString BundlePrefix = QStringLiteral("bundleimage");
const QString DocumentsPrefix = QStringLiteral("documentsimage");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as no file at all.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool NSURLWebViewProtocol::canInitWithRequest(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme.compare(BundlePrefix, Qt::CaseInsensitive) == 0
        || scheme.compare(DocumentsPrefix, Qt::CaseInsensitive) == 0;
}

bool NSURLWebViewProtocol::extractFileName(
    const QString &address, QString *fileName, QString *fileExtension, QString *urlPrefix)
{
    QString prefix;
    if (address.startsWith(BundlePrefix, Qt::CaseInsensitive))
        prefix = BundlePrefix;
    else if (address.startsWith(DocumentsPrefix, Qt::CaseInsensitive))
        prefix = DocumentsPrefix;
    else
        return false;
    QString name = address.mid(prefix.size());
    // The "://" is optional: without it, the text straight after the prefix is taken as the name.
    if (name.startsWith(QLatin1String("://")))
        name.remove(0, 3);
    const QString extension = QFileInfo(name).suffix();
    if (!extension.isEmpty())
        name.chop(extension.size() + 1);
    *fileName = name;
    *fileExtension = extension;
    *urlPrefix = prefix;
    return true;
}

QString NSURLWebViewProtocol::localPath(const QUrl &url)
{
    if (!canInitWithRequest(url))
        return {};
    QString name;
    QString extension;
    QString prefix;
    // Percent-escapes are decoded before any check, so an encoded separator or dot-dot is caught
    // the same as a plain one.
    const QString address = QUrl::fromPercentEncoding(url.toString(QUrl::FullyEncoded).toUtf8());
    if (!extractFileName(address, &name, &extension, &prefix))
        return {};
    const QString file = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    if (file.isEmpty())
        return {};
    if (prefix == BundlePrefix) {
        // The application's images lie in one flat folder: a name with a
        // separator or a dot-dot names nothing there.
        if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))
            || file.contains(QLatin1String("..")))
            return {};
        const QString images = QStringLiteral(":/images");
        // Tries the plain name first, then its "@2x" form, which needs an extension. An empty
        // candidate or a zero-size entry is passed over.
        for (const QString &candidate : { Paths::entryPath(images, file),
                 extension.isEmpty() ? QString()
                                     : Paths::entryPath(images,
                                         QStringLiteral("%1@2x.%2").arg(name, extension)) }) {
            const QFileInfo entry(candidate);
            if (!candidate.isEmpty() && entry.isFile() && entry.size() > 0)
                return candidate;
        }
        return {};
    }
    const QString documents = QFileInfo(Paths::documentsDirectory()).canonicalFilePath();
    // A name may go down into sub-folders; where it leads, links resolved,
    // must still be inside.
    const QString target = QFileInfo(Paths::entryPath(documents, file)).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing file fails here. The
    // added "/" keeps out a sibling folder whose name merely begins with the Documents folder's
    // name.
    if (documents.isEmpty() || target.isEmpty() || !target.startsWith(documents + QLatin1Char('/'))
        || !QFileInfo(target).isFile())
        return {};
    return target;
}

QByteArray NSURLWebViewProtocol::startLoading(const QUrl &url)
{
    const QString path = localPath(url);
    return path.isEmpty() ? QByteArray() : readFile(path);
}
