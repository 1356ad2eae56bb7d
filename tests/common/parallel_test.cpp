#include "common/parallel.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Parallel, EveryPartRunsOnceInEachRound) {
  // With 0 parts the function is not called at all.
  for (size_t parts : {0, 1, 2, 3, 8, 13}) {
    for (int round = 0; round < 50; ++round) {
      std::vector<std::atomic<int>> runs(parts);
      runParts(parts, [&runs](size_t part) { ++runs[part]; });
      for (size_t part = 0; part < parts; ++part) {
        ASSERT_EQ(runs[part].load(), 1) << parts << " parts, part " << part;
      }
    }
  }
}

TEST(Parallel, FirstFailureInPartOrderAfterAllParts) {
  std::vector<std::atomic<int>> runs(6);
  try {
    runParts(6, [&runs](size_t part) {
      ++runs[part];
      if (part == 4) throw std::runtime_error("four");
      // Part 4 may throw earlier in time, yet the exception of the lowest part number reaches the
      // caller, which keeps the outcome independent of scheduling.
      if (part == 2) throw std::runtime_error("two");
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "two");
  }
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  // The helpers take parts again afterwards.
  std::atomic<int> later{0};
  runParts(4, [&later](size_t) { ++later; });
  EXPECT_EQ(later.load(), 4);
}

TEST(Parallel, CallersOnSeveralThreadsAtOnce) {
  // One caller has the helpers; the others do their parts alone.
  std::vector<std::thread> callers;
  std::vector<long> sums(4);
  for (size_t c = 0; c < sums.size(); ++c) {
    callers.emplace_back([c, &sums] {
      for (int round = 0; round < 200; ++round) {
        std::vector<long> values(5);
        runParts(5, [&values](size_t part) {
          // Each part writes its own element, so no lock is needed. One round adds 1+2+3+4+5 = 15.
          values[part] = static_cast<long>(part) + 1;
        });
        for (long v : values) sums[c] += v;
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (long sum : sums) EXPECT_EQ(sum, 200 * 15);
}

TEST(Parallel, PartsForSmallAndLargeWork) {
  EXPECT_EQ(partsFor(0, 100), 1u);
  // 199 units hold only one whole piece of 100, too little for a second part.
  EXPECT_EQ(partsFor(199, 100), 1u);
  EXPECT_EQ(partsFor(1000, 0), 1u);
  size_t most = partsFor(size_t{1} << 40, 1);
  EXPECT_GE(most, 1u);
  EXPECT_LE(most, 8u);
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
  EXPECT_LE(most, std::max(1u, std::thread::hardware_concurrency()));
  // One core to run on: one part.
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &all)) {
      CPU_SET(core, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  size_t onOne = partsFor(size_t{1} << 40, 1);
  // The old mask comes back before the result is checked, so later tests do not stay on one core.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(onOne, 1u);
}

TEST(Parallel, InBackgroundGivesResultOrFailure) {
  for (bool worth : {true, false}) {
    InBackground<std::string> text([] { return std::string("done"); }, worth);
    EXPECT_EQ(text.get(), "done") << worth;

    InBackground<int> failing(
        []() -> int { throw std::runtime_error("failed"); }, worth);
    // An exception from the work is kept and thrown by get, on a thread or not.
    EXPECT_THROW(failing.get(), std::runtime_error) << worth;
  }
  // Not worth a thread: the work runs on the caller, when asked for.
  std::thread::id caller = std::this_thread::get_id();
  bool ran = false;
  InBackground<std::thread::id> here(
      [&ran] {
        ran = true;
        return std::this_thread::get_id();
      },
      false);
  EXPECT_FALSE(ran);
  EXPECT_EQ(here.get(), caller);
  // An unasked result still waits for its work.
  std::atomic<bool> ended{false};
  {
    InBackground<int> unasked(
        [&ended] {
          // The pause makes it likely that a destructor which did not wait would be noticed. The
          // work refers to a local variable, so it must not outlive the block's owner.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          ended = true;
          return 0;
        },
        true);
  }
  EXPECT_TRUE(ended.load());
}

// A thread of startThread takes no signal sent to the process (the caller
// holds those back while it changes what its exit hooks see), but still the
// faults of its own; the caller's mask is as it was.
TEST(Parallel, AStartedThreadTakesNoSignalOfTheProcess) {
  sigset_t callerBefore, callerAfter, helper;
  pthread_sigmask(SIG_SETMASK, nullptr, &callerBefore);
  std::thread thread;
  ASSERT_TRUE(startThread(
      thread, [&helper] { pthread_sigmask(SIG_SETMASK, nullptr, &helper); }));
  thread.join();
  pthread_sigmask(SIG_SETMASK, nullptr, &callerAfter);
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1,
                     SIGXFSZ, SIGRTMIN}) {
    EXPECT_EQ(sigismember(&helper, signal), 1) << strsignal(signal);
  }
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
    EXPECT_EQ(sigismember(&helper, fault), 0) << strsignal(fault);
  }
  for (int signal = 1; signal < SIGRTMAX; ++signal) {
    EXPECT_EQ(sigismember(&callerAfter, signal),
              sigismember(&callerBefore, signal))
        << signal;
  }
}

}  // namespace
