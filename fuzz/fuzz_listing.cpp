// An arbitrary listing through the listing header, the pre-check, the six
// band passes and their sheets, on an empty pair of prefix lists and no
// corrections, as a whole run does it after the converter.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "context/run_context.h"
#include "evaluation/band_pass.h"
#include "evaluation/precheck.h"
#include "fuzz/fuzz_support.h"
#include "platform/virtual_control.h"
#include "run/contest_setup.h"
#include "run/sheet_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  fuzz::writeInput("FDCW26.ALL",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  auto [run, forms] = fuzz::freshRun();
  run->listingFileName = "FDCW26.ALL";
  run->europePrefixes = {Prefix("DL"), Prefix("OE"), Prefix("UA")};
  run->lookAlikePrefixes = {Prefix("UA9")};

  readListingHeader(*run);
  checkListingMode(*run, *forms);
  setContestDays(*run);
  precheckListing(*run, *forms);
  PassInput input;
  preparePasses(*run, input);
  for (const Band& band : kBandList) {
    evaluateBand(*run, *forms, band.listing, input);
    writeBandSheet(*run, *forms, band.sheet);
  }
  finishRun(*run, *forms);
  return 0;
}
