// The process among others: the environment, the directory of the program's
// own file, and the programs it starts and waits for.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

extern char** environ;

namespace platform {
namespace {

// The program that startProgram started and waits for; 0 when none. Read by
// endRunningProgram, which may run inside a signal handler.
volatile sig_atomic_t runningProgram = 0;

}  // namespace

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string programDirectory() {
  std::string path(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return "";
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void internal::startProgram(const std::string& path,
                            const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const internal::SignalPlan& plan = internal::signalPlan();
  // The child gets the signals as the program got them at its start: a
  // SIGPIPE ignored here only for the program's own writes is default again.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // So is a SIGXFSZ ignored for the program's own writes.
  if (plan.caught[SIGPIPE] || plan.caught[SIGXFSZ]) {
    sigset_t defaults;
    sigemptyset(&defaults);
    if (plan.caught[SIGPIPE]) sigaddset(&defaults, SIGPIPE);
    if (plan.caught[SIGXFSZ]) sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }
  std::fflush(nullptr);  // nothing buffered may reach the child's output
  pid_t child;
  int failed;
  {
    // The child is known to endRunningProgram before an ending signal can
    // run the hooks; it starts with the signal mask of the program.
    internal::SignalBlock block;
    if (plan.decided) {
      posix_spawnattr_setsigmask(&attributes, &block.before);
      short flags = 0;
      posix_spawnattr_getflags(&attributes, &flags);
      posix_spawnattr_setflags(&attributes, flags | POSIX_SPAWN_SETSIGMASK);
    }
    failed = posix_spawn(&child, path.c_str(), &actions, &attributes,
                         argv.data(), environ);
    if (failed == 0) runningProgram = child;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return;
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  runningProgram = 0;
}

void endRunningProgram() {
  pid_t child = runningProgram;
  if (child <= 0) return;
  runningProgram = 0;
  kill(child, SIGKILL);
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform
