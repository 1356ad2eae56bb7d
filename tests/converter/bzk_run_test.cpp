// Whole runs of the real BZK.EXE in a temporary directory: the files it
// reads and leaves behind, its messages on standard output, its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program.h"

namespace fs = std::filesystem;

namespace {

const char* const kBzk = TAVO_BINARY_DIR "/BZK.EXE";

// Runs BZK.EXE in `dir` with `args`; with `noWait` the 50-tick wait is
// skipped through BZK_NO_WAIT=1. TZ is set to a far-off zone so that any
// use of local time would show.
ProgramRun runProgram(const fs::path& dir, const std::vector<std::string>& args,
                      bool noWait = true) {
  return runAndCollect(
      kBzk, args, dir.string(),
      {noWait ? "BZK_NO_WAIT=1" : "BZK_NO_WAIT", "TZ=Pacific/Kiritimati"});
}

// The fields of one record in their order in the file, as the test writes
// them; each comment says where the converter's line prints the field.
struct RecordFields {
  int16_t leadingWord;       // after the call
  int32_t firstLong;         // after the "______" mark
  int32_t secondLong;        // after firstLong
  int32_t timeStamp;         // date and time at the start of the line
  uint8_t flagBits;          // bits 0 and 1, the line's last two digits
  int8_t bandIndex;          // band, after the record number
  const char* call;          // call, at most 14 characters
  const char* receivedText;  // after leadingWord, at most 7 characters
};

void putLittleEndian(std::string& bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// The 37 bytes of a record.
std::string encodeRecord(const RecordFields& f) {
  std::string bytes;
  putLittleEndian(bytes, static_cast<uint16_t>(f.leadingWord), 2);
  putLittleEndian(bytes, static_cast<uint32_t>(f.firstLong), 4);
  putLittleEndian(bytes, static_cast<uint32_t>(f.secondLong), 4);
  putLittleEndian(bytes, static_cast<uint32_t>(f.timeStamp), 4);
  bytes.push_back(static_cast<char>(f.flagBits));
  bytes.push_back(static_cast<char>(f.bandIndex));
  std::string call(f.call);
  call.resize(14, '\0');
  std::string received(f.receivedText);
  received.resize(7, '\0');
  return bytes + call + received;
}

// A header of 398 bytes that is not all zero, since BZK must not read it.
std::string header() {
  std::string bytes;
  for (int i = 0; i < 398; ++i) bytes.push_back(static_cast<char>(i * 7 + 1));
  return bytes;
}

// The record of the worked example line: 1995-06-24 12:34, band 80.
const RecordFields kExample = {599, 702, -5, 803997299, 1, 2, "Q1ABC", "123"};

// The example's line for record `number`, written from the column layout.
std::string exampleLine(int number) {
  std::string digits = std::to_string(number);
  std::string field =
      std::string(digits.size() < 4 ? 4 - digits.size() : 0, ' ') + digits;
  return "06/24/95 1234 " + field +
         "  80 Q1ABC          599 123  ______       702        -5 1 0\r\n";
}

// A log of `count` example records after the header.
std::string exampleLog(int count) {
  std::string bytes = header();
  std::string record = encodeRecord(kExample);
  for (int i = 0; i < count; ++i) bytes += record;
  return bytes;
}

class BzkRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/bzk-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // The names in the directory, sorted.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
  fs::path dir_;
};

TEST_F(BzkRun, WorkedExampleFile) {
  writeFile(dir_ / "FDCW95.bin", exampleLog(12));
  ProgramRun r = runProgram(dir_, {"FDCW95"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "BZK:   12 calls read\n");
  std::string expected;
  for (int k = 1; k <= 12; ++k) expected += exampleLine(k);
  expectFileHolds(dir_ / "FDCW95.res", expected);
  EXPECT_EQ(entries(), (std::set<std::string>{"FDCW95.bin", "FDCW95.res"}));
}

// Different records in one file, in file order; the local time zone set
// for the run changes nothing.
TEST_F(BzkRun, MixedRecordsInFileOrder) {
  const RecordFields zero = {0, 0, 0, 0, 2, 0, "Q2XY", "1"};
  const RecordFields nullBand = {
      -32768, -2147483647 - 1,  2147483647, 951868799, 3,
      7,      "ABCDEFGHIJKLMN", "123456"};
  writeFile(dir_ / "T.bin", header() + encodeRecord(zero) +
                                encodeRecord(nullBand) +
                                encodeRecord(kExample));
  ProgramRun r = runProgram(dir_, {"T", "ignored", "arguments"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "BZK:    3 calls read\n");
  expectFileHolds(
      dir_ / "T.res",
      "01/01/70         1 ALL Q2XY           0   1    ______         0 "
      "        0 0 1\r\n"
      "02/29/00 2359    2 (null) ABCDEFGHIJKLMN -32768 123456 ______ "
      "-2147483648 2147483647 1 1\r\n" +
          exampleLine(3));
}

struct SizeCase {
  const char* what;   // what the case shows
  std::size_t bytes;  // size of the .bin file
  int records;        // complete records in it
};

// Files without or with a partial last record.
TEST_F(BzkRun, ShortFilesAndPartialLastRecord) {
  const SizeCase cases[] = {
      {"empty file", 0, 0},
      {"part of the header", 100, 0},
      {"header only", 398, 0},
      {"one byte short of a record", 434, 0},
      {"exactly one record", 435, 1},
      {"three records and 36 bytes", 398 + 3 * 37 + 36, 3},
      {"three records and one byte", 398 + 3 * 37 + 1, 3},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = exampleLog(4);
    bytes.resize(c.bytes);
    writeFile(dir_ / "S.bin", bytes);
    ProgramRun r = runProgram(dir_, {"S"});
    EXPECT_EQ(r.status, 0) << c.what;
    char message[64];
    std::snprintf(message, sizeof message, "BZK: %4d calls read\n", c.records);
    EXPECT_EQ(r.out, message) << c.what;
    std::string expected;
    for (int k = 1; k <= c.records; ++k) expected += exampleLine(k);
    expectFileHolds(dir_ / "S.res", expected);
  }
}

struct CountCase {
  int records;           // records in the file
  const char* messages;  // all of standard output
};

TEST_F(BzkRun, ProgressMessages) {
  const CountCase cases[] = {
      {99, "BZK:   99 calls read\n"},
      {100, "BZK:  100 calls read\rBZK:  100 calls read\n"},
      {101, "BZK:  100 calls read\rBZK:  101 calls read\n"},
      {250,
       "BZK:  100 calls read\rBZK:  200 calls read\rBZK:  250 calls read\n"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.records);
    writeFile(dir_ / "P.bin", exampleLog(c.records));
    ProgramRun r = runProgram(dir_, {"P"});
    EXPECT_EQ(r.status, 0) << c.records;
    EXPECT_EQ(r.out, c.messages) << c.records;
    std::string expected;
    for (int k = 1; k <= c.records; ++k) expected += exampleLine(k);
    expectFileHolds(dir_ / "P.res", expected);
  }
}

// More records than a signed 16-bit counter holds, and more than one block
// of input: the count goes on to 32770 and the lines stay in order.
TEST_F(BzkRun, RecordNumberDoesNotWrap) {
  writeFile(dir_ / "L.bin", exampleLog(32770));
  ProgramRun r = runProgram(dir_, {"L"});
  EXPECT_EQ(r.status, 0);
  std::string expected;
  for (int k = 1; k <= 32770; ++k) expected += exampleLine(k);
  expectFileHolds(dir_ / "L.res", expected);
  std::string messages;
  for (int k = 100; k <= 32700; k += 100) {
    char message[64];
    std::snprintf(message, sizeof message, "BZK: %4d calls read\r", k);
    messages += message;
  }
  messages += "BZK: 32770 calls read\n";
  EXPECT_EQ(r.out, messages);
}

TEST_F(BzkRun, ExistingOutputIsReplaced) {
  writeFile(dir_ / "R.bin", exampleLog(2));
  writeFile(dir_ / "R.res", std::string(5000, 'x'));
  ProgramRun r = runProgram(dir_, {"R"});
  EXPECT_EQ(r.status, 0);
  expectFileHolds(dir_ / "R.res", exampleLine(1) + exampleLine(2));
}

struct NameCase {
  const char* what;                  // what the case shows
  std::vector<const char*> present;  // .bin and .res files before the run
  const char* input;                 // the file that holds the log
  const char* output;                // the file expected to get the lines
};

// Case variants of the names, as the main program and the logger spell
// them in capitals.
TEST_F(BzkRun, CaseVariantNames) {
  const NameCase cases[] = {
      {"capital input, new output as formed",
       {"FDCW26.BIN"},
       "FDCW26.BIN",
       "FDCW26.res"},
      {"capital output is replaced",
       {"FDCW26.BIN", "FDCW26.RES"},
       "FDCW26.BIN",
       "FDCW26.RES"},
      {"mixed-case variants",
       {"fdcw26.Bin", "FdCw26.ReS"},
       "fdcw26.Bin",
       "FdCw26.ReS"},
  };
  for (const NameCase& c : cases) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      fs::remove(e.path());
    }
    std::set<std::string> before;
    for (const char* name : c.present) {
      // Only the expected input holds records; the others hold none.
      writeFile(dir_ / name,
                std::strcmp(name, c.input) == 0 ? exampleLog(3) : header());
      before.insert(name);
    }
    ProgramRun r = runProgram(dir_, {"FDCW26"});
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, "BZK:    3 calls read\n") << c.what;
    SCOPED_TRACE(c.what);
    expectFileHolds(dir_ / c.output,
                    exampleLine(1) + exampleLine(2) + exampleLine(3));
    before.insert(c.output);
    EXPECT_EQ(entries(), before) << c.what;
  }
}

