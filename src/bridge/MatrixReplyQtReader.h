#pragma once

#include "bridge/MatrixReplyParser.h"

#include <QByteArrayView>
#include <QJsonObject>

// Reads a paged reply that QJsonDocument has parsed already (the road of the
// texts that simdjson leaves to it), seen in its CBOR form so that keys and
// texts keep the bytes they were written with. Stateless; any thread.
class MatrixReplyQtReader
{
public:
    MatrixReplyQtReader() = delete;

    // Raises Exception as MatrixResponse documents it. `written`, when given,
    // holds the bytes that QJsonDocument parsed the object from: the page
    // numbers are read from them as written (the object keeps an integer
    // past qint64, or a number with a fraction or an exponent, only as a
    // double). Without them, the object's own numbers are read.
    static MatrixReplyParser::Reply read(
        const QJsonObject &object, QByteArrayView written = QByteArrayView());
};
