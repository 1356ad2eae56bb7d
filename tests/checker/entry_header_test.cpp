#include "checker/entry_header.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "checker/cabrillo_reader.h"
#include "checker/cabrillo_writer.h"
#include "tests/checker/checker_support.h"

namespace {

TEST(EntryHeader, FieldDayNamesInAnyCase) {
  const struct {
    const char* contest;
    FieldDayName says;
  } cases[] = {
      {"FD CW", FieldDayName::cw},
      {"fd ssb", FieldDayName::ssb},
      {"IARU-FD-R1-DARC-CW", FieldDayName::cw},
      {"iaru-fd-r1-darc-ssb", FieldDayName::ssb},
      {"Iaru-R1-Field-Day-CW", FieldDayName::cw},
      {"IARU-R1-FIELD-DAY-SSB", FieldDayName::ssb},
      {"FieldDay-Region-1", FieldDayName::anyPart},
      {"darc-fieldday", FieldDayName::anyPart},
      {" FD CW\t", FieldDayName::cw},
      // Other contests, and names that only look like the Field Day's.
      {"CQ-WPX-CW", FieldDayName::none},
      {"DARC-WAEDC-SSB", FieldDayName::none},
      {"ARRL-FD", FieldDayName::none},
      {"FD", FieldDayName::none},
      {"FD RTTY", FieldDayName::none},
      {"IARU-FD-R1-DARC", FieldDayName::none},
      {"", FieldDayName::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fieldDayName(c.contest), c.says) << c.contest;
  }
}

ContestLog logWithHeader(const std::string& header) {
  return readCabrillo("START-OF-LOG: 3.0\n" + header +
                      "QSO:  7010 CW 2026-06-06 1500 DK1ABC 599 1 DL1ABC 599 "
                      "2\nEND-OF-LOG:\n");
}

// The written entry keeps a Field Day name of the log's own that fits the
// part scored; any other CONTEST gives way to the default name.
TEST(EntryHeader, TheWrittenContest) {
  const struct {
    const char* header;
    ContestPart part;
    const char* kept;     // keptContest
    const char* written;  // the CONTEST line of the written entry
  } cases[] = {
      {"CONTEST: fd cw\n", ContestPart::cw, "fd cw", "fd cw"},
      {"CONTEST: FD SSB\n", ContestPart::ssb, "FD SSB", "FD SSB"},
      {"CONTEST: FD SSB\n", ContestPart::cw, "", "IARU-FD-R1-DARC-CW"},
      {"CONTEST: IARU-R1-FIELD-DAY-CW\n", ContestPart::ssb, "",
       "IARU-FD-R1-DARC-SSB"},
      {"CONTEST: DARC-FIELDDAY\n", ContestPart::ssb, "DARC-FIELDDAY",
       "DARC-FIELDDAY"},
      {"CONTEST: FIELDDAY-REGION-1\n", ContestPart::cw, "FIELDDAY-REGION-1",
       "FIELDDAY-REGION-1"},
      {"CONTEST: CQ-WPX-CW\n", ContestPart::cw, "", "IARU-FD-R1-DARC-CW"},
      {"CONTEST:\n", ContestPart::cw, "", "IARU-FD-R1-DARC-CW"},
      {"", ContestPart::ssb, "", "IARU-FD-R1-DARC-SSB"},
      // The first line that names the Field Day counts, before or after
      // another name.
      {"CONTEST: CQ-WPX-CW\nCONTEST: FD CW\n", ContestPart::cw, "FD CW",
       "FD CW"},
      {"CONTEST: FD CW\nCONTEST: CQ-WPX-CW\n", ContestPart::cw, "FD CW",
       "FD CW"},
      {"CONTEST:\nCONTEST: FD SSB\nCONTEST: FD CW\n", ContestPart::cw, "",
       "IARU-FD-R1-DARC-CW"},
  };
  for (const auto& c : cases) {
    ContestLog log =
        logWithHeader(std::string("CALLSIGN: DK1ABC\n") + c.header);
    EXPECT_EQ(keptContest(log, c.part), c.kept) << c.header;
    EntryOverrides over;
    over.part = c.part;
    Entry entry;
    ASSERT_TRUE(settleEntry(log, over, entry));
    CheckResult result = checkLog(log, entry, fixtureCountries());
    std::vector<HeaderTag> written = cabrilloHeader(log, result, {}, "x");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0].tag, "CONTEST");
    EXPECT_EQ(written[0].value, c.written) << c.header;
    EXPECT_EQ(
        std::count_if(written.begin(), written.end(),
                      [](const HeaderTag& h) { return h.tag == "CONTEST"; }),
        1)
        << c.header;
  }
}

