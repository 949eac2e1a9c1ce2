#include "modules/visualstudio/SourceFileText.h"

#include <QHash>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <limits>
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

// Pairs the loaded lines with the blocks that are one of them: every pair
// is of equal lines, and the pairs keep the order of both sides. The sides
// are lists of line ids (a block that is no loaded line is -1); the answer
// holds, for each block, the loaded line it is or -1.
//
// A stretch of the two sides first loses its common head and tail. What is
// left goes to dtl's shortest edit script while that is small, so that the
// most lines are kept. In a larger one, the lines found once on each side
// anchor it: the longest chain of them in the same order on both sides is
// kept, and the stretches between them are paired in the same way. A large
// stretch without such lines is paired window after window, each window's
// shortest edit script kept as far as its first half, and so is the head of
// a stretch between two anchors that is more than half of the stretch they
// were found in, until it is down to that half: a line is looked through for
// anchors a bounded number of times, however few each look finds. dtl is
// never given a stretch on which it could reach its bound on the path: past
// that bound its script is cut short, and a script taken up again after the
// cut pairs lines that differ.
class LinePairing
{
public:
    LinePairing(const std::vector<int> &before, const std::vector<int> &after, int ids)
        : a(before)
        , b(after)
        , kept(after.size(), -1)
        , countA(size_t(ids), 0)
        , countB(size_t(ids), 0)
    {
        std::vector<Stretch> work { { 0, qsizetype(a.size()), 0, qsizetype(b.size()) } };
        while (!work.empty()) {
            Stretch s = work.back();
            work.pop_back();
            while (s.a0 < s.a1 && s.b0 < s.b1 && a[size_t(s.a0)] == b[size_t(s.b0)])
                keep(s.a0++, s.b0++);
            while (s.a0 < s.a1 && s.b0 < s.b1 && a[size_t(s.a1 - 1)] == b[size_t(s.b1 - 1)])
                keep(--s.a1, --s.b1);
            if (s.a0 == s.a1 || s.b0 == s.b1)
                continue;
            const qsizetype size = s.a1 - s.a0 + s.b1 - s.b0;
            if (small(s.a1 - s.a0, s.b1 - s.b0))
                shortest(s);
            else if (size > s.anchorsFrom)
                window(s, s.anchorsFrom, &work);
            else if (anchor(s, &work) == Anchors::None)
                window(s, size / 2, &work);
        }
    }

    std::vector<qsizetype> pairs() && { return std::move(kept); }

private:
    // Half-open ranges of the loaded lines (a) and of the blocks (b). A
    // stretch is looked through for anchors only once it is no larger than
    // anchorsFrom: half the size of the stretch it was last part of when
    // that was looked through (whether none were found there, or they left
    // this much of it between two of them), so that a line is looked
    // through a bounded number of times.
    struct Stretch
    {
        qsizetype a0, a1, b0, b1;
        qsizetype anchorsFrom = std::numeric_limits<qsizetype>::max();
    };

    // dtl's work on M lines against N is at most (M + 1)(N + 1) points of
    // its path, all held until it answers: a stretch within this bound is
    // small, and its shortest edit script takes at most 1.5 MB, far within
    // dtl's own bound. A window is smaller still, as many of them follow
    // one another.
    static constexpr qsizetype SmallScript = qsizetype(1) << 16;
    static constexpr qsizetype WindowScript = qsizetype(1) << 14;
    static_assert(SmallScript < qsizetype(dtl::MAX_CORDINATES_SIZE));
    static bool small(qsizetype m, qsizetype n) { return (m + 1) * (n + 1) <= SmallScript; }

    void keep(qsizetype line, qsizetype block) { kept[size_t(block)] = line; }

    // Keeps the common lines of dtl's shortest edit script of a small
    // stretch.
    void shortest(const Stretch &s)
    {
        const std::vector<int> sa(a.begin() + s.a0, a.begin() + s.a1);
        const std::vector<int> sb(b.begin() + s.b0, b.begin() + s.b1);
        dtl::Diff<int, std::vector<int>> diff(sa, sb);
        diff.compose();
        for (const auto &[line, info] : diff.getSes().getSequence()) {
            if (info.type == dtl::SES_COMMON)
                keep(s.a0 + qsizetype(info.beforeIdx) - 1, s.b0 + qsizetype(info.afterIdx) - 1);
        }
    }

