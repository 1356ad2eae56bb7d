// The form display, the runtime's screen print and fatal stop, through the
// virtual platform.
#include "screen/runtime/forms.h"

#include <gtest/gtest.h>

#include "platform/virtual_control.h"
#include "tests/support/form_test.h"
#include "tests/support/support.h"

namespace {

namespace virt = platform::virt;

using Forms = FreshForms;

}  // namespace

// All cases run as one form, one field to a row. An 'R' text is aligned to its decimals, but " 7"
// starts with a blank, so it gets no ".00" and merely moves to the left.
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
    // The form's fields count from 1, so row is both slot number and screen row, and cases[i]
    // lands in fields[i + 1].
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
  // After the loop row is one past the last field, so row - 1 is the number of fields.
  runForm(rt, row - 1);
  for (int i = 0; i < row - 1; ++i) {
    EXPECT_EQ(cells(5, i + 1, cases[i].length), cases[i].shown)
        << cases[i].text;
    EXPECT_EQ(virt::cellAttr(5, i + 1), 113);
  }
  // Texts come back trimmed; slots beyond the form keep theirs.
  EXPECT_EQ(rt.fields[5].text.view(), "abc");
  // The length of 4 limits the cells shown, not the text kept.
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
  // Ten fields are run, so slot 11 is the first beyond the form and must keep its blanks.
  runForm(rt, 10);
  EXPECT_EQ(virt::cellChar(1, 1), 255);
  EXPECT_EQ(virt::pageText()[0], "");
  EXPECT_EQ(rt.fields[11].text.view(), "  untouched ");
}

TEST_F(Forms, EmptyFormKeepsTheCursorShape) {
  platform::setCursorShape(3, 9);
  runForm(rt, 0);
  EXPECT_EQ(rt.currentField, 1);
  // The shape is read back as one number, the first value times 256 plus the second: 3 * 256 + 9 =
  // 777.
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
  // With text in row 1 alone, two rows are printed.
  EXPECT_EQ(virt::printerOutput(), row1 + blankRow);

  openScreen(rt.screen, false);
  // Cells count from 1 along the rows, so 23 * 80 + 1 is the first cell of row 24.
  putText(rt.screen, 23 * 80 + 1, "row 24");
  showScreen(rt.screen);
  // The run before cleared the request, so it is set again.
  rt.printRequested = true;
  runForm(rt, 0);
  // The printer output adds up over both prints: 2 rows, then 24, each of 80 cells plus carriage
  // return and line feed.
  EXPECT_EQ(virt::printerOutput().size(), (2 + 24) * 82u);
}

// The fixture is left out because its SetUp would call initForms. The empty pattern accepts
// whatever standard error holds, so the exit code 1 is what counts.
TEST(FormsDeath, RunFormWithoutStartUp) {
  virt::reset();
  FormRuntime rt;
  // The message goes to the screen at the cursor, not to standard error.
  EXPECT_EXIT(runForm(rt, 0), testing::ExitedWithCode(1), "");
}

TEST(FormsText, TodayText) {
  virt::reset();
  // The date is given as day, month, year; day and month below 10 get a leading zero in the text.
  virt::setDate({5, 6, 1993});
  EXPECT_EQ(todayText(), "05.06.1993");
  virt::setDate({24, 12, 2004});
  EXPECT_EQ(todayText(), "24.12.2004");
}
