// The real formdemo program in a real terminal: a tmux session of 80 by 25
// on a server of its own, keys typed with send-keys, and the lines the
// program prints when its form ends read back from the pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace {

// A tmux server of its own, its socket in a given directory, with one
// session "demo"; the server ends with the object.
struct TmuxSession {
  explicit TmuxSession(const std::string& directory)
      : socket(directory + "/tmux.socket") {}
  ~TmuxSession() { tmux("kill-server"); }

  std::string tmux(const std::string& args) const {
    return shellOutput("tmux -u -S " + shellQuoted(socket) + " " + args +
                       " 2>/dev/null");
  }
  std::string pane() const { return tmux("capture-pane -p -t demo"); }

  // Waits until the pane shows text; false after timeout.
  bool waitFor(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string socket;  ///< path of the tmux server's socket
};

// A run: the program's arguments, the keys (tmux key names or literal
// texts, each sent on its own) and the lines it prints.
struct DemoRun {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> rows3to9;  // rows 3 to 9 of the form's screen
  std::vector<std::string> keys;
  std::vector<std::string> printed;
};

}  // namespace

TEST(Formdemo, KeysTypedInARealTerminalGiveTheTextsAndCodes) {
  if (!installed("tmux")) {
    GTEST_SKIP() << "tmux is not installed";
  }
  const std::string program = builtProgram("formdemo");
  if (!std::filesystem::exists(program)) {
    GTEST_SKIP() << "formdemo is not built";
  }

  const DemoRun runs[] = {
      {"Tab, Down and Up between the fields, ended by F3",
       {"dl1abc", "", "42", "", ""},
       {"         Name:     dl1abc______________     Call: __________", "",
        "         QSOs:     ____42", "", "         Score:    ________", "",
        "         Date:     __________"},
       {"Tab", "k1abc", "Down", "7", "Down", "3.14159", "Down", "1.6.90", "Up",
        "Up", "Up", "q", "F3"},
       {"1=Ql1abc", "2=K1ABC", "3=72", "4=3.14", "5=01.06.1990",
        "currentField=1 exitKeyCode=3 endedByChange=0"}},
      {"Enter to the next field, ended by Esc",
       {},
       {"         Name:     ____________________     Call: __________", "",
        "         QSOs:     ______", "", "         Score:    ________", "",
        "         Date:     __________"},
       {"ab", "Enter", "cd", "BSpace", "Escape"},
       {"1=AB", "2=C",
        "3=", "4=", "5=", "currentField=2 exitKeyCode=27 endedByChange=0"}},
  };
  for (const DemoRun& run : runs) {
    ContestDir dir;
    TmuxSession session(dir.path);
    std::string command = shellQuoted(program);
    for (const std::string& a : run.args) command += " " + shellQuoted(a);
    // The shell keeps the pane open after the program, so that its lines
    // can be read, and leaves a mark when the program has ended.
    std::string shell =
        command + "; echo $? > " + shellQuoted(dir.path + "/rc") + "; sleep 60";
    session.tmux("new-session -d -x 80 -y 25 -s demo " +
                 shellQuoted("sh -c " + shellQuoted(shell)));
    ASSERT_TRUE(session.waitFor("Date:     __________")) << run.name << "\n"
                                                         << session.pane();
    std::vector<std::string> screen = paneLines(session.pane());
    ASSERT_GE(screen.size(), 9u) << run.name;
    EXPECT_EQ(std::vector<std::string>(screen.begin() + 2, screen.begin() + 9),
              run.rows3to9)
        << run.name;
    EXPECT_EQ(screen[0], "") << run.name;

    for (const std::string& key : run.keys) {
      bool named = key == "Tab" || key == "Down" || key == "Up" ||
                   key == "Enter" || key == "Escape" || key == "BSpace" ||
                   (key.size() > 1 && key[0] == 'F' && isdigit(key[1]));
      session.tmux("send-keys -t demo " + std::string(named ? "" : "-l ") +
                   shellQuoted(key));
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

    const std::string rcFile = dir.path + "/rc";
    for (int i = 0; i < 200 && !fileExists(rcFile); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fileExists(rcFile)) << run.name << ": the program did not end\n"
                                    << session.pane();
    SCOPED_TRACE(run.name);
    expectFileHolds(rcFile, "0\n");

    std::vector<std::string> shown = paneLines(session.pane());
    size_t first = 0;
    while (first < shown.size() && shown[first].rfind("1=", 0) != 0) ++first;
    ASSERT_LT(first, shown.size()) << run.name << "\n" << session.pane();
    std::vector<std::string> printed(
        shown.begin() + first,
        shown.begin() + std::min(shown.size(), first + run.printed.size()));
    EXPECT_EQ(printed, run.printed) << run.name;
  }
}
