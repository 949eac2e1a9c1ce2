#include "demo/bridge/SqliteBoundedFunctions.h"

#include "demo/bridge/SqliteFunctionSupport.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using namespace SqliteFunctionSupport;

// --- instr(haystack, needle) ------------------------------------------------

// The place of the first needle in the haystack, counted in characters from
// 1 (in bytes when both are blobs); 0 when there is none, 1 for an empty
// needle, NULL when either is NULL. A text (or a number, as its text) and a
// blob are compared as text. SQLite counts a text's places from its first
// byte and then at every byte that is no continuation byte, and compares
// the needle there.
void instrFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const int haystackType = sqlite3_value_type(argv[0]);
    const int needleType = sqlite3_value_type(argv[1]);
    if (haystackType == SQLITE_NULL || needleType == SQLITE_NULL)
        return;
    qint64 haystackBytes = sqlite3_value_bytes(argv[0]);
    qint64 needleBytes = sqlite3_value_bytes(argv[1]);
    if (needleBytes == 0) {
        sqlite3_result_int(context, 1);
        return;
    }
    const unsigned char *haystack = nullptr;
    const unsigned char *needle = nullptr;
    bool text = true;
    sqlite3_value *haystackCopy = nullptr;
    sqlite3_value *needleCopy = nullptr;
    if (haystackType == SQLITE_BLOB && needleType == SQLITE_BLOB) {
        haystack = static_cast<const unsigned char *>(sqlite3_value_blob(argv[0]));
        needle = static_cast<const unsigned char *>(sqlite3_value_blob(argv[1]));
        text = false;
    } else if (haystackType != SQLITE_BLOB && needleType != SQLITE_BLOB) {
        haystack = sqlite3_value_text(argv[0]);
        needle = sqlite3_value_text(argv[1]);
    } else {
        // A blob beside a text: both read as text, as copies, so that the
        // values themselves stay as they are.
        haystackCopy = sqlite3_value_dup(argv[0]);
        needleCopy = sqlite3_value_dup(argv[1]);
        haystack = haystackCopy ? sqlite3_value_text(haystackCopy) : nullptr;
        needle = needleCopy ? sqlite3_value_text(needleCopy) : nullptr;
        if (haystack && needle) {
            haystackBytes = sqlite3_value_bytes(haystackCopy);
            needleBytes = sqlite3_value_bytes(needleCopy);
        }
    }
    const auto done = [&] {
        sqlite3_value_free(haystackCopy);
        sqlite3_value_free(needleCopy);
    };
    if (!needle || (haystackBytes > 0 && !haystack)) {
        sqlite3_result_error_nomem(context);
        done();
        return;
    }
    qint64 found = 0;
    if (needleBytes <= haystackBytes) {
        if (text && isContinuation(needle[0])) {
            // Only the first place of a text starts with a continuation byte.
            found = std::memcmp(haystack, needle, size_t(needleBytes)) == 0 ? 1 : 0;
        } else {
            const void *at = memmem(haystack, size_t(haystackBytes), needle, size_t(needleBytes));
            if (at) {
                const qint64 offset = static_cast<const unsigned char *>(at) - haystack;
                found = 1;
                if (text) {
                    for (qint64 i = 1; i <= offset; ++i)
                        found += isContinuation(haystack[i]) ? 0 : 1;
                } else {
                    found += offset;
                }
            }
        }
    }
    sqlite3_result_int64(context, found);
    done();
}

// --- replace(text, pattern, replacement) ------------------------------------

// The text with each pattern, from the left and not overlapping, replaced:
// bytes compared, the result a text. NULL when any is NULL, except that an
// empty pattern (or one whose first byte is 0) answers the first value as
// it is, whatever the replacement. A result past the longest value fails as
// too big, and so does a text as long as the longest value: SQLite's own
// takes a byte more than the text for its result, whatever it replaces.
void replaceFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const unsigned char *text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    const qint64 textBytes = sqlite3_value_bytes(argv[0]);
    const unsigned char *pattern = sqlite3_value_text(argv[1]);
    if (!pattern)
        return;
    if (pattern[0] == 0) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const qint64 patternBytes = sqlite3_value_bytes(argv[1]);
    const unsigned char *replacement = sqlite3_value_text(argv[2]);
    if (!replacement)
        return;
    const qint64 replacementBytes = sqlite3_value_bytes(argv[2]);
    const qint64 longest
        = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    if (textBytes + 1 > longest) {
        sqlite3_result_error_toobig(context);
        return;
    }

    Budget budget;
    // Where the next pattern stands from `from` on; the end when none does.
    const auto next = [&](qint64 from) {
        const void *at = textBytes - from >= patternBytes
            ? memmem(text + from, size_t(textBytes - from), pattern, size_t(patternBytes))
            : nullptr;
        return at ? static_cast<const unsigned char *>(at) - text : textBytes;
    };
    qint64 count = 0;
    for (qint64 at = next(0); at < textBytes; at = next(at + patternBytes)) {
        ++count;
        if (!budget.spend(patternBytes + 64)) {
            stop(context);
            return;
        }
    }
    const qint64 resultBytes = textBytes + count * (replacementBytes - patternBytes);
    if (resultBytes > longest) {
        sqlite3_result_error_toobig(context);
        return;
    }
    auto *result = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(resultBytes + 1)));
    if (!result) {
        sqlite3_result_error_nomem(context);
        return;
    }
    unsigned char *out = result;
    qint64 from = 0;
    for (qint64 at = next(0); at < textBytes; at = next(from)) {
        std::memcpy(out, text + from, size_t(at - from));
        out += at - from;
        std::memcpy(out, replacement, size_t(replacementBytes));
        out += replacementBytes;
        from = at + patternBytes;
        if (!budget.spend(patternBytes + replacementBytes + 64)) {
            sqlite3_free(result);
            stop(context);
            return;
        }
    }
    std::memcpy(out, text + from, size_t(textBytes - from));
    result[resultBytes] = 0;
    sqlite3_result_text64(context, reinterpret_cast<const char *>(result),
        sqlite3_uint64(resultBytes), sqlite3_free, SQLITE_UTF8);
}

// --- trim(text[, set]), ltrim(), rtrim() ------------------------------------

