// The chain of end-of-run hooks, the end of the process, and the ending
// signals that run the chain before the process ends as they end it.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// One hook of the chain with the data it was registered with.
struct HookEntry {
  ExitHook hook;
  void* data;
};

std::vector<HookEntry> hooks;  // the head of the chain is the back
bool hooksRan = false;

// The signals whose default action ends the process and that a process may
// catch, apart from those that report a fault of the program itself (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS), which keep their default
// so that a crash stays a crash, sanitizer reports included. The real-time
// signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// kEndingSignals and the real-time signals.
std::vector<int> endingSignalList() {
  std::vector<int> signals(std::begin(kEndingSignals),
                           std::end(kEndingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

// How each signal was handled at program start (platform/internal.h).
internal::SignalPlan plan;

// The lock of the process's end, which a SignalBlock holds
// (platform/internal.h).
std::recursive_mutex processEnd;

// A signal that ends the process: the hook chain, then the end the signal
// itself gives (a status of that signal, a core where the signal makes one).
void endOnSignal(int signalNumber) {
  runExitHooks();
  std::fflush(stdout);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  sigset_t self;
  sigemptyset(&self);
  sigaddset(&self, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
  _exit(128 + signalNumber);  // not reached: the signal ends the process
}

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_mask = plan.ending;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

internal::SignalBlock::SignalBlock() {
  if (plan.decided) {
    pthread_sigmask(SIG_BLOCK, &plan.ending, &before);
  }
  end = std::unique_lock(processEnd);
}

internal::SignalBlock::~SignalBlock() {
  end.unlock();
  if (plan.decided) pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

const internal::SignalPlan& internal::signalPlan() { return plan; }

void addExitHook(ExitHook hook, void* data) {
  internal::hookAdded();
  internal::SignalBlock block;
  hooks.push_back({hook, data});
}

void removeExitHook(ExitHook hook, void* data) {
  internal::SignalBlock block;
  for (size_t i = hooks.size(); i-- > 0;) {
    if (hooks[i].hook == hook && hooks[i].data == data) {
      hooks.erase(hooks.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void runExitHooks() {
  internal::SignalBlock block;
  if (hooksRan) return;
  hooksRan = true;
  // A hook may add another one while the chain runs; it runs next.
  while (!hooks.empty()) {
    HookEntry head = hooks.back();
    hooks.pop_back();
    head.hook(head.data);
  }
  internal::restoreTerminal();
}

sigset_t internal::endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : endingSignalList()) sigaddset(&set, s);
  return set;
}

void internal::catchEndingSignals() {
  if (plan.decided) return;
  std::vector<int> signals = endingSignalList();
  sigemptyset(&plan.ending);
  for (int s : signals) {
    struct sigaction start;
    if (sigaction(s, nullptr, &start) != 0) continue;
    if ((start.sa_flags & SA_SIGINFO) || start.sa_handler != SIG_DFL) continue;
    plan.caught[s] = true;
    sigaddset(&plan.ending, s);
  }
  for (int s : signals) {
    if (!plan.caught[s]) continue;
    // A write to a closed pipe is reported by the write itself.
    setHandler(s, s == SIGPIPE ? SIG_IGN : endOnSignal);
  }
  plan.decided = true;
}

void internal::failWritesPastTheSizeLimit() {
  catchEndingSignals();
  if (plan.caught[SIGXFSZ]) setHandler(SIGXFSZ, SIG_IGN);
}

void internal::endOnBrokenPipe() {
  catchEndingSignals();
  if (plan.caught[SIGPIPE]) setHandler(SIGPIPE, endOnSignal);
}

void internal::resetExitHooks() {
  hooks.clear();
  hooksRan = false;
}

int internal::exitHookCount() { return static_cast<int>(hooks.size()); }

void endProcess(int exitCode) {
  runExitHooks();
  std::fflush(nullptr);
  std::exit(exitCode);
}

}  // namespace platform
