// An arbitrary converter output through the reader of the correction lists,
// then every line of it taken as a listing line too: its call completed by
// the long-call rule and its received exchange by the exchange rule of every
// band.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "context/run_context.h"
#include "evaluation/corrections.h"
#include "evaluation/listing_format.h"
#include "fuzz/fuzz_support.h"
#include "platform/virtual_control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  fuzz::writeInput("FDCW26.RES",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  auto [run, forms] = fuzz::freshRun();
  readCorrectionLists(*run, *forms);

  TextInput in;
  fuzz::writeInput("ROWS.TXT",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  openInput(in, "ROWS.TXT");
  while (!atEnd(in)) {
    Line line = readLine(in);
    QsoLineLayout layout = chooseLayout(line);
    run->workingCall = callField(line);
    run->workingCall += "   ";
    applyLongCall(*run, run->workingCall);
    std::string_view received = receivedField(line, layout);
    for (int band = -1; band <= kBands; ++band) {
      QsoRow row;
      row.sentNumber = qsoNumberField(line);
      row.received = received;
      applyExchangeFix(*run, band, row);
      // The received exchange keeps its first 4 characters (all of them
      // when it is shorter).
      if (!row.received.view().starts_with(takeText(received, 1, 4))) {
        std::abort();
      }
    }
  }
  closeInput(in);
  return 0;
}
