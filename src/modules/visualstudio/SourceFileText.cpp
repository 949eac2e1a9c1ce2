#include "modules/visualstudio/SourceFileText.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace {

// Splits as QTextCursor::insertText splits a text into blocks.
void split(const QString &text, QStringList *lines, QStringList *endings)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator
            && c != QChar(0xfdd0) && c != QChar(0xfdd1))
            continue;
        const qsizetype length
            = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')
            ? 2
            : 1;
        lines->append(text.mid(start, i - start));
        if (endings)
            endings->append(text.mid(i, length));
        i += length - 1;
        start = i + 1;
    }
    lines->append(text.mid(start));
}

} // namespace

SourceFileText::SourceFileText(const QString &text)
{
    split(text, &m_lines, &m_endings);
    QHash<QString, int> counts;
    int most = 0;
    for (const QString &ending : std::as_const(m_endings)) {
        const int count = ++counts[ending];
        if (count > most) {
            most = count;
            m_ending = ending;
        }
    }
    m_uniform = counts.size() <= 1;
}

QStringList SourceFileText::blocksOf(const QString &text)
{
    QStringList blocks;
    split(text, &blocks, nullptr);
    return blocks;
}

QStringList SourceFileText::rawBlocks(const QString &raw)
{
    return raw.split(QChar::ParagraphSeparator);
}

SourceFileText::Stored SourceFileText::store(const QStringList &blocks) const
{
    // The loaded line each block is, when it is one; only a file whose lines
    // end in more than one way needs it.
    std::vector<qsizetype> match;
    if (!m_uniform) {
        QHash<QString, int> ids;
        std::vector<int> a;
        std::vector<int> b;
        a.reserve(size_t(m_lines.size()));
        b.reserve(size_t(blocks.size()));
        for (const QString &line : m_lines) {
            auto found = ids.constFind(line);
            if (found == ids.constEnd())
                found = ids.insert(line, int(ids.size()));
            a.push_back(found.value());
        }
        for (const QString &block : blocks) {
            const auto found = ids.constFind(block);
            b.push_back(found == ids.constEnd() ? -1 - int(b.size()) : found.value());
        }
        // The lines common to both by a shortest edit script; past dtl's
        // bound on its work, the rest counts as edited.
        match.assign(size_t(blocks.size()), -1);
        dtl::Diff<int, std::vector<int>> diff(a, b);
        diff.onUnserious();
        diff.compose();
        for (const auto &[line, info] : diff.getSes().getSequence()) {
            if (info.type == dtl::SES_COMMON)
                match[size_t(info.afterIdx - 1)] = qsizetype(info.beforeIdx - 1);
        }
    }

    Stored stored;
    qsizetype size = 0;
    for (const QString &block : blocks)
        size += block.size() + 2;
    stored.text.reserve(size);
    stored.fileStarts.reserve(blocks.size());
    stored.documentStarts.reserve(blocks.size());
    stored.lengths.reserve(blocks.size());
    qsizetype position = 0;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString &block = blocks.at(i);
        stored.fileStarts.append(stored.text.size());
        stored.documentStarts.append(position);
        stored.lengths.append(block.size());
        stored.text += block;
        position += block.size() + 1;
        if (i + 1 == blocks.size())
            break;
        const qsizetype line = match.empty() ? -1 : match[size_t(i)];
        stored.text += line >= 0 && line < m_endings.size() ? m_endings.at(line) : m_ending;
    }
    return stored;
}

qsizetype SourceFileText::Stored::documentPosition(qsizetype position) const
{
    const auto after = std::upper_bound(fileStarts.cbegin(), fileStarts.cend(), position);
    if (after == fileStarts.cbegin())
        return 0;
    const qsizetype block = qsizetype(after - fileStarts.cbegin()) - 1;
    return documentStarts.at(block)
        + std::min(position - fileStarts.at(block), lengths.at(block) + 1);
}
