/*
 * Converts between UTF-8 and code page 437 through one table, indexed by byte, of the code points
 * the bytes show. Bytes are turned into glyphs by direct lookup; unicodeToCp437 searches the upper
 * half for the way back. The two directions differ below 128: code points there become the byte of
 * the same value, while bytes 1 to 31 and 127 are written out as their screen glyphs, so control
 * characters do not survive a round trip.
 */
#include "common/cp437.h"

namespace {

// What each byte of code page 437 shows on the PC screen; 0 and 255 are
// blank-looking cells.
constexpr char32_t kGlyphs[256] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660',
    U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
    U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',
    U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190',
    U'\u221F', U'\u2194', U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',
    U'#',      U'$',      U'%',      U'&',      U'\'',     U'(',      U')',
    U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',
    U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',
    U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',
    U'M',      U'N',      U'O',      U'P',      U'Q',      U'R',      U'S',
    U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',      U'Z',
    U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',
    U'b',      U'c',      U'd',      U'e',      U'f',      U'g',      U'h',
    U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',
    U'w',      U'x',      U'y',      U'z',      U'{',      U'|',      U'}',
    U'~',      U'\u2302', U'Ç',      U'ü',      U'é',      U'â',      U'ä',
    U'à',      U'å',      U'ç',      U'ê',      U'ë',      U'è',      U'ï',
    U'î',      U'ì',      U'Ä',      U'Å',      U'É',      U'æ',      U'Æ',
    U'ô',      U'ö',      U'ò',      U'û',      U'ù',      U'ÿ',      U'Ö',
    U'Ü',      U'¢',      U'£',      U'¥',      U'₧',      U'ƒ',      U'á',
    U'í',      U'ó',      U'ú',      U'ñ',      U'Ñ',      U'ª',      U'º',
    U'¿',      U'⌐',      U'¬',      U'½',      U'¼',      U'¡',      U'«',
    U'»',      U'░',      U'▒',      U'▓',      U'│',      U'┤',      U'╡',
    U'╢',      U'╖',      U'╕',      U'╣',      U'║',      U'╗',      U'╝',
    U'╜',      U'╛',      U'┐',      U'└',      U'┴',      U'┬',      U'├',
    U'─',      U'┼',      U'╞',      U'╟',      U'╚',      U'╔',      U'╩',
    U'╦',      U'╠',      U'═',      U'╬',      U'╧',      U'╨',      U'╤',
    U'╥',      U'╙',      U'╘',      U'╒',      U'╓',      U'╫',      U'╪',
    U'┘',      U'┌',      U'█',      U'▄',      U'▌',      U'▐',      U'▀',
    U'α',      U'ß',      U'Γ',      U'π',      U'Σ',      U'σ',      U'µ',
    U'τ',      U'Φ',      U'Θ',      U'Ω',      U'δ',      U'∞',      U'φ',
    U'ε',      U'∩',      U'≡',      U'±',      U'≥',      U'≤',      U'⌠',
    U'⌡',      U'÷',      U'≈',      U'°',      U'∙',      U'·',      U'√',
    U'ⁿ',      U'²',      U'■',      U'\u00A0'};

// Writes a code point in one to three bytes, which is enough because the table holds nothing above
// U+FFFF. U+2588 gives E2 96 88: its top 4 bits, the middle 6 and the low 6, each under its marker
// bits.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t cp437ToUnicode(uint8_t b) { return kGlyphs[b]; }

int unicodeToCp437(char32_t u) {
  // Control codes keep their value too, so a line feed stays byte 10.
  if (u < 128) return static_cast<int>(u);
  // Starting at 128 means that the glyphs of bytes 1 to 31 and 127, such as U+263A, are not found
  // and give -1.
  for (int b = 128; b < 256; ++b) {
    if (kGlyphs[b] == u) return b;
  }
  if (u == U'β') return 225;  // the PC's sharp s and beta share one glyph
  return -1;
}

std::string cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t u;
    size_t n;
    if (c < 0x80) {
      u = c, n = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // Joins the low 5 bits of the lead byte and the low 6 of the next: C3 A9 gives 3 * 64 + 41 =
      // 233, é, which the table holds at byte 130.
      u = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3F), n = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      u = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) |
          (utf8[i + 2] & 0x3F),
      n = 3;
    } else {
      // A stray byte, a sequence cut off by the end or a four-byte lead gives "?" and moves on by
      // one byte, so the loop always advances.
      u = U'?', n = 1;
    }
    int b = unicodeToCp437(u);
    out += static_cast<char>(b < 0 ? '?' : b);
    i += n;
  }
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    uint8_t b = static_cast<uint8_t>(ch);
    // Byte 255 would otherwise come out as the two bytes of the no-break space.
    if (b == 255 || b == 0) {
      out += ' ';
    } else {
      appendUtf8(out, kGlyphs[b]);
    }
  }
  return out;
}
