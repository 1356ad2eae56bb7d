// The real tavo program in a real terminal: a tmux session (80 by 25, or
// the sizes of other terminals) on a server of its own, the system date set
// by faketime, keys typed with send-keys, and the screen read back from the
// pane (its text, and its colours). The expected rows are put together from
// the screen layouts, and placed in larger panes by the rules of the page's
// place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

constexpr char kFakeDate[] = "2026-06-10 12:00:00";  // a CW month of 2026

// A pane that runs tavo with faketime's library preloaded in a directory.
// (Not through the faketime command: it names a semaphore after its process
// id, and one left by an ended pane makes a later one with that id fail.)
// The shell writes tavo's exit code to the file rc in that directory and
// keeps the pane open afterwards.
struct TavoSession : TmuxPane {
  TavoSession(const std::string& name, const std::string& directory,
              int columns = 80, int rows = 25)
      : TmuxPane(name, directory,
                 "LC_ALL=C.UTF-8 LD_PRELOAD=" + shellQuoted(fakeTimeLibrary()) +
                     " FAKETIME=" + shellQuoted(std::string("@") + kFakeDate) +
                     " " + shellQuoted(builtProgram("tavo")) +
                     "; echo $? > rc; sleep 120",
                 columns, rows),
        rcFile(directory + "/rc") {}

  // The exit code tavo left; -1 when none came within 15 s.
  int exitCode() const {
    std::string rc = waitForFile(rcFile);
    return rc.empty() ? -1 : std::stoi(rc);
  }

  std::string rcFile;  ///< where the shell writes tavo's exit code
};

// Rows of the title screen: row 1, the side rows and rows 11 to 22 inside
// the inner frame.
const std::string kTitleTop =
    "╒═══ TAVO Version 3.3 " + repeated("═", 57) + "╕";
const std::string kSideRow = "│" + std::string(78, ' ') + "│";
const std::string kInnerRow = "│    │" + std::string(68, ' ') + "│    │";
const std::string kBottom = "╘" + repeated("═", 78) + "╛";

// Page rows by their numbers (from 1).
using PageRows = std::vector<std::pair<int, std::string>>;

// The title screen with the box of the missing listing, every row.
PageRows listingBoxScreen() {
  PageRows rows = {
      {1, kTitleTop},
      {2, kSideRow},
      {3, kSideRow},
      {4, "│" + std::string(31, ' ') + "Postprozessor" + std::string(34, ' ') +
              "│"},
      {5, "│" + std::string(18, ' ') +
              "CT(VENK) WAE ───> IARU-Region 1 Fieldday" +
              std::string(20, ' ') + "│"},
      {6, kSideRow},
      {7, kSideRow},
      {8, kSideRow},
      {9, kSideRow},
      {10, "│    ┌" + repeated("─", 68) + "┐    │"},
      {11, kInnerRow},
      {12, overlay(kInnerRow, 20, "┌" + repeated("─", 45) + "┐")},
      {13, overlay(kInnerRow, 20,
                   "│ Die Datei                                   │")},
      {14, overlay(kInnerRow, 20,
                   "│             FDCW26.ALL                      │")},
      {15, overlay(kInnerRow, 20,
                   "│ ist in diesem Directory nicht vorhanden.    │")},
      {16, overlay(kInnerRow, 20,
                   "│ Bitte benennen Sie die WAE-Ergebnis-Datei   │")},
      {17, overlay(kInnerRow, 20,
                   "│ \"Contestname\".ALL um in   FDCW26.ALL  und   │")},
      {18, overlay(kInnerRow, 20,
                   "│ kopieren Sie sie in dieses Directory.       │")},
      {19, overlay(kInnerRow, 20,
                   "│                                  <RETURN>   │")},
      {20, overlay(kInnerRow, 20, "└" + repeated("─", 45) + "┘")},
      {21, kInnerRow},
      {22, kInnerRow},
      {23, "│    └" + repeated("─", 68) + "┘    │"},
      {24, kSideRow},
      {25, kBottom},
  };
  return rows;
}

