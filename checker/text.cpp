/*
 * Turns raw file bytes into clean text, lines and numbers for the log readers, and back into
 * printable text for the writers. The control-character functions share one path: isUtf8 judges
 * the whole text first, then controlLengthAt is asked at one position after another with that
 * verdict. Byte order mark, kind of text and line splitting work on views and copy nothing, so the
 * caller's bytes must outlive the lines handed out. Nothing here keeps state between calls except
 * LineSplitter, whose position moves on with each next.
 */
#include "checker/text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/byte_scan.h"
#include "common/calendar.h"
#include "common/conversions.h"

namespace {

constexpr ByteSet kLineEnds = ByteSet::of("\r\n");

}  // namespace

std::string upperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool isOneField(std::string_view text) {
  return !text.empty() &&
         text.find_first_of(" \t\r\n") == std::string_view::npos;
}

bool isCall(std::string_view text) {
  // Letters of either case, digits and "/".
  static constexpr auto kCallCharacter = [] {
    // Indexed by the byte as unsigned char, so that letters of 128 and above, negative where char
    // is signed, stay inside the table.
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = true;
    for (int c = 'A'; c <= 'Z'; ++c) {
      table[static_cast<size_t>(c)] = table[static_cast<size_t>(c + 32)] = true;
    }
    table['/'] = true;
    return table;
  }();
  bool call = !text.empty();
  for (char c : text) call &= kCallCharacter[static_cast<unsigned char>(c)];
  return call;
}

size_t utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(0);
  // C0 and C1 could only begin overlong forms, F5 and above would pass U+10FFFF, and 80 to BF only
  // continue a sequence; none of them may lead.
  size_t n = b < 0x80                 ? 1
             : b >= 0xC2 && b <= 0xDF ? 2
             : b >= 0xE0 && b <= 0xEF ? 3
             : b >= 0xF0 && b <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // After E0 a second byte below A0 would encode a point under U+0800 in three bytes; after ED one
  // above 9F gives a surrogate, U+D800 to U+DFFF.
  if (n == 3 &&
      ((b == 0xE0 && byte(1) < 0xA0) || (b == 0xED && byte(1) > 0x9F)))
    return 0;
  // The same for four bytes: F0 needs 90 or more to reach U+10000, F4 at most 8F to stay within
  // U+10FFFF.
  if (n == 4 &&
      ((b == 0xF0 && byte(1) < 0x90) || (b == 0xF4 && byte(1) > 0x8F)))
    return 0;
  return n;
}

unsigned codePointOf(std::string_view text) {
  size_t n = utf8Length(text);
  auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  constexpr unsigned kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  // n must not be 0 here, or n - 1 wraps around. E2 80 A8 gives 2, then 0x80, then 0x2028.
  unsigned point = byte(0) & kLeadBits[n - 1];
  for (size_t i = 1; i < n; ++i) point = (point << 6) | (byte(i) & 0x3Fu);
  return point;
}

size_t controlLengthAt(std::string_view text, size_t at, bool utf8) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  if ((b < 0x20 && b != '\t') || b == 0x7F) return 1;
  if (!utf8 || at + 1 >= text.size()) return 0;
  // U+0080 to U+009F are C2 80 to C2 9F; U+2028 and U+2029 E2 80 A8 and A9.
  if (b == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) return 2;
  if (b == 0xE2 && at + 2 < text.size() && byte(at + 1) == 0x80 &&
      (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) {
    return 3;
  }
  return 0;
}

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8Length(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

size_t firstControlAt(std::string_view text) {
  bool utf8 = isUtf8(text);
  // Stepping by single bytes is enough: C2 and E2 never occur inside a UTF-8 sequence, so no match
  // can begin in the middle of a character.
  for (size_t i = 0; i < text.size(); ++i) {
    if (controlLengthAt(text, i, utf8) != 0) return i;
  }
  return std::string_view::npos;
}

std::string escapedControls(std::string_view text) {
  bool utf8 = isUtf8(text);
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    size_t n = controlLengthAt(text, i, utf8);
    auto b = static_cast<unsigned char>(text[i]);
    if (n == 0) {
      shown += text[i++];
      continue;
    }
    char escape[8];
    if (b == '\n' || b == '\r') {
      shown += b == '\n' ? "\\n" : "\\r";
      ++i;
      continue;
    }
    if (n == 1) {
      std::snprintf(escape, sizeof escape, "\\x%02X", b);
    } else {
      // Controls of two or three bytes all lie below U+10000, so four hex digits hold them and the
      // escape fits its eight bytes.
      std::snprintf(escape, sizeof escape, "\\u%04X",
                    codePointOf(text.substr(i, n)));
    }
    shown += escape;
    i += n;
  }
  return shown;
}

