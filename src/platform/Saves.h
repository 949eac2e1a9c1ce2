#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

class QThreadPool;

// The user's saves: a document written to the cloud documents, an export
// written to the file the user chose. Each is marked under way (Pending)
// from when it is asked for until its file is written or has failed, queued
// or running, so that the app's end can wait for it (waitForAll) and say
// which did not finish (underWay). Saves run on a pool of their own
// (threads()), never behind reading or listing: a disk that answers slowly
// to those holds up no save.
//
// Any thread.
class Saves
{
public:
    Saves() = delete;

    // Where the save's writing runs: off the window's thread, so that it
    // can finish once the window has gone; or on it, step by step (a PDF's
    // layout), which stops with the window.
    enum class Runs { OffTheWindow, OnTheWindow };

    // One save under way from its construction to its destruction (or
    // done()); `what` names it for the log ("the cloud document
    // \"a.txt\""). Movable, not copyable.
    class Pending
    {
    public:
        Pending() = default;
        explicit Pending(const QString &what, Runs runs = Runs::OffTheWindow);
        ~Pending();
        Pending(Pending &&other) noexcept;
        Pending &operator=(Pending &&other) noexcept;
        Pending(const Pending &) = delete;
        Pending &operator=(const Pending &) = delete;

        // The save has ended, written or failed.
        void done();

    private:
        quint64 m_id = 0;
    };

    // The pool that saves run on.
    static QThreadPool &threads();

    // Waits until no save that runs off the window is under way, or the
    // deadline has passed: true when none is. Never from a save's thread.
    static bool waitForAll(QDeadlineTimer deadline);
    // The saves under way, by what they are.
    static QStringList underWay();
};