// The status screen at the closing line over the bundled CW sample log: the
// frames, and the fields from column 10 (the 160 m line and the closing
// line from column 9) of rows 12 to 21, left-aligned. The figures are those
// that scripts/make-samples works out for the samples.
PageRows sampleClosingScreen() {
  auto field = [](int column, const std::string& text) {
    return overlay(kInnerRow, column, text);
  };
  PageRows rows = {
      {1, kTitleTop},
      {10, "│    ┌" + repeated("─", 68) + "┐    │"},
      {12,
       field(10,
             "Callsign: DL0KFD/P          Mode: CW        Datum: 07.06.26")},
      {14, field(10, "10 Meter:   8 gültige QSOs,   29 Punkte,  6 Länder")},
      {15, field(10, "15 Meter:  17 gültige QSOs,   58 Punkte, 10 Länder")},
      {16, field(10, "20 Meter: 155 gültige QSOs,  461 Punkte, 37 Länder")},
      {17, field(10, "40 Meter:  88 gültige QSOs,  255 Punkte, 38 Länder")},
      {18, field(10, "80 Meter:  69 gültige QSOs,  196 Punkte, 27 Länder")},
      {19, field(9, "160 Meter:  10 gültige QSOs,   36 Punkte,  7 Länder")},
      {21, field(9,
                 "Gesamt: 347 QSOs, 1035 Punkte x 125 Länder ==>  129375 "
                 "Punkte")},
      {23, "│    └" + repeated("─", 68) + "┘    │"},
      {24, kSideRow},
      {25, kBottom},
  };
  return rows;
}

// Where the page stands in a pane, worked out by hand for each size: its
// first column and row in the pane (from 0) and how many of its rows show.
struct Place {
  int left;
  int top;
  int rows;
};

// Polls the pane until page row 1 stands at the place; false after 15 s.
bool waitForPageAt(const TmuxPane& pane, const Place& place) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  const std::string first = rowInPane(kTitleTop, place.left);
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<std::string> lines = pane.lines();
    if (lines.size() > static_cast<size_t>(place.top) &&
        lines[place.top] == first) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Expects the pane of paneRows rows to show the page's rows at the place,
// the page's rows that do not show nowhere, and nothing in the rows above
// and below the page.
void expectPageAt(const TmuxPane& pane, const PageRows& rows,
                  const Place& place, int paneRows, const std::string& name) {
  std::vector<std::string> lines = pane.lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(paneRows)) << name << "\n"
                                                         << pane.text();
  for (int r = 0; r < paneRows; ++r) {
    if (r < place.top || r >= place.top + place.rows) {
      EXPECT_EQ(lines[r], "") << name << ": pane row " << r;
    }
  }
  for (const auto& [row, text] : rows) {
    if (row > place.rows) continue;
    EXPECT_EQ(lines[place.top + row - 1], rowInPane(text, place.left))
        << name << ": page row " << row;
  }
}

// The pane of paneRows rows that shows only the notice of a small
// terminal, its lines at the pane rows given (from 0) and centred by hand.
std::vector<std::string> noticePane(
    int paneRows, const std::vector<std::pair<int, std::string>>& lines) {
  std::vector<std::string> pane(static_cast<size_t>(paneRows));
  for (const auto& [row, text] : lines) pane[static_cast<size_t>(row)] = text;
  return pane;
}

// Polls the pane until it shows exactly these lines; false after 15 s.
bool waitForPane(const TmuxPane& pane, const std::vector<std::string>& lines) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pane.lines() == lines) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The notice of a pane of 60 by 20, in two lines.
std::vector<std::string> noticeOf60By20() {
  return noticePane(
      20, {{9, "  Das Fenster ist zu klein: TAVO braucht 80 x 24 Zeichen,"},
           {10, std::string(22, ' ') + "es hat 60 x 20."}});
}

}  // namespace

// In an empty directory tavo shows the title and the box of the missing
// listing, then the boxes of the other three missing files, one key each,
// and ends with exit code 11 and the line that names all four.
TEST(TavoInTmux, EmptyDirectoryShowsTheMissingFilesAndEndsAfterFourKeys) {
  std::string why = whyNoTmuxRun({"tavo"}, true);
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  TavoSession session("empty", dir.path);

  ASSERT_TRUE(session.waitFor({"TAVO Version 3.3", "FDCW26.ALL"}))
      << session.text();
  expectPageAt(session, listingBoxScreen(), {0, 0, 25}, 25, "80 x 25");

  // Colours: the title text (row 1, columns 5 to 22) and the panel of
  // row 4 (columns 18 to 61) stand on blue, the inner area around them on
  // light grey.
  std::string coloured = session.tmux("capture-pane -p -e -t t");
  std::vector<std::string> escaped = paneLines(coloured);
  ASSERT_GE(escaped.size(), 4u);
  std::string top = paneBackgrounds(escaped[0]);
  std::string panelRow = paneBackgrounds(escaped[3]);
  ASSERT_EQ(top.size(), 80u) << escaped[0];
  ASSERT_EQ(panelRow.size(), 80u) << escaped[3];
  EXPECT_EQ(top.substr(4, 18), std::string(18, 'b')) << escaped[0];
  EXPECT_EQ(panelRow.substr(17, 44), std::string(44, 'b')) << escaped[3];
  EXPECT_EQ(panelRow.substr(1, 16), std::string(16, 'g')) << escaped[3];

  session.keys("Enter");
  ASSERT_TRUE(session.waitFor({"FDCW26.BIN", "WAE- .BIN-Datei"}))
      << session.text();
  session.keys("Enter");
  ASSERT_TRUE(session.waitFor({"BZK.EXE", "mitgelieferte"})) << session.text();
  session.keys("Enter");
  ASSERT_TRUE(session.waitFor({"FD.CTY .", "CQWW.CTY"})) << session.text();
  session.keys("Enter");
  EXPECT_EQ(session.exitCode(), 11) << session.text();
  // The stop's line, after the screen is given back.
  std::string message = allInputsMissingLine();
  message.pop_back();
  // The line runs on over full rows of 80; a blank where a row breaks is
  // not in the row as the pane gives it.
  std::string shown;
  for (std::string row : session.lines()) {
    if (row.size() < 80) row.resize(80, ' ');
    shown += row;
  }
  EXPECT_EQ(shown.rfind(message, 0), 0u) << session.text();
}

