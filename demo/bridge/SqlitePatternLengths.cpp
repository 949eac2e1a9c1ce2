#include "demo/bridge/SqlitePatternLengths.h"

#include <QStringView>

#include <vector>

namespace {

enum class Kind {
    End,
    Word, // a keyword or a name written as it is
    Name, // a name in double quotes, backquotes or brackets
    String, // in single quotes
    Parameter,
    Symbol,
    Other, // numbers, blobs, characters SQLite does not take
};

struct Token
{
    Kind kind = Kind::End;
    // A word or symbol as written; what is between a name's or string's
    // quotes, a doubled quote still doubled.
    QStringView text;
    // A parameter's place among the values (from 1), 0 when it cannot be
    // told.
    int parameter = 0;
};

// SQLite's white space (sqlite3Isspace): a vertical tab only within a run of
// it, where SQLite refuses one that starts a token (the statement then
// runs nothing at all).
bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// SQLite's characters of names (IdChar): ASCII letters and digits, "_", "$"
// and every byte of a character past ASCII. A name starts with any of them
// but a digit or "$".
bool continuesName(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_'
        || c == u'$' || c >= 0x80;
}

bool startsName(char16_t c)
{
    return continuesName(c) && !isDigit(c) && c != u'$';
}

// The statement's tokens as SQLite's tokenizer (sqlite3GetToken) cuts them;
// comments and spaces are left out. The text is valid Unicode (a character
// past the Basic Multilingual Plane is two units here and four bytes there,
// all of them characters of names alike), and SQLite reads it no further
// than its first NUL.
std::vector<Token> tokensOf(QStringView sql)
{
    std::vector<Token> tokens;
    const qsizetype nul = sql.indexOf(QChar(0));
    const qsizetype size = nul < 0 ? sql.size() : nul;
    const auto at = [&](qsizetype i) { return i < size ? sql[i].unicode() : char16_t(0); };
    qsizetype i = 0;
    // Plain "?" so far, and whether a numbered or named parameter came
    // first (SQLite then numbers a "?" after the highest number so far).
    int plain = 0;
    bool numbered = false;
    while (i < size) {
        const char16_t c = sql[i].unicode();
        // A byte order mark that starts a token is white space.
        if (isSpace(c) || c == 0xFEFF) {
            ++i;
            continue;
        }
        if (c == u'-' && at(i + 1) == u'-') {
            while (i < size && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && at(i + 1) == u'*' && i + 2 < size) {
            const qsizetype end = sql.first(size).indexOf(u"*/", i + 2);
            i = end < 0 ? size : end + 2;
            continue;
        }
        const qsizetype start = i;
        Token token;
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A doubled quote stands for itself; one left open runs to the
            // end, which SQLite refuses.
            ++i;
            while (i < size && !(sql[i] == c && at(i + 1) != c))
                i += sql[i] == c ? 2 : 1;
            token.kind = c == u'\'' ? Kind::String : Kind::Name;
            token.text = sql.sliced(start + 1, qMin(i, size) - start - 1);
            i = qMin(i + 1, size);
        } else if (c == u'[') {
            const qsizetype end = sql.first(size).indexOf(u']', i + 1);
            token.kind = Kind::Name;
            token.text = sql.sliced(i + 1, (end < 0 ? size : end) - i - 1);
            i = end < 0 ? size : end + 1;
        } else if ((c == u'x' || c == u'X') && at(i + 1) == u'\'') {
            // A blob ends at the next quote, whatever comes before it.
            const qsizetype end = sql.first(size).indexOf(u'\'', i + 2);
            i = end < 0 ? size : end + 1;
        } else if (startsName(c)) {
            while (i < size && continuesName(sql[i].unicode()))
                ++i;
            token.kind = Kind::Word;
            token.text = sql.sliced(start, i - start);
        } else if (isDigit(c) || (c == u'.' && isDigit(at(i + 1)))) {
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X') && isHexDigit(at(i + 2))) {
                // A hexadecimal number ends after its last digit: "0x1like"
                // is 0x1 LIKE.
                i += 3;
                while (isHexDigit(at(i)))
                    ++i;
            } else {
                while (isDigit(at(i)))
                    ++i;
                if (at(i) == u'.') {
                    ++i;
                    while (isDigit(at(i)))
                        ++i;
                }
                if ((at(i) == u'e' || at(i) == u'E')
                    && (isDigit(at(i + 1))
                        || ((at(i + 1) == u'+' || at(i + 1) == u'-') && isDigit(at(i + 2))))) {
                    i += 2;
                    while (isDigit(at(i)))
                        ++i;
                }
                // Characters of names right after a number make one token
                // that SQLite refuses.
                while (continuesName(at(i)))
                    ++i;
            }
        } else if (c == u'?') {
            ++i;
            while (isDigit(at(i)))
                ++i;
            token.kind = Kind::Parameter;
            if (i == start + 1 && !numbered)
                token.parameter = ++plain;
            else
                numbered = true;
        } else if (c == u'$' || c == u'@' || c == u':' || c == u'#') {
            // A name, with "::" inside it, and after it, as in Tcl, anything
            // in brackets up to a space: "$a(x, y)" is one parameter.
            ++i;
            int characters = 0;
            for (char16_t d = at(i); d != 0; d = at(i)) {
                if (continuesName(d)) {
                    ++characters;
                    ++i;
                } else if (d == u'(' && characters > 0) {
                    do
                        ++i;
                    while (at(i) != 0 && !isSpace(at(i)) && at(i) != u')');
                    if (at(i) == u')')
                        ++i;
                    break;
                } else if (d == u':' && at(i + 1) == u':') {
                    i += 2;
                } else {
                    break;
                }
            }
            token.kind = Kind::Parameter;
            numbered = true;
        } else {
            static constexpr QStringView symbols[]
                = { u"->>", u"->", u"||", u"<<", u">>", u"<=", u">=", u"<>", u"!=", u"==" };
            token.kind = Kind::Symbol;
            token.text = sql.sliced(i, 1);
            for (const QStringView symbol : symbols) {
                if (sql.first(size).sliced(i).startsWith(symbol)) {
                    token.text = symbol;
                    break;
                }
            }
            i += token.text.size();
        }
        tokens.push_back(token);
    }
    return tokens;
}

