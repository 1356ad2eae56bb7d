// The screen layer and the form display, through the virtual platform.
#include "screen/runtime/forms.h"

#include <gtest/gtest.h>

#include "platform/virtual_control.h"

namespace {

namespace virt = platform::virt;

// The characters of cells column to column + n - 1 of a row.
std::string cells(int column, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += static_cast<char>(virt::cellChar(column + i, row));
  return s;
}

class Forms : public testing::Test {
 protected:
  void SetUp() override {
    virt::reset();
    initForms(rt);
  }
  FormRuntime rt;
};

}  // namespace

TEST_F(Forms, PutTextWrapsAndPaintAttrKeepsCharacters) {
  openScreen(rt.screen, true);
  putText(rt.screen, 1, std::string(80, 'A'));
  putText(rt.screen, 121, std::string(80, 'B'));
  paintAttr(rt.screen, 161, 3, 31);
  paintAttr(rt.screen, 170, 0, 31);
  putText(rt.screen, 162, "x");
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 80), std::string(80, 'A'));
  EXPECT_EQ(cells(41, 2, 40), std::string(40, 'B'));
  EXPECT_EQ(cells(1, 3, 41), "Bx" + std::string(38, 'B') + " ");
  EXPECT_EQ(virt::cellAttr(1, 3), 31);
  // putText after paintAttr leaves the cell white on black.
  EXPECT_EQ(virt::cellAttr(2, 3), 15);
  EXPECT_EQ(virt::cellChar(2, 3), 'x');
  EXPECT_EQ(virt::cellAttr(10, 3), 15);
  // Nothing outside the page is touched.
  openScreen(rt.screen, false);
  putText(rt.screen, 1990, std::string(30, 'Z'));
  paintAttr(rt.screen, 1995, 100, 31);
  showScreen(rt.screen);
  EXPECT_EQ(cells(70, 25, 11), std::string(11, 'Z'));
}

TEST_F(Forms, OpenWithoutBlankingKeepsTheScreen) {
  openScreen(rt.screen, true);
  putText(rt.screen, 85, "keep");
  paintAttr(rt.screen, 85, 4, 113);
  showScreen(rt.screen);
  std::vector<uint8_t> before(platform::textPage(),
                              platform::textPage() + 4000);
  openScreen(rt.screen, false);
  showScreen(rt.screen);
  EXPECT_EQ(
      std::vector<uint8_t>(platform::textPage(), platform::textPage() + 4000),
      before);
}

TEST_F(Forms, MonochromeMapping) {
  struct Case {
    uint8_t attr, mapped;
  } cases[] = {{112, 112}, {113, 7}, {31, 15}, {27, 15},
               {19, 7},    {8, 15},  {15, 15}, {7, 7}};
  rt.screen.monoMapping = true;
  openScreen(rt.screen, true);
  for (int i = 0; i < 8; ++i) paintAttr(rt.screen, 1 + i, 1, cases[i].attr);
  showScreen(rt.screen);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(virt::cellAttr(1 + i, 1), cases[i].mapped) << int(cases[i].attr);
  }
  // A screen that is not shown at all.
  rt.screen.showEnabled = false;
  openScreen(rt.screen, true);
  putText(rt.screen, 1, "hidden");
  showScreen(rt.screen);
  EXPECT_NE(cells(1, 1, 6), "hidden");
}

TEST_F(Forms, CgaCopiesGoThroughTheStatusPort) {
  virt::setCga(true);
  openScreen(rt.screen, true);
  putText(rt.screen, 1, "CGA");
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 3), "CGA");
  // Each of the 2000 words waits for a retrace, on the way out and back in.
  int reads = virt::cgaStatusReads();
  EXPECT_GE(reads, 2 * 2000);
  openScreen(rt.screen, false);
  EXPECT_GE(virt::cgaStatusReads(), reads + 2 * 2000);
  showScreen(rt.screen);
  EXPECT_EQ(cells(1, 1, 3), "CGA");
}