// The characters of a trim's set, each the bytes SQLite takes for one
// character: a byte on its own, or a leading byte (0xc0 and above) with the
// continuation bytes after it. Where several match at one place, SQLite
// takes the one that comes first in the set. The characters of one byte
// are looked up in a table, the longer ones in a trie of their bytes (a
// stretch of bytes that only one character goes on with is one edge), so
// that finding the first of those at one place reads each byte there once,
// however many characters the set has. A longer character reads, from its
// leading byte, only continuation bytes: the bytes a trim reads beyond what
// it removes are those of one run of them.
class TrimSet
{
public:
    TrimSet()
    {
        std::fill(std::begin(m_single), std::end(m_single), -1);
        std::fill(std::begin(m_leading), std::end(m_leading), 0);
    }
    ~TrimSet()
    {
        sqlite3_free(m_nodes);
        sqlite3_free(m_slots);
    }
    TrimSet(const TrimSet &) = delete;
    TrimSet &operator=(const TrimSet &) = delete;

    enum Read { Done, Stopped, OutOfMemory };

    // The set's text, up to its first 0 byte, which must outlive the set.
    Read read(const unsigned char *set, Budget &budget)
    {
        m_set = set;
        int index = 0;
        for (const unsigned char *z = set; *z; ++index) {
            const unsigned char *end = skipCharacter(z);
            const qint64 bytes = end - z;
            if (bytes == 1) {
                if (m_single[*z] < 0)
                    m_single[*z] = index;
            } else if (!insert(std::uint32_t(z - set), std::uint32_t(bytes), index)) {
                return OutOfMemory;
            }
            z = end;
            if (!budget.spend(bytes))
                return Stopped;
        }
        return Done;
    }

    // The bytes at the start of `text` that are characters of the set; -1
    // once the call's bound passed.
    qint64 trimStart(const unsigned char *text, qint64 bytes, Budget &budget) const
    {
        qint64 at = 0;
        while (at < bytes) {
            int best = m_single[text[at]];
            qint64 size = 1;
            if (text[at] >= 0xc0 && m_count > 0) {
                // The longer characters that start here, along the run of
                // continuation bytes after the leading byte, as long as one
                // of them could come before the best found. The first of
                // them all is tried first, as SQLite would: when it is
                // here, none other comes before it.
                const std::uint32_t top = child(0, text[at]);
                if (top && (best < 0 || m_nodes[top].lowest < best)) {
                    const Node &first = m_nodes[top];
                    if (first.lowestBytes <= bytes - at
                        && std::memcmp(m_set + first.lowestFrom, text + at, first.lowestBytes)
                            == 0) {
                        at += first.lowestBytes;
                        if (!budget.spend(first.lowestBytes))
                            return -1;
                        continue;
                    }
                }
                std::uint32_t node = 0;
                qint64 read = at;
                while (read < bytes) {
                    const std::uint32_t next = child(node, text[read]);
                    if (!next)
                        break;
                    const Node &edge = m_nodes[next];
                    if ((best >= 0 && edge.lowest >= best) || edge.bytes > bytes - read
                        || std::memcmp(m_set + edge.from, text + read, edge.bytes) != 0)
                        break;
                    read += edge.bytes;
                    node = next;
                    if (edge.index >= 0 && (best < 0 || edge.index < best)) {
                        best = edge.index;
                        size = read - at;
                    }
                    if (!budget.spend(edge.bytes))
                        return -1;
                }
            }
            if (best < 0)
                break;
            at += size;
            if (!budget.spend(size))
                return -1;
        }
        return at;
    }

    // The bytes at the end of `text` that are characters of the set; -1
    // once the call's bound passed. Throws std::bad_alloc.
    qint64 trimEnd(const unsigned char *text, qint64 bytes, Budget &budget) const
    {
        // A longer character that ends at `end` is the leading byte before
        // the run of continuation bytes that `end` is in, and the bytes up
        // to `end`. Each run is read once, however much of it goes a byte
        // at a time: back as far as a character of the set could reach
        // (runStart), and once its leading byte is found, forwards from it
        // for the characters of the set that start there, by their length.
        qint64 runStart = -1;
        qint64 runEnd = -1;
        qint64 lead = -1;
        std::vector<std::pair<qint64, int>> fromLead; // length, index
        std::size_t shorter = 0; // of fromLead, those no longer than end - lead
        bool walked = false; // whether fromLead holds those from `lead`
        qint64 end = bytes;
        while (end > 0) {
            const unsigned char last = text[end - 1];
            int best = m_single[last];
            qint64 size = 1;
            if (isContinuation(last) && m_count > 0) {
                if (end > runEnd || end <= runStart) {
                    runStart = end - 1;
                    runEnd = end;
                    lead = -1;
                }
                if (lead < 0) {
                    const qint64 reach = std::max<qint64>(end - m_longest, 0);
                    const qint64 scanned = runStart;
                    runStart = runBack(text, runStart, reach);
                    if (!budget.spend(scanned - runStart + 1))
                        return -1;
                    if (runStart > reach && text[runStart - 1] >= 0xc0) {
                        lead = runStart - 1;
                        walked = false;
                    }
                }
                if (lead >= 0 && !walked) {
                    // The character that comes first among those from the
                    // leading byte on, when it ends here, goes at once; the
                    // others of the run are read only when it does not.
                    const Node *first = firstOf(text + lead, end - lead);
                    if (first && (best < 0 || first->lowest < best)) {
                        best = first->lowest;
                        size = end - lead;
                    } else {
                        if (!startingAt(text + lead, runEnd - lead, budget, &fromLead))
                            return -1;
                        shorter = fromLead.size();
                        walked = true;
                    }
                }
                if (lead >= 0 && walked) {
                    while (shorter > 0 && fromLead[shorter - 1].first > end - lead)
                        --shorter;
                    if (shorter > 0 && fromLead[shorter - 1].first == end - lead) {
                        const int index = fromLead[shorter - 1].second;
                        if (best < 0 || index < best) {
                            best = index;
                            size = end - lead;
                        }
                    }
                }
            }
            if (best < 0)
                break;
            end -= size;
            if (!budget.spend(size))
                return -1;
        }
        return bytes - end;
    }

private:
    // A node of the trie, and the edge to it from its parent: the bytes of
    // the set from `from` on. Node 0 is the root, with no edge; its children
    // are found by their leading byte, those of a node with one child
    // through `only`, the others in the table of children.
    struct Node
    {
        std::uint32_t from;
        std::uint32_t bytes;
        std::uint32_t parent;
        std::uint32_t only; // the first child; the only one unless `several`
        int index; // the first character of the set that ends here; -1: none
        // The first character of the set that ends here or below, and its
        // bytes in the set.
        int lowest;
        std::uint32_t lowestFrom;
        std::uint32_t lowestBytes;
        bool several;
    };

