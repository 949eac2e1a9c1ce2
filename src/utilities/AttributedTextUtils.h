#pragma once

#include <QString>

#include <memory>

class QTextDocument;

// Rich-text helpers. The attributed text of the screens is a QTextDocument here;
// a link is an anchor in its character format. Main thread only (text documents
// use the GUI font system).
class AttributedTextUtils
{
public:
    // A copy of the document in which the first occurrence of text (case
    // sensitive) is replaced by linkText linking to url (percent-escaped as
    // UTF-8 first). When text does not occur, an unchanged copy.
    static std::unique_ptr<QTextDocument> replaceText(const QTextDocument &document,
                                                      const QString &text,
                                                      const QString &linkText,
                                                      const QString &url);
};
