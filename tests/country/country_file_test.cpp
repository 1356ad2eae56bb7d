/*
 * Checks how the lines of a country file become two prefix lists, one European and one look-alike.
 * The table tests go through check, which feeds the lines of a case in order to readCountryLine by
 * way of readLines and compares both lists as strings. The fixture tests call readCountryFile on a
 * whole file, an empty one and a missing one, with the run started by SetUp before each test body.
 */
#include "country/country_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "country/country_line.h"
#include "platform/virtual_control.h"
#include "tests/support/support.h"
#include "tests/support/test_run.h"

namespace {

using Entries = std::vector<std::string>;

struct Lists {
  Entries europe;
  Entries lookAlike;
};

// Order, blanks, empty entries and duplicates all survive the copy, so a comparison of the result
// covers each of them.
Entries entriesOf(const PrefixList& list) {
  Entries e;
  for (const Prefix& p : list) e.push_back(p.str());
  return e;
}

// The lists that the given lines of a country file give, read in order.
Lists readLines(const std::vector<std::string>& lines) {
  // Both lists start empty for each case but are shared by all its lines. A case can therefore
  // show that a later line appends to the earlier entries, or adds nothing.
  PrefixList europe;
  PrefixList lookAlike;
  for (const std::string& line : lines)
    readCountryLine(europe, lookAlike, line);
  return {entriesOf(europe), entriesOf(lookAlike)};
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  Entries europe;
  Entries lookAlike;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Lists got = readLines(c.lines);
    EXPECT_EQ(got.europe, c.europe) << c.what;
    EXPECT_EQ(got.lookAlike, c.lookAlike) << c.what;
  }
}

// The zone picks the list: 14, 15, 16, 20 and 40 can give European entries, while 17, 21 and 33
// give look-alikes even with NA or AS in the line. For the European zones a capital AS or NA
// anywhere drops the whole line: "KASACHSTAN: 16: 1: EU: UN;" gives nothing because of its name,
// but "Kasan" with a small "as" still gives UA.
TEST(CountryLine, ZonesAndContinents) {
  check({
      {"European zone 14",
       {"Germany: 14: 28: EU: DL,DA,DB,DC;"},
       {"DL", "DA", "DB", "DC"},
       {}},
      {"every European zone",
       {"A: 15: 1: EU: AA;", "B: 16: 1: EU: BB;", "C: 20: 1: EU: CC;",
        "D: 40: 1: EU: DD;"},
       {"AA", "BB", "CC", "DD"},
       {}},
      {"look-alike zones, continent not tested",
       {"Canary Is.: 33: 36: AF: EA8,EH8;", "B: 17: 1: AS: UA9;",
        "C: 21: 1: NA: 4X;"},
       {},
       {"EA8", "EH8", "UA9", "4X"}},
      {"zone 40 with NA", {"Greenland: 40: 5: NA: OX;"}, {}, {}},
      {"zone 20 with AS", {"Turkey: 20: 39: AS: TA;"}, {}, {}},
      {"other zones",
       {"USA: 05: 8: NA: K,W;", "Japan: 25: 45: AS: JA;"},
       {},
       {}},
      {"one-digit zone",
       {"Portugal:  5: 37: EU: CT;", "X: 5: 1: EU: XX;"},
       {},
       {}},
      {"zone digits followed by a blank",
       {"Germany: 14 : 28: EU: DL;"},
       {},
       {}},
      {"AS in the name", {"KASACHSTAN: 16: 1: EU: UN;"}, {}, {}},
      {"NA in a prefix", {"X: 14: 1: EU: DL,NA1;"}, {}, {}},
      {"AS in lower and mixed case",
       {"Kasan: 16: 1: Eu: UA;", "Nairobi: 14: 1: eU: aS,nA;"},
       {"UA", "aS", "nA"},
       {}},
  });
}

// The first prefix is the text that ends at the first separator after the third colon, which is
// why it keeps its last 6 characters: ABCDEFGH gives CDEFGH. If that separator is a ";", the list
// ends there, so 3B and 3C are not taken.
TEST(CountryLine, FirstPrefix) {
  check({
      {"colon right before the prefix", {"A:14:28:DL;"}, {"DL"}, {}},
      {"blanks at the end stay",
       {"Germany: 14: 28: EU: DL ,DA;"},
       {"DL ", "DA"},
       {}},
      {"longer than 6 keeps its last 6",
       {"X: 14: 28: EU: ABCDEFGH,IJ;"},
       {"CDEFGH", "IJ"},
       {}},
      {"single prefix closed by ;",
       {"Monaco: 14: 27: EU: 3A;3B,3C;"},
       {"3A"},
       {}},
      {"fields between third colon and list",
       {"Germany: 14: 28: EU: 51.0: -10.0: DL,DA;"},
       {"DL", "DA"},
       {}},
  });
}

