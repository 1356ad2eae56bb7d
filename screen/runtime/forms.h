// The screen-form runtime: a table of 100 form fields drawn over the shown
// screen, with their texts handed back to the caller, and the runtime's
// settings. The keyboard side lives in field_editor.h, the text helpers that
// both use in field_text.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/bounded_text.h"
#include "screen/runtime/field_text.h"
#include "screen/runtime/screen.h"

/// A set of character or key codes: bit (c mod 8) of byte (c div 8).
using CharSet = std::array<uint8_t, 32>;
inline bool inSet(const CharSet& set, uint8_t c) {
  return (set[c / 8] >> (c % 8)) & 1;
}
inline void addToSet(CharSet& set, uint8_t c) {
  set[c / 8] = static_cast<uint8_t>(set[c / 8] | (1u << (c % 8)));
}
CharSet charSetOf(std::string_view chars);

struct FormRuntime;
/// A field's validation procedure (see field_editor.h for its protocol).
using ValidateProc = std::function<void(FormRuntime&)>;

/// One slot of the field table.
struct FormField {
  bool active = false;           ///< takes part in editing and navigation
  bool upperCase = false;        ///< typed letters are upper-cased
  bool changeEnds = false;       ///< leaving it changed ends the form
  bool clearOnFirstKey = false;  ///< the first typed character blanks it
  bool rightJustify = false;     ///< shown and kept right-justified
  bool restrictChars = false;    ///< only allowedChars are accepted
  bool autoExit = false;         ///< typing into the last cell leaves it
  FieldText text;                ///< the field's contents
  CharSet allowedChars{};        ///< accepted characters when restricted
  uint8_t column = 0;            ///< column of the first cell, from 1
  uint8_t row = 0;               ///< row, from 1
  uint8_t length = 0;            ///< width in cells
  uint8_t decimals = 0;          ///< places after the point (type 'R')
  uint8_t attribute = 0;         ///< attribute when not being edited
  char fieldType = 0;            ///< type letter: R, I, L, B, W, M, S
  ValidateProc validate;         ///< validation procedure, may be empty
};

constexpr int kFieldSlots = 100;
constexpr uint8_t kChar255 = 255;  ///< a cell that looks blank

/// The runtime's settings and state; one per process.
struct FormRuntime {
  ScreenState screen;                             ///< the screen layer below
  std::array<FormField, kFieldSlots + 1> fields;  ///< slots 1 to 100
  bool useExitSet = false;  ///< function keys end a form only if in exitKeySet
  bool keepLayout = false;  ///< no justification; cursor offset carries over
  bool endedByChange = false;   ///< result: ended by a changed changeEnds field
  bool printRequested = false;  ///< next end phase prints the screen
  bool autoExitDefault = true;  ///< autoExit that initForms gives every slot
  uint8_t cursorStart = 1;      ///< cursor offset from 1 when editing starts
  uint8_t editForeground = 1;   ///< colours of the field being edited
  uint8_t editBackground = 7;
  uint8_t fieldForeground = 1;  ///< default colours of all fields
  uint8_t fieldBackground = 7;
  uint8_t startField = 1;    ///< field index where navigation starts
  uint8_t exitKeyCode = 0;   ///< result: key that ended the form
  uint8_t currentField = 0;  ///< result: field in work / where it ended
  BoundedText<4> initMarker = "NEIN";  ///< "INIT" once initForms has run
  uint8_t fillChar = '_';         ///< shown for leading and trailing blanks
  CharSet exitKeySet{};           ///< key codes that may end a form
  uint16_t savedCursorShape = 0;  ///< cursor shape saved by runForm
  // Validation protocol and date check (field_editor.h).
  bool callbackEntry = true;  ///< the call is the entry call
  FieldText callbackText;     ///< the field's text, trimmed, to and fro
  bool callbackOk = true;     ///< the procedure's answer
  char forcedResult = ' ';    ///< result letter forced at entry
  bool dateErrorSet = false;  ///< dateErrorProc is installed
  std::function<void(FormRuntime&)> dateErrorProc;  ///< bad date handler
  /// Longest day of each month, February with 29.
  std::array<uint8_t, 12> monthLengths = {31, 29, 31, 30, 31, 30,
                                          31, 31, 30, 31, 30, 31};
};

/// Sets up the runtime: clears the table, resets the settings.
void initForms(FormRuntime& rt);
/// The start-up of the runtime: initForms and its end-of-run hook.
void startForms(FormRuntime& rt);
/// Makes every slot inactive; nothing else changes.
void resetFields(FormRuntime& rt);
void setAllowedChars(FormRuntime& rt, int slot, const CharSet& set);
/// Draws fields 1 to n, runs the navigation phase when a field is active,
/// and ends the form (texts trimmed, results set).
void runForm(FormRuntime& rt, int n);
/// The runtime's fatal stop: "FORMIX: " (and the reason), exit code 1.
[[noreturn]] void formFatal(FormRuntime& rt, int reason);
/// The system date as DD.MM.YYYY.
std::string todayText();
