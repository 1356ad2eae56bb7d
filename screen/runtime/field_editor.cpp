// The field editor works on a copy of the field's text that always has the
// field's length (work); the slot's text is written back only when the field
// is left. Cursor offsets count from 0 at the field's first cell.
#include "screen/runtime/field_editor.h"

#include <algorithm>

#include "common/calendar.h"
#include "platform/platform.h"
#include "screen/runtime/field_text.h"

namespace {

constexpr uint8_t kCallbackAttr = 15;  // console attribute for callbacks

// The function-key group: scan or control code and the code it leaves in
// exitKeyCode.
struct FunctionKey {
  uint8_t key;   // code delivered by readFormKey
  uint8_t exit;  // code for exitKeyCode and exitKeySet
};
constexpr FunctionKey kFunctionKeys[] = {
    {59, 1},  {60, 2},  {61, 3},  {62, 4},  {63, 5},
    {64, 6},  {65, 7},  {66, 8},  {67, 9},  {68, 10},
    {71, 11}, {79, 12}, {73, 13}, {81, 14}, {27, 27},
};

// Special keys that leave the field with a result letter.
struct LeavingKey {
  uint8_t key;  // code delivered by readFormKey
  char result;  // result letter of editField
};
constexpr LeavingKey kLeavingKeys[] = {
    {9, 'T'},  {13, 'E'},  {15, 'B'},  {72, 'U'},
    {80, 'D'}, {117, 'N'}, {119, 'H'},
};

// Upper-casing of typed characters: the umlauts of code page 437 and a to z.
struct UpperPair {
  uint8_t lower;
  uint8_t upper;
};
constexpr UpperPair kUmlauts[] = {{132, 142}, {148, 153}, {129, 154}};

uint8_t upperCased(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  for (const UpperPair& p : kUmlauts) {
    if (p.lower == c) return p.upper;
  }
  return c;
}

// The state of editField while one field is edited.
struct Editor {
  FormRuntime& rt;
  FormField& f;
  int index;                // slot index of the field
  int n;                    // field count of the form
  std::string work{};       // the working text
  std::string saved{};      // work as it was when the pass began
  int pos = 0;              // cursor offset, 0 = first cell
  bool firstKey = true;     // nothing typed or deleted yet in this pass
  bool acceptInput = true;  // typed characters are accepted
  bool done = false;        // the key loop ends
  bool exitOk = true;       // the field may be left
  char result = ' ';        // result letter
};

int length(const Editor& e) { return e.f.length; }

// Text t blank-filled or cut to the field's length, so that the field never
// writes past its cells.
std::string fitted(std::string_view t, int len) {
  std::string s(t.substr(0, std::min<size_t>(t.size(), len)));
  s.resize(static_cast<size_t>(len), ' ');
  return s;
}

// Text t blank-filled to at least len characters.
void extendTo(std::string& t, int len) {
  if (t.size() < static_cast<size_t>(len))
    t.resize(static_cast<size_t>(len), ' ');
}

void redraw(Editor& e) {
  platform::gotoXY(e.f.column, e.f.row);
  writeFieldText(e.rt.fillChar, fitted(e.work, length(e)));
}

void setEditColours(const FormRuntime& rt) {
  platform::setTextAttr(
      static_cast<uint8_t>(rt.editBackground * 16 + rt.editForeground));
}

// Calls the field's validate procedure with the trimmed work text and takes
// the text back; gives callbackOk.
bool callValidate(Editor& e, bool entry) {
  FormRuntime& rt = e.rt;
  platform::setTextAttr(kCallbackAttr);
  rt.callbackEntry = entry;
  rt.callbackText = trimText(e.work);
  e.f.validate(rt);
  e.work = rt.callbackText.str();
  return rt.callbackOk;
}

void leaveWith(Editor& e, char result) {
  e.done = true;
  e.result = result;
  e.rt.exitKeyCode = 0;
}

void typeCharacter(Editor& e, uint8_t c) {
  const FormField& f = e.f;
  if (f.upperCase) c = upperCased(c);
  if (!e.acceptInput || e.work.empty()) return;
  if (f.restrictChars && !inSet(f.allowedChars, c)) return;
  if (f.rightJustify && e.firstKey) {
    for (int k = 0; k < length(e) - 1 && e.work[0] == ' '; ++k) {
      e.work.erase(e.work.begin());
      e.work.push_back(' ');
    }
    e.pos = 0;
    redraw(e);
  }
  if (f.clearOnFirstKey && e.firstKey) {
    e.work.assign(e.work.size(), ' ');
    e.pos = 0;
    redraw(e);
  }
  e.work[static_cast<size_t>(e.pos)] = static_cast<char>(c);
  platform::gotoXY(f.column + e.pos, f.row);
  platform::writeChar(c);
  ++e.pos;
  if (f.autoExit && e.pos + 1 > length(e)) leaveWith(e, 'E');
  if (e.pos + 1 > length(e)) e.pos = length(e) - 1;
  e.firstKey = false;
}

void functionKey(Editor& e, uint8_t exitCode) {
  FormRuntime& rt = e.rt;
  rt.exitKeyCode = exitCode;
  e.done = true;
  if (!rt.useExitSet || inSet(rt.exitKeySet, exitCode)) {
    e.result = 'F';
  } else {
    e.done = false;
    rt.exitKeyCode = 0;
  }
}

bool activeAfter(const FormRuntime& rt, int i, int n) {
  for (int k = i + 1; k <= n; ++k) {
    if (rt.fields[k].active) return true;
  }
  return false;
}

void specialKey(Editor& e, uint8_t code) {
  std::string& w = e.work;
  for (const LeavingKey& k : kLeavingKeys) {
    if (k.key == code) leaveWith(e, k.result);
  }
  for (const FunctionKey& k : kFunctionKeys) {
    if (k.key == code) functionKey(e, k.exit);
  }
  switch (code) {
    case 8:  // Backspace: the character left of the cursor goes
      if (e.pos > 0) {
        w.erase(static_cast<size_t>(e.pos - 1), 1);
        w.push_back(' ');
        --e.pos;
        redraw(e);
        e.firstKey = false;
      }
      break;
    case 18:  // Ctrl-R: the text as the pass began
      w = e.saved;
      redraw(e);
      e.pos = 0;
      e.firstKey = true;
      break;
    case 25:  // Ctrl-Y: every cell blank
      w.assign(w.size(), ' ');
      redraw(e);
      e.pos = 0;
      e.firstKey = false;
      break;
    case 75:  // Left
      if (e.pos > 0) --e.pos;
      break;
    case 77:  // Right
      if (e.pos + 1 < length(e)) ++e.pos;
      break;
    case 82:  // Ins: a blank under the cursor, the last character is lost
      if (w.empty()) break;
      w.insert(static_cast<size_t>(e.pos), 1, ' ');
      w.pop_back();
      redraw(e);
      e.firstKey = false;
      break;
    case 83:  // Del: the character under the cursor goes
      if (w.empty()) break;
      w.erase(static_cast<size_t>(e.pos), 1);
      w.push_back(' ');
      redraw(e);
      e.firstKey = false;
      break;
    default:
      break;
  }
  // Enter on the last active field ends the form only when the exit set
  // allows it (code 0).
  if (e.done && e.rt.useExitSet && e.result == 'E' &&
      !activeAfter(e.rt, e.index, e.n) && !inSet(e.rt.exitKeySet, 0)) {
    e.done = false;
  }
}

void keyLoop(Editor& e) {
  while (!e.done) {
    platform::gotoXY(e.f.column + e.pos, e.f.row);
    FormKey key = readFormKey();
    if (key.special) {
      specialKey(e, key.code);
    } else {
      typeCharacter(e, key.code);
    }
  }
}

void alignIfNumber(Editor& e) {
  if (e.f.fieldType == 'R' && e.work[0] != ' ') {
    alignDecimals(e.work, e.f.decimals);
  }
}

// One pass over the field: prepare and draw, read keys, check on leaving.
// Gives whether the field may be left.
bool editPass(Editor& e) {
  FormRuntime& rt = e.rt;
  FormField& f = e.f;
  e.work = fitted(e.work, length(e));
  alignIfNumber(e);
  if (!rt.keepLayout) {
    if (f.rightJustify) {
      rightJustify(e.work);
    } else if (!f.text.empty()) {
      leftJustify(e.work);
    }
  }
  e.saved = e.work;
  setEditColours(rt);
  redraw(e);
  // A cursor offset carried over from a longer field stays in this one.
  e.pos = std::max(0, std::min(rt.cursorStart - 1, length(e) - 1));
  e.firstKey = true;
  if (rt.forcedResult == ' ') e.done = false;
  e.exitOk = true;

  keyLoop(e);

  if (f.changeEnds && e.work != e.saved) e.result = 'S';
  if (!rt.keepLayout) {
    leftJustify(e.work);
    alignIfNumber(e);
  }
  if (f.validate) {
    e.exitOk = callValidate(e, false);
    extendTo(e.work, length(e));
  }
  if (f.fieldType == 'M' && !isValidDate(rt, e.work)) {
    if (rt.dateErrorSet && rt.dateErrorProc) {
      platform::setTextAttr(kCallbackAttr);
      rt.dateErrorProc(rt);
      e.exitOk = rt.callbackOk;
    } else {
      platform::writeChar(7);
      e.exitOk = false;
    }
  }
  extendTo(e.work, length(e));
  if (f.rightJustify) rightJustify(e.work);
  return e.exitOk;
}

// Whole decimal number of a text: leading blanks skipped, then digits only;
// -1 when it is none.
int wholeNumber(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return -1;
  int value = 0;
  for (char c : s.substr(first)) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool onRow(const FormField& f, int row) { return f.active && f.row == row; }

// The field in work after a result letter; above n when the phase ends
// with Enter on the last active field. done is set when the phase ends.
int nextField(FormRuntime& rt, int cur, int n, char result, bool& done) {
  const auto& fields = rt.fields;
  const FormField& c = fields[cur];
  switch (result) {
    case 'E':
      for (++cur; cur <= n && !fields[cur].active; ++cur) {
      }
      done = cur > n;
      return cur;
    case 'T': {
      for (int k = 1; k <= n; ++k) {
        if (onRow(fields[k], c.row) && fields[k].column > c.column) return k;
      }
      return cur;
    }
    case 'B': {
      for (int k = n; k >= 1; --k) {
        if (onRow(fields[k], c.row) && fields[k].column < c.column) return k;
      }
      return cur;
    }
    case 'U': {
      int j = n;
      while (j >= 1 && !(fields[j].active && fields[j].row < c.row)) --j;
      if (j < 1) return cur;
      int row = fields[j].row;
      for (int k = j; k >= 1; --k) {
        if (onRow(fields[k], row) && fields[k].column == c.column) return k;
      }
      for (int k = 1; k <= n; ++k) {
        if (onRow(fields[k], row)) return k;
      }
      return j;
    }
    case 'D': {
      int j = 1;
      while (j <= n && !(fields[j].active && fields[j].row > c.row)) ++j;
      if (j > n) return cur;
      int row = fields[j].row;
      for (int k = j + 1; k <= n; ++k) {
        if (onRow(fields[k], row) && fields[k].column == c.column) return k;
      }
      return j;
    }
    case 'H':
      for (int k = 1; k <= n; ++k) {
        if (fields[k].active) return k;
      }
      return cur;
    case 'N':
      for (int k = n; k >= 1; --k) {
        if (fields[k].active) return k;
      }
      return cur;
    case 'S':
      rt.endedByChange = true;
      done = true;
      return cur;
    case 'F':
      done = true;
      return cur;
    default:  // a forced letter of no meaning: the field is entered again
      return cur;
  }
}

}  // namespace

FormKey readFormKey() {
  FormKey key{platform::readKey(), false};
  if (key.code == 0) {
    key.code = platform::readKey();
    key.special = true;
  }
  if (key.code < 32) key.special = true;
  return key;
}

char editField(FormRuntime& rt, int i, int n) {
  FormField& f = rt.fields[i];
  Editor e{.rt = rt, .f = f, .index = i, .n = n};
  e.work = std::string(f.text.take(1, f.length));
  e.acceptInput = true;
  rt.forcedResult = ' ';
  if (f.validate) {
    rt.currentField = static_cast<uint8_t>(i);
    e.acceptInput = callValidate(e, true);
    if (rt.forcedResult != ' ') {
      e.done = true;
      e.result = rt.forcedResult;
    }
  }
  while (!editPass(e)) {
  }
  rt.cursorStart = static_cast<uint8_t>(rt.keepLayout ? e.pos + 1 : 1);
  platform::setTextAttr(f.attribute);
  redraw(e);
  if (!rt.keepLayout) {
    e.work.erase(e.work.find_last_not_of(' ') + 1);
  }
  f.text = e.work;
  return e.result;
}

int runNavigation(FormRuntime& rt, int n) {
  int cur = rt.startField;
  while (cur <= n && !rt.fields[cur].active) ++cur;
  bool done = cur > n;
  while (!done) {
    char result = editField(rt, cur, n);
    cur = nextField(rt, cur, n, result, done);
  }
  return cur;
}

bool isValidDate(const FormRuntime& rt, std::string& t) {
  std::string s(trimText(t).take(1, 10));
  if (s.empty()) return true;
  normaliseDate(s);
  int day = wholeNumber(takeText(s, 1, 2));
  int month = wholeNumber(takeText(s, 4, 2));
  int year = wholeNumber(takeText(s, 7, 4));
  if (day < 0 || month < 0 || year < 0) return false;
  if (month < 1 || month > 12) return false;
  if (day < 1 || day > rt.monthLengths[static_cast<size_t>(month - 1)]) {
    return false;
  }
  if (month == 2 && day == 29 && !isLeapYear(year)) return false;
  t = s;
  return true;
}
