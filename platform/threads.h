// Threads, for work that runs on the cores the process may use at once:
// many entries of a contest, one on each thread. A log of one entry is read
// and checked on one thread; nothing below the programs starts a thread.
//
// Every thread started here blocks the signals that end the process, so
// that such a signal always reaches a thread that did not block it, never
// one of these, and the exit hooks run on it (platform.h).
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace platform {

/// How many parts work of size units is best split into: one per core the
/// process may run on (its affinity: taskset, a container's CPU set), at
/// most eight, and none smaller than leastPerPart units, since each part
/// costs a thread's start; at least 1.
std::size_t partsFor(std::size_t size, std::size_t leastPerPart);

/// Runs work(part) for each part from 0 to parts - 1 and returns when all
/// have ended. The calling thread and up to parts - 1 helper threads, kept
/// from one call to the next, take the parts in turn; where no helper can
/// be started, or another thread's call has them, the calling thread does
/// them all. An exception of a part is thrown again here once all parts
/// have ended (the first part's that threw, in part order).
void runParts(std::size_t parts, const std::function<void(std::size_t)>& work);

/// Runs work(item, part) for each item from 0 to count - 1 on parts parts
/// at once (runParts), each part taking the next item not yet taken, so
/// that items of uneven cost keep every part busy.
void runEach(
    std::size_t count, std::size_t parts,
    const std::function<void(std::size_t item, std::size_t part)>& work);

/// Starts thread with work, with the ending signals blocked from its first
/// instruction on; false where the system gives no thread. A new thread
/// tends to start on the core of the thread that starts it, where it waits
/// for its turn and is moved only milliseconds later; this one moves off
/// that core at once.
bool startThread(std::thread& thread, std::function<void()> work);

}  // namespace platform
