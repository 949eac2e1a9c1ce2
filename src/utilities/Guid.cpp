/*
 * Holds a GUID as 16 bytes in the order of its text form. Text is read by guidBytesFromString,
 * which both the throwing constructor and guidFromString use, and written by
 * stringValueWithFormat, which covers dashes, brackets and case. QUuid conversion goes through the
 * RFC 4122 byte order, so text forms agree with Qt's. Archiving stores the bytes under one map
 * key, and the QDataStream operators go through that same map.
 */
#include "utilities/Guid.h"

#include "platform/Exception.h"
#include "utilities/LocalizedStrings.h"

#include <QDataStream>

#include <cstring>

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // -1 marks any character that is not a hexadecimal digit, so the parser can reject it.
    return -1;
}

// Positions within the 36-character body, after any enclosing brackets are removed.
bool isDashPosition(qsizetype index)
{
    return index == 8 || index == 13 || index == 18 || index == 23;
}

// The one key shared by encodeWithCoder and initWithCoder.
const QString kDataKey = QStringLiteral("data");

} // namespace

Guid::Guid() = default;

Guid::Guid(const Bytes &bytes) : m_bytes(bytes) {}

Guid::Guid(const uint8_t *bytes)
{
    std::memcpy(m_bytes.data(), bytes, m_bytes.size());
}

Guid::Guid(const QUuid &uuid)
{
    // toRfc4122 gives the 16 bytes most significant first, the same order as the text digits.
    const QByteArray raw = uuid.toRfc4122();
    std::memcpy(m_bytes.data(), raw.constData(), m_bytes.size());
}

Guid::Guid(const QString &text)
{
    if (!guidBytesFromString(text, m_bytes.data())) {
        throw Exception(
            QStringLiteral("Guid wrong format"), LocalizedStrings::GuidWrongFormat(text));
    }
}

const Guid &Guid::emptyGuid()
{
    static const Guid empty;
    return empty;
}

Guid Guid::randomGuid()
{
    return Guid(QUuid::createUuid());
}

std::optional<Guid> Guid::guidFromString(const QString &text)
{
    Bytes bytes{};
    if (!guidBytesFromString(text, bytes.data()))
        return std::nullopt;
    return Guid(bytes);
}

bool Guid::guidBytesFromString(const QString &text, uint8_t *bytes)
{
    QStringView body(text);
    // A length of 34 or 38 can only be a 32- or 36-character body inside one bracket pair, which
    // must match as "{}" or "()". The pair is stripped before the body is checked.
    if (text.size() == 34 || text.size() == 38) {
        const QChar open = text.front();
        const QChar close = text.back();
        const bool braces = open == QLatin1Char('{') && close == QLatin1Char('}');
        const bool parentheses = open == QLatin1Char('(') && close == QLatin1Char(')');
        if (!braces && !parentheses)
            return false;
        body = body.mid(1, text.size() - 2);
    }
    const bool dashed = body.size() == 36;
    if (body.size() != 32 && !dashed)
        return false;

    // Bytes are built in a local array, so the caller's buffer is untouched when parsing fails
    // midway.
    Bytes read{};
    int digits = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (dashed && isDashPosition(i)) {
            if (body[i] != QLatin1Char('-'))
                return false;
            continue;
        }
        const int value = hexValue(body[i]);
        if (value < 0)
            return false;
        // Even digits set the high nibble and odd digits add the low one. For example, "1f" gives
        // 0x10 and then 0x1f.
        read[digits / 2] = uint8_t(digits % 2 == 0 ? value << 4 : read[digits / 2] | value);
        ++digits;
    }
    if (digits != 32)
        return false;
    std::memcpy(bytes, read.data(), read.size());
    return true;
}

bool Guid::isEmpty() const
{
    return *this == emptyGuid();
}

QUuid Guid::uuidBytes() const
{
    return QUuid::fromRfc4122(QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())));
}

void Guid::byteDataToBuffer(uint8_t *buffer) const
{
    std::memcpy(buffer, m_bytes.data(), m_bytes.size());
}

QString Guid::stringValueWithFormat(int flags) const
{
    // Each byte is written as two digits, high nibble first.
    const char *digits = (flags & UpperCase) ? "0123456789ABCDEF" : "0123456789abcdef";
    QString text;
    text.reserve(38);
    // Braces win when both bracket flags are set.
    if (flags & Braces)
        text += QLatin1Char('{');
    else if (flags & Parentheses)
        text += QLatin1Char('(');
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        // A dash goes before bytes 4, 6, 8 and 10, which groups the 32 digits 8-4-4-4-12.
        if ((flags & Dashes) && (i == 4 || i == 6 || i == 8 || i == 10))
            text += QLatin1Char('-');
        text += QLatin1Char(digits[m_bytes[i] >> 4]);
        text += QLatin1Char(digits[m_bytes[i] & 0x0f]);
    }
    if (flags & Braces)
        text += QLatin1Char('}');
    else if (flags & Parentheses)
        text += QLatin1Char(')');
    return text;
}

QString Guid::stringValue() const
{
    return stringValueWithFormat(Dashes);
}

QString Guid::compactStringValue() const
{
    return stringValueWithFormat(0);
}

uint32_t Guid::hash() const
{
    uint32_t words[4];
    // memcpy reads the words without an alignment requirement on the byte array.
    std::memcpy(words, m_bytes.data(), sizeof(words));
    return words[0] ^ words[1] ^ words[2] ^ words[3];
}

void Guid::encodeWithCoder(QVariantMap &coder) const
{
    const QByteArray data(reinterpret_cast<const char *>(m_bytes.data()),
                          qsizetype(m_bytes.size()));
    coder.insert(kDataKey, data);
}

Guid Guid::initWithCoder(const QVariantMap &coder)
{
    const QByteArray data = coder.value(kDataKey).toByteArray();
    // A missing key gives an empty array, so it too yields the zero GUID.
    if (data.size() != 16)
        return Guid();
    return Guid(reinterpret_cast<const uint8_t *>(data.constData()));
}

size_t qHash(const Guid &guid, size_t seed) noexcept
{
    // The seed is mixed in so that Qt's per-container seeding still varies the result.
    return size_t(guid.hash()) ^ seed;
}

QDataStream &operator<<(QDataStream &stream, const Guid &guid)
{
    QVariantMap coder;
    guid.encodeWithCoder(coder);
    return stream << coder;
}

QDataStream &operator>>(QDataStream &stream, Guid &guid)
{
    QVariantMap coder;
    stream >> coder;
    guid = Guid::initWithCoder(coder);
    return stream;
}
