// The short-text table against a plain map: texts of every length up to the
// longest, texts that differ only in their length or their last character,
// and more texts than the table first has room for.
#include "common/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

TEST(ShortTextTable, FindsWhatAMapFinds) {
  std::mt19937 random(9);
  ShortTextTable table(4);  // grows many times
  std::map<std::string, uint32_t> map;
  auto randomText = [&] {
    // Few characters, blanks and NULs among them, so that texts meet often.
    static constexpr char kAlphabet[] = {'A', '1', ' ', '\0'};
    std::string s(random() % (ShortTextTable::kLongest + 1), 'A');
    for (char& c : s) c = kAlphabet[random() % 4];
    return s;
  };
  for (uint32_t i = 0; i < 20000; ++i) {
    std::string text = randomText();
    uint32_t& value = table.insert(text, i);
    auto [at, added] = map.try_emplace(text, i);
    ASSERT_EQ(value, at->second) << testing::PrintToString(text);
    if (!added) value = at->second = i;  // a later value replaces it
  }
  for (int i = 0; i < 20000; ++i) {
    std::string text = randomText();
    const uint32_t* found = table.find(text);
    auto at = map.find(text);
    ASSERT_EQ(found != nullptr, at != map.end())
        << testing::PrintToString(text);
    if (found != nullptr) {
      EXPECT_EQ(*found, at->second);
    }
  }
}

TEST(ShortTextTable, LengthIsPartOfTheKey) {
  ShortTextTable table;
  table.insert("", 1);
  table.insert(std::string(1, '\0'), 2);
  table.insert("12", 3);
  table.insert("12 ", 4);
  table.insert(std::string(15, 'x'), 5);
  EXPECT_EQ(*table.find(""), 1u);
  EXPECT_EQ(*table.find(std::string(1, '\0')), 2u);
  EXPECT_EQ(*table.find("12"), 3u);
  EXPECT_EQ(*table.find("12 "), 4u);
  EXPECT_EQ(*table.find(std::string(15, 'x')), 5u);
  EXPECT_EQ(table.find("1"), nullptr);
  EXPECT_EQ(table.find(std::string(2, '\0')), nullptr);
  EXPECT_EQ(table.find(std::string(14, 'x')), nullptr);
  EXPECT_EQ(table.find(std::string(16, 'x')), nullptr);  // longer than any
}

}  // namespace
