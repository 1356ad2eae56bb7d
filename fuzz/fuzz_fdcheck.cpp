// An arbitrary text as fdcheck checks a log: read as Cabrillo when it says
// so, else as ADIF (also where fdcheck would find it no log), then checked,
// scored and written (fuzz::checkWholeLog).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/adif_reader.h"
#include "checker/fdcheck.h"
#include "fuzz/fuzz_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ContestLog log;
  if (!readLogBytes(viewOfText(std::string(text)), log)) {
    log = readAdif(std::string(text));
  }
  fuzz::checkReadLog(log);
  fuzz::checkWholeLog(log);
  return 0;
}
