// One QSO record of the logger's binary log: 37 bytes, multi-byte numbers
// little-endian, read the same way whatever the byte order of the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// Bytes before the first record of a binary log; skipped unread.
inline constexpr std::size_t kCtHeaderSize = 398;
/// Bytes of one record.
inline constexpr std::size_t kCtRecordSize = 37;

struct CtBinRecord {
  int16_t leadingWord;   // no meaning to BZK; copied into the line
  int32_t firstLong;     // no meaning to BZK; copied into the line
  int32_t secondLong;    // no meaning to BZK; copied into the line
  int32_t timeStamp;     // seconds since 1970-01-01 00:00, 0 = no time
  uint8_t flagBits;      // bit 0 and bit 1 are printed, the rest unread
  int8_t bandIndex;      // index into the band names, may be anything
  char call[14];         // up to 14 characters, ended by a NUL if shorter
  char receivedText[7];  // serial number received, NUL-ended if shorter
};

/// Decodes the kCtRecordSize bytes at `bytes` into a record.
CtBinRecord decodeRecord(const unsigned char* bytes);

/// The text of a fixed text field: up to its first NUL, else the whole field.
std::string_view fieldText(const char* field, std::size_t width);
