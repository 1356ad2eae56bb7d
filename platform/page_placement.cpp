#include "platform/page_placement.h"

#include <string_view>

#include "platform/platform.h"

namespace platform::internal {
namespace {

// The notice, cut into its phrases; a line breaks after a phrase before it
// breaks between the words of one.
std::vector<std::string> noticePhrases(int columns, int rows) {
  return {
      "Das Fenster ist zu klein:",
      "TAVO braucht " + std::to_string(kLeastColumns) + " x " +
          std::to_string(kLeastRows) + " Zeichen,",
      "es hat " + std::to_string(columns) + " x " + std::to_string(rows) + ".",
  };
}

// Adds text to the lines of at most width characters: to the last line
// where it fits after a blank, else on a line of its own. The last line is
// the one being filled; it may be empty.
void append(std::vector<std::string>& lines, std::string_view text,
            size_t width) {
  std::string& last = lines.back();
  if (last.empty()) {
    last = text;
  } else if (last.size() + 1 + text.size() <= width) {
    last += ' ';
    last += text;
  } else {
    lines.emplace_back(text);
  }
}

}  // namespace

PagePlacement placePage(int columns, int rows) {
  if (columns < kLeastColumns || rows < kLeastRows) return {false, 0, 0, 0};
  int shownRows = rows < kRows ? rows : kRows;
  return {true, (columns - kColumns) / 2, (rows - shownRows) / 2, shownRows};
}

std::vector<NoticeLine> smallTerminalNotice(int columns, int rows) {
  std::vector<NoticeLine> placed;
  if (columns <= 0 || rows <= 0) return placed;
  size_t width = static_cast<size_t>(columns);
  std::vector<std::string> lines(1);
  for (const std::string& phrase : noticePhrases(columns, rows)) {
    if (phrase.size() <= width) {
      append(lines, phrase, width);
      continue;
    }
    if (!lines.back().empty()) lines.emplace_back();
    std::string_view words = phrase;
    while (!words.empty()) {
      size_t end = words.find(' ');
      std::string_view word = words.substr(0, end);
      append(lines, word.substr(0, width), width);
      words = end == std::string_view::npos ? std::string_view()
                                            : words.substr(end + 1);
    }
  }
  if (lines.size() > static_cast<size_t>(rows)) {
    lines.resize(static_cast<size_t>(rows));
  }
  int top = (rows - static_cast<int>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int length = static_cast<int>(lines[i].size());
    placed.push_back(
        {(columns - length) / 2, top + static_cast<int>(i), lines[i]});
  }
  return placed;
}

}  // namespace platform::internal
