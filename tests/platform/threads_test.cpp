/*
 * Exercises the splitting of work over helper threads and the way started threads and ending
 * signals get along. The first tests count how often each part or item ran, using atomics because
 * the parts may run at the same time, and check which exception reaches the caller. Others look at
 * the number of parts chosen for an amount of work and at the signal mask of a started thread. The
 * last test builds on that mask: child processes are ended by a signal in the middle of repeated
 * renames, and the parent then inspects the files they left.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "tests/support/support.h"

namespace {

using platform::partsFor;
using platform::runParts;

TEST(Threads, EveryPartRunsOnceInEachRound) {
  // With 0 parts nothing may run and the call must still return; the repeated rounds show that the
  // helpers can be used again straight away.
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

TEST(Threads, FirstFailureInPartOrderAfterAllParts) {
  std::vector<std::atomic<int>> runs(6);
  try {
    runParts(6, [&runs](size_t part) {
      // Counted before the throw, so the failing parts 2 and 4 also show one run each below.
      ++runs[part];
      if (part == 4) throw std::runtime_error("four");
      if (part == 2) throw std::runtime_error("two");
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // Part 4 may well throw first in time, but the lower part number decides which exception is
    // passed on.
    EXPECT_STREQ(e.what(), "two");
  }
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  // The helpers take parts again afterwards.
  std::atomic<int> later{0};
  runParts(4, [&later](size_t) { ++later; });
  EXPECT_EQ(later.load(), 4);
}

TEST(Threads, CallersOnSeveralThreadsAtOnce) {
  // One caller has the helpers; the others do their parts alone.
  std::vector<std::thread> callers;
  std::vector<long> sums(4);
  for (size_t c = 0; c < sums.size(); ++c) {
    callers.emplace_back([c, &sums] {
      for (int round = 0; round < 200; ++round) {
        std::vector<long> values(5);
        runParts(5, [&values](size_t part) {
          values[part] = static_cast<long>(part) + 1;
        });
        // Each caller adds only to its own element of sums, so no lock is needed. A round adds
        // 1+2+3+4+5 = 15, and 200 rounds give 3000.
        for (long v : values) sums[c] += v;
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (long sum : sums) EXPECT_EQ(sum, 200 * 15);
}

TEST(Threads, PartsForSmallAndLargeWork) {
  EXPECT_EQ(partsFor(0, 100), 1u);
  // 199 units at 100 a part do not fill a second part; a part size of 0, next, must also give one
  // part.
  EXPECT_EQ(partsFor(199, 100), 1u);
  EXPECT_EQ(partsFor(1000, 0), 1u);
  size_t most = partsFor(size_t{1} << 40, 1);
  EXPECT_GE(most, 1u);
  EXPECT_LE(most, 8u);
  EXPECT_LE(most, std::max(1u, std::thread::hardware_concurrency()));
  // One core to run on: one part.
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &all)) {
      // Takes the first core this thread may use, since core 0 may be outside its allowed set.
      CPU_SET(core, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  size_t onOne = partsFor(size_t{1} << 40, 1);
  // The full set is restored before the result is checked, so that later tests are not confined to
  // one core.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(onOne, 1u);
}

TEST(Threads, EachItemRunsOnceOnOneOfTheParts) {
  for (size_t parts : {1, 3, 8}) {
    for (size_t count : {0, 1, 5, 1000}) {
      std::vector<std::atomic<int>> runs(count);
      std::atomic<bool> partInRange{true};
      platform::runEach(count, parts, [&](size_t item, size_t part) {
        ++runs[item];
        if (part >= parts) partInRange = false;
      });
      for (size_t item = 0; item < count; ++item) {
        ASSERT_EQ(runs[item].load(), 1) << parts << " parts, item " << item;
      }
      EXPECT_TRUE(partInRange.load());
    }
  }
}

TEST(Threads, AStartedThreadBlocksTheEndingSignals) {
  std::thread thread;
  sigset_t blocked;
  ASSERT_TRUE(platform::startThread(
      thread, [&blocked] { pthread_sigmask(SIG_BLOCK, nullptr, &blocked); }));
  // The join comes before blocked is read, as the thread fills it in.
  thread.join();
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN}) {
    EXPECT_EQ(sigismember(&blocked, s), 1) << s;
  }
  // The starter's own mask is as it was.
  sigset_t own;
  pthread_sigmask(SIG_BLOCK, nullptr, &own);
  EXPECT_EQ(sigismember(&own, SIGTERM), 0);
}

void sayHook(void*) { fputs("hook,", stderr); }

/// The text of file path.
std::string contentOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A signal that ends the process while threads run and a set of files is
// renamed into place, round after round: it reaches the thread that
// renames only after a whole set, whichever thread it was sent to, and the
// hooks run once. Each trial is a fresh child that sends itself SIGTERM
// from a started thread after a little while, other started threads busy
// beside it.
TEST(Threads, ASignalNeverEndsTheProcessInsideTheRenamesOfASet) {
  constexpr int kFiles = 60;
  for (int trial = 0; trial < 12; ++trial) {
    ContestDir dir;
    std::vector<std::string> names, pending;
    for (int i = 0; i < kFiles; ++i) {
      names.push_back("sheet" + std::to_string(i));
      pending.push_back("sheet" + std::to_string(i) + ".new");
      // Every name starts with the same text, so a child ended before its first set is complete
      // still leaves equal files.
      writeFile(names.back(), "0");
    }
    auto run = [&] {
      rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      platform::internal::catchEndingSignals();
      platform::addExitHook(sayHook, nullptr);
      std::atomic<bool> busy{true};
      std::vector<std::thread> threads(4);
      for (std::thread& t : threads) {
        platform::startThread(t, [&busy] {
          while (busy.load(std::memory_order_relaxed)) {
          }
        });
      }
      // Runs from 200 to 3500 microseconds over the twelve trials, so that the signal falls at
      // different points of the writing and renaming.
      int delayUs = 200 + 300 * trial;
      std::thread sender;
      platform::startThread(sender, [delayUs] {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        // Sent to the process, not to one thread; the started threads block it, which leaves it to
        // the thread that renames.
        kill(getpid(), SIGTERM);
      });
      // Has no normal end: the signal must end the child, and exit code 5 after a failed rename
      // would fail the expectation.
      for (int round = 1;; ++round) {
        for (const std::string& p : pending) {
          FILE* f = std::fopen(p.c_str(), "w");
          std::fputs(std::to_string(round).c_str(), f);
          std::fclose(f);
        }
        if (platform::renameAll(pending, names) != -1) _exit(5);
      }
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "^hook,$")
        << "trial " << trial;
    // All files of a set hold the same round number, so a set cut short would show as, say, 7 in
    // some names and 6 in the rest.
    std::string first = contentOf(names[0]);
    for (const std::string& name : names) {
      ASSERT_EQ(contentOf(name), first) << "trial " << trial << ", " << name;
    }
  }
}

}  // namespace
