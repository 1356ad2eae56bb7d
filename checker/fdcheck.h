// One run of fdcheck from its arguments to its exit status: read the log
// and the country file, check and score, print, and write what was asked
// for. The program's main only hands its arguments over.
#pragma once

#include <string>
#include <vector>

#include "checker/log.h"

/// Reads the text of a log file: Cabrillo when its first line that is not
/// blank says so, else ADIF; a UTF-8 byte order mark before either is passed
/// over. False when the text is neither. The bytes must be fewer than
/// kMaxLogFileBytes.
bool readLogBytes(FileView bytes, ContestLog& log);

/// Runs fdcheck with args (without the program name); the result goes to
/// standard output, failures to standard error, each as one line. Returns
/// the exit status on every path, as the other programs end with it
/// (common/command_line.h): 0 when the log was scored and for --help and
/// --version, 1 for an input or output that fails, 2 for a usage error.
/// Nothing of a run is kept for the next: a process may run it again.
int runFdcheck(const std::vector<std::string>& args);
