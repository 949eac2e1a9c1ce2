#pragma once

#include "ResponseTable.h"
#include "SingleResponse.h"

#include <QByteArray>
#include <QJsonObject>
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

    // FromDictionary: fills the receiver from a parsed paged reply.
    void FromDictionary(const QVariantMap &dictionary);
    // The same from a parsed QJsonObject (no intermediate QVariantMaps).
    // Parsing first and then calling this costs about 5x tryFromJSON on a
    // large page: prefer tryFromJSON when the bytes are at hand.
    void FromJsonObject(const QJsonObject &object);
    // FromJSON: parses the data and fills the receiver. Data that is not a
    // JSON object reads as an empty object (Success NO, no tables), as a
    // missing dictionary does.
    void FromJSON(const QByteArray &data);
    // For the transport, which must tell a body that does not parse from a
    // reply: false (receiver unchanged) when the data is not JSON at all;
    // otherwise reads it as FromJSON does (JSON that is not an object reads
    // as an empty object) and returns true. Raises like FromDictionary.
    // Usual replies are read in one pass straight from the bytes, without a
    // QJsonDocument: the fastest way in.
    bool tryFromJSON(const QByteArray &data);
    // A QVariantMap, a QJsonObject/QJsonValue/QJsonDocument; anything else
    // reads as an empty object.
    void FromVariant(const QVariant &value);

    // Convenience: a new reply read from the data.
    static MatrixResponse fromJson(const QByteArray &data);

private:
    QList<ResponseTable> m_tables;
};
