// An arbitrary converter output through the reader of the correction lists,
// then every line of it taken as a listing line too: its call completed by
// the long-call rule and its received exchange by the exchange rule of every
// band. The lookup by key must give what walking the lists gives, and so
// must the row completion of the band passes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "context/run_context.h"
#include "evaluation/correction_index.h"
#include "evaluation/corrections.h"
#include "evaluation/listing_format.h"
#include "fuzz/fuzz_support.h"
#include "platform/virtual_control.h"

namespace {

// The rules as they read, each walking its list from the first entry.
void walkLongCalls(const CorrectionLists& lists, BoundedText<14>& workingCall) {
  for (const BoundedText<13>& longCall : lists.longCalls) {
    if (workingCall.take(1, 10) == longCall.take(1, 10)) {
      workingCall = longCall;
    }
  }
}
void walkExchangeFixes(const CorrectionLists& lists, int bandIndex,
                       const BoundedText<14>& workingCall, QsoRow& row) {
  if (bandIndex < 0 || bandIndex >= kBands) return;
  for (const ExchangeFix& fix :
       lists.exchangeFixes[static_cast<size_t>(bandIndex)]) {
    if (fix.qsoNumber == row.sentNumber && fix.call == workingCall) {
      row.received = row.received.take(1, 4) + fix.receivedNumber;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  fuzz::writeInput("FDCW26.RES",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  auto [run, forms] = fuzz::freshRun();
  readCorrectionLists(*run, *forms);
  CorrectionIndex index = indexCorrections(run->corrections);

  TextInput in;
  fuzz::writeInput("ROWS.TXT",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  openInput(in, "ROWS.TXT");
  while (!atEnd(in)) {
    Line line = readLine(in);
    QsoLineLayout layout = chooseLayout(line);
    run->workingCall = callField(line);
    run->workingCall += "   ";
    BoundedText<14> walked = run->workingCall;
    walkLongCalls(run->corrections, walked);
    applyLongCall(index, run->workingCall);
    if (run->workingCall != walked.view()) std::abort();
    std::string_view received = receivedField(line, layout);
    for (int band = -1; band <= kBands; ++band) {
      QsoRow row;
      row.sentNumber = qsoNumberField(line);
      row.received = received;
      QsoRow walkedRow = row;
      walkExchangeFixes(run->corrections, band, run->workingCall, walkedRow);
      applyExchangeFix(index, band, run->workingCall, row);
      if (row.received != walkedRow.received.view()) std::abort();
      QsoRow completed;
      completeRow(index, band, line, layout, completed);
      if (completed.call != walked.view() ||
          completed.sentNumber != row.sentNumber.view() ||
          completed.received != row.received.view()) {
        std::abort();
      }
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
