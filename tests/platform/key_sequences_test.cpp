// Escape sequences of real terminals read as the PC keys they stand for.
#include "platform/key_sequences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::internal::kExtended;
using platform::internal::kUnknownKey;
using platform::internal::readSequence;

// Keeps scan codes apart from characters: Home has scan code 71, which without the offset would
// equal the letter 'G'. Keys that are characters, such as keypad Enter with 13, are written
// without it.
constexpr int ext(int scanCode) { return kExtended + scanCode; }

// Whole sequences, as xterm, tmux, rxvt and the Linux console send them.
TEST(KeySequences, WholeSequencesGiveTheirPcKeys) {
  struct Case {
    const char* name;
    // Built from a C string, so it would end at a NUL byte; its size is also the length the loop
    // expects to be consumed.
    std::string bytes;
    int key;
  };
  // A hex escape swallows the hex digits behind it, so Esc before e, E, 1 or 0 needs two literals,
  // while "\x1bp" can stay whole. The parameter after the semicolon carries the modifiers: 2
  // Shift, 3 Alt, 5 Ctrl, 7 Ctrl with Alt. Shift is dropped on the cursor keys, but shifted
  // function keys have codes of their own: F5 is 59 + 4 = 63 and Shift-F5 84 + 4 = 88.
  const Case cases[] = {
      {"Home as CSI 1 ~", "\x1b[1~", ext(71)},
      {"End as CSI 4 ~", "\x1b[4~", ext(79)},
      {"Home as CSI H", "\x1b[H", ext(71)},
      {"End as CSI F", "\x1b[F", ext(79)},
      {"Home as SS3 H", "\x1bOH", ext(71)},
      {"End as SS3 F", "\x1bOF", ext(79)},
      {"rxvt Home", "\x1b[7~", ext(71)},
      {"rxvt End", "\x1b[8~", ext(79)},
      {"Up", "\x1b[A", ext(72)},
      {"Down in keypad mode", "\x1bOB", ext(80)},
      {"PgUp", "\x1b[5~", ext(73)},
      {"PgDn", "\x1b[6~", ext(81)},
      {"Ins", "\x1b[2~", ext(82)},
      {"Del", "\x1b[3~", ext(83)},
      {"F1", "\x1bOP", ext(59)},
      {"F5", "\x1b[15~", ext(63)},
      {"F10", "\x1b[21~", ext(68)},
      {"F11", "\x1b[23~", ext(133)},
      {"F12", "\x1b[24~", ext(134)},
      {"Linux console F1", "\x1b[[A", ext(59)},
      {"Linux console F5", "\x1b[[E", ext(63)},
      {"Shift-Tab", "\x1b[Z", ext(15)},
      {"Ctrl-Home", "\x1b[1;5H", ext(119)},
      {"Ctrl-End", "\x1b[1;5F", ext(117)},
      {"Ctrl-End as CSI 4;5 ~", "\x1b[4;5~", ext(117)},
      {"rxvt Ctrl-End", "\x1b[8^", ext(117)},
      {"rxvt Ctrl-Home", "\x1b[7^", ext(119)},
      {"Shift-Home is Home", "\x1b[1;2H", ext(71)},
      {"Shift-End is End", "\x1b[1;2F", ext(79)},
      {"rxvt Shift-End is End", "\x1b[8$", ext(79)},
      {"Ctrl-Left", "\x1b[1;5D", ext(115)},
      {"Ctrl-Right", "\x1b[1;5C", ext(116)},
      {"rxvt Ctrl-Left", "\x1bOd", ext(115)},
      {"Shift-Up is Up", "\x1b[1;2A", ext(72)},
      {"rxvt Shift-Up is Up", "\x1b[a", ext(72)},
      {"Ctrl-PgUp", "\x1b[5;5~", ext(132)},
      {"Ctrl-PgDn", "\x1b[6;5~", ext(118)},
      {"Alt-Up", "\x1b[1;3A", ext(152)},
      {"Alt-Up as Esc before Up", "\x1b\x1b[A", ext(152)},
      {"Ctrl-Alt-Up counts as Alt", "\x1b[1;7A", ext(152)},
      {"Shift-F1", "\x1b[1;2P", ext(84)},
      {"Ctrl-F1", "\x1b[1;5P", ext(94)},
      {"Alt-F1", "\x1b[1;3P", ext(104)},
      {"Shift-F5", "\x1b[15;2~", ext(88)},
      {"Shift-F12", "\x1b[24;2~", ext(136)},
      {"keypad Enter", "\x1bOM", 13},
      {"keypad 0", "\x1bOp", '0'},
      {"keypad 9", "\x1bOy", '9'},
      {"keypad point", "\x1bOn", '.'},
      {"keypad plus", "\x1bOk", '+'},
      {"keypad minus", "\x1bOm", '-'},
      {"keypad times", "\x1bOj", '*'},
      {"keypad divide", "\x1bOo", '/'},
      {"Alt-E",
       "\x1b"
       "e",
       ext(18)},
      {"Alt-P", "\x1bp", ext(25)},
      {"Alt-Shift-E is Alt-E",
       "\x1b"
       "E",
       ext(18)},
      {"Alt-Q", "\x1bq", ext(16)},
      {"Alt-M", "\x1bm", ext(50)},
      {"Alt-1",
       "\x1b"
       "1",
       ext(120)},
      {"Alt-0",
       "\x1b"
       "0",
       ext(129)},
      {"an unknown CSI key", "\x1b[99~", kUnknownKey},
      {"bracketed paste start", "\x1b[200~", kUnknownKey},
      {"a report with a private marker", "\x1b[?1;2c", kUnknownKey},
      {"keypad 5", "\x1b[E", kUnknownKey},
      {"a character with modifiers", "\x1b[27;5;9~", kUnknownKey},
      {"SS3 with too many parameters", "\x1bO;;;;;;E", kUnknownKey},
      {"Alt and a sign", "\x1b!", kUnknownKey},
      {"Alt and a letter beyond ASCII", "\x1b\x80", kUnknownKey},
  };
  for (const Case& c : cases) {
    // With true more bytes may still come; a finished sequence must be decided at once all the
    // same, or the key would hang until the next one.
    auto waiting = readSequence(c.bytes, true);
    // Unknown sequences must be consumed whole too, since a tail left behind would be read as
    // typed characters.
    EXPECT_EQ(waiting.length, c.bytes.size()) << c.name;
    EXPECT_EQ(waiting.key, c.key) << c.name;
    // With false nothing more comes, and the answer must be the same.
    auto all = readSequence(c.bytes, false);
    EXPECT_EQ(all.length, c.bytes.size()) << c.name;
    EXPECT_EQ(all.key, c.key) << c.name;
  }
}