TEST_F(Forms, DisplayOfFieldsWithFillChar) {
  struct Case {
    char type;
    const char* text;
    int length;
    int decimals;
    bool right;
    const char* shown;
  } cases[] = {
      {'R', "12", 6, 2, false, "12.00_"},
      {'R', "12.5", 6, 0, false, "12____"},
      {'R', "3.14159", 8, 2, false, "3.14____"},
      {'R', " 7", 6, 2, false, "7_____"},
      {'S', "  abc", 8, 0, false, "abc_____"},
      {'S', "  abc", 8, 0, true, "_____abc"},
      {'S', "a b", 5, 0, false, "a b__"},
      {'S', "", 4, 0, false, "____"},
      {'S', "ABCDEFGHIJ", 4, 0, false, "ABCD"},
  };
  int row = 1;
  for (const Case& c : cases) {
    FormField& f = rt.fields[row];
    f.fieldType = c.type;
    f.text = c.text;
    f.column = 5;
    f.row = static_cast<uint8_t>(row);
    f.length = static_cast<uint8_t>(c.length);
    f.decimals = static_cast<uint8_t>(c.decimals);
    f.rightJustify = c.right;
    ++row;
  }
  runForm(rt, row - 1);
  for (int i = 0; i < row - 1; ++i) {
    EXPECT_EQ(cells(5, i + 1, cases[i].length), cases[i].shown)
        << cases[i].text;
    EXPECT_EQ(virt::cellAttr(5, i + 1), 113);
  }
  // Texts come back trimmed; slots beyond the form keep theirs.
  EXPECT_EQ(rt.fields[5].text.view(), "abc");
  EXPECT_EQ(rt.fields[9].text.view(), "ABCDEFGHIJ");
  EXPECT_EQ(rt.currentField, 1);
  // The typed fields got their character sets.
  EXPECT_TRUE(rt.fields[1].restrictChars);
  EXPECT_TRUE(inSet(rt.fields[1].allowedChars, 'E'));
  EXPECT_FALSE(inSet(rt.fields[1].allowedChars, 'A'));
  EXPECT_FALSE(rt.fields[5].restrictChars);
}

TEST_F(Forms, AFieldOfCharacter255LooksBlank) {
  rt.fillChar = kChar255;
  rt.fields[1] = FormField{};
  rt.fields[1].fieldType = 'S';
  rt.fields[1].column = 1;
  rt.fields[1].row = 1;
  rt.fields[1].length = 3;
  rt.fields[11].text = "  untouched ";
  runForm(rt, 10);
  EXPECT_EQ(virt::cellChar(1, 1), 255);
  EXPECT_EQ(virt::pageText()[0], "");
  EXPECT_EQ(rt.fields[11].text.view(), "  untouched ");
}

TEST_F(Forms, EmptyFormKeepsTheCursorShape) {
  platform::setCursorShape(3, 9);
  runForm(rt, 0);
  EXPECT_EQ(rt.currentField, 1);
  EXPECT_EQ(platform::cursorShape(), 3 * 256 + 9);
}

TEST_F(Forms, ScreenPrintToThePrinter) {
  openScreen(rt.screen, true);
  putText(rt.screen, 1, "top");
  showScreen(rt.screen);
  rt.printRequested = true;
  runForm(rt, 0);
  EXPECT_FALSE(rt.printRequested);
  std::string row1 = "top" + std::string(77, ' ') + "\r\n";
  std::string blankRow = std::string(80, ' ') + "\r\n";
  EXPECT_EQ(virt::printerOutput(), row1 + blankRow);

  openScreen(rt.screen, false);
  putText(rt.screen, 23 * 80 + 1, "row 24");
  showScreen(rt.screen);
  rt.printRequested = true;
  runForm(rt, 0);
  EXPECT_EQ(virt::printerOutput().size(), (2 + 24) * 82u);
}

TEST(FormsDeath, RunFormWithoutStartUp) {
  virt::reset();
  FormRuntime rt;
  // The message goes to the screen at the cursor, not to standard error.
  EXPECT_EXIT(runForm(rt, 0), testing::ExitedWithCode(1), "");
}

TEST(FormsText, DatesAndTrimming) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"1.6.90", "01.06.1990"},
               {"01.06.1990", "01.06.1990"},
               {"1.6.5", "01.06.1905"},
               {"5.10.2001", "05.10.2001"}};
  for (const Case& c : cases) {
    std::string t = c.in;
    normaliseDate(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  virt::reset();
  virt::setDate({5, 6, 1993});
  EXPECT_EQ(todayText(), "05.06.1993");
  virt::setDate({24, 12, 2004});
  EXPECT_EQ(todayText(), "24.12.2004");
  EXPECT_EQ(trimText("  a b  ").view(), "a b");
  EXPECT_EQ(trimText("    ").view(), "");
  EXPECT_EQ(trimText(std::string(85, 'x')).length(), 80);
  EXPECT_EQ(blankText(3), "   ");
  std::string one = "7";
  padTwoDigits(one);
  EXPECT_EQ(one, "07");
}
