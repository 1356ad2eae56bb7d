// fdcheck in the web page: instead of a main, the page's worker calls
// fdcheckRun with the arguments and reads what fdcheck prints to standard
// output and error, as a shell would. See checker/fdcheck.h.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checker/fdcheck.h"
#include "common/cp437.h"

/// Runs fdcheck with count arguments (without the program name), packed one
/// after the other, each ended by a NUL byte; gives its exit status. What it
/// prints is flushed before it returns, so the caller has all of it.
extern "C" EMSCRIPTEN_KEEPALIVE int fdcheckRun(const char* packed, int count) {
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    args.emplace_back(packed);
    packed += args.back().size() + 1;
  }
  int status = runFdcheck(args);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

/// The Unicode code point that code page 437 byte b shows, for the page's
/// view of the sheets (common/cp437.h).
extern "C" EMSCRIPTEN_KEEPALIVE int fdcheckGlyph(int b) {
  return static_cast<int>(cp437ToUnicode(static_cast<uint8_t>(b)));
}
