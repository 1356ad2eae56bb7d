// Screen composition: a whole 80 by 25 screen is composed in an off-screen
// buffer and shown in one copy, so it is never seen half drawn. Also the
// direct access to the text page, the retrace-timed copy of a CGA adapter,
// the cursor shape and the undoing steps at the end of the process.
//
// A cell is addressed by column and row from 1 or by its linear position
// (row - 1) * 80 + column; a text that runs past column 80 continues on the
// next row. An attribute is background * 16 + foreground.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

/// The off-screen page: byte 2(p - 1) is the character of cell p and byte
/// 2(p - 1) + 1 its attribute.
using ScreenBuffer = std::array<uint8_t, platform::kPageBytes>;

/// Console settings and state of the screen layer.
struct ScreenState {
  ScreenBuffer buffer{};       ///< the screen being composed
  bool bufferOpen = false;     ///< between openScreen and showScreen
  bool clockShown = false;     ///< an 8-cell clock area is in use
  bool timerHooked = false;    ///< the timer-tick vector has been taken over
  bool monoMapping = false;    ///< showScreen maps attributes for monochrome
  bool showEnabled = true;     ///< showScreen shows the buffer at all
  uint8_t clockColumn = 0;     ///< clock area column; 0 means none
  uint8_t clockRow = 0;        ///< clock area row
  bool videoBaseMono = false;  ///< the page is at B000:0000 (video mode 7)
};

/// Begins a screen: blank cells in attribute 15, or a copy of the page.
void openScreen(ScreenState& screen, bool blank);
/// Writes up to 80 characters of text from position on, in attribute 15.
void putText(ScreenState& screen, int position, std::string_view text);
/// Sets the attribute of count cells from position on.
void paintAttr(ScreenState& screen, int position, int count, uint8_t attribute);
/// Shows the buffer (mapped for monochrome when asked) and releases it.
void showScreen(ScreenState& screen);

/// Character byte of a cell of the text page, written or read directly.
void putVideoChar(int column, int row, uint8_t c);
uint8_t getVideoChar(int column, int row);
/// Start scan line * 256 + end scan line of the cursor.
uint16_t readCursorShape();

/// Copies count bytes (even) to or from the text page; on a CGA adapter word
/// by word, each inside a retrace interval.
void copyToVideo(const uint8_t* source, uint8_t* destination, int count);
void copyFromVideo(const uint8_t* source, uint8_t* destination, int count);

/// The end-of-run undoing: the clock area blanked, the timer vector put back.
void restoreAtExit(ScreenState& screen);
