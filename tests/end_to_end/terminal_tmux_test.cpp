// The real tavo and formdemo on the terminals users meet, each in a tmux
// pane of 80 by 25 on a server of its own: terminals without an alternate
// screen, signals from the keyboard and from kill, a locale without the
// frame characters, a terminal that cannot place its cursor, and the escape
// sequences of keys that curses does not know. Expected screens come from
// the screen layouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

using Pane = TmuxPane;

// The number of characters of a UTF-8 text: the cells of a pane row.
size_t cells(const std::string& row) {
  size_t n = 0;
  for (unsigned char c : row) n += (c & 0xC0) != 0x80;
  return n;
}

// The rows of a pane captured with its escapes (capture-pane -e), with the
// cells that stand in the terminal's line-drawing set (between SO and SI)
// shown as the line characters they draw and every escape sequence dropped.
std::vector<std::string> drawnRows(const std::string& captured) {
  struct Line {
    char letter;
    const char* shown;
  };
  static const Line kLines[] = {
      {'q', "─"}, {'x', "│"}, {'l', "┌"}, {'k', "┐"}, {'m', "└"}, {'j', "┘"},
      {'t', "├"}, {'u', "┤"}, {'w', "┬"}, {'v', "┴"}, {'n', "┼"}, {'a', "▒"},
  };
  std::string text;
  bool lineSet = false;
  for (size_t i = 0; i < captured.size(); ++i) {
    char c = captured[i];
    if (c == '\x0e' || c == '\x0f') {
      lineSet = c == '\x0e';
    } else if (c == '\x1b') {
      if (i + 1 < captured.size() && captured[i + 1] == '[') {
        i += 2;
        while (i < captured.size() &&
               !(captured[i] >= '@' && captured[i] <= '~'))
          ++i;
      } else {
        i += 2;  // a designation such as ESC ( B
      }
    } else if (c == '\n') {
      text += c;  // the set stays chosen across rows
    } else {
      std::string shown(1, c);
      if (lineSet) {
        for (const Line& l : kLines) {
          if (l.letter == c) shown = l.shown;
        }
      }
      text += shown;
    }
  }
  return paneLines(text);
}

// tavo for a day of the CW part of 2026.
std::string tavoCommand() {
  return shellQuoted(builtProgram("tavo")) + " --date=2026-06-10";
}

// The four keys after which tavo ends in an empty directory: one for each
// missing file's box.
void answerTheFourBoxes(const Pane& pane) {
  for (const char* file : {"FDCW26.ALL", "FDCW26.BIN", "BZK.EXE", "FD.CTY ."}) {
    ASSERT_TRUE(pane.waitFor({file})) << file << "\n" << pane.text();
    pane.keys("Enter");
  }
}

}  // namespace

// The end of a run clears the screen and puts the cursor in the top left
// corner, also on terminals without an alternate screen, where the closing
// screen would otherwise stay under the shell's prompt. The line of the
// stop (the four files missing) then stands at the top of the blank screen,
// the cursor on the row below it.
TEST(TerminalEnd, TheRunLeavesABlankScreenWithTheCursorHome) {
  std::string why = whyNoTmuxRun({"tavo"});
  if (!why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* term;
    bool alternateScreenOff;  // tmux's option: the pane ignores it
  } cases[] = {
      {"linux", false},          {"vt100", false},         {"ansi", false},
      {"xterm-256color", false}, {"xterm-256color", true}, {"screen", false},
  };
  for (const auto& c : cases) {
    std::string name =
        std::string(c.term) +
        (c.alternateScreenOff ? " without alternate screen" : "");
    ContestDir dir;
    // The shell waits for the file "go", so that the pane's options are set
    // before tavo starts, and leaves tavo's exit code in rc.
    Pane pane(
        std::string(c.term) + (c.alternateScreenOff ? "-off" : ""), dir.path,
        "while [ ! -e go ]; do sleep 0.05; done; TERM=" + std::string(c.term) +
            " LC_ALL=C.UTF-8 " + tavoCommand() + "; echo $? > rc; sleep 60");
    if (c.alternateScreenOff)
      pane.tmux("set-option -w -t t alternate-screen off");
    writeFile("go", "");
    answerTheFourBoxes(pane);
    EXPECT_EQ(waitForFile(dir.path + "/rc"), "11\n") << name;
    std::string message = allInputsMissingLine();
    message.pop_back();
    size_t messageRows = (message.size() + 79) / 80;  // all ASCII
    std::vector<std::string> lines = pane.lines();
    std::string top;
    for (size_t row = 0; row < lines.size(); ++row) {
      if (row < messageRows) {
        // A row the line runs on from is full; its last blank, if the
        // break falls there, is not in the row as the pane gives it.
        std::string shown = lines[row];
        if (row + 1 < messageRows && shown.size() < 80) shown.resize(80, ' ');
        top += shown;
      } else {
        EXPECT_EQ(lines[row], "") << name << "\n" << pane.text();
      }
    }
    EXPECT_EQ(top, message) << name << "\n" << pane.text();
    EXPECT_EQ(pane.shows("#{cursor_x},#{cursor_y}"),
              "0," + std::to_string(messageRows))
        << name;
  }
}

