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

TEST(CheckerText, CallsHoldLettersDigitsAndSlashes) {
  for (const char* call : {"DK1ABC", "dk1abc/p", "OE/DL1ABC/MM", "K1A", "/"}) {
    EXPECT_TRUE(isCall(call)) << call;
  }
  for (const char* text :
       {"", "DK1 ABC", "DK1\tABC", "DK1-ABC", "DK1ABC?", "DK1\x1B[2JABC",
        "DK1\xC3\x84"
        "BC",
        "DK1ABC\n"}) {
    EXPECT_FALSE(isCall(text)) << text;
  }
}

// Control characters: bytes below 32 but the tab, 127, and in a text that
// is valid UTF-8 the characters U+0080 to U+009F, U+2028 and U+2029. The
// same bytes in a text that is not UTF-8 are letters of its code page.
TEST(CheckerText, ControlCharactersHaveOneDefinition) {
  const struct {
    std::string text;
    size_t first;         // firstControlAt
    std::string escaped;  // escapedControls
    std::string without;  // withoutControls
  } cases[] = {
      {"plain text", std::string::npos, "plain text", "plain text"},
      {"a\tb", std::string::npos, "a\tb", "a\tb"},
      {"a\nb\rc", 1, "a\\nb\\rc", "abc"},
      {"\x1B[2J", 0, "\\x1B[2J", "[2J"},
      {std::string("a\0b", 3), 1, "a\\x00b", "ab"},
      {"del\x7F", 3, "del\\x7F", "del"},
      {"\x1F \x20", 0, "\\x1F \x20", " \x20"},
      // UTF-8: NEL, the last C1 character, the line and paragraph
      // separators; an umlaut, U+00A0 and U+2027 are none.
      {"x\xC2\x85y", 1, "x\\u0085y", "xy"},
      {"\xC2\x9F", 0, "\\u009F", ""},
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       1, "a\\u2028b\\u2029", "ab"},
      {"\xC3\x84\xC2\xA0\xE2\x80\xA7", std::string::npos,
       "\xC3\x84\xC2\xA0\xE2\x80\xA7", "\xC3\x84\xC2\xA0\xE2\x80\xA7"},
      // Not UTF-8 (a lone CP1251 letter \xC4 makes it so): C2 85 are the
      // letters "В…" and stay; the bytes below 32 are control characters
      // in any text.
      {"\xC4\xC2\x85", std::string::npos, "\xC4\xC2\x85", "\xC4\xC2\x85"},
      {"\xC4\x1B\xE2\x80\xA8", 1, "\xC4\\x1B\xE2\x80\xA8", "\xC4\xE2\x80\xA8"},
      // A sequence cut at the end of the text is no UTF-8.
      {"\xC2\x85\xC2", std::string::npos, "\xC2\x85\xC2", "\xC2\x85\xC2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstControlAt(c.text), c.first) << c.escaped;
    EXPECT_EQ(escapedControls(c.text), c.escaped) << c.escaped;
    EXPECT_EQ(withoutControls(c.text), c.without) << c.escaped;
  }
}

}  // namespace

// Files that read as no log, told apart by their first bytes.
TEST(CheckerText, KindsOfFilesThatAreNoLog) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    TextKind kind;
  } cases[] = {
      {"", TextKind::empty},
      {" \r\n\t\n", TextKind::empty},
      {"\xEF\xBB\xBF", TextKind::empty},
      {"\xEF\xBB\xBF\n\x1A", TextKind::empty},
      {"just some notes\n", TextKind::text},
      {"Gr\xFC\xDF"
       "e, \xC3\xA4\f\x1A",
       TextKind::text},
      {"\xFF\xFE<\0E\0", TextKind::utf16},
      {"\xFE\xFF\0<\0E", TextKind::utf16},
      // Without a mark: a NUL in every other byte, little or big endian.
      {"Q\0S\0O\0:\0"s, TextKind::utf16},
      {"\0Q\0S\0O\0:"s, TextKind::utf16},
      // A JPEG's, a PNG's and a ZIP's first bytes.
      {"\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, TextKind::binary},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, TextKind::binary},
      {"PK\x03\x04\x14\0\0\0\x08\0"s, TextKind::binary},
      {"text with one escape \x1B[0m\n", TextKind::binary},
      {"Q\0"s, TextKind::binary},  // too short to tell UTF-16
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textKindOf(c.bytes), c.kind) << escapedControls(c.bytes);
  }
}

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
