#pragma once

#include "bridge/MatrixReplyParser.h"

#include <cstddef>
#include <optional>

// Reads a paged reply through simdjson's document (DOM), which settles every
// text simdjson takes with the exact rules and messages: the road of the
// replies that the one-pass reader finds unusual. Stateless; any thread: each
// call has a parser of its own, freed before it returns.
class MatrixReplyDocumentReader
{
public:
    MatrixReplyDocumentReader() = delete;

    // `data` holds `length` bytes of JSON in a buffer of `capacity` bytes, at
    // least simdjson's padding more than the text. nullopt when simdjson
    // refuses the text or it is no object; reading errors raise Exception.
    static std::optional<MatrixReplyParser::Reply> read(
        const char *data, size_t length, size_t capacity);
};
