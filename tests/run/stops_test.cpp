// The stops of a run: the exit code each one has and the line that says
// what stopped the run and what to do, from the run's flags.
#include "run/stops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run of the part and year given that found all four input files.
RunContext runOf(const char* mode, int fullYear) {
  RunContext run;
  run.contest.mode = mode;
  run.contest.fullYear = fullYear;
  // The year text is the plain remainder without a leading zero, so 2026 gives "26" while a year
  // like 2005 would give "5". The helper therefore suits years whose last two digits are 10 or
  // more.
  run.contest.year = std::to_string(fullYear % 100);
  // Built last, because contestFileName reads the contest fields set above: CW and 2026 give
  // FDCW26.ALL, the name the expected messages quote.
  run.listingFileName = contestFileName(run.contest, ".ALL");
  run.filesPresent = true;
  return run;
}

// A CW run of 2026 whose input check failed. The order of the names matters to callers, since the
// expected messages list the missing files in the order given here.
RunContext missing(const std::vector<std::string>& names) {
  RunContext run = runOf("CW", 2026);
  run.filesPresent = false;
  run.missingFiles = names;
  return run;
}

// The mode is the part the date selected and the listing is the MODE found in the file's header.
// Blanks for the listing stand for a header without a mode.
RunContext listingOfMode(const char* mode, int fullYear, const char* listing) {
  RunContext run = runOf(mode, fullYear);
  // The flag is set by hand: runStatus is tested on the run's flags, not on a comparison of the
  // two modes.
  run.modeMismatch = true;
  run.contest.listingMode = listing;
  // The file name follows the part of the date, not the mode of the listing: a PH listing in a CW
  // run is still expected as FDCW26.ALL.
  run.listingFileName = contestFileName(run.contest, ".ALL");
  return run;
}

}  // namespace

