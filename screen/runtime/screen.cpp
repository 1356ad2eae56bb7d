/*
 * Composes a text page in memory and moves it to and from video memory. openScreen fills the
 * buffer, putText and paintAttr change it, and showScreen copies it out and marks it closed; with
 * showEnabled off it does neither. The single-cell functions bypass the buffer and work on the
 * visible page at once. Cells outside the page are skipped on writing and read as blank.
 */
#include "screen/runtime/screen.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCells = platform::kColumns * platform::kRows;
constexpr uint8_t kBlankAttr = 15;

bool inPage(int position) { return position >= 1 && position <= kCells; }

// A cell is two bytes, character first: column 1 of row 2 lies at offset 2 * 80 = 160.
uint8_t* cellByte(int column, int row) {
  if (column < 1 || column > platform::kColumns || row < 1 ||
      row > platform::kRows) {
    return nullptr;
  }
  return platform::textPage() +
         2 * ((row - 1) * platform::kColumns + column - 1);
}

// Bits of the CGA status register.
constexpr uint8_t kDisplayDisabled = 0x01;
constexpr uint8_t kVerticalRetrace = 0x08;

}  // namespace

void openScreen(ScreenState& screen, bool blank) {
  screen.bufferOpen = true;
  if (blank) {
    for (int i = 0; i < kCells; ++i) {
      screen.buffer[2 * i] = ' ';
      screen.buffer[2 * i + 1] = kBlankAttr;
    }
  } else {
    copyFromVideo(platform::textPage(), screen.buffer.data(),
                  platform::kPageBytes);
  }
}

void putText(ScreenState& screen, int position, std::string_view text) {
  int n = std::min<int>(static_cast<int>(text.size()), platform::kColumns);
  for (int i = 0; i < n; ++i) {
    int p = position + i;
    // Skipping instead of stopping lets a text that starts before cell 1 show its later part: from
    // position 0, "AB" puts B in cell 1.
    if (!inPage(p)) continue;
    screen.buffer[2 * (p - 1)] = static_cast<uint8_t>(text[i]);
    screen.buffer[2 * (p - 1) + 1] = kBlankAttr;
  }
}

void paintAttr(ScreenState& screen, int position, int count,
               uint8_t attribute) {
  for (int i = 0; i < count; ++i) {
    int p = position + i;
    if (inPage(p)) screen.buffer[2 * (p - 1) + 1] = attribute;
  }
}

void showScreen(ScreenState& screen) {
  if (!screen.showEnabled) return;
  if (screen.monoMapping) {
    for (int i = 0; i < kCells; ++i) {
      uint8_t& a = screen.buffer[2 * i + 1];
      // The mapping changes the buffer itself. 112 stays; otherwise foregrounds from 8 up become
      // 15 and the rest 7, so 30 gives 15 and 23 gives 7.
      if (a != 112) a = (a % 16) >= 8 ? 15 : 7;
    }
  }
  copyToVideo(screen.buffer.data(), platform::textPage(), platform::kPageBytes);
  screen.bufferOpen = false;
}

void putVideoChar(int column, int row, uint8_t c) {
  if (uint8_t* cell = cellByte(column, row)) *cell = c;
}

uint8_t getVideoChar(int column, int row) {
  uint8_t* cell = cellByte(column, row);
  return cell != nullptr ? *cell : ' ';
}

uint16_t readCursorShape() { return platform::cursorShape(); }

void copyToVideo(const uint8_t* source, uint8_t* destination, int count) {
  if (!platform::snowCheck()) {
    std::memcpy(destination, source, static_cast<size_t>(count));
    return;
  }
  for (int i = 0; i + 1 < count; i += 2) {
    uint8_t low = source[i], high = source[i + 1];
    // A blanking interval already under way is waited out, so the write starts early in the next
    // one; interrupts stay off until both bytes are written so that no handler uses up the
    // interval.
    while (platform::readCgaStatus() & kDisplayDisabled) {
    }
    platform::disableInterrupts();
    while (
        !(platform::readCgaStatus() & (kDisplayDisabled | kVerticalRetrace))) {
    }
    destination[i] = low;
    destination[i + 1] = high;
    platform::enableInterrupts();
  }
}

void copyFromVideo(const uint8_t* source, uint8_t* destination, int count) {
  if (!platform::snowCheck()) {
    std::memcpy(destination, source, static_cast<size_t>(count));
    return;
  }
  for (int i = 0; i + 1 < count; i += 2) {
    while (platform::readCgaStatus() & kDisplayDisabled) {
    }
    platform::disableInterrupts();
    while (!(platform::readCgaStatus() & kDisplayDisabled)) {
    }
    // Both bytes must be read within the interval; storing them can wait until interrupts are on
    // again.
    uint8_t low = source[i], high = source[i + 1];
    platform::enableInterrupts();
    destination[i] = low;
    destination[i + 1] = high;
  }
}

void restoreAtExit(ScreenState& screen) {
  if (screen.clockShown) {
    for (int k = 0; k <= 7; ++k) {
      putVideoChar(screen.clockColumn + k, screen.clockRow, ' ');
    }
  }
  // No timer-tick vector was ever taken over on this platform; the flag is
  // only cleared.
  screen.timerHooked = false;
}
