// The field editor and form navigation, driven through the key script of the
// virtual platform: what a field holds after a sequence of keys, the result
// letters and exitKeyCode, the validation protocol, the date check and the
// way between the fields of a small form.
#include "screen/runtime/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/virtual_control.h"
#include "tests/support/form_test.h"

namespace {

namespace virt = platform::virt;

using Keys = std::vector<uint8_t>;

// Joins key scripts so that a test reads as the sequence of keys pressed. The left side is taken
// by value and extended, which leaves shared constants such as kTab unchanged.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Each char becomes one key byte, so text with umlauts has to go through cp437() first; as UTF-8
// an umlaut would arrive as two keys.
Keys typed(std::string_view s) { return Keys(s.begin(), s.end()); }
// Zero times gives an empty script.
Keys repeat(const Keys& k, int times) {
  Keys out;
  for (int i = 0; i < times; ++i) out = out + k;
  return out;
}

// Control characters arrive as a single byte. The extended keys further down are two bytes, a 0
// and then the key's code, so a script can be longer than the number of keys it presses.
const Keys kBackspace = {8};
const Keys kTab = {9};
const Keys kEnter = {13};
const Keys kCtrlO = {15};
const Keys kCtrlR = {18};
const Keys kCtrlY = {25};
const Keys kEsc = {27};
// Its second byte equals the code of Ctrl-O. Both keys end up as the same special code 15 and both
// leave a field with 'B'.
const Keys kShiftTab = {0, 15};
// F1 to F10 have the codes 59 to 68, which the editor reports in exitKeyCode as 1 to 10.
const Keys kF1 = {0, 59};
const Keys kF10 = {0, 68};
const Keys kHome = {0, 71};
const Keys kUp = {0, 72};
const Keys kPgUp = {0, 73};
const Keys kLeft = {0, 75};
const Keys kRight = {0, 77};
const Keys kEnd = {0, 79};
const Keys kDown = {0, 80};
const Keys kPgDn = {0, 81};
const Keys kIns = {0, 82};
const Keys kDel = {0, 83};
const Keys kCtrlEnd = {0, 117};
const Keys kCtrlHome = {0, 119};

// The shared fixture with a way to set up fields.
class FormTest : public FreshForms {
 protected:
  // Slot i as an active text field.
  FormField& field(int i, int column, int row, int length,
                   std::string_view text = "") {
    // Slots are counted from 1, like the field numbers passed to editField and runForm. Tests that
    // loop call fresh() first and then set up the slot again, so settings of one case do not reach
    // the next.
    FormField& f = rt.fields[i];
    f.active = true;
    // A plain text field. Tests of dates and decimals change the type to 'M' or 'R' after this
    // call.
    f.fieldType = 'S';
    f.column = static_cast<uint8_t>(column);
    f.row = static_cast<uint8_t>(row);
    f.length = static_cast<uint8_t>(length);
    // With autoExit off, a full field keeps the cursor on its last cell and waits for a leaving
    // key. Tests that need the other behaviour switch it on afterwards.
    f.autoExit = false;
    f.text = text;
    return f;
  }
};

TEST(ReadFormKey, ExtendedKeysAndControlCharactersShareOneCodeSpace) {
  struct Case {
    Keys keys;
    uint8_t code;
    bool special;
  };
  // The special flag is what tells an extended key from a character with the same code: {0, 72} is
  // the Up key, while a plain 72 would be the letter H. Code 200 shows that characters above 127
  // are not taken for special keys.
  const Case cases[] = {
      {{'a'}, 'a', false},   {{200}, 200, false}, {{0, 15}, 15, true},
      {{15}, 15, true},      {{0, 72}, 72, true}, {{27}, 27, true},
      {{0, 117}, 117, true}, {{' '}, ' ', false},
  };
  for (const Case& c : cases) {
    virt::reset();
    virt::setKeys(c.keys);
    FormKey key = readFormKey();
    EXPECT_EQ(key.code, c.code) << "first key " << int(c.keys[0]);
    EXPECT_EQ(key.special, c.special) << "first key " << int(c.keys[0]);
    // An extended key must use up both of its bytes; a byte left behind would be read as the next
    // key.
    EXPECT_EQ(virt::keysRead(), static_cast<int>(c.keys.size()));
  }
}

// One field of 5 cells edited by a key script; the text as the slot holds
// it afterwards (trailing blanks dropped) and the result letter.
struct EditCase {
  const char* name;
  const char* text;  // text before editing
  Keys keys;
  const char* expected;  // the slot's text afterwards
  char result;
  bool autoExit = false;
};

TEST_F(FormTest, EditingKeysWithinOneField) {
  // Typing overwrites the cell under the cursor. In "abcdefg" the e, f and g all land in cell 5,
  // which leaves "abcdg". Two Rights put the cursor on the c, so Backspace removes the b and gives
  // "acde". Ins on a full field shifts "abcde" to " abcd" and loses the e; a typed X then fills
  // the blank. With autoExit the fifth character ends the edit with 'E', and the Tab behind it is
  // not what ended it.
  const EditCase cases[] = {
      {"autoExit leaves on the fifth character", "", typed("abcde") + kTab,
       "abcde", 'E', true},
      {"without autoExit the last cell is overwritten", "",
       typed("abcdefg") + kTab, "abcdg", 'T'},
      {"Backspace at the first cell", "abc", kBackspace + kTab, "abc", 'T'},
      {"Backspace takes the character left of the cursor", "abcde",
       repeat(kRight, 2) + kBackspace + kTab, "acde", 'T'},
      {"Left at the first cell", "abc", kLeft + typed("X") + kTab, "Xbc", 'T'},
      {"Right stops at the last cell", "abcde",
       repeat(kRight, 6) + typed("X") + kTab, "abcdX", 'T'},
      {"Right then Left", "abcde",
       repeat(kRight, 3) + kLeft + typed("X") + kTab, "abXde", 'T'},
      {"Ins at the first cell of a full field", "abcde",
       kIns + typed("X") + kTab, "Xabcd", 'T'},
      {"Ins alone leaves a leading blank that goes", "abcde", kIns + kTab,
       "abcd", 'T'},
      {"Del on the last cell", "abcde", repeat(kRight, 4) + kDel + kTab, "abcd",
       'T'},
      {"Del in the middle", "abcde", repeat(kRight, 1) + kDel + kTab, "acde",
       'T'},
      {"Ctrl-R brings back the text and the first cell", "abc",
       typed("XY") + kCtrlR + typed("Z") + kTab, "Zbc", 'T'},
      {"Ctrl-Y blanks the field", "abc", kRight + kCtrlY + typed("Z") + kTab,
       "Z", 'T'},
      {"an unknown extended key is ignored", "",
       Keys{0, 30} + typed("X") + kTab, "X", 'T'},
      {"an unknown control character is ignored", "",
       Keys{1} + typed("X") + kTab, "X", 'T'},
      {"a text is left-justified when drawn and left", "  ab", kTab, "ab", 'T'},
  };
  for (const EditCase& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 5, c.text);
    f.autoExit = c.autoExit;
    virt::setKeys(c.keys);
    EXPECT_EQ(editField(rt, 1, 1), c.result) << c.name;
    EXPECT_EQ(f.text.str(), c.expected) << c.name;
  }
}

