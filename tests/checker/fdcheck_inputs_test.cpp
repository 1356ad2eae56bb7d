// The real fdcheck program on inputs that are not what they claim to be: a
// country file that is no whole cty.dat, a CT listing with Unix line ends,
// inputs far larger than any real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/checker/checker_support.h"
#include "tests/support/program.h"

namespace {

ProgramRun fdcheck(const std::vector<std::string>& args) {
  return runAndCollect(builtProgram("fdcheck"), args);
}

const std::string kCty = checkerFixture("cty.dat");
const std::string kLog = checkerFixture("worked-portable.log");

// The failure of a run: exit 1 and the one line message on standard error,
// nothing on standard output.
void expectRefused(const std::vector<std::string>& args,
                   const std::string& message) {
  ProgramRun r = fdcheck(args);
  EXPECT_EQ(r.status, 1) << message << ": " << r.err;
  EXPECT_EQ(r.err, message);
  EXPECT_EQ(r.out, "") << message;
}

// A file in cty.dat's place that is none (TAVO's FD.CTY, which stands in
// every contest directory; the log itself; a cty.dat cut short) would be
// scored against as if it were one.
TEST(FdcheckInputs, WhatIsNoWholeCtyDatIsRefused) {
  ContestDir dir;
  writeFile(
      "FD.CTY",
      "Germany:   14:  28:  EU:  51.00:  -10.00:  -1.0:  DL:  DL,DA,DB;\r\n"
      "Austria:   15:  28:  EU:  47.30:  -13.30:  -1.0:  OE:  OE;\r\n");
  std::string whole = readFile(kCty);
  writeFile("cut.dat", whole.substr(0, whole.find("OG0,") + 4));
  writeFile("blank.dat", "\r\n   \r\n");
  const struct {
    std::string cty;
    std::string message;
  } cases[] = {
      {"FD.CTY",
       "fdcheck: FD.CTY: line 1 is no entity header of a cty.dat (eight "
       "fields, each ended by a colon, and nothing after them)\n"},
      {kLog, "fdcheck: " + kLog +
                 ": line 1 is no entity header of a cty.dat (eight fields, "
                 "each ended by a colon, and nothing after them)\n"},
      {"cut.dat",
       "fdcheck: cut.dat: cut short: the alias list of Aland Islands has no "
       "closing \";\"\n"},
      {"blank.dat", "fdcheck: blank.dat: no entity of a cty.dat in it\n"},
  };
  for (const auto& c : cases) expectRefused({"--cty", c.cty, kLog}, c.message);
}

// A listing copied through a Unix tool has LF line ends only: it is the same
// listing. One with CRs keeps the DOS rule, under which a lone LF ends no
// line.
TEST(FdcheckInputs, AListingWithUnixLineEnds) {
  ContestDir dir;
  for (const char* name : {"dos", "unix"}) {
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
    copyFixture("small_run");
    std::filesystem::current_path("..");
  }
  std::string listing = readFile("dos/FDCW26.ALL");
  ASSERT_NE(listing.find("\r\n"), std::string::npos);
  std::string unix = listing;
  std::erase(unix, '\r');
  writeFile("unix/FDCW26.ALL", unix);
  ProgramRun dos = fdcheck({"--cty", kCty, "--json", "dos"});
  ProgramRun lf = fdcheck({"--cty", kCty, "--json", "unix"});
  EXPECT_EQ(dos.status, 0) << dos.err;
  EXPECT_NE(dos.out, "");
  EXPECT_EQ(lf.status, 0) << lf.err;
  EXPECT_EQ(lf.err, "");
  EXPECT_EQ(lf.out, dos.out);

  // No QSO line under either rule.
  std::filesystem::create_directory("empty");
  writeFile(
      "empty/FDCW26.ALL",
      "\nIARU Region 1 Field Day\nCALLSIGN: DL0ABC          MODE: CW\n\n");
  writeFile("empty/FDCW26.BIN", "");
  expectRefused({"--cty", kCty, "empty"},
                "fdcheck: empty: no QSO in the log\n");
}

}  // namespace
