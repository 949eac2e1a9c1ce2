#pragma once

#include "bridge/MatrixReplyParser.h"

#include <chrono>
#include <cstddef>
#include <optional>

// Reads a paged reply with simdjson. The usual reply is read in one pass
// over the places of its values that simdjson's first stage finds, straight
// into the records, by a reader that knows only the shape the bridge sends;
// anything else is parsed into simdjson's document and read by the tree
// reader, which settles every text simdjson takes with the exact rules and
// messages. The one-pass reading uses simdjson's internals and is built only
// against the simdjson version it was written for (checked when the build is
// configured); without it every reply is read from the document.
//
// Any thread: each thread keeps its own small parser, and large replies share
// one that is kept while pages come and freed once idle (see the source).
class MatrixReplyDocumentReader
{
public:
    MatrixReplyDocumentReader() = delete;

    // `data` holds `length` bytes of JSON in a buffer of `capacity` bytes, at
    // least simdjson's padding more than the text. nullopt when simdjson
    // refuses the text or it is no object; reading errors raise Exception.
    static std::optional<MatrixReplyParser::Reply> read(
        const char *data, size_t length, size_t capacity);

    // The capacity (bytes of JSON) of the parser kept for large replies; 0
    // when none is kept.
    static size_t keptLargeParserCapacity();
    // How long that parser is kept after its last reply (10 seconds unless
    // changed).
    static void setLargeParserKeptFor(std::chrono::milliseconds keptFor);

    // Whether this build has the one-pass reading.
    static bool onePassBuilt();
    // Whether it is used where it is built (yes unless changed): the tests
    // read the same replies on both roads.
    static void setOnePassUsed(bool used);
};