TEST_F(FormTest, RightJustifiedFieldTakesTheFirstKeyAtItsLeftEdge) {
  struct Case {
    bool clearOnFirstKey;
    const char* expected;
  };
  // The typed 7 replaces the first digit, not the first blank cell: 42 becomes 72 and is set right
  // again in 6 cells. With clearOnFirstKey the old text goes first and the 7 stands alone. The
  // leading blanks stay part of the stored text.
  const Case cases[] = {{false, "    72"}, {true, "     7"}};
  for (const Case& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 6, "42");
    f.rightJustify = true;
    f.clearOnFirstKey = c.clearOnFirstKey;
    virt::setKeys(typed("7") + kTab);
    EXPECT_EQ(editField(rt, 1, 1), 'T');
    EXPECT_EQ(f.text.str(), c.expected)
        << "clearOnFirstKey " << c.clearOnFirstKey;
    // Drawn as "____42" when the pass began, the cursor on the first cell.
    ASSERT_EQ(virt::keyWaits().size(), 2u);
    const virt::KeyWait& first = virt::keyWaits()[0];
    // Index 4 is screen row 5. Nine blanks come before column 10, and empty cells of the field are
    // drawn as underscores.
    EXPECT_EQ(virt::pageText(first.page)[4], "         ____42");
    EXPECT_EQ(first.column, 10);
  }
}

