// The child's output goes to unnamed temporary files rather than pipes, so
// a program that writes much to both streams never blocks, and a daemon it
// leaves behind holding the streams open does not keep the run waiting.
#include "tests/support/program.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

/// An open temporary file that has no name any more.
int anonymousFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
      "/tavo-test-run-XXXXXX";
  // mkstemp replaces the X's inside pattern itself, so the string must be writable, and unlink
  // then sees the name really created. The file lives on, nameless, until its last descriptor is
  // closed.
  int fd = mkstemp(pattern.data());
  if (fd >= 0) unlink(pattern.c_str());
  return fd;
}

/// Everything fd holds, from its start.
std::string contents(int fd) {
  std::string text;
  // The child writes through duplicates of this descriptor, which share one file offset, so the
  // offset stands after its output and must go back to 0 before reading.
  if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

}  // namespace

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

StartedProgram startProgram(const std::string& program,
                            const std::vector<std::string>& args,
                            const std::string& dir,
                            const std::vector<std::string>& environment) {
  StartedProgram started;
  started.outFd = anonymousFile();
  started.errFd = anonymousFile();
  // pid is still -1 here; finishProgram then waits for nothing, reports the error and closes
  // whichever file did open.
  if (started.outFd < 0 || started.errFd < 0) return started;
  std::fflush(nullptr);
  started.started = steadySeconds();
  pid_t child = fork();
  if (child == 0) {
    int in = open("/dev/null", O_RDONLY);
    // The child leaves by _exit, so the exit handlers and stdio buffers it inherited from the test
    // process are not run or flushed a second time.
    if (in < 0 || dup2(in, 0) < 0 || dup2(started.outFd, 1) < 0 ||
        dup2(started.errFd, 2) < 0)
      _exit(126);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    for (const std::string& change : environment) {
      // Only the first '=' splits: "A=b=c" sets A to "b=c", "A=" sets it to an empty value, and
      // "A" removes it.
      size_t equals = change.find('=');
      if (equals == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        setenv(change.substr(0, equals).c_str(),
               change.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, and since chdir came first, a relative program path is resolved
    // against dir. It returns only on failure, which gives status 127.
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  started.pid = child;
  return started;
}

ProgramRun finishProgram(StartedProgram& started, double timeoutSeconds) {
  ProgramRun run;
  if (started.outFd < 0 || started.errFd < 0) {
    run.err = "startProgram: no temporary file";
  }
  int wstatus = 0;
  bool ended = false;
  if (started.pid > 0 && timeoutSeconds <= 0) {
    ended = waitpid(started.pid, &wstatus, 0) == started.pid;
  } else if (started.pid > 0) {
    // The limit counts from the start of the program, not from this call: started at 100 with a
    // timeout of 60, it may run until 160 even when the wait begins at 130.
    const double deadline = started.started + timeoutSeconds;
    for (;;) {
      pid_t got = waitpid(started.pid, &wstatus, WNOHANG);
      if (got == started.pid) {
        ended = true;
        break;
      }
      if (got < 0) break;
      if (steadySeconds() > deadline) {
        kill(started.pid, SIGKILL);
        // The killed child must still be reaped; if it ended just before the kill, its own exit
        // status is collected here.
        ended = waitpid(started.pid, &wstatus, 0) == started.pid;
        break;
      }
      usleep(1000);
    }
  }
  run.seconds = steadySeconds() - started.started;
  if (ended && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  if (ended && WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  if (started.outFd >= 0) {
    run.out += contents(started.outFd);
    close(started.outFd);
  }
  if (started.errFd >= 0) {
    run.err += contents(started.errFd);
    close(started.errFd);
  }
  // Forgets the pid and the closed descriptors, so a second call cannot close numbers that have
  // since been reused.
  started = StartedProgram{};
  return run;
}

ProgramRun runAndCollect(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& dir,
                         const std::vector<std::string>& environment) {
  StartedProgram started = startProgram(program, args, dir, environment);
  return finishProgram(started, 0);
}

ProgramRun runWithoutPackagedCty(const std::string& program,
                                 const std::vector<std::string>& args,
                                 std::string& why) {
  const char* folder = "/usr/share/hamradio-files";
  if (access(folder, F_OK) != 0) return runAndCollect(program, args);
  if (access("/usr/bin/unshare", X_OK) != 0) {
    why = "no unshare";
    return {};
  }
  // sh takes program as $0 and args as "$@", so they need no quoting, and exec puts the program in
  // the shell's place, making its status the run's. Status 77 marks a failed mount.
  std::vector<std::string> command = {
      "-rm", "sh", "-c",
      std::string("mount -t tmpfs none ") + folder +
          " 2>/dev/null || exit 77; exec \"$0\" \"$@\"",
      program};
  command.insert(command.end(), args.begin(), args.end());
  ProgramRun run = runAndCollect("/usr/bin/unshare", command);
  if (run.status == 77 || run.err.rfind("unshare: ", 0) == 0) {
    why = "no mount namespace of our own: " + run.err;
  }
  return run;
}