struct VariantRefusal {
  const char* what;                  // what the case shows
  std::vector<const char*> present;  // entries before the run
  const char* message;               // the one line on standard output
};

// Where a name exists in more than one case, the main program and BZK could
// take different files; BZK names them, touches nothing and ends with 1,
// after the wait of a failed open.
TEST_F(BzkRun, MoreThanOneCaseVariantIsRefused) {
  const VariantRefusal cases[] = {
      {"two inputs, the exact spelling among them",
       {"FDCW26.BIN", "FDCW26.bin"},
       "FDCW26.BIN and FDCW26.bin both exist; keep one\n"},
      {"three inputs, none spelt exactly",
       {"fdcw26.bin", "FDCW26.Bin", "FDCW26.BIN"},
       "FDCW26.BIN, FDCW26.Bin and fdcw26.bin all exist; keep one\n"},
      {"a directory as the second input",
       {"FDCW26.bin", "FDCW26.BIN/"},
       "FDCW26.BIN and FDCW26.bin both exist; keep one\n"},
      {"one input, two outputs",
       {"FDCW26.bin", "FDCW26.RES", "FDCW26.res"},
       "FDCW26.RES and FDCW26.res both exist; keep one\n"},
  };
  for (const VariantRefusal& c : cases) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      fs::remove_all(e.path());
    }
    std::set<std::string> before;
    for (const char* name : c.present) {
      std::string entry = name;
      if (entry.back() == '/') {
        entry.pop_back();
        fs::create_directory(dir_ / entry);
      } else {
        writeFile(dir_ / entry, exampleLog(2));
      }
      before.insert(entry);
    }
    ProgramRun r = runProgram(dir_, {"FDCW26"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, c.message) << c.what;
    EXPECT_EQ(entries(), before) << c.what;
    for (const std::string& name : before) {
      if (fs::is_regular_file(dir_ / name)) {
        SCOPED_TRACE(c.what);
        expectFileHolds(dir_ / name, exampleLog(2));
      }
    }
  }
  ProgramRun waited = runProgram(dir_, {"FDCW26"}, /*noWait=*/false);
  EXPECT_EQ(waited.status, 1);
  EXPECT_GE(waited.seconds, 50 / 18.2 - 0.05);
}