TEST_F(FormTest, UpperCaseFieldMapsLettersAndUmlautsOnly) {
  struct Case {
    bool upperCase;
    std::string keys;
    std::string expected;
  };
  // The ß has no capital in this mapping and stays as it is, as do digits. The second case shows
  // that nothing is changed when upperCase is off.
  const Case cases[] = {
      {true, cp437("aäöüßz1"), cp437("AÄÖÜßZ1")},
      {false, cp437("aäß"), cp437("aäß")},
  };
  for (const Case& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 10);
    f.upperCase = c.upperCase;
    virt::setKeys(typed(c.keys) + kTab);
    editField(rt, 1, 1);
    EXPECT_EQ(f.text.str(), c.expected) << "upperCase " << c.upperCase;
  }
  // By code: 132 becomes 142, 225 stays.
  fresh();
  FormField& f = field(1, 10, 5, 10);
  f.upperCase = true;
  virt::setKeys(Keys{132, 225} + kTab);
  editField(rt, 1, 1);
  // Positions in the slot's text count from 1, so this is the first key typed.
  EXPECT_EQ(f.text.at(1), 142);
  EXPECT_EQ(f.text.at(2), 225);
}

TEST_F(FormTest, RestrictedFieldIgnoresOtherCharacters) {
  FormField& f = field(1, 10, 5, 5);
  setAllowedChars(rt, 1, charSetOf("0123456789"));
  // The a, the blank, the minus sign are dropped without moving the cursor, so the three digits
  // end up side by side.
  virt::setKeys(typed("1a2 -3") + kTab);
  editField(rt, 1, 1);
  EXPECT_EQ(f.text.str(), "123");
}

TEST_F(FormTest, FieldIsDrawnInTheEditColoursWhileEditedAndCursorFollows) {
  rt.editForeground = 15;
  rt.editBackground = 1;
  FormField& f = field(1, 10, 5, 5, "ab");
  virt::setKeys(kRight + kTab);
  editField(rt, 1, 1);
  ASSERT_EQ(virt::keyWaits().size(), 2u);
  const virt::KeyWait& first = virt::keyWaits()[0];
  EXPECT_EQ(virt::pageText(first.page)[4], "         ab___");
  for (int column = 10; column <= 14; ++column) {
    // A page holds two bytes for a cell, character then attribute, in rows of 80 cells. Column 10
    // of row 5 has its attribute at 2 * (4 * 80 + 9) + 1 = 659. The value 31 is background 1 times
    // 16 plus foreground 15.
    EXPECT_EQ(first.page[2 * (4 * 80 + column - 1) + 1], 31) << column;
    // This reads the screen after editField has returned, while the line above reads the page as
    // it was at the first key wait. Leaving the field has to put its own attribute back.
    EXPECT_EQ(virt::cellAttr(column, 5), f.attribute) << column;
  }
  // The cell just right of the field must keep its attribute; the edit colours may not spill past
  // the field's length.
  EXPECT_EQ(virt::cellAttr(15, 5), 7);
  EXPECT_EQ(first.column, 10);
  EXPECT_EQ(first.row, 5);
  EXPECT_EQ(virt::keyWaits()[1].column, 11);
}

// The keys that leave a field, and what they leave in exitKeyCode.
TEST_F(FormTest, LeavingKeysGiveTheirLetterAndExitCode) {
  struct Case {
    const char* name;
    Keys keys;
    char result;
    int exitKeyCode;
  };
  const Case cases[] = {
      {"Enter", kEnter, 'E', 0},
      {"Tab", kTab, 'T', 0},
      {"Shift-Tab", kShiftTab, 'B', 0},
      {"Ctrl-O", kCtrlO, 'B', 0},
      {"Up", kUp, 'U', 0},
      {"Down", kDown, 'D', 0},
      {"Ctrl-Home", kCtrlHome, 'H', 0},
      {"Ctrl-End", kCtrlEnd, 'N', 0},
      {"F1", kF1, 'F', 1},
      {"F10", kF10, 'F', 10},
      {"Home", kHome, 'F', 11},
      {"End", kEnd, 'F', 12},
      {"PgUp", kPgUp, 'F', 13},
      {"PgDn", kPgDn, 'F', 14},
      {"Esc", kEsc, 'F', 27},
  };
  for (const Case& c : cases) {
    fresh();
    field(1, 10, 5, 5, "abc");
    // A value that no key here produces, so a result of 0 proves that the editor wrote exitKeyCode
    // and did not merely leave it alone.
    rt.exitKeyCode = 99;
    // The extra Tab ends the edit if the key under test is ignored. The case then fails on its
    // letter instead of running out of keys.
    virt::setKeys(c.keys + kTab);
    EXPECT_EQ(editField(rt, 1, 2), c.result) << c.name;
    EXPECT_EQ(rt.exitKeyCode, c.exitKeyCode) << c.name;
  }
}

