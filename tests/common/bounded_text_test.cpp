/*
 * Checks a text of fixed capacity. Assignment, concatenation and append keep the front of what
 * they are given and drop the rest without an error, and positions count from 1. A function
 * template then repeats the copying for several capacities and takes its expected values from
 * std::string.
 */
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
  // A start below 1 moves to 1 and keeps the full count, so -5 with 2 still gives "AB". A count
  // past the end stops at the end, and a negative one gives an empty text.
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
  // The limit is the length, not the capacity: position 6 would fit into 10 but lies behind
  // "ABCDE".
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

// Texts are copied in pieces whose sizes depend on the length; every length
// up to past the capacity, and a text assigned a part of itself.
template <int Capacity>
void copiesEveryLength() {
  std::string source = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t length = 0; length <= 20; ++length) {
    std::string text = source.substr(0, length);
    BoundedText<Capacity> t = text;
    EXPECT_EQ(t.view(), text.substr(0, Capacity))
        << "capacity " << Capacity << ", length " << length;
    BoundedText<Capacity> u = "ab";
    u.append(text);
    EXPECT_EQ(u.view(), ("ab" + text).substr(0, Capacity))
        << "capacity " << Capacity << ", appended " << length;
    t = t.take(2, static_cast<int>(length));
    // The first character falls away, except at length 0, where substr(1) on an empty string would
    // throw.
    EXPECT_EQ(t.view(), text.substr(0, Capacity).substr(length > 0 ? 1 : 0))
        << "capacity " << Capacity << ", from itself, length " << length;
  }
}

TEST(BoundedText, CopiesEveryLength) {
  copiesEveryLength<1>();
  copiesEveryLength<4>();
  copiesEveryLength<8>();
  copiesEveryLength<13>();
  copiesEveryLength<16>();
  copiesEveryLength<17>();
}
