#pragma once

#include "bridge/ResponseTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>

// Reads paged replies into records. One set of reading rules serves both ways
// in: the raw bytes, parsed by simdjson (the fast road: no intermediate
// QJsonDocument), and an object that is already parsed. Reading errors raise
// Exception as MatrixResponse documents them.
//
// The bytes are read the way QJsonDocument reads them: a whole number keeps
// an integer however it is written, a repeated key takes its last value, a
// key missing from a column or cell is unset. A table's page numbers are the
// exception: they are read exactly as written, and only an integer from 0 to
// 2^64 - 1 written without a fraction or an exponent is one. Where simdjson
// would judge the text differently, parse() leaves the decision to
// QJsonDocument (nullopt).
// The one known difference left: a number so small that it rounds to zero
// (1e-400) reads as 0, where QJsonDocument refuses the whole text.
//
// Keys are compared as their UTF-8 bytes on both roads: a key that begins
// with a byte order mark is not the key without it, and the least of several
// unknown keys is the least by code points.
//
// The usual reply is read in one pass from the places that simdjson's first
// stage finds, without building simdjson's document; a reply in any other
// shape, or one that fails there, becomes the document and is read with the
// exact rules, which give the exact result or error.
//
// Safe from any thread, at once: each thread keeps its own small simdjson
// parser, reused from one reply to the next and never holding more than
// about 1 MB; larger replies share one parser that is kept while pages come
// and freed once it has been idle for a while (10 seconds), so that paging
// through a large result does not take its memory afresh for every page.
// The records read share nothing with the parser.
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

    // The reply in the bytes of a JSON object. nullopt when simdjson cannot
    // settle them as QJsonDocument would: text that it refuses (QJsonDocument
    // takes a few things that it does not: lone surrogate escapes, raw
    // control characters in texts, ".5", integers past 64 bits), or JSON
    // that is not an object.
    static std::optional<Reply> parse(const QByteArray &data);
    // Bytes that must follow the text in its buffer for it to be read in
    // place: a body read into an array with that much room to spare is not
    // copied again.
    static constexpr qsizetype Padding = 64;
    // The capacity (bytes of JSON) of the parser kept for large replies; 0
    // once it has been freed.
    static size_t keptLargeParserCapacity();
    // How long that parser is kept after its last reply.
    static void setLargeParserKeptFor(std::chrono::milliseconds keptFor);
    // The reply in a parsed object. `written`, when given, holds the bytes
    // that QJsonDocument parsed it from, so that numbers that must be exact
    // (page numbers) are read as written rather than from the object's
    // doubles.
    static Reply read(const QJsonObject &object, QByteArrayView written = QByteArrayView());
};
