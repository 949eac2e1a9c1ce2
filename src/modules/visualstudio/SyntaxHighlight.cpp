#include "modules/visualstudio/SyntaxHighlight.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include <time.h>

SyntaxHighlight SyntaxHighlight::fromBridge(const QString &keywords, const QString &comments)
{
    SyntaxHighlight syntax;
    syntax.keywords = keywords.split(QStringLiteral("\r\n"));
    syntax.comments = comments;
    return syntax;
}

bool SyntaxHighlight::hasRules() const
{
    return !keywords.isEmpty() || !comments.isEmpty();
}

void SyntaxHighlight::normaliseComments()
{
    comments.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    comments.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QColor SyntaxHighlight::keywordColour()
{
    return QColor(0, 0, 255);
}

QColor SyntaxHighlight::commentColour()
{
    return QColor(0, 128, 0);
}

namespace {

using Clock = std::chrono::steady_clock;

struct CodeFree
{
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct MatchDataFree
{
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};
struct MatchContextFree
{
    void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
};
struct JitStackFree
{
    void operator()(pcre2_jit_stack *stack) const { pcre2_jit_stack_free(stack); }
};

// The most memory the engine may take for its backtracking when it does not
// run the compiled machine code (KiB): far more than any pattern that
// finishes within the budget needs.
constexpr uint32_t HeapLimit = 256 * 1024;
// The engine's own stack for its machine code. Some patterns keep a frame on
// it for each repeat they may go back into, some 24 bytes for each character
// of a long comment or string: the most is enough for comments of millions
// of characters (the interpreter needs several times as much memory for
// them, and is slower to answer a stop). A stack takes its whole address
// space at once (the pages come as it grows), which a limit on the address
// space may refuse when several pages are coloured at once: a matching takes
// the smallest of these sizes that holds its calls, so that it takes no
// room that it does not use.
constexpr PCRE2_SIZE JitStackStart = 32 * 1024;
constexpr PCRE2_SIZE JitStackSizes[]
    = { 1024 * 1024, 4 * 1024 * 1024, 16 * 1024 * 1024, 64 * 1024 * 1024 };
constexpr PCRE2_SIZE JitStackMost = std::end(JitStackSizes)[-1];
// The callouts between two looks at the clock and the stop. A callout comes
// before each item of the pattern, or where each attempt starts for a list
// of plain words (whose items cannot scan the text), so that what the
// engine does between two is one item's scan of the text, or one attempt
// and the scan ahead to the next, at most.
constexpr unsigned CalloutsPerLook = 16;

// The processor time the calling thread has used (nanoseconds), or -1.
qint64 threadProcessorTime()
{
    timespec now {};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return -1;
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// What a matching watches from inside the engine: the caller's stop and the
// end of its budget. The callout that sees either ends the call, and the
// matching with it.
//
// The budget is the processor time of the matching's own thread, so that
// passes that share a processor, or other programs that load it, take none
// of it. That clock is slow to read (a call into the system), so it is read
// only once the budget has passed on the wall clock, which never runs slower
// than it: what is left of the budget then sets the next deadline.
struct Watch
{
    Watch(const SyntaxHighlight::Stop &stop, std::chrono::milliseconds budget)
        : stop(stop)
        , budgetEnd(threadProcessorTime() + std::chrono::nanoseconds(budget).count())
        , deadline(Clock::now() + budget)
    {
    }

    const SyntaxHighlight::Stop &stop;
    qint64 budgetEnd;
    Clock::time_point deadline;
    unsigned untilLook = 0;
    bool ended = false;

    bool look()
    {
        if (!ended && ((stop && stop()) || budgetSpent()))
            ended = true;
        return ended;
    }

    bool budgetSpent()
    {
        const Clock::time_point now = Clock::now();
        if (now <= deadline)
            return false;
        const qint64 used = threadProcessorTime();
        if (used < 0 || used >= budgetEnd)
            return true;
        deadline = now + std::chrono::nanoseconds(budgetEnd - used);
        return false;
    }
};

int watchFromInside(pcre2_callout_block *, void *data)
{
    auto *watch = static_cast<Watch *>(data);
    if (watch->untilLook-- > 0)
        return 0;
    watch->untilLook = CalloutsPerLook - 1;
    return watch->look() ? PCRE2_ERROR_CALLOUT : 0;
}

// A global match of the pattern (UTF-16, word boundaries by Unicode, as the
// machine's own engine reads them), made here call by call as a global match
// makes them, with the callouts the pattern holds or `options` adds: the
// engine looks at the stop and the budget at those callouts, however long
// one call runs.
QList<SyntaxHighlight::Range> globalMatch(const QString &pattern, uint32_t options,
    const QString &text, const QColor &colour, const SyntaxHighlight::Stop &stop)
{
    using Range = SyntaxHighlight::Range;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    const std::unique_ptr<pcre2_code, CodeFree> code(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()),
        PCRE2_UTF | PCRE2_UCP | options, &error, &errorOffset, nullptr));
    if (!code)
        return {};
    // Where the machine code cannot be made, the engine interprets the
    // pattern: the same matches, slower.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    const std::unique_ptr<pcre2_match_data, MatchDataFree> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const std::unique_ptr<pcre2_match_context, MatchContextFree> context(
        pcre2_match_context_create(nullptr));
    if (!data || !context)
        return {};
    Watch watch(stop, std::chrono::milliseconds(SyntaxHighlight::TimeBudget));
    pcre2_set_heap_limit(context.get(), HeapLimit);
    pcre2_set_callout(context.get(), watchFromInside, &watch);
    // The machine code starts on the engine's few kilobytes of the thread's
    // own stack, which most patterns never outgrow. A call that outgrows its
    // stack runs again on the next larger one; where that cannot be had, on
    // the interpreter, whose memory comes as it grows: a matching colours
    // its text whatever stack it gets. A call that outgrows the largest
    // stack is one the engine gives up on.
    std::unique_ptr<pcre2_jit_stack, JitStackFree> stack;
    PCRE2_SIZE stackSize = 0;
    const auto growStack = [&] {
        const auto next
            = std::upper_bound(std::begin(JitStackSizes), std::end(JitStackSizes), stackSize);
        pcre2_jit_stack *larger = next == std::end(JitStackSizes)
            ? nullptr
            : pcre2_jit_stack_create(JitStackStart, *next, nullptr);
        if (!larger)
            return false;
        pcre2_jit_stack_assign(context.get(), nullptr, larger);
        stack.reset(larger);
        stackSize = *next;
        return true;
    };

    // After an empty match, the next attempt starts a character on, past a
    // CR LF as one where the pattern's line breaks include it.
    uint32_t newline = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_NEWLINE, &newline);
    const bool crLfBreaks = newline == PCRE2_NEWLINE_CRLF || newline == PCRE2_NEWLINE_ANY
        || newline == PCRE2_NEWLINE_ANYCRLF;

    const char16_t none = 0;
    const auto *subject = text.isEmpty() ? reinterpret_cast<PCRE2_SPTR>(&none)
                                         : reinterpret_cast<PCRE2_SPTR>(text.constData());
    const auto length = PCRE2_SIZE(text.size());
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(data.get());
    const auto match = [&](PCRE2_SIZE offset, uint32_t matchOptions) {
        const auto call = [&](uint32_t engine) {
            return pcre2_match(code.get(), subject, length, offset, matchOptions | engine,
                data.get(), context.get());
        };
        int result = call(0);
        while (result == PCRE2_ERROR_JIT_STACKLIMIT && stackSize < JitStackMost) {
            if (!growStack())
                return call(PCRE2_NO_JIT);
            result = call(0);
        }
        return result;
    };

    QList<Range> found;
    // The first call checks that the text is valid UTF-16 (nothing matches
    // where it is not); the later ones need not check it again.
    uint32_t check = 0;
    PCRE2_SIZE offset = 0;
    bool afterEmpty = false;
    while (true) {
        if (watch.look())
            return {};
        int result = 0;
        if (!afterEmpty) {
            result = match(offset, check);
        } else {
            // After an empty match: first one that is not empty where it
            // was, then from the next character on.
            result = match(offset, check | PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED);
            if (result == PCRE2_ERROR_NOMATCH) {
                if (offset >= length)
                    break;
                ++offset;
                if (crLfBreaks && offset < length && subject[offset - 1] == u'\r'
                    && subject[offset] == u'\n')
                    ++offset;
                else if (offset < length && QChar::isLowSurrogate(subject[offset]))
                    ++offset;
                result = match(offset, check);
            }
        }
        if (result == PCRE2_ERROR_CALLOUT && watch.ended)
            return {};
        // No further match, or the engine gave up (one of its limits): a
        // global match ends here, with the matches found so far.
        if (result < 0)
            break;
        const PCRE2_SIZE start = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        if (end > start)
            found.append({ qsizetype(start), qsizetype(end - start), colour });
        offset = end;
        afterEmpty = end == start;
        check = PCRE2_NO_UTF_CHECK;
    }
    return found;
}

