// An arbitrary country file through the reader, then arbitrary calls through
// the classifier. The input is the country file, then "--CALLS--", then one
// call per LF-ended line. The one-pass prefix lookup is also checked against
// the lookup key by key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "context/run_context.h"
#include "country/classifier.h"
#include "country/country_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/virtual_control.h"

namespace {

constexpr std::string_view kSeparator = "--CALLS--";

bool keyByKeyHit(const PrefixList& list, std::string_view c) {
  int longest = c.size() < 6 ? static_cast<int>(c.size()) : 6;
  for (int k = longest; k >= 1; --k) {
    for (const Prefix& entry : list) {
      if (entry.view() == takeText(c, 1, k)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find(kSeparator);
  std::string_view countryFile = input.substr(0, split);
  std::string_view calls = split == std::string_view::npos
                               ? std::string_view()
                               : input.substr(split + kSeparator.size());
  fuzz::writeInput("FD.CTY", countryFile);

  auto [run, forms] = fuzz::freshRun();
  readCountryFile(*run, *forms);

  // The table is built once, as the band passes build it.
  const PrefixIndex index =
      indexPrefixes(run->europePrefixes, run->lookAlikePrefixes);
  while (!calls.empty()) {
    size_t end = calls.find('\n');
    std::string_view call = calls.substr(0, end);
    calls = end == std::string_view::npos ? std::string_view()
                                          : calls.substr(end + 1);
    classifyCall(index, call);
    uint8_t hits = prefixHits(index, call);
    if (((hits & kEuropeList) != 0) != keyByKeyHit(run->europePrefixes, call) ||
        ((hits & kLookAlikeList) != 0) !=
            keyByKeyHit(run->lookAlikePrefixes, call)) {
      std::abort();
    }
  }
  return 0;
}
