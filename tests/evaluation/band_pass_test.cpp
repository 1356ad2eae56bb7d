// The band pass over small listings: which lines become rows, the row
// fields, the corrections, the points, the band-change notes and the band's
// summary texts.
#include "evaluation/band_pass.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "platform/virtual_control.h"
#include "tests/evaluation/evaluation_support.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

// Fixture of the band pass tests. A test writes a listing, sets corrections in run where it needs
// them, calls evaluateBand for one band text and then reads run.bandTable for the rows and
// run.summaries for the totals. The summaries are indexed by band: 10 m is 0, 20 m is 2 and 160 m
// is 5.
class BandPass : public testing::Test {
 protected:
  void SetUp() override {
    startTestRun(run, forms);
    // The two prefix lists decide the continent behind the points. A call found in neither, such
    // as W1ABC, counts as non-European, and a look-alike prefix wins over the shorter European
    // one: UA3ABC/M earns 4 points, UA9ABC/P earns 6.
    run.europePrefixes = {"DL", "PA", "OH", "F", "UA"};
    run.lookAlikePrefixes = {"UA9"};
  }

  // Puts the usual header before the given lines and replaces the listing of an earlier call, so a
  // test can loop over several listings in one directory.
  void writeListing(const std::vector<std::string>& lines) {
    std::vector<std::string> all = listingHeader();
    all.insert(all.end(), lines.begin(), lines.end());
    writeFile("FDCW26.ALL", dosLines(all));
  }

  // Rows count from 1 here, as in the listing. The bounds check of at() makes a missing row fail
  // the test instead of reading past the table. Don't keep the reference across another
  // evaluateBand, which fills the table anew.
  const QsoRow& row(int n) { return run.bandTable.rows.at(n - 1); }

  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

TEST_F(BandPass, RowFieldsInTheWidthsOfTheListing) {
  // The same two contacts must give the same fields in each line layout. The row count of 2 on
  // every round also shows that rows of the previous round are gone.
  for (int layout : {74, 75, 76}) {
    writeListing(
        {qsoLine({.time = "0012",
                  .call = "DL1ABC",
                  .sent = "  42",
                  .received = "599 042",
                  .multiplier = "DL",
                  .band = "15 ",
                  .layout = layout}),
         qsoLine({.call = "DL1ABCDEFG", .band = "15 ", .layout = layout})});
    evaluateBand(run, forms, "15 ");
    ASSERT_EQ(run.bandTable.rows.size(), 2u) << layout;
    EXPECT_EQ(row(1).time.view(), "0012") << layout;
    // Text fields keep their blanks up to the full column width: 13 for the call, 8 for the
    // received report and number, 5 for the multiplier. Only the points come without padding.
    EXPECT_EQ(row(1).call.view(), "DL1ABC       ") << layout;
    EXPECT_EQ(row(1).sentNumber.view(), "  42") << layout;
    EXPECT_EQ(row(1).received.view(), "599 042 ") << layout;
    EXPECT_EQ(row(1).multiplier.view(), "DL   ") << layout;
    EXPECT_EQ(row(1).points.view(), "2") << layout;
    EXPECT_FALSE(row(1).duplicate) << layout;
    EXPECT_EQ(row(1).bandChangeTo.view(), "") << layout;
    EXPECT_EQ(row(2).call.view(), "DL1ABCDEFG   ") << layout;
    EXPECT_EQ(row(2).multiplier.view(), "     ") << layout;
  }
  // The band text brings its own trailing blank, hence two blanks before "Meter". The blanks at
  // the end fill the status text to 64 characters: 38 of text and 26 of filling.
  EXPECT_EQ(shownStatusText(),
            "Reading FDCW26.ALL : 15  Meter ...... " + blanks(26));
  EXPECT_EQ(run.listingFile.file, nullptr) << "the listing is closed";
}

TEST_F(BandPass, ReadsTheListingUnderTheNameOfTheSetUp) {
  std::vector<std::string> all = listingHeader();
  all.push_back(qsoLine({.call = "DL1ABC", .band = "20 "}));
  writeFile("OTHER.ALL", dosLines(all));
  // The name must be set before the pass, which opens the listing under it and shows it in the
  // status text too.
  run.listingFileName = "OTHER.ALL";
  evaluateBand(run, forms, "20 ");
  ASSERT_EQ(run.bandTable.rows.size(), 1u);
  EXPECT_EQ(row(1).call.view(), "DL1ABC       ");
  // The name is one character shorter than FDCW26.ALL, so one more blank fills the same 64
  // characters.
  EXPECT_EQ(shownStatusText(),
            "Reading OTHER.ALL : 20  Meter ...... " + blanks(27));
}

// A European station earns 2 points, any other 3; a portable suffix doubles that and a duplicate
// gets 0. The suffix must end the call and be P or consist of M's: /MM and /MMM count, /PM, /5 and
// the inner /P of DL1/P/QRP do not. A bare "/P" has no known prefix, so it earns 3 x 2 = 6.
TEST_F(BandPass, PointsByDuplicateContinentAndPortableSuffix) {
  struct Case {
    const char* call;
    bool duplicate;
    const char* points;
  } cases[] = {
      {"DL1ABC", false, "2"},     {"DL1ABC/P", false, "4"},
      {"W1ABC", false, "3"},      {"W1ABC/M", false, "6"},
      {"DL1ABC/5", false, "2"},   {"DL1ABC/MM", false, "4"},
      {"DL/PA3ABC", false, "2"},  {"DL1A/MMM", false, "4"},
      {"UA9ABC/P", false, "6"},   {"UA3ABC/M", false, "4"},
      {"DL1ABC/P", true, "0"},    {"W1ABC", true, "0"},
      {"W1ABC/PM", false, "3"},   {"DL1ABCD/MM", false, "4"},
      {"DL1ABCDE/M", false, "4"}, {"DL1ABCDE/X", false, "2"},
      {"DL1/P/QRP", false, "2"},  {"/P", false, "6"},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    lines.push_back(qsoLine({.call = c.call, .duplicate = c.duplicate}));
  }
  writeListing(lines);
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(run.bandTable.rows[i].points.view(), c.points) << c.call;
    EXPECT_EQ(run.bandTable.rows[i].duplicate, c.duplicate) << c.call;
  }
}

