#include "evaluation/precheck.h"

#include "evaluation/listing_format.h"
#include "screen/screens/screens.h"

void precheckListing(RunContext& run, FormRuntime& forms) {
  ContestData& contest = run.contest;
  run.listingFaulty = false;
  // A copy: the box hands its field texts back.
  BoundedText<30> fileName = run.listingFileName;
  run.statusText = "Checking " + fileName + "            ";
  showStatus(forms, run, contest.firstDay, false);

  // Every line is read to the end; only the first mark is reported.
  BoundedText<4> qsoNumber;
  while (!atEnd(run.listingFile)) {
    Line line = readLine(run.listingFile);
    if (!run.listingFaulty && hasNotEuropeMark(line)) {
      qsoNumber = qsoNumberField(line);
      run.listingFaulty = true;
    }
  }
  closeInput(run.listingFile);

  run.statusText.clear();
  showStatus(forms, run, contest.firstDay, false);
  if (run.listingFaulty) showListingFaulty(forms, fileName, qsoNumber);
}
