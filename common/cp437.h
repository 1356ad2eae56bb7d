// The system's texts are written in UTF-8 in the sources and held as code
// page 437 bytes at run time; this is the one conversion between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The Unicode code point of the glyph that code page 437 byte b shows on the
/// PC screen; 0 is a blank and 255 the no-break space.
char32_t cp437ToUnicode(uint8_t b);

/// The code page 437 byte for code point u, or -1 when the code page has none.
int unicodeToCp437(char32_t u);

/// A UTF-8 text as code page 437 bytes; characters the code page lacks
/// become "?".
std::string cp437(std::string_view utf8);

/// Code page 437 bytes as UTF-8, byte 255 written as a plain blank.
std::string cp437ToUtf8(std::string_view bytes);