TEST_F(BandPass, DuplicatesStayRowsAndKeepTheirMultiplier) {
  writeListing({qsoLine({.multiplier = "DL"}),
                qsoLine({.multiplier = "DL", .duplicate = true}),
                qsoLine({.duplicate = true}),
                qsoLine({.multiplier = "    F"})});
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 4u);
  const BandSummary& s = run.summaries[0];
  EXPECT_EQ(s.validText.view(), "   2");
  EXPECT_EQ(s.multText.view(), "  3");
  EXPECT_EQ(s.pointSum, 4);
  EXPECT_EQ(s.pointsText.view(), "   4");
}

TEST_F(BandPass, OnlyQsoLinesOfTheBandInWork) {
  // Three of the six lines drop out: the one with report 579, the one whose band is "100", and the
  // last, cut to 70 characters, where "10 " stands only in the multiplier field and must not be
  // taken for the band.
  writeListing(
      {qsoLine({.call = "DL1AAA"}),
       qsoLine({.call = "DL1BBB", .report = "579"}),
       qsoLine({.call = "DL1CCC", .report = "59"}),
       qsoLine({.call = "DL1DDD", .band = "100"}),
       qsoLine({.call = "DL1EEE", .band = "10 ", .layout = 74}),
       qsoLine({.call = "DL1FFF", .multiplier = "10 "}).substr(0, 70)});
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 3u);
  EXPECT_EQ(row(1).call.view(), "DL1AAA       ");
  EXPECT_EQ(row(2).call.view(), "DL1CCC       ");
  EXPECT_EQ(row(3).call.view(), "DL1EEE       ");

  // The band text is compared as given, its trailing blank included.
  for (BandSummary& s : run.summaries) s = BandSummary{};
  // Without its blank the text matches no line and no band, so no summary is filled. The reset
  // just before is needed, or the status line of the first pass would still be there.
  evaluateBand(run, forms, "10");
  EXPECT_TRUE(run.bandTable.rows.empty());
  for (const BandSummary& s : run.summaries) EXPECT_TRUE(s.statusLine.empty());
}

