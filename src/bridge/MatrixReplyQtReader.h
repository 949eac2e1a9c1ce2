#pragma once

#include "bridge/MatrixReplyParser.h"

#include <QJsonObject>

// Reads a paged reply that QJsonDocument has parsed already (the road of the
// texts that simdjson leaves to it), seen in its CBOR form so that keys and
// texts keep the bytes they were written with. Stateless; any thread.
class MatrixReplyQtReader
{
public:
    MatrixReplyQtReader() = delete;

    // Raises Exception as MatrixResponse documents it.
    static MatrixReplyParser::Reply read(const QJsonObject &object);
};