    // The character of the set that comes first among those starting with
    // the leading byte `text[0]`, when `text` is it; nullptr otherwise.
    const Node *firstOf(const unsigned char *text, qint64 bytes) const
    {
        const std::uint32_t top = child(0, text[0]);
        if (!top)
            return nullptr;
        const Node &node = m_nodes[top];
        return node.lowestBytes == bytes
                && std::memcmp(m_set + node.lowestFrom, text, size_t(bytes)) == 0
            ? &node
            : nullptr;
    }

    // Where the run of continuation bytes before `at` starts, looked for
    // back to `reach` at most.
    static qint64 runBack(const unsigned char *text, qint64 at, qint64 reach)
    {
        constexpr std::uint64_t high = 0xc0c0c0c0c0c0c0c0ull;
        constexpr std::uint64_t continuations = 0x8080808080808080ull;
        while (at - 8 >= reach) {
            std::uint64_t word;
            std::memcpy(&word, text + at - 8, sizeof word);
            if ((word & high) != continuations)
                break;
            at -= 8;
        }
        while (at > reach && isContinuation(text[at - 1]))
            --at;
        return at;
    }

    // The longer characters of the set that `text` (of `bytes`) starts
    // with, by their length, shortest first.
    bool startingAt(const unsigned char *text, qint64 bytes, Budget &budget,
        std::vector<std::pair<qint64, int>> *found) const
    {
        found->clear();
        std::uint32_t node = 0;
        qint64 read = 0;
        while (read < bytes) {
            const std::uint32_t next = child(node, text[read]);
            if (!next)
                break;
            const Node &edge = m_nodes[next];
            if (edge.bytes > bytes - read
                || std::memcmp(m_set + edge.from, text + read, edge.bytes) != 0)
                break;
            read += edge.bytes;
            node = next;
            if (edge.index >= 0)
                found->emplace_back(read, edge.index);
            if (!budget.spend(edge.bytes))
                return false;
        }
        return true;
    }

    // The child of `parent` whose edge starts with `first`; 0 when none.
    std::uint32_t child(std::uint32_t parent, unsigned char first) const
    {
        if (parent == 0)
            return first >= 0xc0 ? m_leading[first - 0xc0] : 0;
        const Node &node = m_nodes[parent];
        if (!node.several)
            return node.only && m_set[m_nodes[node.only].from] == first ? node.only : 0;
        return *slot(parent, first);
    }

    static std::uint32_t hashOf(std::uint32_t parent, unsigned char first)
    {
        return (parent * 0x9e3779b1u) ^ (std::uint32_t(first) * 0x85ebca6bu);
    }

    // The slot of the table of children that holds the child of `parent`
    // whose edge starts with `first`, or the empty one it would take.
    std::uint32_t *slot(std::uint32_t parent, unsigned char first) const
    {
        for (std::uint32_t i = hashOf(parent, first) & m_mask;; i = (i + 1) & m_mask) {
            const std::uint32_t child = m_slots[i];
            if (child == 0
                || (m_nodes[child].parent == parent && m_set[m_nodes[child].from] == first))
                return &m_slots[i];
        }
    }

    // Makes `child` the child of `parent` whose edge starts with `first`,
    // in place of the one there was, if any.
    void setChild(std::uint32_t parent, unsigned char first, std::uint32_t child)
    {
        m_nodes[child].parent = parent;
        if (parent == 0) {
            m_leading[first - 0xc0] = child;
            return;
        }
        Node &node = m_nodes[parent];
        if (node.only == 0 || m_set[m_nodes[node.only].from] == first)
            node.only = child;
        else
            node.several = true;
        *slot(parent, first) = child;
    }

    // A node more, with room for it in the table of children; 0 when
    // memory runs out.
    std::uint32_t addNode(const Node &node)
    {
        if (m_count + 1 >= m_capacity) {
            const std::uint32_t capacity = m_capacity ? m_capacity * 2 : 64;
            auto *nodes = static_cast<Node *>(
                sqlite3_realloc64(m_nodes, sqlite3_uint64(capacity) * sizeof(Node)));
            if (!nodes)
                return 0;
            if (!m_nodes)
                nodes[0] = { 0, 0, 0, 0, -1, -1, 0, 0, false };
            m_nodes = nodes;
            m_capacity = capacity;
        }
        if ((m_count + 1) * 2 > m_mask) {
            // Twice the children there can be, so that a search ends soon.
            const std::uint32_t size = std::max<std::uint32_t>((m_mask + 1) * 4, 256);
            auto *table = static_cast<std::uint32_t *>(
                sqlite3_malloc64(sqlite3_uint64(size) * sizeof(std::uint32_t)));
            if (!table)
                return 0;
            std::memset(table, 0, size * sizeof(std::uint32_t));
            sqlite3_free(m_slots);
            m_slots = table;
            m_mask = size - 1;
            for (std::uint32_t child = 1; child <= m_count; ++child) {
                if (m_nodes[child].parent != 0)
                    *slot(m_nodes[child].parent, m_set[m_nodes[child].from]) = child;
            }
        }
        m_nodes[++m_count] = node;
        return m_count;
    }

    // The character of `bytes` bytes at `from` in the set, the `index`th:
    // later than every one before, so that it comes first nowhere it meets
    // one of them.
    bool insert(std::uint32_t from, std::uint32_t bytes, int index)
    {
        m_longest = std::max<qint64>(m_longest, bytes);
        std::uint32_t node = 0;
        std::uint32_t at = 0;
        while (at < bytes) {
            const unsigned char first = m_set[from + at];
            std::uint32_t next = m_count > 0 ? child(node, first) : 0;
            if (!next) {
                const std::uint32_t leaf = addNode(
                    { from + at, bytes - at, node, 0, index, index, from, bytes, false });
                if (!leaf)
                    return false;
                setChild(node, first, leaf);
                return true;
            }
            const Node edge = m_nodes[next];
            std::uint32_t same = 1;
            while (same < edge.bytes && at + same < bytes
                && m_set[edge.from + same] == m_set[from + at + same])
                ++same;
            if (same < edge.bytes) {
                // The edge parts where the character leaves it, or ends.
                const std::uint32_t middle = addNode({ edge.from, same, node, 0, -1, edge.lowest,
                    edge.lowestFrom, edge.lowestBytes, false });
                if (!middle)
                    return false;
                setChild(node, first, middle);
                m_nodes[next].from = edge.from + same;
                m_nodes[next].bytes = edge.bytes - same;
                setChild(middle, m_set[edge.from + same], next);
                next = middle;
            }
            node = next;
            at += same;
        }
        if (m_nodes[node].index < 0)
            m_nodes[node].index = index;
        return true;
    }

