#include "tools/reports/PRKSectionDocument.h"

#include "tools/reports/NSURLWebViewProtocol.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>

PRKSectionDocument::PRKSectionDocument(
    const QString &html, qreal width, QPaintDevice *device, QObject *parent)
    : QTextDocument(parent)
{
    setUndoRedoEnabled(false);
    setDocumentMargin(0);
    if (device)
        documentLayout()->setPaintDevice(device);
    setTextWidth(width);
    setHtml(html);
}

qreal PRKSectionDocument::height() const
{
    return documentLayout()->documentSize().height();
}

QVariant PRKSectionDocument::loadResource(int type, const QUrl &name)
{
    if (NSURLWebViewProtocol::canInitWithRequest(name)) {
        // An address of either scheme is answered here alone: no bytes
        // means no image, never a look elsewhere.
        const QByteArray bytes = NSURLWebViewProtocol::startLoading(name);
        if (type == QTextDocument::ImageResource) {
            QImage image;
            image.loadFromData(bytes);
            return image;
        }
        return bytes;
    }
    // Report pages name nothing else: no file or network look-ups.
    return {};
}
