// File names of the converter: the logger and the main program spell the
// extensions in capitals, the converter forms them in lower case; on a file
// system that tells the two apart, an existing case variant is used.
#pragma once

#include <string>

/// The name to use for `formed`: in the directory part of `formed` (the
/// current directory when it has none), an entry whose name equals the last
/// part of `formed` without regard to the case of ASCII letters. An entry of
/// exactly that spelling wins, otherwise the first match in byte order; with
/// no match, or no readable directory, `formed` itself.
std::string resolveCaseVariant(const std::string& formed);
