#pragma once

#include <QByteArray>

#include <memory>

class QThreadPool;

// Puts in place, on a thread of its own, the pages of one large array that
// another thread (the writer) fills piece by piece from its start, a little
// ahead of the pieces. The first write to a fresh page costs a fault, and a
// large page (two megabytes, zeroed at once) can hold the writing thread for
// several milliseconds, far more on a virtual machine: the window's thread,
// which takes a reply body in short steps, writes only where the pages are
// in place, and the cost of the pages is paid beside it.
//
// A page is put in place by writing a zero into it, as a fault of the
// writer's own would: the system then holds only that part of the address
// space, not the whole process's map, so the window's thread is not kept
// from giving memory back meanwhile. It writes only past prepared(), where
// the writer does not write until prepared() has passed it. So the array
// must stay where it is while it is prepared: it is moved or freed only
// after stop(), or handed over with keep().
//
// Made, asked and stopped by the writer, or by whoever takes the array over
// after it; the pages are put in place on two threads of its own, shared by
// every array.
class PagePreparer
{
public:
    // The array [data, data + size), written up to `written` already: its
    // pages from there on are prepared.
    PagePreparer(char *data, qsizetype size, qsizetype written);
    // Stops; waits for a step under way unless the array was handed over.
    // A step that has not started yet is not waited for: it never starts.
    ~PagePreparer();
    PagePreparer(const PagePreparer &) = delete;
    PagePreparer &operator=(const PagePreparer &) = delete;

    // Asks for the pages of the first `length` bytes of the array (at most
    // all of it); the pages asked for before stay asked for.
    void prepareUpTo(qsizetype length);
    // How many bytes from the start of the array have their pages in place.
    qsizetype prepared() const;
    // Stops preparing and waits for a step under way (two megabytes at
    // most): the array is the caller's alone afterwards. A step still
    // waiting for one of the shared threads is not waited for: it never
    // starts, so the stop returns at once however busy they are.
    void stop();
    // Stops preparing without waiting, and keeps the array (the caller's
    // share of it) until a step under way has ended; it is let go on the
    // preparing thread then, or here when none is.
    void keep(QByteArray array);

    // The two threads shared by every array (the tests hold them busy).
    static QThreadPool &threads();

private:
    struct State;
    static void run(const std::shared_ptr<State> &state);
    std::shared_ptr<State> m_state;
};
