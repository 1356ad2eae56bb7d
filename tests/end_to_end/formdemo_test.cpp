// The real formdemo program in a real terminal: a tmux session of 80 by 25
// on a server of its own, keys typed with send-keys, and the lines the
// program prints when its form ends read back from the pane.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace {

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
  std::string why = whyNoTmuxRun({"formdemo"});
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string program = builtProgram("formdemo");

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
    std::string command = shellQuoted(program);
    for (const std::string& a : run.args) command += " " + shellQuoted(a);
    // The shell keeps the pane open after the program, so that its lines
    // can be read, and leaves a mark when the program has ended.
    TmuxPane pane("formdemo-" + std::to_string(&run - runs), dir.path,
                  command + "; echo $? > rc; sleep 60");
    ASSERT_TRUE(pane.waitFor({"Date:     __________"})) << run.name << "\n"
                                                        << pane.text();
    std::vector<std::string> screen = pane.lines();
    ASSERT_GE(screen.size(), 9u) << run.name;
    EXPECT_EQ(std::vector<std::string>(screen.begin() + 2, screen.begin() + 9),
              run.rows3to9)
        << run.name;
    EXPECT_EQ(screen[0], "") << run.name;

    for (const std::string& key : run.keys) {
      bool named = key == "Tab" || key == "Down" || key == "Up" ||
                   key == "Enter" || key == "Escape" || key == "BSpace" ||
                   (key.size() > 1 && key[0] == 'F' && isdigit(key[1]));
      pane.keys(std::string(named ? "" : "-l ") + shellQuoted(key));
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

    const std::string rcFile = dir.path + "/rc";
    ASSERT_FALSE(waitForFile(rcFile).empty())
        << run.name << ": the program did not end\n"
        << pane.text();
    SCOPED_TRACE(run.name);
    expectFileHolds(rcFile, "0\n");

    std::vector<std::string> shown = pane.lines();
    size_t first = 0;
    while (first < shown.size() && shown[first].rfind("1=", 0) != 0) ++first;
    ASSERT_LT(first, shown.size()) << run.name << "\n" << pane.text();
    std::vector<std::string> printed(
        shown.begin() + first,
        shown.begin() + std::min(shown.size(), first + run.printed.size()));
    EXPECT_EQ(printed, run.printed) << run.name;
  }
}
