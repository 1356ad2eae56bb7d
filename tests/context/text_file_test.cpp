#include "context/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/support.h"

namespace {

std::vector<std::string> readAll(const std::string& bytes) {
  writeFile("IN.TXT", bytes);
  TextInput in;
  openInput(in, "IN.TXT");
  std::vector<std::string> lines;
  while (!atEnd(in)) lines.push_back(readLine(in).str());
  // Reading past the end yields empty lines.
  EXPECT_EQ(readLine(in).str(), "");
  closeInput(in);
  // The file read whole gives the same lines.
  TextLines whole;
  readAllLines(whole, "IN.TXT");
  EXPECT_EQ(std::vector<std::string>(whole.lines.begin(), whole.lines.end()),
            lines)
      << testing::PrintToString(bytes);
  // And so do the bytes split in memory.
  std::vector<std::string_view> split = {"left from before"};
  splitDosLines(bytes, split);
  EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), lines)
      << testing::PrintToString(bytes);
  return lines;
}

}  // namespace

TEST(TextFile, LineEnds) {
  ContestDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\rB", {"A", "B"}},
      {"A\nB\r\n", {"A\nB"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"\r\n", {""}},
      {"", {}},
      {"A\r\nB\x1A"
       "C\r\n",
       {"A", "B"}},
      {"\x1A"
       "A",
       {}},
      {"A\r\n\r\n", {"A", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.bytes), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST(TextFile, RestOfALongLineIsSkipped) {
  ContestDir dir;
  std::string longLine(300, 'x');
  longLine[254] = 'E';
  auto lines = readAll(longLine + "\r\nNEXT\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 255u);
  EXPECT_EQ(lines[0].back(), 'E');
  EXPECT_EQ(lines[1], "NEXT");
}

// The lines of bytes in memory are those of the same bytes read from a file
// (readAll compares the two), and point into the bytes.
TEST(TextFile, SplitLinesOfBytesInMemory) {
  ContestDir dir;
  std::string x300(300, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR", "A\rB\r", {"A", "B"}},
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"LF CR", "A\n\rB", {"A\n", "B"}},
      {"lone LF", "A\nB\nC\r\n", {"A\nB\nC"}},
      {"LF first after CR LF", "A\r\n\nB", {"A", "\nB"}},
      {"no final line end", "A\r\nLAST", {"A", "LAST"}},
      {"only a CR", "\r", {""}},
      {"empty", "", {}},
      {"long line", x300 + "\r\nB", {std::string(255, 'x'), "B"}},
      {"long line at the end", "A\r" + x300, {"A", std::string(255, 'x')}},
      {"Ctrl-Z inside a line",
       "A\r\nB\x1A"
       "C\r\nD",
       {"A", "B"}},
      {"Ctrl-Z after a CR",
       "A\r\x1A"
       "\nB",
       {"A"}},
      {"Ctrl-Z first",
       "\x1A"
       "A\r\n",
       {}},
      {"NUL is a character",
       std::string("A\0B\r", 4),
       {std::string("A\0B", 3)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.bytes), c.lines) << c.what;
    std::vector<std::string_view> lines;
    splitDosLines(c.bytes, lines);
    for (std::string_view line : lines) {
      EXPECT_TRUE(line.data() >= c.bytes.data() &&
                  line.data() + line.size() <= c.bytes.data() + c.bytes.size())
          << c.what;
    }
  }
}

// Line ends at every place of the 32-byte steps that the splitting may take:
// a CR as a step's last byte and its LF the next step's first, two CRs
// across a step, a LF alone, lines cut at 255, and a last line without an
// end behind the last whole step.
TEST(TextFile, LineEndsAtEveryPlaceOfTheSteps) {
  ContestDir dir;
  const char* ends[] = {"\r\n", "\r", "\r\n", "\r"};
  for (std::size_t first = 0; first < 40; ++first) {
    std::vector<std::string> lines = {std::string(first, 'a'),
                                      "",
                                      "b\nc",
                                      std::string(first % 7, 'd'),
                                      std::string(250 + first % 9, 'e'),
                                      "f"};
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      bytes += lines[i];
      if (i + 1 < lines.size() || first % 2 == 0)
        bytes += ends[(i + first) % 4];
    }
    lines[4].resize(std::min<std::size_t>(lines[4].size(), 255));
    EXPECT_EQ(readAll(bytes), lines) << "first line of " << first;
    // A Ctrl-Z inside a line ends the content there.
    std::string cut = bytes;
    cut[first + 1 + first % 3] = '\x1A';
    std::vector<std::string_view> split;
    splitDosLines(cut, split);
    EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()),
              readAll(cut))
        << "Ctrl-Z after a first line of " << first;
  }
}