TEST_F(FormTest, ExitSetDecidesWhichFunctionKeysEndTheForm) {
  struct Case {
    const char* name;
    Keys allowed;  // codes of exitKeySet
    char result;
    const char* text;
  };
  // The codes are those left in exitKeyCode, so 27 allows Esc, 1 allows F1 and 0 stands for Enter
  // at the end of a form. A refused Esc is swallowed and editing goes on: the X is stored and Tab
  // leaves with 'T'. An empty set with useExitSet on refuses Esc as well.
  const Case cases[] = {
      {"Esc in the set", {27}, 'F', ""},
      {"Esc not in the set", {1, 0}, 'T', "X"},
      {"empty set", {}, 'T', "X"},
  };
  for (const Case& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 5);
    rt.useExitSet = true;
    for (uint8_t code : c.allowed) addToSet(rt.exitKeySet, code);
    virt::setKeys(kEsc + typed("X") + kTab);
    EXPECT_EQ(editField(rt, 1, 1), c.result) << c.name;
    EXPECT_EQ(f.text.str(), c.text) << c.name;
    EXPECT_EQ(rt.exitKeyCode, c.result == 'F' ? 27 : 0) << c.name;
  }
}

// Enter on the last active field of a form of two fields, field 3 inactive.
TEST_F(FormTest, EnterOnTheLastFieldEndsTheFormUnlessTheExitSetRefusesIt) {
  struct Case {
    const char* name;
    bool useExitSet;
    Keys allowed;
    Keys keys;
    int currentField;
    int exitKeyCode;
    const char* second;  // text of field 2 afterwards
  };
  // In the third case the first Enter moves to field 2, the second is refused because 0 is not in
  // the set, and the cursor stays behind the a. The b then makes "ab", and Esc ends the form in
  // field 2 with code 27. In the last case the fifth character ends the form although 0 is not in
  // the set: the refusal applies to a pressed Enter, not to autoExit.
  const Case cases[] = {
      {"no exit set", false, {}, kEnter + typed("a") + kEnter, 1, 0, "a"},
      {"0 in the exit set",
       true,
       {0, 27},
       kEnter + typed("a") + kEnter,
       1,
       0,
       "a"},
      {"0 not in the exit set",
       true,
       {27},
       kEnter + typed("a") + kEnter + typed("b") + kEsc,
       2,
       27,
       "ab"},
      {"autoExit is not refused",
       true,
       {27},
       kEnter + typed("abcde"),
       1,
       0,
       "abcde"},
  };
  for (const Case& c : cases) {
    fresh();
    field(1, 10, 5, 5);
    FormField& second = field(2, 10, 6, 5);
    second.autoExit = true;
    // With slot 3 inactive, field 2 is the last active field although runForm is given three
    // slots.
    field(3, 10, 7, 5).active = false;
    rt.useExitSet = c.useExitSet;
    for (uint8_t code : c.allowed) addToSet(rt.exitKeySet, code);
    virt::setKeys(c.keys);
    runForm(rt, 3);
    EXPECT_EQ(rt.currentField, c.currentField) << c.name;
    EXPECT_EQ(rt.exitKeyCode, c.exitKeyCode) << c.name;
    EXPECT_EQ(second.text.str(), c.second) << c.name;
    // The whole script has to be used up, which shows that the form neither ended early nor
    // stopped at a key before the last.
    EXPECT_EQ(virt::keysRead(), static_cast<int>(c.keys.size())) << c.name;
  }
}

