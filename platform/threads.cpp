#include "platform/threads.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "platform/internal.h"

namespace platform {

namespace {

// Runs work for part, keeping what it throws in failures.
void runPart(size_t part, const std::function<void(size_t)>& work,
             std::vector<std::exception_ptr>& failures) {
  try {
    work(part);
  } catch (...) {
    failures[part] = std::current_exception();
  }
}

/// More parts than this gain little more: the parts' results are put
/// together on one thread, and each thread costs its start.
constexpr size_t kMostParts = 8;

/// The threads that take parts besides the calling one, started when first
/// needed and kept for the rest of the run: a thread's start costs about as
/// much as a part of a small log. The caller takes parts too, so that the
/// parts get done whatever the threads do. The helpers wait between rounds
/// and end with the process, which need not wait for each to end and give
/// back its memory.
class Helpers {
 public:
  /// Runs work for parts 0 to parts - 1 on the caller and the helpers.
  void run(size_t parts, const std::function<void(size_t)>& work,
           std::vector<std::exception_ptr>& failures) {
    std::unique_lock<std::mutex> use(use_, std::try_to_lock);
    if (!use.owns_lock()) {
      // The helpers work for another caller: this one does its parts alone.
      for (size_t part = 0; part < parts; ++part) {
        runPart(part, work, failures);
      }
      return;
    }
    startHelpers(parts - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      failures_ = &failures;
      parts_ = parts;
      next_.store(0);
      ++round_;
    }
    wake_.notify_all();
    takeParts();
    // The round ends when no helper takes a part any more: only then may
    // the next one set its work.
    std::unique_lock<std::mutex> lock(mutex_);
    allDone_.wait(lock, [this] { return helping_ == 0 && next_ >= parts_; });
    work_ = nullptr;
  }

 private:
  /// Takes parts of the round until none is left.
  void takeParts() {
    for (size_t part = next_++; part < parts_; part = next_++) {
      runPart(part, *work_, *failures_);
    }
  }

  // Starts helpers up to count, as many as the system gives.
  void startHelpers(size_t count) {
    try {
      while (helpers_ < count) {
        std::thread thread;
        if (!startThread(thread, [this] { help(); })) return;
        thread.detach();
        ++helpers_;
      }
    } catch (const std::system_error&) {
      // No more threads: those there are, and the caller, do the parts.
    } catch (const std::bad_alloc&) {
    }
  }

  void help() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return round_ != seen && work_ != nullptr; });
      seen = round_;
      ++helping_;
      lock.unlock();
      takeParts();
      lock.lock();
      --helping_;
      if (helping_ == 0) allDone_.notify_one();
    }
  }

  std::mutex use_;  ///< held by the caller whose round runs
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable allDone_;
  size_t helpers_ = 0;  ///< helper threads started
  const std::function<void(size_t)>* work_ = nullptr;
  std::vector<std::exception_ptr>* failures_ = nullptr;
  size_t parts_ = 0;
  std::atomic<size_t> next_{0};  ///< the next part to take
  size_t helping_ = 0;           ///< helpers taking parts of the round
  uint64_t round_ = 0;
};

/// The cores the process may run on: those of its affinity (taskset, a
/// container's CPU set), where the system tells them, else the machine's.
size_t usableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<size_t>(std::max(1, CPU_COUNT(&cores)));
  }
  return std::max<size_t>(1, std::thread::hardware_concurrency());
}

}  // namespace

bool startThread(std::thread& thread, std::function<void()> work) {
  int starter = sched_getcpu();
  auto moved = [starter, work = std::move(work)] {
    // Off the starter's core at once, before its turn there ends.
    cpu_set_t cores;
    pthread_t self = pthread_self();
    if (starter >= 0 && starter < CPU_SETSIZE &&
        pthread_getaffinity_np(self, sizeof cores, &cores) == 0 &&
        CPU_COUNT(&cores) > 1 && CPU_ISSET(starter, &cores)) {
      CPU_CLR(starter, &cores);
      pthread_setaffinity_np(self, sizeof cores, &cores);
    }
    work();
  };
  // The new thread takes the signal mask of its starter: the ending
  // signals are blocked here while it starts, so that it has them blocked
  // from the first.
  sigset_t ending = internal::endingSignals();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  bool started = true;
  try {
    thread = std::thread(std::move(moved));
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

size_t partsFor(size_t size, size_t leastPerPart) {
  size_t cores = usableCores();
  size_t parts = leastPerPart == 0 ? 1 : size / leastPerPart;
  return std::clamp<size_t>(parts, 1, std::min(cores, kMostParts));
}

void runParts(size_t parts, const std::function<void(size_t)>& work) {
  std::vector<std::exception_ptr> failures(parts);
  if (parts > 1) {
    // Never destroyed: the helpers wait on it until the process ends.
    static Helpers& helpers = *new Helpers;
    helpers.run(parts, work, failures);
  } else if (parts == 1) {
    runPart(0, work, failures);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void runEach(size_t count, size_t parts,
             const std::function<void(size_t item, size_t part)>& work) {
  std::atomic<size_t> next{0};
  runParts(parts, [&](size_t part) {
    for (size_t item = next++; item < count; item = next++) work(item, part);
  });
}

}  // namespace platform
