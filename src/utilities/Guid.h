#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

class QDataStream;

// A 16-byte identifier, its bytes in the order of their text form. A value
// type: copies hold the same bytes. Any thread may use its own instances.
class Guid
{
public:
    using Bytes = std::array<uint8_t, 16>;

    // Text-form flags of stringValueWithFormat.
    enum Format {
        Dashes = 1,        // 8-4-4-4-12 grouping
        Braces = 2,        // "{...}"
        Parentheses = 4,   // "(...)", when Braces is not set
        UpperCase = 8
    };

    // The all-zero GUID.
    Guid();
    explicit Guid(const Bytes &bytes);
    // Reads 16 bytes.
    explicit Guid(const uint8_t *bytes);
    explicit Guid(const QUuid &uuid);
    // Throws Exception "Guid wrong format" when the text is not a GUID.
    explicit Guid(const QString &text);

    static const Guid &emptyGuid();
    static Guid randomGuid();
    // No value when the text is not a GUID.
    static std::optional<Guid> guidFromString(const QString &text);
    // Accepts 32 hexadecimal digits, or 36 characters dashed at 8, 13, 18 and
    // 23; either enclosed in "{}" or "()". Digits in either case.
    static bool guidBytesFromString(const QString &text, uint8_t *bytes);

    bool isEmpty() const;
    const Bytes &bytes() const { return m_bytes; }
    QUuid uuidBytes() const;
    void byteDataToBuffer(uint8_t *buffer) const;

    QString stringValueWithFormat(int flags) const;
    // Dashed, lower case, 36 characters.
    QString stringValue() const;
    QString description() const { return stringValue(); }
    // 32 lower-case digits.
    QString compactStringValue() const;

    // The exclusive-or of the four 32-bit words of the bytes.
    uint32_t hash() const;
    bool operator==(const Guid &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const Guid &other) const { return !(*this == other); }

    // Archiving: the 16 bytes under "data". A stored value of another length
    // gives the zero GUID.
    void encodeWithCoder(QVariantMap &coder) const;
    static Guid initWithCoder(const QVariantMap &coder);

private:
    Bytes m_bytes{};
};

size_t qHash(const Guid &guid, size_t seed = 0) noexcept;
QDataStream &operator<<(QDataStream &stream, const Guid &guid);
QDataStream &operator>>(QDataStream &stream, Guid &guid);

Q_DECLARE_METATYPE(Guid)
