// Helpers shared by the tests: a temporary contest directory that is the
// current directory while it lives, file contents, fresh virtual platform
// state and the cells of its text page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual_control.h"
#include "tests/support/files.h"

/// A fresh temporary directory, made the current directory; the previous
/// current directory comes back and the directory is removed at the end.
struct ContestDir {
  ContestDir();
  ~ContestDir();
  ContestDir(const ContestDir&) = delete;
  ContestDir& operator=(const ContestDir&) = delete;

  std::string path;      ///< absolute path of the directory
  std::string previous;  ///< the current directory before
};

/// Lines joined with CR LF, each line ended by CR LF.
std::string dosLines(const std::vector<std::string>& lines);
/// line (bytes: a listing or sheet line) with text written over it from the
/// 1-based column on; a short line grows by blanks.
void putAt(std::string& line, int column, std::string_view text);
/// The same for a screen row in UTF-8: row with text (UTF-8) laid over it
/// from the 1-based column on, both counted in characters.
std::string overlay(const std::string& row, int column,
                    const std::string& text);
/// s, n times over.
std::string repeated(const std::string& s, int n);
/// The characters of cells column to column + n - 1 of a row of the virtual
/// platform's text page.
std::string cells(int column, int row, int n);
/// The same cells as they look: a character-255 cell (the filler of the
/// program's fields) read as a blank.
std::string shownText(int column, int row, int n);
/// Copies a fixture directory's files (tests/fixtures/<name>) into the
/// current directory.
void copyFixture(const std::string& name);
/// Copies the CW sample contest (samples/) into the current directory under
/// the names of 2026: FDCW26.ALL, FDCW26.BIN and FD.CTY.
void copySampleContest();
/// Copies the built converter into the current directory as BZK.EXE.
void copyConverter();
/// Absolute path of a file in the build directory.
std::string builtProgram(const std::string& name);
/// The line the built tavo leaves on standard error after a CW run of 2026
/// in an empty directory, where all four input files are missing: the
/// BZK.EXE beside it (it stands in the build directory when built) is named
/// to copy in.
std::string allInputsMissingLine();
/// The library that faketime preloads, to be set as LD_PRELOAD with
/// FAKETIME; empty when faketime is not installed.
std::string fakeTimeLibrary();