    const unsigned char *m_set = nullptr;
    int m_single[256];
    std::uint32_t m_leading[64]; // the root's children, by leading byte
    Node *m_nodes = nullptr;
    std::uint32_t m_count = 0; // nodes but the root
    std::uint32_t m_capacity = 0;
    std::uint32_t *m_slots = nullptr; // the children of nodes with several
    std::uint32_t m_mask = 0;
    qint64 m_longest = 0; // the longest of the longer characters
};

enum TrimSide { Leading = 1, Trailing = 2 };

// The text without the characters of the set (a space when there is none)
// at its start, its end or both; the result a text. NULL when the text or
// the set is NULL; an empty set leaves the text as it is.
void trimFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const unsigned char *text = sqlite3_value_text(argv[0]);
    if (!text)
        return;
    qint64 bytes = sqlite3_value_bytes(argv[0]);
    static const unsigned char space[] = " ";
    const unsigned char *set = space;
    if (argc > 1) {
        set = sqlite3_value_text(argv[1]);
        if (!set)
            return;
    }
    Budget budget;
    TrimSet characters;
    switch (characters.read(set, budget)) {
    case TrimSet::Done:
        break;
    case TrimSet::Stopped:
        stop(context);
        return;
    case TrimSet::OutOfMemory:
        sqlite3_result_error_nomem(context);
        return;
    }
    const int sides = int(reinterpret_cast<std::intptr_t>(sqlite3_user_data(context)));
    if (sides & Leading) {
        const qint64 removed = characters.trimStart(text, bytes, budget);
        if (removed < 0) {
            stop(context);
            return;
        }
        text += removed;
        bytes -= removed;
    }
    if (sides & Trailing) {
        qint64 removed = 0;
        try {
            removed = characters.trimEnd(text, bytes, budget);
        } catch (const std::bad_alloc &) {
            sqlite3_result_error_nomem(context);
            return;
        }
        if (removed < 0) {
            stop(context);
            return;
        }
        bytes -= removed;
    }
    sqlite3_result_text64(context, reinterpret_cast<const char *>(text), sqlite3_uint64(bytes),
        SQLITE_TRANSIENT, SQLITE_UTF8);
}

// --- json_patch(target, patch) ----------------------------------------------

