/*
 * Reads and writes whole files as raw bytes and reports, as test failures that do not stop the
 * test, how a file differs from what was expected. Both expectations take the same path: missing
 * rules out a path that cannot be compared, because readFile gives an empty text for it, and then
 * firstDifference compares the contents. Both helpers answer with a message that is empty when all
 * is well. The source location is handed through to fail, so the failure appears at the caller's
 * line.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void writeFile(const std::string& path, std::string_view bytes) {
  // Binary mode keeps line ends as given, and an existing file loses its old contents.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool fileExists(const std::string& path) { return fs::exists(path); }

namespace {

/// bytes[from, from + n) as a C string literal would write them, so that
/// line ends, form feeds and code page 437 bytes can be told apart.
std::string shown(std::string_view bytes, size_t from, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = from; i < bytes.size() && i < from + n; ++i) {
    // Made unsigned first: a byte from 0x80 up could be negative as a plain char, and c >> 4 would
    // then be no valid index into kHex. Byte 0x84 gives \x84.
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\f') {
      out += "\\f";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // The dots tell that the text goes on after the n bytes shown.
  if (from + n < bytes.size()) out += "...";
  return out + "\"";
}

/// Where actual first differs from expected: the byte offset, its line, and
/// both texts from the start of that line; empty when they are the same.
std::string firstDifference(std::string_view actual,
                            std::string_view expected) {
  if (actual == expected) return "";
  size_t common = std::min(actual.size(), expected.size());
  // When one text is the beginning of the other, this stops at the end of the shorter one, and
  // that is where they differ.
  size_t at = 0;
  while (at < common && actual[at] == expected[at]) ++at;
  size_t lineStart = 0;
  // The search covers the bytes before the difference, which are the same in both texts, so
  // lineStart fits expected too. For "a\nbc" against "a\nbd" the difference is at byte 3,
  // lineStart is 2 and the line is 2.
  if (size_t end = actual.substr(0, at).rfind('\n');
      end != std::string_view::npos) {
    lineStart = end + 1;
  }
  size_t line =
      1 + static_cast<size_t>(std::count(
              actual.begin(),
              actual.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n'));
  constexpr size_t kShown = 100;
  std::ostringstream s;
  s << actual.size() << " bytes against " << expected.size()
    << " expected; they differ from byte " << at << " (line " << line
    << ") on:\n  actual:   " << shown(actual, lineStart, kShown)
    << "\n  expected: " << shown(expected, lineStart, kShown);
  return s.str();
}

/// Why path cannot be compared, or empty when it is a regular file.
std::string missing(const std::string& path) {
  // With an error code the file system calls return false on failure instead of throwing.
  std::error_code ec;
  if (!fs::exists(path, ec)) return path + " is not there";
  if (!fs::is_regular_file(path, ec)) return path + " is no regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + " cannot be read";
  return "";
}

void fail(const std::source_location& where, const std::string& message) {
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
}

}  // namespace

void expectSameFile(const std::string& actual, const std::string& expected,
                    std::source_location where) {
  // Both files are checked before either is read, and the first one that is missing ends the
  // comparison.
  for (const std::string& path : {actual, expected}) {
    std::string why = missing(path);
    if (!why.empty()) {
      fail(where, why + " (comparing " + actual + " with " + expected + ")");
      return;
    }
  }
  std::string difference =
      firstDifference(readFile(actual), readFile(expected));
  if (!difference.empty()) {
    fail(where, actual + " is not the same as " + expected + ": " + difference);
  }
}

void expectFileHolds(const std::string& path, std::string_view bytes,
                     std::source_location where) {
  std::string why = missing(path);
  if (!why.empty()) {
    fail(where, why + " (expected to hold " + shown(bytes, 0, 100) + ")");
    return;
  }
  std::string difference = firstDifference(readFile(path), bytes);
  if (!difference.empty()) {
    fail(where, path + " holds other bytes: " + difference);
  }
}
