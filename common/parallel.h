// Work split into parts that run at once on the machine's cores, for the
// few passes over a large log whose parts do not depend on each other.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <utility>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
/// The build starts threads (the page's makes none).
#define TAVO_THREADS 1
#include <thread>
#endif

/// How many parts work of size units is best split into: one per core the
/// process may run on, at most, and none smaller than leastPerPart units,
/// since each part costs a thread's start. 1 where the build makes no
/// threads (the page's).
size_t partsFor(size_t size, size_t leastPerPart);

/// Runs work(part) for each part from 0 to parts - 1 and returns when all
/// have ended. The calling thread and up to parts - 1 helper threads, kept
/// from one call to the next, take the parts in turn; where no helper can
/// be started, or another thread's call has them, the calling thread does
/// them all. An exception of a part is thrown again here once all parts
/// have ended (the first part's that threw, in part order).
void runParts(size_t parts, const std::function<void(size_t)>& work);

#if defined(TAVO_THREADS)
/// Starts thread with work; false where the system gives no thread. A new
/// thread tends to start on the core of the thread that starts it, where it
/// waits for its turn and is moved only milliseconds later; this one moves
/// off that core at once.
bool startThread(std::thread& thread, std::function<void()> work);
#endif

/// Work run on a thread of its own while the caller goes on, and its
/// result; where no thread is started (worth false, or none to be had),
/// work runs when its result is asked for. Its end waits for the work to
/// end.
template <typename R>
class InBackground {
 public:
  template <typename F>
  InBackground(F work, bool worth) : task_(std::move(work)) {
    result_ = task_.get_future();
#if defined(TAVO_THREADS)
    if (worth) started_ = startThread(thread_, [this] { task_(); });
#else
    (void)worth;
#endif
  }
  InBackground(const InBackground&) = delete;
  InBackground& operator=(const InBackground&) = delete;
  ~InBackground() {
#if defined(TAVO_THREADS)
    if (thread_.joinable()) thread_.join();
#endif
  }

  /// The work's result, once it has ended; what it threw is thrown here.
  /// Asked for once.
  R get() {
    if (!started_) task_();
    return result_.get();
  }

 private:
  std::packaged_task<R()> task_;
  std::future<R> result_;
#if defined(TAVO_THREADS)
  std::thread thread_;
#endif
  bool started_ = false;
};