// BZK reads only a regular file or a link to one, and a FIFO does not make
// it wait for a writer.
TEST_F(BzkRun, InputThatIsNoRegularFile) {
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO",
       [&] { ASSERT_EQ(mkfifo((dir_ / "FDCW26.BIN").c_str(), 0600), 0); }},
      {"a link to /dev/zero",
       [&] { fs::create_symlink("/dev/zero", dir_ / "FDCW26.BIN"); }},
      {"a link to a directory",
       [&] { fs::create_directory_symlink("/", dir_ / "FDCW26.BIN"); }},
  };
  for (const auto& c : cases) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      fs::remove(e.path());
    }
    c.make();
    ProgramRun r = runProgram(dir_, {"FDCW26"});
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, "cannot open FDCW26.BIN\n") << c.what;
    EXPECT_LT(r.seconds, 5.0) << c.what;
    EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.BIN"})) << c.what;
  }
  // A link to a regular file is read.
  for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
    fs::remove(e.path());
  }
  writeFile(dir_ / "log", exampleLog(1));
  fs::create_symlink("log", dir_ / "FDCW26.BIN");
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  EXPECT_EQ(r.status, 0);
  expectFileHolds(dir_ / "FDCW26.res", exampleLine(1));
}

TEST_F(BzkRun, BaseNameWithDirectory) {
  fs::create_directory(dir_ / "Logs");
  writeFile(dir_ / "Logs" / "FDPH26.BIN", exampleLog(1));
  ProgramRun r = runProgram(dir_, {"Logs/FDPH26"});
  EXPECT_EQ(r.status, 0);
  expectFileHolds(dir_ / "Logs" / "FDPH26.res", exampleLine(1));
  EXPECT_EQ(entries(), (std::set<std::string>{"Logs"}));
}