TEST_F(FormTest, ChangedChangeEndsFieldEndsTheFormWhateverTheKey) {
  struct Case {
    const char* name;
    Keys keys;
    bool endedByChange;
    int currentField;
  };
  // What counts is whether the text differs from the one the field began with, not whether a key
  // was typed: an a typed over the a of "abc" is no change. In the two unchanged cases Tab moves
  // on to field 2 and the Esc behind it ends the form there.
  const Case cases[] = {
      {"changed, Tab", typed("X") + kTab, true, 1},
      {"changed, Esc", typed("X") + kEsc, true, 1},
      {"changed, Up", typed("X") + kUp, true, 1},
      {"changed, Enter", typed("X") + kEnter, true, 1},
      {"Ctrl-Y", kCtrlY + kTab, true, 1},
      {"unchanged, Tab", kTab + kEsc, false, 2},
      {"same character typed over", typed("a") + kTab + kEsc, false, 2},
  };
  for (const Case& c : cases) {
    fresh();
    field(1, 10, 5, 5, "abc").changeEnds = true;
    // On the same row as field 1, so that Tab has a right neighbour to go to when the form does
    // not end.
    field(2, 30, 5, 5);
    virt::setKeys(c.keys);
    runForm(rt, 2);
    EXPECT_EQ(rt.endedByChange, c.endedByChange) << c.name;
    EXPECT_EQ(rt.currentField, c.currentField) << c.name;
  }
}

// A small form in screen order; field 8 is inactive.
//   row 3:  1 (col 10)        2 (col 40)
//   row 5:  3 (col 10)        4 (col 40)
//   row 7:          5 (col 25)
//   row 9:  6 (col 10)        7 (col 40, inactive)
struct NavCase {
  const char* name;
  int start;
  Keys key;
  // A move that finds no target enters the same field again, so the field is listed twice, as in
  // {2, 2}.
  std::vector<int> entered;        // fields entered, in order
  std::vector<int> inactive = {};  // slots made inactive for this case
};

TEST_F(FormTest, NavigationBetweenTheFieldsOfAForm) {
  // Up and Down look for a field in the same column of the next row that way. Field 4 in column 40
  // finds none in row 7 and takes field 5, the first of that row. If that first field is inactive,
  // the next active one in the row is taken: from 5 upwards with 3 inactive, the form goes to 4.
  // An inactive start field is passed over before any key is read, so a start on 3 enters 4.
  const NavCase cases[] = {
      {"Tab to the right", 1, kTab, {1, 2}},
      {"Tab in the rightmost field", 2, kTab, {2, 2}},
      {"Tab where the right neighbour is inactive", 6, kTab, {6, 6}},
      {"Shift-Tab to the left", 2, kShiftTab, {2, 1}},
      {"Shift-Tab in the leftmost field", 3, kShiftTab, {3, 3}},
      {"Down keeps the column", 2, kDown, {2, 4}},
      {"Down without that column takes the row's first field",
       4,
       kDown,
       {4, 5}},
      {"Down from the middle column", 5, kDown, {5, 6}},
      {"Down in the bottom row", 6, kDown, {6, 6}},
      {"Up keeps the column", 4, kUp, {4, 2}},
      {"Up from column 10", 3, kUp, {3, 1}},
      {"Up without that column takes the row's first field", 5, kUp, {5, 3}},
      {"Up without that column skips an inactive first field",
       5,
       kUp,
       {5, 4},
       {3}},
      {"Up in the top row", 1, kUp, {1, 1}},
      {"Up to a row of one field", 6, kUp, {6, 5}},
      {"Ctrl-Home", 4, kCtrlHome, {4, 1}},
      {"Ctrl-Home over an inactive first field", 4, kCtrlHome, {4, 2}, {1}},
      {"Ctrl-End skips the inactive last slot", 3, kCtrlEnd, {3, 6}},
      {"Enter takes the next field", 2, kEnter, {2, 3}},
      {"Enter skips inactive fields", 2, kEnter, {2, 4}, {3}},
      {"start on an inactive field", 3, kTab, {4, 4}, {3}},
  };
  for (const NavCase& c : cases) {
    fresh();
    // The callbacks below hold a reference to this list, which ends with the loop pass. No form
    // may run with them after that; the next pass calls fresh() and installs new ones.
    std::vector<int> entered;
    const int places[][2] = {{10, 3}, {40, 3}, {10, 5}, {40, 5},
                             {25, 7}, {10, 9}, {40, 9}};
    for (int i = 1; i <= 7; ++i) {
      FormField& f = field(i, places[i - 1][0], places[i - 1][1], 5);
      f.validate = [&entered](FormRuntime& r) {
        // The callback runs on entering and on leaving a field; counting the entry calls alone
        // gives one item for each visit.
        if (r.callbackEntry) entered.push_back(r.currentField);
      };
    }
    rt.fields[7].active = false;
    for (int slot : c.inactive) rt.fields[slot].active = false;
    rt.startField = static_cast<uint8_t>(c.start);
    // Esc ends the form wherever the first key led, so currentField has to equal the last field
    // entered.
    virt::setKeys(c.key + kEsc);
    runForm(rt, 7);
    EXPECT_EQ(entered, c.entered) << c.name;
    EXPECT_EQ(rt.currentField, c.entered.back()) << c.name;
    EXPECT_EQ(rt.exitKeyCode, 27) << c.name;
  }
}

