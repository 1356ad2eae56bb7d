#include "run/driver.h"

#include "country/country_file.h"
#include "evaluation/band_pass.h"
#include "evaluation/corrections.h"
#include "evaluation/precheck.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "reports/sheet_set.h"
#include "run/contest_setup.h"
#include "run/sheet_steps.h"
#include "run/stops.h"
#include "screen/screens/screens.h"

namespace {

// The checks of the four input files, each over a fresh title screen.
void (*const kPresenceChecks[])(RunContext&, FormRuntime&) = {
    checkListingPresent, checkBinPresent, checkConverterPresent,
    checkCountryFilePresent};

}  // namespace

void convertAndReadCorrections(RunContext& run, FormRuntime& forms) {
  runConverter(run, forms);
  readCorrectionLists(run, forms);
}

void evaluateContest(RunContext& run, FormRuntime& forms,
                     CorrectionStep corrections) {
  readListingHeader(run);
  checkListingMode(run, forms);
  if (run.modeMismatch) return;
  setContestDays(run);
  readCountryFile(run, forms);
  corrections(run, forms);
  // The listing is read whole once, for the pre-check and the six passes.
  PassInput input;
  preparePasses(run, input);
  precheckListing(run, forms, input.listing);
  if (run.listingFaulty) return;
  for (const Band& band : kBandList) {
    evaluateBand(run, forms, band.listing, input);
    writeBandSheet(run, forms, band.sheet);
  }
  finishRun(run, forms);
  commitSheets(run);
}

void restoreScreen() {
  platform::setTextAttr(15);
  platform::clearScreen();
  platform::gotoXY(1, 1);
}

int runTavo(RunContext& run, FormRuntime& forms) {
  // One run at a time in a directory: a second one would delete or read the
  // converter output of the first. It stops before it touches anything.
  if (!platform::lockDirectory(".")) {
    refuseRun(kDirectoryInUse,
              "Ein anderer TAVO-Lauf arbeitet schon in diesem Verzeichnis");
  }
  removeStraySheets("");
  startForms(forms);
  platform::clearScreen();
  run.rowDate.clear();
  run.filesPresent = true;
  showTitle(forms);
  setUpContestDate(run, forms);
  if (!run.dateMissing) {
    for (auto check : kPresenceChecks) {
      showTitle(forms);
      check(run, forms);
    }
    if (run.filesPresent) {
      evaluateContest(run, forms, convertAndReadCorrections);
    }
  }
  if (run.filesPresent) waitForKey();
  restoreScreen();
  return runStatus(run);
}
