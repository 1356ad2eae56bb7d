/*
 * Month and year of the system date decide the contest part, and from these the names of the
 * listing and the .BIN file are built, so setUpContestDate has to run before the presence checks.
 * readListingHeader then opens the listing under the name checkListingPresent stored, and
 * checkListingMode compares the mode found there with the date's. Results pass from step to step
 * in RunContext. A missing file or a wrong mode only sets a flag for the caller to act on, while
 * case variants of a name end the run at once.
 */
#include "run/contest_setup.h"

#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/conversions.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "screen/screens/screens.h"

namespace {

// The month texts of the phone part; every other month is the CW part.
constexpr const char* kPhoneMonths[] = {"09", "08", "10"};

// The converter and TAVO might take different case variants of one name for
// the file, so a name that exists in more than one case ends the run before
// anything is written.
void refuseCaseVariants(const std::string& name) {
  std::vector<std::string> variants = platform::caseVariants(".", name);
  if (variants.size() < 2) return;
  std::string names;
  for (size_t i = 0; i < variants.size(); ++i) {
    // Three names become "A, B und C": the comma stands before B, "und" before the last name.
    if (i > 0) names += i + 1 < variants.size() ? ", " : " und ";
    names += variants[i];
  }
  refuseRun(kCaseVariants,
            names +
                (variants.size() == 2 ? " gibt es beide" : " gibt es alle") +
                "; bitte nur eine behalten");
}

bool isPresent(const std::string& name) {
  refuseCaseVariants(name);
  return platform::entryKind(platform::findEntry(name)) ==
         platform::EntryKind::file;
}

// A failing presence check: its box, then one key.
void reportMissing(RunContext& run, const std::string& name) {
  // The flag is only lowered here, so the remaining checks still run and missingFiles collects the
  // names in the order of the checks.
  run.filesPresent = false;
  run.missingFiles.push_back(name);
  waitForKey();
}

}  // namespace

void waitForKey() {
  platform::gotoXY(78, 24);
  // An extended key is one key: its second code is taken with it.
  if (platform::readKey() == 0) platform::readKey();
}

std::string firstContestDay(int fullYear, bool phone) {
  int month = phone ? 9 : 6;
  int day = firstSaturday(fullYear, month);
  return twoDigits(day) + "." + twoDigits(month) + "." + twoDigits(fullYear);
}

void setUpContestDate(RunContext& run, FormRuntime& forms) {
  run.dateMissing = false;
  std::string date = todayText();
  ContestData& c = run.contest;
  // Positions count from 1 in a DD.MM.YYYY text: for 5 September 2026 the month "09" stands at 4,
  // the full year "2026" at 7 and its last two digits "26" at 9.
  c.year = takeText(date, 9, 2);
  c.month = takeText(date, 4, 2);
  c.fullYear = textToNumber(takeText(date, 7, 4));
  c.mode = "CW";
  for (const char* month : kPhoneMonths) {
    if (c.month == month) c.mode = "PH";
  }
  if (c.month == "06") c.mode = "CW";
  if (c.month == "00") {
    run.dateMissing = true;
    showDateMissing(forms);
  }
}

void checkListingPresent(RunContext& run, FormRuntime& forms) {
  resetFields(forms);
  run.listingFileName = contestFileName(run.contest, ".ALL");
  if (std::string name = run.listingFileName.str(); !isPresent(name)) {
    showListingMissing(forms, run.listingFileName);
    reportMissing(run, name);
  }
}

void checkBinPresent(RunContext& run, FormRuntime& forms) {
  resetFields(forms);
  BoundedText<30> name = contestFileName(run.contest, ".BIN");
  if (std::string missing = name.str(); !isPresent(missing)) {
    showBinMissing(forms, name);
    reportMissing(run, missing);
  }
}

void checkConverterPresent(RunContext& run, FormRuntime& forms) {
  resetFields(forms);
  if (!isPresent("BZK.EXE")) {
    showConverterMissing(forms);
    reportMissing(run, "BZK.EXE");
  }
}

void checkCountryFilePresent(RunContext& run, FormRuntime& forms) {
  resetFields(forms);
  run.countryFileName = "FD.CTY";
  if (!isPresent(run.countryFileName.str())) {
    showCountryFileMissing(forms);
    reportMissing(run, run.countryFileName.str());
  }
}

void readListingHeader(RunContext& run) {
  openInput(run.listingFile, run.listingFileName.view());
  readLine(run.listingFile);
  readLine(run.listingFile);
  Line header = readLine(run.listingFile);
  // The labels may start at any of the first 45 columns. A value begins right behind its label:
  // with "CALLSIGN:" at column 1 the callsign is columns 10 to 23. A label that isn't found leaves
  // its field as it was.
  for (int p = 1; p <= 45; ++p) {
    if (header.take(p, 9) == "CALLSIGN:") {
      run.contest.callsign = header.take(p + 9, 14);
    }
    if (header.take(p, 5) == "MODE:") {
      run.contest.listingMode = header.take(p + 5, 4);
    }
  }
  for (int line = 4; line <= 7; ++line) readLine(run.listingFile);
}

void checkListingMode(RunContext& run, FormRuntime& forms) {
  run.modeMismatch = false;
  BoundedText<4>& listingMode = run.contest.listingMode;
  // One letter settles the part: a C makes the text "CW", an S makes it "PH", so "SSB" counts as
  // phone. A text with neither letter is compared as it stands.
  for (int i = 1; i <= 4; ++i) {
    if (listingMode.at(i) == 'C') listingMode = "CW";
    if (listingMode.at(i) == 'S') listingMode = "PH";
  }
  if (!(listingMode == run.contest.mode)) {
    run.modeMismatch = true;
    showModeMismatch(forms, run.contest.mode, listingMode);
  }
}

void setContestDays(RunContext& run) {
  ContestData& c = run.contest;
  c.firstDay = firstContestDay(c.fullYear, c.mode == "PH");
  // A first Saturday falls on day 1 to 7, so its second digit is the whole day and the Sunday, 2
  // to 8, stays in the same month with one digit. "05.09.26" gives 5, then "0" + "6" + ".09.26".
  int d = c.firstDay.length() >= 2 ? textToNumber(c.firstDay.take(2, 1)) : 0;
  c.secondDay = "0" + numberToText(d + 1) + std::string(c.firstDay.take(3, 6));
}
