#include "tests/support/shell.h"

#include <unistd.h>

#include <filesystem>
#include <thread>

#include "tests/support/program.h"
#include "tests/support/support.h"

namespace {
constexpr auto kPoll = std::chrono::milliseconds(50);
}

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

std::string whyNoTmuxRun(const std::vector<std::string>& programs,
                         bool fakeTime) {
  if (!installed("tmux")) return "tmux is not installed";
  if (fakeTime && fakeTimeLibrary().empty()) return "faketime is not installed";
  for (const std::string& program : programs) {
    if (!std::filesystem::exists(builtProgram(program))) {
      return program + " is not built";
    }
  }
  return "";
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

TmuxPane::TmuxPane(const std::string& name, const std::string& directory,
                   const std::string& command)
    : socket("tavo-test-" + std::to_string(getpid()) + "-" + name) {
  tmux("new-session -d -x 80 -y 25 -s t -c " + shellQuoted(directory) + " " +
       shellQuoted(command));
}

TmuxPane::~TmuxPane() { tmux("kill-server"); }

std::string TmuxPane::tmux(const std::string& args) const {
  return shellOutput("tmux -u -L " + shellQuoted(socket) + " " + args +
                     " 2>/dev/null");
}

std::vector<std::string> TmuxPane::lines() const {
  return paneLines(tmux("capture-pane -p -t t"));
}

std::string TmuxPane::text() const {
  std::string all;
  for (const std::string& line : lines()) all += line + "\n";
  return all;
}

std::string TmuxPane::shows(const std::string& format) const {
  std::string value = tmux("display -p -t t " + shellQuoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

void TmuxPane::keys(const std::string& names) const {
  tmux("send-keys -t t " + names);
}

bool TmuxPane::waitFor(const std::vector<std::string>& texts,
                       std::chrono::seconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string shown = text();
    bool all = true;
    for (const std::string& t : texts) {
      all = all && shown.find(t) != std::string::npos;
    }
    if (all) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

std::string waitForFile(const std::string& path, std::chrono::seconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = readFile(path);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(kPoll);
  }
  return std::string();
}
