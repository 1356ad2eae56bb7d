// An arbitrary CT contest as fdcheck reads a CT directory: the listing is
// the input up to its first Ctrl-Z, the binary log what follows it (the
// first byte after it says CW or phone). The log is then checked, scored
// and written (fuzz::checkWholeLog).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/ct_reader.h"
#include "fuzz/fuzz_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\x1a');
  std::string_view listing = input.substr(0, split);
  std::string_view rest = split == std::string_view::npos
                              ? std::string_view()
                              : input.substr(split + 1);
  bool phone = !rest.empty() && (rest[0] & 1) != 0;
  std::string_view binaryLog = rest.empty() ? rest : rest.substr(1);
  ContestLog log = readCtContest(
      listing, binaryLog, phone ? ContestPart::ssb : ContestPart::cw, 2026);
  fuzz::checkReadLog(log);
  fuzz::checkWholeLog(log);
  return 0;
}