// A sequence that may still go on asks for more; once nothing more comes,
// a lone Esc is the Esc key and a cut sequence is ignored whole, never Esc.
TEST(KeySequences, UnfinishedSequencesWaitThenEndAsEscOrNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    // Length 1 for Esc Esc leaves the second Esc to the next read.
    size_t length;  // once no more bytes come
    int key;
  };
  // Each entry is the beginning of a longer sequence: Esc Esc, for one, could still become Alt-Up
  // by "[A".
  const Case cases[] = {
      {"Esc alone", "\x1b", 1, 27},
      {"CSI without its final", "\x1b[1;5", 5, kUnknownKey},
      {"CSI alone", "\x1b[", 2, kUnknownKey},
      {"SS3 alone", "\x1bO", 2, kUnknownKey},
      {"Linux console lead", "\x1b[[", 3, kUnknownKey},
      {"Esc Esc: the first is Esc", "\x1b\x1b", 1, 27},
  };
  for (const Case& c : cases) {
    // Length 0 asks for more bytes and consumes none, so the key is not checked here.
    EXPECT_EQ(readSequence(c.bytes, true).length, 0u) << c.name;
    auto all = readSequence(c.bytes, false);
    EXPECT_EQ(all.length, c.length) << c.name;
    EXPECT_EQ(all.key, c.key) << c.name;
  }
}

// What follows a key is left for the next one.
TEST(KeySequences, AKeyTakesOnlyItsOwnBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    // Shorter than the input in each case; the rest belongs to the next read.
    size_t length;
    int key;
  };
  // In the third case from the start, Enter stays behind Alt-x. The overlong CSI has 2 + 40 + 1 =
  // 43 bytes, of which 32 are taken and 11 stay.
  const Case cases[] = {
      {"Home, then a letter", "\x1b[1~x", 4, ext(71)},
      {"Esc, then Esc and a letter", "\x1b\x1bx", 1, 27},
      {"Alt-x, then Enter", "\x1bx\r", 2, ext(45)},
      {"a CSI broken off by a control character", "\x1b[1\r", 3, kUnknownKey},
      {"a CSI is read up to 32 bytes", "\x1b[" + std::string(40, '1') + "A", 32,
       kUnknownKey},
  };
  for (const Case& c : cases) {
    // More input may come, yet the bytes at hand settle the key: Esc Esc alone would wait, but the
    // x behind it rules out a longer sequence.
    auto k = readSequence(c.bytes, true);
    EXPECT_EQ(k.length, c.length) << c.name;
    EXPECT_EQ(k.key, c.key) << c.name;
  }
}

}  // namespace