// Memory for the bounded json_patch(), taken from SQLite so that it counts
// against the login's memory as SQLite's own json_patch() would.
template <typename T> struct SqliteAllocator
{
    using value_type = T;
    SqliteAllocator() = default;
    template <typename U> SqliteAllocator(const SqliteAllocator<U> &) { }
    T *allocate(std::size_t n)
    {
        void *block = sqlite3_malloc64(sqlite3_uint64(n) * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T *>(block);
    }
    void deallocate(T *block, std::size_t) { sqlite3_free(block); }
    template <typename U> bool operator==(const SqliteAllocator<U> &) const { return true; }
};

template <typename T> using SqliteVector = std::vector<T, SqliteAllocator<T>>;

// A JSON text read as SQLite's json_patch() reads it: one node for each
// value and each object member's label, a container followed by the nodes
// inside it, each node keeping its text as written (labels and strings with
// their quotes and escapes, numbers as they stand). The text is valid JSON
// (SQLite checked it). What merging a patch into it changes is kept beside
// the nodes, as SQLite keeps it: a value removed, a value replaced by one
// of the patch, members added after an object's own.
class JsonTree
{
public:
    enum Kind : unsigned char { Null, True, False, Number, String, Array, Object };

    struct Node
    {
        const char *text = nullptr;
        std::uint32_t bytes = 0;
        std::uint32_t inside = 0; // nodes inside a container
        Kind kind = Null;
        bool removed = false;
        bool nullsRemoved = false; // (an object of a patch)
        const Node *replacement = nullptr; // a node of the patch
        std::uint32_t added = 0; // the first of the members added to an object, +1
    };

    // Members added to an object: a label and value of the patch each, and
    // the next one added to the same object (+1).
    struct Added
    {
        const Node *label;
        const Node *value;
        std::uint32_t next;
    };

    bool read(const char *text, Budget &budget)
    {
        m_text = text;
        m_at = 0;
        m_budget = &budget;
        value();
        return !m_stopped;
    }

    Node *root() { return m_nodes.data(); }
    SqliteVector<Node> &nodes() { return m_nodes; }
    SqliteVector<Added> &added() { return m_added; }

    static std::uint32_t size(const Node &node)
    {
        return node.kind >= Array ? node.inside + 1 : 1;
    }

private:
    void skipSpace()
    {
        while (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n'
            || m_text[m_at] == '\r')
            ++m_at;
    }

    std::uint32_t add(Kind kind, std::size_t start)
    {
        Node node;
        node.kind = kind;
        node.text = m_text + start;
        m_nodes.push_back(node);
        if (m_nodes.size() % 4096 == 0 && !m_budget->spend(4096 * 16))
            m_stopped = true;
        return std::uint32_t(m_nodes.size() - 1);
    }

    void string()
    {
        const std::size_t start = m_at;
        const std::uint32_t at = add(String, start);
        for (++m_at; m_text[m_at] != '"'; ++m_at) {
            if (m_text[m_at] == '\\')
                ++m_at;
        }
        ++m_at;
        m_nodes[at].bytes = std::uint32_t(m_at - start);
    }

    void value()
    {
        skipSpace();
        const std::size_t start = m_at;
        const char c = m_text[m_at];
        if (c == '{' || c == '[') {
            const std::uint32_t at = add(c == '{' ? Object : Array, start);
            ++m_at;
            for (bool first = true; !m_stopped; first = false) {
                skipSpace();
                if (m_text[m_at] == '}' || m_text[m_at] == ']') {
                    ++m_at;
                    break;
                }
                if (!first) {
                    ++m_at; // ','
                    skipSpace();
                }
                if (c == '{') {
                    string();
                    skipSpace();
                    ++m_at; // ':'
                }
                value();
            }
            m_nodes[at].inside = std::uint32_t(m_nodes.size() - at - 1);
            return;
        }
        if (c == '"') {
            string();
            return;
        }
        Kind kind = Number;
        if (c == 'n')
            kind = Null;
        else if (c == 't')
            kind = True;
        else if (c == 'f')
            kind = False;
        const std::uint32_t at = add(kind, start);
        while (m_text[m_at] && !std::strchr(",]} \t\n\r", m_text[m_at]))
            ++m_at;
        m_nodes[at].bytes = std::uint32_t(m_at - start);
    }

    const char *m_text = nullptr;
    std::size_t m_at = 0;
    Budget *m_budget = nullptr;
    bool m_stopped = false;
    SqliteVector<Node> m_nodes;
    SqliteVector<Added> m_added;
};

// Merges a patch into a target as SQLite's json_patch() does (RFC 7396):
// for each member of a patch object, the first member of the target object
// with the same label as written (of the object's own members, not of those
// added) is removed (the patch's value is null), merged with the patch's
// value, or, when there is none, the member is added after the object's
// own; a member found that was already removed or replaced is left as it
// is. SQLite finds that member by comparing the label with each of the
// object's, one after the other; here each object's labels are looked up
// in a table of them, made once.
class JsonMerge
{
public:
    JsonMerge(JsonTree &target, Budget &budget)
        : m_target(target)
        , m_budget(budget)
    {
    }

    bool stopped() const { return m_stopped; }

    // What stands for the target node `at` once the patch is merged into
    // it: the node itself (changed) or a node of the patch.
    const JsonTree::Node *merge(std::uint32_t at, JsonTree::Node *patch)
    {
        if (patch->kind != JsonTree::Object)
            return patch;
        if (m_target.nodes()[at].kind != JsonTree::Object) {
            removeAllNulls(patch);
            return patch;
        }
        std::uint32_t lastAdded = 0; // the last member added to the object, +1
        const std::uint32_t patchMembers = patch->inside;
        for (std::uint32_t i = 1; i < patchMembers && !m_stopped;
             i += 1 + JsonTree::size(patch[i + 1])) {
            JsonTree::Node *label = &patch[i];
            JsonTree::Node *value = &patch[i + 1];
            const std::uint32_t found = memberOf(at, *label);
            if (found) {
                JsonTree::Node &member = m_target.nodes()[found + 1];
                if (member.removed || member.replacement)
                    continue;
                if (value->kind == JsonTree::Null) {
                    member.removed = true;
                } else {
                    const JsonTree::Node *merged = merge(found + 1, value);
                    JsonTree::Node &now = m_target.nodes()[found + 1];
                    if (merged != &now)
                        now.replacement = merged;
                }
            } else if (value->kind != JsonTree::Null) {
                removeAllNulls(patch);
                // The first member this patch object adds takes the place
                // of those an earlier one added to the same object.
                auto &added = m_target.added();
                added.push_back({ label, value, 0 });
                const auto index = std::uint32_t(added.size());
                if (lastAdded)
                    added[lastAdded - 1].next = index;
                else
                    m_target.nodes()[at].added = index;
                lastAdded = index;
            }
            if (!m_budget.spend(64))
                m_stopped = true;
        }
        return &m_target.nodes()[at];
    }

private:
    using Label = std::string_view;

    static Label labelOf(const JsonTree::Node &node) { return Label(node.text, node.bytes); }

    // The first own member of the target object `at` labelled as `label`
    // (its label node), 0 when there is none.
    std::uint32_t memberOf(std::uint32_t at, const JsonTree::Node &label)
    {
        auto found = m_labels.find(at);
        if (found == m_labels.end()) {
            Labels labels;
            const JsonTree::Node *object = &m_target.nodes()[at];
            for (std::uint32_t j = 1; j < object->inside; j += 1 + JsonTree::size(object[j + 1])) {
                labels.emplace(labelOf(object[j]), at + j);
                if (!m_budget.spend(64)) {
                    m_stopped = true;
                    break;
                }
            }
            found = m_labels.emplace(at, std::move(labels)).first;
        }
        const auto member = found->second.find(labelOf(label));
        return member == found->second.end() ? 0 : member->second;
    }

    // Marks the null members of a patch object, and of the objects inside
    // it, removed: a patch added as a whole carries no nulls.
    void removeAllNulls(JsonTree::Node *object)
    {
        if (object->nullsRemoved)
            return;
        object->nullsRemoved = true;
        for (std::uint32_t i = 2; i <= object->inside; i += JsonTree::size(object[i]) + 1) {
            if (object[i].kind == JsonTree::Null)
                object[i].removed = true;
            else if (object[i].kind == JsonTree::Object)
                removeAllNulls(&object[i]);
        }
    }

    using Labels = std::unordered_map<Label, std::uint32_t, std::hash<Label>, std::equal_to<>,
        SqliteAllocator<std::pair<const Label, std::uint32_t>>>;

    JsonTree &m_target;
    Budget &m_budget;
    bool m_stopped = false;
    std::unordered_map<std::uint32_t, Labels, std::hash<std::uint32_t>, std::equal_to<>,
        SqliteAllocator<std::pair<const std::uint32_t, Labels>>>
        m_labels;
};

// Writes a node of the merged target, or of the patch, as SQLite writes
// it: without blanks, each value as it was written, removed members left
// out, an object's added members after its own. A text as long as the
// longest value is written whole (SQLite's own strings stop a byte short
// of it, for their ending 0).
class JsonWriter
{
public:
    JsonWriter(sqlite3 *db, JsonTree &target, Budget &budget)
        : m_out(sqlite3_str_new(nullptr))
        , m_longest(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1))
        , m_target(target)
        , m_budget(budget)
    {
    }
    ~JsonWriter() { sqlite3_free(sqlite3_str_finish(m_out)); }

    // False once the text is longer than a value may be, or the call's
    // bound passed.
    bool write(const JsonTree::Node *node)
    {
        node = replaced(node);
        if (node->kind < JsonTree::Array) {
            sqlite3_str_append(m_out, node->text, int(node->bytes));
            if (tooLong())
                return false;
            return m_budget.spend(node->bytes + 16);
        }
        const bool object = node->kind == JsonTree::Object;
        sqlite3_str_appendchar(m_out, 1, object ? '{' : '[');
        bool first = true;
        for (std::uint32_t j = 1; j <= node->inside; j += JsonTree::size(node[j])) {
            if (object) {
                const JsonTree::Node *value = &node[j + 1];
                if (!value->removed) {
                    comma(&first);
                    sqlite3_str_append(m_out, node[j].text, int(node[j].bytes));
                    sqlite3_str_appendchar(m_out, 1, ':');
                    if (!write(value))
                        return false;
                }
                ++j;
            } else {
                comma(&first);
                if (!write(&node[j]))
                    return false;
            }
        }
        if (object && isTargetNode(node)) {
            for (std::uint32_t a = node->added; a; a = m_target.added()[a - 1].next) {
                const JsonTree::Added &member = m_target.added()[a - 1];
                comma(&first);
                sqlite3_str_append(m_out, member.label->text, int(member.label->bytes));
                sqlite3_str_appendchar(m_out, 1, ':');
                if (!write(member.value))
                    return false;
            }
        }
        sqlite3_str_appendchar(m_out, 1, object ? '}' : ']');
        return true;
    }

    // SQLite's error when its string failed (too long, out of memory).
    int error() const { return sqlite3_str_errcode(m_out); }
    int length() const { return sqlite3_str_length(m_out); }
    bool tooLong() const { return length() > m_longest || error() == SQLITE_TOOBIG; }
    // The text written, handed over (sqlite3_free() frees it).
    char *take() { return sqlite3_str_finish(std::exchange(m_out, nullptr)); }

private:
    const JsonTree::Node *replaced(const JsonTree::Node *node) const
    {
        while (node->replacement)
            node = node->replacement;
        return node;
    }

    bool isTargetNode(const JsonTree::Node *node)
    {
        const auto &nodes = m_target.nodes();
        return node >= nodes.data() && node < nodes.data() + nodes.size();
    }

    void comma(bool *first)
    {
        if (!*first)
            sqlite3_str_appendchar(m_out, 1, ',');
        *first = false;
    }

    sqlite3_str *m_out;
    qint64 m_longest;
    JsonTree &m_target;
    Budget &m_budget;
};

