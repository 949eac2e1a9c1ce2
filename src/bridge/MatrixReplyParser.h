#pragma once

#include "ResponseTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The fast road from the bytes of a paged reply to its records: one strict
// pass over the JSON text, no intermediate document. It takes only replies of
// the usual shape and gives up (nullopt) on anything else: text that is not
// valid JSON, a field of an unexpected JSON type, a missing or repeated
// field, a number it would have to round, a nested cell value. MatrixResponse
// then reads the data through QJsonDocument, which decides every such case
// and raises the reading errors, so both roads give the same records.
// Stateless; safe from any thread.
class MatrixReplyParser
{
public:
    struct Reply
    {
        bool success = false;
        QString message;
        QString id;
        QList<ResponseTable> tables;
    };

    static std::optional<Reply> parse(const QByteArray &data);

private:
    explicit MatrixReplyParser(const QByteArray &data)
        : m_p(data.constData())
        , m_end(data.constData() + data.size())
    {
    }

    bool parseReply(Reply &reply);
    bool parseTable(ResponseTable &table);
    bool parseColumn(ResponseColumn &column);
    bool parseRow(ResponseRow &row);
    bool parseCell(ResponseRowColumn &cell);

    template <typename OnKey> bool parseObject(OnKey &&onKey);
    template <typename OnElement> bool parseArray(OnElement &&onElement);
    bool parseKey(QByteArrayView &key);
    bool parseString(QString &text);
    bool parseEscapedString(const char *start, QString &text);
    bool parseTextOrNull(QString &text);
    bool parseUnsigned(quint64 &number);
    bool parseScalar(QVariant &value);
    bool parseNumber(QVariant &value);
    bool parseLiteral(const char *word, qsizetype length);
    bool skipValue(int depth);
    void skipWhitespace();
    bool consume(char c);

    const char *m_p;
    const char *m_end;
};
