#include "platform/page_placement.h"

#include <string_view>

#include "platform/platform.h"

namespace platform::internal {
namespace {

// The notice, cut into its phrases; a line breaks after a phrase before it
// breaks between the words of one.
std::vector<std::string> noticePhrases(int width, int height) {
  return {
      "Das Fenster ist zu klein:",
      "TAVO braucht " + std::to_string(kLeastColumns) + " x " +
          std::to_string(kLeastRows) + " Zeichen,",
      "es hat " + std::to_string(width) + " x " + std::to_string(height) + ".",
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

PagePlacement placePage(int width, int height) {
  if (width < kLeastColumns || height < kLeastRows) return {false, 0, 0, 0};
  int rows = height < kRows ? height : kRows;
  return {true, (width - kColumns) / 2, (height - rows) / 2, rows};
}

std::vector<NoticeLine> smallTerminalNotice(int width, int height) {
  std::vector<NoticeLine> placed;
  if (width <= 0 || height <= 0) return placed;
  size_t fits = static_cast<size_t>(width);
  std::vector<std::string> lines(1);
  for (const std::string& phrase : noticePhrases(width, height)) {
    if (phrase.size() <= fits) {
      append(lines, phrase, fits);
      continue;
    }
    if (!lines.back().empty()) lines.emplace_back();
    std::string_view words = phrase;
    while (!words.empty()) {
      size_t end = words.find(' ');
      std::string_view word = words.substr(0, end);
      append(lines, word.substr(0, fits), fits);
      words = end == std::string_view::npos ? std::string_view()
                                            : words.substr(end + 1);
    }
  }
  if (lines.size() > static_cast<size_t>(height)) {
    lines.resize(static_cast<size_t>(height));
  }
  int top = (height - static_cast<int>(lines.size())) / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    int length = static_cast<int>(lines[i].size());
    placed.push_back(
        {(width - length) / 2, top + static_cast<int>(i), lines[i]});
  }
  return placed;
}

}  // namespace platform::internal