// formdemo ends the same way: on the Linux console its form is cleared and
// the lines it prints stand at the top of an otherwise blank screen.
TEST(TerminalEnd, FormdemoLeavesOnlyItsLinesOnTheLinuxConsole) {
  std::string why = whyNoTmuxRun({"formdemo"});
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  Pane pane("formdemo-linux", dir.path,
            "TERM=linux LC_ALL=C.UTF-8 " +
                shellQuoted(builtProgram("formdemo")) +
                " dl1abc; echo $? > rc; sleep 60");
  ASSERT_TRUE(pane.waitFor({"Date:     __________"})) << pane.text();
  pane.keys("Escape");
  ASSERT_EQ(waitForFile(dir.path + "/rc"), "0\n") << pane.text();
  const std::vector<std::string> printed = {
      "1=dl1abc", "2=", "3=",
      "4=",       "5=", "currentField=1 exitKeyCode=27 endedByChange=0"};
  std::vector<std::string> lines = pane.lines();
  lines.resize(25);
  for (size_t row = 0; row < lines.size(); ++row) {
    EXPECT_EQ(lines[row], row < printed.size() ? printed[row] : "")
        << "row " << row + 1 << "\n"
        << pane.text();
  }
}

// A signal that ends tavo, from the keyboard or from kill, gives the
// terminal back as it was: the tty settings, the main screen, the keypad in
// its normal mode. tavo ends as the signal ends it.
TEST(TerminalEnd, EndingSignalsRestoreTheTerminal) {
  std::string why = whyNoTmuxRun({"tavo"});
  if (!why.empty()) GTEST_SKIP() << why;
  if (!installed("dash")) GTEST_SKIP() << "dash is not installed";
  const struct {
    const char* name;
    const char* key;  // typed, or nullptr: the signal is sent with kill
    int signalNumber;
  } cases[] = {
      {"Ctrl-\\", "C-\\\\", SIGQUIT}, {"Ctrl-C", "C-c", SIGINT},
      {"SIGTERM", nullptr, SIGTERM},  {"SIGHUP", nullptr, SIGHUP},
      {"SIGUSR1", nullptr, SIGUSR1},  {"SIGALRM", nullptr, SIGALRM},
      {"SIGXCPU", nullptr, SIGXCPU},  {"SIGPIPE", nullptr, SIGPIPE},
  };
  for (const auto& c : cases) {
    ContestDir dir;
    // The shell catches the keyboard's signals with a handler of its own,
    // so that it lives on to look at the tty, while tavo starts with their
    // defaults; like dash, it puts back no tty settings.
    Pane pane(
        "signal-" + std::to_string(c.signalNumber), dir.path,
        "dash -c " +
            shellQuoted("trap : INT QUIT; stty -g > before; ulimit -c 0; " +
                        tavoCommand() +
                        "; echo $? > rc; stty -g > after; sleep 60"));
    ASSERT_TRUE(pane.waitFor({"FDCW26.ALL"})) << c.name << "\n" << pane.text();
    EXPECT_EQ(pane.shows("#{alternate_on}"), "1") << c.name;
    if (c.key != nullptr) {
      pane.keys(c.key);
    } else {
      std::string shell = pane.shows("#{pane_pid}");
      std::string child = shellOutput("pgrep -P " + shell);
      ASSERT_FALSE(child.empty()) << c.name;
      kill(std::stoi(child), c.signalNumber);
    }
    SCOPED_TRACE(c.name);
    waitForFile(dir.path + "/after");
    expectSameFile(dir.path + "/after", dir.path + "/before");
    expectFileHolds(dir.path + "/rc",
                    std::to_string(128 + c.signalNumber) + "\n");
    EXPECT_EQ(pane.shows("#{alternate_on}"), "0") << c.name;
    EXPECT_EQ(pane.shows("#{keypad_flag}#{keypad_cursor_flag}"), "00")
        << c.name;
  }
}

