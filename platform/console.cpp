// The console's text page with its cursor, attribute and cursor shape, which
// every platform keeps alike (they differ only in how the page reaches the
// user), the page as lines of text, and a text as the user's locale shows
// it.
#include <climits>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The console: page holds character and attribute of each cell, row by row.
struct Console {
  uint8_t page[kPageBytes];  ///< the text page
  int column;                ///< cursor column, 1 to 80
  int row;                   ///< cursor row, 1 to 25
  uint8_t attribute;         ///< attribute of later writes
  uint16_t shape;            ///< cursor shape, start line * 256 + end line
};

Console console = {{}, 1, 1, 7, 0x0607};
bool consoleFresh = false;  // the page still needs its blanks of program start

Console& theConsole() {
  if (!consoleFresh) internal::resetConsole();
  return console;
}

}  // namespace

void internal::resetConsole() {
  for (int i = 0; i < kPageBytes; i += 2) {
    console.page[i] = ' ';
    console.page[i + 1] = 7;
  }
  console.column = 1;
  console.row = 1;
  console.attribute = 7;
  console.shape = 0x0607;
  consoleFresh = true;
}

void gotoXY(int column, int row) {
  // As on the PC, a position off the page leaves the cursor where it is.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  Console& con = theConsole();
  con.column = column;
  con.row = row;
}

int cursorColumn() { return theConsole().column; }
int cursorRow() { return theConsole().row; }
void setTextAttr(uint8_t attribute) { theConsole().attribute = attribute; }
uint8_t textAttr() { return theConsole().attribute; }

void writeChar(uint8_t c) {
  Console& con = theConsole();
  switch (c) {
    case 7:
      internal::ringBell();
      return;
    case 13:
      con.column = 1;
      return;
    case 10:
      // The PC would scroll at the last row; here the cursor stays on it.
      if (con.row < kRows) ++con.row;
      return;
    default:
      break;
  }
  int offset = 2 * ((con.row - 1) * kColumns + con.column - 1);
  con.page[offset] = c;
  con.page[offset + 1] = con.attribute;
  if (con.column < kColumns) {
    ++con.column;
  } else if (con.row < kRows) {
    con.column = 1;
    ++con.row;
  }
  // At the last cell the cursor stays there: nothing is written off the page.
}

void clearScreen() {
  Console& con = theConsole();
  for (int i = 0; i < kPageBytes; i += 2) {
    con.page[i] = ' ';
    con.page[i + 1] = con.attribute;
  }
  con.column = 1;
  con.row = 1;
}

uint8_t* textPage() { return theConsole().page; }
uint16_t cursorShape() { return theConsole().shape; }

void setCursorShape(uint8_t startLine, uint8_t endLine) {
  theConsole().shape = static_cast<uint16_t>(startLine << 8 | endLine);
}

std::vector<std::string> internal::pageLines(const uint8_t* page) {
  std::vector<std::string> lines;
  std::string row;
  for (int r = 0; r < kRows; ++r) {
    row.clear();
    for (int c = 0; c < kColumns; ++c) {
      row += static_cast<char>(page[2 * (r * kColumns + c)]);
    }
    std::string text = cp437ToUtf8(row);  // 0 and 255 become plain blanks
    size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    lines.push_back(text);
  }
  return lines;
}

std::string localeText(std::string_view utf8) {
  struct LookAlike {
    char32_t letter;
    const char* shown;
  };
  static constexpr LookAlike kLookAlikes[] = {
      {U'ä', "a"}, {U'ö', "o"}, {U'ü', "u"},  {U'Ä', "A"},
      {U'Ö', "O"}, {U'Ü', "U"}, {U'ß', "ss"}, {U'é', "e"},
  };
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  std::string shown;
  std::mbstate_t state{};
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = (lead < 0x80 || length > 1) && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid || c < 0x80) {
      shown += utf8[i];
      ++i;
      continue;
    }
    char bytes[MB_LEN_MAX];
    size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(c), &state);
    if (n != static_cast<size_t>(-1)) {
      shown.append(bytes, n);
    } else {
      state = std::mbstate_t{};
      const char* alike = "?";
      for (const LookAlike& l : kLookAlikes) {
        if (l.letter == c) alike = l.shown;
      }
      shown += alike;
    }
    i += length;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return shown;
}

}  // namespace platform
