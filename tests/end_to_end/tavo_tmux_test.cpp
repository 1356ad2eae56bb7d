// The real tavo program in a real terminal: a tmux session of 80 by 25 on a
// server of its own, the system date set by faketime, keys typed with
// send-keys, and the screen read back from the pane (its text, and once its
// colours). The expected rows are put together from the screen layouts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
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
  TavoSession(const std::string& name, const std::string& directory)
      : TmuxPane(name, directory,
                 "LC_ALL=C.UTF-8 LD_PRELOAD=" + shellQuoted(fakeTimeLibrary()) +
                     " FAKETIME=" + shellQuoted(std::string("@") + kFakeDate) +
                     " " + shellQuoted(builtProgram("tavo")) +
                     "; echo $? > rc; sleep 120"),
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
const std::string kInnerRow = "│    │" + std::string(68, ' ') + "│    │";

// The background colour of each cell of one pane row captured with its
// escapes (capture-pane -e), as a PC-style colour class: 'b' blue, 'g' light
// grey, '?' anything else. SGR 44, 48;5;4 and a 24-bit blue all mean blue.
std::string backgrounds(const std::string& row) {
  std::string out;
  int bg = -1;
  int fg = -1;
  bool reverse = false;
  auto classOf = [](int colour) {
    if (colour == 4) return 'b';
    if (colour == 7) return 'g';
    return '?';
  };
  for (size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      size_t end = row.find_first_of(
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
          "abcdefghijklmnopqrstuvwxyz",
          i + 2);
      if (end == std::string::npos) break;
      if (row[end] == 'm') {
        std::vector<int> p;
        std::string params = row.substr(i + 2, end - i - 2);
        size_t s = 0;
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
            bg = v - 100 + 8;
          } else if (v == 39) {
            fg = -1;
          } else if (v == 49) {
            bg = -1;
          } else if ((v == 38 || v == 48) && k + 1 < p.size()) {
            int colour = -1;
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
    size_t len = 1;
    while (i + len < row.size() &&
           (static_cast<unsigned char>(row[i + len]) & 0xC0) == 0x80) {
      ++len;
    }
    out += classOf(reverse ? fg : bg);
    i += len;
  }
  return out;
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
  std::vector<std::string> screen = session.lines();
  ASSERT_EQ(screen.size(), 25u) << session.text();
  const std::vector<std::pair<int, std::string>> rows = {
      {1, kTitleTop},
      {4, "│" + std::string(31, ' ') + "Postprozessor" + std::string(34, ' ') +
              "│"},
      {5, "│" + std::string(18, ' ') +
              "CT(VENK) WAE ───> IARU-Region 1 Fieldday" +
              std::string(20, ' ') + "│"},
      {10, "│    ┌" + repeated("─", 68) + "┐    │"},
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
      {25, "╘" + repeated("═", 78) + "╛"},
  };
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(screen[row - 1], text) << "row " << row;
  }

  // Colours: the title text (row 1, columns 5 to 22) and the panel of
  // row 4 (columns 18 to 61) stand on blue, the inner area around them on
  // light grey.
  std::string coloured = session.tmux("capture-pane -p -e -t t");
  std::vector<std::string> escaped = paneLines(coloured);
  ASSERT_GE(escaped.size(), 4u);
  std::string top = backgrounds(escaped[0]);
  std::string panelRow = backgrounds(escaped[3]);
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
  std::string shown;
  for (const std::string& row : session.lines()) shown += row;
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
  std::vector<std::string> screen = session.lines();
  ASSERT_EQ(screen.size(), 25u) << session.text();
  // The status screen: fields from column 10 (the 160 m line and the
  // closing line from column 9) of rows 12 to 21, left-aligned.
  auto field = [](int column, const std::string& text) {
    return overlay(kInnerRow, column, text);
  };
  const std::vector<std::pair<int, std::string>> rows = {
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
  };
  for (const auto& [row, text] : rows) {
    EXPECT_EQ(screen[row - 1], text) << "row " << row;
  }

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
