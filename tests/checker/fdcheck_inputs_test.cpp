// The real fdcheck program on inputs that are not what they claim to be: a
// country file that is no whole cty.dat, a CT listing with Unix line ends,
// inputs far larger than any real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// A file of size bytes that takes no room on the disk: zero bytes all
// through.
void makeSparseFile(const std::string& path, uintmax_t size) {
  writeFile(path, "");
  std::filesystem::resize_file(path, size);
}

// Each input has a limit far above any real one; a file over it is refused
// by its size, before it is read, and one at it is read.
TEST(FdcheckInputs, InputsOverTheirSizeLimit) {
  ContestDir dir;
  const uintmax_t kMiB = uintmax_t{1} << 20;
  makeSparseFile("huge.log", 256 * kMiB + 1);
  makeSparseFile("huge-cty.dat", 16 * kMiB + 1);
  makeSparseFile("full-cty.dat", 16 * kMiB);
  makeSparseFile("huge-header.txt", kMiB + 1);
  writeFile("full-header.txt", std::string(kMiB, '\n'));
  for (const char* name : {"big-all", "big-bin"}) {
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
    copyFixture("small_run");
    std::filesystem::current_path("..");
  }
  std::filesystem::resize_file("big-all/FDCW26.ALL", 256 * kMiB + 1);
  std::filesystem::resize_file("big-bin/FDCW26.BIN", 256 * kMiB + 1);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--cty", kCty, "huge.log"},
       "fdcheck: huge.log: too large (over 256 MiB)\n"},
      {{"--cty", kCty, "big-all"},
       "fdcheck: big-all/FDCW26.ALL: too large (over 256 MiB)\n"},
      {{"--cty", kCty, "big-bin"},
       "fdcheck: big-bin/FDCW26.BIN: too large (over 256 MiB)\n"},
      {{"--cty", "huge-cty.dat", kLog},
       "fdcheck: huge-cty.dat: too large (over 16 MiB)\n"},
      // At the limit the file is read, and its zero bytes are no header.
      {{"--cty", "full-cty.dat", kLog},
       "fdcheck: full-cty.dat: line 1 is no entity header of a cty.dat "
       "(eight fields, each ended by a colon, and nothing after them)\n"},
      {{"--cty", kCty, "--cabrillo", "out.cbr", "--header", "huge-header.txt",
        kLog},
       "fdcheck: huge-header.txt: too large (over 1 MiB)\n"},
  };
  for (const auto& c : cases) expectRefused(c.args, c.message);
  EXPECT_FALSE(fileExists("out.cbr"));

  ProgramRun full = fdcheck({"--cty", kCty, "--cabrillo", "out.cbr", "--header",
                             "full-header.txt", kLog});
  EXPECT_EQ(full.status, 0) << full.err;
  EXPECT_TRUE(fileExists("out.cbr"));

  ProgramRun fdcty = runAndCollect(builtProgram("fdcty"), {"huge-cty.dat"});
  EXPECT_EQ(fdcty.status, 1);
  EXPECT_EQ(fdcty.err,
            "fdcty: cannot read huge-cty.dat: too large (over 16 MiB)\n");
  EXPECT_FALSE(fileExists("FD.CTY"));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// fdcheck with args under a limit of its address space, in KiB.
ProgramRun fdcheckWithin(long kib, const std::vector<std::string>& args) {
  std::string command =
      "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"";
  std::vector<std::string> shellArgs = {"-c", command, builtProgram("fdcheck")};
  shellArgs.insert(shellArgs.end(), args.begin(), args.end());
  return runAndCollect("/bin/sh", shellArgs);
}

// Memory that runs out is a failure like any other: one line, exit 1. Room
// for the QSOs is taken by the QSO lines, not by the lines.
TEST(FdcheckInputs, MemoryThatRunsOut) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  ContestDir dir;
  // Under the size limit, but more than 150 MiB of room holds.
  makeSparseFile("large.log", uintmax_t{200} << 20);
  ProgramRun r = fdcheckWithin(150 * 1024, {"--cty", kCty, "large.log"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "fdcheck: out of memory\n");
  EXPECT_EQ(r.out, "");

  // 40 MiB of blank lines around a single QSO: room for a QSO a line would
  // be gigabytes.
  std::string log = readFile(kLog);
  size_t end = log.find("END-OF-LOG");
  ASSERT_NE(end, std::string::npos);
  writeFile("blank.log", log.substr(0, end) +
                             std::string(size_t{40} << 20, '\n') +
                             log.substr(end));
  ProgramRun blank = fdcheckWithin(1024 * 1024, {"--cty", kCty, "blank.log"});
  ProgramRun plain = fdcheck({"--cty", kCty, kLog});
  EXPECT_EQ(blank.status, 0) << blank.err;
  EXPECT_EQ(blank.out, plain.out);
}

// A log is read and checked on the one thread that runs fdcheck, so a large
// one needs no room beyond its own: 30,000 QSOs (some 2 MiB) under 48 MiB
// of address space give what they give without a limit.
TEST(FdcheckInputs, ALargeLogWithinLittleAddressSpace) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
  ContestDir dir;
  std::string log = "START-OF-LOG: 3.0\nCALLSIGN: DL0ABC/P\n";
  const char* calls[] = {"DL", "OE", "OK", "K", "G", "F"};
  for (int n = 0; n < 30000; ++n) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "QSO:  %d CW 2026-06-06 %02d%02d DL0ABC/P 599 %d %s%dAB 599 "
                  "%d\n",
                  n % 2 == 0 ? 7010 : 3510, 15 + n % 9, n % 60, n + 1,
                  calls[n % 6], n % 1000, n % 997 + 1);
    log += line;
  }
  writeFile("large.log", log + "END-OF-LOG:\n");
  ProgramRun within = fdcheckWithin(48 * 1024, {"--cty", kCty, "large.log"});
  ProgramRun free = fdcheck({"--cty", kCty, "large.log"});
  EXPECT_EQ(within.status, 0) << within.err;
  EXPECT_EQ(free.status, 0) << free.err;
  EXPECT_EQ(within.out, free.out);
}

}  // namespace
