// File names of the converter: the logger and the main program spell the
// extensions in capitals, the converter forms them in lower case; on a file
// system that tells the two apart, an existing case variant is used. Where
// more than one exists, the main program and the converter could take
// different files, so the converter refuses to choose.
#pragma once

#include <string>
#include <vector>

/// Every entry in the directory part of `formed` (the current directory when
/// it has none) whose name equals the last part of `formed` without regard
/// to the case of ASCII letters, with that directory part in front, in byte
/// order; empty when there is none or the directory cannot be read.
std::vector<std::string> caseVariants(const std::string& formed);
