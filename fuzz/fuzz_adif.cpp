// An arbitrary text through the ADIF reader: every log it gives passes the
// checks of any read log, no more QSOs than the text has tags, and the own
// call is the first record's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/adif_reader.h"
#include "fuzz/fuzz_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  looksLikeAdif(text);
  ContestLog log = readAdif(std::string(text));
  fuzz::checkReadLog(log);
  size_t tags = 0;
  for (char c : text) tags += c == '<';
  FUZZ_REQUIRE(log.qsos.size() <= tags);
  if (!log.qsos.empty()) {
    FUZZ_REQUIRE(log.ownCall == log.text(log.qsos[0], QsoText::sentCall));
  }
  return 0;
}
