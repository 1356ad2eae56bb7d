// The converter run with the real BZK.EXE: the correction lists read from
// its output, which is gone afterwards.
#include "evaluation/corrections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/virtual_control.h"
#include "tests/evaluation/evaluation_support.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

// Runs the real converter over a small binary log and checks the lists read from its output.
// runConverter has to come first, since readCorrectionLists fills run.corrections from the file it
// leaves and then removes that file. The tests cover a normal log, output left by an earlier run,
// a log without a whole record and a converter that cannot start. RunTest only prepares the run,
// so the death test needs no built BZK.EXE.
class RunTest : public testing::Test {
 protected:
  void SetUp() override { startTestRun(run, forms); }
  RunContext run;
  FormRuntime forms;
};

// A CT binary log record of 37 bytes.
std::string binRecord(int8_t bandIndex, const std::string& call,
                      const std::string& received) {
  // The call has 14 bytes from offset 16 and the received text 7 from offset 30; unused bytes stay
  // zero. Each replace swaps equal lengths, so the record keeps its 37 bytes as long as the texts
  // fit.
  std::string r(37, '\0');
  auto put32 = [&r](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>(v >> (8 * i));
  };
  r[0] = static_cast<char>(599 & 0xFF);  // leadingWord
  r[1] = static_cast<char>(599 >> 8);
  put32(2, 702);
  put32(6, 5);
  put32(10, 1780758720);  // 2026-06-06 15:12:00
  r[14] = 0;
  r[15] = static_cast<char>(bandIndex);
  r.replace(16, call.size(), call);
  r.replace(30, received.size(), received);
  return r;
}

class ConverterRun : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (!std::filesystem::exists(builtProgram("BZK.EXE"))) {
      GTEST_SKIP() << "BZK.EXE is not built";
    }
    copyConverter();
    // Records start behind 398 header bytes and are numbered from 1. The band byte does not count
    // like the lists: 4 ends up in list 2 and 1 in list 5, while 9 has no list, so the third
    // record gives a long call but no fix. The tail is too short for a record.
    writeFile("FDCW26.BIN", std::string(398, 'h') +
                                binRecord(6, "DL1ABC", "12") +
                                binRecord(4, "OH0/DL1ABC/P", "1234") +
                                binRecord(9, "SV9/DL1ABC/MM", "4567") +
                                binRecord(1, "DL2XYZ", "9876") + "tail");
  }
  ContestDir dir;
};

TEST_F(ConverterRun, ListsFromTheBinaryLogAndTheOutputGone) {
  runConverter(run, forms);
  EXPECT_EQ(shownStatusText(), "Checking for long Calls........" + blanks(33));
  ASSERT_EQ(virt::programsRun().size(), 1u);
  EXPECT_EQ(virt::programsRun()[0],
            (std::vector<std::string>{"BZK.EXE", "FDCW26"}));
  readCorrectionLists(run, forms);

  ASSERT_EQ(run.corrections.longCalls.size(), 2u);
  EXPECT_EQ(run.corrections.longCalls[0].view(), "OH0/DL1ABC/P ");
  EXPECT_EQ(run.corrections.longCalls[1].view(), "SV9/DL1ABC/MM");
  for (int i : {0, 1, 3, 4})
    EXPECT_TRUE(run.corrections.exchangeFixes[i].empty()) << i;
  ASSERT_EQ(run.corrections.exchangeFixes[2].size(), 1u);
  EXPECT_EQ(run.corrections.exchangeFixes[2][0].qsoNumber.view(), "   2");
  EXPECT_EQ(run.corrections.exchangeFixes[2][0].receivedNumber.view(), "1234");
  EXPECT_EQ(run.corrections.exchangeFixes[2][0].call.view(), "OH0/DL1ABC/P ");
  ASSERT_EQ(run.corrections.exchangeFixes[5].size(), 1u);
  EXPECT_EQ(run.corrections.exchangeFixes[5][0].qsoNumber.view(), "   4");
  EXPECT_EQ(run.corrections.exchangeFixes[5][0].call.view(), "DL2XYZ       ");

  EXPECT_EQ(shownStatusText(), blanks(64));
  EXPECT_EQ(platform::entryKind(platform::findEntry("FDCW26.RES")),
            platform::EntryKind::missing);
}

TEST_F(ConverterRun, StaleOutputOfAnEarlierRunIsNotRead) {
  // If this line were read, PA/DL1ABC/MM would be the first long call and list 0 would hold a fix,
  // since 5555 fills four columns.
  std::string stale =
      dosLines({converterLine(1, "10", "PA/DL1ABC/MM", "5555")});
  for (const char* name : {"FDCW26.RES", "fdcw26.res", "FDCW26.res"}) {
    writeFile(name, stale);
  }
  runConverter(run, forms);
  readCorrectionLists(run, forms);
  ASSERT_EQ(run.corrections.longCalls.size(), 2u);
  EXPECT_EQ(run.corrections.longCalls[0].view(), "OH0/DL1ABC/P ");
  EXPECT_TRUE(run.corrections.exchangeFixes[0].empty());
  for (const char* name : {"FDCW26.RES", "fdcw26.res", "FDCW26.res"}) {
    EXPECT_FALSE(fileExists(name)) << name;
  }
}

TEST_F(ConverterRun, EmptyBinaryLogGivesEmptyLists) {
  // The 36 bytes behind the header are one short of a record, so nothing is listed, and the
  // entries set below must still disappear.
  writeFile("FDCW26.BIN", std::string(398 + 36, 'h'));
  run.corrections.longCalls = {"OLD/LONG/CALL"};
  run.corrections.exchangeFixes[0] = {{"   1", "1234", "DL1ABC       "}};
  runConverter(run, forms);
  readCorrectionLists(run, forms);
  EXPECT_TRUE(run.corrections.longCalls.empty());
  for (const ExchangeFixList& list : run.corrections.exchangeFixes)
    EXPECT_TRUE(list.empty());
}

using ConverterRunDeathTest = RunTest;

TEST_F(ConverterRunDeathTest, ConverterThatCannotRunStopsTheRun) {
  for (const char* stale : {"", "FDCW26.RES", "fdcw26.res"}) {
    ContestDir dir;
    writeFile("BZK.EXE", "this is no program\r\n");
    writeFile("FDCW26.BIN",
              std::string(398, 'h') + binRecord(6, "DL1ABC", "1"));
    if (*stale != '\0') {
      writeFile(stale, dosLines({converterLine(1, "10", "DL1ABC", "1234")}));
    }
    // The statement runs in a child process, so each pass starts from the same run. The error
    // names the output file: with no new output and the stale one gone, the read has to fail.
    EXPECT_EXIT(
        {
          runConverter(run, forms);
          readCorrectionLists(run, forms);
        },
        testing::ExitedWithCode(2),
        "run-time error 2 \\(file not found\\) on FDCW26.RES")
        << "stale output: " << stale;
  }
}

}  // namespace
