#pragma once

#include <QObject>

class ViewController;

// Keeps the query studios that have left their navigation stack while they
// are still needed (a run of theirs on its way, a background question
// waiting, the application delegate holding them): each is the keeper's
// child until its stack takes it back (a push reparents it) or it is
// released, which deletes it later, once. The keeper is a child of the
// application delegate (of the application when there is none), so what it
// keeps goes with it. Main thread only.
class QueryStudioKeeper : public QObject
{
    Q_OBJECT
public:
    // Takes the studio from its stack; false when there is nothing to keep
    // it with (no application), and the caller deletes it as usual.
    static bool keep(ViewController *studio);
    static bool keeps(const ViewController *studio);
    // Lets a kept studio go: deleted later.
    static void release(ViewController *studio);
    // How many studios are kept.
    static int count();

private:
    using QObject::QObject;
    static QueryStudioKeeper *instance(bool make);
};
