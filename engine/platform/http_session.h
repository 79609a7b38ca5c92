#pragma once
// The process's HTTP session: the transfer library's global set-up, made
// once on the main thread before the first transfer; the worker threads
// that run transfers; and the shut-down that stops them before the library
// is released. A worker must never outlive the library nor run while the
// program's statics are destroyed: the engine's shut-down calls
// ShutdownHttpSession, and a process that exits without it runs it from
// an exit handler.
//
// Workers are kept for a while once idle and reused: a fresh thread for
// every transfer cost several times the transfer itself (its stack and heap
// pages are faulted in anew each time).
#include <chrono>
#include <functional>

// Sets the library up on the first call (main thread only: its set-up is
// not thread-safe). False when that failed; the next call tries again.
bool OpenHttpSession();

// Runs work on a worker thread: an idle one, or a new one when every worker
// is busy, so that work never waits behind another transfer. Everything
// work holds is released on that thread before the worker counts as idle.
// False (work dropped without running) while a shut-down is under way or
// when no thread could be made.
bool RunOnHttpWorker(std::function<void()> work);

// True from the start of a shut-down until it completes: transfers stop at
// their next check.
bool HttpSessionStopping();

// Stops every transfer and waits up to `wait` for the workers to end, then
// releases the library. False when workers were still running: the library
// then stays set up (releasing it under a running transfer is unsafe) and
// new work stays refused. After a true result the session may be opened
// again.
bool ShutdownHttpSession(std::chrono::milliseconds wait = std::chrono::seconds(2));

// Worker threads alive, busy or idle (for tests).
int HttpWorkerThreads();