    enum class Anchors { Found, None, NothingCommon };

    // Anchors a stretch by the lines found once on each side of it: the
    // longest chain of them in the same order on both sides is kept, and
    // the stretches between its links are queued.
    Anchors anchor(const Stretch &s, std::vector<Stretch> *work)
    {
        const qsizetype half = (s.a1 - s.a0 + s.b1 - s.b0) / 2;
        for (qsizetype i = s.a0; i < s.a1; ++i)
            ++countA[size_t(a[size_t(i)])];
        for (qsizetype j = s.b0; j < s.b1; ++j) {
            if (b[size_t(j)] >= 0)
                ++countB[size_t(b[size_t(j)])];
        }
        bool common = false;
        // (line id, position) of the lines found once on each side; sorted
        // by id, the k-th of one side is the same line as the k-th of the
        // other.
        std::vector<std::pair<int, qsizetype>> onA;
        std::vector<std::pair<int, qsizetype>> onB;
        for (qsizetype i = s.a0; i < s.a1; ++i) {
            const int id = a[size_t(i)];
            common = common || countB[size_t(id)] > 0;
            if (countA[size_t(id)] == 1 && countB[size_t(id)] == 1)
                onA.emplace_back(id, i);
        }
        for (qsizetype j = s.b0; j < s.b1; ++j) {
            const int id = b[size_t(j)];
            if (id >= 0 && countA[size_t(id)] == 1 && countB[size_t(id)] == 1)
                onB.emplace_back(id, j);
        }
        for (qsizetype i = s.a0; i < s.a1; ++i)
            countA[size_t(a[size_t(i)])] = 0;
        for (qsizetype j = s.b0; j < s.b1; ++j) {
            if (b[size_t(j)] >= 0)
                countB[size_t(b[size_t(j)])] = 0;
        }
        if (!common)
            return Anchors::NothingCommon;
        if (onA.empty())
            return Anchors::None;

        std::sort(onA.begin(), onA.end());
        std::sort(onB.begin(), onB.end());
        std::vector<std::pair<qsizetype, qsizetype>> pairs(onA.size());
        for (size_t k = 0; k < onA.size(); ++k)
            pairs[k] = { onA[k].second, onB[k].second };
        std::sort(pairs.begin(), pairs.end());
        // In the order of the loaded lines, the longest chain whose blocks
        // rise too (patience sorting): tails[n] ends the chain of n + 1
        // links with the lowest last block found so far.
        std::vector<size_t> tails;
        std::vector<qsizetype> previous(pairs.size(), -1);
        for (size_t k = 0; k < pairs.size(); ++k) {
            const auto at = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                [&](size_t tail, qsizetype block) { return pairs[tail].second < block; });
            if (at != tails.begin())
                previous[k] = qsizetype(*(at - 1));
            if (at == tails.end())
                tails.push_back(k);
            else
                *at = k;
        }
        std::vector<std::pair<qsizetype, qsizetype>> chain;
        for (qsizetype k = qsizetype(tails.back()); k >= 0; k = previous[size_t(k)])
            chain.push_back(pairs[size_t(k)]);
        // A stretch between two links that is more than half of this one is
        // windowed down to that half before it is looked through for anchors
        // of its own; one without a line on both sides needs no window.
        const auto queue = [&](const Stretch &between) {
            if (between.a1 - between.a0 + between.b1 - between.b0 <= half || shareALine(between))
                work->push_back(between);
        };
        qsizetype lineFrom = s.a0;
        qsizetype blockFrom = s.b0;
        for (auto link = chain.crbegin(); link != chain.crend(); ++link) {
            queue({ lineFrom, link->first, blockFrom, link->second, half });
            keep(link->first, link->second);
            lineFrom = link->first + 1;
            blockFrom = link->second + 1;
        }
        queue({ lineFrom, s.a1, blockFrom, s.b1, half });
        return Anchors::Found;
    }

    // Whether a line is found on both sides of a stretch.
    bool shareALine(const Stretch &s)
    {
        for (qsizetype i = s.a0; i < s.a1; ++i)
            countA[size_t(a[size_t(i)])] = 1;
        bool shared = false;
        for (qsizetype j = s.b0; j < s.b1 && !shared; ++j)
            shared = b[size_t(j)] >= 0 && countA[size_t(b[size_t(j)])] > 0;
        for (qsizetype i = s.a0; i < s.a1; ++i)
            countA[size_t(a[size_t(i)])] = 0;
        return shared;
    }

    // Pairs the head of a large stretch: a window of each side, as large as
    // a window's script allows, of which the pairs in the first half of both
    // windows are kept (of a side the window covers to its end, all of it);
    // the rest of the stretch, after the last pair kept, is queued.
    void window(const Stretch &s, qsizetype anchorsFrom, std::vector<Stretch> *work)
    {
        const qsizetype m = s.a1 - s.a0;
        const qsizetype n = s.b1 - s.b0;
        constexpr qsizetype square = [] {
            qsizetype side = 1;
            while ((side + 2) * (side + 2) <= WindowScript)
                ++side;
            return side;
        }();
        qsizetype wa = std::min(m, square);
        qsizetype wb = std::min(n, square);
        if (wa == m)
            wb = std::min(n, WindowScript / (m + 1) - 1);
        else if (wb == n)
            wa = std::min(m, WindowScript / (n + 1) - 1);
        const qsizetype halfA = wa == m ? s.a1 : s.a0 + std::max<qsizetype>(wa / 2, 1);
        const qsizetype halfB = wb == n ? s.b1 : s.b0 + std::max<qsizetype>(wb / 2, 1);

        shortest({ s.a0, s.a0 + wa, s.b0, s.b0 + wb });
        Stretch rest { halfA, s.a1, halfB, s.b1, anchorsFrom };
        bool any = false;
        for (qsizetype j = s.b0; j < s.b0 + wb; ++j) {
            const qsizetype line = kept[size_t(j)];
            if (line < 0)
                continue;
            // The pairs rise on both sides: those kept come first.
            if (line < halfA && j < halfB) {
                rest.a0 = line + 1;
                rest.b0 = j + 1;
                any = true;
            } else {
                kept[size_t(j)] = -1;
            }
        }
        if (!any) {
            // Nothing kept: a side that the window covers to its end stays
            // whole for the rest, the other goes on from its half.
            if (wa == m)
                rest.a0 = s.a0;
            if (wb == n)
                rest.b0 = s.b0;
        }
        work->push_back(rest);
    }

    const std::vector<int> &a;
    const std::vector<int> &b;
    std::vector<qsizetype> kept;
    std::vector<int> countA;
    std::vector<int> countB;
};