// In the C locale the frames are drawn with the terminal's line-drawing
// characters and the umlauts as their letters without dots: every cell
// stays in its column and every row keeps its 80 cells.
TEST(TerminalLocale, TheCLocaleDrawsFramesAndKeepsEveryCellInItsColumn) {
  std::string why = whyNoTmuxRun({"tavo", "BZK.EXE"});
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  copySampleContest();
  copyConverter();
  Pane pane("c-locale", dir.path,
            "env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG=C " + tavoCommand() +
                "; echo $? > rc; sleep 60");
  ASSERT_TRUE(pane.waitFor({"Gesamt:"}, 30s)) << pane.text();

  std::vector<std::string> rows =
      drawnRows(pane.tmux("capture-pane -p -e -t t"));
  ASSERT_EQ(rows.size(), 25u) << pane.text();
  // The status screen in single lines: the outer frame, the inner frame of
  // rows 10 to 23, and the field texts from column 10 (9 for the 160 m line
  // and the total).
  const std::string inner = "│    │" + std::string(68, ' ') + "│    │";
  auto field = [&inner](int column, const std::string& text) {
    return overlay(inner, column, text);
  };
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "┌─── TAVO Version 3.3 " + repeated("─", 57) + "┐"},
      {10, "│    ┌" + repeated("─", 68) + "┐    │"},
      {12,
       field(10,
             "Callsign: DL0KFD/P          Mode: CW        Datum: 07.06.26")},
      {14, field(10, "10 Meter:   8 gultige QSOs,   29 Punkte,  6 Lander")},
      {19, field(9, "160 Meter:  10 gultige QSOs,   36 Punkte,  7 Lander")},
      {21, field(9,
                 "Gesamt: 347 QSOs, 1035 Punkte x 125 Lander ==>  129375 "
                 "Punkte")},
      {23, "│    └" + repeated("─", 68) + "┘    │"},
      {25, "└" + repeated("─", 78) + "┘"},
  };
  for (const auto& [row, text] : expected) {
    EXPECT_EQ(rows[row - 1], text) << "row " << row;
  }
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(cells(rows[row - 1]), 80u)
        << "row " << row << ": " << rows[row - 1];
  }
  pane.keys("Enter");
  EXPECT_EQ(waitForFile(dir.path + "/rc"), "0\n");
}