TEST_F(FormTest, EnterOnTheLastActiveFieldEndsWithCurrentFieldOne) {
  field(1, 10, 3, 5);
  field(2, 10, 5, 5);
  virt::setKeys(typed("a") + kEnter + typed("b") + kEnter);
  runForm(rt, 2);
  // After Enter on the last field currentField is back at 1, not left at 2. A caller cannot read
  // from it which field was edited last.
  EXPECT_EQ(rt.currentField, 1);
  EXPECT_EQ(rt.fields[1].text.str(), "a");
  EXPECT_EQ(rt.fields[2].text.str(), "b");
  EXPECT_FALSE(rt.endedByChange);
}

TEST_F(FormTest, FormWithoutActiveFieldReadsNoKey) {
  field(1, 10, 3, 5, "abc").active = false;
  runForm(rt, 1);
  // The form returns at once instead of waiting for a key that no field could take.
  EXPECT_EQ(virt::keysRead(), 0);
  EXPECT_EQ(rt.currentField, 1);
}

TEST_F(FormTest, EntryCallSeesTheTrimmedTextAndMayChangeIt) {
  FormField& f = field(1, 10, 5, 8, "  ab ");
  std::vector<std::string> seen;
  // Records the direction, the text handed over, the current field and the text attribute at the
  // time of the call, so the single comparison below checks all four.
  f.validate = [&seen](FormRuntime& r) {
    seen.push_back(std::string(r.callbackEntry ? "in:" : "out:") +
                   r.callbackText.str() + ":" + std::to_string(r.currentField) +
                   ":" + std::to_string(platform::textAttr()));
    if (r.callbackEntry) r.callbackText = "xyz";
  };
  // Set to a wrong number on purpose: the 1 seen by the callback shows that editField sets
  // currentField before the entry call.
  rt.currentField = 0;
  // The entry call has turned the text into "xyz". Right moves to the second cell and Q overwrites
  // the y, which gives "xQz".
  virt::setKeys(kRight + typed("Q") + kTab);
  EXPECT_EQ(editField(rt, 1, 1), 'T');
  EXPECT_EQ(seen, (std::vector<std::string>{"in:ab:1:15", "out:xQz:1:15"}));
  EXPECT_EQ(f.text.str(), "xQz");
}

TEST_F(FormTest, EntryCallRefusingInputIgnoresTypedCharactersOnly) {
  FormField& f = field(1, 10, 5, 5, "abc");
  // The entry call refuses and the exit call accepts. If the exit call refused as well, the field
  // could not be left.
  f.validate = [](FormRuntime& r) { r.callbackOk = !r.callbackEntry; };
  // X and Y are ignored and do not move the cursor, so Del still acts on the first cell and takes
  // the a. Editing keys work although typed characters are refused.
  virt::setKeys(typed("XY") + kDel + kTab);
  EXPECT_EQ(editField(rt, 1, 1), 'T');
  EXPECT_EQ(f.text.str(), "bc");
}

