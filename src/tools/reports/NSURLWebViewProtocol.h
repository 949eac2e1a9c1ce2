#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Serves the images that report pages name with "bundleimage://name.ext"
// (the application's own images) and "documentsimage://name.ext" (a file in
// the Documents folder). A name that leads out of its folder, or names no
// file, gives no bytes. Stateless; any thread.
class NSURLWebViewProtocol
{
public:
    NSURLWebViewProtocol() = delete;

    // Either scheme, ignoring case.
    static bool canInitWithRequest(const QUrl &url);
    // The prefix ("bundleimage" or "documentsimage"), the name without its
    // extension and the extension, read from the address's text; false when
    // it has neither prefix.
    static bool extractFileName(
        const QString &address, QString *fileName, QString *fileExtension, QString *urlPrefix);
    // The file the address names: one of the application's images (a
    // resource under ":/images/") or a file inside the Documents folder,
    // links resolved; empty when it names none of them.
    static QString localPath(const QUrl &url);
    // The image's bytes; empty when there are none to give.
    static QByteArray startLoading(const QUrl &url);
};
