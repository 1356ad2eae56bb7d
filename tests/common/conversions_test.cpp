/*
 * Checks conversions between numbers and text. The general reader accepts leading blanks, a sign
 * and hexadecimal after '$', and gives 0 for what it cannot read, so a caller cannot tell bad text
 * from a real zero. The reader of fixed digit runs takes digits alone, which leaves -1 free to
 * mean failure.
 */
#include "common/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Conversions, TextToNumber) {
  // Decimal values must fit into 32 signed bits, so 2147483648 gives 0. Hexadecimal may fill all
  // 32 bits, and $FFFFFFFF becomes -1.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12", 12},
      {"  12", 12},
      {"-7", -7},
      {"+7", 7},
      {"$1F", 31},
      {"-$10", -16},
      {"12 ", 0},
      {"1 2", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"abc", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"99999999999", 0},
      {"$FFFFFFFF", -1},
      {"$100000000", 0},
      {"0042", 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(Conversions, NumberToTextKeepsEveryDigit) {
  EXPECT_EQ(numberToText(0), "0");
  EXPECT_EQ(numberToText(-45), "-45");
  EXPECT_EQ(numberToText(25200), "25200");
  EXPECT_EQ(rightAligned(7, 4), "   7");
  // The width is a minimum: a longer number is never cut.
  EXPECT_EQ(rightAligned(12345, 4), "12345");
}

TEST(Conversions, TwoDigitsAsDatesPrintThem) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{0, "00"},    {7, "07"},    {10, "10"},  {99, "99"},
               {2026, "26"}, {2000, "00"}, {1905, "05"}};
  for (const auto& c : cases) EXPECT_EQ(twoDigits(c.value), c.text) << c.value;
}

TEST(Conversions, DigitsAtReadsAFixedRunOfDigitsOrGivesMinusOne) {
  // A run that reaches past the end gives -1, but an empty run exactly at the end gives 0.
  const struct {
    const char* text;
    size_t pos;
    size_t count;
    int value;
  } cases[] = {
      {"20260627", 0, 4, 2026}, {"20260627", 4, 2, 6}, {"20260627", 6, 2, 27},
      {"0000", 0, 4, 0},        {"12a4", 0, 4, -1},    {"12 4", 2, 2, -1},
      {"123", 1, 3, -1},        {"123", 4, 1, -1},     {"123", 3, 0, 0},
      {"-12", 0, 3, -1},        {"+12", 0, 3, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(digitsAt(c.text, c.pos, c.count), c.value)
        << '"' << c.text << "\" " << c.pos << ' ' << c.count;
  }
}

TEST(Conversions, AllDigitsHoldsForDigitsOnly) {
  EXPECT_TRUE(allDigits("0123456789"));
  // Empty text passes, so a caller that needs a number must check for it separately.
  EXPECT_TRUE(allDigits(""));
  EXPECT_FALSE(allDigits("59 "));
  EXPECT_FALSE(allDigits("-1"));
  EXPECT_FALSE(allDigits("1e3"));
}