// --- failures: message, status 1, files left behind ---

TEST_F(BzkRun, NoArgumentDoesNotWait) {
  ProgramRun r = runProgram(dir_, {}, /*noWait=*/false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "no file specified\n");
  EXPECT_LT(r.seconds, 1.0);
  EXPECT_TRUE(entries().empty());
}

// An argument that is no base name is answered at once, without the wait
// and without touching a file: an option, or the binary log's own name
// with its extension, even where that file is there.
TEST_F(BzkRun, ArgumentsThatAreNoBaseNameDoNotWait) {
  writeFile(dir_ / "FDCW26.BIN", exampleLog(1));
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"-x"},
       "unknown option -x; BZK.EXE takes a base name, see 'BZK.EXE --help'\n"},
      {{"--verbose", "FDCW26"},
       "unknown option --verbose; BZK.EXE takes a base name, see 'BZK.EXE "
       "--help'\n"},
      {{"-"},
       "unknown option -; BZK.EXE takes a base name, see 'BZK.EXE --help'\n"},
      {{"FDCW26.BIN"}, "give the base name without .bin: BZK.EXE FDCW26\n"},
      {{"logs/fdcw26.Bin"},
       "give the base name without .bin: BZK.EXE logs/fdcw26\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ProgramRun r = runProgram(dir_, c.args, /*noWait=*/false);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_LT(r.seconds, 1.0);
    EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.BIN"}));
  }
}

TEST_F(BzkRun, MissingInputCreatesNoOutput) {
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.bin\n");
  EXPECT_TRUE(entries().empty());
}

TEST_F(BzkRun, InputThatIsADirectory) {
  fs::create_directory(dir_ / "FDCW26.BIN");
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.BIN\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.BIN"}));
}

// The one run that really waits: 50 ticks of 1/18.2 second.
TEST_F(BzkRun, OpenFailureWaitsFiftyTicks) {
  ProgramRun r = runProgram(dir_, {"FDCW26"}, /*noWait=*/false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.bin\n");
  EXPECT_GE(r.seconds, 50 / 18.2 - 0.05);
  EXPECT_LT(r.seconds, 50 / 18.2 + 2.0);
}

TEST_F(BzkRun, OutputNameHeldByDirectory) {
  writeFile(dir_ / "FDCW26.bin", exampleLog(2));
  fs::create_directory(dir_ / "FDCW26.RES");
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.RES\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.bin", "FDCW26.RES"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "FDCW26.RES"));
  expectFileHolds(dir_ / "FDCW26.bin", exampleLog(2));
}

TEST_F(BzkRun, OutputThroughDanglingLink) {
  writeFile(dir_ / "FDCW26.bin", exampleLog(2));
  fs::create_symlink("missing/FDCW26.res", dir_ / "FDCW26.res");
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.res\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.bin", "FDCW26.res"}));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(BzkRun, ReadOnlyDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any directory";
  writeFile(dir_ / "FDCW26.bin", exampleLog(2));
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ProgramRun r = runProgram(dir_, {"FDCW26"});
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "cannot open FDCW26.res\n");
  EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.bin"}));
}

// A full disk: the output name leads to /dev/full, where every write fails.
// Progress messages may come before the failure is seen, but the run never
// ends with the final count.
TEST_F(BzkRun, WriteFailureRemovesOutput) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (int records : {1, 250, 5000}) {
    writeFile(dir_ / "FDCW26.bin", exampleLog(records));
    fs::create_symlink("/dev/full", dir_ / "FDCW26.res");
    ProgramRun r = runProgram(dir_, {"FDCW26"});
    EXPECT_EQ(r.status, 1) << records;
    const std::string message = "cannot write FDCW26.res\n";
    ASSERT_GE(r.out.size(), message.size()) << records;
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message) << records;
    EXPECT_EQ(r.out.find("calls read\n"), std::string::npos) << records;
    EXPECT_EQ(entries(), (std::set<std::string>{"FDCW26.bin"})) << records;
  }
  EXPECT_TRUE(fs::exists("/dev/full"));
}

}  // namespace
