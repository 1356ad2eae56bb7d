#include "common/bounded_text.h"

#include <gtest/gtest.h>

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

TEST(BoundedText, BlanksOfACount) {
  EXPECT_EQ(blanks(3), "   ");
  EXPECT_EQ(blanks(0), "");
  EXPECT_EQ(blanks(-2), "");
}