TEST_F(FormTest, ExitCallRefusingBeginsANewPassAndItsTextIsKept) {
  FormField& f = field(1, 10, 5, 5, "abc");
  int exits = 0;
  f.validate = [&exits](FormRuntime& r) {
    r.callbackOk = true;
    if (r.callbackEntry) return;
    ++exits;
    // The first exit is refused and the second accepted, which keeps the number of passes at two.
    r.callbackOk = exits > 1;
    if (exits == 1) r.callbackText = "no";
  };
  // The first pass makes "Xbc" and Tab asks to leave. The refusing call replaces the text with
  // "no"; in the second pass Right moves to the o and Y overwrites it, giving "nY".
  virt::setKeys(typed("X") + kTab + kRight + typed("Y") + kTab);
  EXPECT_EQ(editField(rt, 1, 1), 'T');
  EXPECT_EQ(exits, 2);
  EXPECT_EQ(f.text.str(), "nY");
  // The second pass began with the text the refusing call gave back, the
  // cursor on the first cell.
  ASSERT_GE(virt::keyWaits().size(), 3u);
  // Waits 0 and 1 belong to the X and the Tab of the first pass, so wait 2 is the first key of the
  // second pass.
  EXPECT_EQ(virt::pageText(virt::keyWaits()[2].page)[4], "         no___");
  EXPECT_EQ(virt::keyWaits()[2].column, 10);
}

TEST_F(FormTest, ForcedResultLeavesTheFieldWithoutReadingKeys) {
  FormField& f = field(1, 10, 5, 5, "abc");
  f.validate = [](FormRuntime& r) {
    r.callbackOk = true;
    if (r.callbackEntry) r.forcedResult = 'D';
  };
  // These keys are there to be left alone. Had the field read them, the text would have changed
  // and the result would be 'T' instead of 'D'.
  virt::setKeys(typed("X") + kTab);
  EXPECT_EQ(editField(rt, 1, 1), 'D');
  EXPECT_EQ(virt::keysRead(), 0);
  EXPECT_EQ(f.text.str(), "abc");
}

TEST(IsValidDate, DatesAreCheckedAndNormalised) {
  struct Case {
    const char* text;
    bool valid;
    const char* after;  // the text afterwards
  };
  // A year below 100 is counted from 1900: 90 becomes 1990 and 5 becomes 1905. 29 February passes
  // in 1996 and 2000 but not in 1900, a century year not divisible by 400. A valid date is
  // rewritten as DD.MM.YYYY without outer blanks. A refused text comes back untouched, and so does
  // an empty or blank one, which counts as valid.
  const Case cases[] = {
      {"1.6.90", true, "01.06.1990"},
      {"01.06.1990", true, "01.06.1990"},
      {"", true, ""},
      {"   ", true, "   "},
      {" 5.10.2001 ", true, "05.10.2001"},
      {"29.2.1996", true, "29.02.1996"},
      {"29.2.2000", true, "29.02.2000"},
      {"29.2.1995", false, "29.2.1995"},
      {"29.2.1900", false, "29.2.1900"},
      {"28.2.1900", true, "28.02.1900"},
      {"31.4.1990", false, "31.4.1990"},
      {"30.4.1990", true, "30.04.1990"},
      {"31.12.1999", true, "31.12.1999"},
      {"0.5.1990", false, "0.5.1990"},
      {"1.13.1990", false, "1.13.1990"},
      {"1.0.1990", false, "1.0.1990"},
      {"32.1.1990", false, "32.1.1990"},
      {"abc", false, "abc"},
      {"1.6.", false, "1.6."},
      {"1.6.5", true, "01.06.1905"},
      {"1.a.1990", false, "1.a.1990"},
  };
  FormRuntime rt;
  for (const Case& c : cases) {
    // A copy for each case, because isValidDate rewrites the string it is given.
    std::string t = c.text;
    EXPECT_EQ(isValidDate(rt, t), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(t, c.after) << '"' << c.text << '"';
  }
}

TEST(IsValidDate, MonthLengthsDecide) {
  FormRuntime rt;
  // The table counts from 0, so this is February. With 28 entered there, 29.2.1996 is refused
  // although 1996 is a leap year: the table's limit holds and the leap year adds no day to it.
  rt.monthLengths[1] = 28;
  std::string t = "29.2.1996";
  EXPECT_FALSE(isValidDate(rt, t));
  t = "28.2.1995";
  EXPECT_TRUE(isValidDate(rt, t));
}

// A date field of a form: the text it ends with and the bells rung.
TEST_F(FormTest, DateFieldIsCheckedWhenLeft) {
  struct Case {
    const char* name;
    Keys keys;
    bool withProc;  // a dateErrorProc that accepts
    const char* text;
    int bells;
    int procCalls;
  };
  // In the fourth case Esc on 29.2.1995 rings once, and Tab, which changes nothing, rings again.
  // The text is still there with the cursor on its first cell; three Rights reach the month digit,
  // the 3 makes 29.3.1995, and this passes and is normalised. With an accepting dateErrorProc the
  // bad date is kept just as typed and no bell rings.
  const Case cases[] = {
      {"valid date normalised", typed("1.6.90") + kEsc, false, "01.06.1990", 0,
       0},
      {"empty date", kEsc, false, "", 0, 0},
      {"bad date rings and is edited again",
       typed("31.4.1990") + kEsc + kCtrlY + typed("30.4.1990") + kEsc, false,
       "30.04.1990", 1, 0},
      {"the bad text stays while edited again",
       typed("29.2.1995") + kEsc + kTab + kRight + kRight + kRight +
           typed("3") + kEsc,
       false, "29.03.1995", 2, 0},
      {"dateErrorProc decides", typed("31.4.1990") + kEsc, true, "31.4.1990", 0,
       1},
  };
  for (const Case& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 10);
    f.fieldType = 'M';
    int calls = 0;
    // The flag decides whether the procedure is used. It is assigned in every case, so a count of
    // 0 in the cases without the flag shows that being assigned is not enough.
    rt.dateErrorSet = c.withProc;
    rt.dateErrorProc = [&calls](FormRuntime& r) {
      ++calls;
      EXPECT_EQ(platform::textAttr(), 15);
      r.callbackOk = true;
    };
    virt::setKeys(c.keys);
    runForm(rt, 1);
    EXPECT_EQ(f.text.str(), c.text) << c.name;
    EXPECT_EQ(virt::bells(), c.bells) << c.name;
    EXPECT_EQ(calls, c.procCalls) << c.name;
  }
}

