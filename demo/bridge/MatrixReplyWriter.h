#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <limits>

// Writes the JSON body of a paged reply straight into bytes, table by table
// and cell by cell, for replies far too large to build as a QJsonObject
// first (a query of a hundred thousand rows):
//
//     MatrixReplyWriter writer;
//     writer.beginTable("Table", 1, 1);
//     writer.addColumn("id", "INT");
//     writer.beginRow();
//     writer.integerCell(1, 42);
//     writer.endRow();
//     writer.endTable();
//     QByteArray body = writer.finish("1 row returned.", id); // writer spent
//
// Columns are numbered 1, 2, ... in the order they are added (their
// "Order"), rows likewise; each column's header is its name, its length 0
// (the grid measures it) and it is shown ("Hide" "N"). A cell names the
// column it belongs to by that number. Numbers are written in the shortest
// form that reads back the same, and as the same kind of value whichever
// way the client reads the reply. A whole number is written as it stands
// only while it fits a signed 64-bit integer: a larger one reads as a
// double, and one past 64 bits is refused by the client's fast reader,
// which leaves the whole page to its slow one. An unsigned value past that
// range is therefore written as its decimal text, exact (as MariaDB's own
// text protocol gives it), and so is a page number of that size (which the
// client refuses as no number, rather than read another page); a whole
// double of that size is written with an exponent.
//
// A writer given a sink sends the reply while it is written: once a piece
// of the body has grown past the piece size it goes to the sink at the end
// of a row, and its room is written again, so a large reply never stands
// whole in memory; nor does a large text value, which goes out in pieces
// of that size as it is written. The reply's own fields follow its tables,
// so that a failure found after rows went out still ends the reply as a
// failure with its message (the reader drops the rows of a failed reply).
//
// A reply keeps to a size bound, that of the call it answers
// (CallBound::replyBytes()): a cell, row or table that would take it past
// the bound is not written, nor is anything after it (isFull() tells the
// writer's caller to read no more rows), and finish() answers the failure
// that names the bound. A plain value; any thread.
class MatrixReplyWriter
{
public:
    using Sink = std::function<void(QByteArrayView piece)>;

    MatrixReplyWriter();
    explicit MatrixReplyWriter(Sink sink, qsizetype pieceSize = DefaultPieceSize);

    // Small enough that a client takes each piece in memory it has used
    // before rather than in pages fresh from the system, and that its
    // network layer hands the pieces on while more are coming.
    static constexpr qsizetype DefaultPieceSize = 64 * 1024;

    void beginTable(const QString &name, quint64 currentPage, quint64 totalPages);
    void addColumn(const QString &name, const QString &type);
    void beginRow();
    void nullCell(int column);
    void integerCell(int column, qint64 value);
    void unsignedCell(int column, quint64 value); // past qint64: its decimal text
    void doubleCell(int column, double value); // not finite: null
    void textCell(int column, const QString &value);
    void textCell(int column, QByteArrayView utf8);
    // The text `head` then `utf8`, as one value, without joining them first.
    void textCell(int column, QByteArrayView head, QByteArrayView utf8);
    // `token` must be a JSON number already (numberToken checks one). A
    // whole number past qint64 is written as its text, as unsignedCell does.
    void numberTokenCell(int column, QByteArrayView token);
    void endRow();
    void endTable();
    int tableCount() const { return m_tables; }
    // Rows written in all tables.
    qint64 rowCount() const { return m_totalRows; }

    // The whole reply: Success true, the tables written, the message and the
    // identifier (left out when null). The body is the buffer written into,
    // handed over: the writer is spent. A writer that has sent pieces sends
    // the rest and answers an empty array.
    QByteArray finish(const QString &message, const QString &id = QString());
    // The reply as a failure with the message, whatever was written. Before
    // any piece went out: failure(message), and nothing is sent. After:
    // the open table is closed, the reply ends with Success false and the
    // message, the rest is sent and an empty array answered.
    QByteArray fail(const QString &message);
    // Whether pieces of the reply went to the sink.
    bool isSending() const { return m_sent; }
    // Whether the reply reached its size bound: nothing more is written.
    bool isFull() const { return m_full; }
    qint64 bound() const { return m_bound; }
    // What finish() answers once the reply is full: the bound, named.
    QString boundMessage() const;
    static QByteArray failure(const QString &message);
    // Whether the text is a JSON number as it stands ("-12.50", "1e300").
    static bool numberToken(QByteArrayView text);

private:
    // Bytes written so far: `bytes` keeps room past `used`, grown by
    // doubling, so that a cell costs a comparison and a few copies.
    struct Buffer
    {
        QByteArray bytes;
        qsizetype used = 0;
        // Past this the room grows only by what is written, not doubled.
        qsizetype limit = std::numeric_limits<qsizetype>::max();

        char *room(qsizetype size);
        void put(char c)
        {
            *room(1) = c;
            ++used;
        }
        void put(QByteArrayView text);
        template <typename Number> void number(Number value);
        // As it stands while it fits qint64, else its decimal text.
        void whole(quint64 value);
        void scientific(double value);
        void string(QByteArrayView utf8);
        void string(QStringView text);
        // The characters of a JSON string, without its quotes.
        void characters(QByteArrayView utf8);
        QByteArrayView view() const { return QByteArrayView(bytes.constData(), used); }
    };

    void beginCell(int column);
    // Writes one cell with `write` when at least `least` more bytes keep
    // the reply within its bound, and takes it back when what it wrote
    // does not.
    template <typename Write> void cell(int column, qsizetype least, Write write);
    // A text cell that goes to the sink in pieces as it is written: its
    // size is measured first, so that one past the bound is not begun.
    void sentTextCell(int column, QByteArrayView head, QByteArrayView utf8);
    bool fits(qsizetype more) const { return m_sentBytes + m_out.used + more <= m_bound; }
    // Marks the reply full when what was written passed the bound.
    void checkBound();
    void sendFull();
    QByteArray end(QByteArrayView fields);

    enum class State { None, Columns, Rows };

    Buffer m_out;
    Sink m_sink;
    qsizetype m_pieceSize = 0;
    bool m_sent = false;
    qint64 m_sentBytes = 0;
    qint64 m_bound = 0;
    bool m_full = false;
    bool m_rowOpen = false;
    // `{"Column":n,"Value":` of each column of the table, made once.
    QList<QByteArray> m_cellStarts;
    State m_state = State::None;
    int m_tables = 0;
    int m_columns = 0;
    qint64 m_tableRows = 0;
    qint64 m_totalRows = 0;
    bool m_firstCell = true;
};
