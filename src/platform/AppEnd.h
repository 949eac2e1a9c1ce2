#pragma once

#include <chrono>

// The end of the app's process, bounded as a whole whatever its work, or
// Qt's, is stuck on (a file system that does not answer, a pipe nobody
// reads, a host name lookup): a thread of its own ends the process at the
// deadline it was given, with the exit code it was given. Before the
// process ends so, the app's folders of work still in use are removed
// (Paths::removeWorkFoldersInUse). It takes no lock that other work holds:
// the C streams are not flushed then (what they hold unwritten is lost;
// the debug log and the settings are written as they go).
//
// Any thread.
namespace AppEnd {

// From now the process ends with `exitCode` at `deadline` at the latest; an
// earlier deadline given later takes its place, a later one does not.
void endBy(std::chrono::steady_clock::time_point deadline, int exitCode);

// Ends the process now with `exitCode`, as the deadline would. The C
// streams' buffers are written first where no other thread holds them.
[[noreturn]] void endNow(int exitCode);

} // namespace AppEnd