TEST(Stops, EachStopHasItsCodeAndSaysWhatToDo) {
  // The files count as present in this run, so the date flag alone has to produce kNoSystemDate.
  RunContext noDate = runOf("CW", 2026);
  noDate.dateMissing = true;
  RunContext faulty = runOf("CW", 2026);
  faulty.listingFaulty = true;
  // Padded to four characters on purpose: the message has to show the number without its blanks,
  // as "QSO-Nr. 17".
  faulty.faultyQsoNumber = "  17";
  // The table fixes the grammar as well as the facts: one name takes "Die Datei ... fehlt",
  // several take "Die Dateien ... fehlen", with "und" before the last. FD.CTY is made by fdcty
  // rather than copied, so it gets a clause of its own after the files to copy. The dates
  // suggested are the first Saturday of June for CW and of September for PH, for example
  // 2026-09-05.
  const struct {
    const char* what;
    RunContext run;
    // The path is expected in the message when BZK.EXE is among the missing files. The country
    // file case passes a path too and must not show it; with an empty path the text speaks of the
    // supplied version instead.
    std::string installed;  ///< the BZK.EXE beside tavo
    RunStatus status;
    const char* message;
  } cases[] = {
      {"complete", runOf("CW", 2026), "", kRunComplete, ""},
      {"no date", noDate, "", kNoSystemDate,
       "Das System-Datum ist nicht vorhanden; bitte die Uhr des Systems "
       "stellen oder den Tag mit --date=JJJJ-MM-TT angeben"},
      {"country file", missing({"FD.CTY"}), "/opt/bin/BZK.EXE", kInputMissing,
       "Die Datei FD.CTY fehlt in diesem Directory; fdcty macht FD.CTY aus "
       "cty.dat"},
      {"listing", missing({"FDPH26.ALL"}), "", kInputMissing,
       "Die Datei FDPH26.ALL fehlt in diesem Directory; bitte hierher "
       "kopieren: die WAE-Ergebnis-Datei von CT als FDPH26.ALL"},
      {"converter, one installed", missing({"BZK.EXE"}), "/opt/bin/BZK.EXE",
       kInputMissing,
       "Die Datei BZK.EXE fehlt in diesem Directory; bitte hierher kopieren: "
       "/opt/bin/BZK.EXE"},
      {"converter, none installed", missing({"BZK.EXE"}), "", kInputMissing,
       "Die Datei BZK.EXE fehlt in diesem Directory; bitte hierher kopieren: "
       "die mitgelieferte Version von BZK.EXE"},
      {"binary log and country file", missing({"FDCW26.BIN", "FD.CTY"}), "",
       kInputMissing,
       "Die Dateien FDCW26.BIN und FD.CTY fehlen in diesem Directory; bitte "
       "hierher kopieren: die WAE-.BIN-Datei von CT als FDCW26.BIN; fdcty "
       "macht FD.CTY aus cty.dat"},
      {"all four", missing({"FDCW26.ALL", "FDCW26.BIN", "BZK.EXE", "FD.CTY"}),
       "/usr/bin/BZK.EXE", kInputMissing,
       "Die Dateien FDCW26.ALL, FDCW26.BIN, BZK.EXE und FD.CTY fehlen in "
       "diesem Directory; bitte hierher kopieren: die WAE-Ergebnis-Datei von "
       "CT als FDCW26.ALL, die WAE-.BIN-Datei von CT als FDCW26.BIN und "
       "/usr/bin/BZK.EXE; fdcty macht FD.CTY aus cty.dat"},
      {"phone listing in June", listingOfMode("CW", 2026, "PH"), "",
       kOtherModeListing,
       "Das Datum wählt den CW-Teil 2026, FDCW26.ALL ist aber ein PH-Log; den "
       "PH-Teil wählt --date=2026-09-05, seine Dateien heißen FDPH26.ALL und "
       "FDPH26.BIN"},
      {"CW listing in September", listingOfMode("PH", 2027, "CW"), "",
       kOtherModeListing,
       "Das Datum wählt den PH-Teil 2027, FDPH27.ALL ist aber ein CW-Log; den "
       "CW-Teil wählt --date=2027-06-05, seine Dateien heißen FDCW27.ALL und "
       "FDCW27.BIN"},
      {"RTTY listing", listingOfMode("CW", 2026, "RTTY"), "", kOtherModeListing,
       "Das Datum wählt den CW-Teil 2026, FDCW26.ALL ist aber kein CW-Log "
       "(MODE: RTTY); --date=JJJJ-MM-TT wählt einen anderen Teil"},
      {"no mode in the header", listingOfMode("PH", 2026, "    "), "",
       kOtherModeListing,
       "Das Datum wählt den PH-Teil 2026, FDPH26.ALL ist aber kein PH-Log "
       "(ohne MODE); --date=JJJJ-MM-TT wählt einen anderen Teil"},
      {"faulty listing", faulty, "", kListingFaulty,
       "Die Datei FDCW26.ALL ist fehlerhaft: \"NOT EUROPE\" bei QSO-Nr. 17; "
       "der Prefix fehlt wohl in den CTY-Files von CT, bitte dort nachtragen "
       "und die Liste neu ausgeben"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runStatus(c.run), c.status);
    // The empty list of directory entries keeps the hint about files of other parts out of these
    // messages. A complete run must give an empty message.
    EXPECT_EQ(stopMessage(c.run, c.installed, {}), c.message);
  }
}

