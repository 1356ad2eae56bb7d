// A text without the blanks around it, as every reader of a text file
// takes its fields.
#pragma once

#include <cstddef>
#include <string_view>

/// The text without the blanks, tabs, CRs and LFs around it. Inline: the
/// readers call it for every field of a file.
inline std::string_view trimmed(std::string_view text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  };
  size_t from = 0, to = text.size();
  while (from < to && space(text[from])) ++from;
  while (to > from && space(text[to - 1])) --to;
  return text.substr(from, to - from);
}
