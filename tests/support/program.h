// Running a built program as a child process and collecting what it left:
// its exit status, standard output, standard error and the time it took.
// Links nothing of TAVO's, so the converter's tests use it too.
#pragma once

#include <string>
#include <vector>

/// What one run of a program left.
struct ProgramRun {
  int status = -1;     ///< exit status; -1 when it did not exit normally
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
