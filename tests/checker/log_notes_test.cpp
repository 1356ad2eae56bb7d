/*
 * Checks the notes that logNotes draws from a checked log: their reason, wording, count and order.
 * Each test builds Cabrillo text and takes it through readCabrillo, settleEntry, checkLog and
 * logNotes in that order, since each step needs the result of the one before. Contest period and
 * year are part of the expected wording, so a change to either shows up here as a text mismatch.
 */
#include "checker/log_notes.h"

#include <gtest/gtest.h>

#include "checker/cabrillo_reader.h"
#include "tests/checker/checker_support.h"

namespace {

// Starts with a blank because it is joined straight onto the period's closing time.
constexpr const char* kCheckClock =
    " UTC: check the part and year (--part, --year) and the log's clock.";

// The notes on a log of the QSO lines (frequency, mode, date and time) by
// DK1ABC, settled with the overrides.
TEST(LogNotes, PeriodAndDroppedQsos) {
  // The period note needs more than half of the well-formed QSOs outside: 1 of 2 gives none, 2 of
  // 3 gives one. Both ends of the period count as inside, so 15:00 on the first day and 14:59 on
  // the second pass. Malformed QSOs stay out of that ratio, which is why "both" reads 1 of 1.
  const struct {
    const char* what;
    std::vector<const char*> qsos;
    EntryOverrides over;
    // In the order expected, as the comparison goes by index: "period" before "dropped".
    std::vector<LogNote> notes;
  } cases[] = {
      {"all well",
       {"7010 CW 2026-06-06 1500", "7010 CW 2026-06-07 1459"},
       {},
       {}},
      {"one of two outside: not most",
       {"7010 CW 2026-06-06 1500", "7010 CW 2026-06-07 1500"},
       {},
       {}},
      {"two of three outside",
       {"7010 CW 2026-06-06 1459", "7010 CW 2026-06-06 1500",
        "7010 CW 2026-06-07 1500"},
       {},
       {{"period",
         std::string("Of 3 well-formed QSOs, 2 lie outside the contest "
                     "period 2026-06-06 15:00 to 2026-06-07 14:59") +
             kCheckClock}}},
      {"the one QSO in another year",
       {"7010 CW 2026-06-06 1500"},
       {"", StationKind::unstated, std::nullopt, 2025},
       {{"period",
         std::string("Of 1 well-formed QSO, 1 lies outside the contest "
                     "period 2025-06-07 15:00 to 2025-06-08 14:59") +
             kCheckClock}}},
      {"the other part's period",
       {"7010 CW 2026-06-06 1500", "7010 CW 2026-06-06 1501"},
       {"", StationKind::unstated, ContestPart::ssb, 0},
       {{"period",
         std::string("Of 2 well-formed QSOs, 2 lie outside the contest "
                     "period 2026-09-05 13:00 to 2026-09-06 12:59") +
             kCheckClock}}},
      {"malformed QSOs only",
       {"7010 CW 2026-06-06 150", "7010 CW 2026-06-31 1500"},
       {},
       {{"dropped",
         "A written Cabrillo entry leaves out 2 malformed QSOs, which the "
         "flagged list names.",
         2}}},
      {"both",
       {"7010 CW 2026-06-06 150", "7010 CW 2026-06-05 1500"},
       {},
       {{"period",
         std::string("Of 1 well-formed QSO, 1 lies outside the contest "
                     "period 2026-06-06 15:00 to 2026-06-07 14:59") +
             kCheckClock},
        {"dropped",
         "A written Cabrillo entry leaves out 1 malformed QSO, which the "
         "flagged list names.",
         1}}},
  };
  for (const auto& c : cases) {
    std::string text = "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\n";
    for (const char* qso : c.qsos) {
      // These six fields complete the four of the case to the ten a QSO line needs, so only the
      // case's own date or time can make it malformed.
      text += std::string("QSO: ") + qso + " DK1ABC 599 1 DL1ABC 599 1\n";
    }
    ContestLog log = readCabrillo(text);
    Entry entry;
    ASSERT_TRUE(settleEntry(log, c.over, entry)) << c.what;
    std::vector<LogNote> notes =
        logNotes(checkLog(log, entry, fixtureCountries()));
    // Must stop the test on a mismatch, or the loop could index past the end of c.notes.
    ASSERT_EQ(notes.size(), c.notes.size()) << c.what;
    for (size_t i = 0; i < notes.size(); ++i) {
      // Compares the characters; EXPECT_EQ on C strings would compare the pointers.
      EXPECT_STREQ(notes[i].reason, c.notes[i].reason) << c.what;
      EXPECT_EQ(notes[i].text, c.notes[i].text) << c.what;
      EXPECT_EQ(notes[i].count, c.notes[i].count) << c.what;
    }
  }
}

// What the reader doubts comes first.
TEST(LogNotes, TheReadersNotesFirst) {
  // The two-digit time makes the only QSO malformed, which yields the "dropped" note and leaves no
  // well-formed QSO for a "period" one.
  ContestLog log = readCabrillo(
      "START-OF-LOG: 3.0\nCALLSIGN: DK1ABC\n"
      "QSO: 7010 CW 2026-06-06 15 DK1ABC 599 1 DL1ABC 599 1\n");
  // Added before checkLog, so the note has to travel through the check's result to reach logNotes.
  log.notes.push_back({"binary-log", "read", -1});
  Entry entry;
  ASSERT_TRUE(settleEntry(log, {}, entry));
  std::vector<LogNote> notes =
      logNotes(checkLog(log, entry, fixtureCountries()));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_STREQ(notes[0].reason, "binary-log");
  EXPECT_EQ(notes[0].text, "read");
  EXPECT_STREQ(notes[1].reason, "dropped");
}

}  // namespace
