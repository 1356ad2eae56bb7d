// One run of fdcross from its arguments to its exit status: every entry of
// a contest read and checked as fdcheck checks it, cross-checked against
// the others, printed, and written where --out says.
#pragma once

#include <string>
#include <vector>

/// The text of --help.
const char* fdcrossUsageText();

/// Runs fdcross with args (without the program name). Returns the exit
/// status: 0 when the contest was checked and for --help and --version, 1
/// for an input or output that fails (no entry to check among them), 2 for
/// a usage error.
int runFdcross(const std::vector<std::string>& args);