// A row gets a note when the next contact in the listing is on another band, and the note names
// that band. The order here is 10, 10, 20, 10, 15: on 10 m the second row notes "20 " and the
// third "15 ", while the 15 m row ends the listing and stays without one.
TEST_F(BandPass, BandChangeNotesOnTheLastRowOfEachStretch) {
  writeListing({qsoLine({.call = "DL1AAA", .band = "10 "}),
                qsoLine({.call = "DL1BBB", .band = "10 "}),
                qsoLine({.call = "DL1CCC", .band = "20 ", .layout = 74}),
                qsoLine({.call = "DL1DDD", .band = "10 "}),
                qsoLine({.call = "DL1EEE", .band = "15 ", .layout = 75})});
  struct Case {
    const char* band;
    std::vector<std::string> notes;
  } cases[] = {{"10 ", {"", "20 ", "15 "}},
               {"20 ", {"10 "}},
               {"15 ", {""}},
               {"40 ", {}}};
  for (const Case& c : cases) {
    evaluateBand(run, forms, c.band);
    ASSERT_EQ(run.bandTable.rows.size(), c.notes.size()) << c.band;
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(run.bandTable.rows[i].bandChangeTo.view(), c.notes[i])
          << c.band << " row " << i + 1;
    }
  }
}

// The 30 m line, the 579 line and the plain text are passed over, so the stretch on 10 m ends at
// the 20 m line. The 40 m line after it must not overwrite the note already set.
TEST_F(BandPass, LinesOutsideTheSixBandsDoNotEndAStretch) {
  writeListing({qsoLine({.call = "DL1AAA", .band = "10 "}),
                qsoLine({.call = "DL1BBB", .band = "30 "}),
                qsoLine({.call = "DL1CCC", .report = "579", .band = "15 "}),
                "NOT A QSO LINE", qsoLine({.call = "DL1DDD", .band = "20 "}),
                qsoLine({.call = "DL1EEE", .band = "40 "})});
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 1u);
  EXPECT_EQ(row(1).bandChangeTo.view(), "20 ");
}

// No fixed number of lines is skipped at the top: a contact in place of the first header line
// becomes a row. Header text stays out only because it does not look like a contact.
TEST_F(BandPass, HeaderLinesAreReadLikeAllOthers) {
  std::vector<std::string> all = listingHeader();
  all[0] = qsoLine({.call = "DL1AAA"});
  all.push_back(qsoLine({.call = "DL1BBB"}));
  writeFile("FDCW26.ALL", dosLines(all));
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 2u);
  EXPECT_EQ(row(1).call.view(), "DL1AAA       ");
}

TEST_F(BandPass, TheLongCallIsClassified) {
  // Cut to 10 characters the call reads as DL1ABCDE with a one-character
  // suffix; whole, its designator UA9 makes it non-European.
  run.corrections.longCalls = {"DL1ABCDE/UA9 "};
  // The first ten characters pick the long call, so the /U line is completed and the /V line stays
  // as it is. The points must be worked out after that step, otherwise the first row would get 2
  // instead of 3.
  writeListing(
      {qsoLine({.call = "DL1ABCDE/U"}), qsoLine({.call = "DL1ABCDE/V"})});
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 2u);
  EXPECT_EQ(row(1).call.view(), "DL1ABCDE/UA9 ");
  EXPECT_EQ(row(1).points.view(), "3");
  EXPECT_EQ(row(2).call.view(), "DL1ABCDE/V   ");
  EXPECT_EQ(row(2).points.view(), "2");
}

TEST_F(BandPass, LongCallAndExchangeFixApplied) {
  run.corrections.longCalls = {"OH0/DL1ABC/P "};
  // Index 2 is the 20 m list. An entry holds the number sent, the full number received and the
  // call in its 13-character form, here the long call and not the one cut to ten.
  run.corrections.exchangeFixes[2] = {{"  17", "1234", "OH0/DL1ABC/P "},
                                      {"  18", "5678", "DL2XYZ       "}};
  writeListing({qsoLine({.call = "OH0/DL1ABC",
                         .sent = "  17",
                         .received = "599 123",
                         .band = "20 "}),
                qsoLine({.call = "OH0/DL1ABC",
                         .sent = "  19",
                         .received = "599 123",
                         .band = "20 "}),
                qsoLine({.call = "DL2XYZ",
                         .sent = "  18",
                         .received = "599",
                         .band = "20 ",
                         .layout = 75}),
                qsoLine({.call = "OH0/DL1ABC",
                         .sent = "  17",
                         .received = "599 123",
                         .band = "10 "})});
  evaluateBand(run, forms, "20 ");
  ASSERT_EQ(run.bandTable.rows.size(), 3u);
  EXPECT_EQ(row(1).call.view(), "OH0/DL1ABC/P ");
  EXPECT_EQ(row(1).received.view(), "599 1234");
  EXPECT_EQ(row(1).points.view(), "4") << "portable by the long call";
  EXPECT_EQ(row(2).call.view(), "OH0/DL1ABC/P ");
  EXPECT_EQ(row(2).received.view(), "599 123 ");
  // The received field is taken in its 8 columns, blanks included, so the
  // number follows its first four characters "599 ".
  EXPECT_EQ(row(3).received.view(), "599 5678");

  // Long calls apply on every band, while exchange fixes belong to one. The 10 m line has the same
  // call and number 17 as the fixed one, yet its received number stays 123.
  evaluateBand(run, forms, "10 ");
  ASSERT_EQ(run.bandTable.rows.size(), 1u);
  EXPECT_EQ(row(1).call.view(), "OH0/DL1ABC/P ");
  EXPECT_EQ(row(1).received.view(), "599 123 ") << "the 20 m list only on 20 m";
}