// A lone CR that meets the LF of an empty block after it reads back as one
// line break, and the empty line is lost. One of the two endings changes,
// that of a block that is no loaded line where there is one: the CR becomes
// CR LF, unless only the empty block is new, which then ends in CR (or in
// CR LF, where its CR would meet the next block in the same way). A CR LF
// meets nothing, so each meeting costs one ending and makes none anew.
void keepBlankLines(
    const QStringList &blocks, const std::vector<qsizetype> &match, std::vector<QString> *endings)
{
    const QString cr = QStringLiteral("\r");
    const QString lf = QStringLiteral("\n");
    const QString crLf = QStringLiteral("\r\n");
    const auto meetsCr = [&](size_t block) {
        return block < endings->size() && blocks.at(qsizetype(block)).isEmpty()
            && (*endings)[block] == lf;
    };
    const auto loaded = [&](size_t block) { return !match.empty() && match[block] >= 0; };
    for (size_t i = 0; i + 1 < endings->size(); ++i) {
        if ((*endings)[i] != cr || !meetsCr(i + 1))
            continue;
        if (loaded(i) && !loaded(i + 1))
            (*endings)[i + 1] = meetsCr(i + 2) ? crLf : cr;
        else
            (*endings)[i] = crLf;
    }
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
        for (const QString &block : blocks)
            b.push_back(ids.value(block, -1));
        match = LinePairing(a, b, int(ids.size())).pairs();
    }

    // Each block but the last ends as its loaded line did, or in the file's
    // usual way.
    std::vector<QString> endings;
    endings.reserve(size_t(std::max<qsizetype>(blocks.size() - 1, 0)));
    for (qsizetype i = 0; i + 1 < blocks.size(); ++i) {
        const qsizetype line = match.empty() ? -1 : match[size_t(i)];
        endings.push_back(line >= 0 && line < m_endings.size() ? m_endings.at(line) : m_ending);
    }
    keepBlankLines(blocks, match, &endings);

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
        stored.text += endings[size_t(i)];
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