std::string withoutControls(std::string_view text) {
  bool utf8 = isUtf8(text);
  std::string kept;
  for (size_t i = 0; i < text.size();) {
    size_t n = controlLengthAt(text, i, utf8);
    if (n == 0) kept += text[i];
    i += n == 0 ? 1 : n;
  }
  return kept;
}

void dropByteOrderMark(std::string_view& text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
}

TextKind textKindOf(std::string_view bytes) {
  dropByteOrderMark(bytes);
  if (bytes.find_first_not_of(" \t\r\n\f\x1A") == std::string_view::npos) {
    return TextKind::empty;
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return TextKind::utf16;
  }
  // Enough to tell, yet a large file is not read through.
  std::string_view head = bytes.substr(0, 4096);
  // NULs counted apart at even and odd offsets: "A" and "B" in little-endian UTF-16 put both at
  // odd ones.
  size_t nulAt[2] = {0, 0};
  bool control = false;
  for (size_t i = 0; i < head.size(); ++i) {
    auto c = static_cast<unsigned char>(head[i]);
    if (c == 0) {
      ++nulAt[i % 2];
    } else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' &&
                c != 0x1A) ||
               c == 0x7F) {
      control = true;
    }
  }
  // Text of Latin letters in UTF-16 without a mark: a NUL in every other
  // byte, and none in the others.
  size_t pairs = head.size() / 2;
  for (int parity : {0, 1}) {
    // Nine NULs in ten pairs suffice, which leaves room for a few characters beyond Latin. Without
    // the lower limit on pairs, a text of one letter would pass as UTF-16, since 0 >= 0 holds.
    if (pairs >= 2 && nulAt[1 - parity] == 0 &&
        nulAt[parity] * 10 >= pairs * 9) {
      return TextKind::utf16;
    }
  }
  return control || nulAt[0] + nulAt[1] > 0 ? TextKind::binary : TextKind::text;
}

bool LineSplitter::next(std::string_view& line) {
  if (from >= text.size()) return false;
  size_t end = firstOfBytes<kLineEnds>(text, from, text.size());
  line = text.substr(from, end - from);
  bool crLf =
      end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
  // A CR LF pair is stepped over as one end, else it would yield an empty line in between; "\n\r"
  // counts as two ends.
  from = end + (crLf ? 2 : 1);
  return true;
}

bool readMegahertz(std::string_view text, int64_t& hz) {
  constexpr int64_t kMostMegahertz = 1000000;
  constexpr size_t kHzPlaces = 6;  // places after the point that are Hz
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  size_t point = std::min(text.find('.'), text.size());
  std::string_view whole = text.substr(0, point);
  std::string_view places = text.substr(std::min(point + 1, text.size()));
  if ((whole.empty() && places.empty()) || !allDigits(whole) ||
      !allDigits(places)) {
    return false;
  }
  int64_t mhz = 0;
  for (char c : whole) {
    mhz = mhz * 10 + (c - '0');
    // Tested at each digit, so mhz cannot overflow however many digits follow, while leading zeros
    // do no harm.
    if (mhz > kMostMegahertz) return false;
  }
  int64_t partHz = 0;  // the first six places
  for (size_t i = 0; i < kHzPlaces; ++i) {
    partHz = partHz * 10 + (i < places.size() ? places[i] - '0' : 0);
  }
  std::string_view beyond = places.substr(std::min(kHzPlaces, places.size()));
  bool fractionOfHz = beyond.find_first_not_of('0') != std::string_view::npos;
  bool above = partHz != 0 || fractionOfHz;  // above the whole MHz
  // Judged before rounding, so "-0.0000001" and "1000000.0000001" are refused although both would
  // round to a permitted value.
  if ((negative && (mhz != 0 || above)) || (mhz == kMostMegahertz && above)) {
    return false;
  }
  // The seventh place alone decides the rounding: "7.0000005" gives 7000001. A carry out of the
  // six places runs into the whole MHz by the addition, as "13.9999995" gives 14000000.
  hz = mhz * 1000000 + partHz + (!beyond.empty() && beyond[0] >= '5');
  return true;
}

std::string padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

std::string serialText(std::string_view serial) {
  // The size test also keeps 3 - size from wrapping. "7" becomes "007"; an empty serial stays
  // empty.
  if (!serial.empty() && serial.size() < 3 && allDigits(serial)) {
    return std::string(3 - serial.size(), '0') + std::string(serial);
  }
  return std::string(serial);
}
