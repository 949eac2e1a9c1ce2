#pragma once

#include <QTextDocument>

class QPaintDevice;

// One section page of a report (its header, content or footer part) laid
// out for the PDF: at the printable width, in the units of the PDF writer,
// with the report image addresses served from the application's images and
// the Documents folder. Owned by the generator; main thread only.
class PRKSectionDocument : public QTextDocument
{
    Q_OBJECT
public:
    PRKSectionDocument(
        const QString &html, qreal width, QPaintDevice *device, QObject *parent = nullptr);

    // The laid-out height in points.
    qreal height() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
