// Whole files in and out for fdcheck. Failures come back as a text that
// names the file, for the one line the program prints before it ends.
#pragma once

#include <string>

/// Reads the regular file path whole into text. False, with error such as
/// "LOG: No such file or directory", when it cannot.
bool readWholeFile(const std::string& path, std::string& text,
                   std::string& error);

/// Writes text to path through a temporary file beside it that is renamed
/// to path at the end, so a failure leaves no partial file. False, with
/// error naming path, when any step fails.
bool writeWholeFile(const std::string& path, const std::string& text,
                    std::string& error);
