/*
 * Gives tests a throwaway working directory, fills it with input files and builds the texts they
 * compare against. The copy helpers write to relative names, so a ContestDir should be alive
 * before they are called. Text helpers count either bytes, for listing lines and page cells, or
 * UTF-8 characters, for screen rows; the two must not be mixed.
 */
#include "tests/support/support.h"

#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// The current directory belongs to the whole process, so nested objects must end in reverse order
// for each to restore the right one.
ContestDir::ContestDir() {
  previous = fs::current_path().string();
  std::string pattern =
      (fs::temp_directory_path() / "tavo-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, which is why pattern is a modifiable string.
  path = mkdtemp(pattern.data());
  fs::current_path(path);
}

ContestDir::~ContestDir() {
  std::error_code ec;
  // Leaves the directory before it is removed. The error code lets the cleanup go on if this
  // fails.
  fs::current_path(previous, ec);
  // Make everything removable again (tests may take rights away).
  // Links are passed over: the rights would change on what they point to,
  // which may be a device such as /dev/null.
  for (auto& entry : fs::recursive_directory_iterator(path, ec)) {
    if (entry.is_symlink(ec)) continue;
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                    ec);
  }
  // The iterator yields only what is inside the directory, so its own rights are restored
  // separately.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

std::string dosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

namespace {

/// The UTF-8 characters of s, each as its bytes.
std::vector<std::string> characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A byte of the form 10xxxxxx continues the character before it; any other starts a new one.
    // The empty check gives a stray leading continuation byte an element to go into.
    if (out.empty() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
      out.emplace_back();
    out.back() += s[i];
  }
  return out;
}

}  // namespace

// Columns below 1 count as 1. With line "a", column 3 and text "XY", from is 2, the line grows to
// 4 bytes and becomes "a XY". Text to the right of the overwritten part stays.
void putAt(std::string& line, int column, std::string_view text) {
  size_t from = static_cast<size_t>(column > 1 ? column - 1 : 0);
  if (line.size() < from + text.size()) line.resize(from + text.size(), ' ');
  line.replace(from, text.size(), text);
}

// Works on whole characters: "äöü" with "x" at column 2 gives "äxü", where putAt would overwrite
// the second byte of "ä".
std::string overlay(const std::string& row, int column,
                    const std::string& text) {
  std::vector<std::string> cells = characters(row);
  std::vector<std::string> laid = characters(text);
  size_t from = static_cast<size_t>(column > 1 ? column - 1 : 0);
  if (cells.size() < from + laid.size()) cells.resize(from + laid.size(), " ");
  for (size_t i = 0; i < laid.size(); ++i) cells[from + i] = laid[i];
  std::string out;
  for (const std::string& cell : cells) out += cell;
  return out;
}

void copyFixture(const std::string& name) {
  fs::path from = fs::path(TAVO_SOURCE_DIR) / "tests" / "fixtures" / name;
  for (auto& entry : fs::directory_iterator(from)) {
    fs::copy(
        entry.path(), entry.path().filename(),
        fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  }
}

// copy_file throws when the target exists, so this needs a directory without these files, unlike
// copyConverter, which overwrites.
void copySampleContest() {
  fs::path samples = fs::path(TAVO_SOURCE_DIR) / "samples";
  fs::copy_file(samples / "listing-CW.ALL", "FDCW26.ALL");
  fs::copy_file(samples / "binlog-CW.BIN", "FDCW26.BIN");
  fs::copy_file(samples / "FD.CTY", "FD.CTY");
}

// One byte for each cell, as the page holds it and not as UTF-8; n of 0 or less gives an empty
// string.
std::string cells(int column, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += static_cast<char>(platform::virt::cellChar(column + i, row));
  }
  return s;
}

std::string shownText(int column, int row, int n) {
  std::string s = cells(column, row, n);
  std::replace(s.begin(), s.end(), '\xFF', ' ');
  return s;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string builtProgram(const std::string& name) {
  return (fs::path(TAVO_BINARY_DIR) / name).string();
}

void copyConverter() {
  fs::copy_file(builtProgram("BZK.EXE"), "BZK.EXE",
                fs::copy_options::overwrite_existing);
}

std::string allInputsMissingLine() {
  std::string converter = builtProgram("BZK.EXE");
  // canonical resolves links but throws on a missing file, hence the check first; without a built
  // converter the message carries the general wording instead.
  std::string copy = fs::is_regular_file(converter)
                         ? fs::canonical(converter).string()
                         : "die mitgelieferte Version von BZK.EXE";
  return "TAVO: Die Dateien FDCW26.ALL, FDCW26.BIN, BZK.EXE und FD.CTY fehlen "
         "in diesem Directory; bitte hierher kopieren: die WAE-Ergebnis-Datei "
         "von CT als FDCW26.ALL, die WAE-.BIN-Datei von CT als FDCW26.BIN "
         "und " +
         copy + "; fdcty macht FD.CTY aus cty.dat\n";
}

std::string fakeTimeLibrary() {
  glob_t found;
  std::string path;
  // The * covers the architecture's library directory; with several matches the first in sorted
  // order is taken.
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 &&
      found.gl_pathc > 0) {
    // Copied into path before globfree releases the list.
    path = found.gl_pathv[0];
  }
  globfree(&found);
  return path;
}
