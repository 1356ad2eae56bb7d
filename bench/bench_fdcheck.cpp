// The floor of fdcheck, started as a program as fdcheck is: cty.dat read
// and split at its line ends and at the separators of its alias lists, and
// the log read and split at its line ends. The separators found are checked
// against the counts given, so that the splitting cannot be left out; a
// count that differs ends the program with status 1.
//
// Usage: bench_fdcheck CTY LOG CTY_SEPARATORS LOG_LINE_ENDS
#include <cstdio>
#include <cstdlib>

#include "bench/io_floor.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: bench_fdcheck CTY LOG CTY_SEPARATORS LOG_LINE_ENDS\n");
    return 2;
  }
  std::size_t cty = splitAt(argv[1], "\n,;");
  std::size_t log = splitAt(argv[2], "\n");
  if (cty != std::strtoull(argv[3], nullptr, 10) ||
      log != std::strtoull(argv[4], nullptr, 10)) {
    std::fprintf(stderr,
                 "bench_fdcheck: %zu and %zu separators, not %s and %s\n", cty,
                 log, argv[3], argv[4]);
    return 1;
  }
  return 0;
}
