// Whole files in for fdcheck (they go out through platform::writeWholeFile).
// Failures come back as a text that names the file, for the one line the
// program prints before it ends.
#pragma once

#include <string>

/// Reads the regular file path whole into text. False, with error such as
/// "LOG: No such file or directory", when it cannot; a FIFO or a device is
/// "not a file", found without waiting for a writer.
bool readWholeFile(const std::string& path, std::string& text,
                   std::string& error);
