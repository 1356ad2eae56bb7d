#include "evaluation/precheck.h"

#include "evaluation/listing_format.h"
#include "screen/screens/screens.h"

namespace {

// The pre-check over the lines that forEachLine hands to its callback.
template <typename ForEachLine>
void precheck(RunContext& run, FormRuntime& forms, ForEachLine forEachLine) {
  ContestData& contest = run.contest;
  run.listingFaulty = false;
  // A copy: the box hands its field texts back.
  BoundedText<30> fileName = run.listingFileName;
  run.statusText = "Checking " + fileName + "            ";
  showStatus(forms, run, contest.firstDay, false);

  // Every line is read to the end; only the first mark is reported.
  BoundedText<4> qsoNumber;
  forEachLine([&](std::string_view line) {
    if (!run.listingFaulty && hasNotEuropeMark(line)) {
      qsoNumber = qsoNumberField(line);
      run.listingFaulty = true;
    }
  });
  closeInput(run.listingFile);
  run.faultyQsoNumber = qsoNumber;

  run.statusText.clear();
  showStatus(forms, run, contest.firstDay, false);
  if (run.listingFaulty) showListingFaulty(forms, fileName, qsoNumber);
}

}  // namespace

void precheckListing(RunContext& run, FormRuntime& forms) {
  precheck(run, forms, [&](auto check) {
    while (!atEnd(run.listingFile)) check(readLine(run.listingFile).view());
  });
}

void precheckListing(RunContext& run, FormRuntime& forms,
                     const TextLines& listing) {
  precheck(run, forms, [&](auto check) {
    for (std::size_t i = kListingHeaderLines; i < listing.lines.size(); ++i) {
      check(listing.lines[i]);
    }
  });
}
