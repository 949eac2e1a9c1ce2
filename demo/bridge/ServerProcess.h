#pragma once

// What the demo bridge's own database servers (MariaDB, PostgreSQL) share in
// running a server process: where its private folder goes, whose name it
// runs under, whether a recorded process still runs on its folder, and how
// it is ended. Any thread.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <sys/types.h>

namespace ServerProcess {

// /dev/shm when it is writable and has room for a server's folder (no disk
// waits), else the temporary folder.
QString baseFolder();

// The name of the user the process runs as.
QString osUser();

// Who runs a server: a server never runs as root, so where this process is
// root it runs as a system user of its own (`postgres`, `mysql`); otherwise
// as the user of this process.
struct RunAs
{
    bool change = false;
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
};
// Who runs a server whose system user is `systemUser`; false with why in
// *error when this process is root and there is no such user.
bool runAs(const char *systemUser, RunAs *who, QString *error);
// In a child, before exec: becomes that user. Only calls that are safe after
// fork.
bool becomeUser(const RunAs &who);
// Gives `path` (not what it holds) to that user, with `mode`; false with why
// in *error.
bool giveTo(const RunAs &who, const QString &path, mode_t mode, QString *error);

// A secret of 32 hexadecimal digits from the system's random source: an
// administrator's password that only this process knows.
QByteArray randomSecret();
// Writes `bytes` to `path` readable by its owner only (`who` when it
// changes users); false with why in *error.
bool writePrivate(const QString &path, const QByteArray &bytes, const RunAs &who, QString *error);

// Whether `pid` is a live process (not a zombie) started on `folder`.
bool runsOn(pid_t pid, const QString &folder);

// Waits up to `seconds` for the process to end: reaped when it is our
// `child`, else no longer running on `folder`. Whether it ended.
bool waitForEnd(pid_t pid, const QString &folder, bool child, int seconds);

// Ends the process with `politeSignal`, and `forceSignal` when it takes more
// than `seconds`.
void terminate(
    pid_t pid, const QString &folder, bool child, int politeSignal, int forceSignal, int seconds);

// Copies the folder `from` to `to` (which must not exist) with its modes and,
// where we are root, its owners (a server's system user, whose files the
// server checks); false with why in *error, or when it takes more than
// `seconds`.
bool copyFolder(const QString &from, const QString &to, int seconds, QString *error);

// Whether `folder` exists and is one of ours (its name starts with `prefix`),
// so that only such a folder is ever removed.
bool ownFolder(const QString &folder, const QString &prefix);

// The state file a detached server was recorded in (empty when unreadable).
QJsonObject readState(const QString &stateFile);

// What this process starts for itself (not a detached server) goes with it,
// however it ends, SIGKILL included. A folder of its own (a server's, the
// demo machine's), and the process of a server that runs on it, are handed
// to a small process of their own, forked at the first hand-over in a
// session of its own (a terminal's Ctrl-C misses it). It waits for this
// process to end; then it ends each server still handed to it with its
// `signal` (SIGKILL when that takes more than ten seconds), removes each
// folder, and ends itself. A folder removed, and its server stopped, by
// its owner is given back with released(). Any thread; the folder's name
// holds no line break.
void endWithUs(const QString &folder);
void endWithUs(const QString &folder, pid_t pid, int signal);
void released(const QString &folder);

} // namespace ServerProcess