// A terminal that cannot place its cursor gets the plain transcript, each
// screen as 25 lines of text; a single key press, without Enter and without
// echo, answers each wait, and the tty's settings are the same afterwards.
TEST(TerminalPlain, ADumbTerminalGetsTheTranscriptAndSingleKeys) {
  std::string why = whyNoTmuxRun({"tavo"});
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  Pane pane("dumb", dir.path,
            "stty -g > before; TERM=dumb LC_ALL=C.UTF-8 " + tavoCommand() +
                "; echo $? > rc; stty -g > after; sleep 60");
  const std::string bottom = "╘" + repeated("═", 78) + "╛";
  const struct {
    const char* shown;  // a row of the box in the transcript
    const char* key;    // then typed
  } screens[] = {
      {"│    │             │             FDCW26.ALL", "x"},
      {"│    │             │             FDCW26.BIN", "Space"},
      {"│    │             │              BZK.EXE", "7"},
      {"│    │             │ FD.CTY .", "Escape"},
  };
  for (const auto& s : screens) {
    ASSERT_TRUE(pane.waitFor({s.shown, bottom})) << s.shown << "\n"
                                                 << pane.text();
    std::vector<std::string> lines = pane.lines();
    // The page's last row is the transcript's last line, just above the
    // cursor: nothing was drawn with the cursor, nothing echoed.
    size_t last = lines.size();
    while (last > 0 && lines[last - 1].empty()) --last;
    ASSERT_GT(last, 0u);
    EXPECT_EQ(lines[last - 1], bottom) << pane.text();
    pane.keys(s.key);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(waitForFile(dir.path + "/rc"), "11\n") << pane.text();
  waitForFile(dir.path + "/after");
  expectSameFile(dir.path + "/after", dir.path + "/before");
}

// Any key press ends one of tavo's key waits, also keys the PC program has
// no use for: each of the four boxes of an empty directory is answered with
// one of them, and tavo ends.
TEST(TerminalKeys, AnyKeyPressEndsAKeyWait) {
  std::string why = whyNoTmuxRun({"tavo"});
  if (!why.empty()) GTEST_SKIP() << why;
  for (const char* term : {"xterm", "screen"}) {
    ContestDir dir;
    Pane pane(std::string("waits-") + term, dir.path,
              "TERM=" + std::string(term) + " LC_ALL=C.UTF-8 " + tavoCommand() +
                  "; echo $? > rc; sleep 60");
    const struct {
      const char* box;
      const char* key;
    } waits[] = {{"FDCW26.ALL", "F11"},
                 {"FDCW26.BIN", "C-Left"},
                 {"BZK.EXE", "S-F1"},
                 {"FD.CTY .", "C-Space"}};
    for (const auto& w : waits) {
      ASSERT_TRUE(pane.waitFor({w.box})) << term << " " << w.box << "\n"
                                         << pane.text();
      pane.keys(w.key);
    }
    EXPECT_EQ(waitForFile(dir.path + "/rc"), "11\n") << term << "\n"
                                                     << pane.text();
  }
}

// Keys in formdemo under TERM=xterm, where curses knows neither tmux's Home
// and End (ESC [ 1 ~ and ESC [ 4 ~) nor the keys with Ctrl, Shift or Alt:
// they are read as the PC keys they stand for, and a sequence no table
// knows is ignored, never taken as Esc.
TEST(TerminalKeys, SequencesCursesDoesNotKnowAreTheirPcKeys) {
  std::string why = whyNoTmuxRun({"formdemo"});
  if (!why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    std::vector<std::string> keys;  // send-keys arguments, one call each
    std::vector<std::string> printed;
    const char* environment = "";
  } cases[] = {
      {"Home ends the form with 11",
       {"-l ab", "Home"},
       {"1=AB", "currentField=1 exitKeyCode=11 endedByChange=0"}},
      {"End ends the form with 12",
       {"End"},
       {"1=", "currentField=1 exitKeyCode=12 endedByChange=0"}},
      {"an unknown sequence is ignored whole",
       {"-H 1b 5b 39 39 7e", "-l ab", "F3"},
       {"1=AB", "currentField=1 exitKeyCode=3 endedByChange=0"}},
      {"keys with Ctrl and Alt are ignored, Shift-Left is Left",
       {"-l a", "C-Left", "C-PgUp", "M-Up", "-l b", "S-Left", "-l c", "F3"},
       {"1=AC", "currentField=1 exitKeyCode=3 endedByChange=0"}},
      {"keypad Enter, digits and point",
       {"KPEnter", "Enter", "KP4", "KP2", "Down", "KP3", "KP.", "KP5", "F3"},
       {"1=", "2=", "3=42", "4=3.50",
        "currentField=4 exitKeyCode=3 endedByChange=0"}},
      {"Esc alone ends the form with 27",
       {"Escape"},
       {"1=", "currentField=1 exitKeyCode=27 endedByChange=0"}},
      {"Esc and then a letter within ESCDELAY is Alt and the letter",
       {"Escape", "-l x", "F3"},
       {"1=", "currentField=1 exitKeyCode=3 endedByChange=0"},
       "ESCDELAY=3000 "},
  };
  int index = 0;
  for (const auto& c : cases) {
    ContestDir dir;
    Pane pane("keys-" + std::to_string(++index), dir.path,
              std::string("TERM=xterm LC_ALL=C.UTF-8 ") + c.environment +
                  shellQuoted(builtProgram("formdemo")) +
                  "; echo $? > rc; sleep 60");
    ASSERT_TRUE(pane.waitFor({"Date:     __________"})) << c.name << "\n"
                                                        << pane.text();
    for (const std::string& k : c.keys) {
      pane.keys(k);
      std::this_thread::sleep_for(k == "Escape" ? 400ms : 80ms);
    }
    ASSERT_EQ(waitForFile(dir.path + "/rc"), "0\n") << c.name << "\n"
                                                    << pane.text();
    std::vector<std::string> shown = pane.lines();
    // The form's end cleared the screen and put the cursor home, where the
    // printed lines begin.
    ASSERT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(shown[0].rfind("1=", 0), 0u) << c.name << "\n" << pane.text();
    for (const std::string& line : c.printed) {
      bool found = false;
      for (const std::string& s : shown) found = found || s == line;
      EXPECT_TRUE(found) << c.name << ": " << line << "\n" << pane.text();
    }
  }
}
