// What the programs share on their command lines, in the GNU style: --help
// and --version on standard output with status 0, a usage error as one line
// on standard error with status 2, and a failure as one line on standard
// error with status 1. Each comes as a function that gives the status back,
// for a program run as a function that returns it, and as one that ends the
// process with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The exit status of a failed input or output.
constexpr int kFailureStatus = 1;
/// The exit status of a usage error.
constexpr int kUsageStatus = 2;

/// Writes "PROGRAM: MESSAGE" on standard error; gives kFailureStatus.
int fail(const char* program, const std::string& message);

/// Writes "PROGRAM: MESSAGE (see 'PROGRAM --help')" on standard error;
/// gives kUsageStatus.
int reportUsageError(const char* program, const std::string& message);

/// Writes text on standard output and flushes it. Gives 0, or the errno
/// value of the failure when standard output cannot take it (its error mark
/// is then cleared, so that a later write is judged on its own).
int writeStandardOutput(std::string_view text);

/// writeStandardOutput; gives 0, or kFailureStatus after "PROGRAM: cannot
/// write standard output" on standard error when it fails.
int printText(const char* program, const std::string& text);

/// Ends the program with reportUsageError's message and status.
[[noreturn]] void usageError(const char* program, const std::string& message);

/// Ends the program with printText's output and status.
[[noreturn]] void printAndExit(const char* program, const std::string& text);

/// The package's version, such as "3.3".
const char* packageVersion();

/// The text of --version: "PROGRAM VERSION" and the line of the package.
std::string versionText(const char* program);

/// The arguments as getopt_long takes them: its own copy of them, which it
/// may reorder, with the program's name in front as it expects, and the
/// pointers to that copy, ended by a null pointer.
struct GetoptArguments {
  std::vector<std::string> words;
  std::vector<char*> argv;
  int argc() const { return static_cast<int>(words.size()); }
};
/// The arguments (without the program name) of program as getopt_long
/// takes them. Also sets getopt_long for a fresh scan that prints nothing
/// itself (optind 0, opterr 0).
void prepareGetopt(const char* program, const std::vector<std::string>& args,
                   GetoptArguments& out);

/// The message for what getopt_long returned on a bad option ('?' or ':';
/// opterr 0 and an option string that begins with ':'), from optind, optopt
/// and argv.
std::string optionProblem(int returned, char* const* argv);

/// How a program without options of its own takes its arguments.
struct PlainArguments {
  const char* program;  ///< name in messages
  const char* help;     ///< the text of --help
  int most;             ///< how many arguments it takes at most
  bool optionsFirst;    ///< options only before the first argument
};

/// Reads --help (or -h) and --version (and ends the program for them), ends
/// with a usage error on any other option or on more than `most` arguments;
/// gives the index in argv of the first argument.
int readPlainArguments(const PlainArguments& plain, int argc, char** argv);
