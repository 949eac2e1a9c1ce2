#pragma once

#include "bridge/MatrixReplyParser.h"

#include <chrono>
#include <cstddef>
#include <optional>

// Reads the usual paged reply in one pass with simdjson's on-demand front
// end, which builds no document: each value is read where it stands and only
// the texts are copied out. Only the shape the bridge sends is read this
// way; anything else answers nullopt, and the caller reads the reply again
// through MatrixReplyDocumentReader, which settles it with its exact rules
// and messages. So this road only ever gives what the document's road would
// have given.
//
// Any thread: each thread keeps its own small parser, and large replies share
// one that is kept while pages come and freed once idle (see the source).
class MatrixReplyOnDemandReader
{
public:
    MatrixReplyOnDemandReader() = delete;

    // `data` holds `length` bytes of JSON in a buffer of `capacity` bytes, at
    // least simdjson's padding more than the text.
    static std::optional<MatrixReplyParser::Reply> read(
        const char *data, size_t length, size_t capacity);

    // The capacity (bytes of JSON) of the parser kept for large replies; 0
    // when none is kept.
    static size_t keptLargeParserCapacity();
    // How long that parser is kept after its last reply (10 seconds unless
    // changed).
    static void setLargeParserKeptFor(std::chrono::milliseconds keptFor);
};
