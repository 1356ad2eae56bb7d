/*
 * Runs a form from drawing to results. initForms must come first, since runForm stops the process
 * when its marker is missing. runForm draws the fields up to n, active or not, hands control to
 * runNavigation for the keyboard phase, and afterwards records the final field, prints the screen
 * if asked, trims the texts and resets the start field. One FormRuntime is shared by all these
 * steps: settings go in through it and results come back in it.
 */
#include "screen/runtime/forms.h"

#include "screen/runtime/field_editor.h"

namespace {

// Character sets that runForm gives to the typed fields.
struct TypeSet {
  char types[3];      // the type letters that use the set
  const char* chars;  // the characters of the set
};
constexpr TypeSet kTypeSets[] = {
    {"R", "+-.0123456789Ee"},
    {"IL", "-0123456789"},
    {"BW", "0123456789"},
    {"M", ".0123456789"},
};

// A slot without a type has letter 0, which matches no set because the string view stops at the
// terminator; the nullptr result leaves the slot's own character restriction as it was.
const TypeSet* typeSetOf(char fieldType) {
  for (const TypeSet& t : kTypeSets) {
    for (char c : std::string_view(t.types)) {
      if (c == fieldType) return &t;
    }
  }
  return nullptr;
}

void exitHook(void* data) {
  restoreAtExit(static_cast<FormRuntime*>(data)->screen);
}

bool rowIsBlank(int row) {
  // Only the space character counts as blank, so a row holding a kChar255 cell is still printed.
  for (int column = 1; column <= platform::kColumns; ++column) {
    if (getVideoChar(column, row) != ' ') return false;
  }
  return true;
}

// The screen as its characters to the printer, down to the last row that
// holds anything but blanks, and at least two rows.
void printScreen() {
  int last = platform::kRows;
  while (last > 1 && rowIsBlank(last)) --last;
  if (last < 2) last = 2;
  std::string out;
  for (int row = 1; row <= last; ++row) {
    for (int column = 1; column <= platform::kColumns; ++column) {
      out += static_cast<char>(getVideoChar(column, row));
    }
    out += "\r\n";
  }
  platform::printerWrite(out);
}

}  // namespace

CharSet charSetOf(std::string_view chars) {
  CharSet set{};
  for (char c : chars) addToSet(set, static_cast<uint8_t>(c));
  return set;
}

// The colours and autoExitDefault are only read here, so values set beforehand reach every slot;
// background 7 and foreground 1 give attribute 7 * 16 + 1 = 113.
void initForms(FormRuntime& rt) {
  rt.screen.videoBaseMono = platform::videoMode() == 7;
  for (FormField& f : rt.fields) f = FormField{};
  rt.exitKeySet = CharSet{};
  rt.printRequested = false;
  rt.useExitSet = false;
  rt.keepLayout = false;
  rt.cursorStart = 1;
  rt.startField = 1;
  rt.screen.clockColumn = 0;
  rt.screen.clockRow = 0;
  for (FormField& f : rt.fields) {
    f.attribute =
        static_cast<uint8_t>(rt.fieldBackground * 16 + rt.fieldForeground);
    f.autoExit = rt.autoExitDefault;
  }
  rt.initMarker = "INIT";
}

void startForms(FormRuntime& rt) {
  initForms(rt);
  // The hook is given a pointer to rt, so rt must still exist when the process ends.
  platform::addExitHook(exitHook, &rt);
}

void resetFields(FormRuntime& rt) {
  for (FormField& f : rt.fields) f.active = false;
}

void setAllowedChars(FormRuntime& rt, int slot, const CharSet& set) {
  if (slot < 1 || slot > kFieldSlots) return;
  rt.fields[slot].allowedChars = set;
  rt.fields[slot].restrictChars = true;
}

void runForm(FormRuntime& rt, int n) {
  if (!(rt.initMarker == "INIT")) formFatal(rt, 3);
  if (n > kFieldSlots) n = kFieldSlots;
  rt.savedCursorShape = readCursorShape();
  rt.endedByChange = false;
  platform::setCursorShape(15, 0);

  for (int f = 1; f <= n; ++f) {
    FormField& field = rt.fields[f];
    platform::gotoXY(field.column, field.row);
    platform::setTextAttr(field.attribute);
    std::string s(field.text.take(1, field.length));
    s.resize(field.length, ' ');
    if (const TypeSet* set = typeSetOf(field.fieldType)) {
      // On each run this replaces any set the caller gave a typed field.
      setAllowedChars(rt, f, charSetOf(set->chars));
      if (field.fieldType == 'R') alignDecimals(s, field.decimals);
    }
    if (!rt.keepLayout) {
      if (field.rightJustify) {
        rightJustify(s);
      } else {
        leftJustify(s);
      }
    }
    writeFieldText(rt.fillChar, s);
  }

  if (platform::videoMode() == 7) {
    platform::setCursorShape(11, 12);
  } else {
    platform::setCursorShape(6, 7);
  }

  int inWork = runNavigation(rt, n);

  // Enter on the last active field gives an index above n, which is recorded as 1.
  rt.currentField = static_cast<uint8_t>(inWork <= n ? inWork : 1);
  // The clock is blanked before printing so that it does not appear on paper.
  if (rt.screen.clockColumn != 0) {
    for (int k = 0; k <= 7; ++k) {
      putVideoChar(rt.screen.clockColumn + k, rt.screen.clockRow, ' ');
    }
  }
  if (rt.printRequested) {
    printScreen();
    rt.printRequested = false;
  }
  for (int f = 1; f <= n; ++f) rt.fields[f].text = trimText(rt.fields[f].text);
  // A chosen start field holds for one form only.
  rt.startField = 1;
  platform::setCursorShape(static_cast<uint8_t>(rt.savedCursorShape >> 8),
                           static_cast<uint8_t>(rt.savedCursorShape & 0xFF));
}

void formFatal(FormRuntime&, int reason) {
  for (char c : std::string_view("FORMIX: "))
    platform::writeChar(static_cast<uint8_t>(c));
  if (reason == 3) {
    for (char c : std::string_view("Initmaske missing\r\n")) {
      platform::writeChar(static_cast<uint8_t>(c));
    }
  }
  platform::endProcess(1);
}

std::string todayText() {
  platform::SystemDate date = platform::systemDate();
  std::string day = std::to_string(date.day);
  std::string month = std::to_string(date.month);
  padTwoDigits(day);
  padTwoDigits(month);
  std::string text = day + "." + month + "." + std::to_string(date.year);
  normaliseDate(text);
  return text;
}
