#include "platform/key_sequences.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace platform::internal {
namespace {

constexpr char kEsc = 27;

// A sequence longer than this without its final byte is no key.
constexpr size_t kLongestSequence = 32;

// The keys with extended codes of their own for Shift, Ctrl and Alt. Each
// is the index of its row of kCodes, which lists them in this order; kNone,
// for a sequence that names none of them, has no row.
enum Named {
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kNone
};

// The scan codes of the PC's enhanced keyboard: the key alone, with Shift,
// with Ctrl, with Alt. Shift leaves the cursor keys as they are.
struct Codes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr Codes kCodes[] = {
    {71, 71, 119, 151},   {72, 72, 141, 152}, {73, 73, 132, 153},
    {75, 75, 115, 155},   {77, 77, 116, 157}, {79, 79, 117, 159},
    {80, 80, 145, 154},   {81, 81, 118, 161}, {82, 82, 146, 162},
    {83, 83, 147, 163},   {59, 84, 94, 104},  {60, 85, 95, 105},
    {61, 86, 96, 106},    {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},    {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112},   {68, 93, 103, 113}, {133, 135, 137, 139},
    {134, 136, 138, 140},
};
static_assert(std::size(kCodes) == kNone, "one row of kCodes per named key");

// Modifier bits as xterm counts them in the parameter after the ";"
// (parameter = 1 + bits).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

int extendedOf(Named key, int modifiers) {
  if (key == kNone) return kUnknownKey;
  const Codes& c = kCodes[key];
  if (modifiers & (kAlt | kMeta)) return kExtended + c.alt;
  if (modifiers & kCtrl) return kExtended + c.ctrl;
  if (modifiers & kShift) return kExtended + c.shift;
  return kExtended + c.plain;
}

// The keys of "CSI number ~" (xterm, the Linux console, rxvt).
Named tildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
      return kF1;
    case 12:
      return kF2;
    case 13:
      return kF3;
    case 14:
      return kF4;
    case 15:
      return kF5;
    case 17:
      return kF6;
    case 18:
      return kF7;
    case 19:
      return kF8;
    case 20:
      return kF9;
    case 21:
      return kF10;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kNone;
  }
}

// The keys of a final letter after CSI or SS3.
Named letterKey(char final) {
  switch (final) {
    case 'A':
    case 'a':
      return kUp;
    case 'B':
    case 'b':
      return kDown;
    case 'C':
    case 'c':
      return kRight;
    case 'D':
    case 'd':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return kNone;
  }
}

// The scan code of each letter, for Alt and a letter.
constexpr uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                          36, 37, 38, 50, 49, 24, 25, 16, 19,
                                          31, 20, 22, 47, 17, 45, 21, 44};

int altOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return kExtended + kLetterScanCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kExtended + kLetterScanCodes[c - 'A'];
  if (c >= '1' && c <= '9') return kExtended + 120 + (c - '1');
  if (c == '0') return kExtended + 129;
  if (c == '-') return kExtended + 130;
  if (c == '=') return kExtended + 131;
  return kUnknownKey;
}

// The numbers of a parameter text such as "1;5"; an empty one is 0.
struct Parameters {
  int values[4] = {0, 0, 0, 0};
  int count = 0;
  bool privateMarker = false;  // "<", "=", ">" or "?": a report, no key
};

Parameters parametersOf(std::string_view text) {
  Parameters p;
  p.count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (p.count <= 4) {
        int& v = p.values[p.count - 1];
        if (v < 10000) v = v * 10 + (c - '0');
      }
    } else if (c == ';') {
      ++p.count;
    } else if (c != ':') {
      p.privateMarker = true;
    }
  }
  return p;
}

