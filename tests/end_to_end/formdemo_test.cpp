// The real formdemo program in a real terminal: a tmux session of 80 by 25
// (or another size) on a server of its own, keys typed with send-keys, and
// the lines the program prints when its form ends read back from the pane.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace {

// Polls the pane until the format shows value; false after 15 s.
bool waitForShows(const TmuxPane& pane, const std::string& format,
                  const std::string& value) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pane.shows(format) == value) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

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

// formdemo follows the rules of the page's place as tavo does: in a pane of
// 120 by 40 the form stands centred (its first column at pane column 20,
// its first row at pane row 7) with the cursor in its field; in a pane of
// 60 by 20 the notice stands and what is typed is dropped; in 80 by 24 the
// form is back from the pane's top left corner, as typed before.
TEST(Formdemo, TheFormAndItsCursorStandWhereThePaneSizePutsThem) {
  std::string why = whyNoTmuxRun({"formdemo"});
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  TmuxPane pane("formdemo-sizes", dir.path,
                "TERM=xterm LC_ALL=C.UTF-8 " +
                    shellQuoted(builtProgram("formdemo")) +
                    "; echo $? > rc; sleep 60",
                120, 40);
  const std::string name =
      "         Name:     ____________________     Call: __________";
  ASSERT_TRUE(pane.waitFor({"Date:     __________"})) << pane.text();
  std::vector<std::string> screen = pane.lines();
  ASSERT_EQ(screen.size(), 40u) << pane.text();
  EXPECT_EQ(screen[9], rowInPane(name, 20)) << pane.text();
  EXPECT_EQ(screen[15], rowInPane("         Date:     __________", 20));
  EXPECT_EQ(screen[6], "");
  // Field 1 begins at page column 20 of row 3.
  EXPECT_TRUE(waitForShows(pane, "#{cursor_x},#{cursor_y}", "39,9"));
  pane.keys("-l ab");
  EXPECT_TRUE(waitForShows(pane, "#{cursor_x},#{cursor_y}", "41,9"));

  pane.resize(60, 20);
  ASSERT_TRUE(pane.waitFor({"es hat 60 x 20."})) << pane.text();
  EXPECT_EQ(pane.shows("#{cursor_flag}"), "0");
  pane.keys("-l cd");
  pane.keys("F3");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  pane.resize(80, 24);
  ASSERT_TRUE(waitForShows(pane, "#{cursor_x},#{cursor_y}", "21,2"))
      << pane.text();
  EXPECT_EQ(pane.lines()[2],
            "         Name:     AB__________________     Call: __________");
  EXPECT_EQ(pane.shows("#{cursor_flag}"), "1");
  pane.keys("F3");
  ASSERT_EQ(waitForFile(dir.path + "/rc"), "0\n") << pane.text();
  std::vector<std::string> shown = pane.lines();
  ASSERT_GE(shown.size(), 6u) << pane.text();
  EXPECT_EQ(shown[0], "1=AB") << pane.text();
  EXPECT_EQ(shown[5], "currentField=1 exitKeyCode=3 endedByChange=0");
}