// The reader takes the file in chunks of 64 KiB; a line end or a line may
// straddle two chunks.
TEST(TextFile, LinesAcrossTheChunkBoundary) {
  ContestDir dir;
  constexpr size_t kChunk = 65536;
  // CR as the last byte of the first chunk, its LF the first of the next.
  std::string split = "FIRST\r\n";
  split += std::string(kChunk - 1 - split.size(), 'a');  // cut at 255
  split += "\r\nLINE\r\nX\r\n";
  ASSERT_EQ(split[kChunk - 1], '\r');
  ASSERT_EQ(split[kChunk], '\n');
  auto lines = readAll(split);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "FIRST");
  EXPECT_EQ(lines[1], std::string(255, 'a'));
  EXPECT_EQ(lines[2], "LINE");
  EXPECT_EQ(lines[3], "X");

  // A line that begins shortly before the boundary goes on after it, and
  // its rest past 255 characters is skipped there.
  std::string across(kChunk - 100, 'p');
  across += "\r\n";
  std::string longLine;
  for (int i = 0; i < 400; ++i) longLine += static_cast<char>('A' + i % 26);
  across += longLine + "\rEND";
  lines = readAll(across);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], longLine.substr(0, 255));
  EXPECT_EQ(lines[2], "END");

  // A CR at the very end of the first chunk, followed by no LF, and a Ctrl-Z
  // as the first byte of the second chunk.
  std::string lone(kChunk - 1, 'q');
  lone +=
      "\r\x1A"
      "GONE\r\n";
  lines = readAll(lone);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(255, 'q'));
}

TEST(TextFile, NamesMatchWithoutRegardToCase) {
  ContestDir dir;
  writeFile("fdcw26.all", "X\r\n");
  TextInput in;
  openInput(in, "FDCW26.ALL");
  EXPECT_EQ(readLine(in).str(), "X");
  closeInput(in);
}

TEST(TextFile, WrittenLinesEndWithCrLfAndReplaceTheFile) {
  ContestDir dir;
  writeFile("OUT.TXT", "old content that is longer");
  TextOutput out;
  createOutput(out, "OUT.TXT");
  writeLine(out, "one");
  writeLine(out, std::string("page") + kFormFeed);
  closeOutput(out);
  expectFileHolds("OUT.TXT", "one\r\npage\f\r\n");
}

TEST(TextFileDeath, FailedOperationsEndTheRunWithTheirNumber) {
  ContestDir dir;
  EXPECT_EXIT(
      {
        TextInput in;
        openInput(in, "FDCW26.RES");
      },
      testing::ExitedWithCode(2),
      "TAVO: run-time error 2 \\(file not found\\) on FDCW26.RES");
  EXPECT_EXIT(
      {
        TextLines text;
        readAllLines(text, "NO/FDCW26.ALL");
      },
      testing::ExitedWithCode(3),
      "TAVO: run-time error 3 \\(path not found\\) on NO/FDCW26.ALL");
  std::filesystem::create_directory("FD.CTY");
  EXPECT_EXIT(
      {
        TextInput in;
        openInput(in, "FD.CTY");
      },
      testing::ExitedWithCode(5),
      "run-time error 5 \\(file access denied\\) on FD.CTY");
  EXPECT_EXIT(
      {
        TextLines text;
        readAllLines(text, "fd.cty");
      },
      testing::ExitedWithCode(5),
      "run-time error 5 \\(file access denied\\) on fd.cty");
  EXPECT_EXIT(
      {
        TextOutput out;
        createOutput(out, "NO/SUCH/DIR.SUM");
      },
      testing::ExitedWithCode(3), "run-time error 3 \\(path not found\\)");
  if (std::filesystem::exists("/dev/full")) {
    std::filesystem::create_symlink("/dev/full", "FDCW26.SUM");
    EXPECT_EXIT(
        {
          TextOutput out;
          createOutput(out, "FDCW26.SUM");
          writeLine(out, "x");
          closeOutput(out);
        },
        testing::ExitedWithCode(101),
        "run-time error 101 \\(disk write error\\) on FDCW26.SUM");
    // The output the failure cut short is not left behind.
    EXPECT_FALSE(fileExists("FDCW26.SUM"));
  }
}

// Reading /proc/self/mem from its start fails with an I/O error, line by line
// and read whole alike.
TEST(TextFileDeath, AFailedReadRemovesOnlyATemporaryFile) {
  if (!std::filesystem::is_regular_file("/proc/self/mem")) {
    GTEST_SKIP() << "no /proc/self/mem";
  }
  ContestDir dir;
  for (bool whole : {false, true}) {
    for (bool temporary : {false, true}) {
      std::filesystem::create_symlink("/proc/self/mem", "FDCW26.RES");
      EXPECT_EXIT(
          {
            if (whole) {
              TextLines text;
              readAllLines(text, "fdcw26.res", temporary);
            } else {
              TextInput in;
              openInput(in, "fdcw26.res");
              in.removeOnFailure = temporary;
              readLine(in);
            }
          },
          testing::ExitedWithCode(100),
          "TAVO: run-time error 100 \\(disk read error\\) on fdcw26.res");
      EXPECT_EQ(std::filesystem::is_symlink("FDCW26.RES"), !temporary)
          << whole << temporary;
      std::filesystem::remove("FDCW26.RES");
    }
  }
}
