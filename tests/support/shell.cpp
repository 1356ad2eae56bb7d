/*
 * Commands go through /bin/sh and only their standard output comes back, so a failure shows as
 * empty or missing text. TmuxPane builds on that: its constructor starts a detached session on a
 * private socket, and its methods then put together tmux command lines for that same server.
 * Captured text goes through the row functions, which need no tmux and work on plain strings.
 * Waiting is done by polling against a steady clock.
 */
#include "tests/support/shell.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/program.h"
#include "tests/support/support.h"

namespace {
constexpr auto kPoll = std::chrono::milliseconds(50);
}

// The command is a single argument of sh -c, so pipes, redirections and quotes in it work. Exit
// status and standard error are dropped here.
std::string shellOutput(const std::string& command) {
  return runAndCollect("/bin/sh", {"-c", command}).out;
}

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: it's becomes 'it'\''s'. An empty s still gives the word
    // ''.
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
    // The no-break space is two bytes in UTF-8; the extra step over the second keeps columns in
    // line.
    if (captured.compare(i, 2, "\xC2\xA0") == 0) {
      text += ' ';
      ++i;
    } else {
      text += captured[i];
    }
  }
  std::vector<std::string> out;
  size_t start = 0;
  // A line end closes a row and opens none: "a\n\nb\n" gives "a", "" and "b", without an empty row
  // at the end.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string paneBackgrounds(const std::string& row) {
  std::string out;
  // -1 stands for the terminal's default. Each call starts from it, so colours set in an earlier
  // row are not known here.
  int bg = -1;
  int fg = -1;
  bool reverse = false;
  auto classOf = [](int colour) {
    if (colour == 4) return 'b';
    if (colour == 7) return 'g';
    if (colour == -1) return 'd';
    return '?';
  };
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      // A sequence runs to its first letter. Sequences other than "m" are skipped without a cell,
      // and one without a letter ends the row.
      size_t end = row.find_first_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
          "abcdefghijklmnopqrstuvwxyz",
          i + 2);
      if (end == std::string::npos) break;
      if (row[end] == 'm') {
        std::vector<int> p;
        std::string params = row.substr(i + 2, end - i - 2);
        size_t s = 0;
        // With <= an empty parameter list still yields one 0, so ESC[m resets as ESC[0m does.
        while (s <= params.size()) {
          size_t e = params.find_first_of(";:", s);
          if (e == std::string::npos) e = params.size();
          p.push_back(e > s ? std::stoi(params.substr(s, e - s)) : 0);
          s = e + 1;
        }
        for (size_t k = 0; k < p.size(); ++k) {
          int v = p[k];
          if (v == 0) {
            bg = fg = -1;
            reverse = false;
          } else if (v == 7) {
            reverse = true;
          } else if (v == 27) {
            reverse = false;
          } else if (v >= 30 && v <= 37) {
            fg = v - 30;
          } else if (v >= 40 && v <= 47) {
            bg = v - 40;
          } else if (v >= 100 && v <= 107) {
            // Bright backgrounds become 8 to 15: 104 gives 12, which classOf reports as '?', not
            // as blue.
            bg = v - 100 + 8;
          } else if (v == 39) {
            fg = -1;
          } else if (v == 49) {
            bg = -1;
          } else if ((v == 38 || v == 48) && k + 1 < p.size()) {
            int colour = -1;
            // The colour's own numbers are stepped over. Otherwise the 7 of 48;5;7 would be read
            // as a code and switch reverse on.
            if (p[k + 1] == 5 && k + 2 < p.size()) {
              colour = p[k + 2];
              k += 2;
            } else if (p[k + 1] == 2 && k + 4 < p.size()) {
              int r = p[k + 2], g = p[k + 3], b = p[k + 4];
              if (b > 2 * r && b > 2 * g) colour = 4;
              if (r > 150 && r == g && g == b) colour = 7;
              k += 4;
            }
            (v == 38 ? fg : bg) = colour;
          }
        }
      }
      i = end + 1;
      continue;
    }
    // Continuation bytes (10xxxxxx) belong to the character before them, so a box-drawing
    // character of three bytes gives one letter.
    size_t len = 1;
    while (i + len < row.size() &&
           (static_cast<unsigned char>(row[i + len]) & 0xC0) == 0x80) {
      ++len;
    }
    // In reverse video the foreground is what fills the cell: 37 with 7 gives 'g'.
    out += classOf(reverse ? fg : bg);
    i += len;
  }
  return out;
}

std::string rowInPane(const std::string& row, int left) {
  // left must not be negative, as the cast would turn it into a huge count.
  std::string shown = std::string(static_cast<size_t>(left), ' ') + row;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

namespace {

// A new directory of the test's own for a tmux socket, under TMPDIR or
// /tmp; empty where none can be made.
std::string socketDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
      "/tavo-tmux-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so pattern then holds the real path.
  return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

}  // namespace

// socketDir is declared before socket and so is ready when socket is built from it; the
// declarations must keep that order.
TmuxPane::TmuxPane(const std::string& name, const std::string& directory,
                   const std::string& command, int columns, int rows)
    : socketDir(socketDirectory()), socket(socketDir + "/" + name) {
  tmux("new-session -d -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -s t -c " + shellQuoted(directory) + " " +
       shellQuoted(command));
}

// The server leaves its socket behind; the socket's directory goes with
// it.
TmuxPane::~TmuxPane() {
  tmux("kill-server");
  std::error_code ignored;
  // The error_code form reports a failed removal without an exception, which must not leave a
  // destructor.
  if (!socketDir.empty()) std::filesystem::remove_all(socketDir, ignored);
}

// args reaches the shell as it is, so callers quote what needs it. -u has tmux take the client for
// a UTF-8 one whatever the locale.
std::string TmuxPane::tmux(const std::string& args) const {
  return shellOutput("tmux -u -S " + shellQuoted(socket) + " " + args +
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

// names stays unquoted so that "Down Enter" arrives as two keys.
void TmuxPane::keys(const std::string& names) const {
  tmux("send-keys -t t " + names);
}

// resize-window also sets the window's size to manual, so that no client
// changes it back.
void TmuxPane::resize(int columns, int rows) const {
  tmux("resize-window -t t -x " + std::to_string(columns) + " -y " +
       std::to_string(rows));
}

// The texts must all stand in the same capture, in any order. An empty list succeeds at the first
// look; a zero timeout fails without one.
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
    // The final line end is the sign that the writer is done, so a half-written line is waited
    // out.
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(kPoll);
  }
  return std::string();
}
