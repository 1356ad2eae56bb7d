/*
 * Drives the platform functions as a program would, against a screen, keyboard, clock and printer
 * held in memory, and reads the outcome back through the virt functions. Both sides work on one
 * state shared by the whole process, so the fixture resets it before each case, and a case may
 * count on a blank page with attribute 7 and the cursor at 1,1. Started programs, files and the
 * end of the process are real: one case runs /bin/sh, another ends in a death test's child.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/platform.h"
#include "platform/virtual_control.h"

namespace {

using platform::kColumns;
using platform::kPageBytes;
using platform::kRows;
namespace virt = platform::virt;

class VirtualPlatform : public testing::Test {
 protected:
  void SetUp() override { virt::reset(); }
};

void writeText(std::string_view utf8) {
  // The text becomes one code page byte per character first, so that a letter such as "ß", two
  // bytes in UTF-8, takes one cell. The cast keeps codes above 127 from being negative where char
  // is signed.
  for (char c : cp437(utf8)) platform::writeChar(static_cast<uint8_t>(c));
}

// A copy, so that later writes do not change it. Characters lie at even offsets, attributes at odd
// ones.
std::vector<uint8_t> pageCopy() {
  return std::vector<uint8_t>(platform::textPage(),
                              platform::textPage() + kPageBytes);
}

// pageText drops trailing blanks, so an untouched row reads as an empty string.
std::vector<std::string> blankRows() { return std::vector<std::string>(25); }

TEST_F(VirtualPlatform, ResetGivesTheStartState) {
  // Every setting is moved off its start value before the reset, so that one the reset forgot
  // would show below. The UTC date gets its own day, since it would otherwise just follow the
  // system date.
  platform::setTextAttr(31);
  writeText("Hallo");
  platform::setCursorShape(15, 0);
  virt::setVideoMode(7);
  virt::setCga(true);
  virt::setDate({1, 9, 1999});
  virt::setUtcDate({2, 9, 1999});
  virt::setKeys({'x'});
  platform::delayMs(5);
  platform::printerWrite("P");
  platform::writeChar(7);

  virt::reset();
  for (int row = 1; row <= kRows; ++row) {
    // ASSERT stops at the first wrong cell; EXPECT would report each cell of the page.
    for (int column = 1; column <= kColumns; ++column) {
      ASSERT_EQ(virt::cellChar(column, row), ' ') << column << "," << row;
      ASSERT_EQ(virt::cellAttr(column, row), 7) << column << "," << row;
    }
  }
  EXPECT_EQ(platform::cursorColumn(), 1);
  EXPECT_EQ(platform::cursorRow(), 1);
  EXPECT_EQ(platform::textAttr(), 7);
  EXPECT_EQ(platform::cursorShape(), 0x0607);
  EXPECT_EQ(platform::videoMode(), 3);
  EXPECT_FALSE(platform::snowCheck());
  platform::SystemDate date = platform::systemDate();
  EXPECT_EQ(date.day, 15);
  EXPECT_EQ(date.month, 6);
  EXPECT_EQ(date.year, 2026);
  EXPECT_EQ(platform::utcDate().day, 15);
  EXPECT_TRUE(virt::pauses().empty());
  EXPECT_EQ(virt::printerOutput(), "");
  EXPECT_EQ(virt::bells(), 0);
  // Counters come before the readKey at the end, because a read counts even when the script has no
  // key for it.
  EXPECT_EQ(virt::keysRead(), 0);
  EXPECT_TRUE(virt::keyWaits().empty());
  EXPECT_EQ(platform::readKey(), 13);  // no keys left from before
}

TEST_F(VirtualPlatform, WriteCharWritesAtTheCursorAndWrapsAfterColumn80) {
  platform::setTextAttr(19);
  // A and B fill columns 79 and 80, C goes to column 1 of row 2, and the cursor ends behind it at
  // 2,2. The cell there keeps attribute 7, as only written cells take the new one.
  platform::gotoXY(79, 1);
  writeText("ABC");
  EXPECT_EQ(virt::cellChar(79, 1), 'A');
  EXPECT_EQ(virt::cellChar(80, 1), 'B');
  EXPECT_EQ(virt::cellChar(1, 2), 'C');
  EXPECT_EQ(virt::cellAttr(80, 1), 19);
  EXPECT_EQ(virt::cellAttr(1, 2), 19);
  EXPECT_EQ(virt::cellAttr(2, 2), 7);
  EXPECT_EQ(platform::cursorColumn(), 2);
  EXPECT_EQ(platform::cursorRow(), 2);
}

TEST_F(VirtualPlatform, WritingAtTheLastCellStaysInThePage) {
  platform::gotoXY(79, 25);
  writeText("XYZ");
  std::vector<uint8_t> page = pageCopy();
  EXPECT_EQ(virt::cellChar(79, 25), 'X');
  EXPECT_EQ(virt::cellChar(80, 25), 'Z');  // Y was overwritten in place
  EXPECT_EQ(platform::cursorColumn(), 80);
  EXPECT_EQ(platform::cursorRow(), 25);
  // The last 4 bytes are the two cells just written. Blanks in all others show that the page did
  // not scroll and that nothing wrapped to the top.
  for (int i = 0; i < kPageBytes - 4; i += 2) {
    ASSERT_EQ(page[i], ' ') << "byte " << i;
  }
  platform::writeChar(10);
  EXPECT_EQ(platform::cursorRow(), 25);
}

TEST_F(VirtualPlatform, ControlCharactersMoveTheCursorOrRing) {
  struct Case {
    uint8_t c;
    int column, row;  // cursor afterwards, from 5,3
    int bells;
  };
  // Code 13 changes only the column, 10 only the row, and 7 moves nothing. Code 8 does not step
  // back: it is stored in cell 5,3 and the cursor goes on to column 6.
  const Case cases[] = {
      {13, 1, 3, 0},
      {10, 5, 4, 0},
      {7, 5, 3, 1},
      {8, 6, 3, 0},  // any other code is a character
  };
  for (const Case& c : cases) {
    // Without a reset in each round, the bell count and the cell at 5,3 would carry over from the
    // case before.
    virt::reset();
    platform::gotoXY(5, 3);
    platform::writeChar(c.c);
    EXPECT_EQ(platform::cursorColumn(), c.column) << int(c.c);
    EXPECT_EQ(platform::cursorRow(), c.row) << int(c.c);
    EXPECT_EQ(virt::bells(), c.bells) << int(c.c);
    EXPECT_EQ(virt::cellChar(5, 3), c.c == 8 ? 8 : ' ') << int(c.c);
  }
}

TEST_F(VirtualPlatform, GotoOffThePageLeavesTheCursor) {
  // Each pair has at least one coordinate outside 1 to 80 or 1 to 25. The valid half must not be
  // taken either: after 81,1 the row is still 9, not 1.
  const int positions[][2] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, 40}};
  for (const auto& p : positions) {
    platform::gotoXY(7, 9);
    platform::gotoXY(p[0], p[1]);
    EXPECT_EQ(platform::cursorColumn(), 7) << p[0] << "," << p[1];
    EXPECT_EQ(platform::cursorRow(), 9) << p[0] << "," << p[1];
  }
  platform::gotoXY(80, 25);
  EXPECT_EQ(platform::cursorColumn(), 80);
  EXPECT_EQ(platform::cursorRow(), 25);
}

TEST_F(VirtualPlatform, ClearScreenUsesTheCurrentAttribute) {
  platform::gotoXY(10, 10);
  writeText("text");
  platform::setTextAttr(113);
  platform::clearScreen();
  for (int i = 0; i < kPageBytes; i += 2) {
    ASSERT_EQ(platform::textPage()[i], ' ') << "byte " << i;
    ASSERT_EQ(platform::textPage()[i + 1], 113) << "byte " << i;
  }
  EXPECT_EQ(platform::cursorColumn(), 1);
  EXPECT_EQ(platform::cursorRow(), 1);
}

TEST_F(VirtualPlatform, KeysComeFromTheScriptWithOneWaitPerKey) {
  // A 0 leads an extended key and the byte after it belongs to the same key press, so 0 72 and 0 0
  // make one wait each. The seven bytes are thus five waits; two reads past the end add one each.
  virt::setKeys({'a', 0, 72, 132, 0, 0, 27});
  writeText("eins");
  EXPECT_EQ(platform::readKey(), 'a');
  writeText(" zwei");
  EXPECT_EQ(platform::readKey(), 0);
  platform::gotoXY(1, 25);
  writeText("drei");  // written between the two bytes of an extended key
  EXPECT_EQ(platform::readKey(), 72);
  EXPECT_EQ(platform::readKey(), 132);
  EXPECT_EQ(platform::readKey(), 0);
  EXPECT_EQ(platform::readKey(), 0);  // a scan code of 0 is no new lead
  EXPECT_EQ(platform::readKey(), 27);
  EXPECT_EQ(platform::readKey(), 13);  // the script has run out
  EXPECT_EQ(platform::readKey(), 13);
  EXPECT_EQ(virt::keysRead(), 9);

  // Each wait keeps the page and cursor as they were when the read began, so earlier screens can
  // be checked after later writes.
  const std::vector<virt::KeyWait>& waits = virt::keyWaits();
  ASSERT_EQ(waits.size(), 7u);  // 'a', 0 72, 132, 0 0, 27, 13, 13
  std::vector<std::string> first = blankRows();
  first[0] = "eins";
  EXPECT_EQ(virt::pageText(waits[0].page), first);
  EXPECT_EQ(waits[0].column, 5);
  EXPECT_EQ(waits[0].row, 1);
  // The second wait was recorded at the lead byte 0, before "drei" was written, so only the third
  // page, that of key 132, has it.
  std::vector<std::string> second = first;
  second[0] = "eins zwei";
  EXPECT_EQ(virt::pageText(waits[1].page), second);
  EXPECT_EQ(waits[1].column, 10);
  std::vector<std::string> third = second;
  third[24] = "drei";
  EXPECT_EQ(virt::pageText(waits[2].page), third);
  EXPECT_EQ(waits[2].column, 5);
  EXPECT_EQ(waits[2].row, 25);
}

TEST_F(VirtualPlatform, PageTextDropsTrailingBlanksAndShowsBlankCharacters) {
  platform::gotoXY(1, 1);
  writeText("╔══╗ Grüße");
  // Codes 255 and 0 inside the text each show as a blank, which gives the two blanks before the
  // "!".
  platform::writeChar(255);
  platform::writeChar(0);
  platform::writeChar('!');
  platform::writeChar(255);  // trailing: dropped like a blank
  platform::writeChar(0);
  platform::gotoXY(71, 3);
  writeText("0123456789");  // the full row
  platform::gotoXY(3, 25);
  writeText("ß  ");

  std::vector<std::string> expected = blankRows();
  expected[0] = "╔══╗ Grüße  !";
  expected[2] = std::string(70, ' ') + "0123456789";
  expected[24] = "  ß";
  EXPECT_EQ(virt::pageText(), expected);
  // Given the page's bytes, pageText must read them just as it reads the live page.
  EXPECT_EQ(virt::pageText(pageCopy()), expected);
}

TEST_F(VirtualPlatform, TheSimulatedCgaLetsBothRetraceWaitsEnd) {
  EXPECT_FALSE(platform::snowCheck());
  virt::setCga(true);
  EXPECT_TRUE(platform::snowCheck());
  // The waits of a copy to the page and of a copy from it, word by word;
  // each must end within one cycle of the port.
  for (int word = 0; word < 100; ++word) {
    // Counts the rounds of both loops together. The limit of 100 ends a loop whose bit never
    // changes, so a stuck port fails the test instead of hanging it.
    int reads = 0;
    while ((platform::readCgaStatus() & 1) && ++reads < 100) {
    }
    while (!(platform::readCgaStatus() & 9) && ++reads < 100) {
    }
    ASSERT_LT(reads, 12) << "word " << word;
    reads = 0;
    while ((platform::readCgaStatus() & 1) && ++reads < 100) {
    }
    while (!(platform::readCgaStatus() & 1) && ++reads < 100) {
    }
    ASSERT_LT(reads, 12) << "word " << word;
  }
  // Four loops over 100 words read the port at least 400 times; exactly 400 would mean that no
  // loop ever had to wait.
  EXPECT_GT(virt::cgaStatusReads(), 400);
}

TEST_F(VirtualPlatform, TheUtcDateFollowsSetDateAndStandsApartOtherwise) {
  auto dayOf = [](platform::SystemDate d) {
    return std::vector<int>{d.day, d.month, d.year};
  };
  // With no UTC date of its own set, this moves both dates. Once setUtcDate has run, setSystemDate
  // changes the system date alone.
  virt::setDate({31, 12, 2031});
  EXPECT_EQ(dayOf(platform::utcDate()), (std::vector<int>{31, 12, 2031}));
  virt::setUtcDate({1, 1, 2032});
  platform::setSystemDate({30, 12, 2031});
  EXPECT_EQ(dayOf(platform::systemDate()), (std::vector<int>{30, 12, 2031}));
  EXPECT_EQ(dayOf(platform::utcDate()), (std::vector<int>{1, 1, 2032}));
}

TEST_F(VirtualPlatform, RecordsPausesPrinterDateAndVideoState) {
  platform::delayMs(500);
  platform::delayMs(0);
  platform::printerWrite("ab");
  // The length is given because the text starts with a NUL, at which a plain literal would end.
  platform::printerWrite(std::string_view("\0\x0c", 2));
  virt::setDate({0, 0, 0});
  virt::setVideoMode(7);
  platform::setCursorShape(11, 12);
  EXPECT_EQ(virt::pauses(), (std::vector<int>{500, 0}));
  EXPECT_EQ(virt::printerOutput(), std::string("ab\0\x0c", 4));
  EXPECT_EQ(platform::systemDate().day, 0);
  EXPECT_EQ(platform::systemDate().month, 0);
  EXPECT_EQ(platform::videoMode(), 7);
  // The first argument goes into the high byte, the second into the low one: 11 is 0x0B and 12 is
  // 0x0C.
  EXPECT_EQ(platform::cursorShape(), 0x0B0C);
}

TEST_F(VirtualPlatform, ProgramsAreRecordedAndReallyStarted) {
  // mkdtemp writes the directory's name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/tavo-virt-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string marker = std::string(pattern) + "/ran";
  platform::runProgram("/bin/sh", {"-c", "echo yes > " + marker});
  // A program that cannot be started is recorded all the same, its path first and then its
  // arguments.
  platform::runProgram("/nonexistent/BZK.EXE", {"FDCW26"});
  EXPECT_EQ(virt::programsRun(), (std::vector<std::vector<std::string>>{
                                     {"/bin/sh", "-c", "echo yes > " + marker},
                                     {"/nonexistent/BZK.EXE", "FDCW26"}}));
  EXPECT_EQ(platform::entryKind(marker), platform::EntryKind::file);
  // The marker goes first, as rmdir removes only an empty directory.
  platform::removeFile(marker);
  rmdir(pattern);
}

// Counts instead of setting a flag, so that a hook run twice would show.
void markHook(void* data) { ++*static_cast<int*>(data); }

TEST_F(VirtualPlatform, ResetEmptiesTheHookChainAndAllowsANewRun) {
  int calls = 0;
  platform::addExitHook(markHook, &calls);
  virt::reset();
  platform::runExitHooks();
  EXPECT_EQ(calls, 0);  // the hook was dropped

  virt::reset();  // the chain has run; after a reset it runs again
  platform::addExitHook(markHook, &calls);
  platform::runExitHooks();
  EXPECT_EQ(calls, 1);
}

// Writes to standard error because that is the stream a death test matches; the anchored pattern
// also rules out a second run of the hook.
void sayGoodbye(void*) { fputs("goodbye", stderr); }

TEST_F(VirtualPlatform, EndProcessRunsTheHooksAndExits) {
  platform::addExitHook(sayGoodbye, nullptr);
  EXPECT_EXIT(platform::endProcess(3), testing::ExitedWithCode(3), "^goodbye$");
}

}  // namespace
