#include "checker/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CheckerText, LinesEndAtEachKindOfLineEnd) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\rb\n\n", {"a", "", "b", ""}},
      {"\n", {""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    LineSplitter splitter(c.text);
    for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(lineCount(c.text), c.lines.size()) << c.text;
  }
}

TEST(CheckerText, DatesAndTimesOfDay) {
  QsoTime t;
  EXPECT_TRUE(readDate("2024-02-29", true, t));
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_TRUE(readDate("20260906", false, t));
  EXPECT_EQ(t.month, 9);
  EXPECT_FALSE(readDate("2026-09-31", true, t));
  EXPECT_FALSE(readDate("2026-09-06", false, t));

  EXPECT_TRUE(readTimeOfDay("2359", true, t));
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_TRUE(readTimeOfDay("150012", false, t));  // ADIF's seconds
  EXPECT_FALSE(readTimeOfDay("150012", true, t));
  EXPECT_FALSE(readTimeOfDay("2400", true, t));
  EXPECT_FALSE(readTimeOfDay("1260", true, t));
}

TEST(CheckerText, FieldsFilledToTheirWidth) {
  EXPECT_EQ(padded("DL1ABC", 8), "DL1ABC  ");
  EXPECT_EQ(padded("DL1ABC/P/QRP", 8), "DL1ABC/P/QRP");
  const struct {
    const char* serial;
    const char* text;
  } cases[] = {{"1", "001"},     {"12", "012"}, {"123", "123"}, {"0", "000"},
               {"1234", "1234"}, {"", ""},      {"1A", "1A"},   {"-1", "-1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(serialText(c.serial), c.text) << c.serial;
  }
}

}  // namespace