int modifiersOf(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

// The key of "CSI parameters final".
int csiKey(std::string_view parameters, char final, int extra) {
  Parameters p = parametersOf(parameters);
  // A key has at most a number and a modifier.
  if (p.privateMarker || p.count > 2) return kUnknownKey;
  int modifiers = modifiersOf(p.values[1]) | extra;
  switch (final) {
    case '~':
      return extendedOf(tildeKey(p.values[0]), modifiers);
    case '$':  // rxvt: the key with Shift, Ctrl, both
      return extendedOf(tildeKey(p.values[0]), kShift | extra);
    case '^':
      return extendedOf(tildeKey(p.values[0]), kCtrl | extra);
    case '@':
      return extendedOf(tildeKey(p.values[0]), kCtrl | kShift | extra);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Shift and an arrow
      return extendedOf(letterKey(final), kShift | extra);
    case 'Z':
      return kExtended + 15;  // Shift-Tab
    default:
      return extendedOf(letterKey(final), modifiers);
  }
}

// The key of "SS3 parameters final": cursor and function keys, and the
// keypad in application mode, whose keys are their characters.
int ss3Key(std::string_view parameters, char final, int extra) {
  Parameters p = parametersOf(parameters);
  if (p.privateMarker || p.count > 2) return kUnknownKey;
  int modifiers = modifiersOf(p.values[p.count > 0 ? p.count - 1 : 0]) | extra;
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'M':
      return 13;  // keypad Enter
    case 'I':
      return 9;
    case ' ':
      return ' ';
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Ctrl and an arrow
      return extendedOf(letterKey(final), kCtrl | extra);
    default:
      return extendedOf(letterKey(final), modifiers);
  }
}

bool isParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// bytes[0] is Esc and bytes[1] the introducer ('[' or 'O').
SequenceKey controlSequence(std::string_view bytes, bool more, int extra) {
  bool csi = bytes[1] == '[';
  size_t i = 2;
  // The Linux console's F1 to F5: CSI "[" and a letter.
  if (csi && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() == 3) return {more ? 0 : bytes.size(), kUnknownKey};
    unsigned char c = static_cast<unsigned char>(bytes[3]);
    int key = c >= 'A' && c <= 'E' ? extendedOf(Named(kF1 + (c - 'A')), extra)
                                   : kUnknownKey;
    return {4, key};
  }
  // Only so many bytes are looked at, however many are there, so that a
  // sequence reads the same whether its bytes come together or one by one.
  std::string_view window = bytes.substr(0, kLongestSequence);
  while (i < window.size() && isParameter(window[i])) ++i;
  size_t parametersEnd = i;
  // rxvt ends a key with "$" after its number, where the grammar would see
  // an intermediate byte.
  if (csi && i < window.size() && window[i] == '$' && i > 2) {
    return {i + 1, csiKey(bytes.substr(2, i - 2), '$', extra)};
  }
  while (i < window.size() && isIntermediate(window[i])) ++i;
  if (i == window.size()) {
    if (window.size() == kLongestSequence) return {i, kUnknownKey};
    if (more) return {0, kUnknownKey};
    return {i, kUnknownKey};  // cut short: ignored whole
  }
  unsigned char final = static_cast<unsigned char>(bytes[i]);
  if (!isFinal(final)) return {i, kUnknownKey};  // broken off before a key
  bool plain = i == parametersEnd;               // no intermediate bytes
  std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  int key = !plain ? kUnknownKey
            : csi  ? csiKey(parameters, static_cast<char>(final), extra)
                   : ss3Key(parameters, static_cast<char>(final), extra);
  return {i + 1, key};
}

SequenceKey decode(std::string_view bytes, bool more, int extra) {
  if (bytes.size() < 2) return {more ? 0 : size_t{1}, 27};
  unsigned char next = static_cast<unsigned char>(bytes[1]);
  if (next == '[' || next == 'O') return controlSequence(bytes, more, extra);
  if (next == kEsc) {
    // Esc before a sequence is Alt with that key (rxvt); otherwise the
    // first Esc is a key of its own.
    if (bytes.size() == 2 && more) return {0, kUnknownKey};
    if (bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
      SequenceKey inner = decode(bytes.substr(1), more, extra | kAlt);
      if (inner.length == 0) return inner;
      return {inner.length + 1, inner.key};
    }
    return {1, 27};
  }
  // Alt and a character beyond ASCII (which the console passes here as one
  // byte of its own) has no PC key.
  if (next >= 0x80) return {2, kUnknownKey};
  return {2, altOf(next)};
}

}  // namespace

SequenceKey readSequence(std::string_view bytes, bool more) {
  if (bytes.empty() || bytes[0] != kEsc) return {0, kUnknownKey};
  return decode(bytes, more, 0);
}

}  // namespace platform::internal
