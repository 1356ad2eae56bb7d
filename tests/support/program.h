// Running a built program as a child process and collecting what it left:
// its exit status, standard output, standard error and the time it took.
// Links nothing of TAVO's, so the converter's tests use it too.
#pragma once

#include <string>
#include <vector>

/// What one run of a program left.
struct ProgramRun {
  int status = -1;     ///< exit status; -1 when it did not exit normally
  int signal = 0;      ///< the signal that ended it; 0 when it exited
  std::string out;     ///< all of standard output
  std::string err;     ///< all of standard error
  double seconds = 0;  ///< wall-clock time from start to end
};

/// Runs program (a path) with args, standard input from /dev/null, in dir
/// (the current directory when empty), and waits for its end. environment
/// changes the child's environment: "NAME=value" sets, "NAME" unsets.
ProgramRun runAndCollect(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& dir = "",
                         const std::vector<std::string>& environment = {});

/// A program started by startProgram and still to be waited for.
struct StartedProgram {
  int pid = -1;        ///< its process id; -1 when it could not start
  int outFd = -1;      ///< the file its standard output goes to
  int errFd = -1;      ///< the file its standard error goes to
  double started = 0;  ///< steady-clock seconds at its start
};

/// Starts program as runAndCollect does, without waiting for it.
StartedProgram startProgram(const std::string& program,
                            const std::vector<std::string>& args,
                            const std::string& dir = "",
                            const std::vector<std::string>& environment = {});
/// Waits for the end of a started program and collects what it left; one
/// that still runs after timeoutSeconds is killed (SIGKILL); 0 waits without
/// a limit.
ProgramRun finishProgram(StartedProgram& started, double timeoutSeconds = 60);

/// Runs program as runAndCollect does (in the current directory), but with
/// the folder of the package hamradio-files empty where it is installed:
/// hidden under an empty one in a mount namespace of the run's own. Runs
/// nothing and gives why where no such namespace can be made here.
ProgramRun runWithoutPackagedCty(const std::string& program,
                                 const std::vector<std::string>& args,
                                 std::string& why);