// Over the bundled CW sample log tavo runs to its closing line, writes the
// seven sheets and ends with exit code 0 after one key. The expected
// figures are those that scripts/make-samples works out for the samples.
TEST(TavoInTmux, SampleLogRunsToTheClosingLine) {
  std::string why = whyNoTmuxRun({"tavo", "BZK.EXE"}, true);
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  copySampleContest();
  copyConverter();
  TavoSession session("sample", dir.path);

  ASSERT_TRUE(session.waitFor({"Gesamt:"}, std::chrono::seconds(30)))
      << session.text();
  expectPageAt(session, sampleClosingScreen(), {0, 0, 25}, 25, "80 x 25");

  for (const char* ext : {"10", "15", "20", "40", "80", "160", "SUM"}) {
    std::string name = std::string("FDCW26.") + ext;
    EXPECT_TRUE(fileExists(name)) << name;
    EXPECT_FALSE(readFile(name).empty()) << name;
  }
  EXPECT_FALSE(fileExists("FDCW26.RES"));
  // A call longer than the listing's column and a four-digit serial number,
  // both whole from the binary log, in the row layout of the 20 m sheet.
  EXPECT_NE(readFile("FDCW26.20")
                .find("     07.06.26  1349  OE/DK0BWS/P   599  341    "
                      "599 1256           4\r\n"),
            std::string::npos);

  session.keys("Enter");
  EXPECT_EQ(session.exitCode(), 0) << session.text();
}

// In a terminal of at least 80 by 24 the page stands centred, with the same
// cells and colours, the terminal's own colours around it; with 24 rows its
// last row, the bottom frame, is left out. A key press is taken as in a
// pane of 80 by 25.
TEST(TavoInTmux, ThePageStandsCentredInTerminalsOfOtherSizes) {
  std::string why = whyNoTmuxRun({"tavo"}, true);
  if (!why.empty()) GTEST_SKIP() << why;
  const struct {
    int columns;
    int rows;
    Place place;
  } cases[] = {
      {120, 40, {20, 7, 25}}, {81, 27, {0, 1, 25}}, {80, 24, {0, 0, 24}},
      {100, 24, {10, 0, 24}}, {80, 25, {0, 0, 25}},
  };
  for (const auto& c : cases) {
    std::string name =
        std::to_string(c.columns) + " x " + std::to_string(c.rows);
    ContestDir dir;
    TavoSession session(
        std::to_string(c.columns) + "x" + std::to_string(c.rows), dir.path,
        c.columns, c.rows);
    ASSERT_TRUE(waitForPageAt(session, c.place)) << name << "\n"
                                                 << session.text();
    ASSERT_TRUE(session.waitFor({"<RETURN>"})) << name;
    expectPageAt(session, listingBoxScreen(), c.place, c.rows, name);

    // The title text (page row 1, columns 5 to 22) on blue, the cells left
    // of the page and the rows above it in the terminal's own colours.
    std::vector<std::string> escaped =
        paneLines(session.tmux("capture-pane -p -e -t t"));
    ASSERT_GT(escaped.size(), static_cast<size_t>(c.place.top)) << name;
    std::string top = paneBackgrounds(escaped[c.place.top]);
    ASSERT_GE(top.size(), static_cast<size_t>(c.place.left + 80)) << name;
    EXPECT_EQ(top.substr(0, c.place.left), std::string(c.place.left, 'd'))
        << name;
    EXPECT_EQ(top.substr(c.place.left + 4, 18), std::string(18, 'b')) << name;
    for (int r = 0; r < c.place.top; ++r) {
      std::string above = paneBackgrounds(escaped[r]);
      EXPECT_EQ(above, std::string(above.size(), 'd')) << name << " row " << r;
    }

    session.keys("Enter");
    ASSERT_TRUE(session.waitFor({"FDCW26.BIN", "WAE- .BIN-Datei"}))
        << name << "\n"
        << session.text();
  }
}

