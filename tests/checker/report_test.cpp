#include "checker/report.h"

#include <gtest/gtest.h>

namespace {

// What a JSON string literal escapes, alone and amid plain text: the runs
// of plain bytes between escapes stand as they are.
TEST(Report, JsonStrings) {
  const struct {
    std::string_view text;
    const char* json;
  } cases[] = {
      {"", "\"\""},
      {"DL1ABC/P", "\"DL1ABC/P\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\"", "\"\\\"\""},
      {std::string_view("\0", 1), "\"\\u0000\""},
      {"\t\n\x1F x\x7F", "\"\\u0009\\u000a\\u001f x\\u007f\""},
      {"DL2\x1B[31MX", "\"DL2\\u001b[31MX\""},
      // UTF-8 stands as it is, but for its control characters.
      {"M\xC3\xBCller \xE2\x82\xAC", "\"M\xC3\xBCller \xE2\x82\xAC\""},
      {"a\xC2\x85z", "\"a\\u0085z\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
      {"\xC2\xA0\xC2\x9F", "\"\xC2\xA0\\u009f\""},
      // Bytes that are no UTF-8, each on its own.
      {"a\xFF"
       "b",
       "\"a\\ufffdb\""},
      {"\xC3", "\"\\ufffd\""},
      {"\xC0\x80x", "\"\\ufffd\\ufffdx\""},
      {"\xE2\x82"
       "A",
       "\"\\ufffd\\ufffdA\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jsonString(c.text), c.json) << c.json;
  }
}

}  // namespace