// The header file's tags that decide the entry stand instead of the log's,
// where the log's first line of the tag stood, and the own call and station
// kind follow them. Other tags are the writer's business only.
TEST(EntryHeader, TheHeaderFilesEntryTagsAreTheLogs) {
  ContestLog log = logWithHeader(
      "CONTEST: FD CW\nCALLSIGN: DK1ABC\nNAME: Ann\nCALLSIGN: DK1ABC\n"
      "CATEGORY-STATION: FIXED\n");
  ASSERT_EQ(log.stationKind, StationKind::fixed);
  takeEntryTags({{"SOAPBOX", "hi"},
                 {"CALLSIGN", "dk3xyz/p"},
                 {"CATEGORY-STATION", "PORTABLE"},
                 {"CATEGORY-MODE", "SSB"}},
                log);
  std::vector<std::string> lines;
  for (const HeaderTag& h : log.header) lines.push_back(h.tag + ": " + h.value);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "CONTEST: FD CW", "CALLSIGN: dk3xyz/p", "NAME: Ann",
                       "CATEGORY-STATION: PORTABLE", "CATEGORY-MODE: SSB"}));
  EXPECT_EQ(log.ownCall, "DK3XYZ/P");
  EXPECT_EQ(log.stationKind, StationKind::portable);

  // A kind the reader does not know leaves it unstated; no tags, no change.
  takeEntryTags({{"CATEGORY-STATION", "ROVER"}}, log);
  EXPECT_EQ(log.stationKind, StationKind::unstated);
  takeEntryTags({}, log);
  EXPECT_EQ(log.ownCall, "DK3XYZ/P");
  EXPECT_EQ(log.header.size(), 5u);
}