// In a pane of 60 by 20 the page is not drawn; the notice says what size
// tavo needs and what size the pane has. The run goes on meanwhile and
// writes the sheets, but a key typed while the notice stands ends no wait:
// once the pane grows to 80 by 25 the closing screen stands, and only the
// next key ends the run.
TEST(TavoInTmux, ASmallTerminalShowsTheNoticeUntilItGrows) {
  std::string why = whyNoTmuxRun({"tavo", "BZK.EXE"}, true);
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  copySampleContest();
  copyConverter();
  TavoSession session("small", dir.path, 60, 20);

  ASSERT_TRUE(waitForPane(session, noticeOf60By20())) << session.text();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fileExists("FDCW26.SUM") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fileExists("FDCW26.SUM"));
  session.keys("Enter");
  session.keys("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(fileExists("rc"));
  EXPECT_EQ(session.lines(), noticeOf60By20()) << session.text();

  session.resize(80, 25);
  ASSERT_TRUE(session.waitFor({"Gesamt:"})) << session.text();
  expectPageAt(session, sampleClosingScreen(), {0, 0, 25}, 25, "80 x 25");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fileExists("rc"));
  session.keys("Enter");
  EXPECT_EQ(session.exitCode(), 0) << session.text();
}

// Resizes during the final wait: the page is drawn again at its place for
// each size, the notice stands in the sizes too small for it, and a key
// typed then is dropped; the key typed with the page back ends the run.
TEST(TavoInTmux, AResizeDuringTheFinalWaitDrawsThePageAtItsNewPlace) {
  std::string why = whyNoTmuxRun({"tavo", "BZK.EXE"}, true);
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  copySampleContest();
  copyConverter();
  TavoSession session("resize", dir.path);
  ASSERT_TRUE(session.waitFor({"Gesamt:"}, std::chrono::seconds(30)))
      << session.text();

  const struct {
    int columns;
    int rows;
    Place place;                      // where the page stands, if it does
    std::vector<std::string> notice;  // else the pane's lines
  } sizes[] = {
      {120, 40, {20, 7, 25}, {}},
      {100, 24, {10, 0, 24}, {}},
      {60, 20, {}, noticeOf60By20()},
      {79,
       24,
       {},
       noticePane(24, {{11,
                        "    Das Fenster ist zu klein: TAVO braucht 80 x "
                        "24 Zeichen, es hat 79 x 24."}})},
      {80, 25, {0, 0, 25}, {}},
  };
  for (const auto& size : sizes) {
    std::string name =
        std::to_string(size.columns) + " x " + std::to_string(size.rows);
    session.resize(size.columns, size.rows);
    if (!size.notice.empty()) {
      ASSERT_TRUE(waitForPane(session, size.notice)) << name << "\n"
                                                     << session.text();
      session.keys("Enter");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_FALSE(fileExists("rc")) << name;
      continue;
    }
    ASSERT_TRUE(waitForPageAt(session, size.place)) << name << "\n"
                                                    << session.text();
    ASSERT_TRUE(session.waitFor({"Gesamt:"})) << name;
    expectPageAt(session, sampleClosingScreen(), size.place, size.rows, name);
  }
  EXPECT_FALSE(fileExists("rc"));
  session.keys("Enter");
  EXPECT_EQ(session.exitCode(), 0) << session.text();
}

// A pane's server ends with it and leaves neither its socket nor the
// socket's directory behind.
TEST(TmuxServer, LeavesNoSocketBehind) {
  std::string why = whyNoTmuxRun({});
  if (!why.empty()) GTEST_SKIP() << why;
  ContestDir dir;
  std::string socketDir;
  {
    TmuxPane pane("socket", dir.path, "sleep 60");
    socketDir = pane.socketDir;
    ASSERT_FALSE(socketDir.empty());
    ASSERT_TRUE(pane.waitFor({""}));
    EXPECT_TRUE(fs::is_socket(pane.socket)) << pane.socket;
  }
  EXPECT_FALSE(fs::exists(socketDir)) << socketDir;
}
