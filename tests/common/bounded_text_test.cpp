#include "common/bounded_text.h"

#include <gtest/gtest.h>

#include "common/conversions.h"
#include "common/cp437.h"

TEST(BoundedText, AssignmentAndConcatenationCutToCapacity) {
  BoundedText<4> t = "ABCDEFG";
  EXPECT_EQ(t.view(), "ABCD");
  BoundedText<6> u = "AB";
  u = u + "CDEFGH";
  EXPECT_EQ(u.view(), "ABCDEF");
  u.append("XYZ");
  EXPECT_EQ(u.view(), "ABCDEF");
  BoundedText<3> fromLonger = u;
  EXPECT_EQ(fromLonger.view(), "ABC");
}

TEST(BoundedText, TakeFollowsTheCopyRule) {
  struct Case {
    int pos, count;
    const char* expected;
  } cases[] = {
      {1, 3, "ABC"}, {0, 2, "AB"}, {-5, 2, "AB"}, {4, 10, "DE"},
      {5, 1, "E"},   {6, 1, ""},   {2, -1, ""},   {2, 0, ""},
  };
  BoundedText<10> t = "ABCDE";
  for (const Case& c : cases) {
    EXPECT_EQ(t.take(c.pos, c.count), c.expected) << c.pos << "," << c.count;
  }
  EXPECT_EQ(t.at(5), 'E');
  EXPECT_EQ(t.at(6), -1);
  EXPECT_EQ(t.at(0), -1);
}

TEST(BoundedText, ComparisonIsExactWithLength) {
  BoundedText<10> a = "PH";
  EXPECT_TRUE(a == "PH");
  EXPECT_FALSE(a == "PH ");
  EXPECT_FALSE(a == "ph");
  EXPECT_TRUE(a == BoundedText<4>("PH"));
}

TEST(Conversions, TextToNumber) {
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
  EXPECT_EQ(rightAligned(12345, 4), "12345");
}

TEST(Cp437, SystemTextsBecomeSingleBytes) {
  EXPECT_EQ(cp437("ü"), std::string(1, static_cast<char>(129)));
  EXPECT_EQ(cp437("ä ß Ä"), "\x84 \xE1 \x8E");
  EXPECT_EQ(cp437("╒═│┌─█▌▐"), "\xD5\xCD\xB3\xDA\xC4\xDB\xDD\xDE");
  EXPECT_EQ(cp437ToUtf8("\x81\xFF\xC4"), "ü ─");
}