// Unlike the first prefix, these are read forwards from the separator before them: ABCDEFGH gives
// ABCDEF, and a blank after the comma becomes part of the entry. A ";" between them acts like a
// comma.
TEST(CountryLine, FurtherPrefixes) {
  check({
      {"blank after a comma stays",
       {"Sweden: 14: 18: EU: SM,SA, SB;"},
       {"SM", "SA", " SB"},
       {}},
      {"longer than 6 cut to its first 6",
       {"X: 14: 28: EU: DL,ABCDEFGH,DA;"},
       {"DL", "ABCDEF", "DA"},
       {}},
      {"; in mid-line",
       {"Germany: 14: 28: EU: DL,DA;DB,DC;"},
       {"DL", "DA", "DB", "DC"},
       {}},
      {"empty entries", {"X: 14: 28: EU: DL,,DA;"}, {"DL", "", "DA"}, {}},
      {"text after the last separator",
       {"X: 14: 28: EU: DL,DA;rest"},
       {"DL", "DA"},
       {}},
      {"same prefix on two lines",
       {"Germany: 14: 28: EU: DL;", "Germany: 14: 28: EU: DL;"},
       {"DL", "DL"},
       {}},
  });
}

TEST(CountryLine, AtMost62Prefixes) {
  std::string line = "X: 14: 28: EU: ";
  Entries expected;
  // The names run from B0 to H9, a letter and a digit each, so no AS or NA can arise and drop the
  // line. The last one kept is H1, for i = 61.
  for (int i = 0; i < 70; ++i) {
    std::string p = {static_cast<char>('B' + i / 10),
                     static_cast<char>('0' + i % 10)};
    line += p + (i == 69 ? ";" : ",");
    if (i < 62) expected.push_back(p);
  }
  ASSERT_LE(line.size(), 255u);
  Lists got = readLines({line});
  EXPECT_EQ(got.europe, expected);
}

TEST(CountryLine, LinesThatAreNoEntryLinesArePassedOver) {
  // Each follows an entry line whose colon and separator positions would
  // make it yield entries if they were carried over.
  const std::string entry = "Germany: 14: 28: EU: DL;";
  // In the line without colons, 14 stands in columns 10 and 11, just as in the entry line. In the
  // long-name line the third colon falls in column 56.
  check({
      {"empty line", {entry, ""}, {"DL"}, {}},
      {"no colon, 14 where the zone stood",
       {entry, "         14 28  EU  DM,DN;"},
       {"DL"},
       {}},
      {"two colons", {entry, "Germany: 14: 28 EU DM,DN;"}, {"DL"}, {}},
      {"third colon beyond column 50",
       {entry, "Germany" + std::string(40, ' ') + ": 14: 28: EU: DM,DN;"},
       {"DL"},
       {}},
      {"no separator after the third colon",
       {entry, "Germany: 14: 28: EU: DM DN"},
       {"DL"},
       {}},
      {"separator only before the third colon",
       {"Germany: 14: 28: EU: DL,DA;", "A,B: 14: 28: EU: DM"},
       {"DL", "DA"},
       {}},
  });
}

class CountryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }

  // Declared first, so it is constructed before run and forms and destroyed after them.
  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

TEST_F(CountryFileTest, ReadsEveryLineOfTheFile) {
  // The \x1A ends the text, so Finland's OH must not appear. It stands in a literal of its own
  // because the F of "Finland" would otherwise be read as another hex digit of the escape.
  writeFile("fd.cty", dosLines({
                          "Germany: 14: 28: EU: DL,DA;",
                          "",
                          "Canary Is.: 33: 36: AF: EA8,EH8;",
                          "USA: 05: 8: NA: K,W;",
                          "Greenland: 40: 5: NA: OX;",
                          "Sweden: 14: 18: EU: SM,SA, SB;",
                      }) + "\x1A"
                           "Finland: 15: 18: EU: OH;\r\n");
  // Stale entries and a stale status line show that the reader clears them rather than adding to
  // them.
  run.europePrefixes.push_back(Prefix("OLD"));
  run.lookAlikePrefixes.push_back(Prefix("OLD"));
  run.summaries[2].statusLine = "20 m: something";
  readCountryFile(run, forms);
  EXPECT_EQ(entriesOf(run.europePrefixes),
            (Entries{"DL", "DA", "SM", "SA", " SB"}));
  EXPECT_EQ(entriesOf(run.lookAlikePrefixes), (Entries{"EA8", "EH8"}));
  for (const BandSummary& s : run.summaries) EXPECT_EQ(s.statusLine.str(), "");
  // The status screen is up, its step line blank.
  std::vector<std::string> page = platform::virt::pageText();
  EXPECT_NE(page[11].find("Callsign:"), std::string::npos) << page[11];
  EXPECT_EQ(page[20].find("Reading"), std::string::npos) << page[20];
}

TEST_F(CountryFileTest, EmptyFileLeavesBothListsEmpty) {
  writeFile("FD.CTY", "");
  run.europePrefixes.push_back(Prefix("DL"));
  run.lookAlikePrefixes.push_back(Prefix("EA8"));
  readCountryFile(run, forms);
  EXPECT_TRUE(run.europePrefixes.empty());
  EXPECT_TRUE(run.lookAlikePrefixes.empty());
}

// The exit happens in a child process, so the test program itself goes on. The message is a
// regular expression, hence the escaped parentheses.
TEST_F(CountryFileTest, MissingFileEndsTheRun) {
  EXPECT_EXIT(readCountryFile(run, forms), ::testing::ExitedWithCode(2),
              "TAVO: run-time error 2 \\(file not found\\) on FD.CTY");
}

}  // namespace
