// The text helpers of the form runtime.
#include "screen/runtime/field_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/virtual_control.h"

namespace {

namespace virt = platform::virt;

// Every case keeps its width: added points and digits take the place of blanks, and digits that
// are cut off become blanks. With 0 decimals the point goes too, so "12.5  " ends as "12" and four
// blanks.
TEST(FieldText, DecimalAlignment) {
  const struct {
    const char* in;
    int decimals;
    const char* out;
  } cases[] = {
      {"12    ", 2, "12.00 "},
      {"12.5  ", 0, "12    "},
      {"12.5  ", 2, "12.50 "},
      {"3.14159 ", 2, "3.14    "},
      {"1.     ", 3, "1.000  "},
      // The first blank becomes the point, but not in the last cell.
      {"12 3  ", 2, "12.30 "},
      {"12345 ", 1, "12345 "},
      // Not aligned: a text that starts with a blank, one without a blank
      // or a point.
      {" 12   ", 2, " 12   "},
      {"123456", 2, "123456"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    alignDecimals(s, c.decimals);
    EXPECT_EQ(s, c.out) << '"' << c.in << "\" with " << c.decimals;
  }
}

// Blanks move from one end to the other and the length stays the same, so the blank inside " a b
// " survives both ways.
TEST(FieldText, Justification) {
  const struct {
    const char* in;
    const char* right;
    const char* left;
  } cases[] = {
      {"ab  ", "  ab", "ab  "},
      {"  ab", "  ab", "ab  "},
      {" a b  ", "   a b", "a b   "},
      {"    ", "    ", "    "},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string right = c.in;
    rightJustify(right);
    EXPECT_EQ(right, c.right) << '"' << c.in << '"';
    std::string left = c.in;
    leftJustify(left);
    EXPECT_EQ(left, c.left) << '"' << c.in << '"';
  }
}

TEST(FieldText, OuterBlanksShowTheFillCharacter) {
  const struct {
    const char* text;
    const char* shown;  // the cells from column 5, and one beyond
  } cases[] = {
      {"  ab c ", "__ab c_ "},
      {"abc", "abc "},
      {"   ", "___ "},
      {"", " "},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh page, or cells left by a longer text before it could be read as its
    // own.
    virt::reset();
    platform::gotoXY(5, 3);
    writeFieldText('_', c.text);
    std::string shown;
    // The expected text is one cell longer than the input: "abc" reads columns 5 to 8, and column
    // 8 shows that nothing is written past the end.
    for (int column = 5;
         column < 5 + static_cast<int>(std::string(c.shown).size()); ++column) {
      shown += static_cast<char>(virt::cellChar(column, 3));
    }
    EXPECT_EQ(shown, c.shown) << '"' << c.text << '"';
  }
}

// Day and month are filled to two digits and a short year gets the century 19, so "1.6.5" becomes
// 01.06.1905. A four-digit year such as 2001 stays.
TEST(FieldText, DatesTrimmingAndPadding) {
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
  EXPECT_EQ(trimText("  a b  ").view(), "a b");
  EXPECT_EQ(trimText("    ").view(), "");
  // A text of 85 characters comes back cut to 80.
  EXPECT_EQ(trimText(std::string(85, 'x')).length(), 80);
  std::string one = "7";
  padTwoDigits(one);
  EXPECT_EQ(one, "07");
}

}  // namespace