// Status lines are held in code page 437, where ü and ä take one byte each. The UTF-8 literals
// need converting before a comparison can match.
std::string statusLine(const char* utf8) { return cp437(utf8); }

TEST_F(BandPass, SummaryOfTheTwentyMetreExample) {
  // 130 QSO lines: 7 duplicates, 105 portable and 18 fixed European
  // stations (456 points), 45 multiplier marks.
  std::vector<std::string> lines;
  for (int i = 0; i < 130; ++i) {
    Qso q{.call = i < 105 ? "DL1ABC/P" : "DL1ABC", .band = "20 "};
    q.duplicate = i >= 123;
    if (i < 45) q.multiplier = "DL";
    lines.push_back(qsoLine(q));
  }
  writeListing(lines);
  evaluateBand(run, forms, "20 ");
  const BandSummary& s = run.summaries[2];
  EXPECT_EQ(s.validText.view(), " 123");
  EXPECT_EQ(s.pointSum, 456);
  EXPECT_EQ(s.pointsText.view(), " 456");
  EXPECT_EQ(s.multText.view(), " 45");
  EXPECT_EQ(s.statusLine.view(),
            statusLine("20 Meter: 123 gültige QSOs,  456 Punkte, 45 Länder"));
  // A pass fills the summary of its own band and leaves the other five alone.
  for (int i : {0, 1, 3, 4, 5})
    EXPECT_TRUE(run.summaries[i].statusLine.empty());
}

// Contacts and points are set to four characters and multipliers to three, but longer values grow
// instead of being cut: 2000 x 6 = 12000 points and 1000 marks push the line wider. A band without
// contacts still gets its line, with zeros.
TEST_F(BandPass, SummaryTextsAtTheirWidthsAndBeyond) {
  struct Case {
    const char* band;
    int bandIndex;
    int qsos;
    const char* call;
    int marksEvery;  // 0: no marks
    const char* validText;
    int32_t pointSum;
    const char* pointsText;
    const char* multText;
    const char* line;
  } cases[] = {
      {"160", 5, 0, "DL1ABC", 0, "   0", 0, "   0", "  0",
       "160 Meter:   0 gültige QSOs,    0 Punkte,  0 Länder"},
      {"40 ", 3, 750, "DL1ABC", 0, " 750", 1500, "1500", "  0",
       "40 Meter: 750 gültige QSOs, 1500 Punkte,  0 Länder"},
      {"80 ", 4, 2000, "W1ABC/P", 2, "2000", 12000, "12000", "1000",
       "80 Meter:2000 gültige QSOs, 12000 Punkte,1000 Länder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (int i = 0; i < c.qsos; ++i) {
      // The same call on every line is still valid each time, since a duplicate is known by the
      // mark in its line and not by comparing calls.
      Qso q{.call = c.call, .sent = std::to_string(i % 10000), .band = c.band};
      if (c.marksEvery > 0 && i % c.marksEvery == 0) q.multiplier = "K";
      lines.push_back(qsoLine(q));
    }
    writeListing(lines);
    evaluateBand(run, forms, c.band);
    const BandSummary& s = run.summaries[c.bandIndex];
    EXPECT_EQ(run.bandTable.rows.size(), static_cast<size_t>(c.qsos)) << c.band;
    EXPECT_EQ(s.validText.view(), c.validText) << c.band;
    EXPECT_EQ(s.pointSum, c.pointSum) << c.band;
    EXPECT_EQ(s.pointsText.view(), c.pointsText) << c.band;
    EXPECT_EQ(s.multText.view(), c.multText) << c.band;
    EXPECT_EQ(s.statusLine.view(), statusLine(c.line)) << c.band;
  }
  // The last case ran 80 m with numbers from 0 to 1999, so its final row shows that the table
  // keeps all rows in listing order.
  EXPECT_EQ(run.bandTable.rows.back().sentNumber.view(), "1999");
}

}  // namespace
