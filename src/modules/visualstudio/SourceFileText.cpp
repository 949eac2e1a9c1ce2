#include "modules/visualstudio/SourceFileText.h"

#include <QHash>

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

// Pairs lines of `b` with equal lines of `a`, in order, by a shortest edit
// script (Myers' bisection, as in diff-match-patch). A stretch whose edit
// script would be longer than MaxEdits is left unpaired: its lines count as
// edited.
class LineMatcher
{
public:
    static constexpr qsizetype MaxEdits = 2000;

    LineMatcher(
        const std::vector<int> &a, const std::vector<int> &b, std::vector<qsizetype> &match)
        : m_a(a)
        , m_b(b)
        , m_match(match)
    {
    }

    void run(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1)
    {
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_match[b0++] = a0++;
        while (a0 < a1 && b0 < b1 && m_a[a1 - 1] == m_b[b1 - 1])
            m_match[--b1] = --a1;
        if (a0 == a1 || b0 == b1)
            return;
        qsizetype x = 0;
        qsizetype y = 0;
        if (!bisect(a0, a1, b0, b1, &x, &y))
            return;
        // A split that leaves the whole stretch on one side would never end.
        if ((x == a0 && y == b0) || (x == a1 && y == b1))
            return;
        run(a0, x, b0, y);
        run(x, a1, y, b1);
    }

private:
    bool bisect(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1, qsizetype *splitA,
        qsizetype *splitB) const
    {
        const qsizetype n = a1 - a0;
        const qsizetype m = b1 - b0;
        const qsizetype maxD = std::min((n + m + 1) / 2, MaxEdits);
        const qsizetype offset = maxD;
        const qsizetype length = 2 * maxD + 2;
        std::vector<qsizetype> v1(size_t(length), -1);
        std::vector<qsizetype> v2(size_t(length), -1);
        v1[size_t(offset + 1)] = 0;
        v2[size_t(offset + 1)] = 0;
        const qsizetype delta = n - m;
        const bool front = delta % 2 != 0;
        qsizetype k1start = 0;
        qsizetype k1end = 0;
        qsizetype k2start = 0;
        qsizetype k2end = 0;
        for (qsizetype d = 0; d < maxD; ++d) {
            for (qsizetype k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const qsizetype k1o = offset + k1;
                qsizetype x1 = k1 == -d || (k1 != d && v1[k1o - 1] < v1[k1o + 1])
                    ? v1[k1o + 1]
                    : v1[k1o - 1] + 1;
                qsizetype y1 = x1 - k1;
                while (x1 < n && y1 < m && m_a[a0 + x1] == m_b[b0 + y1]) {
                    ++x1;
                    ++y1;
                }
                v1[k1o] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const qsizetype k2o = offset + delta - k1;
                    if (k2o >= 0 && k2o < length && v2[k2o] != -1 && x1 >= n - v2[k2o]) {
                        *splitA = a0 + x1;
                        *splitB = b0 + y1;
                        return true;
                    }
                }
            }
            for (qsizetype k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const qsizetype k2o = offset + k2;
                qsizetype x2 = k2 == -d || (k2 != d && v2[k2o - 1] < v2[k2o + 1])
                    ? v2[k2o + 1]
                    : v2[k2o - 1] + 1;
                qsizetype y2 = x2 - k2;
                while (x2 < n && y2 < m && m_a[a0 + n - x2 - 1] == m_b[b0 + m - y2 - 1]) {
                    ++x2;
                    ++y2;
                }
                v2[k2o] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const qsizetype k1o = offset + delta - k2;
                    if (k1o >= 0 && k1o < length && v1[k1o] != -1) {
                        const qsizetype x1 = v1[k1o];
                        const qsizetype y1 = offset + x1 - k1o;
                        if (x1 >= n - x2) {
                            *splitA = a0 + x1;
                            *splitB = b0 + y1;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    const std::vector<int> &m_a;
    const std::vector<int> &m_b;
    std::vector<qsizetype> &m_match;
};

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
        match.assign(size_t(blocks.size()), -1);
        LineMatcher(a, b, match).run(0, qsizetype(a.size()), 0, qsizetype(b.size()));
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
