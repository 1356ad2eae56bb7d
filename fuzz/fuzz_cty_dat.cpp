// An arbitrary cty.dat through its reader and through fdcty's conversion and
// self-check. Every alias must name an entity that was read and have a
// prefix; every line written must be one that TAVO's reader can take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "country/cty_convert.h"
#include "country/cty_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CtyDatFile dat = readCtyDat(text);
  for (const CtyDatAlias& a : dat.aliases) {
    if (a.prefix.empty() || a.entity < 0 ||
        static_cast<size_t>(a.entity) >= dat.entities.size()) {
      std::abort();
    }
  }
  FdCtySource cty = readFdCtySource(text);
  if (cty.entities.size() != dat.entities.size()) std::abort();
  FdCty fd = convertCty(cty);
  for (const std::string& line : fd.lines) {
    if (line.empty() || line.size() > 255 || line.back() != ';') std::abort();
  }
  selfCheck(cty, fd);
  return 0;
}