// The work of SQLite's own json_patch() below which it is given the call
// as it stands (a few milliseconds of it).
constexpr qint64 PatchComparisonsAtOnce = qint64(1) << 22;

// The most members of one object in a valid JSON text, and the members in
// all: read from the text, as a measure of the work of a json_patch().
void countMembers(const char *text, qint64 *most, qint64 *all)
{
    std::vector<qint64> open;
    bool inString = false;
    for (const char *p = text; *p; ++p) {
        if (inString) {
            if (*p == '\\')
                ++p;
            else if (*p == '"')
                inString = false;
            continue;
        }
        switch (*p) {
        case '"':
            inString = true;
            break;
        case '{':
            open.push_back(0);
            break;
        case '[':
            open.push_back(-1);
            break;
        case ':':
            if (!open.empty() && open.back() >= 0) {
                ++open.back();
                ++*all;
            }
            break;
        case '}':
        case ']':
            if (!open.empty()) {
                *most = std::max(*most, open.back());
                open.pop_back();
            }
            break;
        default:
            break;
        }
    }
}

// json_patch(): SQLite's own while its work is small; otherwise the same
// merge with each object's labels looked up, written as SQLite writes it,
// which reads each text once. SQLite's own compares each label of a patch
// object with each one of the target object's, and for each member it
// adds, reads the patch object again (for the nulls to leave out): at most
// the patch's members times those of the largest target object and the
// patch's members. Anything but two valid JSON texts is SQLite's own to
// answer (NULL, or its error).
void jsonPatchFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    sqlite3_stmt *valid = builtins.statement(db, "SELECT json_valid(?1) AND json_valid(?2)");
    if (!valid) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_bind_value(valid, 1, argv[0]);
    sqlite3_bind_value(valid, 2, argv[1]);
    const bool bothValid = sqlite3_step(valid) == SQLITE_ROW && sqlite3_column_int(valid, 0) == 1;
    Builtins::release(valid);
    const char *targetText = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const char *patchText = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    if (!bothValid || !targetText || !patchText) {
        callBuiltin(context, "json_patch", argc, argv);
        return;
    }
    qint64 most = 0;
    qint64 targetMembers = 0;
    qint64 patchMost = 0;
    qint64 patchMembers = 0;
    countMembers(targetText, &most, &targetMembers);
    countMembers(patchText, &patchMost, &patchMembers);
    if (patchMembers * std::max<qint64>(most + patchMembers, 1) <= PatchComparisonsAtOnce) {
        callBuiltin(context, "json_patch", argc, argv);
        return;
    }
    Budget budget;
    try {
        JsonTree target;
        JsonTree patch;
        if (!target.read(targetText, budget) || !patch.read(patchText, budget)) {
            stop(context);
            return;
        }
        JsonMerge merge(target, budget);
        const JsonTree::Node *merged = merge.merge(0, patch.root());
        if (merge.stopped()) {
            stop(context);
            return;
        }
        JsonWriter writer(db, target, budget);
        const bool written = writer.write(merged);
        if (writer.tooLong()) {
            sqlite3_result_error_toobig(context);
            return;
        }
        if (writer.error()) {
            sqlite3_result_error_nomem(context);
            return;
        }
        if (!written) {
            stop(context);
            return;
        }
        const int length = writer.length();
        sqlite3_result_text(context, writer.take(), length, sqlite3_free);
        sqlite3_result_subtype(context, 'J');
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    }
}

// --- like(pattern, text[, escape]), glob(pattern, text) ---------------------

// What a LIKE or GLOB pattern is made of, as SQLite reads it.
struct PatternRules
{
    std::uint32_t any = '%'; // or '*'; 0 when the escape takes its place
    std::uint32_t one = '_'; // or '?'; 0 when the escape takes its place
    std::uint32_t escape = 0; // LIKE's escape character; 0 for none
    bool sets = false; // GLOB's "[...]"
    bool noCase = false; // ASCII letters match either case (LIKE)

    bool operator==(const PatternRules &) const = default;
};