// A keyword of characters that each stand for themselves in a pattern (no
// metacharacter, no escape): as an item of the keywords' pattern it reads
// no more of the text than its own length.
bool isPlainWord(QStringView keyword)
{
    constexpr QStringView special = u"\\^$.[]|()?*+{}";
    return std::none_of(
        keyword.begin(), keyword.end(), [special](QChar c) { return special.contains(c); });
}

bool compilesAlone(const QString &keyword)
{
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    const std::unique_ptr<pcre2_code, CodeFree> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(keyword.constData()),
            PCRE2_SIZE(keyword.size()), PCRE2_UTF | PCRE2_UCP, &error, &errorOffset, nullptr));
    return code != nullptr;
}

// An empty keyword is an empty alternative of the keywords' group, which is
// followed by a word boundary only: where it is taken the whole match is
// empty (it colours nothing), and the next attempt there, which may not be
// empty, finds what the pattern without it finds at that place. That holds
// unless one of the other keywords can see it: by calling a group or the
// whole pattern, by a backtracking verb, by \G or \K (where a call starts,
// where a match is said to start), by an option ("(?x)" changes how the
// next keywords read), or by reaching across the bar beside it (a quote, or
// an escape, bracket or parenthesis left open: such a keyword does not
// compile alone).
bool emptyKeywordsAreUnseen(const QStringList &keywords)
{
    static const QStringList seeing { QStringLiteral("(?"), QStringLiteral("(*"),
        QStringLiteral("\\Q"), QStringLiteral("\\G"), QStringLiteral("\\K"),
        QStringLiteral("\\g") };
    return std::all_of(keywords.begin(), keywords.end(), [](const QString &keyword) {
        if (isPlainWord(keyword))
            return true;
        return std::none_of(seeing.begin(), seeing.end(), [&keyword](const QString &item) {
            return keyword.contains(item);
        }) && compilesAlone(keyword);
    });
}

} // namespace

