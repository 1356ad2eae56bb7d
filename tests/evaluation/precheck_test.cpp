// The pre-check over the listing behind its header: "NOT EUROPE" anywhere
// in columns 1 to 60 of a line from line 8 on refuses the listing, and the
// box names the QSO number of the first such line.
#include "evaluation/precheck.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "platform/virtual_control.h"
#include "run/contest_setup.h"
#include "tests/evaluation/evaluation_support.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

class Precheck : public testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }

  // Writes the listing (header and lines), reads its header as the run
  // does, then runs the pre-check.
  void precheck(const std::vector<std::string>& lines) {
    std::vector<std::string> all = listingHeader();
    all.insert(all.end(), lines.begin(), lines.end());
    writeFile("FDCW26.ALL", dosLines(all));
    readListingHeader(run);
    precheckListing(run, forms);
    bothWaysAgree();
  }

  // The pre-check over the listing read whole, as the run makes it, finds
  // what the one over the open listing found and shows the same screen; it
  // also closes the listing.
  void bothWaysAgree() {
    bool faulty = run.listingFaulty;
    std::vector<std::string> page = virt::pageText();
    readListingHeader(run);
    TextLines listing;
    readAllLines(listing, "FDCW26.ALL");
    precheckListing(run, forms, listing);
    EXPECT_EQ(run.listingFaulty, faulty);
    EXPECT_EQ(virt::pageText(), page);
    EXPECT_EQ(run.listingFile.file, nullptr);
  }

  bool boxShown() {
    return virt::pageText()[15].find("NOT EUROPE") != std::string::npos;
  }

  ContestDir dir;
  RunContext run;
  FormRuntime forms;
};

std::string trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string marked(const std::string& line, int column) {
  std::string s = line;
  putAt(s, column, "NOT EUROPE");
  return s;
}

TEST_F(Precheck, CleanListingPasses) {
  precheck({qsoLine({.sent = "   1"}), qsoLine({.sent = "   2"}), "NOT EUROP",
            std::string(60, ' ') + "NOT EUROPE"});
  EXPECT_FALSE(run.listingFaulty);
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(shownStatusText(), blanks(64));
  EXPECT_EQ(run.listingFile.file, nullptr) << "the listing is closed";
}

TEST_F(Precheck, ListingWithoutQsoSectionPasses) {
  precheck({});
  EXPECT_FALSE(run.listingFaulty);
  EXPECT_FALSE(boxShown());
}

TEST_F(Precheck, MarkerInTheHeaderIsNotFound) {
  std::vector<std::string> all = listingHeader();
  all[0] = marked(all[0], 1);
  all[6] = marked(qsoLine({.sent = "   7"}), 45);
  writeFile("FDCW26.ALL", dosLines(all));
  readListingHeader(run);
  precheckListing(run, forms);
  bothWaysAgree();
  EXPECT_FALSE(run.listingFaulty);
}

TEST_F(Precheck, FirstMarkedLineNamesTheQsoNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* qsoNumber;  // columns 22 to 25, shown without blanks
  } cases[] = {
      {"marker at column 1",
       {qsoLine({}), marked(qsoLine({.sent = "  12"}), 1)},
       "12"},
      {"marker at column 60", {marked(qsoLine({.sent = "1234"}), 60)}, "1234"},
      {"several markers, the first counts",
       {qsoLine({}), marked(qsoLine({.sent = "  17"}), 45),
        marked(qsoLine({.sent = "  18"}), 45),
        marked(qsoLine({.sent = "  19"}), 1)},
       "17"},
      {"marker in a line that is no QSO line",
       {marked(qsoLine({.report = "579", .sent = "  33"}), 50)},
       "33"},
      {"marker in a line shorter than 22 characters", {"NOT EUROPE"}, ""},
      {"marker past column 60 first, then one within",
       {marked(qsoLine({.sent = "   5"}), 61),
        marked(qsoLine({.sent = "   6"}), 40)},
       "6"},
  };
  for (const Case& c : cases) {
    virt::reset();
    precheck(c.lines);
    EXPECT_TRUE(run.listingFaulty) << c.name;
    EXPECT_TRUE(boxShown()) << c.name;
    EXPECT_EQ(shownText(34, 14, 10), "FDCW26.ALL") << c.name;
    EXPECT_EQ(trimmed(shownText(59, 16, 4)), c.qsoNumber) << c.name;
  }
}

}  // namespace
