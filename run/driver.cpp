#include "run/driver.h"

#include "country/country_file.h"
#include "evaluation/band_pass.h"
#include "evaluation/corrections.h"
#include "evaluation/precheck.h"
#include "platform/platform.h"
#include "reports/band_sheet.h"
#include "reports/summary_sheet.h"
#include "run/contest_setup.h"
#include "screen/screens/screens.h"

namespace {

// The checks of the four input files, each over a fresh title screen.
void (*const kPresenceChecks[])(RunContext&) = {
    checkListingPresent, checkBinPresent, checkConverterPresent,
    checkCountryFilePresent};

// Everything after the checks: header, mode, days, evaluation and reports.
void evaluate(RunContext& run) {
  readListingHeader(run);
  checkListingMode(run);
  if (run.modeMismatch) return;
  setContestDays(run);
  readCountryFile(run);
  runConverter(run);
  readCorrectionLists(run);
  precheckListing(run);
  if (run.listingFaulty) return;
  for (const BandName& band : kBandList) {
    evaluateBand(run, band.listing);
    writeBandSheet(run, band.sheet);
  }
  finishRun(run);
}

}  // namespace

void restoreScreen() {
  platform::setTextAttr(15);
  platform::clearScreen();
  platform::gotoXY(1, 1);
}

int runTavo(RunContext& run) {
  startForms(run.forms);
  platform::clearScreen();
  run.rowDate.clear();
  run.filesPresent = true;
  showTitle(run.forms);
  setUpContestDate(run);
  if (!run.dateMissing) {
    for (auto check : kPresenceChecks) {
      showTitle(run.forms);
      check(run);
    }
    if (run.filesPresent) evaluate(run);
  }
  if (run.filesPresent) waitForKey();
  restoreScreen();
  return 0;
}
