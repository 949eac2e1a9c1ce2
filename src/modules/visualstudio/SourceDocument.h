#pragma once

#include "modules/visualstudio/SyntaxHighlight.h"

#include <QString>

// A source text the tools of the workspace ask it to open as a document tab:
// the text, the tab's title, the file it came from (`sourceFile`; "DECOMPILED"
// for a member of the object browser), the machine's id of the item (empty
// when there is none), the colouring rules with the line to jump to, and
// whether the page may be edited and saved. A plain value; main thread.
struct SourceDocument
{
    // The file marker of a decompiled member: such a page is never saved.
    static QString decompiledMarker() { return QStringLiteral("DECOMPILED"); }

    QString text;
    QString title;
    QString sourceFile;
    QString sourceId;
    SyntaxHighlight syntax;
    bool readOnly = false;
};
