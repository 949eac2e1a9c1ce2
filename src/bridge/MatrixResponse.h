#pragma once

#include "bridge/MatrixReplyParser.h"
#include "bridge/ResponseTable.h"
#include "bridge/SingleResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>

// The reply of a paged call: Success, Message, Id and the result
// tables (a top-level "Rows" is not read). Tables come out with their column
// index built, ready for the grids.
//
// Reading raises Exception (name ReadExceptionName, reason a clear message)
// when a table lacks "CurrentPage" or "TotalPages", a row lacks "Order", a
// numeric field of a table, column, row or cell is JSON null or no number, a
// column or cell object holds a key other than its own, or a list or object
// has the wrong JSON type. The receiver is left unchanged then (the partly
// read reply is discarded). The transport catches it and shows it.
//
// A page number ("CurrentPage", "TotalPages") is read exactly, and is no
// number unless it is a whole number from 0 to 2^64 - 1 written as an
// integer: 1.5, -1, 1e3, 3.0 and 2^64 are refused as a text there is (with
// the same message). A boolean is 1 or 0, as in every numeric field.
//
// Value record.
class MatrixResponse : public SingleResponse
{
    Q_GADGET
    Q_PROPERTY(QList<ResponseTable> Tables READ Tables WRITE setTables)
public:
    static constexpr const char *ReadExceptionName = "NSInvalidArgumentException";

    MatrixResponse() = default;

    const QList<ResponseTable> &Tables() const { return m_tables; }
    QList<ResponseTable> &tablesRef() { return m_tables; }
    void setTables(const QList<ResponseTable> &v) { m_tables = v; }

    // What the bytes of a reply held.
    enum class BodyKind { NotJson, OtherJson, Object };

    // FromDictionary: fills the receiver from a parsed paged reply.
    void FromDictionary(const QVariantMap &dictionary);
    // The same from a parsed QJsonObject (no intermediate QVariantMaps).
    // Parsing first and then calling this costs several times readBody on a
    // large page: prefer readBody or tryFromJSON when the bytes are at hand.
    // The object's numbers are all there is to read: QJsonDocument keeps a
    // whole number as an integer only up to 2^63 - 1 (and makes one of 3.0
    // or 1e3 too), and any other as a double, so a page number held as a
    // double is refused here, where readBody reads its digits.
    void FromJsonObject(const QJsonObject &object);
    // FromJSON: parses the data and fills the receiver. Data that is not a
    // JSON object reads as an empty object (Success NO, no tables), as a
    // missing dictionary does.
    void FromJSON(const QByteArray &data);
    // For the transport, which must tell a body that does not parse, and one
    // that is JSON but no object, from a reply. NotJson: the receiver is
    // unchanged and *error (when given) says why, in QJsonDocument's words.
    // OtherJson: the receiver reads as an empty object. Object: read as
    // FromDictionary reads, and raises as it does. Usual replies are read
    // straight from the bytes, without a QJsonDocument: the fastest way in.
    BodyKind readBody(const QByteArray &data, QJsonParseError *error = nullptr);
    // readBody for callers that need not tell other JSON from an object:
    // false when the data is not JSON at all.
    bool tryFromJSON(const QByteArray &data) { return readBody(data) != BodyKind::NotJson; }
    // A QVariantMap, a QJsonObject/QJsonValue/QJsonDocument; anything else
    // reads as an empty object.
    void FromVariant(const QVariant &value);

    // Convenience: a new reply read from the data.
    static MatrixResponse fromJson(const QByteArray &data);

private:
    void assign(MatrixReplyParser::Reply &&reply);

    QList<ResponseTable> m_tables;
};
