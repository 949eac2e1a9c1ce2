#include "utilities/CsvField.h"

namespace {

bool isLineBreak(char16_t u)
{
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isSpecial(char16_t u)
{
    return u == u',' || u == u'"' || isLineBreak(u);
}

} // namespace

bool CsvField::needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        if (isSpecial(c.unicode()))
            return true;
    }
    return false;
}

void CsvField::append(QByteArray &out, QStringView field, Quoting quoting)
{
    if (quoting == Quoting::AlwaysWithApostrophes) {
        out += '"';
        const qsizetype at = out.size();
        out += field.toUtf8();
        // A double quote is one byte in UTF-8 and never part of a longer
        // sequence.
        for (qsizetype i = at; i < out.size(); ++i) {
            if (out.at(i) == '"')
                out[i] = '\'';
        }
        out += '"';
        return;
    }
    // One pass finds both whether the field needs quotes and whether it is
    // ASCII, which goes into the buffer as it is, without a UTF-8 copy.
    bool quotes = false;
    bool ascii = true;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            ascii = false;
        if (isSpecial(u)) {
            quotes = true;
            break;
        }
    }
    if (quotes) {
        out += '"';
        qsizetype start = 0;
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field.at(i) == u'"') {
                out += field.sliced(start, i + 1 - start).toUtf8();
                out += '"';
                start = i + 1;
            }
        }
        out += field.sliced(start).toUtf8();
        out += '"';
    } else if (ascii) {
        const qsizetype at = out.size();
        out.resize(at + field.size());
        char *to = out.data() + at;
        for (const QChar c : field)
            *to++ = char(c.unicode());
    } else {
        out += field.toUtf8();
    }
}
