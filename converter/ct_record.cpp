/*
 * Turns the raw bytes of one log record into a CtBinRecord by assembling each number from single
 * bytes at fixed offsets, so neither host byte order nor struct padding matters. The text fields
 * are copied raw, and fieldText later finds where their text ends.
 */
#include "converter/ct_record.h"

#include <cstring>

namespace {

uint16_t readU16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

CtBinRecord decodeRecord(const unsigned char* bytes) {
  CtBinRecord record;
  // Unsigned to signed conversion is modular in C++20: two's complement.
  record.leadingWord = static_cast<int16_t>(readU16(bytes + 0));
  record.firstLong = static_cast<int32_t>(readU32(bytes + 2));
  record.secondLong = static_cast<int32_t>(readU32(bytes + 6));
  record.timeStamp = static_cast<int32_t>(readU32(bytes + 10));
  record.flagBits = bytes[14];
  // Byte 0xFF becomes -1, so an index can be negative.
  record.bandIndex = static_cast<int8_t>(bytes[15]);
  // All 14 bytes are copied and no NUL is added, so a full field is unterminated.
  std::memcpy(record.call, bytes + 16, sizeof record.call);
  std::memcpy(record.receivedText, bytes + 30, sizeof record.receivedText);
  return record;
}

// The view points into `field` and must not outlive it; "K1A\0" followed by leftover bytes gives
// length 3.
std::string_view fieldText(const char* field, std::size_t width) {
  const void* nul = std::memchr(field, '\0', width);
  std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field)
          : width;
  return std::string_view(field, length);
}
