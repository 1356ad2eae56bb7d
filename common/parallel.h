// Work split into parts that run at once on the machine's cores, for the
// few passes over a large log whose parts do not depend on each other.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
/// The build starts threads (the page's makes none).
#define TAVO_THREADS 1
#endif

/// How many parts work of size units is best split into: one per core, at
/// most, and none smaller than leastPerPart units, since each part costs a
/// thread's start. 1 where the build makes no threads (the page's).
size_t partsFor(size_t size, size_t leastPerPart);

/// Runs work(part) for each part from 0 to parts - 1, part 0 on the calling
/// thread and each other on a thread of its own, and returns when all have
/// ended. Where no thread can be started, the parts left run in turn on the
/// calling thread. An exception of a part is thrown again here once all
/// parts have ended (the first part's that threw, in part order).
void runParts(size_t parts, const std::function<void(size_t)>& work);

/// Starts work on a thread of its own and gives its result to come; where
/// no thread can be started, work runs when the result is asked for. As
/// with any std::async future, its end waits for the work to end.
template <typename F>
auto startInBackground(F work) -> std::future<decltype(work())> {
#if defined(TAVO_THREADS)
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    // No thread to be had: the work waits for its result to be asked for.
  }
#endif
  return std::async(std::launch::deferred, std::move(work));
}