TEST_F(FormTest, DecimalFieldIsAlignedWhenLeft) {
  struct Case {
    const char* keys;
    int decimals;
    const char* text;
  };
  // Missing decimals are filled with zeros and surplus ones are cut off; 12.5 with no decimals
  // loses its point as well and becomes 12.
  const Case cases[] = {
      {"12", 2, "12.00"},
      {"3.14159", 2, "3.14"},
      {"12.5", 0, "12"},
      {"7.", 1, "7.0"},
  };
  for (const Case& c : cases) {
    fresh();
    FormField& f = field(1, 10, 5, 8);
    f.fieldType = 'R';
    f.decimals = static_cast<uint8_t>(c.decimals);
    virt::setKeys(typed(c.keys) + kEsc);
    runForm(rt, 1);
    EXPECT_EQ(f.text.str(), c.text) << c.keys;
  }
}

TEST_F(FormTest, KeepLayoutCarriesTheCursorAndKeepsTheBlanks) {
  rt.keepLayout = true;
  FormField& first = field(1, 10, 5, 10, "  ab");
  FormField& second = field(2, 30, 5, 3);
  // Five Rights from the first cell lead to cell 6, past the end of "ab". That cell number is what
  // cursorStart holds after the Tab.
  virt::setKeys(repeat(kRight, 5) + kTab);
  EXPECT_EQ(editField(rt, 1, 2), 'T');
  // With keepLayout the text is neither justified nor trimmed, so it fills the whole length of 10
  // cells.
  EXPECT_EQ(first.text.str(), "  ab      ");
  EXPECT_EQ(rt.cursorStart, 6);

  // The carried offset lies beyond the 3 cells of the next field: its last.
  virt::setKeys(typed("X") + kEsc);
  EXPECT_EQ(editField(rt, 2, 2), 'F');
  EXPECT_EQ(second.text.str(), "  X");
  // The cursor was on the last cell when X was typed and stays there, so the shortened position 3
  // is handed on, not the 6 carried in.
  EXPECT_EQ(rt.cursorStart, 3);
}

TEST_F(FormTest, CursorStartPlacesTheCursorAndIsResetWithoutKeepLayout) {
  FormField& f = field(1, 10, 5, 10, "abc");
  // Counted from 1, so the X lands in the fourth cell, right behind "abc".
  rt.cursorStart = 4;
  virt::setKeys(typed("X") + kTab);
  editField(rt, 1, 1);
  EXPECT_EQ(f.text.str(), "abcX");
  // Back at the first cell, so a position set for one field does not carry over to the next one
  // edited.
  EXPECT_EQ(rt.cursorStart, 1);
}

}  // namespace
