#include "tests/support/shell.h"

#include "tests/support/program.h"

std::string shellOutput(const std::string& command) {
  return runAndCollect("/bin/sh", {"-c", command}).out;
}

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

bool installed(const std::string& program) {
  return !shellOutput("command -v " + program).empty();
}

std::vector<std::string> paneLines(const std::string& captured) {
  std::string text;
  for (size_t i = 0; i < captured.size(); ++i) {
    if (captured.compare(i, 2, "\xC2\xA0") == 0) {
      text += ' ';
      ++i;
    } else {
      text += captured[i];
    }
  }
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}
