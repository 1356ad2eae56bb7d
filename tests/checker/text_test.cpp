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

TEST(CheckerText, MegahertzAsHz) {
  const struct {
    const char* text;
    int64_t hz;
  } good[] = {
      {"14.025", 14025000},
      {"7", 7000000},
      {"7.", 7000000},
      {".5", 500000},
      {"0007.0123", 7012300},
      {"3.5", 3500000},
      {"28.000001", 28000001},
      {"14.0254994", 14025499},
      {"14.0254995", 14025500},  // half a Hz goes up
      {"7.19999949999999999999", 7199999},
      {"0", 0},
      {"-0", 0},
      {"-0.000", 0},
      {"1000000", 1000000000000},
      {"1000000.000000000", 1000000000000},
      {"999999.9999995", 1000000000000},
  };
  for (const auto& c : good) {
    int64_t hz = -1;
    EXPECT_TRUE(readMegahertz(c.text, hz)) << c.text;
    EXPECT_EQ(hz, c.hz) << c.text;
  }
  const char* bad[] = {
      "",
      ".",
      "-",
      "-.",
      "+14",
      " 14",
      "14 ",
      "1e3",
      "0x10",
      "1..2",
      "1.2.3",
      "14,025",
      "-0.0000001",
      "-7",
      "1000001",
      "1000000.000001",
      "inf",
      "nan",
      "1000000.0000000000000000001",
      "99999999999999999999999999",
  };
  for (const char* text : bad) {
    int64_t hz = -1;
    EXPECT_FALSE(readMegahertz(text, hz)) << text;
    EXPECT_EQ(hz, -1) << text;
  }
}
