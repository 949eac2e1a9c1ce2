#include "utilities/AttributedTextUtils.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

std::unique_ptr<QTextDocument> AttributedTextUtils::replaceText(const QTextDocument &document,
                                                                const QString &text,
                                                                const QString &linkText,
                                                                const QString &url)
{
    std::unique_ptr<QTextDocument> copy(document.clone(nullptr));
    if (text.isEmpty())
        return copy;
    QTextCursor found = copy->find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return copy;

    // Characters that are not allowed in an address are escaped; those with a
    // meaning in one (and existing escapes) are kept.
    const QByteArray escaped = QUrl::toPercentEncoding(url, "!#$%&'()*+,/:;=?@[]~");
    QTextCharFormat format = found.charFormat();
    format.setAnchor(true);
    format.setAnchorHref(QUrl::fromEncoded(escaped).toString(QUrl::FullyEncoded));
    found.insertText(linkText, format);
    return copy;
}
