// formdemo: one form of five fields on the form runtime, for trying the
// field editor by hand.
//   formdemo [OPTION]... [TEXT]...
// The arguments are the initial texts of the fields (at most five; "--"
// before a text that begins with "-"); when the form ends the texts and the
// results go to standard output.

#include <cstdio>
#include <memory>
#include <string>

#include "common/command_line.h"
#include "common/cp437.h"
#include "platform/platform.h"
#include "screen/runtime/forms.h"

namespace {

// A label of the screen, at column and row.
struct Label {
  int column;
  int row;
  const char* text;
};
constexpr Label kLabels[] = {
    {10, 3, "Name:"},  {45, 3, "Call:"}, {10, 5, "QSOs:"},
    {10, 7, "Score:"}, {10, 9, "Date:"},
};

// The fields of slots 1 to 5.
struct DemoField {
  char fieldType;     // type letter
  uint8_t column;     // first cell
  uint8_t row;        // row
  uint8_t length;     // cells
  uint8_t decimals;   // places after the point
  bool upperCase;     // typed letters upper-cased
  bool rightJustify;  // kept right-justified
};
constexpr DemoField kFields[] = {
    {'S', 20, 3, 20, 0, true, false},  {'S', 51, 3, 10, 0, true, false},
    {'I', 20, 5, 6, 0, false, true},   {'R', 20, 7, 8, 2, false, false},
    {'M', 20, 9, 10, 0, false, false},
};
constexpr int kFieldCount = 5;

constexpr const char* kProgram = "formdemo";

constexpr const char* kHelp =
    "Usage: formdemo [OPTION]... [TEXT]...\n"
    "Show a form of five fields (name, call, QSOs, score, date) and edit it\n"
    "with the keys of the field editor; up to five TEXTs are the fields'\n"
    "initial texts. When the form ends, the fields' texts, the field in work\n"
    "and the key that ended the form are printed.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n";

}  // namespace

int main(int argc, char** argv) {
  int firstText =
      readPlainArguments({kProgram, kHelp, kFieldCount, true}, argc, argv);
  auto rt = std::make_unique<FormRuntime>();
  startForms(*rt);
  rt->fillChar = '_';

  openScreen(rt->screen, true);
  for (const Label& l : kLabels) {
    putText(rt->screen, (l.row - 1) * platform::kColumns + l.column, l.text);
  }
  showScreen(rt->screen);

  for (int slot = 1; slot <= kFieldCount; ++slot) {
    const DemoField& d = kFields[slot - 1];
    FormField& f = rt->fields[slot];
    f.active = true;
    f.fieldType = d.fieldType;
    f.column = d.column;
    f.row = d.row;
    f.length = d.length;
    f.decimals = d.decimals;
    f.upperCase = d.upperCase;
    f.rightJustify = d.rightJustify;
    if (firstText + slot - 1 < argc) {
      f.text = cp437(argv[firstText + slot - 1]);
    }
  }
  runForm(*rt, kFieldCount);

  platform::setTextAttr(7);
  platform::clearScreen();
  platform::runExitHooks();
  for (int slot = 1; slot <= kFieldCount; ++slot) {
    std::printf("%d=%s\n", slot,
                cp437ToUtf8(rt->fields[slot].text.view()).c_str());
  }
  std::printf("currentField=%d exitKeyCode=%d endedByChange=%d\n",
              rt->currentField, rt->exitKeyCode, rt->endedByChange ? 1 : 0);
  return 0;
}