QList<SyntaxHighlight::Range> SyntaxHighlight::matches(
    const QString &pattern, const QString &text, const QColor &colour, const Stop &stop)
{
    // A callout before each item of the pattern: the engine then looks at
    // the stop and the budget however long one call runs, inside a
    // possessive repeat or a lookahead too.
    return globalMatch(pattern, PCRE2_AUTO_CALLOUT, text, colour, stop);
}

QList<SyntaxHighlight::Range> SyntaxHighlight::colour(const QString &text, const Stop &stop)
{
    QList<Range> ranges;
    // Empty keywords (a trailing CR LF leaves one) would only make the
    // engine stop at every word boundary for an empty match: they are left
    // out where that changes no match.
    QStringList words = keywords;
    words.removeAll(QString());
    if (words.size() < keywords.size() && !emptyKeywordsAreUnseen(words))
        words = keywords;
    if (!words.isEmpty()) {
        const QString alternatives = words.join(QLatin1Char('|'));
        // Plain words cannot scan the text: a callout where each attempt
        // starts (past its word boundary, which is one test of two
        // characters) bounds a call as well as one before each item, at a
        // fraction of the cost; between two attempts the engine only scans
        // ahead to the next place one may start, once over the text.
        if (std::all_of(words.cbegin(), words.cend(), isPlainWord)) {
            ranges += globalMatch(QStringLiteral("\\b(?C)(%1)\\b").arg(alternatives), 0, text,
                keywordColour(), stop);
        } else {
            ranges += matches(
                QStringLiteral("\\b(%1)\\b").arg(alternatives), text, keywordColour(), stop);
        }
    }
    if (!comments.isEmpty()) {
        normaliseComments();
        ranges += matches(comments, text, commentColour(), stop);
    }
    return ranges;
}