// A pattern read into the characters it must match, one after the other
// (a character, any character, or one of a set), and where "any sequence" may stand
// between them. Matched by following every place in the pattern at once, a
// bit each, so that a text is read once, whatever the pattern. Read once
// for a statement's rows where its pattern stays the same (SQLite keeps it
// with the statement).
class Pattern
{
public:
    Pattern(const unsigned char *pattern, const PatternRules &rules)
        : m_rules(rules)
    {
        m_anyBefore.push_back(false);
        const unsigned char *z = pattern;
        for (std::uint32_t c; (c = readCharacter(z)) != 0;) {
            if (c == m_rules.any) {
                m_anyBefore.back() = true;
                continue;
            }
            Item item;
            if (c == m_rules.one) {
                item.kind = Item::Any;
            } else if (m_rules.sets && c == '[') {
                if (!readSet(z, &item)) {
                    // A set that the pattern ends in matches nothing.
                    m_never = true;
                    return;
                }
            } else if (!m_rules.sets && c == m_rules.escape) {
                item.character = readCharacter(z);
                if (item.character == 0) {
                    // An escape that ends the pattern matches nothing.
                    m_never = true;
                    return;
                }
            } else {
                item.character = c;
            }
            m_items.push_back(item);
            m_anyBefore.push_back(false);
        }
        prepare();
    }

    const PatternRules &rules() const { return m_rules; }

    // Whether the whole text (up to its first 0 byte) matches: 1 or 0; -1
    // when the call's bound passed first.
    int matches(const unsigned char *text, Budget &budget)
    {
        if (m_never)
            return 0;
        if (m_words == 1)
            return matchesInAWord(text, budget);
        std::fill(m_state.begin(), m_state.end(), 0);
        m_state[0] = 1;
        const std::size_t last = m_items.size();
        const bool endsWithAny = m_anyBefore[last];
        qint64 read = 0;
        for (const unsigned char *z = text;;) {
            if (endsWithAny && (m_state[last / 64] >> (last % 64) & 1))
                return 1;
            const std::uint32_t c = readCharacter(z);
            if (c == 0)
                break;
            const std::uint64_t *accepts = masksOf(c);
            std::uint64_t carry = 0;
            bool alive = false;
            for (std::size_t w = 0; w < m_words; ++w) {
                const std::uint64_t moved = m_state[w] & accepts[w];
                m_next[w] = (moved << 1) | carry | (m_state[w] & m_selfLoops[w]);
                carry = moved >> 63;
                alive = alive || m_next[w];
            }
            if (!alive)
                return 0;
            m_state.swap(m_next);
            if (++read % 1024 == 0 && !budget.spend(1024))
                return -1;
        }
        return (m_state[last / 64] >> (last % 64) & 1) ? 1 : 0;
    }

private:
    // The same for a pattern of fewer than 64 items (most of them).
    int matchesInAWord(const unsigned char *text, Budget &budget) const
    {
        const std::size_t last = m_items.size();
        const std::uint64_t done = std::uint64_t(1) << last;
        const std::uint64_t endsWithAny = m_anyBefore[last] ? done : 0;
        const std::uint64_t selfLoops = m_selfLoops[0];
        std::uint64_t state = 1;
        qint64 read = 0;
        for (const unsigned char *z = text;;) {
            if (state & endsWithAny)
                return 1;
            std::uint32_t c = *z;
            if (c < 0x80)
                ++z;
            else
                c = readCharacter(z);
            if (c == 0)
                break;
            state = ((state & masksOf(c)[0]) << 1) | (state & selfLoops);
            if (!state)
                return 0;
            if (++read % 1024 == 0 && !budget.spend(1024))
                return -1;
        }
        return (state & done) ? 1 : 0;
    }

    struct Item
    {
        enum Kind { Character, Any, Set } kind = Character;
        std::uint32_t character = 0;
        bool inverted = false;
        std::vector<std::uint32_t> singles;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;

        bool accepts(std::uint32_t c, bool noCase) const
        {
            switch (kind) {
            case Any:
                return true;
            case Set: {
                bool seen = std::find(singles.begin(), singles.end(), c) != singles.end();
                for (const auto &[low, high] : ranges)
                    seen = seen || (c >= low && c <= high);
                return seen != inverted;
            }
            case Character:
                break;
            }
            if (c == character)
                return true;
            const auto lower = [](std::uint32_t x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; };
            return noCase && c < 0x80 && character < 0x80 && lower(c) == lower(character);
        }
    };

    // A "[...]" after its "[": its characters and ranges, and whether it is
    // inverted ("[^...]"); false when the pattern ends before its "]".
    static bool readSet(const unsigned char *&z, Item *item)
    {
        item->kind = Item::Set;
        std::uint32_t c = readCharacter(z);
        if (c == '^') {
            item->inverted = true;
            c = readCharacter(z);
        }
        if (c == ']') {
            item->singles.push_back(']');
            c = readCharacter(z);
        }
        std::uint32_t prior = 0;
        while (c && c != ']') {
            if (c == '-' && z[0] != ']' && z[0] != 0 && prior > 0) {
                c = readCharacter(z);
                item->ranges.emplace_back(prior, c);
                prior = 0;
            } else {
                item->singles.push_back(c);
                prior = c;
            }
            c = readCharacter(z);
        }
        return c != 0;
    }

    // For each character, which items accept it: a table for ASCII, and for
    // the rest one entry for each stretch of characters that the items
    // cannot tell apart (bounded by the items' own characters and ranges).
    void prepare()
    {
        const std::size_t places = m_items.size() + 1;
        m_words = (places + 63) / 64;
        m_state.assign(m_words, 0);
        m_next.assign(m_words, 0);
        m_selfLoops.assign(m_words, 0);
        for (std::size_t i = 0; i < places; ++i) {
            if (m_anyBefore[i])
                m_selfLoops[i / 64] |= std::uint64_t(1) << (i % 64);
        }
        const auto fill = [&](std::uint32_t c, std::uint64_t *mask) {
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (m_items[i].accepts(c, m_rules.noCase))
                    mask[i / 64] |= std::uint64_t(1) << (i % 64);
            }
        };
        m_ascii.assign(128 * m_words, 0);
        for (std::uint32_t c = 1; c < 128; ++c)
            fill(c, &m_ascii[c * m_words]);
        m_bounds.clear();
        const auto bound = [&](std::uint64_t c) {
            if (c > 0x80 && c <= 0xffffffffull)
                m_bounds.push_back(std::uint32_t(c));
        };
        for (const Item &item : m_items) {
            if (item.kind == Item::Character) {
                bound(item.character);
                bound(std::uint64_t(item.character) + 1);
            }
            for (const std::uint32_t c : item.singles) {
                bound(c);
                bound(std::uint64_t(c) + 1);
            }
            for (const auto &[low, high] : item.ranges) {
                bound(low);
                bound(std::uint64_t(high) + 1);
            }
        }
        std::sort(m_bounds.begin(), m_bounds.end());
        m_bounds.erase(std::unique(m_bounds.begin(), m_bounds.end()), m_bounds.end());
        m_stretches.assign((m_bounds.size() + 1) * m_words, 0);
        for (std::size_t s = 0; s <= m_bounds.size(); ++s)
            fill(s == 0 ? 0x80 : m_bounds[s - 1], &m_stretches[s * m_words]);
    }

    const std::uint64_t *masksOf(std::uint32_t c) const
    {
        if (c < 0x80)
            return &m_ascii[c * m_words];
        const std::size_t stretch
            = std::upper_bound(m_bounds.begin(), m_bounds.end(), c) - m_bounds.begin();
        return &m_stretches[stretch * m_words];
    }

    PatternRules m_rules;
    std::vector<Item> m_items;
    // Whether "any sequence" stands before each item (and after the last).
    std::vector<bool> m_anyBefore;
    bool m_never = false;
    std::size_t m_words = 0;
    std::vector<std::uint64_t> m_state;
    std::vector<std::uint64_t> m_next;
    std::vector<std::uint64_t> m_selfLoops;
    std::vector<std::uint64_t> m_ascii;
    std::vector<std::uint32_t> m_bounds;
    std::vector<std::uint64_t> m_stretches;
};