TEST(EntryHeader, NotesOnTheWrittenHeader) {
  const HeaderTag op = {"CATEGORY-OPERATOR", "SINGLE-OP"};
  const HeaderTag power = {"CATEGORY-POWER", "LOW"};
  const struct {
    const char* what;
    const char* logHeader;
    std::vector<HeaderTag> written;
    std::vector<std::string> notes;  // "TAG reason"
  } cases[] = {
      {"all is well", "CONTEST: FD CW\n", {op, power}, {}},
      {"no class tag",
       "",
       {},
       {"CATEGORY-OPERATOR missing", "CATEGORY-POWER missing"}},
      {"no power", "", {op}, {"CATEGORY-POWER missing"}},
      {"a class tag without a value is none",
       "",
       {{"CATEGORY-OPERATOR", ""}, power},
       {"CATEGORY-OPERATOR missing"}},
      // A Cabrillo 2 CATEGORY line is no CATEGORY-OPERATOR.
      {"a version 2 tag",
       "",
       {{"CATEGORY", "SINGLE-OP ALL LOW"}, power},
       {"CATEGORY-OPERATOR missing"}},
      {"another contest, listed first",
       "CONTEST: CQ-WPX-CW\n",
       {},
       {"CONTEST other-contest", "CATEGORY-OPERATOR missing",
        "CATEGORY-POWER missing"}},
      {"another contest, the class given",
       "CONTEST: DARC-WAEDC-CW\n",
       {op, power},
       {"CONTEST other-contest"}},
      {"a CONTEST that names nothing", "CONTEST:\n", {op, power}, {}},
      {"the other part of the Field Day", "CONTEST: FD SSB\n", {op, power}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> notes;
    for (const HeaderNote& n :
         headerNotes(logWithHeader(c.logHeader), c.written)) {
      notes.push_back(n.tag + " " + n.reason);
      EXPECT_FALSE(n.text.empty()) << c.what;
      EXPECT_EQ(n.text.back(), '.') << c.what;
    }
    EXPECT_EQ(notes, c.notes) << c.what;
  }
  std::vector<HeaderNote> wpx =
      headerNotes(logWithHeader("CONTEST: CQ-WPX-CW\n"), {op, power});
  ASSERT_EQ(wpx.size(), 1u);
  EXPECT_EQ(wpx[0].text,
            "The log names the contest CQ-WPX-CW, not the Field Day; check "
            "that it is the right log.");
}

// CALLSIGN, CATEGORY-STATION, CONTEST and CATEGORY-MODE follow one rule
// when they stand more than once: the first line whose value the tag knows
// counts, an empty or unknown one never does, and two lines with a value
// make a note with their lines.
TEST(EntryHeader, TheFirstKnownLineOfAnEntryTagCounts) {
  const struct {
    const char* header;  // from line 2 on
    const char* call;
    bool portable;
    ContestPart part;
    std::vector<int> repeated;  // the lines of the one "repeated" note
  } cases[] = {
      {"CALLSIGN: DL0ABC/P\nCALLSIGN:\n",
       "DL0ABC/P",
       true,
       ContestPart::cw,
       {}},
      {"CALLSIGN:\nCALLSIGN: DL0ABC/P\n",
       "DL0ABC/P",
       true,
       ContestPart::cw,
       {}},
      {"CALLSIGN: DL0ABC/P\nCALLSIGN: DK1XYZ\n",
       "DL0ABC/P",
       true,
       ContestPart::cw,
       {2, 3}},
      {"CALLSIGN: DL0 ABC\nCALLSIGN: dk1xyz\n",
       "DK1XYZ",
       false,
       ContestPart::cw,
       {2, 3}},
      {"CALLSIGN: DK1XYZ\nCATEGORY-STATION: PORTABLE\n"
       "CATEGORY-STATION: ROVER\n",
       "DK1XYZ",
       true,
       ContestPart::cw,
       {3, 4}},
      {"CALLSIGN: DK1XYZ/P\nCATEGORY-STATION: ROVER\nSOAPBOX: x\n"
       "CATEGORY-STATION: fixed\n",
       "DK1XYZ/P",
       false,
       ContestPart::cw,
       {3, 5}},
      {"CALLSIGN: DK1XYZ\nCONTEST: CQ-WW-SSB\nCONTEST: FD SSB\n",
       "DK1XYZ",
       false,
       ContestPart::ssb,
       {3, 4}},
      {"CALLSIGN: DK1XYZ\nCONTEST: FD SSB\nCONTEST: FD CW\n",
       "DK1XYZ",
       false,
       ContestPart::ssb,
       {3, 4}},
      {"CALLSIGN: DK1XYZ\nCATEGORY-MODE: MIXED\nCATEGORY-MODE: SSB\n",
       "DK1XYZ",
       false,
       ContestPart::ssb,
       {3, 4}},
      {"CALLSIGN: DK1XYZ\nCATEGORY-MODE: PH\nCATEGORY-MODE: CW\n",
       "DK1XYZ",
       false,
       ContestPart::ssb,
       {3, 4}},
  };
  for (const auto& c : cases) {
    ContestLog log = logWithHeader(c.header);
    Entry entry;
    ASSERT_TRUE(settleEntry(log, {}, entry)) << c.header;
    EXPECT_EQ(entry.call, c.call) << c.header;
    EXPECT_EQ(entry.portable, c.portable) << c.header;
    EXPECT_EQ(entry.part, c.part) << c.header;
    std::vector<HeaderNote> notes = headerNotes(log, {});
    auto repeated =
        std::find_if(notes.begin(), notes.end(), [](const HeaderNote& n) {
          return std::string(n.reason) == "repeated";
        });
    if (c.repeated.empty()) {
      EXPECT_EQ(repeated, notes.end()) << c.header;
      continue;
    }
    ASSERT_NE(repeated, notes.end()) << c.header;
    EXPECT_EQ(repeated->lines, c.repeated) << c.header;
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const HeaderNote& n) {
                              return std::string(n.reason) == "repeated";
                            }),
              1)
        << c.header;
    // Another contest named beside the Field Day is no other contest.
    for (const HeaderNote& n : notes) {
      EXPECT_STRNE(n.reason, "other-contest") << c.header;
    }
  }
}

}  // namespace