// A listing or binary log missing where those of other parts or years lie
// (a wrong date, most likely): the line names them as they stand and the
// date that selects each part, in the order of the calendar.
TEST(Stops, AMissingLogNamesTheContestFilesOfOtherParts) {
  RunContext cw27 = missing({"FDCW27.ALL", "FDCW27.BIN"});
  // missing() builds a run of 2026, so the full year and its two-digit text are both moved to 2027
  // to stay in step. The expected names FDCW27.ALL and FDCW27.BIN are the ones handed to
  // missing().
  cw27.contest.fullYear = 2027;
  cw27.contest.year = "27";
  const char* kCw27 =
      "Die Dateien FDCW27.ALL und FDCW27.BIN fehlen in diesem Directory; "
      "bitte hierher kopieren: die WAE-Ergebnis-Datei von CT als FDCW27.ALL "
      "und die WAE-.BIN-Datei von CT als FDCW27.BIN";
  // A std::string, so that the cases can append to it with +. The 2027 text above is a plain
  // character pointer and has to be wrapped in std::string before a literal can be added.
  const std::string kCw26 =
      "Die Dateien FDCW26.ALL und FDCW26.BIN fehlen in diesem Directory; "
      "bitte hierher kopieren: die WAE-Ergebnis-Datei von CT als FDCW26.ALL "
      "und die WAE-.BIN-Datei von CT als FDCW26.BIN";
  // The entries are deliberately unsorted. Within a part the .ALL file is expected before the .BIN
  // file, and parts follow their dates: FDCW25, FDCW26, FDPH26. Names match in any case but are
  // printed as they stand. Year 99 is read as 1999 in a run of 2026. The run's own listing is not
  // offered as a file of another part, and near misses such as FDCW2.ALL, FDRY25.ALL or
  // FDCW25.ALL.bak add nothing.
  const struct {
    const char* what;
    RunContext run;
    std::vector<std::string> entries;  ///< the files of the directory
    std::string message;
  } cases[] = {
      {"the last year's part",
       cw27,
       {"FD.CTY", "FDCW26.BIN", "BZK.EXE", "FDCW26.ALL"},
       std::string(kCw27) +
           "; hier liegen aber FDCW26.ALL und FDCW26.BIN (--date=2026-06-06 "
           "wählt den CW-Teil 2026)"},
      {"the phone part of the year, in any case",
       missing({"FDCW26.ALL", "FDCW26.BIN"}),
       {"FDPH26.bin", "fdph26.all"},
       kCw26 +
           "; hier liegen aber fdph26.all und FDPH26.bin (--date=2026-09-05 "
           "wählt den PH-Teil 2026)"},
      {"one file",
       missing({"FDCW26.ALL", "FDCW26.BIN"}),
       {"FDPH25.ALL"},
       kCw26 + "; hier liegt aber FDPH25.ALL (--date=2025-09-06 wählt den "
               "PH-Teil 2025)"},
      {"parts by the calendar",
       cw27,
       {"FDPH26.ALL", "FDCW26.BIN", "FDCW25.ALL"},
       std::string(kCw27) +
           "; hier liegen aber FDCW25.ALL (--date=2025-06-07 wählt den "
           "CW-Teil 2025), FDCW26.BIN (--date=2026-06-06 wählt den CW-Teil "
           "2026) und FDPH26.ALL (--date=2026-09-05 wählt den PH-Teil 2026)"},
      {"a year of the century before",
       missing({"FDCW26.ALL", "FDCW26.BIN"}),
       {"FDCW99.ALL"},
       kCw26 + "; hier liegt aber FDCW99.ALL (--date=1999-06-05 wählt den "
               "CW-Teil 1999)"},
      {"the part's own listing beside another part's binary log",
       missing({"FDCW26.BIN"}),
       {"FDCW26.ALL", "FDPH26.BIN"},
       "Die Datei FDCW26.BIN fehlt in diesem Directory; bitte hierher "
       "kopieren: die WAE-.BIN-Datei von CT als FDCW26.BIN; hier liegt aber "
       "FDPH26.BIN (--date=2026-09-05 wählt den PH-Teil 2026)"},
      {"no contest file among them",
       missing({"FDCW26.ALL", "FDCW26.BIN"}),
       {"FDCW25.RES", "FDCW25.SUM", "FDCW2.ALL", "FDRY25.ALL", "FDCWXX.BIN",
        "FDCW25.ALL.bak", "XFDCW25.ALL", "FD.CTY"},
       kCw26},
      {"only the converter and the country file missing",
       missing({"BZK.EXE", "FD.CTY"}),
       {"FDPH26.ALL", "FDPH26.BIN"},
       "Die Dateien BZK.EXE und FD.CTY fehlen in diesem Directory; bitte "
       "hierher kopieren: die mitgelieferte Version von BZK.EXE; fdcty macht "
       "FD.CTY aus cty.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No converter path is passed, so the case that lacks BZK.EXE expects the wording for none
    // installed. That case also shows that files of other parts are mentioned when a listing or
    // binary log is missing, not for the converter or country file.
    EXPECT_EQ(stopMessage(c.run, "", c.entries), c.message);
  }
}

// The date is checked first: without it the run checks no file, so the
// flags of the files say nothing.
TEST(Stops, AMissingDateComesBeforeEverythingElse) {
  // Three stops are flagged at once here: the missing file, the missing date and the wrong mode.
  // The status has to be that of the date.
  RunContext run = missing({"FD.CTY"});
  run.dateMissing = true;
  run.modeMismatch = true;
  EXPECT_EQ(runStatus(run), kNoSystemDate);
}