// like()'s and glob()'s user data: whether it tells case apart (the lowest
// bit), whether it is glob() (the next), and the longest pattern it takes
// (the bits above).
std::intptr_t patternData(bool caseSensitive, bool glob, int longestPattern)
{
    return (std::intptr_t(longestPattern) << 2) | (glob ? 2 : 0) | (caseSensitive ? 1 : 0);
}

// Whether the text (the second argument) matches the pattern (the first):
// 1 or 0. SQLite's rules: LIKE's "%" and "_", ASCII letters matching either
// case unless case is told apart, and an optional escape character, which
// "%" or "_" may be; GLOB's "*", "?" and "[...]", case told apart. A blob
// on either side matches nothing; NULL anywhere gives NULL; a pattern
// longer than the function takes, or an escape of more than one character,
// fails.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        sqlite3_result_int(context, 0);
        return;
    }
    const std::intptr_t data = reinterpret_cast<std::intptr_t>(sqlite3_user_data(context));
    if (sqlite3_value_bytes(argv[0]) > (data >> 2)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    PatternRules rules;
    if (data & 2) {
        rules.any = '*';
        rules.one = '?';
        rules.sets = true;
    } else {
        rules.noCase = !(data & 1);
    }
    if (argc == 3) {
        const unsigned char *escape = sqlite3_value_text(argv[2]);
        if (!escape)
            return;
        if (*escape == 0 || *skipCharacter(escape) != 0) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        rules.escape = readCharacter(escape);
        if (rules.escape == rules.any)
            rules.any = 0;
        if (rules.escape == rules.one)
            rules.one = 0;
    }
    const unsigned char *pattern = sqlite3_value_text(argv[0]);
    const unsigned char *text = sqlite3_value_text(argv[1]);
    if (!pattern || !text)
        return;
    try {
        // The pattern as read for an earlier row, while it is the same.
        auto *read = static_cast<Pattern *>(sqlite3_get_auxdata(context, 0));
        std::unique_ptr<Pattern> own;
        if (!read || !(read->rules() == rules)) {
            own = std::make_unique<Pattern>(pattern, rules);
            read = own.get();
            sqlite3_set_auxdata(context, 0, own.release(),
                [](void *kept) { delete static_cast<Pattern *>(kept); });
            if (sqlite3_get_auxdata(context, 0) != read) {
                // SQLite did not keep it (and let it go).
                own = std::make_unique<Pattern>(pattern, rules);
                read = own.get();
            }
        }
        Budget budget;
        const int matched = read->matches(text, budget);
        if (matched < 0)
            stop(context);
        else
            sqlite3_result_int(context, matched);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    }
}

bool create(sqlite3 *db, const char *name, int arguments, std::intptr_t data,
    void (*function)(sqlite3_context *, int, sqlite3_value **), QString *error)
{
    if (sqlite3_create_function_v2(db, name, arguments,
            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, reinterpret_cast<void *>(data),
            function, nullptr, nullptr, nullptr)
        == SQLITE_OK)
        return true;
    *error = QStringLiteral("%1(): %2")
                 .arg(QLatin1StringView(name), QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

// Whether the like() in place tells case apart; false and *error when
// SQLite cannot tell.
bool likeTellsCase(sqlite3 *db, bool *caseSensitive, QString *error)
{
    sqlite3_stmt *probe = nullptr;
    const bool told
        = sqlite3_prepare_v2(db, "SELECT 'a' LIKE 'A'", -1, &probe, nullptr) == SQLITE_OK
        && sqlite3_step(probe) == SQLITE_ROW;
    if (told)
        *caseSensitive = sqlite3_column_int(probe, 0) == 0;
    else
        *error = QStringLiteral("like(): %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(probe);
    return told;
}

} // namespace

namespace SqliteBoundedFunctions {

bool add(sqlite3 *db, QString *error)
{
    return create(db, "instr", 2, 0, &instrFunction, error)
        && create(db, "replace", 3, 0, &replaceFunction, error)
        && create(db, "trim", 1, Leading | Trailing, &trimFunction, error)
        && create(db, "trim", 2, Leading | Trailing, &trimFunction, error)
        && create(db, "ltrim", 1, Leading, &trimFunction, error)
        && create(db, "ltrim", 2, Leading, &trimFunction, error)
        && create(db, "rtrim", 1, Trailing, &trimFunction, error)
        && create(db, "rtrim", 2, Trailing, &trimFunction, error)
        && create(db, "printf", -1, 0, &printfFunction, error)
        && create(db, "format", -1, 0, &printfFunction, error)
        && create(db, "json_patch", 2, 0, &jsonPatchFunction, error);
}

bool boundLike(sqlite3 *db, int longestPattern, QString *error)
{
    bool caseSensitive = false;
    if (!likeTellsCase(db, &caseSensitive, error))
        return false;
    const std::intptr_t data = patternData(caseSensitive, false, longestPattern);
    return create(db, "like", 2, data, &likeFunction, error)
        && create(db, "like", 3, data, &likeFunction, error);
}

bool boundGlob(sqlite3 *db, int longestPattern, QString *error)
{
    return create(db, "glob", 2, patternData(true, true, longestPattern), &likeFunction, error);
}

} // namespace SqliteBoundedFunctions