// At least as many bytes as SQLite's UTF-8 of `text` has: a character of
// two UTF-16 units takes four, and SQLite reads a surrogate standing alone
// with the unit after it.
qsizetype utf8Bytes(QStringView text, bool quoted)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (quoted && c == u'\'')
            ++i; // a doubled quote stands for one
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    return bytes;
}

// At least as many bytes as the text SQLite reads a bound value as has; -1
// when that cannot be told.
qsizetype valueBytes(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return utf8Bytes(value.toString(), false);
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return 20; // the longest 64-bit integer
    default:
        return -1;
    }
}

bool isSymbol(const Token &token, QStringView symbol)
{
    return token.kind == Kind::Symbol && token.text == symbol;
}

// Whether what follows an operand of LIKE or GLOB leaves it the whole
// operand: nothing that binds more closely comes next (COLLATE, or an
// operator of comparison, bits, arithmetic or text).
bool endsOperand(const Token &token)
{
    switch (token.kind) {
    case Kind::End:
        return true;
    case Kind::Word:
        return token.text.compare(u"collate", Qt::CaseInsensitive) != 0;
    case Kind::Symbol:
        for (const QStringView symbol : { u")", u",", u";", u"=", u"==", u"!=", u"<>" }) {
            if (token.text == symbol)
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

namespace SqlitePatternLengths {

MayBeLong of(const QString &statement, const QVariantList &values, int longest)
{
    const std::vector<Token> tokens = tokensOf(statement);
    const auto tokenAt = [&](std::size_t i) { return i < tokens.size() ? tokens[i] : Token(); };
    // Whether `token` is a pattern known to be at most `longest` bytes.
    const auto isShort = [&](const Token &token) {
        if (token.kind == Kind::String)
            return utf8Bytes(token.text, true) <= longest;
        if (token.kind != Kind::Parameter)
            return false;
        if (values.isEmpty())
            return true; // every parameter is NULL
        if (token.parameter == 0)
            return false;
        if (token.parameter > values.size())
            return true;
        const qsizetype bytes = valueBytes(values.at(token.parameter - 1));
        return bytes >= 0 && bytes <= longest;
    };
    MayBeLong mayBe;
    for (std::size_t i = 0; i < tokens.size() && !(mayBe.like && mayBe.glob); ++i) {
        const Token &token = tokens[i];
        if (token.kind != Kind::Word && token.kind != Kind::Name)
            continue;
        bool *found = nullptr;
        if (token.text.compare(u"like", Qt::CaseInsensitive) == 0)
            found = &mayBe.like;
        else if (token.text.compare(u"glob", Qt::CaseInsensitive) == 0)
            found = &mayBe.glob;
        if (!found || *found)
            continue;
        if (isSymbol(tokenAt(i + 1), u"(")) {
            // like(pattern, text[, escape]), or anything else followed by a
            // bracket.
            *found = !(isShort(tokenAt(i + 2)) && isSymbol(tokenAt(i + 3), u","));
        } else if (token.kind == Kind::Word) {
            // text LIKE pattern [ESCAPE escape], or the word as a name.
            *found = !(isShort(tokenAt(i + 1)) && endsOperand(tokenAt(i + 2)));
        }
    }
    return mayBe;
}

} // namespace SqlitePatternLengths
